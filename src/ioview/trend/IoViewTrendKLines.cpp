// The intraday chart's bars: the merchandise's minute bars laid on the minute grid of its
// trading sessions, one bar per grid minute, minutes without a trade held flat.
#include "ioview/trend/IoViewTrend.h"

#include "indicalc/FormulaLib.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>
#include <cmath>

namespace trendbars {

constexpr int64_t kGridStep = 60;

// The grid counts minutes by the minute a bar closes (the first grid minute of a day is the
// opening price); minute bars are stamped with the minute they start.
int64_t GridMinuteOf(const CKLine& k)
{
    // A bar stamped 09:30 covers 09:30 to 09:31 and so belongs to grid minute 09:31.
    return k.m_TimeCurrent.GetTime() + kGridStep;
}

bool DayValid(const CTrendTradingDayInfo& Info)
{
    return Info.m_bInit && Info.m_MarketIOCTime.BeValid();
}

}  // namespace trendbars

using namespace trendbars;

// Finds the session Now belongs to and returns its index, or -1 when Now lies before the first
// span or there are no sessions. A span runs up to the next session's open, so a break counts with
// the session before it. With sessions 09:30-11:30 and 13:00-15:00, 12:10 gives index 0 and the
// span up to 13:00. bFromOpen decides whether the first span starts at m_TimeOpen or already at
// m_TimeInit.
int CIoViewTrend::FindSessionSpan(const CMarketIOCTimeInfo& Day, const CGmtTime& Now, CGmtTime& SpanBegin,
                                  CGmtTime& SpanEnd, bool bFromOpen)
{
    const int n = int(Day.m_aOCTimes.GetSize() / 2);
    for (int i = 0; i < n; ++i) {
        const CGmtTime Begin = i == 0 ? (bFromOpen ? Day.m_TimeOpen : Day.m_TimeInit) : Day.m_aOCTimes[2 * i];
        const bool bLast = i == n - 1;
        const CGmtTime End = bLast ? Day.m_TimeEnd : Day.m_aOCTimes[2 * i + 2];
        // A span includes its begin and excludes its end, so 13:00 sharp falls to the second
        // session. The last span has no upper check: a time after the day's end still yields the
        // last session.
        if (Now < Begin || (!bLast && !(Now < End)))
            continue;
        SpanBegin = Begin;
        SpanEnd = End;
        return i;
    }
    return -1;
}

BOOL CIoViewTrend::IsInTradeSessionAt(const CArray<T_OpenCloseTime, const T_OpenCloseTime&>& aSessions,
                                      const CGmtTime& Now)
{
    // Session minutes count from 00:00 UTC of the trading date; a night session's are
    // negative and stand for the evening before.
    const int m = Now.GetHour() * 60 + Now.GetMinute();
    for (INT_PTR i = 0; i < aSessions.GetSize(); ++i) {
        const T_OpenCloseTime& s = aSessions[i];
        // Both readings of the clock are tried. At 22:00 m is 1320 and the second value is -120,
        // which matches a night session from -180 to -60. Open and close minutes both count as
        // inside.
        for (int v : {m, m - 1440})
            if (s.m_iTimeOpen <= v && v <= s.m_iTimeClose)
                return TRUE;
    }
    return FALSE;
}

BOOL CIoViewTrend::IsInTradeSession(CMerch* pMerch)
{
    CGmtTime Now;
    if (!pMerch || !GetNowServerTime(Now))
        return FALSE;
    // The market's general session table is used here, not the trading day on display, so a
    // history chart does not change the answer.
    return IsInTradeSessionAt(pMerch->m_Market.m_MarketInfo.m_OpenCloseTimes, Now);
}

BOOL CIoViewTrend::GetTrendDataTimeRange(CGmtTime& Start, CGmtTime& End)
{
    if (m_MerchParamArray.GetSize() < 1 || !m_MerchParamArray[0] || !DayValid(m_MerchParamArray[0]->m_TrendTradingDayInfo))
        return FALSE;
    const CMarketIOCTimeInfo& Day = m_MerchParamArray[0]->m_TrendTradingDayInfo.m_MarketIOCTime;
    if (!m_bTimePeriod) {
        Start = Day.m_TimeOpen;
        End = Day.m_TimeEnd;
        // The day list runs from the newest day at index 0 to the oldest at the end, hence the
        // start from the last entry and the end from the first.
        if (const INT_PTR n = m_aTrendMultiDayIOCTimes.GetSize(); n > 0) {
            Start = m_aTrendMultiDayIOCTimes[n - 1].m_TimeOpen;
            End = m_aTrendMultiDayIOCTimes[0].m_TimeEnd;
        }
        return TRUE;
    }
    CGmtTime Now;
    if (!GetNowServerTime(Now))
        return FALSE;
    // In the time-period display the range is the whole span of the running session, including the
    // break after it, so it can be wider than what GetCurSessionTime returns.
    return FindSessionSpan(Day, Now, Start, End) >= 0 ? TRUE : FALSE;
}

