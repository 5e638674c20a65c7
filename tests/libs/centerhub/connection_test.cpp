// The quote connection as the user cuts and restores it, and the markets' record lists.
#include "centerhub_test_util.h"

#include "quotemodel/Market.h"
#include "quotemodel/MerchKLineNode.h"

#include <gtest/gtest.h>

using namespace centerhub_test;

namespace {

CMmiReqRealtimePrice PriceRequest(int market, const wchar_t* code)
{
    CMmiReqRealtimePrice r;
    r.m_iMarketId = market;
    r.m_StrMerchCode = code;
    return r;
}

int64_t PriceTime(CMerch* m)
{
    return m && m->m_pRealtimePrice ? m->m_pRealtimePrice->m_TimeCurrent.GetTime().GetTime() : 0;
}

// A notification window counting the market-records notices.
int g_recordNotices = 0;
LRESULT CALLBACK CountingProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == UM_CENTER_MARKET_RECORDS) {
        ++g_recordNotices;
        return 0;
    }
    return DefWindowProcW(h, msg, w, l);
}

HWND MakeCountingWindow()
{
    static const bool registered = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = L"CenterHubTestCounting";
        return RegisterClassExW(&wc) != 0;
    }();
    return registered ? CreateWindowExW(0, L"CenterHubTestCounting", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        nullptr, nullptr)
                      : nullptr;
}

}  // namespace

TEST(QuoteConnection, CutNothingReachesTheProgramUntilConnectedAgain)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0, 7, "cut")));
    RecordingView view;
    m->AddViewListner(&view);
    CMerch* a = Find(m.p, 1, L"600000");
    CMerch* b = Find(m.p, 1001, L"000001");
    ASSERT_TRUE(a && b);
    view.attends.push_back(CSmartAttendMerch(a, EDSTPrice | EDSTTick));
    m->OnAttendChanged();
    m->AdvanceMarketTime(60);
    ASSERT_TRUE(Settle(m.p, [&] { return view.Count("price", a) > 0; }));

    // A push the worker made before the cut but the UI thread had not applied yet waits too.
    m->AdvanceMarketTime(60);
    ASSERT_TRUE(m->WaitWorkerIdle(60000));
    const int64_t before = PriceTime(a);
    const int ticksBefore = a->m_pMerchTimeSales ? int(a->m_pMerchTimeSales->m_Ticks.GetSize()) : 0;
    m->DisconnectServer();
    EXPECT_FALSE(m->IsConnected());
    view.events.clear();

    // The market goes on; requests wait; the clock of the program goes on too.
    m->AdvanceMarketTime(300);
    m->RequestData(PriceRequest(1001, L"000001"));
    Settle(m.p);
    EXPECT_TRUE(view.events.empty());
    EXPECT_EQ(PriceTime(a), before);
    EXPECT_EQ(a->m_pMerchTimeSales ? int(a->m_pMerchTimeSales->m_Ticks.GetSize()) : 0, ticksBefore);
    EXPECT_EQ(b->m_pRealtimePrice, nullptr);
    EXPECT_GE(m->GetServerTime().GetTime(), marketsim::BeijingTime(TradingDay(), 10, 7));

    // Connected again: first what waited on the UI thread, then the waiting reply, then one
    // push with everything the cut held back (the deals of the five minutes included).
    m->ConnectServer();
    EXPECT_TRUE(m->IsConnected());
    ASSERT_TRUE(Settle(m.p, [&] { return view.Count("price", b) > 0 && PriceTime(a) >= marketsim::BeijingTime(TradingDay(), 10, 6); }));
    ASSERT_GE(view.events.size(), 3u);
    EXPECT_EQ(view.events[0].merch, a);  // the push made before the cut
    ASSERT_TRUE(a->m_pMerchTimeSales);
    const CTickArray& ticks = a->m_pMerchTimeSales->m_Ticks;
    ASSERT_GT(ticks.GetSize(), ticksBefore);
    EXPECT_FLOAT_EQ(ticks[ticks.GetSize() - 1].m_fPrice, a->m_pRealtimePrice->m_fPriceNew);
    for (INT_PTR i = 1; i < ticks.GetSize(); ++i)
        EXPECT_LE(ticks[i - 1].m_TimeCurrent.GetTime(), ticks[i].m_TimeCurrent.GetTime());
    // Deals of every minute of the cut reached the time sales.
    for (int minute = 3; minute < 7; ++minute) {
        const int64_t from = marketsim::BeijingTime(TradingDay(), 10, minute);
        bool found = false;
        for (INT_PTR i = 0; i < ticks.GetSize() && !found; ++i) {
            const int64_t t = ticks[i].m_TimeCurrent.GetTime().GetTime();
            found = t >= from && t < from + 60;
        }
        EXPECT_TRUE(found) << "10:0" << minute;
    }

    // From then on the pushes flow as before.
    view.events.clear();
    m->AdvanceMarketTime(60);
    ASSERT_TRUE(Settle(m.p, [&] { return view.Count("price", a) > 0; }));
    m->DelViewListner(&view);
}

