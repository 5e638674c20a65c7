// The quote list's pages over a 1 000-item market: rows of a page, turning, locating,
// neighbours, scrolling, automatic page turning, and the list rendered in both skins.
#include "ioview/report/IoViewReport.h"
#include "dialog/blocks/MarkManager.h"

#include "centerhub/ReportScheme.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace pt = platform::test;

namespace {

// A list whose automatic-paging question is answered yes and whose timer tick is driven
// by the test.
class PagedReport : public CIoViewReport {
public:
    // Answers without opening a box, which would stop the test until somebody clicked it.
    int AskStartAutoPage() override { return IDYES; }
    void Tick() { OnAutoPageTick(); }
    // The grid can be asked for a column beyond the known heads; -1 is no column type, so such a
    // column matches nothing.
    int HeadType(int iCol) const { return iCol < m_aHeads.GetSize() ? int(m_aHeads[iCol].m_eReportHeader) : -1; }
    // Lets a test choose between a connected service and none; lists start offline.
    bool IsOnlineAndConnected() const override { return online; }
    // Sets the flag alone and requests nothing, so a test can see what the next page turn does by
    // itself.
    void SetServerSort(bool on) { m_bServerSort = on; }
    bool online = false;
};

// Three markets of 1000, 5 and 25 items cover a list of many pages, one that fits on a page and
// one whose last page is short. The window height is worked out so that ten data rows fit, and the
// page numbers expected below all rest on that.
class ReportPages : public ::testing::Test {
protected:
    static constexpr int kRows = 10;  // data rows the grid shows

    void SetUp() override
    {
        CBreed* breed = manager.AddBreed(0, L"上海");
        market = MakeMarket(*breed, 1000, 1000);
        small = MakeMarket(*breed, 1001, 5);
        mid = MakeMarket(*breed, 1002, 25);
        // Grid height: the header, ten rows and the horizontal bar below.
        const int height = CIoViewReport::kHeaderHeight + kRows * CIoViewReport::kRowHeight + CIoViewReport::kScrollBarSize;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 640, height, nullptr, nullptr));
        ASSERT_TRUE(report.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, height), &parent, 1));
        pt::Pump();
        // Stops here when the layout gives another number of rows, since the tests would then fail
        // with misleading page numbers.
        ASSERT_EQ(report.GetPageSize(), kRows);
    }

    void TearDown() override
    {
        report.DestroyWindow();
        parent.DestroyWindow();
    }

    // The item at position i has code 600000 + i, which ties positions to texts. Codes start again
    // in each market, so the same code exists in all three and the tests compare pointers, not
    // codes.
    CMarket* MakeMarket(CBreed& breed, int id, int count)
    {
        CMarketInfo info;
        info.m_iMarketId = id;
        info.m_eMarketReportType = ERTStockCn;
        CMarket* m = manager.AddMarket(breed, info);
        for (int i = 0; i < count; ++i) {
            CMerchInfo mi;
            mi.m_iMarketId = id;
            mi.m_StrMerchCode.Format(L"%06d", 600000 + i);
            mi.m_StrMerchCnName.Format(L"股票%d", i);
            CMerch* merch = manager.AddMerch(*m, mi);
            CRealtimePrice* price = merch->GetOrCreateRealtimePrice();
            price->m_fPricePrevClose = 10.f;
            // The remainder runs from 0 to 20, so prices go from 9.0 to 11.0 in steps of 0.1
            // around the previous close of 10: position 0 is at 9.0, position 10 is unchanged, and
            // position 21 is at 9.0 again.
            price->m_fPriceNew = 10.f + float(i % 21 - 10) / 10.f;
        }
        return m;
    }

    void Open(CMarket* m)
    {
        T_BlockDesc desc;
        desc.m_eType = T_BlockDesc::EBTMarket;
        desc.m_iId = m->GetMarketId();
        desc.m_pMarket = m;
        desc.m_StrBlockName = L"沪深A股";
        report.OpenBlock(desc, 0);
    }

    // First and last position of the current page, both included, so a full first page is (0, 9).
    // Without a current tab the pair is (-9, -9), which equals no page a test expects.
    std::pair<int, int> Page() const
    {
        const T_TabInfo* tab = report.GetTabInfo(report.GetCurTab());
        return tab ? std::make_pair(tab->m_iDataIndexBegin, tab->m_iDataIndexEnd) : std::make_pair(-9, -9);
    }

    // The positions in the market of the merchandise in the data rows.
    std::vector<int> RowPositions(CMarket* m) const
    {
        // Row 0 is the header, so the result starts with row 1. A row whose merchandise is not in
        // this market gives -1 and thereby fails a comparison with a range.
        std::vector<int> out;
        CGridCtrlSys* grid = report.GetGrid();
        for (int row = 1; row < grid->GetRowCount(); ++row) {
            CMerch* merch = report.GetRowMerch(row);
            int pos = -1;
            for (INT_PTR i = 0; i < m->m_MerchsPtr.GetSize(); ++i)
                if (m->m_MerchsPtr[i] == merch)
                    pos = int(i);
            out.push_back(pos);
        }
        return out;
    }

    // Both ends are included, to match the pairs Page returns.
    static std::vector<int> Range(int first, int last)
    {
        std::vector<int> out;
        for (int i = first; i <= last; ++i)
            out.push_back(i);
        return out;
    }

    CMerch* At(CMarket* m, int i) const { return m->m_MerchsPtr[i]; }

    // Declared before the report and therefore destroyed after it; the report's rows point at
    // merchandise made through this manager.
    CMerchManager manager;
    CMarket* market = nullptr;
    CMarket* small = nullptr;
    CMarket* mid = nullptr;
    CWnd parent;
    PagedReport report;
};

} // namespace

