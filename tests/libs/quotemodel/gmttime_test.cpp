/*
 * Checks the conversion between UTC times and the market's clock, eight hours ahead, with dates
 * held as yyyymmdd numbers. Invalid dates and the ordering of millisecond times are covered too.
 */
#include "quotemodel/GmtTime.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(MarketTime, ConvertsBetweenUtcAndTheMarketZone)
{
    const CGmtTime t(2024, 3, 18, 17, 30, 5);  // Monday 17:30 UTC = Tuesday 01:30 in Beijing
    EXPECT_EQ(GetGmtDate(t), 20240318);
    EXPECT_EQ(GetMarketDate(t), 20240319);
    tm m{};
    ASSERT_NE(GetMarketTm(t, &m), nullptr);
    EXPECT_EQ(m.tm_hour, 1);
    EXPECT_EQ(m.tm_mday, 19);
    EXPECT_EQ(m.tm_wday, 2);  // Tuesday
    EXPECT_EQ(GmtTimeFromMarketTime(2024, 3, 19, 1, 30, 5), t);
    EXPECT_EQ(FormatMarketTime(t, L"%Y-%m-%d %H:%M:%S"), CString(L"2024-03-19 01:30:05"));
    EXPECT_EQ(t.Format(L"%Y-%m-%d %H:%M:%S"), CString(L"2024-03-18 17:30:05"));

    // Just before and at market midnight.
    EXPECT_EQ(GetMarketDate(GmtTimeFromMarketTime(2024, 3, 19, 23, 59, 59)), 20240319);
    EXPECT_EQ(GetMarketDate(GmtTimeFromMarketTime(2024, 3, 20, 0, 0, 0)), 20240320);
    // 07:59:59 in Beijing is 23:59:59 UTC of the day before, the last second at which the two
    // dates differ.
    EXPECT_EQ(GetGmtDate(GmtTimeFromMarketTime(2024, 3, 20, 7, 59, 59)), 20240319);
}

TEST(MarketTime, DatesAndInvalidDates)
{
    EXPECT_EQ(GmtTimeFromDate(20240229), CGmtTime(2024, 2, 29, 0, 0, 0));
    EXPECT_EQ(GmtTimeFromDate(20000101).GetTime(), 946684800);
    EXPECT_EQ(GmtTimeFromDate(20230229).GetTime(), 0);  // no such date
    // Seven digits split into year 202, month 40 and day 13, which is no date, so the result is
    // time 0.
    EXPECT_EQ(GmtTimeFromDate(2024013).GetTime(), 0);
    // One second before the epoch must round down to the previous day, not towards zero.
    EXPECT_EQ(GetGmtDate(CGmtTime(int64_t(-1))), 19691231);
    // A day-series bar stamped 00:00 UTC has the same date in both zones.
    EXPECT_EQ(GetMarketDate(GmtTimeFromDate(20241008)), 20241008);
}

TEST(MarketTime, MillisecondTimesOrderAndCompare)
{
    const CGmtTime a(2024, 1, 1, 0, 0, 0);
    // Seconds must decide before milliseconds, or 999 would sort after 0.
    const CMsTime early(a, 999), late(a + CGmtTimeSpan(1), 0);
    EXPECT_LT(early, late);
    EXPECT_EQ(CMsTime(a, 5).GetTotalMs(), a.GetTime() * 1000 + 5);
    EXPECT_EQ(CMsTime(a), CMsTime(a, 0));
}
