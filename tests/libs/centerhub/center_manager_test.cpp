/*
 * Drives a market data manager end to end and checks what its listeners receive and what ends up
 * stored in the merchandise. Most tests build a fresh manager with a manual clock, register a
 * recording listener, send requests or announce attention, and then let Settle run until the
 * expected events have arrived. Replies announce themselves through the listener while the figures
 * are read from the CMerch objects, so a test waits for the event first and looks at the data
 * afterwards. Market time moves in most tests just when AdvanceMarketTime is called; one test runs
 * the real-time clock and the last one covers the settings alone.
 */
#include "centerhub_test_util.h"

#include "quotemodel/MerchKLineNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

using namespace centerhub_test;

namespace {

// Builds a request by bar count: count bars anchored at the time given, in contrast to the start
// and end range that the day bar test fills in by hand.
CMmiReqMerchKLine KLineRequest(int market, const wchar_t* code, E_KLineTypeBase type, const CGmtTime& at, int count)
{
    CMmiReqMerchKLine r;
    r.m_iMarketId = market;
    r.m_StrMerchCode = code;
    r.m_eKLineTypeBase = type;
    r.m_eReqTimeType = ERTYFrontCount;
    r.m_TimeSpecify = at;
    r.m_iFrontCount = count;
    return r;
}

CMmiReqRealtimePrice PriceRequest(int market, const wchar_t* code)
{
    CMmiReqRealtimePrice r;
    r.m_iMarketId = market;
    r.m_StrMerchCode = code;
    return r;
}

// Returns a pointer into the node's own array, not a copy, so it shows whatever the manager has
// stored there. It is null when the merchandise is null or has no node for that bar type, which is
// why callers assert on it before use.
const CKLineArray* Bars(CMerch* m, E_KLineTypeBase type)
{
    CMerchKLineNode* n = m ? m->FindMerchKLineNode(type) : nullptr;
    return n ? &n->m_KLines : nullptr;
}

}  // namespace

// Two price requests with a bar request between them, for two different merchandise, so any
// reordering of the replies would show in the kind or the merchandise of an event.
TEST(CenterManager, RepliesReachTheListenerOnTheUiThreadInRequestOrder)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    ASSERT_TRUE(m.p);
    RecordingView view;
    m->AddViewListner(&view);
    CMerch* a = Find(m.p, 1, L"600000");
    CMerch* b = Find(m.p, 1001, L"000001");
    ASSERT_TRUE(a && b);

    m->RequestData(PriceRequest(1, L"600000"));
    m->RequestData(KLineRequest(1, L"600000", EKTBDay, m->GetServerTime(), 120));
    m->RequestData(PriceRequest(1001, L"000001"));
    // The wait ends at three or more events; the exact count is checked separately, so a surplus
    // event that has already arrived fails the test instead of passing unnoticed.
    ASSERT_TRUE(Settle(m.p, [&] { return view.events.size() >= 3; }));

    ASSERT_EQ(view.events.size(), 3u);
    EXPECT_EQ(view.events[0].kind, "price");
    EXPECT_EQ(view.events[0].merch, a);
    EXPECT_EQ(view.events[1].kind, "kline");
    EXPECT_EQ(view.events[1].merch, a);
    EXPECT_EQ(view.events[1].arg, DWORD(EKTBDay));
    EXPECT_EQ(view.events[2].kind, "price");
    EXPECT_EQ(view.events[2].merch, b);
    for (const auto& e : view.events)
        EXPECT_EQ(e.thread, GetCurrentThreadId());

    // The data is in the merchandise before the listener hears of it.
    ASSERT_TRUE(a->m_pRealtimePrice);
    EXPECT_GT(a->m_pRealtimePrice->m_fPriceNew, 0.f);
    EXPECT_GT(a->m_pRealtimePrice->m_fVolumeTotal, 0.f);  // 10:30: trading since 09:30
    const CKLineArray* days = Bars(a, EKTBDay);
    ASSERT_TRUE(days);
    EXPECT_EQ(days->GetSize(), 120);
    // The last bar is today's, growing with the session.
    EXPECT_EQ(GetGmtDate((*days)[days->GetSize() - 1].m_TimeCurrent), TradingDay());
    // The day bar and the realtime price come from separate requests, yet both must describe the
    // same moment of the session. The clock is manual and is not advanced between them, so the two
    // prices can be compared directly.
    EXPECT_FLOAT_EQ((*days)[days->GetSize() - 1].m_fPriceClose, a->m_pRealtimePrice->m_fPriceNew);
    // The manager was given the address of a local object that is destroyed before the manager is,
    // so the listener has to be taken out while it still exists.
    m->DelViewListner(&view);
}