TEST_F(ReportPages, TheFirstPageHoldsOnlyTheRowsInView)
{
    Open(market);
    EXPECT_EQ(Page(), std::make_pair(0, kRows - 1));
    EXPECT_EQ(RowPositions(market), Range(0, kRows - 1));
    EXPECT_EQ(report.GetGrid()->GetItemText(1, 1), CString(L"600000"));
    EXPECT_EQ(report.UpdateVisibleAttendMerchs(), kRows) << "only the rows shown are asked for";
}

// Every cell of the rows shown is in its column's font (row number and code small, name
// normal, values big), on the first page, on the next one and after the page bar's thumb.
TEST_F(ReportPages, CellsTakeTheirColumnsFonts)
{
    Open(market);
    // Compares height, weight and face, the parts that set the columns apart. A missing font
    // equals nothing, not even another missing one.
    auto same = [](const LOGFONT* a, const LOGFONT* b) {
        return a && b && a->lfHeight == b->lfHeight && a->lfWeight == b->lfWeight &&
               CString(a->lfFaceName) == CString(b->lfFaceName);
    };
    const LOGFONT* small = report.GetIoViewFont(ESFSmall);
    const LOGFONT* normal = report.GetIoViewFont(ESFNormal);
    const LOGFONT* big = report.GetIoViewFont(ESFBig);
    // If two of the fonts were alike, a cell in the wrong one would go unnoticed.
    ASSERT_FALSE(same(small, big));
    ASSERT_FALSE(same(normal, big));
    CArray<T_HeadInfo, const T_HeadInfo&> heads;
    int fixed = 0;
    CReportScheme::Instance()->GetReportHeadInfoList(report.GetReportType(), heads, fixed);
    CGridCtrlSys* grid = report.GetGrid();
    ASSERT_GT(heads.GetSize(), 4);
    ASSERT_EQ(heads[1].m_eReportHeader, 1);  // the code
    ASSERT_EQ(heads[2].m_eReportHeader, 2);  // the name
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        // A fatal failure inside the lambda leaves just the lambda; the test goes on with its next
        // step.
        ASSERT_GT(grid->GetRowCount(), 1);
        for (int row = 1; row < grid->GetRowCount(); ++row)
            for (int col = 0; col < grid->GetColumnCount() && col < int(heads.GetSize()); ++col) {
                const int type = heads[col].m_eReportHeader;
                // Types 0 and 1 take the small font, 2 and 125 the normal one, and the rest the
                // big one.
                const LOGFONT* want = type == 0 || type == 1 ? small : type == 2 || type == 125 ? normal : big;
                EXPECT_TRUE(same(grid->GetItemFont(row, col), want)) << "row " << row << " column type " << type;
            }
    };
    check("first page");
    // No text is cut: a long value in the big font widens its column.
    At(market, 1)->m_pRealtimePrice->m_fPriceNew = 98765.43f;
    // Position 1 is in row 2 of the first page. The new price is far longer than the others, so
    // its column has to grow when the notice is handled.
    report.OnVDataRealtimePriceUpdate(At(market, 1));
    for (int col = 0; col < grid->GetColumnCount(); ++col)
        EXPECT_GE(grid->GetColumnWidth(col), grid->GetColumnVirtualWidth(col)) << "column " << col;
    EXPECT_NE(grid->GetItemText(2, 3).Find(L"98765"), -1);
    report.TurnPage(-1);
    check("next page");
    report.ScrollToRow(500);
    check("scrolled");
}

