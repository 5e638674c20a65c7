// The minute tick query: marks of deals that break their running low or high by two price
// steps (pending until the spread table gives the steps), the A/B averages of the Hong Kong
// main board, threshold inputs of the filter panel, the threshold kept in the layout element,
// whole-day loading and its cap, a past day that takes no realtime deals, the relayout between
// kinds, paging and the wheel, the context menu and the export of a past day's deals.
#include "ioview/panels/IoViewFenShiChaJia.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/NewMenu.h"
#include "afxdialog.h"
#include "dialog/settings/DlgFilterTimeSale.h"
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
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kToday = 20240603;  // a trading Monday in Shanghai and Hong Kong

CGmtTime At(int hhmm, int ss = 0, int day = kToday)
{
    return GmtTimeFromMarketTime(day / 10000, day / 100 % 100, day % 100, hhmm / 100, hhmm % 100, ss);
}

CTick Deal(const CGmtTime& t, float price, float volume, char type, int ms = 0)
{
    CTick d;
    d.m_TimeCurrent = CMsTime(t, ms);
    d.m_fPrice = price;
    d.m_fVolume = volume;
    d.m_fAmount = price * volume;
    d.m_eTradeKind = type == 'A' ? ETKBuy : type == 'B' ? ETKSell : ETKUnknown;
    d.m_dwFlag = static_cast<unsigned char>(type);
    return d;
}

struct T_Sent {
    std::string kind;
    int iReqTimeType = -1;
    int64_t iTime = 0;
    int iCount = 0;
};

// The view under test: it records the requests, dialogs and messages it would show.
class CTestQuery : public CIoViewFenShiChaJia {
public:
    std::vector<T_Sent> aSent;
    int iIncomplete = 0;
    int iDetail = 0;
    bool bFilterOk = true;
    float fFilterValue = 0;
    int iFilterRuns = 0;
    std::vector<CTick> aExported;
    CString StrExportCaption;
    int iExports = 0;
    int iNothingTold = 0;
    int iMenus = 0;

    size_t Count(const std::string& kind) const
    {
        size_t n = 0;
        for (const T_Sent& s : aSent)
            n += s.kind == kind;
        return n;
    }

protected:
    DWORD SendViewRequest(CMmiCommBase& Req) override
    {
        T_Sent s;
        if (dynamic_cast<CMmiReqMerchKLine*>(&Req)) {
            s.kind = "kline";
        } else if (dynamic_cast<CMmiReqRealtimePrice*>(&Req)) {
            s.kind = "price";
        } else if (dynamic_cast<CMmiReqSpreatTable*>(&Req)) {
            s.kind = "spread";
        } else if (auto* t = dynamic_cast<CMmiReqMerchTimeSales*>(&Req)) {
            s.kind = "ticks", s.iReqTimeType = int(t->m_eReqTimeType), s.iTime = t->m_TimeSpecify.GetTime();
            s.iCount = t->m_iFrontCount;
        } else if (dynamic_cast<CMmiReqRealtimeTick*>(&Req)) {
            s.kind = "realtime-ticks";
        }
        aSent.push_back(s);
        return 1;
    }
    void ShowIncompleteMessage() override { ++iIncomplete; }
    void ShowDetailDialog(CMerch*) override { ++iDetail; }
    bool RunFilterDialog(float& fThreshold) override
    {
        ++iFilterRuns;
        if (bFilterOk)
            fThreshold = fFilterValue;
        return bFilterOk;
    }
    void ExportTicksToExcel(CMerch*, const CArray<CTick, const CTick&>& a, const CString& StrCaption, bool) override
    {
        ++iExports;
        aExported.assign(a.GetData(), a.GetData() + a.GetSize());
        StrExportCaption = StrCaption;
    }
    void TellNoTicksToExport() override { ++iNothingTold; }
    void TrackContextMenu(CNewMenu*) override { ++iMenus; }
};

