// Several days and the time-period display: the day count's limits, the fall-back from the
// call-auction chart, the running session across lunch and after the close.
#include "ioview/trend/IoViewTrend.h"
#include "trend_test_support.h"
#include "ioview/trend/tick_test_support.h"
#include "quotemodel/MerchKLineNode.h"

#include <gtest/gtest.h>

namespace {

using ticktest::At;
using ticktest::MakeDay;

class CMultiDayTrend : public CIoViewTrend {};

TEST(TrendMultiDay, DayCountLimitsAndTimePeriodOff)
{
    struct Case {
        int days;
        int expect;
    };
    const Case cases[] = {{0, 3}, {21, 3}, {-1, 3}, {20, 20}, {1, 1}, {10, 10}};
    for (const Case& c : cases) {
        CMultiDayTrend v;
        v.SetTrendMultiDay(3, 1, 0);
        v.m_bTimePeriod = TRUE;
        v.SetTrendMultiDay(c.days, 1, 0);
        EXPECT_EQ(v.GetTrendMultiDay(), c.expect) << c.days;
        EXPECT_EQ(v.m_bTimePeriod, c.expect == c.days ? FALSE : TRUE) << c.days;
    }
}

TEST(TrendMultiDay, MoreDaysLeaveTheCallAuctionChart)
{
    CMultiDayTrend v;
    trendtest::SetTrendButtons(v, {6, 0, 2}, 0);
    v.SetTrendMultiDay(1, 1, 0);
    EXPECT_EQ(v.m_iCurTrendBtn, 0);
    v.SetTrendMultiDay(5, 1, 0);
    EXPECT_EQ(v.m_iCurTrendBtn, 1) << "the second button";
    EXPECT_EQ(v.GetTrendMultiDay(), 5);
}

TEST(TrendMultiDay, FewerDaysWithoutResetCutTheListToTheNewest)
{
    CMultiDayTrend v;
    const int days[] = {20240603, 20240531, 20240530, 20240529};
    for (int d : days)
        v.m_aTrendMultiDayIOCTimes.Add(MakeDay(d, {{930, 1130}, {1300, 1500}}));
    v.SetTrendMultiDay(2, 0, 0);
    ASSERT_EQ(v.m_aTrendMultiDayIOCTimes.GetSize(), 2);
    EXPECT_EQ(v.m_aTrendMultiDayIOCTimes[1].m_TimeTradingDay, GmtTimeFromDate(20240531));
    v.SetTrendMultiDay(4, 1, 0);
    EXPECT_EQ(v.m_aTrendMultiDayIOCTimes.GetSize(), 0);  // no main record with a trading day
}

TEST(TrendMultiDay, RunningSessionAcrossLunchAndAfterClose)
{
    const int d = 20240603;
    const CMarketIOCTimeInfo day = MakeDay(d, {{930, 1130}, {1300, 1500}});
    struct Case {
        int now;
        bool found;
        int open, close;          // the session's own times
        int spanOpen, spanClose;  // the shown range
    };
    const Case cases[] = {
        {800, true, 930, 1130, 930, 1300},    // before the open: the morning (its data starts at 08:00)
        {700, false, 0, 0, 0, 0},             // before the day's data starts
        {1000, true, 930, 1130, 930, 1300},
        {1200, true, 930, 1130, 930, 1300},   // lunch: still the morning
        {1300, true, 1300, 1500, 1300, 1500},
        {1600, true, 1300, 1500, 1300, 1500}, // after the close: the last session
    };
    for (const Case& c : cases) {
        CGmtTime o, cl;
        const BOOL found = CIoViewTrend::SessionAt(day, At(d, c.now), o, cl);
        EXPECT_EQ(bool(found), c.found) << c.now;
        if (!c.found)
            continue;
        EXPECT_EQ(o, At(d, c.open)) << c.now;
        EXPECT_EQ(cl, At(d, c.close)) << c.now;
        CGmtTime s, e;
        // The shown range starts the first span at the open: 08:00 falls outside it.
        const BOOL shown = CIoViewTrend::ShowRangeAt(day, At(d, c.now), s, e);
        if (c.now < 930) {
            EXPECT_FALSE(shown) << c.now;
            continue;
        }
        ASSERT_TRUE(shown) << c.now;
        EXPECT_EQ(s, At(d, c.spanOpen)) << c.now;
        EXPECT_EQ(e, At(d, c.spanClose)) << c.now;
    }
}

TEST(TrendMultiDay, TimePeriodNeedsAMainMerchandise)
{
    CMultiDayTrend v;
    v.SetTrendMultiDay(3, 1, 0);
    v.SetTimePeriod(TRUE);
    EXPECT_FALSE(v.m_bTimePeriod);
    EXPECT_EQ(v.GetTrendMultiDay(), 3);
}

class MultiDayTrendView : public ticktest::TickViewTest {};

TEST_F(MultiDayTrendView, TimePeriodShowsOneDayAndTheTitleNamesTheSession)
{
    CMultiDayTrend trend;
    ASSERT_TRUE(trend.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 2));
    trend.SetCenterManager(center);
    platform::test::Pump();
    trend.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
    auto* pData = new T_MerchNodeUserData(merch, true);
    pData->m_TrendTradingDayInfo.Set(merch, MakeDay(ticktest::kToday, {{930, 1130}, {1300, 1500}}));
    trend.m_MerchParamArray.Add(pData);
    trend.SetTrendMultiDay(5, 1, 0);
    trend.SetTimePeriod(TRUE);
    EXPECT_TRUE(trend.m_bTimePeriod);
    EXPECT_EQ(trend.GetTrendMultiDay(), 1);
    CGmtTime o, c;
    ASSERT_TRUE(trend.GetCurSessionTime(o, c));  // the clock stands at 14:00
    EXPECT_EQ(o, At(ticktest::kToday, 1300));
    EXPECT_EQ(c, At(ticktest::kToday, 1500));
    trend.SetTimePeriod(FALSE);
    EXPECT_FALSE(trend.GetCurSessionTime(o, c));
    ticktest::DropTestRecord(trend, pData);
    trend.DestroyWindow();
    trend.SetCenterManager(nullptr);
}

}  // namespace

