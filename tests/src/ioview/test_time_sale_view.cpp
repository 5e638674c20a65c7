// The time-and-sales view: paging and the requests it sends, the coalescing of realtime deals
// on the test clock, the normal list's last 50 deals against the deal before each, the paged
// table's fill, the switch between the two presentations, the keys and the wheel acting once
// per message and view, the double click, the context menu and the layout element; pictures
// of the list (a stock and a futures contract) and the paged table in both skins.
#include "ioview/panels/IoViewTimeSale.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "afxdialog.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr int kToday = 20240603;  // a trading Monday

CGmtTime At(int hhmm, int ss = 0)
{
    return GmtTimeFromMarketTime(kToday / 10000, kToday / 100 % 100, kToday % 100, hhmm / 100, hhmm % 100, ss);
}

std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// Deals from 09:30 on, one to three seconds apart, prices wandering by cents around 10.00,
// open interest changing by up to the volume (futures), sides mixed.
std::vector<CTick> Deals(int n, uint32_t seed = 7, float base = 10.f, float step = 0.01f)
{
    std::vector<CTick> a;
    const auto Next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    int64_t t = At(930).GetTime();
    int steps = 0;
    float hold = 5000;
    for (int i = 0; i < n; ++i) {
        t += 1 + Next() % 3;
        steps += int(Next() % 5) - 2;
        CTick d;
        d.m_TimeCurrent = CMsTime(CGmtTime(t), 0);
        d.m_fPrice = base + step * float(steps);
        d.m_fVolume = float(1 + Next() % 40);
        d.m_fAmount = d.m_fPrice * d.m_fVolume;
        hold += float(int(Next() % (2 * int(d.m_fVolume) + 1)) - int(d.m_fVolume));
        d.m_fHold = hold;
        d.m_eTradeKind = Next() % 3;
        a.push_back(d);
    }
    return a;
}

struct T_Sent {
    std::string kind;
    int iReqTimeType = -1;
    int64_t iTime = 0;  // kind 0: the start
    int64_t iEnd = 0;
    int iCount = 0;

    bool operator==(const T_Sent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const T_Sent& s)
{
    return os << s.kind << "(" << s.iReqTimeType << ", " << s.iTime << ", " << s.iEnd << ", " << s.iCount << ")";
}

// The view under test: it records the requests it would send and sends none, so the
// merchandise holds only the deals a test gives it.
class CTestTimeSale : public CIoViewTimeSale {
public:
    std::vector<T_Sent> aSent;
    int iDetailOpened = 0;
    int iZooms = 0;
    int iMainWidth = 0;

    std::vector<T_Sent> TickRequests() const
    {
        std::vector<T_Sent> a;
        for (const T_Sent& s : aSent)
            if (s.kind == "ticks")
                a.push_back(s);
        return a;
    }

protected:
    DWORD SendViewRequest(CMmiCommBase& Req) override
    {
        T_Sent s;
        if (auto* k = dynamic_cast<CMmiReqMerchKLine*>(&Req)) {
            s.kind = "kline", s.iReqTimeType = int(k->m_eReqTimeType), s.iTime = k->m_TimeSpecify.GetTime();
            s.iCount = k->m_iFrontCount;
        } else if (dynamic_cast<CMmiReqRealtimePrice*>(&Req)) {
            s.kind = "price";
        } else if (auto* t = dynamic_cast<CMmiReqMerchTimeSales*>(&Req)) {
            s.kind = "ticks", s.iReqTimeType = int(t->m_eReqTimeType);
            if (t->m_eReqTimeType == ERTYSpecifyTime) {
                s.iTime = t->m_TimeStart.GetTime(), s.iEnd = t->m_TimeEnd.GetTime();
            } else {
                s.iTime = t->m_TimeSpecify.GetTime();
                s.iCount = t->m_eReqTimeType == ERTYFrontCount ? t->m_iFrontCount : t->m_iCount;
            }
        } else if (dynamic_cast<CMmiReqRealtimeTick*>(&Req)) {
            s.kind = "realtime-ticks";
        }
        aSent.push_back(s);
        return 1;
    }
    void ShowDetailDialog(CMerch*) override { ++iDetailOpened; }
    void ToggleZoom() override { ++iZooms; }
    int GetMainClientWidth() const override { return iMainWidth; }
};

class TimeSaleView : public ::testing::Test {
protected:
    void SetUp() override
    {
        T_CenterConfig c;
        c.m_uSeed = 5;
        c.m_bManualClock = true;
        c.m_iStartTime = At(1400).GetTime();
        const char* home = std::getenv("VEXA_TEST_HOME");
        const std::filesystem::path dir =
            std::filesystem::path(home ? home : "/tmp/ts-test-" + std::to_string(getpid())) / "time-sale";
        std::filesystem::create_directories(dir);
        c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
        c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
        center = CreateCenterManager(c);
        ASSERT_NE(center, nullptr);
        stock = center->GetMerchManager()->FindMerch(L"600000", 1);
        future = center->GetMerchManager()->FindMerch(L"au888", 4100);
        ASSERT_NE(stock, nullptr);
        ASSERT_NE(future, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 700, nullptr,
                                    nullptr));
        ASSERT_TRUE(Make(view, 1, 1200, 700));
        stock->GetOrCreateRealtimePrice()->m_fPricePrevClose = 10.f;
        CRealtimePrice* p = future->GetOrCreateRealtimePrice();
        p->m_fPricePrevClose = 620.f;
        p->m_fHoldPrev = 5000;
        SetSeries(stock, {});
        SetSeries(future, {});
    }
    void TearDown() override
    {
        pt::FreezeClock(false);
        for (CTestTimeSale* v : {&view, &other})
            if (v->m_hWnd)
                v->DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        view.SetCenterManager(nullptr);
        other.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }
    bool Make(CTestTimeSale& v, UINT nId, int cx, int cy)
    {
        if (!v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &parent, nId))
            return false;
        v.SetCenterManager(center);
        pt::Pump();
        return true;
    }
    static void SetSeries(CMerch* m, const std::vector<CTick>& a)
    {
        CMerchTimeSales* p = m->GetOrCreateTimeSales();
        p->m_Ticks.RemoveAll();
        for (const CTick& t : a)
            p->m_Ticks.Add(t);
    }
    void Show(CTestTimeSale& v, CMerch* m) { v.OnVDataMerchChanged(m->GetMarketId(), m->GetCode(), m); }

    CAbsCenterManager* center = nullptr;
    CMerch* stock = nullptr;
    CMerch* future = nullptr;
    CWnd parent;
    CTestTimeSale view;
    CTestTimeSale other;
};