TEST_F(ReportPages, PagesTurnByStepAndStopAtBothEnds)
{
    Open(market);
    const struct {
        // The steps run one after another, each from the page the last one left. The sign alone
        // counts: negative goes on, positive goes back, and the size of the step is ignored.
        short step;
        int first, last;
    } steps[] = {
        {-1, 10, 19}, {-1, 20, 29}, {1, 10, 19}, {1, 0, 9}, {1, 0, 9},  // previous of the first page: unchanged
        {0, 0, 9},                                                       // step 0 does nothing
        {-3, 10, 19},                                                    // any negative step: next page
        {2, 0, 9},
    };
    for (const auto& s : steps) {
        report.TurnPage(s.step);
        EXPECT_EQ(Page(), std::make_pair(s.first, s.last)) << "step " << s.step;
        EXPECT_EQ(RowPositions(market), Range(s.first, s.last)) << "step " << s.step;
    }
    // 990 to 999 is a full page that ends with the last item, so there is no next page to turn to.
    ASSERT_TRUE(report.ScrollToRow(990));
    EXPECT_EQ(Page(), std::make_pair(990, 999));
    report.TurnPage(-1);
    EXPECT_EQ(Page(), std::make_pair(990, 999)) << "past the end the page stays";
}

TEST_F(ReportPages, KeysAndWheelTurnPages)
{
    Open(market);
    // Hands the message to the view as the message loop would, addressed to the grid, which has
    // the keyboard in practice. True means the view used it up and the grid would not see it.
    const auto Send = [&](UINT message, WPARAM wParam) {
        MSG msg{};
        msg.hwnd = report.GetGrid()->m_hWnd;
        msg.message = message;
        msg.wParam = wParam;
        return report.PreTranslateMessage(&msg);
    };
    EXPECT_TRUE(Send(WM_KEYDOWN, VK_NEXT));
    EXPECT_EQ(Page(), std::make_pair(10, 19));
    EXPECT_TRUE(Send(WM_KEYDOWN, VK_PRIOR));
    EXPECT_EQ(Page(), std::make_pair(0, 9));
    // One notch towards the user: the next page; away from the user: the previous one.
    EXPECT_TRUE(Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-120)))));
    EXPECT_EQ(Page(), std::make_pair(10, 19));
    EXPECT_TRUE(Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120)));
    EXPECT_EQ(Page(), std::make_pair(0, 9));
    // The minus key switches automatic paging through its command.
    EXPECT_TRUE(Send(WM_KEYDOWN, 189));
    // The command has to come through the message queue before the state can be read.
    pt::Pump();
    EXPECT_TRUE(report.IsAutoPageOn());
    // Ends the paging so that no timer goes on turning pages.
    report.StopAutoPage();
}