// Covers both ways of asking: the manager returns the id directly, while its request service
// reports it through the node array. Either id must come back unchanged in the callback.
TEST(CenterManager, DataListenersGetTheRequestIdOfTheirRequest)
{
    struct Data : CViewDataListner {
        std::vector<int> klineIds;
        std::vector<int> priceIds;
        void OnDataRespMerchKLine(int id, const CMmiRespMerchKLine* r) override
        {
            klineIds.push_back(id);
            EXPECT_GT(r->m_aKLines.GetSize(), 0);
        }
        void OnRealtimePrice(const CRealtimePrice&, long id, long, bool push) override
        {
            // Pushes arrive through the same callback as replies but answer no request made here,
            // so only replies are recorded.
            if (!push)
                priceIds.push_back(int(id));
        }
    } data;
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    m->AddDataListner(&data);
    const int k = m->RequestData(KLineRequest(1, L"600000", EKTBMinute, m->GetServerTime(), 30));
    const int p = m->RequestData(PriceRequest(1, L"600000"));
    CReqNodeArray nodes;
    ASSERT_TRUE(m->GetRequestService()->RequestData(PriceRequest(1001, L"000001"), nodes, 2, -1));
    ASSERT_EQ(nodes.GetSize(), 1);
    ASSERT_TRUE(Settle(m.p, [&] { return data.klineIds.size() == 1 && data.priceIds.size() == 2; }));
    EXPECT_EQ(data.klineIds[0], k);
    EXPECT_EQ(data.priceIds[0], p);
    // The second price id belongs to the request made through the service, as it was sent after
    // the manager's own. This relies on replies keeping the order of the requests.
    EXPECT_EQ(data.priceIds[1], nodes[0].m_iCommunicationId);
    EXPECT_NE(k, p);
    m->DelDataListner(&data);
}

TEST(CenterManager, AttentionDrivesPushesWhileTheClockRunsAndStopsWhenCleared)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(9, 31)));
    RecordingView view;
    m->AddViewListner(&view);
    CMerch* a = Find(m.p, 1, L"600000");
    CMerch* idx = Find(m.p, 0, L"000001");
    view.attends.push_back(CSmartAttendMerch(a, EDSTPrice));
    view.attends.push_back(CSmartAttendMerch(idx, EDSTPrice));
    m->OnAttendChanged();
    Settle(m.p);
    // Drops what the change of attention itself may have brought, so the counts below cover only
    // the ten minutes that follow.
    view.events.clear();

    // Ten steps of 60 seconds take the clock from 9:31 to 9:41. Advancing in steps gives each
    // minute its own chance to push, which the count of at least five depends on.
    for (int i = 0; i < 10; ++i)
        m->AdvanceMarketTime(60);
    Settle(m.p);
    const size_t pushedA = view.Count("price", a);
    EXPECT_GE(pushedA, 5u);  // a liquid stock trades in most minutes
    EXPECT_GE(view.Count("price", idx), 5u);
    EXPECT_EQ(view.Count("price"), pushedA + view.Count("price", idx));  // nothing unattended
    ASSERT_TRUE(a->m_pRealtimePrice);
    // The clock stands at 9:41, so a last price stamped 9:39 or later leaves two minutes of slack
    // for minutes without a deal.
    EXPECT_GE(a->m_pRealtimePrice->m_TimeCurrent.GetTime().GetTime(), marketsim::BeijingTime(TradingDay(), 9, 39));

    // Cleared: the clock runs on, nothing comes.
    view.attends.clear();
    m->OnAttendChanged();
    Settle(m.p);
    // Pushes already under way when attention was cleared are delivered by the Settle above and
    // discarded here; without this they would be mistaken for pushes that came after clearing.
    view.events.clear();
    for (int i = 0; i < 10; ++i)
        m->AdvanceMarketTime(60);
    Settle(m.p);
    EXPECT_EQ(view.events.size(), 0u);
    m->DelViewListner(&view);
}

