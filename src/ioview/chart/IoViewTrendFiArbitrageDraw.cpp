// The spread view's regions, curves, axes and drawing: both legs on one percentage axis
// (leg 1's prices on the left, leg 2's on the right), the spread below with its highest,
// lowest and zero lines, and the tags of the latest spread.
#include "ioview/chart/IoViewTrendFiArbitrage.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/NumberFormat.h"
#include "ioview/chart/ArbitrageTrendCalc.h"
#include "ioview/chart/IoViewExpTrend.h"
#include "ioview/trend/IoViewTrend.h"
#include "ioview/trend/TickViewText.h"
#include "plotcore/Drawers.h"
#include "plotcore/MemDCEx.h"
#include "plotcore/NodeSequence.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>
#include <cmath>

namespace {

// The values are DrawText flags: 36 is DT_SINGLELINE with DT_VCENTER, 37 adds DT_CENTER and 38
// adds DT_RIGHT. PaintSubAxisLabels tests these bits to place a row, so a changed value also moves
// labels.
constexpr UINT kFiFmtLeft = 36, kFiFmtCentre = 37, kFiFmtRight = 38;
constexpr COLORREF kFiSpreadBlue = RGB(67, 107, 255), kFiMaxRed = RGB(255, 70, 70), kFiMinGreen = RGB(40, 202, 70),
                   kFiZeroGrey = RGB(160, 160, 160), kFiTagLine = RGB(48, 153, 253);

CString FiLimited(double v, int iDec, int iMaxLen)
{
    CString Str;
    Float2StringLimitMaxLength(Str, v, iDec, iMaxLen, true, false, false, false);
    return Str;
}

// Every label taken from leg 1, and the spread itself, uses leg 1's decimals; only the right-hand
// main axis asks for leg 2's. A leg that is not set yet gives two decimals rather than a null
// access.
int FiDecimals(const CMerch* pMerch)
{
    return pMerch ? int(pMerch->m_MerchInfo.m_iSaveDec) : 2;
}

// The result is null when there is no document or it is of another type, so callers test it before
// reading the price line switch.
CPlexarDoc* FiDoc()
{
    return dynamic_cast<CPlexarDoc*>(GetAppDocument());
}

}  // namespace

// ---- regions ----------------------------------------------------------------------------------------

void CIoViewTrendFiArbitrage::CreateRegion()
{
    CIoViewChart::CreateRegion();
    UpdateGDIObject();
    // The region pointer is taken by reference because make stores the new region straight into
    // the member. Each region gets this view as face, as data source and as listener for the
    // listed draw kinds; OnDrawNotify can only paint in the phases registered here.
    auto make = [&](CChartRegion*& pMember, const wchar_t* pszName, uint32_t uiFlags,
                    std::initializer_list<E_DrawNotifyKind> aKinds) {
        pMember = new CChartRegion(this, this, pszName, uiFlags, nullptr, false);
        pMember->SetViewDrawsAxes(true);
        pMember->SetFace(this);
        pMember->SetRegionData(this);
        for (E_DrawNotifyKind e : aKinds)
            pMember->AddDrawNotify(this, e);
    };
    make(m_pRegionMain, L"Trend", 0x8041, {EDNBeforeCurves, EDNAfterCurves, EDNAfterAll});
    m_pRegionMain->SetLevel(1);
    m_pRegionMain->SetTopSkip(18);
    m_pRegionMain->SetBottomSkip(0);
    make(m_pRegionXAxis, L"x轴", 0x20002, {EDNBeforeCurves});
    m_pRegionXAxis->SetDataSourceRegion(m_pRegionMain);
    make(m_pRegionSubAnchor, L"split", 0x8, {EDNAfterCurves});
    make(m_pRegionLeftY, L"左y轴", 0x11204, {EDNBeforeCurves});
    make(m_pRegionRightY, L"右y轴", 0x10204, {EDNBeforeCurves});
    // The two value axes get the same skips as the main region, 18 above and 0 below, because
    // their labels are placed at pixel rows worked out from the main region. A skip changed on one
    // side only would part the labels from their grid lines.
    for (CChartRegion* p : {m_pRegionLeftY, m_pRegionRightY}) {
        p->SetTopSkip(18);
        p->SetBottomSkip(0);
        m_pRegionMain->AddYDependentRegion(p);
        p->SetDataSourceRegion(m_pRegionMain);
    }
    make(m_pRegionXAxisLeft, L"左下角", 0x30008, {EDNBeforeCurves, EDNAfterCurves});
    make(m_pRegionXAxisRight, L"右下角", 0x30008, {EDNBeforeCurves, EDNAfterCurves});
}

void CIoViewTrendFiArbitrage::SplitRegion()
{
    // Inside another view the chart shows no right value axis.
    if (ParentIsIoView())
        m_iEnableRightY = 0;
    // The right axis switch is settled before this call, so the base class already divides the
    // area with the new value.
    CIoViewChart::SplitRegion();
    UpdateGDIObject();
}

int CIoViewTrendFiArbitrage::AddSubRegion(unsigned long ulFromXml, unsigned long ulShowTip,
                                          unsigned long ulUserOperate, int iHeight)
{
    const int iResult = CIoViewChart::AddSubRegion(ulFromXml, ulShowTip, ulUserOperate, iHeight);
    if (iResult && m_SubRegions.GetSize() > 0) {
        // The entry just added is taken to be the last one. Its regions are registered for the
        // phase before the curves only, so the spread's grid, labels, tags and level lines all
        // come from that branch of OnDrawNotify. A missing axis region is skipped.
        const T_SubRegionParam& Sub = m_SubRegions[m_SubRegions.GetSize() - 1];
        for (CChartRegion* p : {Sub.m_pSubRegionMain, Sub.m_pSubRegionYLeft, Sub.m_pSubRegionYRight})
            if (p) {
                p->SetViewDrawsAxes(true);
                p->AddDrawNotify(this, EDNBeforeCurves);
            }
    }
    return iResult;
}

// Builds the same label texts the painting methods will draw, measures them in the same small font
// and stores the widest as the axis's text width. UpdateAxisSize runs it first, before the base
// class sizes the axes. Without a window or a main region the widths stay as they are.
void CIoViewTrendFiArbitrage::MeasureValueAxes()
{
    if (!m_hWnd || !m_pRegionMain)
        return;
    // The labels sit 3 pixels inside the axis and 10 off the plot: the width their text needs.
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFSmall));
    auto measure = [&](CChartRegion* pAxis, const std::vector<CString>& aTexts) {
        int w = 0;
        for (const CString& Str : aTexts)
            w = std::max<int>(w, dc.GetTextExtent(Str).cx);
        // The 16 pixels are the 3 taken off at each side plus the 10 kept free towards the plot: a
        // 40 pixel label asks for 56, and 56 - 6 - 10 leaves exactly 40 for the text. An axis
        // without any text keeps its former width instead of collapsing.
        if (pAxis && w > 0)
            pAxis->m_iAxisTextMaxWidth = w + 16;
    };
    const std::vector<CAxisDivide> aMain = MainAxisDivides();
    std::vector<CString> aLeft, aRight;
    for (size_t i = 0; i < aMain.size(); ++i) {
        // The right axis leaves out the first division, as PaintMainAxisLabels does; the two have
        // to agree, or the column is sized for a label that is not drawn.
        aLeft.push_back(aMain[i].m_DivideText1.m_StrText);
        if (i > 0)
            aRight.push_back(MainRightAxisText(aMain[i]));
    }
    measure(m_pRegionLeftY, aLeft);
    measure(m_pRegionRightY, aRight);
    if (m_SubRegions.GetSize() > 0) {
        std::vector<CString> aSubLeft, aSubRight;
        for (const CAxisDivide& d : SubAxisDivides()) {
            aSubLeft.push_back(d.m_DivideText1.m_StrText);
            aSubRight.push_back(d.m_DivideText2.m_StrText);
        }
        measure(m_SubRegions[0].m_pSubRegionYLeft, aSubLeft);
        measure(m_SubRegions[0].m_pSubRegionYRight, aSubRight);
    }
    // The old font goes back before the device context is released at the end of the method.
    dc.SelectObject(pOld);
}

