// The intraday chart's axes: one node per grid minute on the time axis with labels whose
// density follows the number of minutes (one day, several days, the time-period session),
// prices and percentages on the main value axis, two or three steps on a sub-region's.
#include "ioview/trend/IoViewTrend.h"

#include "commonlib/NumberFormat.h"
#include "ioview/trend/TickViewText.h"
#include "quotemodel/Merch.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace trendaxis {

using tickview::HourMinute;
using tickview::MarketFields;

// Times on this axis are whole seconds, so one grid step is 60 and the half-hour tests further
// down use 1800.
constexpr int64_t kMinute = 60;
// The low two bits pick the side: 0 left, 1 centre, 2 right. The two top variants below leave out
// the bit 0x04 that these three share.
constexpr UINT kAlignLeft = 0x24, kAlignCentre = 0x25, kAlignRight = 0x26;
constexpr UINT kAlignLeftTop = 0x20, kAlignRightTop = 0x22;

// One place fixes the four formatting flags, so the labels of the main axis and of the sub-regions
// are shortened by the same rule.
CString LimitedText(double v, int iDec, int iMaxLen)
{
    CString Str;
    Float2StringLimitMaxLength(Str, v, iDec, iMaxLen, true, true, false, false);
    return Str;
}

// Anything but 1 and 2 gives a dotted line; the callers below pass 4 for it.
CAxisDivide::E_LineStyle LineKind(int iKind)
{
    switch (iKind) {
    case 1: return CAxisDivide::ELSOne;
    case 2: return CAxisDivide::ELSDouble;
    default: return CAxisDivide::ELSDot;
    }
}

// One grid minute of the time axis: its time and whether a session opens on it.
struct T_AxisMinute {
    int64_t t = 0;
    int iSession = 0;         // index of the session it belongs to in its day
    bool bOwnOpen = false;    // the session's own open time
    bool bSessionLast = false;
};

// A day's grid minutes in the order of the trend bars: the first session from its open,
// each later one from the junction minute (the previous close) then the minute after its
// open, to its close; the closing minute of a non-final session is the next one's junction.
void DayMinutes(const CMarketIOCTimeInfo& Day, std::vector<T_AxisMinute>& a)
{
    // Session times lie flat as open, close, open, close, so session s starts at index 2 * s. A
    // trailing open without a close is dropped by the integer division.
    const INT_PTR n = Day.m_aOCTimes.GetSize() / 2;
    for (INT_PTR s = 0; s < n; ++s) {
        const int64_t iOpen = Day.m_aOCTimes[2 * s].GetTime(), iClose = Day.m_aOCTimes[2 * s + 1].GetTime();
        // A non-final session stops one minute early because the next session pushes that close as
        // its junction; otherwise the minute would appear twice. With 09:30-11:30 and 13:00-15:00
        // this gives 09:30 to 11:29, then 11:30, then 13:01 to 15:00: 241 nodes.
        const int64_t iLast = s == n - 1 ? iClose : iClose - kMinute;
        int64_t t = iOpen;
        if (s > 0) {
            const int64_t iJunction = Day.m_aOCTimes[2 * s - 1].GetTime();
            // The junction counts as the session's own open only where the two sessions touch.
            // After a lunch break the previous close differs from the open, the flag stays false
            // and no session line is drawn there.
            a.push_back({iJunction, int(s), iJunction == iOpen, false});
            t = iOpen + kMinute;
        }
        for (; t <= iLast; t += kMinute)
            a.push_back({t, int(s), s == 0 && t == iOpen, false});
        if (!a.empty())
            a.back().bSessionLast = true;
    }
}

}  // namespace trendaxis

using namespace trendaxis;

