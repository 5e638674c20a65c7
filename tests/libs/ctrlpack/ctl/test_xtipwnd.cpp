// CXTipWnd: shown next to a point of its parent and sized to its text, kept on
// the screen, hidden on request or for an empty text.
#include "ctl_test_support.h"

#include "ctrlpack/XTipWnd.h"

#include <memory>

using namespace ctltest;

TEST_F(SkinTest, TipShowsBelowRightOfThePointAndHides)
{
    CHost host(400, 300);
    CXTipWnd tip;
    ASSERT_TRUE(tip.Create(&host));
    EXPECT_FALSE(tip.IsShowing());

    tip.Show(CPoint(100, 50), L"时: 10:30\n收: 12.34\n量: 8563手", L"MA5", 0, false);
    pt::Pump();
    ASSERT_TRUE(tip.IsShowing());
    CPoint origin(0, 0);
    host.ClientToScreen(&origin);
    CRect wr;
    tip.GetWindowRect(&wr);
    EXPECT_EQ(wr.TopLeft(), CPoint(origin.x + 100 + 14, origin.y + 50 + 18));
    CSize one = tip.CalcSize(L"时: 10:30", nullptr);
    EXPECT_EQ(wr.Size(), tip.CalcSize(L"时: 10:30\n收: 12.34\n量: 8563手", L"MA5"));
    EXPECT_GT(wr.Height(), 3 * (one.cy - 10));   // title and three lines
    EXPECT_EQ(tip.GetShowTitle(), CString(L"MA5"));
    // It never becomes the active window.
    EXPECT_NE(::GetActiveWindow(), tip.m_hWnd);
    EXPECT_TRUE(pt::RenderToPng(tip.m_hWnd, pt::OutputPath("ctl_xtipwnd_black.png")));

    // Near the screen's right and bottom edges it opens on the other side.
    int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    tip.Show(CPoint(sw - 5, sh - 5), L"右下角", nullptr, 0, true);
    pt::Pump();
    tip.GetWindowRect(&wr);
    EXPECT_LE(wr.right, sw - 5);
    EXPECT_LE(wr.bottom, sh - 5);

    tip.Hide();
    EXPECT_FALSE(tip.IsShowing());
    tip.Show(CPoint(10, 10), L"", L"", 0, false);
    EXPECT_FALSE(tip.IsShowing());

    UseSkin(1);
    tip.Show(CPoint(40, 40), L"开盘: 10.02\n最高: 10.88", L"600000 浦发银行", 1, false);
    pt::Pump();
    EXPECT_TRUE(pt::RenderToPng(tip.m_hWnd, pt::OutputPath("ctl_xtipwnd_white.png")));
    pt::Capture cap = pt::CaptureWindow(tip.m_hWnd);
    EXPECT_TRUE(Near(cap.at(cap.width / 2, cap.height - 2), RGB(255, 255, 255), 2));
}
