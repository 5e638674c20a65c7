// Stock picking answered by the embedded market: the stocks meeting every criterion of the
// flags, on today or a past day; failures; the records posted to the main frame; pushes of a
// subscription until it is withdrawn or its view leaves; the stages of the staged picking; the
// day's status; one seed giving one answer.
#include "centerhub_test_util.h"

#include "plugquote/PluginComm.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace centerhub_test;

namespace {

CMmiReqChooseStock Choose(uint32_t flags, int32_t time = 0)
{
    CMmiReqChooseStock r;
    r.m_uChooseFlag = flags;
    r.m_iTime = time;
    return r;
}

// Subscribes a view to a stock-picking result; false when refused.
bool Follow(CAbsCenterManager* m, CIoViewListner* view, uint32_t flags, int32_t time = 0)
{
    CMmiReqAddPushChooseStock r;
    r.m_uChooseFlag = flags;
    r.m_iTime = time;
    return m->RequestPluginDataFor(&r, view) >= 0;
}

std::vector<std::wstring> Codes(const CMmiRespChooseStock& r)
{
    std::vector<std::wstring> out;
    for (INT_PTR i = 0; i < r.m_aMerchs.GetSize(); ++i)
        out.push_back(std::to_wstring(r.m_aMerchs[i].m_iMarketId) + L":" + r.m_aMerchs[i].m_StrMerchCode.GetString());
    return out;
}

std::vector<std::wstring> Codes(const PostedRecords::Pick& p)
{
    std::vector<std::wstring> out;
    for (const auto& [market, code] : p.merchs)
        out.push_back(std::to_wstring(market) + L":" + code);
    return out;
}

const CMmiRespChooseStock* AskChoose(CAbsCenterManager* m, PluginView& view, uint32_t flags, int32_t time = 0)
{
    return PluginCast<CMmiRespChooseStock>(Ask(m, view, Choose(flags, time)));
}

// The pushes of a kind a view got after the first `from` replies.
std::vector<const CMmiRespChooseStock*> PushesOf(const PluginView& view, size_t from, uint32_t flags)
{
    std::vector<const CMmiRespChooseStock*> out;
    for (size_t i = from; i < view.replies.size(); ++i) {
        const auto* p = PluginCast<CMmiRespChooseStock>(view.replies[i].get());
        if (p && p->GetCommType() == EPCTRespChooseStockPush && p->m_uChooseFlag == flags)
            out.push_back(p);
    }
    return out;
}

// A manager on a manual clock with a view and a notification window that keeps what is posted.
struct Posting {
    ManagerHolder m;
    PostedRecords posted;
    HWND hWnd;
    PluginView view;
    Posting(int hour, int minute) : m(CreateCenterManager(ManualConfig(hour, minute))), hWnd(MakeRecordWindow(&posted))
    {
        m->SetNotifyWnd(hWnd);
        m->AddViewListner(&view);
    }
    ~Posting()
    {
        m->DelViewListner(&view);
        m->SetNotifyWnd(nullptr);
        DestroyWindow(hWnd);
    }
};

}  // namespace

