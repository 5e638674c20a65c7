// The index trend view's regions and axes: one time-axis node per session minute with
// divisions at the session opens, hours and half hours; price divisions about the reference
// price with percentages; two or three sub-chart divisions; and the grid, labels, date and
// frame the view paints on the regions' notifications.
#include "ioview/chart/IoViewExpTrend.h"

#include "commonlib/NumberFormat.h"
#include "ctrlpack/FaceScheme.h"
#include "ioview/trend/IoViewTrend.h"
#include "ioview/trend/TickViewText.h"
#include "plotcore/MemDCEx.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <list>

namespace {

// These are Win32 DrawText flags: DT_SINGLELINE (32) plus DT_VCENTER (4), with left (0), centre
// (1) or right (2) added. The painting code tests the same bits to place a label, and because
// DT_LEFT is zero, left alignment is what remains when neither DT_CENTER nor DT_RIGHT matches.
constexpr UINT kExpFmtLeft = 36, kExpFmtCentre = 37, kExpFmtRight = 38;
constexpr int64_t kExpAxisMinute = 60;

// Level and priority get the same value here. On the time axis a lower level wins the label space
// in PaintTimeLabels; the value axes pass level 1 throughout, so their divisions rank equally.
CAxisDivide ExpDivide(int iPos, int iLevel, CAxisDivide::E_LineStyle eStyle)
{
    CAxisDivide d;
    d.m_iPosPixel = iPos;
    d.m_iLevel = d.m_iPriority = iLevel;
    d.m_eLineStyle = eStyle;
    return d;
}

CString ExpLimited(double v, int iDec, int iMaxLen, bool b1, bool b2, bool b3, bool b4)
{
    CString Str;
    Float2StringLimitMaxLength(Str, v, iDec, iMaxLen, b1, b2, b3, b4);
    return Str;
}

}  // namespace

// ---- regions --------------------------------------------------------------------------------------

void CIoViewExpTrend::CreateRegion()
{
    CIoViewChart::CreateRegion();
    UpdateGDIObject();
    // The region is stored through a reference to the member pointer, so the member is set before
    // the calls below use it. The view passes itself as parameter source, face and data source of
    // the region.
    auto make = [&](CChartRegion*& pMember, const wchar_t* pszName, uint32_t uiFlags) {
        pMember = new CChartRegion(this, this, pszName, uiFlags, nullptr, false);
        // This view paints the grids and axis labels itself (type-1 notification).
        pMember->SetViewDrawsAxes(true);
        pMember->SetFace(this);
        pMember->SetRegionData(this);
    };
    // Registers the view for the listed drawing stages of one region. OnRegionDrawNotify receives
    // them and decides by region pointer and stage what to paint.
    auto notify = [&](CChartRegion* p, std::initializer_list<E_DrawNotifyKind> aKinds) {
        for (E_DrawNotifyKind e : aKinds)
            p->AddDrawNotify(this, e);
    };
    make(m_pRegionMain, L"Trend", 0x41);
    m_pRegionMain->SetLevel(1);
    m_pRegionMain->SetTopSkip(18);
    m_pRegionMain->SetBottomSkip(0);
    notify(m_pRegionMain, {EDNBeforeCurves, EDNAfterCurves, EDNAfterAll});
    make(m_pRegionXAxis, L"x轴", 0x20002);
    m_pRegionXAxis->SetDataSourceRegion(m_pRegionMain);
    notify(m_pRegionXAxis, {EDNBeforeCurves});
    make(m_pRegionSubAnchor, L"split", 8);
    notify(m_pRegionSubAnchor, {EDNAfterCurves});
    make(m_pRegionLeftY, L"左y轴", 0x11204);
    make(m_pRegionRightY, L"右y轴", 0x10204);
    // Both price axes use the same top and bottom skips as the main region, so a division's pixel
    // row means the same height in all three. They also take their data from the main region,
    // whose divisions they label.
    for (CChartRegion* p : {m_pRegionLeftY, m_pRegionRightY}) {
        p->SetTopSkip(18);
        p->SetBottomSkip(0);
        m_pRegionMain->AddYDependentRegion(p);
        p->SetDataSourceRegion(m_pRegionMain);
        notify(p, {EDNBeforeCurves});
    }
    make(m_pRegionXAxisLeft, L"左下角", 0x30008);
    make(m_pRegionXAxisRight, L"右下角", 0x30008);
    // The corners need both stages: the left one paints the date before the curves, and both have
    // the chart frame drawn after them.
    for (CChartRegion* p : {m_pRegionXAxisLeft, m_pRegionXAxisRight})
        notify(p, {EDNBeforeCurves, EDNAfterCurves});
}