TEST_F(ReportPages, LocatingMovesThePageOnlyWhenNeeded)
{
    Open(market);
    // Each case starts from the page the one before it left. The row is the distance from the
    // page's first item plus one for the header: 503 on page 500 to 509 is row 4, and 997 on page
    // 990 to 999 is row 8.
    const struct {
        int target;
        int first, last, row;
    } cases[] = {
        {3, 0, 9, 4},        // on the page: selected where it is
        {500, 500, 509, 1},  // elsewhere: the page starts at it
        {503, 500, 509, 4},
        {997, 990, 999, 8},  // near the end: the page ends at the last merchandise
        {0, 0, 9, 1},
    };
    for (const auto& c : cases) {
        report.LocateMerch(At(market, c.target));
        EXPECT_EQ(Page(), std::make_pair(c.first, c.last)) << c.target;
        EXPECT_EQ(report.GetSelectedMerch(), At(market, c.target)) << c.target;
        EXPECT_EQ(report.GetGrid()->GetSelectedCellRange().GetMinRow(), c.row) << c.target;
    }
    report.LocateMerch(At(small, 0));
    EXPECT_EQ(Page(), std::make_pair(0, 9)) << "a merchandise of another list moves nothing";
    // No merchandise at all has to be accepted; the call just has to return.
    report.LocateMerch(nullptr);
}

TEST_F(ReportPages, NeighboursWithinThePage)
{
    Open(market);
    CMerch* found = nullptr;
    EXPECT_TRUE(report.GetNextMerchInList(At(market, 0), found));
    EXPECT_EQ(found, At(market, 1));
    EXPECT_TRUE(report.GetPrevMerchInList(At(market, 5), found));
    EXPECT_EQ(found, At(market, 4));
    // The unsorted page does not wrap at its ends.
    EXPECT_FALSE(report.GetPrevMerchInList(At(market, 0), found));
    EXPECT_FALSE(report.GetNextMerchInList(At(market, 9), found));
    EXPECT_FALSE(report.GetNextMerchInList(At(market, 50), found)) << "not on the page";
    // Sorted, the page wraps.
    report.GetGrid()->SetSortColumn(3);
    EXPECT_TRUE(report.GetNextMerchInList(At(market, 9), found));
    EXPECT_EQ(found, At(market, 0));
    EXPECT_TRUE(report.GetPrevMerchInList(At(market, 0), found));
    EXPECT_EQ(found, At(market, 9));
}

TEST_F(ReportPages, ScrollingToARowMovesThePageOnce)
{
    Open(market);
    // The result tells whether the page moved. The page starts at the row asked for, which need
    // not be a multiple of ten.
    EXPECT_TRUE(report.ScrollToRow(5));
    EXPECT_EQ(Page(), std::make_pair(5, 14));
    EXPECT_EQ(RowPositions(market), Range(5, 14));
    EXPECT_FALSE(report.ScrollToRow(5)) << "already there";
    // A row beyond the list is limited to the last item, 999, and the page then has that one row;
    // locating an item near the end fills the page instead.
    EXPECT_TRUE(report.ScrollToRow(5000));
    EXPECT_EQ(Page(), std::make_pair(999, 999));
    EXPECT_EQ(RowPositions(market), Range(999, 999));
}

TEST_F(ReportPages, AUserBlockShowsItsOwnOrder)
{
    T_BlockDesc block;
    block.m_eType = T_BlockDesc::EBTUserBlock;
    block.m_StrBlockName = L"自选股";
    // The positions are out of order on purpose: sorting by code or by market position would show
    // up in the comparison.
    for (int i : {700, 3, 999, 42})
        block.m_aMerchs.Add(At(market, i));
    // The block is stored under its name before it is opened, and for the length of this test.
    ScopedUserBlock stored(block.m_StrBlockName);
    stored.Set(block.m_aMerchs);
    report.OpenBlock(block, 0);
    EXPECT_EQ(RowPositions(market), (std::vector<int>{700, 3, 999, 42}));
}

TEST_F(ReportPages, ASelectionOutsideTheRowsFallsBackToTheFirstVisibleRow)
{
    Open(market);
    // Clears the selection. The view then answers with the merchandise of its first row rather
    // than with nothing.
    report.GetGrid()->SetSelectedRange(-1, -1, -1, -1);
    EXPECT_EQ(report.GetSelectedMerch(), At(market, 0));
    Open(small);
    // This list has neither a window nor rows, so there is no first row to fall back to and the
    // answer is null.
    CIoViewReport empty;
    EXPECT_EQ(empty.GetSelectedMerch(), nullptr);
}

