// The ranking board in the program's frame, as the user drives it: its tabs ("综合排名" opens
// its page, "更多" offers the A-share boards), the context menu and its "排行表" submenu, the
// ranked column's header, a column width the lists do not cover yet, double clicks, the
// selection handed to the page's chart, the export and the arrow keys; and its pictures.
#include "rank_board_support.h"
#include "../picture_checks.h"

#include "app/PlexarView.h"
#include "app/session_support.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/dlg_support.h"
#include "export/export_test_support.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/trend/IoViewTrend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace platform::ui {
using MenuTrackHook = std::function<UINT(HMENU menu, HWND owner)>;
// Declared here by hand, so the signature must match the definition exactly or the tests do not
// link. The hook's return value stands for the command picked in the menu, with 0 for a menu that
// was dismissed.
void SetMenuTrackHook(MenuTrackHook hook);
}  // namespace platform::ui

using namespace ranktest;

namespace {

// RestartSelf does nothing here, so a restart asked for by the program's code does not take the
// test process with it.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// The program's frame; the pages and charts the board opens are only recorded.
class BoardFrame : public CMainFrame {
public:
    // One string per call, in call order, with the kind as prefix ("chart:", "page:", "merch:").
    // Tests clear it before a step so that what they find belongs to that step.
    std::vector<std::wstring> calls;
    // Recorded as chart:command:market:code:flag. The base class is not called, so no chart opens,
    // and true reports success to the board.
    bool ShowMerchChart(int iCommand, const CString& StrCode, int iMarketId, int iFlag) override
    {
        calls.push_back(L"chart:" + std::to_wstring(iCommand) + L":" + std::to_wstring(iMarketId) + L":" + W(StrCode) +
                        L":" + std::to_wstring(iFlag));
        return true;
    }
    bool OpenCfmByName(const CString& StrName) override
    {
        calls.push_back(L"page:" + W(StrName));
        return true;
    }
    // Unlike the two overrides above, this one passes the call on, so the frame's own handling of
    // the selection still runs. A null merch is passed on too but leaves no record.
    void OnViewMerchChanged(CIoViewBase* pView, CMerch* pMerch, CIoViewBase* pExcept) override
    {
        if (pMerch)
            calls.push_back(L"merch:" + std::to_wstring(pMerch->GetMarketId()) + L":" + W(pMerch->GetCode()));
        CMainFrame::OnViewMerchChanged(pView, pMerch, pExcept);
    }
    bool Called(const std::wstring& prefix) const
    {
        // rfind with position 0 can match at the start of the string alone, which makes it a
        // prefix test.
        return std::any_of(calls.begin(), calls.end(), [&](const std::wstring& c) { return c.rfind(prefix, 0) == 0; });
    }
};

// A menu as tracked: its items (text, id, tick), sub-menus flattened with "popup/".
struct MenuItem {
    // For a submenu the id stays 0 and the tick false; its entries follow it as items of their
    // own.
    std::wstring text;
    UINT id = 0;
    bool popup = false;
    bool checked = false;
};

// Walks the menu depth first and appends to out, so a submenu comes right before its entries. An
// entry's text carries the path to it, as in "排行表/涨跌幅股票". An item without menu data contributes
// just its prefix.
void Flatten(CNewMenu& menu, const std::wstring& prefix, std::vector<MenuItem>& out)
{
    for (int i = 0; i < int(menu.GetMenuItemCount()); ++i) {
        CNewMenuItemData* data = menu.FindMenuItem(UINT(i), MF_BYPOSITION);
        const std::wstring text = prefix + (data ? W(data->m_szMenuText) : std::wstring());
        if (CNewMenu* sub = menu.GetSubMenu(i)) {
            out.push_back({text, 0, true, false});
            Flatten(*sub, text + L"/", out);
        } else {
            out.push_back({text, menu.GetMenuItemID(i), false, (menu.GetMenuState(UINT(i), MF_BYPOSITION) & MF_CHECKED) != 0});
        }
    }
}

// Copies everything out while the menu exists, so the result can be read after it is closed. A
// handle that MFC does not map to a CNewMenu fails the cast and gives an empty list.
std::vector<MenuItem> ItemsOf(HMENU h)
{
    std::vector<MenuItem> items;
    if (auto* menu = dynamic_cast<CNewMenu*>(CMenu::FromHandle(h)))
        Flatten(*menu, L"", items);
    return items;
}

// Builds the frame, a page with the board and a chart, and an offline session for each test. A
// failed ASSERT in SetUp skips the test body but not TearDown, which is why the pointers start as
// null.
class RankBoardUi : public ::testing::Test {
protected:
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    BoardFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    CIoViewSort20* view = nullptr;
    std::filesystem::path home;