void CIoViewExpTrend::SplitRegion()
{
    CIoViewChart::SplitRegion();
    UpdateGDIObject();
}

int CIoViewExpTrend::AddSubRegion(unsigned long ulFromXml, unsigned long ulShowTip, unsigned long ulUserOperate,
                                  int iHeight)
{
    const int iResult = CIoViewChart::AddSubRegion(ulFromXml, ulShowTip, ulUserOperate, iHeight);
    // The sub-chart just added is taken to be the last entry of m_SubRegions, so this must run
    // straight after the base call has succeeded. Its axis regions may be null and are then
    // skipped.
    if (iResult && m_SubRegions.GetSize() > 0) {
        const T_SubRegionParam& Sub = m_SubRegions[m_SubRegions.GetSize() - 1];
        for (CChartRegion* p : {Sub.m_pSubRegionMain, Sub.m_pSubRegionYLeft, Sub.m_pSubRegionYRight})
            if (p) {
                p->SetViewDrawsAxes(true);
                p->AddDrawNotify(this, EDNBeforeCurves);
            }
    }
    return iResult;
}

void CIoViewExpTrend::Draw()
{
    CIoViewChart::Draw();
    // The value axes take the width of the labels this drawing measured: when that moved the
    // regions, they are drawn once more.
    const int iWidth = m_pRegionLeftY ? m_pRegionLeftY->GetRectView().Width() : 0;
    UpdateAxisSize(0);
    if (m_pRegionLeftY && m_pRegionLeftY->GetRectView().Width() != iWidth) {
        // The main region is flagged for a full redraw because its geometry changed along with the
        // axis width. The second drawing is not followed by another measurement, so a width that
        // keeps moving cannot loop here.
        if (m_pRegionMain)
            m_pRegionMain->SetDrawFlag(ERDFAll);
        CIoViewChart::Draw();
    }
}

void CIoViewExpTrend::UpdateAxisSize(unsigned long ulRelayout)
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (m_hWnd && m_pRegionLeftY && pMain && pMain->m_TrendTradingDayInfo.m_bInit) {
        CClientDC dc(this);
        // The date is measured in the font OnRegionDrawNotify selects for painting it; another
        // font here would give the corner the wrong width. The extra 6 pixels are a margin around
        // the text.
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFSmall));
        const int w = dc.GetTextExtent(CornerDateText(pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen)).cx + 6;
        dc.SelectObject(pOld);
        // The width is only raised here, never lowered, so wider price labels keep their room. It
        // has to be set before the base call below, which does the actual sizing.
        m_pRegionLeftY->m_iAxisTextMaxWidth = std::max(m_pRegionLeftY->m_iAxisTextMaxWidth, w);
    }
    CIoViewChart::UpdateAxisSize(ulRelayout);
}

// ---- time axis ------------------------------------------------------------------------------------

