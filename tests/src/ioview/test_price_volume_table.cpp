// The price-volume table: its levels and colours, the totals the levels add up to while
// realtime deals arrive in bursts, a fresh aggregation when the kept deals' start moves,
// the requests and the follow-up pages of a day, the rows and groups of the grid, and the
// cells it shows.
#include "ioview/panels/IoViewFenJiaBiao.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kToday = 20240603;  // a trading Monday

CGmtTime At(int hhmm, int ss = 0)
{
    return GmtTimeFromMarketTime(kToday / 10000, kToday / 100 % 100, kToday % 100, hhmm / 100, hhmm % 100, ss);
}

CTick Deal(const CGmtTime& t, float price, float volume, E_TradeKind kind, int ms = 0)
{
    CTick d;
    d.m_TimeCurrent = CMsTime(t, ms);
    d.m_fPrice = price;
    d.m_fVolume = volume;
    d.m_fAmount = price * volume;
    d.m_eTradeKind = kind;
    return d;
}

// A busy day: deals one to three seconds apart from 09:30 on, prices wandering by cents
// around 10.00, sides mixed with now and then an undetermined one.
std::vector<CTick> BusyDay(int n, uint32_t seed = 7)
{
    std::vector<CTick> a;
    const auto Next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    int64_t t = At(930).GetTime();
    int cents = 1000;
    for (int i = 0; i < n; ++i) {
        t += 1 + Next() % 3;
        cents += int(Next() % 5) - 2;
        a.push_back(Deal(CGmtTime(t), float(cents) / 100.f, float(100 * (1 + Next() % 50)), E_TradeKind(Next() % 3)));
    }
    return a;
}

struct T_Sent {
    std::string kind;
    int iReqTimeType = -1;
    int64_t iTime = 0;
    int iCount = 0;
    int iKLineType = -1;
};

// The view under test: it records the requests it would send and sends none, so the
// merchandise holds only the deals a test gives it.
class CTestPriceVolume : public CIoViewFenJiaBiao {
public:
    std::vector<T_Sent> aSent;
    int iDetailOpened = 0;
    using CIoViewFenJiaBiao::OnGridGetDispInfo;

protected:
    DWORD SendViewRequest(CMmiCommBase& Req) override
    {
        T_Sent s;
        if (auto* k = dynamic_cast<CMmiReqMerchKLine*>(&Req)) {
            s.kind = "kline", s.iReqTimeType = int(k->m_eReqTimeType), s.iTime = k->m_TimeSpecify.GetTime();
            s.iCount = k->m_iFrontCount, s.iKLineType = int(k->m_eKLineTypeBase);
        } else if (dynamic_cast<CMmiReqRealtimePrice*>(&Req)) {
            s.kind = "price";
        } else if (auto* t = dynamic_cast<CMmiReqMerchTimeSales*>(&Req)) {
            s.kind = "ticks", s.iReqTimeType = int(t->m_eReqTimeType), s.iTime = t->m_TimeSpecify.GetTime();
            s.iCount = t->m_iFrontCount;
        } else if (dynamic_cast<CMmiReqRealtimeTick*>(&Req)) {
            s.kind = "realtime-ticks";
        }
        aSent.push_back(s);
        return 1;
    }
    void ShowDetailDialog(CMerch*) override { ++iDetailOpened; }
};

class PriceVolumeTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        T_CenterConfig c;
        c.m_uSeed = 5;
        c.m_bManualClock = true;
        c.m_iStartTime = At(1400).GetTime();
        const char* home = std::getenv("VEXA_TEST_HOME");
        const std::filesystem::path dir =
            std::filesystem::path(home ? home : "/tmp/pv-test-" + std::to_string(getpid())) / "price-volume";
        std::filesystem::create_directories(dir);
        c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
        c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
        center = CreateCenterManager(c);
        ASSERT_NE(center, nullptr);
        merch = center->GetMerchManager()->FindMerch(L"600000", 1);
        ASSERT_NE(merch, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 700, nullptr,
                                    nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 700), &parent, 1));
        view.SetCenterManager(center);
        platform::test::Pump();
        merch->GetOrCreateRealtimePrice()->m_fPricePrevClose = 10.f;
        SetSeries({});
    }
    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
        platform::test::Pump();
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }
    void SetSeries(const std::vector<CTick>& a)
    {
        CMerchTimeSales* p = merch->GetOrCreateTimeSales();
        p->m_Ticks.RemoveAll();
        for (const CTick& t : a)
            p->m_Ticks.Add(t);
    }
    void Show() { view.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch); }

    CAbsCenterManager* center = nullptr;
    CMerch* merch = nullptr;
    CWnd parent;
    CTestPriceVolume view;
};