    void SetUp() override
    {
        // The test home has to be in place before the frame opens, so that paths taken from
        // CPathFactory during start-up already lead there.
        home = apptest::MakeTestHome("rankboard");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"rankuser", center, frame, hFrame, page, host));
        CIoViewManager& manager = host->GetIoViewManager();
        // The view gets its center manager before it joins the page. The manager takes the pointer
        // from here; the fixture does not delete it.
        view = new CIoViewSort20;
        view->SetCenterManager(center);
        ASSERT_TRUE(manager.AddIoView(view));
        // The page's chart, which the selected row goes to.
        auto* trend = new CIoViewTrend;
        trend->SetCenterManager(center);
        ASSERT_TRUE(manager.AddIoView(trend));
        manager.SetCurTab(0);
        manager.ShowCurTabIoView();
        pt::Pump();
        view->DoInitNoXml();
        ASSERT_TRUE(Settle([&] { return Filled(); }));
        // Start-up also reports a selected row to the frame. Clearing after the board is filled
        // keeps those records out of the tests.
        frame->calls.clear();
    }

    // The hook goes first: it holds references to locals of the test body, which are gone by now.
    // The frame is destroyed before the session it works with is ended.
    void TearDown() override
    {
        platform::ui::SetMenuTrackHook(nullptr);
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    // Gives the condition up to 200 rounds and returns false instead of failing, so callers wrap
    // it in ASSERT_TRUE. Each round waits for the worker first and pumps after it, so messages the
    // worker has posted are handled before done() is asked.
    bool Settle(const std::function<bool()>& done)
    {
        for (int i = 0; i < 200; ++i) {
            center->WaitWorkerIdle(1000);
            pt::Pump();
            if (done())
                return true;
        }
        return false;
    }
    // The grid has one header row more than there are entries. The count must be above zero, or an
    // empty board with its header would pass as filled.
    bool Filled() { return view->GetListedCount() > 0 && view->GetGrid().GetRowCount() == 1 + view->GetListedCount(); }
    // SendMessage returns after the command has been handled, so its effect can be checked on the
    // next line.
    void Command(UINT nID) { view->SendMessage(WM_COMMAND, nID, 0); }
    // Finds the tab by its value, since position and board differ: board 1 sits at index 2 and 26
    // at index 12. Gives -1 when no tab has the value.
    int TabOf(int iBoard)
    {
        for (int i = 0; i < view->GetTabs().GetCount(); ++i)
            if (view->GetTabs().GetTabsValue(i) == CString(std::to_wstring(iBoard).c_str()))
                return i;
        return -1;
    }
    // No current tab is reported as -99, because -1 is the real value of the first tab.
    int CurrentTabBoard()
    {
        CGuiTabWnd& tabs = view->GetTabs();
        return tabs.GetCurtab() < 0 ? -99 : _wtoi(tabs.GetTabsValue(tabs.GetCurtab()));
    }
    // In the grid's own coordinates, as the click helpers get them together with the grid's
    // window. Row 0 is the header, so the first entry is row 1.
    CPoint CellCentre(int iRow, int iCol)
    {
        CRect rc;
        view->GetGrid().GetCellRect(iRow, iCol, &rc);
        return rc.CenterPoint();
    }
};

}  // namespace

