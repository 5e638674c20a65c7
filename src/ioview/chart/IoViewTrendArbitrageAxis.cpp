// The arbitrage trend view's regions, axes, value ranges and the grid it draws itself.
#include "ioview/chart/IoViewTrendArbitrage.h"

#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/chart/ArbitrageChartShared.h"
#include "ioview/chart/ArbitrageTrendCalc.h"
#include "indicalc/FormulaLib.h"
#include "ioview/chart/IoViewExpTrend.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <cmath>

namespace {

// DT_VCENTER only takes effect together with DT_SINGLELINE, so the three formats carry both.
// PaintValueLabels also tests the DT_VCENTER bit to decide where a label's box sits relative to
// its line.
constexpr UINT kArbFmtLeft = DT_SINGLELINE | DT_VCENTER | DT_LEFT;    // 36
constexpr UINT kArbFmtCentre = DT_SINGLELINE | DT_VCENTER | DT_CENTER;  // 37
constexpr UINT kArbFmtRight = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;  // 38

// Returns the text that Float2StringLimitMaxLength writes through its first argument, so an axis
// label can be assigned in one expression. The four flags are passed on in order and unchanged.
CString ArbTrendLimited(double v, int iDec, int iMaxLen, bool b1, bool b2, bool b3, bool b4)
{
    CString Str;
    Float2StringLimitMaxLength(Str, v, iDec, iMaxLen, b1, b2, b3, b4);
    return Str;
}

}  // namespace

// ---- regions --------------------------------------------------------------------------------------

void CIoViewTrendArbitrage::CreateRegion()
{
    CIoViewChart::CreateRegion();
    CreateArbitrageRegions(*this, this, this);
}

void CIoViewTrendArbitrage::SplitRegion()
{
    CIoViewChart::SplitRegion();
    UpdateGDIObject();
}

// Relies on the base call having put the new sub chart at the end of m_SubRegions: the last entry
// is the one prepared here. A zero result from the base is returned with nothing touched.
int CIoViewTrendArbitrage::AddSubRegion(unsigned long ulFromXml, unsigned long ulShowTip, unsigned long ulUserOperate,
                                        int iHeight)
{
    const int iResult = CIoViewChart::AddSubRegion(ulFromXml, ulShowTip, ulUserOperate, iHeight);
    if (iResult && m_SubRegions.GetSize() > 0) {
        const T_SubRegionParam& Sub = m_SubRegions[m_SubRegions.GetSize() - 1];
        for (CChartRegion* p : {Sub.m_pSubRegionMain, Sub.m_pSubRegionYLeft, Sub.m_pSubRegionYRight})
            if (p) {
                // The grid and the labels of a sub chart are painted from OnDrawNotify, so each of
                // its regions has to be registered for the call before the curves. Without it
                // PaintSubGrid and PaintValueLabels would not be reached for this chart.
                p->SetViewDrawsAxes(true);
                p->AddDrawNotify(this, EDNBeforeCurves);
            }
    }
    return iResult;
}

void CIoViewTrendArbitrage::UpdateAxisSize(unsigned long ulRelayout)
{
    // The left axis is also as wide as the trading day's date in the corner below it.
    T_MerchNodeUserData* pMain = GetMainData();
    // Measuring needs a window for the client DC, and the date exists only once the trading day is
    // initialised. Otherwise the width is left as it is and just the base call runs.
    if (m_hWnd && m_pRegionLeftY && pMain && pMain->m_TrendTradingDayInfo.m_bInit) {
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFSmall));
        const int w =
            dc.GetTextExtent(CIoViewExpTrend::CornerDateText(pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen))
                .cx +
            6;
        dc.SelectObject(pOld);
        // The width is raised but not lowered here, so wider value labels keep their room: with
        // labels of 48 pixels and a date of 62, the result is max(48, 62 + 6) = 68. It has to be
        // set before the base call below, which works with the new width.
        m_pRegionLeftY->m_iAxisTextMaxWidth = std::max(m_pRegionLeftY->m_iAxisTextMaxWidth, w);
    }
    CIoViewChart::UpdateAxisSize(ulRelayout);
}