// The levels a fresh view builds from the deals the merchandise holds.
std::vector<CIoViewFenJiaBiao::T_TickStatistic> Levels(const CIoViewFenJiaBiao& v)
{
    const auto& a = v.GetStatistics();
    return std::vector<CIoViewFenJiaBiao::T_TickStatistic>(a.GetData(), a.GetData() + a.GetSize());
}

void ExpectSameLevels(const std::vector<CIoViewFenJiaBiao::T_TickStatistic>& a,
                      const std::vector<CIoViewFenJiaBiao::T_TickStatistic>& b, const std::string& where)
{
    ASSERT_EQ(a.size(), b.size()) << where;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].m_fPrice, b[i].m_fPrice) << where << " level " << i;
        EXPECT_NEAR(a[i].m_fVolume, b[i].m_fVolume, 0.5) << where << " level " << i;
        EXPECT_NEAR(a[i].m_fBuyVolume, b[i].m_fBuyVolume, 0.5) << where << " level " << i;
        EXPECT_NEAR(a[i].m_fSellVolume, b[i].m_fSellVolume, 0.5) << where << " level " << i;
        EXPECT_EQ(a[i].m_iColorIndex, b[i].m_iColorIndex) << where << " level " << i;
    }
}

TEST_F(PriceVolumeTable, LevelsAndColoursFromTheDeals)
{
    struct Level {
        float price, volume, buy, sell;
        int colour;
    };
    struct Case {
        const char* name;
        std::vector<CTick> deals;
        std::vector<Level> levels;
    } cases[] = {
        {"equal prices share a level, the higher above",
         {Deal(At(931), 10.00f, 100, ETKBuy), Deal(At(932), 10.01f, 200, ETKSell), Deal(At(933), 10.00f, 300, ETKSell)},
         {{10.01f, 200, 0, 200, ESCRise}, {10.00f, 400, 100, 300, ESCKeep}}},
        {"colour against the previous close",
         {Deal(At(931), 9.99f, 100, ETKSell), Deal(At(932), 10.00f, 100, ETKBuy), Deal(At(933), 10.01f, 100, ETKBuy)},
         {{10.01f, 100, 100, 0, ESCRise}, {10.00f, 100, 100, 0, ESCKeep}, {9.99f, 100, 0, 100, ESCFall}}},
        {"an undetermined side counts only in the volume",
         {Deal(At(931), 10.02f, 100, ETKBuy), Deal(At(932), 10.02f, 300, ETKUnknown)},
         {{10.02f, 400, 100, 0, ESCRise}}},
        {"the opening auction's deal belongs to the day, yesterday's does not",
         {Deal(At(1459) - CGmtTimeSpan(1, 0, 0, 0), 9.50f, 900, ETKBuy), Deal(At(925), 9.98f, 500, ETKUnknown),
          Deal(At(931), 9.98f, 100, ETKSell)},
         {{9.98f, 600, 0, 100, ESCFall}}},
    };
    for (const Case& c : cases) {
        SetSeries(c.deals);
        view.OnVDataMerchChanged(-1, CString(), nullptr);
        Show();
        const auto got = Levels(view);
        ASSERT_EQ(got.size(), c.levels.size()) << c.name;
        float volume = 0;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].m_fPrice, c.levels[i].price) << c.name;
            EXPECT_FLOAT_EQ(got[i].m_fVolume, c.levels[i].volume) << c.name;
            EXPECT_FLOAT_EQ(got[i].m_fBuyVolume, c.levels[i].buy) << c.name;
            EXPECT_FLOAT_EQ(got[i].m_fSellVolume, c.levels[i].sell) << c.name;
            EXPECT_EQ(got[i].m_iColorIndex, c.levels[i].colour) << c.name;
            volume += c.levels[i].volume;
        }
        EXPECT_FLOAT_EQ(view.GetTotalVolume(), volume) << c.name;
    }
}

