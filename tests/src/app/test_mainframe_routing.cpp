// The frame's command routing to views: which command ranges reach which kind of active view
// (posted with the same id and lParam 0), the direct view operations, the view command
// dispatcher, the keyboard spirit's entry points, and the keyboard shortcut table (typed
// codes, function keys, lookups, hot keys).
#include "app/session_support.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "app/ShortcutTable.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/PathFactory.h"
#include "common/BindKeySpiritEdit.h"
#include "common/SpecialMenuCaptions.h"
#include "commonlib/EtcConfig.h"
#include "ioview/base/ChartOpener.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/IoViewChart.h"
#include "ioview/chart/IoViewStarry.h"
#include "ioview/hk/IoViewBigLucky.h"
#include "ioview/hk/IoViewHKBuySellInfo.h"
#include "ioview/hk/IoViewMainWarrantsReport.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewBlockReport.h"
#include "ioview/panels/IoViewDetail.h"
#include "ioview/panels/IoViewFenJiaBiao.h"
#include "ioview/panels/IoViewFenShiChaJia.h"
#include "ioview/panels/IoViewPhaseSort.h"
#include "ioview/panels/IoViewRadar.h"
#include "ioview/panels/IoViewSingleReportEx.h"
#include "ioview/panels/IoViewSmLucky.h"
#include "ioview/panels/IoViewSort20.h"
#include "ioview/panels/IoViewTimeSale.h"
#include "ioview/panels/IoViewUserBlockManager.h"
#include "ioview/panels/IoViewWarrantsReport.h"
#include "ioview/price/IoViewPrice.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/IoViewReportArbitrage.h"
#include "ioview/report/IoViewReportSelect.h"
#include "ioview/trend/IoViewTrend.h"
#include "dialog/settings/DlgColorKLine.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// CW2A makes a temporary buffer that lives until the end of the full expression, so the
// std::string has copied the UTF-8 bytes before it goes. The records in g_calls are narrow
// strings, and codes and page names pass through here to be compared with them.
std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// What the frame's operations and the views' recorded operations did, in order.
std::vector<std::string> g_calls;

// Each recording override ends up here. Tests compare the whole of g_calls with an expected list,
// so a wrong order, a missing call and an extra call all show up as a failure.
void Call(const std::string& s)
{
    g_calls.push_back(s);
}

// RestartSelf does nothing here, so code that asks the application to restart leaves the test
// process running.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// A time-filter view that records its filter dialog.
class RecordingFenShi : public CIoViewFenShiChaJia {
public:
    explicit RecordingFenShi(const char* who) : m_who(who) {}
    // The record carries the name given at construction. Command 63070 can therefore be told apart
    // in g_calls: "filter-dialog:active" when the pane holds such a view, "filter-dialog:frame"
    // when a quote list is active and the frame's own view is used.
    void ShowFilterDialog() override { Call(std::string("filter-dialog:") + m_who); }

private:
    // The pointer is kept, not the text, so the string must outlive the view. The callers pass the
    // literals "frame" and "active".
    const char* m_who;
};

// A frame whose operations of later subsystems record what they were asked.
class RoutingFrame : public CMainFrame {
public:
    // An empty function counts as a factory that fails: CreateIoViewByType then returns null. The
    // function decides who owns what it makes; the column scheme test hands its list to the pane's
    // manager.
    std::function<CIoViewBase*(int)> onCreate;  // the view CreateIoViewByType makes
    bool chartShown = true;                     // ShowMerchChart's answer
    // Command id to block id. An id that is absent gives -1 from LookupToolBarCommand, while 0 is
    // an ordinary value: 47900 mapped to 0 must still run block 0.
    std::map<UINT, int> toolBarMap;
    // Entries are matched to commands by position, the first one to 5001. An empty string holds a
    // place without naming a page.
    std::vector<CString> marketPages;
    bool realKLineDialogs = false;  // the K-line view's own choosers run
    CWnd* brokerView = nullptr;
    // Closing a spirit destroys its window but leaves the CWnd object here, so tests can still ask
    // whether the window is gone. The size therefore counts the spirits made so far, not the ones
    // open.
    std::vector<std::unique_ptr<CWnd>> spirits;  // keyboard-spirit stand-ins made
    // Filled together with spirits and spiritParents, so one index describes the same spirit in
    // the three lists.
    std::vector<UINT> spiritKeys;                // the typed key each was given (0: none)
    std::vector<CWnd*> spiritParents;            // the parent each was given

    using CMainFrame::BuildHotKeyList;
    using CMainFrame::UpdateFeatureMenu;

    // Compares with the active view at the moment of the call. A record made before a command
    // changes the active view can thus read "active" for a view that is no longer active when the
    // test looks.
    std::string Who(CIoViewBase* pView) const
    {
        return !pView ? "null" : (pView == GetActiveIoView() ? "active" : "other");
    }

    // The request is recorded before the factory runs, so a creation that fails is still seen in
    // g_calls. The view manager passed as third argument is not recorded.
    CIoViewBase* CreateIoViewByType(int iType, int iFlag, CIoViewManager*) override
    {
        Call("create:" + std::to_string(iType) + "," + std::to_string(iFlag));
        return onCreate ? onCreate(iType) : nullptr;
    }
    void OnOpenViewCommand(UINT nID) override { Call("open-view:" + std::to_string(nID)); }
    bool ShowPhaseSort(const T_PhaseSortParam*) override
    {
        Call("phase-sort");
        return true;
    }
    void ShowBlockById(int iId) override { Call("block:" + std::to_string(iId)); }
    // This and the overrides around it record their arguments and report success without opening
    // anything, so the active view stays what the test made it and the next command starts from a
    // known state.
    bool ShowMarketReport(int iMarket, int iSort, int iFlag) override
    {
        Call("market:" + std::to_string(iMarket) + "," + std::to_string(iSort) + "," + std::to_string(iFlag));
        return true;
    }
    bool ShowConfigBlockReport(int iBlock, int iSort, int iFlag) override
    {
        Call("config-block:" + std::to_string(iBlock) + "," + std::to_string(iSort) + "," + std::to_string(iFlag));
        return true;
    }
    bool ShowMerchInPage(int iMarket, const CString& StrCode, int iType) override
    {
        Call("merch-page:" + std::to_string(iMarket) + "," + U8(StrCode) + "," + std::to_string(iType));
        return true;
    }
    bool ShowMerchChart(int iCommand, const CString& StrCode, int iMarket, int iFlag) override
    {
        Call("chart:" + std::to_string(iCommand) + "," + U8(StrCode) + "," + std::to_string(iMarket) + "," +
             std::to_string(iFlag));
        return chartShown;
    }
    // The record comes first, then the frame's own code if timeSaleReal is set. What that code
    // calls on other overrides is appended behind it, as in "time-sale" followed by
    // "view-type:33355,0".
    bool ShowTimeSaleForActiveMerch() override
    {
        Call("time-sale");
        return timeSaleReal ? CMainFrame::ShowTimeSaleForActiveMerch() : true;
    }
    bool timeSaleReal = false;  // the frame's own 01 after the record
    bool ShowPriceVolumeForActiveMerch() override
    {
        Call("price-volume");
        return priceVolumeReal ? CMainFrame::ShowPriceVolumeForActiveMerch() : true;
    }
    bool priceVolumeReal = false;  // the frame's own 02 after the record
    // A null merchandise is recorded as "null" instead of being asked for its code.
    void ShowDetailInfoDlgForMerch(int iKind, CMerch* pMerch) override
    {
        Call("detail:" + std::to_string(iKind) + "," + (pMerch ? U8(pMerch->GetCode()) : std::string("null")));
    }
    bool ShowViewTypeForActiveMerch(int iType, int iArg) override
    {
        Call("view-type:" + std::to_string(iType) + "," + std::to_string(iArg));
        return true;
    }
    bool SwitchToNextChart(CIoViewBase* pView) override
    {
        Call("next-chart:" + Who(pView));
        return true;
    }
    bool ToggleViewZoom(CIoViewBase* pView) override
    {
        Call("zoom:" + Who(pView));
        return true;
    }
    void ShowKLineAndRun(int iCommand) override { Call("kline-run:" + std::to_string(iCommand)); }
    void ShowNewArbitrage(CIoViewBase* pView) override { Call("arbitrage:" + Who(pView)); }
    void ShowNotePad(int iMode, const CGmtTime*, CIoViewBase*) override { Call("notepad:" + std::to_string(iMode)); }
    void ShowReportRank(int iBlock) override { Call("rank:" + std::to_string(iBlock)); }
    void RunMarkManager() override { Call("mark-manager"); }
    bool OpenCfmPage(const CString& StrName) override
    {
        Call("page:" + U8(StrName));
        return true;
    }
    bool ShellOpen(const CString& StrUrl) override
    {
        Call("open:" + U8(StrUrl));
        return true;
    }
    void ChangeViewFont(CIoViewBase* pView, bool bLarger) override
    {
        Call(std::string("font:") + (bLarger ? "larger:" : "smaller:") + Who(pView));
    }
    void EscapeView(CIoViewBase* pView, bool bChart) override
    {
        Call(std::string("esc:") + (bChart ? "chart:" : "list:") + Who(pView));
    }
    void UpdateViewMenuItem(CIoViewBase* pView, CCmdUI*) override { Call("view-menu-state:" + Who(pView)); }
    // With realKLineDialogs set the call goes on to the base class and nothing is recorded, so
    // such a test has to watch the dialogs themselves. Otherwise no dialog opens and the command
    // id is noted with the view it was meant for.
    void RunKLineDialogCommand(CIoViewKLine* pView, UINT nID) override
    {
        if (realKLineDialogs)
            return CMainFrame::RunKLineDialogCommand(pView, nID);
        Call("kline-dialog:" + std::to_string(nID) + ":" + Who(pView));
    }
    // The result is -1 for an id that is not mapped, which has to stay distinct from a mapped 0.
    int LookupToolBarCommand(UINT nID) const override
    {
        auto it = toolBarMap.find(nID);
        return it == toolBarMap.end() ? -1 : it->second;
    }
    std::vector<CString> GetMarketEntryPages() const override { return marketPages; }
    CWnd* GetBrokerBuySellView() const override { return brokerView; }
    // Makes a plain hidden popup of 10 by 10 in place of the real dialog. Since it starts small
    // and invisible, a later check of its rectangle and visibility proves that the frame placed
    // and showed it. If the window cannot be made, null is returned and the three lists stay as
    // they were, though the request is recorded.
    CWnd* CreateKeyBoardDlg(CWnd* pParent, int iKind, const MSG* pKey) override
    {
        Call("spirit:" + std::string(pParent == this ? "frame" : "other") + "," + std::to_string(iKind));
        auto pDlg = std::make_unique<CWnd>();
        if (!pDlg->CreateEx(0, AfxRegisterWndClass(0), L"spirit", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0))
            return nullptr;
        spiritKeys.push_back(pKey ? UINT(pKey->wParam) : 0);
        spiritParents.push_back(pParent);
        spirits.push_back(std::move(pDlg));
        // The address stays valid when the vector grows, because the vector moves the unique_ptr
        // and not the window object. The frame holds this pointer while the spirit is open.
        return spirits.back().get();
    }
};

