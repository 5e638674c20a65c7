// The K-line view's fixed regions, the record saved with its settings, the curve titles and
// the amount caption of the floating data window.
#include "ioview/kline/IoViewKLine.h"

#include "centerhub/ReportScheme.h"
#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/GridCtrlSys.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>

namespace {

// One row describes one region; CreateRegion walks the rows and stores each new region through
// pMember, a pointer to the member of the chart base.
struct T_FixedRegion {
    CChartRegion* CIoViewChart::*pMember;
    const wchar_t* pszName;
    uint32_t uiStyle;
    // 0 is a real value here, as in the bottom skip of both Y axes; only a negative one leaves the
    // region's own default.
    int iTopSkip, iBottomSkip;  // -1: plotcore's
    int aKinds[3];              // the draw notifications, 0 ends the list
};

// In the order the regions are made; the relations follow below.
const T_FixedRegion kFixedRegions[] = {
    {&CIoViewChart::m_pRegionMain, L"k线", 0x8071, 18, 16, {EDNBeforeCurves, EDNAfterCurves, EDNAfterAll}},
    {&CIoViewChart::m_pRegionXAxis, L"x轴", 0x20082, -1, -1, {EDNBeforeCurves, 0, 0}},
    {&CIoViewChart::m_pRegionSubAnchor, L"split", 0x8, -1, -1, {EDNAfterCurves, 0, 0}},
    {&CIoViewChart::m_pRegionXAxisLeft, L"左下角", 0x30008, -1, -1, {EDNBeforeCurves, EDNAfterCurves, 0}},
    {&CIoViewChart::m_pRegionXAxisRight, L"右下角", 0x30008, -1, -1, {EDNBeforeCurves, EDNAfterCurves, 0}},
    {&CIoViewChart::m_pRegionLeftY, L"左y轴", 0x11004, 18, 0, {EDNBeforeCurves, EDNAfterCurves, 0}},
    {&CIoViewChart::m_pRegionRightY, L"右y轴", 0x10004, 18, 0, {EDNBeforeCurves, EDNAfterCurves, 0}},
};

CString Tr(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

}  // namespace

// Makes the regions from the table in order. The main region must stay the first row, because the
// Y axes and the X axis are tied to m_pRegionMain while the loop is still running.
void CIoViewKLine::CreateRegion()
{
    CIoViewChart::CreateRegion();
    // The chart base makes the regions while its window is created: the stored style is read then.
    if (m_hWnd)
        ReadDrawStyleAtCreate();
    UpdateGDIObject();
    for (const T_FixedRegion& r : kFixedRegions) {
        auto* p = new CChartRegion(m_pRegionViewParam ? m_pRegionViewParam : this, this, r.pszName, r.uiStyle);
        // Stored before the comparisons below, which recognise the current row by comparing p with
        // the members.
        this->*(r.pMember) = p;
        p->SetFace(this);
        p->SetRegionData(this);
        // The view draws the grid lines and the axis texts itself (OnRegionDrawNotify).
        p->SetViewDrawsAxes(true);
        if (r.iTopSkip >= 0)
            p->SetTopSkip(r.iTopSkip);
        if (r.iBottomSkip >= 0)
            p->SetBottomSkip(r.iBottomSkip);
        // Both Y axes are registered with the main region as depending on its Y range.
        if (p == m_pRegionLeftY || p == m_pRegionRightY)
            m_pRegionMain->AddYDependentRegion(p);
        for (int iKind : r.aKinds)
            if (iKind)
                p->AddDrawNotify(this, iKind);
        // These three axis regions hold no data of their own and take the main region as their
        // source.
        if (p == m_pRegionXAxis || p == m_pRegionLeftY || p == m_pRegionRightY)
            p->SetDataSourceRegion(m_pRegionMain);
    }
}

void CIoViewKLine::SplitRegion()
{
    CIoViewChart::SplitRegion();
    UpdateGDIObject();
}

// Gathers the state to be saved into plain members. The interval and draw type are preset to -1,
// which remains when there is no main entry.
void CIoViewKLine::SetXmlSource()
{
    m_iKLineInterval = -1;
    m_iKLineDrawType = -1;
    m_bDrawTrendIndex = m_bShowTrendIndex;
    m_bDrawSaneIndex = m_bShowSaneIndex;
    m_bDrawFalcorIndex = m_bShowFalcorIndex;
    if (m_MerchParamArray.GetSize() <= 0 || !m_MerchParamArray[0])
        return;
    m_iKLineInterval = int(m_MerchParamArray[0]->m_eTimeIntervalFull);
    // The blank space is taken off, so 120 shown nodes with a space of 5 are saved as 115; without
    // the option a fixed 150 is saved.
    if (m_bSaveUserNodeNum)
        m_iNodeNumber = m_iShowNodeNum - int(CKLineBParamMgr::Instance().GetKLineSpace());
    else
        m_iNodeNumber = 150;
    // The style is known only when the dependent curve is drawn by a CChartDrawer; any other
    // drawer leaves -1.
    if (m_pRegionMain)
        if (CChartCurve* pCurve = m_pRegionMain->GetDependentCurve())
            if (auto* pDrawer = dynamic_cast<CChartDrawer*>(pCurve->GetDrawer()))
                m_iKLineDrawType = pDrawer->GetDrawStyle();
}

// Names the node sequence by role: the main merchandise gets name, code and cycle, an overlay its
// name in brackets with the overlay mark, and a main entry without merchandise the cycle and a
// "none" mark. An overlay without merchandise gets an empty name.
void CIoViewKLine::SetCurveTitle(T_MerchNodeUserData* pData)
{
    if (!pData || !pData->m_pKLinesShow)
        return;
    CNodeSequence* pNodes = pData->m_pKLinesShow;
    CMerch* pMerch = pData->m_pMerchNode;
    CString StrName;
    if (pMerch && pData->m_bMainMerch) {
        const CString StrCycle = TimeInterval2String(pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes,
                                                     pData->m_iTimeUserMultipleDays);
        StrName = MerchNameInLanguage(pMerch) + L"  " + pMerch->GetCode() + L" " + StrCycle + L" ";
    } else if (pMerch) {
        StrName = L"[" + MerchNameInLanguage(pMerch) + Tr(L"IoViewKLine_1377_1", L" 叠加] ");
    } else if (pData->m_bMainMerch) {
        StrName = L" " + TimeInterval2String(pData->m_eTimeIntervalFull, 0, 0) + Tr(L"IoViewKLine_1333_1", L" (无)");
    }
    // Only the main entry carries an adjustment mark, and none is set for futures. A null
    // m_pMerchXml counts as not a future.
    if (pData->m_bMainMerch && !(m_pMerchXml && CReportScheme::IsFuture(int(GetMerchKind(m_pMerchXml))))) {
        const bool bWithMerch = pMerch != nullptr;
        // Stays empty when neither adjustment is chosen, and setting it then wipes the mark of an
        // earlier choice.
        CString StrWeight;
        if (m_eWeightType == EWTPre)
            StrWeight = bWithMerch ? Tr(L"IoViewKLine_1367_0", L" (前复权) ") : Tr(L"IoViewKLine_1341_0", L" (前复权) ");
        else if (m_eWeightType == EWTAft)
            StrWeight = bWithMerch ? Tr(L"IoViewKLine_1371_0", L" (后复权) ") : Tr(L"IoViewKLine_1345_0", L" (后复权) ");
        pNodes->SetWeightName(StrWeight);
    }
    pNodes->SetName(StrName);
}

CString CIoViewKLine::MerchNameInLanguage(const CMerch* pMerch)
{
    return pMerch ? LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName) : CString();
}

