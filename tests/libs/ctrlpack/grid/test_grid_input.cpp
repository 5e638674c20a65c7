// The grid as a window: notifications to the parent for clicks, double and right
// clicks, the selection-changing veto, header clicks and sorting, keys, scrolling
// 5 000 rows (own and skinned scroll bars), partial repaints, virtual mode.
#include "grid_test_support.h"

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/XScrollBar.h"

#include <algorithm>

using namespace gridtest;

namespace {

// A parent that also takes NM_CLICK through its message map, as views do.
class CMapParent : public CGridParent {
public:
    // Row and column of each click that came through the message map, kept apart from `notes`,
    // which the base class fills in OnNotify.
    std::vector<std::pair<int, int>> mapClicks;

protected:
    // Reached only while `answer` is empty: CGridParent::OnNotify records the notification first
    // and passes it on to the message map only when no answer is set.
    afx_msg void OnGridClick(NMHDR* pNotifyStruct, LRESULT* pResult)
    {
        auto* nm = reinterpret_cast<NM_GRIDVIEW*>(pNotifyStruct);
        mapClicks.emplace_back(nm->iRow, nm->iColumn);
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Chains to CGridParent, so its scroll handlers still work for this parent.
BEGIN_MESSAGE_MAP(CMapParent, CGridParent)
    ON_NOTIFY(NM_CLICK, kGridId, &CMapParent::OnGridClick)
END_MESSAGE_MAP()

class GridWindow : public ::testing::Test {
protected:
    // Builds a list-mode quote grid with nRows data rows below the header row. An ASSERT in here
    // ends only this helper, not the test that called it.
    void Create(int nRows, int cx = 800, int cy = 500)
    {
        ASSERT_TRUE(m_parent.CreateTop(cx, cy));
        ASSERT_TRUE(m_grid.Create(CRect(0, 0, cx, cy), &m_parent, kGridId, WS_CHILD | WS_VISIBLE));
        m_grid.SetListMode(TRUE);
        m_grid.SetSingleRowSelection(TRUE);
        BuildQuoteTable(m_grid, nRows);
        m_grid.Refresh();
        pt::Pump();
        // Drops what building and first painting reported, so a test counts only the notifications
        // it causes itself.
        m_parent.notes.clear();
    }
    void TearDown() override
    {
        // Some tests destroy the parent themselves because they own a local grid, so the window
        // may be gone by now.
        if (::IsWindow(m_parent.m_hWnd))
            m_parent.DestroyWindow();
    }
    // Gives the centre in client coordinates at the current scroll position, so it has to be asked
    // for again after scrolling.
    CPoint CellCentre(int row, int col)
    {
        CRect rc;
        EXPECT_TRUE(m_grid.GetCellRect(row, col, &rc)) << row << "," << col;
        return rc.CenterPoint();
    }
    // Button 0 is the left one and 1 the right one. The pump lets the posted work finish before
    // the caller looks at the result.
    void ClickCell(int row, int col, int button = 0, unsigned mods = 0)
    {
        CPoint p = CellCentre(row, col);
        pt::Click(m_grid.m_hWnd, p.x, p.y, button, mods);
        pt::Pump();
    }
    // The codes in the order of their arrival, for tests where the sequence itself matters.
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> v;
        for (const GridNote& n : m_parent.notes)
            v.push_back(n.code);
        return v;
    }

    // Declared before the grid, so the parent object is destroyed after it.
    CMapParent m_parent;
    CGridCtrlSys m_grid;
};

// Checks the whole path of a click: the order of the notifications, the cell they carry and the
// selection that results, first at the top of the list and then far down.
TEST_F(GridWindow, ClickNotifiesTheParentWithTheCell)
{
    Create(5000);
    ClickCell(7, 3);
    // The parent is asked first, then told of the new selection, and hears of the click last, when
    // the focus cell is already the new one.
    EXPECT_EQ(Codes(), (std::vector<UINT>{static_cast<UINT>(GVN_SELCHANGING), static_cast<UINT>(GVN_SELCHANGED),
                                          static_cast<UINT>(NM_CLICK)}));
    const GridNote* click = m_parent.Last(NM_CLICK);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->row, 7);
    EXPECT_EQ(click->col, 3);
    EXPECT_EQ(click->id, kGridId);
    EXPECT_EQ(CPoint(click->pt), CellCentre(7, 3));
    EXPECT_EQ(m_parent.mapClicks, (std::vector<std::pair<int, int>>{{7, 3}}));
    EXPECT_EQ(m_parent.Last(GVN_SELCHANGED)->row, 7);
    EXPECT_EQ(m_grid.GetFocusCell(), CCellID(7, 3));
    // List mode selects the whole row (its data columns).
    CCellRange sel = m_grid.GetSelectedCellRange();
    // Starts at column 2 because the two fixed columns are not part of the selection.
    EXPECT_EQ(sel, CCellRange(7, 2, 7, kQuoteColumns - 1));

