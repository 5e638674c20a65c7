// The chart pages of a merchandise: the K-line page opened from the shipped page file (the
// chart beside the quote panel, one view group), the chart commands and F5 between the chart
// kinds, the page made when its file is missing, and indicators toggled in the K-line page.
#include "app/session_support.h"
#include "app/CfmManager.h"
#include "app/NamedPages.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarView.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/price/IoViewPrice.h"
#include "ioview/trend/IoViewTick.h"
#include "ioview/trend/IoViewTrend.h"
#include "platform_test.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// A frame that notes the indicators handed to the keyboard spirit's path.
class ChartFrame : public CMainFrame {
public:
    std::vector<std::string> spiritIndexes;
    using CMainFrame::ShowMerchChart;
    using CMainFrame::SwitchToNextChart;
    using CMainFrame::AddIndexToKLineView;
    using CMainFrame::IsIndexInActiveKLine;
    using CMainFrame::TryShowIoViewWithMerch;
    using CMainFrame::AddShowIndex;
    using CMainFrame::ReplaceIndex;

    bool realSpirit = false;  // the spirit's own handling runs too

protected:
    void OpenMerchPageByName(const CHotKey& k) override
    {
        spiritIndexes.push_back(U8(k.m_StrParam));
        if (realSpirit)
            CMainFrame::OpenMerchPageByName(k);
    }
};

const wchar_t* const kUser = L"chartuser";

class ChartPagesTest : public apptest::FrameSessionTest<ChartFrame> {
protected:

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenFrameSession("chartpages", kUser));
    }

    CMerch* Merch(const wchar_t* code) { return center->GetMerchManager()->FindMerch(code, 1); }
    int PageCount() const { return int(apptest::FramePages(frame).size()); }
    template <class T>
    T* ViewIn(CMPIChildFrame* page, int viewType)
    {
        return dynamic_cast<T*>(frame->FindIoViewInFrame(viewType, page));
    }
    // The K-line view's indicators: the main region's, then each sub region's.
    static std::vector<std::string> Regions(CIoViewKLine* kline)
    {
        std::vector<std::string> out;
        auto names = [&](const CChartRegion* region) {
            CStringArray a;
            kline->GetRegionIndexNames(region, a);
            std::string s;
            for (INT_PTR i = 0; i < a.GetSize(); ++i)
                s += (i ? "," : "") + U8(a[i]);
            out.push_back(s);
        };
        names(kline->m_pRegionMain);
        for (int i = 0; i < kline->GetSubRegionCount(); ++i)
            names(kline->m_SubRegions[i].m_pSubRegionMain);
        return out;
    }
};

TEST_F(ChartPagesTest, ACodeOpensTheKLinePageWithThePanelBesideTheChartInOneGroup)
{
    ASSERT_TRUE(Merch(L"600000") && Merch(L"600004"));
    const int before = PageCount();
    frame->ShowMerchInActivePage(1, L"600000");
    platform::test::Pump();
    CMPIChildFrame* page = Active();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCfmName(), CString(L"KXianFenXi")) << "the page comes from its file";
    EXPECT_EQ(PageCount(), before + 1);
    auto* kline = ViewIn<CIoViewKLine>(page, 33352);
    auto* trend = ViewIn<CIoViewTrend>(page, 33351);
    auto* price = ViewIn<CIoViewPrice>(page, 33354);
    ASSERT_TRUE(kline && trend && price);
    // The chart cell shows the K-line and holds the intraday view; the panel has a cell of
    // its own to the right of the chart.
    EXPECT_EQ(kline->GetIoViewManager(), trend->GetIoViewManager());
    EXPECT_NE(kline->GetIoViewManager(), price->GetIoViewManager());
    EXPECT_EQ(kline->GetIoViewManager()->GetActiveIoView(), kline);
    CRect rcChart, rcPanel;
    kline->GetIoViewManager()->GetWindowRect(&rcChart);
    price->GetIoViewManager()->GetWindowRect(&rcPanel);
    EXPECT_LE(rcChart.right, rcPanel.left);
    EXPECT_GT(rcChart.Width(), 2 * rcPanel.Width());
    for (CIoViewBase* v : std::vector<CIoViewBase*>{kline, trend, price})
        EXPECT_EQ(v->GetMerchXml(), Merch(L"600000")) << U8(CIoViewManager::GetIoViewString(v));
    // The page's chart: moving averages over the bars, volume and MACD below.
    EXPECT_EQ(Regions(kline), (std::vector<std::string>{"MA", "VOL", "MACD"}));
    EXPECT_EQ(frame->GetActiveIoView(), kline) << "the chart takes the keys";

    // The next code goes to the same page, and the panel follows the chart.
    frame->ShowMerchInActivePage(1, L"600004");
    platform::test::Pump();
    EXPECT_EQ(PageCount(), before + 1);
    EXPECT_EQ(Active(), page);
    EXPECT_EQ(kline->GetMerchXml(), Merch(L"600004"));
    EXPECT_EQ(price->GetMerchXml(), Merch(L"600004"));
    // An unknown code opens nothing.
    frame->ShowMerchInActivePage(1, L"999999");
    EXPECT_EQ(PageCount(), before + 1);
}