// The texts of a grid row.
std::vector<std::string> RowTexts(CGridCtrl& grid, int row, int firstCol, int cols)
{
    std::vector<std::string> a;
    for (int c = firstCol; c < firstCol + cols; ++c)
        a.push_back(U8(grid.GetItemText(row, c)));
    return a;
}

std::string TimeText(const CTick& t, bool bSeconds)
{
    return U8(FormatMarketTime(t.m_TimeCurrent.GetTime(), bSeconds ? L"%H:%M:%S" : L"%H:%M"));
}

// ---- paging ------------------------------------------------------------------------------------------

// The paged table's page keys and their requests: a first load, Home, End, back past the oldest
// deal held, back a page, past the newest, and fewer deals than one request's worth.
TEST_F(TimeSaleView, TurnPageAndItsRequests)
{
    const std::vector<CTick> day = Deals(600);
    SetSeries(stock, day);
    Show(view, stock);
    ASSERT_TRUE(view.IsPaged());
    const int P = view.GetTicksPerPage();
    ASSERT_GT(P, 20);
    ASSERT_LT(3 * P, 600);
    const int n = int(view.GetTicks().GetSize());
    ASSERT_EQ(n, 600);
    const CMarketIOCTimeInfo& info = view.GetTradingDayInfo().GetTimeInfo();
    const int64_t dayStart = info.m_TimeInit.GetTime(), dayEnd = info.m_TimeEnd.GetTime();
    const auto T = [&](int i) { return day[size_t(i)].m_TimeCurrent.GetTime().GetTime(); };

    struct Case {
        const char* name;
        std::function<void()> before;  // brings the view to the page the case starts from
        int page;
        std::vector<T_Sent> sent;      // the tick requests
        int first, last;
        bool follow;
    } cases[] = {
        {"first load asks for a page up to the day's end", [] {}, CIoViewTimeSale::kInitialLoad,
         {{"ticks", ERTYFrontCount, dayEnd, 0, n}}, n - P, n - 1, true},
        {"Home asks for the whole day and shows its start", [] {}, CIoViewTimeSale::kFirstPage,
         {{"ticks", ERTYSpecifyTime, dayStart, dayEnd, 0}}, 0, P - 1, false},
        {"End shows the newest page", [&] { view.TurnPage(CIoViewTimeSale::kFirstPage); },
         CIoViewTimeSale::kLastPage, {}, n - P, n - 1, true},
        {"back past the oldest asks for the deals before it",
         [&] { view.TurnPage(CIoViewTimeSale::kFirstPage); }, -1,
         {{"ticks", ERTYFrontCount, T(0), 0, P}}, 0, P - 1, false},
        {"back a page asks for the deals from its first on", [&] { view.TurnPage(CIoViewTimeSale::kLastPage); },
         -1, {{"ticks", ERTYBehindCount, T(n - 2 * P), 0, 1000}}, n - 2 * P, n - P - 1, false},
        {"past the newest shows the last full page and follows",
         [&] { view.TurnPage(CIoViewTimeSale::kLastPage), view.TurnPage(-2); }, 5, {}, n - P, n - 1, true},
        {"the same page again", [&] { view.TurnPage(CIoViewTimeSale::kLastPage), view.TurnPage(-2); }, 0,
         {{"ticks", ERTYBehindCount, T(n - 3 * P), 0, 1000}}, n - 3 * P, n - 2 * P - 1, false},
    };
    for (const Case& c : cases) {
        view.TurnPage(CIoViewTimeSale::kLastPage);
        c.before();
        view.aSent.clear();
        view.TurnPage(c.page);
        EXPECT_EQ(view.TickRequests(), c.sent) << c.name;
        EXPECT_EQ(view.GetFirst(), c.first) << c.name;
        EXPECT_EQ(view.GetLast(), c.last) << c.name;
        EXPECT_EQ(view.IsFollowing() != FALSE, c.follow) << c.name;
    }

    // Fewer deals than a request's worth: every page key acts like End and asks for a page.
    const int few = P / 2;
    SetSeries(stock, std::vector<CTick>(day.begin(), day.begin() + few));
    view.OnVDataMerchTimeSalesUpdate(stock, 0);
    ASSERT_EQ(view.GetTicks().GetSize(), few);
    for (int page : {-1, 1, 0, CIoViewTimeSale::kLastPage}) {
        view.aSent.clear();
        view.TurnPage(page);
        EXPECT_EQ(view.TickRequests(), (std::vector<T_Sent>{{"ticks", ERTYFrontCount, dayEnd, 0, P}})) << page;
        EXPECT_EQ(view.GetFirst(), 0) << page;
        EXPECT_EQ(view.GetLast(), few - 1) << page;
        EXPECT_TRUE(view.IsFollowing()) << page;
    }
    // The normal list knows no pages.
    view.MoveWindow(0, 0, 300, 700);
    ASSERT_FALSE(view.IsPaged());
    view.aSent.clear();
    view.TurnPage(CIoViewTimeSale::kFirstPage);
    EXPECT_TRUE(view.aSent.empty());
}

