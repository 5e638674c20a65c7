/*
 * Checks how a market maps a moment to a trading day and to that day's sessions. The fixture gives
 * a stock market and a futures market the same list of trading days around a holiday, and one
 * contract hours of its own. GetRecentTradingDay finds the day a moment belongs to, while
 * GetSpecialTradingDayTime answers for a given date and fails if it is not traded. Both fill a
 * CMarketIOCTimeInfo whose m_aOCTimes lists open and close times in pairs, in UTC.
 */
#include "quotemodel_test_util.h"

#include <gtest/gtest.h>

using namespace qmtest;

namespace {

// Takes a Beijing date and clock time and returns the UTC moment, so expected times can be written
// as they are read on the market's clock.
CGmtTime Bj(int ymd, int h, int m, int s = 0) { return GmtTimeFromMarketTime(ymd / 10000, ymd / 100 % 100, ymd % 100, h, m, s); }

class MarketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = mgr.AddBreed(0, L"上海");
        stock = mgr.AddMarket(*breed, StockMarketInfo());
        futures = mgr.AddMarket(*mgr.AddBreed(4, L"期货"), FuturesMarketInfo());
        // 2024-09-27 Fri, 09-30 Mon, National Day 10-01..10-07, 10-08 Tue.
        const std::vector<int> days = {20240926, 20240927, 20240930, 20241008, 20241009};
        stock->SetTradingDays(days);
        futures->SetTradingDays(days);
        // The weekend before 20240930 leaves the night session in place, but the holiday before
        // 20241008 removes it.
        futures->SetNightNeedsNoHolidayGap(true);
        gold = mgr.AddMerch(*futures, Info(L"au2412", L"沪金2412"));
        gold->m_MerchInfo.m_iTradeTimeType = 0;
        // 7 links the contract to the hours registered under the same number by SetMerchSessions
        // below.
        gold->m_MerchInfo.m_iTradeTimeID = 7;
        CArray<T_OpenCloseTime, const T_OpenCloseTime&> goldHours;  // night to 02:30
        // Session times are in minutes, and taking off 1440 moves them to the day before. The hour
        // 26:30 counts on past midnight, which keeps the close of 02:30 larger than the open of
        // 21:00.
        goldHours.Add(T_OpenCloseTime(Gmt(21, 0) - 1440, Gmt(26, 30) - 1440));
        goldHours.Add(T_OpenCloseTime(Gmt(9, 0), Gmt(10, 15)));
        futures->SetMerchSessions(7, goldHours);
    }

    CMerchManager mgr;
    CMarket* stock = nullptr;
    CMarket* futures = nullptr;
    CMerch* gold = nullptr;
};

}  // namespace

TEST_F(MarketTest, StockTradingDayTimes)
{
    CMarketIOCTimeInfo info;
    ASSERT_TRUE(stock->GetRecentTradingDay(Bj(20240927, 10, 0), info));
    EXPECT_EQ(info.m_TimeTradingDay, GmtTimeFromDate(20240927));
    EXPECT_EQ(info.m_TimeOpen, Bj(20240927, 9, 30));
    EXPECT_EQ(info.m_TimeClose, Bj(20240927, 15, 0));
    EXPECT_EQ(info.m_TimeInit, Bj(20240927, 8, 0));  // 90 minutes before the open
    EXPECT_EQ(info.m_TimeEnd, info.m_TimeClose);
    ASSERT_EQ(info.m_aOCTimes.GetSize(), 4);
    EXPECT_EQ(info.m_aOCTimes[1], Bj(20240927, 11, 30));
    EXPECT_EQ(info.m_aOCTimes[2], Bj(20240927, 13, 0));
    EXPECT_EQ(info.GetMaxTrendUnitCount(), 240);
    // Only trading minutes count: 120 from the morning and one since 13:00, with the lunch break
    // left out.
    EXPECT_EQ(info.GetTradeMinutesBefore(Bj(20240927, 13, 1)), 121);
}