class FenShiChaJia : public ::testing::Test {
protected:
    void SetUp() override
    {
        T_CenterConfig c;
        c.m_uSeed = 5;
        c.m_bManualClock = true;
        c.m_iStartTime = At(1400).GetTime();
        const char* home = std::getenv("VEXA_TEST_HOME");
        const std::filesystem::path dir =
            std::filesystem::path(home ? home : "/tmp/fscj-test-" + std::to_string(getpid())) / "tick-query";
        std::filesystem::create_directories(dir);
        c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
        c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
        center = CreateCenterManager(c);
        ASSERT_NE(center, nullptr);
        hk = center->GetMerchManager()->FindMerch(L"00005", 2002);
        sh = center->GetMerchManager()->FindMerch(L"600000", 1);
        ASSERT_NE(hk, nullptr);
        ASSERT_NE(sh, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 700, nullptr,
                                    nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 700), &parent, 1));
        view.SetCenterManager(center);
        platform::test::Pump();
        oldToast = app_services::SetToastSink(
            [this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
                for (const auto& t : texts)
                    toasts.push_back(t);
            });
    }
    void TearDown() override
    {
        app_services::SetToastSink(oldToast);
        view.DestroyWindow();
        parent.DestroyWindow();
        platform::test::Pump();
        view.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }
    static void SetSeries(CMerch* m, const std::vector<CTick>& a)
    {
        CMerchTimeSales* p = m->GetOrCreateTimeSales();
        p->m_Ticks.RemoveAll();
        for (const CTick& t : a)
            p->m_Ticks.Add(t);
    }
    // The best bid and ask of a merchandise, and the market's spread table known to the center.
    void Quote(CMerch* m, float bid, float ask)
    {
        CRealtimePrice* p = m->GetOrCreateRealtimePrice();
        p->m_fPricePrevClose = bid;
        p->m_astBuyPrices[0].m_fPrice = bid;
        p->m_astSellPrices[0].m_fPrice = ask;
    }
    void AskSpreadTable(int market)
    {
        CMmiReqSpreatTable req;
        req.m_iMarketId = market;
        ASSERT_GE(center->RequestData(req), 0);
        for (int i = 0; i < 20; ++i) {
            center->WaitWorkerIdle(60000);
            platform::test::Pump();
        }
    }
    void Show(CMerch* m) { view.OnVDataMerchChanged(m->GetMarketId(), m->GetCode(), m); }
    std::vector<int> Marks(const std::vector<CTick>& a) const
    {
        std::vector<int> out;
        for (const CTick& t : a)
            out.push_back(view.GetTickMark(t));
        return out;
    }

    CAbsCenterManager* center = nullptr;
    CMerch* hk = nullptr;
    CMerch* sh = nullptr;
    CWnd parent;
    CTestQuery view;
    std::vector<std::wstring> toasts;
    app_services::ToastSink oldToast;
};

