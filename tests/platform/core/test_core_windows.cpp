// The window/message core through its C API: handles, creation order, the
// queue, threads, timers, painting, input and the emulated non-client area.
#include "afx.h"
#include "platform_test.h"

#include "core/core_state.h"
#include "core/widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QPointer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

namespace pt = platform::test;

namespace {

// Exercises the window core with windows whose procedure logs what it receives. RecordingProc
// appends each message to g_log, offers it to g_override, fills the client area with g_fill on
// WM_PAINT and leaves the rest to DefWindowProcW. The Core fixture resets this shared state and
// destroys leftover windows. Many tests clear g_log after their setup, so that counts cover just
// the step under test. Sent messages are in the log when the call returns; posted ones, timers and
// paints wait for Pump. g_override is a plain function pointer, so an override cannot capture and
// reaches a test's values through statics.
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

// Logging comes before the override, so a message that an override swallows, or during which it
// destroys the window, still counts. An override that leaves handled false merely watches: its
// result is dropped and the normal handling follows.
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

// Registers on the first call only, because a second registration of the same name would fail.
// Later calls just return the name.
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

// Searches from the newest entry back. The pointer leads into g_log, so it is good until the next
// message is logged or the log is cleared, as push_back may move the entries. Two such pointers
// can be compared with <: the lower one was logged first.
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
        // A test may have destroyed a window itself, or an owner may have taken it along, so each
        // handle is checked first. g_override is cleared last: an override that a test left in
        // place still sees these windows go.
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
    // Created without WS_VISIBLE, so that the log holds what creation sends and not what showing
    // would add.
    HWND h = top(WS_POPUP);
    ASSERT_TRUE(IsWindow(h));
    std::vector<UINT> seq = MessagesFor(h);
    std::vector<UINT> want{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
    ASSERT_GE(seq.size(), want.size());
    std::vector<UINT> firsts;
    // Keeps the first appearance of each wanted message and skips all others. A second WM_SIZE or
    // an unlisted message in between therefore does not fail the comparison; only the order of the
    // first appearances does.
    for (UINT m : seq)
        if (std::find(want.begin(), want.end(), m) != want.end() &&
            std::find(firsts.begin(), firsts.end(), m) == firsts.end())
            firsts.push_back(m);
    EXPECT_EQ(firsts, want);
    wchar_t text[64];
    // The returned length counts the four characters without the terminating zero.
    EXPECT_EQ(GetWindowTextW(h, text, 64), 4);
    EXPECT_STREQ(text, L"测试窗口");
}

TEST_F(Core, StaleHandleIsRefused)
{
    HWND h = top();
    ASSERT_TRUE(IsWindow(h));
    ASSERT_TRUE(DestroyWindow(h));
    EXPECT_FALSE(IsWindow(h));
    // Cleared so that the code read below can only come from the SendMessageW that follows. A
    // result of 0 alone would not tell a refused call from a procedure that answered 0.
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
    // For a child window the menu argument is its id, which is how GetDlgItem finds it by 7.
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
    // WM_DESTROY goes down the tree while the children still exist, so a parent can still use them
    // there. WM_NCDESTROY goes back up, so a parent gets its own when the children are gone.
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
    // Runs for the parent as well as for the focused child, and GA_ROOT leads from either to the
    // top-level window. handled stays false, so the default procedure still gets the message after
    // the inner DestroyWindow.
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
    // The inner calls come while the outer DestroyWindow is still at work, so a second pass would
    // show here as a count of 2.
    EXPECT_EQ(Count(a, WM_DESTROY), 1);
    EXPECT_EQ(Count(a, WM_NCDESTROY), 1);
    EXPECT_EQ(Count(c, WM_NCDESTROY), 1);
}

TEST_F(Core, OwnedWindowThatTakesAnotherOwnedWindowWithItIsDestroyedOnce)
{
    // Destroying the owner destroys its owned windows; one of them destroys its sibling on the
    // way (a drop list closing its tip), which must not leave the owner's pass with a dead window.
    HWND owner = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // With WS_POPUP the parent argument names the owner, not a parent, so this window goes when
    // its owner is destroyed.
    HWND first = CreateWindowExW(0, TestClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, owner, nullptr, nullptr,
                                 nullptr);
    HWND second = CreateWindowExW(0, TestClass(), L"", WS_POPUP | WS_VISIBLE, 20, 0, 10, 10, owner, nullptr, nullptr,
                                  nullptr);
    ASSERT_TRUE(first && second);
    // Each takes the other with it, so whichever the owner's pass reaches first does it.
    static HWND s_pair[2];
    s_pair[0] = first;
    s_pair[1] = second;
    // The two can call into each other: WM_DESTROY of first destroys second, whose own WM_DESTROY
    // may ask for first again. The recursion has to end with each window destroyed once, which the
    // WM_NCDESTROY counts below check.
    g_override = [](HWND h, UINT m, WPARAM, LPARAM, bool*) -> LRESULT {
        if (m == WM_DESTROY)
            for (int i = 0; i < 2; ++i)
                if (h == s_pair[i] && IsWindow(s_pair[1 - i]))
                    DestroyWindow(s_pair[1 - i]);
        return 0;
    };
    g_log.clear();
    EXPECT_TRUE(DestroyWindow(owner));
    g_override = nullptr;
    pt::Pump();
    for (HWND h : {owner, first, second}) {
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(Count(h, WM_NCDESTROY), 1);
    }
}

TEST_F(Core, WindowClosedByItsDeactivationOutlivesQtsActivationPass)
{
    // A pop-up that closes itself when another window is activated (the keyboard spirit): Qt
    // goes on delivering the activation to the windows' widgets after the handler returns, so
    // the widgets must stay until the message loop runs again.
    HWND other = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND popup = top(WS_POPUP | WS_VISIBLE, 200, 100);
    HWND child = CreateWindowExW(0, TestClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, popup, HMENU(1), nullptr,
                                 nullptr);
    ASSERT_TRUE(other && popup && child);
    SetActiveWindow(popup);
    SetFocus(child);
    pt::Pump();
    // A QPointer turns null when its widget is deleted, so the test can ask whether the widget
    // still lives without touching freed memory.
    QPointer<QWidget> popupWidget = platform::core::WindowWidget(popup);
    QPointer<QWidget> childWidget = platform::core::WindowWidget(child);
    ASSERT_TRUE(popupWidget && childWidget);
    static HWND s_popup;
    s_popup = popup;
    g_override = [](HWND h, UINT m, WPARAM w, LPARAM, bool*) -> LRESULT {
        // The low word of wParam holds the activation state and the high word tells whether the
        // window is minimised, so only the low word is compared.
        if (h == s_popup && m == WM_ACTIVATE && LOWORD(w) == WA_INACTIVE)
            DestroyWindow(h);
        return 0;
    };
    // As the window system's activation of another window comes: through Qt, which sends it
    // to the widgets of both windows in turn.
    QApplication::setActiveWindow(platform::core::WindowWidget(other));
    g_override = nullptr;
    // The handle is dead at once while the widget behind it lives on. The two lifetimes part here,
    // and the widgets go in the Pump below.
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_TRUE(popupWidget) << "deleted while Qt was still delivering the activation";
    EXPECT_TRUE(childWidget);
    pt::Pump();
    EXPECT_FALSE(popupWidget);
    EXPECT_FALSE(childWidget);
}

TEST_F(Core, WindowClosedFromItsChildsProcedureKeepsItsWidgetsUntilTheProcedureReturns)
{
    // A key in a list view closes its dialog (Alt+F4 through the default procedure): the list
    // view's own code still runs after the dialog went, and its Qt widgets must still be there.
    HWND dialog = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = CreateWindowExW(0, TestClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, dialog, HMENU(1),
                                 nullptr, nullptr);
    ASSERT_TRUE(child);
    static QPointer<QWidget> s_childWidget;
    static bool s_aliveAfterClose;
    s_childWidget = platform::core::WindowWidget(child);
    s_aliveAfterClose = false;
    g_override = [](HWND h, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
        // The dialog has no parent or owner, so GetParent gives null for it and only a key sent to
        // the child closes it.
        if (m == WM_KEYDOWN && GetParent(h)) {
            DestroyWindow(GetParent(h));
            // Read while the child's procedure is still on the stack, as code after the closing
            // call would use the widget. Setting handled then keeps the default procedure from
            // running on a window that no longer exists.
            s_aliveAfterClose = !s_childWidget.isNull();
            *handled = true;
        }
        return 0;
    };
    // Sent, not typed, so the procedure runs within this call and the flag is set when it returns.
    SendMessageW(child, WM_KEYDOWN, VK_F4, 0);
    g_override = nullptr;
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(s_aliveAfterClose);
    pt::Pump();
    EXPECT_TRUE(s_childWidget.isNull());
}

TEST_F(Core, ActivatingAWindowItsModalBoxDisabledActivatesTheBox)
{
    // As Windows answers a click on the owner of a modal box: the box takes the activation,
    // and with it the keys.
    HWND owner = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND box = CreateWindowExW(0, TestClass(), L"", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, owner, nullptr, nullptr,
                               nullptr);
    made.push_back(box);
    ASSERT_TRUE(box);
    SetActiveWindow(box);
    // Puts the owner in the state that a running modal box gives it: disabled, with the box
    // active.
    EnableWindow(owner, FALSE);
    {
        // Lives in a block of its own, so the modal state ends before the owner is enabled again.
        platform::core::ModalScope modal(box);
        QApplication::setActiveWindow(platform::core::WindowWidget(owner));
        pt::Pump();
        EXPECT_EQ(GetActiveWindow(), box);
    }
    EnableWindow(owner, TRUE);
}

TEST_F(Core, PostedMessagesFromWorkerArriveOnUiThreadInOrder)
{
    HWND h = top();
    DWORD ui = GetCurrentThreadId();
    // The worker is joined before anything is pumped, so all 200 messages wait in the queue
    // together, and their order is that of the queue alone.
    std::thread worker([h] {
        for (int i = 0; i < 200; ++i)
            PostMessageW(h, WM_APP + 1, WPARAM(i), 0);
    });
    worker.join();
    // Drops the messages logged while the window was created. The worker's posts are not lost,
    // since they are still in the queue and reach the log in the Pump below.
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
    // finished is set after result is stored, so once the pump sees finished, result holds the
    // answer, here 21 * 2 = 42.
    std::atomic<LRESULT> result{0};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        result = SendMessageW(h, WM_APP + 2, 21, 0);
        finished = true;
    });
    // PumpUntil is given a plain function and one pointer, so the condition cannot capture and
    // finds the flag through this struct.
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
    // WM_APP + 5 was posted first, but WM_APP (0x8000) lies far above the range from 0x400 to
    // 0x464, so the peek must pass over it. PM_NOREMOVE leaves the message queued, and the next
    // call finds the same one.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER, WM_USER + 100, PM_NOREMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 5));
    ASSERT_TRUE(PeekMessageW(&m, h, WM_USER, WM_USER + 100, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2u);
    // The queue is not empty, as WM_APP + 5 still waits, yet nothing in this range is left.
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER, WM_USER + 100, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_APP, WM_APP + 10, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);
}