// A posted WM_COMMAND taken from the queue.
struct Posted {
    HWND hwnd;
    UINT id;
    LPARAM lParam;
};

// A command-state probe: records what the handlers set.
struct StateProbe : CCmdUI {
    // What the handlers set, in order. An empty list means that no handler touched the item, which
    // is different from a handler that disabled it.
    std::vector<std::string> states;
    // Neither this override nor SetCheck calls the base class, so the probe needs no menu item or
    // control behind it.
    void Enable(BOOL bOn) override { states.push_back(bOn ? "enable" : "disable"); }
    void SetCheck(int nCheck) override { states.push_back("check:" + std::to_string(nCheck)); }
};

// The embedded market logged in offline, a frame with one blank page, the information
// addresses configured in a temporary program folder.
struct RoutingFixture : ::testing::Test {
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    // Not deleted by the fixture: destroying the window makes the frame delete itself, and the
    // pointer must not be used after that.
    RoutingFrame* frame = nullptr;
    // Kept beside the frame pointer so that TearDown can ask whether the window still exists
    // without touching a frame object that may already be deleted.
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;
    // Belongs to the fixture. The frame gets the bare pointer in SetUp and must be made to forget
    // it before the view is deleted.
    RecordingFenShi* frameFilterView = nullptr;
    CWnd broker;