TEST_F(ReportPages, AutoPagingRunsToTheEndAndBack)
{
    CIoViewReport::SetAutoPagePeriod(4);
    Open(mid);  // 25 merchandise: pages [0,9] [10,19] [20,24]
    report.StartAutoPage(1);
    ASSERT_TRUE(report.IsAutoPageOn());
    // The period was set to 4, so one call makes the list turn once.
    const auto TickPeriod = [&] {
        for (int i = 0; i < 4; ++i)
            report.Tick();
    };
    // Direction 1 runs towards the end and 0 towards the start. The two ends differ: reaching the
    // end reverses in the tick that shows the last page... the next turn then goes back, while the
    // start takes one period that moves nothing.
    const struct {
        int first, last, direction;
    } expected[] = {
        {10, 19, 1},
        {20, 24, 1},
        {10, 19, 0},  // the end reached: turned back in the same tick
        {0, 9, 0},
        {0, 9, 1},    // the start found unchanged: only reversed
        {10, 19, 1},
    };
    for (const auto& e : expected) {
        TickPeriod();
        EXPECT_EQ(Page(), std::make_pair(e.first, e.last));
        EXPECT_EQ(report.GetAutoPageDirection(), e.direction);
    }
    report.StopAutoPage();
    EXPECT_FALSE(report.IsAutoPageOn());
}

TEST_F(ReportPages, AutoPagingOnOnePageNeverReversesAndFollowsThePeriod)
{
    CIoViewReport::SetAutoPagePeriod(4);
    Open(small);
    report.StartAutoPage(0);
    // Twelve ticks are three whole periods, time enough for a turn if there were another page.
    for (int i = 0; i < 12; ++i)
        report.Tick();
    EXPECT_EQ(Page(), std::make_pair(0, 4));
    EXPECT_EQ(report.GetAutoPageDirection(), 1);
    // Another list's dialog changed the shared period: the next tick restarts with it.
    CIoViewReport::SetAutoPagePeriod(9);
    report.Tick();
    // The countdown equals the new period at once: the tick that notices the change restarts the
    // count and does not use up a step of it.
    EXPECT_EQ(report.GetAutoPageCountdown(), 9);
    report.StopAutoPage();
    // The period is shared by all lists, so it must not stay at this test's value.
    CIoViewReport::SetAutoPagePeriod(8);
}

TEST_F(ReportPages, TheStripShowsAtMostFifteenTabsAndSwitchesThem)
{
    // The strip shows the smallest of the number of tabs, the list's own limit and 15: 20 tabs
    // under a limit of 1000 give 15, under a limit of 3 give 3, and 4 tabs stay 4.
    const struct {
        int tabs, maxTab, shown;
    } cases[] = {{20, 1000, 15}, {20, 3, 3}, {4, 1000, 4}};
    for (const auto& c : cases) {
        PagedReport list;
        // The limit is set before the window is created and the strip is built.
        list.m_iMaxTab = c.maxTab;
        ASSERT_TRUE(list.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 300), &parent, 2));
        InstallFixedTabClass(900 + c.tabs, c.tabs);
        list.SetTabClassId(900 + c.tabs);
        for (int i = 0; i < c.tabs; ++i) {
            T_BlockDesc desc;
            desc.m_eType = T_BlockDesc::EBTMerchList;
            desc.m_StrBlockName.Format(L"列表%d", i);
            // List i holds just the item at position i, so the first row tells which tab is shown.
            desc.m_aMerchs.Add(At(market, i));
            list.SetTabBlockDesc(i, desc);
        }
        list.RebuildTabStrip();
        list.SetTab(0);
        // The list still counts the tabs the strip has no room for.
        EXPECT_EQ(list.GetTabCount(), c.tabs);
        EXPECT_EQ(list.GetTabStrip()->GetCount(), c.shown) << c.tabs << " " << c.maxTab;
        // Choosing a tab in the strip shows its list.
        list.GetTabStrip()->SetCurtab(2, TRUE);
        pt::Pump();
        EXPECT_EQ(list.GetCurTab(), 2);
        EXPECT_EQ(list.GetRowMerch(1), At(market, 2));
        // The list is a local object and its window a child of the fixture's parent, so the window
        // goes before the object does, and before the next round uses the same child id.
        list.DestroyWindow();
    }
}