// Gives the label distance in seconds: half an hour up to 478 nodes, beyond that an even number of
// half hours, so the step stays a whole number of hours. 600 nodes give m = 2 and 3600 seconds;
// 1441 nodes give m = 3 + 1 = 4 and 7200 seconds.
int64_t CIoViewTrend::TrendLabelStep(int iNodes)
{
    int64_t iStep = 1800;
    if (iNodes > 478) {
        int m = iNodes / 478 + 1;
        m -= m % 2;
        iStep = 1800 * int64_t(m);
    }
    return iStep;
}

bool CIoViewTrend::OnCalcXAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisNode, CAxisNode&>& aNodes,
                               CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    (void)pRegion, (void)pDC;
    // Cleared here as well because CalcTrendXAxis returns before touching the arrays when there is
    // no main region, and the caller would then keep the old nodes.
    aNodes.RemoveAll();
    aDivides.RemoveAll();
    return CalcTrendXAxis(aNodes, aDivides) != FALSE;
}

// Returns true for the main region and for the first region of a sub-region, even if no division
// could be worked out; another region gets false and an empty list.
bool CIoViewTrend::OnCalcYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aDivides.RemoveAll();
    if (!pRegion)
        return false;
    // The order matters: CalcMainYAxis reads its minimum and maximum from the curve's axis object,
    // so the range has to be settled before it runs.
    if (pRegion == m_pRegionMain) {
        // The range symmetric about the reference price first, then its divisions.
        ApplyAxisYType(true);
        CalcMainYAxis(pDC, aDivides);
        return true;
    }
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain == pRegion) {
            // The call-auction chart's volumes share the sub-region's scale with its curves.
            float fLo = 0, fHi = 0;
            // The merged range goes to every curve of the region, hidden ones included. A missing
            // or flat range is not applied, which leaves the curves on their own scales.
            if (IsAuctionSubRegion(pRegion) && CalcSubRegionRange(pRegion, fLo, fHi) && fHi > fLo)
                for (int c = 0; c < pRegion->GetCurveNum(); ++c)
                    pRegion->GetCurve(c)->GetAxisYCalcObject().SetAxisYRange(fLo, fHi);
            CalcSubYAxis(pRegion, pDC, aDivides);
            return true;
        }
    return false;
}

bool CIoViewTrend::IsAuctionSubRegion(const CChartRegion* pSub) const
{
    // The size test comes before the access to element 0, and it also limits the auction case to a
    // chart with exactly one sub-region.
    return pSub && GetCurTrendKind() == kTrendKindAuction &&
           m_SubRegions.GetSize() == 1 && m_SubRegions[0].m_pSubRegionMain == pSub;
}

// Merges the value ranges of the shown curves and, on the auction chart, of the auction volumes.
// fLo and fHi are written only when a range was found; on false they keep what the caller put in.
bool CIoViewTrend::CalcSubRegionRange(CChartRegion* pSub, float& fLo, float& fHi)
{
    bool bAny = false;
    auto merge = [&](float a, float b) {
        // The first range replaces the caller's start values instead of being merged with them,
        // since a start value of 0 would pull the low down. Curves at 20 to 80 and auction volumes
        // at 10 to 50 give 10 to 80.
        fLo = bAny ? std::min(fLo, a) : a;
        fHi = bAny ? std::max(fHi, b) : b;
        bAny = true;
    };
    for (int i = 0; pSub && i < pSub->GetCurveNum(); ++i) {
        float a = 0, b = 0;
        CChartCurve* c = pSub->GetCurve(i);
        if (!(c->GetFlag() & ECFHidden) && c->CalcY(a, b))
            merge(a, b);
    }
    float a = 0, b = 0;
    if (IsAuctionSubRegion(pSub) && GetAuctionVolumeRange(TRUE, a, b))
        merge(a, b);
    return bAny;
}

BOOL CIoViewTrend::CalcTrendXAxis(CArray<CAxisNode, CAxisNode&>& aNodes, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    // This test comes before the clearing in CalcTrendXAxisIn, so on this exit both arrays are
    // left as they were passed in.
    if (!m_pRegionMain)
        return FALSE;
    CRect rc = m_pRegionMain->GetRectCurves();
    // The axis is laid out one pixel inside the curve rectangle on each side, so its width is two
    // pixels less than the region's.
    rc.DeflateRect(1, 1);
    return CalcTrendXAxisIn(rc, aNodes, aDivides);
}

