// The scatter chart's quote refresh on a clock of the test's: batches of at most 20 attended,
// the one-minute expiry, final prices after the close, finance-only axes.
#include "starry_test_support.h"

#include "quotemodel/Market.h"

using namespace starrytest;

namespace {

// Drives a chart view through its quote requests and checks what is queued, attended and cached
// along the way. The refresh tests share an order: make the view, set its clock, load a block,
// mark it ready, then call RefreshAll, which attends a first batch and leaves the rest queued.
// AnswerAttended plays the market by delivering prices, and RequestNextBatch moves waiting stocks
// up. Two more fixtures leave this manual path: one lets the market answer while timers fire, the
// other freezes the platform clock to time a rescale.
class StarryRefresh : public StarryTest {
protected:
    StarryRefresh() { synthetic = 2400; }
    const char* Folder() const override { return "starry-refresh"; }
    // Answers every attended price: a record arrives for each at the clock's time.
    int AnswerAttended(TestStarry& v)
    {
        // The pointers are copied out first because each answer takes its stock off the attended
        // list; walking that list by index while answering would skip entries.
        std::vector<CMerch*> a;
        for (int i = 0; i < int(v.GetAttended().GetSize()); ++i)
            a.push_back(v.GetAttended()[i].m_pMerch);
        for (CMerch* m : a) {
            CRealtimePrice* p = m->GetOrCreateRealtimePrice();
            p->m_fPriceNew = 10;
            p->m_fPricePrevClose = 9.5f;
            v.OnVDataRealtimePriceUpdate(m);
        }
        return int(a.size());
    }
};

TEST_F(StarryRefresh, AThousandStocksNeverHaveMoreThanTwentyAttended)
{
    TestStarry& v = MakeStarry(700, 400);
    const CGmtTime Now(kMonday1030);
    v.SetRefreshClock(&Now);
    const std::vector<CMerch*> stocks = Stocks(1000);
    ASSERT_EQ(stocks.size(), 1000u);
    v.LoadBlock(BlockOf(stocks), false);
    v.SetReadyForTest(true);
    v.RefreshAll();
    int answered = 0;
    size_t maxAttended = 0;
    // 1000 stocks in batches of 20 take 50 rounds. The limit of 200 ends the loop if the view
    // stops making progress, and the checks below then report it.
    for (int round = 0; round < 200 && (v.GetQueueSize() > 0 || v.GetAttended().GetSize() > 0); ++round) {
        maxAttended = std::max(maxAttended, size_t(v.GetAttended().GetSize()));
        answered += AnswerAttended(v);
        EXPECT_EQ(v.GetAttended().GetSize(), 0);
        v.RequestNextBatch();
    }
    // Exactly 20, so the batches are filled and not merely kept under the limit.
    EXPECT_EQ(maxAttended, 20u);
    EXPECT_EQ(answered, 1000);
    EXPECT_EQ(v.GetQueueSize(), 0u);
    for (int n : v.priceRequests)
        EXPECT_LE(n, 20);
}

TEST_F(StarryRefresh, APriceAfterTheCloseIsFinalTwoMinutesLater)
{
    TestStarry& v = MakeStarry(700, 400);
    CMerch* pMerch = Stocks(1)[0];
    // 2024-06-03 15:10 Beijing: the day is over.
    const CGmtTime Now(kMonday1030 + 4 * 3600 + 40 * 60);
    v.SetRefreshClock(&Now);
    struct Case {
        int minutesAfterClose;
        bool need;
    };
    const int64_t close = kMonday1030 + 4 * 3600 + 30 * 60;  // 15:00
    // With the close at 15:00 the arrivals fall at 14:00, 15:01, 15:03 and 12:30, all judged at
    // 15:10. One minute past the close still needs a refresh, three minutes does not.
    for (const Case& c : {Case{-60, true}, Case{1, true}, Case{3, false}, Case{-150, false}}) {
        v.SetArrivalTime(pMerch, CGmtTime(close + c.minutesAfterClose * 60));
        EXPECT_EQ(v.NeedRefresh(pMerch), c.need) << c.minutesAfterClose;
    }
    // A merchandise whose price is final leaves the queue without being attended.
    v.LoadBlock(BlockOf({pMerch}), false);
    v.SetReadyForTest(true);
    // The last case left the arrival at 12:30, so it is put at 15:03 to make the rule after the
    // close the one that applies.
    v.SetArrivalTime(pMerch, CGmtTime(close + 3 * 60));
    v.RefreshAll();
    EXPECT_EQ(v.GetAttended().GetSize(), 0);
    EXPECT_EQ(v.GetQueueSize(), 0u);
    EXPECT_TRUE(v.priceRequests.empty());
}

TEST_F(StarryRefresh, UnansweredRequestsExpireAfterAMinute)
{
    TestStarry& v = MakeStarry(700, 400);
    CGmtTime Now(kMonday1030);
    v.SetRefreshClock(&Now);
    v.LoadBlock(BlockOf(Stocks(50)), false);
    v.SetReadyForTest(true);
    v.RefreshAll();
    ASSERT_EQ(v.GetAttended().GetSize(), 20);
    CMerch* pFirst = v.GetAttended()[0].m_pMerch;
    Now = CGmtTime(kMonday1030 + 60);
    // The clock is handed over again after the change, so the step does not depend on whether the
    // view keeps the pointer or the value.
    v.SetRefreshClock(&Now);
    v.RequestNextBatch();  // a minute is not more than a minute: nothing drops
    EXPECT_EQ(v.GetAttended()[0].m_pMerch, pFirst);
    EXPECT_EQ(v.GetQueueSize(), 30u);
    Now = CGmtTime(kMonday1030 + 61);
    v.SetRefreshClock(&Now);
    v.RequestNextBatch();
    ASSERT_EQ(v.GetAttended().GetSize(), 20);
    EXPECT_NE(v.GetAttended()[0].m_pMerch, pFirst);
    // 50 stocks less two batches of 20. The expired batch does not return to the queue, or 30
    // would still be waiting.
    EXPECT_EQ(v.GetQueueSize(), 10u);
}

TEST_F(StarryRefresh, FinanceOnlyAxesStartNoPass)
{
    TestStarry& v = MakeStarry(700, 400);
    const CGmtTime Now(kMonday1030);
    v.SetRefreshClock(&Now);
    v.LoadBlock(BlockOf(Stocks(30)), false);
    v.SetReadyForTest(true);
    v.RefreshAll();
    // 30 stocks need two rounds, 20 and then 10, before the queue is empty and nothing is
    // attended.
    AnswerAttended(v);
    v.RequestNextBatch();
    AnswerAttended(v);
    ASSERT_EQ(v.GetQueueSize(), 0u);
    // Emptied so that the checks below see just the requests made by OnFiveMinuteCheck.
    v.priceRequests.clear();
    v.SetAxisPair(77, 84);
    v.OnFiveMinuteCheck();
    EXPECT_EQ(v.GetQueueSize(), 0u);
    EXPECT_TRUE(v.priceRequests.empty());
    // One quote axis is enough for a pass during the session.
    v.SetAxisPair(77, 6);
    v.OnFiveMinuteCheck();
    EXPECT_FALSE(v.priceRequests.empty());
}

TEST_F(StarryRefresh, APriceOutsideTheBlockMovesNoStar)
{
    TestStarry& v = MakeStarry(700, 400);
    const std::vector<CMerch*> stocks = Stocks(4);
    // Two of the four stocks are in the block, while all four receive a price below.
    v.LoadBlock(BlockOf({stocks[0], stocks[1]}), false);
    v.SetReadyForTest(true);
    for (CMerch* m : stocks) {
        CRealtimePrice* p = m->GetOrCreateRealtimePrice();
        p->m_fPriceNew = 10;
        p->m_fPricePrevClose = 10;
        v.OnVDataRealtimePriceUpdate(m);
    }
    v.CalcRanges(false);
    EXPECT_EQ(v.GetStars().size(), 2u);
    EXPECT_EQ(v.GetStars().count(stocks[3]), 0u);
    // The outsider's price is cached all the same (hovering reads it).
    EXPECT_NE(v.CalcAxisValue(stocks[3], 6), 0);
}

}  // namespace