void CIoViewTrendArbitrage::Draw()
{
    CIoViewChart::Draw();
    // The value axes take the width of the labels this drawing measured: when that moved the
    // regions, they are drawn once more.
    const int iWidth = m_pRegionLeftY ? m_pRegionLeftY->GetRectView().Width() : 0;
    // Only the left axis width is compared, before and after. If it goes from 60 to 68, every
    // region is flagged for a full redraw and drawn again; if it stays at 60, the first drawing
    // stands. The second pass is not measured again, so one call draws at most twice.
    UpdateAxisSize(0);
    if (m_pRegionLeftY && m_pRegionLeftY->GetRectView().Width() != iWidth) {
        if (m_pRegionMain)
            m_pRegionMain->SetDrawFlag(ERDFAll);
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            for (CChartRegion* p : {m_SubRegions[i].m_pSubRegionMain, m_SubRegions[i].m_pSubRegionYLeft,
                                    m_SubRegions[i].m_pSubRegionYRight})
                if (p)
                    p->SetDrawFlag(ERDFAll);
        CIoViewChart::Draw();
    }
}

// ---- axes -----------------------------------------------------------------------------------------

int CIoViewTrendArbitrage::AxisRowHeight(CDC* pDC)
{
    // pDC may be null: CalcRegionYRange asks for the row height outside a drawing and passes
    // nullptr.
    return ArbitrageAxisRowHeight(*this, pDC, L"IoViewTrendArbitrage_3576_0");
}

// Only the main region computes a time axis; any other region copies the main one's nodes and
// divides, which keeps the minutes of the sub charts exactly below those of the spread. The main
// region therefore has to be calculated before them, or they copy an empty or earlier axis. Both
// arrays are emptied first, and a missing trading day still returns true with an empty axis; false
// is returned only for a null region.
bool CIoViewTrendArbitrage::OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                                        CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    (void)pDC;
    aNodes.RemoveAll();
    aDivides.RemoveAll();
    if (!pRegion)
        return false;
    if (pRegion == m_pRegionMain) {
        T_MerchNodeUserData* pMain = GetMainData();
        if (!pMain || !pMain->m_TrendTradingDayInfo.m_bInit)
            return true;
        CRect rc = m_pRegionMain->GetRectCurves();
        rc.DeflateRect(1, 1);
        arbtrend::CalcTrendTimeAxis(pMain->m_TrendTradingDayInfo.m_MarketIOCTime, rc, GetIoViewColor(ESCText), aNodes,
                                    aDivides);
        return true;
    }
    if (m_pRegionMain) {
        const CAxisNode* pNodes = m_pRegionMain->GetAxisNodes();
        for (int i = 0; pNodes && i < m_pRegionMain->GetAxisNodeCount(); ++i) {
            // The arrays take their elements by non-const reference, so an element read through a
            // const pointer or reference needs a local copy before Add. The divides below are
            // copied for the same reason.
            CAxisNode c = pNodes[i];
            aNodes.Add(c);
        }
        for (const CAxisDivide& d : m_pRegionMain->GetXDivides()) {
            CAxisDivide c = d;
            aDivides.Add(c);
        }
    }
    return true;
}

