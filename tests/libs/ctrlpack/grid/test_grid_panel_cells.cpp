// The cells of the Hong Kong panels: a named price (SelBuy), two index quotes (Index) and a
// row of clickable codes (Complex). What they hold survives a change of cell type and a copy;
// a click finds the item under it; the drawing puts each part where it belongs in its colour.
// And auto-sizing leaves the cells of ranges merged across columns or rows out.
#include "grid_test_support.h"

#include "ctrlpack/GridCellComplex.h"
#include "ctrlpack/GridCellIndex.h"
#include "ctrlpack/GridCellSelBuy.h"

using namespace gridtest;

namespace {

// At squared distance 26500, about 163, from kPrice. That is more than twice the radius of 60 used
// in Tinted, so no pixel counts for both colours and the zero checks can hold beside a coloured
// neighbour.
constexpr COLORREF kName = RGB(200, 200, 40);
constexpr COLORREF kPrice = RGB(230, 40, 40);

// Pixels of rc (client coordinates of hwnd) leaning to the colour (smoothed text edges count).
int Tinted(const pt::Capture& cap, HWND hwnd, CRect rc, COLORREF clr)
{
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    // The capture is indexed from the top left corner of the root window, frame included, so the
    // rectangle goes from client to screen coordinates and then loses the root's origin.
    CRect rcWnd;
    ::GetWindowRect(::GetAncestor(hwnd, GA_ROOT), &rcWnd);
    rc.OffsetRect(-rcWnd.left, -rcWnd.top);
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            const COLORREF c = cap.at(x, y);
            const int dr = GetRValue(c) - GetRValue(clr), dg = GetGValue(c) - GetGValue(clr),
                      db = GetBValue(c) - GetBValue(clr);
            // A strict test on squared distance. Over black, a text edge at 80% of kName is (160,
            // 160, 32): 1600 + 1600 + 64 = 3264, below 3600, so it counts; at 70% the sum passes
            // 7200 and it does not.
            n += dr * dr + dg * dg + db * db < 60 * 60;
        }
    return n;
}

// The order of the members matters: they are destroyed in reverse, so the grid goes while its
// parent object still exists.
struct PanelGrid {
    CGridParent parent;
    CGridCtrlSys grid;
    bool Make(int rows, int cols, int colWidth, int rowHeight)
    {
        // The parent is asked for 10 pixels more each way than the cells take: 2 columns of 220
        // and 3 rows of 48 give a grid of 440 x 144 in a parent of 450 x 154.
        if (!parent.CreateTop(cols * colWidth + 10, rows * rowHeight + 10))
            return false;
        if (!grid.Create(CRect(0, 0, cols * colWidth, rows * rowHeight), &parent, kGridId, WS_CHILD | WS_VISIBLE))
            return false;
        // Lines and selection would add pixels of their own to the colour counts.
        grid.ShowGridLine(FALSE);
        grid.EnableSelection(FALSE);
        // The counts come before the sizes, as the loops below address rows and columns that must
        // exist by then.
        grid.SetRowCount(rows);
        grid.SetColumnCount(cols);
        // Black lies far from the colours the drawing test sets, so background pixels never enter
        // the counts for them.
        grid.SetTextBkColor(RGB(0, 0, 0));
        grid.SetBkColor(RGB(0, 0, 0));
        for (int c = 0; c < cols; ++c)
            grid.SetColumnWidth(c, colWidth);
        for (int r = 0; r < rows; ++r)
            grid.SetRowHeight(r, rowHeight);
        return true;
    }
};

} // namespace