// The requests of a view: the day bars, the price, the deals (a list's 50, a page's worth) and
// the subscription to realtime deals.
TEST_F(TimeSaleView, RequestsTheDayInEitherPresentation)
{
    SetSeries(stock, Deals(100));
    Show(view, stock);
    const CMarketIOCTimeInfo& info = view.GetTradingDayInfo().GetTimeInfo();
    const int64_t dayEnd = info.m_TimeEnd.GetTime();
    struct Case {
        const char* name;
        int width;
        int count;  // of the deals asked for
    } cases[] = {
        {"normal list", 300, 50},
        {"paged table", 1200, 0},
    };
    for (const Case& c : cases) {
        view.MoveWindow(0, 0, c.width, 700);
        view.aSent.clear();
        view.RequestViewData();
        const int count = c.count ? c.count : std::max(view.GetTicksPerPage(), 100);
        const std::vector<T_Sent> want = {{"kline", ERTYFrontCount, GmtTimeFromDate(kToday).GetTime(), 0, 2},
                                          {"price"},
                                          {"ticks", ERTYFrontCount, dayEnd, 0, count},
                                          {"realtime-ticks"}};
        EXPECT_EQ(view.aSent, want) << c.name;
    }
}

// ---- coalescing --------------------------------------------------------------------------------------

// Realtime deals every 50 ms are drawn at most every 300 ms (timer 6005); between two draws
// they only replace the held deals. After five quiet minutes the first deal is drawn at once.
TEST_F(TimeSaleView, RealtimeDealsAreCoalescedOnTheTestClock)
{
    view.MoveWindow(0, 0, 300, 700);
    std::vector<CTick> day = Deals(400);
    SetSeries(stock, std::vector<CTick>(day.begin(), day.begin() + 100));
    pt::FreezeClock(true);
    const unsigned long base = view.GetRefreshCount();
    Show(view, stock);  // a new merchandise is drawn at once
    ASSERT_EQ(view.GetRefreshCount(), base + 1);
    size_t next = 100;
    const auto Deal = [&] {
        stock->m_pMerchTimeSales->m_Ticks.Add(day[next++]);
        view.OnVDataRealtimeTickUpdate(stock);
    };
    struct Step {
        const char* name;
        int advanceMs;     // before the deal (-1: no deal, only the clock moves)
        unsigned long refreshes;  // since the merchandise was shown
        bool pending;
    } steps[] = {
        {"a deal after a quiet minute starts the timer", 60000, 1, true},
        {"the next deal 50 ms later waits", 50, 1, true},
        {"and the one after", 50, 1, true},
        {"250 ms later the timer draws once", -250, 2, false},
        {"a deal starts it again", 50, 2, true},
        {"300 ms later", -300, 3, false},
        {"five quiet minutes later a deal is drawn at once", 300000, 4, false},
        {"one right after it waits", 50, 4, true},
        {"the timer", -300, 5, false},
    };
    for (const Step& s : steps) {
        if (s.advanceMs >= 0) {
            pt::AdvanceClock(s.advanceMs);
            Deal();
        } else {
            pt::AdvanceClock(-s.advanceMs);
        }
        pt::Pump();
        EXPECT_EQ(view.GetRefreshCount() - base, s.refreshes) << s.name;
        EXPECT_EQ(view.IsRefreshPending(), s.pending) << s.name;
        EXPECT_EQ(view.GetTicks().GetSize(), INT_PTR(next)) << s.name;  // always the whole series
    }
    // A burst of a second, a deal every 50 ms: three or four draws, the last deal shown.
    const unsigned long before = view.GetRefreshCount();
    for (int i = 0; i < 20; ++i) {
        pt::AdvanceClock(50);
        Deal();
        pt::Pump();
    }
    pt::AdvanceClock(300);
    pt::Pump();
    EXPECT_GE(view.GetRefreshCount() - before, 3u);
    EXPECT_LE(view.GetRefreshCount() - before, 4u);
    CGridCtrl& grid = view.GetNormalGrid();
    EXPECT_EQ(U8(grid.GetItemText(grid.GetRowCount() - 1, 0)), TimeText(day[next - 1], true));
}

