// The window/message core through its C API: handles, creation order, the
// queue, threads, timers, painting, input and the emulated non-client area.
#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace pt = platform::test;

namespace {

struct Rec {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    DWORD thread;
};
std::vector<Rec> g_log;
COLORREF g_fill = RGB(0, 128, 255);
LRESULT (*g_override)(HWND, UINT, WPARAM, LPARAM, bool*) = nullptr;

LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    g_log.push_back({h, m, w, l, GetCurrentThreadId()});
    if (g_override) {
        bool handled = false;
        LRESULT r = g_override(h, m, w, l, &handled);
        if (handled)
            return r;
    }
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        HBRUSH b = CreateSolidBrush(g_fill);
        FillRect(dc, &rc, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

const wchar_t* TestClass()
{
    static bool done = false;
    if (!done) {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = RecordingProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"CoreTestWnd";
        EXPECT_NE(RegisterClassW(&wc), 0);
        done = true;
    }
    return L"CoreTestWnd";
}

HWND MakeTop(DWORD style = WS_POPUP | WS_VISIBLE, int w = 300, int h = 200)
{
    return CreateWindowExW(0, TestClass(), L"测试窗口", style, 100, 100, w, h, nullptr, nullptr, nullptr, nullptr);
}

std::vector<UINT> MessagesFor(HWND h)
{
    std::vector<UINT> out;
    for (const Rec& r : g_log)
        if (r.hwnd == h)
            out.push_back(r.msg);
    return out;
}

int Count(HWND h, UINT msg)
{
    int n = 0;
    for (const Rec& r : g_log)
        if (r.hwnd == h && r.msg == msg)
            ++n;
    return n;
}

const Rec* Last(HWND h, UINT msg)
{
    for (auto it = g_log.rbegin(); it != g_log.rend(); ++it)
        if (it->hwnd == h && it->msg == msg)
            return &*it;
    return nullptr;
}

class Core : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        g_override = nullptr;
        g_fill = RGB(0, 128, 255);
    }
    void TearDown() override
    {
        for (HWND h : made)
            if (IsWindow(h))
                DestroyWindow(h);
        pt::Pump();
        g_override = nullptr;
    }
    HWND top(DWORD style = WS_POPUP | WS_VISIBLE, int w = 300, int h = 200)
    {
        HWND hwnd = MakeTop(style, w, h);
        made.push_back(hwnd);
        return hwnd;
    }
    std::vector<HWND> made;
};

} // namespace

TEST_F(Core, CreationSendsNcCreateThenCreateThenSizeAndMove)
{
    HWND h = top(WS_POPUP);
    ASSERT_TRUE(IsWindow(h));
    std::vector<UINT> seq = MessagesFor(h);
    std::vector<UINT> want{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
    ASSERT_GE(seq.size(), want.size());
    std::vector<UINT> firsts;
    for (UINT m : seq)
        if (std::find(want.begin(), want.end(), m) != want.end() &&
            std::find(firsts.begin(), firsts.end(), m) == firsts.end())
            firsts.push_back(m);
    EXPECT_EQ(firsts, want);
    wchar_t text[64];
    EXPECT_EQ(GetWindowTextW(h, text, 64), 4);
    EXPECT_STREQ(text, L"测试窗口");
}

TEST_F(Core, StaleHandleIsRefused)
{
    HWND h = top();
    ASSERT_TRUE(IsWindow(h));
    ASSERT_TRUE(DestroyWindow(h));
    EXPECT_FALSE(IsWindow(h));
    SetLastError(0);
    EXPECT_EQ(SendMessageW(h, WM_USER, 1, 2), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessageW(h, WM_USER, 1, 2));
    EXPECT_FALSE(SetWindowPos(h, nullptr, 0, 0, 10, 10, SWP_NOZORDER));
    RECT rc;
    EXPECT_FALSE(GetWindowRect(h, &rc));
    // The slot is reused with a new generation: the old handle stays dead.
    HWND again = top();
    EXPECT_NE(again, h);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_TRUE(IsWindow(again));
    // Pseudo handles are never windows.
    EXPECT_FALSE(IsWindow(nullptr));
    EXPECT_FALSE(IsWindow(HWND_BROADCAST));
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(uintptr_t(0x12345678))));
}