namespace {
class StarryLive : public StarryTest {
protected:
    const char* Folder() const override { return "starry-live"; }
};

TEST_F(StarryLive, ANewViewFillsItsStarsFromTheMarketBatchByBatch)
{
    TestStarry& v = MakeStarry(900, 560, false);
    v.live = true;
    ASSERT_TRUE(v.IsReady());
    v.RefreshAll();
    size_t maxAttended = 0;
    // At most 60 steps of 200 ms, 12 seconds on the platform clock, for every member to get a
    // star.
    for (int i = 0; i < 60 && v.GetStars().size() < v.GetMembers().size(); ++i) {
        Settle();
        maxAttended = std::max(maxAttended, size_t(v.GetAttended().GetSize()));
        pt::AdvanceClock(200);
        pt::MakeTimersDue(v.m_hWnd);
        pt::Pump();
    }
    EXPECT_LE(maxAttended, 21u);
    EXPECT_EQ(v.GetStars().size(), v.GetMembers().size());
}
}  // namespace

namespace {
class StarryRescale : public StarryTest {
protected:
    const char* Folder() const override { return "starry-rescale"; }
};

// Prices that keep arriving faster than the rescale's 200 ms still let it run.
TEST_F(StarryRescale, ArrivalsOutsideTheRangesRescaleWithin200Ms)
{
    TestStarry& v = MakeStarry(900, 560);
    const std::vector<CMerch*> stocks = Stocks(6);
    v.LoadBlock(BlockOf(stocks), false);
    v.SetAxisPair(15, 6);
    // Equal prices put the whole block at one point, so any of the later prices lies outside the
    // ranges.
    for (CMerch* m : stocks)
        GivePrice(v, m, 10, 10);
    v.CalcRanges(true);
    pt::FreezeClock(true);
    float price = 20;
    // Five arrivals 50 ms apart: 20, 25, 30, 35 and 40. If an arrival restarted the 200 ms wait,
    // the rescale could not run within the loop and the maximum would stay near 10; 30 or more
    // shows that it ran.
    for (int ms = 0; ms < 250; ms += 50) {
        CRealtimePrice* p = stocks[size_t(ms / 50)]->GetOrCreateRealtimePrice();
        p->m_fPriceNew = price;
        price += 5;
        v.OnVDataRealtimePriceUpdate(stocks[size_t(ms / 50)]);
        pt::AdvanceClock(50);
        pt::Pump();
    }
    pt::FreezeClock(false);
    EXPECT_GE(v.GetYRange().m_fMax, 30.0);
}
}  // namespace