// With wantPush set, the listener must get updates as push events carrying field flags and no
// plain price events. The flags are those of the latest push, so each check waits for a new one.
TEST(CenterManager, PushesCarryTheChangedFieldsToListenersThatAskForThem)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(9, 45)));
    RecordingView view;
    view.wantPush = true;
    m->AddViewListner(&view);
    CMerch* a = Find(m.p, 1, L"600036");
    view.attends.push_back(CSmartAttendMerch(a, EDSTPrice));
    m->OnAttendChanged();
    m->AdvanceMarketTime(120);
    ASSERT_TRUE(Settle(m.p, [&] { return view.Count("push", a) > 0; }));
    EXPECT_EQ(view.Count("price"), 0u);
    // The first push of a merchandise marks every field; volumes always move.
    EXPECT_TRUE(view.lastFlags.TestBit(EQPFVolumeTotal));
    m->AdvanceMarketTime(60);
    // Waiting for more than one push makes sure lastFlags has been overwritten by a later push, as
    // the first one marks all fields and would fail the previous close check.
    ASSERT_TRUE(Settle(m.p, [&] { return view.Count("push", a) > 1; }));
    EXPECT_TRUE(view.lastFlags.TestBit(EQPFVolumeTotal));
    EXPECT_FALSE(view.lastFlags.TestBit(EQPFPricePrevClose));  // yesterday's close stays
    m->DelViewListner(&view);
}

TEST(CenterManager, AttendedDealsArePushedAndKeptInTheTimeSales)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0)));
    RecordingView view;
    m->AddViewListner(&view);
    CMerch* a = Find(m.p, 1, L"600000");
    // The two data kinds are combined as bit flags in a single attention entry, so deals and
    // prices are followed together. The price is needed as well, for the comparison with the last
    // deal.
    view.attends.push_back(CSmartAttendMerch(a, EDSTPrice | EDSTTick));
    m->OnAttendChanged();
    Settle(m.p);
    m->AdvanceMarketTime(300);
    ASSERT_TRUE(Settle(m.p, [&] { return view.Count("tick", a) > 0; }));
    ASSERT_TRUE(a->m_pMerchTimeSales);
    const CTickArray& ticks = a->m_pMerchTimeSales->m_Ticks;
    ASSERT_GT(ticks.GetSize(), 0);
    // Deals of the five minutes that passed, in time order.
    EXPECT_GE(ticks[0].m_TimeCurrent.GetTime().GetTime(), marketsim::BeijingTime(TradingDay(), 10, 0));
    for (INT_PTR i = 1; i < ticks.GetSize(); ++i)
        EXPECT_LE(ticks[i - 1].m_TimeCurrent.GetTime(), ticks[i].m_TimeCurrent.GetTime());
    EXPECT_FLOAT_EQ(ticks[ticks.GetSize() - 1].m_fPrice, a->m_pRealtimePrice->m_fPriceNew);
    m->DelViewListner(&view);
}