// Returns the divisions the main region holds now or, when it holds none, the copy CalcMainYAxis
// kept from its last successful run. The main region must exist; callers check it beforehand.
std::vector<CAxisDivide> CIoViewTrendFiArbitrage::MainAxisDivides() const
{
    const std::vector<CAxisDivide>& aOwn = m_pRegionMain->GetYDivides();
    std::vector<CAxisDivide> aY(aOwn.begin(), aOwn.end());
    if (aY.empty())
        for (INT_PTR i = 0; i < m_aMainAxisDivide.GetSize(); ++i)
            aY.push_back(m_aMainAxisDivide[i]);
    return aY;
}

// Works like MainAxisDivides for the first sub-region, but tolerates a missing one and then serves
// the copy kept by CalcSubYAxis.
std::vector<CAxisDivide> CIoViewTrendFiArbitrage::SubAxisDivides() const
{
    CChartRegion* pSub = m_SubRegions.GetSize() > 0 ? m_SubRegions[0].m_pSubRegionMain : nullptr;
    std::vector<CAxisDivide> aY;
    if (pSub)
        aY.assign(pSub->GetYDivides().begin(), pSub->GetYDivides().end());
    if (aY.empty())
        for (INT_PTR i = 0; i < m_aSubAxisDivide.GetSize(); ++i)
            aY.push_back(m_aSubAxisDivide[i]);
    return aY;
}

CString CIoViewTrendFiArbitrage::MainRightAxisText(const CAxisDivide& d)
{
    // Leg 2's price at the division's height, from its own reference.
    CChartCurve* pLeg2 = m_pRegionMain->GetCurveNum() > 1 ? m_pRegionMain->GetCurve(1) : nullptr;
    CChartCurve* pDep = m_pRegionMain->GetDependentCurve();
    float fBase2 = 0, fAxis = 0;
    // The pixel row is made relative to the region's view, turned into a percentage by the
    // dependent curve's scale and applied to leg 2's reference: with a reference of 50, the row at
    // 2 percent reads 51. If leg 2's curve, its reference or the scale is missing the text is
    // empty, and PaintMainAxisLabels passes over it.
    if (!pLeg2 || !pDep || !GetCurvePriceBase(pLeg2, fBase2) ||
        !pDep->RegionYToAxisY(d.m_iPosPixel - m_pRegionMain->GetRectView().top, fAxis))
        return CString();
    return FiLimited(fBase2 * (1.0f + fAxis / 100.0f), FiDecimals(m_pLeg2), GetYLeftShowCharWidth(0) - 1);
}

void CIoViewTrendFiArbitrage::UpdateAxisSize(unsigned long ulRelayout)
{
    // The label widths are measured before the base class sizes the regions, and the skips below
    // are set after it, so that they are the last word on the spread's margins.
    MeasureValueAxes();
    CIoViewChart::UpdateAxisSize(ulRelayout);
    if (m_SubRegions.GetSize() > 0) {
        const T_SubRegionParam& Sub = m_SubRegions[0];
        for (CChartRegion* p : {Sub.m_pSubRegionMain, Sub.m_pSubRegionYLeft, Sub.m_pSubRegionYRight})
            if (p) {
                // The 20 pixels above and below the spread leave room for labels centred on its
                // outermost rows; CalcSubYAxis, PaintSubAxisLabels and PaintSubGrid all read these
                // skips and change their placing when they are small.
                p->SetTopSkip(20);
                p->SetBottomSkip(20);
            }
    }
    if (m_pRegionMain)
        m_pRegionMain->SetLeftSkip(0);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain)
            m_SubRegions[i].m_pSubRegionMain->SetLeftSkip(0);
}

// Builds the spread part in a fixed order: sub-region, axis sizes, node data, curves, then the
// indicator. CreateSpreadCurves does nothing without the node data and removes indicators, so the
// data must come before it and the saved indicator after it.
void CIoViewTrendFiArbitrage::DoFromXml()
{
    if (m_uiChartState & kStateSplit) {
        // The spread's sub-region, as high as the saved share of the client area.
        if (m_SubRegions.GetSize() == 0) {
            CRect rc;
            if (m_hWnd)
                GetClientRect(&rc);
            // Without a saved share the spread takes a third, room for its scale and its tags.
            const double dRatio = m_dSubRegionHeightRatio > 0 ? m_dSubRegionHeightRatio : 1.0 / 3;
            // A saved share of 0.25 in a client area 600 pixels high gives a spread region of 150
            // pixels. A share of zero or less counts as not saved.
            const int iHeight = int(rc.Height() * dRatio);
            AddSubRegion(1, 0, 0, iHeight);
        }
    }
    // Reached without a sub-region when the split state is not set or the first attempt added
    // none; here the height is passed as 0.
    if (m_SubRegions.GetSize() == 0)
        AddSubRegion(1, 0, 0, 0);
    UpdateAxisSize(0);
    if (m_pRegionMain)
        m_pRegionMain->NestSizeAll();
    CreateSpreadNode();
    CreateSpreadCurves();
    if (m_iShowSubIndex)
        AddSpreadSubIndex(m_StrSubIndexName);
    OnVDataForceUpdate();
}

void CIoViewTrendFiArbitrage::Draw()
{
    CIoViewChart::Draw();
    // The value axes take the width of the labels this drawing measured: when that moved the
    // regions, they are drawn once more.
    const int iWidth = m_pRegionLeftY ? m_pRegionLeftY->GetRectView().Width() : 0;
    // Labels are known only after a drawing has calculated the divisions, so the width is compared
    // after the first pass. There is at most one repeat, which keeps a width that shifts again
    // from looping; the next Draw picks it up.
    UpdateAxisSize(0);
    if (m_pRegionLeftY && m_pRegionLeftY->GetRectView().Width() != iWidth) {
        if (m_pRegionMain)
            m_pRegionMain->SetDrawFlag(ERDFAll);
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            if (m_SubRegions[i].m_pSubRegionMain)
                m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(ERDFAll);
        CIoViewChart::Draw();
    }
}

// ---- the spread's node data and curves ------------------------------------------------------------