// Works in two passes: first the list of minutes and the pixel distance p for the current mode,
// then the nodes and their divisions. Node i belongs to minute i throughout, so a minute added to
// one list without the other would shift the labels. A caller may pass its own area; the trading
// times come from the first merchandise entry.
BOOL CIoViewTrend::CalcTrendXAxisIn(const CRect& rcArea, CArray<CAxisNode, CAxisNode&>& aNodes,
                                    CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aNodes.RemoveAll();
    aDivides.RemoveAll();
    if (m_MerchParamArray.GetSize() < 1 || !m_MerchParamArray[0] || !m_MerchParamArray[0]->m_pMerchNode)
        return FALSE;
    const CTrendTradingDayInfo& Info = m_MerchParamArray[0]->m_TrendTradingDayInfo;
    if (!Info.m_bInit || !Info.m_MarketIOCTime.BeValid())
        return FALSE;

    const COLORREF clrText = GetIoViewColor(E_SysColor(1));
    // The level doubles as the priority, and both text slots get the same caption. The calls below
    // use 1 for the ends of the axis and up to 15 for the densest marks.
    auto divide = [&](int iPos, int iLevel, int iKind, UINT uiAlign, const CString& StrText) {
        CAxisDivide d;
        d.m_iPosPixel = iPos;
        d.m_iLevel = iLevel;
        d.m_iPriority = iLevel;
        d.m_eLineStyle = LineKind(iKind);
        d.m_DivideText1.m_StrText = StrText;
        d.m_DivideText1.m_uiTextAlign = uiAlign;
        d.m_DivideText1.m_lTextColor = clrText;
        d.m_DivideText2 = d.m_DivideText1;
        aDivides.Add(d);
    };
    std::vector<T_AxisMinute> aMinutes;
    // Zero days means that no multi-day list is loaded; the single-day branch then takes the
    // session times from the merchandise's own trading-day information.
    int iDays = int(m_aTrendMultiDayIOCTimes.GetSize());
    int iLeft = rcArea.left;
    double p = 0;
    int iLabelNodes = 0;

    if (m_bTimePeriod) {
        CGmtTime Open, Close;
        if (!GetCurSessionTime(Open, Close))
            return FALSE;
        // The session's minutes and the one it closes on.
        const int N = std::max(2, int((Close.GetTime() - Open.GetTime()) / kMinute));
        // The closing minute is a node too: the nodes spread over N of them, so the last
        // one ends on the area's edge rather than past it.
        p = double(rcArea.Width()) / N;
        iLabelNodes = N;
        for (int64_t t = Open.GetTime(); t <= Close.GetTime(); t += kMinute)
            aMinutes.push_back({t, 0, t == Open.GetTime(), false});
        if (!aMinutes.empty())
            aMinutes.back().bSessionLast = true;
    } else if (iDays < 2) {
        const CMarketIOCTimeInfo& Day = iDays == 1 ? m_aTrendMultiDayIOCTimes[0] : Info.m_MarketIOCTime;
        // N counts nodes, one more than the day's units. The first and last sit on the edges, so N
        // - 1 gaps share the width: 241 nodes on 960 pixels are 4 pixels apart.
        const int N = std::max(2, Day.GetMaxTrendUnitCount() + 1);
        p = double(rcArea.Width()) / (N - 1);
        // A reserved opening column takes one share of the width: the pitch is worked out for N
        // gaps instead of N - 1, and the first minute starts one pitch further right.
        if (IsReserveOpenColumn()) {
            p = double(rcArea.Width()) / N;
            iLeft += int(p);
        }
        iLabelNodes = N;
        DayMinutes(Day, aMinutes);
    } else {
        // U sums the units of all days. Five days of 240 units give U = 1200 but 1205 nodes, hence
        // 1204 gaps between them.
        int U = 0;
        for (int d = 0; d < iDays; ++d)
            U += m_aTrendMultiDayIOCTimes[d].GetMaxTrendUnitCount();
        U = std::max(2, U);
        // Each day has one node more than its units: spread all of them over the area.
        p = double(rcArea.Width()) / (U + iDays - 1);
    }

    // Nodes at their pixels.
    auto layNodes = [&](const std::vector<int64_t>& aTimes) {
        // The nodes tile the area: each starts one pixel after the previous one ends, and the
        // border lies half a pitch past its nominal position. With iLeft = 0 and p = 4, node 0
        // covers 0 to 2, node 1 covers 3 to 6 with centre 4, and node 2 covers 7 to 10 with centre
        // 8.
        const int N = int(aTimes.size());
        aNodes.SetSize(N);
        for (int i = 0; i < N; ++i) {
            CAxisNode& n = aNodes[i];
            n.m_iStartPixel = i == 0 ? iLeft : aNodes[i - 1].m_iEndPixel + 1;
            // The end is computed from i and not by adding up widths, so rounding errors do not
            // accumulate. The last node runs to the right edge whatever p gives.
            n.m_iEndPixel = i == N - 1 ? rcArea.right : iLeft + int(std::floor((i + 0.5) * p + 0.5));
            // With a pitch below one pixel two nodes can end on the same pixel, and the start
            // would pass the end. Such nodes collapse to one shared pixel.
            if (n.m_iStartPixel > n.m_iEndPixel)
                n.m_iStartPixel = n.m_iEndPixel;
            // The end nodes are centred on the outer pixels, so a line through the centres spans
            // the area.
            n.m_iCenterPixel = i == 0 ? n.m_iStartPixel : (i == N - 1 ? n.m_iEndPixel : (n.m_iStartPixel + n.m_iEndPixel) / 2);
            n.m_fPixelWidthPerUnit = float(p);
            n.m_iTimeId = aTimes[size_t(i)];
        }
    };

    if (m_bTimePeriod || iDays < 2) {
        std::vector<int64_t> aTimes;
        for (const T_AxisMinute& m : aMinutes)
            aTimes.push_back(m.t);
        layNodes(aTimes);
        // With 241 nodes iStep is 1800 and iDouble 3600: times divisible by 3600 get the stronger
        // mark at level 7, the half hours between them a dotted one at level 15.
        const int64_t iStep = TrendLabelStep(iLabelNodes), iDouble = 2 * iStep;
        for (size_t i = 0; i < aMinutes.size(); ++i) {
            const T_AxisMinute& m = aMinutes[i];
            const int iPos = aNodes[INT_PTR(i)].m_iCenterPixel;
            const CString StrTime = HourMinute(m.t);
            // The order of the branches decides which mark wins when several conditions hold. The
            // day's open is caught first, even when it is off the half hour: an open at 09:15 gets
            // no division at all and is not tested further.
            if (m.bOwnOpen && m.iSession == 0) {
                if (m.t % 1800 == 0)
                    divide(iPos, 1, 1, kAlignLeft, StrTime);
            } else if (i + 1 == aMinutes.size()) {
                // The closing minute is labelled whatever its time, aligned right so that the text
                // stays inside the area.
                divide(iPos, 1, 1, kAlignRight, StrTime);
            } else if (m.bOwnOpen && m.t % 1800 == 0) {
                // Reached only where a later session opens on the very minute the previous one
                // closes; the double line separates the two.
                divide(iPos, 3, 2, kAlignCentre, StrTime);
            } else if (m.t % iDouble == 0) {
                divide(iPos, 7, 1, kAlignCentre, StrTime);
            } else if (m.t % iStep == 0) {
                divide(iPos, 15, 4, kAlignCentre, StrTime);
            }
        }
        return TRUE;
    }

    // Several days, oldest first.
    int iSessions = 0;
    for (int d = 0; d < iDays; ++d)
        iSessions += int(m_aTrendMultiDayIOCTimes[d].m_aOCTimes.GetSize() / 2);
    // Both limits keep the marks apart: three days of two sessions make 6 sessions and get hour
    // marks, four days make 8 and do not. Session times are still written up to seven days.
    const bool bHourMarks = iSessions <= 7, bSessionTimes = iDays <= 7;
    struct T_DayMinute {
        T_AxisMinute m;
        int iDay;          // days back from the newest
        bool bDayFirst;
        int64_t iSessionOpen;
    };
    std::vector<T_DayMinute> aAll;
    // Index 0 is the newest day, so the loop runs backwards to put the oldest at the left; d is
    // kept as the number of days back.
    for (int d = iDays - 1; d >= 0; --d) {
        const CMarketIOCTimeInfo& Day = m_aTrendMultiDayIOCTimes[d];
        std::vector<T_AxisMinute> a;
        DayMinutes(Day, a);
        for (size_t i = 0; i < a.size(); ++i)
            aAll.push_back({a[i], d, i == 0, Day.m_aOCTimes[2 * a[i].iSession].GetTime()});
    }
    std::vector<int64_t> aTimes;
    for (const T_DayMinute& x : aAll)
        aTimes.push_back(x.m.t);
    layNodes(aTimes);
    for (size_t i = 0; i < aAll.size(); ++i) {
        const T_DayMinute& x = aAll[i];
        const int iPos = aNodes[INT_PTR(i)].m_iCenterPixel;
        // Hours count from the session's own open, not from the clock: an open at 09:30 marks
        // 10:30, one at 13:00 marks 14:00. A junction minute belongs to the later session and does
        // not lie after its open, so it gets no hour mark.
        const bool bHour = bHourMarks && x.m.t > x.iSessionOpen && (x.m.t - x.iSessionOpen) % 3600 == 0;
        if (x.bDayFirst) {
            const std::tm tm = MarketFields(x.m.t);
            CString Str;
            if (x.iDay == 0)
                Str.Format(L"%02d/%02d", tm.tm_mon + 1, tm.tm_mday);
            else
                Str.Format(L"%02d/%02d  [前%d 天]", tm.tm_mon + 1, tm.tm_mday, x.iDay);
            // The oldest day starts at the left edge and gets level 1; the later days' starts are
            // inner divisions at level 3.
            divide(iPos, x.iDay == iDays - 1 ? 1 : 3, 1, kAlignLeft, Str);
        } else if (x.m.bOwnOpen) {  // a junction where the sessions touch
            // With more than 7 sessions the line is dotted instead of solid, and with more than 7
            // days the time is left out.
            divide(iPos, 15, bHourMarks ? 1 : 4, kAlignCentre, bSessionTimes ? HourMinute(x.m.t) : CString());
        } else if (bHour) {
            divide(iPos, 15, 4, kAlignCentre, CString());
        } else if (x.iDay == 0 && i + 1 == aAll.size()) {
            divide(iPos, 1, 1, kAlignRight, HourMinute(x.m.t));
        }
    }
    return TRUE;
}