    // A failed ASSERT returns from here and skips the test body, but googletest still calls
    // TearDown. That is why the pointers start as null and why TearDown checks them.
    void SetUp() override
    {
        home = apptest::MakeTestHome("routing");
        // The addresses are written before the program folder is switched and before the frame
        // opens, so they are in place for whatever reads them. The shortcut codes 71 to 74 expect
        // them back, the first three with "?bigmarketid=" and 0, 1 or 2 added.
        std::ofstream(home / "config" / "InfoAddress.ini")
            << "[info_address]\nbourse_notification_url=https://notice.example.com/list\n"
               "news_url=https://news.example.com/now\n";
        // The program folder moves to the temporary home while the current resource path is passed
        // back unchanged, so settings written by a test stay in that home.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());

        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"routinguser", center, frame, hFrame, page, host));

        frameFilterView = new RecordingFenShi("frame");
        ASSERT_TRUE(frameFilterView->CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        // Replaces the frame's time-filter view by a recording one with a real window, so that
        // both a posted command such as 34505 and the direct call for 63070 can be observed.
        frame->m_pTimeFilterView = frameFilterView;
        ASSERT_TRUE(broker.CreateEx(0, AfxRegisterWndClass(0), L"broker", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        // Opening the frame may already have recorded calls or queued messages. They are run and
        // dropped here, so a test begins with an empty record.
        Settle();
    }

    void TearDown() override
    {
        // The frame is null if opening it failed, and its window may already be gone if a test
        // closed it. In both cases there is nothing to destroy.
        if (frame && ::IsWindow(hFrame)) {
            // These windows belong to the fixture, so the frame has to let go of them before it is
            // destroyed. They are destroyed in turn further down, after the frame has gone.
            frame->m_pTimeFilterView = nullptr;
            frame->brokerView = nullptr;
            frame->SetKeyBoardDlg(nullptr);
            frame->DestroyWindow();  // the frame deletes itself
        }
        if (frameFilterView) {
            // The window goes while the view object is still complete. Left to the destructor, the
            // messages of destruction would no longer reach the derived class's overrides.
            frameFilterView->DestroyWindow();
            delete frameFilterView;
        }
        broker.DestroyWindow();
        apptest::EndOfflineSession(app, center);
        // This global outlives the test. A view remembered as chart opener has died with the frame
        // by now, so the next test must not find its address here.
        gChartOpenerIoView = nullptr;
        apptest::RemoveTestHome(home);
    }

    // Runs what is queued and forgets what was recorded.
    void Settle()
    {
        // Pumping comes before clearing, because the queued messages may themselves record calls.
        // In the other order those calls would turn up in the next comparison.
        platform::test::Pump();
        g_calls.clear();
    }

    // Makes the view (owned by the pane from now on) the only and active view of the page's
    // pane; null leaves the pane empty.
    CIoViewBase* Activate(CIoViewBase* pView)
    {
        // Deleting the old tabs first leaves the new view at index 0. Pointers returned by earlier
        // calls are dead from here on, since the manager owned and deleted those views.
        CIoViewManager& manager = host->GetIoViewManager();
        manager.DeleteAllIoViews();
        if (pView) {
            pView->SetCenterManager(center);  // as the page's view manager gives every view
            EXPECT_TRUE(manager.AddIoView(pView));
            manager.SetCurTab(0);
            manager.ShowCurTabIoView();
        }
        // Showing a view can queue messages of its own. They are worked off here, so that
        // TakePosted later finds what the tested command posted and not leftovers.
        Settle();
        return pView;
    }

    // Removes the queued commands without dispatching them, so the receiving views never run them.
    // The null window in the call matches messages for any window of this thread, which is how a
    // post to the wrong window is noticed; other kinds of message stay queued.
    std::vector<Posted> TakePosted()
    {
        std::vector<Posted> posted;
        MSG m;
        while (::PeekMessageW(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            posted.push_back({m.hwnd, UINT(LOWORD(m.wParam)), m.lParam});
        return posted;
    }

    // Sent, not posted, so the frame's handler has finished when this returns. What the handler
    // itself posts is then still in the queue for TakePosted. The high word and lParam are 0, as
    // for a command from a menu.
    LRESULT Command(UINT nID) { return ::SendMessageW(hFrame, WM_COMMAND, MAKEWPARAM(nID, 0), 0); }

    // A merchandise of the embedded market.
    CMerch* AnyMerch()
    {
        // Takes the first merchandise of the first market that has one, going through the breeds
        // in order. With no such market the result is null, so callers assert on it before use.
        CMerchManager* mm = center->GetMerchManager();
        for (INT_PTR b = 0; b < mm->m_BreedListPtr.GetSize(); ++b)
            for (INT_PTR m = 0; m < mm->m_BreedListPtr[b]->m_MarketListPtr.GetSize(); ++m) {
                CMarket* market = mm->m_BreedListPtr[b]->m_MarketListPtr[m];
                if (market->m_MerchsPtr.GetSize() > 0)
                    return market->m_MerchsPtr[0];
            }
        return nullptr;
    }
};

// ---- the command-range -> view-kind table ----------------------------------------------------------

enum class Kind {
    // None stands for an empty pane, not for a missing page: the page and its host view still
    // exist.
    None, Chart, Trend, KLine, Detail, Starry, Report, ReportSelect, UserBlockManager, Sort20, BlockReport,
    ReportArbitrage, PhaseSort, Price, MainWarrants, Radar, SingleReportEx, BigLucky, HKBuySell, SmLucky,
    FenShiChaJia, Warrants,
};

// The new view has no window and no owner yet. It must be handed to Activate or AddIoView, which
// passes it to the pane's manager; the null for None makes Activate leave the pane empty.
CIoViewBase* Make(Kind k)
{
    switch (k) {
    case Kind::None: return nullptr;
    case Kind::Chart: return new CIoViewChart;
    case Kind::Trend: return new CIoViewTrend;
    case Kind::KLine: return new CIoViewKLine;
    case Kind::Detail: return new CIoViewDetail;
    case Kind::Starry: return new CIoViewStarry;
    case Kind::Report: return new CIoViewReport;
    case Kind::ReportSelect: return new CIoViewReportSelect;
    case Kind::UserBlockManager: return new CIoViewUserBlockManager;
    case Kind::Sort20: return new CIoViewSort20;
    case Kind::BlockReport: return new CIoViewBlockReport;
    case Kind::ReportArbitrage: return new CIoViewReportArbitrage;
    case Kind::PhaseSort: return new CIoViewPhaseSort;
    case Kind::Price: return new CIoViewPrice;
    case Kind::MainWarrants: return new CIoViewMainWarrantsReport;
    case Kind::Radar: return new CIoViewRadar;
    case Kind::SingleReportEx: return new CIoViewSingleReportEx;
    case Kind::BigLucky: return new CIoViewBigLucky;
    case Kind::HKBuySell: return new CIoViewHKBuySellInfo;
    case Kind::SmLucky: return new CIoViewSmLucky;
    case Kind::FenShiChaJia: return new RecordingFenShi("active");
    case Kind::Warrants: return new CIoViewWarrantsReport;
    }
    // Reached for a value outside the enumeration only, since each enumerator returns in the
    // switch.
    return nullptr;
}

// Where the command is posted: nowhere, the active view, the user-block manager's embedded
// list, the broker buy/sell dialog's view, the frame's time-filter view, the frame itself.
enum class To { Nothing, View, Embedded, Broker, FilterView, Frame };

// One row is one experiment: a pane holding a fresh view of this kind gets the command. Rows such
// as 32805 and 32806 with the detail panel sit on both sides of a range's end, the first posted to
// the view and the second going nowhere.
struct RouteCase {
    UINT cmd;
    Kind kind;
    To to;
    // Compared as a whole and in order. An empty list therefore demands that none of the recorded
    // operations ran.
    std::vector<std::string> calls;  // the frame's and views' operations
};

TEST_F(RoutingFixture, CommandRangesReachTheViewKindThatOwnsThem)
{
    // The broker view is present for the whole table, so a row expecting To::Nothing also proves
    // that its command does not fall through to that view.
    frame->brokerView = &broker;
    // No view is made, so a view-type command such as 33352 shows as its request "create:33352,1"
    // and leaves the pane as it was.
    frame->onCreate = [](int) { return nullptr; };
    const RouteCase cases[] = {
        // chart ranges: any chart view (the trend and K-line views are charts), and the
        // detail panel for 32790-32805 only
        {57050, Kind::Trend, To::View, {}},
        {57050, Kind::Report, To::Nothing, {}},
        {57000, Kind::KLine, To::View, {}},
        {57100, Kind::Chart, To::View, {}},
        {32782, Kind::Trend, To::View, {}},
        {32880, Kind::KLine, To::View, {}},
        {32781, Kind::KLine, To::Nothing, {}},  // the export, disabled until exporting exists
        {33497, Kind::Trend, To::View, {}},
        {34020, Kind::Trend, To::View, {}},
        {34500, Kind::Trend, To::View, {}},
        {34808, Kind::Chart, To::View, {}},
        {35151, Kind::Trend, To::View, {}},
        {46003, Kind::Trend, To::View, {}},
        {46070, Kind::Trend, To::View, {}},
        {46076, Kind::Trend, To::View, {}},
        {46787, Kind::Trend, To::View, {}},
        {46788, Kind::Trend, To::Nothing, {}},  // between the ranges
        {46795, Kind::Trend, To::View, {}},
        {46802, Kind::Trend, To::View, {}},
        {63101, Kind::Trend, To::View, {}},
        {32790, Kind::Detail, To::View, {}},
        {32805, Kind::Detail, To::View, {}},
        {32789, Kind::Detail, To::Nothing, {}},
        {32806, Kind::Detail, To::Nothing, {}},
        {57050, Kind::Detail, To::Nothing, {}},
        {57050, Kind::None, To::Nothing, {}},
        // detail, starry, K-line, ranking-of-twenty commands
        {33573, Kind::Detail, To::View, {}},
        {33574, Kind::Trend, To::Nothing, {}},
        {33600, Kind::Starry, To::View, {}},
        {33650, Kind::Starry, To::View, {}},
        {33625, Kind::Trend, To::Nothing, {}},
        {63085, Kind::KLine, To::View, {}},
        {63092, Kind::Trend, To::Nothing, {}},
        {63047, Kind::Sort20, To::View, {}},
        {63068, Kind::Report, To::Nothing, {}},
        // quote-list commands: the list-like kinds, a user-block manager's embedded list
        {11050, Kind::Report, To::View, {}},
        {11050, Kind::UserBlockManager, To::Embedded, {}},
        {21000, Kind::Sort20, To::View, {}},
        {22000, Kind::BlockReport, To::View, {}},
        {32000, Kind::ReportArbitrage, To::View, {}},
        {32910, Kind::PhaseSort, To::View, {}},
        {33478, Kind::Price, To::View, {}},
        {33542, Kind::MainWarrants, To::View, {}},
        {35163, Kind::Radar, To::View, {}},
        {46835, Kind::Report, To::View, {}},
        {11050, Kind::Trend, To::Nothing, {}},
        {11050, Kind::ReportSelect, To::View, {}},  // a quote list too
        {21500, Kind::Report, To::Nothing, {}},  // between the ranges
        // single-merchandise panels, else the visible broker buy/sell view
        {41001, Kind::SingleReportEx, To::View, {}},
        {46000, Kind::BigLucky, To::View, {}},
        {43000, Kind::HKBuySell, To::View, {}},
        {43000, Kind::SmLucky, To::View, {}},
        {43000, Kind::Report, To::Broker, {}},
        {43000, Kind::None, To::Broker, {}},
        // direct operations
        {35103, Kind::KLine, To::Nothing, {"kline-dialog:35103:active"}},
        {35105, Kind::KLine, To::Nothing, {"kline-dialog:35105:active"}},
        {35103, Kind::Report, To::Nothing, {}},
        {63070, Kind::FenShiChaJia, To::Nothing, {"filter-dialog:active"}},
        {63070, Kind::Report, To::Nothing, {"filter-dialog:frame"}},
        {33352, Kind::Report, To::Nothing, {"create:33352,1"}},
        {33371, Kind::Report, To::Nothing, {"create:33371,1"}},
        {33376, Kind::Report, To::Nothing, {"phase-sort"}},
        // the view command dispatcher
        {62000, Kind::Trend, To::View, {}},
        {63000, Kind::Report, To::View, {}},
        {35146, Kind::KLine, To::View, {}},
        {46858, Kind::Report, To::View, {"view-menu-state:active"}},  // its state asked of the view
        {46051, Kind::Report, To::View, {}},
        {46074, Kind::Trend, To::View, {}},
        {46074, Kind::None, To::Nothing, {}},
        {46796, Kind::Price, To::View, {}},
        {46895, Kind::Chart, To::View, {}},
        {46012, Kind::Report, To::View, {"view-menu-state:active"}},
        {46020, Kind::Report, To::View, {"view-menu-state:active"}},
        {46020, Kind::None, To::Nothing, {"mark-manager"}},
        {46015, Kind::None, To::Nothing, {}},
        {34505, Kind::Trend, To::FilterView, {}},
        {46054, Kind::Trend, To::Nothing, {"next-chart:active"}},
        {46803, Kind::Trend, To::Nothing, {"arbitrage:active"}},
        {34005, Kind::Trend, To::Nothing, {"zoom:null"}},
        {34006, Kind::Trend, To::Nothing, {"font:larger:active"}},
        {34007, Kind::Report, To::Nothing, {"font:smaller:active"}},
        {34015, Kind::Trend, To::Nothing, {"esc:chart:active"}},
        {34015, Kind::KLine, To::Nothing, {"esc:chart:active"}},
        {34015, Kind::Report, To::Nothing, {}},  // disabled: the only page has no page to go back to
        {33302, Kind::Trend, To::Nothing, {}},
        {34017, Kind::Trend, To::Nothing, {}},
    };
    for (const RouteCase& c : cases) {
        CIoViewBase* pView = Activate(Make(c.kind));
        // The row means nothing unless its view is the active one. For Kind::None both sides are
        // null.
        ASSERT_EQ(frame->GetActiveIoView(), pView);
        // Null stays the mark for To::Nothing, so the checks below need one test to choose between
        // one post and none.
        HWND hExpected = nullptr;
        switch (c.to) {
        case To::Nothing: break;
        case To::View: hExpected = pView->GetSafeHwnd(); break;
        case To::Embedded:
            // The cast holds because the row with To::Embedded uses a user-block manager. The
            // command must reach the list inside it, not the manager's own window.
            hExpected = static_cast<CIoViewUserBlockManager*>(pView)->GetReportView()->GetSafeHwnd();
            break;
        case To::Broker: hExpected = broker.GetSafeHwnd(); break;
        case To::FilterView: hExpected = frameFilterView->GetSafeHwnd(); break;
        case To::Frame: hExpected = hFrame; break;
        }
        Command(c.cmd);
        // Taken before anything pumps the queue; otherwise the view would run the command and
        // there would be nothing left to check.
        const std::vector<Posted> posted = TakePosted();
        if (hExpected) {
            // An ASSERT, because the next lines read the first element. The exact count also
            // catches a command posted to two windows.
            ASSERT_EQ(posted.size(), 1u) << "command " << c.cmd;
            EXPECT_EQ(posted[0].hwnd, hExpected) << "command " << c.cmd;
            EXPECT_EQ(posted[0].id, c.cmd);
            EXPECT_EQ(posted[0].lParam, 0);
        } else {
            // The message is built only when the check fails, that is when the list is not empty,
            // so reading the first element is valid there.
            EXPECT_TRUE(posted.empty()) << "command " << c.cmd << " posted to " << posted[0].hwnd;
        }
        // Checked for posted commands as well: 46858 reaches the view and also asks for its menu
        // state, which leaves "view-menu-state:active" in the record.
        EXPECT_EQ(g_calls, c.calls) << "command " << c.cmd;
        g_calls.clear();
    }

    // Without the broker buy/sell view (or with its window gone) the panel commands go nowhere.
    Activate(Make(Kind::Report));
    // In the table 43000 with a quote list active went to the broker view. The view being null is
    // the one difference here, so an empty queue shows that this view was the target.
    frame->brokerView = nullptr;
    Command(43000);
    EXPECT_TRUE(TakePosted().empty());
}

// The K-line menu's signal commands open the K-line view's choosers: 五彩Ｋ线提示 the colour
// K-line formulas, 交易系统提示 the trade systems; 删除所有提示 asks nothing.
TEST_F(RoutingFixture, TheKLineSignalCommandsOpenTheKLinesChoosers)
{
    // Lets the frame's own RunKLineDialogCommand run, so real modal dialogs open. The hook below
    // has to close them, or the sent command would not return.
    frame->realKLineDialogs = true;
    Activate(Make(Kind::KLine));
    std::vector<std::wstring> captions;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        // FromHandlePermanent gives the C++ object attached to the window, not a temporary
        // wrapper, so the cast sees the dialog's real class. A dialog of another class is
        // cancelled too, but leaves no caption.
        if (dynamic_cast<CDlgColorKLine*>(CWnd::FromHandlePermanent(h))) {
            wchar_t buf[128] = {};
            ::GetWindowTextW(h, buf, 128);
            captions.push_back(buf);
        }
        ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return false;
    });
    Command(35103);
    Command(35104);
    Command(35105);
    // The hook refers to local variables, so it is taken out before the test goes on and before
    // they go out of scope.
    platform::ui::SetModalHook(old);
    // Three commands but two captions: 35103 and 35105 each open a chooser of the same class, told
    // apart by title, while 35104 in the middle adds nothing.
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"五彩 K 线", L"交易系统"}));
    // With a quote list active nothing opens.
    captions.clear();
    Activate(Make(Kind::Report));
    old = platform::ui::SetModalHook([&](HWND h) {
        // Any dialog counts here, whatever its class. Cancelling it keeps a wrongly opened dialog
        // from holding up the test, which then fails on the check below.
        captions.push_back(L"?");
        ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return false;
    });
    Command(35103);
    platform::ui::SetModalHook(old);
    EXPECT_TRUE(captions.empty());
}