void CIoViewTrendFiArbitrage::CreateSpreadNode()
{
    // A second call keeps the existing data. The first entry of m_MerchParamArray supplies the
    // node the spread's data is built on, so nothing is made until that entry is there.
    if (m_pSpreadData || m_MerchParamArray.IsEmpty() || !m_MerchParamArray[0])
        return;
    m_pSpreadData = new T_MerchNodeUserData(m_MerchParamArray[0]->m_pMerchNode, true);
    m_pSpreadData->m_eTimeIntervalFull = ENTIMinute;
    m_pSpreadData->m_bNeedInit = true;
}

// Rebuilds the spread's four curves from nothing, so it can run again after a change: indicators
// and old curves go first, then each key gets a curve, a drawer and a node sequence. It needs the
// data from CreateSpreadNode and returns quietly without it.
void CIoViewTrendFiArbitrage::CreateSpreadCurves()
{
    if (!m_pRegionMain || !m_pSpreadData)
        return;
    if (m_SubRegions.GetSize() == 0)
        AddSubRegion(1, 0, 0, 0);
    CChartRegion* pSub = m_SubRegions.GetSize() > 0 ? m_SubRegions[0].m_pSubRegionMain : nullptr;
    if (!pSub)
        return;
    m_pRegionMain->SetDrawFlag(ERDFAll);
    // An indicator shown goes with the region's curves; it is added again by its name.
    DropSpreadIndexes();
    DelRegionAllCurves(pSub);
    m_mapCurveKeys.clear();
    struct T_Key {
        int iKey;
        COLORREF clr;
    };
    // The spread has to stay first: the region is empty at this point and its first curve becomes
    // the dependent one, whose scale CalcSubYAxis reads for the labels.
    const T_Key aKeys[] = {{kCurveSpread, kFiSpreadBlue}, {kCurveMin, kFiMinGreen}, {kCurveMax, kFiMaxRed},
                           {kCurveZero, kFiZeroGrey}};
    for (const T_Key& k : aKeys) {
        CChartCurve* pCurve = pSub->CreateCurve(0x308100u | (pSub->GetCurveNum() == 0 ? uint32_t(ECFDependent) : 0u));
        auto* pDrawer = new CChartDrawer(this, 0);
        pDrawer->SetSingleColor(k.clr);
        pCurve->AttatchDrawer(pDrawer);
        pCurve->SetColor(k.clr);
        // A curve is remembered by its pick colour, not by pointer. GetSpreadCurve looks the
        // colour up among the region's current curves, so a curve that has been removed is simply
        // not found.
        m_mapCurveKeys[k.iKey] = pCurve->GetPickColor();
        if (k.iKey == kCurveSpread) {
            // The spread's sequence is created once and kept when the curves are rebuilt;
            // DestroySpreadNode frees it. Its user data points back to the spread's data, which is
            // how GetCurvePriceBase gets from a curve to its reference.
            if (!m_pSpreadData->m_pKLinesShow) {
                m_pSpreadData->m_pKLinesShow = CreateNodes();
                m_pSpreadData->m_pKLinesShow->SetUserData(m_pSpreadData);
            }
            pCurve->AttatchNodes(m_pSpreadData->m_pKLinesShow);
        } else {
            // Sequences of their own: the zero level's single node; the maximum's and minimum's
            // stay empty (their lines are drawn over the region, the curves carry the titles).
            CNodeSequence* pNodes = CreateNodes();
            pNodes->SetUserData(m_pSpreadData);
            m_aOwnSpreadNodes.emplace_back(pNodes);
            pCurve->AttatchNodes(pNodes);
        }
    }
    // The values are calculated last, when all four curves have been attached to their sequences.
    CalcSpreadNodes();
    if (m_hWnd)
        Invalidate();
}

// Takes everything down in the order of dependence: indicators, curves, node sequences, then the
// spread's data. Curves point to sequences and sequences point to the data, so freeing any of them
// earlier would leave the others with a dangling pointer. Calling it with no data does nothing.
void CIoViewTrendFiArbitrage::DestroySpreadNode()
{
    if (!m_pSpreadData)
        return;
    m_pSpreadData->m_aKLinesFull.RemoveAll();
    m_pSpreadData->m_aTrendKLineFlags.RemoveAll();
    // Every curve on the spread's nodes and on its indicator's lines leaves its region.
    auto dropCurves = [](CNodeSequence* pNodes) {
        // Removing a curve shortens the list, so index 0 is taken each time. The break matters: a
        // curve with no region, or one its region will not remove, would otherwise keep the count
        // above zero and loop forever.
        while (pNodes && pNodes->GetAttatchedCurveNum() > 0) {
            CChartCurve* c = pNodes->GetAttatchedCurve(0);
            if (!c || !c->GetChartRegion() || !c->GetChartRegion()->RemoveCurve(c))
                break;
        }
    };
    DropSpreadIndexes();
    dropCurves(m_pSpreadData->m_pKLinesShow);
    for (auto& p : m_aOwnSpreadNodes)
        dropCurves(p.get());
    m_aOwnSpreadNodes.clear();
    delete m_pSpreadData->m_pKLinesShow;
    // Cleared before the data is deleted, so that its destructor cannot meet the sequence that was
    // just freed.
    m_pSpreadData->m_pKLinesShow = nullptr;
    delete m_pSpreadData;
    m_pSpreadData = nullptr;
    m_mapCurveKeys.clear();
}

// Removes each indicator from the spread's data until none is left, always taking the first
// because the list shrinks. An indicator is detached from the data before it is freed.
// CreateSpreadCurves and DestroySpreadNode both call this while the data still exists.
void CIoViewTrendFiArbitrage::DropSpreadIndexes()
{
    while (m_pSpreadData && m_pSpreadData->GetIndexParamNum() > 0) {
        T_IndexParam* p = m_pSpreadData->GetIndexParam(0);
        // Every line's curves leave their regions before the lines are freed.
        for (INT_PTR l = 0; l < p->aIndexLines.GetSize(); ++l) {
            CNodeSequence* pNodes = p->aIndexLines[l] ? p->aIndexLines[l]->m_pNodesShow : nullptr;
            while (pNodes && pNodes->GetAttatchedCurveNum() > 0) {
                CChartCurve* c = pNodes->GetAttatchedCurve(0);
                // The selection and the current curve are let go before the curve leaves its
                // region, so neither member keeps pointing to a removed curve.
                if (m_pSelectedCurve == c)
                    m_pSelectedCurve = nullptr;
                if (m_pCurveCurrent == c)
                    m_pCurveCurrent = nullptr;
                if (!c || !c->GetChartRegion() || !c->GetChartRegion()->RemoveCurve(c))
                    break;
            }
        }
        m_pSpreadData->RemoveIndexParam(this, p);
        FreeIndexParam(p);
    }
}

CChartCurve* CIoViewTrendFiArbitrage::GetSpreadCurve(int iKey) const
{
    const auto it = m_mapCurveKeys.find(iKey);
    // Exactly one sub-region is expected; with none or several the answer is null, and the level
    // lines and the latest tag are then not drawn.
    if (it == m_mapCurveKeys.end() || m_SubRegions.GetSize() != 1 || !m_SubRegions[0].m_pSubRegionMain)
        return nullptr;
    CChartRegion* pSub = m_SubRegions[0].m_pSubRegionMain;
    for (int i = 0; i < pSub->GetCurveNum(); ++i)
        if (pSub->GetCurve(i)->GetPickColor() == it->second)
            return pSub->GetCurve(i);
    return nullptr;
}

// ---- value ranges ---------------------------------------------------------------------------------

