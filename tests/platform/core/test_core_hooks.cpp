// Hooks of the UI thread: keyboard and mouse hooks see input as it is taken
// from the queue and may drop it, the message hook sees (and may change) what
// is handed out, the call-window-procedure hooks see sent messages only;
// chains run newest first. And AttachThreadInput's answers.
#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// One hook call. The mouse data is copied because lParam points to a structure that is only good
// during the call; for other hooks it stays zero.
struct Seen {
    int code;
    WPARAM wp;
    LPARAM lp;
    MOUSEHOOKSTRUCTEX mouse{};
};
// Written by the hooks and the window procedure, read by the tests; SetUp empties them all.
// g_order is shared by the keyboard hooks and the sent-message hook.
std::vector<Seen> g_kb, g_mouse, g_get;
std::vector<CWPSTRUCT> g_call;
std::vector<CWPRETSTRUCT> g_ret;
std::vector<std::string> g_order;
HHOOK g_older = nullptr, g_newer = nullptr;
// Zero drops nothing, as the tests press no key with that code.
int g_dropKey = 0;           // the keyboard hook drops this key
UINT g_dropMouse = 0;        // the mouse hook drops this message
bool g_passOn = true;        // the newest keyboard hook calls the next one
// Zero leaves the message as it is.
WPARAM g_rewrite = 0;        // the message hook rewrites wParam of WM_APP messages

struct Msg {
    UINT msg;
    WPARAM wp;
};
std::vector<Msg> g_wnd;

// Logs each message before handling it, those sent during creation included. WM_APP + 1 answers
// ten times wParam, so a result of 40 for 4 shows that the value came from here.
LRESULT CALLBACK WndProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    g_wnd.push_back({m, w});
    if (m == WM_APP + 1)
        return LRESULT(w * 10);
    return DefWindowProcW(h, m, w, l);
}

// Counts logged messages; the default wParam of -1 stands for any value, so a real wParam of -1
// cannot be singled out.
int CountWnd(UINT msg, WPARAM wp = WPARAM(-1))
{
    int n = 0;
    for (const Msg& m : g_wnd)
        n += m.msg == msg && (wp == WPARAM(-1) || m.wp == wp);
    return n;
}

LRESULT CALLBACK KeyboardOlder(int code, WPARAM w, LPARAM l)
{
    g_order.push_back("older");
    return CallNextHookEx(g_older, code, w, l);
}

// Logs first and decides afterwards, so a dropped key still shows up in g_kb. Returning 1 drops
// the key for the window and for the older hook; returning 0 without calling on skips only the
// older hook, and the window still gets the key.
LRESULT CALLBACK KeyboardNewer(int code, WPARAM w, LPARAM l)
{
    g_order.push_back("newer");
    g_kb.push_back({code, w, l});
    if (code >= 0 && int(w) == g_dropKey)
        return 1;
    return g_passOn ? CallNextHookEx(g_newer, code, w, l) : 0;
}

// Logs the message before deciding, so a test can tell a dropped message (seen here, not in the
// window) from one that never came.
LRESULT CALLBACK MouseHook(int code, WPARAM w, LPARAM l)
{
    Seen s{code, w, l};
    s.mouse = *reinterpret_cast<MOUSEHOOKSTRUCTEX*>(l);
    g_mouse.push_back(s);
    if (code >= 0 && w == g_dropMouse)
        return 1;
    return CallNextHookEx(nullptr, code, w, l);
}

// Looks only at the ten messages from WM_APP on, which keeps timers, paints and input out of the
// counts. lParam points to the message about to be handed out, so writing to it changes what the
// caller gets. The lp slot of the record holds the message number.
LRESULT CALLBACK GetMsgHook(int code, WPARAM w, LPARAM l)
{
    auto* m = reinterpret_cast<MSG*>(l);
    if (m->message >= WM_APP && m->message < WM_APP + 10) {
        g_get.push_back({code, w, LPARAM(m->message)});
        if (g_rewrite)
            m->wParam = g_rewrite;
    }
    return CallNextHookEx(nullptr, code, w, l);
}