// A combined request answers the stocks every single criterion answers, in the same order; the
// picks of the price criteria agree with the realtime prices.
TEST(ChooseStock, AnswersTheStocksMeetingEveryCriterion)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 0)));
    PluginView view;
    m->AddViewListner(&view);
    std::map<uint32_t, std::vector<std::wstring>> singles;
    for (uint32_t flags : {ECSFAboveMa5, ECSFMa5AboveMa10, ECSFRising, ECSFRise3, ECSFHeavyVolume, ECSFKAboveD, ECSFAboveMa60}) {
        SCOPED_TRACE(flags);
        const auto* r = AskChoose(m.p, view, flags);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->GetCommType(), EPCTRespChooseStock);
        EXPECT_EQ(r->m_iErrorCode, EPENone);
        EXPECT_EQ(r->m_uChooseFlag, flags);
        EXPECT_EQ(r->m_iTime, 0);
        EXPECT_EQ(r->m_iDate, int(TradingDay()));
        singles[flags] = Codes(*r);
        for (const auto& code : singles[flags])
            EXPECT_TRUE(code.rfind(L"1:", 0) == 0 || code.rfind(L"1001:", 0) == 0 || code.rfind(L"1004:", 0) == 0 ||
                        code.rfind(L"1008:", 0) == 0)
                << "not an A share: " << code;
    }
    EXPECT_FALSE(singles[ECSFAboveMa5].empty());
    EXPECT_FALSE(singles[ECSFRising].empty());
    EXPECT_LT(singles[ECSFRise3].size(), singles[ECSFRising].size());

    for (uint32_t flags : {0x18u, 0x2018u, 0x6018u, 0x840u, 0x208u}) {
        SCOPED_TRACE(flags);
        const auto* r = AskChoose(m.p, view, flags);
        ASSERT_TRUE(r);
        std::vector<std::wstring> expected;
        const uint32_t low = flags & (~flags + 1);
        for (const auto& code : singles[low]) {
            bool all = true;
            for (const auto& [bit, codes] : singles)
                if ((flags & bit) && std::find(codes.begin(), codes.end(), code) == codes.end())
                    all = false;
            if (all)
                expected.push_back(code);
        }
        EXPECT_EQ(Codes(*r), expected);
    }

    // Rising picks rise, the 3 % ones by 3 % at least, best first.
    CMmiReqRealtimePrice prices;
    const auto* rising = AskChoose(m.p, view, ECSFRising);
    ASSERT_TRUE(rising && rising->m_aMerchs.GetSize() > 1);
    prices.m_iMarketId = rising->m_aMerchs[0].m_iMarketId;
    prices.m_StrMerchCode = rising->m_aMerchs[0].m_StrMerchCode;
    for (INT_PTR i = 1; i < rising->m_aMerchs.GetSize(); ++i)
        prices.m_aMerchMore.Add(rising->m_aMerchs[i]);
    m->RequestData(prices);
    const std::set<std::wstring> rise3(singles[ECSFRise3].begin(), singles[ECSFRise3].end());
    auto changeOf = [&](const CMerchKey& k) {
        const CMerch* merch = Find(m.p, k.m_iMarketId, k.m_StrMerchCode.GetString());
        return merch && merch->m_pRealtimePrice
                   ? (merch->m_pRealtimePrice->m_fPriceNew - merch->m_pRealtimePrice->m_fPricePrevClose) * 100.0 /
                         merch->m_pRealtimePrice->m_fPricePrevClose
                   : -1000.0;
    };
    ASSERT_TRUE(Settle(m.p, [&] { return changeOf(rising->m_aMerchs[0]) > -1000; }));
    double before = 1e9;
    for (INT_PTR i = 0; i < rising->m_aMerchs.GetSize(); ++i) {
        const CMerchKey& k = rising->m_aMerchs[i];
        const double change = changeOf(k);
        SCOPED_TRACE(k.m_StrMerchCode.GetString());
        EXPECT_GT(change, 0);
        EXPECT_LE(change, before + 0.01);
        before = change;
        if (rise3.count(std::to_wstring(k.m_iMarketId) + L":" + k.m_StrMerchCode.GetString()))
            EXPECT_GE(change, 3 - 0.01);
        else
            EXPECT_LT(change, 3 + 0.01);
    }
    m->DelViewListner(&view);
}

// Flags that are no criteria, a time to come and a time before every kept day answer with a
// failure code and no stocks, and nothing is posted for them.
TEST(ChooseStock, WhatCannotBeJudgedAnswersWithAFailureCode)
{
    Posting p(14, 0);
    auto& [m, posted, hWnd, view] = p;
    const int32_t now = int32_t(marketsim::BeijingTime(TradingDay(), 14, 0));
    const struct {
        uint32_t flags;
        int32_t time;
        int error;
    } cases[] = {
        {0, 0, EPEUnknownKey},
        {0x1, 0, EPEUnknownKey},
        {0x1000, 0, EPEUnknownKey},
        {ECSFAboveMa5 | 0x80000000u, 0, EPEUnknownKey},
        {ECSFAboveMa5, now + 3600, EPENoData},
        {ECSFAboveMa5, int32_t(marketsim::BeijingTime(20150105, 10, 0)), EPENoData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const auto* r = AskChoose(m.p, view, c.flags, c.time);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->m_iErrorCode, c.error);
        EXPECT_EQ(r->m_aMerchs.GetSize(), 0);
        EXPECT_EQ(r->m_uChooseFlag, c.flags);
    }
    platform::test::Pump();
    EXPECT_TRUE(posted.picks.empty());
}

