// The tick cell: its two texts survive a change of cell type and a copy, it asks for room for
// both, and draws the left text at the left edge and the right text at the right edge, the
// right one whole when the cell is narrow.
#include "grid_test_support.h"

#include "ctrlpack/GridCellTick.h"

using namespace gridtest;

namespace {

constexpr COLORREF kText = RGB(250, 40, 40);
constexpr COLORREF kBack = RGB(0, 0, 0);

// The window the pictures are taken of.
HWND g_hCaptured = nullptr;

// Pixels of the rectangle rc (client coordinates of hwnd) that lean to the text's red.
int Tinted(const pt::Capture& cap, HWND hwnd, CRect rc)
{
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    CRect rcWnd;
    ::GetWindowRect(g_hCaptured, &rcWnd);
    rc.OffsetRect(-rcWnd.left, -rcWnd.top);
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            const COLORREF c = cap.at(x, y);
            n += GetRValue(c) > GetGValue(c) + 60;
        }
    return n;
}

// The x range [first, last] of red pixels in rc; (-1, -1) for none.
std::pair<int, int> RedSpan(const pt::Capture& cap, HWND hwnd, const CRect& rc)
{
    int first = -1, last = -1;
    for (int x = rc.left; x < rc.right; ++x)
        if (Tinted(cap, hwnd, CRect(x, rc.top, x + 1, rc.bottom)) > 0) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

} // namespace

TEST(GridTick, TextsKeptThroughTypeChangeCopyAndReset)
{
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(300, 60));
    CGridCtrlSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 60), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    grid.SetRowCount(1);
    grid.SetColumnCount(2);
    grid.SetItemFormat(0, 0, 2084);
    ASSERT_TRUE(grid.SetCellType(0, 0, RUNTIME_CLASS(CGridCellTick)));
    auto* cell = dynamic_cast<CGridCellTick*>(grid.GetCell(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetFormat(), 2084u);
    cell->SetLeftText(L"14:35X");
    cell->SetRightText(L"452.40(1.2K) ");
    ASSERT_TRUE(grid.SetCellType(0, 0, RUNTIME_CLASS(CGridCellTick)));
    cell = dynamic_cast<CGridCellTick*>(grid.GetCell(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetLeftText(), CString(L"14:35X"));
    EXPECT_EQ(cell->GetRightText(), CString(L"452.40(1.2K) "));
    CGridCellTick copy;
    copy = *cell;
    EXPECT_EQ(copy.GetRightText(), CString(L"452.40(1.2K) "));
    copy.SetLeftText(nullptr);
    EXPECT_TRUE(copy.GetLeftText().IsEmpty());
    copy.Reset();
    EXPECT_TRUE(copy.GetRightText().IsEmpty());
}

TEST(GridTick, ExtentHoldsBothTextsAndTheGap)
{
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(300, 60));
    CGridCtrlSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 60), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    grid.SetRowCount(1);
    grid.SetColumnCount(1);
    ASSERT_TRUE(grid.SetCellType(0, 0, RUNTIME_CLASS(CGridCellTick)));
    auto* cell = static_cast<CGridCellTick*>(grid.GetCell(0, 0));
    const int m = int(cell->GetMargin());
    struct Case {
        const wchar_t* left;
        const wchar_t* right;
    } const cases[] = {{L"09:31", L"12.50(3) "}, {L"", L"12.50(3) "}, {L"09:31D", L""}, {L"", L""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CW2A(c.left) << "|" << CW2A(c.right));
        cell->SetLeftText(c.left);
        cell->SetRightText(c.right);
        const int wl = *c.left ? cell->GetTextExtent(c.left).cx : 0;
        const int wr = *c.right ? cell->GetTextExtent(c.right).cx : 0;
        const int gap = *c.left && *c.right ? int(CGridCellTick::kTextGap) : 0;
        const CSize ext = cell->GetCellExtent(nullptr);
        EXPECT_EQ(ext.cx, wl + wr + gap + 2 * m);
        EXPECT_GE(ext.cy, cell->GetTextExtent(L"国").cy);
    }
    // Auto-sizing the column gives the room the texts need.
    cell->SetLeftText(L"10:02U");
    cell->SetRightText(L"452.40(  12.5) ");
    grid.AutoSizeColumn(0);
    EXPECT_GE(grid.GetColumnWidth(0), cell->GetCellExtent(nullptr).cx);
}