    // Scrolled 1 000 rows down, the first data row on screen is row 1 001.
    m_grid.SetScrollPos32(SB_VERT, 1000);
    pt::Pump();
    // Row 1001 lies directly below the header now; the click must be mapped through the scroll
    // position and not counted from the top of the window.
    ClickCell(1001, 4);
    EXPECT_EQ(m_parent.Last(NM_CLICK)->row, 1001);
    EXPECT_EQ(m_parent.Last(NM_CLICK)->col, 4);
}

// A double click must give one NM_CLICK and one NM_DBLCLK, and a right click must move the focus
// before its row can be used, for example by a menu.
TEST_F(GridWindow, DoubleAndRightClicksNotifyWithTheCell)
{
    Create(50);
    CPoint p = CellCentre(4, 2);
    pt::DoubleClick(m_grid.m_hWnd, p.x, p.y);
    pt::Pump();
    ASSERT_EQ(m_parent.Count(NM_DBLCLK), 1);
    EXPECT_EQ(m_parent.Last(NM_DBLCLK)->row, 4);
    EXPECT_EQ(m_parent.Last(NM_DBLCLK)->col, 2);
    EXPECT_EQ(m_parent.Count(NM_CLICK), 1);  // the first press only

    // A right click on another row selects it, then reports it.
    ClickCell(9, 5, 1);
    ASSERT_EQ(m_parent.Count(NM_RCLICK), 1);
    EXPECT_EQ(m_parent.Last(NM_RCLICK)->row, 9);
    EXPECT_EQ(m_parent.Last(NM_RCLICK)->col, 5);
    EXPECT_EQ(m_grid.GetFocusCell().row, 9);
    EXPECT_TRUE(m_grid.IsCellSelected(9, 5));
}

// A refusal has to hold for mouse and keyboard alike and must leave the old row selected.
TEST_F(GridWindow, SelectionChangingCanBeRefused)
{
    Create(50);
    ClickCell(3, 2);
    ASSERT_EQ(m_grid.GetFocusCell().row, 3);
    m_parent.notes.clear();
    // A result of 1 for GVN_SELCHANGING refuses the change; 0 for the other codes lets them run
    // on.
    m_parent.answer = [](const NMHDR* h) -> LRESULT { return h->code == GVN_SELCHANGING ? 1 : 0; };

    ClickCell(8, 2);
    EXPECT_EQ(m_parent.Count(GVN_SELCHANGING), 1);
    EXPECT_EQ(m_parent.Last(GVN_SELCHANGING)->row, 8);  // asked about the new cell
    EXPECT_EQ(m_parent.Count(GVN_SELCHANGED), 0);
    EXPECT_EQ(m_grid.GetFocusCell().row, 3);
    EXPECT_TRUE(m_grid.IsCellSelected(3, 4));
    EXPECT_FALSE(m_grid.IsCellSelected(8, 4));
    m_grid.SetFocus();
    // The arrow key goes to the window with the focus, hence SetFocus before it. Row 3 stays
    // because the move asks the same question.
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    EXPECT_EQ(m_grid.GetFocusCell().row, 3);

    m_parent.answer = nullptr;
    ClickCell(8, 2);
    EXPECT_EQ(m_grid.GetFocusCell().row, 8);
    // The notes were not cleared since the refusals, so a count of 1 also shows that none of those
    // reported a change.
    EXPECT_EQ(m_parent.Count(GVN_SELCHANGED), 1);
    EXPECT_FALSE(m_grid.IsCellSelected(3, 4));
}

// While the callback answers TRUE, a press changes nothing and notifies nobody; the same click
// works again as soon as it answers FALSE.
TEST_F(GridWindow, BlindSelectionIgnoresPresses)
{
    Create(40);
    ClickCell(2, 3);
    CRecordingCB cb;
    m_grid.SetUserCB(&cb);
    cb.blind = TRUE;  // the user drags something across the grid
    m_parent.notes.clear();
    ClickCell(6, 3);
    EXPECT_EQ(m_grid.GetFocusCell().row, 2);
    EXPECT_TRUE(m_parent.notes.empty());
    cb.blind = FALSE;
    ClickCell(6, 3);
    EXPECT_EQ(m_grid.GetFocusCell().row, 6);
    // The callback object is local and goes before the grid member does, so it is taken out first.
    m_grid.SetUserCB(nullptr);
}

TEST_F(GridWindow, VirtualSizeChangesAreReported)
{
    Create(10);
    CRecordingCB cb;
    m_grid.SetUserCB(&cb);
    // From 11 rows, header included, to 20: one call gives one report, not one per added row.
    m_grid.SetRowCount(20);
    EXPECT_EQ(cb.sizeChanges, 1);
    m_grid.SetColumnWidth(4, m_grid.GetColumnWidth(4) + 10);
    EXPECT_EQ(cb.sizeChanges, 2);
    // Setting the width the column already has, like a plain refresh, must not report a change.
    m_grid.SetColumnWidth(4, m_grid.GetColumnWidth(4));  // no change
    m_grid.Refresh();
    EXPECT_EQ(cb.sizeChanges, 2);
    m_grid.SetUserCB(nullptr);
}

// One combination of who sorts on a header click, with the order expected after the first and the
// second click.
struct HeaderCase {
    BOOL headerSort;
    bool callbackSortsToo;  // the owner calls OnFixedRowClick from its callback
    int sortedAfterFirst;   // -1 unsorted, 1 ascending, 0 descending
    int sortedAfterSecond;
};

class GridHeaderClick : public GridWindow, public ::testing::WithParamInterface<HeaderCase> {};

// Clicks the header of column 2 twice. Each click must call back once and turn the order at most
// once, whether the grid, the owner or both ask for the sort.
TEST_P(GridHeaderClick, SortsOnceAndCallsBack)
{
    const HeaderCase c = GetParam();
    Create(300);
    CRecordingCB cb;
    m_grid.SetUserCB(&cb);
    m_grid.SetHeaderSort(c.headerSort);
    m_grid.SetInitSortAscending(TRUE);
    // The owner sorts from inside the grid's own handling of the click. If both sorts took effect,
    // the second would undo the first and ascending would show as descending.
    if (c.callbackSortsToo)
        cb.onHeader = [this](CCellID& cell) {
            // Header sorting stays on from here, so in the case that starts with FALSE the second
            // click meets a grid that also sorts by itself.
            m_grid.SetHeaderSort(TRUE);
            m_grid.OnFixedRowClick(cell, CPoint(0, 0));
        };
    // Returns -1 if column 2 is not the sort column, 1 for ascending and 0 for descending. -2
    // means that the values and the grid's sort flag disagree, which no case expects.
    auto sortedState = [this]() {
        if (m_grid.GetSortColumn() != 2)
            return -1;
        bool asc = true, desc = true;
        // Compares each row with the one above it, so it starts at 2 to leave the header row out.
        for (int r = 2; r <= 300; ++r) {
            float a = m_grid.GetCell(r - 1, 2)->GetCompareFloat(), b = m_grid.GetCell(r, 2)->GetCompareFloat();
            asc = asc && a <= b;
            desc = desc && a >= b;
        }
        return asc && m_grid.GetSortAscending() ? 1 : (desc && !m_grid.GetSortAscending() ? 0 : -2);
    };
    ClickCell(0, 2);
    ASSERT_EQ(cb.headerClicks.size(), 1u);
    EXPECT_EQ(cb.headerClicks[0], CCellID(0, 2));
    EXPECT_EQ(sortedState(), c.sortedAfterFirst);
    ClickCell(0, 2);
    EXPECT_EQ(cb.headerClicks.size(), 2u);
    EXPECT_EQ(sortedState(), c.sortedAfterSecond);
    m_grid.SetUserCB(nullptr);
}

// Without any sorting the state stays -1. The other three must all go ascending, then descending,
// which is what shows that a double request sorts once.
INSTANTIATE_TEST_SUITE_P(Modes, GridHeaderClick,
                         ::testing::Values(HeaderCase{FALSE, false, -1, -1}, HeaderCase{TRUE, false, 1, 0},
                                           HeaderCase{FALSE, true, 1, 0}, HeaderCase{TRUE, true, 1, 0}));

TEST_F(GridWindow, KeysMoveTheFocusAndReportTheEnds)
{
    Create(100);
    ClickCell(1, 2);
    m_parent.notes.clear();
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    EXPECT_EQ(m_grid.GetFocusCell().row, 2);
    EXPECT_EQ(m_parent.Last(GVN_SELCHANGED)->row, 2);
    pt::KeyPress(VK_UP);
    // The focus is on row 2, so the first press reaches row 1 and only the second one runs past
    // the start.
    pt::KeyPress(VK_UP);
    pt::Pump();
    EXPECT_EQ(m_grid.GetFocusCell().row, 1);
    EXPECT_EQ(m_parent.Count(GVN_ROWPASTSTART), 1);

    pt::KeyPress(VK_END);
    pt::Pump();
    // With the header in row 0, the last of 100 data rows is row 100.
    EXPECT_EQ(m_grid.GetFocusCell().row, 100);
    CCellRange vis = m_grid.GetVisibleNonFixedCellRange();
    EXPECT_EQ(vis.GetMaxRow(), 100);  // scrolled to show it
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    EXPECT_EQ(m_parent.Count(GVN_ROWPASTEND), 1);
    EXPECT_EQ(m_grid.GetFocusCell().row, 100);
}

// Scroll positions count rows, not pixels, and the ends of the range must show whole rows.
TEST_F(GridWindow, ScrollsFiveThousandRowsByWholeRows)
{
    Create(5000);
    CRecordingCB cb;
    m_grid.SetUserCB(&cb);
    CRect rcClient;
    m_grid.GetClientRect(&rcClient);

    const int limit = m_grid.GetScrollLimit32(SB_VERT);
    // Below the 28-pixel header, 472 pixels hold at most 19 whole rows of 24, so the limit is far
    // above this bound.
    ASSERT_GT(limit, 4900);
    m_grid.SetScrollPos32(SB_VERT, 2500);
    // Position 0 shows row 1 first because of the fixed header, so position 2500 shows row 2501.
    EXPECT_EQ(m_grid.GetTopleftNonFixedCell(), CCellID(2501, 2));
    EXPECT_EQ(cb.vScrolls, 1);
    CCellRange vis = m_grid.GetVisibleNonFixedCellRange();
    EXPECT_EQ(vis.GetMinRow(), 2501);
    CRect rcLast;
    ASSERT_TRUE(m_grid.GetCellRect(vis.GetMaxRow(), 2, &rcLast));
    EXPECT_LE(rcLast.bottom, rcClient.bottom);  // partly shown rows are not in the range

    // Past the end: clamped so that the last row is the bottom one, fully shown.
    m_grid.SetScrollPos32(SB_VERT, 99999);
    EXPECT_EQ(m_grid.GetScrollPos32(SB_VERT), limit);
    vis = m_grid.GetVisibleNonFixedCellRange();
    EXPECT_EQ(vis.GetMaxRow(), 5000);
    ASSERT_TRUE(m_grid.GetCellRect(5000, 2, &rcLast));
    EXPECT_LE(rcLast.bottom, rcClient.bottom);

    m_grid.EnsureVisible(10, 2);
    // Row 10 lies above the view and comes in at the top. Row 4000 then lies below it and comes in
    // at the bottom, so the view moves no farther than needed.
    EXPECT_EQ(m_grid.GetTopleftNonFixedCell().row, 10);
    m_grid.EnsureVisible(4000, kQuoteColumns - 1);
    vis = m_grid.GetVisibleNonFixedCellRange();
    EXPECT_EQ(vis.GetMaxRow(), 4000);
    EXPECT_EQ(vis.GetMaxCol(), kQuoteColumns - 1);
    EXPECT_GE(cb.hScrolls, 1);

    // The wheel scrolls three rows a notch.
    int before = m_grid.GetScrollPos32(SB_VERT);
    pt::Wheel(m_grid.m_hWnd, 300, 200, -WHEEL_DELTA);
    pt::Pump();
    EXPECT_EQ(m_grid.GetScrollPos32(SB_VERT), before + 3);
    m_grid.SetUserCB(nullptr);
}

// The link works both ways: the grid sets range and position of the bars, and a scroll on a bar
// moves the grid.
TEST_F(GridWindow, SkinnedScrollBarsDriveAndFollowTheGrid)
{
    ASSERT_TRUE(m_parent.CreateTop(800, 500));
    ASSERT_TRUE(m_grid.Create(CRect(0, 0, 788, 488), &m_parent, kGridId, WS_CHILD | WS_VISIBLE));
    CXScrollBar vbar, hbar;
    // The bars take the 12 pixels that the 788 by 488 grid leaves free at the right and at the
    // bottom.
    ASSERT_TRUE(vbar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, &m_parent, CRect(788, 0, 800, 488), 10203));
    ASSERT_TRUE(hbar.Create(WS_CHILD | WS_VISIBLE, &m_parent, CRect(0, 488, 788, 500), 10204));
    vbar.SetOwnerWnd(&m_grid);
    hbar.SetOwnerWnd(&m_grid);
    m_grid.SetScrollBar(&hbar, &vbar);
    BuildQuoteTable(m_grid, 5000);
    m_grid.Refresh();
    pt::Pump();