TEST_F(ReportPages, ListRenderedInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    report.m_bShowTab = 1;
    // Going from ten rows to five and back makes the grid drop rows and add them again before it
    // is drawn.
    Open(market);
    Open(small);
    Open(market);
    // Sends the size by hand, which lays the children out anew with the tab strip switched on.
    report.SendMessage(WM_SIZE, 0, MAKELPARAM(640, 360));
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        report.SkinNotifyUpdate(ESFUColor);
        report.SkinNotifyUpdate(ESFUSkin);
        report.Invalidate();
        report.GetGrid()->Invalidate();
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(skin ? "report_list_white.png" : "report_list_black.png")));
        const pt::Capture shot = pt::CaptureWindow(parent.m_hWnd);
        // The colour is read from the screen picture and compared with what the view reports for
        // this skin, so rows still painted in the previous skin's background fail.
        EXPECT_EQ(shot.at(300, CIoViewReport::kHeaderHeight + CIoViewReport::kRowHeight * 5 + 3),
                  report.GetIoViewColor(ESCBackground))
            << "rows in the skin's background";
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

TEST_F(ReportPages, ThePageBarsThumbAndOneRowStepsMoveThePage)
{
    Open(market);
    CWnd* bar = report.GetDlgItem(CIoViewReport::kIdPageBar);
    ASSERT_NE(bar, nullptr);
    int lo = 0, hi = 0;
    static_cast<CScrollBar*>(bar)->GetScrollRange(&lo, &hi);
    // The thumb's place in the range maps onto the 1000 items: the middle gives item 500. The end
    // would give 1000, one past the last item, and is limited to 999, a page of one row.
    const struct {
        int pos;
        int first, last;
    } cases[] = {{(hi - lo) / 2, 500, 509}, {hi - lo, 999, 999}, {0, 0, 9}};
    for (const auto& c : cases) {
        report.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, c.pos), LPARAM(bar->GetSafeHwnd()));
        EXPECT_EQ(Page(), std::make_pair(c.first, c.last)) << c.pos;
        EXPECT_EQ(RowPositions(market).front(), c.first);
        EXPECT_EQ(RowPositions(market).back(), c.last) << "a page ending at the last merchandise at the bottom";
    }
    // One line on this bar is a whole page: 0 to 9 becomes 10 to 19.
    report.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), LPARAM(bar->GetSafeHwnd()));
    EXPECT_EQ(Page(), std::make_pair(10, 19));
    // The message names no bar. Had it been taken for the page bar, the thumb at 0 would have
    // brought the first page back.
    report.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    EXPECT_EQ(Page(), std::make_pair(10, 19)) << "only the page bar turns pages";

    // The grid asking for one row past either end moves the page by one row.
    NM_GRIDVIEW nm{};
    nm.hdr.hwndFrom = report.GetGrid()->GetSafeHwnd();
    nm.hdr.idFrom = CIoViewReport::kIdGrid;
    nm.hdr.code = UINT(GVN_ROWPASTEND);
    report.SendMessage(WM_NOTIFY, CIoViewReport::kIdGrid, LPARAM(&nm));
    EXPECT_EQ(Page(), std::make_pair(11, 20));
    nm.hdr.code = UINT(GVN_ROWPASTSTART);
    report.SendMessage(WM_NOTIFY, CIoViewReport::kIdGrid, LPARAM(&nm));
    // Sent twice, each moving one row back: from 11 to 10, then to 9.
    report.SendMessage(WM_NOTIFY, CIoViewReport::kIdGrid, LPARAM(&nm));
    EXPECT_EQ(Page(), std::make_pair(9, 18));
}