namespace {

TEST_F(MultiDayTrendView, OlderDaysFollowTheDayBars)
{
    CMultiDayTrend trend;
    ASSERT_TRUE(trend.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent, 2));
    trend.SetCenterManager(center);
    platform::test::Pump();
    trend.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
    auto* pData = new T_MerchNodeUserData(merch, true);
    CMarketIOCTimeInfo today;
    ASSERT_TRUE(merch->m_Market.GetSpecialTradingDayTime(At(ticktest::kToday, 1000), today, merch));
    pData->m_TrendTradingDayInfo.Set(merch, today);
    trend.m_MerchParamArray.Add(pData);
    trend.SetTrendMultiDay(3, 1, 0);

    // No day bars yet: only the current day is held.
    trend.RequestTrendKLine(pData);
    if (!merch->FindMerchKLineNode(EKTBDay)) {
        EXPECT_EQ(trend.m_aTrendMultiDayIOCTimes.GetSize(), 1);
    }

    trend.RequestCmpMerchData(merch);  // its day bars among the requests
    ASSERT_TRUE(Settle([&] {
        CMerchKLineNode* p = merch->FindMerchKLineNode(EKTBDay);
        return p && p->m_KLines.GetSize() >= 3;
    }));
    trend.RequestMoreTrendDays();
    ASSERT_EQ(trend.m_aTrendMultiDayIOCTimes.GetSize(), 3);
    // Newest first; the current day's own bar is not a previous day.
    EXPECT_EQ(trend.m_aTrendMultiDayIOCTimes[0].m_TimeTradingDay, GmtTimeFromDate(ticktest::kToday));
    EXPECT_EQ(trend.m_aTrendMultiDayIOCTimes[1].m_TimeTradingDay, GmtTimeFromDate(ticktest::kPrevDay));
    EXPECT_EQ(trend.m_aTrendMultiDayIOCTimes[2].m_TimeTradingDay, GmtTimeFromDate(20240530));
    // Rebuilding from the bars gives the same list.
    trend.RequestTrendKLine(pData);
    EXPECT_EQ(trend.m_aTrendMultiDayIOCTimes.GetSize(), 3);

    ticktest::DropTestRecord(trend, pData);
    trend.DestroyWindow();
    trend.SetCenterManager(nullptr);
}

}  // namespace
