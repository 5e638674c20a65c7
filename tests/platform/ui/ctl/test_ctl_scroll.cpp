// Scroll bars: the "ScrollBar" control's range/page/position rules, mouse
// clicks giving SB_LINEDOWN/SB_PAGEDOWN (repeating on timers), thumb dragging
// with SB_THUMBTRACK/SB_THUMBPOSITION, and the standard bars of windows.
#include "ctl_test_support.h"

namespace {

using namespace ctltest;

constexpr UINT IDC_BAR = 500;

struct ScrollEvent {
    UINT msg;
    UINT code;
    UINT pos;
    HWND bar;
    int trackPos;
};

class CScrollParent : public CRecordingParent {
public:
    std::vector<ScrollEvent> events;

protected:
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) { Record(WM_VSCROLL, nSBCode, nPos, pScrollBar); }
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) { Record(WM_HSCROLL, nSBCode, nPos, pScrollBar); }
    void Record(UINT msg, UINT code, UINT pos, CScrollBar* bar)
    {
        SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        HWND h = bar ? bar->GetSafeHwnd() : nullptr;
        if (h)
            ::GetScrollInfo(h, SB_CTL, &si);
        events.push_back({msg, code, pos, h, si.nTrackPos});
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScrollParent, CRecordingParent)
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

class ScrollTest : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        ASSERT_TRUE(parent.CreateParent());
        // A vertical bar 17 wide, 200 tall: arrows of 17, a 166-pixel track.
        bar = Child(parent, L"ScrollBar", L"", SBS_VERT, 10, 10, 17, 200, IDC_BAR);
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        SetScrollInfo(bar, SB_CTL, &si, TRUE);
        pt::Pump();
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        CtlTest::TearDown();
    }
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> out;
        for (const ScrollEvent& e : parent.events)
            out.push_back(e.code);
        return out;
    }
    CScrollParent parent;
    HWND bar = nullptr;
};

} // namespace

TEST_F(ScrollTest, RangePageAndPositionRules)
{
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &si));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 99);
    EXPECT_EQ(si.nPage, 10u);
    struct Case {
        int set;
        int expect;
    };
    // The highest position is nMax - nPage + 1.
    for (Case c : {Case{50, 50}, Case{95, 90}, Case{-5, 0}}) {
        SetScrollPos(bar, SB_CTL, c.set, TRUE);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.expect) << c.set;
    }
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 20, FALSE), 0);  // returns the previous position
    CScrollBar w;
    w.Attach(bar);
    w.SetScrollRange(10, 30);
    int mn = 0, mx = 0;
    w.GetScrollRange(&mn, &mx);
    EXPECT_EQ(mn, 10);
    EXPECT_EQ(mx, 30);
    EXPECT_EQ(w.GetScrollPos(), 20);
    EXPECT_EQ(w.GetScrollLimit(), 21);
    // A page larger than the range is cut to the range.
    SCROLLINFO big{sizeof(big), SIF_PAGE, 0, 0, 500, 0, 0};
    w.SetScrollInfo(&big);
    SCROLLINFO back{};
    w.GetScrollInfo(&back, SIF_PAGE | SIF_POS);
    EXPECT_EQ(back.nPage, 21u);
    EXPECT_EQ(back.nPos, 10);
    w.Detach();
    // A fresh control has an empty range.
    HWND fresh = Child(parent, L"ScrollBar", L"", SBS_HORZ, 10, 250, 200, 17, 9);
    GetScrollRange(fresh, SB_CTL, &mn, &mx);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 0);
}

TEST_F(ScrollTest, ArrowAndPageClicksNotifyTheParent)
{
    pt::Click(bar, 8, 195);  // the down arrow
    pt::Pump();
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(parent.events[0].msg, UINT(WM_VSCROLL));
    EXPECT_EQ(parent.events[0].bar, bar);  // lParam is the control

    parent.events.clear();
    pt::Click(bar, 8, 150);  // the track below the thumb
    pt::Pump();
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_PAGEDOWN, SB_ENDSCROLL}));

    parent.events.clear();
    SetScrollPos(bar, SB_CTL, 90, TRUE);
    pt::Click(bar, 8, 30);  // the track above the thumb now
    pt::Pump();
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_PAGEUP, SB_ENDSCROLL}));
    // The bar does not move itself: the program answers with SetScrollPos.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 90);
}

