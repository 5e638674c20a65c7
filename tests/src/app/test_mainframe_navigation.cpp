// Where the frame takes the user: a code chosen on a page goes where that page and its active
// view route it, view commands open (or make) the page of their view, market and block
// commands on a page whose layout is locked go to the quote-list page, and indicators go into
// the K-line view of the active page.
#include "app/session_support.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/HotKey.h"
#include "commonlib/PathFactory.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/XmlHelper.h"
#include "indicalc/FormulaLib.h"
#include "ioview/chart/IoViewKLineArbitrage.h"
#include "ioview/chart/IoViewTrendArbitrage.h"
#include "ioview/panels/IoViewBlockReport.h"
#include "ioview/panels/IoViewPhaseSort.h"
#include "dialog/statistics/DlgPhaseSort.h"
#include "dialog/settings/DlgHistoryTrend.h"
#include "ioview/trend/IoViewTrend.h"
#include "ioview/report/IoViewReportArbitrage.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/trend/IoViewTick.h"
#include "platform_test.h"
#include "quotemodel/MerchManager.h"
#include "stores/BlockDesc.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

class NavFrame : public CMainFrame {
public:
    int phaseSorts = 0;
    using CMainFrame::OnOpenViewCommand;
    using CMainFrame::ShowBlockByName;
    using CMainFrame::ShowMarketReport;
    using CMainFrame::ShowMerchChart;
    using CMainFrame::ShowMerchInPage;
    using CMainFrame::ShowReportInPage;
    using CMainFrame::ShowConfigBlockReport;
    using CMainFrame::IsIndexInActiveKLine;
    using CMainFrame::GetChartArbitrage;
    using CMainFrame::AddIndexToKLineView;
    using CMainFrame::AddShowIndex;

protected:
    bool ShowPhaseSort(const T_PhaseSortParam*) override
    {
        ++phaseSorts;
        return false;
    }
};

const wchar_t* const kUser = L"navuser";

class NavigationTest : public apptest::FrameSessionTest<NavFrame> {
protected:

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenFrameSession("navigation", kUser));
    }

    CMerch* Merch(const wchar_t* code) { return center->GetMerchManager()->FindMerch(code, 1); }
    std::string ActiveName() const { return Active() ? U8(Active()->GetCfmName()) : std::string("(none)"); }
    int PageCount() const { return int(apptest::FramePages(frame).size()); }

    // A page file of one cell holding one view of that XML type, showing 600000, in no view
    // group; a system page, or the user's own page.
    void WritePage(const std::string& name, const char* viewType, bool user, bool crossLink = false)
    {
        const CString folder = user ? CCfmManager::Instance().GetUserCfmFolder() : CCfmManager::GetSystemCfmFolder();
        fs::create_directories(fs::path(U8(folder)));
        std::ofstream f(fs::path(U8(folder)) / fs::u8path(name + ".cfm"), std::ios::binary);
        f << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
          << "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"ChildFrame\" showname=\"" << name << "\">\n"
          << "<ChildFrame name=\"\" GroupId=\"0\" showCmd=\"3\" lockSplit=\"0\" lockGroupId=\"0\" CrossLink=\""
          << (crossLink ? 1 : 0) << "\">\n"
          << "<PlexarView bActive=\"1\"><IoViewManager ViewTab=\"none\" CurView=\"0\" GroupId=\"0\">\n"
          << "<IoView IoViewType=\"" << viewType << "\" MerchCode=\"600000\" MakretId=\"1\""
          // The side-by-side view has its cells only from a saved layout.
          << (std::string(viewType) == "IoViewDuoGuTongLie" ? " SubViewType=\"0\" SubViewRowCount=\"2\" SubViewColCount=\"2\"" : "")
          << "></IoView>\n"
          << "</IoViewManager></PlexarView></ChildFrame></XMLDATA>\n";
    }

    CMPIChildFrame* OpenPage(const std::string& name)
    {
        CMPIChildFrame* page = CCfmManager::Instance().OpenCfm(CString(CA2W(name.c_str(), CP_UTF8)));
        if (page && frame->MDIGetActive() != page)
            frame->MDIActivate(page);
        platform::test::Pump();
        return page;
    }

    CIoViewReport* ReportIn(CMPIChildFrame* page) { return dynamic_cast<CIoViewReport*>(frame->FindIoViewInFrame(33358, page)); }
    static int ShownMarket(CIoViewReport* report)
    {
        T_BlockDesc* desc = report ? report->GetCurTabBlockDesc() : nullptr;
        return desc && desc->m_eType == T_BlockDesc::EBTMarket ? desc->m_iId : -1;
    }
};