TEST(GridPanelCells, WhatTheCellsHoldSurvivesTypeChangesAndCopies)
{
    PanelGrid g;
    ASSERT_TRUE(g.Make(3, 3, 80, 24));
    CGridCtrlSys& grid = g.grid;
    // Set while the cell still has its default type, so the check below shows that the new cell
    // takes the format over from the old one.
    grid.SetItemFormat(0, 0, 2086);
    ASSERT_TRUE(grid.SetCellType(0, 0, RUNTIME_CLASS(CGridCellSelBuy)));
    auto* buy = dynamic_cast<CGridCellSelBuy*>(grid.GetCell(0, 0));
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->GetFormat(), 2086u);
    buy->SetName(L"买入");
    buy->SetPrice(L"372.000");
    buy->SetPriceColor(kPrice);
    // Setting the type the cell already has must keep its contents too. The pointer is fetched
    // again afterwards, so nothing relies on the earlier cell object still being there.
    ASSERT_TRUE(grid.SetCellType(0, 0, RUNTIME_CLASS(CGridCellSelBuy)));
    buy = dynamic_cast<CGridCellSelBuy*>(grid.GetCell(0, 0));
    EXPECT_EQ(buy->GetName(), CString(L"买入"));
    EXPECT_EQ(buy->GetPrice(), CString(L"372.000"));
    EXPECT_EQ(buy->GetPriceColor(), kPrice);
    CGridCellSelBuy buyCopy;
    // The target belongs to no grid, so what it holds can only have come through the assignment.
    buyCopy = *buy;
    EXPECT_EQ(buyCopy.GetPrice(), CString(L"372.000"));
    buyCopy.Reset();
    EXPECT_TRUE(buyCopy.GetName().IsEmpty());
    EXPECT_EQ(buyCopy.GetPriceColor(), CLR_DEFAULT);

    ASSERT_TRUE(grid.SetCellType(1, 0, RUNTIME_CLASS(CGridCellIndex)));
    auto* index = dynamic_cast<CGridCellIndex*>(grid.GetCell(1, 0));
    ASSERT_TRUE(index);
    index->SetIndexData(0, L"恒生指数", L"19883.81", L"+93.70");
    index->SetIndexData(1, L"国企指数", L"7012.50", L"-12.30");
    // Items are 0 and 1; an item number past them is dropped without an error, and the copy below
    // reads item 2 back as empty.
    index->SetIndexData(2, L"ignored", L"1", L"+1");
    EXPECT_EQ(index->GetIndexMark(0), 1);
    EXPECT_EQ(index->GetIndexMark(1), -1);
    // The sign is split off into the mark: "-12.30" gives mark -1 and the text "12.30".
    EXPECT_EQ(index->GetIndexShownChange(1), CString(L"12.30"));
    CGridCellIndex indexCopy;
    indexCopy = *index;
    EXPECT_EQ(indexCopy.GetIndexName(1), CString(L"国企指数"));
    EXPECT_TRUE(indexCopy.GetIndexName(2).IsEmpty());
    // "-" and a blank are no marks: shown whole.
    struct MarkCase {
        const wchar_t* change;
        int mark;
        const wchar_t* shown;
    } marks[] = {{L"-", 0, L"-"}, {L" ", 0, L" "}, {L" 0.00", 0, L"0.00"}, {L"", 0, L""}};
    // In " 0.00" the leading blank is dropped because a number follows it, whereas a lone blank or
    // "-" stays. The same item is overwritten on every pass, so a mark left from the pass before
    // would show up here.
    for (const MarkCase& m : marks) {
        indexCopy.SetIndexData(0, L"n", L"1", m.change);
        EXPECT_EQ(indexCopy.GetIndexMark(0), m.mark) << m.change;
        EXPECT_EQ(indexCopy.GetIndexShownChange(0), CString(m.shown)) << m.change;
    }
    indexCopy.Reset();
    EXPECT_TRUE(indexCopy.GetIndexPrice(0).IsEmpty());

    ASSERT_TRUE(grid.SetCellType(2, 0, RUNTIME_CLASS(CGridCellComplex)));
    auto* codes = dynamic_cast<CGridCellComplex*>(grid.GetCell(2, 0));
    ASSERT_TRUE(codes);
    // The slot count is set apart from the items: 14 slots hold two codes here, and both numbers
    // have to survive the type change.
    codes->SetTotalColumnCount(14);
    codes->AddComplexItem(L"13502", 11);
    codes->AddComplexItem(L"14218", 22);
    ASSERT_TRUE(grid.SetCellType(2, 0, RUNTIME_CLASS(CGridCellComplex)));
    codes = dynamic_cast<CGridCellComplex*>(grid.GetCell(2, 0));
    EXPECT_EQ(codes->GetComplexItemCount(), 2);
    EXPECT_EQ(codes->GetComplexItemData(1), 22);
    EXPECT_EQ(codes->GetTotalColumnCount(), 14);
    codes->ClearComplexItemList();
    EXPECT_EQ(codes->GetComplexItemCount(), 0);
    EXPECT_EQ(codes->GetTotalColumnCount(), 14) << "the slots stay";
}