float CIoViewTrendFiArbitrage::GetMainReferPrice() const
{
    const T_MerchNodeUserData* pMain = m_MerchParamArray.IsEmpty() ? nullptr : m_MerchParamArray[0];
    if (!pMain)
        return 0;
    // The trading day's previous reference comes first. Only when it is zero is leg 1's live quote
    // asked, giving the previous settlement for futures of type ERTFuturesCn and the previous
    // close for the rest. Zero can still come back, and GetCurvePriceBase reports that as no
    // reference.
    const float f = pMain->m_TrendTradingDayInfo.GetPrevReferPrice();
    if (f != 0 || !m_pLeg1 || !m_pLeg1->m_pRealtimePrice)
        return f;
    const CRealtimePrice& P = *m_pLeg1->m_pRealtimePrice;
    return m_pLeg1->GetReportType() == ERTFuturesCn ? P.GetPreSettle() : P.m_fPricePrevClose;
}

// Finds the price that counts as zero percent for a curve by following it to its nodes and their
// user data. It answers only while m_iAxisYType is 1, which CalcRegionYRange sets. On the early
// exits fBase holds the invalid marker, so the return value decides whether it may be used.
bool CIoViewTrendFiArbitrage::GetCurvePriceBase(CChartCurve* pCurve, float& fBase)
{
    fBase = CChartCurve::GetInvalidPriceBaseYValue();
    if (!pCurve || m_iAxisYType != 1)
        return false;
    // A curve flagged ECFIndexBase has no reference of its own and borrows that of the main
    // region's dependent curve.
    if (pCurve->CheckFlag(ECFIndexBase)) {
        pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
        if (!pCurve)
            return false;
    }
    CNodeSequence* pNodes = pCurve->GetNodes();
    // The cast is unchecked: any sequence attached to a curve that gets here must carry
    // T_MerchNodeUserData as its user data.
    auto* pData = pNodes ? static_cast<T_MerchNodeUserData*>(pNodes->GetUserData()) : nullptr;
    if (!pData)
        return false;
    fBase = (!m_MerchParamArray.IsEmpty() && pData == m_MerchParamArray[0])
                ? GetMainReferPrice()
                : pData->m_TrendTradingDayInfo.GetPrevReferPrice();
    return fBase != 0;
}

void CIoViewTrendFiArbitrage::CalcRegionYRange(bool bMainOnly)
{
    if (m_MerchParamArray.IsEmpty())
        return;
    // Must be set before the range is calculated, since the callback below goes through
    // GetCurvePriceBase, which refuses every other axis type.
    m_iAxisYType = 1;
    float fHalfSpan = 0;
    if (m_pLeg1 && m_pRegionMain) {
        // AxisRowHeight adds 12 pixels of spacing to the text height; they come off again because
        // the smallest half span is worked out from the bare text height.
        int h = AxisRowHeight(nullptr) - 12;
        fHalfSpan = CIoViewTrend::CalcMinHalfSpan(m_pRegionMain->GetRectCurves().Height(), std::max(h, 1),
                                                  FiDecimals(m_pLeg1), GetMainReferPrice());
    }
    float aDay[2] = {0, 0};
    const CRealtimePrice* p = m_pLeg1 ? m_pLeg1->m_pRealtimePrice : nullptr;
    // Leg 1's day range is handed over only if both its high and low are non-zero. A quote that
    // still holds a zero would otherwise pull the range down to a price of 0, which is minus 100
    // percent.
    const bool bDay = p && p->m_fPriceHigh != 0 && p->m_fPriceLow != 0;
    if (bDay)
        aDay[0] = p->m_fPriceLow, aDay[1] = p->m_fPriceHigh;
    CIoViewTrend::SetPercentMainRange(
        m_pRegionMain, [this](CChartCurve* c, float& f) { return GetCurvePriceBase(c, f); }, nullptr,
        bDay ? aDay : nullptr, fHalfSpan);
    if (bMainOnly)
        return;
    // The spread's sub-regions are ranged by the values of their shown curves, without any
    // reference price. OnCalcYAxis asks for the main region only, so this part does not run from
    // there.
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
        CChartRegion* pSub = m_SubRegions[i].m_pSubRegionMain;
        if (!pSub)
            continue;
        float fMin = 0, fMax = 0;
        const bool bAny = ShownCurvesRange(pSub, fMin, fMax);
        SetCurvesRange(pSub, bAny, fMin, fMax);
    }
}

// ---- axes -------------------------------------------------------------------------------------------

int CIoViewTrendFiArbitrage::AxisRowHeight(CDC* pDC)
{
    const CString StrSample = tickview::Tr(L"IoViewTrend_5226_0", L"测试值");
    int h = 12;
    auto measure = [&](CDC* p) {
        CFont* pOld = p->SelectObject(GetIoViewFontObject(ESFSmall));
        h = p->GetTextExtent(StrSample).cy;
        p->SelectObject(pOld);
    };
    if (pDC) {
        measure(pDC);
    } else if (m_hWnd) {
        CClientDC dc(this);
        measure(&dc);
    }
    return h + 12;
}

bool CIoViewTrendFiArbitrage::IsShowAuctionLine() const
{
    // Holds only for a single day and a stock as leg 1. OnCalcXAxis and OnDrawNotify both ask
    // here, so the time axis and the drawn line agree.
    return m_aTradingDays.GetSize() < 2 && m_pLeg1 && CIoViewBase::IsStock(m_pLeg1);
}

bool CIoViewTrendFiArbitrage::OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                                          CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    (void)pRegion, (void)pDC;
    aNodes.RemoveAll();
    aDivides.RemoveAll();
    const T_MerchNodeUserData* pMain = m_MerchParamArray.IsEmpty() ? nullptr : m_MerchParamArray[0];
    if (!m_pRegionMain || !pMain || !pMain->m_TrendTradingDayInfo.m_bInit)
        return false;
    // With no list of trading days the axis is built from the main data's own day. The local array
    // has to live until the axis is calculated, because pDays may point to it.
    fiarb::DayArray aOne;
    const fiarb::DayArray* pDays = &m_aTradingDays;
    if (m_aTradingDays.IsEmpty()) {
        aOne.Add(pMain->m_TrendTradingDayInfo.m_MarketIOCTime);
        pDays = &aOne;
    }
    CRect rc = m_pRegionMain->GetRectCurves();
    rc.DeflateRect(1, 1);
    return fiarb::CalcSpreadTimeAxis(*pDays, rc, IsShowAuctionLine(), GetIoViewColor(E_SysColor(1)), aNodes,
                                     aDivides) > 0;
}

bool CIoViewTrendFiArbitrage::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aDivides.RemoveAll();
    if (!pRegion)
        return false;
    if (pRegion == m_pRegionMain) {
        // The range is set before the rows, because CalcMainYAxis reads the scale's minimum and
        // maximum. The main region counts as handled even when no rows result.
        CalcRegionYRange(true);
        CalcMainYAxis(pDC, aDivides);
        return true;
    }
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain == pRegion) {
            CalcSubYAxis(pRegion, pDC, aDivides);
            return true;
        }
    return false;
}