TEST_F(Core, DestroyOrderParentFirstThenNcDestroyChildrenFirst)
{
    HWND p = top();
    HWND c = CreateWindowExW(0, TestClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, p, HMENU(7), nullptr, nullptr);
    ASSERT_TRUE(c);
    EXPECT_EQ(GetDlgItem(p, 7), c);
    EXPECT_EQ(GetParent(c), p);
    g_log.clear();
    DestroyWindow(p);
    std::vector<std::pair<HWND, UINT>> seq;
    for (const Rec& r : g_log)
        if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY)
            seq.push_back({r.hwnd, r.msg});
    std::vector<std::pair<HWND, UINT>> want{{p, WM_DESTROY}, {c, WM_DESTROY}, {c, WM_NCDESTROY}, {p, WM_NCDESTROY}};
    EXPECT_EQ(seq, want);
    EXPECT_FALSE(IsWindow(c));
}

TEST_F(Core, WindowDestroyedAgainWhileBeingHiddenIsDestroyedOnce)
{
    // A handler that closes its window when it loses the focus runs while DestroyWindow hides
    // that window; the inner call must not destroy it a second time.
    HWND a = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND c = CreateWindowExW(0, TestClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, HMENU(1), nullptr, nullptr);
    SetActiveWindow(a);
    SetFocus(c);
    ASSERT_EQ(GetFocus(), c);
    g_override = [](HWND h, UINT m, WPARAM, LPARAM, bool*) -> LRESULT {
        if (m == WM_KILLFOCUS || m == WM_ACTIVATE || m == WM_NCACTIVATE)
            if (HWND top = GetAncestor(h, GA_ROOT); IsWindow(top))
                DestroyWindow(top);
        return 0;
    };
    g_log.clear();
    EXPECT_TRUE(DestroyWindow(a));
    g_override = nullptr;
    pt::Pump();
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(c));
    EXPECT_EQ(Count(a, WM_DESTROY), 1);
    EXPECT_EQ(Count(a, WM_NCDESTROY), 1);
    EXPECT_EQ(Count(c, WM_NCDESTROY), 1);
}

TEST_F(Core, PostedMessagesFromWorkerArriveOnUiThreadInOrder)
{
    HWND h = top();
    DWORD ui = GetCurrentThreadId();
    std::thread worker([h] {
        for (int i = 0; i < 200; ++i)
            PostMessageW(h, WM_APP + 1, WPARAM(i), 0);
    });
    worker.join();
    g_log.clear();
    pt::Pump();
    std::vector<WPARAM> got;
    for (const Rec& r : g_log)
        if (r.msg == WM_APP + 1) {
            EXPECT_EQ(r.thread, ui);
            got.push_back(r.wp);
        }
    ASSERT_EQ(got.size(), 200u);
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], WPARAM(i));
}

TEST_F(Core, SendMessageFromWorkerRunsOnUiThreadAndReturnsResult)
{
    HWND h = top();
    DWORD ui = GetCurrentThreadId();
    g_override = [](HWND, UINT m, WPARAM w, LPARAM, bool* handled) -> LRESULT {
        if (m == WM_APP + 2) {
            *handled = true;
            return LRESULT(w * 2);
        }
        return 0;
    };
    std::atomic<LRESULT> result{0};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        result = SendMessageW(h, WM_APP + 2, 21, 0);
        finished = true;
    });
    struct Ctx {
        std::atomic<bool>* f;
    } ctx{&finished};
    // The worker waits for this thread to answer: pump until it has its answer, or
    // joining it would wait for ever.
    EXPECT_TRUE(pt::PumpUntil([](void* c) { return static_cast<Ctx*>(c)->f->load(); }, &ctx, 30000));
    worker.join();
    EXPECT_EQ(result.load(), 42);
    const Rec* r = Last(h, WM_APP + 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->thread, ui);
}

