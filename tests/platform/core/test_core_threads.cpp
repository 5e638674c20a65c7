// Worker threads and the UI queue: AfxBeginThread workers posting to windows,
// and MsgWaitForMultipleObjects returning for queued messages while it waits.
#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace pt = platform::test;

namespace {

// Runs a worker thread against the UI thread's message queue. SinkProc stores the wParam of each
// WM_APP + 7 message it is handed, so g_got shows which posts were dispatched and in what order.
// The vector outlives a test, which is why the first test clears it before its worker starts. The
// second test takes its message off the queue itself with PeekMessageW and reads it from the MSG,
// not from g_got.
std::vector<WPARAM> g_got;

LRESULT CALLBACK SinkProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_APP + 7) {
        g_got.push_back(w);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

HWND MakeSink()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = SinkProc;
        wc.lpszClassName = L"ThreadSink";
        RegisterClassW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, L"ThreadSink", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

struct WorkerArgs {
    HWND target;
    HANDLE go;
    int count;
};

// Posts 0 to count - 1 as wParam, so the receiver can check both the number and the order. The 7
// comes back as the thread's exit code.
UINT AFX_CDECL Worker(LPVOID p)
{
    auto* a = static_cast<WorkerArgs*>(p);
    WaitForSingleObject(a->go, INFINITE);
    for (int i = 0; i < a->count; ++i)
        PostMessageW(a->target, WM_APP + 7, WPARAM(i), 0);
    return 7;
}

} // namespace

TEST(Threads, SuspendedWorkerPostsInOrderOnceResumed)
{
    HWND sink = MakeSink();
    g_got.clear();
    // The event is manual-reset and already signalled, so the wait in Worker passes at once and
    // only CREATE_SUSPENDED holds the thread back.
    WorkerArgs args{sink, CreateEventW(nullptr, TRUE, TRUE, nullptr), 50};
    CWinThread* t = AfxBeginThread(Worker, &args, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_TRUE(t);
    t->m_bAutoDelete = FALSE;  // keep the object (and its handle) to wait on it
    Sleep(20);
    pt::Pump();
    EXPECT_TRUE(g_got.empty());  // still suspended
    t->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(t->m_hThread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(t->m_hThread, &code);
    EXPECT_EQ(code, 7u);
    delete t;
    pt::Pump();
    ASSERT_EQ(g_got.size(), 50u);
    for (size_t i = 0; i < g_got.size(); ++i)
        EXPECT_EQ(g_got[i], WPARAM(i));
    CloseHandle(args.go);
    DestroyWindow(sink);
}

TEST(Threads, MsgWaitReturnsForAPostedMessageWhileWaiting)
{
    HWND sink = MakeSink();
    pt::Pump();
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread poster([sink] {
        Sleep(50);
        PostMessageW(sink, WM_APP + 7, 99, 0);
    });
    DWORD r = MsgWaitForMultipleObjects(1, &never, FALSE, 5000, QS_POSTMESSAGE);
    poster.join();
    // One handle is waited on, so index 1, one past the handles, means a message arrived.
    EXPECT_EQ(r, WAIT_OBJECT_0 + 1);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_APP + 7, WM_APP + 7, PM_REMOVE));
    EXPECT_EQ(m.wParam, 99u);
    // With nothing queued it times out, and a signalled object wins.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, 30, QS_POSTMESSAGE), WAIT_TIMEOUT);
    SetEvent(never);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0);
    CloseHandle(never);
    DestroyWindow(sink);
    pt::Pump();
}