// For the main region the value range is set first, because CalcMainYAxis reads its minimum and
// maximum back from the curve's axis object. A sub chart only gets its divides here;
// CalcRegionYRange(false) is what sets its range. A region that is neither returns false with the
// array emptied.
bool CIoViewTrendArbitrage::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aDivides.RemoveAll();
    if (!pRegion)
        return false;
    if (pRegion == m_pRegionMain) {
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

CString CIoViewTrendArbitrage::OnTime2String(int64_t iTime)
{
    const T_MerchNodeUserData* pMain = GetMainData();
    CGmtTime Time(iTime);
    // Without a spread record the interval falls back to the enum's zero value.
    return Time2String(Time, pMain ? pMain->m_eTimeIntervalFull : E_NodeTimeInterval(0), 1, 1);
}

CString CIoViewTrendArbitrage::OnFloat2String(float fValue, bool bZeroAsHyphen, bool bAddPercent)
{
    (void)bAddPercent;
    CString Str;
    // The decimals come from the model, so text made here matches the precision of the main axis
    // labels.
    Float2String(Str, fValue, m_Arbitrage.GetSaveDec(), true, bZeroAsHyphen, false);
    return Str;
}

// Sets the value range of the main region and, unless bMainOnly is set, of each sub chart. The
// main range is built around the reference spread with a minimum height, while a sub chart takes
// the plain range of its shown curves. A main region without a dependent curve is passed over, but
// the sub charts are still handled.
void CIoViewTrendArbitrage::CalcRegionYRange(bool bMainOnly)
{
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain)
        return;
    if (m_pRegionMain && m_pRegionMain->GetDependentCurve()) {
        float fMin = 0, fMax = 0;
        const bool bData = pMain->m_aKLinesFull.GetSize() > 0 && ShownCurvesRange(m_pRegionMain, fMin, fMax);
        const float fRefer = GetSpreadReferPrice();
        // The half band h keeps a quiet spread from being stretched over the whole height. With a
        // reference of 100 and h = 2, the band 98 to 102 is handed to CalcSymmetricRange along
        // with the curves' own range. Without bars h is 0, and the band is then marked as absent
        // through h > 0.
        const float h = pMain->m_aKLinesFull.GetSize() > 0
                            ? arbtrend::MinimumHalfBand(m_pRegionMain->GetRectCurves().Height(), AxisRowHeight(nullptr),
                                                        m_Arbitrage.GetSaveDec(), fRefer)
                            : 0;
        float fLow = 0, fHigh = 0;
        const bool bAny = arbtrend::CalcSymmetricRange(bData, fMin, fMax, h > 0, fRefer - h, fRefer + h, fRefer, fLow,
                                                       fHigh);
        SetCurvesRange(m_pRegionMain, bAny, fLow, fHigh);
    }
    if (bMainOnly)
        return;
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (CChartRegion* pSub = m_SubRegions[i].m_pSubRegionMain) {
            float fMin = 0, fMax = 0;
            // bAny goes along with the range, so SetCurvesRange is told when no curve supplied
            // values and the two zeros mean nothing.
            const bool bAny = ShownCurvesRange(pSub, fMin, fMax);
            SetCurvesRange(pSub, bAny, fMin, fMax);
        }
}

// Fills the main region's rows, each with two texts: the spread value for the left axis and its
// percentage against the reference for the right one. With a range, rows and bars present, the
// result is also kept in m_aMainAxisDivide, from which PaintMainGrid draws its lines; on the other
// paths that cache is emptied so no old lines remain.
void CIoViewTrendArbitrage::CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aDivides.RemoveAll();
    T_MerchNodeUserData* pMain = GetMainData();
    CChartCurve* pCurve = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
    if (!pMain || !pCurve) {
        m_aMainAxisDivide.RemoveAll();
        return;
    }
    const CRect rc = m_pRegionMain->GetRectCurves();
    const int iRow = AxisRowHeight(pDC);
    const int n = arbtrend::MainAxisRowCount(rc.Height(), iRow), iHalf = n / 2;
    const CPriceToAxisYObject& Axis = pCurve->GetAxisYCalcObject();
    if (Axis.HasRange() && n > 0 && pMain->m_aKLinesFull.GetSize() > 0) {
        const float fRefer = GetSpreadReferPrice();
        const int iMaxLen = GetYLeftShowCharWidth(0) - 1;
        const std::vector<float> aValues = arbtrend::MainAxisRowValues(Axis.GetAxisYMin(), Axis.GetAxisYMax(), n);
        for (int k = 0; k <= n; ++k) {
            const float v = aValues[size_t(k)];
            int iY = 0;
            // A value the curve cannot map to a pixel ends the loop; the rows added before it are
            // kept.
            if (!pCurve->AxisYToRegionY(v, iY))
                break;
            CAxisDivide d;
            // The curve gives a position within the region, but the painting code works in client
            // coordinates, hence the conversion.
            d.m_iPosPixel = m_pRegionMain->RegionYToClient(iY);
            d.m_iPriority = 1;
            d.m_eLineStyle = k == iHalf ? CAxisDivide::ELSDouble : CAxisDivide::ELSOne;
            const COLORREF clr = GetIoViewColor(k < iHalf ? ESCFall : (k > iHalf ? ESCRise : ESCKeep));
            d.m_DivideText1.m_StrText = ArbTrendLimited(v, m_Arbitrage.GetSaveDec(), iMaxLen, true, true, false, false);
            d.m_DivideText1.m_uiTextAlign = kArbFmtRight;
            d.m_DivideText1.m_lTextColor = clr;
            d.m_DivideText2.m_StrText = arbtrend::PercentAxisText(v, fRefer);
            d.m_DivideText2.m_uiTextAlign = kArbFmtLeft;
            d.m_DivideText2.m_lTextColor = clr;
            aDivides.Add(d);
        }
        m_aMainAxisDivide.Copy(aDivides);
        return;
    }
    CGmtTime Now;
    const CMarketIOCTimeInfo& Day = pMain->m_TrendTradingDayInfo.m_MarketIOCTime;
    // With no values to show, a placeholder grid appears only from the day's initialisation up to
    // its opening, both ends included. With initialisation at 20:30 and opening at 21:00, a server
    // time of 20:45 gets the grid and 21:01 gets none. The grid goes to aDivides alone; the cache
    // is emptied either way.
    if (GetCenterManager() && GetNowServerTime(Now) && Day.m_TimeInit <= Now && Now <= Day.m_TimeOpen)
        CIoViewExpTrend::CalcEmptyGrid(rc, iRow, true, aDivides);
    m_aMainAxisDivide.RemoveAll();
}