// Lays the source bars on the minute grid and writes two parallel arrays, bars and flags, which
// must keep the same length. The grid is walked forward in time while j moves through pSource and
// r counts the bars written, so pSource has to be in ascending time order. No source bars is a
// success with empty output; an invalid trading day is a failure, also with empty output.
BOOL CIoViewTrend::FillTrendKLines(T_MerchNodeUserData* pData, const CGmtTime& Now, const CKLine* pSource, int iCount)
{
    if (!pData)
        return FALSE;
    CArray<CKLine, const CKLine&>& aOut = pData->m_aKLinesFull;
    CArray<uint32_t, uint32_t>& aFlags = pData->m_aTrendKLineFlags;
    aOut.RemoveAll();
    aFlags.RemoveAll();
    if (iCount <= 0 || !pSource)
        return TRUE;
    const CTrendTradingDayInfo& Info = pData->m_TrendTradingDayInfo;
    if (!DayValid(Info))
        return FALSE;

    int iUnits = 0;
    for (INT_PTR i = 0; i < m_aTrendMultiDayIOCTimes.GetSize(); ++i)
        iUnits += m_aTrendMultiDayIOCTimes[i].GetMaxTrendUnitCount();
    if (iUnits <= 0)
        iUnits = Info.m_MarketIOCTime.GetMaxTrendUnitCount();
    // Room for all grid minutes of the shown days plus 20 spare is taken at once; put can still
    // grow the arrays, and both are cut back to r at the end.
    aOut.SetSize(iUnits + 20);
    aFlags.SetSize(iUnits + 20);
    for (INT_PTR i = 0; i < aFlags.GetSize(); ++i)
        aFlags[i] = 0;

    // The price of the minutes before the first trade.
    float fBase = 0;
    if (const CRealtimePrice* p = pData->m_pMerchNode ? pData->m_pMerchNode->m_pRealtimePrice : nullptr) {
        fBase = p->m_fPriceOpen;
        // An opening price of practically zero means there is none yet; futures then start from
        // the previous settlement and others from the previous close.
        if (std::fabs(fBase) < 1e-6f)
            fBase = IsFuturesReportType(pData->m_pMerchNode->GetReportType()) ? p->GetPreSettle() : p->m_fPricePrevClose;
    }
    CKLine First;
    First.m_TimeCurrent = Info.m_MarketIOCTime.m_TimeOpen;
    First.m_fPriceOpen = First.m_fPriceClose = First.m_fPriceAvg = First.m_fPriceHigh = First.m_fPriceLow = fBase;
    // The open interest of the leading flat minutes is the previous day's if known, else that of
    // the first source bar.
    First.m_fHold = Info.GetPrevHold() > 0 ? Info.GetPrevHold() : pSource[0].m_fHold;

    const bool bMultiDay = !m_bTimePeriod && m_aTrendMultiDayIOCTimes.GetSize() > 1;
    // One step past Now keeps the minute still running. At 10:15:20 the limit is 10:16:20, so grid
    // minute 10:16, which takes the bar started at 10:15, is still laid and 10:17 ends the walk.
    const int64_t iStop = Now.GetTime() + kGridStep;
    int j = 0, r = 0, iBoundary = -1;
    bool bCopied = false, bStopped = false;
    auto put = [&](int i, const CKLine& k, uint32_t uiFlag) {
        aOut.SetAtGrow(i, k);
        aFlags.SetAtGrow(i, uiFlag);
    };
    // One grid minute: the bar that closes in it, else a flat filler.
    auto step = [&](int64_t t) {
        if (t > iStop) {
            bStopped = true;
            return;
        }
        // Source bars that close before this grid minute have no place on the grid, for example
        // ones stamped inside a break, and are passed over so that j can catch up.
        if (j < iCount && GridMinuteOf(pSource[j]) < t) {
            while (j < iCount && GridMinuteOf(pSource[j]) < t)
                ++j;
            if (j >= iCount)
                return;
        }
        if (j < iCount && GridMinuteOf(pSource[j]) == t) {
            CKLine k = pSource[j++];
            // The bar is restamped from its starting minute to the grid minute, so bars and
            // fillers carry times of the same kind.
            k.m_TimeCurrent = CGmtTime(t);
            put(r++, k, 0);
            bCopied = true;
            return;
        }
        CKLine k;
        if (r == 0) {
            k = First;
        } else if (bMultiDay && iBoundary == r - 1) {
            // A new day opens at the previous day's close.
            k.m_fPriceClose = k.m_fPriceAvg = aOut[r - 1].m_fPriceClose;
        } else {
            // The filler copies the previous bar whole, so price, average and open interest run on
            // level, while volume and amount are zeroed to keep them from being counted again.
            k = aOut[r - 1];
            k.m_fVolume = k.m_fAmount = 0;
        }
        k.m_TimeCurrent = CGmtTime(t);
        // Fillers are flagged in a multi-day chart as long as no real bar has been laid. After the
        // first real bar, a flat minute is an ordinary minute without a trade and gets 0.
        put(r++, k, bMultiDay && !bCopied ? uint32_t(kTrendBarFiller) : 0u);
    };
    // A day's sessions: the first from its open, the later ones from the minute after their
    // open (the lunch break's junction is one grid minute), each to its close.
    auto walkDay = [&](const CMarketIOCTimeInfo& Day) {
        for (INT_PTR s = 0; s + 1 < Day.m_aOCTimes.GetSize() && !bStopped; s += 2) {
            // With sessions 09:30-11:30 and 13:00-15:00 the first gives 121 minutes, 09:30 to
            // 11:30 inclusive, and the second 120, from 13:01 on, 241 together.
            const int64_t iOpen = Day.m_aOCTimes[s].GetTime() + (s == 0 ? 0 : kGridStep);
            for (int64_t t = iOpen; t <= Day.m_aOCTimes[s + 1].GetTime() && !bStopped; t += kGridStep)
                step(t);
        }
    };

    if (m_bTimePeriod) {
        CGmtTime Open, Close;
        // When no running session can be determined nothing is walked and the result is an empty
        // chart.
        if (GetCurSessionTime(Open, Close))
            for (int64_t t = Open.GetTime(); t <= Close.GetTime() && !bStopped; t += kGridStep)
                step(t);
    } else {
        // The list is newest first, so it is walked backwards to lay the oldest day on the left.
        // It has to be filled beforehand, as RequestTrendKLine and SetTrendMultiDay do: without an
        // entry no bar is laid.
        for (INT_PTR d = m_aTrendMultiDayIOCTimes.GetSize() - 1; d >= 0 && !bStopped; --d) {
            walkDay(m_aTrendMultiDayIOCTimes[d]);
            // The newest day gets no end mark, and neither does a day before the first real bar.
            // iBoundary remembers the marked bar so that step can start the next day afresh
            // instead of copying yesterday's average.
            if (d > 0 && bCopied && bMultiDay && r > 0 && !bStopped) {
                aFlags[r - 1] |= kTrendBarDayEnd;
                iBoundary = r - 1;
            }
        }
    }
    aOut.SetSize(r);
    aFlags.SetSize(r);
    return TRUE;
}