TEST_F(Core, QuitMessageEndsGetMessage)
{
    pt::Pump();
    PostQuitMessage(3);
    MSG m;
    // FALSE is the only sign to leave a message loop, and the exit code travels in wParam.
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
    // The timer runs on the clock that AdvanceClock moves, so pumping alone does not bring it
    // closer to firing.
    EXPECT_EQ(Count(h, WM_TIMER), 0);
    pt::AdvanceClock(1000);
    pt::Pump();
    ASSERT_EQ(Count(h, WM_TIMER), 1);
    EXPECT_EQ(Last(h, WM_TIMER)->wp, 77u);
    // One WM_TIMER per period, however late the loop is.
    pt::AdvanceClock(5000);
    // Five periods have passed at once, yet the count goes from 1 to 2: missed periods are merged,
    // not made up for.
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
    // TRUE asks for the background to be erased as well, which is why exactly one WM_ERASEBKGND is
    // expected with the WM_PAINT.
    InvalidateRect(h, nullptr, TRUE);
    pt::Pump();
    EXPECT_EQ(Count(h, WM_PAINT), 1);
    EXPECT_EQ(Count(h, WM_ERASEBKGND), 1);
    EXPECT_EQ(pt::RenderedPixel(h, 60, 40), RGB(200, 10, 10));
    // Nothing invalid: no more WM_PAINT.
    pt::Pump();
    EXPECT_EQ(Count(h, WM_PAINT), 1);
}