bool CIoViewExpTrend::CalcTimeAxis(const CMarketIOCTimeInfo& Day, const CRect& rcArea, COLORREF clrText,
                                   CArray<CAxisNode, CAxisNode&>& aNodes, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aNodes.RemoveAll();
    aDivides.RemoveAll();
    if (!Day.BeValid())
        return false;
    // One entry per session minute, gathered first because the pixel step depends on the total
    // count. The flags are kept so that the second loop can choose the level and alignment of a
    // division without going back to the sessions.
    struct T_Minute {
        int64_t t;
        bool bOpen, bFirstSession, bLastClose;
    };
    std::vector<T_Minute> aMinutes;
    // m_aOCTimes holds open and close times in turn, so session s has its open at 2s and its close
    // at 2s + 1. The loop below includes the close: 09:30 to 11:30 gives 121 entries, and with
    // 13:00 to 15:00 the day has 242. The break between sessions takes no room on the axis.
    const INT_PTR nPairs = Day.m_aOCTimes.GetSize() / 2;
    for (INT_PTR s = 0; s < nPairs; ++s) {
        const int64_t iOpen = Day.m_aOCTimes[2 * s].GetTime(), iClose = Day.m_aOCTimes[2 * s + 1].GetTime();
        for (int64_t t = iOpen; t <= iClose; t += kExpAxisMinute)
            aMinutes.push_back({t, t == iOpen, s == 0, s == nPairs - 1 && t == iClose});
    }
    // Both ends of every session are nodes: a day with more of them than units spreads them all.
    const int U = std::max({2, Day.GetMaxTrendUnitCount(), int(aMinutes.size())});
    // U is at least 2, so the divisor is never zero. Dividing by U - 1 puts the first unit on the
    // left edge and unit U - 1 on the right one. A width of 482 with 242 units gives a step of 2
    // pixels. If there are fewer minutes than units, the nodes end before the right edge.
    const double fStep = double(rcArea.Width()) / (U - 1);
    aNodes.SetSize(INT_PTR(aMinutes.size()));
    for (int p = 0; p < int(aMinutes.size()); ++p) {
        CAxisNode& n = aNodes[p];
        // Each node starts one pixel after the previous one ends, so the nodes neither overlap nor
        // leave gaps while the step is wide enough. With a step of 2, node 0 covers offsets 0 to 1
        // and node 1 covers 2 to 3.
        n.m_iStartPixel = p == 0 ? rcArea.left : aNodes[p - 1].m_iEndPixel + 1;
        n.m_iEndPixel = p == U - 1 ? rcArea.right : int((p + 0.5) * fStep + 0.5) + rcArea.left;
        // With a step below one pixel the previous end plus one can lie beyond this node's end.
        // The node then shares a pixel with its neighbour instead of having a negative width.
        if (n.m_iEndPixel < n.m_iStartPixel)
            n.m_iStartPixel = n.m_iEndPixel;
        // The first and last units are centred on the edges themselves, so their lines and the
        // ends of the curve touch the border of the area; the others take the middle of their
        // pixels.
        n.m_iCenterPixel = p == 0 ? n.m_iStartPixel : (p == U - 1 ? n.m_iEndPixel : (n.m_iStartPixel + n.m_iEndPixel) / 2);
        n.m_fPixelWidthPerUnit = float(fStep);
        n.m_iTimeId = aMinutes[size_t(p)].t;
    }
    for (int p = 0; p < int(aMinutes.size()); ++p) {
        const T_Minute& m = aMinutes[size_t(p)];
        int iLevel = 0;
        UINT uiFormat = kExpFmtCentre;
        CAxisDivide::E_LineStyle eStyle = CAxisDivide::ELSOne;
        // Opens are tested first, so an open on a full hour keeps its own level instead of
        // becoming an ordinary hour. An open off the half hour, such as 09:15, gets no division.
        if (m.bOpen) {
            if (m.t % 1800 != 0)
                continue;
            iLevel = m.bFirstSession ? 1 : 3;
            uiFormat = m.bFirstSession ? kExpFmtLeft : kExpFmtCentre;
        } else if (m.bLastClose) {
            iLevel = 1;
            uiFormat = kExpFmtRight;
        } else if (m.t % 3600 == 0) {
            iLevel = 7;
        } else if (m.t % 1800 == 0) {
            iLevel = 15;
            eStyle = CAxisDivide::ELSDot;
        } else {
            continue;
        }
        CAxisDivide d = ExpDivide(aNodes[p].m_iCenterPixel, iLevel, eStyle);
        d.m_DivideText1.m_StrText = tickview::HourMinute(m.t);
        d.m_DivideText1.m_uiTextAlign = uiFormat;
        d.m_DivideText1.m_lTextColor = clrText;
        d.m_DivideText2 = d.m_DivideText1;
        aDivides.Add(d);
    }
    return true;
}

bool CIoViewExpTrend::OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                                  CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    (void)pRegion, (void)pDC;
    aNodes.RemoveAll();
    aDivides.RemoveAll();
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pMain->m_TrendTradingDayInfo.m_bInit || !m_pRegionMain)
        return true;  // no day: no nodes and no divisions
    CRect rc = m_pRegionMain->GetRectCurves();
    // Leaves the one-pixel border of the curve area free, so the first and last nodes do not fall
    // on it.
    rc.DeflateRect(1, 1);
    CalcTimeAxis(pMain->m_TrendTradingDayInfo.m_MarketIOCTime, rc, GetIoViewColor(ESCText), aNodes, aDivides);
    return true;
}

// ---- value axes -----------------------------------------------------------------------------------

