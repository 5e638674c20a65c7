// The three-part comparison bar: shares of the two values in their whole, values and colours
// kept through a change of cell type and a copy, and the parts drawn in proportion.
#include "grid_test_support.h"

#include "ctrlpack/GridCellPercent.h"

using namespace gridtest;

namespace {

constexpr COLORREF kFirst = RGB(230, 40, 40);
constexpr COLORREF kSecond = RGB(40, 200, 60);
constexpr COLORREF kWhole = RGB(90, 90, 230);

// Counts the pixels of one line that match the colour exactly. This suits parts filled with a
// solid colour; blended edges are not counted, so a part may come out a pixel or so short.
int PercentColumnsOnRow(const pt::Capture& cap, HWND hwnd, HWND hTop, CRect rc, int y, COLORREF clr)
{
    // One pixel high: mapping the rectangle carries y along with the x range to screen
    // coordinates, and row.top is then the line to read.
    CRect row(rc.left, y, rc.right, y + 1);
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<LPPOINT>(&row), 2);
    CRect rcWnd;
    ::GetWindowRect(hTop, &rcWnd);
    row.OffsetRect(-rcWnd.left, -rcWnd.top);
    int n = 0;
    for (int x = row.left; x < row.right; ++x)
        n += cap.at(x, row.top) == clr;
    return n;
}

} // namespace

TEST(GridPercent, SharesOfTheWhole)
{
    // Shares are taken of the whole, or of the sum when the whole is smaller: 300 and 100 in 1000
    // give 0.3 and 0.1, but in 0 or 200 they are divided by 400. A negative value counts as 0, so
    // -5 and 10 in 20 give 0 and 0.5. False comes back when there is nothing to divide by; a whole
    // of 50 with two zeros is still true.
    const struct {
        double first, second, whole;
        bool any;
        double a, b;
    } kCases[] = {
        {300, 100, 1000, true, 0.3, 0.1},  {300, 100, 0, true, 0.75, 0.25}, {300, 100, 200, true, 0.75, 0.25},
        {-5, 10, 20, true, 0, 0.5},        {0, 0, 0, false, 0, 0},         {0, 0, 50, true, 0, 0},
    };
    for (const auto& c : kCases) {
        CGridCellPercent cell;
        cell.SetValues(c.first, c.second, c.whole);
        // Started at -1, which no case expects, so the zeros of the false case prove that both
        // outputs are written even then.
        double a = -1, b = -1;
        EXPECT_EQ(cell.GetShares(a, b), c.any) << c.first << "/" << c.second << "/" << c.whole;
        EXPECT_DOUBLE_EQ(a, c.a);
        EXPECT_DOUBLE_EQ(b, c.b);
    }
}

TEST(GridPercent, KeptThroughTheGridCopiedAndReset)
{
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(300, 60));
    CGridCtrlSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 60), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    grid.SetRowCount(1);
    grid.SetColumnCount(1);
    grid.SetItemFormat(0, 0, 2085);
    ASSERT_TRUE(grid.SetCellType(0, 0, RUNTIME_CLASS(CGridCellPercent)));
    auto* cell = dynamic_cast<CGridCellPercent*>(grid.GetCell(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetFormat(), 2085u);
    cell->SetValues(1, 2, 5);
    cell->SetColors(kFirst, kSecond, kWhole);
    // The same type again: values and colours must outlast the change, and the cell is fetched
    // anew after it.
    ASSERT_TRUE(grid.SetCellType(0, 0, RUNTIME_CLASS(CGridCellPercent)));
    cell = dynamic_cast<CGridCellPercent*>(grid.GetCell(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetWholeValue(), 5);
    EXPECT_EQ(cell->GetSecondColor(), kSecond);
    CGridCellPercent copy;
    copy = *cell;
    EXPECT_EQ(copy.GetFirstValue(), 1);
    EXPECT_EQ(copy.GetWholeColor(), kWhole);
    copy.Reset();
    double a = 0, b = 0;
    // After a reset the values leave nothing to divide by, as in the all-zero case of the shares
    // test.
    EXPECT_FALSE(copy.GetShares(a, b));
    EXPECT_EQ(copy.GetFirstColor(), CLR_DEFAULT);
}

TEST(GridPercent, PartsDrawnInProportion)
{
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(420, 70));
    CGridCtrlSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 420, 70), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    grid.ShowGridLine(FALSE);
    grid.EnableSelection(FALSE);
    grid.SetRowCount(2);
    grid.SetColumnCount(1);
    grid.SetColumnWidth(0, 400);
    for (int r = 0; r < 2; ++r) {
        grid.SetRowHeight(r, 30);
        ASSERT_TRUE(grid.SetCellType(r, 0, RUNTIME_CLASS(CGridCellPercent)));
        auto* cell = static_cast<CGridCellPercent*>(grid.GetCell(r, 0));
        // Both rows get the same colours, so what differs between them in the picture comes from
        // the values.
        cell->SetColors(kFirst, kSecond, kWhole);
    }
    // Half, a quarter, and the remaining quarter in the colour of the whole. Row 1 has no shares
    // at all and must show no bar.
    static_cast<CGridCellPercent*>(grid.GetCell(0, 0))->SetValues(500, 250, 1000);
    static_cast<CGridCellPercent*>(grid.GetCell(1, 0))->SetValues(0, 0, 0);
    grid.Refresh();
    pt::Pump();
    ASSERT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("grid_percent.png")));
    const pt::Capture cap = pt::CaptureWindow(parent.m_hWnd);
    CRect rc;
    ASSERT_TRUE(grid.GetCellRect(0, 0, &rc));
    // The middle line of the cell, away from its upper and lower edges.
    const int y = rc.CenterPoint().y;
    const int a = PercentColumnsOnRow(cap, grid.m_hWnd, parent.m_hWnd, rc, y, kFirst);
    const int b = PercentColumnsOnRow(cap, grid.m_hWnd, parent.m_hWnd, rc, y, kSecond);
    const int w = PercentColumnsOnRow(cap, grid.m_hWnd, parent.m_hWnd, rc, y, kWhole);
    // At least three quarters of the 400 pixel column must be bar. Stopping here also keeps the
    // divisions below from running on a total of zero.
    ASSERT_GT(a + b + w, 300);
    // Measured against the drawn length, not the cell, so margins beside the bar do not matter;
    // 0.02 of 400 pixels allows about 8 for rounding and edges.
    EXPECT_NEAR(double(a) / (a + b + w), 0.5, 0.02);
    EXPECT_NEAR(double(b) / (a + b + w), 0.25, 0.02);
    ASSERT_TRUE(grid.GetCellRect(1, 0, &rc));
    const int y1 = rc.CenterPoint().y;
    EXPECT_EQ(PercentColumnsOnRow(cap, grid.m_hWnd, parent.m_hWnd, rc, y1, kFirst) + PercentColumnsOnRow(cap, grid.m_hWnd, parent.m_hWnd, rc, y1, kWhole), 0);
}