    int minPos = 0, maxPos = 0;
    vbar.GetScrollRange(&minPos, &maxPos);
    // 5000 data rows are numbered from 0; the header is not scrolled and does not count.
    EXPECT_EQ(maxPos, 4999);
    EXPECT_EQ(vbar.GetScrollLimit(), m_grid.GetScrollLimit32(SB_VERT));
    EXPECT_EQ(hbar.GetScrollLimit(), m_grid.GetScrollLimit32(SB_HORZ));

    m_grid.SetScrollPos32(SB_VERT, 300);
    EXPECT_EQ(vbar.GetScrollPos(), 300);
    vbar.ScrollDown();  // the user's line-down on the bar
    pt::Pump();
    EXPECT_EQ(m_grid.GetScrollPos32(SB_VERT), 301);
    vbar.ScrollToMax();
    pt::Pump();
    EXPECT_EQ(m_grid.GetScrollPos32(SB_VERT), m_grid.GetScrollLimit32(SB_VERT));
    hbar.ScrollDown();
    pt::Pump();
    EXPECT_EQ(m_grid.GetScrollPos32(SB_HORZ), 1);
    // The first scrolled column is 2, after the two fixed ones, so position 1 begins with column
    // 3.
    EXPECT_EQ(m_grid.GetTopleftNonFixedCell().col, 3);
    // The owner hears the bars' scrolls after the grid moved.
    EXPECT_TRUE(std::count(m_parent.scrolls.begin(), m_parent.scrolls.end(), std::make_pair(static_cast<UINT>(WM_VSCROLL), static_cast<UINT>(SB_LINEDOWN))) == 1);
}

