// The popup text: its size and anchor from the text, the delayed show on a fake
// clock, and hiding itself when the mouse leaves popup and owner.
#include "common/PopupText.h"

#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pt = platform::test;

namespace {

// Measures the text in the default GUI font without drawing it. The size test holds only while the
// popup lays out its text in this same font.
CSize TextSize(LPCWSTR text)
{
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    // The former object is kept so that it can be selected back before the memory DC is destroyed.
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), ::GetStockObject(DEFAULT_GUI_FONT));
    CRect rc(0, 0, 0, 0);
    dc.DrawText(text, -1, &rc, DT_CALCRECT);
    ::SelectObject(dc.GetSafeHdc(), old);
    return rc.Size();
}

// The owner covers 100 to 300 by 100 to 200 and the third window 600 to 700 by 400 to 500. The
// tests rely on this when they put the cursor at (150, 150) or (650, 450).
struct Windows {
    CWnd owner, third;
    Windows()
    {
        VERIFY(owner.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr));
        VERIFY(third.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, 600, 400, 100, 100, nullptr, nullptr));
    }
    ~Windows()
    {
        owner.DestroyWindow();
        third.DestroyWindow();
    }
};

// The destructor lets the clock run again even when an ASSERT returns early, so later tests do not
// inherit a frozen clock.
struct ClockFrozen {
    ClockFrozen() { pt::FreezeClock(true); }
    ~ClockFrozen() { pt::FreezeClock(false); }
};

} // namespace

TEST(PopupText, SizesToItsTextAndKeepsItsAnchoredEdge)
{
    Windows w;
    const wchar_t* text = L"浦发银行 600000";
    const CSize sz = TextSize(text);
    // Without a real width the size checks below would compare little more than the added 8.
    ASSERT_GT(sz.cx, 0);
    for (UINT options : {UINT(PTS_JUSTIFYLEFT), UINT(PTS_JUSTIFYRIGHT)}) {
        SCOPED_TRACE(options);
        CPopupText popup;
        ASSERT_TRUE(popup.CreatePopup(CPoint(500, 120), &w.owner, options));
        EXPECT_FALSE(popup.IsWindowVisible());   // created hidden
        // WS_VISIBLE is in the mask but not in the expected value, so this also checks that the
        // bit is clear.
        EXPECT_EQ(popup.GetStyle() & (WS_POPUP | WS_BORDER | WS_VISIBLE), DWORD(WS_POPUP | WS_BORDER));
        EXPECT_TRUE(popup.GetExStyle() & WS_EX_TOOLWINDOW);
        EXPECT_TRUE(popup.GetExStyle() & WS_EX_TOPMOST);
        // Setting the text resizes the window at once. The x of 500 given at creation is the left
        // edge or, with PTS_JUSTIFYRIGHT, the right edge, from which the popup grows to the left.
        popup.SetWindowText(text);
        CRect rc;
        popup.GetWindowRect(rc);
        EXPECT_EQ(rc.Width(), sz.cx + 8);
        EXPECT_EQ(rc.Height(), sz.cy + 8);
        EXPECT_EQ(rc.top, 120);
        if (options & PTS_JUSTIFYRIGHT)
            EXPECT_EQ(rc.right, 500);
        else
            EXPECT_EQ(rc.left, 500);
        CString got;
        popup.GetWindowText(got);
        EXPECT_EQ(got, CString(text));
        // A shorter text keeps the same edge.
        popup.SetWindowText(L"短");
        CRect rc2;
        popup.GetWindowRect(rc2);
        EXPECT_LT(rc2.Width(), rc.Width());
        if (options & PTS_JUSTIFYRIGHT)
            EXPECT_EQ(rc2.right, 500);
        else
            EXPECT_EQ(rc2.left, 500);
    }
}

TEST(PopupText, ShowsAtOnceOrAfterItsDelayUnlessCancelled)
{
    Windows w;
    ::SetCursorPos(150, 150);   // over the owner, so the watch keeps the popup
    CPopupText popup;
    ASSERT_TRUE(popup.CreatePopup(CPoint(120, 210), &w.owner));
    popup.SetWindowText(L"提示");
    // With a delay of 0 the popup is visible when the call returns, with no pumping needed.
    popup.ShowDelayed(0);
    EXPECT_TRUE(popup.IsWindowVisible());
    popup.Cancel();
    EXPECT_FALSE(popup.IsWindowVisible());

    // Freezing starts here, so that the delays below pass only through AdvanceClock.
    ClockFrozen frozen;
    popup.ShowDelayed(500);
    pt::AdvanceClock(400);
    pt::Pump();
    EXPECT_FALSE(popup.IsWindowVisible());
    // 400 + 100 reaches the delay of 500 exactly, and that is enough; the pump lets the due show
    // take place.
    pt::AdvanceClock(100);
    pt::Pump();
    EXPECT_TRUE(popup.IsWindowVisible());
    // The popup was cancelled earlier in this test, so showing it again has to clear that state.
    EXPECT_FALSE(popup.IsCancelled());
    popup.Cancel();

    popup.ShowDelayed(500);
    // Cancelling must also drop a show that is still waiting: 600 passes the delay of 500 and
    // nothing appears.
    popup.Cancel();
    pt::AdvanceClock(600);
    pt::Pump();
    EXPECT_FALSE(popup.IsWindowVisible());
}