int CIoViewExpTrend::MainAxisSteps(int iHeight, int iRow)
{
    // The count is made even so that one division falls exactly on the middle of the range. With
    // rows of 24 pixels, a height of 300 gives 12 + 1 = 13, lowered to 12, and a height of 130
    // gives 5 + 1 = 6. An area lower than one row gives 0, and CalcMainYAxis then computes no
    // priced divisions.
    int n = (iRow > 0 ? iHeight / iRow : 0) + 1;
    if (n % 2)
        --n;
    return n;
}

int CIoViewExpTrend::SubAxisSteps(int iHeight, int iRow)
{
    // Even an area lower than one row keeps 2 steps, so the step size in CalcSubYAxis is never
    // divided by zero.
    return std::clamp((iRow > 0 ? iHeight / iRow : 0) + 1, 2, 3);
}

int CIoViewExpTrend::AxisRowHeight(CDC* pDC)
{
    const CString StrSample = tickview::Tr(L"IoViewExpTrend_5226_0", L"测试值");
    // The default height stands when there is neither a device context nor a window to measure
    // with. The result adds 12 pixels of spacing, so a text 12 pixels high makes rows of 24.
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

void CIoViewExpTrend::CalcEmptyGrid(const CRect& rc, int iRow, bool bEmphasiseMiddle,
                                    CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    // Rounding up to even gives the same count as MainAxisSteps: 130 pixels with rows of 24 give
    // 5, raised to 6, in both. The main grid therefore keeps its number of rows when the first
    // prices replace the empty one.
    int m = iRow > 0 ? rc.Height() / iRow : 0;
    if (m % 2)
        ++m;
    if (m == 0)
        return;
    const double fGap = double(rc.Height()) / m;
    const INT_PTR iFirst = aDivides.GetSize();
    double y = rc.bottom;
    for (int j = 0; j <= m; ++j, y -= fGap) {
        CAxisDivide d = ExpDivide(int(y), 1, bEmphasiseMiddle && j == m / 2 ? CAxisDivide::ELSDouble
                                                                           : CAxisDivide::ELSOne);
        d.m_DivideText1.m_uiTextAlign = kExpFmtRight;
        d.m_DivideText2.m_uiTextAlign = kExpFmtLeft;
        aDivides.Add(d);
    }
    // The rounding gathered at the top is spread over the divisions nearest to it.
    const INT_PTR n = aDivides.GetSize() - iFirst;
    const INT_PTR iLast = aDivides.GetSize() - 1;
    const int d = int(std::min<INT_PTR>(std::abs(rc.top - aDivides[iLast].m_iPosPixel), n));
    for (int k = 0; k < n && d - k > 0; ++k)
        aDivides[iLast - k].m_iPosPixel -= d - k;
}

bool CIoViewExpTrend::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aDivides.RemoveAll();
    if (!pRegion)
        return false;
    if (pRegion == m_pRegionMain) {
        // The range must be computed before the axis, since CalcMainYAxis reads it from the curve.
        // For a sub-chart no range is computed here; CalcSubYAxis uses the one its curve already
        // holds.
        OnCalcRegionRange(true);
        CalcMainYAxis(pDC, aDivides);
        return true;
    }
    bool bSub = false;
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain == pRegion) {
            CalcSubYAxis(pRegion, pDC, aDivides);
            bSub = true;
        }
    return bSub;
}

namespace {

bool ExpIsPreOpen(const CTrendTradingDayInfo& Info, const CGmtTime& Now)
{
    const CMarketIOCTimeInfo& Day = Info.m_MarketIOCTime;
    // Both ends count, so the very moment of the open still belongs to the empty grid.
    return Day.m_TimeInit <= Now && Now <= Day.m_TimeOpen;
}

}  // namespace