TEST_F(RankBoardUi, TheTabsOfTheBoards)
{
    // Names and values below are parallel lists by tab position. The A-share boards 23 to 25 have
    // no tab of their own and are reached through the last one, value 26.
    CGuiTabWnd& tabs = view->GetTabs();
    const wchar_t* names[] = {L"综合排名",   L"涨跌幅股票", L"涨跌幅认股证", L"溢价认股证", L"杠杆比率认股证", L"成交量股票",
                              L"成交量认股证", L"成交额股票", L"成交额认股证", L"涨跌幅牛熊证", L"成交量牛熊证",   L"成交额牛熊证",
                              L"更多"};
    const int values[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 26};
    ASSERT_EQ(tabs.GetCount(), 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(W(tabs.GetTabsTitle(i)), names[i]) << i;
        EXPECT_EQ(_wtoi(tabs.GetTabsValue(i)), values[i]) << i;
    }
    EXPECT_EQ(CurrentTabBoard(), 0);

    // "综合排名" opens its page; the board and the strip stay.
    EXPECT_EQ(view->OnLButtonDown2(CPoint(), 0), 1u);
    // Comparing the whole list shows that one page was opened and that nothing else, such as a
    // selected row, went to the frame.
    EXPECT_EQ(frame->calls, std::vector<std::wstring>{L"page:HongKongHot"});
    EXPECT_EQ(view->GetSortType(), 0);
    // The valid indexes are 0 to 12, so 13 and -1 are the nearest ones outside on either side.
    EXPECT_EQ(view->OnLButtonDown2(CPoint(), 13), 0u);  // past the tabs
    EXPECT_EQ(view->OnLButtonDown2(CPoint(), -1), 0u);

    // The board shown asks nothing again; a click on another tab switches and, once the new
    // board is in, hands its first row to the page's chart.
    const int iSent = view->GetReportRequestCount();
    EXPECT_EQ(view->OnLButtonDown2(CPoint(), TabOf(0)), 0u);
    EXPECT_EQ(view->GetReportRequestCount(), iSent);
    CRect rc;
    // The click below goes through the window, so the tab needs a visible rectangle; the calls
    // above passed an index straight to the handler.
    ASSERT_TRUE(tabs.GetTabRect(TabOf(1), rc)) << "the second board's tab shows in a narrow page";
    frame->calls.clear();
    pt::Click(tabs.m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
    pt::Pump();
    EXPECT_EQ(view->GetSortType(), 1);
    EXPECT_GT(view->GetReportRequestCount(), iSent);
    EXPECT_EQ(CurrentTabBoard(), 1);
    // The first row is handed on when the answer arrives, not at the click, hence the wait.
    ASSERT_TRUE(Settle([&] { return frame->Called(L"merch:"); }));
    EXPECT_EQ(frame->calls.back(), L"merch:2003:" + W(view->GetRowMerch(1)->GetCode()));
}

TEST_F(RankBoardUi, MoreOffersTheAShareBoards)
{
    // Both variables are captured by reference: the hook refills shown at every menu, and changing
    // answer later changes what the next menu returns.
    std::vector<MenuItem> shown;
    UINT answer = 24;
    platform::ui::SetMenuTrackHook([&](HMENU h, HWND) {
        shown = ItemsOf(h);
        return answer;
    });
    // Looked up by value and then required to be the last tab, so the index is right even if tabs
    // are added before it.
    const int iMore = TabOf(26);
    ASSERT_EQ(iMore, view->GetTabs().GetCount() - 1);
    EXPECT_EQ(view->OnLButtonDown2(CPoint(), iMore), 0u);
    ASSERT_EQ(shown.size(), 3u);
    const wchar_t* names[] = {L"沪深股票涨跌幅", L"沪深股票成交量", L"沪深股票成交额"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].text, names[i]);
        // The entry's id is the board number itself, 23 to 25, so the answer 24 selects board 24
        // with no table between.
        EXPECT_EQ(shown[i].id, UINT(23 + i));
        EXPECT_FALSE(shown[i].checked) << "no A-share board shown yet";
    }
    EXPECT_EQ(view->GetSortType(), 24);
    EXPECT_EQ(view->GetMultiMarketRequest().m_eMerchReportField, EMRFVolumeTotal);
    // Shown again, the board carries the tick; dismissed, nothing changes, the strip neither.
    answer = 0;
    const int iSent = view->GetReportRequestCount();
    // The direct handler call below does not move the strip as a click would, so the tab is made
    // current by hand first.
    view->GetTabs().SetCurtab(iMore, FALSE);
    EXPECT_EQ(view->OnLButtonDown2(CPoint(), iMore), 1u);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[1].checked);
    EXPECT_FALSE(shown[0].checked);
    EXPECT_EQ(view->GetSortType(), 24);
    EXPECT_EQ(view->GetReportRequestCount(), iSent);
    // The rows of board 0 come from market 2002 and may still be listed after the switch. Waiting
    // for another market makes sure the new answer is being read.
    ASSERT_TRUE(Settle([&] { return Filled() && view->GetRowMerch(1)->GetMarketId() != 2002; }));
    const int market = view->GetRowMerch(1)->GetMarketId();
    // These are the four markets of the list that the request for several markets carries.
    EXPECT_TRUE(market == 1 || market == 1001 || market == 1004 || market == 1008) << market;
}