// The update region is the rectangles invalidated, not the box around them.
TEST_F(Core, UpdateRegionKeepsItsRectangles)
{
    HWND h = top(WS_POPUP | WS_VISIBLE, 200, 100);
    pt::Pump();
    // GetUpdateRgn writes into a region that exists already, so an empty one is made for it and
    // used again for every query.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(h, rgn, FALSE), NULLREGION);
    // The box around both is (10, 10) to (170, 90) and contains (90, 50), while neither rectangle
    // does. That point tells a real region from a bounding box.
    const RECT a{10, 10, 30, 20}, b{150, 70, 170, 90};
    InvalidateRect(h, &a, FALSE);
    EXPECT_EQ(GetUpdateRgn(h, rgn, FALSE), SIMPLEREGION);
    InvalidateRect(h, &b, FALSE);
    EXPECT_EQ(GetUpdateRgn(h, rgn, FALSE), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(rgn, 15, 15));
    EXPECT_TRUE(PtInRegion(rgn, 160, 80));
    EXPECT_FALSE(PtInRegion(rgn, 90, 50)) << "between the two rectangles";
    RECT box{};
    // Unlike the region, this query returns the bounding box: the left edge comes from a and the
    // bottom from b.
    EXPECT_TRUE(GetUpdateRect(h, &box, FALSE));
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.bottom, 90);
    pt::Pump();
    EXPECT_EQ(GetUpdateRgn(h, rgn, FALSE), NULLREGION);
    DeleteObject(rgn);
}