TEST_F(PriceVolumeTable, WithoutAPreviousCloseTheTableWaitsForIt)
{
    merch->GetOrCreateRealtimePrice()->m_fPricePrevClose = 0;
    SetSeries({Deal(At(931), 10.00f, 100, ETKBuy), Deal(At(932), 10.01f, 200, ETKSell)});
    Show();
    EXPECT_EQ(view.GetStatistics().GetSize(), 0);
    EXPECT_EQ(view.GetTickCopy().GetSize(), 2);
    // The price answer brings the reference: the kept deals are aggregated then.
    merch->GetOrCreateRealtimePrice()->m_fPricePrevClose = 10.f;
    view.OnVDataRealtimePriceUpdate(merch);
    ASSERT_EQ(view.GetStatistics().GetSize(), 2);
    EXPECT_EQ(view.GetStatistics()[0].m_iColorIndex, ESCRise);
}

// Realtime deals come in bursts of one to several between two updates; every one of them
// is added, and the levels always add up to the totals and to the deals of the series.
TEST_F(PriceVolumeTable, LevelsAddUpToTheTotalsOverBursts)
{
    const std::vector<CTick> day = BusyDay(3000);
    std::vector<CTick> series(day.begin(), day.begin() + 500);
    SetSeries(series);
    Show();
    uint32_t seed = 99;
    size_t next = 500;
    int updates = 0;
    while (next < day.size()) {
        seed = seed * 1103515245u + 12345u;
        const size_t burst = std::min<size_t>(1 + (seed >> 16) % 7, day.size() - next);
        for (size_t i = 0; i < burst; ++i)
            merch->m_pMerchTimeSales->m_Ticks.Add(day[next + i]);
        next += burst;
        const unsigned long before = view.GetAggregatedTickCount();
        view.OnVDataRealtimeTickUpdate(merch);
        ++updates;
        // Only the new deals were aggregated, not the day again.
        EXPECT_EQ(view.GetAggregatedTickCount() - before, burst);

        double volume = 0, amount = 0, levels = 0, levelAmounts = 0, buy = 0, sell = 0, levelBuy = 0, levelSell = 0;
        for (size_t i = 0; i < next; ++i) {
            volume += day[i].m_fVolume, amount += day[i].m_fAmount;
            buy += day[i].m_eTradeKind == ETKBuy ? day[i].m_fVolume : 0;
            sell += day[i].m_eTradeKind == ETKSell ? day[i].m_fVolume : 0;
        }
        for (const auto& l : Levels(view)) {
            levels += l.m_fVolume, levelAmounts += l.m_fAmount, levelBuy += l.m_fBuyVolume, levelSell += l.m_fSellVolume;
            EXPECT_LE(l.m_fBuyVolume + l.m_fSellVolume, l.m_fVolume + 0.5f);
        }
        ASSERT_NEAR(levels, view.GetTotalVolume(), 1.0) << "after update " << updates;
        ASSERT_NEAR(levels, volume, 1.0) << "after update " << updates;
        ASSERT_NEAR(levelAmounts / amount, 1.0, 1e-5) << "after update " << updates;
        ASSERT_NEAR(levelBuy, buy, 1.0);
        ASSERT_NEAR(levelSell, sell, 1.0);
    }
    // The same as aggregating the whole day at once.
    CTestPriceVolume fresh;
    ASSERT_TRUE(fresh.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent, 2));
    fresh.SetCenterManager(center);
    fresh.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
    ASSERT_GT(fresh.GetStatistics().GetSize(), 0);
    ExpectSameLevels(Levels(view), Levels(fresh), "bursts against a fresh view");
    fresh.DestroyWindow();
    fresh.SetCenterManager(nullptr);
}

// A realtime update that finds the kept deals no longer at the start of the series (an
// earlier page arrived, deals were rewritten) aggregates the day afresh.
TEST_F(PriceVolumeTable, AMovedStartIsAggregatedAfresh)
{
    const std::vector<CTick> day = BusyDay(400, 3);
    struct Case {
        const char* name;
        std::function<std::vector<CTick>()> series;  // what the series holds at the update
    } cases[] = {
        {"earlier deals came in front", [&] { return std::vector<CTick>(day.begin(), day.begin() + 320); }},
        {"the newest kept deal was rewritten",
         [&] {
             std::vector<CTick> a(day.begin() + 100, day.begin() + 320);
             a[199].m_fVolume += 700;
             return a;
         }},
        {"fewer deals than kept", [&] { return std::vector<CTick>(day.begin() + 100, day.begin() + 250); }},
    };
    for (const Case& c : cases) {
        SetSeries(std::vector<CTick>(day.begin() + 100, day.begin() + 300));
        view.OnVDataMerchChanged(-1, CString(), nullptr);
        Show();
        SetSeries(c.series());
        view.OnVDataRealtimeTickUpdate(merch);
        CTestPriceVolume fresh;
        ASSERT_TRUE(fresh.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent, 2));
        fresh.SetCenterManager(center);
        fresh.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
        ASSERT_GT(fresh.GetStatistics().GetSize(), 0) << c.name;
        ExpectSameLevels(Levels(view), Levels(fresh), c.name);
        EXPECT_EQ(view.GetTickCopy().GetSize(), fresh.GetTickCopy().GetSize()) << c.name;
        fresh.DestroyWindow();
        fresh.SetCenterManager(nullptr);
    }
}