// Fits the floating grid to the kind of merchandise: open interest for futures, turnover for the
// rest, plus one more row for stocks.
void CIoViewKLine::UpdateFloatGridCaptions()
{
    CGridCtrlSys* pGrid = GetFloatGrid();
    if (!pGrid || !m_pCellAmountCaption || !m_pMerchXml)
        return;
    const E_ReportType eType = GetMerchKind(m_pMerchXml);
    m_pCellAmountCaption->SetText(CReportScheme::IsFuture(int(eType)) ? Tr(L"IoViewKLine_14031_0", L" 持仓量")
                                                                      : Tr(L"IoViewKLine_14035_0", L" 成交额"));
    const bool bStock = eType == ERTStockCn || eType == ERTStockHk;
    const int iRows = bStock ? 11 : 10;
    // The caption above is refreshed on each call, but an unchanged row count needs no further
    // work: a change between two kinds of stock stops here with 11 rows already set up.
    if (pGrid->GetRowCount() == iRows)
        return;
    // The grid must have its eleventh row before the cells of row index 10 are formatted.
    pGrid->SetRowCount(iRows);
    if (bStock) {
        // Zeroed, so the structure is defined even when there is no font to read from.
        LOGFONT lf{};
        if (CFont* pFont = GetIoViewFontObject(ESFSmall))
            pFont->GetLogFont(&lf);
        pGrid->SetItemFont(10, 0, &lf);
        pGrid->SetItemFormat(10, 0, 0x824);
        pGrid->SetItemText(10, 0, Tr(L"IoViewKLine_14052_0", L"换手率"));
        pGrid->SetItemFont(10, 1, &lf);
        pGrid->SetItemFormat(10, 1, 0x826);
    }
    // Comes last, since the size depends on the new number of rows.
    FitFloatCtrlSize();
}