TEST_F(RoutingFixture, ViewTypesOnALockedPageGoToTheLockedPageOpener)
{
    Activate(Make(Kind::Report));
    // On an ordinary page 33352 asks for a new view and 33376 for the phase ranking. Locking the
    // split sends both to OnOpenViewCommand instead, with neither of those calls recorded.
    page->SetLockedSplit(true);
    for (UINT nID : {33352u, 33376u}) {
        Command(nID);
        EXPECT_EQ(g_calls, std::vector<std::string>{"open-view:" + std::to_string(nID)});
        g_calls.clear();
    }
    // The column schemes do not touch a locked page.
    Command(46088);
    // On an unlocked page 46088 would have recorded "create:33358,1".
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(RoutingFixture, CommandStatesFollowTheActiveView)
{
    struct Case {
        UINT cmd;
        Kind kind;
        // Empty means the item is left alone. That is a result of its own: 63088 with a trend
        // chart gives nothing, while 32781 with the same chart gives "disable".
        std::vector<std::string> states;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {33610, Kind::Starry, {"enable", "check:0"}, {}},
        {33610, Kind::Trend, {}, {}},
        {63088, Kind::KLine, {"enable"}, {}},
        {32781, Kind::KLine, {"disable"}, {}},  // the charts' export
        {32781, Kind::Trend, {"disable"}, {}},
        {32901, Kind::Trend, {"enable"}, {}},  // 板块设置
        {63088, Kind::Trend, {}, {}},
        {46013, Kind::Report, {}, {"view-menu-state:active"}},
        {46013, Kind::None, {}, {}},
        {33400, Kind::Trend, {}, {}},  // the view types leave their items alone
        // 返回: a chart steps back itself; the list of the only page has no page to go back to
        {34015, Kind::KLine, {"enable"}, {}},
        {34015, Kind::Report, {"disable"}, {}},
    };
    for (const Case& c : cases) {
        Activate(Make(c.kind));
        StateProbe probe;
        probe.m_nID = c.cmd;
        // FALSE tells DoUpdate not to disable an item that has no handler. With TRUE an item
        // without a handler and one that its handler disabled would both read "disable".
        probe.DoUpdate(frame, FALSE);
        EXPECT_EQ(probe.states, c.states) << "command " << c.cmd;
        EXPECT_EQ(g_calls, c.calls) << "command " << c.cmd;
        g_calls.clear();
    }
}

// 返回 on a list of a page opened after another goes back to that page (the list's own page
// closes), so the item is offered there; with nothing to go back to it is disabled.
TEST_F(RoutingFixture, BackOnAListIsOfferedWhereThePageHistoryGoesBack)
{
    // The page list belongs to a singleton that outlives this test, so its length is noted here
    // and restored at the end.
    CCfmManager& Manager = CCfmManager::Instance();
    const size_t iBefore = Manager.GetPageList().size();
    Activate(Make(Kind::Report));
    auto State = [&] {
        StateProbe probe;
        probe.m_nID = 34015;
        probe.DoUpdate(frame, FALSE);
        return probe.states;
    };
    // With two pages already in the list the way back would exist from the start, and the check
    // for "disable" below would have no meaning.
    ASSERT_LE(iBefore, 1u);
    EXPECT_EQ(State(), std::vector<std::string>{"disable"});
    // Fills the list up to two entries: one call if it held one page, two calls if it was empty.
    while (Manager.GetPageList().size() < 2)
        Manager.AppendToPageList({L"EarlierPage", CString()});
    EXPECT_EQ(State(), std::vector<std::string>{"enable"});
    // The state queries above go through the frame too. Clearing here leaves the record to the
    // command alone.
    g_calls.clear();
    Command(34015);
    EXPECT_EQ(g_calls, std::vector<std::string>{"esc:list:active"});
    g_calls.clear();
    TakePosted();
    // Takes off as many entries as were added, so the next test finds the singleton's list at its
    // old length.
    while (Manager.GetPageList().size() > iBefore)
        Manager.RemoveFromPageList(CString());
}

TEST_F(RoutingFixture, WarrantsFilterCommandsSelectTheirFilter)
{
    auto* pWarrants = static_cast<CIoViewWarrantsReport*>(Activate(Make(Kind::Warrants)));
    // Each command replaces the mask instead of adding to it: after 63019 has set 1, 63020 must
    // give 2 and not 3. The last row, 63018, selects the four bits together, 1 + 2 + 4 + 8 = 15.
    const std::pair<UINT, int> cases[] = {{63019, 1}, {63020, 2}, {63021, 4}, {63022, 8}, {63018, 15}};
    for (auto [cmd, filter] : cases) {
        Command(cmd);
        EXPECT_EQ(pWarrants->GetTypeMask(), DWORD(filter)) << "command " << cmd;
    }
    // The mask is already set when the sent command returns, and nothing is passed on through the
    // queue.
    EXPECT_TRUE(TakePosted().empty());
}

TEST_F(RoutingFixture, ColumnSchemesSwitchTheQuoteListOfThePage)
{
    Activate(nullptr);
    CIoViewReport* pList = nullptr;
    // Plays the page's view factory: the first request makes the list and gives it to the pane's
    // manager, later ones return the same list. Another type than 33358 is refused, so a wrong
    // request would leave pList null and stop the test at the ASSERT.
    frame->onCreate = [&](int iType) -> CIoViewBase* {
        if (iType != 33358)
            return nullptr;
        if (!pList) {
            pList = new CIoViewReport;
            host->GetIoViewManager().AddIoView(pList);
        }
        return pList;
    };
    Command(46088);
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(g_calls, std::vector<std::string>{"create:33358,1"});
    // 46088 sets scheme 8 and leaves the user-block display off; 46089 below sets scheme 9 and
    // turns it on, on the same list object.
    EXPECT_EQ(pList->GetHeaderSchemeId(), 8);
    EXPECT_FALSE(pList->IsUserBlockDisplay());
    Command(46089);
    EXPECT_EQ(pList->GetHeaderSchemeId(), 9);
    EXPECT_TRUE(pList->IsUserBlockDisplay());

    // A failed creation leaves everything as it was.
    CIoViewReport* pKept = pList;
    // The list itself lives on in the manager and pKept still points to it. Scheme 9 must survive
    // 46090, because the request for a view now gives null.
    pList = nullptr;
    frame->onCreate = [](int) { return nullptr; };
    Command(46090);
    EXPECT_EQ(pKept->GetHeaderSchemeId(), 9);
}

TEST_F(RoutingFixture, ToolBarMapAndConfiguredMarketPages)
{
    frame->toolBarMap = {{46950, 1001}, {47900, 0}};
    // The three entries belong to 5001, 5002 and 5003. 5002 meets the empty name and opens
    // nothing; 5005 lies past the end of the list and must be ignored, not read.
    frame->marketPages = {L"HangQing", L"", L"GangGu"};
    struct Case {
        UINT cmd;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {46950, {"block:1001"}},
        {47900, {"block:0"}},
        {46951, {}},               // not mapped
        {5001, {"page:HangQing"}},
        {5002, {}},                // an entry without a page
        {5003, {"page:GangGu"}},
        {5005, {}},                // more commands than entries
    };
    for (const Case& c : cases) {
        Command(c.cmd);
        EXPECT_EQ(g_calls, c.calls) << "command " << c.cmd;
        g_calls.clear();
    }
    frame->marketPages.clear();
    Command(5001);
    EXPECT_TRUE(g_calls.empty());
}

// ---- the view command dispatcher ---------------------------------------------------------------------

TEST_F(RoutingFixture, ViewCommandsNeedAHostView)
{
    // Sent, so the page is closed when this returns. The fixture's page and host pointers are dead
    // afterwards; neither this test nor TearDown uses them again.
    page->SendMessage(WM_CLOSE);
    Settle();
    ASSERT_EQ(frame->MDIGetActive(), nullptr);
    EXPECT_EQ(frame->GetActiveIoView(), nullptr);
    EXPECT_EQ(frame->GetActiveHostView(), nullptr);
    // These ids do something once a page is there. Even with an empty pane 46020 runs the mark
    // manager, so the silence checked here comes from the missing page and not from the missing
    // view.
    for (UINT nID : {46020u, 34005u, 46054u, 32779u, 35141u}) {
        EXPECT_EQ(frame->OnViewCommand(nID), 0);
        EXPECT_TRUE(TakePosted().empty()) << nID;
    }
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(RoutingFixture, ViewCommandsPostedToTheFrameItself)
{
    Activate(Make(Kind::Trend));
    for (UINT nID : {32779u, 32780u, 35141u}) {
        frame->OnViewCommand(nID);
        // Taking the message out here also keeps the frame from running the command, as the test
        // checks the post and not its effect.
        const std::vector<Posted> posted = TakePosted();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].hwnd, hFrame);
        EXPECT_EQ(posted[0].id, nID);
    }
}