// ---- the normal list ---------------------------------------------------------------------------------

// 200 held deals of a futures contract: the last 50, oldest on top, the first of them against
// held deal 149 (not against the day before); each row's time, price and arrow, volume, hold
// change and nature.
TEST_F(TimeSaleView, TheListShowsTheLast50AgainstTheDealBefore)
{
    view.MoveWindow(0, 0, 360, 700);
    const std::vector<CTick> day = Deals(200, 11, 620.f, 0.02f);
    SetSeries(future, day);
    Show(view, future);
    ASSERT_FALSE(view.IsPaged());
    ASSERT_EQ(view.GetShowStyle(), 1);
    CGridCtrl& grid = view.GetNormalGrid();
    ASSERT_EQ(grid.GetRowCount(), 50);
    ASSERT_EQ(grid.GetColumnCount(), 5);
    for (int r = 0; r < 50; ++r) {
        const CTick& t = day[size_t(150 + r)];
        const CTick& prev = day[size_t(149 + r)];
        T_TimeSaleTick row;
        row.AssignTick(t);
        row.m_fHoldPrev = prev.m_fHold;
        row.CalcNature();
        CString price = Float2SymbolString(t.m_fPrice, prev.m_fPrice, future->m_MerchInfo.m_iSaveDec, false, true);
        if (t.m_fPrice != prev.m_fPrice)
            price += t.m_eTradeKind == ETKBuy ? L"↑" : t.m_eTradeKind == ETKSell ? L"↓" : L"";
        CString volume = Float2String(t.m_fVolume, 0, true, true);
        const std::vector<std::string> want = {TimeText(t, false), U8(price), U8(volume),
                                               U8(Float2String(double(t.m_fHold) - double(prev.m_fHold), 0)),
                                               U8(row.m_StrNature + L" ")};
        ASSERT_EQ(RowTexts(grid, r, 0, 5), want) << "row " << r;
        // The volume and the nature in the side's colour, the hold change in its own.
        const COLORREF side = t.m_eTradeKind == ETKBuy    ? view.GetIoViewColor(ESCRise)
                              : t.m_eTradeKind == ETKSell ? view.GetIoViewColor(ESCFall)
                                                          : view.GetIoViewColor(ESCKeep);
        EXPECT_EQ(grid.GetItemFgColour(r, 2), side) << "row " << r;
        EXPECT_EQ(grid.GetItemFgColour(r, 4), side) << "row " << r;
        EXPECT_EQ(grid.GetItemFgColour(r, 3), view.GetIoViewColor(ESCSpecialText)) << "row " << r;
    }
    // Insets: the time away from the left edge, the nature from the right.
    EXPECT_EQ(grid.GetCell(0, 0)->GetTextInset(), CRect(15, 0, 0, 0));
    EXPECT_EQ(grid.GetCell(0, 4)->GetTextInset(), CRect(0, 0, 15, 0));

    // A stock: time with seconds, price, volume; the day's first deal against the previous close.
    const std::vector<CTick> few = Deals(3, 5);
    SetSeries(stock, few);
    Show(view, stock);
    ASSERT_EQ(view.GetShowStyle(), 0);
    ASSERT_EQ(grid.GetRowCount(), 3);
    ASSERT_EQ(grid.GetColumnCount(), 3);
    CString first = Float2SymbolString(few[0].m_fPrice, 10.f, 2, false, true);
    if (few[0].m_fPrice != 10.f)
        first += few[0].m_eTradeKind == ETKBuy ? L"↑" : few[0].m_eTradeKind == ETKSell ? L"↓" : L"";
    EXPECT_EQ(RowTexts(grid, 0, 0, 3),
              (std::vector<std::string>{TimeText(few[0], true), U8(first), U8(Float2String(few[0].m_fVolume, 0, true, true))}));
}

