// The strategy panel's sell grid: its shape, headers and set widths, and how it shows in both
// skins (carried over from the panel's first form, now inside the war-zone view).
#include "ctrlpack/SkinManager.h"
#include "warzone_view_support.h"

#include <algorithm>
#include <climits>

using namespace warzonetest;

namespace {

TEST_F(WarZoneViewTest, SellGridHasSixColumnsOneHeaderRowAndThreeFixedColumns)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45));
    auto* strategy = view->Com<CWarZoneStrategy>(CIoViewWarZone::kComStrategy);
    ASSERT_NE(strategy, nullptr);
    CGridCtrl& grid = strategy->GetSellGrid();
    ASSERT_TRUE(::IsWindow(grid.GetSafeHwnd()));
    // The grid is a direct child of the view's window, although the strategy panel hands it out.
    EXPECT_EQ(::GetParent(grid.GetSafeHwnd()), view->GetSafeHwnd());
    EXPECT_EQ(grid.GetDlgCtrlID(), int(CIoViewWarZone::kGridStrategy));
    EXPECT_EQ(grid.GetColumnCount(), 6);
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 3);
    EXPECT_EQ(grid.GetIoViewBase(), static_cast<IIoViewBase*>(view));
    const wchar_t* const expected[] = {L"序号", L"股票代码", L"股票名称", L"卖出价", L"卖出时间", L"卖出原因"};
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    for (int col = 0; col < 6; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(grid.GetItemText(0, col), CString(expected[col]));
        EXPECT_EQ(grid.GetItemFormat(0, col), format);
    }
    // Columns 0 and 4 have set widths; the others take the larger of the grid's default width and
    // the column's virtual width. That is worked out at run time, so no font-dependent number is
    // written here.
    EXPECT_EQ(grid.GetColumnWidth(0), 50);
    EXPECT_EQ(grid.GetColumnWidth(4), 200);
    for (int col : {1, 2, 3, 5}) {
        SCOPED_TRACE(col);
        EXPECT_EQ(grid.GetColumnWidth(col), std::max(grid.GetDefCellWidth(), grid.GetColumnVirtualWidth(col)));
    }
}

TEST_F(WarZoneViewTest, SellGridRendersInBothSkinsWithCentredHeaders)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45));
    auto* strategy = view->Com<CWarZoneStrategy>(CIoViewWarZone::kComStrategy);
    CGridCtrl& grid = strategy->GetSellGrid();
    // The skin manager is shared by the whole process, so the skin found here is put back at the
    // end for the tests that follow.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // The order counts: the skin changes first, then the view is told, then the grid repaints
        // and the messages are pumped. A capture taken earlier could still show the previous skin.
        view->SkinNotifyUpdate(E_SkinFaceUpdate(0));
        ::RedrawWindow(grid.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        platform::test::Pump();
        ASSERT_TRUE(platform::test::RenderToPng(
            grid.GetSafeHwnd(), platform::test::OutputPath(skin ? "warzone_sell_grid_white.png" : "warzone_sell_grid_black.png")));
        const platform::test::Capture cap = platform::test::CaptureWindow(grid.GetSafeHwnd());
        CRect rcHead;
        ASSERT_TRUE(grid.GetCellRect(0, 4, &rcHead));
        // A pixel near the corner stands for the header background, since centred text does not
        // reach it. Every pixel that differs from it is then taken as text.
        const COLORREF headBk = cap.at(rcHead.left + 3, rcHead.top + 3);
        int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
        // The 2-pixel inset keeps the cell's border lines out of the text's bounding box.
        for (int y = rcHead.top + 2; y < rcHead.bottom - 2; ++y)
            for (int x = rcHead.left + 2; x < rcHead.right - 2; ++x)
                if (cap.at(x, y) != headBk) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        // If no pixel differed, the limits still hold their starting values, and subtracting them
        // below would overflow, so the test stops here.
        ASSERT_NE(minX, INT_MAX) << "no header text drawn";
        EXPECT_GT(maxX - minX, 20);
        // The middle of the text box may lie up to 4 pixels from the middle of the cell, which
        // leaves room for uneven glyph shapes.
        EXPECT_NEAR((minX + maxX) / 2.0, rcHead.CenterPoint().x, 4.0);
        EXPECT_NEAR((minY + maxY) / 2.0, rcHead.CenterPoint().y, 4.0);
        // With no sell rows the grid says so.
        EXPECT_EQ(grid.GetRowCount(), 1);
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace
