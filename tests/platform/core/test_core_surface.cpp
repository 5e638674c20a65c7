// The windows' pixels: children paint into their top-level window's surface, clipped to what
// shows of them; what a change uncovers paints again; what does not show rests.
#include "afx.h"
#include "platform_test.h"

#include "core/core_state.h"
#include "core/widget.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>

#include <functional>
#include <map>

namespace pt = platform::test;

namespace {

std::map<HWND, COLORREF> g_colour;  // each window fills its client area in its own colour
std::map<HWND, int> g_paints;

LRESULT CALLBACK FillingProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_PAINT) {
        ++g_paints[h];
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        HBRUSH b = CreateSolidBrush(g_colour.count(h) ? g_colour[h] : RGB(255, 255, 255));
        FillRect(dc, &rc, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    }
    if (m == WM_ERASEBKGND)
        return 1;
    return DefWindowProcW(h, m, w, l);
}

const wchar_t* FillingClass()
{
    static bool done = false;
    if (!done) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = FillingProc;
        wc.lpszClassName = L"SurfaceTestWnd";
        EXPECT_NE(RegisterClassW(&wc), 0);
        done = true;
    }
    return L"SurfaceTestWnd";
}

constexpr COLORREF kTop = RGB(10, 20, 30), kLow = RGB(200, 0, 0), kHigh = RGB(0, 0, 200);

class Surface : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_colour.clear();
        g_paints.clear();
    }
    void TearDown() override
    {
        for (HWND h : made)
            if (IsWindow(h))
                DestroyWindow(h);
        pt::Pump();
    }
    HWND Make(HWND parent, DWORD style, int x, int y, int w, int h, COLORREF colour)
    {
        HWND hwnd = CreateWindowExW(0, FillingClass(), L"", style | (parent ? WS_CHILD : WS_POPUP), x, y, w, h, parent,
                                    nullptr, nullptr, nullptr);
        g_colour[hwnd] = colour;
        made.push_back(hwnd);
        return hwnd;
    }
    // The loop and Qt have painted what is pending.
    static void Settle()
    {
        for (int i = 0; i < 6; ++i) {
            pt::Pump();
            QCoreApplication::processEvents();
        }
    }
    // What the screen shows of the top-level window at a point of it (Qt's backing store).
    static COLORREF Shown(HWND top, int x, int y)
    {
        platform::core::Window* w = platform::core::PeekHandle(top);
        auto* image = w && w->widget && w->widget->backingStore()
                          ? dynamic_cast<QImage*>(w->widget->backingStore()->paintDevice())
                          : nullptr;
        if (!image)
            return CLR_INVALID;
        const QRgb c = image->pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    }
    static bool HoldsPixels(HWND h) { return !platform::core::PeekHandle(h)->buffer.isNull(); }
    std::vector<HWND> made;
};

} // namespace

// One picture per shown top-level window: its children have none of their own, a hidden
// top-level window holds none (its windows draw nowhere) and gives its surface back when hidden.
TEST_F(Surface, OnlyAShownTopLevelWindowHoldsPixels)
{
    HWND top = Make(nullptr, WS_VISIBLE, 0, 0, 400, 300, kTop);
    HWND pane = Make(top, WS_VISIBLE, 10, 10, 380, 280, kLow);
    HWND inner = Make(pane, WS_VISIBLE, 10, 10, 300, 200, kHigh);
    HWND hidden = Make(nullptr, 0, 0, 0, 500, 400, kTop);
    HWND hiddenChild = Make(hidden, WS_VISIBLE, 0, 0, 100, 100, kLow);
    Settle();
    EXPECT_TRUE(HoldsPixels(top));
    EXPECT_FALSE(HoldsPixels(pane));
    EXPECT_FALSE(HoldsPixels(inner));
    EXPECT_EQ(Shown(top, 5, 5), kTop);
    EXPECT_EQ(Shown(top, 15, 15), kLow);
    EXPECT_EQ(Shown(top, 100, 100), kHigh);

    HDC dc = GetDC(hiddenChild);
    RECT rc{0, 0, 50, 50};
    HBRUSH b = CreateSolidBrush(kHigh);
    FillRect(dc, &rc, b);
    DeleteObject(b);
    ReleaseDC(hiddenChild, dc);
    EXPECT_FALSE(HoldsPixels(hidden));
    EXPECT_FALSE(HoldsPixels(hiddenChild));

    ShowWindow(top, SW_HIDE);
    EXPECT_FALSE(HoldsPixels(top));
    // Shown again, every window of it paints anew.
    g_paints.clear();
    ShowWindow(top, SW_SHOWNA);
    Settle();
    EXPECT_EQ(g_paints[inner], 1);
    EXPECT_EQ(Shown(top, 100, 100), kHigh);
    EXPECT_EQ(Shown(top, 15, 15), kLow);
}

