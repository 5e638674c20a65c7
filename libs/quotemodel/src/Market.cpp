/*
 * Works out which days a market trades and turns session offsets in minutes into GMT instants.
 * IsTradingDay decides from the Calendar, the day searches build on it, GetTradingDayTimes expands
 * one date into sessions, and RecentTradingDay picks the day a given moment belongs to; the public
 * lookups wrap these two. Sessions end up as a flat list of open, close, open, close. Nothing here
 * locks, so the setters must not run while another thread is querying.
 */
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"

#include "quotemodel/Civil.h"

#include <algorithm>
#include <map>
#include <vector>

using namespace quotemodel;

// ---- CMarketIOCTimeInfo ---------------------------------------------------------------------

int CMarketIOCTimeInfo::GetMaxTrendUnitCount() const
{
    // Entries 2k and 2k+1 are one session's open and close; an unpaired last entry is ignored.
    // Sessions 09:30-11:30 and 13:00-15:00 give 120 + 120 = 240.
    int64_t minutes = 0;
    for (INT_PTR i = 0; i + 1 < m_aOCTimes.GetSize(); i += 2)
        minutes += (m_aOCTimes[i + 1] - m_aOCTimes[i]).GetTotalSeconds() / 60;
    return int(minutes);
}

bool CMarketIOCTimeInfo::IsInSession(const CGmtTime& t) const
{
    // The open belongs to the session, the close does not, unlike in IsInOpenCloseDuring, which
    // counts both.
    for (INT_PTR i = 0; i + 1 < m_aOCTimes.GetSize(); i += 2)
        if (m_aOCTimes[i] <= t && t < m_aOCTimes[i + 1])
            return true;
    return false;
}

int CMarketIOCTimeInfo::GetTradeMinutesBefore(const CGmtTime& t) const
{
    // With two sessions of 120 minutes and t 30 minutes into the second, the result is 150. Time
    // in a break adds nothing, and after the last close the sum stays at the full total.
    int64_t seconds = 0;
    for (INT_PTR i = 0; i + 1 < m_aOCTimes.GetSize(); i += 2) {
        const int64_t open = m_aOCTimes[i].GetTime(), close = m_aOCTimes[i + 1].GetTime();
        // Stopping here relies on the sessions being in ascending order.
        if (t.GetTime() <= open)
            break;
        seconds += std::min(t.GetTime(), close) - open;
    }
    return int(seconds / 60);
}

// ---- CMarket --------------------------------------------------------------------------------

struct CMarket::Calendar {
    std::vector<int> tradingDays;  // sorted; empty: Monday-Friday
    std::vector<int> halfDays;     // sorted
    // If set, a night session is dropped when a weekday without trading lies between the previous
    // trading day and this one.
    bool nightNeedsNoGap = false;
    // By yyyymmdd; an empty list marks the day as closed.
    std::map<int, std::vector<T_OpenCloseTime>> specialDays;
    // By trade time id, used in place of the market's own sessions.
    std::map<int, std::vector<T_OpenCloseTime>> merchSessions;
};

namespace {

std::vector<T_OpenCloseTime> ToVector(const CArray<T_OpenCloseTime, const T_OpenCloseTime&>& a)
{
    return std::vector<T_OpenCloseTime>(a.GetData(), a.GetData() + a.GetSize());
}

// Goes through day numbers so that month and year ends come out right: 20240228 plus 2 is
// 20240301.
int AddDaysYmd(int ymd, int n) { return YmdFromDays(DaysFromYmd(ymd) + n); }

}  // namespace

CMarket::CMarket(CBreed& breed, const CMarketInfo& info)
    : m_MarketInfo(info), m_Breed(breed), m_pCalendar(std::make_unique<Calendar>())
{
}

CMarket::~CMarket() = default;

void CMarket::SetTradingDays(const std::vector<int>& days)
{
    std::vector<int> v;
    v.reserve(days.size());
    for (int d : days)
        if (IsValidYmd(d))
            v.push_back(d);
    // Must be sorted, since lookups use binary search and take front and back as the calendar's
    // limits. A list with no valid date leaves it empty, which brings back the Monday-Friday rule.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    m_pCalendar->tradingDays = std::move(v);
}

void CMarket::SetHalfDays(const std::vector<int>& days)
{
    std::vector<int> v(days);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    m_pCalendar->halfDays = std::move(v);
}

void CMarket::SetNightNeedsNoHolidayGap(bool b) { m_pCalendar->nightNeedsNoGap = b; }

void CMarket::SetSpecialDay(int yyyymmdd, const CArray<T_OpenCloseTime, const T_OpenCloseTime&>& sessions)
{
    // Replaces an earlier entry for the same date.
    m_pCalendar->specialDays[yyyymmdd] = ToVector(sessions);
}

void CMarket::SetMerchSessions(int id, const CArray<T_OpenCloseTime, const T_OpenCloseTime&>& sessions)
{
    m_pCalendar->merchSessions[id] = ToVector(sessions);
}