TEST_F(GridWindow, StandardScrollBarsFollowAndDriveTheGrid)
{
    ASSERT_TRUE(m_parent.CreateTop(600, 400));
    ASSERT_TRUE(m_grid.Create(CRect(0, 0, 600, 400), &m_parent, kGridId, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL));
    BuildQuoteTable(m_grid, 500);
    m_grid.Refresh();
    pt::Pump();
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(m_grid.m_hWnd, SB_VERT, &si));
    EXPECT_EQ(si.nMax, 499);
    // Windows lets a thumb go no farther than nMax - nPage + 1. With a page of 15 that would be
    // 499 - 15 + 1 = 485, and the grid's own limit has to agree.
    EXPECT_EQ(si.nMax - static_cast<int>(si.nPage) + 1, m_grid.GetScrollLimit32(SB_VERT));
    m_grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(m_grid.GetScrollPos32(SB_VERT), 1);
    m_grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    CCellRange vis = m_grid.GetVisibleNonFixedCellRange();
    // The line-down left the position at 1, and a page adds the number of whole rows in view.
    EXPECT_EQ(m_grid.GetScrollPos32(SB_VERT), 1 + vis.GetRowSpan());
    // Read again, since si still holds the position from before the scrolling.
    ASSERT_TRUE(::GetScrollInfo(m_grid.m_hWnd, SB_VERT, &si));
    EXPECT_EQ(si.nPos, m_grid.GetScrollPos32(SB_VERT));
    m_grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(m_grid.GetScrollPos32(SB_VERT), m_grid.GetScrollLimit32(SB_VERT));
    m_grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    EXPECT_EQ(m_grid.GetTopleftNonFixedCell().col, 3);
    m_grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
    EXPECT_EQ(m_grid.GetTopleftNonFixedCell().col, 2);
}