TEST_F(ScrollTest, HoldingAnArrowRepeatsOnTimers)
{
    pt::MouseDown(bar, 8, 195);
    pt::Pump();
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_LINEDOWN}));
    for (int i = 0; i < 3; ++i) {
        pt::MakeTimersDue(bar);
        pt::Pump();
    }
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}));
    // Away from the arrow the repeat pauses.
    pt::MouseMove(bar, 8, 100);
    pt::MakeTimersDue(bar);
    pt::Pump();
    EXPECT_EQ(parent.events.size(), 4u);
    pt::MouseUp(bar, 8, 100);
    pt::Pump();
    EXPECT_EQ(Codes().back(), UINT(SB_ENDSCROLL));
    pt::MakeTimersDue(bar);
    pt::Pump();
    EXPECT_EQ(Codes().back(), UINT(SB_ENDSCROLL));  // nothing after the release
}

TEST_F(ScrollTest, DraggingTheThumbTracksThenSetsThePosition)
{
    // Thumb: 166 * 10 / 100 = 16 pixels at the top of the track (y 17..33).
    pt::MouseDown(bar, 8, 25);
    pt::Pump();
    EXPECT_TRUE(parent.events.empty());
    pt::MouseMove(bar, 8, 25 + 75);  // half of the 150 pixels the thumb can travel
    pt::Pump();
    ASSERT_EQ(parent.events.size(), 1u);
    EXPECT_EQ(parent.events[0].code, UINT(SB_THUMBTRACK));
    EXPECT_EQ(parent.events[0].pos, 45u);          // half of 0..90
    EXPECT_EQ(parent.events[0].trackPos, 45);      // SIF_TRACKPOS while tracking
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);       // the position is the program's to set
    pt::MouseMove(bar, 8, 500);                    // beyond the end: the last position
    pt::Pump();
    EXPECT_EQ(parent.events.back().pos, 90u);
    pt::MouseUp(bar, 8, 500);
    pt::Pump();
    ASSERT_GE(parent.events.size(), 4u);
    size_t n = parent.events.size();
    EXPECT_EQ(parent.events[n - 2].code, UINT(SB_THUMBPOSITION));
    EXPECT_EQ(parent.events[n - 2].pos, 90u);
    EXPECT_EQ(parent.events[n - 1].code, UINT(SB_ENDSCROLL));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollTest, DisabledArrowsAndEmptyRangesDoNothing)
{
    EnableScrollBar(bar, SB_CTL, ESB_DISABLE_DOWN);
    pt::Click(bar, 8, 195);
    pt::Pump();
    EXPECT_TRUE(parent.events.empty());
    EnableScrollBar(bar, SB_CTL, ESB_ENABLE_BOTH);
    SetScrollRange(bar, SB_CTL, 0, 0, TRUE);
    pt::Click(bar, 8, 195);
    pt::Pump();
    EXPECT_TRUE(parent.events.empty());
}

TEST_F(ScrollTest, KeyboardOnAFocusedBar)
{
    SetFocus(bar);
    pt::KeyPress(VK_NEXT);
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_PAGEDOWN, SB_ENDSCROLL, SB_LINEDOWN, SB_ENDSCROLL}));
}

namespace {

// A window with standard bars; its WM_NCLBUTTONDOWN does what DefWindowProc is to do.
std::vector<std::pair<UINT, UINT>> g_windowScrolls;

LRESULT CALLBACK BarsWndProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    case WM_VSCROLL:
    case WM_HSCROLL:
        g_windowScrolls.push_back({m, LOWORD(w)});
        EXPECT_EQ(l, 0);
        return 0;
    case WM_NCLBUTTONDOWN:
        if (w == HTVSCROLL || w == HTHSCROLL) {
            POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
            platform::ui::TrackWindowScrollBar(h, int(w), p);
            return 0;
        }
        break;
    case WM_NCPAINT: {
        LRESULT r = DefWindowProcW(h, m, w, l);
        HDC dc = GetWindowDC(h);
        platform::ui::PaintWindowScrollBars(h, dc);
        ReleaseDC(h, dc);
        return r;
    }
    }
    return DefWindowProcW(h, m, w, l);
}

} // namespace