TEST(GridPanelCells, AClickFindsTheCodeUnderIt)
{
    PanelGrid g;
    ASSERT_TRUE(g.Make(1, 7, 100, 30));
    CGridCtrlSys& grid = g.grid;
    // Seven columns of 100 pixels become one cell 700 wide, the width the slot positions below are
    // worked out from.
    ASSERT_TRUE(grid.MergeCells(0, 0, 0, 6));
    ASSERT_TRUE(grid.SetCellType(0, 0, RUNTIME_CLASS(CGridCellComplex)));
    auto* codes = dynamic_cast<CGridCellComplex*>(grid.GetCell(0, 0));
    codes->SetFormat(2084);
    codes->SetTotalColumnCount(7);
    const wchar_t* kCodes[] = {L"13502", L"14218", L"15631", L"16025"};
    // The data starts at 100 because a click that hits nothing returns 0; an item holding 0 could
    // not be told from a miss.
    for (int i = 0; i < 4; ++i)
        codes->AddComplexItem(kCodes[i], LPARAM(100 + i));
    EXPECT_EQ(codes->OnDoClickItem(CPoint(5, 15)), 0) << "nothing drawn yet: nothing under the point";
    // Drawing is what gives the items their rectangles, so the grid must be painted before they
    // are read or clicked.
    grid.Refresh();
    pt::Pump();
    ASSERT_TRUE(pt::RenderToPng(g.parent.m_hWnd, pt::OutputPath("grid_complex_codes.png")));
    for (int i = 0; i < 4; ++i) {
        const CRect rc = codes->GetComplexItemRect(i);
        ASSERT_FALSE(rc.IsRectEmpty()) << i;
        // With 3 pixels of margin on either side, 694 pixels are shared by seven slots; integer
        // division puts the left edges at 3, 102, 201 and 300.
        EXPECT_EQ(rc.left, 3 + i * (700 - 6) / 7) << "slot " << i << " of seven, the margin kept";
        EXPECT_EQ(codes->OnDoClickItem(rc.CenterPoint()), LPARAM(100 + i)) << i;
        EXPECT_EQ(codes->GetClickedData(), LPARAM(100 + i));
    }
    // Between two codes, past the last one, or off the row: nothing.
    const CRect first = codes->GetComplexItemRect(0);
    // Still inside slot 0, which runs to 102: the clickable area has to end with the code, not
    // with its slot.
    EXPECT_EQ(codes->OnDoClickItem(CPoint(first.right + 3, 15)), 0);
    // The loop left 103 here, so a miss must also clear the data of the last hit.
    EXPECT_EQ(codes->GetClickedData(), 0);
    // Slot 3 ends near 400, so 650 falls in a slot without a code; the next check uses y = 40,
    // below the row of 30.
    EXPECT_EQ(codes->OnDoClickItem(CPoint(650, 15)), 0);
    EXPECT_EQ(codes->OnDoClickItem(CPoint(first.left + 2, 40)), 0);
    // The point as the grid reports it for a click, through GetPointClickedExt.
    CRect rcCell;
    ASSERT_TRUE(grid.GetCellRect(0, 3, &rcCell));  // any column of the merged range
    const CRect second = codes->GetComplexItemRect(1);
    // The merged range starts at the grid's top left corner, so the item's centre serves as a grid
    // point unchanged.
    const CPoint ptGrid(second.CenterPoint().x, second.CenterPoint().y);
    EXPECT_EQ(codes->OnDoClickItem(grid.GetPointClickedExt(0, 0, ptGrid)), 101);
}