TEST_F(Core, PeekMessageHonoursRangesAndNoRemove)
{
    HWND h = top();
    pt::Pump();
    PostMessageW(h, WM_APP + 5, 1, 0);
    PostMessageW(h, WM_USER + 5, 2, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER, WM_USER + 100, PM_NOREMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 5));
    ASSERT_TRUE(PeekMessageW(&m, h, WM_USER, WM_USER + 100, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER, WM_USER + 100, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_APP, WM_APP + 10, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);
}

TEST_F(Core, QuitMessageEndsGetMessage)
{
    pt::Pump();
    PostQuitMessage(3);
    MSG m;
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Core, TimersFireThroughTheQueueWithTheirIds)
{
    HWND h = top();
    pt::Pump();
    ASSERT_EQ(SetTimer(h, 77, 1000, nullptr), 77u);
    g_log.clear();
    pt::Pump();
    EXPECT_EQ(Count(h, WM_TIMER), 0);
    pt::AdvanceClock(1000);
    pt::Pump();
    ASSERT_EQ(Count(h, WM_TIMER), 1);
    EXPECT_EQ(Last(h, WM_TIMER)->wp, 77u);
    // One WM_TIMER per period, however late the loop is.
    pt::AdvanceClock(5000);
    pt::Pump();
    EXPECT_EQ(Count(h, WM_TIMER), 2);
    EXPECT_TRUE(KillTimer(h, 77));
    pt::AdvanceClock(5000);
    pt::Pump();
    EXPECT_EQ(Count(h, WM_TIMER), 2);
    EXPECT_FALSE(KillTimer(h, 77));
}

TEST_F(Core, InvalidatedWindowPaintsAndShows)
{
    HWND h = top(WS_POPUP | WS_VISIBLE, 120, 80);
    pt::Pump();
    EXPECT_EQ(pt::RenderedPixel(h, 10, 10), RGB(0, 128, 255));
    g_fill = RGB(200, 10, 10);
    g_log.clear();
    InvalidateRect(h, nullptr, TRUE);
    pt::Pump();
    EXPECT_EQ(Count(h, WM_PAINT), 1);
    EXPECT_EQ(Count(h, WM_ERASEBKGND), 1);
    EXPECT_EQ(pt::RenderedPixel(h, 60, 40), RGB(200, 10, 10));
    // Nothing invalid: no more WM_PAINT.
    pt::Pump();
    EXPECT_EQ(Count(h, WM_PAINT), 1);
}

TEST_F(Core, DrawingOutsidePaintShowsAndXorUndoes)
{
    HWND h = top(WS_POPUP | WS_VISIBLE, 120, 80);
    pt::Pump();
    HDC dc = GetDC(h);
    ASSERT_TRUE(dc);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, pen);
    SetROP2(dc, R2_XORPEN);
    MoveToEx(dc, 0, 30, nullptr);
    LineTo(dc, 120, 30);
    ReleaseDC(h, dc);
    COLORREF crossed = pt::RenderedPixel(h, 50, 30);
    EXPECT_EQ(crossed, RGB(255, 127, 0));  // (0,128,255) xor white
    EXPECT_EQ(pt::RenderedPixel(h, 50, 31), RGB(0, 128, 255));
    dc = GetDC(h);
    SelectObject(dc, pen);
    SetROP2(dc, R2_XORPEN);
    MoveToEx(dc, 0, 30, nullptr);
    LineTo(dc, 120, 30);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    DeleteObject(pen);
    EXPECT_EQ(pt::RenderedPixel(h, 50, 30), RGB(0, 128, 255));
}