// wParam is non-zero when the sending thread is the one the hook runs on; the entry in g_order
// keeps that answer.
LRESULT CALLBACK CallWndHook(int code, WPARAM w, LPARAM l)
{
    auto* c = reinterpret_cast<CWPSTRUCT*>(l);
    if (c->message >= WM_APP && c->message < WM_APP + 10) {
        g_call.push_back(*c);
        g_order.push_back(w ? "this thread" : "other thread");
    }
    return CallNextHookEx(nullptr, code, w, l);
}

// Runs after the window procedure has returned, so the structure also carries the result.
LRESULT CALLBACK CallWndRetHook(int code, WPARAM w, LPARAM l)
{
    auto* c = reinterpret_cast<CWPRETSTRUCT*>(l);
    if (c->message >= WM_APP && c->message < WM_APP + 10)
        g_ret.push_back(*c);
    return CallNextHookEx(nullptr, code, w, l);
}

// Gives each test a focused, visible window and empty logs, and takes out whatever hooks the test
// left in the installed list.
class Hooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = WndProc;
            wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            wc.lpszClassName = L"CoreHooksTestWnd";
            ASSERT_NE(RegisterClassW(&wc), 0);
            registered = true;
        }
        wnd = CreateWindowExW(0, L"CoreHooksTestWnd", L"hooks", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 400,
                              300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(wnd, nullptr);
        SetFocus(wnd);
        // Far outside the window, which ends at (600, 450), so that no stray mouse message gets
        // into the logs.
        pt::MoveMouseTo(nullptr, 1500, 900);
        // Handles what creation, focus and the mouse move left in the queue; the logs are cleared
        // only afterwards, or those messages would be counted.
        pt::Pump();
        g_kb.clear();
        g_mouse.clear();
        g_get.clear();
        g_call.clear();
        g_ret.clear();
        g_order.clear();
        g_wnd.clear();
        g_dropKey = 0;
        g_dropMouse = 0;
        g_passOn = true;
        g_rewrite = 0;
    }
    void TearDown() override
    {
        // Hooks go before the window, so they do not run for the messages of its destruction. A
        // test that unhooks by itself must empty the list.
        for (HHOOK h : installed)
            UnhookWindowsHookEx(h);
        DestroyWindow(wnd);
        pt::Pump();
    }
    // Hooks the calling thread only, which is why no module is needed, and notes the handle for
    // TearDown.
    HHOOK Install(int type, HOOKPROC proc)
    {
        HHOOK h = SetWindowsHookExW(type, proc, nullptr, GetCurrentThreadId());
        EXPECT_NE(h, nullptr);
        installed.push_back(h);
        return h;
    }
    HWND wnd = nullptr;
    std::vector<HHOOK> installed;
};

} // namespace