void CIoViewTrendFiArbitrage::CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aDivides.RemoveAll();
    CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    if (!pCurve || m_MerchParamArray.IsEmpty()) {
        m_aMainAxisDivide.RemoveAll();
        return;
    }
    const CRect rc = m_pRegionMain->GetRectCurves();
    const int L = AxisRowHeight(pDC);
    const CPriceToAxisYObject& Axis = pCurve->GetAxisYCalcObject();
    if (Axis.HasRange() && rc.Height() > 0) {
        // There are n rows and so n + 1 divisions, at least three. With n = 8 the divisions run
        // from 0 to 8 and number 4 is the middle one, which gets the double line and the neutral
        // colour.
        const int n = std::max(2, arbtrend::MainAxisRowCount(rc.Height(), L)), iMid = n / 2;
        const std::vector<float> aValues = arbtrend::MainAxisRowValues(Axis.GetAxisYMin(), Axis.GetAxisYMax(), n);
        const int iDec = FiDecimals(m_pLeg1), iMaxLen = GetYLeftShowCharWidth(0) - 1;
        float fBase = 0;
        GetCurvePriceBase(pCurve, fBase);
        for (int k = 0; k <= n; ++k) {
            const float v = aValues[size_t(k)];
            int iY = 0;
            if (!pCurve->AxisYToRegionY(v, iY))
                break;
            CAxisDivide d;
            d.m_iPosPixel = m_pRegionMain->RegionYToClient(iY);
            d.m_iLevel = d.m_iPriority = 1;
            d.m_eLineStyle = k == iMid ? CAxisDivide::ELSDouble : CAxisDivide::ELSOne;
            const COLORREF clr = GetIoViewColor(E_SysColor(k < iMid ? 8 : (k > iMid ? 6 : 7)));
            // The percentage is turned back into leg 1's price: with a reference of 200, the
            // division at -1.5 reads 197.
            const float fPrice = fBase * (1.0f + v / 100.0f);
            d.m_DivideText1.m_StrText = FiLimited(fPrice, iDec, iMaxLen);
            d.m_DivideText1.m_uiTextAlign = kFiFmtRight;
            d.m_DivideText1.m_lTextColor = clr;
            // The copy serves the right axis for its colour only; PaintMainAxisLabels takes the
            // text there from MainRightAxisText.
            d.m_DivideText2 = d.m_DivideText1;
            d.m_DivideText2.m_uiTextAlign = kFiFmtLeft;
            aDivides.Add(d);
        }
        m_aMainAxisDivide.Copy(aDivides);
        return;
    }
    const CMarketIOCTimeInfo& Day = m_MerchParamArray[0]->m_TrendTradingDayInfo.m_MarketIOCTime;
    CGmtTime Now;
    // Without a value range an empty grid is shown, but only from the day's start time up to its
    // opening. The kept rows are cleared in either case, so prices of an earlier range do not come
    // back.
    if (GetCenterManager() && GetNowServerTime(Now) && Day.m_TimeInit <= Now && Now <= Day.m_TimeOpen)
        CIoViewExpTrend::CalcEmptyGrid(rc, L, true, aDivides);
    m_aMainAxisDivide.RemoveAll();
}

void CIoViewTrendFiArbitrage::CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aDivides.RemoveAll();
    CChartCurve* pCurve = pRegion ? pRegion->GetDependentCurve() : nullptr;
    if (m_MerchParamArray.IsEmpty())
        return;
    const CRect rc = pRegion->GetRectCurves();
    const int L = AxisRowHeight(pDC);
    if (pCurve && pCurve->GetAxisYCalcObject().HasRange()) {
        // The spread gets two or three values however high it is: 90 pixels at 26 a row gives 3 +
        // 1, cut to 3, while 20 pixels gives 0 + 1, raised to 2.
        const int n = std::clamp(rc.Height() / std::max(L, 1) + 1, 2, 3);
        const CPriceToAxisYObject& Axis = pCurve->GetAxisYCalcObject();
        const int iDec = FiDecimals(m_pLeg1), iMaxLen = GetYLeftShowCharWidth(0) - 1;
        const bool bHk = m_pLeg1 && CReportScheme::IsHKMerch(m_pLeg1->GetReportType());
        const std::vector<float> aValues = fiarb::SpreadAxisValues(Axis.GetAxisYMin(), Axis.GetAxisYMax(), n);
        for (size_t k = 0; k < aValues.size(); ++k) {
            const float v = aValues[k];
            int iY = 0;
            if (!pCurve->AxisYToRegionY(v, iY))
                continue;
            CAxisDivide d;
            d.m_iPosPixel = pRegion->RegionYToClient(iY);
            // The zero value gets level 1 and the others level 3. PaintSubAxisLabels sorts by this
            // level, so zero takes its place first and the other labels give way to it.
            d.m_iLevel = d.m_iPriority = std::fabs(v) <= 1e-5f ? 1 : 3;
            d.m_eLineStyle = CAxisDivide::ELSDot;
            const CString Str = bHk ? Float2DelvoString(m_bShortShow != FALSE, v, iDec, false) : FiLimited(v, iDec, iMaxLen);
            UINT uiLeft = kFiFmtRight, uiRight = kFiFmtLeft;
            // A label centred on an edge row needs half a row of space beyond it. Where the skip
            // is smaller, the last value's label hangs below its division and the first one's
            // stands above. With the usual skip of 20 and rows of 26 the test is 20 < 13, so the
            // labels stay centred.
            if (k + 1 == aValues.size() && pRegion->GetTopSkip() < L / 2)
                uiLeft = 34, uiRight = 32;
            else if (k == 0 && pRegion->GetBottomSkip() < L / 2)
                uiLeft = 42, uiRight = 40;
            d.m_DivideText1.m_StrText = Str;
            d.m_DivideText1.m_uiTextAlign = uiLeft;
            d.m_DivideText1.m_lTextColor = GetIoViewColor(E_SysColor(16));
            d.m_DivideText2 = d.m_DivideText1;
            d.m_DivideText2.m_uiTextAlign = uiRight;
            aDivides.Add(d);
        }
        m_aSubAxisDivide.Copy(aDivides);
        return;
    }
    const CMarketIOCTimeInfo& Day = m_MerchParamArray[0]->m_TrendTradingDayInfo.m_MarketIOCTime;
    CGmtTime Now;
    // Unlike the main axis, the kept rows are cleared only inside this time span; at other times
    // SubAxisDivides can still serve the last ones.
    if (GetCenterManager() && GetNowServerTime(Now) && Day.m_TimeInit <= Now && Now <= Day.m_TimeOpen) {
        CIoViewExpTrend::CalcEmptyGrid(rc, L, false, aDivides);
        m_aSubAxisDivide.RemoveAll();
    }
}

CString CIoViewTrendFiArbitrage::OnTime2String(int64_t iTime)
{
    CGmtTime Time(iTime);
    return Time2String(Time, ENTIMinute, 0, 1);
}

CString CIoViewTrendFiArbitrage::OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent)
{
    (void)bAddPercent;
    // The percent request is dropped, so a caller never gets a percent sign by asking for one
    // here.
    return DoFloat2String(fValue, bZeroAsHyphen ? 1 : 0, 0);
}

void CIoViewTrendFiArbitrage::OnSliderId(int iId, int iSteps)
{
    long lTime = iId;
    OffsetNodeTime(&lTime, iSteps);
}