void CIoViewTrendArbitrage::CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    CalcArbitrageValueAxis(*this, GetMainData(), pRegion, AxisRowHeight(pDC), m_Arbitrage.GetSaveDec(), true, aDivides);
}

// ---- drawing ----------------------------------------------------------------------------------------

void CIoViewTrendArbitrage::OnDrawNotify(CMemDCEx* pDC, CRegion* pRegion, int iKind)
{
    // All drawing of the view itself passes through here, called per region and per stage. After
    // the curves come the title, the extra hook and the frame; before the curves come grids and
    // labels, so that the curves lie on top of them. The stage after everything is ignored.
    if (!pDC || !pRegion || iKind == EDNAfterAll)
        return;
    if (iKind == EDNAfterCurves) {
        if (pRegion == m_pRegionMain)
            DrawTitle1(pDC);
        else if (pRegion == m_pRegionSubAnchor)
            DrawExtraHook(pDC);
        else if (pRegion == m_pRegionXAxisLeft || pRegion == m_pRegionXAxisRight)
            DrawChartFrame(pDC);
        return;
    }
    if (iKind != EDNBeforeCurves || !m_pRegionMain)
        return;
    // The small font stays selected for all branches below, and h is measured with it. There must
    // be no return before the old font is selected back at the end, or the DC would keep this
    // font.
    CFont* pOld = pDC->SelectObject(GetIoViewFontObject(ESFSmall));
    const int h = pDC->GetTextExtent(L"123").cy;
    // The regions hand out their divides as a vector, while PaintValueLabels takes a CArray.
    auto copyOf = [](const std::vector<CAxisDivide>& a) {
        CArray<CAxisDivide, CAxisDivide&> c;
        for (const CAxisDivide& d : a) {
            CAxisDivide x = d;
            c.Add(x);
        }
        return c;
    };
    if (pRegion == m_pRegionMain) {
        PaintMainGrid(pDC);
    } else if (pRegion == m_pRegionLeftY || pRegion == m_pRegionRightY) {
        const CArray<CAxisDivide, CAxisDivide&> a = copyOf(m_pRegionMain->GetYDivides());
        CChartRegion* pAxis = static_cast<CChartRegion*>(pRegion);
        // The left axis prints the first text of each row and drops labels reaching below its own
        // area. The right axis prints the second text, leaves out the lowest row and has no lower
        // limit, which INT_MAX expresses.
        PaintValueLabels(pDC, pAxis, a, pRegion == m_pRegionLeftY, pRegion == m_pRegionRightY,
                         pRegion == m_pRegionLeftY ? pAxis->GetRectCurves().bottom : INT_MAX, h);
    } else if (pRegion == m_pRegionXAxis) {
        PaintTimeLabels(pDC);
    } else if (pRegion == m_pRegionXAxisLeft) {
        const T_MerchNodeUserData* pMain = GetMainData();
        if (pMain && pMain->m_TrendTradingDayInfo.m_bInit) {
            // White on a dark chart; the text colour where white would not show.
            const COLORREF clrBack = GetIoViewColor(ESCBackground);
            // The three channels add up to at most 765, so 384 is about the middle. A background
            // of RGB(30, 30, 30) gives 90 and counts as dark; white gives 765 and does not.
            const bool bDark = GetRValue(clrBack) + GetGValue(clrBack) + GetBValue(clrBack) < 384;
            CRect rc = m_pRegionXAxisLeft->GetRectCurves();
            pDC->_DrawText(CIoViewExpTrend::CornerDateText(pMain->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeOpen),
                           rc, kArbFmtCentre, bDark ? RGB(255, 255, 255) : GetIoViewColor(ESCText));
        }
    } else {
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i) {
            const T_SubRegionParam& Sub = m_SubRegions[i];
            if (!Sub.m_pSubRegionMain)
                continue;
            if (pRegion == Sub.m_pSubRegionMain) {
                PaintSubGrid(pDC, int(i));
            } else if (pRegion == Sub.m_pSubRegionYLeft || pRegion == Sub.m_pSubRegionYRight) {
                // Both side axes of a sub chart are labelled from the divides of its main region,
                // so the labels sit at the heights of the grid lines. They also share that
                // region's bottom as their limit.
                const CArray<CAxisDivide, CAxisDivide&> a = copyOf(Sub.m_pSubRegionMain->GetYDivides());
                PaintValueLabels(pDC, static_cast<CChartRegion*>(pRegion), a, pRegion == Sub.m_pSubRegionYLeft, false,
                                 Sub.m_pSubRegionMain->GetRectCurves().bottom, h);
            }
        }
    }
    pDC->SelectObject(pOld);
    // The callback receives the general CRegion type, so the cast is checked and a region of
    // another kind is skipped.
    if (auto* pChart = dynamic_cast<CChartRegion*>(pRegion))
        DrawRegionExtraYLines(pDC, pChart);
}