TEST_F(Hooks, KeyboardHooksRunNewestFirstAndMayDropTheKey)
{
    // Installed first and therefore called last: the chain starts with the newest hook.
    g_older = Install(WH_KEYBOARD, KeyboardOlder);
    g_newer = Install(WH_KEYBOARD, KeyboardNewer);

    struct Case {
        const char* what;
        int vk;
        int drop;
        bool passOn;
        bool windowSees;
        std::vector<std::string> order;  // per key message
    } cases[] = {
        {"passed along the chain to the window", 'A', 0, true, true, {"newer", "older"}},
        {"the newest hook drops it", 'B', 'B', true, false, {"newer"}},
        {"not handed on: the older hook never sees it", 'C', 0, false, true, {"newer"}},
    };
    for (const Case& c : cases) {
        g_kb.clear();
        g_order.clear();
        g_wnd.clear();
        g_dropKey = c.drop;
        g_passOn = c.passOn;
        pt::KeyPress(c.vk);
        pt::Pump();
        ASSERT_EQ(g_kb.size(), 2u) << c.what << ": key down and key up";
        EXPECT_EQ(g_kb[0].code, HC_ACTION) << c.what;
        EXPECT_EQ(g_kb[0].wp, WPARAM(c.vk)) << c.what;
        // Bit 31 of a key message's lParam is the transition state: clear for a press, set for a
        // release.
        EXPECT_FALSE(g_kb[0].lp & (1u << 31)) << c.what << ": a press";
        EXPECT_TRUE(g_kb[1].lp & (1u << 31)) << c.what << ": a release";
        EXPECT_EQ(LOWORD(g_kb[0].lp), 1) << c.what << ": the repeat count";
        // The press and the release each run the chain, so the expected order is doubled: newer,
        // older, newer, older for the first case.
        std::vector<std::string> both = c.order;
        both.insert(both.end(), c.order.begin(), c.order.end());
        EXPECT_EQ(g_order, both) << c.what;
        EXPECT_EQ(CountWnd(WM_KEYDOWN, WPARAM(c.vk)), c.windowSees ? 1 : 0) << c.what;
        // WM_CHAR is made by translating the key press, so a press that is never handed out yields
        // none.
        EXPECT_EQ(CountWnd(WM_CHAR) > 0, c.windowSees) << c.what << ": no characters from a dropped key";
    }

    // Peeking without removing says so; taking it afterwards runs the hooks again.
    g_kb.clear();
    g_passOn = true;
    g_dropKey = 0;
    // Queued but not pumped, so the two peeks below meet the same press: the first leaves it in
    // the queue, the second takes it.
    pt::KeyDown('D');
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    ASSERT_EQ(g_kb.size(), 2u);
    EXPECT_EQ(g_kb[0].code, HC_NOREMOVE);
    EXPECT_EQ(g_kb[1].code, HC_ACTION);
    pt::KeyUp('D');
    pt::Pump();

    // Unhooked, a hook sees nothing more; a second unhook fails.
    for (HHOOK h : installed)
        EXPECT_TRUE(UnhookWindowsHookEx(h));
    SetLastError(0);
    EXPECT_FALSE(UnhookWindowsHookEx(installed[0]));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HOOK_HANDLE));
    // The handles are dead now; left in the list, TearDown would unhook them again.
    installed.clear();
    g_kb.clear();
    g_wnd.clear();
    pt::KeyPress('E');
    pt::Pump();
    EXPECT_TRUE(g_kb.empty());
    EXPECT_EQ(CountWnd(WM_KEYDOWN, 'E'), 1);
}

TEST_F(Hooks, MouseHooksSeeWhereAndMayDropTheMessage)
{
    Install(WH_MOUSE, MouseHook);
    RECT wr, cr;
    GetWindowRect(wnd, &wr);
    GetClientRect(wnd, &cr);
    // Client coordinates turned into screen coordinates, because the hook reports the position on
    // the screen.
    POINT client{50, 40};
    ClientToScreen(wnd, &client);

    struct Case {
        const char* what;
        UINT drop;
        std::function<void()> act;
        UINT message;
        POINT screen;
        UINT hit;
        bool windowSees;
    } cases[] = {
        {"a press in the client area", 0, [] {}, WM_LBUTTONDOWN, client, HTCLIENT, true},
        {"a dropped right press", WM_RBUTTONDOWN, [] {}, WM_RBUTTONDOWN, client, HTCLIENT, false},
        {"a move over the caption", 0, [] {}, WM_NCMOUSEMOVE, POINT{wr.left + 60, wr.top + 8}, HTCAPTION, true},
    };
    for (const Case& c : cases) {
        g_mouse.clear();
        g_wnd.clear();
        g_dropMouse = c.drop;
        // A move is its own message, whereas a button case sends press and release. Only the press
        // equals g_dropMouse, so the release still passes.
        if (c.message == WM_NCMOUSEMOVE) {
            pt::MoveMouseTo(nullptr, c.screen.x, c.screen.y);
        } else {
            int button = c.message == WM_RBUTTONDOWN ? 1 : 0;
            pt::MouseDownAt(nullptr, c.screen.x, c.screen.y, button);
            pt::MouseUpAt(nullptr, c.screen.x, c.screen.y, button);
        }
        pt::Pump();
        // A press may come with moves around it, so the log is searched for the message instead of
        // taking its first entry.
        const Seen* seen = nullptr;
        for (const Seen& s : g_mouse)
            if (s.wp == c.message)
                seen = &s;
        ASSERT_TRUE(seen) << c.what;
        EXPECT_EQ(seen->code, HC_ACTION) << c.what;
        EXPECT_EQ(seen->mouse.hwnd, wnd) << c.what;
        EXPECT_EQ(seen->mouse.pt.x, c.screen.x) << c.what;
        EXPECT_EQ(seen->mouse.pt.y, c.screen.y) << c.what;
        EXPECT_EQ(seen->mouse.wHitTestCode, c.hit) << c.what;
        // In the dropped case the hook has its record, but the window must have no such message.
        EXPECT_EQ(CountWnd(c.message) > 0, c.windowSees) << c.what;
    }
    // The wheel's delta travels in mouseData.
    g_mouse.clear();
    pt::Wheel(wnd, 50, 40, -120);
    pt::Pump();
    bool wheel = false;
    for (const Seen& s : g_mouse)
        if (s.wp == WM_MOUSEWHEEL) {
            wheel = true;
            // The delta is a signed value in the high word: -120 arrives as 0xFF88, or 65416, and
            // reads as -120 only through short.
            EXPECT_EQ(short(HIWORD(s.mouse.mouseData)), -120);
        }
    EXPECT_TRUE(wheel);
}