// A code chosen in the keyboard spirit, by the active page and the class of its active view.
TEST_F(NavigationTest, ACodeGoesWhereThePageAndTheActiveViewRouteIt)
{
    struct Case {
        const char* page;
        const char* viewType;
        bool user;
        bool crossLink;
        const char* activeAfter;  // the page in front afterwards
        bool viewTakesCode;       // the view that was active shows the code
    };
    const Case cases[] = {
        {"BaoJiaLieBiao", "IoViewReport", false, false, "KXianFenXi", false},  // a list opens the chart page
        {"MyOwnPage", "IoViewPrice", true, false, "MyOwnPage", true},          // the user's own page: the view only
        {"LinkedPage", "IoViewPrice", false, true, "LinkedPage", true},         // a linked page: the view only
        {"DuoGuTongLie", "IoViewPrice", false, false, "DuoGuTongLie", true},    // a page of one merchandise
        {"PanelPage", "IoViewPrice", false, false, "KXianFenXi", true},         // the view, and the K-line page follows
        {"NewsPage", "IoViewNews", false, false, "KXianFenXi", false},          // news opens the chart page
        {"FenShiZouShi", "IoViewTrend", false, false, "KXianFenXi", false},     // the intraday page's chart is the K-line page's
        {"CyclesPage", "IoViewMultiCycleKline", false, false, "KXianFenXi", true},  // its active chart, then the K-line page
        {"ContractsPage", "IoViewDuoGuTongLie", false, false, "KXianFenXi", true},
        // The Hong Kong panel's page stays in front (an A share is not one it shows).
        {"HkPanelPage", "IoViewBigLucky", false, false, "HkPanelPage", false},
    };
    for (const Case& c : cases)
        WritePage(c.page, c.viewType, c.user, c.crossLink);
    CCfmManager::Instance().RescanCfmFiles();
    const wchar_t* const codes[] = {L"600004", L"600016", L"600019", L"600048", L"600690",
                                    L"601088", L"601398", L"600028", L"600030", L"600036"};
    static_assert(std::size(codes) == std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.page);
        CMPIChildFrame* page = OpenPage(c.page);
        ASSERT_NE(page, nullptr);
        CIoViewBase* view = frame->GetActiveIoView();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->GetParentFrame(), page);
        CMerch* merch = Merch(codes[i]);
        ASSERT_NE(merch, nullptr);
        frame->ShowMerchInActivePage(1, codes[i]);
        platform::test::Pump();
        EXPECT_EQ(ActiveName(), c.activeAfter);
        EXPECT_EQ(view->GetMerchXml() == merch, c.viewTakesCode);
        if (std::string(c.activeAfter) == "KXianFenXi") {
            auto* kline = dynamic_cast<CIoViewKLine*>(frame->FindIoViewInFrame(33352, Active()));
            ASSERT_NE(kline, nullptr);
            EXPECT_EQ(kline->GetMerchXml(), merch) << "the chart shows the code";
        }
    }
}

// A merchandise for a view type: the view of the type in its page (made when no page file has
// it) shows it; view type 0 changes the chart of the active page; an unknown code does nothing.
TEST_F(NavigationTest, AMerchandiseGoesToTheViewOfItsViewType)
{
    struct Case {
        int market;
        const wchar_t* code;
        int viewType;
        bool shown;
        const char* page;   // in front afterwards
        int chartType;      // the view there that shows it
    };
    const Case cases[] = {
        {0, L"000001", 33351, true, "FenShiZouShi", 33351},  // the index shortcut "03"
        {1, L"600004", 33352, true, "KXianFenXi", 33352},
        {1, L"600016", 0, true, "KXianFenXi", 33352},        // the active page's chart
        {1, L"999999", 33352, false, "KXianFenXi", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.code));
        EXPECT_EQ(frame->ShowMerchInPage(c.market, c.code, c.viewType), c.shown);
        platform::test::Pump();
        EXPECT_EQ(ActiveName(), c.page);
        if (c.chartType) {
            CIoViewBase* view = frame->FindIoViewInFrame(c.chartType, Active());
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->GetMerchXml(), center->GetMerchManager()->FindMerch(c.code, c.market));
        }
    }
}

// The next-cycle shortcut reaches the K-line view of the K-line page from any page.
TEST_F(NavigationTest, TheNextCycleShortcutStepsTheKLinePagesChart)
{
    WritePage("PanelPage", "IoViewPrice", false);
    CCfmManager::Instance().RescanCfmFiles();
    ASSERT_NE(OpenPage("PanelPage"), nullptr);
    frame->ShowKLineAndRun(-1);
    platform::test::Pump();
    auto* kline = dynamic_cast<CIoViewKLine*>(frame->FindIoViewInFrame(33352, CCfmManager::Instance().FindCfmFrame(L"KXianFenXi")));
    ASSERT_NE(kline, nullptr) << "the K-line page opened";
    E_NodeTimeInterval cycle = kline->GetTimeInterval();
    for (int i = 0; i < 2; ++i) {
        const E_NodeTimeInterval next = CIoViewKLine::GetNextTimeInterval(cycle);
        frame->ShowKLineAndRun(-1);
        EXPECT_EQ(kline->GetTimeInterval(), next);
        cycle = next;
    }
}

