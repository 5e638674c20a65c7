// The war-zone strategy panel's sell-record grid: its shape, headers, set widths, and how the
// panel shows in both skins.
#include "ioview/warzone/WarZoneStrategy.h"

#include "ctrlpack/SkinManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

class WarZoneStrategyTest : public ::testing::Test {
protected:
    CFrameWnd* host = nullptr;
    CWarZoneStrategy panel;

    void SetUp() override
    {
        host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, L"战区", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 400)));
        host->ShowWindow(SW_SHOW);
        ASSERT_TRUE(panel.Create(host, CRect(0, 0, 860, 300), 1001));
        platform::test::Pump();
    }

    void TearDown() override
    {
        if (host && ::IsWindow(host->m_hWnd))
            host->DestroyWindow();  // a frame deletes itself when destroyed
        platform::test::Pump();
    }

    CGridCtrl& grid() { return panel.GetSellGrid(); }
};

TEST_F(WarZoneStrategyTest, SellGridHasSixColumnsOneHeaderRowAndThreeFixedColumns)
{
    ASSERT_TRUE(::IsWindow(grid().GetSafeHwnd()));
    EXPECT_EQ(::GetParent(grid().GetSafeHwnd()), panel.GetSafeHwnd());
    EXPECT_EQ(grid().GetColumnCount(), 6);
    EXPECT_EQ(grid().GetRowCount(), 1);
    EXPECT_EQ(grid().GetFixedRowCount(), 1);
    EXPECT_EQ(grid().GetFixedColumnCount(), 3);
    // The grid takes its colours from the panel, so it follows the skin.
    EXPECT_EQ(grid().GetIoViewBase(), static_cast<IIoViewBase*>(&panel));
}

TEST_F(WarZoneStrategyTest, HeaderCellsShowTheSellHeadersCentredOnOneLine)
{
    const wchar_t* const expected[] = {L"序号", L"股票代码", L"股票名称", L"卖出价", L"卖出时间", L"卖出原因"};
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    for (int col = 0; col < 6; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(grid().GetItemText(0, col), CString(expected[col]));
        EXPECT_EQ(grid().GetItemFormat(0, col), format);
    }
}

TEST_F(WarZoneStrategyTest, RowNumberAndSellTimeColumnsHaveTheirWidthsOthersFitTheirHeader)
{
    EXPECT_EQ(grid().GetColumnWidth(0), 50);
    EXPECT_EQ(grid().GetColumnWidth(4), 200);
    // The others: the default width, widened where the header text would be cut.
    for (int col : {1, 2, 3, 5}) {
        SCOPED_TRACE(col);
        EXPECT_EQ(grid().GetColumnWidth(col), std::max(grid().GetDefCellWidth(), grid().GetColumnVirtualWidth(col)));
    }
    // The widths are what the header cells take on screen.
    CRect rc0, rc4;
    ASSERT_TRUE(grid().GetCellRect(0, 0, &rc0));
    ASSERT_TRUE(grid().GetCellRect(0, 4, &rc4));
    EXPECT_EQ(rc0.Width(), 50);
    EXPECT_EQ(rc4.Width(), 200);
}

TEST_F(WarZoneStrategyTest, GridFollowsThePanelsSize)
{
    panel.MoveWindow(0, 0, 640, 220);
    platform::test::Pump();
    CRect rcPanel, rcGrid;
    panel.GetClientRect(&rcPanel);
    grid().GetWindowRect(&rcGrid);
    panel.ScreenToClient(&rcGrid);
    EXPECT_EQ(rcGrid, rcPanel);
}

TEST(WarZoneStrategy, CreationNeedsAParentWindow)
{
    CWarZoneStrategy panel;
    EXPECT_FALSE(panel.Create(nullptr, CRect(0, 0, 100, 100), 1));
    EXPECT_EQ(panel.GetSafeHwnd(), nullptr);
}

// Both skins: the area below the header is the skin's background, the two skins differ there,
// and the sell-time header text is drawn centred in its 200-pixel cell.
TEST_F(WarZoneStrategyTest, RendersInBothSkinsWithCentredHeaders)
{
    const int oldSkin = CSkinManager::GetSkinType();
    COLORREF body[2] = {};
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        ::RedrawWindow(panel.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        platform::test::Pump();
        ASSERT_TRUE(platform::test::RenderToPng(
            panel.GetSafeHwnd(), platform::test::OutputPath(skin ? "warzone_strategy_white.png" : "warzone_strategy_black.png")));

        const platform::test::Capture cap = platform::test::CaptureWindow(panel.GetSafeHwnd());
        ASSERT_GT(cap.width, 0);
        CRect rcHead;
        ASSERT_TRUE(grid().GetCellRect(0, 4, &rcHead));
        body[skin] = cap.at(rcHead.CenterPoint().x, rcHead.bottom + 40);
        EXPECT_EQ(body[skin], panel.GetIoViewColor(ESCBackground));

        // Ink of the header text: pixels unlike the cell's own background, inside its borders.
        const COLORREF headBk = cap.at(rcHead.left + 3, rcHead.top + 3);
        int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
        for (int y = rcHead.top + 2; y < rcHead.bottom - 2; ++y)
            for (int x = rcHead.left + 2; x < rcHead.right - 2; ++x)
                if (cap.at(x, y) != headBk) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        ASSERT_NE(minX, INT_MAX) << "no header text drawn";
        EXPECT_GT(maxX - minX, 20);  // four characters, not a stray pixel
        EXPECT_NEAR((minX + maxX) / 2.0, rcHead.CenterPoint().x, 4.0);
        EXPECT_NEAR((minY + maxY) / 2.0, rcHead.CenterPoint().y, 4.0);
    }
    EXPECT_NE(body[0], body[1]);
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

} // namespace