// The name cell carries the merchandise's mark: the drawn mark follows every change through
// the store's notice, a text mark adds its text and the edit tip; other cells carry none.
TEST_F(ReportPages, NameCellsShowTheMarksAsTheyChange)
{
    // The store is shared by all tests, so it is emptied before the first fill and again at the
    // end.
    CMarkManager::Instance().ResetForTest();
    Open(market);
    CGridCtrlSys* grid = report.GetGrid();
    int nameCol = -1;
    for (int col = 0; col < grid->GetColumnCount(); ++col)
        if (report.HeadType(col) == 2)
            nameCol = col;
    // Also stops the test when no column of the name's type was found, as the search then leaves
    // -1.
    ASSERT_GT(nameCol, 0);
    CMerch* merch = At(market, 2);
    // Position 2 stands in row 3, below the header.
    const int row = 3;
    ASSERT_EQ(report.GetRowMerch(row), merch);
    // A cell can hold a mark item that is switched off, so its text counts just when the flag is
    // 1. The cell is fetched anew on each call and reflects the latest fill.
    auto drawn = [&]() -> std::wstring {
        const GV_DRAWMARK_ITEM* item = grid->GetCell(row, nameCol)->GetDrawMarkItem();
        return item && item->eDrawMarkFlag == 1 ? item->strDrawMark.GetString() : L"";
    };
    // The text counts just while the cell's state says it has one, so text left over from an
    // earlier mark is not taken for a current one.
    auto markText = [&] {
        CGridCellBase* cell = grid->GetCell(row, nameCol);
        return (cell->GetState() & GVIS_MARKTEXT) ? std::wstring(cell->GetMarkText().GetString()) : std::wstring();
    };
    struct Step {
        const char* what;
        T_MarkData mark;  // type 7: removed
        const wchar_t* drawn;
        const wchar_t* text;
    };
    // Each step starts from the mark the last one left. The two text marks are both drawn as T, so
    // the second shows that a change of text alone arrives, and the number after them shows that
    // the text is taken away again. A default mark has the type EMT_Count and stands for removal.
    const Step steps[] = {
        {"numbered", T_MarkData(EMT_4), L"④", L""},
        {"text", T_MarkData(EMT_Text, L"看多"), L"T", L"看多"},
        {"another text", T_MarkData(EMT_Text, L"止损"), L"T", L"止损"},
        {"numbered again", T_MarkData(EMT_1), L"①", L""},
        {"removed", T_MarkData(), L"", L""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.mark.m_eType == EMT_Count)
            CMarkManager::Instance().RemoveMark(merch);
        else
            ASSERT_TRUE(CMarkManager::Instance().SetMark(merch, s.mark));
        EXPECT_EQ(drawn(), s.drawn);
        EXPECT_EQ(markText(), s.text);
        if (s.mark.m_eType == EMT_Text) {
            EXPECT_NE(CString(grid->GetCell(row, nameCol)->GetTipText()).Find(L"Ctrl+Q"), -1);
        }
        // The mark must stay in its own row; having no item and having one that is switched off
        // both count as unmarked.
        const GV_DRAWMARK_ITEM* other = grid->GetCell(row + 1, nameCol)->GetDrawMarkItem();
        EXPECT_TRUE(!other || other->eDrawMarkFlag == 0) << "the next row has no mark";
    }
    // Marks set before the list opens are there from the first fill.
    CMarkManager::Instance().SetMark(At(market, 5), EMT_6);
    // Showing another market in between makes the rows fill anew, this time with the mark already
    // in the store. Position 5 comes to row 6.
    Open(small);
    Open(market);
    const GV_DRAWMARK_ITEM* item = grid->GetCell(6, nameCol)->GetDrawMarkItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::wstring(item->strDrawMark.GetString()), L"⑥");
    CMarkManager::Instance().ResetForTest();
}

// A server-sorted page waits for the service's rows while it is online and connected; only
// without the service are the old rows filled and their figures asked for at once.
TEST_F(ReportPages, ATurnedServerSortedPageIsFilledAtOnceOnlyWithoutTheService)
{
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        report.online = online;
        Open(market);
        report.SetServerSort(true);
        // Opening the list may have started these timers. They are removed so that the checks
        // after the turn see just what the turn started.
        report.KillTimer(CIoViewReport::kTimerDelayData);
        report.KillTimer(CIoViewReport::kTimerDelaySorted);
        CGridCtrlSys* grid = report.GetGrid();
        // A text no fill would write: if it is still there after the turn, the row was not filled.
        grid->SetItemText(1, 2, L"旧");
        report.TurnPage(-1);
        EXPECT_EQ(Page(), std::make_pair(kRows, 2 * kRows - 1));
        // KillTimer succeeds just for a timer that exists, so it serves here to ask whether one
        // was started, and stops it in the same call.
        EXPECT_TRUE(report.KillTimer(CIoViewReport::kTimerDelaySorted)) << "the sorted page is asked for";
        // Offline the figures are asked for at once and the old text is overwritten; online
        // neither happens until the service has answered.
        EXPECT_EQ(bool(report.KillTimer(CIoViewReport::kTimerDelayData)), !online);
        EXPECT_EQ(grid->GetItemText(1, 2) == CString(L"旧"), online);
        // Switched off before scrolling back, so that the return to the first page is an ordinary
        // move and leaves no sorted request for the next round.
        report.SetServerSort(false);
        report.ScrollToRow(0);
    }
}