// Rebuilds the previous trading day's bar from its minute bars and compares it with the day bar
// the manager supplies. The cases span several markets, because sessions, calendars and volume
// units can differ between them.
TEST(CenterManager, DayBarsEqualTheAggregateOfTheirMinuteBars)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    RecordingView view;
    m->AddViewListner(&view);
    struct Case {
        int market;
        const wchar_t* code;
    } cases[] = {{1, L"600000"}, {1001, L"000001"}, {0, L"000001"}, {4100, L"ag888"}, {2002, L"00005"}, {4000, L"T888"}};
    for (const auto& c : cases) {
        CMerch* merch = Find(m.p, c.market, c.code);
        ASSERT_TRUE(merch) << "market " << c.market;
        const auto cal = c.market == 2002 ? marketsim::CalendarId::HongKong : marketsim::CalendarId::China;
        // The previous trading day is finished, so its bars no longer grow. It is looked up in the
        // market's own calendar, since a day can be a holiday in one and not in the other.
        const marketsim::Date yesterday = marketsim::TradingCalendar::Get(cal).Prev(TradingDay());
        CMmiReqMerchKLine minutes;
        minutes.m_iMarketId = c.market;
        minutes.m_StrMerchCode = c.code;
        minutes.m_eKLineTypeBase = EKTBMinute;
        minutes.m_eReqTimeType = ERTYSpecifyTime;
        // Midnight less six hours is 18:00 on the calendar evening before, so the window runs from
        // there to 16:00 on the day itself.
        minutes.m_TimeStart = CGmtTime(marketsim::BeijingTime(yesterday, 0, 0) - 6 * 3600);  // night sessions included
        minutes.m_TimeEnd = CGmtTime(marketsim::BeijingTime(yesterday, 16, 0));  // the evening belongs to the next day
        m->RequestData(minutes);
        m->RequestData(KLineRequest(c.market, c.code, EKTBDay, m->GetServerTime(), 5));
        // The count is kept per merchandise and each case uses a different one, so two events here
        // are the minute reply and the day reply of this case.
        ASSERT_TRUE(Settle(m.p, [&] { return view.Count("kline", merch) >= 2; })) << "market " << c.market;

        const CKLineArray* mins = Bars(merch, EKTBMinute);
        const CKLineArray* days = Bars(merch, EKTBDay);
        ASSERT_TRUE(mins && days);
        const int at = CMerchKLineNode::QuickFindKLineByTime(*days, GmtTimeFromDate(yesterday));
        ASSERT_GE(at, 0);
        const CKLine& day = (*days)[at];
        double vol = 0, amount = 0;
        // Starting values beyond any price, so the first bar in the window replaces both.
        float high = -1e30f, low = 1e30f;
        int n = 0;
        float open = 0, close = 0;
        for (INT_PTR i = 0; i < mins->GetSize(); ++i) {
            const CKLine& k = (*mins)[i];
            // The node's array is not assumed to hold just the requested window; bars outside it
            // would distort the sums and the open and close.
            if (k.m_TimeCurrent.GetTime() < minutes.m_TimeStart.GetTime() || k.m_TimeCurrent.GetTime() > minutes.m_TimeEnd.GetTime())
                continue;
            // The first bar inside the window gives the open, and the close is overwritten on each
            // pass so that the last one remains. Both depend on the array being in time order.
            if (n++ == 0)
                open = k.m_fPriceOpen;
            close = k.m_fPriceClose;
            high = std::max(high, k.m_fPriceHigh);
            low = std::min(low, k.m_fPriceLow);
            vol += k.m_fVolume;
            amount += k.m_fAmount;
        }
        // Guards against a nearly empty window, where the comparisons below would say little.
        ASSERT_GT(n, 100) << "market " << c.market;
        // The average of each minute is the day's running average, so it stays inside the
        // prices dealt so far and ends at the day's average.
        const bool bFutures = c.market == 4100 || c.market == 4000;
        if (!bFutures) {
            // Derives the scale between amount and price times volume from the day bar, so no unit
            // per market has to be written down. With an amount of 1,000,000, a volume of 1,000
            // and an average of 10, the unit is 100; a running amount of 202,000 over a volume of
            // 200 then gives 202000 / 200 / 100 = 10.1.
            const double unit = (day.m_fAmount / day.m_fVolume) / day.m_fPriceAvg;  // amount per volume per price
            double runVol = 0, runAmount = 0;
            float runHigh = -1e30f, runLow = 1e30f;
            for (INT_PTR i = 0; i < mins->GetSize(); ++i) {
                const CKLine& k = (*mins)[i];
                if (k.m_TimeCurrent.GetTime() < minutes.m_TimeStart.GetTime() || k.m_TimeCurrent.GetTime() > minutes.m_TimeEnd.GetTime())
                    continue;
                runVol += k.m_fVolume;
                runAmount += k.m_fAmount;
                runHigh = std::max(runHigh, k.m_fPriceHigh);
                runLow = std::min(runLow, k.m_fPriceLow);
                // Until something has been dealt there is no average, and the division below would
                // be by zero. The bar's high and low have already been taken in.
                if (runVol <= 0)
                    continue;
                // The tolerance is relative to the day's average: for an average of 10 the two may
                // differ by 0.001.
                EXPECT_NEAR(k.m_fPriceAvg, runAmount / runVol / unit, 1e-4 * day.m_fPriceAvg) << "market " << c.market << " bar " << i;
                if (c.market == 1 || c.market == 2002) {  // a stock's average lies among its deals
                    EXPECT_GE(k.m_fPriceAvg, runLow * 0.9999f) << "market " << c.market << " bar " << i;
                    EXPECT_LE(k.m_fPriceAvg, runHigh * 1.0001f) << "market " << c.market << " bar " << i;
                }
            }
            EXPECT_NEAR(runAmount / runVol / unit, day.m_fPriceAvg, 1e-4 * day.m_fPriceAvg) << "market " << c.market;
        }
        EXPECT_FLOAT_EQ(day.m_fPriceOpen, open);
        EXPECT_FLOAT_EQ(day.m_fPriceClose, close);
        EXPECT_FLOAT_EQ(day.m_fPriceHigh, high);
        EXPECT_FLOAT_EQ(day.m_fPriceLow, low);
        // Totals are compared as ratios, so the same tolerance suits a small volume and a very
        // large amount. The sums are kept in double to hold down rounding over hundreds of bars.
        EXPECT_NEAR(vol / day.m_fVolume, 1.0, 1e-5);
        EXPECT_NEAR(amount / day.m_fAmount, 1.0, 1e-5);
    }
    m->DelViewListner(&view);
}