TEST(GridPanelCells, DrawingPutsEachPartInItsColour)
{
    PanelGrid g;
    ASSERT_TRUE(g.Make(3, 2, 220, 48));
    CGridCtrlSys& grid = g.grid;
    // Colour and format go in before the type, so the drawing also shows that they were carried
    // over to the new cell.
    grid.SetItemFgColour(0, 0, kName);
    grid.SetItemFormat(0, 0, 2084);
    ASSERT_TRUE(grid.SetCellType(0, 0, RUNTIME_CLASS(CGridCellSelBuy)));
    auto* buy = dynamic_cast<CGridCellSelBuy*>(grid.GetCell(0, 0));
    buy->SetName(L"买入买入");
    buy->SetPrice(L"372.000");
    buy->SetPriceColor(kPrice);

    // The merged cell is 440 wide, which puts item 0 in x 0 to 220 and item 1 in 220 to 440.
    ASSERT_TRUE(grid.MergeCells(1, 0, 1, 1));
    grid.SetItemFgColour(1, 0, kName);
    grid.SetItemFormat(1, 0, 2084);
    ASSERT_TRUE(grid.SetCellType(1, 0, RUNTIME_CLASS(CGridCellIndex)));
    auto* index = dynamic_cast<CGridCellIndex*>(grid.GetCell(1, 0));
    index->SetIndexData(0, L"恒指", L"19883.81", L"+93.70");
    index->SetIndexData(1, L"国指", L"7012.50", L"-12.30");

    grid.SetItemFgColour(2, 0, kName);
    ASSERT_TRUE(grid.SetCellType(2, 0, RUNTIME_CLASS(CGridCellComplex)));
    auto* codes = dynamic_cast<CGridCellComplex*>(grid.GetCell(2, 0));
    // Two slots in 220 pixels make about 110 each; with a single code added, the second must stay
    // empty.
    codes->SetTotalColumnCount(2);
    codes->AddComplexItem(L"13502", 1);
    grid.Refresh();
    pt::Pump();
    ASSERT_TRUE(pt::RenderToPng(g.parent.m_hWnd, pt::OutputPath("grid_panel_cells.png")));
    const pt::Capture cap = pt::CaptureWindow(g.parent.m_hWnd);
    const HWND h = grid.m_hWnd;
    // SelBuy: the name on the upper half in the text colour, the price on the lower half.
    EXPECT_GT(Tinted(cap, h, CRect(0, 0, 220, 24), kName), 15);
    EXPECT_EQ(Tinted(cap, h, CRect(0, 0, 220, 24), kPrice), 0);
    EXPECT_GT(Tinted(cap, h, CRect(0, 24, 220, 48), kPrice), 15);
    EXPECT_EQ(Tinted(cap, h, CRect(0, 24, 220, 48), kName), 0);
    // Index: each half holds a name in the text colour and values in the rise or fall colour.
    const COLORREF rise = grid.GetTrendColor(1), fall = grid.GetTrendColor(-1);
    EXPECT_GT(Tinted(cap, h, CRect(0, 48, 220, 96), kName), 15);
    EXPECT_GT(Tinted(cap, h, CRect(0, 48, 220, 96), rise), 15);
    EXPECT_EQ(Tinted(cap, h, CRect(0, 48, 220, 96), fall), 0);
    EXPECT_GT(Tinted(cap, h, CRect(220, 48, 440, 96), fall), 15);
    EXPECT_EQ(Tinted(cap, h, CRect(220, 48, 440, 96), rise), 0);
    // Complex: the code in the first of its two slots.
    EXPECT_GT(Tinted(cap, h, CRect(0, 96, 110, 144), kName), 15);
    EXPECT_EQ(Tinted(cap, h, CRect(110, 96, 220, 144), kName), 0);
}

TEST(GridPanelCells, AutoSizingLeavesMergedRangesOut)
{
    PanelGrid g;
    ASSERT_TRUE(g.Make(3, 3, 60, 24));
    CGridCtrlSys& grid = g.grid;
    grid.SetItemText(0, 0, L"a text far wider than any column of the grid");
    grid.SetItemText(1, 0, L"ab");
    grid.SetItemText(2, 1, L"abc");
    ASSERT_TRUE(grid.MergeCells(0, 0, 0, 2));
    // With row 0 merged, the short "ab" is the longest text left to size column 0, so it shrinks
    // from its 60 pixels but not below 20.
    grid.AutoSizeAllColumns(20, 12);
    const int w0 = grid.GetColumnWidth(0);
    EXPECT_LT(w0, 60) << "the merged text does not size column 0";
    EXPECT_GE(w0, 20);
    // The long text stays in cell (0, 0) when the range is split, so the same call now widens the
    // column past 200.
    grid.UnMergeAllCells();
    grid.AutoSizeAllColumns(20, 12);
    EXPECT_GT(grid.GetColumnWidth(0), 200);
    // Rows: a tall text in a range over two rows leaves both rows as they are.
    LOGFONT lf = {};
    // A negative height asks for characters 40 pixels high, more than the 24 of the rows.
    lf.lfHeight = -40;
    grid.SetItemFont(1, 2, &lf);
    grid.SetItemText(1, 2, L"Tall");
    ASSERT_TRUE(grid.MergeCells(1, 2, 2, 2));
    grid.AutoSizeRows();
    EXPECT_LT(grid.GetRowHeight(1), 40);
    grid.UnMergeAllCells();
    // Row 1 now holds the tall text alone and has to grow to at least 40.
    grid.AutoSizeRows();
    EXPECT_GE(grid.GetRowHeight(1), 40);
}
