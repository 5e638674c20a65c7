// What the tick view asks of the center manager over the embedded market (on a manual clock)
// and how the answers page it backwards: the latest trading period first, then one period
// after the other until the start of the oldest listed day.
#include "tick_test_support.h"

#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace pt = platform::test;
using ticktest::At;
using ticktest::CTestTickView;
using ticktest::T_SentReq;

namespace {

using TickRequests = ticktest::TickViewTest;
using ticktest::kToday;
using ticktest::kPrevDay;

TEST_F(TickRequests, TheFirstPassAsksForDayBarsThePriceAndTheLatestPeriod)
{
    view.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
    ASSERT_EQ(view.GetTradingDays().GetSize(), 1);
    const CMarketIOCTimeInfo& Day = view.GetTradingDays()[0];
    ASSERT_EQ(Day.m_aOCTimes.GetSize(), 4) << "a morning and an afternoon session";
    view.aSent.clear();
    view.RequestViewData();

    ASSERT_EQ(view.aSent.size(), 4u);
    const T_SentReq& k = view.aSent[0];
    EXPECT_EQ(k.kind, "kline");
    EXPECT_EQ(k.iKLineType, int(EKTBDay));
    EXPECT_EQ(k.iReqTimeType, int(ERTYFrontCount));
    EXPECT_EQ(k.iCount, 2) << "N + 1 daily bars";
    EXPECT_EQ(k.iSpecify, GmtTimeFromDate(kToday).GetTime()) << "the day's start cut to the day";
    EXPECT_EQ(view.aSent[1].kind, "price");
    const T_SentReq& r = view.aSent[2];
    EXPECT_EQ(r.kind, "ticks");
    EXPECT_EQ(r.iReqTimeType, int(ERTYSpecifyTime));
    EXPECT_EQ(r.iStart, At(kToday, 1300).GetTime()) << "the open of the last period";
    EXPECT_EQ(r.iEnd, Day.m_TimeEnd.GetTime());
    const T_SentReq& last = view.aSent[3];
    EXPECT_EQ(last.iReqTimeType, int(ERTYFrontCount));
    EXPECT_EQ(last.iSpecify, Day.m_TimeEnd.GetTime());
    EXPECT_EQ(last.iCount, 50);
    for (const T_SentReq& s : view.aSent) {
        EXPECT_EQ(s.iMarketId, merch->GetMarketId());
        EXPECT_EQ(s.StrCode, merch->GetCode());
    }
}

TEST_F(TickRequests, AnswersPageBackOverBothSessionsAndStopAtTheDayStart)
{
    view.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
    const CMarketIOCTimeInfo Day = view.GetTradingDays()[0];
    view.aSent.clear();
    view.RequestViewData();
    ASSERT_TRUE(Settle([&] { return HasDealOn(kToday) && Ranges().size() >= 2; }));
    Settle();

    const auto a = Ranges();
    ASSERT_EQ(a.size(), 2u) << "the afternoon, then the rest of the day; nothing after the day start";
    EXPECT_EQ(a[0], std::make_pair(At(kToday, 1300).GetTime(), Day.m_TimeEnd.GetTime()));
    EXPECT_EQ(a[1], std::make_pair(Day.m_TimeInit.GetTime(), At(kToday, 1301).GetTime()))
        << "from the day start to the next period's open plus a minute";

    // Deals of both sessions became nodes; none after the server time.
    const T_MerchNodeUserData* p = view.GetMainData();
    ASSERT_NE(p, nullptr);
    bool bMorning = false, bAfternoon = false;
    for (INT_PTR i = 0; i < p->m_aKLinesFull.GetSize(); ++i) {
        const CKLine& k = p->m_aKLinesFull[i];
        if (k.m_fPriceClose <= 0)
            continue;
        bMorning |= k.m_TimeCurrent < At(kToday, 1130, 1);
        bAfternoon |= k.m_TimeCurrent >= At(kToday, 1300);
        EXPECT_LE(k.m_TimeCurrent.GetTime(), At(kToday, 1400).GetTime());
    }
    EXPECT_TRUE(bMorning);
    EXPECT_TRUE(bAfternoon);
    EXPECT_GT(view.GetNodeTimes().GetSize(), p->m_aKLinesFull.GetSize())
        << "the node-time list keeps the empty minutes up to the close";
}

TEST_F(TickRequests, TwoDaysAddTheEarlierDayFromTheDayBarsAndPageBackOverIt)
{
    view.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
    view.RequestViewData();
    ASSERT_TRUE(Settle([&] { return HasDealOn(kToday); }));
    Settle();
    view.aSent.clear();
    view.SetRecentDays(2, true);
    const auto aKLine = view.Sent("kline");
    ASSERT_EQ(aKLine.size(), 1u);
    EXPECT_EQ(aKLine[0].iCount, 3);
    ASSERT_TRUE(Settle([&] { return view.GetTradingDays().GetSize() == 2 && HasDealOn(kPrevDay); }));
    Settle();

    const CMarketIOCTimeInfo& Older = view.GetTradingDays()[1];
    EXPECT_EQ(GetMarketDate(Older.m_TimeOpen), kPrevDay);
    const auto a = Ranges();
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.back().first, Older.m_TimeInit.GetTime()) << "the paging ends at the oldest day's start";
    std::set<int64_t> aStarts;
    for (const auto& r : a)
        aStarts.insert(r.first);
    EXPECT_TRUE(aStarts.count(At(kPrevDay, 1300).GetTime())) << "the earlier day's afternoon on its own page";
    EXPECT_TRUE(HasDealOn(kToday));
    const CString StrTitle = view.m_pRegionMain->GetTitle();
    EXPECT_NE(StrTitle.Find(L"【最近2日】"), -1) << std::string(CW2A(StrTitle, CP_UTF8));

    // Lowering N keeps the newest day.
    view.SetRecentDays(0, false);
    EXPECT_EQ(view.GetRecentDays(), 1);
    ASSERT_EQ(view.GetTradingDays().GetSize(), 1);
    EXPECT_EQ(GetMarketDate(view.GetTradingDays()[0].m_TimeOpen), kToday);
}

TEST_F(TickRequests, ANewTradingDayStartsOverFromTheCurrentDay)
{
    view.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
    view.RequestViewData();
    ASSERT_TRUE(Settle([&] { return HasDealOn(kToday); }));
    center->SetMarketTime(At(20240604, 930));
    center->WaitWorkerIdle(60000);
    pt::Pump();
    CGmtTime Now;
    ASSERT_TRUE(view.GetNowServerTime(Now));
    ASSERT_EQ(Now, At(20240604, 930));
    view.aSent.clear();
    view.OnVDataForceUpdate();
    ASSERT_EQ(view.GetTradingDays().GetSize(), 1);
    EXPECT_EQ(GetMarketDate(view.GetTradingDays()[0].m_TimeOpen), 20240604);
    EXPECT_FALSE(HasDealOn(kToday)) << "the old day's deals are gone";
    ASSERT_FALSE(view.Sent("ticks").empty());
    EXPECT_EQ(view.Sent("ticks")[0].iStart, At(20240604, 1300).GetTime());
}

}  // namespace