// ---- value axes ----------------------------------------------------------------------------------

int CIoViewTrend::TrendAxisLineHeight(CDC* pDC)
{
    const CString StrSample = tickview::Tr(L"IoViewTrend_5226_0", L"测试值");
    // Used when there is neither a device context nor a window to measure with; the result is then
    // 24.
    int h = 12;
    auto measure = [&](CDC* p) {
        CFont* pOld = p->SelectObject(GetIoViewFontObject(E_SysFont(1)));
        h = p->GetTextExtent(StrSample).cy;
        p->SelectObject(pOld);
    };
    if (pDC) {
        measure(pDC);
    } else if (m_hWnd) {
        CClientDC dc(this);
        measure(&dc);
    }
    // The 12 pixels are the gap between labels. They also keep the height above zero, which the
    // callers rely on when they divide by it.
    return h + 12;
}

namespace trendaxis {

// The empty grid of a value axis before the open: m steps from the bottom up, the top's
// rounding spread over the divisions nearest to it.
void EmptyGrid(const CRect& rc, int L, int iMid, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    // The count is rounded up to even so that one line falls on the middle: height 180 with L = 24
    // gives 7, then 8 steps of 22.5 pixels.
    int m = L > 0 ? rc.Height() / L : 0;
    if (m % 2)
        ++m;
    if (m == 0 || rc.Height() <= 0)
        return;
    const double step = double(rc.Height()) / m;
    // Only the lines added here are shifted below; divisions already in the array are left alone.
    const INT_PTR iFirst = aDivides.GetSize();
    for (int j = 0; j <= m; ++j) {
        CAxisDivide d;
        d.m_iPosPixel = rc.bottom - int(j * step);
        d.m_iLevel = d.m_iPriority = 1;
        d.m_eLineStyle = j == iMid ? CAxisDivide::ELSDouble : CAxisDivide::ELSOne;
        d.m_DivideText1.m_uiTextAlign = kAlignRight;
        d.m_DivideText2.m_uiTextAlign = kAlignLeft;
        aDivides.Add(d);
    }
    const INT_PTR n = aDivides.GetSize() - iFirst;
    // Truncating j * step can leave the top line short of rc.top. The gap is closed by moving the
    // top line by all of it, the next by one pixel less, and so on: a gap of 1 moves the top line
    // only.
    const int dTop = std::min<int>(int(n), std::abs(rc.top - aDivides[aDivides.GetSize() - 1].m_iPosPixel));
    for (int j = 0; j <= dTop && j < n; ++j)
        aDivides[aDivides.GetSize() - 1 - j].m_iPosPixel -= dTop - j;
}

}  // namespace trendaxis

