// Threads: suspended start, exit codes, ExitThread, the CRT forms, refusals,
// priorities, names, thread-local storage, pseudo handles.
#include "winthread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace {

// Asks the OS for the calling thread's name, so the test sees what really reached pthreads. It has
// to run on the thread being checked.
std::string OwnName()
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// Makes stack unwinding visible: the destructor writes through the pointer, so the bool must
// outlive the thread that holds the Flag.
struct Flag {
    bool* set;
    ~Flag() { *set = true; }
};

// Ends the thread one call below its procedure while f is alive. The bool turns true only if this
// frame is unwound on the way out.
void ExitFromDeepInside(bool* unwound)
{
    Flag f{unwound};
    ExitThread(5);
}

} // namespace

TEST(Thread, SuspendedThreadRunsOnResumeAndReportsItsExitCode)
{
    // The lambda captures nothing so that it can serve as a plain thread procedure; what it shares
    // with the test is therefore static. Statics survive a repeated run, hence the reset.
    static std::atomic<bool> ran{false};
    static std::atomic<DWORD> seenId{0};
    ran = false;
    DWORD id = 0;
    // The number 1234 travels through the parameter pointer and comes back as the exit code.
    HANDLE h = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        ran = true;
        seenId = GetCurrentThreadId();
        return DWORD(reinterpret_cast<uintptr_t>(p));
    }, reinterpret_cast<LPVOID>(uintptr_t(1234)), CREATE_SUSPENDED, &id);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());

    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    // The timeout gives a thread that wrongly started 30 ms to show itself before ran is read.
    EXPECT_EQ(WaitForSingleObject(h, 30), DWORD(WAIT_TIMEOUT));
    EXPECT_FALSE(ran.load());
    EXPECT_EQ(GetThreadId(h), id);

    EXPECT_EQ(SuspendThread(h), 1u);  // still parked: the count goes to 2
    // ResumeThread returns the count before the call. This one goes from 2 to 1 and the thread
    // stays parked; the next returns 1, reaches 0 and lets it run.
    EXPECT_EQ(ResumeThread(h), 2u);
    EXPECT_EQ(WaitForSingleObject(h, 30), DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(ResumeThread(h), 1u);
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(seenId.load(), id);
    EXPECT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, 1234u);
    // The thread has ended but its handle is still open, so the call reports a count of 0 and not
    // an error.
    EXPECT_EQ(ResumeThread(h), 0u);
    EXPECT_TRUE(CloseHandle(h));
}

