// The number of trading days shown side by side, the time-period display of the running
// session, the requests each display needs and the price region's title that names it.
#include "ioview/trend/IoViewTrend.h"

#include "ioview/trend/TickViewText.h"
#include "plotcore/ChartRegion.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MmiComm.h"

#include <algorithm>

namespace {

CString MerchNameCode(CMerch* pMerch)
{
    return LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName) + L" " + pMerch->GetCode() + L" ";
}

}  // namespace

BOOL CIoViewTrend::HasMainMerch()
{
    return m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0] && m_MerchParamArray[0]->m_pMerchNode;
}

// Sets how many days are shown and leaves the time-period display. Counts outside 1 to 20 are
// ignored without touching anything.
void CIoViewTrend::SetTrendMultiDay(int iDays, unsigned long bReset, unsigned long bRequest)
{
    if (iDays < 1 || iDays > 20)
        return;
    m_iTrendDayCount = iDays;
    m_bTimePeriod = FALSE;
    // The call-auction chart shows one day only: more days fall back to the second button.
    if (GetCurTrendKind() == kTrendKindAuction && iDays != 1) {
        // Redrawing is held back while the button and chart kind change, so the steps in between
        // are not painted; both messages need an existing window.
        if (m_hWnd)
            SendMessage(WM_SETREDRAW, 0, 0);
        m_iCurTrendBtn = 1;
        ApplyTrendBtnKind(TRUE);
        if (m_hWnd)
            SendMessage(WM_SETREDRAW, 1, 0);
    }
    const bool bHasDay = m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0] &&
                         m_MerchParamArray[0]->m_TrendTradingDayInfo.m_bInit;
    if (bReset) {
        m_aTrendMultiDayIOCTimes.RemoveAll();
    } else if (m_aTrendMultiDayIOCTimes.GetSize() > iDays) {
        // Cutting the tail drops the oldest days: going from 5 days to 3 keeps entries 0 to 2.
        m_aTrendMultiDayIOCTimes.SetSize(iDays);
    }
    // The current day is entry 0 and the anchor for older ones, as AddTradingDaysFromDayBars
    // appends nothing to an empty list.
    if (m_aTrendMultiDayIOCTimes.GetSize() == 0 && bHasDay)
        m_aTrendMultiDayIOCTimes.Add(m_MerchParamArray[0]->m_TrendTradingDayInfo.m_MarketIOCTime);
    if (bRequest)
        RequestViewData();
    // The title comes last because it counts the days now in the list.
    UpdateTrendTitle();
}

void CIoViewTrend::SetTimePeriod(BOOL bOn)
{
    const BOOL bOld = m_bTimePeriod;
    if (bOn && HasMainMerch()) {
        // This call itself clears m_bTimePeriod, so the flag can be set only afterwards. It resets
        // the list to the current day and sends no request.
        SetTrendMultiDay(1, 1, 0);
        m_bTimePeriod = TRUE;
    } else {
        m_bTimePeriod = FALSE;
    }
    if (m_bTimePeriod == bOld)
        return;
    UpdateTrendTitle();
    // Feeding the minute-bar update by hand rebuilds the chart for the new range from the bars
    // already held.
    if (m_pMerchXml)
        OnVDataMerchKLineUpdate(m_pMerchXml, EKTBMinute);
    if (!m_pRegionMain)
        return;
    if (GetCurTrendKind() == kTrendKindAuction && m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0])
        OnVDataMerchAuctionUpdate(m_MerchParamArray[0]->m_pMerchNode);
    m_pRegionMain->SetDrawFlag(0x70000000);
    if (m_hWnd)
        Invalidate();
}

BOOL CIoViewTrend::SessionAt(const CMarketIOCTimeInfo& Day, const CGmtTime& Now, CGmtTime& Open, CGmtTime& Close)
{
    CGmtTime Begin, End;
    const int i = FindSessionSpan(Day, Now, Begin, End);
    if (i < 0)
        return FALSE;
    // FindSessionSpan's span also covers the break, so the real open and close are read from the
    // pair at index i: at 12:10 the result is 09:30 and 11:30, not 09:30 and 13:00.
    Open = Day.m_aOCTimes[2 * i], Close = Day.m_aOCTimes[2 * i + 1];
    return TRUE;
}

BOOL CIoViewTrend::ShowRangeAt(const CMarketIOCTimeInfo& Day, const CGmtTime& Now, CGmtTime& Start, CGmtTime& End)
{
    // Counting from the open means that a time between m_TimeInit and m_TimeOpen finds no range
    // here, although SessionAt already accepts it.
    const int i = FindSessionSpan(Day, Now, Start, End, true);
    if (i < 0)
        return FALSE;
    // The last session's mark ends at the close, not at the day's end.
    if (2 * i + 2 >= Day.m_aOCTimes.GetSize())
        End = Day.m_TimeClose;
    return TRUE;
}