TEST_F(RankBoardUi, TheBoardSubmenuOpensEachEntrysOwnBoard)
{
    // The hook returns 0, so the menu is recorded and dismissed without running a command.
    std::vector<MenuItem> tracked;
    HWND owner = nullptr;
    platform::ui::SetMenuTrackHook([&](HMENU h, HWND hOwner) {
        tracked = ItemsOf(h);
        owner = hOwner;
        return UINT(0);
    });
    // The right button on the grid shows the menu for the frame.
    const CPoint pt = CellCentre(2, 5);
    pt::Click(view->GetGrid().m_hWnd, pt.x, pt.y, 1);
    pt::Pump();
    // The menu's commands go to its owner window, so the owner must be the frame and not the grid
    // that was clicked.
    EXPECT_EQ(owner, hFrame);
    const std::vector<std::wstring> wanted = {L"加入到自选\tAlt+Z", L"加入自选板块\tCtrl+Z", L"从板块删除\tAlt+D", L"打开",
                                              L"设置条件预警", L"导出数据", L"寻找", L"排行表", L"标记当前商品"};
    // Checks presence, not order or completeness. The shortcut after the tab character is part of
    // the item's text.
    for (const std::wstring& w : wanted)
        EXPECT_TRUE(std::any_of(tracked.begin(), tracked.end(), [&](const MenuItem& m) { return m.text == w; })) << w;

    struct Entry {
        const wchar_t* text;
        int board;
    };
    const Entry entries[] = {{L"综合排名", -1},     {L"涨跌幅股票", 0},     {L"涨跌幅认股证", 1},  {L"溢价认股证", 2},
                             {L"杠杆比率认股证", 3}, {L"成交量股票", 4},     {L"成交量认股证", 5},  {L"成交额股票", 6},
                             {L"成交额认股证", 7},   {L"涨跌幅牛熊证", 8},   {L"成交量牛熊证", 9},  {L"成交额牛熊证", 10},
                             {L"沪深股票涨跌幅", 23}, {L"沪深股票成交量", 24}, {L"沪深股票成交额", 25}};
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        // Built anew in every round, because the tick depends on the board shown at that moment.
        CNewMenu menu;
        ASSERT_TRUE(view->BuildContextMenu(menu));
        std::vector<MenuItem> items;
        Flatten(menu, L"", items);
        // Destroyed before the checks; the texts were copied by Flatten, so a failing ASSERT
        // leaves no menu behind.
        menu.DestroyMenu();
        std::vector<MenuItem> boards;
        // The slash in the prefix keeps the submenu's own item out and lets its entries in.
        for (const MenuItem& m : items)
            if (!m.popup && m.text.rfind(L"排行表/", 0) == 0)
                boards.push_back(m);
        ASSERT_EQ(boards.size(), 15u);
        // Read before the command, since the ticks belong to the board the previous round opened.
        // In round 2 that is board 0, so entry 1 carries the tick.
        const int shownBoard = view->GetSortType();
        for (int k = 0; k < 15; ++k) {
            EXPECT_EQ(boards[size_t(k)].text, std::wstring(L"排行表/") + entries[k].text);
            // Ids run from 63047 to 63061 in the order of the table, so 63059 (k = 12) opens board
            // 23. The id follows the position, not the board number.
            EXPECT_EQ(boards[size_t(k)].id, UINT(63047 + k));
            EXPECT_EQ(boards[size_t(k)].checked, entries[k].board == shownBoard) << k;
        }
        frame->calls.clear();
        Command(63047 + i);
        if (entries[i].board < 0) {
            EXPECT_EQ(frame->calls, std::vector<std::wstring>{L"page:HongKongHot"});
            EXPECT_EQ(view->GetSortType(), shownBoard);
        } else {
            EXPECT_EQ(view->GetSortType(), entries[i].board);
            // Boards 23 to 25 show under the tab "更多", whose value is 26.
            EXPECT_EQ(CurrentTabBoard(), entries[i].board >= 23 ? 26 : entries[i].board);
        }
    }
    // Ids past the table open nothing; the selection board has no submenu.
    Command(63062);
    // 63062 is the first id after the table; board 25 is still there from the last round.
    EXPECT_EQ(view->GetSortType(), 25);
    view->SetSortType(22);
    CNewMenu menu;
    ASSERT_TRUE(view->BuildContextMenu(menu));
    std::vector<MenuItem> items;
    Flatten(menu, L"", items);
    menu.DestroyMenu();
    EXPECT_FALSE(std::any_of(items.begin(), items.end(), [](const MenuItem& m) { return m.text.rfind(L"排行表", 0) == 0; }));
}

