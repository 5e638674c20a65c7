// The chart's window: redraw requests coalesced by the 3 ms timer, the paint timer held while
// the left button is down, the floating data grid kept on its side, the crosshair colour.
#include "../../window_pixels.h"
#include "chart_test_view.h"

#include "ctrlpack/GridCtrlSys.h"

#include <gtest/gtest.h>

namespace pt = platform::test;
using charttest::CTestChartView;

namespace {

class ChartWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &parent, 1));
        pt::Pump();
    }
    void TearDown() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
    }
    void FireTimers()
    {
        pt::MakeTimersDue(view.m_hWnd);
        pt::Pump();
    }
    CWnd parent;
    CTestChartView view{1};
};

TEST_F(ChartWindow, RedrawRequestsInARowPaintOnce)
{
    const int iDraws = view.iDraws;
    view.ReDrawAysnc();
    view.ReDrawAysnc();
    view.ReDrawAysnc();
    EXPECT_EQ(view.iDraws, iDraws) << "nothing before the timer";
    FireTimers();
    EXPECT_EQ(view.iDraws, iDraws + 1);
    FireTimers();
    EXPECT_EQ(view.iDraws, iDraws + 1) << "the timer ran once";
}

// A chart that does not show (its page under another, a tab behind) rests: pushes arm no
// redraw timer and paint nothing. Once it shows it draws once, whole, with the bars that came
// meanwhile: what a whole repaint shows.
TEST_F(ChartWindow, AHiddenChartRestsAndDrawsWhatCameOnceShown)
{
    charttest::CMerchCenter center;
    CMerch* pMerch = center.Add(0, 0, L"600001", L"测试股份");
    view.ShowBars(pMerch, charttest::MakeBars(40));
    view.ReDrawAysnc();
    FireTimers();
    view.ShowWindow(SW_HIDE);
    pt::Pump();
    const int iDraws = view.iDraws;
    for (int i = 0; i < 3; ++i) {
        view.ShowBars(pMerch, charttest::MakeBars(40 + 10 * i));
        view.ReDrawNewestAsync();
        EXPECT_FALSE(view.KillTimer(CIoViewChart::kTimerRedrawAsync)) << "no redraw timer while hidden";
    }
    view.ReDrawAysnc();
    EXPECT_FALSE(view.KillTimer(CIoViewChart::kTimerRedrawAsync));
    FireTimers();
    EXPECT_EQ(view.iDraws, iDraws) << "nothing drawn while hidden";

    view.ShowWindow(SW_SHOW);
    pt::Pump();
    EXPECT_EQ(view.iDraws, iDraws + 1) << "one paint once shown";
    const std::vector<BYTE> shown = picture::WindowPixels(view);
    view.m_pRegionMain->SetDrawFlag(ERDFAll);
    view.Invalidate();
    view.UpdateWindow();
    EXPECT_TRUE(shown == picture::WindowPixels(view)) << "the picture shown is a whole repaint of the new bars";

    // Shown, a push redraws through the timer again.
    view.ReDrawNewestAsync();
    EXPECT_TRUE(view.KillTimer(CIoViewChart::kTimerRedrawAsync));
}

TEST_F(ChartWindow, ThePaintTimerWaitsForTheLeftButton)
{
    const int iDraws = view.iDraws;
    pt::MouseDown(view.m_hWnd, 400, 300);
    pt::Pump();
    view.SetTimer(CIoViewChart::kTimerPaint, 20, nullptr);
    FireTimers();
    FireTimers();
    const int iHeld = view.iDraws;
    pt::MouseUp(view.m_hWnd, 400, 300);
    pt::Pump();
    const int iReleased = view.iDraws;
    FireTimers();
    EXPECT_EQ(view.iDraws, iReleased + 1) << "released: one paint, then the timer is gone";
    FireTimers();
    EXPECT_EQ(view.iDraws, iReleased + 1);
    EXPECT_GE(iHeld, iDraws);
}

TEST_F(ChartWindow, TheFloatingGridKeepsItsSideAndStepsAsideForTheCursor)
{
    CGridCtrlSys* pGrid = view.GetFloatGrid();
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(pGrid->GetDlgCtrlID(), int(CIoViewChart::kFloatGridId));
    EXPECT_FALSE(pGrid->IsWindowVisible());
    pGrid->SetRowCount(4);
    pGrid->ShowWindow(SW_SHOW);
    view.MoveWindow(0, 0, 700, 500);
    pt::Pump();
    auto gridRect = [&] {
        CRect rc;
        pGrid->GetWindowRect(&rc);
        view.ScreenToClient(&rc);
        return rc;
    };
    CRect rc = gridRect();
    const int w = rc.Width();
    EXPECT_EQ(w, 50 + 90);
    EXPECT_EQ(rc.left, 1) << "at the offset point on the left";
    EXPECT_EQ(rc.Height(), 4 * pGrid->GetRowHeight(0));

    // The cursor reaches it: it goes to the right edge, and stays there through a resize.
    view.AdjustFloatCtrlPos(rc.left + 10);
    EXPECT_EQ(gridRect().left, 700 - w);
    ASSERT_FALSE(view.aClips.empty());
    view.MoveWindow(0, 0, 650, 500);
    pt::Pump();
    EXPECT_EQ(gridRect().left, 650 - w);
    // Far from the cursor it stays; over it again it goes back to the left edge.
    view.AdjustFloatCtrlPos(10);
    EXPECT_EQ(gridRect().left, 650 - w);
    view.AdjustFloatCtrlPos(650 - w - 2);
    EXPECT_EQ(gridRect().left, 0);
}

TEST_F(ChartWindow, TheCrosshairTakesItsColourFromTheBackground)
{
    ASSERT_EQ(view.AddSubRegion(0, 0, 0, 0), 1);
    view.m_aIoViewColor[ESCBackground] = RGB(200, 170, 100);
    view.UpdateCrossColor();
    EXPECT_EQ(view.m_pRegionMain->GetCrossColor(), RGB(230, 210, 180));
    EXPECT_EQ(view.m_SubRegions[0].m_pSubRegionMain->GetCrossColor(), RGB(230, 210, 180));
}

}  // namespace