// Prices against the deal before: no arrow when unchanged, the side's arrow when moved; an
// undetermined side has none; a futures volume that reads "-" shows a blank.
TEST_F(TimeSaleView, ArrowsAndBlanks)
{
    view.MoveWindow(0, 0, 360, 700);
    struct Case {
        const char* name;
        float price, volume;
        E_TradeKind kind;
        const wchar_t* priceShown;  // without the mark
        const wchar_t* volumeShown;
    } cases[] = {
        {"unchanged, bought", 620.00f, 5, ETKBuy, L"620.00", L"5"},
        {"higher, bought", 620.02f, 5, ETKBuy, L"620.02↑", L"5"},
        {"lower, sold", 619.98f, 5, ETKSell, L"619.98↓", L"5"},
        {"higher, side unknown", 620.02f, 5, ETKUnknown, L"620.02", L"5"},
        {"no volume", 620.02f, 0, ETKBuy, L"620.02↑", L" "},
    };
    for (const Case& c : cases) {
        std::vector<CTick> deals = Deals(2, 3, 620.f, 0.02f);
        deals[0].m_fPrice = 620.f;
        deals[1].m_fPrice = c.price;
        deals[1].m_fVolume = c.volume;
        deals[1].m_eTradeKind = c.kind;
        SetSeries(future, deals);
        view.OnVDataMerchChanged(stock->GetMarketId(), stock->GetCode(), stock);
        Show(view, future);
        CGridCtrl& grid = view.GetNormalGrid();
        ASSERT_EQ(grid.GetRowCount(), 2) << c.name;
        auto* cell = dynamic_cast<CGridCellSymbol*>(grid.GetCell(1, 1));
        ASSERT_NE(cell, nullptr) << c.name;
        EXPECT_EQ(U8(cell->GetShowText()), U8(c.priceShown)) << c.name;
        EXPECT_EQ(U8(grid.GetItemText(1, 2)), U8(c.volumeShown)) << c.name;
    }
}

// ---- the paged table ---------------------------------------------------------------------------------

TEST_F(TimeSaleView, ThePagedTableFillsItsGroups)
{
    SetSeries(stock, Deals(10));
    Show(view, stock);
    ASSERT_TRUE(view.IsPaged());
    const int G = view.GetGroups(), rows = view.GetRows() - 1, P = view.GetTicksPerPage();
    ASSERT_GE(G, 3);
    ASSERT_EQ(P, rows * G);
    CGridCtrl& grid = view.GetPagedGrid();
    const int c = grid.GetColumnCount() / G;
    ASSERT_EQ(c, 3);
    EXPECT_EQ(U8(grid.GetItemText(0, 0)), "(时间)");
    EXPECT_EQ(U8(grid.GetItemText(0, c + 2)), "现手");
    struct Case {
        const char* name;
        int n;
    } cases[] = {
        {"fewer than a page: from the top, on in the next group", rows + 10},
        {"many: the newest page, the newest at the bottom right", 1000},
    };
    for (const Case& k : cases) {
        const std::vector<CTick> day = Deals(k.n, 21);
        SetSeries(stock, day);
        view.OnVDataMerchTimeSalesUpdate(stock, 0);
        pt::MakeTimersDue(view.m_hWnd);  // the coalesced draw
        pt::Pump();
        const int first = k.n < P ? 0 : k.n - P;
        EXPECT_EQ(view.GetFirst(), first) << k.name;
        EXPECT_EQ(view.GetLast(), k.n - 1) << k.name;
        for (int i = first; i < k.n; ++i) {
            const int j = i - first;
            EXPECT_EQ(U8(grid.GetItemText(j % rows + 1, j / rows * c)), TimeText(day[size_t(i)], true))
                << k.name << " deal " << i;
        }
        if (k.n < P)
            EXPECT_TRUE(grid.GetItemText(rows, G * c - c).IsEmpty()) << k.name;
        else
            EXPECT_EQ(U8(grid.GetItemText(rows, G * c - c)), TimeText(day.back(), true)) << k.name;
    }
}