TEST(GridTick, TextsDrawnAtTheirEdges)
{
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(400, 130));
    // Rows 0-2 in a wide grid, row 0 of a second grid narrower than both texts.
    CGridCtrlSys grid, narrowGrid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 72), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(narrowGrid.Create(CRect(0, 80, 400, 104), &parent, kGridId + 1, WS_CHILD | WS_VISIBLE));
    struct Row {
        const wchar_t* left;
        const wchar_t* right;
    } const rows[] = {{L"09:31X", L"12.50(3) "}, {L"09:31X", L""}, {L"", L"12.50(3) "}};
    auto setUp = [](CGridCtrlSys& g, int nRows) {
        g.ShowGridLine(FALSE);
        g.EnableSelection(FALSE);
        g.SetRowCount(nRows);
        g.SetColumnCount(1);
        for (int r = 0; r < nRows; ++r) {
            g.SetRowHeight(r, 24);
            EXPECT_TRUE(g.SetCellType(r, 0, RUNTIME_CLASS(CGridCellTick)));
            auto* cell = static_cast<CGridCellTick*>(g.GetCell(r, 0));
            cell->SetFormat(2084);  // a left format: the right text still stands at the right
            cell->SetTextClr(kText);
            cell->SetBackClr(kBack);
        }
    };
    setUp(grid, 3);
    setUp(narrowGrid, 1);
    grid.SetColumnWidth(0, 300);
    for (int r = 0; r < 3; ++r) {
        auto* cell = static_cast<CGridCellTick*>(grid.GetCell(r, 0));
        cell->SetLeftText(rows[r].left);
        cell->SetRightText(rows[r].right);
    }
    auto* narrow = static_cast<CGridCellTick*>(narrowGrid.GetCell(0, 0));
    narrow->SetLeftText(L"09:31X");
    narrow->SetRightText(L"12.50(3) ");
    const int m = int(narrow->GetMargin());
    const int wRight = narrow->GetTextExtent(L"12.50(3) ").cx;
    narrowGrid.SetColumnWidth(0, wRight + 2 * m + 20);  // the right text and a little of the left
    grid.Refresh();
    narrowGrid.Refresh();
    pt::Pump();
    ASSERT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("grid_tick.png")));
    const pt::Capture cap = pt::CaptureWindow(parent.m_hWnd);
    g_hCaptured = parent.m_hWnd;
    CRect rc[3];
    for (int r = 0; r < 3; ++r)
        ASSERT_TRUE(grid.GetCellRect(r, 0, &rc[r]));
    const HWND h = grid.m_hWnd;
    const int q = 75;
    // Both texts: red in the left quarter and in the right quarter, nothing in the middle.
    EXPECT_GT(Tinted(cap, h, CRect(rc[0].left, rc[0].top, rc[0].left + q, rc[0].bottom)), 10);
    EXPECT_GT(Tinted(cap, h, CRect(rc[0].right - q, rc[0].top, rc[0].right, rc[0].bottom)), 10);
    EXPECT_EQ(Tinted(cap, h, CRect(rc[0].left + q + 10, rc[0].top, rc[0].right - q - 10, rc[0].bottom)), 0);
    // The left text alone stays left; the right text alone stays right.
    EXPECT_GT(Tinted(cap, h, CRect(rc[1].left, rc[1].top, rc[1].left + q, rc[1].bottom)), 10);
    EXPECT_EQ(Tinted(cap, h, CRect(rc[1].left + q + 10, rc[1].top, rc[1].right, rc[1].bottom)), 0);
    EXPECT_EQ(Tinted(cap, h, CRect(rc[2].left, rc[2].top, rc[2].right - q - 10, rc[2].bottom)), 0);
    const auto span = RedSpan(cap, h, rc[2]);
    ASSERT_GE(span.first, 0);
    // The trailing blank of the right text keeps its last glyph off the edge.
    EXPECT_LT(span.second, rc[2].right - m - 1);
    EXPECT_GT(span.second, rc[2].right - 20);
    // Too narrow for both: the right text is drawn whole and the left one gives way.
    CRect rcN;
    ASSERT_TRUE(narrowGrid.GetCellRect(0, 0, &rcN));
    const HWND hn = narrowGrid.m_hWnd;
    const auto narrowSpan = RedSpan(cap, hn, rcN);
    ASSERT_GE(narrowSpan.first, 0);
    EXPECT_LT(narrowSpan.first, rcN.left + m + 4);  // some of the left text
    const int rightHere = Tinted(cap, hn, CRect(rcN.right - m - wRight, rcN.top, rcN.right, rcN.bottom));
    const int rightFull = Tinted(cap, h, CRect(rc[2].right - m - wRight, rc[2].top, rc[2].right, rc[2].bottom));
    EXPECT_NEAR(rightHere, rightFull, rightFull / 10 + 2);
    EXPECT_EQ(Tinted(cap, hn, CRect(rcN.right - m - wRight - CGridCellTick::kTextGap + 1, rcN.top,
                                    rcN.right - m - wRight - 1, rcN.bottom)),
              0);  // the gap
}