// What reaches the screen (the window's backing store) after a paint of an update region
// of rectangles far apart: each of them, and what the window drew meanwhile outside the
// region through another DC; the pixels between them are not drawn again.
TEST_F(Core, ScreenTakesEveryRectangleAndWhatIsDrawnBesideThePaint)
{
    HWND h = top(WS_POPUP | WS_VISIBLE, 200, 100);
    pt::Pump();
    platform::core::Window* w = platform::core::PeekHandle(h);
    ASSERT_TRUE(w && w->widget && w->widget->backingStore());
    // Reads the pixel that Qt would show, not the window's own buffer. QImage keeps red in the
    // high byte, the reverse of a COLORREF, so RGB(0, 128, 255) reads as 0x0080FF. The mask
    // removes the alpha byte. If the paint device is no QImage the result is 0, which differs from
    // each colour expected here.
    auto shown = [&](int x, int y) {
        auto* image = dynamic_cast<QImage*>(w->widget->backingStore()->paintDevice());
        return image ? QColor(image->pixel(x, y)).rgb() & 0xFFFFFFu : 0u;
    };
    EXPECT_EQ(shown(100, 50), 0x0080FFu);

    // The paint also marks a strip at the left edge through a DC of its own.
    g_override = [](HWND hwnd, UINT m, WPARAM, LPARAM, bool*) -> LRESULT {
        // handled stays false, so the normal paint follows the strip. The strip covers x from 0 to
        // 3, outside both invalid rectangles, so it can reach the screen only through this DC.
        if (m == WM_PAINT) {
            HDC dc = GetDC(hwnd);
            RECT strip{0, 40, 4, 60};
            HBRUSH b = CreateSolidBrush(RGB(0, 200, 0));
            FillRect(dc, &strip, b);
            DeleteObject(b);
            ReleaseDC(hwnd, dc);
        }
        return 0;
    };
    // Changed before invalidating, so every pixel that is painted again differs from the first
    // picture. RecordingProc fills the whole client area, and the clip to the update region is
    // what keeps (90, 50) in the old colour.
    g_fill = RGB(200, 10, 10);
    const RECT a{10, 10, 30, 20}, b{150, 70, 170, 90};
    InvalidateRect(h, &a, FALSE);
    InvalidateRect(h, &b, FALSE);
    // Qt takes what is drawn beside a paint on a later turn of the loop.
    for (int i = 0; i < 20 && shown(2, 50) != 0x00C800u; ++i) {
        pt::Pump();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(shown(15, 15), 0xC80A0Au);
    EXPECT_EQ(shown(160, 80), 0xC80A0Au);
    EXPECT_EQ(shown(2, 50), 0x00C800u) << "drawn outside the update region while it was painted";
    EXPECT_EQ(shown(90, 50), 0x0080FFu) << "between the rectangles nothing was painted";
}

// ScrollWindowEx moves the pixels of the area, in any direction (the area overlaps itself),
// and leaves what lies outside it alone.
TEST_F(Core, ScrollWindowMovesThePixelsOfTheArea)
{
    struct Case {
        int dx, dy;
    } cases[] = {{0, -10}, {0, 10}, {-10, 0}, {10, 0}, {5, -5}, {-7, 13}};
    for (const Case& c : cases) {
        HWND h = top(WS_POPUP | WS_VISIBLE, 120, 80);
        pt::Pump();
        // Blocks of 10 x 10 pixels, each its own colour.
        HDC dc = GetDC(h);
        for (int y = 0; y < 80; y += 10)
            for (int x = 0; x < 120; x += 10) {
                // Red depends on the column and green on the row, so no two blocks look alike and
                // a wrong shift shows in either direction. The largest values, 110 * 2 = 220 and
                // 70 * 3 = 210, still fit in a byte.
                HBRUSH b = CreateSolidBrush(RGB(x * 2, y * 3, 100));
                RECT rc{x, y, x + 10, y + 10};
                FillRect(dc, &rc, b);
                DeleteObject(b);
            }
        ReleaseDC(h, dc);
        const pt::Capture before = pt::CaptureWindow(h);
        const RECT area{20, 10, 100, 70};
        // The same rectangle is scrolled and clipped to, so pixels that would move beyond its edge
        // are cut off. With flags 0 nothing is asked to be invalidated, and the second capture
        // shows the move alone.
        ScrollWindowEx(h, c.dx, c.dy, &area, &area, nullptr, nullptr, 0);
        const pt::Capture after = pt::CaptureWindow(h);
        int wrong = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x) {
                const bool inArea = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
                // Where the pixel came from. With dy = -10, (50, 30) must now show what was at
                // (50, 40). (50, 65) would come from (50, 75), below the area, so it lies in the
                // uncovered strip, whose content is not judged.
                const int sx = x - c.dx, sy = y - c.dy;
                const bool fromArea = sx >= area.left && sx < area.right && sy >= area.top && sy < area.bottom;
                if (!inArea)
                    wrong += after.at(x, y) != before.at(x, y);
                else if (fromArea)
                    wrong += after.at(x, y) != before.at(sx, sy);
            }
        EXPECT_EQ(wrong, 0) << c.dx << "," << c.dy;
        DestroyWindow(h);
    }
}

TEST_F(Core, DrawingOutsidePaintShowsAndXorUndoes)
{
    HWND h = top(WS_POPUP | WS_VISIBLE, 120, 80);
    pt::Pump();
    HDC dc = GetDC(h);
    ASSERT_TRUE(dc);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, pen);
    // Each channel becomes old xor pen: 0 gives 255, 128 gives 127 and 255 gives 0. Doing the same
    // again gives back 0, 128 and 255, so the second line erases the first without any repaint.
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
    // The crossed pixel is back without a Pump in between, so no WM_PAINT can have restored it.
    EXPECT_EQ(pt::RenderedPixel(h, 50, 30), RGB(0, 128, 255));
}