// A past time is judged on its own trading day, whatever the clock; before the open the latest
// is the last trading day.
TEST(ChooseStock, PastDaysAndTheLatestBeforeTheOpen)
{
    const marketsim::Date prev = marketsim::TradingCalendar::Get(marketsim::CalendarId::China).Prev(TradingDay());
    const int32_t prevClose = int32_t(marketsim::BeijingTime(prev, 15, 30));
    std::vector<std::wstring> first;
    for (int hour : {10, 14}) {
        SCOPED_TRACE(hour);
        ManagerHolder m(CreateCenterManager(ManualConfig(hour, 0)));
        PluginView view;
        m->AddViewListner(&view);
        const auto* r = AskChoose(m.p, view, 0x18, prevClose);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->m_iErrorCode, EPENone);
        EXPECT_EQ(r->m_iDate, int(prev));
        EXPECT_EQ(r->m_iTime, prevClose);
        if (first.empty())
            first = Codes(*r);
        else
            EXPECT_EQ(Codes(*r), first);
        m->DelViewListner(&view);
    }
    EXPECT_FALSE(first.empty());

    ManagerHolder early(CreateCenterManager(ManualConfig(8, 0)));
    PluginView view;
    early->AddViewListner(&view);
    const auto* latest = AskChoose(early.p, view, 0x18);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->m_iDate, int(prev));
    EXPECT_EQ(Codes(*latest), first);
    early->DelViewListner(&view);
}

// A day judged as today and the same day judged later as a past day answer alike: the change
// runs from the day's reference price, on an ex-rights day too (early June has many).
TEST(ChooseStock, ADayAnswersAlikeAsTodayAndAsAPastDay)
{
    const marketsim::Date next = marketsim::TradingCalendar::Get(marketsim::CalendarId::China).Next(TradingDay());
    const int32_t close = int32_t(marketsim::BeijingTime(TradingDay(), 15, 30));
    T_CenterConfig later = ManualConfig(10, 0);
    later.m_iStartTime = marketsim::BeijingTime(next, 10, 0);
    ManagerHolder today(CreateCenterManager(ManualConfig(15, 30))), after(CreateCenterManager(later));
    PluginView viewToday, viewAfter;
    today->AddViewListner(&viewToday);
    after->AddViewListner(&viewAfter);
    for (uint32_t flags : {ECSFRising, ECSFRise3, ECSFThreeRising, ECSFWide, ECSFLimitUp}) {
        SCOPED_TRACE(flags);
        const auto* asToday = AskChoose(today.p, viewToday, flags);
        const auto* asPast = AskChoose(after.p, viewAfter, flags, close);
        ASSERT_TRUE(asToday && asPast);
        EXPECT_EQ(asToday->m_iDate, int(TradingDay()));
        EXPECT_EQ(asPast->m_iDate, int(TradingDay()));
        EXPECT_EQ(Codes(*asPast), Codes(*asToday));
    }
    EXPECT_FALSE(Codes(*AskChoose(today.p, viewToday, ECSFRising)).empty());
    today->DelViewListner(&viewToday);
    after->DelViewListner(&viewAfter);
}

// An answer reaches the notification window as a record holding the same stocks; the status
// follows the index's session and is posted as a state record.
TEST(ChooseStock, ResultsAndStatusReachTheNotificationWindow)
{
    Posting p(8, 0);
    auto& [m, posted, hWnd, view] = p;
    // Until the day begins the last trading day's picking is the one done.
    const int today = int(TradingDay());
    const int prev = int(marketsim::TradingCalendar::Get(marketsim::CalendarId::China).Prev(TradingDay()));
    const struct {
        int hour, minute;
        int status, date;
    } cases[] = {{8, 0, ECSSDone, prev},
                 {9, 20, ECSSWaiting, today},
                 {10, 30, ECSSMonitoring, today},
                 {12, 0, ECSSMonitoring, today},
                 {15, 30, ECSSDone, today}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour * 100 + c.minute);
        m->SetMarketTime(CGmtTime(marketsim::BeijingTime(TradingDay(), c.hour, c.minute)));
        posted.states.clear();
        const auto* s = PluginCast<CMmiRespChooseStockStatus>(Ask(m.p, view, CMmiReqChooseStockStatus()));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetCommType(), EPCTRespChooseStockStatus);
        EXPECT_EQ(s->m_iErrorCode, EPENone);
        EXPECT_EQ(s->m_iStatus, c.status);
        EXPECT_EQ(s->m_iDate, c.date);
        platform::test::Pump();
        ASSERT_EQ(posted.states.size(), 1u);
        EXPECT_EQ(posted.states[0].first, UINT(UM_CENTER_CHOOSE_STOCK_STATE));
        EXPECT_EQ(posted.states[0].second.m_iState, c.status);
        EXPECT_EQ(posted.states[0].second.m_iDate, c.date);
    }

    const int32_t time = int32_t(marketsim::BeijingTime(TradingDay(), 15, 0));
    const auto* r = AskChoose(m.p, view, 0x18, time);
    ASSERT_TRUE(r && r->m_iErrorCode == EPENone);
    platform::test::Pump();
    ASSERT_EQ(posted.picks.size(), 1u);
    EXPECT_EQ(posted.picks[0].kind, 0x18u);
    EXPECT_EQ(posted.picks[0].time, time);
    EXPECT_EQ(posted.picks[0].date, int(TradingDay()));
    EXPECT_EQ(Codes(posted.picks[0]), Codes(*r));
    EXPECT_FALSE(posted.picks[0].merchs.empty());
}