// The chart views of a page come shown ones first; a panel's chart is the page's shown chart.
TEST_F(NavigationTest, ThePagesChartsComeShownOnesFirst)
{
    ASSERT_TRUE(frame->ShowMerchChart(33352, L"600000", 1, 0));
    platform::test::Pump();
    CMPIChildFrame* page = Active();
    CIoViewBase* kline = frame->FindIoViewInFrame(33352, page);
    CIoViewBase* trend = frame->FindIoViewInFrame(33351, page);
    CIoViewBase* panel = frame->FindIoViewInFrame(33354, page);
    ASSERT_TRUE(kline && trend && panel);
    auto order = [&](int group) {
        CArray<CIoViewBase*, CIoViewBase*> views;
        frame->GetChildFrameIoViews(views, page, group);
        return std::vector<CIoViewBase*>(views.GetData(), views.GetData() + views.GetSize());
    };
    const int group = kline->GetIoViewGroupId();
    EXPECT_EQ(order(group), (std::vector<CIoViewBase*>{kline, trend}));
    EXPECT_EQ(frame->FindTrendViewOfFrame(panel), kline);
    EXPECT_EQ(frame->FindTrendViewOfFrame(trend), trend) << "a chart is its own";
    ASSERT_TRUE(frame->ShowMerchChart(33351, L"600000", 1, 0));
    platform::test::Pump();
    EXPECT_EQ(order(-1), (std::vector<CIoViewBase*>{trend, kline}));
    EXPECT_EQ(frame->FindTrendViewOfFrame(panel), trend);
}

// View commands open the page of their view; the tick page is made by the program when no
// page file has it, marked as its own, and found again afterwards.
TEST_F(NavigationTest, ViewCommandsOpenOrMakeThePageOfTheirView)
{
    // The tick page ships; without its file (the home's copy of the public pages) the
    // program makes it.
    ASSERT_TRUE(fs::remove(fs::path(U8(CCfmManager::GetSystemCfmFolder())) / "ShanDianTu.cfm"));
    CCfmManager::Instance().RescanCfmFiles();
    ASSERT_TRUE(frame->ShowMerchChart(33352, L"600004", 1, 1));
    platform::test::Pump();
    const int before = PageCount();

    struct Case {
        UINT command;
        const char* page;  // in front afterwards; "" = no page came
        bool made;         // a page was made for it
    };
    const Case cases[] = {
        {33353, "ShanDianTu", true},  {33352, "KXianFenXi", false}, {33353, "ShanDianTu", false},
        {33351, "FenShiZouShi", true}, {12345, "", false},
    };
    int pages = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string was = ActiveName();
        frame->OnOpenViewCommand(c.command);
        platform::test::Pump();
        if (c.made)
            ++pages;
        EXPECT_EQ(PageCount(), pages);
        EXPECT_EQ(ActiveName(), *c.page ? std::string(c.page) : was);
    }
    // The tick page holds one tick view showing the merchandise of the view active before,
    // and is the program's own page (secret), kept as a page of the user.
    CMPIChildFrame* tickPage = CCfmManager::Instance().FindCfmFrame(L"ShanDianTu");
    ASSERT_NE(tickPage, nullptr);
    auto* tick = dynamic_cast<CIoViewTick*>(frame->FindIoViewInFrame(33353, tickPage));
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->GetMerchXml(), Merch(L"600004"));
    T_CfmFileInfo info;
    ASSERT_TRUE(CCfmManager::Instance().QueryCfm(L"ShanDianTu", &info));
    EXPECT_TRUE(info.m_bSecret);
    EXPECT_FALSE(info.m_bSystem);

    // The phase ranking asks for its parameters.
    frame->OnOpenViewCommand(33376);
    EXPECT_EQ(frame->phaseSorts, 1);
}

// A market shortcut on a page whose layout is locked opens the quote-list page; elsewhere it
// goes to the active page's list, any list, or the quote-list page when there is none.
TEST_F(NavigationTest, MarketAndBlockCommandsOnLockedPagesGoToTheQuoteListPage)
{
    WritePage("ChartOnly", "IoViewPrice", true);
    WritePage("ListHere", "IoViewReport", true);
    CCfmManager::Instance().RescanCfmFiles();

    struct Case {
        const char* active;
        bool locked;
        const char* shownIn;  // the page whose list shows the market
    };
    const Case cases[] = {
        {"ChartOnly", false, "ListHere"},      // unlocked: a list elsewhere
        {"ListHere", true, "ListHere"},        // the page's own list
        {"ChartOnly", true, "BaoJiaLieBiao"},  // locked, no list: the quote-list page
    };
    const int markets[] = {1001, 1, 1008};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.active) + (c.locked ? " locked" : ""));
        if (std::string(c.shownIn) == "ListHere") {
            ASSERT_NE(OpenPage("ListHere"), nullptr);
        }
        CMPIChildFrame* page = OpenPage(c.active);
        ASSERT_NE(page, nullptr);
        page->SetLockedSplit(c.locked);
        ASSERT_TRUE(frame->ShowMarketReport(markets[i], -1, 1));
        platform::test::Pump();
        EXPECT_EQ(ActiveName(), c.shownIn);
        EXPECT_EQ(ShownMarket(ReportIn(Active())), markets[i]);
        if (c.locked) {
            EXPECT_EQ(frame->FindIoViewInFrame(33358, page) == nullptr, std::string(c.active) == "ChartOnly")
                << "no list was added to the locked page";
        }
    }

    // A user block by name on the locked page goes the same way.
    CMPIChildFrame* listPage = Active();
    CMPIChildFrame* locked = OpenPage("ChartOnly");
    ASSERT_TRUE(locked && locked != listPage);
    frame->ShowBlockByName(L"自选股", T_BlockDesc::EBTUserBlock);
    platform::test::Pump();
    EXPECT_EQ(Active(), listPage);
    EXPECT_EQ(frame->FindIoViewInFrame(33358, locked), nullptr);
}