TEST_F(RankBoardUi, TheRankedColumnsHeaderReversesTheOrder)
{
    const int iSent = view->GetReportRequestCount();
    ASSERT_TRUE(view->GetReportRequest().m_bDescSort);
    // Row 0 is the header and column 4 the fifth place, where the ranked column stands.
    const CPoint pt = CellCentre(0, 4);
    pt::Click(view->GetGrid().m_hWnd, pt.x, pt.y);
    pt::Pump();
    // (The frame may ask its views anew meanwhile: the requests are counted from below.)
    EXPECT_FALSE(view->GetReportRequest().m_bDescSort);
    // Both requests are turned round, although board 0 sends the one for a single market; the two
    // flags must not drift apart.
    EXPECT_FALSE(view->GetMultiMarketRequest().m_bDescSort);
    EXPECT_GT(view->GetReportRequestCount(), iSent);
    // The fallers come first once the answer is in.
    ASSERT_TRUE(Settle([&] { return Filled() && view->GetGrid().GetSortAscending(); }));
    // Another header does nothing; the refresh keeps the order.
    const int iBefore = view->GetReportRequestCount();
    // Column 3 stands just before the ranked one, so an index that is off by one would be noticed
    // here.
    CCellID other(0, 3);
    view->OnFixedRowClickCB(other);
    // Exact equality works here because the handler is called directly and no messages are pumped,
    // so the frame cannot ask in between.
    EXPECT_EQ(view->GetReportRequestCount(), iBefore);
    EXPECT_FALSE(view->GetReportRequest().m_bDescSort);
    // Makes the view's timers due at once instead of waiting for the refresh. The request it sends
    // must keep the ascending order the user chose.
    pt::MakeTimersDue(view->m_hWnd);
    pt::Pump();
    EXPECT_GT(view->GetReportRequestCount(), iBefore);
    EXPECT_FALSE(view->GetReportRequest().m_bDescSort);
    CCellID ranked(0, 4);
    // The first call turns the order back to descending, the second to ascending again. That
    // leaves the view reversed, so the check on board 6 proves a reset and not a leftover.
    view->OnFixedRowClickCB(ranked);
    EXPECT_TRUE(view->GetReportRequest().m_bDescSort);
    view->OnFixedRowClickCB(ranked);
    // Another board starts in its own order.
    view->SetSortType(6);
    EXPECT_TRUE(view->GetReportRequest().m_bDescSort);
}