void CIoViewExpTrend::CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aDivides.RemoveAll();
    T_MerchNodeUserData* pMain = GetMainData();
    // This curve converts values to pixel rows, so the divisions line up with what it draws.
    // Without it no value can be placed, and the cache is emptied along with the output.
    CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    if (!pMain || !pCurve) {
        m_aMainAxisDivide.RemoveAll();
        return;
    }
    const CRect rc = m_pRegionMain->GetRectCurves();
    const int iRow = AxisRowHeight(pDC);
    const int n = MainAxisSteps(rc.Height(), iRow), iHalf = n / 2;
    const CPriceToAxisYObject& Axis = pCurve->GetAxisYCalcObject();
    if (Axis.HasRange() && n > 0) {
        const float fMin = Axis.GetAxisYMin(), fMax = Axis.GetAxisYMax();
        const CTrendTradingDayInfo& Info = pMain->m_TrendTradingDayInfo;
        // The tiny substitute keeps the percentage below from dividing by zero when the day is not
        // initialised or has no reference price.
        const float fRefer = Info.m_bInit && Info.GetPrevReferPrice() != 0 ? Info.GetPrevReferPrice() : 0.000001f;
        const float fMid = (fMin + fMax) / 2, fStep = (fMax - fMin) / float(n);
        const int iDec = pMain->m_pMerchNode ? int(pMain->m_pMerchNode->m_MerchInfo.m_iSaveDec) : 2;
        const int iMaxLen = GetYLeftShowCharWidth(0) - 1;
        float v = fMin;
        // The middle and the top are set from the range itself, so errors from repeated addition
        // cannot shift them. A range of 2940 to 3060 in 6 steps gives 2940, 2960, 2980, 3000 and
        // so on up to 3060; with a reference of 3000 the percentages run from -2 to +2, with zero
        // in the middle.
        for (int k = 0; k <= n; ++k, v += fStep) {
            if (k == iHalf)
                v = fMid;
            if (k == n)
                v = fMax;
            int iY = 0;
            if (!pCurve->AxisYToRegionY(v, iY))
                break;
            CAxisDivide d = ExpDivide(m_pRegionMain->RegionYToClient(iY), 1,
                                      k == iHalf ? CAxisDivide::ELSDouble : CAxisDivide::ELSOne);
            // The colour follows the position and not the value: below the middle is falling,
            // above it rising. This is right only while the range is symmetric about the reference
            // price, which OnCalcRegionRange has to ensure.
            const COLORREF clr = GetIoViewColor(k < iHalf ? ESCFall : (k > iHalf ? ESCRise : ESCKeep));
            // An index's price in figures: its decimals give way first, never a unit.
            d.m_DivideText1.m_StrText = ExpLimited(v, iDec, iMaxLen, false, true, false, false);
            d.m_DivideText1.m_uiTextAlign = kExpFmtRight;
            d.m_DivideText1.m_lTextColor = clr;
            d.m_DivideText2.m_StrText = ExpLimited((v - fRefer) * 100.0 / fRefer, 2, iMaxLen, true, false, false, true);
            d.m_DivideText2.m_uiTextAlign = kExpFmtLeft;
            d.m_DivideText2.m_lTextColor = clr;
            aDivides.Add(d);
        }
        // PaintMainGrid draws its lines from this copy, so it must be refreshed whenever the
        // divisions change.
        m_aMainAxisDivide.Copy(aDivides);
        return;
    }
    CGmtTime Now;
    if (GetCenterManager() && GetNowServerTime(Now) && ExpIsPreOpen(pMain->m_TrendTradingDayInfo, Now))
        CalcEmptyGrid(rc, iRow, true, aDivides);
    m_aMainAxisDivide.RemoveAll();
}