TEST_F(PriceVolumeTable, TheDetailPageKeepsTheLastAnswer)
{
    SetSeries({Deal(At(931), 10.00f, 100, ETKBuy)});
    view.SetInDetailDialog(TRUE);
    Show();
    merch->m_pMerchTimeSales->m_Ticks.Add(Deal(At(932), 10.05f, 100, ETKBuy));
    view.OnVDataRealtimeTickUpdate(merch);
    EXPECT_EQ(view.GetStatistics().GetSize(), 1);
    view.OnVDataMerchTimeSalesUpdate(merch, 0);  // an answer
    EXPECT_EQ(view.GetStatistics().GetSize(), 2);
}

TEST_F(PriceVolumeTable, RequestsTheDayAndFollowsEarlierPages)
{
    Show();
    view.RequestViewData();
    ASSERT_EQ(view.aSent.size(), 4u);
    const CMarketIOCTimeInfo& day = view.GetTradingDayInfo().GetTimeInfo();
    EXPECT_EQ(view.aSent[0].kind, "kline");
    EXPECT_EQ(view.aSent[0].iKLineType, int(EKTBDay));
    EXPECT_EQ(view.aSent[0].iCount, 2);
    EXPECT_EQ(view.aSent[0].iTime, GmtTimeFromDate(kToday).GetTime());
    EXPECT_EQ(view.aSent[1].kind, "price");
    EXPECT_EQ(view.aSent[2].kind, "ticks");
    EXPECT_EQ(view.aSent[2].iReqTimeType, int(ERTYFrontCount));
    EXPECT_EQ(view.aSent[2].iCount, 5000);
    EXPECT_EQ(view.aSent[2].iTime, (day.m_TimeInit + CGmtTimeSpan(0, 23, 59, 59)).GetTime());
    EXPECT_EQ(view.aSent[3].kind, "realtime-ticks");

    // Pages of answers: each whose first deal is after the day's start asks for the deals
    // before it; one that reaches the start, or brings nothing earlier, ends the fetching.
    struct Step {
        const char* name;
        CGmtTime first;  // the series' first deal after the answer
        bool asks;
    } steps[] = {
        {"a page after the open", At(1300), true},
        {"an earlier page", At(1030), true},
        {"nothing earlier came", At(1030), false},
    };
    for (const Step& s : steps) {
        view.aSent.clear();
        SetSeries({Deal(s.first, 10.f, 100, ETKBuy), Deal(At(1400), 10.f, 100, ETKBuy)});
        view.OnVDataMerchTimeSalesUpdate(merch, 0);
        if (s.asks) {
            ASSERT_EQ(view.aSent.size(), 1u) << s.name;
            EXPECT_EQ(view.aSent[0].iTime, s.first.GetTime()) << s.name;
            EXPECT_EQ(view.aSent[0].iCount, 5000) << s.name;
        } else {
            EXPECT_TRUE(view.aSent.empty()) << s.name;
        }
    }
    EXPECT_FALSE(view.IsFollowingUp());

    // A day whose deals reach back to its start asks for nothing more; at most 50 pages.
    view.RequestViewData();
    view.aSent.clear();
    SetSeries({Deal(day.m_TimeInit, 10.f, 100, ETKBuy), Deal(At(1400), 10.f, 100, ETKBuy)});
    view.OnVDataMerchTimeSalesUpdate(merch, 0);
    EXPECT_TRUE(view.aSent.empty());
    std::vector<std::wstring> toasts;
    auto oldToast = app_services::SetToastSink([&](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
        toasts.insert(toasts.end(), texts.begin(), texts.end());
    });
    view.RequestViewData();
    view.aSent.clear();
    for (int i = 0; i < 60; ++i) {
        SetSeries({Deal(At(1300) - CGmtTimeSpan(i * 60), 10.f, 100, ETKBuy), Deal(At(1400), 10.f, 100, ETKBuy)});
        view.OnVDataMerchTimeSalesUpdate(merch, 0);
        // The answer to the 50th page still brought earlier deals short of the day's start:
        // the table says it lacks the beginning, once.
        EXPECT_EQ(toasts.size(), i < 50 ? 0u : 1u) << "answer " << i + 1;
    }
    EXPECT_EQ(view.aSent.size(), 50u);
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"数据未加载完整"}));
    // A day that comes whole within the pages says nothing.
    toasts.clear();
    view.RequestViewData();
    view.aSent.clear();
    for (int i = 0; i < 3; ++i) {
        SetSeries({Deal(i == 2 ? day.m_TimeInit : At(1300) - CGmtTimeSpan(i * 60), 10.f, 100, ETKBuy),
                   Deal(At(1400), 10.f, 100, ETKBuy)});
        view.OnVDataMerchTimeSalesUpdate(merch, 0);
    }
    EXPECT_EQ(view.aSent.size(), 2u);
    EXPECT_TRUE(toasts.empty());
    app_services::SetToastSink(oldToast);
}