using namespace trendaxis;

// Labels the price scale with percentages on one side and prices on the other, taking the range
// already set on the dependent curve. Without a range it draws an unlabelled grid, and only before
// the open. Labelled divisions are also kept in m_aMainYAxisDivide.
void CIoViewTrend::CalcMainYAxis(CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aDivides.RemoveAll();
    if (!m_pRegionMain || m_MerchParamArray.GetSize() < 1 || !m_MerchParamArray[0])
        return;
    CChartCurve* pCurve = m_pRegionMain->GetDependentCurve();
    const CRect rc = m_pRegionMain->GetRectCurves();
    const int L = TrendAxisLineHeight(pDC);
    float fMin = 0, fMax = 0;
    const bool bRange = pCurve && pCurve->GetAxisYCalcObject().HasRange();
    if (pCurve && bRange) {
        fMin = pCurve->GetAxisYCalcObject().GetAxisYMin();
        fMax = pCurve->GetAxisYCalcObject().GetAxisYMax();
        // An even count puts a line on the middle of the range, and at least 2 keeps mid and fStep
        // usable in a very low region. Height 200 with L = 24 gives 9, then 8.
        int n = rc.Height() / L + 1;
        if (n % 2)
            --n;
        n = std::max(n, 2);
        const int mid = n / 2;
        const float fStep = (fMax - fMin) / float(n);
        const float fMid = (fMin + fMax) / 2;
        float fBase = 0;
        pCurve->GetAxisBaseY(fBase);
        const CMerch* pMerch = m_MerchParamArray[0]->m_pMerchNode;
        const int iDec = pMerch ? int(pMerch->m_MerchInfo.m_iSaveDec) : 2;
        const int iMaxLen = GetYLeftShowCharWidth(0) - 1;
        for (int k = 0; k <= n; ++k) {
            // The upper half is counted from fMid and the last line takes fMax itself, so the
            // centre and the top do not drift by float rounding. For 9 to 11 with n = 4 the values
            // are 9, 9.5, 10, 10.5 and 11.
            const float v = k == n ? fMax : (k < mid ? fMin + float(k) * fStep : fMid + float(k - mid) * fStep);
            int iY = 0;
            // A value that cannot be placed ends the loop; the divisions added so far are kept.
            if (!pCurve->AxisYToRegionY(v, iY))
                break;
            CAxisDivide d;
            d.m_iPosPixel = m_pRegionMain->RegionYToClient(iY);
            d.m_iLevel = d.m_iPriority = 1;
            d.m_eLineStyle = k == mid ? CAxisDivide::ELSDouble : CAxisDivide::ELSOne;
            float fPrice = 0;
            // v is in axis units, which need not be prices, so it is converted before the price
            // and the percentage are written.
            pCurve->AxisYToPriceY(v, fPrice);
            // Unsigned: the colour tells a fall from a rise.
            CString StrPercent = LimitedText(fBase > 0 ? (fPrice - fBase) / fBase * 100.0 : 0.0, 2, iMaxLen);
            // With a base of 10, a price of 9.5 gives -5.00 and is shown as 5.00. A base of 0 or
            // less shows zero percent on every line instead of dividing by it.
            StrPercent.TrimLeft(L'-');
            const COLORREF clr = GetIoViewColor(E_SysColor(k < mid ? 8 : (k > mid ? 6 : 7)));
            d.m_DivideText1.m_StrText = StrPercent;
            d.m_DivideText1.m_uiTextAlign = kAlignRight;
            d.m_DivideText1.m_lTextColor = clr;
            d.m_DivideText2.m_StrText = LimitedText(fPrice, iDec, iMaxLen);
            d.m_DivideText2.m_uiTextAlign = kAlignLeft;
            d.m_DivideText2.m_lTextColor = clr;
            aDivides.Add(d);
        }
        m_aMainYAxisDivide.Copy(aDivides);
        return;
    }
    // No data: an empty grid from the day's initial time to its open only.
    const CMarketIOCTimeInfo& Day = m_MerchParamArray[0]->m_TrendTradingDayInfo.m_MarketIOCTime;
    CGmtTime Now;
    if (GetNowServerTime(Now) && Day.m_TimeInit <= Now && Now <= Day.m_TimeOpen) {
        if (rc.IsRectEmpty() || rc.top < 0 || rc.Height() / L == 0)
            return;
        // This reaches the same even count as EmptyGrid does, so n / 2 is its middle line: for 180
        // / 24 both arrive at 8. The two roundings have to be changed together.
        int n = rc.Height() / L + 1;
        n -= n % 2;
        EmptyGrid(rc, L, n / 2, aDivides);
    }
    // The stored copy is for labelled divisions only; the empty grid is not kept in it.
    m_aMainYAxisDivide.RemoveAll();
}