// With no list anywhere the quote-list page opens from its file, the market in its list.
TEST_F(NavigationTest, WithNoListAnywhereTheQuoteListPageShowsTheMarket)
{
    ASSERT_TRUE(frame->ShowMarketReport(1001, -1, 1));
    platform::test::Pump();
    EXPECT_EQ(ActiveName(), "BaoJiaLieBiao");
    T_CfmFileInfo info;
    ASSERT_TRUE(CCfmManager::Instance().QueryCfm(L"BaoJiaLieBiao", &info));
    EXPECT_TRUE(info.m_bSystem) << "the page ships; none is made";
    EXPECT_EQ(ShownMarket(ReportIn(Active())), 1001);
}

// A market-menu entry naming no page shows its market in a list at hand; one naming another
// page than "HangQing" opens that page and leaves its list alone; a kind outside 1 to 3 does
// nothing.
TEST_F(NavigationTest, MarketMenuEntriesOpenTheirPage)
{
    WritePage("ListHere", "IoViewReport", true);
    CCfmManager::Instance().RescanCfmFiles();
    ASSERT_NE(OpenPage("ListHere"), nullptr);
    CIoViewReport* list = ReportIn(Active());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(frame->ShowReportInPage(L"", L"", 1, 1008));
    EXPECT_EQ(ShownMarket(list), 1008);

    const int before = PageCount();
    EXPECT_FALSE(frame->ShowReportInPage(L"KXianFenXi", L"agsc", 4, 1001));
    EXPECT_EQ(PageCount(), before);
    EXPECT_TRUE(frame->ShowReportInPage(L"KXianFenXi", L"agsc", 1, 1001));
    platform::test::Pump();
    EXPECT_EQ(ActiveName(), "KXianFenXi");
    EXPECT_EQ(ShownMarket(list), 1008) << "the list of another page is left alone";
}

// Indicators into the K-line view of the active page: one it shows already stays as it is;
// on a "Quistral" page the keyboard spirit's indicator toggles.
TEST_F(NavigationTest, IndicatorsGoIntoTheKLineOfTheActivePage)
{
    auto names = [](CIoViewKLine* kline) {
        CStringArray a;
        kline->GetCurrentIndexNameArray(a);
        std::vector<std::string> out;
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            out.push_back(U8(a[i]));
        return out;
    };
    auto has = [&](CIoViewKLine* kline, const char* name) {
        const auto v = names(kline);
        return std::count(v.begin(), v.end(), std::string(name));
    };
    ASSERT_TRUE(frame->ShowMerchChart(33352, L"600000", 1, 0));
    platform::test::Pump();
    auto* kline = dynamic_cast<CIoViewKLine*>(frame->FindIoViewInFrame(33352, Active()));
    ASSERT_NE(kline, nullptr);
    struct Case {
        const wchar_t* name;
        int kdj, macd;
    };
    const Case cases[] = {{L"KDJ", 1, 1}, {L"KDJ", 1, 1}, {L"MACD", 1, 1}, {L"没有的指标", 1, 1}};
    for (const Case& c : cases) {
        frame->ShowSpecialIndexInKLine(c.name);
        EXPECT_EQ(has(kline, "KDJ"), c.kdj) << U8(c.name);
        EXPECT_EQ(has(kline, "MACD"), c.macd) << U8(c.name);
    }

    WritePage("Quistral", "IoViewKLine", false);
    CCfmManager::Instance().RescanCfmFiles();
    ASSERT_NE(OpenPage("Quistral"), nullptr);
    auto* qkline = dynamic_cast<CIoViewKLine*>(frame->FindIoViewInFrame(33352, Active()));
    ASSERT_NE(qkline, nullptr);
    const CHotKey rsi(EHKTIndex, L"RSI", L"RSI", L"RSI");
    for (int expected : {1, 0, 1}) {
        frame->ToggleIndexFromSearch(rsi);
        EXPECT_EQ(has(qkline, "RSI"), expected);
    }
    EXPECT_EQ(U8(frame->GetLastSearchedIndex()), "RSI");
    EXPECT_EQ(has(kline, "RSI"), 0) << "the K-line page's chart is left alone";
    // A Chinese name is typed by its initials: the indicator is the hot key's target.
    const CHotKey initials(EHKTIndex, L"DXCP", L"短线操盘", L"短线操盘");
    frame->ToggleIndexFromSearch(initials);
    EXPECT_EQ(has(qkline, "短线操盘"), 1);
    EXPECT_EQ(U8(frame->GetLastSearchedIndex()), "短线操盘");
}

}  // namespace