// Draws the time lines from iTop down, at the main region's divides even when rc belongs to a sub
// chart; this keeps the lines continuous from chart to chart. Without a time axis, three solid
// lines at the left, middle and right stand in.
void CIoViewTrendArbitrage::PaintVerticalLines(CMemDCEx* pDC, const CRect& rc, int iTop)
{
    const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
    const std::vector<CAxisDivide>& aX = m_pRegionMain->GetXDivides();
    if (aX.empty()) {
        for (int x : {rc.left, (rc.left + rc.right) / 2, rc.right - 1})
            pDC->_DrawLine(x, iTop, x, rc.bottom - 1, clr);
        return;
    }
    // The first and last divides are the edges and get no line: of five divides, 1, 2 and 3 are
    // drawn. Writing i + 1 < size avoids subtracting from an unsigned size.
    for (size_t i = 1; i + 1 < aX.size(); ++i) {
        const int x = aX[i].m_iPosPixel;
        pDC->_DrawDotLine(x, iTop, x, rc.bottom - 1, 2, clr);
        // A double line adds the pixel to the left and a triple line the pixels on both sides, so
        // a triple at x = 200 covers 199, 200 and 201.
        if (aX[i].m_eLineStyle == CAxisDivide::ELSDouble || aX[i].m_eLineStyle == CAxisDivide::ELSTriple)
            pDC->_DrawDotLine(x - 1, iTop, x - 1, rc.bottom - 1, 2, clr);
        if (aX[i].m_eLineStyle == CAxisDivide::ELSTriple)
            pDC->_DrawDotLine(x + 1, iTop, x + 1, rc.bottom - 1, 2, clr);
    }
}

void CIoViewTrendArbitrage::PaintMainGrid(CMemDCEx* pDC)
{
    const CRect rc = m_pRegionMain->GetRectCurves();
    // Uses the cached rows and not the region's own divides, so the lines reflect the last run of
    // CalcMainYAxis.
    PaintValueDivideLines(pDC, m_pRegionMain, m_aMainAxisDivide);
    PaintVerticalLines(pDC, rc, rc.top);
}