void CIoViewExpTrend::CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pRegion || !pMain)
        return;
    const CRect rc = pRegion->GetRectCurves();
    const int iRow = AxisRowHeight(pDC);
    const int n = SubAxisSteps(rc.Height(), iRow);
    CChartCurve* pCurve = pRegion->GetDependentCurve();
    // When the region names no dependent curve, the first curve that is not hidden supplies the
    // scale.
    for (int i = 0; !pCurve && i < pRegion->GetCurveNum(); ++i)
        if (!(pRegion->GetCurve(i)->GetFlag() & ECFHidden))
            pCurve = pRegion->GetCurve(i);
    const CPriceToAxisYObject* pAxis = pCurve ? &pCurve->GetAxisYCalcObject() : nullptr;
    if (pAxis && pAxis->HasRange()) {
        const float fMin = pAxis->GetAxisYMin(), fMax = pAxis->GetAxisYMax();
        const float fStep = (fMax - fMin) / float(n);
        int iDec = pMain->m_pMerchNode ? int(pMain->m_pMerchNode->m_MerchInfo.m_iSaveDec) : 2;
        const int iMaxLen = GetYLeftShowCharWidth(0) - 1;
        float v = fMin;
        for (int j = 0; j <= n; ++j, v += fStep) {
            if (j == n)
                v = fMax;
            int iY = 0;
            if (!pAxis->AxisYToRectY(v, iY))
                break;
            // The change lasts for the rest of the loop: once a value reaches 1000 in size, the
            // divisions above it are written without decimals too. From 0 to 3000 in 3 steps, only
            // the label at 0 keeps its decimals.
            if (std::fabs(v) >= 1000)
                iDec = 0;
            CAxisDivide d = ExpDivide(pRegion->RegionYToClient(iY), 1, CAxisDivide::ELSDot);
            d.m_DivideText1.m_StrText = ExpLimited(v, iDec, iMaxLen, true, true, false, false);
            d.m_DivideText1.m_uiTextAlign = kExpFmtRight;
            d.m_DivideText1.m_lTextColor = GetIoViewColor(ESCVolume);
            d.m_DivideText2 = d.m_DivideText1;
            d.m_DivideText2.m_uiTextAlign = kExpFmtLeft;
            aDivides.Add(d);
        }
        // One cache serves all sub-charts, so it holds the divisions of whichever was computed
        // last. PaintSubGrid falls back on it for a region without divisions of its own.
        m_aSubAxisDivide.Copy(aDivides);
        return;
    }
    CGmtTime Now;
    if (GetCenterManager() && GetNowServerTime(Now) && ExpIsPreOpen(pMain->m_TrendTradingDayInfo, Now)) {
        CalcEmptyGrid(rc, iRow, false, aDivides);
        m_aSubAxisDivide.RemoveAll();
    }
}

// ---- painting -----------------------------------------------------------------------------------------

CString CIoViewExpTrend::CornerDateText(const CGmtTime& TimeOpen)
{
    return CIoViewTrend::FormatCornerDate(TimeOpen);
}

void CIoViewExpTrend::PaintVerticalLines(CMemDCEx* pDC, const CRect& rc)
{
    const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
    const std::vector<CAxisDivide>& aX = m_pRegionMain->GetXDivides();
    if (aX.empty()) {
        // Without a trading day there are no time divisions, and three solid lines at the left,
        // middle and right stand in for them.
        for (int x : {rc.left, (rc.left + rc.right) / 2, rc.right - 1})
            pDC->_DrawLine(x, rc.top, x, rc.bottom - 1, clr);
        return;
    }
    // The first and last divisions are left out because they mark the edges of the area. A day
    // with 10 divisions from 09:30 to 15:00 gets 8 dotted lines; fewer than three divisions give
    // none.
    for (size_t i = 1; i + 1 < aX.size(); ++i) {
        const int x = aX[i].m_iPosPixel;
        const int iLines = aX[i].m_eLineStyle == CAxisDivide::ELSDouble ? 2 : (aX[i].m_eLineStyle == CAxisDivide::ELSTriple ? 3 : 1);
        for (int k = 0; k < iLines; ++k)
            pDC->_DrawDotLine(x + k, rc.top, x + k, rc.bottom - 1, 2, clr);
    }
}

void CIoViewExpTrend::PaintMainGrid(CMemDCEx* pDC)
{
    const CRect rc = m_pRegionMain->GetRectCurves();
    PaintValueDivideLines(pDC, m_pRegionMain, m_aMainAxisDivide);
    PaintVerticalLines(pDC, rc);
}

void CIoViewExpTrend::PaintSubGrid(CMemDCEx* pDC, int iSub)
{
    CChartRegion* pSub = m_SubRegions[iSub].m_pSubRegionMain;
    const CRect rc = pSub->GetRectCurves();
    const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
    pDC->_DrawLine(rc.left, rc.top, rc.right - 1, rc.top, clr);
    pDC->_DrawLine(rc.left, rc.bottom - 1, rc.right - 1, rc.bottom - 1, clr);
    const std::vector<CAxisDivide>& aOwn = pSub->GetYDivides();
    std::vector<CAxisDivide> aY(aOwn.begin(), aOwn.end());
    if (aY.empty())
        for (INT_PTR i = 0; i < m_aSubAxisDivide.GetSize(); ++i)
            aY.push_back(m_aSubAxisDivide[i]);
    for (const CAxisDivide& d : aY) {
        const int y = d.m_iPosPixel;
        if (d.m_eLineStyle == CAxisDivide::ELSTriple) {
            for (int k = -1; k <= 1; ++k)
                pDC->_DrawLine(rc.left, y + k, rc.right - 1, y + k, clr);
        } else if (d.m_eLineStyle == CAxisDivide::ELSDot) {
            pDC->_DrawDotLine(rc.left, y, rc.right - 1, y, 2, clr);
        } else {
            pDC->_DrawLine(rc.left, y, rc.right - 1, y, clr);
        }
    }
    PaintVerticalLines(pDC, rc);
}