TEST_F(MarketTest, RecentTradingDayAroundNightsWeekendsAndHolidays)
{
    struct Case {
        CGmtTime at;
        int expect;  // trading date, 0 none
    } cases[] = {
        {Bj(20240927, 7, 59), 20240926},  // before the day's data starts
        {Bj(20240927, 8, 0), 20240927},
        {Bj(20240927, 23, 0), 20240927},
        {Bj(20240928, 12, 0), 20240927},  // Saturday
        {Bj(20241003, 12, 0), 20240930},  // holiday
        {Bj(20241008, 9, 31), 20241008},
        {Bj(20240926, 0, 0), 0},          // before the first listed day
    };
    for (const Case& c : cases) {
        CMarketIOCTimeInfo info;
        const BOOL ok = stock->GetRecentTradingDay(c.at, info);
        EXPECT_EQ(ok != FALSE, c.expect != 0) << FormatMarketTime(c.at, L"%Y-%m-%d %H:%M").GetString();
        // The times are read only after success; before the first listed day there is no trading
        // day to report.
        if (ok) {
            EXPECT_EQ(GetGmtDate(info.m_TimeTradingDay), c.expect) << FormatMarketTime(c.at, L"%Y-%m-%d %H:%M").GetString();
        }
    }
    // Day-series bars are stamped 00:00 UTC (08:00 Beijing): inside their own trading day.
    CMarketIOCTimeInfo info;
    // 08:00 Beijing is exactly when the day's data starts, 90 minutes before 09:30. A later start
    // would push such a bar into the previous trading day.
    ASSERT_TRUE(stock->GetRecentTradingDay(GmtTimeFromDate(20240930), info));
    EXPECT_EQ(GetGmtDate(info.m_TimeTradingDay), 20240930);
}

TEST_F(MarketTest, FuturesNightSessionBelongsToTheNextTradingDay)
{
    CMarketIOCTimeInfo info;
    // Friday 21:30 is Monday's night session.
    ASSERT_TRUE(futures->GetRecentTradingDay(Bj(20240927, 21, 30), info));
    EXPECT_EQ(GetGmtDate(info.m_TimeTradingDay), 20240930);
    // Four sessions give eight times, the night being the first pair although it lies on an
    // earlier date.
    ASSERT_EQ(info.m_aOCTimes.GetSize(), 8);
    EXPECT_EQ(info.m_aOCTimes[0], Bj(20240927, 21, 0));
    EXPECT_EQ(info.m_aOCTimes[1], Bj(20240927, 23, 0));
    EXPECT_EQ(info.m_aOCTimes[2], Bj(20240930, 9, 0));
    EXPECT_EQ(info.GetMaxTrendUnitCount(), 120 + 75 + 60 + 90);
    EXPECT_TRUE(futures->IsInOpenCloseDuring(Bj(20240927, 22, 0)));
    EXPECT_FALSE(futures->IsInOpenCloseDuring(Bj(20240930, 10, 20)));  // morning break
    EXPECT_EQ(futures->GetMarketOpenOrClose(Bj(20240930, 13, 45)), 1);

    // After the National Day holiday the first day has no night session.
    ASSERT_TRUE(futures->GetSpecialTradingDayTime(GmtTimeFromDate(20241008), info));
    // The night pair is missing, so three sessions remain and the day opens at 09:00.
    ASSERT_EQ(info.m_aOCTimes.GetSize(), 6);
    EXPECT_EQ(info.m_TimeOpen, Bj(20241008, 9, 0));
    // ... and the evening before the holiday belongs to that day's sessions, not a new day.
    ASSERT_TRUE(futures->GetRecentTradingDay(Bj(20240930, 21, 30), info));
    EXPECT_EQ(GetGmtDate(info.m_TimeTradingDay), 20240930);
    EXPECT_FALSE(futures->IsInOpenCloseDuring(Bj(20240930, 21, 30)));

    // 20241003 is within the holiday and not in the list, so the exact lookup fails, whereas
    // GetRecentTradingDay would go back to an earlier day.
    EXPECT_FALSE(futures->GetSpecialTradingDayTime(GmtTimeFromDate(20241003), info));
}