TEST_F(RoutingFixture, NextTabWrapsAround)
{
    CIoViewManager& manager = host->GetIoViewManager();
    Activate(Make(Kind::Trend));
    // Adding views leaves tab 0 current. With three tabs the steps are then 0 to 1, 1 to 2, and
    // from 2 back to 0; had the last added tab become current, the first step would already give
    // 0.
    manager.AddIoView(Make(Kind::KLine));
    manager.AddIoView(Make(Kind::Report));
    for (int expected : {1, 2, 0, 1}) {
        Command(34003);
        EXPECT_EQ(manager.GetCurTab(), expected);
        EXPECT_EQ(frame->GetActiveIoView(), manager.GetIoView(expected));
    }
}

TEST_F(RoutingFixture, KeyboardSpiritOpensOnceForTheHotKeyTarget)
{
    Activate(Make(Kind::Trend));
    Command(34004);
    // No target has been set, so the spirit gets the frame as parent and kind 6, the pair the
    // frame falls back to.
    EXPECT_EQ(g_calls, std::vector<std::string>{"spirit:frame,6"});
    ASSERT_EQ(frame->spirits.size(), 1u);
    EXPECT_EQ(frame->GetKeyBoardDlg(), frame->spirits[0].get());
    // While it is open, nothing more opens and typing is left to it.
    Command(34004);
    MSG msg{hFrame, WM_KEYDOWN, WPARAM('A'), 0, 0, {0, 0}};
    // FALSE means the message is not consumed, so the key goes on to the window it was meant for.
    EXPECT_FALSE(frame->PreTranslateKeyBoard(&msg));
    EXPECT_EQ(frame->spirits.size(), 1u);
    frame->CloseKeyBoardDlg();
    EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
    // The object is still held in spirits, so it can be asked for its handle after its window was
    // destroyed.
    EXPECT_FALSE(::IsWindow(frame->spirits[0]->GetSafeHwnd()));
}

TEST_F(RoutingFixture, TypingOpensTheKeyboardSpiritWithTheKey)
{
    Activate(Make(Kind::Report));
    struct Case {
        UINT message;
        int vk;
        bool opens;
    };
    const Case cases[] = {
        {WM_KEYDOWN, 'A', true},       {WM_KEYDOWN, '6', true},    {WM_KEYDOWN, VK_NUMPAD3, true},
        {WM_KEYDOWN, VK_F5, false},    {WM_KEYDOWN, VK_RETURN, false}, {WM_KEYDOWN, VK_UP, false},
        {WM_KEYDOWN, VK_ESCAPE, false}, {WM_KEYDOWN, VK_SHIFT, false}, {WM_KEYDOWN, VK_ADD, false},
        {WM_CHAR, 'A', false},         {WM_SYSKEYDOWN, 'A', false},
    };
    for (const Case& c : cases) {
        MSG msg{hFrame, c.message, WPARAM(c.vk), 0, 0, {0, 0}};
        const size_t before = frame->spirits.size();
        // The BOOL is turned into a bool first, so that any nonzero result counts as an opened
        // spirit.
        EXPECT_EQ(frame->PreTranslateKeyBoard(&msg) != FALSE, c.opens) << "vk " << c.vk;
        EXPECT_EQ(frame->spirits.size(), before + (c.opens ? 1 : 0)) << "vk " << c.vk;
        if (c.opens) {
            EXPECT_EQ(frame->spiritKeys.back(), UINT(c.vk));
            // One spirit may be open at a time. Left open, it would make the next typing row fail
            // for the wrong reason.
            frame->CloseKeyBoardDlg();
        }
    }

    // The results go to the hot-key target and its kind; once that window is gone, to the frame.
    CIoViewBase* pView = frame->GetActiveIoView();
    // The target decides the spirit's parent and the kind travels with it, so the next typed key
    // must record "other,3" in place of "frame,6".
    frame->SetHotKeyTarget(pView, 3);
    EXPECT_EQ(frame->GetHotKeyTarget(), pView);
    EXPECT_EQ(frame->GetHotKeyKind(), 3);
    g_calls.clear();
    MSG msg{hFrame, WM_KEYDOWN, WPARAM('7'), 0, 0, {0, 0}};
    EXPECT_TRUE(frame->PreTranslateKeyBoard(&msg));
    EXPECT_EQ(g_calls, std::vector<std::string>{"spirit:other,3"});
    frame->CloseKeyBoardDlg();
    Activate(nullptr);  // the target view is destroyed
    EXPECT_EQ(frame->GetHotKeyTarget(), frame);
    EXPECT_EQ(frame->GetHotKeyKind(), 6);
    // A null target means the frame, and the kind given with it is ignored: 3 was passed, 6 comes
    // back.
    frame->SetHotKeyTarget(nullptr, 3);
    EXPECT_EQ(frame->GetHotKeyKind(), 6);
}

TEST_F(RoutingFixture, KeyboardSpiritOpensAtTheGivenPlaceForItsTarget)
{
    CWnd holder;
    ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), L"holder", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CEdit target;
    ASSERT_TRUE(target.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &holder, 1));

    const CRect place(300, 420, 452, 620);
    CWnd* pDlg = frame->ShowKeyBoardDlgForMsg(place, nullptr, &target, 0);
    ASSERT_EQ(frame->spirits.size(), 1u);
    ASSERT_EQ(pDlg, frame->spirits[0].get());
    EXPECT_EQ(g_calls, std::vector<std::string>{"spirit:other,0"});
    EXPECT_EQ(frame->spiritParents[0], &target);  // the target is the spirit's parent
    EXPECT_EQ(frame->spiritKeys[0], 0u);
    EXPECT_EQ(frame->GetKeyBoardDlg(), pDlg);
    EXPECT_EQ(frame->GetHotKeyTarget(), &target);
    EXPECT_EQ(frame->GetHotKeyKind(), 0);
    CRect rc;
    pDlg->GetWindowRect(&rc);
    EXPECT_EQ(rc, place);
    EXPECT_TRUE(pDlg->IsWindowVisible());

    // One spirit at a time: a second request makes nothing and keeps the target.
    EXPECT_EQ(frame->ShowKeyBoardDlgForMsg(CRect(0, 0, 160, 200), nullptr, frame, 3), nullptr);
    EXPECT_EQ(frame->spirits.size(), 1u);
    EXPECT_EQ(frame->GetHotKeyTarget(), &target);
    pDlg->GetWindowRect(&rc);
    EXPECT_EQ(rc, place);
    frame->CloseKeyBoardDlg();

    // With a typed key and no target: the frame with kind 6, the key handed over.
    MSG key{hFrame, WM_KEYDOWN, WPARAM('A'), 0, 0, {0, 0}};
    // Kind 0 is passed with no target, yet 6 is expected below, since the frame takes over as
    // target. The left edge of -20 must come back unchanged, so the rectangle is not pushed onto
    // the screen.
    pDlg = frame->ShowKeyBoardDlgForMsg(CRect(-20, 30, 140, 230), &key, nullptr, 0);
    ASSERT_EQ(frame->spirits.size(), 2u);
    ASSERT_EQ(pDlg, frame->spirits[1].get());
    EXPECT_EQ(frame->spiritParents[1], frame);
    EXPECT_EQ(frame->spiritKeys[1], UINT('A'));
    EXPECT_EQ(frame->GetHotKeyTarget(), frame);
    EXPECT_EQ(frame->GetHotKeyKind(), 6);
    pDlg->GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(-20, 30, 140, 230));
    frame->CloseKeyBoardDlg();
    holder.DestroyWindow();
}

