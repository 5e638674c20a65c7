/*
 * Merges bars into longer cycles and compares the result with figures worked out from the source
 * bars. Minute cycles go through CombinMinuteN, which needs a merchandise because bars are counted
 * in trading minutes of its market's sessions; the fixture supplies a stock and a futures contract
 * for that. Week, month and day merges work on dates alone and use plain tests. AddDay generates
 * the minutes of a trading day and ExpectGroup recomputes what a run of them must give, so both
 * depend on the formula in MinuteBar.
 */
#include "quotemodel_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace qmtest;

namespace {

// Splits the date number, so 20240927 becomes 2024, 9 and 27, and converts the Beijing clock time
// to UTC: 09:30 is stored as 01:30 UTC.
CGmtTime Bj(int ymd, int h, int m) { return GmtTimeFromMarketTime(ymd / 10000, ymd / 100 % 100, ymd % 100, h, m, 0); }

// Minute k of a day: open 10 + k/100, high +0.05, low -0.03, close +0.01, volume 100 + k.
CKLine MinuteBar(const CGmtTime& t, int k)
{
    // Prices rise with k, so the open and low of a merged group must come from its first minute
    // and the high and close from its last. Minute 0 has open 10.00, high 10.05, low 9.97, close
    // 10.01 and volume 100. ExpectGroup repeats these offsets and must change with them.
    const float o = 10.f + float(k) / 100.f;
    return Bar(t, o, o + 0.05f, o - 0.03f, o + 0.01f, float(100 + k), float(100 + k) * 10.f);
}

// The 1-minute bars of every session minute of a trading day.
void AddDay(const CMarket& market, int ymd, CKLineArray& out, const CMerchInfo& info = CMerchInfo())
{
    CMarketIOCTimeInfo day;
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on with out
    // unchanged.
    ASSERT_TRUE(market.GetSpecialTradingDayTime(GmtTimeFromDate(ymd), day, info));
    int k = 0;
    // m_aOCTimes is a flat list of open and close times in pairs. The close is excluded, so the
    // morning ends with the 11:29 bar, while k runs on across the break and 13:00 is minute 120.
    for (INT_PTR i = 0; i + 1 < day.m_aOCTimes.GetSize(); i += 2)
        for (CGmtTime t = day.m_aOCTimes[i]; t < day.m_aOCTimes[i + 1]; t += CGmtTimeSpan(60))
            out.Add(MinuteBar(t, k++));
}

// What merging minutes [first, first + count) of a day must give.
void ExpectGroup(const CKLine& bar, int first, int count, const CGmtTime& time)
{
    SCOPED_TRACE(FormatMarketTime(time, L"%m-%d %H:%M").GetString());
    EXPECT_EQ(bar.m_TimeCurrent, time);
    // The group is a closed range from first to last; first 0 with count 5 covers minutes 0 to 4
    // and has volume 100 + 101 + 102 + 103 + 104 = 510.
    const int last = first + count - 1;
    EXPECT_FLOAT_EQ(bar.m_fPriceOpen, 10.f + float(first) / 100.f);
    EXPECT_FLOAT_EQ(bar.m_fPriceClose, 10.f + float(last) / 100.f + 0.01f);
    EXPECT_FLOAT_EQ(bar.m_fPriceHigh, 10.f + float(last) / 100.f + 0.05f);
    EXPECT_FLOAT_EQ(bar.m_fPriceLow, 10.f + float(first) / 100.f - 0.03f);
    float volume = 0;
    for (int k = first; k <= last; ++k)
        volume += float(100 + k);
    EXPECT_FLOAT_EQ(bar.m_fVolume, volume);
    EXPECT_FLOAT_EQ(bar.m_fAmount, volume * 10.f);
}

class MergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stock = mgr.AddMarket(*mgr.AddBreed(0, L"上海"), StockMarketInfo());
        futures = mgr.AddMarket(*mgr.AddBreed(4, L"期货"), FuturesMarketInfo());
        // The gap from 20240930 to 20241008 is the National Day holiday. Times are looked up for
        // listed days, so a test that needs another date must add it here.
        const std::vector<int> days = {20240926, 20240927, 20240930, 20241008};
        stock->SetTradingDays(days);
        futures->SetTradingDays(days);
        // Monday 20240930 follows Friday over a plain weekend, so it still has its night session,
        // starting on Friday at 21:00.
        futures->SetNightNeedsNoHolidayGap(true);
        share = mgr.AddMerch(*stock, Info(L"600000", L"浦发银行"));
        rebar = mgr.AddMerch(*futures, Info(L"rb2501", L"螺纹2501"));
    }

    // The pointers below are obtained from mgr, and the fixture does not delete them.
    CMerchManager mgr;
    CMarket* stock = nullptr;
    CMarket* futures = nullptr;
    CMerch* share = nullptr;
    CMerch* rebar = nullptr;
};

}  // namespace