// A request after the market moved on to another day shows that day: the kept deals of the
// day before go, and the deals asked for are the new day's.
TEST_F(PriceVolumeTable, ANewDayIsAskedForAfresh)
{
    SetSeries({Deal(At(931), 10.f, 100, ETKBuy), Deal(At(1030), 10.1f, 100, ETKSell)});
    Show();
    ASSERT_EQ(view.GetTickCopy().GetSize(), 2);
    const CGmtTime Tuesday10 = GmtTimeFromMarketTime(2024, 6, 4, 10, 0);
    center->SetMarketTime(Tuesday10);
    center->WaitWorkerIdle(60000);
    view.aSent.clear();
    view.RequestViewData();
    const CMarketIOCTimeInfo& day = view.GetTradingDayInfo().GetTimeInfo();
    EXPECT_EQ(day.m_TimeTradingDay.GetTime(), GmtTimeFromDate(20240604).GetTime());
    EXPECT_EQ(view.GetTickCopy().GetSize(), 0);
    EXPECT_EQ(view.GetStatistics().GetSize(), 0);
    ASSERT_EQ(view.aSent.size(), 4u);
    EXPECT_EQ(view.aSent[0].iTime, GmtTimeFromDate(20240604).GetTime());
    EXPECT_EQ(view.aSent[2].kind, "ticks");
    EXPECT_GT(view.aSent[2].iTime, Tuesday10.GetTime());  // the new day's deals so far
    EXPECT_EQ(view.aSent[2].iTime, (day.m_TimeInit + CGmtTimeSpan(0, 23, 59, 59)).GetTime());
}

// Against the embedded market: the day's deals are fetched page by page, then the table
// follows the market's realtime deals, always equal to aggregating the whole day afresh.
TEST_F(PriceVolumeTable, FollowsTheEmbeddedMarket)
{
    // Nothing held: the market's answers bring the deals and the previous close.
    merch->m_pMerchTimeSales->m_Ticks.RemoveAll();
    merch->GetOrCreateRealtimePrice()->m_fPricePrevClose = 0;
    CIoViewFenJiaBiao live;
    ASSERT_TRUE(live.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &parent, 3));
    live.SetCenterManager(center);
    live.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
    live.RequestViewData();
    const auto Settle = [&] {
        for (int i = 0; i < 40; ++i) {
            center->WaitWorkerIdle(60000);
            platform::test::Pump();
        }
    };
    Settle();
    const INT_PTR morning = live.GetTickCopy().GetSize();
    ASSERT_GT(morning, 0);
    ASSERT_GT(live.GetTradingDayInfo().GetPrevReferPrice(), 0);
    ASSERT_GT(live.GetStatistics().GetSize(), 0);
    EXPECT_FALSE(live.IsFollowingUp());
    // The day's first deal is held: nothing of the day is missing.
    const CMarketIOCTimeInfo& day = live.GetTradingDayInfo().GetTimeInfo();
    EXPECT_LE(live.GetTickCopy()[0].m_TimeCurrent, CMsTime(day.m_TimeOpen + CGmtTimeSpan(60)));
    for (int minute = 0; minute < 3; ++minute) {
        center->AdvanceMarketTime(60);
        Settle();
    }
    EXPECT_GT(live.GetTickCopy().GetSize(), morning);
    double volume = 0;
    for (INT_PTR i = 0; i < live.GetTickCopy().GetSize(); ++i)
        volume += live.GetTickCopy()[i].m_fVolume;
    EXPECT_NEAR(live.GetTotalVolume() / volume, 1.0, 1e-4);
    CTestPriceVolume fresh;
    ASSERT_TRUE(fresh.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent, 2));
    fresh.SetCenterManager(center);
    fresh.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
    EXPECT_EQ(fresh.GetTickCopy().GetSize(), live.GetTickCopy().GetSize());
    ExpectSameLevels(Levels(live), Levels(fresh), "followed against afresh");
    fresh.DestroyWindow();
    fresh.SetCenterManager(nullptr);
    live.DestroyWindow();
    live.SetCenterManager(nullptr);
}