void* CIoViewTrendFiArbitrage::GetRegionParentIoView()
{
    // Hands out the bridge object and not the view. The type is lost in the void pointer, so a
    // receiver must cast it back to the bridge's type.
    return &m_Bridge;
}

// ---- drawing ----------------------------------------------------------------------------------------

void CIoViewTrendFiArbitrage::OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind)
{
    if (!pDC || !pRegion || iKind == EDNAfterAll || !GetAppDocument())
        return;
    if (iKind == EDNAfterCurves) {
        if (pRegion == m_pRegionMain) {
            DrawTitle1(pDC);
            DrawIntervalTimeLines(pDC, m_pRegionMain);
        } else if (pRegion == m_pRegionSubAnchor) {
            DrawExtraHook(pDC);
        } else if (pRegion == m_pRegionXAxisLeft || pRegion == m_pRegionXAxisRight) {
            DrawChartFrame(pDC);
        }
        return;
    }
    if (iKind != EDNBeforeCurves || !m_pRegionMain)
        return;
    CPlexarDoc* pDoc = FiDoc();
    const bool bPriceLineOn = pDoc && pDoc->m_bRealtimePriceLineOn;
    pRegion->SetBackColor(GetIoViewColor(ESCChartRegion));
    CFont* pOld = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
    // Measured with the small font selected. The painters below receive this height and measure
    // their own texts in the same context, so they rely on the font staying selected until it is
    // restored at the end.
    const int h = pDC->GetTextExtent(L"123").cy;
    auto* pChart = dynamic_cast<CChartRegion*>(pRegion);
    if (pRegion == m_pRegionMain) {
        PaintValueDivideLines(pDC, m_pRegionMain, m_aMainAxisDivide);
        PaintVerticalLines(pDC, m_pRegionMain->GetRectCurves(), m_pRegionMain->GetRectCurves().top);
        if (IsShowAuctionLine())
            DrawAuctionLine(pDC);
    } else if (pRegion == m_pRegionLeftY || pRegion == m_pRegionRightY) {
        PaintMainAxisLabels(pDC, pChart, pRegion == m_pRegionLeftY, h);
    } else if (pRegion == m_pRegionXAxis) {
        PaintTimeLabels(pDC);
    } else if (pRegion == m_pRegionXAxisLeft) {
        const T_MerchNodeUserData* pMain = m_MerchParamArray.IsEmpty() ? nullptr : m_MerchParamArray[0];
        if (pMain && pMain->m_TrendTradingDayInfo.m_bInit && m_aTradingDays.GetSize() <= 1)
            pDC->_DrawText(CIoViewExpTrend::CornerDateText(pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen),
                           m_pRegionXAxisLeft->GetRectCurves(), kFiFmtCentre, RGB(125, 124, 129));
    } else {
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
            const T_SubRegionParam& Sub = m_SubRegions[i];
            if (pRegion == Sub.m_pSubRegionMain) {
                // The grid goes down first, then the latest spread's tag, and the level lines
                // last, so these cover the tag's dotted line where they share a row.
                PaintSubGrid(pDC, Sub.m_pSubRegionMain, h);
                DrawIntervalTimeLines(pDC, Sub.m_pSubRegionMain);
                if (bPriceLineOn)
                    DrawLatestSpreadTag(pDC, Sub.m_pSubRegionMain);
                DrawSpreadStatLines(pDC, Sub.m_pSubRegionMain);
            } else if (pRegion == Sub.m_pSubRegionYLeft || pRegion == Sub.m_pSubRegionYRight) {
                PaintSubAxisLabels(pDC, pChart, pRegion == Sub.m_pSubRegionYLeft, h);
                // The axis tag depends on m_iTagOverlap, which DrawLatestSpreadTag sets while the
                // spread's plot is drawn, so the plot has to be painted before its right axis.
                if (pRegion == Sub.m_pSubRegionYRight && bPriceLineOn)
                    DrawLatestSpreadAxisTag(pDC, pChart);
            }
        }
    }
    pDC->SelectObject(pOld);
    if (pChart)
        DrawRegionExtraYLines(pDC, pChart);
}

void CIoViewTrendFiArbitrage::PaintVerticalLines(CMemDCEx* pDC, const CRect& rc, int iTop)
{
    const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
    const std::vector<CAxisDivide>& aX = m_pRegionMain->GetXDivides();
    // Until time divisions exist the plot shows three plain lines at its left, middle and right.
    if (aX.empty()) {
        for (int x : {rc.left, (rc.left + rc.right) / 2, rc.right - 1})
            pDC->_DrawLine(x, iTop, x, rc.bottom - 1, clr);
        return;
    }
    const bool bOneDay = m_aTradingDays.GetSize() < 2;
    // The first and last divisions are left out, so only the lines inside the plot are drawn. A
    // single style line is dotted on a one-day chart, but solid when several days are shown.
    for (size_t i = 1; i + 1 < aX.size(); ++i) {
        const int x = aX[i].m_iPosPixel;
        switch (aX[i].m_eLineStyle) {
        case CAxisDivide::ELSOne:
            if (bOneDay)
                pDC->_DrawDotLine(x, iTop, x, rc.bottom - 1, 2, clr);
            else
                pDC->_DrawLine(x, iTop, x, rc.bottom - 1, clr);
            break;
        case CAxisDivide::ELSDouble:
            pDC->_DrawLine(x, iTop, x, rc.bottom - 1, clr);
            pDC->_DrawLine(x + 1, iTop, x + 1, rc.bottom - 1, clr);
            break;
        case CAxisDivide::ELSTriple:
            for (int k = -1; k <= 1; ++k)
                pDC->_DrawDotLine(x + k, iTop, x + k, rc.bottom - 1, 2, clr);
            break;
        default:
            pDC->_DrawDotLine(x, iTop, x, rc.bottom - 1, 2, clr);
            break;
        }
    }
}

void CIoViewTrendFiArbitrage::PaintMainAxisLabels(CMemDCEx* pDC, CChartRegion* pAxis, bool bLeft, int h)
{
    if (!pAxis)
        return;
    // The left axis reads in leg 1's prices, the right one in leg 2's at the same height.
    const std::vector<CAxisDivide> aY = MainAxisDivides();
    CRect rcArea = pAxis->GetRectCurves();
    rcArea.DeflateRect(3, 3);
    for (size_t i = bLeft ? 0 : 1; i < aY.size(); ++i) {
        const CAxisDivide& d = aY[i];
        const CString Str = bLeft ? d.m_DivideText1.m_StrText : MainRightAxisText(d);
        if (Str.IsEmpty())
            continue;
        // The label is centred on its division and keeps 10 pixels free towards the plot: with a
        // height of 13 and a division at 100 it spans 94 to 107. A label that would pass the
        // axis's lower edge is left out rather than cut.
        CRect rc(rcArea.left + (bLeft ? 0 : 10), d.m_iPosPixel - h / 2, rcArea.right - (bLeft ? 10 : 0),
                 d.m_iPosPixel - h / 2 + h);
        if (rc.bottom > pAxis->GetRectCurves().bottom)
            continue;
        pDC->_DrawText(Str, rc, bLeft ? kFiFmtRight : kFiFmtLeft,
                       bLeft ? d.m_DivideText1.m_lTextColor : d.m_DivideText2.m_lTextColor);
    }
}

