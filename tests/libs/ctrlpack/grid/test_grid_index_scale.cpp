// The buy/sell comparison bar: its values and colours survive a change of cell type and a
// copy, its shares, and the bar drawn in proportion (with and without the share texts).
#include "grid_test_support.h"

#include "ctrlpack/GridCellIndexScale.h"

using namespace gridtest;

namespace {

constexpr COLORREF kBuy = RGB(230, 40, 40);
constexpr COLORREF kSell = RGB(40, 200, 60);

// Pixels of exactly clr in the client rectangle rc of hwnd.
int CountExact(const pt::Capture& cap, HWND hwnd, CRect rc, COLORREF clr)
{
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    CRect rcWnd;
    ::GetWindowRect(hwnd, &rcWnd);
    rc.OffsetRect(-rcWnd.left, -rcWnd.top);
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            n += cap.at(x, y) == clr;
    return n;
}

// Pixels of rc leaning to red (the buy colour) or to green (the sell colour), as the smoothed
// edges of a text in those colours are.
int CountTinted(const pt::Capture& cap, HWND hwnd, CRect rc, bool bRed)
{
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    CRect rcWnd;
    ::GetWindowRect(hwnd, &rcWnd);
    rc.OffsetRect(-rcWnd.left, -rcWnd.top);
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            const COLORREF c = cap.at(x, y);
            const int r = GetRValue(c), g = GetGValue(c);
            n += bRed ? r > g + 50 : g > r + 50;
        }
    return n;
}

// Pixel columns of the row y (client coordinates of hwnd) in clr.
int ColumnsOnRow(const pt::Capture& cap, HWND hwnd, const CRect& rc, int y, COLORREF clr)
{
    return CountExact(cap, hwnd, CRect(rc.left, y, rc.right, y + 1), clr);
}

} // namespace

TEST(GridIndexScale, SharesAndTexts)
{
    struct Case {
        double buy, sell;
        double share;
        const wchar_t* buyText;
        const wchar_t* sellText;
    };
    const Case cases[] = {
        {300, 100, 0.75, L"75%", L"25%"}, {2, 1, 2.0 / 3.0, L"67%", L"33%"}, {0, 50, 0, L"0%", L"100%"},
        {-5, 10, 0, L"0%", L"100%"},      {0, 0, -1, L"", L""},               {12, 0, 1, L"100%", L"0%"},
    };
    for (const Case& c : cases) {
        CGridCellIndexScale cell;
        cell.SetBuyData(c.buy);
        cell.SetSellData(c.sell);
        EXPECT_DOUBLE_EQ(cell.GetBuyShare(), c.share) << c.buy << "/" << c.sell;
        CString b, s;
        cell.GetShareTexts(b, s);
        EXPECT_EQ(b, CString(c.buyText));
        EXPECT_EQ(s, CString(c.sellText));
    }
}