TEST(QuoteConnection, MarketsKeepARecordPerMinuteWhileConnected)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 0, 7, "records")));
    HWND notify = MakeCountingWindow();
    ASSERT_TRUE(notify);
    m->SetNotifyWnd(notify);
    g_recordNotices = 0;
    CMarket* market = m->GetMerchManager()->FindMarket(1);
    ASSERT_TRUE(market);
    const int members = int(market->m_MerchsPtr.GetSize());

    CMarketRecordArray records;
    m->GetMarketRecords(1, records);
    EXPECT_EQ(records.GetSize(), 0);
    for (int i = 0; i < 3; ++i)
        m->AdvanceMarketTime(60);
    ASSERT_TRUE(Settle(m.p, [&] {
        m->GetMarketRecords(1, records);
        return records.GetSize() == 3;
    }));
    EXPECT_GE(g_recordNotices, 1);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const T_MarketRecord& r = records[i];
        EXPECT_EQ(r.m_iTime % 60, 0);
        EXPECT_EQ(r.m_iRiseCount + r.m_iFallCount + r.m_iEqualCount, members);
        EXPECT_GT(r.m_iRiseCount, 0);  // mid-morning: some rise, some fall
        EXPECT_GT(r.m_iFallCount, 0);
        if (i > 0) {
            EXPECT_EQ(r.m_iTime, records[i - 1].m_iTime + 60);
            EXPECT_GT(r.m_fAmount, records[i - 1].m_fAmount);  // the day's turnover only grows
        }
    }
    EXPECT_EQ(records[2].m_iTime, m->GetServerTime().GetTime() / 60 * 60);
    // The Shenzhen stocks have their own list.
    CMarketRecordArray shenzhen;
    m->GetMarketRecords(1001, shenzhen);
    ASSERT_EQ(shenzhen.GetSize(), 3);
    EXPECT_NE(shenzhen[2].m_fAmount, records[2].m_fAmount);

    // Cut, the lists stay as they were; connected again, the newest minute comes.
    m->DisconnectServer();
    const int notices = g_recordNotices;
    m->AdvanceMarketTime(120);
    Settle(m.p);
    m->GetMarketRecords(1, records);
    EXPECT_EQ(records.GetSize(), 3);
    EXPECT_EQ(g_recordNotices, notices);
    m->ConnectServer();
    ASSERT_TRUE(Settle(m.p, [&] {
        m->GetMarketRecords(1, records);
        return records.GetSize() == 4;
    }));
    EXPECT_EQ(records[3].m_iTime, m->GetServerTime().GetTime() / 60 * 60);
    EXPECT_GT(g_recordNotices, notices);

    // A market that did not move since its newest record gets none (the midday break).
    m->SetMarketTime(CGmtTime(marketsim::BeijingTime(TradingDay(), 11, 45)));
    Settle(m.p);
    m->GetMarketRecords(1, records);
    const INT_PTR atBreak = records.GetSize();
    m->AdvanceMarketTime(60);
    m->AdvanceMarketTime(60);
    Settle(m.p);
    m->GetMarketRecords(1, records);
    EXPECT_EQ(records.GetSize(), atBreak);
    m->SetNotifyWnd(nullptr);
    DestroyWindow(notify);
}