TEST_F(Core, MouseInputArrivesAsClientMessages)
{
    HWND h = top();
    HWND c = CreateWindowExW(0, TestClass(), L"", WS_CHILD | WS_VISIBLE, 20, 30, 100, 60, h, HMENU(1), nullptr, nullptr);
    made.push_back(c);
    pt::Pump();
    g_log.clear();
    // The point is in the child's client coordinates. The child lies at (20, 30), so a mix-up with
    // the parent's coordinates would report (25, 36) instead of (5, 6).
    pt::Click(c, 5, 6);
    pt::MouseMove(c, 7, 8, MK_SHIFT);
    pt::Pump();
    const Rec* down = Last(c, WM_LBUTTONDOWN);
    const Rec* up = Last(c, WM_LBUTTONUP);
    const Rec* move = Last(c, WM_MOUSEMOVE);
    ASSERT_TRUE(down && up && move);
    EXPECT_EQ(GET_X_LPARAM(down->lp), 5);
    EXPECT_EQ(GET_Y_LPARAM(down->lp), 6);
    // wParam gives the buttons as they are after the event: held on the press, no longer held on
    // the release.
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
    // The mouse is over b, yet b must get nothing. b starts at x = 150 and c at x = 10, so the
    // point is 150 + 10 - 10 = 150 in c.
    pt::MouseMove(b, 10, 10);
    pt::Pump();
    const Rec* mv = Last(c, WM_MOUSEMOVE);
    ASSERT_TRUE(mv);
    EXPECT_EQ(GET_X_LPARAM(mv->lp), 150);  // b's (10,10) in c's client coordinates
    EXPECT_EQ(Count(b, WM_MOUSEMOVE), 0);
    g_log.clear();
    ReleaseCapture();
    // Checked without a Pump: the message is sent from within ReleaseCapture, not posted.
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
    // Expected to give two messages: WM_KEYDOWN with the key code and, once translated, WM_CHAR
    // with the character. The typed Chinese character has no key of its own, so the last
    // WM_KEYDOWN in the log is still that of 'A'.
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
    // Bit 31 of lParam is the transition state, which is set when a key is released.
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
    // SetFocus returns the window that had the focus before. Both notices are sent inside the
    // call, so they can be read from the log without a Pump.
    EXPECT_EQ(SetFocus(c2), c1);
    ASSERT_GE(g_log.size(), 2u);
    const Rec* kill = Last(c1, WM_KILLFOCUS);
    const Rec* set = Last(c2, WM_SETFOCUS);
    ASSERT_TRUE(kill && set);
    // The wParam of each notice names the other window: the loser learns who gets the focus, the
    // winner who had it.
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
        // Created hidden, so that the way under test is what shows it and not the creation.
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
        // Gives the activation and the focus back to the first window, because the next row starts
        // from the same state.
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
    // Window position 100, one pixel of border, then the child's offset of 10: a child is placed
    // from its parent's client area, not from its outer corner.
    EXPECT_EQ(p.x, 100 + 1 + 10);
    EXPECT_EQ(p.y, 100 + 1 + 20);
    POINT q{5, 5};
    MapWindowPoints(c, h, &q, 1);
    // Offsets of 10 and 20 are added to (5, 5). The border plays no part, as both sides are client
    // coordinates.
    EXPECT_EQ(q.x, 15);
    EXPECT_EQ(q.y, 25);
    EXPECT_EQ(ChildWindowFromPoint(h, POINT{15, 25}), c);
    // The child ends at x = 60, so this point hits no child and the parent itself is returned, not
    // null.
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
    // A plain pop-up has no border or caption, so the client size in WM_SIZE equals the full
    // window size.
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
    // Restoring must bring back the last normal place, left edge 30 and width 400, not the
    // position the window was created at.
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
    // The sizing frame is taken off at both sides, the caption once and from the height alone.
    EXPECT_EQ(cr.right, 400 - 2 * frame);
    EXPECT_EQ(cr.bottom, 300 - 2 * frame - cap);
    // WM_NCHITTEST takes screen coordinates packed into lParam. The helper takes points from the
    // window's outer corner and adds the window's position; being sent, the question is answered
    // at once.
    auto hit = [&](int x, int y) {
        return SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(wr.left + x, wr.top + y));
    };
    EXPECT_EQ(hit(200, frame + cap / 2), HTCAPTION);
    EXPECT_EQ(hit(1, 150), HTLEFT);
    // The last pixel inside a window of 400 by 300, as right and bottom edges are exclusive. The
    // point at x = 500 further down lies outside the window altogether.
    EXPECT_EQ(hit(399, 299), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(200, 150), HTCLIENT);
    EXPECT_EQ(hit(400 - frame - 10, frame + cap / 2), HTCLOSE);
    EXPECT_EQ(hit(500, 10), HTNOWHERE);
    ASSERT_TRUE(pt::RenderToPng(h, pt::OutputPath("core_default_frame.png")));
    // Pressing and releasing the close button closes the window.
    int cx = wr.left + 400 - frame - 10, cy = wr.top + frame + cap / 2;
    // Press and release are given in screen coordinates on the point that was found to be HTCLOSE
    // above. The window is gone after the Pump.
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
            // The point comes in screen coordinates and has to be converted, or the caption test
            // would depend on where the window stands. GET_X_LPARAM keeps the sign, which matters
            // on a screen left of or above the primary one.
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
    // Fixed in screen coordinates before the drag. The window moves along with the mouse, so
    // client coordinates would mean another screen point after each step.
    ClientToScreen(h, &start);
    pt::MouseDownScreen(h, start.x, start.y);
    pt::Pump();
    pt::MouseMoveScreen(h, start.x + 40, start.y + 20);
    pt::MouseUpScreen(h, start.x + 40, start.y + 20);
    pt::Pump();
    RECT after;
    GetWindowRect(h, &after);
    // Equals the mouse movement from (50, 10) to (90, 30): the window keeps its distance to the
    // cursor.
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
    // Registered messages get numbers from 0xC000 up, clear of the WM_USER and WM_APP ranges. The
    // name alone decides, whatever its case, so the two spellings share one number.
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
    // Reports the background as erased without drawing it, since the BitBlt below covers the whole
    // client area.
    if (m == WM_ERASEBKGND)
        return 1;
    if (m != WM_PAINT)
        return DefWindowProcW(h, m, w, l);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    HDC mem = CreateCompatibleDC(dc);
    // Made to match the window's DC, not mem: a new memory DC holds a one-pixel monochrome bitmap,
    // and a bitmap compatible with that would have no colours.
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
    // The earlier pen goes back first, because an object that is still selected into a DC must not
    // be deleted. The font and the bitmap below are treated the same way.
    SelectObject(mem, oldPen);
    DeleteObject(grid);
    // The negative height asks for characters 16 pixels high; a positive one would be the height
    // of the line cell, with its internal leading.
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
    // Rows 10 to 33 lie within the rectangle of the first text line, which runs from 8 to 36, so
    // what is counted belongs to that line. The second count stays within 48 to 76 in the same
    // way.
    for (int x = 10; x < 350; ++x)
        for (int y = 10; y < 34; ++y)
            yellow += cap.at(x, y) == RGB(255, 255, 0);
    for (int x = 10; x < 350; ++x)
        for (int y = 50; y < 74; ++y)
            red += cap.at(x, y) == RGB(255, 60, 60);
    // Glyphs are antialiased: count the pixels at full text colour.
    EXPECT_GT(yellow, 40);
    EXPECT_GT(red, 40);
    // Right of the text, which ends at x = 350, and below the last grid line at y = 80, so just
    // the background can be here.
    EXPECT_EQ(cap.at(355, 85), RGB(0, 0, 0));
    EXPECT_EQ(cap.at(0, 40), RGB(128, 0, 0));  // the dotted grid starts with a dot
}