TEST(Thread, ExitThreadUnwindsAndSetsTheCode)
{
    static bool unwound;
    unwound = false;
    // If ExitThread returned, the code would be 1; seeing 5 proves that the rest of the procedure
    // was skipped.
    HANDLE h = CreateThread(nullptr, 64 * 1024, [](LPVOID) -> DWORD {
        ExitFromDeepInside(&unwound);
        return 1;
    }, nullptr, 0, nullptr);
    ASSERT_NE(h, nullptr);
    WaitForSingleObject(h, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(h, &code);
    EXPECT_EQ(code, 5u);
    EXPECT_TRUE(unwound);
    CloseHandle(h);
}

TEST(Thread, CrtForms)
{
    unsigned id = 0;
    unsigned arg = 41;
    // The thread reads arg from this stack frame, which is valid because the test waits for it
    // before leaving. 41 + 1 gives the exit code 42.
    uintptr_t h = _beginthreadex(nullptr, 0, [](void* p) -> unsigned { return *static_cast<unsigned*>(p) + 1; },
                                 &arg, CREATE_SUSPENDED, &id);
    ASSERT_NE(h, 0u);
    EXPECT_NE(id, 0u);
    HANDLE th = reinterpret_cast<HANDLE>(h);
    ResumeThread(th);
    WaitForSingleObject(th, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(th, &code);
    EXPECT_EQ(code, 42u);
    CloseHandle(th);

    // _beginthread's handle closes itself when the thread ends.
    static HANDLE done;
    done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    uintptr_t h2 = _beginthread([](void*) { SetEvent(done); }, 0, nullptr);
    // _beginthread reports failure as -1, whereas _beginthreadex above uses 0.
    ASSERT_NE(h2, uintptr_t(-1));
    WaitForSingleObject(done, INFINITE);
    bool closed = false;
    // The event is set before the thread has fully ended, so the handle may stay open a little
    // longer. The loop polls without blocking, up to 5000 times with a 1 ms sleep, until waiting
    // on the handle fails.
    for (int i = 0; i < 5000 && !closed; ++i) {
        closed = WaitForSingleObject(reinterpret_cast<HANDLE>(h2), 0) == WAIT_FAILED;
        if (!closed)
            Sleep(1);
    }
    EXPECT_TRUE(closed);
    CloseHandle(done);
}

TEST(Thread, UnsafeOperationsAreRefused)
{
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    static HANDLE s_gate;
    s_gate = gate;
    // The thread parks on the gate, which keeps it alive while the refusals are checked.
    HANDLE h = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return WaitForSingleObject(s_gate, INFINITE); },
                            nullptr, 0, nullptr);
    SetLastError(0);
    EXPECT_FALSE(TerminateThread(h, 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
    // Running (or at least started): suspending it is refused.
    DWORD r = SuspendThread(h);
    // Either outcome is accepted because the test doesn't wait for the thread to start. A suspend
    // that succeeded must be undone, or the INFINITE wait below would never return.
    if (r != DWORD(-1)) {
        // It had not started yet; let it go.
        ResumeThread(h);
    } else {
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
    }
    SetEvent(gate);
    WaitForSingleObject(h, INFINITE);
    EXPECT_EQ(SuspendThread(h), DWORD(-1));
    CloseHandle(h);
    CloseHandle(gate);
}

TEST(Thread, PrioritiesAreRecorded)
{
    // Created suspended so that the thread can't end while its priority is being read and set.
    HANDLE h = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, CREATE_SUSPENDED, nullptr);
    EXPECT_EQ(GetThreadPriority(h), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(SetThreadPriority(h, THREAD_PRIORITY_ABOVE_NORMAL));
    EXPECT_EQ(GetThreadPriority(h), THREAD_PRIORITY_ABOVE_NORMAL);
    EXPECT_FALSE(SetThreadPriority(h, 7));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
    // The test runner's own thread was changed, so it is put back for the tests that follow.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
    SetLastError(0);
    // Failure needs a value of its own because 0 is THREAD_PRIORITY_NORMAL.
    EXPECT_EQ(GetThreadPriority(reinterpret_cast<HANDLE>(0x7777)), THREAD_PRIORITY_ERROR_RETURN);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    ResumeThread(h);
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
}

TEST(Thread, NamesReachTheOsThread)
{
    static HANDLE go, named;
    static std::string names[3];
    go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    named = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    // Two events fix the order: the worker records its first name and sets named, the test renames
    // it by id and sets go, and then the worker records the second. The names are read after the
    // thread has ended, so they need no lock.
    HANDLE h = platform::sys::StartThread([] {
        // An id of DWORD(-1) names the calling thread. This name has 27 characters, of which 15
        // survive.
        platform::sys::SetThreadName(DWORD(-1), "CallBackThreadDownLoadToday");
        names[0] = OwnName();
        SetEvent(named);
        WaitForSingleObject(go, INFINITE);
        names[1] = OwnName();
        SetThreadDescription(GetCurrentThread(), L"行情下载线程一号");
        names[2] = OwnName();
        return DWORD(0);
    }, false, &id);
    ASSERT_NE(h, nullptr);
    // By id, from another thread, while the thread is alive.
    WaitForSingleObject(named, INFINITE);
    platform::sys::SetThreadName(id, "worker");
    SetEvent(go);
    WaitForSingleObject(h, INFINITE);
    EXPECT_EQ(names[0], "CallBackThreadD");  // 15 bytes
    EXPECT_EQ(names[1], "worker");
    // The eight characters take 3 bytes each in UTF-8, 24 in all; five of them make exactly 15.
    EXPECT_EQ(names[2], "行情下载线");   // 15 bytes, whole characters only
    CloseHandle(h);
    CloseHandle(go);
    CloseHandle(named);
}

TEST(Thread, ThreadLocalStorage)
{
    DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int mine = 1;
    EXPECT_TRUE(TlsSetValue(slot, &mine));
    static DWORD s_slot;
    s_slot = slot;
    HANDLE h = CreateThread(nullptr, 0, [](LPVOID) -> DWORD {
        // Null is also what a slot holds before a thread sets it, so the last error has to show
        // success. The seed 99 proves TlsGetValue clears it. Exit code 1 means this first read was
        // wrong, 2 that the stored value did not come back.
        SetLastError(99);
        if (TlsGetValue(s_slot) != nullptr || GetLastError() != ERROR_SUCCESS)
            return 1;
        int other = 2;
        TlsSetValue(s_slot, &other);
        return TlsGetValue(s_slot) == &other ? 0 : 2;
    }, nullptr, 0, nullptr);
    WaitForSingleObject(h, INFINITE);
    // Starts at 9 so that a failed GetExitCodeThread can't pass for the expected 0.
    DWORD code = 9;
    GetExitCodeThread(h, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(h);
    // The worker stored its own pointer in the same slot, and this thread's value is untouched.
    EXPECT_EQ(TlsGetValue(slot), &mine);
    EXPECT_TRUE(TlsFree(slot));
    EXPECT_FALSE(TlsFree(slot));
    SetLastError(0);
    EXPECT_EQ(TlsGetValue(slot), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(Thread, PseudoHandlesAndDuplication)
{
    EXPECT_EQ(GetCurrentThread(), reinterpret_cast<HANDLE>(intptr_t(-2)));
    EXPECT_EQ(GetCurrentProcess(), reinterpret_cast<HANDLE>(intptr_t(-1)));
    EXPECT_EQ(GetCurrentProcessId(), DWORD(getpid()));
    // Closing a pseudo handle succeeds without ending its use, as the next line shows.
    EXPECT_TRUE(CloseHandle(GetCurrentThread()));
    EXPECT_EQ(GetThreadId(GetCurrentThread()), GetCurrentThreadId());

    // A worker duplicates its pseudo handle into a real one; it is signalled when the worker ends.
    static HANDLE real;
    static HANDLE go;
    real = nullptr;
    go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE h = CreateThread(nullptr, 0, [](LPVOID) -> DWORD {
        // The pseudo handle stands for whichever thread uses it, so the worker itself has to make
        // the duplicate. The test then owns two handles to one thread and closes both.
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &real, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        WaitForSingleObject(go, INFINITE);
        return 3;
    }, nullptr, 0, &id);
    // No event announces the duplicate, so the test polls. The atomic load makes each pass read
    // real afresh, and the reset to null above makes it wait for this run's handle.
    while (!__atomic_load_n(&real, __ATOMIC_SEQ_CST))
        Sleep(1);
    EXPECT_EQ(GetThreadId(real), id);
    // The worker is still held by go, so its real handle must not be signalled yet.
    EXPECT_EQ(WaitForSingleObject(real, 0), DWORD(WAIT_TIMEOUT));
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(real, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = 0;
    GetExitCodeThread(real, &code);
    EXPECT_EQ(code, 3u);
    CloseHandle(real);
    CloseHandle(h);
    CloseHandle(go);
}

TEST(Thread, SleepZeroAndSwitchToThreadReturn)
{
    Sleep(0);
    // A return of 0 means the time ran out, even though the sleep was alertable.
    EXPECT_EQ(SleepEx(1, TRUE), 0u);
    EXPECT_TRUE(SwitchToThread());
}