TEST(PopupText, HidesItselfWhenTheMouseLeavesPopupAndOwner)
{
    Windows w;
    ClockFrozen frozen;
    CPopupText popup;
    // The popup starts at y 210, below the owner's bottom edge at 200. Its centre is therefore
    // outside the owner, and the second check tests the popup's own area.
    ASSERT_TRUE(popup.CreatePopup(CPoint(120, 210), &w.owner));
    popup.SetWindowText(L"中国平安");
    ::SetCursorPos(150, 150);
    popup.ShowDelayed(0);
    // The mouse is looked at as time passes, so after moving the cursor the test has to advance
    // the clock and pump before the result shows.
    pt::AdvanceClock(200);
    pt::Pump();
    EXPECT_TRUE(popup.IsWindowVisible());   // over the owner

    CRect rc;
    popup.GetWindowRect(rc);
    ::SetCursorPos(rc.CenterPoint().x, rc.CenterPoint().y);
    pt::AdvanceClock(200);
    pt::Pump();
    EXPECT_TRUE(popup.IsWindowVisible());   // over the popup itself
    EXPECT_FALSE(popup.IsCancelled());

    ::SetCursorPos(650, 450);   // over a third window
    pt::AdvanceClock(200);
    pt::Pump();
    EXPECT_FALSE(popup.IsWindowVisible());
    // Hiding by itself leaves the same state as a call to Cancel.
    EXPECT_TRUE(popup.IsCancelled());
}

TEST(PopupText, AClickHidesItAndItNeverTakesTheActivation)
{
    Windows w;
    ::SetCursorPos(150, 150);
    CPopupText popup;
    ASSERT_TRUE(popup.CreatePopup(CPoint(120, 210), &w.owner));
    popup.SetWindowText(L"招商银行");
    popup.ShowDelayed(0);
    EXPECT_EQ(popup.SendMessage(WM_MOUSEACTIVATE, WPARAM(w.owner.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              LRESULT(MA_NOACTIVATE));
    for (int button : {0, 1, 2}) {
        // The click of the previous round hid the popup, so it has to be shown again for the next
        // button.
        popup.ShowDelayed(0);
        ASSERT_TRUE(popup.IsWindowVisible());
        pt::Click(popup.GetSafeHwnd(), 3, 3, button);
        pt::Pump();
        EXPECT_FALSE(popup.IsWindowVisible()) << "button " << button;
    }
    popup.Cancel();
}

TEST(PopupText, PaintsInTheTooltipColours)
{
    Windows w;
    ::SetCursorPos(150, 150);
    CPopupText popup;
    ASSERT_TRUE(popup.CreatePopup(CPoint(120, 210), &w.owner));
    popup.SetWindowText(L"平安银行 000001");
    popup.ShowDelayed(0);
    pt::Pump();
    ASSERT_TRUE(pt::RenderToPng(popup.GetSafeHwnd(), pt::OutputPath("popuptext.png")));
    pt::Capture cap = pt::CaptureWindow(popup.GetSafeHwnd());
    // The point (2, 2) lies inside the one-pixel border but before the text, so it must have the
    // plain background colour.
    EXPECT_EQ(cap.at(2, 2), ::GetSysColor(COLOR_INFOBK));
    // Text pixels inside the border: many off the background, some in the text colour itself.
    const COLORREF bk = ::GetSysColor(COLOR_INFOBK), t = ::GetSysColor(COLOR_INFOTEXT);
    // Smoothed glyph edges mix the two colours, so inked counts whatever differs from the
    // background, while text counts pixels whose three channel differences add up to less than 90.
    // The comparison is made before the addition, so each pixel adds 0 or 1.
    int inked = 0, text = 0;
    for (int y = 1; y < cap.height - 1; ++y)
        for (int x = 1; x < cap.width - 1; ++x) {
            COLORREF c = cap.at(x, y);
            inked += c != bk;
            text += std::abs(GetRValue(c) - GetRValue(t)) + std::abs(GetGValue(c) - GetGValue(t)) +
                        std::abs(GetBValue(c) - GetBValue(t)) < 90;
        }
    EXPECT_GT(inked, 30);
    EXPECT_GT(text, 0);
    popup.Cancel();
}