bool CMarket::IsTradingDay(int ymd) const
{
    if (!IsValidYmd(ymd))
        return false;
    const Calendar& c = *m_pCalendar;
    // A special day overrides the list of trading days, and that list overrides the weekday rule,
    // so a Saturday with special sessions is a trading day.
    auto special = c.specialDays.find(ymd);
    if (special != c.specialDays.end())
        return !special->second.empty();
    if (!c.tradingDays.empty())
        return std::binary_search(c.tradingDays.begin(), c.tradingDays.end(), ymd);
    const int wd = WeekdayOfDays(DaysFromYmd(ymd));
    return wd != 0 && wd != 6;
}

int CMarket::NextTradingDay(int ymd) const
{
    if (!IsValidYmd(ymd))
        return 0;
    const Calendar& c = *m_pCalendar;
    // The calendar says nothing beyond its last date, so the answer is 0, "none", rather than a
    // guess by weekday.
    if (!c.tradingDays.empty() && ymd >= c.tradingDays.back())
        return 0;
    // The limit of 400 days ends the search when no trading day turns up.
    for (int i = 1, d = ymd; i <= 400; ++i) {
        d = AddDaysYmd(d, 1);
        if (IsTradingDay(d))
            return d;
    }
    return 0;
}

int CMarket::PrevTradingDay(int ymd) const
{
    if (!IsValidYmd(ymd))
        return 0;
    const Calendar& c = *m_pCalendar;
    if (!c.tradingDays.empty() && ymd <= c.tradingDays.front())
        return 0;
    for (int i = 1, d = ymd; i <= 400; ++i) {
        d = AddDaysYmd(d, -1);
        if (IsTradingDay(d))
            return d;
    }
    return 0;
}

BOOL CMarket::GetTradingDayTimes(int ymd, CMarketIOCTimeInfo& Info, int iTradeTimeID) const
{
    if (!IsTradingDay(ymd))
        return FALSE;
    const Calendar& c = *m_pCalendar;
    std::vector<T_OpenCloseTime> spans;
    // Sessions come from one source: the special day if there is one, else the set stored under
    // iTradeTimeID, else the market's. A special day therefore overrides a product's own sessions
    // too.
    auto special = c.specialDays.find(ymd);
    auto own = iTradeTimeID >= 0 ? c.merchSessions.find(iTradeTimeID) : c.merchSessions.end();
    if (special != c.specialDays.end())
        spans = special->second;
    else if (own != c.merchSessions.end())
        spans = own->second;
    else
        spans = ToVector(m_MarketInfo.m_OpenCloseTimes);

    const bool half = std::binary_search(c.halfDays.begin(), c.halfDays.end(), ymd);
    const int64_t midnight = UtcMidnightOf(ymd);
    int prev = -1;  // looked up once, for night sessions
    bool night = false;
    std::vector<int64_t> times;
    for (const T_OpenCloseTime& s : spans) {
        if (s.m_iTimeOpen < 0) {
            // prev becomes 0 if there is no earlier trading day, so the search isn't repeated for
            // a second night session.
            if (prev < 0) {
                prev = PrevTradingDay(ymd);
                night = prev > 0;
                if (night && c.nightNeedsNoGap) {
                    // Weekend days don't count as a gap: Friday to Monday keeps the night session,
                    // while Tuesday to Thursday with Wednesday closed drops it.
                    for (int d = AddDaysYmd(prev, 1); d < ymd; d = AddDaysYmd(d, 1)) {
                        const int wd = WeekdayOfDays(DaysFromYmd(d));
                        if (wd != 0 && wd != 6) {
                            night = false;
                            break;
                        }
                    }
                }
            }
            if (!night)
                continue;
            // A negative open counts back from the midnight that ends the previous trading day,
            // not from the one before ymd. For Monday 20240108 an open of -180 is Friday 20240105,
            // 21:00 GMT.
            const int64_t base = UtcMidnightOf(prev) + kSecondsPerDay;
            times.push_back(base + int64_t(s.m_iTimeOpen) * 60);
            times.push_back(base + int64_t(s.m_iTimeClose) * 60);
        } else {
            // Offsets are GMT minutes, so the zone is added to get local time. With a zone of 480,
            // an open of 300 is 780, or 13:00, and is dropped on a half day.
            if (half && s.m_iTimeOpen + m_MarketInfo.m_iTimeZone >= 12 * 60)
                continue;
            times.push_back(midnight + int64_t(s.m_iTimeOpen) * 60);
            times.push_back(midnight + int64_t(s.m_iTimeClose) * 60);
        }
    }
    // Even a trading day can end up without sessions, for example if its only one is a dropped
    // night session. Info is not touched on any FALSE return.
    if (times.empty())
        return FALSE;

    Info.m_aOCTimes.RemoveAll();
    for (int64_t t : times)
        Info.m_aOCTimes.Add(CGmtTime(t));
    Info.m_TimeTradingDay = CGmtTime(midnight);
    // The first and last entries serve as the day's limits, so the spans must be listed in time
    // order.
    Info.m_TimeOpen = CGmtTime(times.front());
    Info.m_TimeClose = CGmtTime(times.back());
    Info.m_TimeInit = Info.m_TimeOpen - CGmtTimeSpan(int64_t(m_MarketInfo.m_iInitBeforeOpen) * 60);
    Info.m_TimeEnd = Info.m_TimeClose + CGmtTimeSpan(int64_t(m_MarketInfo.m_iEndAfterClose) * 60);
    return TRUE;
}

