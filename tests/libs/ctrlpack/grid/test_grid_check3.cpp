// The tick-box cell: a click in a header cell, a fixed-column cell or a plain cell turns the
// box over and leaves a click mark for the owner; the box is drawn with its tick.
#include "grid_test_support.h"

#include "ctrlpack/GridCellCheck3.h"

using namespace gridtest;

namespace {

// Runs the same two clicks on a header cell, a fixed-column cell and a plain cell, since each must
// turn the box from 0 to 1 and back.
TEST(GridCheck3, AClickTurnsTheBoxOverInFixedAndPlainCells)
{
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(400, 120));
    CGridCtrlSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 120), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    grid.SetRowCount(3);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    // With sorting off, the click in the header cell (0, 1) is not a request to sort as well.
    grid.SetHeaderSort(FALSE);
    struct Case {
        int row, col;
    };
    for (Case c : {Case{0, 1}, Case{2, 0}, Case{1, 2}}) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        ASSERT_TRUE(grid.SetCellType(c.row, c.col, RUNTIME_CLASS(CGridCellCheck3)));
        // Fetched after the type change, and by dynamic_cast, so a cell of another type fails the
        // next check instead of being misread.
        auto* cell = dynamic_cast<CGridCellCheck3*>(grid.GetCell(c.row, c.col));
        ASSERT_TRUE(cell);
        cell->SetPreText(L"轮动");
        EXPECT_EQ(cell->GetCheck(), 0);
        EXPECT_FALSE(cell->GetCheckClickStatus());
        CRect rc;
        ASSERT_TRUE(grid.GetCellRect(c.row, c.col, &rc));
        pt::Click(grid.m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
        pt::Pump();
        EXPECT_EQ(cell->GetCheck(), 1);
        EXPECT_TRUE(cell->GetCheckClickStatus());
        // Cleared by hand between the clicks, so the last check passes only if the second click
        // sets the mark again.
        cell->ClearCheckClickStatus();
        pt::Click(grid.m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
        pt::Pump();
        EXPECT_EQ(cell->GetCheck(), 0);
        EXPECT_TRUE(cell->GetCheckClickStatus());
    }
}

// Compares two pictures of the same cell, without and with the tick, by counting dark pixels in
// parts of it. Black on white is set explicitly so that the counts don't depend on the skin.
TEST(GridCheck3, TheBoxAndItsTextAreDrawn)
{
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(300, 60));
    CGridCtrlSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 60), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    grid.SetRowCount(1);
    grid.SetColumnCount(1);
    grid.SetColumnWidth(0, 200);
    grid.SetTextColor(RGB(0, 0, 0));
    grid.SetBkColor(RGB(255, 255, 255));
    grid.SetTextBkColor(RGB(255, 255, 255));
    ASSERT_TRUE(grid.SetCellType(0, 0, RUNTIME_CLASS(CGridCellCheck3)));
    auto* cell = dynamic_cast<CGridCellCheck3*>(grid.GetCell(0, 0));
    cell->SetPreText(L"序号");
    cell->SetTextClr(RGB(0, 0, 0));
    cell->SetBackClr(RGB(255, 255, 255));
    CRect rcCell;
    ASSERT_TRUE(grid.GetCellRect(0, 0, &rcCell));
    CClientDC dc(&grid);
    const CRect rcBox = cell->GetBoxRect(&dc, rcCell);
    // Counts pixels whose red part is below 128, which separates black from white here. The grid
    // has no border, so client coordinates can index the capture directly.
    auto dark = [&](const pt::Capture& cap, const CRect& rc) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += GetRValue(cap.at(x, y)) < 128;
        return n;
    };
    grid.Invalidate();
    pt::Pump();
    // Must be captured before SetCheck, as it is the picture that the ticked one is measured
    // against.
    const pt::Capture clear = pt::CaptureWindow(grid.m_hWnd);
    cell->SetCheck(1);
    grid.Invalidate();
    pt::Pump();
    const pt::Capture ticked = pt::CaptureWindow(grid.m_hWnd);
    // Two pixels less on each side leave the frame out, so only the tick can add dark pixels here.
    CRect rcInside = rcBox;
    rcInside.DeflateRect(2, 2);
    EXPECT_GT(dark(clear, rcBox), 20);       // the frame
    EXPECT_EQ(dark(clear, rcInside), 0);     // nothing inside a clear box
    EXPECT_GT(dark(ticked, rcInside), 8);    // the tick
    // Starts two pixels right of the box so that its frame is not counted as text.
    EXPECT_GT(dark(clear, CRect(rcBox.right + 2, rcCell.top, rcCell.right, rcCell.bottom)), 20);  // the text
}

}  // namespace