// The Hong Kong K-line page keeps a Hong Kong code typed on it, with its panels beside the
// chart; a mainland code goes to the K-line page as on any chart page.
TEST_F(ChartPagesTest, AHongKongCodeStaysOnTheHongKongKLinePage)
{
    CMerch* tencent = center->GetMerchManager()->FindMerch(L"00700", 2002);
    ASSERT_TRUE(tencent && Merch(L"600000"));
    ASSERT_TRUE(frame->OpenCfmByName(L"GangGuKXian"));
    platform::test::Pump();
    CMPIChildFrame* page = Active();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetCfmName(), CString(L"GangGuKXian"));
    auto* kline = ViewIn<CIoViewKLine>(page, 33352);
    CIoViewBase* panel = frame->FindIoViewInFrame(33361, page);
    ASSERT_TRUE(kline && panel);
    kline->OnIoViewActive();
    const int before = PageCount();

    frame->ShowMerchInActivePage(2002, L"00700");
    platform::test::Pump();
    EXPECT_EQ(Active(), page);
    EXPECT_EQ(PageCount(), before);
    EXPECT_EQ(kline->GetMerchXml(), tencent);
    EXPECT_EQ(panel->GetMerchXml(), tencent) << "the panel beside the chart follows it";

    frame->ShowMerchInActivePage(1, L"600000");
    platform::test::Pump();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetCfmName(), CString(L"KXianFenXi"));
}

TEST_F(ChartPagesTest, ChartCommandsAndF5StepThroughTheChartKinds)
{
    ASSERT_TRUE(frame->ShowMerchChart(33351, L"600000", 1, 0));
    platform::test::Pump();
    CMPIChildFrame* page = Active();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCfmName(), CString(L"KXianFenXi")) << "the intraday view lives in the K-line page";
    auto* kline = ViewIn<CIoViewKLine>(page, 33352);
    auto* trend = ViewIn<CIoViewTrend>(page, 33351);
    ASSERT_TRUE(kline && trend);
    CIoViewManager* cell = kline->GetIoViewManager();
    EXPECT_EQ(cell->GetActiveIoView(), trend);
    // Open only: the page comes up as it is.
    ASSERT_TRUE(frame->ShowMerchChart(33352, L"600004", 1, 1));
    EXPECT_EQ(cell->GetActiveIoView(), trend);
    EXPECT_EQ(kline->GetMerchXml(), Merch(L"600004"));
    ASSERT_TRUE(frame->ShowMerchChart(33352, L"600004", 1, 0));
    EXPECT_EQ(cell->GetActiveIoView(), kline);
    EXPECT_FALSE(frame->ShowMerchChart(33352, L"999999", 1, 0));

    // F5: K-line -> ticks (a page made for them, no file ships) -> intraday -> K-line.
    ASSERT_TRUE(frame->SwitchToNextChart(kline));
    platform::test::Pump();
    CMPIChildFrame* tickPage = Active();
    ASSERT_NE(tickPage, nullptr);
    EXPECT_EQ(tickPage->GetCfmName(), CString(L"ShanDianTu"));
    auto* tick = ViewIn<CIoViewTick>(tickPage, 33353);
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->GetMerchXml(), Merch(L"600004"));
    ASSERT_TRUE(frame->SwitchToNextChart(tick));
    platform::test::Pump();
    EXPECT_EQ(Active(), page);
    EXPECT_EQ(cell->GetActiveIoView(), trend);
    ASSERT_TRUE(frame->SwitchToNextChart(trend));
    EXPECT_EQ(cell->GetActiveIoView(), kline);
    // Each kind keeps its page: no page is made twice.
    ASSERT_TRUE(frame->SwitchToNextChart(kline));
    EXPECT_EQ(Active(), tickPage);
}