BOOL CIoViewTrend::GetCurSessionTime(CGmtTime& Open, CGmtTime& Close)
{
    if (!m_bTimePeriod || m_MerchParamArray.GetSize() <= 0 || !m_MerchParamArray[0] ||
        !m_MerchParamArray[0]->m_TrendTradingDayInfo.m_bInit)
        return FALSE;
    CGmtTime Now;
    if (!GetNowServerTime(Now))
        return FALSE;
    return SessionAt(m_MerchParamArray[0]->m_TrendTradingDayInfo.m_MarketIOCTime, Now, Open, Close);
}

BOOL CIoViewTrend::GetShowTimeRange(CGmtTime& Start, CGmtTime& End)
{
    if (m_MerchParamArray.GetSize() <= 0 || !m_MerchParamArray[0] || !m_MerchParamArray[0]->m_TrendTradingDayInfo.m_bInit)
        return FALSE;
    const CMarketIOCTimeInfo& Day = m_MerchParamArray[0]->m_TrendTradingDayInfo.m_MarketIOCTime;
    if (!m_bTimePeriod) {
        // The full-day display needs no clock, so it has a range even when the server time is
        // unknown.
        Start = Day.m_TimeOpen, End = Day.m_TimeClose;
        return TRUE;
    }
    CGmtTime Now;
    if (!GetNowServerTime(Now))
        return FALSE;
    return ShowRangeAt(Day, Now, Start, End);
}

void CIoViewTrend::SendMinuteKLineRequest(CMerch* pMerch, const CGmtTime& Start, const CGmtTime& End)
{
    CMmiReqMerchKLine Req;
    Req.m_iMarketId = pMerch->GetMarketId();
    Req.m_StrMerchCode = pMerch->GetCode();
    Req.m_eKLineTypeBase = EKTBMinute;
    Req.m_eReqTimeType = ERTYSpecifyTime;
    Req.m_TimeStart = Start;
    Req.m_TimeEnd = End;
    SendTrendRequest(Req);
}

// Gives the index of the newest day bar before the current trading day. The result is -1 without
// day bars, when none lies at or before the close, and when the one found is the current day at
// index 0, since i - 1 is then -1.
int CIoViewTrend::LastPreviousDayBar(T_MerchNodeUserData* pData)
{
    CMerchKLineNode* pDays = pData->m_pMerchNode->FindMerchKLineNode(EKTBDay);
    if (!pDays || pDays->m_KLines.GetSize() <= 0)
        return -1;
    const CGmtTime R = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeClose;
    const int i = CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(pDays->m_KLines, R);
    if (i < 0)
        return -1;
    CGmtTime Day = R;
    SaveDay(Day);
    // A bar of the current trading day itself is not a previous day.
    return pDays->m_KLines[i].m_TimeCurrent < Day ? i : i - 1;
}

// Walks the day bars from iLast down to iFirst so that the list stays newest first. Start is moved
// back to the opening of the last day accepted and is left alone when no day is, so the caller has
// to preset it.
void CIoViewTrend::AddTradingDaysFromDayBars(CMerch* pMerch, int iFirst, int iLast, CGmtTime& Start)
{
    CMerchKLineNode* pDays = pMerch->FindMerchKLineNode(EKTBDay);
    if (!pDays)
        return;
    for (int j = iLast; j >= iFirst; --j) {
        CMarketIOCTimeInfo Info;
        if (!pMerch->m_Market.GetSpecialTradingDayTime(pDays->m_KLines[j].m_TimeCurrent, Info, pMerch))
            continue;
        Start = Info.m_TimeInit;
        const int n = int(m_aTrendMultiDayIOCTimes.GetSize());
        // A day is appended only if it is older than the last entry, which keeps the order and
        // prevents duplicates when the bars overlap days already listed.
        if (n > 0 && m_aTrendMultiDayIOCTimes[n - 1].m_TimeInit > Info.m_TimeInit)
            m_aTrendMultiDayIOCTimes.Add(Info);
    }
}

void CIoViewTrend::RequestTrendKLine(T_MerchNodeUserData* pData)
{
    if (!pData || m_MerchParamArray.GetSize() <= 0 || !pData->m_pMerchNode)
        return;
    CMerch* pMerch = pData->m_pMerchNode;
    CGmtTime Start, End;
    // The main record defines the day list and builds it anew here; an overlay merely reads the
    // resulting range, so the main record has to be requested first.
    if (pData->m_bMainMerch) {
        const CMarketIOCTimeInfo& Day = pData->m_TrendTradingDayInfo.m_MarketIOCTime;
        m_aTrendMultiDayIOCTimes.RemoveAll();
        m_aTrendMultiDayIOCTimes.Add(Day);
        Start = Day.m_TimeInit;
        End = Day.m_TimeEnd;
        if (m_iTrendDayCount > 1) {
            const int iLast = LastPreviousDayBar(pData);
            if (iLast >= 0) {
                // The current day counts as one, so m_iTrendDayCount - 1 earlier bars are needed:
                // for 5 days and iLast = 99, iFirst is 96 and the bars 96 to 99 are four days.
                const int iFirst = std::max(0, iLast - m_iTrendDayCount + 2);
                AddTradingDaysFromDayBars(pMerch, iFirst, iLast, Start);
            }
            UpdateTrendTitle();
        }
    } else if (!GetTrendDataTimeRange(Start, End)) {
        return;
    }
    SendMinuteKLineRequest(pMerch, Start, End);
}