TEST_F(MarketTest, MerchandiseWithItsOwnHours)
{
    CMarketIOCTimeInfo info;
    // The contract's night runs from Friday 21:00 to Saturday 02:30, so this moment is in session
    // and already counts as Monday.
    ASSERT_TRUE(futures->GetRecentTradingDay(Bj(20240928, 1, 0), info, gold));  // Saturday 01:00
    EXPECT_EQ(GetGmtDate(info.m_TimeTradingDay), 20240930);
    EXPECT_EQ(info.m_aOCTimes[1], Bj(20240928, 2, 30));
    EXPECT_TRUE(info.IsInSession(Bj(20240928, 1, 0)));

    CArray<CGmtTime, const CGmtTime&> oc;
    ASSERT_TRUE(gold->GetOCTime(Bj(20240930, 9, 10), oc));
    ASSERT_EQ(oc.GetSize(), 4);
    // Index 3 is the close of the second pair: night open, night close, day open, day close.
    EXPECT_EQ(oc[3], Bj(20240930, 10, 15));
    // Without its own hours the market's sessions apply.
    EXPECT_TRUE(futures->GetRecentTradingDay(Bj(20240928, 1, 0), info));
    // The market's own night ended on Friday at 23:00, so the same moment is outside its sessions.
    EXPECT_FALSE(info.IsInSession(Bj(20240928, 1, 0)));
}

TEST_F(MarketTest, HalfDaysSpecialDaysAndDefaultWeekdays)
{
    CMarketIOCTimeInfo info;
    stock->SetHalfDays({20240930});
    ASSERT_TRUE(stock->GetSpecialTradingDayTime(GmtTimeFromDate(20240930), info));
    // A half day keeps just the morning pair, so the close moves to 11:30.
    ASSERT_EQ(info.m_aOCTimes.GetSize(), 2);
    EXPECT_EQ(info.m_TimeClose, Bj(20240930, 11, 30));

    CArray<T_OpenCloseTime, const T_OpenCloseTime&> shortDay;
    shortDay.Add(T_OpenCloseTime(Gmt(10, 0), Gmt(11, 0)));
    stock->SetSpecialDay(20240927, shortDay);
    // The moment is after that day's close; the lookup goes by its date and still finds 20240927,
    // now with the replaced hours.
    ASSERT_TRUE(stock->GetSpecialTradingDayTime(Bj(20240927, 20, 0), info));
    EXPECT_EQ(info.m_TimeOpen, Bj(20240927, 10, 0));
    // An empty list of sessions turns the day into one without trading, so stepping back from
    // 20240930 skips it and lands on 20240926.
    stock->SetSpecialDay(20240927, CArray<T_OpenCloseTime, const T_OpenCloseTime&>());
    EXPECT_FALSE(stock->IsTradingDay(20240927));
    EXPECT_EQ(stock->PrevTradingDay(20240930), 20240926);

    // A market without a list trades Monday to Friday.
    CMerchManager m2;
    CMarket* plain = m2.AddMarket(*m2.AddBreed(2, L"香港"), StockMarketInfo(2002));
    // Tuesday 1 October counts as a trading day here, since without a list there are no holidays
    // and only weekends are left out.
    EXPECT_TRUE(plain->IsTradingDay(20241001));
    EXPECT_FALSE(plain->IsTradingDay(20241005));
    EXPECT_EQ(plain->NextTradingDay(20241004), 20241007);
    // Sunday noon goes back over Saturday to Friday 20241004.
    ASSERT_TRUE(plain->GetRecentTradingDay(Bj(20241006, 12, 0), info));
    EXPECT_EQ(GetGmtDate(info.m_TimeTradingDay), 20241004);
}