TEST(CenterManager, TheSameSeedGivesTheSameHistory)
{
    // Runs a whole manager for one seed and appends its day bars, then its minute bars, to out. A
    // failed assertion leaves only this lambda and not the test, so the size check after the runs
    // also catches a first run that ended early.
    auto history = [](uint64_t seed, const char* folder, std::vector<CKLine>& out) {
        ManagerHolder m(CreateCenterManager(ManualConfig(10, 30, seed, folder)));
        RecordingView view;
        m->AddViewListner(&view);
        CMerch* a = Find(m.p, 1, L"600519");
        m->RequestData(KLineRequest(1, L"600519", EKTBDay, m->GetServerTime(), 500));
        m->RequestData(KLineRequest(1, L"600519", EKTBMinute, m->GetServerTime(), 2000));
        ASSERT_TRUE(Settle(m.p, [&] { return view.Count("kline", a) == 2; }));
        for (E_KLineTypeBase t : {EKTBDay, EKTBMinute}) {
            const CKLineArray* bars = Bars(a, t);
            ASSERT_TRUE(bars);
            out.insert(out.end(), bars->GetData(), bars->GetData() + bars->GetSize());
        }
        m->DelViewListner(&view);
    };
    std::vector<CKLine> first, second, other;
    history(42, "seed-a", first);
    // The same seed with a different folder name: equal results must follow from the seed and not
    // from the folder.
    history(42, "seed-b", second);
    history(43, "seed-c", other);
    // 500 day bars and 2000 minute bars. Checking the size first keeps two empty histories from
    // counting as equal.
    ASSERT_EQ(first.size(), 2500u);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == other);
}

// Removal has to hold in two situations: for replies already queued when the listener goes, and
// for a delivery that is in progress at that moment.
TEST(CenterManager, DelViewListnerStopsDeliveriesEvenOfQueuedReplies)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    RecordingView gone, stays;
    m->AddViewListner(&gone);
    m->AddViewListner(&stays);
    CMerch* a = Find(m.p, 1, L"600000");
    stays.attends.push_back(CSmartAttendMerch(a, EDSTPrice));
    m->OnAttendChanged();
    m->RequestData(PriceRequest(1, L"600000"));
    m->AdvanceMarketTime(60);
    // Settle would be wrong here, as it lets deliveries through and the departing listener would
    // get its events before it was removed.
    m->WaitWorkerIdle(60000);  // the answers wait in the queue for the UI thread
    m->DelViewListner(&gone);
    Settle(m.p);
    EXPECT_EQ(gone.events.size(), 0u);
    // The listener that stays proves that events really were waiting, so the zero above is not
    // just the result of nothing having been sent.
    EXPECT_GE(stays.Count("price", a), 2u);  // the reply and the push

    // A listener removed by another during a delivery is not called for it.
    RecordingView remover, victim;
    m->AddViewListner(&remover);
    m->AddViewListner(&victim);
    // Expects the listener added first to be called first: its callback removes the other one
    // before the same event can reach it. The victim therefore needs no removal at the end.
    remover.onEvent = [&](const Event&) { m->DelViewListner(&victim); };
    m->RequestData(PriceRequest(1, L"600000"));
    Settle(m.p, [&] { return remover.events.size() > 0; });
    EXPECT_EQ(victim.events.size(), 0u);
    m->DelViewListner(&remover);
    m->DelViewListner(&stays);
}