TEST_F(Core, ClosingTheActivePopupRunsNoPostedMessageInsideTheCall)
{
    // A worker's update waits in the queue for another window while a pop-up closes: the
    // owner is activated with sent messages, the posted update waits for the loop.
    struct Way {
        const char* name;
        void (*close)(HWND);
    } ways[] = {
        {"DestroyWindow", [](HWND h) { EXPECT_TRUE(DestroyWindow(h)); }},
        {"WM_CLOSE to its window procedure", [](HWND h) { SendMessageW(h, WM_CLOSE, 0, 0); }},
    };
    HWND owner = top(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND other = top(WS_POPUP | WS_VISIBLE);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way of closing uses up its pop-up, so every round makes a new one. The owner and
        // the other window serve both rounds.
        HWND popup = CreateWindowExW(0, TestClass(), L"", WS_POPUP | WS_VISIBLE, 150, 150, 100, 80, owner, nullptr,
                                     nullptr, nullptr);
        SetActiveWindow(popup);
        pt::Pump();
        ASSERT_EQ(GetActiveWindow(), popup);
        // Joined at once, so the update is certain to be in the queue before the pop-up closes.
        std::thread worker([other] { PostMessageW(other, WM_APP + 9, 1, 0); });
        worker.join();
        g_log.clear();
        way.close(popup);
        EXPECT_FALSE(IsWindow(popup));
        // The closing call ran no message loop of its own, or the waiting update would have been
        // counted here. The Pump below delivers it once.
        EXPECT_EQ(Count(other, WM_APP + 9), 0);
        EXPECT_EQ(GetActiveWindow(), owner);
        EXPECT_GE(Count(owner, WM_ACTIVATE), 1);
        pt::Pump();
        EXPECT_EQ(Count(other, WM_APP + 9), 1);
    }
}

TEST_F(Core, QtLoopRunByAWindowProcedureStillDispatchesTheQueue)
{
    // A loop that is not ours (a Qt-native modal dialog) keeps posted messages and timers going.
    HWND h = top();
    pt::Pump();
    g_override = [](HWND hwnd, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
        if (m != WM_APP + 20)
            return 0;
        *handled = true;
        // Both are started before the loop runs, so only dispatching inside QEventLoop can bring
        // them to this window while the procedure has not returned.
        PostMessageW(hwnd, WM_APP + 21, 0, 0);
        SetTimer(hwnd, 5, USER_TIMER_MINIMUM, nullptr);
        QEventLoop loop;
        QTimer poll;
        // Looks at the log every 5 ms and leaves once both the message and a timer have come.
        QObject::connect(&poll, &QTimer::timeout, [&loop, hwnd] {
            if (Count(hwnd, WM_APP + 21) && Count(hwnd, WM_TIMER))
                loop.quit();
        });
        poll.start(5);
        // A limit of five seconds: if the queue is not dispatched the loop still ends, and the
        // counts below fail where the test would otherwise hang.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        KillTimer(hwnd, 5);
        return 0;
    };
    g_log.clear();
    SendMessageW(h, WM_APP + 20, 0, 0);
    g_override = nullptr;
    EXPECT_EQ(Count(h, WM_APP + 21), 1);
    EXPECT_GE(Count(h, WM_TIMER), 1);
}

TEST_F(Core, QuitMessageComesWhateverTheFilter)
{
    HWND h = top();
    HWND other = top();
    pt::Pump();
    // Matches none of the filters below, so it must survive all rounds and be the one message left
    // at the end.
    PostMessageW(other, WM_USER + 3, 0, 0);
    struct Filter {
        const char* name;
        HWND hwnd;
        UINT lo, hi;
    } filters[] = {
        {"a range without it", nullptr, WM_KEYFIRST, WM_KEYLAST},
        {"WM_PAINT only", nullptr, WM_PAINT, WM_PAINT},
        {"a window", h, 0, 0},
        {"a window and a range", h, WM_TIMER, WM_TIMER},
    };
    for (const Filter& f : filters) {
        SCOPED_TRACE(f.name);
        PostQuitMessage(7);
        MSG m{};
        // WM_QUIT is returned although the filter excludes its number, and although a window
        // filter is set while WM_QUIT belongs to no window. Without this, a loop that waits with a
        // filter could not be ended.
        ASSERT_TRUE(PeekMessageW(&m, f.hwnd, f.lo, f.hi, PM_REMOVE));
        EXPECT_EQ(m.message, UINT(WM_QUIT));
        EXPECT_EQ(m.wParam, 7u);
        // Taken once, it is gone: the next peek finds no second WM_QUIT. The code 8 posted next
        // therefore cannot be mixed up with the 7.
        EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
        PostQuitMessage(8);
        EXPECT_EQ(GetMessageW(&m, f.hwnd, f.lo, f.hi), FALSE);
        EXPECT_EQ(m.wParam, 8u);
    }
    // The posted message outside the filters still waits.
    MSG m{};
    ASSERT_TRUE(PeekMessageW(&m, other, WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 3));
}