void CIoViewExpTrend::PaintValueLabels(CMemDCEx* pDC, CChartRegion* pAxis,
                                       const CArray<CAxisDivide, CAxisDivide&>& aDivides, bool bFirst,
                                       bool bBottomTest, int h)
{
    CRect rcArea = pAxis->GetRectCurves();
    rcArea.DeflateRect(3, 3);
    // The second texts, used for the right axis, start at index 1 because index 0 is the lowest
    // division, whose label would sit on the bottom edge. The left axis relies on the bottom test
    // for that.
    for (INT_PTR i = bFirst ? 0 : 1; i < aDivides.GetSize(); ++i) {
        const CAxisDivideText& t = bFirst ? aDivides[i].m_DivideText1 : aDivides[i].m_DivideText2;
        if (t.m_StrText.IsEmpty())
            continue;
        const int y = aDivides[i].m_iPosPixel;
        CRect rc(rcArea.left, y, rcArea.right, y + h);
        // The axis methods above set alignments that contain DT_VCENTER, so their labels are
        // centred on the division: with h = 12 and y = 100 the text box runs from 94 to 106.
        if (t.m_uiTextAlign & DT_VCENTER)
            rc.OffsetRect(0, -h / 2);
        else if (t.m_uiTextAlign & DT_BOTTOM)
            rc.OffsetRect(0, -h);
        if (bBottomTest && rc.bottom > rcArea.bottom)
            continue;
        pDC->_DrawText(t.m_StrText, rc, t.m_uiTextAlign, t.m_lTextColor);
    }
}

void CIoViewExpTrend::PaintTimeLabels(CMemDCEx* pDC)
{
    std::vector<CAxisDivide> aX(m_pRegionMain->GetXDivides().begin(), m_pRegionMain->GetXDivides().end());
    // Lower levels first: the same swaps as a selection by level.
    for (size_t i = 0; i < aX.size(); ++i)
        for (size_t j = i + 1; j < aX.size(); ++j)
            if (aX[j].m_iLevel < aX[i].m_iLevel)
                std::swap(aX[i], aX[j]);
    CRect rcArea = m_pRegionXAxis->GetRectCurves();
    // The 5 extra pixels on each side make room for the margin of the outermost labels. The first
    // one is aligned left and begins 5 pixels before its line, so it would otherwise not fit and
    // be dropped.
    rcArea.left = m_pRegionMain->GetRectCurves().left - 5;
    rcArea.right = m_pRegionMain->GetRectCurves().right + 5;
    // Holds the stretches of the axis still free, from left to right. A label is drawn only if it
    // fits whole into one of them, so labels never overlap and the lower levels, handled first,
    // win. The 13:00 open thus displaces 11:30, which lies one node to its left.
    std::list<std::pair<int, int>> aFree{{rcArea.left, rcArea.right}};
    for (const CAxisDivide& d : aX) {
        const CAxisDivideText& t = d.m_DivideText1;
        const int w = pDC->GetTextExtent(t.m_StrText).cx, x = d.m_iPosPixel;
        int a = x - 5, b = x + w + 5;
        if (t.m_uiTextAlign & DT_CENTER)
            a = x - w / 2 - 5, b = x + w / 2 + 5;
        else if (t.m_uiTextAlign & DT_RIGHT)
            a = x - w - 5, b = x + 5;
        for (auto it = aFree.begin(); it != aFree.end(); ++it) {
            if (a < it->first || b > it->second)
                continue;
            // The box already includes 5 pixels of margin on both sides, so centring the text in
            // it gives the right place for all three alignments.
            pDC->_DrawText(t.m_StrText, CRect(a, rcArea.top, b, rcArea.bottom), kExpFmtCentre, t.m_lTextColor);
            // The label splits its stretch in two. From -5 to 505, a centred label 30 wide at x =
            // 250 takes 230 to 270 and leaves -5 to 229 and 271 to 505. Pieces no wider than the
            // two margins are dropped, and inserting the right piece before the left one keeps the
            // list in order. The break is needed because the list was changed during the walk.
            const std::pair<int, int> Left{it->first, a - 1}, Right{b + 1, it->second};
            it = aFree.erase(it);
            if (Right.second - Right.first > 10)
                it = aFree.insert(it, Right);
            if (Left.second - Left.first > 10)
                aFree.insert(it, Left);
            break;
        }
    }
}