TEST_F(RoutingFixture, BoundEditOpensTheFramesSpiritRightBelowItself)
{
    CWnd holder;
    // A popup without a border, so its client area starts at the window's own corner. The edit at
    // (10, 10) inside the holder at (290, 390) therefore lies at (300, 400) on the screen.
    ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), L"holder", WS_POPUP | WS_VISIBLE,
                                CRect(290, 390, 700, 600), nullptr, 0));
    CBindKeySpiritEdit edit;
    CEdit other;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 110, 30), &holder, 1));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 110, 70), &holder, 2));
    // The holder has to be active before the edit can be given the focus. The check that follows
    // guards the test's premise, since losing the focus is what closes the spirit later on.
    holder.SetActiveWindow();
    edit.SetFocus();
    Settle();
    ASSERT_EQ(::GetFocus(), edit.GetSafeHwnd());

    // A digit typed into the edit, as the message loop runs it.
    MSG m{edit.GetSafeHwnd(), WM_CHAR, WPARAM(L'6'), 1, 0, {0, 0}};
    // Follows a message loop: the edit may consume the key while translating it, and otherwise the
    // message is dispatched to it. Either way the digit has to end up in the edit's text.
    if (!edit.PreTranslateMessage(&m))
        ::DispatchMessageW(&m);
    platform::test::Pump();
    ASSERT_EQ(frame->spirits.size(), 1u);
    CWnd* pDlg = frame->spirits[0].get();
    EXPECT_EQ(frame->GetKeyBoardDlg(), pDlg);
    EXPECT_EQ(frame->spiritParents[0], &edit);
    EXPECT_EQ(frame->GetHotKeyTarget(), &edit);
    EXPECT_EQ(frame->GetHotKeyKind(), 0);
    CRect rc;
    pDlg->GetWindowRect(&rc);
    // The top is the edit's bottom edge, 420, and the left edges agree. The right edge is 300 +
    // 152 = 452 and the bottom is 420 + 200 = 620.
    EXPECT_EQ(rc, CRect(300, 420, 452, 620));  // the edit (300, 400)-(400, 420), widened to 152
    EXPECT_TRUE(pDlg->IsWindowVisible());
    EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());  // the edit types on
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(L"6"));

    // The focus leaves for another window: the spirit closes, the frame is the target again.
    other.SetFocus();
    // The check follows only after the queue has been worked off, so a closing that goes through a
    // posted message is seen as well.
    platform::test::Pump();
    EXPECT_FALSE(::IsWindow(pDlg->GetSafeHwnd()));
    EXPECT_EQ(frame->GetHotKeyTarget(), frame);
    EXPECT_EQ(frame->GetHotKeyKind(), 6);
    holder.DestroyWindow();
}

TEST_F(RoutingFixture, FeatureMenuTakesTheInstallationsCaptions)
{
    // The configuration is a singleton and may still hold what an earlier test loaded. Reloading
    // makes it follow this test's program folder before the new entry is written.
    CEtcXmlConfig::Instance()->Reload();  // the etc file of this test's program folder
    ASSERT_TRUE(CEtcXmlConfig::Instance()->WriteEtcConfig(L"BeiJingString", L"交易", L"模拟交易"));
    CEtcXmlConfig::Instance()->Reload();
    CNewMenu* pFeature = frame->m_menuMain.AppendODPopupMenu(L"特色(&T)");
    ASSERT_NE(pFeature, nullptr);
    // The caption is the key that was written to the configuration, so this item is renamed.
    // "MACD" has no entry there and has to keep its text.
    pFeature->AppendODMenu(L"交易", MF_OWNERDRAW, 35125);
    pFeature->AppendODMenu(L"MACD", MF_OWNERDRAW, 35107);
    frame->UpdateFeatureMenu();
    CString text;
    ASSERT_TRUE(pFeature->GetMenuText(35125, text, MF_BYCOMMAND));
    EXPECT_EQ(text, CString(L"模拟交易"));
    ASSERT_TRUE(pFeature->GetMenuText(35107, text, MF_BYCOMMAND));
    EXPECT_EQ(text, CString(L"MACD"));
    // The captions are kept in this singleton as well as in the menu, including the one that did
    // not change.
    EXPECT_EQ(CSpecialMenuCaptions::Instance()->GetMenuText(35125), CString(L"模拟交易"));
    EXPECT_EQ(CSpecialMenuCaptions::Instance()->GetMenuText(35107), CString(L"MACD"));
    // Emptied by hand because the singleton outlives the test and would carry these captions into
    // others.
    CSpecialMenuCaptions::Instance()->SetMenuTexts({});
    CEtcXmlConfig::Instance()->Reload();
}

TEST_F(RoutingFixture, SplitCommandsSplitTheHostInTheirDirection)
{
    // A pane 300 wide and 80 high can be split side by side but not one above the other:
    // only the commands that split vertically are refused with the message.
    std::vector<std::wstring> tips;
    // The handler is given as a lambda without captures, so it cannot refer to the local list
    // directly. It reaches the list through this static pointer, which is set anew for each run of
    // the test.
    static std::vector<std::wstring>* s_tips = nullptr;
    s_tips = &tips;
    auto old = CPlexarView::SetTipsHandler(
        [](HWND, const CString& StrText, const CString&, UINT) { s_tips->push_back(StrText.GetString()); });
    Activate(Make(Kind::Trend));
    for (auto [width, height, refused] : {std::tuple{300, 80, std::vector<UINT>{34008, 34009}},
                                          std::tuple{80, 300, std::vector<UINT>{34010, 34011}}}) {
        std::vector<UINT> got;
        for (UINT nID : {34008u, 34009u, 34010u, 34011u}) {
            // A split before made the new pane the active one and changed this one.
            host->GetParentFrame()->SetActiveView(host, FALSE);
            // The size is set again for each command, because a split that succeeded has already
            // changed it. Clearing the tips next to it ties a refusal to the one command that
            // follows.
            host->MoveWindow(0, 0, width, height);
            tips.clear();
            frame->OnViewCommand(nID);
            if (!tips.empty())
                got.push_back(nID);
        }
        // At 300 by 80 the height is short and 34008 and 34009 are refused; at 80 by 300 the width
        // is short and 34010 and 34011 are. The commands not listed must raise no message.
        EXPECT_EQ(got, refused) << width << "x" << height;
    }
    // Put back before the local list goes out of scope, since the handler writes to it through the
    // static pointer.
    CPlexarView::SetTipsHandler(old);
}

// The pane's view manager seen from outside: counts the close-tab messages and, when asked,
// closes the (single) tab.
struct ManagerSpy {
    // A window procedure gets no object pointer, so the state it needs is static. This allows one
    // spy at a time.
    static inline WNDPROC s_old = nullptr;
    static inline int s_closes = 0;
    static inline bool s_honour = false;
    static inline CIoViewManager* s_manager = nullptr;
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        if (m == 0x644 && w == WPARAM(-4)) {
            ++s_closes;
            if (s_honour)
                s_manager->DeleteAllIoViews();
            // The message ends here and the manager never sees it, so whether a tab closes depends
            // on s_honour alone.
            return 0;
        }
        return ::CallWindowProcW(s_old, h, m, w, l);
    }
    explicit ManagerSpy(CIoViewManager& manager, bool bHonour)
    {
        s_closes = 0;
        s_honour = bHonour;
        // Set before the procedure is exchanged, so that Proc has its manager from the first
        // message on.
        s_manager = &manager;
        s_old = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(manager.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    // Gives the manager its own procedure back. The spy must therefore end before the manager's
    // window does, which the inner blocks of the test see to.
    ~ManagerSpy() { ::SetWindowLongPtrW(s_manager->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_old)); }
};

TEST_F(RoutingFixture, ClosingTabsStopsWhenATabStays)
{
    CIoViewManager& manager = host->GetIoViewManager();
    Activate(Make(Kind::Trend));
    manager.AddIoView(Make(Kind::Report));
    {
        // A manager that keeps its tabs: "close all" asks again once, then gives up.
        ManagerSpy spy(manager, false);
        Command(34014);
        // The first request leaves the count at 2, so one more is made and then the loop ends. A
        // loop that waited for the count to reach zero would never return with such a manager.
        EXPECT_EQ(ManagerSpy::s_closes, 2);
        EXPECT_EQ(manager.GetIoViewCount(), 2);
        EXPECT_EQ(frame->GetLastActiveView(), nullptr);
    }
    Activate(Make(Kind::Trend));
    {
        // The last tab closed: the empty pane becomes the frame's last active view.
        ManagerSpy spy(manager, true);
        Command(34013);
        EXPECT_EQ(ManagerSpy::s_closes, 1);
        EXPECT_EQ(manager.GetIoViewCount(), 0);
        // The pane itself is still there without a tab, so the frame remembers the host view. With
        // tabs left over, as in the first block, nothing is remembered.
        EXPECT_EQ(frame->GetLastActiveView(), host);
    }
}