TEST_F(MergeTest, MinuteCyclesOfAStockDay)
{
    CKLineArray src, dst;
    AddDay(*stock, 20240927, src);
    ASSERT_EQ(src.GetSize(), 240);

    struct Case {
        int n;
        int bars;
    } cases[] = {{1, 240}, {5, 48}, {15, 16}, {30, 8}, {60, 4}, {120, 2}, {240, 1}, {7, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // dst is reused from case to case; the exact size checked next shows that bars of the
        // previous merge are gone.
        ASSERT_TRUE(CMerchKLineNode::CombinMinuteN(share, c.n, src, dst));
        ASSERT_EQ(dst.GetSize(), c.bars);
        ExpectGroup(dst[0], 0, std::min(c.n, 240), Bj(20240927, 9, 30));
        // A last group may be short. With 7 minutes, 34 full bars cover 238 minutes, so bar 35
        // starts at minute 238 and holds 2. The bar's own time is passed below, so that call
        // checks the prices and amounts.
        const int lastFirst = (c.bars - 1) * c.n;
        ExpectGroup(dst[c.bars - 1], lastFirst, 240 - lastFirst, dst[c.bars - 1].m_TimeCurrent);
    }

    // 60 minutes: 09:30, 10:30, 13:00, 14:00.
    ASSERT_TRUE(CMerchKLineNode::CombinMinuteN(share, 60, src, dst));
    EXPECT_EQ(dst[1].m_TimeCurrent, Bj(20240927, 10, 30));
    ExpectGroup(dst[2], 120, 60, Bj(20240927, 13, 0));
    // 120 minutes: the morning and the afternoon.
    ASSERT_TRUE(CMerchKLineNode::CombinMinuteN(share, 120, src, dst));
    ExpectGroup(dst[1], 120, 120, Bj(20240927, 13, 0));
    // 7 minutes: bar 17 spans the lunch break (11:29 and 13:00-13:05).
    ASSERT_TRUE(CMerchKLineNode::CombinMinuteN(share, 7, src, dst));
    // Bar 17 starts at minute 17 * 7 = 119, which is 11:29, and takes six more minutes after
    // lunch; bar 18 therefore starts at minute 126, or 13:06.
    ExpectGroup(dst[17], 119, 7, Bj(20240927, 11, 29));
    ExpectGroup(dst[18], 126, 7, Bj(20240927, 13, 6));
}

TEST_F(MergeTest, DaysAreNeverMergedTogetherAndOddBarsFindTheirMinute)
{
    CKLineArray src, dst;
    // The opening-auction bar stamped 09:25 joins the first bar; a bar stamped in the lunch
    // break joins the last bar of the morning; one stamped 15:00 the last bar of the day.
    src.Add(Bar(Bj(20240926, 9, 25), 9.f, 9.f, 9.f, 9.f, 50));
    src.Add(Bar(Bj(20240926, 9, 30), 9.1f, 9.2f, 9.05f, 9.15f, 10));
    src.Add(Bar(Bj(20240926, 11, 29), 9.2f, 9.2f, 9.2f, 9.2f, 1));
    src.Add(Bar(Bj(20240926, 11, 30), 9.3f, 9.3f, 9.3f, 9.3f, 2));
    src.Add(Bar(Bj(20240926, 14, 59), 9.4f, 9.4f, 9.4f, 9.4f, 3));
    src.Add(Bar(Bj(20240926, 15, 0), 9.5f, 9.5f, 9.5f, 9.5f, 4));
    src.Add(Bar(Bj(20240927, 9, 30), 8.f, 8.f, 8.f, 8.f, 5));
    ASSERT_TRUE(CMerchKLineNode::CombinMinuteN(share, 30, src, dst));
    // Slots without source bars produce nothing: seven bars give 09:30, 11:00 and 14:30 of the
    // first day and 09:30 of the next.
    ASSERT_EQ(dst.GetSize(), 4);
    EXPECT_EQ(dst[0].m_TimeCurrent, Bj(20240926, 9, 30));
    // The auction bar supplies the open of 9.0 and its volume, 50 + 10, but the merged bar keeps
    // the session's start as its time, not 09:25.
    EXPECT_FLOAT_EQ(dst[0].m_fPriceOpen, 9.f);
    EXPECT_FLOAT_EQ(dst[0].m_fVolume, 60);
    EXPECT_EQ(dst[1].m_TimeCurrent, Bj(20240926, 11, 0));
    EXPECT_FLOAT_EQ(dst[1].m_fVolume, 3);
    // The close of 9.3 comes from the bar stamped 11:30, which is outside the session but still
    // the later of the two.
    EXPECT_FLOAT_EQ(dst[1].m_fPriceClose, 9.3f);
    EXPECT_EQ(dst[2].m_TimeCurrent, Bj(20240926, 14, 30));
    EXPECT_FLOAT_EQ(dst[2].m_fVolume, 7);
    EXPECT_EQ(dst[3].m_TimeCurrent, Bj(20240927, 9, 30));

    // A missing merchandise and a cycle of zero minutes are both reported by a false result.
    EXPECT_FALSE(CMerchKLineNode::CombinMinuteN(nullptr, 5, src, dst));
    EXPECT_FALSE(CMerchKLineNode::CombinMinuteN(share, 0, src, dst));
}

TEST_F(MergeTest, FuturesNightSessionAndShortBreak)
{
    CKLineArray src, dst;
    AddDay(*futures, 20240930, src);  // night of Friday 09-27, then Monday
    // Night 21:00 to 23:00, then 09:00 to 10:15, 10:30 to 11:30 and 13:30 to 15:00, 345 minutes in
    // all. That makes 23 bars of 15 minutes, or five full bars of 60 and one of 45.
    ASSERT_EQ(src.GetSize(), 120 + 75 + 60 + 90);
    EXPECT_EQ(src[0].m_TimeCurrent, Bj(20240927, 21, 0));

    ASSERT_TRUE(CMerchKLineNode::CombinMinuteN(rebar, 15, src, dst));
    ASSERT_EQ(dst.GetSize(), 23);
    ExpectGroup(dst[0], 0, 15, Bj(20240927, 21, 0));
    // The night fills bars 0 to 7 exactly, so bar 8 opens the day session at minute 120.
    ExpectGroup(dst[8], 120, 15, Bj(20240930, 9, 0));
    ExpectGroup(dst[12], 180, 15, Bj(20240930, 10, 0));
    ExpectGroup(dst[13], 195, 15, Bj(20240930, 10, 30));  // after the 10:15-10:30 break

    ASSERT_TRUE(CMerchKLineNode::CombinMinuteN(rebar, 60, src, dst));
    ASSERT_EQ(dst.GetSize(), 6);
    ExpectGroup(dst[3], 180, 60, Bj(20240930, 10, 0));  // 10:00-10:15 and 10:30-11:15
    // The three sessions before the afternoon hold 255 minutes, so minute 300 is 45 minutes after
    // 13:30.
    ExpectGroup(dst[5], 300, 45, Bj(20240930, 14, 15));
}

TEST_F(MergeTest, HourBarsMergeInto180And240Minutes)
{
    CKLineArray minutes, hours, dst;
    AddDay(*stock, 20240927, minutes);
    ASSERT_TRUE(CMerchKLineNode::CombinMinuteN(share, 60, minutes, hours));
    // The source may be longer than a minute. The hour bars start at minutes 0, 60, 120 and 180;
    // the first three fill the 180-minute bar and the fourth, at 14:00, is left as a short one.
    ASSERT_TRUE(CMerchKLineNode::CombinMinuteN(share, 180, hours, dst));
    ASSERT_EQ(dst.GetSize(), 2);
    ExpectGroup(dst[0], 0, 180, Bj(20240927, 9, 30));
    ExpectGroup(dst[1], 180, 60, Bj(20240927, 14, 0));
    ASSERT_TRUE(CMerchKLineNode::CombinMinuteN(share, 240, hours, dst));
    ASSERT_EQ(dst.GetSize(), 1);
    ExpectGroup(dst[0], 0, 240, Bj(20240927, 9, 30));
}

TEST_F(MergeTest, BarTimeOfAMinuteCycle)
{
    CGmtTime begin, last;
    // 11:10 is trading minute 100, which falls in the group 90 to 119. The second time returned is
    // the start of the last minute, 11:29, not the end of the bar at 11:30.
    ASSERT_TRUE(CMerchKLineNode::GetKLineTimeByMinute(share, Bj(20240927, 11, 10), 30, begin, last));
    EXPECT_EQ(begin, Bj(20240927, 11, 0));
    EXPECT_EQ(last, Bj(20240927, 11, 29));
    // The minutes on either side of lunch, 119 and 120, both belong to bar 17, so a time within
    // the break has one clear answer.
    ASSERT_TRUE(CMerchKLineNode::GetKLineTimeByMinute(share, Bj(20240927, 12, 0), 7, begin, last));  // lunch
    EXPECT_EQ(begin, Bj(20240927, 11, 29));
    EXPECT_EQ(last, Bj(20240927, 13, 5));
    // 14:50 is minute 230, in the second group of 120.
    ASSERT_TRUE(CMerchKLineNode::GetKLineTimeByMinute(share, Bj(20240927, 14, 50), 120, begin, last));
    EXPECT_EQ(begin, Bj(20240927, 13, 0));
    EXPECT_EQ(last, Bj(20240927, 14, 59));
}

TEST(DayMerge, NaturalWeeksMonthsQuartersYearsAndNDays)
{
    // Weeks: 2019-12-30 (Mon) .. 2020-01-03 (Fri) is one week across the new year;
    // 2024-09-30 (Mon) stands alone before the National Day holiday.
    CKLineArray src, dst;
    const int days[] = {20191227, 20191230, 20191231, 20200102, 20200103, 20200106,
                        20240927, 20240930, 20241008, 20241011};
    // Closes run from 11 to 20 in date order and each volume is 1000, so a price names its day, 12
    // being 20191230, and a volume counts the bars merged.
    float close = 10.f;
    for (int d : days)
        src.Add(DayBar(d, close += 1.f, 1000));

    ASSERT_TRUE(CMerchKLineNode::CombinWeek(src, dst));
    ASSERT_EQ(dst.GetSize(), 6);
    // A merged bar carries the date of its last source bar, not the calendar end of the week:
    // Monday 20200106 stands for its week alone.
    const int weekEnds[] = {20191227, 20200103, 20200106, 20240927, 20240930, 20241011};
    const float weekVolumes[] = {1000, 4000, 1000, 1000, 1000, 2000};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dst[i].m_TimeCurrent, GmtTimeFromDate(weekEnds[i])) << i;
        EXPECT_FLOAT_EQ(dst[i].m_fVolume, weekVolumes[i]) << i;
    }
    EXPECT_FLOAT_EQ(dst[1].m_fPriceOpen, 12.f);   // 12-30
    EXPECT_FLOAT_EQ(dst[1].m_fPriceClose, 15.f);  // 01-03

    ASSERT_TRUE(CMerchKLineNode::CombinMonthN(src, 1, dst));
    ASSERT_EQ(dst.GetSize(), 4);  // 2019-12, 2020-01, 2024-09, 2024-10
    EXPECT_EQ(dst[0].m_TimeCurrent, GmtTimeFromDate(20191231));
    EXPECT_FLOAT_EQ(dst[0].m_fVolume, 3000);
    EXPECT_EQ(dst[3].m_TimeCurrent, GmtTimeFromDate(20241011));

    // Quarters follow the calendar, not runs of three months found in the data; otherwise 2019-12
    // and 2020-01 would fall together.
    ASSERT_TRUE(CMerchKLineNode::CombinMonthN(src, 3, dst));
    ASSERT_EQ(dst.GetSize(), 4);  // 2019Q4, 2020Q1, 2024Q3, 2024Q4
    EXPECT_EQ(dst[2].m_TimeCurrent, GmtTimeFromDate(20240930));

    ASSERT_TRUE(CMerchKLineNode::CombinMonthN(src, 12, dst));
    ASSERT_EQ(dst.GetSize(), 3);
    EXPECT_FLOAT_EQ(dst[0].m_fPriceHigh, 13.f);
    EXPECT_FLOAT_EQ(dst[2].m_fVolume, 4000);

    // Groups here are counted in bars, whatever dates lie between them. The first four end at
    // 20200102, and the two left over form the newest bar.
    ASSERT_TRUE(CMerchKLineNode::CombinDayN(src, 4, dst));
    ASSERT_EQ(dst.GetSize(), 3);  // 4 + 4 + 2, counted from the oldest bar
    EXPECT_EQ(dst[0].m_TimeCurrent, GmtTimeFromDate(20200102));
    EXPECT_EQ(dst[2].m_TimeCurrent, GmtTimeFromDate(20241011));
    EXPECT_FLOAT_EQ(dst[2].m_fVolume, 2000);

    EXPECT_FALSE(CMerchKLineNode::CombinDayN(src, 0, dst));
    CKLineArray empty;
    // An empty source is not an error: the call succeeds and leaves dst empty.
    EXPECT_TRUE(CMerchKLineNode::CombinWeek(empty, dst));
    EXPECT_EQ(dst.GetSize(), 0);
}

TEST(DayMerge, AverageIsVolumeWeightedAndExtrasComeFromTheLastBar)
{
    CKLineArray src, dst;
    CKLine a = DayBar(20240923, 10.f, 100), b = DayBar(20240924, 20.f, 300);
    a.m_fPriceAvg = 10.f;
    b.m_fPriceAvg = 20.f;
    a.m_fHold = 5;
    b.m_fHold = 7;
    b.m_usRiseMerchCount = 11;
    src.Add(a);
    src.Add(b);
    ASSERT_TRUE(CMerchKLineNode::CombinWeek(src, dst));
    ASSERT_EQ(dst.GetSize(), 1);
    // (10 * 100 + 20 * 300) / 400 = 17.5, where a plain mean would give 15.
    EXPECT_FLOAT_EQ(dst[0].m_fPriceAvg, 17.5f);
    // The hold is taken from the later bar and not added up, which would give 12.
    EXPECT_FLOAT_EQ(dst[0].m_fHold, 7);
    EXPECT_EQ(dst[0].m_usRiseMerchCount, 11);
}