// Data rows for the levels: one page while they fit on it, else one row per G levels;
// without a row height at least 50 rows.
TEST(PriceVolumeRows, RowRule)
{
    struct Case {
        int levels, groups, visible, rows;
    } cases[] = {
        {25, 3, 10, 10},   // fits on the page: one page
        {30, 3, 10, 10},   // exactly a page
        {31, 3, 10, 11},   // ceil(31 / 3)
        {200, 3, 10, 67},
        {25, 3, 0, 50},    // no row height
        {200, 3, 0, 67},
        {0, 3, 10, 10},
        {7, 1, 5, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CIoViewFenJiaBiao::CalcDataRows(c.levels, c.groups, c.visible), c.rows)
            << c.levels << " levels, " << c.groups << " groups, " << c.visible << " visible";
}

TEST_F(PriceVolumeTable, GroupsRowsAndColumnsFollowTheSize)
{
    int total = 0, widths[4] = {};
    ASSERT_TRUE(view.GetGroupColumnWidths(total, widths));
    int minGroup = 0;
    ASSERT_TRUE(view.GetMinGroupWidth(minGroup));
    const int rowHeight = [&] {
        SetSeries({Deal(At(931), 10.f, 100, ETKBuy)});
        Show();
        return view.GetGrid().GetRowHeight(1);
    }();
    ASSERT_GT(rowHeight, 0);

    struct Case {
        const char* name;
        int groups;
        int levels;
    } cases[] = {
        {"three groups, one page", 3, 25},
        {"three groups, more than a page", 3, 31},
        {"three groups, many levels", 3, 200},
        {"one group", 1, 40},
    };
    for (const Case& c : cases) {
        // Width for the groups and a little more; height for ten data rows below the title.
        const int width = c.groups * std::max(total, minGroup) + 37;
        std::vector<CTick> deals;
        for (int i = 0; i < c.levels; ++i)
            deals.push_back(Deal(At(931) + CGmtTimeSpan(i), 10.f + 0.01f * float(i), 100, ETKBuy));
        SetSeries(deals);
        view.OnVDataMerchChanged(-1, CString(), nullptr);
        view.MoveWindow(0, 0, width, 400);
        Show();
        CGridCtrlNormalSys& grid = view.GetGrid();
        ASSERT_EQ(view.GetStatistics().GetSize(), c.levels) << c.name;
        EXPECT_EQ(grid.GetColumnCount(), 4 * c.groups) << c.name;
        EXPECT_EQ(grid.GetFixedRowCount(), 1) << c.name;
        CRect rcGrid;
        grid.GetClientRect(&rcGrid);
        if (c.groups > 1) {
            EXPECT_GT(view.GetTitleRect().Height(), 0) << c.name;
            const int visible = rcGrid.Height() / rowHeight - 1;
            EXPECT_EQ(grid.GetRowCount() - 1, CIoViewFenJiaBiao::CalcDataRows(c.levels, c.groups, visible)) << c.name;
        } else {
            EXPECT_EQ(view.GetTitleRect().Height(), 0) << c.name;
            EXPECT_EQ(grid.GetRowCount(), c.levels + 1) << c.name;
        }
        // The columns fill the grid exactly.
        int sum = 0;
        for (int col = 0; col < grid.GetColumnCount(); ++col)
            sum += grid.GetColumnWidth(col);
        EXPECT_EQ(sum, rcGrid.Width()) << c.name;
    }
}

// What a data cell shows: each group a run of the levels, the next group continuing where
// the page's rows end; the ratio of the total and the share bought.
TEST_F(PriceVolumeTable, CellsShowTheLevelsGroupByGroup)
{
    std::vector<CTick> deals;
    for (int i = 0; i < 40; ++i)
        deals.push_back(Deal(At(931) + CGmtTimeSpan(i), 10.f + 0.01f * float(i), float(100 * (i + 1)),
                             i % 2 ? ETKBuy : ETKUnknown));
    SetSeries(deals);
    Show();
    CGridCtrlNormalSys& grid = view.GetGrid();
    const int G = grid.GetColumnCount() / 4;
    ASSERT_GE(G, 2);
    const CCellRange visible = grid.GetVisibleNonFixedCellRange();
    const int span = visible.GetRowSpan();
    ASSERT_GT(span, 1);
    const auto Cell = [&](int row, int col) {
        GV_DISPINFO info{};
        info.hdr.hwndFrom = grid.m_hWnd;
        info.hdr.idFrom = CIoViewFenJiaBiao::kGridId;
        info.hdr.code = GVN_GETDISPINFO;
        info.item.row = row, info.item.col = col;
        LRESULT result = 0;
        view.OnGridGetDispInfo(&info.hdr, &result);
        return info.item.strText;
    };
    const auto& levels = view.GetStatistics();
    EXPECT_EQ(Cell(0, 1), L"成交量");
    EXPECT_EQ(Cell(1, 0), L"10.39");                        // the highest price first
    EXPECT_EQ(Cell(2, 0), L"10.38");
    EXPECT_EQ(Cell(1, 4), Float2String(levels[span].m_fPrice, 2));  // the second group goes on
    const double share = levels[0].m_fVolume / view.GetTotalVolume();
    EXPECT_NEAR(std::wcstod(Cell(1, 2).GetString(), nullptr), share, 1e-5);
    // 10.39 is the 40th deal (i = 39, bought); 10.38 undetermined: nothing bought.
    EXPECT_NEAR(std::wcstod(Cell(1, 3).GetString(), nullptr), 1.0, 1e-6);
    EXPECT_NEAR(std::wcstod(Cell(2, 3).GetString(), nullptr), 0.0, 1e-6);
    EXPECT_TRUE(Cell(span, 4 * G - 4 + 1).IsEmpty() || 40 > (G - 1) * span + span - 1);
}

// Scrolling by a row moves every group's run on by G levels.
TEST_F(PriceVolumeTable, ScrollingARowMovesEveryGroupByTheGroupCount)
{
    std::vector<CTick> deals;
    for (int i = 0; i < 300; ++i)
        deals.push_back(Deal(At(931) + CGmtTimeSpan(i), 10.f + 0.01f * float(i), 100, ETKBuy));
    SetSeries(deals);
    Show();
    CGridCtrlNormalSys& grid = view.GetGrid();
    const int G = grid.GetColumnCount() / 4;
    ASSERT_GE(G, 2);
    const auto Cell = [&](int row, int col) {
        GV_DISPINFO info{};
        info.hdr.hwndFrom = grid.m_hWnd;
        info.hdr.idFrom = CIoViewFenJiaBiao::kGridId;
        info.hdr.code = GVN_GETDISPINFO;
        info.item.row = row, info.item.col = col;
        LRESULT result = 0;
        view.OnGridGetDispInfo(&info.hdr, &result);
        return info.item.strText;
    };
    const auto& levels = view.GetStatistics();
    const int span = grid.GetVisibleNonFixedCellRange().GetRowSpan();
    for (int g = 0; g < G; ++g)
        EXPECT_EQ(Cell(1, 4 * g), Float2String(levels[g * span].m_fPrice, 2)) << "group " << g;
    ASSERT_TRUE(grid.SetScrollPos32(SB_VERT, 1));
    const CCellRange visible = grid.GetVisibleNonFixedCellRange();
    ASSERT_EQ(visible.GetMinRow(), 2);
    for (int g = 0; g < G; ++g)
        EXPECT_EQ(Cell(2, 4 * g), Float2String(levels[G + g * visible.GetRowSpan()].m_fPrice, 2)) << "group " << g;
}

// An index trades amounts: the second column and both ratios are of the amounts.
TEST_F(PriceVolumeTable, AnIndexShowsAmounts)
{
    CMerch* index = center->GetMerchManager()->FindMerch(L"000001", 0);
    ASSERT_NE(index, nullptr);
    ASSERT_EQ(CIoViewBase::GetMerchKind(index), ERTExp);
    index->GetOrCreateRealtimePrice()->m_fPricePrevClose = 10.f;
    // Equal volumes, amounts 3 : 1; a third of the higher level's amount bought.
    std::vector<CTick> deals = {Deal(At(931), 10.f, 100, ETKSell), Deal(At(932), 10.5f, 100, ETKBuy),
                                Deal(At(933), 10.5f, 100, ETKUnknown)};
    deals[0].m_fAmount = 1000, deals[1].m_fAmount = 1000, deals[2].m_fAmount = 2000;
    CMerchTimeSales* p = index->GetOrCreateTimeSales();
    p->m_Ticks.RemoveAll();
    for (const CTick& t : deals)
        p->m_Ticks.Add(t);
    view.OnVDataMerchChanged(0, index->GetCode(), index);
    ASSERT_EQ(view.GetStatistics().GetSize(), 2);
    const auto Cell = [&](int row, int col) {
        GV_DISPINFO info{};
        info.hdr.hwndFrom = view.GetGrid().m_hWnd;
        info.hdr.idFrom = CIoViewFenJiaBiao::kGridId;
        info.hdr.code = GVN_GETDISPINFO;
        info.item.row = row, info.item.col = col;
        LRESULT result = 0;
        view.OnGridGetDispInfo(&info.hdr, &result);
        return info.item.strText;
    };
    EXPECT_EQ(Cell(0, 1), L"成交额");
    EXPECT_EQ(Cell(1, 1), Float2DelvoString2(true, 3000, 0, true, false));
    EXPECT_NEAR(std::wcstod(Cell(1, 2).GetString(), nullptr), 0.75, 1e-6);
    EXPECT_NEAR(std::wcstod(Cell(1, 3).GetString(), nullptr), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(std::wcstod(Cell(2, 2).GetString(), nullptr), 0.25, 1e-6);
}

TEST_F(PriceVolumeTable, LayoutElementRoundTrip)
{
    SetSeries({Deal(At(931), 10.f, 100, ETKBuy)});
    struct Case {
        const char* name;
        const char* xml;
        bool accepted;
        const wchar_t* code;  // the merchandise shown afterwards (null: none)
    } cases[] = {
        {"the view's own element", R"(<IoView IoViewType="IoViewFenJiaBiao" MerchCode="600000" MakretId="1"/>)", true,
         L"600000"},
        {"no view type", R"(<IoView MerchCode="600000" MakretId="1"/>)", false, L"600000"},
        {"another view's element", R"(<IoView IoViewType="IoViewTimeSale" MerchCode="600000" MakretId="1"/>)",
         false, L"600000"},
        {"not an IoView", R"(<View IoViewType="IoViewFenJiaBiao" MerchCode="600000" MakretId="1"/>)", false,
         L"600000"},
        {"no market: none found", R"(<IoView IoViewType="IoViewFenJiaBiao" MerchCode="600000"/>)", true, nullptr},
    };
    for (const Case& c : cases) {
        Show();
        TiXmlDocument doc;
        doc.Parse(c.xml);
        ASSERT_NE(doc.RootElement(), nullptr) << c.name;
        EXPECT_EQ(view.FromXml(doc.RootElement()), c.accepted) << c.name;
        if (c.code) {
            ASSERT_NE(view.GetMerchXml(), nullptr) << c.name;
            EXPECT_EQ(view.GetMerchXml()->GetCode(), CString(c.code)) << c.name;
        } else {
            EXPECT_EQ(view.GetMerchXml(), nullptr) << c.name;
        }
    }
    // What the view writes it reads back.
    Show();
    const CString StrXml = view.ToXml();
    view.OnVDataMerchChanged(-1, CString(), nullptr);
    TiXmlDocument doc;
    doc.Parse(std::string(CT2A(StrXml, CP_UTF8)).c_str());
    ASSERT_NE(doc.RootElement(), nullptr);
    EXPECT_TRUE(view.FromXml(doc.RootElement()));
    EXPECT_EQ(view.GetMerchXml(), merch);
    EXPECT_EQ(view.GetStatistics().GetSize(), 1);
}

TEST_F(PriceVolumeTable, ADoubleClickOpensTheDetailWindow)
{
    SetSeries({Deal(At(931), 10.f, 100, ETKBuy)});
    Show();
    MSG msg{};
    msg.hwnd = view.GetGrid().m_hWnd;
    msg.message = WM_LBUTTONDBLCLK;
    msg.lParam = MAKELPARAM(40, 40);
    // The window is opened and the grid still gets the click.
    EXPECT_FALSE(view.PreTranslateMessage(&msg));
    EXPECT_EQ(view.iDetailOpened, 1);
    // A page without a context menu swallows the right button.
    msg.message = WM_RBUTTONDOWN;
    view.SetNoRButtonDown(1);
    EXPECT_TRUE(view.PreTranslateMessage(&msg));
}

} // namespace