TEST(CenterManager, MarketReportIsSortedAndPaged)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    RecordingView view;
    m->AddViewListner(&view);
    CMmiReqReport r;
    r.m_iMarketId = 1;
    r.m_eMerchReportField = EMRFRisePercent;
    r.m_bDescSort = TRUE;
    r.m_iStart = 0;
    r.m_iCount = 10;
    m->RequestData(r);
    ASSERT_TRUE(Settle(m.p, [&] { return view.Count("report") > 0; }));
    EXPECT_EQ(view.reportMarket, 1);
    ASSERT_EQ(view.reportMerchs.GetSize(), 10);
    // Larger than any percentage, so the first row passes and becomes the bound for the second.
    float prev = 1e9f;
    for (INT_PTR i = 0; i < view.reportMerchs.GetSize(); ++i) {
        CMerch* merch = view.reportMerchs[i];
        EXPECT_EQ(merch->GetMarketId(), 1);
        ASSERT_TRUE(merch->m_pRealtimePrice);  // the page's prices come with it
        const CRealtimePrice& p = *merch->m_pRealtimePrice;
        // Recomputes the sort figure from the prices shown: a previous close of 10 and a price of
        // 10.5 give 5 percent. The small tolerance in the comparison absorbs float rounding
        // between neighbours.
        const float pct = (p.m_fPriceNew - p.m_fPricePrevClose) * 100.f / p.m_fPricePrevClose;
        EXPECT_LE(pct, prev + 1e-3f);
        prev = pct;
    }
    m->DelViewListner(&view);
}

// A block's page: the whole block when no count is asked, else that slice of the same order.
TEST(CenterManager, BlockReportIsSortedAndPaged)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    RecordingView view;
    m->AddViewListner(&view);
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
    CBlockConfig::Instance()->GetBlocksByMerch(1, L"600000", blocks);
    CBlockLikeMarket* bank = nullptr;
    // Finds the block by its display name among those that contain this stock, so the test does
    // not depend on a fixed block id.
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        if (blocks[i]->m_blockInfo.m_StrBlockName == L"银行")
            bank = blocks[i];
    ASSERT_TRUE(bank);
    const int blockId = bank->m_blockInfo.m_iBlockId;
    auto ask = [&](int start, int count) {
        CMmiReqBlockReport r;
        r.m_iBlockId = blockId;
        r.m_eMerchReportField = EMRFRisePercent;
        r.m_bDescSort = TRUE;
        r.m_iStart = start;
        r.m_iCount = count;
        // The view holds the merchandise of the latest report, so each call waits for the count to
        // rise above its value before the request; otherwise a second call could read the first
        // page again.
        const size_t before = view.Count("blockreport");
        m->RequestData(r);
        // An ASSERT cannot be used here because the lambda returns a value; after a timeout the
        // failure is recorded and the page is read as it stands.
        EXPECT_TRUE(Settle(m.p, [&] { return view.Count("blockreport") > before; }));
        std::vector<CMerch*> page;
        for (INT_PTR i = 0; i < view.reportMerchs.GetSize(); ++i)
            page.push_back(view.reportMerchs[i]);
        return page;
    };
    const std::vector<CMerch*> whole = ask(0, 0);
    EXPECT_EQ(view.reportBlock, blockId);
    ASSERT_EQ(INT_PTR(whole.size()), bank->m_blockInfo.m_aSubMerchs.GetSize());
    // With at least four rows, the slice of two starting at index 1 leaves out rows at both ends,
    // so a wrong start or count changes the result.
    ASSERT_GE(whole.size(), 4u);
    float prev = 1e9f;
    for (CMerch* merch : whole) {
        EXPECT_TRUE(bank->IsMerchInBlock(merch));
        ASSERT_TRUE(merch->m_pRealtimePrice);
        const CRealtimePrice& p = *merch->m_pRealtimePrice;
        const float pct = (p.m_fPriceNew - p.m_fPricePrevClose) * 100.f / p.m_fPricePrevClose;
        EXPECT_LE(pct, prev + 1e-3f);
        prev = pct;
    }
    // Start 1 and count 2 must give exactly whole[1] and whole[2]. The clock has not moved between
    // the two requests, so the order should not have changed.
    EXPECT_EQ(ask(1, 2), std::vector<CMerch*>(whole.begin() + 1, whole.begin() + 3));
    m->DelViewListner(&view);
}

