/*
 * Answers trade date questions by choosing the Hong Kong or the China calendar for a market id and
 * passing the yyyymmdd date on to it. IsHongKong makes that choice for every query, so a new
 * market list affects all later answers.
 */
#include "centerhub/TradeCalendar.h"

#include <marketsim/calendar.h>

#include <algorithm>

namespace {
const marketsim::TradingCalendar& CalendarOf(bool hk)
{
    return marketsim::TradingCalendar::Get(hk ? marketsim::CalendarId::HongKong : marketsim::CalendarId::China);
}
}  // namespace

CTradeCalendar* CTradeCalendar::ins()
{
    static CTradeCalendar s;
    return &s;
}

void CTradeCalendar::SetHongKongMarkets(const std::vector<int>& aMarketIds)
{
    m_aHongKongMarkets = aMarketIds;
}

bool CTradeCalendar::IsHongKong(int iMarketId) const
{
    // A list that is set replaces the number range completely: with {5}, market 2100 is not Hong
    // Kong. Without one, 2999 is and 3000 is not.
    if (!m_aHongKongMarkets.empty())
        return std::find(m_aHongKongMarkets.begin(), m_aHongKongMarkets.end(), iMarketId) != m_aHongKongMarkets.end();
    return iMarketId >= 2000 && iMarketId < 3000;
}

bool CTradeCalendar::IsInTradeDay(int iMarketId, const CGmtTime& Day) const
{
    return IsTradeDate(iMarketId, GetMarketDate(Day));
}

bool CTradeCalendar::IsTradeDate(int iMarketId, int yyyymmdd) const
{
    return CalendarOf(IsHongKong(iMarketId)).IsTradingDay(yyyymmdd);
}

int CTradeCalendar::NextTradeDate(int iMarketId, int yyyymmdd) const
{
    return CalendarOf(IsHongKong(iMarketId)).Next(yyyymmdd);
}

int CTradeCalendar::PrevTradeDate(int iMarketId, int yyyymmdd) const
{
    return CalendarOf(IsHongKong(iMarketId)).Prev(yyyymmdd);
}

void CTradeCalendar::GetTradeDates(int iMarketId, int iFrom, int iTo, std::vector<int>& aDates) const
{
    aDates.clear();
    const auto& cal = CalendarOf(IsHongKong(iMarketId));
    // Both ends are included. A zero date from the calendar ends the loop.
    for (int d = cal.OnOrAfter(iFrom); d && d <= iTo; d = cal.Next(d))
        aDates.push_back(d);
}