// A subscription pushes the result when it changes, as the answer would give it then, to its
// view and the notification window; it stops when withdrawn (flags 0) or when its view leaves.
TEST(ChooseStock, PushesFollowTheSubscriptionUntilWithdrawnOrClosed)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(9, 31)));
    PostedRecords posted;
    HWND hWnd = MakeRecordWindow(&posted);
    m->SetNotifyWnd(hWnd);
    PluginView a, b, asker;
    for (PluginView* v : {&a, &b, &asker})
        m->AddViewListner(v);
    auto minutes = [&](int n, const std::function<bool()>& until) {
        for (int i = 0; i < n; ++i) {
            m->AdvanceMarketTime(60);
            Settle(m.p, [] { return false; }, 2);
            if (until())
                return true;
        }
        return false;
    };

    ASSERT_TRUE(Follow(m.p, &a, ECSFRising));
    Settle(m.p, [] { return false; }, 3);
    ASSERT_TRUE(minutes(60, [&] { return !PushesOf(a, 0, ECSFRising).empty(); }));
    const auto* push = PushesOf(a, 0, ECSFRising).back();
    EXPECT_EQ(push->m_iDate, int(TradingDay()));
    const auto* now = AskChoose(m.p, asker, ECSFRising);
    ASSERT_TRUE(now);
    EXPECT_EQ(Codes(*push), Codes(*now));
    EXPECT_TRUE(PushesOf(b, 0, ECSFRising).empty());  // a's subscription is a's alone
    ASSERT_FALSE(posted.picks.empty());
    EXPECT_EQ(Codes(posted.picks.back()), Codes(*push));

    // Withdrawn: nothing more, also while the picks go on changing for another subscriber.
    ASSERT_TRUE(Follow(m.p, &a, 0));
    ASSERT_TRUE(Follow(m.p, &b, ECSFRising));
    Settle(m.p, [] { return false; }, 3);
    const size_t aCount = a.replies.size();
    ASSERT_TRUE(minutes(60, [&] { return !PushesOf(b, 0, ECSFRising).empty(); }));
    EXPECT_EQ(a.replies.size(), aCount);

    // b leaves: its subscription ends, nothing is posted for it any more.
    m->DelViewListner(&b);
    Settle(m.p);
    const size_t postedCount = posted.picks.size();
    minutes(30, [] { return false; });
    EXPECT_EQ(posted.picks.size(), postedCount);
    EXPECT_EQ(a.replies.size(), aCount);

    for (PluginView* v : {&a, &asker})
        m->DelViewListner(v);
    m->SetNotifyWnd(nullptr);
    DestroyWindow(hWnd);
}