// Places labels by keeping a list of free vertical stretches of the column. Each label needs one
// stretch that holds it whole, and is then cut out of it; a label that finds none is not drawn. No
// two labels can overlap, and those handled earlier win.
void CIoViewTrendFiArbitrage::PaintSubAxisLabels(CMemDCEx* pDC, CChartRegion* pAxis, bool bLeft, int h)
{
    CChartRegion* pSub = m_SubRegions.GetSize() > 0 ? m_SubRegions[0].m_pSubRegionMain : nullptr;
    if (!pAxis || !pSub)
        return;
    std::vector<CAxisDivide> aY = SubAxisDivides();
    // The zero label first, then the others where they still fit.
    std::stable_sort(aY.begin(), aY.end(),
                     [](const CAxisDivide& a, const CAxisDivide& b) { return a.m_iLevel < b.m_iLevel; });
    CRect rcColumn = pAxis->GetRectCurves();
    rcColumn.DeflateRect(3, 3);
    // The column is widened by the plot's own skips, so labels centred on its outermost rows still
    // count as fitting.
    rcColumn.top -= pSub->GetTopSkip();
    rcColumn.bottom += pSub->GetBottomSkip();
    std::vector<std::pair<int, int>> aFree{{rcColumn.top, rcColumn.bottom}};
    // The latest spread's tags on the right axis keep their rows.
    CPlexarDoc* pDoc = FiDoc();
    int x = 0, y = 0;
    if (!bLeft && pDoc && pDoc->m_bRealtimePriceLineOn && LatestSpreadPoint(pSub, x, y)) {
        const int hh = pSub->m_iAxisTextHeight;
        const int w = std::max(pDC->GetTextExtent(GetLatestSpreadText()).cx, pDC->GetTextExtent(GetPercentSpreadText()).cx) + 5;
        // The same test and the same box width as in DrawLatestSpreadTag: only when the tags would
        // overlap in the plot do they move to this axis, and only then are their rows taken out of
        // the free stretches.
        if (fiarb::PlaceSpreadTags(pSub->GetRectCurves(), x, y, w, hh).bOverlap) {
            const fiarb::T_SpreadTags Tags = fiarb::PlaceSpreadAxisTags(pAxis->GetRectView(), y, hh);
            const int iTop = Tags.rcValue.top, iBottom = Tags.rcPercent.bottom;
            std::vector<std::pair<int, int>> aSplit;
            for (const auto& f : aFree) {
                // What remains above and below the tags is kept only if it is more than 6 pixels
                // high; a stretch ending above the tags keeps its own end.
                if (iTop - f.first > 6)
                    aSplit.push_back({f.first, std::min(f.second, iTop)});
                if (f.second - iBottom > 6)
                    aSplit.push_back({std::max(f.first, iBottom), f.second});
            }
            aFree.swap(aSplit);
        }
    }
    for (const CAxisDivide& d : aY) {
        const CAxisDivideText& t = bLeft ? d.m_DivideText1 : d.m_DivideText2;
        if (t.m_StrText.IsEmpty())
            continue;
        int iTop = d.m_iPosPixel - h / 2;
        // A bottom-aligned label ends on its division, one without either vertical flag starts
        // there, and the rest are centred. These are the alignments CalcSubYAxis chose for the
        // edge rows.
        if ((t.m_uiTextAlign & DT_BOTTOM) == DT_BOTTOM)
            iTop = d.m_iPosPixel - h;
        else if (!(t.m_uiTextAlign & DT_VCENTER))
            iTop = d.m_iPosPixel;
        const int iBottom = iTop + h;
        auto it = std::find_if(aFree.begin(), aFree.end(),
                               [&](const std::pair<int, int>& f) { return f.first <= iTop && iBottom <= f.second; });
        if (it == aFree.end())
            continue;
        // Copied before the erase, which invalidates the iterator. A label from 54 to 66 in a free
        // stretch from 0 to 120 leaves 0 to 54 and 66 to 120.
        const std::pair<int, int> f = *it;
        aFree.erase(it);
        if (iTop - f.first > 6)
            aFree.push_back({f.first, iTop});
        if (f.second - iBottom > 6)
            aFree.push_back({iBottom, f.second});
        const CRect rc(rcColumn.left + (bLeft ? 0 : 10), iTop, rcColumn.right - (bLeft ? 10 : 0), iBottom);
        pDC->_DrawText(t.m_StrText, rc, (bLeft ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE, t.m_lTextColor);
    }
}

void CIoViewTrendFiArbitrage::PaintTimeLabels(CMemDCEx* pDC)
{
    const std::vector<CAxisDivide>& aX = m_pRegionMain->GetXDivides();
    std::vector<arbtrend::T_TimeLabel> aLabels;
    // One entry is made for each division, in the same order, because the placed spans are read
    // back below with the same index. A span whose start is not below its end marks a label
    // without room.
    for (const CAxisDivide& d : aX)
        aLabels.push_back({d.m_iPosPixel, int(pDC->GetTextExtent(d.m_DivideText1.m_StrText).cx),
                           d.m_DivideText1.m_uiTextAlign, d.m_iPriority});
    const CRect rcAxis = m_pRegionXAxis->GetRectCurves();
    const auto aPlaced = arbtrend::PlaceTimeLabels(aLabels, m_pRegionMain->GetRectCurves().left - 5,
                                                   m_pRegionMain->GetRectCurves().right + 5,
                                                   arbtrend::ELabelOrder::LeftToRight);
    for (size_t i = 0; i < aPlaced.size(); ++i)
        if (aPlaced[i].first < aPlaced[i].second && !aX[i].m_DivideText1.m_StrText.IsEmpty())
            pDC->_DrawText(aX[i].m_DivideText1.m_StrText,
                           CRect(aPlaced[i].first, rcAxis.top, aPlaced[i].second, rcAxis.bottom), kFiFmtCentre,
                           aX[i].m_DivideText1.m_lTextColor);
}

void CIoViewTrendFiArbitrage::PaintSubGrid(CMemDCEx* pDC, CChartRegion* pSub, int h)
{
    const CRect rc = pSub->GetRectCurves();
    const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
    // The space a centred label needs above its row: half the text height plus 6. With a height of
    // 13 that is 12, so the usual top skip of 20 leaves room and the upper border is drawn.
    const int g = h / 2 + 6;
    const int iTopSpace = rc.top - pSub->GetRectView().top;
    if (iTopSpace > g)
        pDC->_DrawLine(rc.left, rc.top, rc.right - 1, rc.top, clr);
    pDC->_DrawLine(rc.left, rc.bottom - 1, rc.right - 1, rc.bottom - 1, clr);
    const std::vector<CAxisDivide>& aOwn = pSub->GetYDivides();
    std::vector<CAxisDivide> aY(aOwn.begin(), aOwn.end());
    if (aY.empty())
        for (INT_PTR i = 0; i < m_aSubAxisDivide.GetSize(); ++i)
            aY.push_back(m_aSubAxisDivide[i]);
    for (const CAxisDivide& d : aY)
        if (d.m_iPosPixel >= pSub->GetRectView().top + g)
            pDC->_DrawDotLine(rc.left, d.m_iPosPixel, rc.right - 1, d.m_iPosPixel, 2, clr);
    // With too little space above the curves the vertical lines run up to the view's edge, closing
    // the gap where no upper border was drawn.
    PaintVerticalLines(pDC, rc, iTopSpace < g ? pSub->GetRectView().top : rc.top);
}

// Joins the plot's left edge, at the first node's opening price, to the centre of the first time
// slot, at its closing price. It needs both a price node and a time slot, and draws nothing if
// either price has no place on the scale.
void CIoViewTrendFiArbitrage::DrawAuctionLine(CMemDCEx* pDC)
{
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    CNodeSequence* pNodes = pCurve ? pCurve->GetNodes() : nullptr;
    if (!pNodes || pNodes->GetSize() == 0 || m_pRegionMain->GetAxisNodeCount() == 0)
        return;
    const CNodeData& Node = pNodes->GetNodes()[0];
    if (Node.m_dwFlag & 1)
        return;
    int y1 = 0, y2 = 0;
    if (!pCurve->PriceYToRegionY(Node.m_fOpen, y1) || !pCurve->PriceYToRegionY(Node.m_fClose, y2))
        return;
    pDC->_DrawLine(m_pRegionMain->GetRectCurves().left + 1, m_pRegionMain->RegionYToClient(y1),
                   m_pRegionMain->GetAxisNodes()[0].m_iCenterPixel, m_pRegionMain->RegionYToClient(y2),
                   GetIoViewColor(E_SysColor(4)));
}

// Draws the zero, highest and lowest levels on the spread curve's scale, since the curves for the
// extremes hold no nodes. Nothing is drawn until the spread has a value after the opening. Zero
// goes first, so a highest or lowest value that is also zero covers it.
void CIoViewTrendFiArbitrage::DrawSpreadStatLines(CMemDCEx* pDC, CChartRegion* pSub)
{
    CChartCurve* pSpread = GetSpreadCurve(kCurveSpread);
    if (!pSpread || pSpread->GetChartRegion() != pSub || !m_Spread.bAnyAfterOpen)
        return;
    const CRect rc = pSub->GetRectCurves();
    const std::pair<float, COLORREF> aLines[] = {{0.0f, kFiZeroGrey}, {m_Spread.fMax, kFiMaxRed},
                                                 {m_Spread.fMin, kFiMinGreen}};
    for (const auto& [v, clr] : aLines) {
        int iY = 0;
        if (!pSpread->PriceYToRegionY(v, iY))
            continue;
        const int y = pSub->RegionYToClient(iY);
        if (y >= rc.top && y < rc.bottom)
            pDC->_DrawLine(rc.left, y, rc.right - 1, y, clr);
    }
}

CString CIoViewTrendFiArbitrage::GetLatestSpreadText() const
{
    CString Str;
    Str.Format(L"%0.*f", FiDecimals(m_pLeg1), double(m_Spread.fLatest));
    return Str;
}

CString CIoViewTrendFiArbitrage::GetPercentSpreadText()
{
    return fiarb::SpreadPercentText(m_fPercentSpread, GetYLeftShowCharWidth(0) - 1);
}

COLORREF CIoViewTrendFiArbitrage::SpreadTagColor()
{
    // Percentages within 0.00001 of zero take the neutral colour, so rounding noise does not tint
    // the tag.
    return GetIoViewColor(E_SysColor(m_fPercentSpread > 1e-5f ? 6 : (m_fPercentSpread < -1e-5f ? 8 : 7)));
}

bool CIoViewTrendFiArbitrage::LatestSpreadPoint(CChartRegion* pSub, int& x, int& y)
{
    CChartCurve* pSpread = GetSpreadCurve(kCurveSpread);
    CNodeSequence* pNodes = pSpread ? pSpread->GetNodes() : nullptr;
    if (!pNodes || pNodes->GetSize() == 0 || pSpread->GetChartRegion() != pSub)
        return false;
    int iY = 0;
    // The height comes from the latest spread and the horizontal position from the last node, so
    // the point needs at least one node as well as a value that lies on the scale.
    if (!pSpread->PriceYToRegionY(m_Spread.fLatest, iY) || !pSub->NodeToClientX(pNodes->GetSize() - 1, x))
        return false;
    y = pSub->RegionYToClient(iY);
    return true;
}

void CIoViewTrendFiArbitrage::DrawLatestSpreadTag(CMemDCEx* pDC, CChartRegion* pSub)
{
    // Emptied first, so that leaving early does not keep the position of tags from an earlier
    // drawing.
    m_LastTags = fiarb::T_SpreadTags();
    int x = 0, y = 0;
    if (!LatestSpreadPoint(pSub, x, y))
        return;
    const COLORREF clr = SpreadTagColor();
    const CRect rc = pSub->GetRectCurves();
    pDC->_DrawDotLine(rc.left, y, rc.right - 1, y, 3, kFiTagLine);
    CBrush Brush(clr);
    CBrush* pOldBrush = pDC->SelectObject(&Brush);
    CPen Pen(PS_SOLID, 1, clr);
    CPen* pOldPen = pDC->SelectObject(&Pen);
    // GDI leaves out the right and bottom edge of the box, so -3 and +4 give a dot 7 pixels wide,
    // centred on the point. Pen and brush are deselected right after it, before their objects are
    // destroyed.
    pDC->Ellipse(x - 3, y - 3, x + 4, y + 4);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
    const CString StrValue = GetLatestSpreadText(), StrPercent = GetPercentSpreadText();
    const int w = std::max(pDC->GetTextExtent(StrValue).cx, pDC->GetTextExtent(StrPercent).cx) + 5;
    const int hh = pSub->m_iAxisTextHeight;
    const fiarb::T_SpreadTags Tags = fiarb::PlaceSpreadTags(rc, x, y, w, hh);
    // Recorded even if the tags are not shown, because DrawLatestSpreadAxisTag uses it to decide
    // whether to draw them on the axis instead.
    m_iTagOverlap = Tags.bOverlap ? 1 : 0;
    if (!Tags.bShown)
        return;
    CIoViewTrend::DrawLatestPriceBoxes(pDC, rc, y, w, hh, StrValue, StrPercent, clr, GetIoViewColor(ESCBackground));
    m_LastTags = Tags;
}

void CIoViewTrendFiArbitrage::DrawLatestSpreadAxisTag(CMemDCEx* pDC, CChartRegion* pAxis)
{
    CChartRegion* pSub = m_SubRegions.GetSize() == 1 ? m_SubRegions[0].m_pSubRegionMain : nullptr;
    int x = 0, y = 0;
    if (!pAxis || !m_iTagOverlap || !pSub || !LatestSpreadPoint(pSub, x, y))
        return;
    const CRect rc = pAxis->GetRectView();
    // The row height is the plot's, not the axis's, so the boxes match the rows PaintSubAxisLabels
    // kept free for them. Once they are drawn, m_LastTags describes the place on the axis.
    const int hh = pSub->m_iAxisTextHeight;
    const fiarb::T_SpreadTags Tags = fiarb::PlaceSpreadAxisTags(rc, y, hh);
    if (!Tags.bShown)
        return;
    CIoViewTrend::DrawLatestPriceBoxes(pDC, rc, y, rc.Width(), hh, GetLatestSpreadText(), GetPercentSpreadText(),
                                       SpreadTagColor(), GetIoViewColor(ESCBackground));
    m_LastTags = Tags;
}