TEST_F(ChartPagesTest, TheF5KeyStepsFromTheKLineToTheIntradayChart)
{
    frame->ShowMerchInActivePage(1, L"600000");
    platform::test::Pump();
    CMPIChildFrame* page = Active();
    ASSERT_NE(page, nullptr);
    auto* kline = ViewIn<CIoViewKLine>(page, 33352);
    auto* trend = ViewIn<CIoViewTrend>(page, 33351);
    ASSERT_TRUE(kline && trend);
    auto pressF5 = [this] {
        MSG msg{};
        msg.hwnd = frame->GetActiveIoView() ? frame->GetActiveIoView()->GetSafeHwnd() : frame->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_F5;
        EXPECT_TRUE(frame->PreTranslateMessage(&msg));
        platform::test::Pump();
    };
    pressF5();
    EXPECT_EQ(Active()->GetCfmName(), CString(L"ShanDianTu"));
    pressF5();
    EXPECT_EQ(Active(), page);
    EXPECT_EQ(kline->GetIoViewManager()->GetActiveIoView(), trend);
    EXPECT_EQ(frame->GetActiveIoView(), trend);
    pressF5();
    EXPECT_EQ(kline->GetIoViewManager()->GetActiveIoView(), kline);
}

// Esc as the keyboard gives it to the active view: pop-ups close first, then the chart takes
// its cross cursor back, then the page goes back through the page history, never past the
// last page in it.
TEST_F(ChartPagesTest, EscClosesPopupsThenTheCrossCursorThenGoesBackAPage)
{
    ASSERT_NE(frame->ShowReportInActivePage(), nullptr);
    platform::test::Pump();
    CMPIChildFrame* listPage = Active();
    ASSERT_NE(listPage, nullptr);
    ASSERT_TRUE(frame->ShowMerchChart(33352, L"600000", 1, 0));
    platform::test::Pump();
    CMPIChildFrame* page = Active();
    ASSERT_TRUE(page && page != listPage);
    auto* kline = ViewIn<CIoViewKLine>(page, 33352);
    ASSERT_NE(kline, nullptr);
    ASSERT_EQ(frame->GetActiveIoView(), kline);
    auto pressEsc = [this] {
        MSG msg{};
        CIoViewBase* pView = frame->GetActiveIoView();
        msg.hwnd = pView ? pView->GetSafeHwnd() : frame->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_ESCAPE;
        EXPECT_TRUE(AfxGetThread()->PreTranslateMessage(&msg));
        platform::test::Pump();
    };

    // The keyboard spirit is open: Esc closes it and nothing else.
    kline->m_pRegionMain->ActiveCross(true);
    {
        MSG msg{kline->GetSafeHwnd(), WM_KEYDOWN, WPARAM('6'), 1, 0, {0, 0}};
        EXPECT_TRUE(AfxGetThread()->PreTranslateMessage(&msg));
        platform::test::Pump();
    }
    ASSERT_TRUE(frame->GetKeyBoardDlg() && ::IsWindow(frame->GetKeyBoardDlg()->GetSafeHwnd()));
    pressEsc();
    EXPECT_FALSE(frame->GetKeyBoardDlg() && ::IsWindow(frame->GetKeyBoardDlg()->GetSafeHwnd()));
    EXPECT_TRUE(kline->m_pRegionMain->IsActiveCross());
    EXPECT_EQ(Active(), page);

    // The cross cursor goes back; the page stays.
    pressEsc();
    EXPECT_FALSE(kline->m_pRegionMain->IsActiveCross());
    EXPECT_EQ(Active(), page);

    // Then the page closes and the quote list it came from is in front again.
    const HWND hPage = page->GetSafeHwnd();
    pressEsc();
    EXPECT_FALSE(::IsWindow(hPage));
    EXPECT_EQ(Active(), listPage);

    // The last page of the history stays.
    pressEsc();
    EXPECT_EQ(Active(), listPage);
}

TEST_F(ChartPagesTest, WithoutItsPageFileTheKLinePageIsMadeAndFoundAgain)
{
    const fs::path file = fs::path(U8(CPathFactory::GetPublicWorkspacePath())) / "KXianFenXi.cfm";
    ASSERT_TRUE(fs::exists(file)) << "the page file ships with the program";
    fs::remove(file);
    CCfmManager::Instance().RescanCfmFiles();
    const int before = PageCount();
    CIoViewBase* view = frame->ShowKLinePageOfMerch(Merch(L"600000"));
    platform::test::Pump();
    auto* kline = DYNAMIC_DOWNCAST(CIoViewKLine, view);
    ASSERT_NE(kline, nullptr);
    EXPECT_EQ(Active()->GetCfmName(), CString(L"KXianFenXi"));
    EXPECT_EQ(kline->GetMerchXml(), Merch(L"600000"));
    // A K-line view without saved indicators starts with the default set.
    EXPECT_EQ(Regions(kline), (std::vector<std::string>{"MA", "VOL", "MACD"}));
    EXPECT_EQ(frame->ShowKLinePageOfMerch(Merch(L"600004")), view);
    EXPECT_EQ(PageCount(), before + 1);
    EXPECT_EQ(kline->GetMerchXml(), Merch(L"600004"));
}