TEST_F(Core, InSendMessageOnlyForMessagesFromAnotherThread)
{
    HWND h = top();
    pt::Pump();
    static std::vector<BOOL> seen;
    seen.clear();
    g_override = [](HWND, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
        if (m != WM_APP + 30)
            return 0;
        *handled = true;
        seen.push_back(InSendMessage());
        return 1;
    };
    SendMessageW(h, WM_APP + 30, 0, 0);
    PostMessageW(h, WM_APP + 30, 0, 0);
    pt::Pump();
    std::atomic<bool> finished{false};
    // This send has to wait for the UI thread, so it is pumped until the worker has its answer
    // before joining, or both threads would wait for each other.
    std::thread worker([&] {
        SendMessageW(h, WM_APP + 30, 0, 0);
        finished = true;
    });
    EXPECT_TRUE(pt::PumpUntil([](void* f) { return static_cast<std::atomic<bool>*>(f)->load(); }, &finished, 30000));
    worker.join();
    g_override = nullptr;
    // Sent on this thread, posted, sent by the worker.
    EXPECT_EQ(seen, (std::vector<BOOL>{FALSE, FALSE, TRUE}));
    // Outside any procedure the answer is FALSE again: the worker's send left no state behind.
    EXPECT_FALSE(InSendMessage());
}