TEST_F(RoutingFixture, ChartOfTheActiveMerchandise)
{
    CMerch* pMerch = AnyMerch();
    ASSERT_NE(pMerch, nullptr);
    const std::string code = U8(pMerch->GetCode());
    const std::string market = std::to_string(pMerch->GetMarketId());

    // 34016: without a merchandise nothing; with one the trend chart, remembering the opener.
    CIoViewBase* pView = Activate(Make(Kind::Report));
    frame->OnViewCommand(34016);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(gChartOpenerIoView, nullptr);
    // The market is given as -1 and the code as empty, yet the chart call below names the real
    // ones. They are thus taken from the merchandise object and not from these two arguments.
    pView->OnVDataMerchChanged(-1, CString(), pMerch);
    frame->OnViewCommand(34016);
    EXPECT_EQ(g_calls, std::vector<std::string>{"chart:33351," + code + "," + market + ",1"});
    EXPECT_EQ(gChartOpenerIoView, pView);
    // Reset by hand, since recorded chart calls do not touch this global and a stale opener would
    // remain.
    gChartOpenerIoView = nullptr;
    g_calls.clear();

    // F10's K-line: the active merchandise, remembered once shown.
    EXPECT_TRUE(frame->ShowCurrentMerchKLine());
    EXPECT_EQ(g_calls, std::vector<std::string>{"chart:33352," + code + "," + market + ",1"});
    EXPECT_EQ(frame->GetKLineMerchCode(), pMerch->GetCode());
    EXPECT_EQ(frame->GetKLineMerchMarketId(), pMerch->GetMarketId());
    g_calls.clear();

    // Without an active view the default merchandise; a chart that cannot be shown is not
    // remembered.
    Activate(nullptr);
    // The chart now reports failure. The call is still made with the default 600000 of market 1,
    // but the remembered code has to stay that of the earlier merchandise until a chart is really
    // shown.
    frame->chartShown = false;
    EXPECT_FALSE(frame->ShowCurrentMerchKLine());
    EXPECT_EQ(g_calls, std::vector<std::string>{"chart:33352,600000,1,1"});
    EXPECT_EQ(frame->GetKLineMerchCode(), pMerch->GetCode());
    frame->chartShown = true;
    EXPECT_TRUE(frame->ShowCurrentMerchKLine());
    EXPECT_EQ(frame->GetKLineMerchCode(), CString(L"600000"));
    EXPECT_EQ(frame->GetKLineMerchMarketId(), 1);
}

// ---- the shortcut table -------------------------------------------------------------------------------

TEST(ShortcutTable, LookupsByCodeAndKey)
{
    // Valid indexes run from 0 to 50; the two lines below take one step beyond each end and must
    // get null.
    ASSERT_EQ(GetShortcutCount(), 51);
    EXPECT_EQ(GetShortcutItem(-1), nullptr);
    EXPECT_EQ(GetShortcutItem(51), nullptr);

    struct Case {
        const wchar_t* text;
        int index;  // -1: not found
    };
    // The text must match exactly. "6" and "06" are different entries, 16 and 5; "006" and a text
    // with a blank are not found, and "81" is not mistaken for the start of "811" or "812".
    const Case cases[] = {
        {L"6", 16}, {L"06", 5}, {L"006", -1}, {L"6 ", -1}, {L" 6", -1}, {L"", -1},
        {L"01", 0}, {L"812", 50}, {L"811", 49}, {L"81", 41}, {L"8", 18},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindShortcutItem(c.text), c.index < 0 ? nullptr : GetShortcutItem(c.index)) << U8(c.text);
    EXPECT_EQ(FindShortcutItem(L"6")->caption, CString(L"深证债券"));

    for (int key = 0; key < 256; ++key) {
        const T_ShortcutItem* pItem = FindShortcutItemByKey(key);
        // Of the twelve function keys F9 has no entry, which leaves eleven keys that must be
        // found. The loop goes through the other key codes up to 255 too, so an entry bound to one
        // of them would be noticed.
        const bool bFKey = key >= VK_F1 && key <= VK_F12 && key != VK_F9;
        EXPECT_EQ(pItem != nullptr, bFKey) << key;
        if (pItem) {
            EXPECT_EQ(pItem->key, key);
        }
    }
    EXPECT_EQ(FindShortcutItemByKey(112), GetShortcutItem(0));
    EXPECT_EQ(FindShortcutItemByKey(-1), nullptr);

    // Codes are unique; captions of rows 12-15, 18 and 19 use full-width letters.
    for (int i = 0; i < GetShortcutCount(); ++i)
        EXPECT_EQ(FindShortcutItem(GetShortcutItem(i)->text), GetShortcutItem(i)) << i;
    // The escape stops at the character behind it, which is no hexadecimal digit, so it gives the
    // full-width A. "61" below has the ordinary letter A, and the two would not compare as equal.
    EXPECT_EQ(FindShortcutItem(L"1")->caption, CString(L"上证\xFF21股"));
    EXPECT_EQ(FindShortcutItem(L"8")->caption, CString(L"沪深\xFF22股"));
    EXPECT_EQ(FindShortcutItem(L"61")->caption, CString(L"上证A股涨幅排行"));
    EXPECT_EQ(FindShortcutItem(L"60")->caption, FindShortcutItem(L"67")->caption);
}

// 02: a page holding the price-volume table shows the merchandise there; any other page
// shows it in the detail window's price-volume page.
TEST_F(RoutingFixture, PriceVolumeGoesToThePageTableOrTheDetailWindow)
{
    CMerch* pMerch = AnyMerch();
    ASSERT_NE(pMerch, nullptr);
    // The override then records the request and runs the frame's own code, whose choice between
    // page and detail window appears as the second call.
    frame->priceVolumeReal = true;
    struct Case {
        const char* name;
        std::function<CIoViewBase*()> make;
        std::vector<std::string> calls;
    } cases[] = {
        {"a page with the table", [] { return new CIoViewFenJiaBiao; }, {"price-volume", "view-type:33373,0"}},
        {"a page without one", [] { return new RecordingFenShi("active"); },
         {"price-volume", "detail:2," + U8(pMerch->GetCode())}},
    };
    for (const Case& c : cases) {
        CIoViewBase* pView = Activate(c.make());
        // The choice needs a merchandise to show, and the view gets it here. Settling afterwards
        // drops what this change itself recorded or queued.
        pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        Settle();
        EXPECT_TRUE(frame->RunShortcutActionByText(CHotKey(EHKTShortCut, L"02", L""))) << c.name;
        EXPECT_EQ(g_calls, c.calls) << c.name;
    }
}

// 01: a page holding a time-and-sales view shows the merchandise there; any other page (the
// shipped chart pages hold none) shows it in the detail window's time-and-sales page.
TEST_F(RoutingFixture, TimeSaleGoesToThePageViewOrTheDetailWindow)
{
    CMerch* pMerch = AnyMerch();
    ASSERT_NE(pMerch, nullptr);
    // Works as priceVolumeReal does for 02. The detail window is asked for page 0 here and for
    // page 2 there.
    frame->timeSaleReal = true;
    struct Case {
        const char* name;
        std::function<CIoViewBase*()> make;
        std::vector<std::string> calls;
    } cases[] = {
        {"a page with the view", [] { return new CIoViewTimeSale; }, {"time-sale", "view-type:33355,0"}},
        {"a page without one", [] { return new RecordingFenShi("active"); },
         {"time-sale", "detail:0," + U8(pMerch->GetCode())}},
    };
    for (const Case& c : cases) {
        CIoViewBase* pView = Activate(c.make());
        pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        Settle();
        EXPECT_TRUE(frame->RunShortcutActionByText(CHotKey(EHKTShortCut, L"01", L""))) << c.name;
        EXPECT_EQ(g_calls, c.calls) << c.name;
    }
}

struct ShortcutCase {
    const wchar_t* code;
    // The text after "post:" is the command id. A command posted to another window is written as
    // "post-elsewhere:" and so cannot pass for one sent to the frame.
    std::vector<std::string> calls;  // "post:<id>" for a command posted to the frame
};

