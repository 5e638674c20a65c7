// The HTML tooltip: shown after the initial delay while the mouse rests over a
// tool, hidden on leave, click and auto-pop; help tips; its size and looks.
#include "ppkit/PPToolTip.h"

#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

namespace pt = platform::test;

namespace {

// A plain window class (a static control would let the mouse through).
LPCWSTR FrameClass()
{
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
        wc.lpszClassName = L"PPToolTipTestFrame";
        return RegisterClassW(&wc) != 0;
    }();
    return registered ? L"PPToolTipTestFrame" : L"Static";
}

// A top-level window with two buttons (tools of their own) and a free area on
// which rectangle tools are placed.
class PPToolTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = CreateWindowExW(0, FrameClass(), L"", WS_POPUP | WS_VISIBLE, 200, 150, 500, 300, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_TRUE(main);
        buy = CreateWindowExW(0, L"Button", L"买入", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 100, 30, main,
                              reinterpret_cast<HMENU>(101), nullptr, nullptr);
        sell = CreateWindowExW(0, L"Button", L"卖出", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 140, 20, 100, 30, main,
                               reinterpret_cast<HMENU>(102), nullptr, nullptr);
        ASSERT_TRUE(tip.Create(CWnd::FromHandle(main)));
        tip.AddTool(CWnd::FromHandle(buy), L"<b>买入</b> 以卖一价委托");
        tip.AddTool(CWnd::FromHandle(sell), L"<b>卖出</b> 以买一价委托");
        pt::Pump();
    }
    void TearDown() override
    {
        tip.DestroyWindow();
        DestroyWindow(main);
        pt::Pump();
    }
    // The owner's loop: every message is relayed from PreTranslateMessage first.
    void PumpRelaying()
    {
        MSG msg;
        for (int i = 0; i < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            tip.RelayEvent(&msg);
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    void MoveTo(HWND h, int x, int y)
    {
        pt::MouseMove(h, x, y);
        PumpRelaying();
    }
    void Wait(int ms)
    {
        pt::AdvanceClock(ms);
        PumpRelaying();
    }
    HWND main = nullptr, buy = nullptr, sell = nullptr;
    CPPToolTip tip;
};

RECT WindowRectOf(HWND h)
{
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

} // namespace

TEST_F(PPToolTipTest, ShowsAfterTheInitialDelayBelowTheCursorAndHidesOnLeave)
{
    // The layer's clock also runs in real time: "not yet" checks keep a wide margin.
    tip.SetDelayTime(TTDT_INITIAL, 4000);
    MoveTo(buy, 30, 10);
    Wait(2000);
    EXPECT_FALSE(tip.IsTipVisible());
    Wait(2000);
    ASSERT_TRUE(tip.IsTipVisible());
    EXPECT_EQ(tip.GetShownText(), CString(L"<b>买入</b> 以卖一价委托"));
    // Below the cursor (screen 200+20+30, 150+20+10), fitted to one short line.
    RECT r = WindowRectOf(tip.m_hWnd);
    EXPECT_GE(r.top, 180);
    EXPECT_LE(r.top, 210);
    EXPECT_NEAR(r.left, 250, 4);
    EXPECT_LT(r.right - r.left, 200);
    EXPECT_LT(r.bottom - r.top, 40);
    // Leaving the tool over the window's free area hides it.
    MoveTo(main, 300, 200);
    EXPECT_FALSE(tip.IsTipVisible());
    EXPECT_TRUE(tip.GetShownText().IsEmpty());
}

TEST_F(PPToolTipTest, MovesRestartTheDelayAndAnotherToolShowsItsOwnText)
{
    tip.SetDelayTime(TTDT_INITIAL, 4000);
    MoveTo(buy, 10, 10);
    Wait(3000);
    MoveTo(buy, 20, 12);  // not resting yet
    Wait(3000);
    EXPECT_FALSE(tip.IsTipVisible());
    Wait(1000);
    ASSERT_TRUE(tip.IsTipVisible());
    // Straight onto the next tool: its tip follows after the (shorter) reshow delay.
    tip.SetDelayTime(TTDT_RESHOW, 100);
    MoveTo(sell, 10, 10);
    EXPECT_FALSE(tip.IsTipVisible());
    Wait(100);
    ASSERT_TRUE(tip.IsTipVisible());
    EXPECT_EQ(tip.GetShownText(), CString(L"<b>卖出</b> 以买一价委托"));
}

TEST_F(PPToolTipTest, LeaveCheckHidesWhenTheMouseGoesWhereNothingIsRelayed)
{
    MoveTo(buy, 10, 10);
    Wait(500);
    ASSERT_TRUE(tip.IsTipVisible());
    HWND other = CreateWindowExW(0, FrameClass(), L"", WS_POPUP | WS_VISIBLE, 900, 600, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    pt::MouseMove(other, 50, 50);
    pt::Pump();  // not relayed: only the tip's own check sees the mouse gone
    EXPECT_TRUE(tip.IsTipVisible());
    pt::AdvanceClock(100);
    pt::Pump();
    EXPECT_FALSE(tip.IsTipVisible());
    DestroyWindow(other);
}

TEST_F(PPToolTipTest, ClickHidesUntilTheMouseLeavesUnlessMultipleShow)
{
    struct Case {
        DWORD behaviour;
        bool showsAgain;
    };
    for (Case c : {Case{0, false}, Case{PPTOOLTIP_MULTIPLE_SHOW, true}}) {
        tip.SetBehaviour(c.behaviour);
        MoveTo(buy, 10, 10);
        Wait(500);
        ASSERT_TRUE(tip.IsTipVisible());
        pt::MouseDown(buy, 10, 10);
        pt::MouseUp(buy, 10, 10);
        PumpRelaying();
        EXPECT_FALSE(tip.IsTipVisible());
        MoveTo(buy, 12, 10);
        Wait(500);
        EXPECT_EQ(bool(tip.IsTipVisible()), c.showsAgain) << c.behaviour;
        // Leaving and coming back always shows it again.
        MoveTo(main, 300, 200);
        MoveTo(buy, 10, 10);
        Wait(500);
        EXPECT_TRUE(tip.IsTipVisible()) << c.behaviour;
        MoveTo(main, 300, 200);
    }
}

TEST_F(PPToolTipTest, AutoPopHidesUnlessDisabled)
{
    tip.SetDelayTime(TTDT_AUTOPOP, 3000);
    MoveTo(buy, 10, 10);
    Wait(500);
    ASSERT_TRUE(tip.IsTipVisible());
    Wait(3000);
    EXPECT_FALSE(tip.IsTipVisible());

    tip.SetBehaviour(PPTOOLTIP_DISABLE_AUTOPOP);
    MoveTo(main, 300, 200);
    MoveTo(buy, 10, 10);
    Wait(500);
    ASSERT_TRUE(tip.IsTipVisible());
    Wait(60000);
    EXPECT_TRUE(tip.IsTipVisible());
}

TEST_F(PPToolTipTest, RectangleToolsUpdateAndRemove)
{
    RECT rise{300, 100, 400, 150}, fall{300, 160, 400, 210};
    tip.AddTool(CWnd::FromHandle(main), L"上涨家数", &rise, 1);
    tip.AddTool(CWnd::FromHandle(main), L"下跌家数", &fall, 2);
    EXPECT_EQ(tip.GetToolCount(), 4);
    MoveTo(main, 350, 180);
    Wait(500);
    ASSERT_TRUE(tip.IsTipVisible());
    EXPECT_EQ(tip.GetShownText(), CString(L"下跌家数"));
    // A longer text refits the shown tip at once.
    int before = int(WindowRectOf(tip.m_hWnd).right - WindowRectOf(tip.m_hWnd).left);
    tip.UpdateTipText(L"下跌家数: <font color=\"#00A000\">1203</font>，跌停 <b>12</b> 家", CWnd::FromHandle(main), 2);
    EXPECT_TRUE(tip.IsTipVisible());
    EXPECT_GT(int(WindowRectOf(tip.m_hWnd).right - WindowRectOf(tip.m_hWnd).left), before + 40);
    // Removing the tool hides its tip; the area between the rectangles is no tool.
    tip.RemoveTool(CWnd::FromHandle(main), 2);
    EXPECT_FALSE(tip.IsTipVisible());
    EXPECT_EQ(tip.GetToolCount(), 3);
    MoveTo(main, 350, 155);
    Wait(500);
    EXPECT_FALSE(tip.IsTipVisible());
    MoveTo(main, 350, 120);
    Wait(500);
    EXPECT_EQ(tip.GetShownText(), CString(L"上涨家数"));
}

TEST_F(PPToolTipTest, LongTextWrapsAtTheMaximumWidth)
{
    tip.SetMaxTipWidth(180);
    tip.UpdateTipText(L"融资融券标的证券，可进行信用交易。当日涨跌幅限制为百分之十，请注意控制仓位风险。",
                      CWnd::FromHandle(buy));
    MoveTo(buy, 10, 10);
    Wait(500);
    ASSERT_TRUE(tip.IsTipVisible());
    RECT r = WindowRectOf(tip.m_hWnd);
    EXPECT_LE(r.right - r.left, 180 + 2 * 7);
    EXPECT_GT(r.bottom - r.top, 3 * 14);  // several lines
}

TEST_F(PPToolTipTest, HelpTooltipShowsAtThePointUntilHidden)
{
    POINT at{640, 420};
    tip.ShowHelpTooltip(at, L"按 <b>F10</b> 查看个股资料");
    ASSERT_TRUE(tip.IsTipVisible());
    RECT r = WindowRectOf(tip.m_hWnd);
    EXPECT_EQ(r.left, 640);
    EXPECT_EQ(r.top, 420);
    // Mouse moves over no tool leave it alone; HideTooltip hides it.
    MoveTo(main, 300, 200);
    EXPECT_TRUE(tip.IsTipVisible());
    tip.HideTooltip();
    EXPECT_FALSE(tip.IsTipVisible());
    // Near the screen's corner it stays on the screen.
    POINT corner{1915, 1075};
    tip.ShowHelpTooltip(&corner, L"右下角");
    r = WindowRectOf(tip.m_hWnd);
    EXPECT_LE(r.right, 1920);
    EXPECT_LE(r.bottom, 1080);
    EXPECT_GT(r.right - r.left, 10);
}

TEST_F(PPToolTipTest, InactiveTooltipShowsNothing)
{
    tip.Activate(FALSE);
    MoveTo(buy, 10, 10);
    Wait(1000);
    EXPECT_FALSE(tip.IsTipVisible());
    tip.Activate(TRUE);
    MoveTo(buy, 11, 10);
    Wait(500);
    EXPECT_TRUE(tip.IsTipVisible());
}

TEST_F(PPToolTipTest, RendersHtmlWithGradientBorderAndColours)
{
    CPPToolTip dark;
    ASSERT_TRUE(dark.Create(CWnd::FromHandle(main), TRUE));
    dark.SetColorBk(RGB(58, 62, 72), RGB(30, 32, 38));
    dark.SetBorder(RGB(200, 160, 60));
    dark.SetTextColor(RGB(220, 220, 220));
    dark.SetMargins(10, 8);
    POINT at{400, 300};
    dark.ShowHelpTooltip(at,
                         L"<b><font size=\"4\" color=\"#FFD700\">贵州茅台 600519</font></b><br>"
                         L"最新 <font color=\"#FF3030\">1688.00</font> 涨幅 <font color=\"#FF3030\">+2.35%</font><br>"
                         L"成交量 <b>3.2万手</b>　换手率 0.26%<hr>"
                         L"<font color=\"#00C000\">主力净流出 1.2亿</font>");
    pt::Pump();
    ASSERT_TRUE(dark.IsTipVisible());
    EXPECT_TRUE(pt::RenderToPng(dark.m_hWnd, pt::OutputPath("ppkit_tooltip_dark.png")));
    pt::Capture cap = pt::CaptureWindow(dark.m_hWnd);
    // Border on the left edge's middle; gradient: lighter at the top than at the bottom.
    EXPECT_EQ(cap.at(0, cap.height / 2), RGB(200, 160, 60));
    COLORREF top = cap.at(cap.width - 4, 4), bottom = cap.at(cap.width - 4, cap.height - 4);
    EXPECT_GT(GetRValue(top), GetRValue(bottom));
    // Text runs are drawn over the gradient, not over boxes of the DC's background colour.
    int whitish = 0;
    for (COLORREF c : cap.pixels)
        whitish += GetRValue(c) > 240 && GetGValue(c) > 240 && GetBValue(c) > 240;
    EXPECT_EQ(whitish, 0);

    tip.ShowHelpTooltip(at, L"<b>Ctrl+F</b> 搜索代码<br><font color=\"#C00000\">红色</font> 上涨　"
                            L"<font color=\"#008000\">绿色</font> 下跌");
    pt::Pump();
    EXPECT_TRUE(pt::RenderToPng(tip.m_hWnd, pt::OutputPath("ppkit_tooltip_light.png")));
    EXPECT_EQ(pt::RenderedPixel(tip.m_hWnd, 0, 5), RGB(118, 118, 118));
    EXPECT_EQ(pt::RenderedPixel(tip.m_hWnd, 3, 3), RGB(255, 255, 225));
}