// Labels a sub-region with the same value on both sides. It first picks the axis object, auction
// or curve, and gives it up if the values are flat; with no usable axis the unlabelled grid before
// the open remains.
void CIoViewTrend::CalcSubYAxis(CChartRegion* pRegion, CDC* pDC, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aDivides.RemoveAll();
    if (!pRegion || m_MerchParamArray.GetSize() < 1 || !m_MerchParamArray[0])
        return;
    const CRect rc = pRegion->GetRectCurves();
    const int L = TrendAxisLineHeight(pDC);
    // The height only chooses between 2 and 3 steps: with L = 24, 20 pixels give 2 and 100 pixels
    // give 3.
    const int n = std::clamp(rc.Height() / L + 1, 2, 3);
    const CMerch* pMerch = m_MerchParamArray[0]->m_pMerchNode;
    int iDec = pMerch ? int(pMerch->m_MerchInfo.m_iSaveDec) : 2;
    const bool bHk = pMerch && IsHkReportType(pMerch->GetReportType());
    // The call-auction chart's axis, which also serves the auction volumes before any minute
    // has a volume; else the region curve's (without a dependent curve the first shown one,
    // the volume bars).
    CPriceToAxisYObject Auction;
    const CPriceToAxisYObject* pAxis = nullptr;
    if (IsAuctionSubRegion(pRegion)) {
        if (GetAuctionAxisObject(FALSE, Auction))
            pAxis = &Auction;
    } else {
        CChartCurve* pCurve = pRegion->GetDependentCurve();
        for (int i = 0; !pCurve && i < pRegion->GetCurveNum(); ++i)
            if (!(pRegion->GetCurve(i)->GetFlag() & ECFHidden))
                pCurve = pRegion->GetCurve(i);
        pAxis = pCurve ? &pCurve->GetAxisYCalcObject() : nullptr;
    }
    // Values that are all alike (before the open, the opening minute's bar without volume)
    // have no range: the scale around them is only the chart library's, to draw them by,
    // and would label a volume axis with negative values.
    float fLo = 0, fHi = 0;
    // Only a range that was found and is flat drops the axis. If no range was found at all, pAxis
    // stays and HasRange decides below.
    if (CalcSubRegionRange(pRegion, fLo, fHi) && !(fHi > fLo))
        pAxis = nullptr;
    float fMin = 0, fMax = 0;
    if (pAxis && pAxis->HasRange() && pAxis->AxisYToPriceY(pAxis->GetAxisYMin(), fMin) &&
        pAxis->AxisYToPriceY(pAxis->GetAxisYMax(), fMax)) {
        const int iMaxLen = GetYLeftShowCharWidth(0) - 1;
        // Steps are even in price units here and are mapped back to rows one by one, whereas the
        // main axis steps in axis units.
        const float fStep = (fMax - fMin) / float(n);
        for (int i = 0; i <= n; ++i) {
            const float v = i == n ? fMax : fMin + float(i) * fStep;
            int iY = 0;
            if (!pAxis->PriceYToRectY(v, iY))
                break;
            // The change stays in force for the lines that follow: 0 and 500 keep their decimals,
            // 1000 and all above it lose them.
            if (v >= 1000 || v <= -1000)
                iDec = 0;
            CAxisDivide d;
            d.m_iPosPixel = pRegion->RegionYToClient(iY);  // client rows, as the main axis
            d.m_iLevel = d.m_iPriority = 1;
            d.m_eLineStyle = CAxisDivide::ELSDot;
            const CString Str = bHk ? Float2DelvoString(m_bShortShow != FALSE, v, iDec, false)
                                    : LimitedText(v, iDec, iMaxLen);
            // With less than half a line of space above the top line, its label is aligned to the
            // top so that it does not reach past the region.
            const bool bTop = i == n && pRegion->GetTopSkip() < L / 2;
            for (CAxisDivideText* t : {&d.m_DivideText1, &d.m_DivideText2}) {
                t->m_StrText = Str;
                t->m_lTextColor = GetIoViewColor(E_SysColor(16));
            }
            d.m_DivideText1.m_uiTextAlign = bTop ? kAlignRightTop : kAlignRight;
            d.m_DivideText2.m_uiTextAlign = bTop ? kAlignLeftTop : kAlignLeft;
            aDivides.Add(d);
        }
        m_aSubYAxisDivide.Copy(aDivides);
        return;
    }
    const CMarketIOCTimeInfo& Day = m_MerchParamArray[0]->m_TrendTradingDayInfo.m_MarketIOCTime;
    CGmtTime Now;
    if (GetNowServerTime(Now) && Day.m_TimeInit <= Now && Now <= Day.m_TimeOpen) {
        // The middle index -1 matches no line, so this grid has no double line, unlike the main
        // one.
        if (!rc.IsRectEmpty() && rc.Height() / L > 0)
            EmptyGrid(rc, L, -1, aDivides);
        m_aSubYAxisDivide.RemoveAll();
    }
}