void CIoViewExpTrend::PaintCornerDate(CMemDCEx* pDC, CChartRegion* pCorner)
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pMain->m_TrendTradingDayInfo.m_bInit)
        return;
    // White on a dark chart; the text colour where white would not show.
    const COLORREF clrBack = GetIoViewColor(ESCBackground);
    // 384 is three times 128, so a background counts as dark when its channels average below 128:
    // RGB(40, 40, 40) sums to 120 and gets white text.
    const bool bDark = GetRValue(clrBack) + GetGValue(clrBack) + GetBValue(clrBack) < 384;
    pDC->_DrawText(CornerDateText(pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen), pCorner->GetRectCurves(),
                   kExpFmtCentre, bDark ? RGB(255, 255, 255) : GetIoViewColor(ESCText));
}

void CIoViewExpTrend::OnRegionDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind)
{
    if (!pDC || !pRegion || (iKind != EDNBeforeCurves && iKind != EDNAfterCurves))
        return;
    // Both passes draw with the region colour, the axis pen and the label font.
    pRegion->SetBackColor(GetIoViewColor(ESCChartRegion));
    // The pen is a local object and must be selected out of the device context before it is
    // destroyed, so each way out below restores the old pen and font.
    CPen Pen(PS_SOLID, 1, GetIoViewColor(ESCChartAxisLine));
    CPen* pOldPen = pDC->SelectObject(&Pen);
    CFont* pOld = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
    if (iKind == EDNAfterCurves) {
        if (pRegion == m_pRegionMain)
            DrawTitle1(pDC);
        else if (pRegion == m_pRegionSubAnchor)
            DrawExtraHook(pDC);
        else if (pRegion == m_pRegionXAxisLeft || pRegion == m_pRegionXAxisRight)
            DrawChartFrame(pDC);
        pDC->SelectObject(pOld);
        pDC->SelectObject(pOldPen);
        return;
    }
    // Measured after the label font has been selected, so h is the height of the labels painted
    // below.
    const int h = pDC->GetTextExtent(L"123").cy;
    if (pRegion == m_pRegionMain) {
        PaintMainGrid(pDC);
    } else if (pRegion == m_pRegionLeftY || pRegion == m_pRegionRightY) {
        CArray<CAxisDivide, CAxisDivide&> aDivides;
        for (const CAxisDivide& d : m_pRegionMain->GetYDivides()) {
            // CArray::Add takes a non-const reference here, while the region hands out const
            // divisions, so each one is copied to a local first.
            CAxisDivide c = d;
            aDivides.Add(c);
        }
        // The left axis shows the prices and drops labels that run below its area; the right axis
        // shows the percentages and skips the lowest division instead.
        PaintValueLabels(pDC, static_cast<CChartRegion*>(pRegion), aDivides, pRegion == m_pRegionLeftY,
                         pRegion == m_pRegionLeftY, h);
    } else if (pRegion == m_pRegionXAxis) {
        PaintTimeLabels(pDC);
    } else if (pRegion == m_pRegionXAxisLeft) {
        PaintCornerDate(pDC, m_pRegionXAxisLeft);
    } else {
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
            const T_SubRegionParam& Sub = m_SubRegions[i];
            if (pRegion == Sub.m_pSubRegionMain) {
                PaintSubGrid(pDC, int(i));
            } else if (pRegion == Sub.m_pSubRegionYLeft && Sub.m_pSubRegionMain) {
                CArray<CAxisDivide, CAxisDivide&> aDivides;
                for (const CAxisDivide& d : Sub.m_pSubRegionMain->GetYDivides()) {
                    CAxisDivide c = d;
                    aDivides.Add(c);
                }
                PaintValueLabels(pDC, Sub.m_pSubRegionYLeft, aDivides, true, true, h);
            }
        }
    }
    pDC->SelectObject(pOld);
    pDC->SelectObject(pOldPen);
    // Drawn after the old pen and font are back, and just in the pass before the curves, since the
    // other pass has returned by now. The cast skips regions that are not chart regions.
    if (auto* pChart = dynamic_cast<CChartRegion*>(pRegion))
        DrawRegionExtraYLines(pDC, pChart);
}