// The same drag is done twice, first refused and then allowed by the callback, so the only
// difference is OnCanCtrlMove.
TEST_F(GridWindow, FullDragMovesTheGridAndTellsTheOwner)
{
    ASSERT_TRUE(m_parent.CreateTop(600, 400));
    ASSERT_TRUE(m_grid.Create(CRect(50, 60, 250, 160), &m_parent, kGridId, WS_CHILD | WS_VISIBLE));
    m_grid.SetColumnCount(2);
    m_grid.SetRowCount(4);
    CRecordingCB cb;
    m_grid.SetUserCB(&cb);
    m_grid.SetFullDragAble(TRUE);
    // Refused by the owner: it stays.
    pt::MouseDown(m_grid.m_hWnd, 10, 10);
    pt::MouseMove(m_grid.m_hWnd, 40, 25, MK_LBUTTON);
    pt::MouseUp(m_grid.m_hWnd, 40, 25);
    pt::Pump();
    CRect rc;
    m_grid.GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates; the position to compare is relative to the parent.
    m_parent.ScreenToClient(&rc);
    EXPECT_EQ(rc.TopLeft(), CPoint(50, 60));
    EXPECT_TRUE(cb.moves.empty());

    cb.canMove = TRUE;
    pt::MouseDown(m_grid.m_hWnd, 10, 10);
    pt::MouseMove(m_grid.m_hWnd, 40, 25, MK_LBUTTON);
    pt::Pump();
    // Mouse positions are relative to the grid. It has moved along with the cursor, so the cursor
    // is over the point (10, 10) again.
    pt::MouseUp(m_grid.m_hWnd, 10, 10);
    pt::Pump();
    m_grid.GetWindowRect(&rc);
    m_parent.ScreenToClient(&rc);
    // The cursor went from (10, 10) to (40, 25), which is 30 right and 15 down from (50, 60).
    EXPECT_EQ(rc.TopLeft(), CPoint(80, 75));
    EXPECT_EQ(cb.moves, (std::vector<CPoint>{CPoint(80, 75)}));
    m_grid.SetUserCB(nullptr);
}