// Rankings by rise speed, volume ratio and bid ratio: each page is ordered by the figure its
// realtime prices show (rise rate, volume ratio, the five best levels' bid ratio).
TEST(CenterManager, BlockRankingsFollowTheShownFigure)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    RecordingView view;
    m->AddViewListner(&view);
    const int blockId = CBlockConfig::GetDefaultMarketlClassBlockPseudoId();
    ASSERT_TRUE(CBlockConfig::Instance()->FindBlock(blockId));
    // Buy volume less sell volume as a percentage of their sum, over five levels a side: 300 to
    // buy and 100 to sell give 200 * 100 / 400 = 50. The result lies between -100 and 100, and is
    // 0 when both sides are empty.
    auto bidRatio = [](const CRealtimePrice& p) {
        double b = 0, s = 0;
        for (int i = 0; i < 5; ++i) {
            b += double(std::int64_t(p.m_astBuyPrices[i].m_fVolume));
            s += double(std::int64_t(p.m_astSellPrices[i].m_fVolume));
        }
        return b + s > 0 ? (b - s) * 100.0 / (b + s) : 0.0;
    };
    const struct {
        const char* name;
        E_MerchReportField field;
        BOOL desc;
        std::function<double(const CRealtimePrice&)> shown;
    } cases[] = {
        {"rise speed", EMRFRiseRate, TRUE, [](const CRealtimePrice& p) { return double(p.m_fRiseRate); }},
        {"rise speed, smallest first", EMRFRiseRate, FALSE, [](const CRealtimePrice& p) { return double(p.m_fRiseRate); }},
        {"volume ratio", EMRFVolumeRate, TRUE, [](const CRealtimePrice& p) { return double(p.m_fVolumeRate); }},
        {"bid ratio", EMRFBuySellRate, TRUE, bidRatio},
        {"bid ratio, smallest first", EMRFBuySellRate, FALSE, bidRatio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMmiReqBlockReport r;
        r.m_iBlockId = blockId;
        r.m_eMerchReportField = c.field;
        r.m_bDescSort = c.desc;
        r.m_iStart = 0;
        r.m_iCount = 30;
        const size_t before = view.Count("blockreport");
        m->RequestData(r);
        ASSERT_TRUE(Settle(m.p, [&] { return view.Count("blockreport") > before; }));
        ASSERT_EQ(view.reportMerchs.GetSize(), 30);
        int moved = 0;
        // This starting value is never compared, as the order checks begin with the second row;
        // that lets one variable serve both sort directions.
        double prev = 0;
        for (INT_PTR i = 0; i < view.reportMerchs.GetSize(); ++i) {
            ASSERT_TRUE(view.reportMerchs[i]->m_pRealtimePrice);
            const double v = c.shown(*view.reportMerchs[i]->m_pRealtimePrice);
            if (i > 0 && c.desc) {
                EXPECT_LE(v, prev + 1e-3);
            }
            if (i > 0 && !c.desc) {
                EXPECT_GE(v, prev - 1e-3);
            }
            // Counts rows with a non-zero figure. A page of zeros would satisfy either order, so
            // more than half of the 30 rows must show a real value.
            moved += v != 0;
            prev = v;
        }
        EXPECT_GT(moved, 15);
    }
    m->DelViewListner(&view);
}

TEST(CenterManager, PublicFilesFillTheMerchandise)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    RecordingView view;
    m->AddViewListner(&view);
    CMerch* a = Find(m.p, 1, L"600036");
    CMmiReqPublicFile f;
    f.m_iMarketId = 1;
    f.m_StrMerchCode = L"600036";
    f.m_ePublicFileType = EPFTF10;
    m->RequestData(f);
    // The same request object is sent again with just the file type changed, so market and code
    // stay those of the first request.
    f.m_ePublicFileType = EPFTWeight;
    m->RequestData(f);
    ASSERT_TRUE(Settle(m.p, [&] { return view.Count("file", a) == 2; }));
    ASSERT_TRUE(a->m_pFinanceData);
    EXPECT_GT(a->m_pFinanceData->GetWord(CFinanceDataNew::EFWTotalShares), 0.f);
    EXPECT_GT(a->m_pFinanceData->GetWord(CFinanceDataNew::EFWEps), 0.f);
    EXPECT_NE(a->m_uiWeightDataCRC, 0u);
    // Asked again with the checksum it holds: nothing to answer.
    f.m_uiCRC32 = a->m_uiWeightDataCRC;
    m->RequestData(f);
    // There is no event to wait for, so Settle is called without a condition and the count must
    // still be 2 afterwards.
    Settle(m.p);
    EXPECT_EQ(view.Count("file", a), 2u);
    m->DelViewListner(&view);
}

