/*
 * Holds the work that the arbitrage charts share, from checking a model's legs to laying out value
 * labels. The regions are built from a table whose order matters, because the axis regions are
 * linked to the main region as they are created. The floating grid must be initialised before its
 * rows are written, since the setters give up on a grid with too few rows. The cross functions
 * just calculate and leave the panning to their caller. Value labels come from the first source
 * that applies: a formula's fixed levels, whole numbers, or even steps.
 */
#include "ioview/chart/ArbitrageChartShared.h"

#include "commonlib/NumberFormat.h"
#include "indicalc/FormulaLib.h"
#include "ioview/chart/ArbitrageTrendCalc.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "ioview/chart/IoViewChart.h"
#include "plotcore/ChartCurve.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kArbCaptionFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;  // 0x824
constexpr UINT kArbValueFormat = DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX;   // 0x826
constexpr int kArbFloatRowHeight = 19;
constexpr int kArbFloatRows = 5;

const wchar_t* const kArbFloatCaptions[kArbFloatRows] = {L"时间", L" 数值", L" 开盘价", L" 收盘价", L" 均价"};

// One row per fixed region. pMember is a pointer to a member of the chart and tells
// CreateArbitrageRegions where to store the region it makes.
struct T_ArbFixedRegion {
    CChartRegion* CIoViewChart::*pMember;
    const wchar_t* pszName;
    uint32_t uiFlags;
    int iTopSkip, iBottomSkip;  // -1: plotcore's
    int aKinds[3];              // draw notifications, 0 ends the list
};

// The main region has to stay the first row: the rows for the axes use View.m_pRegionMain while
// they are being set up.
const T_ArbFixedRegion kArbFixedRegions[] = {
    {&CIoViewChart::m_pRegionMain, L"k线", 0x8071, 18, 16, {EDNBeforeCurves, EDNAfterCurves, EDNAfterAll}},
    {&CIoViewChart::m_pRegionXAxis, L"x轴", 0x20082, -1, -1, {EDNBeforeCurves, 0, 0}},
    {&CIoViewChart::m_pRegionSubAnchor, L"split", 0x8, -1, -1, {EDNAfterCurves, 0, 0}},
    {&CIoViewChart::m_pRegionXAxisLeft, L"左下角", 0x30008, -1, -1, {EDNBeforeCurves, EDNAfterCurves, 0}},
    {&CIoViewChart::m_pRegionXAxisRight, L"右下角", 0x30008, -1, -1, {EDNBeforeCurves, EDNAfterCurves, 0}},
    {&CIoViewChart::m_pRegionLeftY, L"左y轴", 0x11004, 18, 0, {EDNBeforeCurves, EDNAfterCurves, 0}},
    {&CIoViewChart::m_pRegionRightY, L"右y轴", 0x10004, 18, 0, {EDNBeforeCurves, EDNAfterCurves, 0}},
};

}  // namespace

int GetArbitrageMerchs(const CArbitrage& Arb, CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    const bool bLegs = Arb.m_MerchA.m_pMerch && Arb.m_MerchB.m_pMerch;
    // A two-leg model ignores the third leg, while a butterfly needs it as well. Any other kind
    // counts as incomplete, and the list stays empty.
    const bool bComplete = (Arb.m_eArbitrage == EABTwoLegs && bLegs) ||
                           (Arb.m_eArbitrage == EABButterfly && bLegs && Arb.m_MerchC.m_pMerch);
    if (!bComplete)
        return 0;
    Arb.GetOtherMerchs(aMerchs, 1);
    return 1;
}

CString GetArbitrageModelName(int iKind)
{
    const CLanguage& Lang = CLanguage::GetInistance();
    switch (iKind) {
    case EABTwoLegs:
        return Lang.TranslateText(L"IoViewKLineArbitrage_7582_0", L"两腿套利");
    case EABButterfly:
        return Lang.TranslateText(L"IoViewKLineArbitrage_7585_0", L"蝶式套利");
    default:
        return Lang.TranslateText(L"IoViewKLineArbitrage_7588_0", L"未知套利模型");
    }
}

int GetArbitrageMainCycle(const T_MerchNodeUserData* pMain)
{
    return pMain ? int(pMain->m_eTimeIntervalFull) : kArbNoCycle;
}