TEST_F(ChartPagesTest, IndicatorsToggleInTheKLinePageAndGoToTheSpiritElsewhere)
{
    // Not on the K-line page: the name goes the keyboard spirit's way; an empty one nowhere.
    frame->AddIndexToKLineView(L"");
    frame->AddIndexToKLineView(L"KDJ");
    platform::test::Pump();
    EXPECT_EQ(frame->spiritIndexes, (std::vector<std::string>{"KDJ"}));

    ASSERT_TRUE(frame->ShowMerchChart(33352, L"600000", 1, 0));
    platform::test::Pump();
    auto* kline = ViewIn<CIoViewKLine>(Active(), 33352);
    ASSERT_NE(kline, nullptr);
    ASSERT_EQ(Regions(kline), (std::vector<std::string>{"MA", "VOL", "MACD"}));
    struct Case {
        const wchar_t* name;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {L"KDJ", {"MA", "VOL", "MACD", "KDJ"}},  // a sub-region indicator gets a region
        {L"KDJ", {"MA", "VOL", "MACD"}},         // and the second call takes it away
        {L"VOL", {"MA", "MACD"}},
        {L"MA", {"", "MACD"}},                   // a main-region indicator leaves the bars alone
        {L"MA", {"MA", "MACD"}},
    };
    for (const Case& c : cases) {
        frame->AddIndexToKLineView(c.name);
        EXPECT_EQ(Regions(kline), c.after) << U8(c.name);
    }
    platform::test::Pump();
    EXPECT_EQ(frame->spiritIndexes.size(), 1u) << "nothing more went to the spirit";
}

// From a page without a K-line chart (a blank page, a quote list) an indicator opens the
// K-line page of the current merchandise and shows there: a sub-region one gets its region, a
// main-region one already shown stays.
TEST_F(ChartPagesTest, AnIndicatorFromAPageWithoutAChartOpensTheKLinePageWithIt)
{
    frame->realSpirit = true;
    struct Case {
        const wchar_t* name;
        std::vector<std::string> regions;
    } cases[] = {{L"OBV", {"MA", "VOL", "MACD", "OBV"}}, {L"MA", {"MA", "VOL", "MACD"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.name));
        for (CMPIChildFrame* page : apptest::FramePages(frame))
            page->SendMessage(WM_CLOSE);
        platform::test::Pump();
        frame->NewBlankChildFrame();
        platform::test::Pump();
        ASSERT_EQ(ViewIn<CIoViewKLine>(Active(), 33352), nullptr);
        frame->AddIndexToKLineView(c.name);
        platform::test::Pump();
        auto* kline = ViewIn<CIoViewKLine>(Active(), 33352);
        ASSERT_NE(kline, nullptr) << "no K-line page";
        EXPECT_EQ(kline->GetMerchXml(), Merch(L"600000"));
        EXPECT_EQ(Regions(kline), c.regions);
    }
}

}  // namespace

namespace {

// The menus' indicator operations reach the K-line view of the active page.
TEST_F(ChartPagesTest, TheMenusIndicatorOperationsReachTheKLineOfTheActivePage)
{
    EXPECT_FALSE(frame->IsIndexInActiveKLine(L"MACD")) << "no page yet";
    ASSERT_TRUE(frame->ShowMerchChart(33352, L"600000", 1, 0));
    platform::test::Pump();
    auto* kline = ViewIn<CIoViewKLine>(Active(), 33352);
    ASSERT_NE(kline, nullptr);
    EXPECT_TRUE(frame->IsIndexInActiveKLine(L"MACD"));
    EXPECT_FALSE(frame->IsIndexInActiveKLine(L"KDJ"));
    frame->AddShowIndex(kline, L"KDJ", 0, 1, 1);
    EXPECT_TRUE(frame->IsIndexInActiveKLine(L"KDJ"));
    frame->ReplaceIndex(kline, L"KDJ", L"RSI");
    EXPECT_FALSE(frame->IsIndexInActiveKLine(L"KDJ"));
    EXPECT_TRUE(frame->IsIndexInActiveKLine(L"RSI"));
    // The page is open: showing the K-line view again finds it.
    EXPECT_TRUE(frame->TryShowIoViewWithMerch(33352));
    EXPECT_EQ(ViewIn<CIoViewKLine>(Active(), 33352), kline);
}

}  // namespace