TEST_F(Core, MouseInputArrivesAsClientMessages)
{
    HWND h = top();
    HWND c = CreateWindowExW(0, TestClass(), L"", WS_CHILD | WS_VISIBLE, 20, 30, 100, 60, h, HMENU(1), nullptr, nullptr);
    made.push_back(c);
    pt::Pump();
    g_log.clear();
    pt::Click(c, 5, 6);
    pt::MouseMove(c, 7, 8, MK_SHIFT);
    pt::Pump();
    const Rec* down = Last(c, WM_LBUTTONDOWN);
    const Rec* up = Last(c, WM_LBUTTONUP);
    const Rec* move = Last(c, WM_MOUSEMOVE);
    ASSERT_TRUE(down && up && move);
    EXPECT_EQ(GET_X_LPARAM(down->lp), 5);
    EXPECT_EQ(GET_Y_LPARAM(down->lp), 6);
    EXPECT_TRUE(down->wp & MK_LBUTTON);
    EXPECT_FALSE(up->wp & MK_LBUTTON);
    EXPECT_TRUE(move->wp & MK_SHIFT);
    EXPECT_GE(Count(c, WM_SETCURSOR), 1);
    EXPECT_EQ(Count(h, WM_LBUTTONDOWN), 0);
    // Double clicks need CS_DBLCLKS, which the test class has.
    g_log.clear();
    pt::DoubleClick(c, 1, 1);
    pt::Pump();
    EXPECT_EQ(Count(c, WM_LBUTTONDBLCLK), 1);
}