namespace {

std::vector<std::string> IndexNames(CIoViewKLine* kline)
{
    CStringArray a;
    kline->GetCurrentIndexNameArray(a);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out.push_back(U8(a[i]));
    return out;
}

// An indicator counts as shown only in the K-line page in front, and for the kind of
// merchandise asked (above 0 an index, below 0 anything else).
TEST_F(NavigationTest, AnIndicatorCountsAsShownOnlyInTheKLinePageInFront)
{
    WritePage("OtherChart", "IoViewKLine", false);
    CCfmManager::Instance().RescanCfmFiles();
    ASSERT_NE(OpenPage("OtherChart"), nullptr);
    auto* other = dynamic_cast<CIoViewKLine*>(frame->FindIoViewInFrame(33352, Active()));
    ASSERT_NE(other, nullptr);
    frame->AddShowIndex(other, L"MACD", 0, 1, 1);
    ASSERT_TRUE(other->CheckIndexExist(L"MACD"));
    EXPECT_FALSE(frame->IsIndexInActiveKLine(L"MACD")) << "a chart of another page";

    struct Case {
        int market;
        const wchar_t* code;
        const wchar_t* name;
        int kind;
        bool shown;
    };
    const Case cases[] = {
        {1, L"600000", L"MACD", 0, true},   {1, L"600000", L"MACD", -1, true}, {1, L"600000", L"MACD", 1, false},
        {1, L"600000", L"KDJ", 0, false},   {1, L"600000", L"MAC", 0, false},  // exact names only
        {0, L"000001", L"MACD", 1, true},   {0, L"000001", L"MACD", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.code) + " " + U8(c.name) + " " + std::to_string(c.kind));
        ASSERT_TRUE(frame->ShowMerchChart(33352, c.code, c.market, 0));
        platform::test::Pump();
        ASSERT_EQ(ActiveName(), "KXianFenXi");
        EXPECT_EQ(frame->IsIndexInActiveKLine(c.name, c.kind), c.shown);
    }
    ASSERT_NE(OpenPage("OtherChart"), nullptr);
    EXPECT_FALSE(frame->IsIndexInActiveKLine(L"MACD")) << "the K-line page is open but not in front";
}

// Formulas that run on indexes only move a chart showing a stock to the composite index
// before they are added; other formulas and charts on an index stay where they are.
class IndexOnlyFormulas : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        CFormulaLib* lib = CFormulaLib::instance();
        if (!lib->m_pUserIndex->GetGroup(EFTNormal)) {
            ASSERT_NE(lib->m_pUserIndex->NewGroupNormal(), nullptr);
        }
        for (int stockType : {0, 1, 2}) {
            CFormularContent f;
            f.InitNew();
            f.name = Name(stockType);
            f.formular = L"A:MA(CLOSE,5);";
            f.flag = EFFAllPeriods | EFFSubChart;
            f.m_iStockType = stockType;
            ASSERT_TRUE(lib->m_pUserIndex->Add(L"", L"", f));
        }
    }
    void TearDown() override
    {
        for (int stockType : {0, 1, 2})
            CFormulaLib::instance()->m_pUserIndex->Del(Name(stockType));
        NavigationTest::TearDown();
    }
    static CString Name(int stockType)
    {
        CString s;
        s.Format(L"NAVIDX%d", stockType);
        return s;
    }
};

TEST_F(IndexOnlyFormulas, AnIndexOnlyFormulaMovesAStockChartToTheIndex)
{
    CMerch* index = center->GetMerchManager()->FindMerch(L"000001", 0);
    ASSERT_NE(index, nullptr);
    struct Case {
        int market;
        const wchar_t* code;
        int stockType;
        bool toIndex;
    };
    const Case cases[] = {
        {1, L"600000", 1, true}, {1, L"600000", 0, false}, {1, L"600000", 2, false}, {0, L"399001", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.code) + " " + std::to_string(c.stockType));
        CMerch* merch = center->GetMerchManager()->FindMerch(c.code, c.market);
        if (!merch)
            merch = center->GetMerchManager()->FindMerch(c.code, 1000);
        ASSERT_NE(merch, nullptr);
        ASSERT_TRUE(frame->ShowMerchChart(33352, merch->GetCode(), merch->GetMarketId(), 0));
        platform::test::Pump();
        auto* kline = dynamic_cast<CIoViewKLine*>(frame->FindIoViewInFrame(33352, Active()));
        ASSERT_NE(kline, nullptr);
        ASSERT_EQ(kline->GetMerchXml(), merch);
        // The tool bar's way in: toggled on in the K-line page.
        frame->AddIndexToKLineView(Name(c.stockType));
        platform::test::Pump();
        EXPECT_EQ(kline->GetMerchXml(), c.toIndex ? index : merch);
        const auto names = IndexNames(kline);
        EXPECT_EQ(std::count(names.begin(), names.end(), U8(Name(c.stockType))), 1);
        frame->AddIndexToKLineView(Name(c.stockType));  // and off again
    }
}

// Records the messages sent to one window.
std::vector<MSG> g_sent;
HWND g_watched = nullptr;
LRESULT CALLBACK WatchSent(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && p && p->hwnd == g_watched)
        g_sent.push_back(MSG{p->hwnd, p->message, p->wParam, p->lParam});
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// A configured block shown sorted: the list hears of the sort field (message 3011) once the
// block is in.
TEST_F(NavigationTest, AConfiguredBlockShownSortedTellsTheListItsSortField)
{
    WritePage("ListHere", "IoViewReport", true);
    CCfmManager::Instance().RescanCfmFiles();
    ASSERT_NE(OpenPage("ListHere"), nullptr);
    CIoViewReport* list = ReportIn(Active());
    ASSERT_NE(list, nullptr);
    g_sent.clear();
    g_watched = list->GetSafeHwnd();
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, WatchSent, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    struct Case {
        int block, sort;
        bool shown;
    };
    const Case cases[] = {{2000, 0, true}, {2000, 12, true}, {-7, 0, false}};
    for (const Case& c : cases) {
        g_sent.clear();
        EXPECT_EQ(frame->ShowConfigBlockReport(c.block, c.sort, 1), c.shown);
        std::vector<WPARAM> sorts;
        for (const MSG& m : g_sent)
            if (m.message == 3011)
                sorts.push_back(m.wParam);
        EXPECT_EQ(sorts, c.shown ? std::vector<WPARAM>{WPARAM(c.sort)} : std::vector<WPARAM>{}) << c.block << " " << c.sort;
    }
    ::UnhookWindowsHookEx(hook);
    g_watched = nullptr;
}