int ResetArbitrageSubNodeData(const T_MerchNodeUserData* pMain, T_MerchNodeUserData* pData)
{
    // The main record is refused because resetting it would erase the very bars and settings the
    // legs are to follow.
    if (!pData || !pMain || pData == pMain)
        return 0;
    if (pData->m_pKLinesShow)
        pData->m_pKLinesShow->RemoveAll();
    pData->m_aKLinesFull.RemoveAll();
    pData->m_aKLinesCompare.RemoveAll();
    pData->m_eKLineTypeBaseUse = pMain->m_eKLineTypeBaseUse;
    pData->m_eTimeIntervalFull = pMain->m_eTimeIntervalFull;
    pData->m_eTimeIntervalCompare = pMain->m_eTimeIntervalCompare;
    pData->m_iTimeUserMultipleMinutes = pMain->m_iTimeUserMultipleMinutes;
    pData->m_iTimeUserMultipleDays = pMain->m_iTimeUserMultipleDays;
    // Position and count refer to the full list emptied above, so they have to return to zero with
    // it.
    pData->m_iShowPosInFullList = 0;
    pData->m_iShowCountInFullList = 0;
    return 1;
}

T_ArbCrossMove ArbitrageCrossLeft(int iCross, int iNodeCount, int iStep)
{
    T_ArbCrossMove m;
    if (iNodeCount <= 0)
        return m;
    // A cross beyond the list is pulled back to the last node: with 50 nodes, position 60 and step
    // 1 give 59, then 49.
    int iPos = iCross < 0 ? iNodeCount - 1 : iCross - iStep;
    iPos = std::min(iPos, iNodeCount - 1);
    // Past the first node the chart pans by the whole step, not by the missing part: cross 3 with
    // step 10 gives -7, so iPan is 10 and the cross rests on node 0.
    if (iPos < 0) {
        m.iPan = iStep;
        iPos = 0;
    }
    m.iCross = iPos;
    return m;
}

T_ArbCrossMove ArbitrageCrossRight(int iCross, int iNodeCount, int iStep)
{
    T_ArbCrossMove m;
    if (iNodeCount <= 0)
        return m;
    int iPos = iCross < 0 ? 0 : iCross + iStep;
    // The mirror of the left move: with 50 nodes, cross 45 and step 10 reach 55, so iPan is 10 and
    // the cross stays on node 49. A hidden cross starts at node 0 without a pan.
    if (iPos >= iNodeCount) {
        m.iPan = iStep;
        iPos = iNodeCount - 1;
    }
    m.iCross = iPos;
    return m;
}

bool ArbitrageCanPanLeft(const CArray<CKLine, const CKLine&>& aKLines, long lTime)
{
    // At least two bars must lie before the found one: index 2 allows the pan, indexes 0 and 1 do
    // not.
    return FindKLineIndexByTime(aKLines, lTime) > 1;
}

bool ArbitrageCanPanRight(const CArray<CKLine, const CKLine&>& aKLines, long lTime)
{
    const int i = FindKLineIndexByTime(aKLines, lTime);
    // A negative index refuses the pan, and so does the last bar: of 10 bars, index 8 allows it
    // and index 9 does not.
    return i >= 0 && i < int(aKLines.GetSize()) - 1;
}

void InitArbitrageFloatGrid(CGridCtrl* pGrid, const wchar_t* const apszKeys[5])
{
    if (!pGrid)
        return;
    pGrid->SetDefCellHeight(kArbFloatRowHeight);
    pGrid->SetColumnCount(2);
    pGrid->SetRowCount(kArbFloatRows);
    const CLanguage& Lang = CLanguage::GetInistance();
    for (int i = 0; i < kArbFloatRows; ++i) {
        // The types are set first, because the font, symbol and text calls below work on the cell
        // that GetCell returns afterwards.
        pGrid->SetCellType(i, 0, RUNTIME_CLASS(CGridCellSys));
        pGrid->SetCellType(i, 1, i == 0 ? RUNTIME_CLASS(CGridCellSys) : RUNTIME_CLASS(CGridCellSymbol));
        for (int c = 0; c < 2; ++c)
            if (auto* pCell = dynamic_cast<CGridCellSys*>(pGrid->GetCell(i, c)))
                pCell->SetDefaultFont(1);
        // Row 0 holds the time in a plain cell, so the cast gives null there and the row is
        // skipped.
        if (auto* pSymbol = dynamic_cast<CGridCellSymbol*>(pGrid->GetCell(i, 1)))
            pSymbol->SetShowSymbol(CGridCellSymbol::ESSNone);
        pGrid->SetItemText(i, 0, Lang.TranslateText(apszKeys[i], kArbFloatCaptions[i]));
        pGrid->SetItemFormat(i, 0, kArbCaptionFormat);
        pGrid->SetItemFormat(i, 1, kArbValueFormat);
    }
}