TEST_F(RankBoardUi, AWidthNoticePastTheListsGrowsThem)
{
    // This board has an extra column that the flag list, sized by the base list, has no entry for.
    view->SetSortType(17);  // 17 columns, 16 flags
    ASSERT_EQ(view->GetGrid().GetColumnCount(), 17);
    ASSERT_EQ(view->GetColumnFlags().GetSize(), 16);
    // Sends the view the same notification a grid sends its parent when a column is resized.
    // SendMessage makes it synchronous, and the structure on the stack lives until it is handled.
    auto Notice = [&](int iCol, int iWidth) {
        NM_GRIDVIEW nm{};
        nm.hdr.hwndFrom = view->GetGrid().m_hWnd;
        nm.hdr.idFrom = CIoViewSort20::kIdGrid;
        nm.hdr.code = UINT(GVN_COLUMNWIDTHCHANGED);
        nm.iRow = 0;
        nm.iColumn = iCol;
        nm.iValue = iWidth;
        view->SendMessage(WM_NOTIFY, CIoViewSort20::kIdGrid, reinterpret_cast<LPARAM>(&nm));
    };
    // Index 16 is the 17th column and the first one past the 16 flags.
    Notice(16, 77);
    ASSERT_EQ(view->GetColumnFlags().GetSize(), 17);
    ASSERT_GE(view->GetColumnWidths().GetSize(), 17);
    // A flag of 1 marks a width set by the user; the neighbour at 15 stays 0, so growing the list
    // marks nothing else.
    EXPECT_EQ(view->GetColumnFlags()[16], 1);
    EXPECT_EQ(view->GetColumnWidths()[16], 77);
    EXPECT_EQ(view->GetColumnFlags()[15], 0);
    Notice(40, 50);  // no such column
    // Growing to fit any index received would have given 41 entries here; the column count is the
    // limit.
    EXPECT_EQ(view->GetColumnFlags().GetSize(), 17);
    // The width the user gave survives the next answer's sizing and is written back.
    view->OnSortReportUpdate(view->GetCommReqId(), 1, CMerchPtrArray());
    // The empty answer carries the current request id and runs the sizing again, which must leave
    // a flagged column alone.
    EXPECT_EQ(view->GetGrid().GetColumnWidth(16), 77);
    // The text looked for ends in a quotation mark, so it matches a 1 that closes a list, which is
    // where the grown flag stands.
    EXPECT_NE(W(view->ToXml()).find(L",1,\""), std::wstring::npos);
}

TEST_F(RankBoardUi, DoubleClickOpensTheChartAndSelectionLinks)
{
    // Taken before the click, so the selection is compared with the entry that stood in row 3 at
    // that time.
    CMerch* third = view->GetRowMerch(3);
    CPoint pt = CellCentre(3, 6);
    pt::Click(view->GetGrid().m_hWnd, pt.x, pt.y);
    pt::Pump();
    EXPECT_EQ(view->GetMerchXml(), third);
    ASSERT_FALSE(frame->calls.empty());
    EXPECT_EQ(frame->calls.back(), L"merch:" + std::to_wstring(third->GetMarketId()) + L":" + W(third->GetCode()));
    frame->calls.clear();
    pt::DoubleClick(view->GetGrid().m_hWnd, pt.x, pt.y);
    pt::Pump();
    // Counted rather than just found: a double click also contains single clicks, and the chart
    // must still open once.
    EXPECT_TRUE(std::count(frame->calls.begin(), frame->calls.end(),
                           L"chart:33351:" + std::to_wstring(third->GetMarketId()) + L":" + W(third->GetCode()) + L":1") == 1);
    frame->calls.clear();
    pt = CellCentre(0, 6);
    pt::DoubleClick(view->GetGrid().m_hWnd, pt.x, pt.y);
    pt::Pump();
    EXPECT_FALSE(frame->Called(L"chart:")) << "the header opens nothing";
    // Shown in its layout, the board hands on its selected row; hidden, nothing.
    frame->calls.clear();
    // The return value tells whether a row was handed on, 1 for a visible board and 0 for a hidden
    // one.
    EXPECT_EQ(view->OnContainer_ShowLayout(TRUE), 1);
    EXPECT_TRUE(frame->Called(L"merch:"));
    view->ShowWindow(SW_HIDE);
    frame->calls.clear();
    EXPECT_EQ(view->OnContainer_ShowLayout(TRUE), 0);
    EXPECT_TRUE(frame->calls.empty());
}

TEST_F(RankBoardUi, ExportTitlesAndTheMenuState)
{
    const std::filesystem::path dir = exporttest::TestFolder("rank-export");
    struct Case {
        int board;
        const wchar_t* title;
    };
    for (const Case& c : {Case{0, L"热门排行"}, Case{22, L"精选股票"}}) {
        SCOPED_TRACE(c.board);
        view->SetSortType(c.board);
        EXPECT_EQ(W(view->GetExportTitle()), c.title);
        // Both helpers live for one round, so each board starts with no proposed names and no
        // recorded boxes.
        exporttest::SaveAnswer save;
        wsptest::BoxRecorder boxes;
        const std::filesystem::path file = dir / ("board" + std::to_string(c.board) + ".csv");
        save.path = exporttest::WidePath(file);
        Command(33478);
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(save.proposed.size(), 1u);
        EXPECT_EQ(save.proposed[0].rfind(c.title, 0), 0u);
        const std::string bytes = exporttest::CsvAsUtf8(exporttest::ReadBytes(file));
        // The helper turns the file into UTF-8, where the byte-order mark U+FEFF becomes EF BB BF.
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-16LE with its byte-order mark";
        EXPECT_NE(bytes.find("\"\t代码\t\""), std::string::npos) << "the header row, the code column named";
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, L"导出数据成功.");
    }
    // Catches Enable() without a real menu. The start value -1 separates "not called" from
    // "disabled", which would be 0.
    struct Probe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
    } probe;
    probe.m_nID = 33478;
    view->OnUpdateIoViewMenu(&probe);
    EXPECT_EQ(probe.enabled, 1);
}