// ---- rebuilding a record -------------------------------------------------------------------------

void CIoViewTrend::ClearTrendBars(T_MerchNodeUserData* pData)
{
    pData->m_aSourceKLines.RemoveAll();
    pData->m_aKLinesFull.RemoveAll();
    pData->m_aTrendKLineFlags.RemoveAll();
    // The shown list is emptied but kept as an object, because a chart curve may be attached to
    // it.
    if (pData->m_pKLinesShow)
        pData->m_pKLinesShow->RemoveAll();
}

// Rebuilds the main record in a fixed order: the day list, the time range that depends on it, the
// copy of the minute bars, the grid, the indicators on the grid, then the shown data and the
// redraw flags.
BOOL CIoViewTrend::UpdateMainMerchKLine(T_MerchNodeUserData* pData)
{
    if (!pData || !pData->m_pMerchNode)
        return FALSE;
    CMerch* pMerch = pData->m_pMerchNode;
    CTrendTradingDayInfo& Info = pData->m_TrendTradingDayInfo;
    // Zero stands for a value not known yet, so it is worked out again on each update until it is
    // there.
    if (Info.GetPrevReferPrice() == 0)
        Info.RecalcPrice(*pMerch);
    if (Info.GetPrevHold() == 0)
        Info.RecalcHold(*pMerch);
    // Day bars may have arrived since the last request, so the list is completed here, before
    // GetTrendDataTimeRange reads it.
    if (m_aTrendMultiDayIOCTimes.GetSize() < m_iTrendDayCount)
        RequestMoreTrendDays();
    CUpdateShowDataChange Guard(this, pData);

    const CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(EKTBMinute);
    if (!pNode || pNode->m_KLines.GetSize() == 0) {
        ClearTrendBars(pData);
        if (NeedFillBeforeFirstTrade())
            UpdateBeforeFirstTrade();
        return TRUE;
    }
    CGmtTime Start, End;
    if (!GetTrendDataTimeRange(Start, End))
        return FALSE;
    if (m_bTimePeriod)
        UpdateTrendTitle();
    const int i0 = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(pNode->m_KLines, Start);
    if (i0 < 0) {
        ClearTrendBars(pData);
        ClearLocalData(0);
        if (NeedFillBeforeFirstTrade())
            UpdateBeforeFirstTrade();
        return TRUE;
    }
    // With no bar inside the range the two searches cross, for instance i0 = 5 and i1 = 4, and n
    // becomes 0.
    const int i1 = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(pNode->m_KLines, End);
    int n = i1 - i0 + 1;
    ClearLocalData(0);
    pData->m_aSourceKLines.RemoveAll();
    pData->m_aSourceKLines.SetSize(0, 100);
    for (int i = 0; i < n; ++i)
        pData->m_aSourceKLines.Add(pNode->m_KLines[i0 + i]);
    // The count is noted before FillBeforeFirstTrade can add bars; the comparison with n further
    // down tells whether it did. Clamping at 0 keeps a negative n from passing as a change.
    const int nCopied = std::max(n, 0);
    if (NeedFillBeforeFirstTrade()) {
        FillBeforeFirstTrade();
        n = int(pData->m_aSourceKLines.GetSize());
    }
    if (n <= 0)
        return TRUE;

    CGmtTime Now;
    // Without a server time the range's end takes its place, so the grid is not cut short at the
    // current minute.
    if (!GetNowServerTime(Now))
        Now = End;
    FillTrendKLines(pData, Now, pData->m_aSourceKLines.GetData(), n);
    const int iBars = int(pData->m_aKLinesFull.GetSize());
    // Indicators are calculated over the grid bars, fillers included, so the length passed is
    // iBars and not the number of source bars.
    for (int i = 0; i < pData->GetIndexParamNum(); ++i)
        if (T_IndexParam* p = pData->GetIndexParam(i))
            CalcIndexToCurves(this, m_pRegionViewParam, p->pRegion, pData, p, 0, iBars);
    if (!pData->UpdateShowData(0, iBars))
        return FALSE;
    if (n != nCopied)
        MarkBeforeFirstTradeIndexNodes();
    if (m_pRegionMain)
        m_pRegionMain->SetDrawFlag(0x70000000);
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain)
            m_SubRegions[i].m_pSubRegionMain->SetDrawFlag(0x70000000);
    return TRUE;
}