// "A" deals breaking up from their running low by two price steps get the rise mark, "B"
// deals breaking down from their running high the fall mark. The steps are the Hong Kong
// spread table's at the best bid: 0.1 at prices of 100 to 200, 0.01 just below 10.
TEST_F(FenShiChaJia, TickMarksBreakTheRunningLowOrHighByTwoSteps)
{
    AskSpreadTable(2002);
    struct Case {
        const char* name;
        float bid, ask, step;
        std::vector<std::pair<float, char>> deals;
        std::vector<int> marks;
    } cases[] = {
        {"A up two steps from its low", 150, 150.1f, 0.1f, {{150.0f, 'A'}, {149.8f, 'A'}, {150.0f, 'A'}}, {0, 0, 1}},
        {"A up one step only", 150, 150.1f, 0.1f, {{150.0f, 'A'}, {149.8f, 'A'}, {149.9f, 'A'}}, {0, 0, 0}},
        {"B down two steps from its high", 150, 150.1f, 0.1f, {{150.0f, 'B'}, {150.2f, 'B'}, {150.0f, 'B'}}, {0, 0, 2}},
        {"B down one step only", 150, 150.1f, 0.1f, {{150.0f, 'B'}, {150.2f, 'B'}, {150.1f, 'B'}}, {0, 0, 0}},
        {"other kinds neither mark nor count",
         150,
         150.1f,
         0.1f,
         {{150.0f, 'A'}, {140.0f, 'X'}, {149.8f, 'A'}, {149.0f, 'B'}, {150.0f, 'A'}},
         {0, 0, 0, 0, 1}},
        {"a further rise from the same low marks again",
         150,
         150.1f,
         0.1f,
         {{150.0f, 'A'}, {149.8f, 'A'}, {150.0f, 'A'}, {150.3f, 'A'}},
         {0, 0, 1, 1}},
        {"a cent step at 10", 10, 10.02f, 0.01f, {{10.0f, 'A'}, {9.98f, 'A'}, {10.0f, 'A'}}, {0, 0, 1}},
        {"one cent at 10", 10, 10.02f, 0.01f, {{10.0f, 'A'}, {9.98f, 'A'}, {9.99f, 'A'}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Quote(hk, c.bid, c.ask);
        std::vector<CTick> deals;
        for (size_t i = 0; i < c.deals.size(); ++i)
            deals.push_back(Deal(At(1000) + CGmtTimeSpan(int(i)), c.deals[i].first, 100, c.deals[i].second));
        SetSeries(hk, deals);
        view.SetMerch(sh);
        view.SetMerch(hk);
        view.OnVDataMerchTimeSalesUpdate(hk, 0);
        EXPECT_FLOAT_EQ(view.GetBidStep(), c.step) << c.name;
        EXPECT_GT(view.GetAskStep(), 0) << c.name;
        EXPECT_FALSE(view.IsMarksPending()) << c.name;
        EXPECT_EQ(Marks(deals), c.marks) << c.name;
    }
}

// Without the spread table's steps the marks wait; the table's answer computes them.
TEST_F(FenShiChaJia, MarksWaitForThePriceSteps)
{
    Quote(hk, 150.f, 150.1f);
    const std::vector<CTick> deals = {Deal(At(1000), 150.0f, 100, 'A'), Deal(At(1000, 1), 149.8f, 100, 'A'),
                                      Deal(At(1000, 2), 150.0f, 100, 'A')};
    SetSeries(hk, deals);
    view.SetMerch(hk);
    view.OnVDataMerchTimeSalesUpdate(hk, 0);
    EXPECT_EQ(view.GetTicks().GetSize(), 3);
    EXPECT_TRUE(view.IsMarksPending());
    EXPECT_EQ(Marks(deals), (std::vector<int>{0, 0, 0}));
    AskSpreadTable(2002);  // the center tells its views
    EXPECT_FALSE(view.IsMarksPending());
    EXPECT_EQ(Marks(deals), (std::vector<int>{0, 0, 1}));
    // Realtime deals go on from where the rule stopped.
    hk->m_pMerchTimeSales->m_Ticks.Add(Deal(At(1000, 3), 149.6f, 100, 'B'));
    hk->m_pMerchTimeSales->m_Ticks.Add(Deal(At(1000, 4), 150.1f, 100, 'A'));
    view.OnVDataRealtimeTickUpdate(hk);
    EXPECT_EQ(view.GetTicks().GetSize(), 5);
    EXPECT_EQ(view.GetTickMark(view.GetTicks()[4]), int(CIoViewFenShiChaJia::ETMRise));
}

// Two deals of the same second, apart by milliseconds, keep their own marks.
TEST_F(FenShiChaJia, DealsOfOneSecondKeepTheirOwnMarks)
{
    Quote(hk, 150.f, 150.1f);
    AskSpreadTable(2002);
    const std::vector<CTick> deals = {Deal(At(1000), 150.0f, 100, 'A', 0), Deal(At(1000), 149.8f, 100, 'A', 100),
                                      Deal(At(1000), 150.0f, 100, 'A', 200), Deal(At(1000), 150.0f, 100, 'A', 300)};
    EXPECT_NE(CIoViewFenShiChaJia::GetTickKey(deals[2]), CIoViewFenShiChaJia::GetTickKey(deals[3]));
    SetSeries(hk, deals);
    view.SetMerch(hk);
    view.OnVDataMerchTimeSalesUpdate(hk, 0);
    // The fourth is no break: the last "A" price is already 150.0.
    EXPECT_EQ(Marks(deals), (std::vector<int>{0, 0, 1, 0}));
}

// The A/B sums and averages for the Hong Kong main board; other markets keep none and show
// no strip.
TEST_F(FenShiChaJia, AVwapAndBVwapOfTheMainBoard)
{
    struct Case {
        const char* name;
        bool hkMerch;
        std::vector<std::pair<std::pair<float, float>, char>> deals;  // price, volume, type
        float avwap, bvwap;
        double avol, bvol;
        int acount, bcount;
    } cases[] = {
        {"two A deals", true, {{{10, 100}, 'A'}, {{12, 300}, 'A'}}, 11.5f, 0, 400, 0, 2, 0},
        {"A and B apart, others not counted",
         true,
         {{{10, 100}, 'A'}, {{9, 200}, 'B'}, {{11, 200}, 'B'}, {{50, 1000}, 'X'}, {{12, 300}, 'A'}, {{30, 5}, ' '}},
         11.5f,
         10.f,
         400,
         400,
         2,
         2},
        {"another market", false, {{{10, 100}, 'A'}, {{12, 300}, 'A'}}, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CMerch* m = c.hkMerch ? hk : sh;
        std::vector<CTick> deals;
        for (size_t i = 0; i < c.deals.size(); ++i)
            deals.push_back(
                Deal(At(1000) + CGmtTimeSpan(int(i)), c.deals[i].first.first, c.deals[i].first.second, c.deals[i].second));
        SetSeries(m, deals);
        view.OnVDataMerchChanged(-1, CString(), nullptr);
        view.SetMerch(c.hkMerch ? sh : hk);
        view.SetMerch(m);
        view.OnVDataMerchTimeSalesUpdate(m, 0);
        EXPECT_NEAR(view.GetAVWAP(), c.avwap, 1e-5) << c.name;
        EXPECT_NEAR(view.GetBVWAP(), c.bvwap, 1e-5) << c.name;
        EXPECT_NEAR(view.GetAVolume(), c.avol, 1e-6) << c.name;
        EXPECT_NEAR(view.GetBVolume(), c.bvol, 1e-6) << c.name;
        EXPECT_EQ(view.GetACount(), c.acount) << c.name;
        EXPECT_EQ(view.GetBCount(), c.bcount) << c.name;
        EXPECT_EQ(view.GetAvwapRect().IsRectEmpty() != FALSE, !c.hkMerch) << c.name;
    }
    // Realtime deals add to the sums.
    SetSeries(hk, {Deal(At(1000), 10, 100, 'A')});
    view.SetMerch(hk);
    view.OnVDataMerchTimeSalesUpdate(hk, 0);
    hk->m_pMerchTimeSales->m_Ticks.Add(Deal(At(1001), 12, 300, 'A'));
    view.OnVDataRealtimeTickUpdate(hk);
    EXPECT_NEAR(view.GetAVWAP(), 11.5f, 1e-5);
    EXPECT_EQ(view.GetACount(), 2);
}

// One column group (a narrow view) has no header row and no strip, even on the main board;
// the strip comes and goes with the kind of merchandise.
TEST_F(FenShiChaJia, TheStripFollowsTheWidthAndTheKind)
{
    SetSeries(hk, {Deal(At(1000), 10, 100, 'A')});
    SetSeries(sh, {Deal(At(1000), 10, 100, 'A')});
    struct Step {
        const char* name;
        CMerch* merch;
        int width;
        bool strip;
        bool paged;
    } steps[] = {
        {"main board, wide", hk, 1200, true, true},
        {"Shanghai, wide", sh, 1200, false, true},
        {"main board again", hk, 1200, true, true},
        {"main board, narrow", hk, 240, false, false},
    };
    for (const Step& s : steps) {
        view.MoveWindow(0, 0, s.width, 600);
        view.SetMerch(s.merch);
        view.OnVDataMerchTimeSalesUpdate(s.merch, 0);
        EXPECT_EQ(!view.GetAvwapRect().IsRectEmpty(), s.strip) << s.name;
        EXPECT_EQ(view.IsPaged(), s.paged) << s.name;
        EXPECT_EQ(view.GetGrid().GetFixedRowCount(), s.paged ? 1 : 0) << s.name;
        EXPECT_EQ(view.GetGrid().GetColumnCount(), view.GetGroups() * 4) << s.name;
    }
}

// The panel's threshold: only a full non-negative decimal is taken; anything else shows the
// toast and keeps the filter as it was.
TEST_F(FenShiChaJia, ThresholdInputs)
{
    // A day complete from its start (the day before reaches into the series), so that a
    // threshold filters at once.
    std::vector<CTick> deals = {Deal(At(1459, 0, 20240531), 9, 100, 'A')};
    const float volumes[] = {50, 100, 150, 12.5f, 12, 2000};
    for (size_t i = 0; i < std::size(volumes); ++i)
        deals.push_back(Deal(At(1000) + CGmtTimeSpan(int(i)), 10, volumes[i], 'A'));
    SetSeries(hk, deals);
    view.SetFilterBar(1);
    view.SetMerch(hk);
    view.OnVDataMerchTimeSalesUpdate(hk, 0);
    ASSERT_EQ(view.GetTicks().GetSize(), 6);
    ASSERT_FALSE(view.GetPanelRect().IsRectEmpty());
    EXPECT_TRUE(view.GetThresholdEdit().IsWindowVisible());
    EXPECT_EQ(view.GetThresholdEdit().GetStyle() & (ES_PASSWORD | ES_MULTILINE), 0u);
    struct Case {
        const wchar_t* text;
        bool accepted;
        float threshold;  // after the input (a refused one keeps 100)
        int shown;
    } cases[] = {
        {L"0", true, 0, 6},        {L"100", true, 100, 3},  {L"12.5", true, 12.5f, 5}, {L"", false, 100, 3},
        {L"abc", false, 100, 3},   {L"-5", false, 100, 3},  {L"1.2.3", false, 100, 3}, {L" 5", false, 100, 3},
        {L"5.", false, 100, 3},    {L"1e3", false, 100, 3},
    };
    for (const Case& c : cases) {
        view.GetThresholdEdit().SetWindowText(L"100");
        view.OnConfirmFilter();
        ASSERT_FLOAT_EQ(view.GetThreshold(), 100);
        toasts.clear();
        view.GetThresholdEdit().SetWindowText(c.text);
        // Enter in the panel's edit confirms, as the button does.
        MSG msg{};
        msg.hwnd = view.GetThresholdEdit().GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_RETURN;
        EXPECT_TRUE(view.PreTranslateMessage(&msg)) << CW2A(c.text);
        EXPECT_FLOAT_EQ(view.GetThreshold(), c.threshold) << CW2A(c.text);
        EXPECT_EQ(int(view.GetShownTicks().GetSize()), c.shown) << CW2A(c.text);
        if (c.accepted)
            EXPECT_TRUE(toasts.empty()) << CW2A(c.text);
        else
            EXPECT_EQ(toasts, (std::vector<std::wstring>{L"请输入正确的数字"})) << CW2A(c.text);
        float parsed = -1;
        EXPECT_EQ(CDlgFilterTimeSale::ParseFilterValue(c.text, parsed), c.accepted) << CW2A(c.text);
        if (c.accepted) {
            EXPECT_FLOAT_EQ(parsed, c.threshold) << CW2A(c.text);
        }
        EXPECT_FALSE(view.IsLoading()) << CW2A(c.text);
    }
    // The filter dialog's value: negative counts as none.
    view.fFilterValue = 150;
    view.ShowFilterDialog();
    EXPECT_FLOAT_EQ(view.GetThreshold(), 150);
    EXPECT_EQ(view.GetShownTicks().GetSize(), 2);
    view.fFilterValue = -3;
    view.ShowFilterDialog();
    EXPECT_FLOAT_EQ(view.GetThreshold(), 0);
    EXPECT_EQ(view.GetShownTicks().GetSize(), 6);
    view.bFilterOk = false;
    view.fFilterValue = 150;
    view.ShowFilterDialog();
    EXPECT_FLOAT_EQ(view.GetThreshold(), 0);
    EXPECT_EQ(view.iFilterRuns, 3);
}

// The threshold and the title flag go into the layout element (escaped by TinyXML) and come
// back from it.
TEST_F(FenShiChaJia, TheFilterComesBackFromTheLayoutElement)
{
    SetSeries(hk, {Deal(At(1000), 10, 50, 'A'), Deal(At(1001), 10, 500, 'B')});
    struct Case {
        const char* name;
        float threshold;
        const char* filterText;  // written by hand instead (null: as the view writes it)
        float expected;
    } cases[] = {
        {"a decimal threshold", 12.5f, nullptr, 12.5f},
        {"a whole one", 300, nullptr, 300},
        {"none", 0, nullptr, 0},
        {"a foreign text keeps none", 0, "abc", 0},
        {"a negative one keeps none", 0, "-5.000000", 0},
    };
    for (const Case& c : cases) {
        view.SetMerch(hk);
        view.SetThreshold(c.threshold);
        view.m_StrTabName = L"分时\"查价\" <1>";
        CString StrXml = view.ToXml();
        TiXmlDocument doc;
        doc.Parse(std::string(CT2A(StrXml, CP_UTF8)).c_str());
        ASSERT_NE(doc.RootElement(), nullptr) << c.name << " " << CW2A(StrXml, CP_UTF8);
        if (c.filterText)
            doc.RootElement()->SetAttribute("filter", c.filterText);
        else
            EXPECT_NE(doc.RootElement()->Attribute("filter"), nullptr) << c.name;
        EXPECT_STREQ(doc.RootElement()->Attribute("ShowTitle"), "0") << c.name;
        doc.RootElement()->SetAttribute("ShowTitle", "1");
        CTestQuery fresh;
        ASSERT_TRUE(fresh.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &parent, 2));
        fresh.SetCenterManager(center);
        EXPECT_TRUE(fresh.FromXml(doc.RootElement())) << c.name;
        EXPECT_FLOAT_EQ(fresh.GetThreshold(), c.expected) << c.name;
        EXPECT_EQ(fresh.GetMerchXml(), hk) << c.name;
        EXPECT_EQ(fresh.m_StrTabName, view.m_StrTabName) << c.name;
        EXPECT_FALSE(fresh.GetTitleRect().IsRectEmpty()) << c.name;
        fresh.DestroyWindow();
        fresh.SetCenterManager(nullptr);
    }
    // Another view's element is refused.
    TiXmlDocument other;
    other.Parse(R"(<IoView IoViewType="IoViewTimeSale" MerchCode="00005" MakretId="2002" filter="10"/>)");
    view.SetThreshold(0);
    EXPECT_FALSE(view.FromXml(other.RootElement()));
    EXPECT_FLOAT_EQ(view.GetThreshold(), 0);
}

// Whole-day loading asks for earlier deals until the series reaches the day before; an
// answer that brings nothing earlier ends it; at the cap the view says the day is not
// complete and shows what it has from the first page.
TEST_F(FenShiChaJia, LoadingTheWholeDayAndItsCap)
{
    struct Case {
        const char* name;
        int answersToStart;   // the answer that reaches the day before (0: never)
        bool nothingEarlier;  // the answers bring nothing earlier
        size_t requests;      // loading requests sent in all
        bool incomplete;
    } cases[] = {
        {"reaches the day before with the third answer", 3, false, 3, false},
        {"nothing earlier exists", 0, true, 1, false},
        {"more than ten pages", 0, false, 10, true},
    };
    for (const Case& c : cases) {
        SetSeries(hk, {Deal(At(1500), 10, 100, 'A'), Deal(At(1501), 10, 100, 'B')});
        view.SetMerch(hk);
        view.OnVDataMerchTimeSalesUpdate(hk, 0);
        view.aSent.clear();
        view.iIncomplete = 0;
        ASSERT_TRUE(view.LoadWholeDay()) << c.name;
        EXPECT_TRUE(view.IsLoading()) << c.name;
        EXPECT_FALSE(view.LoadWholeDay()) << c.name;  // once at a time
        EXPECT_FALSE(view.GetGrid().IsWindowVisible()) << c.name;
        int answers = 0;
        while (view.IsLoading() && answers < 20) {
            ++answers;
            CMerchTimeSales* p = hk->m_pMerchTimeSales;
            if (!c.nothingEarlier) {
                const CGmtTime t = c.answersToStart == answers ? At(1459, 0, 20240531)
                                                              : p->m_Ticks[0].m_TimeCurrent.GetTime() - CGmtTimeSpan(600);
                p->m_Ticks.InsertAt(0, Deal(t, 10, 100, 'A'));
            }
            view.OnVDataMerchTimeSalesUpdate(hk, 0);
        }
        EXPECT_FALSE(view.IsLoading()) << c.name;
        EXPECT_EQ(view.Count("ticks"), c.requests) << c.name;
        for (const T_Sent& s : view.aSent)
            if (s.kind == "ticks") {
                EXPECT_EQ(s.iCount, 5000) << c.name;
                EXPECT_EQ(s.iReqTimeType, int(ERTYFrontCount)) << c.name;
            }
        EXPECT_EQ(view.IsLoadIncomplete(), c.incomplete) << c.name;
        EXPECT_EQ(view.iIncomplete, c.incomplete ? 1 : 0) << c.name;
        EXPECT_TRUE(view.GetGrid().IsWindowVisible()) << c.name;
        // The first page shows: from the day's first deal held.
        EXPECT_EQ(view.GetFirst(), 0) << c.name;
    }
}

// A past day takes its answers but no realtime deals.
TEST_F(FenShiChaJia, APastDayTakesNoRealtimeDeals)
{
    const int kFriday = 20240531;
    SetSeries(hk, {Deal(At(1000, 0, kFriday), 10, 100, 'A'), Deal(At(1001, 0, kFriday), 10, 100, 'B'),
                   Deal(At(1000), 11, 100, 'A')});
    view.SetMerch(hk);
    view.SetTradingDay(At(1200, 0, kFriday));
    EXPECT_TRUE(view.IsHistory());
    EXPECT_EQ(GetGmtDate(view.GetTradingDayInfo().GetTimeInfo().m_TimeTradingDay), kFriday);
    view.OnVDataMerchTimeSalesUpdate(hk, 1);
    EXPECT_EQ(view.GetTicks().GetSize(), 0);
    view.OnVDataMerchTimeSalesUpdate(hk, 0);
    ASSERT_EQ(view.GetTicks().GetSize(), 2);  // only Friday's
    hk->m_pMerchTimeSales->m_Ticks.InsertAt(2, Deal(At(1002, 0, kFriday), 10, 100, 'A'));
    view.OnVDataRealtimeTickUpdate(hk);
    EXPECT_EQ(view.GetTicks().GetSize(), 2);
    // Its requests ask for that day's deals.
    view.aSent.clear();
    view.RequestViewData();
    ASSERT_EQ(view.Count("ticks"), 1u);
    for (const T_Sent& s : view.aSent) {
        if (s.kind == "ticks") {
            EXPECT_EQ(s.iTime, (view.GetTradingDayInfo().GetTimeInfo().m_TimeInit + CGmtTimeSpan(0, 23, 59, 59)).GetTime());
        }
    }
    // Another day drops the deals of the one before.
    view.SetTradingDay(At(1200));
    EXPECT_EQ(view.GetTicks().GetSize(), 0);
    // The export of the day's deals: only in history mode, without those under a threshold.
    view.OnVDataMerchTimeSalesUpdate(hk, 0);
    view.SetTradingDay(At(1200, 0, kFriday));
    view.OnVDataMerchTimeSalesUpdate(hk, 0);
    hk->m_pMerchTimeSales->m_Ticks[1].m_fVolume = 20;
    view.SetThreshold(50);
    view.ExportDayTicks();
    ASSERT_EQ(view.iExports, 1);
    EXPECT_EQ(view.StrExportCaption, CString(L"2024年05月31日"));
    ASSERT_EQ(view.aExported.size(), 2u);
    EXPECT_FLOAT_EQ(view.aExported[0].m_fVolume, 100);
    EXPECT_EQ(view.aExported[1].m_TimeCurrent, CMsTime(At(1002, 0, kFriday)));
    // The frame's command reaches it.
    view.SendMessage(WM_COMMAND, MAKEWPARAM(CIoViewFenShiChaJia::kCmdExportDayTicks, 0), 0);
    EXPECT_EQ(view.iExports, 2);
    EXPECT_EQ(view.iNothingTold, 0);
    // A threshold above every deal leaves nothing: the user is told, no workbook is asked for.
    view.SetThreshold(1000);
    view.ExportDayTicks();
    EXPECT_EQ(view.iExports, 2);
    EXPECT_EQ(view.iNothingTold, 1);
    CTestQuery today;
    ASSERT_TRUE(today.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent, 2));
    today.SetCenterManager(center);
    today.SetMerch(hk);
    today.OnVDataMerchTimeSalesUpdate(hk, 0);
    today.ExportDayTicks();
    EXPECT_EQ(today.iExports, 0);
    EXPECT_EQ(today.iNothingTold, 1);
    today.DestroyWindow();
    today.SetCenterManager(nullptr);
}

// The page keys and the wheel: one wheel message acts once, however it reaches the view.
TEST_F(FenShiChaJia, PagesAndTheWheel)
{
    std::vector<CTick> deals = {Deal(At(1459, 0, 20240531), 9, 100, 'A')};
    for (int i = 0; i < 1000; ++i)
        deals.push_back(Deal(At(1000) + CGmtTimeSpan(i * 3), 10 + 0.01f * float(i % 7), 100, i % 2 ? 'A' : 'B'));
    SetSeries(hk, deals);
    view.SetMerch(hk);
    view.OnVDataMerchTimeSalesUpdate(hk, 0);
    const int n = int(view.GetTicks().GetSize());
    const int P = view.GetTicksPerPage();
    ASSERT_EQ(n, 1000);
    ASSERT_GT(P, 10);
    ASSERT_LT(4 * P, n);
    // Following: the newest page.
    EXPECT_TRUE(view.IsFollowing());
    EXPECT_EQ(view.GetLast(), n - 1);
    EXPECT_EQ(view.GetFirst(), n - P);
    // A wheel notch away from the user: one page back, once for one message.
    MSG wheel{};
    wheel.hwnd = view.GetGrid().GetSafeHwnd();
    wheel.message = WM_MOUSEWHEEL;
    wheel.wParam = MAKEWPARAM(0, WHEEL_DELTA);
    wheel.time = 4242;
    wheel.pt = {50, 50};
    EXPECT_TRUE(view.PreTranslateMessage(&wheel));
    EXPECT_EQ(view.GetFirst(), n - 2 * P);
    EXPECT_TRUE(view.PreTranslateMessage(&wheel));  // the same message again
    EXPECT_EQ(view.GetFirst(), n - 2 * P);
    wheel.time = 4243;  // the next notch
    EXPECT_TRUE(view.PreTranslateMessage(&wheel));
    EXPECT_EQ(view.GetFirst(), n - 3 * P);
    // Towards the user: forward, and past the newest it follows again.
    wheel.wParam = MAKEWPARAM(0, WORD(short(-3 * WHEEL_DELTA)));
    wheel.time = 4244;
    EXPECT_TRUE(view.PreTranslateMessage(&wheel));
    EXPECT_EQ(view.GetLast(), n - 1);
    EXPECT_TRUE(view.IsFollowing());
    wheel.time = 4245;
    EXPECT_FALSE(view.PreTranslateMessage(&wheel));  // following: nothing to do
    // Another view counts the same message for itself.
    CTestQuery second;
    ASSERT_TRUE(second.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 700), &parent, 3));
    second.SetCenterManager(center);
    second.SetMerch(hk);
    second.OnVDataMerchTimeSalesUpdate(hk, 0);
    wheel.wParam = MAKEWPARAM(0, WHEEL_DELTA);
    wheel.time = 4246;
    EXPECT_TRUE(view.PreTranslateMessage(&wheel));
    EXPECT_TRUE(second.PreTranslateMessage(&wheel));
    EXPECT_EQ(view.GetFirst(), n - 2 * P);
    EXPECT_EQ(second.GetFirst(), second.GetTicks().GetSize() - 2 * second.GetTicksPerPage());
    second.DestroyWindow();
    second.SetCenterManager(nullptr);

    // Keys: End follows, Left and Right move by one column of rows, Home shows the first page
    // (the day is complete: the series reaches the day before).
    const auto Key = [&](UINT vk) {
        MSG key{};
        key.hwnd = view.GetGrid().GetSafeHwnd();
        key.message = WM_KEYDOWN;
        key.wParam = vk;
        return view.PreTranslateMessage(&key);
    };
    EXPECT_TRUE(Key(VK_END));
    EXPECT_TRUE(view.IsFollowing());
    EXPECT_EQ(view.GetLast(), n - 1);
    const int rows = view.GetRows() - view.GetGrid().GetFixedRowCount();
    EXPECT_TRUE(Key(VK_LEFT));
    EXPECT_EQ(view.GetFirst(), n - P - rows);
    EXPECT_FALSE(view.IsFollowing());
    EXPECT_TRUE(Key(VK_RIGHT));
    EXPECT_EQ(view.GetLast(), n - 1);
    EXPECT_TRUE(view.IsFollowing());
    view.aSent.clear();
    EXPECT_TRUE(Key(VK_HOME));
    EXPECT_FALSE(view.IsLoading());
    EXPECT_EQ(view.GetFirst(), 0);
    EXPECT_EQ(view.GetLast(), P - 1);
    EXPECT_EQ(view.Count("ticks"), 0u);
    // The first row of the first group shows the day's first deal.
    EXPECT_EQ(view.GetGrid().GetItemText(1, 1), L"10:00");
    EXPECT_EQ(view.GetGrid().GetItemText(1, 0), L"B");
}

