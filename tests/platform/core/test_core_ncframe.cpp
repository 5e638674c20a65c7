// Windows that draw their own frame: the window region, the move loop's WM_MOVING and
// the tracked mouse leave when the pointer goes over a child window.
#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace pt = platform::test;

namespace {

struct NcRec {
    HWND hwnd;
    UINT msg;
    RECT rc;  // WM_MOVING's proposed rectangle
};
std::vector<NcRec> g_nc;
int g_snap = 0;  // WM_MOVING moves the left edge down to a multiple of this (0: leaves it)

// A frameless window whose top 30 client pixels are its caption; it tracks the leave of
// whichever part the pointer moves in.
LRESULT CALLBACK NcProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    case WM_NCHITTEST: {
        if (GetParent(h))
            return HTCLIENT;
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ScreenToClient(h, &p);
        return p.y < 30 ? HTCAPTION : HTCLIENT;
    }
    case WM_MOVING: {
        auto* rc = reinterpret_cast<RECT*>(l);
        g_nc.push_back({h, m, *rc});
        if (g_snap > 0) {
            const LONG off = rc->left % g_snap;
            rc->left -= off;
            rc->right -= off;
        }
        return TRUE;
    }
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE: {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | (m == WM_NCMOUSEMOVE ? DWORD(TME_NONCLIENT) : 0), h, 0};
        TrackMouseEvent(&tme);
        g_nc.push_back({h, m, {}});
        return DefWindowProcW(h, m, w, l);
    }
    case WM_NCMOUSELEAVE:
    case WM_MOUSELEAVE:
        g_nc.push_back({h, m, {}});
        return 0;
    default:
        return DefWindowProcW(h, m, w, l);
    }
}

const wchar_t* NcClass()
{
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = NcProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"CoreNcFrameWnd";
        return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return L"CoreNcFrameWnd";
}

int CountFor(HWND h, UINT msg)
{
    int n = 0;
    for (const NcRec& r : g_nc)
        n += (r.hwnd == h && r.msg == msg) ? 1 : 0;
    return n;
}

class NcFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nc.clear();
        g_snap = 0;
        top = CreateWindowExW(0, NcClass(), L"frame", WS_POPUP | WS_VISIBLE, 100, 80, 300, 200, nullptr, nullptr,
                              nullptr, nullptr);
        ASSERT_NE(top, nullptr);
        pt::Pump();
    }
    void TearDown() override
    {
        if (IsWindow(top))
            DestroyWindow(top);
        pt::Pump();
    }
    HWND top = nullptr;
};

} // namespace

TEST_F(NcFrame, WindowRegionIsCopiedOutAndOwnedByTheWindow)
{
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(top, out), ERROR);  // none set
    ASSERT_TRUE(SetWindowRgn(top, CreateRectRgn(1, 1, 299, 199), FALSE));
    EXPECT_EQ(GetWindowRgn(top, out), SIMPLEREGION);
    RECT box{};
    GetRgnBox(out, &box);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(box.right, 299);
    EXPECT_EQ(box.bottom, 199);
    // The copy is the caller's: changing it leaves the window's region as it was.
    SetRectRgn(out, 0, 0, 5, 5);
    HRGN again = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(top, again), SIMPLEREGION);
    GetRgnBox(again, &box);
    EXPECT_EQ(box.right, 299);
    EXPECT_EQ(GetWindowRgn(top, nullptr), ERROR);
    DeleteObject(out);
    DeleteObject(again);
}

TEST_F(NcFrame, CaptionDragAsksWmMovingAndTakesItsRectangle)
{
    g_snap = 25;
    RECT before;
    GetWindowRect(top, &before);
    const POINT start{before.left + 50, before.top + 10};
    pt::MouseDownScreen(top, start.x, start.y);
    pt::Pump();
    pt::MouseMoveScreen(top, start.x + 37, start.y + 20);
    pt::MouseUpScreen(top, start.x + 37, start.y + 20);
    pt::Pump();
    ASSERT_GE(CountFor(top, WM_MOVING), 1);
    const NcRec* moving = nullptr;
    for (const NcRec& r : g_nc)
        if (r.msg == WM_MOVING)
            moving = &r;
    // Proposed: where the mouse took it; applied: where the window moved it.
    EXPECT_EQ(moving->rc.left, before.left + 37);
    EXPECT_EQ(moving->rc.top, before.top + 20);
    EXPECT_EQ(moving->rc.right - moving->rc.left, 300);
    RECT after;
    GetWindowRect(top, &after);
    EXPECT_EQ(after.left, (before.left + 37) / 25 * 25);
    EXPECT_EQ(after.top, before.top + 20);
    EXPECT_EQ(after.right - after.left, 300);
}

TEST_F(NcFrame, PointerOverAChildIsALeaveForTheParent)
{
    HWND child = CreateWindowExW(0, NcClass(), L"", WS_CHILD | WS_VISIBLE, 20, 60, 100, 60, top, HMENU(7), nullptr,
                                 nullptr);
    ASSERT_NE(child, nullptr);
    pt::Pump();
    struct Case {
        const char* name;
        POINT parentPoint;  // client coordinates of the parent: its caption or its client part
        UINT leave;
    };
    const Case cases[] = {
        {"from the caption", {150, 10}, WM_NCMOUSELEAVE},
        {"from the client part", {250, 150}, WM_MOUSELEAVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_nc.clear();
        pt::MouseMove(top, c.parentPoint.x, c.parentPoint.y);
        pt::Pump();
        ASSERT_EQ(CountFor(top, c.leave == WM_NCMOUSELEAVE ? WM_NCMOUSEMOVE : WM_MOUSEMOVE), 1);
        EXPECT_EQ(CountFor(top, c.leave), 0);
        pt::MouseMove(child, 10, 10);
        pt::Pump();
        EXPECT_EQ(CountFor(top, c.leave), 1);
        EXPECT_EQ(CountFor(child, WM_MOUSEMOVE), 1);
        // Once reported, further moves over the child report nothing more.
        pt::MouseMove(child, 12, 12);
        pt::Pump();
        EXPECT_EQ(CountFor(top, WM_NCMOUSELEAVE) + CountFor(top, WM_MOUSELEAVE), 1);
        // Leave the child for the next round.
        pt::MouseMove(top, 250, 190);
        pt::Pump();
    }
}
