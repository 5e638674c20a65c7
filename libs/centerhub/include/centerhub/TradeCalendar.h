// Trading days of the markets (the embedded market's calendars: China and Hong Kong,
// holidays included). Any thread once the center manager has loaded the market.
#pragma once

#include "quotemodel/GmtTime.h"
#include "wintypes.h"

#include <vector>

class CTradeCalendar {
public:
    static CTradeCalendar* ins();
    static CTradeCalendar* Instance() { return ins(); }

    // Whether the market-zone date of Day is a trading day of the market (unknown markets
    // follow the China calendar).
    bool IsInTradeDay(int iMarketId, const CGmtTime& Day) const;
    bool IsTradeDate(int iMarketId, int yyyymmdd) const;
    // The first trading date after / last before a date (YYYYMMDD), 0 when none.
    int NextTradeDate(int iMarketId, int yyyymmdd) const;
    int PrevTradeDate(int iMarketId, int yyyymmdd) const;
    // Trading dates between two dates, both included.
    void GetTradeDates(int iMarketId, int iFrom, int iTo, std::vector<int>& aDates) const;

    // Hong Kong markets use the Hong Kong calendar (set by the center manager).
    void SetHongKongMarkets(const std::vector<int>& aMarketIds);

private:
    CTradeCalendar() = default;
    bool IsHongKong(int iMarketId) const;
    std::vector<int> m_aHongKongMarkets;
};