// Following the newest deals, the paged table moves its picture on by the deals that came
// instead of painting it afresh; what it shows is always what a fresh paint shows, also when a
// deal it showed was rewritten or more deals came than a group holds.
TEST_F(TimeSaleView, AMovedPictureEqualsAFreshPaint)
{
    std::vector<CTick> day = Deals(1500, 31);
    SetSeries(stock, std::vector<CTick>(day.begin(), day.begin() + 1000));
    Show(view, stock);
    ASSERT_TRUE(view.IsPaged());
    CGridCtrl& grid = view.GetPagedGrid();
    const int rows = view.GetRows() - 1;
    pt::Pump();
    size_t next = 1000;
    struct Step {
        const char* name;
        int deals;
        bool rewrite;  // a deal shown in the middle of the page is rewritten
        bool moved;    // the picture is moved, not painted afresh
    } steps[] = {
        {"one deal", 1, false, true},
        {"two deals", 2, false, true},
        {"a rewritten deal among them", 2, true, true},
        {"nearly a group's worth", rows - 1, false, true},
        {"more than a group holds", rows + 3, false, false},
        {"three again", 3, false, true},
    };
    for (const Step& s : steps) {
        for (int i = 0; i < s.deals; ++i)
            stock->m_pMerchTimeSales->m_Ticks.Add(day[next++]);
        if (s.rewrite) {
            CTickArray& a = stock->m_pMerchTimeSales->m_Ticks;
            a[a.GetSize() - 40].m_fVolume += 7777;
        }
        const unsigned long moved = view.GetScrolledRefreshCount();
        const unsigned long cells = grid.GetDrawnCellCount();
        view.OnVDataMerchTimeSalesUpdate(stock, 0);
        pt::MakeTimersDue(view.m_hWnd);
        pt::Pump();
        EXPECT_EQ(view.GetScrolledRefreshCount() - moved, s.moved ? 1u : 0u) << s.name;
        // A few new deals paint a few rows.
        if (s.moved && s.deals <= 3 && !s.rewrite) {
            EXPECT_LT(grid.GetDrawnCellCount() - cells, unsigned(grid.GetRowCount() * grid.GetColumnCount() / 4))
                << s.name;
        }
        const pt::Capture after = pt::CaptureWindow(grid.m_hWnd);
        grid.Invalidate(FALSE);
        grid.UpdateWindow();
        const pt::Capture fresh = pt::CaptureWindow(grid.m_hWnd);
        ASSERT_EQ(after.width, fresh.width);
        int differing = 0;
        for (size_t i = 0; i < after.pixels.size(); ++i)
            differing += after.pixels[i] != fresh.pixels[i];
        EXPECT_EQ(differing, 0) << s.name;
    }
}

// Narrow views show the list, wide ones the paged table's newest page; a view narrower than
// half the main window keeps the list however many groups would fit.
TEST_F(TimeSaleView, NarrowAndWide)
{
    const std::vector<CTick> day = Deals(500);
    SetSeries(stock, day);
    Show(view, stock);
    struct Case {
        const char* name;
        int width, mainWidth;
        bool paged;
    } cases[] = {
        {"narrow", 300, 0, false},
        {"wide", 1200, 0, true},
        {"narrow again", 250, 0, false},
        {"wide but less than half the main window", 1200, 2600, false},
        {"wide again", 1100, 2000, true},
    };
    for (const Case& c : cases) {
        view.iMainWidth = c.mainWidth;
        view.MoveWindow(0, 0, c.width, 700);
        pt::Pump();
        ASSERT_EQ(view.IsPaged() != FALSE, c.paged) << c.name;
        EXPECT_EQ(view.GetPagedGrid().IsWindowVisible() != FALSE, c.paged) << c.name;
        EXPECT_EQ(view.GetNormalGrid().IsWindowVisible() != FALSE, !c.paged) << c.name;
        if (c.paged) {
            EXPECT_TRUE(view.IsFollowing()) << c.name;
            EXPECT_EQ(view.GetLast(), 499) << c.name;
            EXPECT_EQ(view.GetFirst(), 500 - view.GetTicksPerPage()) << c.name;
        } else {
            CGridCtrl& grid = view.GetNormalGrid();
            ASSERT_EQ(grid.GetRowCount(), 50) << c.name;
            EXPECT_EQ(U8(grid.GetItemText(49, 0)), TimeText(day.back(), true)) << c.name;
        }
    }
}

// ---- input -------------------------------------------------------------------------------------------

MSG KeyMessage(HWND hwnd, UINT vk, DWORD time)
{
    MSG m{};
    m.hwnd = hwnd;
    m.message = WM_KEYDOWN;
    m.wParam = vk;
    m.lParam = 1;
    m.time = time;
    return m;
}

MSG WheelMessage(HWND hwnd, short delta, DWORD time)
{
    MSG m{};
    m.hwnd = hwnd;
    m.message = WM_MOUSEWHEEL;
    m.wParam = MAKEWPARAM(0, WORD(delta));
    m.lParam = MAKELPARAM(50, 50);
    m.time = time;
    return m;
}

