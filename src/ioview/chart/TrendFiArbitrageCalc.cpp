/*
 * Turns the minute bars of two legs into one spread curve and lays out its time axis, value axis,
 * tags and titles. FillTrendMinuteKLines puts a leg's bars on fixed minute slots and fills the
 * gaps; CalcSpread then pairs two such series by index and combines their changes against
 * reference prices. SpreadSlotTimes walks the sessions by the same slot rule, so axis node i
 * belongs to bar i. Day arrays run from the newest day at index 0 to the oldest, while slots run
 * from oldest to newest, which is why the day loops count down. The functions share no state.
 */
#include "ioview/chart/TrendFiArbitrageCalc.h"

#include "commonlib/NumberFormat.h"
#include "ioview/trend/IoViewTrend.h"
#include "ioview/trend/TickViewText.h"
#include "plotcore/NodeSequence.h"

#include <algorithm>
#include <cmath>

namespace fiarb {

namespace {

constexpr int64_t kFiMinute = 60;

// Rounds down to the full minute. The second modulo keeps this true below zero, where % gives a
// negative rest: -1 becomes -60, not 0.
int64_t FiMinuteOf(const CGmtTime& t)
{
    const int64_t s = t.GetTime();
    return s - ((s % kFiMinute) + kFiMinute) % kFiMinute;
}

}  // namespace

// An open of practically zero counts as no open yet, and the previous settlement or close stands
// in.
float FillBasePrice(float fOpen, float fPrevClose, float fPrevSettle, bool bSettle)
{
    if (std::fabs(fOpen) >= 1e-6f)
        return fOpen;
    return bSettle ? fPrevSettle : fPrevClose;
}

// A bar is stored under the end of its minute: the one starting at 09:30 goes to slot 09:31. Both
// outputs are emptied first and stay the same length. No input bars is a success with empty
// outputs; only an invalid own day fails. The raw bars must be in ascending time order, since they
// are read once from front to back.
BOOL FillTrendMinuteKLines(const T_FillInput& In, const CKLine* pRaw, int iCount, KLineArray& aOut, FlagArray& aFlags)
{
    aOut.RemoveAll();
    aFlags.RemoveAll();
    if (iCount <= 0 || !pRaw)
        return TRUE;
    if (!In.OwnDay.BeValid())
        return FALSE;

    // Declared outside the if because pDays may point to it for the rest of the function.
    DayArray aOwn;
    const DayArray* pDays = In.pDays;
    if (!pDays || pDays->GetSize() == 0) {
        aOwn.Add(In.OwnDay);
        pDays = &aOwn;
    }
    const INT_PTR iDays = pDays->GetSize();
    const bool bMulti = iDays > 1;

    int iCapacity = 0;
    for (INT_PTR d = 0; d < iDays; ++d)
        iCapacity += (*pDays)[d].GetMaxTrendUnitCount();
    if (iCapacity < 1)
        iCapacity = In.OwnDay.GetMaxTrendUnitCount();
    // A first guess only: the slots run to close + 60 s per session, and SetAtGrow takes
    // whatever more the days need.
    aOut.SetSize(0, iCapacity + 20);
    aFlags.SetSize(0, iCapacity + 20);

    // Stands in for the very first slot when no bar falls there: a flat bar at the base price,
    // with the previous hold or, failing that, the hold of the first raw bar.
    CKLine First;
    First.m_TimeCurrent = In.OwnDay.m_TimeOpen;
    First.m_fPriceOpen = First.m_fPriceClose = First.m_fPriceAvg = First.m_fPriceHigh = First.m_fPriceLow = In.fBasePrice;
    First.m_fHold = In.fPrevHold > 0 ? In.fPrevHold : pRaw[0].m_fHold;

    // One minute past now, because slots carry the end of their minute: at 10:05:20 the running
    // bar belongs to slot 10:06:00, which must still be made.
    const int64_t iStop = In.Now.GetTime() + kFiMinute;
    // s is the next slot to write, r the next raw bar to read and iBoundary the last slot of the
    // day before, -1 while there is none.
    int s = 0, r = 0, iBoundary = -1;
    bool bReal = false, bStopped = false;

    // Repeats the slot before, with volume and amount cleared so that no trade counts twice. Just
    // after a day boundary only the previous close is carried over, as close and average, so the
    // old day's open, high, low and hold do not leak into the new one.
    auto filler = [&](int64_t m) {
        CKLine k;
        if (s == 0)
            k = First;
        else if (s == iBoundary + 1)
            k.m_fPriceClose = k.m_fPriceAvg = aOut[s - 1].m_fPriceClose;
        else
            k = aOut[s - 1];
        k.m_TimeCurrent = CGmtTime(m);
        k.m_fVolume = k.m_fAmount = 0;
        aOut.SetAtGrow(s, k);
    };

    for (INT_PTR d = iDays - 1; d >= 0 && !bStopped; --d) {
        const CMarketIOCTimeInfo& Day = (*pDays)[d];
        // Opening times sit at even indices and closing times at odd ones; an unpaired last entry
        // is ignored.
        for (INT_PTR p = 0; p + 1 < Day.m_aOCTimes.GetSize() && !bStopped; p += 2) {
            // Only the first session has a slot at its opening minute itself; later ones begin a
            // minute after their open.
            const int64_t iFrom = Day.m_aOCTimes[p].GetTime() + (p == 0 ? 0 : kFiMinute);
            const int64_t iTo = Day.m_aOCTimes[p + 1].GetTime() + kFiMinute;
            for (int64_t m = iFrom; m <= iTo; m += kFiMinute) {
                if (m > iStop) {
                    bStopped = true;
                    break;
                }
                bool bMade = false;
                // Passes over bars that fit no slot, such as those stamped between sessions.
                // Without this r would stick at such a bar and the remaining slots would all be
                // fillers. It also drops a second bar of the same minute, so the first one wins.
                while (r < iCount && FiMinuteOf(pRaw[r].m_TimeCurrent) + kFiMinute < m)
                    ++r;
                if (r < iCount && FiMinuteOf(pRaw[r].m_TimeCurrent) + kFiMinute == m) {
                    CKLine k = pRaw[r++];
                    k.m_TimeCurrent = CGmtTime(m);
                    aOut.SetAtGrow(s, k);
                    bReal = true;
                    bMade = true;
                } else if (r < iCount || s > 0) {
                    // Not reached when every raw bar lies before the first slot: then nothing is
                    // written and the outputs end up empty.
                    filler(m);
                    bMade = true;
                }
                if (!bMade)
                    continue;
                // With several days, the fillers ahead of the first real bar are marked.
                aFlags.SetAtGrow(s, bMulti && !bReal ? kFlagNoBarYet : 0u);
                ++s;
            }
        }
        // The newest day gets no end mark, and neither does a day that ends before the first real
        // bar.
        if (s > 0 && bMulti && bReal && d != 0) {
            iBoundary = s - 1;
            aFlags[s - 1] |= kFlagDayEnd;
        }
    }
    aOut.SetSize(s);
    aFlags.SetSize(s);
    return TRUE;
}

// Finds the day whose data range holds the minute, then that day's bar, and returns the settlement
// or close of the bar before it. 0 means no reference, which CalcSpread turns into a minute
// without a spread.
float GetLegReferPrice(const DayArray& aDays, const CKLine* pDaily, int iDailyCount, const CGmtTime& Minute, bool bSettle)
{
    const CMarketIOCTimeInfo* pDay = nullptr;
    for (INT_PTR i = 0; i < aDays.GetSize(); ++i)
        if (aDays[i].m_TimeInit <= Minute && Minute <= aDays[i].m_TimeEnd) {
            pDay = &aDays[i];
            break;
        }
    if (!pDay || !pDaily || iDailyCount <= 0)
        return 0;
    // Day bars are stamped 00:00 UTC of their trading date, which may lie before the day's
    // data start: the bar of the day is the one of its trading date.
    const int64_t iDate = pDay->m_TimeTradingDay.GetTime();
    // Searches only the newest bars, two more than there are days: for 5 days the last 7.
    const int iLimit = int(aDays.GetSize()) + 2;
    for (int i = iDailyCount - 1, n = 0; i >= 0 && n < iLimit; --i, ++n) {
        const int64_t t = pDaily[i].m_TimeCurrent.GetTime();
        const bool bOfDay = (t >= iDate && t < iDate + 86400) ||
                            (pDay->m_TimeInit <= pDaily[i].m_TimeCurrent && pDaily[i].m_TimeCurrent <= pDay->m_TimeEnd);
        if (!bOfDay)
            continue;
        // The oldest bar has no predecessor to take a price from.
        if (i == 0)
            return 0;
        // The average field of a day bar serves as its settlement price.
        return bSettle ? pDaily[i - 1].m_fPriceAvg : pDaily[i - 1].m_fPriceClose;
    }
    return 0;
}

// The spread is three times the change of leg 2 minus the change of leg 1. With leg 1 at 4010
// against 4000 and leg 2 at 1204 against 1200 it is 4 × 3 - 10 = 2. Bars are paired by index, not
// by time, so both legs must be filled over the same slots; the longer one is cut to the shorter.
void CalcSpread(const T_LegBars& Leg1, const T_LegBars& Leg2, const ReferFn& Refer, const CGmtTime& DayOpen,
                T_SpreadResult& Out)
{
    const int n = std::max(0, std::min(Leg1.iCount, Leg2.iCount));
    Out.aBars.SetSize(n);
    Out.aFlags.SetSize(n);
    Out.fMax = -1000000.0f;
    Out.fMin = 1000000.0f;
    Out.fLatest = 0;
    Out.bAnyAfterOpen = false;
    for (int i = 0; i < n; ++i) {
        const CGmtTime t1(FiMinuteOf(Leg1.pBars[i].m_TimeCurrent));
        const CGmtTime t2(FiMinuteOf(Leg2.pBars[i].m_TimeCurrent));
        const float r1 = Refer ? Refer(0, t1) : 0.0f;
        const float r2 = Refer ? Refer(1, t2) : 0.0f;
        // Without a reference the close alone is no change: the minute has no spread.
        const bool bValue = std::fabs(r1) > 1e-6f && std::fabs(r2) > 1e-6f;
        const float S = bValue ? (Leg2.pBars[i].m_fPriceClose - r2) * 3.0f - (Leg1.pBars[i].m_fPriceClose - r1)
                               : KInvalidNodeValue;
        // A minute without a spread still gets its bar, holding the invalid value, so indices stay
        // in step with the slots.
        CKLine k;
        k.m_TimeCurrent = t1;
        k.m_fPriceOpen = k.m_fPriceClose = k.m_fPriceAvg = k.m_fPriceHigh = k.m_fPriceLow = S;
        Out.aBars[i] = k;
        // A mark on either leg marks the spread; a leg without a flag array adds none.
        uint32_t f = (Leg1.pFlags ? Leg1.pFlags[i] : 0u) | (Leg2.pFlags ? Leg2.pFlags[i] : 0u);
        // The opening slot drops its other flags as well. t1 is a full minute, so DayOpen has to
        // be one too for this to match.
        if (t1 == DayOpen)
            f = kFlagNoBarYet;
        else if (!bValue)
            f |= kFlagNoBarYet;
        Out.aFlags[i] = f;
        // Minutes of earlier days and the opening slot stay in the curve but do not count for the
        // extremes or the latest value.
        if (bValue && t1 > DayOpen) {
            Out.fMax = std::max(Out.fMax, S);
            Out.fMin = std::min(Out.fMin, S);
            Out.fLatest = S;
            Out.bAnyAfterOpen = true;
        }
    }
    // Replaces the start values, which would otherwise show up as a maximum below the minimum.
    if (!Out.bAnyAfterOpen)
        Out.fMax = Out.fMin = Out.fLatest = 0;
}

// Extends aDays backwards until it covers iDayCount days, the current one included. With d as the
// newest earlier bar, 5 days wanted and 1 held, bars d to d - 3 are looked up; with 3 held, only d
// - 2 and d - 3. TRUE means there were bars to look up, not that a day was added.
BOOL AppendEarlierDays(const CKLine* pDaily, int iDailyCount, const CGmtTime& Close, int iDayCount,
                       const DayLookupFn& Lookup, DayArray& aDays, CGmtTime& Start)
{
    if (!pDaily || iDailyCount <= 0 || iDayCount < 2 || aDays.GetSize() == 0 || !Lookup)
        return FALSE;
    // The last bar at or before the close.
    int k = -1;
    // The binary search relies on day bars in ascending time order.
    for (int lo = 0, hi = iDailyCount - 1; lo <= hi;) {
        const int mid = (lo + hi) / 2;
        if (pDaily[mid].m_TimeCurrent <= Close) {
            k = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (k < 0)
        return FALSE;
    // Midnight of the closing date, to tell the current day's own bar from earlier ones.
    const CGmtTime CloseDay(GmtTimeFromDate(GetGmtDate(Close)));
    // The current day's own bar is not an earlier day.
    const int d = pDaily[k].m_TimeCurrent < CloseDay ? k : k - 1;
    const int iFrom = std::min(d + 1 - int(aDays.GetSize()), d);
    const int iTo = std::max(0, d - iDayCount + 2);
    if (d < 0 || iFrom < iTo)
        return FALSE;
    for (int j = iFrom; j >= iTo; --j) {
        CMarketIOCTimeInfo Day;
        // A day the lookup does not know is left out and not replaced, so fewer days than asked
        // for may result.
        if (!Lookup(pDaily[j].m_TimeCurrent, Day))
            continue;
        Start = Day.m_TimeInit;
        // Only a day that starts before the oldest one held is added, which keeps the array newest
        // first and free of duplicates.
        if (Day.m_TimeInit < aDays[aDays.GetSize() - 1].m_TimeInit)
            aDays.Add(Day);
    }
    return TRUE;
}

bool IsInTradingPeriod(const CGmtTime& Now, const CArray<T_OpenCloseTime, const T_OpenCloseTime&>& aSessions)
{
    // Session minutes count from 00:00 UTC, as the time's own fields do.
    const int iNow = Now.GetHour() * 60 + Now.GetMinute();
    for (INT_PTR i = 0; i < aSessions.GetSize(); ++i)
        if (aSessions[i].m_iTimeOpen <= iNow && iNow <= aSessions[i].m_iTimeClose)
            return true;
    return false;
}

BOOL CalcPercentSpread(float fNew1, float fBid1_1, float fRefer1, float fNew2, float fBid1_2, float fRefer2, float& fOut)
{
    const float p1 = std::fabs(fNew1) <= 1e-5f ? fBid1_1 : fNew1;
    const float p2 = std::fabs(fNew2) <= 1e-5f ? fBid1_2 : fNew2;
    // Written as a negated comparison so that NaN is refused along with values near zero, which
    // also protects the divisions below.
    for (float v : {p1, p2, fRefer1, fRefer2})
        if (!(std::fabs(v) > 1e-5f))
            return FALSE;
    const float c1 = (p1 - fRefer1) / fRefer1 * 100.0f;
    const float c2 = (p2 - fRefer2) / fRefer2 * 100.0f;
    fOut = 3.0f * c2 - c1;
    return TRUE;
}

CString SpreadTitle(int iWhich, int iDec, float fValue)
{
    LPCTSTR pszLabel = iWhich == 2 ? _T("最高价：") : iWhich == 3 ? _T("最低价：") : _T("最新价：");
    CString Str;
    Str.Format(_T("%s%0.*f"), pszLabel, iDec, double(fValue));
    return Str;
}

// The bid replaces a missing last price in the change only; the price shown stays 0.
CString LegTitle(const CString& StrName, int iDec, float fNew, float fBid1, float fRefer)
{
    float fChange = 0;
    if (fNew != 0)
        fChange = fNew - fRefer;
    else if (fBid1 != 0 && fRefer != 0)
        fChange = fBid1 - fRefer;
    const float fPercent = fRefer != 0 ? fChange / fRefer * 100.0f : 0.0f;
    // The name is data, never a format.
    CString Str;
    Str.Format(_T("\t%s  %0.*f  %.2f%%  %0.*f\t"), (LPCTSTR)StrName, iDec, double(fNew), double(fPercent), iDec,
               double(fChange));
    return Str;
}

// ---- drawing ------------------------------------------------------------------------------------

std::vector<int64_t> SpreadSlotTimes(const DayArray& aDays)
{
    // Must keep to the slot rule of FillTrendMinuteKLines, but runs to the end of the day, not
    // just to now. Sessions 09:30 to 11:30 and 13:00 to 15:00 give 122 slots (09:30 to 11:31) plus
    // 121 (13:01 to 15:01), 243 in all.
    std::vector<int64_t> a;
    for (INT_PTR d = aDays.GetSize() - 1; d >= 0; --d) {
        const CMarketIOCTimeInfo& Day = aDays[d];
        for (INT_PTR p = 0; p + 1 < Day.m_aOCTimes.GetSize(); p += 2)
            for (int64_t t = Day.m_aOCTimes[p].GetTime() + (p == 0 ? 0 : kFiMinute);
                 t <= Day.m_aOCTimes[p + 1].GetTime() + kFiMinute; t += kFiMinute)
                a.push_back(t);
    }
    return a;
}

namespace {

constexpr UINT kFiAxisLeft = 36, kFiAxisCentre = 37, kFiAxisRight = 38;

}  // namespace

// Returns the number of nodes. An invalid day or a day list without slots gives 0 and leaves both
// arrays empty. Room for the auction column is kept only when a single day is shown.
int CalcSpreadTimeAxis(const DayArray& aDays, const CRect& rcPlot, bool bReserveOpen, COLORREF clrText,
                       CArray<CAxisNode, CAxisNode&>& aNodes, CArray<CAxisDivide, CAxisDivide&>& aDivides)
{
    aNodes.RemoveAll();
    aDivides.RemoveAll();
    for (INT_PTR d = 0; d < aDays.GetSize(); ++d)
        if (!aDays[d].BeValid())
            return 0;
    const std::vector<int64_t> aTimes = SpreadSlotTimes(aDays);
    const int N = int(aTimes.size());
    if (N == 0)
        return 0;
    const int iDays = int(aDays.GetSize());
    const bool bMulti = iDays > 1;
    // The last slot ends on the right edge; the auction column takes one node's room.
    double p = double(rcPlot.Width()) / std::max(1, N - 1);
    // Divides by N - 1 because the first and last nodes are half as wide as the others. Width 30
    // with 4 slots gives p = 10 and centres at 0, 10, 20 and 30.
    int iLeft = rcPlot.left;
    if (bReserveOpen && !bMulti) {
        p = double(rcPlot.Width()) / N;
        iLeft += int(p);
    }
    aNodes.SetSize(N);
    for (int i = 0; i < N; ++i) {
        CAxisNode& n = aNodes[i];
        // The last node is pinned to the right edge so that rounding leaves no gap.
        n.m_iEndPixel = i == N - 1 ? rcPlot.right : std::min<int>(rcPlot.right, iLeft + int((i + 0.5) * p + 0.5));
        // Starts right after the node before, but never past its own end: with more slots than
        // pixels, neighbours share a pixel.
        n.m_iStartPixel = i == 0 ? iLeft : std::min(aNodes[i - 1].m_iEndPixel + 1, n.m_iEndPixel);
        n.m_iCenterPixel = i == 0 ? n.m_iStartPixel : (i == N - 1 ? n.m_iEndPixel : (n.m_iStartPixel + n.m_iEndPixel) / 2);
        n.m_fPixelWidthPerUnit = float(p);
        n.m_iTimeId = aTimes[size_t(i)];
    }
    // Puts a line at the centre of node i, with its level doubling as its priority.
    auto divide = [&](int i, int iLevel, CAxisDivide::E_LineStyle eStyle, UINT uiAlign, const CString& StrText) {
        CAxisDivide d;
        d.m_iPosPixel = aNodes[i].m_iCenterPixel;
        d.m_iLevel = d.m_iPriority = iLevel;
        d.m_eLineStyle = eStyle;
        d.m_DivideText1.m_StrText = StrText;
        d.m_DivideText1.m_uiTextAlign = uiAlign;
        d.m_DivideText1.m_lTextColor = clrText;
        d.m_DivideText2 = d.m_DivideText1;
        aDivides.Add(d);
    };
    // The newest day's close: its last slot is the minute after it, which no bar closes in.
    const CMarketIOCTimeInfo& Newest = aDays[0];
    const int64_t iNewestClose = Newest.m_aOCTimes[Newest.m_aOCTimes.GetSize() - 1].GetTime();
    if (!bMulti) {
        // The step is in seconds, and taking t modulo the step puts labels on round clock times,
        // not at distances from the open. Multiples of the double step get a solid line, the ones
        // between a dotted one.
        const int64_t I = CIoViewTrend::TrendLabelStep(Newest.GetMaxTrendUnitCount() + 1), I2 = 2 * I;
        const int64_t iOpen = Newest.m_aOCTimes[0].GetTime();
        for (int i = 0; i < N; ++i) {
            const int64_t t = aTimes[size_t(i)];
            if (i == 0) {
                // An open off the half hour, such as 09:15, gets no line.
                if (t == iOpen && t % 1800 == 0)
                    divide(i, 1, CAxisDivide::ELSOne, kFiAxisLeft, tickview::HourMinute(t));
            } else if (i == N - 1) {
                divide(i, 1, CAxisDivide::ELSOne, kFiAxisRight, tickview::HourMinute(iNewestClose));
            } else if (t % I2 == 0) {
                divide(i, 7, CAxisDivide::ELSOne, kFiAxisCentre, tickview::HourMinute(t));
            } else if (t % I == 0) {
                divide(i, 15, CAxisDivide::ELSDot, kFiAxisCentre, tickview::HourMinute(t));
            }
        }
        return N;
    }
    int iSessions = 0;
    for (INT_PTR d = 0; d < aDays.GetSize(); ++d)
        iSessions += int(aDays[d].m_aOCTimes.GetSize() / 2);
    // Many sessions or days would crowd the axis: above 7 sessions junctions turn dotted and hour
    // lines go, above 7 days junctions lose their time text.
    const bool bFewSessions = iSessions <= 7, bSessionTimes = iDays <= 7;
    int i = 0;
    for (int d = iDays - 1; d >= 0; --d) {
        const CMarketIOCTimeInfo& Day = aDays[d];
        for (INT_PTR s = 0; s + 1 < Day.m_aOCTimes.GetSize(); s += 2) {
            const int64_t iOpen = Day.m_aOCTimes[s].GetTime();
            const int64_t iFrom = iOpen + (s == 0 ? 0 : kFiMinute), iTo = Day.m_aOCTimes[s + 1].GetTime() + kFiMinute;
            // Repeats the walk of SpreadSlotTimes, so i always names the node of time t.
            for (int64_t t = iFrom; t <= iTo && i < N; t += kFiMinute, ++i) {
                // Tested first, so a day's opening slot shows its date whatever else falls on it.
                if (s == 0 && t == iFrom) {
                    const std::tm tm = tickview::MarketFields(Day.m_TimeOpen.GetTime());
                    CString Str;
                    if (d == 0)
                        Str.Format(L"%02d/%02d", tm.tm_mon + 1, tm.tm_mday);
                    else
                        Str.Format(L"%02d/%02d  [前%d 天]", tm.tm_mon + 1, tm.tm_mday, d);
                    divide(i, d == iDays - 1 ? 1 : 3, CAxisDivide::ELSOne, kFiAxisLeft, Str);
                } else if (s > 0 && t == iFrom && t == iOpen + kFiMinute &&
                           Day.m_aOCTimes[s - 1].GetTime() == iOpen) {
                    // Sessions that touch: the junction.
                    divide(i, 15, bFewSessions ? CAxisDivide::ELSOne : CAxisDivide::ELSDot, kFiAxisCentre,
                           bSessionTimes ? tickview::HourMinute(iOpen) : CString());
                } else if (d == 0 && i == N - 1) {
                    divide(i, 1, CAxisDivide::ELSOne, kFiAxisRight, tickview::HourMinute(iNewestClose));
                } else if (bFewSessions && t > iOpen && (t - iOpen) % 3600 == 0) {
                    // Hours count from the session's open: a 09:30 open gets lines at 10:30 and
                    // 11:30.
                    divide(i, 15, CAxisDivide::ELSDot, kFiAxisCentre, CString());
                }
            }
        }
    }
    return N;
}

// Returns n + 1 evenly spaced values plus zero, sorted and without repeats. 1 to 4 in 3 steps
// gives 0, 1, 2, 3, 4; -2 to 4 in 3 steps already contains 0 and keeps a single one.
std::vector<float> SpreadAxisValues(float fMin, float fMax, int n)
{
    std::vector<float> a;
    n = std::max(n, 1);
    const float fStep = (fMax - fMin) / float(n);
    // The last value is fMax itself, not a sum that rounding could move off it.
    for (int k = 0; k <= n; ++k)
        a.push_back(k == n ? fMax : fMin + float(k) * fStep);
    a.push_back(0.0f);
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

// Stacks the value tag on the percent tag at the right edge, meeting at y: y = 100 and hh = 12
// give 88 to 100 and 100 to 112. Too near the top, both go below y; too near the bottom, both go
// above it.
T_SpreadTags PlaceSpreadTags(const CRect& rcArea, int x, int y, int w, int hh)
{
    T_SpreadTags t;
    // The tags give way when the point at x, with 10 pixels to spare, reaches their column.
    t.bOverlap = x + 10 >= rcArea.right - w;
    int iTop = y - hh;
    if (iTop < rcArea.top)
        iTop = y;
    if (iTop + 2 * hh > rcArea.bottom)
        iTop = y - 2 * hh;
    t.rcValue = CRect(rcArea.right - w, iTop, rcArea.right, iTop + hh);
    t.rcPercent = CRect(t.rcValue.left, t.rcValue.bottom, t.rcValue.right, t.rcValue.bottom + hh);
    t.bShown = !t.bOverlap && rcArea.Height() > 2 * hh;
    return t;
}

T_SpreadTags PlaceSpreadAxisTags(const CRect& rcColumn, int y, int hh)
{
    T_SpreadTags t = PlaceSpreadTags(rcColumn, rcColumn.left - 10 - rcColumn.Width(), y, rcColumn.Width(), hh);
    // The tags fill the whole column here, so there is no curve point to collide with and height
    // alone decides whether they show.
    t.bOverlap = false;
    t.bShown = rcColumn.Height() > 2 * hh;
    return t;
}

CString SpreadPercentText(float fPercent, int iMaxLen)
{
    CString Str;
    Float2StringLimitMaxLength(Str, fPercent, 2, iMaxLen, false, false, true, true);
    return Str;
}

// Up removes a day and down adds one, within 1 to 10.
int SpreadDaysAfterKey(int iDays, bool bUp)
{
    return bUp ? std::max(1, iDays - 1) : std::min(10, iDays + 1);
}

}  // namespace fiarb