TEST_F(RoutingFixture, TypedCodesRunTheirEntries)
{
    // The default block comes from the configuration, so the expectation for code 80 is worked out
    // at run time. If the id is the invalid one, no ranking may be asked for and the list stays
    // empty.
    const int iDefaultBlock = CBlockConfig::GetDefaultMarketlClassBlockPseudoId();
    std::vector<std::string> rankDefault;
    if (iDefaultBlock != CBlockInfo::GetInvalidId())
        rankDefault.push_back("rank:" + std::to_string(iDefaultBlock));
    const ShortcutCase cases[] = {
        {L"01", {"time-sale"}},
        {L"02", {"price-volume"}},
        {L"03", {"merch-page:0,000001,33351"}},
        {L"04", {"merch-page:1000,399001,33351"}},
        {L"05", {"next-chart:null"}},
        {L"06", {"page:ZiXuanGu"}},
        {L"07", {"zoom:null"}},
        {L"08", {"kline-run:-1"}},
        {L"10", {}},
        {L"11", {}},
        {L"12", {"post:46913"}},  // 交易设置
        {L"1", {"market:1,-1,1"}},
        {L"2", {"market:2,-1,1"}},
        {L"3", {"market:1001,-1,1"}},
        {L"4", {"market:1002,-1,1"}},
        {L"5", {"market:5,-1,1"}},
        {L"6", {"market:1006,-1,1"}},
        {L"7", {"config-block:2000,-1,1"}},
        {L"8", {"config-block:2007,-1,1"}},
        {L"9", {"market:1004,-1,1"}},
        {L"15", {"config-block:2010,-1,1"}},
        {L"17", {"notepad:0"}},
        {L"18", {"notepad:1"}},
        {L"36", {"post:46074"}},
        {L"60", {"config-block:2000,0,1"}},
        {L"61", {"market:1,0,1"}},
        {L"62", {"market:2,0,1"}},
        {L"63", {"market:1001,0,1"}},
        {L"64", {"market:1002,0,1"}},
        {L"65", {"market:5,0,1"}},
        {L"66", {"market:1006,0,1"}},
        {L"67", {"config-block:2000,0,1"}},
        {L"68", {"config-block:2007,0,1"}},
        {L"69", {"market:1004,0,1"}},
        {L"611", {"config-block:2010,0,1"}},
        {L"612", {"market:1008,0,1"}},
        {L"71", {"open:https://notice.example.com/list?bigmarketid=0"}},
        {L"72", {"open:https://notice.example.com/list?bigmarketid=1"}},
        {L"73", {"open:https://notice.example.com/list?bigmarketid=2"}},
        {L"74", {"open:https://news.example.com/now"}},
        {L"80", rankDefault},
        {L"81", {"rank:2003"}},
        {L"82", {"rank:2001"}},
        {L"83", {"rank:2004"}},
        {L"84", {"rank:2012"}},
        {L"85", {"rank:2018"}},
        {L"86", {"rank:2018"}},
        {L"88", {"rank:2007"}},
        {L"89", {"rank:2005"}},
        {L"811", {"rank:2010"}},
        {L"812", {"rank:2006"}},
    };
    // Ties this table to the real one: with an entry added or removed there, the test stops here
    // until the rows agree again.
    ASSERT_EQ(int(std::size(cases)), GetShortcutCount());
    for (const ShortcutCase& c : cases) {
        const CHotKey HotKey(EHKTShortCut, c.code, L"");
        // True means that the code has an entry, not that something happened: 10 and 11 return
        // true and record nothing. Only a code without an entry, such as 99 below, gives false.
        EXPECT_TRUE(frame->RunShortcutActionByText(HotKey)) << U8(c.code);
        // Posted commands are appended behind the direct calls, so one comparison covers both.
        for (const Posted& p : TakePosted())
            g_calls.push_back((p.hwnd == hFrame ? "post:" : "post-elsewhere:") + std::to_string(p.id));
        EXPECT_EQ(g_calls, c.calls) << U8(c.code);
        g_calls.clear();
    }
    EXPECT_FALSE(frame->RunShortcutActionByText(CHotKey(EHKTShortCut, L"99", L"")));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(RoutingFixture, HeavyHoldingFundsReachTheActiveView)
{
    CIoViewBase* pView = Activate(Make(Kind::Report));
    EXPECT_TRUE(frame->RunShortcutActionByText(CHotKey(EHKTShortCut, L"36", L"")));
    // The command travels twice: the shortcut posts 46074 to the frame, and the frame's handler
    // posts the same id to the active view. Pumping has to stop between the two, or the view would
    // take the message before it can be checked.
    platform::test::Pump(1);  // the frame's own 46074 runs
    std::vector<Posted> posted = TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].hwnd, pView->GetSafeHwnd());
    EXPECT_EQ(posted[0].id, 46074u);
}

TEST_F(RoutingFixture, FunctionKeysRunTheirEntries)
{
    struct Case {
        int key;
        bool found;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {VK_F1, true, {"time-sale"}},
        {VK_F2, true, {"price-volume"}},
        {VK_F3, true, {"merch-page:0,000001,33351"}},
        {VK_F4, true, {"merch-page:1000,399001,33351"}},
        {VK_F5, true, {"next-chart:null"}},
        {VK_F6, true, {"page:ZiXuanGu"}},
        {VK_F7, true, {"zoom:null"}},
        {VK_F8, true, {"kline-run:-1"}},
        {VK_F9, false, {}},
        {VK_F10, true, {}},
        {VK_F11, true, {}},
        {VK_F12, true, {"post:46913"}},  // 交易设置
        {'A', false, {}},
    };
    for (const Case& c : cases) {
        // F10 and F11 are found but do nothing, while F9 and 'A' are not found. The calls alone
        // would look the same for the four of them, so the result is compared as well.
        EXPECT_EQ(frame->RunShortcutAction(c.key), c.found) << c.key;
        for (const Posted& p : TakePosted())
            g_calls.push_back((p.hwnd == hFrame ? "post:" : "post-elsewhere:") + std::to_string(p.id));
        EXPECT_EQ(g_calls, c.calls) << c.key;
        g_calls.clear();
    }

    // Through the keyboard: the frame's key filter hands the key to the table.
    frame->SetForegroundWindow();
    // A simulated key press goes to the window with the focus. Without this the frame's key filter
    // would not see F3.
    frame->SetFocus();
    Settle();
    platform::test::KeyPress(VK_F3);
    platform::test::Pump();
    EXPECT_EQ(g_calls, std::vector<std::string>{"merch-page:0,000001,33351"});
}

TEST_F(RoutingFixture, OwnStockPageNeedsTheMainToolBar)
{
    EXPECT_TRUE(frame->OpenZiXuanGuPage());
    EXPECT_EQ(g_calls, std::vector<std::string>{"page:ZiXuanGu"});
    g_calls.clear();
    CNewTBWnd* pBar = frame->m_pNewWndTB;
    frame->m_pNewWndTB = nullptr;
    EXPECT_FALSE(frame->OpenZiXuanGuPage());
    // Code and key still count as handled although the page cannot be opened, so F6 gives true and
    // records nothing.
    EXPECT_TRUE(frame->RunShortcutAction(VK_F6));
    EXPECT_TRUE(g_calls.empty());
    // The frame gets its tool bar back before TearDown destroys it.
    frame->m_pNewWndTB = pBar;
}

TEST_F(RoutingFixture, NoticeAddressesOpenOnlyOnTheWeb)
{
    // An address that is not http(s) is refused; an empty one opens nothing.
    std::ofstream(home / "config" / "InfoAddress.ini")
        << "[info_address]\nbourse_notification_url=file:///etc/passwd\nnews_url=\n";
    // SetUp wrote https addresses and this test has overwritten the file since. Were the first
    // addresses still in use, these calls would record "open:" lines, so the empty list also shows
    // that the file is read again.
    frame->OpenBourseNotification(0);
    frame->OpenInstantNews();
    frame->OpenBourseNotification(3);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(RoutingFixture, HotKeyListHoldsTheShortcutsInTableOrder)
{
    CArray<CHotKey, const CHotKey&>& aHotKeys = frame->GetHotKeys();
    aHotKeys.RemoveAll();
    // An entry of another type, placed in an emptied list. It must not survive the rebuild, and it
    // would also shift the shortcuts from the front if it stayed.
    aHotKeys.Add(CHotKey(EHKTBlockName, L"旧的", L"旧的"));
    INT_PTR iSize = -1;
    for (int round = 0; round < 2; ++round) {  // rebuilding does not duplicate
        frame->BuildHotKeyList();
        // More entries than the shortcut table has, so the list takes in other sources too. The
        // shortcuts come first, which is what lets the loop below use one index for both.
        ASSERT_GT(aHotKeys.GetSize(), GetShortcutCount());
        if (round == 1) {
            EXPECT_EQ(aHotKeys.GetSize(), iSize);
        }
        iSize = aHotKeys.GetSize();
        for (int i = 0; i < GetShortcutCount(); ++i) {
            const CHotKey& k = aHotKeys[i];
            EXPECT_EQ(k.m_eHotKeyType, EHKTShortCut);
            EXPECT_EQ(k.m_StrKey, GetShortcutItem(i)->text);
            EXPECT_EQ(k.m_StrName, GetShortcutItem(i)->caption);
        }
        // The table is built afresh from its sources: an entry of none of them is gone.
        for (INT_PTR i = 0; i < aHotKeys.GetSize(); ++i) {
            EXPECT_NE(aHotKeys[i].m_StrKey, CString(L"旧的"));
        }
    }
    // A hot key of the list runs its entry.
    EXPECT_TRUE(frame->RunShortcutActionByText(aHotKeys[25]));  // "61"
    // Index 25 is "61" because the list keeps the table's order: 0 to 7 are 01 to 08, 8 to 10 are
    // 10 to 12, 11 to 19 are 1 to 9, 20 to 23 are 15, 17, 18 and 36, and 24 is 60.
    EXPECT_EQ(g_calls, std::vector<std::string>{"market:1,0,1"});
}

} // namespace