// Rebuilds an overlay; the main record is refused. The time range and the list of days come from
// the main record, which puts all lines on one time axis, while the reference price is the
// overlay's own.
BOOL CIoViewTrend::UpdateSubMerchKLine(T_MerchNodeUserData* pData)
{
    if (m_MerchParamArray.GetSize() == 0 || !pData || pData == m_MerchParamArray[0] || !pData->m_pMerchNode)
        return FALSE;
    CMerch* pMerch = pData->m_pMerchNode;
    RemoveMerchFromPendingList(pMerch);
    if (pData->m_TrendTradingDayInfo.GetPrevReferPrice() == 0)
        pData->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
    auto clear = [&] {
        ClearTrendBars(pData);
        pData->m_iShowPosInFullList = pData->m_iShowCountInFullList = 0;
        return TRUE;
    };
    const CMerchKLineNode* pNode = pMerch->FindMerchKLineNode(EKTBMinute);
    if (!pNode || pNode->m_KLines.GetSize() == 0)
        return clear();
    CGmtTime Start, End;
    if (!GetTrendDataTimeRange(Start, End))
        return FALSE;
    const int i0 = CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(pNode->m_KLines, Start);
    if (i0 < 0)
        return clear();
    const int i1 = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(pNode->m_KLines, End);
    const int n = i1 - i0 + 1;
    // An overlay's bars are copied again only when they changed.
    bool bSame = n > 0 && pData->m_aSourceKLines.GetSize() == n;
    // An equal count is not enough, since the bar of the running minute can change in place; the
    // contents are compared up to the first difference.
    for (int i = 0; bSame && i < n; ++i)
        bSame = pData->m_aSourceKLines[i].IsSame(pNode->m_KLines[i0 + i]);
    if (!bSame) {
        if (n <= 0)
            return clear();
        pData->m_aSourceKLines.RemoveAll();
        pData->m_aSourceKLines.SetSize(0, 100);
        for (int i = 0; i < n; ++i)
            pData->m_aSourceKLines.Add(pNode->m_KLines[i0 + i]);
    }
    CGmtTime Now;
    if (!GetNowServerTime(Now))
        Now = End;
    // The grid is laid again even when the source is unchanged, because the clock has moved on and
    // may call for further flat minutes.
    FillTrendKLines(pData, Now, pData->m_aSourceKLines.GetData(), n);
    return pData->UpdateShowData(0, int(pData->m_aKLinesFull.GetSize())) ? TRUE : FALSE;
}