void CIoViewTrend::RequestMoreTrendDays()
{
    if (m_MerchParamArray.GetSize() <= 0 || m_aTrendMultiDayIOCTimes.GetSize() >= m_iTrendDayCount || !HasMainMerch() ||
        m_iTrendDayCount <= 1)
        return;
    T_MerchNodeUserData* pData = m_MerchParamArray[0];
    CMerch* pMerch = pData->m_pMerchNode;
    const int iLast = LastPreviousDayBar(pData);
    if (iLast < 0)
        return;
    const int iFirst = std::max(0, std::min(iLast, iLast - m_iTrendDayCount + 2));
    const int h = int(m_aTrendMultiDayIOCTimes.GetSize());
    // Bars from e upwards are already listed. With 5 days wanted, iLast = 99 and h = 3, the list
    // holds today, 99 and 98; e is 98, so bars 97 and 96 remain to be added.
    const int e = iLast + 2 - h;
    if (iFirst >= e)
        return;
    CGmtTime Start = pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeInit;
    AddTradingDaysFromDayBars(pMerch, iFirst, std::min(e - 1, iLast), Start);
    // One request covers the stretch from the oldest day reached to the end of the current day,
    // days already loaded included.
    SendMinuteKLineRequest(pMerch, Start, pData->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeEnd);
    UpdateTrendTitle();
    // Overlays follow after the list has grown, because their range is read from it.
    for (int i = 1; i < int(m_MerchParamArray.GetSize()); ++i)
        RequestTrendKLine(m_MerchParamArray[i]);
}

void CIoViewTrend::RequestCmpMerchData(CMerch* pMerch)
{
    if (!pMerch || !HasMainMerch())
        return;
    T_MerchNodeUserData* pData = nullptr;
    // The merchandise must already have a record; otherwise nothing is requested.
    for (int i = 0; i < int(m_MerchParamArray.GetSize()) && !pData; ++i)
        if (m_MerchParamArray[i] && m_MerchParamArray[i]->m_pMerchNode == pMerch)
            pData = m_MerchParamArray[i];
    if (!pData)
        return;
    CMmiReqRealtimePrice ReqPrice;
    ReqPrice.m_iMarketId = pMerch->GetMarketId();
    ReqPrice.m_StrMerchCode = pMerch->GetCode();
    SendTrendRequest(ReqPrice);
    m_iTrendDayCount = std::max(m_iTrendDayCount, 1);
    CMmiReqMerchKLine ReqDays;
    ReqDays.m_iMarketId = pMerch->GetMarketId();
    ReqDays.m_StrMerchCode = pMerch->GetCode();
    ReqDays.m_eKLineTypeBase = EKTBDay;
    ReqDays.m_eReqTimeType = ERTYFrontCount;
    // The day comes from the main record, so an overlay's day bars end at the same date as the
    // main chart's.
    CGmtTime Day = m_MerchParamArray[0]->m_TrendTradingDayInfo.m_MarketIOCTime.m_TimeClose;
    SaveDay(Day);
    ReqDays.m_TimeSpecify = Day;
    // One bar more than the days shown is asked for: 5 days request 6 bars.
    ReqDays.m_iFrontCount = m_iTrendDayCount + 1;
    SendTrendRequest(ReqDays);
    RequestTrendKLine(pData);
}

void CIoViewTrend::UpdateTrendTitle()
{
    CMerch* pMerch = m_pMerchXml;
    if (!m_pRegionMain || !pMerch)
        return;
    CString Str;
    if (m_bTimePeriod) {
        CGmtTime Open, Close;
        // If the running session cannot be determined, the previous title stays.
        if (!GetCurSessionTime(Open, Close))
            return;
        const CTime o = Open.ToLocalTime(), c = Close.ToLocalTime();
        Str.Format(tickview::Tr(L"IoViewTrend_6628_0", L"%s 【时间段 %02d:%02d--%02d:%02d】"),
                   MerchNameCode(pMerch).GetString(), o.GetHour(), o.GetMinute(), c.GetHour(), c.GetMinute());
    } else if (m_aTrendMultiDayIOCTimes.GetSize() > 1) {
        // The title names the number of days actually listed, which can be smaller than the number
        // asked for while day bars are missing.
        Str.Format(L"%s %s【最近%d日分时】", pMerch->m_MerchInfo.m_StrMerchCnName.GetString(), pMerch->GetCode().GetString(),
                   int(m_aTrendMultiDayIOCTimes.GetSize()));
        Str = LgConvertTS(Str);
    } else {
        Str = MerchNameCode(pMerch);
    }
    m_pRegionMain->SetTitle(Str);
}