TEST(CenterManager, TheRealTimeClockReplaysTheSessionAtTheChosenSpeed)
{
    T_CenterConfig c = ManualConfig(10, 0, 7, "realtime");
    c.m_bManualClock = false;
    c.m_fReplaySpeed = 600;  // ten market minutes a real second
    c.m_iPushIntervalMs = 20;
    ManagerHolder m(CreateCenterManager(c));
    EXPECT_FALSE(m->IsManualClock());
    EXPECT_DOUBLE_EQ(m->GetReplaySpeed(), 600);
    RecordingView view;
    m->AddViewListner(&view);
    CMerch* a = Find(m.p, 1, L"600000");
    view.attends.push_back(CSmartAttendMerch(a, EDSTPrice));
    m->OnAttendChanged();
    // Three market minutes at 600 times real speed take 180 / 600 = 0.3 real seconds.
    const std::int64_t target = marketsim::BeijingTime(TradingDay(), 10, 3);
    // Ends as soon as two prices have come and the target time is reached. The 3000 rounds of at
    // least 5 ms allow about 15 seconds, so a slow machine has room while a stalled clock still
    // ends in a failure.
    for (int i = 0; i < 3000 && !(view.Count("price", a) >= 2 && m->GetServerTime().GetTime() >= target); ++i) {
        // Events are expected on this thread, so it has to pump between the sleeps; sleeping alone
        // would let market time pass with nothing delivered.
        platform::test::Pump();
        Sleep(5);
    }
    EXPECT_GE(view.Count("price", a), 2u);
    EXPECT_GE(m->GetServerTime().GetTime(), target);
    for (const auto& e : view.events)
        EXPECT_EQ(e.thread, GetCurrentThreadId());
    m->DelViewListner(&view);
}

// The start time comes from the settings file, and VEXA_MARKET_TIME overrides it; a value that
// cannot be read keeps the file's choice (or "now" when the file has none).
TEST(CenterManager, StartTimeFromSettingsAndEnvironment)
{
    // A writable array, because mkdtemp replaces the trailing X characters in place; tmpl then
    // holds the real directory name used below.
    char tmpl[] = "/tmp/centerhub-settingsXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string ini = std::string(tmpl) + "/centerhub.ini";
    // Widens byte by byte, which is correct only as long as the path is ASCII.
    const CString StrIni(std::wstring(ini.begin(), ini.end()).c_str());  // an ASCII path
    // The file and the environment use clearly different times, so the result shows which of the
    // two was taken.
    const int64_t fileTime = GmtTimeFromMarketTime(2026, 12, 17, 10, 5, 0).GetTime();
    const int64_t envTime = GmtTimeFromMarketTime(2026, 12, 17, 14, 40, 0).GetTime();
    // One combination of file entry and environment value with the start time it must give; 0 is
    // expected when neither supplies one.
    struct Case {
        const char* file;  // StartTime in the file, nullptr: none
        const char* env;   // VEXA_MARKET_TIME, nullptr: unset
        int64_t expected;
    } cases[] = {
        {"2026-12-17 10:05", nullptr, fileTime},
        {"2026-12-17 10:05", "2026-12-17 14:40", envTime},
        {nullptr, "2026-12-17 14:40", envTime},
        {nullptr, "2026-12-17 14:40:00", envTime},
        {"2026-12-17 10:05", "not a time", fileTime},
        {"2026-12-17 10:05", "", fileTime},
        {nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        // Opening for writing truncates the file, so no StartTime from the case before remains.
        FILE* f = std::fopen(ini.c_str(), "w");
        ASSERT_TRUE(f);
        std::fprintf(f, "[Market]\n");
        if (c.file)
            std::fprintf(f, "StartTime=%s\n", c.file);
        std::fclose(f);
        // The environment belongs to the whole process and outlives the iteration, so each case
        // sets or clears the variable explicitly.
        if (c.env)
            setenv("VEXA_MARKET_TIME", c.env, 1);
        else
            unsetenv("VEXA_MARKET_TIME");
        EXPECT_EQ(CenterConfigFromSettings(StrIni).m_iStartTime, c.expected)
            << "file " << (c.file ? c.file : "-") << ", env " << (c.env ? c.env : "-");
    }
    // Leaves no start time behind for tests that run later in the same process.
    unsetenv("VEXA_MARKET_TIME");
    // The file goes first, since rmdir removes only an empty directory.
    std::remove(ini.c_str());
    rmdir(tmpl);
}