// A parent's paint stops at its children; what a change of the children uncovers is painted
// again by the windows below it.
TEST_F(Surface, WhatAChangeUncoversPaintsAgain)
{
    struct Case {
        const char* name;
        std::function<void(HWND low, HWND high)> change;
        POINT probe;       // top-level window coordinates
        COLORREF shows;
    } cases[] = {
        {"the upper child hidden", [](HWND, HWND high) { ShowWindow(high, SW_HIDE); }, {150, 150}, kLow},
        {"the upper child moved away",
         [](HWND, HWND high) { SetWindowPos(high, nullptr, 300, 220, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, {150, 150}, kLow},
        {"the upper child made smaller",
         [](HWND, HWND high) { SetWindowPos(high, nullptr, 0, 0, 20, 20, SWP_NOMOVE | SWP_NOZORDER); }, {150, 150}, kLow},
        {"the lower child raised", [](HWND low, HWND) { SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         {150, 150}, kLow},
        {"both moved, the lower over the parent's part", [](HWND low, HWND high) {
             SetWindowPos(high, nullptr, 250, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
             SetWindowPos(low, nullptr, 10, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
         }, {50, 50}, kTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND top = Make(nullptr, WS_VISIBLE, 0, 0, 400, 300, kTop);
        HWND high = Make(top, WS_VISIBLE, 100, 100, 140, 100, kHigh);  // made first: under the later one in Qt
        HWND low = Make(top, WS_VISIBLE, 20, 20, 200, 200, kLow);
        SetWindowPos(high, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Settle();
        ASSERT_EQ(Shown(top, 150, 150), kHigh);
        ASSERT_EQ(Shown(top, 50, 50), kLow);
        c.change(low, high);
        Settle();
        EXPECT_EQ(Shown(top, c.probe.x, c.probe.y), c.shows);
        // The parent repainting itself leaves its children's pixels alone.
        InvalidateRect(top, nullptr, TRUE);
        Settle();
        EXPECT_EQ(Shown(top, c.probe.x, c.probe.y), c.shows);
        DestroyWindow(top);
    }
}

// A window nothing of which shows (a page under another) is not painted by the loop; it paints
// once something of it shows. A window under its own children still paints.
TEST_F(Surface, ACoveredWindowRestsUntilUncovered)
{
    HWND top = Make(nullptr, WS_VISIBLE, 0, 0, 400, 300, kTop);
    HWND page = Make(top, WS_VISIBLE, 0, 0, 400, 300, kLow);
    HWND view = Make(page, WS_VISIBLE, 10, 10, 200, 100, kLow);
    HWND cover = Make(top, WS_VISIBLE, 0, 0, 400, 300, kHigh);
    SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Settle();
    g_paints.clear();
    for (int i = 0; i < 3; ++i) {
        InvalidateRect(view, nullptr, FALSE);
        InvalidateRect(cover, nullptr, FALSE);
        Settle();
    }
    EXPECT_EQ(g_paints[view], 0);
    EXPECT_EQ(g_paints[cover], 3);
    EXPECT_EQ(Shown(top, 50, 50), kHigh);
    // Nor by an update asked for at once (a grid refreshed at every push): it stays invalid.
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(g_paints[view], 0);
    RECT rcWaiting{};
    EXPECT_TRUE(GetUpdateRect(view, &rcWaiting, FALSE));
    g_colour[view] = RGB(0, 160, 0);
    ShowWindow(cover, SW_HIDE);
    Settle();
    EXPECT_EQ(g_paints[view], 1);
    EXPECT_EQ(Shown(top, 50, 50), RGB(0, 160, 0));

    // The page lies under its view and beside it shows: it paints, and so it does when its
    // view covers it all.
    g_paints.clear();
    SetWindowPos(view, nullptr, 0, 0, 400, 300, SWP_NOZORDER);
    Settle();
    InvalidateRect(page, nullptr, FALSE);
    Settle();
    EXPECT_EQ(g_paints[page], 1);
}

// Scrolling moves only what shows of the window: a child inside the area keeps its pixels, and
// the part whose pixels lay under the child is invalid.
TEST_F(Surface, ScrollingLeavesAChildAlone)
{
    HWND top = Make(nullptr, WS_VISIBLE, 0, 0, 300, 200, kTop);
    HWND child = Make(top, WS_VISIBLE, 100, 100, 50, 40, kHigh);
    Settle();
    ValidateRect(top, nullptr);
    ScrollWindowEx(top, 0, -30, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    RECT rc{};
    ASSERT_TRUE(GetUpdateRect(top, &rc, FALSE));
    // What lay under the child came up by 30 pixels: invalid, as is the strip uncovered below.
    EXPECT_LE(rc.top, 70);
    EXPECT_GE(rc.bottom, 200);
    Settle();
    EXPECT_EQ(Shown(top, 120, 120), kHigh);
    EXPECT_EQ(Shown(top, 120, 80), kTop);
    (void)child;
}