void SetArbitrageFloatRows(CGridCtrl* pGrid, const CKLine& KLine, float fPrev, float fCur, const CString& StrDate,
                           const CString& StrTime, int iDecimals, int iMaxLength)
{
    // Needs a grid prepared by InitArbitrageFloatGrid; with fewer than five rows nothing is
    // written, not even the time.
    if (!pGrid || pGrid->GetRowCount() < kArbFloatRows)
        return;
    pGrid->SetItemText(0, 1, StrDate + StrTime);
    // The value cells take the first character as a rise/fall mark: the cursor value
    // carries a flat one, so that a negative spread keeps its minus sign.
    CString Str;
    Float2SymbolStringLimitMaxLength(Str, fCur, fCur, iDecimals, iMaxLength, false, false, false, false, true);
    pGrid->SetItemText(1, 1, Str);
    const float aValues[3] = {KLine.m_fPriceOpen, KLine.m_fPriceClose, KLine.m_fPriceAvg};
    for (int i = 0; i < 3; ++i) {
        // Unlike the cursor value, the bar's prices are compared with fPrev, so their mark shows a
        // rise or fall against it. They fill rows 2, 3 and 4 in the order of the captions.
        Float2SymbolStringLimitMaxLength(Str, aValues[i], fPrev, iDecimals, iMaxLength);
        pGrid->SetItemText(2 + i, 1, Str);
    }
}

void SetArbitrageFloatValue(CGridCtrl* pGrid, float fValue, int iDecimals)
{
    if (!pGrid || pGrid->GetRowCount() < 2)
        return;
    CString Str;
    // The value serves as its own reference, which yields the flat mark that SetArbitrageFloatRows
    // also uses for this row.
    Float2SymbolStringLimitMaxLength(Str, fValue, fValue, iDecimals, 7, false, false, false, false, true);
    pGrid->SetItemText(1, 1, Str);
}

void CreateArbitrageRegions(CIoViewChart& View, CChartRegionViewParam* pViewParam, CRegionDrawNotify* pNotify)
{
    if (pViewParam)
        pViewParam->UpdateGDIObject();
    for (const T_ArbFixedRegion& r : kArbFixedRegions) {
        auto* p = new CChartRegion(pViewParam, &View, r.pszName, r.uiFlags);
        // Stored in the view before anything else is set, because the comparisons and links below
        // read the view's members.
        View.*(r.pMember) = p;
        p->SetFace(&View);
        p->SetRegionData(&View);
        p->SetViewDrawsAxes(true);
        // A negative skip in the table leaves the region's own setting alone, whereas 0 is a real
        // value and is applied.
        if (r.iTopSkip >= 0)
            p->SetTopSkip(r.iTopSkip);
        if (r.iBottomSkip >= 0)
            p->SetBottomSkip(r.iBottomSkip);
        if (p == View.m_pRegionLeftY || p == View.m_pRegionRightY)
            View.m_pRegionMain->AddYDependentRegion(p);
        // Zero entries of the kind list are passed over, and without a pNotify the regions are
        // created with no notifications.
        if (pNotify)
            for (int iKind : r.aKinds)
                if (iKind)
                    p->AddDrawNotify(pNotify, iKind);
        if (p == View.m_pRegionXAxis || p == View.m_pRegionLeftY || p == View.m_pRegionRightY)
            p->SetDataSourceRegion(View.m_pRegionMain);
    }
}

int ArbitrageAxisRowHeight(CIoViewChart& View, CDC* pDC, const wchar_t* pszKey)
{
    const CString StrSample = CLanguage::GetInistance().TranslateText(pszKey, L"测试值");
    // This height stands in when there is neither a device context nor a window to measure with;
    // the result is then 12 + 12 = 24.
    int h = 12;
    auto measure = [&](CDC* p) {
        CFont* pOld = p->SelectObject(View.GetIoViewFontObject(ESFSmall));
        h = p->GetTextExtent(StrSample).cy;
        // The previous font goes back into the context, which may belong to the caller and must
        // not keep the view's font selected.
        p->SelectObject(pOld);
    };
    if (pDC) {
        measure(pDC);
    } else if (View.m_hWnd) {
        CClientDC dc(&View);
        measure(&dc);
    }
    return h + 12;
}