// The user blocks: the user-block tab of the active page's list; a page without a list takes
// the quote-list page's; a list without a user-block tab opens the first block of the user's file.
TEST_F(NavigationTest, TheUserBlocksShowInTheListAtHand)
{
    WritePage("ChartOnly", "IoViewPrice", true);
    WritePage("ListHere", "IoViewReport", true);
    CCfmManager::Instance().RescanCfmFiles();
    // The user's block file as the session keeps it: its first block is the one shown.
    T_Block block;
    block.m_StrName = L"板块甲";
    block.m_aMerchs.Add(Merch(L"600000"));
    CUserBlockManager::Instance()->AddUserBlock(block);
    ASSERT_TRUE(CUserBlockManager::Instance()->Save());
    TiXmlDocument doc;
    ASSERT_TRUE(LoadTiXmlDoc(doc, CUserBlockManager::Instance()->GetFilePath()));
    const TiXmlElement* first = doc.RootElement() ? doc.RootElement()->FirstChildElement() : nullptr;
    ASSERT_TRUE(first && std::string(first->Value()) == "block" && first->Attribute("name"));
    const std::string firstName = first->Attribute("name");

    for (const char* pageName : {"ListHere", "ChartOnly"}) {
        SCOPED_TRACE(pageName);
        CMPIChildFrame* page = OpenPage(pageName);
        ASSERT_NE(page, nullptr);
        frame->ShowUserBlockReport();
        platform::test::Pump();
        EXPECT_EQ(ActiveName(), std::string(pageName) == "ListHere" ? "ListHere" : "BaoJiaLieBiao");
        CIoViewReport* list = ReportIn(Active());
        ASSERT_NE(list, nullptr);
        T_BlockDesc* desc = list->GetCurTabBlockDesc();
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->m_eType, int(T_BlockDesc::EBTUserBlock));
        if (std::string(pageName) == "ListHere") {
            EXPECT_EQ(U8(desc->m_StrBlockName), firstName);
        }
    }
}

// The hot blocks: the shipped page "热门板块" with its block list sorted on column 2, descending.
TEST_F(NavigationTest, TheHotBlocksPageSortsItsBlockList)
{
    apptest::BoxRecorder boxes(IDOK);
    EXPECT_EQ(frame->ShowHotBlockReport(), nullptr);
    EXPECT_TRUE(boxes.texts.empty()) << "the page ships";
    platform::test::Pump();
    EXPECT_EQ(ActiveName(), "ReMenBanKuai");
    auto* blocks = dynamic_cast<CIoViewBlockReport*>(frame->FindIoViewInFrame(33367, Active()));
    ASSERT_NE(blocks, nullptr);
    EXPECT_EQ(blocks->GetSortColumn(), 2);
    EXPECT_EQ(blocks->GetSortOrder(), 1);
}