// A subscription for another time replaces the view's others; flags that are no criteria
// change nothing.
TEST(ChooseStock, AnotherTimeReplacesTheSubscriptions)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(9, 31)));
    PluginView view;
    m->AddViewListner(&view);
    auto todays = [&](size_t from) {
        size_t n = 0;
        for (const auto* p : PushesOf(view, from, ECSFRising))
            n += p->m_iTime == 0;
        return n;
    };
    auto minutes = [&](int n, size_t from) {
        for (int i = 0; i < n && todays(from) == 0; ++i) {
            m->AdvanceMarketTime(60);
            Settle(m.p, [] { return false; }, 2);
        }
        return todays(from);
    };
    const marketsim::Date prev = marketsim::TradingCalendar::Get(marketsim::CalendarId::China).Prev(TradingDay());
    const int32_t past = int32_t(marketsim::BeijingTime(prev, 15, 30));

    ASSERT_TRUE(Follow(m.p, &view, ECSFRising));
    EXPECT_TRUE(Follow(m.p, &view, 0x1, past));  // accepted as a request, but no criterion
    Settle(m.p, [] { return false; }, 3);
    EXPECT_GT(minutes(60, 0), 0u);

    ASSERT_TRUE(Follow(m.p, &view, ECSFRising, past));
    Settle(m.p, [] { return false; }, 3);
    const size_t from = view.replies.size();
    EXPECT_EQ(minutes(60, from), 0u);
    EXPECT_TRUE(PushesOf(view, from, ECSFRising).empty());  // a past day's picks do not change
    m->DelViewListner(&view);
}

// A view that follows each single criterion of a stage gets the stage pushed at the next move of
// the clock, as its answer; a stage whose criteria it does not all follow is not pushed.
TEST(ChooseStock, StagesArePushedToWhoFollowsTheirCriteria)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    PluginView view, asker;
    m->AddViewListner(&view);
    m->AddViewListner(&asker);
    for (uint32_t flags : {ECSFAboveMa5, ECSFMa5AboveMa10, ECSFRise3})
        ASSERT_TRUE(Follow(m.p, &view, flags));
    Settle(m.p, [] { return false; }, 3);
    m->AdvanceMarketTime(1);
    ASSERT_TRUE(Settle(m.p, [&] { return !PushesOf(view, 0, 0x2018).empty(); }));
    for (uint32_t stage : {0x18u, 0x2018u}) {
        SCOPED_TRACE(stage);
        const auto pushes = PushesOf(view, 0, stage);
        ASSERT_EQ(pushes.size(), 1u);
        const auto* answer = AskChoose(m.p, asker, stage);
        ASSERT_TRUE(answer);
        EXPECT_EQ(Codes(*pushes[0]), Codes(*answer));
    }
    EXPECT_TRUE(PushesOf(view, 0, 0x6018).empty());
    m->DelViewListner(&view);
    m->DelViewListner(&asker);
}

// Two markets of one seed pick alike at one time, whatever way their clocks came there.
TEST(ChooseStock, OneSeedOneAnswer)
{
    ManagerHolder walked(CreateCenterManager(ManualConfig(9, 40, 11, "walked")));
    ManagerHolder direct(CreateCenterManager(ManualConfig(13, 0, 11, "direct")));
    walked->AdvanceMarketTime(3 * 3600 + 20 * 60);
    PluginView a, b;
    walked->AddViewListner(&a);
    direct->AddViewListner(&b);
    for (uint32_t flags : {0x8u, 0x18u, 0x900u, 0x4000u}) {
        SCOPED_TRACE(flags);
        const auto* x = AskChoose(walked.p, a, flags);
        const auto* y = AskChoose(direct.p, b, flags);
        ASSERT_TRUE(x && y);
        EXPECT_EQ(Codes(*x), Codes(*y));
        EXPECT_EQ(x->m_iDate, y->m_iDate);
    }
    walked->DelViewListner(&a);
    direct->DelViewListner(&b);
}

// The record of a result holds its merchandise in its own block; a code too long for it is left out.
TEST(ChooseStock, ResultRecordHoldsTheStocks)
{
    CArray<CMerchKey, const CMerchKey&> keys;
    keys.Add(CMerchKey(1, L"600000"));
    keys.Add(CMerchKey(1, L"ABCDEFGHIJKLMNOPQ"));
    keys.Add(CMerchKey(1001, L"000001"));
    T_StockPickResult* r = CenterhubNewStockPickResult(0x18, 77, 20240603, keys);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->m_uKind, 0x18u);
    EXPECT_EQ(r->m_iTime, 77);
    EXPECT_EQ(r->m_iDate, 20240603);
    ASSERT_EQ(r->m_iCount, 2);
    EXPECT_EQ(r->Merch(0).m_iMarketId, 1);
    EXPECT_EQ(std::wstring(r->Merch(0).m_szCode), L"600000");
    EXPECT_EQ(r->Merch(1).m_iMarketId, 1001);
    EXPECT_EQ(std::wstring(r->Merch(1).m_szCode), L"000001");
    CenterhubFree(r);
}