TEST_F(RankBoardUi, ArrowKeysScrollTheColumns)
{
    // The parent is narrowed before the view, so the board has both its own size and a page that
    // agree on 420 pixels.
    view->GetParent()->SetWindowPos(nullptr, 0, 0, 420, 400, SWP_NOMOVE | SWP_NOZORDER);
    view->MoveWindow(0, 0, 420, 400);
    pt::Pump();
    CXScrollBar& bar = view->GetHorzScrollBar();
    // With a limit of 0 there would be nothing to scroll and the key checks below would say
    // nothing.
    ASSERT_GT(bar.GetScrollLimit(), 0) << "the columns overflow a narrow board";
    MSG msg{};
    msg.hwnd = view->GetGrid().m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RIGHT;
    // TRUE means the view has consumed the key, so it is not dispatched to the grid as well. One
    // press moves the bar by one position.
    EXPECT_TRUE(view->PreTranslateMessage(&msg));
    EXPECT_EQ(bar.GetScrollPos(), 1);
    msg.message = WM_KEYUP;
    view->PreTranslateMessage(&msg);
    EXPECT_EQ(bar.GetScrollPos(), 1) << "only the key press scrolls";
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_LEFT;
    EXPECT_TRUE(view->PreTranslateMessage(&msg));
    EXPECT_EQ(bar.GetScrollPos(), 0);
}

// ---- pictures -------------------------------------------------------------------------------------

using RankBoardPictures = BoardTest<>;

TEST_F(RankBoardPictures, BoardsInBothSkins)
{
    Start("rank-pictures", 1280, 560);
    // The skin is shared by the whole process, so it is put back at the end for the tests that run
    // afterwards.
    const int savedSkin = CSkinManager::GetSkinType();
    struct Case {
        int board;
        const char* name;
    };
    for (const Case& c : {Case{0, "rank_board_hk_stocks"}, Case{2, "rank_board_hk_premium"}, Case{24, "rank_board_ashares"}}) {
        SCOPED_TRACE(c.name);
        view.SelectSortType(c.board);
        // -1 stands for the A-share boards, which have no single market to compare with.
        const int market = c.board == 0 ? 2002 : c.board == 2 ? 2003 : -1;
        ASSERT_TRUE(Settle([&] {
            if (!Filled())
                return false;
            CMerch* m = view.GetRowMerch(1);
            // Rejects rows left from the board before. For a known market the id must match; for
            // the A-shares it must be below 2000, which shuts out 2002 and 2003.
            if (market > 0 ? m->GetMarketId() != market : m->GetMarketId() >= 2000)
                return false;
            // Entries can be listed before their quotes are in, so the picture waits until column
            // 6 has text in every row, and for board 2 column 49 too.
            for (int r = 1; r <= view.GetListedCount(); ++r)
                if (Text(r, 6).IsEmpty() || (c.board == 2 && Text(r, 49).IsEmpty()))
                    return false;
            return true;
        }));
        for (int skin : {0, 1}) {
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            // The board stands outside the program's frame here, so it is told of the new colours
            // and skin directly.
            view.SkinNotifyUpdate(ESFUColor);
            view.SkinNotifyUpdate(ESFUSkin);
            pt::AdvanceClock(1500);  // past a price's flash
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(std::string(c.name) + (skin ? "_white.png" : "_black.png"))));
            EXPECT_TRUE(picture::GridTextsDrawn(view.GetGrid()));
        }
    }
    CSkinManager::Ins()->ChangeSkinType(savedSkin, CString(), false);
}