// Arbitrage combinations between the arbitrage charts and the list: from the K-line chart to
// the trend chart and back with the combination each shows; a command of another type uses
// the K-line chart; the list selects the combination's row.
TEST_F(NavigationTest, ArbitrageCombinationsGoBetweenTheChartsAndTheList)
{
    CArbitrage arb;
    arb.m_MerchA.m_pMerch = Merch(L"600000");
    arb.m_MerchB.m_pMerch = Merch(L"600004");
    CArbitrage other;
    other.m_MerchA.m_pMerch = Merch(L"600016");
    other.m_MerchB.m_pMerch = Merch(L"600019");
    ASSERT_TRUE(arb.m_MerchA.m_pMerch && arb.m_MerchB.m_pMerch && other.m_MerchA.m_pMerch && other.m_MerchB.m_pMerch);

    auto shown = [&](const char* page, int type) {
        CArbitrage out;
        CIoViewBase* view = frame->FindIoViewInFrame(type, CCfmManager::Instance().FindCfmFrame(CString(page)));
        if (auto* k = dynamic_cast<CIoViewKLineArbitrage*>(view))
            k->GetArbitrage(out);
        else if (auto* t = dynamic_cast<CIoViewTrendArbitrage*>(view))
            t->GetArbitrage(out);
        return out;
    };
    frame->ShowArbitrageByCommand(33377, arb, nullptr);
    platform::test::Pump();
    EXPECT_EQ(ActiveName(), "TaoLiKXian");
    EXPECT_TRUE(shown("TaoLiKXian", 33377) == arb);
    EXPECT_EQ(frame->GetChartArbitrage(frame->GetActiveIoView()) != nullptr, true) << "all legs set";

    struct Case {
        int command;              // 0: ShowArbitrage from the active view
        bool empty;               // an empty combination: the one the view shows
        const char* page;         // in front afterwards
        int type;
        bool arbShown;            // the view shows arb (else other)
    };
    const Case cases[] = {
        {0, true, "TaoLiFenShi", 33400, true},   // K-line -> trend, the chart's combination
        {0, true, "TaoLiKXian", 33377, true},    // trend -> K-line
        {12345, false, "TaoLiKXian", 33377, false},  // another type: the K-line chart
        {33400, false, "TaoLiFenShi", 33400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " -> " + c.page);
        if (c.command == 0)
            frame->ShowArbitrage(CArbitrage(), nullptr);
        else
            frame->ShowArbitrageByCommand(c.command, c.empty ? CArbitrage() : other, nullptr);
        platform::test::Pump();
        EXPECT_EQ(ActiveName(), c.page);
        EXPECT_TRUE(shown(c.page, c.type) == (c.arbShown ? arb : other));
    }

    // The list selects the row of a stored combination.
    ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(arb) || CArbitrageManage::Instance()->FindStored(arb));
    ASSERT_TRUE(CArbitrageManage::Instance()->AddArbitrage(other) || CArbitrageManage::Instance()->FindStored(other));
    ASSERT_TRUE(frame->SelectArbitrageInReport(other, nullptr));
    platform::test::Pump();
    EXPECT_EQ(ActiveName(), "TaoLiBaoJiaBiao");
    auto* list = dynamic_cast<CIoViewReportArbitrage*>(frame->FindIoViewInFrame(33399, Active()));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetSelectedArbitrage(), nullptr);
    EXPECT_TRUE(*list->GetSelectedArbitrage() == other);
    // From the list the K-line chart shows its selected row.
    frame->ShowArbitrage(CArbitrage(), list);
    platform::test::Pump();
    EXPECT_EQ(ActiveName(), "TaoLiKXian");
    EXPECT_TRUE(shown("TaoLiKXian", 33377) == other);
    // The charts' 内容切换 (46054) goes between them as F5 does.
    for (const char* page : {"TaoLiFenShi", "TaoLiKXian"}) {
        ASSERT_TRUE(frame->SwitchToNextChart(nullptr));
        platform::test::Pump();
        EXPECT_EQ(ActiveName(), page);
        EXPECT_TRUE(shown(page, std::string(page) == "TaoLiKXian" ? 33377 : 33400) == other);
    }
    CArbitrageManage::Instance()->DelArbitrage(arb);
    CArbitrageManage::Instance()->DelArbitrage(other);
}

}  // namespace

namespace {

class PhaseFrame : public CMainFrame {
public:
    using CMainFrame::ShowPhaseSort;
};

// The phase ranking asks its parameters in its dialog (preset with those given, else with
// the open ranking's) and applies them in the ranking page's list; a cancelled dialog opens
// nothing.
class PhaseSortTest : public apptest::FrameSessionTest<PhaseFrame> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenFrameSession("phasesort", kUser)); }
    CIoViewPhaseSort* Ranking()
    {
        return dynamic_cast<CIoViewPhaseSort*>(
            frame->FindIoViewInFrame(33376, CCfmManager::Instance().FindCfmFrame(L"JieDuanPaiHang")));
    }
};

TEST_F(PhaseSortTest, TheDialogsParametersGoIntoTheRankingList)
{
    int presetType = -1;
    int answer = IDCANCEL;
    int pickType = -1;  // the figure the user picks, -1 none
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (!dynamic_cast<CDlgPhaseSort*>(CWnd::FromHandlePermanent(h)))
            return false;
        for (int i = 0; i < 4; ++i)
            if (::IsDlgButtonChecked(h, std::array{1426, 1427, 1428, 1265}[i]) == BST_CHECKED)
                presetType = i;
        if (pickType >= 0)
            for (int i = 0; i < 4; ++i)
                ::CheckDlgButton(h, std::array{1426, 1427, 1428, 1265}[i], i == pickType ? BST_CHECKED : BST_UNCHECKED);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        return false;
    });
    T_PhaseSortParam given;
    given.m_iSortType = 2;
    ASSERT_TRUE(given.IsValid());

    struct Case {
        bool withParam;
        int answer;
        int pick;
        bool result;
        int preset;      // the figure the dialog showed
        int rankedBy;    // the ranking list's figure afterwards, -1: no list
    };
    const Case cases[] = {
        {true, IDCANCEL, -1, false, 2, -1},  // cancelled: no page
        {true, IDOK, -1, true, 2, 2},        // the given parameters
        {false, IDOK, 3, true, 2, 3},        // the open ranking's, changed by the user
        {false, IDOK, -1, true, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + " " + std::to_string(c.pick));
        presetType = -1;
        answer = c.answer;
        pickType = c.pick;
        EXPECT_EQ(frame->ShowPhaseSort(c.withParam ? &given : nullptr), c.result);
        platform::test::Pump();
        EXPECT_EQ(presetType, c.preset);
        CIoViewPhaseSort* ranking = Ranking();
        EXPECT_EQ(ranking ? ranking->GetPhaseSortParam().m_iSortType : -1, c.rankedBy);
        if (ranking) {
            EXPECT_EQ(ranking->GetPhaseSortParam().m_iBlockId, given.m_iBlockId);
            EXPECT_EQ(U8(Active()->GetCfmName()), "JieDuanPaiHang");
        }
    }
    platform::ui::SetModalHook(old);
}

}  // namespace