// Guards the cost of a quote update: changing one row in a long list must repaint that row and not
// the window.
TEST_F(GridWindow, OneRowUpdateRepaintsOnlyThatRow)
{
    Create(5000);
    m_grid.SetScrollPos32(SB_VERT, 1200);
    pt::Pump();
    CRect rcUpdate;
    // An area still waiting to be painted would be joined to the row's rectangle and spoil the
    // comparison below.
    ASSERT_FALSE(m_grid.GetUpdateRect(&rcUpdate));  // everything painted

    const int row = 1210;
    // The key is read back from the row, so the same quote is written again with only its price
    // moved by 0.37.
    FillQuoteRow(m_grid, row, static_cast<int>(m_grid.GetItemData(row, 0)), 0.37);
    CCellRange vis = m_grid.GetVisibleNonFixedCellRange();
    ASSERT_TRUE(vis.IsValid());
    for (int c = 0; c < m_grid.GetColumnCount(); ++c)
        m_grid.InvalidateCellRect(row, c);
    ASSERT_TRUE(m_grid.GetUpdateRect(&rcUpdate));
    CRect rcFirst, rcLast;
    ASSERT_TRUE(m_grid.GetCellRect(row, 0, &rcFirst));
    ASSERT_TRUE(m_grid.GetCellRect(row, vis.GetMaxCol(), &rcLast));
    EXPECT_EQ(rcUpdate.top, rcFirst.top);
    EXPECT_EQ(rcUpdate.bottom, rcFirst.bottom);
    EXPECT_EQ(rcUpdate.left, 0);
    // The column after the last whole one may be partly in view and invalidated too, so its width
    // is allowed for.
    EXPECT_LE(rcUpdate.right, rcLast.right + m_grid.GetColumnWidth(vis.GetMaxCol() + 1));

    // The paint draws that row's visible cells and nothing else.
    const unsigned long before = m_grid.GetDrawnCellCount();
    m_grid.UpdateWindow();
    const unsigned long drawn = m_grid.GetDrawnCellCount() - before;
    // The 2 stands for the fixed columns, which the visible range leaves out.
    EXPECT_GE(drawn, static_cast<unsigned long>(vis.GetColSpan() + 2));
    EXPECT_LE(drawn, static_cast<unsigned long>(vis.GetColSpan() + 3));  // + a partly shown column
    EXPECT_FALSE(m_grid.GetUpdateRect(&rcUpdate));

    // Cells out of view invalidate nothing.
    EXPECT_FALSE(m_grid.InvalidateCellRect(10, 3));
    EXPECT_FALSE(m_grid.GetUpdateRect(&rcUpdate));
}

// The text a cell shows: a stored cell's, or in virtual mode the owner's answer for the data
// row the display row holds, with its sort value.
TEST_F(GridWindow, ShownItemTextAsksTheOwnerForTheDataRow)
{
    Create(5);
    float f = 0;
    EXPECT_EQ(m_grid.GetShownItemText(1, 0, &f), m_grid.GetItemText(1, 0));
    // A row outside the grid gives an empty text, and the sort value is set to FLT_MAX rather than
    // left as it was.
    EXPECT_EQ(m_grid.GetShownItemText(99, 0, &f), CString());
    EXPECT_EQ(f, FLT_MAX);
    CGridCtrlNormalSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 200), &m_parent, kGridId + 1, WS_CHILD | WS_VISIBLE));
    grid.SetVirtualMode(TRUE);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    grid.SetRowCount(6);
    m_parent.dispInfo = [](GV_DISPINFO* p) {
        p->item.strText.Format(L"r%dc%d", p->item.row, p->item.col);
        p->item.fCompare = float(p->item.row);
    };
    // Orders by data row number, larger first. Of data rows 1 to 5, display row 1 then holds 5,
    // and the owner must be asked for row 5.
    grid.SetVirtualCompare([](int a, int b) { return a > b; });  // data rows in reverse
    ASSERT_TRUE(grid.SortItems(1, TRUE));
    ASSERT_EQ(grid.GetDataRowNO(1), 5);
    EXPECT_EQ(grid.GetShownItemText(1, 1, &f), CString(L"r5c1"));
    EXPECT_EQ(f, 5.f);
    // The header row takes no part in the sort, so display row 0 is still data row 0.
    EXPECT_EQ(grid.GetShownItemText(0, 0, &f), CString(L"r0c0"));
    // Destroys the child windows too, while the local grid object still exists.
    m_parent.DestroyWindow();
}

// A virtual grid stores no texts, so each painted cell costs a request to the owner. The number of
// requests must follow the size of the view and not the 5001 rows.
TEST_F(GridWindow, VirtualModeAsksOnlyForVisibleCells)
{
    ASSERT_TRUE(m_parent.CreateTop(800, 500));
    CGridCtrlNormalSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 800, 500), &m_parent, kGridId, WS_CHILD | WS_VISIBLE));
    grid.SetVirtualMode(TRUE);
    grid.SetColumnCount(30);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(2);
    grid.SetRowCount(5001);
    std::vector<std::pair<int, int>> asked;
    m_parent.dispInfo = [&asked](GV_DISPINFO* p) {
        asked.emplace_back(p->item.row, p->item.col);
        p->item.strText.Format(L"%d", p->item.row * 100 + p->item.col);
        if (p->item.row > 0 && p->item.col == 2)
            p->item.strText = (p->item.row % 2) ? L"+10.50" : L"-9.80";  // symbol texts
    };
    grid.Refresh();
    pt::Pump();
    CCellRange vis = grid.GetVisibleNonFixedCellRange();
    ASSERT_TRUE(vis.IsValid());
    // Adds the header row and the two fixed columns: 10 visible rows and 5 visible columns make 11
    // * 7 = 77 cells.
    auto visibleCount = [&](const CCellRange& v) {
        CRect rc;
        grid.GetClientRect(&rc);
        // Columns drawn: fixed + visible (a partly shown last column is hidden).
        return (v.GetRowSpan() + 1) * (v.GetColSpan() + 2);
    };
    // An exact count, so a cell asked for twice fails as well as one out of view.
    EXPECT_EQ(static_cast<int>(asked.size()), visibleCount(vis));
    for (auto& rc : asked) {
        EXPECT_TRUE(rc.first == 0 || (rc.first >= vis.GetMinRow() && rc.first <= vis.GetMaxRow())) << rc.first;
        EXPECT_TRUE(rc.second < 2 || (rc.second >= vis.GetMinCol() && rc.second <= vis.GetMaxCol())) << rc.second;
    }
    ASSERT_FALSE(m_parent.cacheHints.empty());
    // The hint names the rows about to be shown, which lets an owner load them together.
    EXPECT_EQ(m_parent.cacheHints.back().GetMinRow(), vis.GetMinRow());
    EXPECT_EQ(m_parent.cacheHints.back().GetMaxRow(), vis.GetMaxRow());

    // Scrolled far down, only rows there are asked for.
    asked.clear();
    grid.SetScrollPos32(SB_VERT, 3000);
    pt::Pump();
    vis = grid.GetVisibleNonFixedCellRange();
    EXPECT_EQ(vis.GetMinRow(), 3001);
    EXPECT_EQ(static_cast<int>(asked.size()), visibleCount(vis));
    EXPECT_TRUE(std::all_of(asked.begin(), asked.end(), [&](auto& p) { return p.first == 0 || p.first >= 3001; }));

    // One cell's redraw asks for that cell only.
    asked.clear();
    grid.RedrawCell(3005, 4);
    // Checked without pumping, so RedrawCell has to draw at once.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{3005, 4}}));
    // dispInfo still refers to the local `asked`; with the windows destroyed, the grid sends no
    // more requests to it.
    m_parent.DestroyWindow();
}