TEST_F(Core, ButtonPressedOverAChildIsReportedUpTheParentChain)
{
    // Three nested windows, with the click on the innermost. childEx goes to the middle window and
    // grandEx to the pressed one. WS_EX_NOPARENTNOTIFY stops the report at the window that has it:
    // set on the pressed one, nobody above hears of it; set on the middle one, the middle is told
    // and the top is not.
    struct Case {
        const char* name;
        DWORD childEx, grandEx;
        int button;
        UINT press;
        bool childTold, topTold;
    } cases[] = {
        {"left", 0, 0, 0, WM_LBUTTONDOWN, true, true},
        {"right", 0, 0, 1, WM_RBUTTONDOWN, true, true},
        {"middle", 0, 0, 2, WM_MBUTTONDOWN, true, true},
        {"pressed window opts out", 0, WS_EX_NOPARENTNOTIFY, 0, WM_LBUTTONDOWN, false, false},
        {"middle window opts out", WS_EX_NOPARENTNOTIFY, 0, 0, WM_LBUTTONDOWN, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND p = top(WS_POPUP | WS_VISIBLE | WS_BORDER, 300, 200);
        HWND child = CreateWindowExW(c.childEx, TestClass(), L"", WS_CHILD | WS_VISIBLE, 20, 30, 200, 120, p, HMENU(1),
                                     nullptr, nullptr);
        HWND grand = CreateWindowExW(c.grandEx, TestClass(), L"", WS_CHILD | WS_VISIBLE, 10, 15, 80, 60, child, HMENU(2),
                                     nullptr, nullptr);
        pt::Pump();
        g_log.clear();
        pt::Click(grand, 5, 6, c.button);
        pt::Pump();
        ASSERT_TRUE(Last(grand, c.press));
        // Returns the earliest notice in the log, or null. The cast gives both returns of the
        // lambda the same type, const Rec*, which its deduced return type requires.
        auto told = [&](HWND h) {
            for (const Rec& r : g_log)
                if (r.hwnd == h && r.msg == WM_PARENTNOTIFY)
                    return &r;
            return static_cast<const Rec*>(nullptr);
        };
        const Rec* toChild = told(child);
        const Rec* toTop = told(p);
        ASSERT_EQ(toChild != nullptr, c.childTold);
        ASSERT_EQ(toTop != nullptr, c.topTold);
        if (toChild) {
            EXPECT_EQ(LOWORD(toChild->wp), c.press);
            // The click at (5, 6) plus the innermost window's offset (10, 15) gives (15, 21).
            EXPECT_EQ(GET_X_LPARAM(toChild->lp), 15);  // in the child's client coordinates
            EXPECT_EQ(GET_Y_LPARAM(toChild->lp), 21);
            EXPECT_LT(toChild, Last(grand, c.press));  // before the press itself
        }
        if (toTop) {
            EXPECT_EQ(LOWORD(toTop->wp), c.press);
            // Adds the middle window's offset (20, 30) to (15, 21). The point is translated anew
            // for each receiver, and the top window's border does not count because client
            // coordinates are used.
            EXPECT_EQ(GET_X_LPARAM(toTop->lp), 35);
            EXPECT_EQ(GET_Y_LPARAM(toTop->lp), 51);
        }
        DestroyWindow(p);
        pt::Pump();
    }
}

TEST_F(Core, PropertyNamesIgnoreCase)
{
    HWND h = top();
    ASSERT_TRUE(SetPropW(h, L"QuoteFeed", HANDLE(7)));
    EXPECT_EQ(GetPropW(h, L"quotefeed"), HANDLE(7));
    EXPECT_EQ(GetPropW(h, L"QUOTEFEED"), HANDLE(7));
    // The same name in other letters replaces the value instead of adding a second property.
    ASSERT_TRUE(SetPropW(h, L"QUOTEfeed", HANDLE(8)));
    // Read through the first spelling, so a second entry under the new one would show as the old
    // value 7.
    EXPECT_EQ(GetPropW(h, L"QuoteFeed"), HANDLE(8));
    EXPECT_EQ(RemovePropW(h, L"quoteFEED"), HANDLE(8));
    // Removing it through yet another spelling left nothing behind under the original name.
    EXPECT_EQ(GetPropW(h, L"QuoteFeed"), nullptr);
}

TEST_F(Core, CallsOnADestroyedWindowSetInvalidWindowHandle)
{
    HWND dead = top();
    HWND live = top();
    ASSERT_TRUE(DestroyWindow(dead));
    // Valid arguments shared by the calls below, so that the dead window is the one thing wrong
    // with each of them.
    RECT rc{0, 0, 10, 10};
    POINT pt{1, 1};
    wchar_t text[16];
    PAINTSTRUCT ps{};
    struct Call {
        // failed makes one call and returns true if it reported failure in its own way, be it
        // FALSE, null, 0 or ERROR. The parameters cover what all the rows need together, so that
        // one function type fits every row. live is for calls that take two windows, such as
        // SetParent, where the dead one is tried on either side.
        const char* name;
        bool (*failed)(HWND dead, HWND live, RECT*, POINT*, wchar_t*, PAINTSTRUCT*);
    } calls[] = {
        {"SetWindowText", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return !SetWindowTextW(d, L"x"); }},
        {"GetWindowText", [](HWND d, HWND, RECT*, POINT*, wchar_t* t, PAINTSTRUCT*) { return GetWindowTextW(d, t, 16) == 0; }},
        {"GetWindowTextLength", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return GetWindowTextLengthW(d) == 0; }},
        {"InvalidateRect", [](HWND d, HWND, RECT* r, POINT*, wchar_t*, PAINTSTRUCT*) { return !InvalidateRect(d, r, TRUE); }},
        {"ValidateRect", [](HWND d, HWND, RECT* r, POINT*, wchar_t*, PAINTSTRUCT*) { return !ValidateRect(d, r); }},
        {"UpdateWindow", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return !UpdateWindow(d); }},
        {"RedrawWindow", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return !RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE); }},
        {"BeginPaint", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT* p) { return BeginPaint(d, p) == nullptr; }},
        {"GetParent", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return GetParent(d) == nullptr; }},
        {"SetParent", [](HWND d, HWND l, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return SetParent(d, l) == nullptr; }},
        {"SetParent to it", [](HWND d, HWND l, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return SetParent(l, d) == nullptr; }},
        {"GetWindow", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return GetWindow(d, GW_CHILD) == nullptr; }},
        {"GetAncestor", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return GetAncestor(d, GA_ROOT) == nullptr; }},
        {"GetWindowLong", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return GetWindowLongW(d, GWL_STYLE) == 0; }},
        {"SetWindowLong", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return SetWindowLongW(d, GWL_STYLE, 0) == 0; }},
        {"GetClassName", [](HWND d, HWND, RECT*, POINT*, wchar_t* t, PAINTSTRUCT*) { return GetClassNameW(d, t, 16) == 0; }},
        {"GetClassLongPtr", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return GetClassLongPtrW(d, GCL_STYLE) == 0; }},
        {"ShowWindow", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return !ShowWindow(d, SW_SHOW); }},
        {"EnableWindow", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return !EnableWindow(d, FALSE); }},
        {"MoveWindow", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return !MoveWindow(d, 0, 0, 5, 5, TRUE); }},
        {"GetWindowRect", [](HWND d, HWND, RECT* r, POINT*, wchar_t*, PAINTSTRUCT*) { return !GetWindowRect(d, r); }},
        {"GetClientRect", [](HWND d, HWND, RECT* r, POINT*, wchar_t*, PAINTSTRUCT*) { return !GetClientRect(d, r); }},
        {"ClientToScreen", [](HWND d, HWND, RECT*, POINT* p, wchar_t*, PAINTSTRUCT*) { return !ClientToScreen(d, p); }},
        {"ScreenToClient", [](HWND d, HWND, RECT*, POINT* p, wchar_t*, PAINTSTRUCT*) { return !ScreenToClient(d, p); }},
        {"MapWindowPoints", [](HWND d, HWND l, RECT*, POINT* p, wchar_t*, PAINTSTRUCT*) { return MapWindowPoints(d, l, p, 1) == 0; }},
        {"GetDC", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return GetDC(d) == nullptr; }},
        {"GetWindowDC", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return GetWindowDC(d) == nullptr; }},
        {"SetProp", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return !SetPropW(d, L"p", HANDLE(1)); }},
        {"GetProp", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return GetPropW(d, L"p") == nullptr; }},
        {"RemoveProp", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return RemovePropW(d, L"p") == nullptr; }},
        {"GetDlgItem", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return GetDlgItem(d, 1) == nullptr; }},
        {"IsChild", [](HWND d, HWND l, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return !IsChild(l, d); }},
        {"SetFocus", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return SetFocus(d) == nullptr; }},
        {"SetActiveWindow", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return SetActiveWindow(d) == nullptr; }},
        {"SetCapture", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return SetCapture(d) == nullptr; }},
        {"SetTimer", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return SetTimer(d, 1, 100, nullptr) == 0; }},
        {"SetWindowPos", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return !SetWindowPos(d, nullptr, 0, 0, 5, 5, SWP_NOZORDER); }},
        {"ScrollWindowEx", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return ScrollWindowEx(d, 1, 1, nullptr, nullptr, nullptr, nullptr, 0) == ERROR; }},
        {"DestroyWindow", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return !DestroyWindow(d); }},
        {"SendMessage", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return SendMessageW(d, WM_USER, 0, 0) == 0; }},
        {"PostMessage", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return !PostMessageW(d, WM_USER, 0, 0); }},
        {"DefWindowProc", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) { return DefWindowProcW(d, WM_GETTEXTLENGTH, 0, 0) == 0; }},
        {"GetWindowPlacement", [](HWND d, HWND, RECT*, POINT*, wchar_t*, PAINTSTRUCT*) {
             WINDOWPLACEMENT wp{};
             // The size is set as the call requires, so a refusal comes from the handle and not
             // from the structure.
             wp.length = sizeof(wp);
             return !GetWindowPlacement(d, &wp);
         }},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        // Reset for each row, because the code left by the row before is the very one expected and
        // would hide a call that sets none.
        SetLastError(0);
        EXPECT_TRUE(c.failed(dead, live, &rc, &pt, text, &ps));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    }
}