// iSub must be a valid index whose main region is set; OnDrawNotify checks both before calling.
void CIoViewTrendArbitrage::PaintSubGrid(CMemDCEx* pDC, int iSub)
{
    CChartRegion* pSub = m_SubRegions[iSub].m_pSubRegionMain;
    const CRect rc = pSub->GetRectCurves();
    const COLORREF clr = GetIoViewColor(ESCChartAxisLine);
    const int h = pDC->GetTextExtent(L"123").cy;
    // The strip between the region's top and its curve area. With h = 12 the threshold h / 2 + 6
    // is 12: a strip of 20 pixels gets a line along the top of the curves, while one of 5 gets
    // none and the vertical lines start at the region's top instead.
    const int iTopSpace = rc.top - pSub->GetRectView().top;
    if (iTopSpace > h / 2 + 6)
        pDC->_DrawLine(rc.left, rc.top, rc.right - 1, rc.top, clr);
    pDC->_DrawLine(rc.left, rc.bottom - 1, rc.right - 1, rc.bottom - 1, clr);
    for (const CAxisDivide& d : pSub->GetYDivides()) {
        const int y = d.m_iPosPixel;
        // Lines too near the top edge are left out. With rc.top = 300 and h = 12, a divide at 305
        // is skipped and one at 312 is drawn.
        if (y < rc.top + h / 2 + 6)
            continue;
        if (d.m_eLineStyle == CAxisDivide::ELSTriple) {
            for (int k = -1; k <= 1; ++k)
                pDC->_DrawLine(rc.left, y + k, rc.right - 1, y + k, clr);
        } else if (d.m_eLineStyle == CAxisDivide::ELSDot) {
            pDC->_DrawDotLine(rc.left, y, rc.right - 1, y, 2, clr);
        } else {
            pDC->_DrawLine(rc.left, y, rc.right - 1, y, clr);
        }
    }
    PaintVerticalLines(pDC, rc, iTopSpace < h / 2 + 6 ? pSub->GetRectView().top : rc.top);
}

// Places a label of height h at each divide according to its alignment bits: centred on the line,
// ending at it, or starting at it when neither bit is set. With y = 200 and h = 12 the box is 194
// to 206, 188 to 200 or 200 to 212. bFirst chooses between the two texts, and an empty text is
// skipped.
void CIoViewTrendArbitrage::PaintValueLabels(CMemDCEx* pDC, CChartRegion* pAxis,
                                             const CArray<CAxisDivide, CAxisDivide&>& aDivides, bool bFirst,
                                             bool bSkipFirst, int iBottom, int h)
{
    CRect rcArea = pAxis->GetRectCurves();
    rcArea.DeflateRect(3, 3);
    for (INT_PTR i = bSkipFirst ? 1 : 0; i < aDivides.GetSize(); ++i) {
        const CAxisDivideText& t = bFirst ? aDivides[i].m_DivideText1 : aDivides[i].m_DivideText2;
        if (t.m_StrText.IsEmpty())
            continue;
        const int y = aDivides[i].m_iPosPixel;
        CRect rc(rcArea.left, y, rcArea.right, y + h);
        if (t.m_uiTextAlign & DT_VCENTER)
            rc.OffsetRect(0, -h / 2);
        else if (t.m_uiTextAlign & DT_BOTTOM)
            rc.OffsetRect(0, -h);
        // A label that would cross the limit is dropped whole instead of being cut: the box 194 to
        // 206 is not drawn when iBottom is 205.
        if (rc.bottom > iBottom)
            continue;
        pDC->_DrawText(t.m_StrText, rc, t.m_uiTextAlign, t.m_lTextColor);
    }
}

void CIoViewTrendArbitrage::PaintTimeLabels(CMemDCEx* pDC)
{
    const std::vector<CAxisDivide>& aX = m_pRegionMain->GetXDivides();
    // aLabels is built in the order of aX, and the loop below relies on aPlaced keeping that
    // order, since text and colour are taken from aX by the same index.
    std::vector<arbtrend::T_TimeLabel> aLabels;
    for (const CAxisDivide& d : aX)
        aLabels.push_back({d.m_iPosPixel, int(pDC->GetTextExtent(d.m_DivideText1.m_StrText).cx),
                           d.m_DivideText1.m_uiTextAlign, d.m_iPriority});
    const CRect rcAxis = m_pRegionXAxis->GetRectCurves();
    // Labels may reach 5 pixels past the curve area on either side, which leaves the texts at the
    // two ends some room.
    const auto aPlaced = arbtrend::PlaceTimeLabels(aLabels, m_pRegionMain->GetRectCurves().left - 5,
                                                   m_pRegionMain->GetRectCurves().right + 5,
                                                   arbtrend::ELabelOrder::ByPriority);
    for (size_t i = 0; i < aPlaced.size(); ++i)
        if (aPlaced[i].first < aPlaced[i].second)
            pDC->_DrawText(aX[i].m_DivideText1.m_StrText, CRect(aPlaced[i].first, rcAxis.top, aPlaced[i].second,
                                                                 rcAxis.bottom),
                           kArbFmtCentre, aX[i].m_DivideText1.m_lTextColor);
}