// Takes the same background pixel before, during and after the flash. The clock is moved on by the
// test, so nothing waits in real time.
TEST_F(GridWindow, ChangedValueFlashesUntilItsTimeIsOver)
{
    Create(30);
    m_grid.EnableBlink(TRUE);
    m_grid.SetBlinkDuration(600);
    CRect rc;
    ASSERT_TRUE(m_grid.GetCellRect(4, 9, &rc));
    // Two pixels in from the corner, where background and not text is expected.
    const COLORREF normal = pt::RenderedPixel(m_grid.m_hWnd, rc.left + 2, rc.top + 2);
    CGridCellBase* p = m_grid.GetCell(4, 9);
    CString text = p->GetText();
    p->SetText(L"9999.99亿", TRUE);
    m_grid.InvalidateCellRect(4, 9);
    pt::Pump();
    const COLORREF flash = pt::RenderedPixel(m_grid.m_hWnd, rc.left + 2, rc.top + 2);
    EXPECT_NE(flash, normal);
    EXPECT_EQ(p->GetBlinkDirection(), 1);
    // 700 is past the duration of 600. Moving the clock is not enough by itself: the timer must
    // also be due for the grid to end the flash.
    pt::AdvanceClock(700);
    pt::MakeTimersDue(m_grid.m_hWnd);
    pt::Pump();
    EXPECT_EQ(pt::RenderedPixel(m_grid.m_hWnd, rc.left + 2, rc.top + 2), normal);
    EXPECT_EQ(p->GetBlinkDirection(), 0);
}

// Covers a 2 by 3 merge: refused overlap, lookup of the corner cell, the joined rectangle, the
// missing inner line and the way back.
TEST_F(GridWindow, MergedCellsDrawAsOneAndReportTheirCorner)
{
    ASSERT_TRUE(m_parent.CreateTop(400, 200));
    ASSERT_TRUE(m_grid.Create(CRect(0, 0, 400, 200), &m_parent, kGridId, WS_CHILD | WS_VISIBLE));
    m_grid.SetColumnCount(5);
    m_grid.SetRowCount(5);
    m_grid.SetFixedRowCount(1);
    ASSERT_TRUE(m_grid.MergeCells(1, 1, 2, 3));
    // Both ranges contain cell (2, 3), and a cell can belong to one merged area only.
    EXPECT_FALSE(m_grid.MergeCells(2, 3, 3, 4));  // overlaps
    m_grid.SetItemText(1, 1, L"合并区域");
    m_grid.Refresh();
    pt::Pump();
    // A covered cell answers with the top left corner of its area; a cell outside any area answers
    // with itself.
    EXPECT_EQ(m_grid.GetMergeCellID(CCellID(2, 2)), CCellID(1, 1));
    EXPECT_EQ(m_grid.GetMergeCellID(CCellID(3, 2)), CCellID(3, 2));
    CRect rcMerged, rcA, rcB;
    // Asking for any covered cell gives the whole area, while the range rectangles of (1, 1) and
    // (2, 3) give its two corners.
    ASSERT_TRUE(m_grid.GetCellRect(2, 2, &rcMerged));
    ASSERT_TRUE(m_grid.GetCellRangeRect(CCellRange(1, 1, 1, 1), &rcA));
    ASSERT_TRUE(m_grid.GetCellRangeRect(CCellRange(2, 3, 2, 3), &rcB));
    EXPECT_EQ(rcMerged, CRect(rcA.left, rcA.top, rcB.right, rcB.bottom));
    // No grid line crosses the merged area where rows 1 and 2 meet.
    const COLORREF line = CFaceScheme::Instance()->GetSysColorEx(ESCBorder);
    EXPECT_NE(pt::RenderedPixel(m_grid.m_hWnd, rcA.left + 5, rcA.bottom - 1), line);
    CRect rcOther;
    ASSERT_TRUE(m_grid.GetCellRect(3, 1, &rcOther));
    // The counterpart: an unmerged cell does have the line at the same offset, so the check above
    // can't pass merely by looking in the wrong place.
    EXPECT_EQ(pt::RenderedPixel(m_grid.m_hWnd, rcOther.left + 5, rcOther.bottom - 1), line);
    // Any cell of the area will do to undo the merge; this is its last one, not its corner.
    ASSERT_TRUE(m_grid.UnMergeCells(2, 3));
    EXPECT_EQ(m_grid.GetMergeCellID(CCellID(2, 2)), CCellID(2, 2));
}