// The context menu 679 with "导出数据" greyed (the panel's button exports); none with the no-menu
// flag. A double click opens the detail window outside history mode.
TEST_F(FenShiChaJia, ContextMenuAndDoubleClick)
{
    SetSeries(hk, {Deal(At(1000), 10, 100, 'A')});
    view.SetMerch(hk);
    CNewMenu menu;
    CNewMenu* popup = view.BuildContextMenu(menu);
    ASSERT_NE(popup, nullptr);
    const UINT state = popup->GetMenuState(CIoViewFenShiChaJia::kCmdExportData, MF_BYCOMMAND);
    ASSERT_NE(state, UINT(-1));
    EXPECT_TRUE(state & MF_GRAYED);
    EXPECT_NE(popup->GetSubMenu(L"插入内容"), nullptr);
    menu.DestroyMenu();
    NMHDR hdr{view.GetGrid().GetSafeHwnd(), CIoViewFenShiChaJia::kGridId, UINT(NM_RCLICK)};
    view.SendMessage(WM_NOTIFY, CIoViewFenShiChaJia::kGridId, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(view.iMenus, 1);
    view.SetNoContextMenu(1);
    CNewMenu none;
    EXPECT_EQ(view.BuildContextMenu(none), nullptr);
    view.SendMessage(WM_NOTIFY, CIoViewFenShiChaJia::kGridId, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(view.iMenus, 1);
    // The panel's export button is offered only with the export.
    view.SetFilterBar(1);
    EXPECT_EQ(view.GetExportButton().IsEnable() != FALSE, CIoViewFenShiChaJia::IsExportDataAvailable());

    MSG dbl{};
    dbl.hwnd = view.GetGrid().GetSafeHwnd();
    dbl.message = WM_LBUTTONDBLCLK;
    view.PreTranslateMessage(&dbl);
    // No main frame here: the view leaves the click alone.
    EXPECT_EQ(view.iDetail, 0);
}

// "导出数据" (the panel's button, or the command) opens the tick export dialog on the view's
// merchandise; without one nothing opens.
TEST_F(FenShiChaJia, ExportDataOpensTheTickExportDialog)
{
    std::vector<CString> captions;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        wchar_t text[64] = {};
        ::GetWindowTextW(h, text, 64);
        captions.push_back(text);
        ::EndDialog(h, IDCANCEL);
        return false;
    });
    view.SendMessage(WM_COMMAND, CIoViewFenShiChaJia::kCmdExportData, 0);
    EXPECT_TRUE(captions.empty());
    SetSeries(hk, {Deal(At(1000), 10, 100, 'A')});
    view.SetMerch(hk);
    view.SendMessage(WM_COMMAND, CIoViewFenShiChaJia::kCmdExportData, 0);
    platform::ui::SetModalHook(old);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], CString(L"分笔数据导出"));
}

} // namespace