// ---- cross keys and the data window ---------------------------------------------------------------

int CIoViewTrendArbitrage::ShownNodeCount() const
{
    const T_MerchNodeUserData* pMain = GetMainData();
    // Zero covers a missing record as well as missing or empty bars; the cross keys rely on this
    // to do nothing then.
    return pMain && pMain->m_pKLinesShow ? int(pMain->m_pKLinesShow->GetSize()) : 0;
}

// Callers must have checked m_pRegionMain. If the main region has no active cross, it is switched
// on there and in every sub chart, so that the charts show it together.
void CIoViewTrendArbitrage::PlaceCross(int iIndex)
{
    if (!m_pRegionMain->IsActiveCross()) {
        m_pRegionMain->ActiveCross(true);
        for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
            if (m_SubRegions[i].m_pSubRegionMain)
                m_SubRegions[i].m_pSubRegionMain->ActiveCross(true);
    }
    int x = 0;
    if (m_pRegionMain->NodeToClientX(iIndex, x)) {
        m_pRegionMain->SetCrossPoint(CPoint(x, m_pRegionMain->GetRectCurves().CenterPoint().y));
        AdjustFloatCtrlPos(x);
        // The overlay may be unavailable, and EndOverlay is called only after a BeginOverlay that
        // returned a DC.
        if (CDC* pOverlay = m_pRegionMain->BeginOverlay(0)) {
            m_pRegionMain->DrawCross(pOverlay, x, 0, 2);
            m_pRegionMain->EndOverlay();
        }
    } else {
        // A node without a pixel position cannot be drawn at once, so only its index is stored
        // before the redraw.
        m_pRegionMain->m_iNodeCross = iIndex;
    }
    ReDrawAllRegions();
}

void CIoViewTrendArbitrage::OnKeyLeft()
{
    const int n = ShownNodeCount();
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || n <= 0)
        return;
    // The whole day is shown: at the first minute there is nothing to pan to.
    const int iCross = m_pRegionMain->IsActiveCross() ? m_pRegionMain->m_iNodeCross : -1;
    PlaceCross(ArbitrageCrossLeft(iCross, n, ArbitrageKeyStep(GetKeyState(VK_CONTROL) < 0)).iCross);
}

void CIoViewTrendArbitrage::OnKeyRight()
{
    const int n = ShownNodeCount();
    if (!m_pRegionMain || !m_pRegionMain->GetDependentCurve() || n <= 0)
        return;
    const int iCross = m_pRegionMain->IsActiveCross() ? m_pRegionMain->m_iNodeCross : -1;
    PlaceCross(ArbitrageCrossRight(iCross, n, ArbitrageKeyStep(GetKeyState(VK_CONTROL) < 0)).iCross);
}

void CIoViewTrendArbitrage::OnKeyHome()
{
    if (!m_pRegionMain)
        return;
    // Without the cross Home and End step the first sub chart's indicator.
    if (GetKeyState(VK_CONTROL) >= 0 && !m_pRegionMain->IsActiveCross()) {
        SwitchSubChartIndex(true);
        return;
    }
    if (m_pRegionMain->GetDependentCurve() && ShownNodeCount() > 0)
        PlaceCross(0);
}

void CIoViewTrendArbitrage::OnKeyEnd()
{
    if (!m_pRegionMain)
        return;
    if (GetKeyState(VK_CONTROL) >= 0 && !m_pRegionMain->IsActiveCross()) {
        SwitchSubChartIndex(false);
        return;
    }
    if (m_pRegionMain->GetDependentCurve() && ShownNodeCount() > 0)
        PlaceCross(ShownNodeCount() - 1);
}