namespace {

class HistoryFrame : public CMainFrame {
public:
    std::vector<std::pair<bool, bool>> barsDuringDialog;  // the chart's top and index bars
    std::vector<CGmtTime> days;
    bool realDialog = false;
    INT_PTR RunHistoryTrendDialog(CIoViewBase* view, CGmtTime day) override
    {
        auto* chart = dynamic_cast<CIoViewChart*>(view);
        barsDuringDialog.emplace_back(chart && chart->m_bShowTopToolBar, chart && chart->m_bShowIndexToolBar);
        days.push_back(day);
        return realDialog ? CMainFrame::RunHistoryTrendDialog(view, day) : IDCANCEL;
    }
};

class HistoryTrendTest : public apptest::FrameSessionTest<HistoryFrame> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenFrameSession("historytrend", kUser)); }
};

// A past day's intraday chart: the chart's tool bars are out of the way while its dialog is up
// and come back as they were; the dialog holds the merchandise's intraday chart of that day.
TEST_F(HistoryTrendTest, APastDaysChartOpensInItsDialog)
{
    ASSERT_TRUE(frame->ShowMerchChart(33352, L"600000", 1, 0));
    platform::test::Pump();
    auto* kline = dynamic_cast<CIoViewKLine*>(frame->FindIoViewInFrame(33352, Active()));
    ASSERT_NE(kline, nullptr);
    const CGmtTime day(2026, 12, 10, 7, 0, 0);
    for (bool indexBar : {true, false}) {
        kline->m_bShowTopToolBar = true;
        kline->m_bShowIndexToolBar = indexBar;
        EXPECT_EQ(frame->ShowHistoryTrend(kline, day), 0);
        EXPECT_EQ(kline->m_bShowTopToolBar, true);
        EXPECT_EQ(kline->m_bShowIndexToolBar, indexBar);
    }
    EXPECT_EQ(frame->barsDuringDialog, (std::vector<std::pair<bool, bool>>{{false, false}, {false, false}}));
    EXPECT_EQ(frame->ShowHistoryTrend(nullptr, day), 0);
    EXPECT_EQ(frame->days.size(), 2u) << "no view: no dialog";

    // The dialog itself: nothing without a merchandise or a day after 1900.
    EXPECT_EQ(CDlgHistoryTrend::ShowForDate(nullptr, day), 2);
    EXPECT_EQ(CDlgHistoryTrend::ShowForDate(kline, CGmtTime(1900, 6, 1, 0, 0, 0)), 2);
    CMerch* shownMerch = nullptr;
    CGmtTime shownDay;
    bool history = false;
    CString title;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        auto* dlg = dynamic_cast<CDlgHistoryTrend*>(CWnd::FromHandlePermanent(h));
        if (!dlg)
            return false;
        if (CIoViewTrend* trend = dlg->GetTrendView()) {
            shownMerch = trend->GetMerchXml();
            shownDay = trend->m_TimeHistory;
            history = trend->IsHistoryTrend();
        }
        dlg->GetWindowText(title);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return false;
    });
    frame->realDialog = true;
    frame->ShowHistoryTrend(kline, day);
    platform::ui::SetModalHook(old);
    EXPECT_EQ(shownMerch, center->GetMerchManager()->FindMerch(L"600000", 1));
    EXPECT_TRUE(history);
    EXPECT_EQ(shownDay.GetTime(), day.GetTime());
    EXPECT_NE(U8(title).find("600000"), std::string::npos) << U8(title);
    EXPECT_TRUE(kline->m_bShowTopToolBar);
}

}  // namespace

namespace {

// A report kind selects the list's first tab of a market of that report type; a kind no
// tab carries leaves the tab as it is.
TEST_F(NavigationTest, AReportKindSelectsTheListsTabOfThatKind)
{
    ASSERT_TRUE(frame->ShowMarketReport(1, -1, 1));
    platform::test::Pump();
    CIoViewReport* list = ReportIn(Active());
    ASSERT_NE(list, nullptr);
    auto kindOf = [&](int tab) {
        const T_TabInfo* info = list->GetTabInfo(tab);
        return info && info->m_Block.m_eType == T_BlockDesc::EBTMarket && info->m_Block.m_pMarket
                   ? int(info->m_Block.m_pMarket->GetReportType())
                   : -1;
    };
    struct Case {
        int kind;
        bool found;
    };
    const Case cases[] = {{ERTExp, true}, {99, false}, {ERTStockCn, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const int before = list->GetCurTab();
        EXPECT_EQ(list->SelectTabByReportKind(c.kind), c.found);
        if (c.found) {
            EXPECT_EQ(kindOf(list->GetCurTab()), c.kind);
            for (int i = 0; i < list->GetCurTab(); ++i)
                EXPECT_NE(kindOf(i), c.kind) << "the first such tab";
        } else {
            EXPECT_EQ(list->GetCurTab(), before);
        }
    }
}

}  // namespace