void CalcArbitrageValueAxis(CIoViewChart& View, const T_MerchNodeUserData* pMain, CChartRegion* pRegion, int iRowHeight,
                            int iDecimals, bool bSubChart, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    constexpr UINT kLeft = DT_SINGLELINE | DT_VCENTER | DT_LEFT;    // 36
    constexpr UINT kRight = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;  // 38
    aDivides.RemoveAll();
    CChartCurve* pCurve = pRegion ? pRegion->GetDependentCurve() : nullptr;
    // The list is already empty here, so a region without a curve or a value range ends up with no
    // labels.
    if (!pMain || !pCurve || !pCurve->GetAxisYCalcObject().HasRange())
        return;
    // The number of steps, held to 2 or 3. A height of 100 with rows of 24 gives 4 + 1 = 5, cut to
    // 3; a height of 20 gives 1, raised to 2. The inner max prevents a division by zero.
    const int n = std::clamp(pRegion->GetRectCurves().Height() / std::max(iRowHeight, 1) + 1, 2, 3);
    const float fMin = pCurve->GetAxisYCalcObject().GetAxisYMin(), fMax = pCurve->GetAxisYCalcObject().GetAxisYMax();
    const int iMaxLen = View.GetYLeftShowCharWidth(0) - 1;
    const COLORREF clr = View.GetIoViewColor(ESCText);
    // A dotted level at region row iY, its text right of the left axis and left of the right one.
    auto addDivide = [&](int iY, const CString& Str) {
        CAxisDivide d;
        d.m_iPosPixel = pRegion->RegionYToClient(iY);
        d.m_iPriority = 1;
        d.m_eLineStyle = CAxisDivide::ELSDot;
        d.m_DivideText1.m_StrText = Str;
        d.m_DivideText1.m_uiTextAlign = kRight;
        d.m_DivideText1.m_lTextColor = clr;
        d.m_DivideText2 = d.m_DivideText1;
        d.m_DivideText2.m_uiTextAlign = kLeft;
        aDivides.Add(d);
    };
    // Tells whether the value could be turned into a row; if not, no label is added. Fixed levels
    // ignore the answer, while the whole-number loop stops on it.
    auto addLevel = [&](float v, const CString& Str) {
        int iY = 0;
        if (!pCurve->PriceYToRegionY(v, iY))
            return false;
        addDivide(iY, Str);
        return true;
    };
    // An indicator whose formula fixes its levels shows exactly those that fall in the range.
    const CFormularContent* pFixed = nullptr;
    for (int i = 0; bSubChart && i < pMain->GetIndexParamNum(); ++i)
        if (const T_IndexParam* p = pMain->GetIndexParam(i); p && p->pRegion == pRegion && p->pContent) {
            // The search ends at the region's first indicator with a formula, even if that formula
            // has no fixed levels. Levels of later indicators are therefore not used, and the axis
            // falls back to steps.
            pFixed = p->pContent->numLine > 0 ? p->pContent : nullptr;
            break;
        }
    if (pFixed) {
        // The clamp limits the copy to seven entries, whatever count the formula states.
        const std::vector<float> aAll(pFixed->line, pFixed->line + std::clamp(pFixed->numLine, 0, 7));
        for (float v : arbtrend::FixedLevelsInRange(aAll, fMin, fMax))
            addLevel(v, Float2String(v, iDecimals, true, false, false));
        // Returns even when no fixed level lies in the range, so such an axis stays without labels
        // rather than mixing in even steps.
        return;
    }
    // Whole numbers need a model without decimals, three steps and a range that does not start
    // below zero. An empty result falls through to the even steps.
    if (iDecimals == 0 && n == 3 && fMin >= 0) {
        const std::vector<int> aWhole = arbtrend::WholeSubAxisLevels(fMin, fMax);
        if (!aWhole.empty()) {
            for (int v : aWhole)
                if (!addLevel(float(v), Float2String(v, 0, true, false, false)))
                    break;
            return;
        }
    }
    for (float v : arbtrend::SubAxisLevels(fMin, fMax, n)) {
        int iY = 0;
        if (!pCurve->AxisYToRegionY(v, iY))
            break;
        // The change to iDecimals lasts for the rest of the loop. With two decimals, levels 0 and
        // 600 keep them, 1200 drops them, and so would any level after it.
        if (bSubChart && std::fabs(v) >= 1000)
            iDecimals = 0;
        CString Str;
        Float2StringLimitMaxLength(Str, v, iDecimals, iMaxLen, true, true, false, false);
        addDivide(iY, Str);
    }
}