TEST_F(Hooks, TheMessageHookSeesAndMayChangeWhatIsHandedOut)
{
    Install(WH_GETMESSAGE, GetMsgHook);
    PostMessageW(wnd, WM_APP, 7, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, wnd, WM_APP, WM_APP, PM_NOREMOVE));
    // Set after the first peek, so the posted 7 is still in the queue and becomes 99 only on
    // removal.
    g_rewrite = 99;
    pt::Pump();
    // One entry for the look and one for the removal; the hook's wParam tells them apart.
    ASSERT_EQ(g_get.size(), 2u);
    EXPECT_EQ(g_get[0].wp, WPARAM(PM_NOREMOVE));
    EXPECT_EQ(g_get[1].wp, WPARAM(PM_REMOVE));
    EXPECT_EQ(g_get[1].code, HC_ACTION);
    // The window got the message as the hook left it.
    EXPECT_EQ(CountWnd(WM_APP, 99), 1);
    EXPECT_EQ(CountWnd(WM_APP, 7), 0);
    // A sent message does not pass through the message hook.
    g_get.clear();
    SendMessageW(wnd, WM_APP + 1, 1, 0);
    EXPECT_TRUE(g_get.empty());
}

TEST_F(Hooks, CallWndProcHooksSeeSentMessagesOnly)
{
    Install(WH_CALLWNDPROC, CallWndHook);
    Install(WH_CALLWNDPROCRET, CallWndRetHook);
    // The window procedure answers 4 * 10, and the hook that runs after it must report the same
    // 40.
    EXPECT_EQ(SendMessageW(wnd, WM_APP + 1, 4, 5), 40);
    ASSERT_EQ(g_call.size(), 1u);
    EXPECT_EQ(g_call[0].hwnd, wnd);
    EXPECT_EQ(g_call[0].message, UINT(WM_APP + 1));
    EXPECT_EQ(g_call[0].wParam, 4u);
    EXPECT_EQ(g_call[0].lParam, 5);
    ASSERT_EQ(g_ret.size(), 1u);
    EXPECT_EQ(g_ret[0].lResult, 40);
    EXPECT_EQ(g_order, (std::vector<std::string>{"this thread"}));

    // Posted and dispatched: no call hooks.
    PostMessageW(wnd, WM_APP + 1, 6, 0);
    pt::Pump();
    EXPECT_EQ(CountWnd(WM_APP + 1, 6), 1);
    // Still the one sent message from above; the posted one reached the window without passing the
    // call hooks.
    EXPECT_EQ(g_call.size(), 1u);

    // Sent from another thread: the hook runs on the UI thread and says so.
    std::atomic<bool> done{false};
    // SendMessageW blocks the worker until this thread handles the message, so the loop below has
    // to pump rather than just wait. The lambda refers to locals, which must outlive the thread.
    HANDLE worker = platform::sys::StartThread([&] {
        SendMessageW(wnd, WM_APP + 1, 8, 0);
        done = true;
        return DWORD(0);
    }, false, nullptr);
    // Bounded to 500 rounds of at least 2 ms, so about a second at the least before it gives up.
    for (int i = 0; i < 500 && !done; ++i) {
        pt::Pump();
        Sleep(2);
    }
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    ASSERT_EQ(g_call.size(), 2u);
    EXPECT_EQ(g_call[1].wParam, 8u);
    EXPECT_EQ(g_order.back(), "other thread");
}