TEST(GridIndexScale, ValuesKeptThroughTheGrid)
{
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(300, 60));
    CGridCtrlSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 60), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    grid.SetRowCount(2);
    grid.SetColumnCount(2);
    grid.SetItemFormat(0, 0, 2085);
    ASSERT_TRUE(grid.SetCellType(0, 0, RUNTIME_CLASS(CGridCellIndexScale)));
    auto* cell = dynamic_cast<CGridCellIndexScale*>(grid.GetCell(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetFormat(), 2085u);  // the plain cell's attributes came along
    EXPECT_EQ(cell->GetBuyShare(), -1);
    cell->SetBuyData(1200);
    cell->SetSellData(800);
    cell->SetBuyColor(kBuy);
    cell->SetSellColor(kSell);
    cell->SetTextShow(TRUE);
    // Setting the type again keeps what the cell holds.
    ASSERT_TRUE(grid.SetCellType(0, 0, RUNTIME_CLASS(CGridCellIndexScale)));
    cell = dynamic_cast<CGridCellIndexScale*>(grid.GetCell(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->GetBuyData(), 1200);
    EXPECT_EQ(cell->GetSellData(), 800);
    EXPECT_EQ(cell->GetBuyColor(), kBuy);
    EXPECT_EQ(cell->GetSellColor(), kSell);
    EXPECT_TRUE(cell->GetTextShow());
    CGridCellIndexScale copy;
    copy = *cell;
    EXPECT_EQ(copy.GetSellData(), 800);
    EXPECT_TRUE(copy.GetTextShow());
    copy.Reset();
    EXPECT_EQ(copy.GetBuyShare(), -1);
    EXPECT_EQ(copy.GetBuyColor(), CLR_DEFAULT);
    EXPECT_FALSE(copy.GetTextShow());
}

TEST(GridIndexScale, BarDrawnInProportion)
{
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(420, 130));
    CGridCtrlSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 420, 130), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    grid.ShowGridLine(FALSE);
    grid.EnableSelection(FALSE);
    grid.SetRowCount(4);
    grid.SetColumnCount(4);
    for (int c = 0; c < 4; ++c)
        grid.SetColumnWidth(c, 100);
    for (int r = 0; r < 4; ++r)
        grid.SetRowHeight(r, 30);
    struct Row {
        double buy, sell;
        bool text;
    };
    const Row rows[] = {{300, 100, false}, {1, 4, false}, {0, 0, false}, {500, 500, true}};
    for (int r = 0; r < 4; ++r) {
        ASSERT_TRUE(grid.MergeCells(r, 0, r, 3));
        ASSERT_TRUE(grid.SetCellType(r, 0, RUNTIME_CLASS(CGridCellIndexScale)));
        auto* cell = static_cast<CGridCellIndexScale*>(grid.GetCell(r, 0));
        cell->SetBuyData(rows[r].buy);
        cell->SetSellData(rows[r].sell);
        cell->SetBuyColor(kBuy);
        cell->SetSellColor(kSell);
        cell->SetTextShow(rows[r].text);
    }
    grid.Refresh();
    pt::Pump();
    ASSERT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("grid_index_scale.png")));
    const pt::Capture cap = pt::CaptureWindow(parent.m_hWnd);
    auto cellRect = [&](int r) {
        CRect rc;
        EXPECT_TRUE(grid.GetCellRect(r, 0, &rc));
        EXPECT_GE(rc.Width(), 390);  // the merged range
        return rc;
    };
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const CRect rc = cellRect(r);
        const int y = rc.CenterPoint().y;
        const int buy = ColumnsOnRow(cap, grid.m_hWnd, rc, y, kBuy);
        const int sell = ColumnsOnRow(cap, grid.m_hWnd, rc, y, kSell);
        const double share = rows[r].buy + rows[r].sell > 0 ? rows[r].buy / (rows[r].buy + rows[r].sell) : -1;
        if (share < 0) {
            EXPECT_EQ(buy + sell, 0);
            continue;
        }
        EXPECT_GE(buy + sell, rc.Width() - 12);  // the whole width but the margins
        EXPECT_NEAR(double(buy) / double(buy + sell), share, 0.01);
        // The bar is a band in the middle: not on the cell's top row.
        EXPECT_EQ(ColumnsOnRow(cap, grid.m_hWnd, rc, rc.top + 1, kBuy), 0);
    }
    // With the texts, "50%" stands at each end in the part's colour and the bar between them
    // keeps the proportion.
    const CRect rc = cellRect(3);
    const int y = rc.CenterPoint().y;
    const int barBuy = ColumnsOnRow(cap, grid.m_hWnd, rc, y, kBuy);
    const int barSell = ColumnsOnRow(cap, grid.m_hWnd, rc, y, kSell);
    EXPECT_LT(barBuy + barSell, rc.Width() - 30);
    EXPECT_NEAR(double(barBuy) / double(barBuy + barSell), 0.5, 0.02);
    const CRect left(rc.left, rc.top, rc.left + 30, rc.bottom), right(rc.right - 30, rc.top, rc.right, rc.bottom);
    EXPECT_GT(CountTinted(cap, grid.m_hWnd, left, true), 10);
    EXPECT_EQ(CountTinted(cap, grid.m_hWnd, left, false), 0);
    EXPECT_GT(CountTinted(cap, grid.m_hWnd, right, false), 10);
    EXPECT_EQ(CountTinted(cap, grid.m_hWnd, right, true), 0);
}