// Turning or scrolling the page keeps the columns the user scrolled to the right.
TEST_F(ReportPages, TurningAPageKeepsTheHorizontalPosition)
{
    Open(market);
    CGridCtrlSys* grid = report.GetGrid();
    grid->SetScrollPos32(SB_HORZ, 120);
    // The grid may limit the position it was given, so the value it really took is read back and
    // compared from here on.
    const int pos = grid->GetScrollPos32(SB_HORZ);
    ASSERT_GT(pos, 0) << "the columns are wider than the list";
    report.TurnPage(-1);
    EXPECT_EQ(Page().first, kRows);
    EXPECT_EQ(grid->GetScrollPos32(SB_HORZ), pos);
    report.TurnPage(1);
    EXPECT_EQ(Page().first, 0);
    EXPECT_EQ(grid->GetScrollPos32(SB_HORZ), pos);
    EXPECT_TRUE(report.ScrollToRow(500));
    EXPECT_EQ(grid->GetScrollPos32(SB_HORZ), pos);
}

// The page bar's thumb follows the keys over a list of 25 (range 0-100, ten rows in view):
// Up and Down by the focus row, the page keys by the page they turn to.
TEST_F(ReportPages, ThePageBarsThumbFollowsTheKeys)
{
    Open(mid);
    CScrollBar* bar = static_cast<CScrollBar*>(report.GetDlgItem(CIoViewReport::kIdPageBar));
    ASSERT_NE(bar, nullptr);
    int lo = 0, hi = 0;
    bar->GetScrollRange(&lo, &hi);
    ASSERT_EQ(hi - lo, 100);
    CGridCtrlSys* grid = report.GetGrid();
    // Passes one key press through the view and returns where the thumb stands afterwards.
    auto key = [&](UINT vk) {
        MSG msg{};
        msg.hwnd = grid->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        msg.lParam = 1;
        report.PreTranslateMessage(&msg);
        return bar->GetScrollPos();
    };
    // The expected places are worked out from the focus row, and a key may move it, so each press
    // is preceded by setting the row again.
    auto focus = [&](int row) {
        grid->SetFocusCell(row, 1);
        grid->SetSelectedSingleRow(row);
    };
    focus(3);
    // Row 3 on the page that starts at 0 gives 100 * 4 / 25 = 16 for Down and 100 * 2 / 25 = 8 for
    // Up.
    EXPECT_EQ(key(VK_DOWN), 100 * (0 + 3 + 1) / 25);
    focus(3);
    EXPECT_EQ(key(VK_UP), 100 * (0 + 3 - 1) / 25);
    focus(3);
    // The next page starts at 9 + 1 = 10, and the focus row adds 3: 100 * 13 / 25 = 52.
    EXPECT_EQ(key(VK_NEXT), 100 * (9 + 1 + 3) / 25);
    EXPECT_EQ(Page(), std::make_pair(10, 19));
    focus(3);
    // The last page holds 20 to 24. The formula would give 92 there, but the thumb goes to the end
    // so that the bar shows nothing is left.
    EXPECT_EQ(key(VK_NEXT), 100) << "the last page: the bar's end";
    EXPECT_EQ(Page(), std::make_pair(20, 24));
    focus(3);
    // Going back from 20 by ten rows gives 10, plus the focus row 3, which is 52 again: the same
    // page has the same place from either side.
    EXPECT_EQ(key(VK_PRIOR), 100 * (20 - 10 + 3) / 25);
    EXPECT_EQ(Page().first, 10);
    focus(3);
    // The first page puts the thumb at 0 whatever the focus row is.
    EXPECT_EQ(key(VK_PRIOR), 0) << "back to the first page";
    EXPECT_EQ(Page().first, 0);
}