TEST_F(ScrollTest, StandardBarsOfAWindow)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = BarsWndProc;
    wc.lpszClassName = L"CtlTestBars";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, L"CtlTestBars", L"", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 600, 100, 200, 150, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    pt::Pump();
    // Windows' default range for standard bars.
    int mn = -1, mx = -1;
    GetScrollRange(w, SB_VERT, &mn, &mx);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 100);
    RECT rc;
    GetClientRect(w, &rc);
    EXPECT_EQ(rc.right, 200 - GetSystemMetrics(SM_CXVSCROLL));

    // Nothing to scroll: the bar goes; something to scroll again: it comes back.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 99, 150, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    EXPECT_FALSE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(w, &rc);
    EXPECT_EQ(rc.right, 200);
    si.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);  // kept, disabled
    si = SCROLLINFO{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 299, 150, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
    pt::Pump();

    // The bar is drawn: the up arrow's face and the thumb at the top of the track.
    int sb = GetSystemMetrics(SM_CXVSCROLL);
    pt::Capture cap = pt::CaptureWindow(w);
    pt::RenderToPng(w, pt::OutputPath("ctl_window_bar.png"));
    auto block = [&](int x0, int y0, COLORREF c) {
        int n = 0;
        for (int y = y0; y < y0 + 4; ++y)
            for (int x = x0; x < x0 + 4; ++x)
                n += cap.at(x, y) == c ? 1 : 0;
        return n;
    };
    int x = 200 - sb / 2 - 2;
    EXPECT_EQ(block(x, sb + 10, GetSysColor(COLOR_3DFACE)), 16);  // the thumb (half the track long)
    EXPECT_EQ(block(x, 120, GetSysColor(COLOR_3DHILIGHT)), 8);   // the track's pattern below it

    // A click on the down arrow scrolls the window itself.
    RECT wr;
    GetWindowRect(w, &wr);
    g_windowScrolls.clear();
    pt::MouseDownScreen(w, wr.right - sb / 2, wr.bottom - 5);
    pt::Pump();
    pt::MouseUpScreen(w, wr.right - sb / 2, wr.bottom - 5);
    pt::Pump();
    EXPECT_EQ(g_windowScrolls,
              (std::vector<std::pair<UINT, UINT>>{{WM_VSCROLL, SB_LINEDOWN}, {WM_VSCROLL, SB_ENDSCROLL}}));
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(w);
}

TEST_F(ScrollTest, BarsOfADestroyedWindowSetInvalidWindowHandle)
{
    HWND framed = Child(parent, L"Static", L"", WS_VSCROLL, 40, 10, 100, 100, 2);
    DestroyWindow(bar);
    DestroyWindow(framed);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 10, 2, 3, 0};
    int lo = 0, hi = 0;
    struct Call {
        const char* name;
        bool failed;
    };
    auto check = [](const Call& c) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.failed);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    };
    // The control and the standard bar of a window.
    for (auto [h, which] : {std::pair{bar, SB_CTL}, std::pair{framed, SB_VERT}}) {
        SCOPED_TRACE(which);
        SetLastError(0);
        check({"SetScrollInfo", SetScrollInfo(h, which, &si, TRUE) == 0});
        SetLastError(0);
        check({"GetScrollInfo", !GetScrollInfo(h, which, &si)});
        SetLastError(0);
        check({"SetScrollPos", SetScrollPos(h, which, 4, TRUE) == 0});
        SetLastError(0);
        check({"GetScrollPos", GetScrollPos(h, which) == 0});
        SetLastError(0);
        check({"SetScrollRange", !SetScrollRange(h, which, 0, 5, TRUE)});
        SetLastError(0);
        check({"GetScrollRange", !GetScrollRange(h, which, &lo, &hi)});
        SetLastError(0);
        check({"ShowScrollBar", !ShowScrollBar(h, which, TRUE)});
        SetLastError(0);
        check({"EnableScrollBar", !EnableScrollBar(h, UINT(which), ESB_DISABLE_BOTH)});
    }
}