namespace {

int ProfileOf(const CMerchInfo& info)
{
    // -1 stands for "no sessions of its own" and makes GetTradingDayTimes use the market's.
    return info.m_iTradeTimeType >= 0 && info.m_iTradeTimeID >= 0 ? info.m_iTradeTimeID : -1;
}

}  // namespace

static BOOL RecentTradingDay(const CMarket& m, const CGmtTime& Time, CMarketIOCTimeInfo& Info, int profile)
{
    const int date = MarketDateOf(Time.GetTime());
    // A night session of the next trading day may have begun already.
    const int next = m.NextTradingDay(date);
    CMarketIOCTimeInfo tmp;
    if (next && m.GetTradingDayTimes(next, tmp, profile) && tmp.m_TimeInit <= Time) {
        Info = tmp;
        return TRUE;
    }
    // Before today's m_TimeInit the previous trading day still counts, so early on a Monday the
    // result is normally Friday. At most three days are tried.
    int day = m.IsTradingDay(date) ? date : m.PrevTradingDay(date);
    for (int tries = 0; day && tries < 3; ++tries) {
        if (m.GetTradingDayTimes(day, tmp, profile) && tmp.m_TimeInit <= Time) {
            Info = tmp;
            return TRUE;
        }
        day = m.PrevTradingDay(day);
    }
    return FALSE;
}

BOOL CMarket::GetRecentTradingDay(const CGmtTime& Time, CMarketIOCTimeInfo& Info, const CMerchInfo& MerchInfo, int) const
{
    return RecentTradingDay(*this, Time, Info, ProfileOf(MerchInfo));
}

BOOL CMarket::GetRecentTradingDay(const CGmtTime& Time, CMarketIOCTimeInfo& Info, const CMerch* pMerch, int) const
{
    return RecentTradingDay(*this, Time, Info, pMerch ? ProfileOf(pMerch->m_MerchInfo) : -1);
}

BOOL CMarket::GetRecentTradingDay(const CGmtTime& Time, CMarketIOCTimeInfo& Info) const
{
    return RecentTradingDay(*this, Time, Info, -1);
}

BOOL CMarket::GetSpecialTradingDayTime(const CGmtTime& Day, CMarketIOCTimeInfo& Info, const CMerchInfo& MerchInfo) const
{
    // Takes the date as given: unlike GetRecentTradingDay it does not step back, and returns FALSE
    // if that day has no trading.
    return GetTradingDayTimes(MarketDateOf(Day.GetTime()), Info, ProfileOf(MerchInfo));
}

BOOL CMarket::GetSpecialTradingDayTime(const CGmtTime& Day, CMarketIOCTimeInfo& Info, const CMerch* pMerch) const
{
    return GetTradingDayTimes(MarketDateOf(Day.GetTime()), Info, pMerch ? ProfileOf(pMerch->m_MerchInfo) : -1);
}

BOOL CMarket::GetSpecialTradingDayTime(const CGmtTime& Day, CMarketIOCTimeInfo& Info) const
{
    return GetTradingDayTimes(MarketDateOf(Day.GetTime()), Info, -1);
}

BOOL CMarket::IsInOpenCloseDuring(const CGmtTime& Time) const
{
    CMarketIOCTimeInfo info;
    if (!GetRecentTradingDay(Time, info))
        return FALSE;
    for (INT_PTR i = 0; i + 1 < info.m_aOCTimes.GetSize(); i += 2)
        if (info.m_aOCTimes[i] <= Time && Time <= info.m_aOCTimes[i + 1])
            return TRUE;
    return FALSE;
}

int CMarket::GetMarketOpenOrClose(const CGmtTime& Time, CGmtTime* pOpen, CGmtTime* pClose) const
{
    CMarketIOCTimeInfo info;
    if (!GetRecentTradingDay(Time, info))
        return 0;
    // Both times are filled in whenever a day is found, even if the result is 0 because Time is
    // outside the sessions. Without a day they are left as they were.
    if (pOpen)
        *pOpen = info.m_TimeOpen;
    if (pClose)
        *pClose = info.m_TimeClose;
    return info.IsInSession(Time) ? 1 : 0;
}