TEST_F(GridWindow, DraggingAHeaderDividerResizesAndReportsTheColumn)
{
    Create(20);
    CRect rc;
    ASSERT_TRUE(m_grid.GetCellRect(0, 3, &rc));
    const int before = m_grid.GetColumnWidth(3);
    // One pixel inside the right edge, which still counts as the divider. From right - 1 to right
    // + 29 the drag is 30 pixels.
    pt::MouseDown(m_grid.m_hWnd, rc.right - 1, rc.CenterPoint().y);
    pt::MouseMove(m_grid.m_hWnd, rc.right + 29, rc.CenterPoint().y, MK_LBUTTON);
    pt::MouseUp(m_grid.m_hWnd, rc.right + 29, rc.CenterPoint().y);
    pt::Pump();
    EXPECT_EQ(m_grid.GetColumnWidth(3), before + 30);
    const GridNote* n = m_parent.Last(GVN_COLUMNWIDTHCHANGED);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->col, 3);
    EXPECT_EQ(n->value, before + 30);
    // The press and release in the header were used for the resize and must not also arrive as a
    // click.
    EXPECT_EQ(m_parent.Count(NM_CLICK), 0);
}

} // namespace

// An inset keeps a cell's text away from its edges, as far as the text leaves room for it;
// the background still fills the cell.
TEST(GridCellInset, KeepsTheTextAwayFromTheEdge)
{
    // `width` has a default, so only the last case, which wants a tight column, gives it.
    struct Case {
        const char* name;
        DWORD format;
        CRect inset;
        int shift;       // how far the text's ink moves to the right
        int width = 200;  // of the column (0: just wide enough for the text)
    } cases[] = {
        {"left aligned, left inset", DT_LEFT | DT_VCENTER | DT_SINGLELINE, CRect(15, 0, 0, 0), 15},
        {"right aligned, right inset", DT_RIGHT | DT_VCENTER | DT_SINGLELINE, CRect(0, 0, 15, 0), -15},
        {"left aligned, right inset", DT_LEFT | DT_VCENTER | DT_SINGLELINE, CRect(0, 0, 15, 0), 0},
        {"a text that needs the room keeps it", DT_RIGHT | DT_VCENTER | DT_SINGLELINE, CRect(30, 0, 5, 0), 0, 0},
    };
    for (const Case& c : cases) {
        CGridParent parent;
        ASSERT_TRUE(parent.CreateTop(300, 60));
        CGridCtrlSys grid;
        ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 60), &parent, kGridId, WS_CHILD | WS_VISIBLE));
        // Without grid lines, the text is the only thing in the cell that differs from the
        // background.
        grid.ShowGridLine(FALSE);
        grid.SetColumnCount(1);
        grid.SetRowCount(1);
        grid.SetRowHeight(0, 30);
        grid.SetItemText(0, 0, L"8888");
        grid.SetItemFormat(0, 0, c.format);
        // A width of 0 becomes the text's extent plus 4 pixels. The insets of 30 and 5 don't fit
        // there, so the text must stay where it is.
        grid.SetColumnWidth(0, c.width ? c.width : grid.GetCell(0, 0)->GetCellExtent(nullptr).cx + 4);
        // Returns the first column, from the left, with a pixel unlike the one at (1, 1), or -1
        // for an empty cell. Rows 3 to 26 keep clear of the edges of the 30-pixel row.
        const auto InkLeft = [&] {
            grid.Invalidate();
            grid.UpdateWindow();
            const pt::Capture shot = pt::CaptureWindow(grid.m_hWnd);
            const COLORREF back = shot.at(1, 1);
            for (int x = 0; x < 200; ++x)
                for (int y = 3; y < 27; ++y)
                    if (shot.at(x, y) != back)
                        return x;
            return -1;
        };
        const int before = InkLeft();
        ASSERT_GE(before, 0) << c.name;
        grid.GetCell(0, 0)->SetTextInset(c.inset);
        EXPECT_EQ(grid.GetCell(0, 0)->GetTextInset(), c.inset) << c.name;
        // Compared with the position before the inset, so the test doesn't depend on the font's
        // own margins.
        EXPECT_EQ(InkLeft(), before + c.shift) << c.name;
        parent.DestroyWindow();
    }
}