// The context menu with its "排行表" submenu opened by the keyboard, as the user sees them.
TEST_F(RankBoardUi, ContextMenuPicturesInBothSkins)
{
    // An open menu runs its own message loop and ShowContextMenu() does not return until it
    // closes. Timer messages are still dispatched in that loop, so this window's timer is what can
    // act on the menu meanwhile.
    struct TickWnd : CWnd {
        std::function<void()> onTick;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_TIMER && wParam == 77 && onTick) {
                onTick();
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } tick;
    ASSERT_TRUE(tick.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // The keys down to "排行表": one per item that takes the selection before it, and one more.
    CNewMenu probe;
    ASSERT_TRUE(view->BuildContextMenu(probe));
    // Starts at 1 because the first key down selects the first item. Separators are skipped by the
    // keyboard and so not counted: with three items and a separator before "排行表", four presses
    // reach it.
    int downs = 1;
    for (int i = 0; i < int(probe.GetMenuItemCount()); ++i) {
        CNewMenuItemData* data = probe.FindMenuItem(UINT(i), MF_BYPOSITION);
        if (data && W(data->m_szMenuText) == L"排行表")
            break;
        if (data && !data->m_bSeparator)
            ++downs;
    }
    probe.DestroyMenu();
    const int savedSkin = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, L"", false);
        CNewMenu::ResetMenuColors();
        int phase = 0, waits = 0, rendered = 0;
        // Runs once per tick while the menu is open. The first tick that finds the menu sends the
        // keys, later ones give the submenu time to open, and the last takes the pictures and
        // closes the menu.
        tick.onTick = [&] {
            // #32768 is the window class Windows uses for menus.
            HWND first = ::FindWindowW(L"#32768", nullptr);
            if (!first) {
                // The way out if no menu window appears: after 50 ticks of 40 ms, about two
                // seconds, the timer stops and EndMenu lets the test go on to fail at the count of
                // pictures.
                if (++waits > 50) {
                    tick.KillTimer(77);
                    ::EndMenu();
                }
                return;
            }
            if (phase == 0) {
                for (int i = 0; i < downs; ++i)
                    pt::KeyPress(VK_DOWN);
                pt::KeyPress(VK_RIGHT);
            }
            // phase counts the ticks with a menu present, so three return here and the fourth
            // takes the pictures, about 120 ms after the keys were sent.
            if (++phase < 4)
                return;
            // The submenu opens right of the menu.
            HWND popups[2] = {};
            // Passing the last window found makes FindWindowExW continue behind it, which yields
            // the menu windows one by one in stacking order.
            HWND h = nullptr;
            for (int k = 0; k < 2 && (h = ::FindWindowExW(nullptr, h, L"#32768", nullptr)); ++k)
                popups[k] = h;
            CRect a, b;
            // Stacking order does not say which is the submenu, so the two are sorted by their
            // left edge to match the file names below.
            if (popups[1] && ::GetWindowRect(popups[0], &a) && ::GetWindowRect(popups[1], &b) && a.left > b.left)
                std::swap(popups[0], popups[1]);
            const char* names[] = {"rank_board_menu", "rank_board_menu_boards"};
            // A picture counts when it was written and the menu was also drawn across its window,
            // so a blank image does not add to rendered.
            for (int k = 0; k < 2; ++k)
                if (popups[k])
                    rendered += pt::RenderToPng(popups[k], pt::OutputPath(std::string(names[k]) + (skin ? "_white.png" : "_black.png"))) &&
                                        picture::DrawnAcross(popups[k])
                                    ? 1
                                    : 0;
            // The timer stops before the menu closes, so no further tick can take the pictures
            // twice.
            tick.KillTimer(77);
            ::EndMenu();
        };
        // Set before the menu opens, since nothing after ShowContextMenu() runs until the menu is
        // closed.
        tick.SetTimer(77, 40, nullptr);
        ::SetCursorPos(300, 200);
        view->ShowContextMenu();
        // Stops the timer also when the menu did not open at all. onTick refers to variables of
        // this round, so it must not fire after it.
        tick.KillTimer(77);
        pt::Pump();
        EXPECT_EQ(rendered, 2) << "the menu and its submenu";
    }
    CSkinManager::Ins()->ChangeSkinType(savedSkin, L"", false);
    CNewMenu::ResetMenuColors();
    tick.DestroyWindow();
}