void CIoViewTrendArbitrage::InitCtrlFloat(CGridCtrl* pGrid)
{
    if (m_bFloatInited || !pGrid)
        return;
    // The flag is set before any work, so the grid is prepared once per view and the calls from
    // both SetFloatData overloads cost nothing later.
    m_bFloatInited = true;
    static const wchar_t* const kKeys[5] = {L"IoViewTrendArbitrage_160_0", L"IoViewTrendArbitrage_170_0",
                                            L"IoViewTrendArbitrage_175_0", L"IoViewTrendArbitrage_180_0",
                                            L"IoViewTrendArbitrage_185_0"};
    InitArbitrageFloatGrid(pGrid, kKeys);
    // The captions whole, the values as wide as a date with its time.
    int w0 = 40, w1 = 90;
    // The captions must already be in the grid, since column 0 is measured from them. 40 and 90
    // are the lower bounds, and also the final widths when there is no window to measure with.
    if (m_hWnd) {
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFSmall));
        for (int r = 0; r < pGrid->GetRowCount(); ++r)
            w0 = std::max(w0, int(dc.GetTextExtent(pGrid->GetItemText(r, 0)).cx) + 10);
        w1 = std::max(w1, int(dc.GetTextExtent(L"00/00/一00:00").cx) + 10);
        dc.SelectObject(pOld);
    }
    pGrid->SetColumnWidth(0, w0);
    pGrid->SetColumnWidth(1, w1);
    if (pGrid->GetSafeHwnd())
        pGrid->ShowWindow(SW_SHOW);
    LayoutFloatCtrl();
}

void CIoViewTrendArbitrage::SetFloatData(CGridCtrl* pGrid, CKLine& KLine, float fPrevReferPrice, float fCursorValue,
                                         CString StrDate, CString StrTime, long lDecimals)
{
    if (!pGrid)
        return;
    if (!m_bFloatInited)
        InitCtrlFloat(pGrid);
    SetArbitrageFloatRows(pGrid, KLine, fPrevReferPrice, fCursorValue, StrDate, StrTime, int(lDecimals),
                          GetYLeftShowCharWidth(0) + 1);
    ShowFloatGrid(pGrid);
}

void CIoViewTrendArbitrage::SetFloatData(CGridCtrl* pGrid, float fValue, long lDecimals)
{
    if (!pGrid)
        return;
    if (!m_bFloatInited)
        InitCtrlFloat(pGrid);
    // Only the value under the cursor is replaced, so the bar's other rows keep what the main
    // region last wrote.
    SetArbitrageFloatValue(pGrid, fValue, int(lDecimals));
    // RDW_UPDATENOW repaints within this call, so the number follows the cross without waiting for
    // a later paint message.
    if (pGrid->GetSafeHwnd())
        pGrid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewTrendArbitrage::ClipGridCtrlFloat(CRect& rc)
{
    // The clipping set here for the float window's rectangle is lifted again by OnCrossData when
    // the cross is hidden.
    EnableClipDiff(true, &rc);
}

void CIoViewTrendArbitrage::OnCrossData(CChartRegion* pRegion, int iPos, CNodeData& node, float fPrice, bool bValid,
                                        bool bShow)
{
    (void)iPos, (void)bValid;
    T_MerchNodeUserData* pMain = GetMainData();
    if (!pMain || !pMain->m_pKLinesShow || pMain->m_pKLinesShow->GetSize() == 0)
        return;
    CGridCtrl* pGrid = GetFloatGrid();
    // Hiding the cross hides the data window and also ends the clipping around it; otherwise the
    // area it covered would stay excluded.
    if (!bShow) {
        if (pGrid && pGrid->GetSafeHwnd())
            pGrid->ShowWindow(SW_HIDE);
        EnableClipDiff(false, CRect());
        return;
    }
    const long lDec = m_Arbitrage.GetSaveDec();
    if (pRegion == m_pRegionMain) {
        CKLine KLine;
        NodeData2KLine(node, KLine);
        // Kept so that GetCrossKLine can hand out the bar under the cross later.
        m_KLineCross = KLine;
        CString StrDate, StrTime;
        Time2DateTimeStrings(CGmtTime(node.m_iID), ENTIMinute, StrDate, StrTime, false);
        // The reference spread goes in where a merchandise's previous reference price would, so
        // the window compares the bar with the same base as the percentage axis.
        SetFloatData(pGrid, KLine, GetSpreadReferPrice(), fPrice, StrDate, StrTime, lDec);
    } else if (fPrice > 0) {
        SetFloatData(pGrid, fPrice, lDec);
    }
}