// F1 and the wheel act once per message and view: a message that reaches the view by two
// roads acts once; another view's message acts on that view alone; the next message acts again.
TEST_F(TimeSaleView, KeysAndTheWheelActOncePerMessageAndView)
{
    ASSERT_TRUE(Make(other, 2, 1200, 700));
    const std::vector<CTick> day = Deals(800);
    SetSeries(stock, day);
    Show(view, stock);
    Show(other, stock);
    ASSERT_TRUE(view.IsPaged() && other.IsPaged());
    const int P = view.GetTicksPerPage();

    // F1: through PreTranslateMessage and, while the loop handles it, the key hook.
    MSG f1 = KeyMessage(view.GetPagedGrid().m_hWnd, VK_F1, 100);
    EXPECT_TRUE(view.PreTranslateMessage(&f1));
    *AfxGetCurrentMessage() = f1;
    EXPECT_TRUE(view.TestKeyDown(VK_F1, 1, 0));
    EXPECT_EQ(view.iZooms, 1);
    MSG f1Other = KeyMessage(other.GetPagedGrid().m_hWnd, VK_F1, 100);
    EXPECT_TRUE(other.PreTranslateMessage(&f1Other));
    EXPECT_EQ(other.iZooms, 1);
    EXPECT_EQ(view.iZooms, 1);
    MSG f1Again = KeyMessage(view.GetPagedGrid().m_hWnd, VK_F1, 140);
    EXPECT_TRUE(view.PreTranslateMessage(&f1Again));
    EXPECT_EQ(view.iZooms, 2);
    *AfxGetCurrentMessage() = MSG{};

    // The wheel: towards the screen one page back, in both views alike.
    for (CTestTimeSale* v : {&view, &other}) {
        MSG up = WheelMessage(v->GetPagedGrid().m_hWnd, WHEEL_DELTA, 200);
        EXPECT_TRUE(v->PreTranslateMessage(&up));
        EXPECT_TRUE(v->PreTranslateMessage(&up));  // the same message again
        EXPECT_EQ(v->GetFirst(), 800 - 2 * P);
        EXPECT_FALSE(v->IsFollowing());
    }
    MSG up = WheelMessage(view.GetPagedGrid().m_hWnd, WHEEL_DELTA, 260);
    EXPECT_TRUE(view.PreTranslateMessage(&up));
    EXPECT_EQ(view.GetFirst(), 800 - 3 * P);
    MSG down = WheelMessage(view.GetPagedGrid().m_hWnd, -2 * WHEEL_DELTA, 300);
    EXPECT_TRUE(view.PreTranslateMessage(&down));
    EXPECT_EQ(view.GetFirst(), 800 - P);
    EXPECT_TRUE(view.IsFollowing());
    // Following the newest deals, turning towards the user is the grid's.
    MSG more = WheelMessage(view.GetPagedGrid().m_hWnd, -WHEEL_DELTA, 340);
    EXPECT_FALSE(view.PreTranslateMessage(&more));
    EXPECT_EQ(other.GetFirst(), 800 - 2 * P);
}

// Left and Right page the table, Page Up and Page Down are swallowed, Home and End go to the
// day's start and the newest page.
TEST_F(TimeSaleView, PageKeys)
{
    SetSeries(stock, Deals(800));
    Show(view, stock);
    ASSERT_TRUE(view.IsPaged());
    const int P = view.GetTicksPerPage();
    const HWND hGrid = view.GetPagedGrid().m_hWnd;
    struct Case {
        UINT vk;
        int first;
        bool follow;
    } cases[] = {
        {VK_LEFT, 800 - 2 * P, false}, {VK_LEFT, 800 - 3 * P, false}, {VK_PRIOR, 800 - 3 * P, false},
        {VK_RIGHT, 800 - 2 * P, false}, {VK_HOME, 0, false},          {VK_NEXT, 0, false},
        {VK_END, 800 - P, true},
    };
    DWORD time = 1000;
    for (const Case& c : cases) {
        MSG m = KeyMessage(hGrid, c.vk, time += 10);
        EXPECT_TRUE(view.PreTranslateMessage(&m)) << c.vk;
        EXPECT_EQ(view.GetFirst(), c.first) << c.vk;
        EXPECT_EQ(view.IsFollowing() != FALSE, c.follow) << c.vk;
    }
}

// A double click opens the detail window on the view's merchandise; inside the window the
// view's own page swallows it, and the right button too.
TEST_F(TimeSaleView, DoubleClickAndRightButton)
{
    SetSeries(stock, Deals(10));
    Show(view, stock);
    MSG m{};
    m.hwnd = view.GetPagedGrid().m_hWnd;
    m.message = WM_LBUTTONDBLCLK;
    m.lParam = MAKELPARAM(40, 40);
    view.PreTranslateMessage(&m);
    EXPECT_EQ(view.iDetailOpened, 1);
    view.SetInDetailDialog(1);
    EXPECT_TRUE(view.PreTranslateMessage(&m));
    m.message = WM_RBUTTONDOWN;
    EXPECT_TRUE(view.PreTranslateMessage(&m));
    EXPECT_EQ(view.iDetailOpened, 1);
}