TEST_F(Hooks, RefusedHooks)
{
    const HINSTANCE module = reinterpret_cast<HINSTANCE>(uintptr_t(0x400000));
    DWORD worker = 0;
    // Sleeps so that the thread still exists, without any input of its own, while the cases run.
    HANDLE t = platform::sys::StartThread([] { Sleep(200); return DWORD(0); }, false, &worker);
    struct Case {
        const char* what;
        int type;
        HOOKPROC proc;
        HINSTANCE module;
        DWORD thread;
        DWORD error;  // 0: succeeds
    } cases[] = {
        {"a kind outside the range", WH_MAX + 1, MouseHook, nullptr, GetCurrentThreadId(), ERROR_INVALID_HOOK_FILTER},
        {"no procedure", WH_MOUSE, nullptr, nullptr, GetCurrentThreadId(), ERROR_INVALID_FILTER_PROC},
        {"every thread, no module", WH_KEYBOARD, KeyboardNewer, nullptr, 0, ERROR_HOOK_NEEDS_HMOD},
        {"a thread without input", WH_KEYBOARD, KeyboardNewer, nullptr, worker, ERROR_INVALID_PARAMETER},
        {"a kind not served here", WH_CBT, MouseHook, nullptr, GetCurrentThreadId(), ERROR_NOT_SUPPORTED},
        {"every thread, with a module", WH_MOUSE, MouseHook, module, 0, 0},
        {"the UI thread", WH_GETMESSAGE, GetMsgHook, nullptr, GetCurrentThreadId(), 0},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        HHOOK h = SetWindowsHookExW(c.type, c.proc, c.module, c.thread);
        if (c.error) {
            EXPECT_EQ(h, nullptr) << c.what;
            EXPECT_EQ(GetLastError(), c.error) << c.what;
        } else {
            EXPECT_NE(h, nullptr) << c.what;
            // Noted for TearDown, since the accepted hooks would otherwise stay active for later
            // tests.
            installed.push_back(h);
        }
    }
    // Outside a hook there is no chain to call.
    EXPECT_EQ(CallNextHookEx(nullptr, HC_ACTION, 0, 0), 0);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
}

TEST(AttachThreadInput, OnlyTheUiThreadHasInputToShare)
{
    const DWORD ui = GetCurrentThreadId();
    DWORD worker = 0, ended = 0;
    // Manual reset and initially closed: both workers stay alive during the cases, and a single
    // SetEvent lets both go.
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE w = platform::sys::StartThread([gate] { WaitForSingleObject(gate, INFINITE); return DWORD(0); }, false,
                                          &worker);
    HANDLE done = platform::sys::StartThread([] { return DWORD(0); }, false, &ended);
    // Waits for the thread to finish, so its id belongs to an ended thread when the cases use it.
    WaitForSingleObject(done, INFINITE);
    DWORD other = 0;
    HANDLE w2 = platform::sys::StartThread([gate] { WaitForSingleObject(gate, INFINITE); return DWORD(0); }, false,
                                           &other);
    // The order matters, as the rows build on each other: the worker is attached, attached again,
    // detached, and then has nothing left to detach. Two attaches need only one detach, so they
    // are not counted.
    struct Case {
        const char* what;
        DWORD attach, to;
        BOOL on;
        BOOL result;
    } cases[] = {
        {"a worker to the UI thread", worker, ui, TRUE, TRUE},
        {"attached again", worker, ui, TRUE, TRUE},
        {"detached", worker, ui, FALSE, TRUE},
        {"detached when not attached", worker, ui, FALSE, FALSE},
        {"the UI thread to a worker", ui, worker, TRUE, TRUE},
        {"a thread to itself", ui, ui, TRUE, FALSE},
        {"two workers, no input between them", worker, other, TRUE, FALSE},
        {"a thread that has ended", ended, ui, TRUE, FALSE},
        {"no such thread", 0x7FFFFFF0, ui, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(AttachThreadInput(c.attach, c.to, c.on), c.result) << c.what;
        if (!c.result) {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << c.what;
        }
    }
    // Undoes the row that attached the UI thread to the worker, the one attachment still standing
    // after the loop.
    AttachThreadInput(ui, worker, FALSE);
    SetEvent(gate);
    for (HANDLE h : {w, w2}) {
        WaitForSingleObject(h, INFINITE);
        CloseHandle(h);
    }
    CloseHandle(done);
    CloseHandle(gate);
}