TEST_F(Core, CaptureRoutesMouseToCaptureWindow)
{
    HWND a = top();
    HWND b = CreateWindowExW(0, TestClass(), L"", WS_CHILD | WS_VISIBLE, 150, 10, 100, 60, a, HMENU(2), nullptr, nullptr);
    HWND c = CreateWindowExW(0, TestClass(), L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 60, a, HMENU(3), nullptr, nullptr);
    pt::Pump();
    SetCapture(c);
    EXPECT_EQ(GetCapture(), c);
    g_log.clear();
    pt::MouseMove(b, 10, 10);
    pt::Pump();
    const Rec* mv = Last(c, WM_MOUSEMOVE);
    ASSERT_TRUE(mv);
    EXPECT_EQ(GET_X_LPARAM(mv->lp), 150);  // b's (10,10) in c's client coordinates
    EXPECT_EQ(Count(b, WM_MOUSEMOVE), 0);
    g_log.clear();
    ReleaseCapture();
    EXPECT_EQ(Count(c, WM_CAPTURECHANGED), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Core, KeysBecomeKeyDownAndTranslatedChars)
{
    HWND h = top();
    pt::Pump();
    SetFocus(h);
    EXPECT_EQ(GetFocus(), h);
    g_log.clear();
    pt::KeyPress('A', MK_SHIFT);
    pt::TypeText(L"中");
    pt::Pump();
    const Rec* kd = Last(h, WM_KEYDOWN);
    ASSERT_TRUE(kd);
    EXPECT_EQ(kd->wp, WPARAM('A'));
    std::vector<WPARAM> chars;
    for (const Rec& r : g_log)
        if (r.hwnd == h && r.msg == WM_CHAR)
            chars.push_back(r.wp);
    EXPECT_EQ(chars, (std::vector<WPARAM>{'A', L'中'}));
    const Rec* ku = Last(h, WM_KEYUP);
    ASSERT_TRUE(ku);
    EXPECT_TRUE(ku->lp & (LPARAM(1) << 31));
    // Alt+key is a system key, and so is Alt itself.
    g_log.clear();
    pt::KeyPress('X', pt::kAlt);
    pt::Pump();
    std::vector<WPARAM> sys;
    for (const Rec& r : g_log)
        if (r.hwnd == h && r.msg == WM_SYSKEYDOWN)
            sys.push_back(r.wp);
    EXPECT_EQ(sys, (std::vector<WPARAM>{VK_MENU, 'X'}));
}

TEST_F(Core, FocusChangesSendKillThenSet)
{
    HWND a = top();
    HWND c1 = CreateWindowExW(0, TestClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, HMENU(1), nullptr, nullptr);
    HWND c2 = CreateWindowExW(0, TestClass(), L"", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, a, HMENU(2), nullptr, nullptr);
    SetFocus(c1);
    g_log.clear();
    EXPECT_EQ(SetFocus(c2), c1);
    ASSERT_GE(g_log.size(), 2u);
    const Rec* kill = Last(c1, WM_KILLFOCUS);
    const Rec* set = Last(c2, WM_SETFOCUS);
    ASSERT_TRUE(kill && set);
    EXPECT_EQ(reinterpret_cast<HWND>(kill->wp), c2);
    EXPECT_EQ(reinterpret_cast<HWND>(set->wp), c1);
    EXPECT_LT(kill, set);
    // A focused child that goes away hands the focus to its parent.
    DestroyWindow(c2);
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(Core, ShowingWithoutActivationKeepsTheActiveWindowAndFocus)
{
    HWND a = top();
    HWND edit = CreateWindowExW(0, TestClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, HMENU(1), nullptr, nullptr);
    SetActiveWindow(a);
    SetFocus(edit);
    pt::Pump();
    ASSERT_EQ(GetFocus(), edit);
    // Both ways of showing a pop-up without activating it: the window system's own
    // activation of the new window must not take the focus away.
    struct Way {
        const char* name;
        void (*show)(HWND);
    } ways[] = {
        {"ShowWindow SW_SHOWNOACTIVATE", [](HWND h) { ShowWindow(h, SW_SHOWNOACTIVATE); }},
        {"SetWindowPos SWP_NOACTIVATE", [](HWND h) {
             SetWindowPos(h, nullptr, 40, 50, 120, 80, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        HWND popup = top(WS_POPUP);
        way.show(popup);
        pt::Pump();
        EXPECT_TRUE(IsWindowVisible(popup));
        EXPECT_EQ(GetActiveWindow(), a);
        EXPECT_EQ(GetFocus(), edit);
        // The program may still activate it afterwards.
        SetActiveWindow(popup);
        pt::Pump();
        EXPECT_EQ(GetActiveWindow(), popup);
        SetActiveWindow(a);
        SetFocus(edit);
        pt::Pump();
    }
    // A plain show activates, as before.
    HWND shown = top(WS_POPUP);
    ShowWindow(shown, SW_SHOW);
    pt::Pump();
    EXPECT_EQ(GetActiveWindow(), shown);
}

TEST_F(Core, ClientAndScreenCoordinates)
{
    HWND h = top(WS_POPUP | WS_VISIBLE | WS_BORDER, 200, 100);
    HWND c = CreateWindowExW(0, TestClass(), L"", WS_CHILD | WS_VISIBLE, 10, 20, 50, 40, h, HMENU(1), nullptr, nullptr);
    RECT wr, cr;
    GetWindowRect(h, &wr);
    GetClientRect(h, &cr);
    EXPECT_EQ(wr.left, 100);
    EXPECT_EQ(cr.right, 198);  // one-pixel border each side
    POINT p{0, 0};
    ClientToScreen(c, &p);
    EXPECT_EQ(p.x, 100 + 1 + 10);
    EXPECT_EQ(p.y, 100 + 1 + 20);
    POINT q{5, 5};
    MapWindowPoints(c, h, &q, 1);
    EXPECT_EQ(q.x, 15);
    EXPECT_EQ(q.y, 25);
    EXPECT_EQ(ChildWindowFromPoint(h, POINT{15, 25}), c);
    EXPECT_EQ(ChildWindowFromPoint(h, POINT{150, 25}), h);
    EXPECT_EQ(WindowFromPoint(POINT{100 + 1 + 15, 100 + 1 + 25}), c);
}

TEST_F(Core, SetWindowPosSendsPosChangedSizeAndMove)
{
    HWND h = top();
    g_log.clear();
    SetWindowPos(h, nullptr, 10, 20, 400, 300, SWP_NOZORDER);
    EXPECT_EQ(Count(h, WM_WINDOWPOSCHANGING), 1);
    EXPECT_EQ(Count(h, WM_WINDOWPOSCHANGED), 1);
    const Rec* sz = Last(h, WM_SIZE);
    ASSERT_TRUE(sz);
    EXPECT_EQ(LOWORD(sz->lp), 400);
    EXPECT_EQ(HIWORD(sz->lp), 300);
    g_log.clear();
    SetWindowPos(h, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(Count(h, WM_SIZE), 0);
    EXPECT_EQ(Count(h, WM_MOVE), 1);
    ShowWindow(h, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(Last(h, WM_SIZE)->wp, WPARAM(SIZE_MAXIMIZED));
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(h));
    RECT rc;
    GetWindowRect(h, &rc);
    EXPECT_EQ(rc.left, 30);
    EXPECT_EQ(rc.right - rc.left, 400);
}

TEST_F(Core, DefaultFrameHitTestsAndCloseButton)
{
    HWND h = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300);
    pt::Pump();
    RECT wr, cr;
    GetWindowRect(h, &wr);
    GetClientRect(h, &cr);
    int frame = GetSystemMetrics(SM_CXSIZEFRAME), cap = GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(cr.right, 400 - 2 * frame);
    EXPECT_EQ(cr.bottom, 300 - 2 * frame - cap);
    auto hit = [&](int x, int y) {
        return SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(wr.left + x, wr.top + y));
    };
    EXPECT_EQ(hit(200, frame + cap / 2), HTCAPTION);
    EXPECT_EQ(hit(1, 150), HTLEFT);
    EXPECT_EQ(hit(399, 299), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(200, 150), HTCLIENT);
    EXPECT_EQ(hit(400 - frame - 10, frame + cap / 2), HTCLOSE);
    EXPECT_EQ(hit(500, 10), HTNOWHERE);
    ASSERT_TRUE(pt::RenderToPng(h, pt::OutputPath("core_default_frame.png")));
    // Pressing and releasing the close button closes the window.
    int cx = wr.left + 400 - frame - 10, cy = wr.top + frame + cap / 2;
    pt::MouseDownScreen(h, cx, cy);
    pt::MouseUpScreen(h, cx, cy);
    pt::Pump();
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(Core, SelfDrawnCaptionDrivesMoveAndMaximize)
{
    // A frameless window that draws its own caption in its top 30 pixels.
    g_override = [](HWND h, UINT m, WPARAM, LPARAM l, bool* handled) -> LRESULT {
        if (m == WM_NCHITTEST) {
            *handled = true;
            POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
            ScreenToClient(h, &p);
            return p.y < 30 ? HTCAPTION : HTCLIENT;
        }
        return 0;
    };
    HWND h = top(WS_POPUP | WS_VISIBLE | WS_MAXIMIZEBOX, 300, 200);
    pt::Pump();
    RECT before;
    GetWindowRect(h, &before);
    // Drag the caption: the window follows the mouse.
    POINT start{50, 10};
    ClientToScreen(h, &start);
    pt::MouseDownScreen(h, start.x, start.y);
    pt::Pump();
    pt::MouseMoveScreen(h, start.x + 40, start.y + 20);
    pt::MouseUpScreen(h, start.x + 40, start.y + 20);
    pt::Pump();
    RECT after;
    GetWindowRect(h, &after);
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 20);
    // Double-clicking the caption maximises, again restores.
    pt::DoubleClick(h, 50, 10);
    pt::Pump();
    EXPECT_TRUE(IsZoomed(h));
    pt::DoubleClick(h, 50, 10);
    pt::Pump();
    EXPECT_FALSE(IsZoomed(h));
}

TEST_F(Core, RegisteredMessagesAndProperties)
{
    UINT a = RegisterWindowMessageW(L"Vexa.Test.Message");
    UINT b = RegisterWindowMessageW(L"vexa.test.message");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(a, b);
    EXPECT_NE(RegisterWindowMessageW(L"Vexa.Other"), a);
    HWND h = top();
    SetPropW(h, L"k", HANDLE(42));
    EXPECT_EQ(GetPropW(h, L"k"), HANDLE(42));
    EXPECT_EQ(RemovePropW(h, L"k"), HANDLE(42));
    EXPECT_EQ(GetPropW(h, L"k"), nullptr);
}

namespace {

// Paints like the program's views: everything into a memory DC, then one BitBlt.
LRESULT CALLBACK MemDcProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_ERASEBKGND)
        return 1;
    if (m != WM_PAINT)
        return DefWindowProcW(h, m, w, l);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, rc.right, rc.bottom);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    HBRUSH back = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(mem, &rc, back);
    DeleteObject(back);
    HPEN grid = CreatePen(PS_DOT, 1, RGB(128, 0, 0));
    HGDIOBJ oldPen = SelectObject(mem, grid);
    for (int y = 40; y < rc.bottom; y += 40) {
        MoveToEx(mem, 0, y, nullptr);
        LineTo(mem, rc.right, y);
    }
    SelectObject(mem, oldPen);
    DeleteObject(grid);
    HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    HGDIOBJ oldFont = SelectObject(mem, font);
    SetBkMode(mem, TRANSPARENT);
    SetTextColor(mem, RGB(255, 255, 0));
    RECT line{10, 8, rc.right - 10, 36};
    DrawTextW(mem, L"浦发银行 600000  10.52  +1.25%", -1, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(mem, RGB(255, 60, 60));
    RECT line2{10, 48, rc.right - 10, 76};
    DrawTextW(mem, L"贵州茅台 600519  1688.00  涨停", -1, &line2, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(mem, oldFont);
    DeleteObject(font);
    BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldBmp);
    DeleteObject(bmp);
    DeleteDC(mem);
    EndPaint(h, &ps);
    return 0;
}

} // namespace

TEST_F(Core, MemoryDcWithChineseTextRendersToPng)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = MemDcProc;
    wc.lpszClassName = L"CoreMemDcWnd";
    RegisterClassW(&wc);
    HWND h = CreateWindowExW(0, L"CoreMemDcWnd", L"", WS_POPUP | WS_VISIBLE, 50, 50, 360, 90, nullptr, nullptr, nullptr,
                             nullptr);
    made.push_back(h);
    pt::Pump();
    std::string path = pt::OutputPath("core_memdc_chinese.png");
    ASSERT_TRUE(pt::RenderToPng(h, path));
    // Text pixels exist in the text's colour inside the first line and nowhere on the background rows.
    pt::Capture cap = pt::CaptureWindow(h);
    int yellow = 0, red = 0;
    for (int x = 10; x < 350; ++x)
        for (int y = 10; y < 34; ++y)
            yellow += cap.at(x, y) == RGB(255, 255, 0);
    for (int x = 10; x < 350; ++x)
        for (int y = 50; y < 74; ++y)
            red += cap.at(x, y) == RGB(255, 60, 60);
    // Glyphs are antialiased: count the pixels at full text colour.
    EXPECT_GT(yellow, 40);
    EXPECT_GT(red, 40);
    EXPECT_EQ(cap.at(355, 85), RGB(0, 0, 0));
    EXPECT_EQ(cap.at(0, 40), RGB(128, 0, 0));  // the dotted grid starts with a dot
}