// The context menu "分笔视图": its "导出数据" is unavailable, in the menu and to the frame's
// command update, until the tick export is there.
TEST_F(TimeSaleView, ContextMenuExportOpensTheTickExportDialog)
{
    // Without a merchandise the item is greyed and the command opens nothing.
    std::vector<CString> captions;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        wchar_t text[64] = {};
        ::GetWindowTextW(h, text, 64);
        captions.push_back(text);
        ::EndDialog(h, IDCANCEL);
        return false;
    });
    struct Probe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
    } probe;
    probe.m_nID = CIoViewTimeSale::kCmdExportData;
    {
        CNewMenu menu;
        CNewMenu* popup = view.BuildContextMenu(menu);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->GetMenuState(CIoViewTimeSale::kCmdExportData, MF_BYCOMMAND) & MF_GRAYED);
        view.OnUpdateIoViewMenu(&probe);
        EXPECT_EQ(probe.enabled, 0);
        view.SendMessage(WM_COMMAND, CIoViewTimeSale::kCmdExportData, 0);
        EXPECT_TRUE(captions.empty());
        menu.DestroyMenu();
    }
    Show(view, stock);
    CNewMenu menu;
    CNewMenu* popup = view.BuildContextMenu(menu);
    ASSERT_NE(popup, nullptr);
    const UINT state = popup->GetMenuState(CIoViewTimeSale::kCmdExportData, MF_BYCOMMAND);
    ASSERT_NE(state, UINT(-1));
    EXPECT_FALSE(state & MF_GRAYED);
    CString text;
    popup->GetMenuText(CIoViewTimeSale::kCmdExportData, text, MF_BYCOMMAND);
    EXPECT_EQ(U8(text), "导出数据");
    view.OnUpdateIoViewMenu(&probe);
    EXPECT_EQ(probe.enabled, 1);
    view.SendMessage(WM_COMMAND, CIoViewTimeSale::kCmdExportData, 0);
    platform::ui::SetModalHook(old);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], CString(L"分笔数据导出"));
    menu.DestroyMenu();
}

// ---- the layout element ------------------------------------------------------------------------------

TEST_F(TimeSaleView, LayoutElement)
{
    SetSeries(stock, Deals(5));
    struct Case {
        const char* name;
        const char* xml;
        bool accepted;
    } cases[] = {
        {"the view's own element", R"(<IoView IoViewType="IoViewTimeSale" MerchCode="600000" MakretId="1"/>)", true},
        {"another view's element", R"(<IoView IoViewType="IoViewFenJiaBiao" MerchCode="rb888" MakretId="4100"/>)",
         false},
        {"no view type", R"(<IoView MerchCode="rb888" MakretId="4100"/>)", false},
        {"not an IoView", R"(<View IoViewType="IoViewTimeSale" MerchCode="rb888" MakretId="4100"/>)", false},
    };
    for (const Case& c : cases) {
        Show(view, future);
        TiXmlDocument doc;
        doc.Parse(c.xml);
        ASSERT_NE(doc.RootElement(), nullptr) << c.name;
        EXPECT_EQ(view.FromXml(doc.RootElement()), c.accepted) << c.name;
        EXPECT_EQ(view.GetMerchXml(), c.accepted ? stock : future) << c.name;  // a refused one changes nothing
    }
    // Written through the XML library: a tab name with markup characters reads back as it was.
    Show(view, stock);
    view.m_StrTabName = L"分笔 <\"&'>";
    const CString xml = view.ToXml();
    view.m_StrTabName.Empty();
    Show(view, future);
    TiXmlDocument doc;
    doc.Parse(U8(xml).c_str());
    ASSERT_NE(doc.RootElement(), nullptr) << U8(xml);
    EXPECT_TRUE(view.FromXml(doc.RootElement()));
    EXPECT_EQ(view.GetMerchXml(), stock);
    EXPECT_EQ(U8(view.m_StrTabName), "分笔 <\"&'>");
    const CString def = view.GetDefaultXML();
    TiXmlDocument docDefault;
    docDefault.Parse(U8(def).c_str());
    ASSERT_NE(docDefault.RootElement(), nullptr);
    EXPECT_STREQ(docDefault.RootElement()->Attribute("IoViewType"), "IoViewTimeSale");
    EXPECT_STREQ(docDefault.RootElement()->Attribute("MakretId"), "-1");
}

// ---- pictures ----------------------------------------------------------------------------------------

TEST_F(TimeSaleView, PicturesInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    SetSeries(future, Deals(300, 13, 620.f, 0.02f));
    SetSeries(stock, Deals(300, 17));
    struct Case {
        const char* name;
        CMerch* merch;
        int width, height;
    } cases[] = {
        {"time_sale_list_stock", stock, 320, 600},
        {"time_sale_list_futures", future, 420, 600},
        {"time_sale_paged", stock, 1100, 520},
        {"time_sale_paged_futures", future, 1100, 520},
    };
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        for (const Case& c : cases) {
            // A view made under the skin, as the program makes them.
            CWnd frame;
            ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, c.width, c.height,
                                       nullptr, nullptr));
            CTestTimeSale v;
            ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, c.width, c.height),
                                 &frame, 9));
            v.SetCenterManager(center);
            Show(v, c.merch);
            pt::Pump();
            const std::string name = std::string(c.name) + (skin ? "_white.png" : "_black.png");
            EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(name)));
            const pt::Capture shot = pt::CaptureWindow(frame.m_hWnd);
            EXPECT_EQ(shot.at(c.width - 3, c.height - 3), v.GetIoViewColor(ESCBackground)) << name;
            v.DestroyWindow();
            frame.DestroyWindow();
            pt::Pump();
            v.SetCenterManager(nullptr);
        }
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

} // namespace
