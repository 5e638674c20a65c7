// Waits, events, semaphores, critical sections, SRW locks, interlocked
// operations, MsgWaitForMultipleObjects' queue hooks and MFC's sync classes.
#include "afxmt.h"
#include "winconst.h"
#include "winthread.h"

// The queue hooks are internal to the layer (the window module installs them).
#include "../../../platform/src/sys/kobject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Runs fn on a new thread after `gate` is set, so the caller is already waiting.
HANDLE After(HANDLE gate, std::function<void()> fn)
{
    // The new thread blocks on gate before it touches fn, so fn cannot run until the caller sets
    // gate. The caller sets it just before starting its own wait, so fn may still finish first.
    // Whatever fn signals must therefore stay signalled until someone takes it.
    return platform::sys::StartThread([gate, fn] {
        WaitForSingleObject(gate, INFINITE);
        fn();
        return DWORD(0);
    }, false, nullptr);
}

// ASSERT_EQ returns from this helper only, so after a failed wait the handle stays open and the
// calling test carries on.
void Join(HANDLE h)
{
    ASSERT_EQ(WaitForSingleObject(h, INFINITE), DWORD(WAIT_OBJECT_0));
    CloseHandle(h);
}

} // namespace

TEST(Wait, TimesOutThenSucceedsWhenAnotherThreadSets)
{
    HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(ev, nullptr);
    // A zero timeout only polls the state, while the 30 ms wait below goes through the blocking
    // path and must also give up.
    EXPECT_EQ(WaitForSingleObject(ev, 0), DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(ev, 30), DWORD(WAIT_TIMEOUT));

    // The sleep gives the main thread time to block first. If it is late, the result is the same,
    // because an auto-reset event stays set until a wait takes it.
    HANDLE setter = platform::sys::StartThread([ev] {
        Sleep(20);
        SetEvent(ev);
        return DWORD(0);
    }, false, nullptr);
    EXPECT_EQ(WaitForSingleObject(ev, INFINITE), DWORD(WAIT_OBJECT_0));
    // Auto-reset: the successful wait took it.
    EXPECT_EQ(WaitForSingleObject(ev, 0), DWORD(WAIT_TIMEOUT));
    Join(setter);
    CloseHandle(ev);
}

TEST(Wait, AutoAndManualReset)
{
    // The second argument selects manual reset and the third the initial state, so both events
    // start signalled and differ only in what a successful wait does to them.
    HANDLE manual = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    HANDLE autoEv = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    // Three waits in a row succeed because a wait never resets a manual-reset event; only
    // ResetEvent below does.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WaitForSingleObject(manual, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(autoEv, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(autoEv, 0), DWORD(WAIT_TIMEOUT));
    EXPECT_TRUE(ResetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), DWORD(WAIT_TIMEOUT));

    // Setting an auto-reset event releases exactly one of several waiters.
    std::atomic<int> released{0};
    std::vector<HANDLE> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.push_back(platform::sys::StartThread([&] {
            if (WaitForSingleObject(autoEv, INFINITE) == WAIT_OBJECT_0)
                ++released;
            return DWORD(0);
        }, false, nullptr));
    // Each round waits for the count to reach i before setting again. Setting an auto-reset event
    // that is already signalled has no further effect, so two quick sets could merge into one and
    // leave a waiter blocked for good.
    for (int i = 1; i <= 3; ++i) {
        SetEvent(autoEv);
        while (released.load() < i)
            Sleep(1);
        EXPECT_EQ(released.load(), i);
    }
    // The threads use autoEv and released by reference, so they must have ended before the handle
    // is closed and the locals go away.
    for (HANDLE h : waiters)
        Join(h);
    CloseHandle(manual);
    CloseHandle(autoEv);
}

TEST(Wait, WaitAnyAndWaitAll)
{
    HANDLE a = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE b = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE both[2] = {a, b};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 10), DWORD(WAIT_TIMEOUT));
    // b is set before a, so getting index 0 below shows that the position in the array decides,
    // not the order of signalling.
    SetEvent(b);
    SetEvent(a);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), DWORD(WAIT_OBJECT_0));  // lowest index first
    // The wait above consumed only a. b was left signalled and is now reported at index 1.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), DWORD(WAIT_OBJECT_0 + 1));

    // Wait-all takes nothing until everything is signalled.
    SetEvent(a);
    // Only a is signalled here. The timed-out wait-all must leave it so, which the next line
    // checks by taking it; that is why a has to be set once more afterwards.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 10), DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(a, 0), DWORD(WAIT_OBJECT_0));  // still there
    SetEvent(a);
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE t = After(gate, [b] { SetEvent(b); });
    SetEvent(gate);
    // a is already signalled and b arrives from the other thread. A completed wait-all returns
    // WAIT_OBJECT_0 whichever object came last, and resets both auto-reset events together.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), DWORD(WAIT_TIMEOUT));  // both consumed
    Join(t);

    // The same handle listed twice is refused for a wait-all, even with a zero timeout. Clearing
    // the last error first makes sure that the code checked below comes from this call.
    HANDLE twice[2] = {a, a};
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    CloseHandle(a);
    CloseHandle(b);
    CloseHandle(gate);
}

TEST(Wait, BadHandles)
{
    // No call in this test returned this value, so it must be rejected as a handle and not used as
    // a pointer.
    HANDLE bogus = reinterpret_cast<HANDLE>(0x7FF0);
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // One bad handle fails the whole call, even for a wait-any whose other handle is valid.
    HANDLE mixed[2] = {ev, bogus};
    EXPECT_EQ(WaitForMultipleObjects(2, mixed, FALSE, 0), WAIT_FAILED);
    EXPECT_TRUE(CloseHandle(ev));
    SetLastError(0);
    // Nothing is created between the two closes, so this test cannot have been given the same
    // handle value again for another object.
    EXPECT_FALSE(CloseHandle(ev));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_FAILED);
    // An empty handle list is a parameter error and not a timeout, unlike in the MsgWait tests
    // below, where a count of zero is accepted.
    EXPECT_EQ(WaitForMultipleObjects(0, nullptr, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(Events, NamesAreSharedInsideTheProcess)
{
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, L"Local\\VexaSys2Event");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    // This asks for an auto-reset event that starts signalled, but gets a handle to the existing
    // manual-reset, unsignalled one. Success and ERROR_ALREADY_EXISTS come together, so callers
    // must look at the last error to tell the cases apart.
    HANDLE second = CreateEventW(nullptr, FALSE, TRUE, L"VexaSys2Event");  // same name, other flags ignored
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(WaitForSingleObject(first, 0), DWORD(WAIT_TIMEOUT));  // the existing event's state
    HANDLE opened = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"VexaSys2Event");
    ASSERT_NE(opened, nullptr);
    SetEvent(opened);
    EXPECT_EQ(WaitForSingleObject(first, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(second, 0), DWORD(WAIT_OBJECT_0));  // manual reset: still set

    // A name held by a semaphore is not an event.
    HANDLE sem = CreateSemaphoreW(nullptr, 0, 1, L"VexaSys2Sem");
    // Events and semaphores share one set of names, so creating an event under the semaphore's
    // name fails instead of making a second object.
    SetLastError(0);
    EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, L"VexaSys2Sem"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));

    // first, second and opened are three handles to one event. Its name stays reachable until all
    // three are closed, so leaving one open would make the OpenEventW below succeed.
    for (HANDLE h : {first, second, opened, sem})
        CloseHandle(h);
    // Gone with its last handle.
    SetLastError(0);
    EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, L"VexaSys2Event"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(Events, PulseReleasesWaitersAndLeavesTheEventReset)
{
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_TRUE(PulseEvent(ev));  // nobody waits: nothing stays signalled
    EXPECT_EQ(WaitForSingleObject(ev, 0), DWORD(WAIT_TIMEOUT));

    std::atomic<int> released{0};
    std::vector<HANDLE> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.push_back(platform::sys::StartThread([&] {
            if (WaitForSingleObject(ev, INFINITE) == WAIT_OBJECT_0)
                ++released;
            return DWORD(0);
        }, false, nullptr));
    // Pulse until both have been caught waiting.
    for (int i = 0; i < 10000 && released.load() < 2; ++i) {
        // A pulse that finds no waiter is lost, and nothing tells this thread when the others have
        // begun to wait. A single pulse could miss them, so it is repeated with a short sleep in
        // between.
        PulseEvent(ev);
        Sleep(1);
    }
    EXPECT_EQ(released.load(), 2);
    // Even on a manual-reset event a pulse leaves nothing signalled, whether it released somebody
    // or not.
    EXPECT_EQ(WaitForSingleObject(ev, 0), DWORD(WAIT_TIMEOUT));
    for (HANDLE h : waiters)
        Join(h);
    CloseHandle(ev);
}

TEST(Semaphores, CountsAndLimits)
{
    // The count starts at 2 with a maximum of 3, so two waits succeed and the third times out at
    // zero.
    HANDLE s = CreateSemaphoreW(nullptr, 2, 3, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(WaitForSingleObject(s, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(s, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(s, 10), DWORD(WAIT_TIMEOUT));
    LONG previous = -1;
    // previous receives the count before the release: 0 here, after which the count is 2.
    EXPECT_TRUE(ReleaseSemaphore(s, 2, &previous));
    EXPECT_EQ(previous, 0);
    SetLastError(0);
    // A refused release must not add a part of its amount. The next release shows this by
    // reporting a previous count of 2, and it then fills the semaphore to 3.
    EXPECT_FALSE(ReleaseSemaphore(s, 2, &previous));  // 2 + 2 > 3
    EXPECT_EQ(GetLastError(), DWORD(ERROR_TOO_MANY_POSTS));
    EXPECT_TRUE(ReleaseSemaphore(s, 1, &previous));
    EXPECT_EQ(previous, 2);
    // Releasing zero is an error, not a way to read the current count.
    EXPECT_FALSE(ReleaseSemaphore(s, 0, nullptr));
    CloseHandle(s);

    SetLastError(0);
    // An initial count above the maximum is refused, and no object is created.
    EXPECT_EQ(CreateSemaphoreW(nullptr, 4, 3, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    // Producer/consumer: every release is taken exactly once.
    HANDLE items = CreateSemaphoreW(nullptr, 0, 100000000, nullptr);
    std::atomic<int> taken{0};
    std::vector<HANDLE> consumers;
    for (int i = 0; i < 4; ++i)
        consumers.push_back(platform::sys::StartThread([&] {
            // Four consumers taking 250 each match the 1000 releases below exactly. With fewer
            // releases a consumer would block for good and Join would never return.
            for (int k = 0; k < 250; ++k)
                if (WaitForSingleObject(items, INFINITE) == WAIT_OBJECT_0)
                    ++taken;
            return DWORD(0);
        }, false, nullptr));
    for (int i = 0; i < 1000; ++i)
        ReleaseSemaphore(items, 1, nullptr);
    for (HANDLE h : consumers)
        Join(h);
    EXPECT_EQ(taken.load(), 1000);
    // The count is back at zero, so no release was left over or counted twice.
    EXPECT_EQ(WaitForSingleObject(items, 0), DWORD(WAIT_TIMEOUT));
    CloseHandle(items);
}

TEST(CriticalSection, RecursiveUnderContention)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSectionAndSpinCount(&cs, 4000);
    long counter = 0;  // deliberately not atomic
    std::vector<HANDLE> threads;
    for (int t = 0; t < 4; ++t)
        threads.push_back(platform::sys::StartThread([&] {
            for (int i = 0; i < 20000; ++i) {
                // The second ++counter runs after the inner leave but before the outer one. If one
                // leave gave up the whole lock, that increment would race with other threads and
                // the total could fall short of 4 * 20000 * 2 = 160000.
                EnterCriticalSection(&cs);
                EnterCriticalSection(&cs);  // recursion
                ++counter;
                LeaveCriticalSection(&cs);
                ++counter;
                LeaveCriticalSection(&cs);
            }
            return DWORD(0);
        }, false, nullptr));
    for (HANDLE h : threads)
        Join(h);
    EXPECT_EQ(counter, 4 * 20000 * 2);

    EnterCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EXPECT_EQ(cs.RecursionCount, 2);
    // OwningThread holds the owner's thread id converted to a handle type; it is not a handle that
    // can be waited on or closed.
    EXPECT_EQ(cs.OwningThread, reinterpret_cast<HANDLE>(uintptr_t(GetCurrentThreadId())));
    EXPECT_TRUE(TryEnterCriticalSection(&cs));  // the owner may re-enter
    std::atomic<int> otherGot{-1};
    // The attempt has to come from another thread, because the owner's own would succeed as a
    // recursion. Joining at once keeps the captured locals alive and makes the result ready to
    // read.
    std::thread([&] { otherGot = TryEnterCriticalSection(&cs); }).join();
    EXPECT_EQ(otherGot.load(), FALSE);
    // Three leaves balance the two enters and the successful try above. Only the last one frees
    // the section for other threads.
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);
    EXPECT_EQ(cs.RecursionCount, 0);
    std::thread([&] {
        // Ownership belongs to the thread, so the one that took the section must also leave it
        // before it ends.
        otherGot = TryEnterCriticalSection(&cs);
        LeaveCriticalSection(&cs);
    }).join();
    EXPECT_EQ(otherGot.load(), TRUE);
    DeleteCriticalSection(&cs);

    // A zero-filled section works without InitializeCriticalSection.
    static CRITICAL_SECTION zeroed;
    // Static storage is zero-filled before the test runs, which provides the state that this part
    // relies on.
    EnterCriticalSection(&zeroed);
    LeaveCriticalSection(&zeroed);
    DeleteCriticalSection(&zeroed);
}

TEST(SrwLock, SharedAndExclusive)
{
    SRWLOCK lock = SRWLOCK_INIT;
    AcquireSRWLockShared(&lock);
    // A second shared hold is granted even to the same thread, while an exclusive request fails as
    // long as any shared hold is left. Each successful acquire, tried or not, needs its own
    // release.
    EXPECT_TRUE(TryAcquireSRWLockShared(&lock));
    EXPECT_FALSE(TryAcquireSRWLockExclusive(&lock));
    ReleaseSRWLockShared(&lock);
    ReleaseSRWLockShared(&lock);
    EXPECT_TRUE(TryAcquireSRWLockExclusive(&lock));
    // Exclusive ownership is not recursive: the thread that holds the lock cannot add a shared
    // hold.
    EXPECT_FALSE(TryAcquireSRWLockShared(&lock));
    ReleaseSRWLockExclusive(&lock);

    long counter = 0;
    std::vector<HANDLE> threads;
    for (int t = 0; t < 4; ++t)
        threads.push_back(platform::sys::StartThread([&] {
            for (int i = 0; i < 20000; ++i) {
                AcquireSRWLockExclusive(&lock);
                ++counter;
                ReleaseSRWLockExclusive(&lock);
                AcquireSRWLockShared(&lock);
                // The volatile local keeps the compiler from dropping the read, so counter really
                // is read under the shared lock while other threads compete to write it.
                volatile long seen = counter;
                (void)seen;
                ReleaseSRWLockShared(&lock);
            }
            return DWORD(0);
        }, false, nullptr));
    for (HANDLE h : threads)
        Join(h);
    EXPECT_EQ(counter, 80000);
}

TEST(Interlocked, ResultsAsWindowsReturnsThem)
{
    volatile LONG v = 5;
    // Increment and decrement return the new value, while the exchange, add, compare, or, and and
    // calls below return the value from before the operation.
    EXPECT_EQ(InterlockedIncrement(&v), 6);
    EXPECT_EQ(InterlockedDecrement(&v), 5);
    EXPECT_EQ(InterlockedExchange(&v, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 9);  // the old value
    EXPECT_EQ(v, 12);
    // The arguments are target, new value and expected value. v is 12 and not 0, so nothing is
    // stored. A caller detects success by comparing the result with the expected value, as in the
    // next call, which stores 1.
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 0), 12);  // no match: unchanged
    EXPECT_EQ(v, 12);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 12), 12);
    EXPECT_EQ(v, 1);
    // 1 | 6 stores 7 and returns 1, then 7 & 3 stores 3 and returns 7.
    EXPECT_EQ(InterlockedOr(&v, 6), 1);
    EXPECT_EQ(InterlockedAnd(&v, 3), 7);
    EXPECT_EQ(v, 3);
    volatile LONG top = 0x7FFFFFFF;
    EXPECT_EQ(InterlockedIncrement(&top), LONG(0x80000000));  // 32-bit wrap, as on Windows
    static_assert(sizeof(LONG) == 4);

    // The value starts above 32 bits, so any cut to 32 bits would show. Adding 0x100000000 to
    // 0x100000001 gives 0x200000001, which the compare-exchange then matches and replaces with 7.
    volatile LONGLONG big = 0x100000000LL;
    EXPECT_EQ(InterlockedIncrement64(&big), 0x100000001LL);
    EXPECT_EQ(InterlockedExchangeAdd64(&big, 0x100000000LL), 0x100000001LL);
    EXPECT_EQ(InterlockedCompareExchange64(&big, 7, 0x200000001LL), 0x200000001LL);
    EXPECT_EQ(big, 7);
    volatile DWORD u = 0;
    EXPECT_EQ(InterlockedDecrement(&u), 0xFFFFFFFFu);

    int x = 0, y = 0;
    // volatile applies to the pointer itself, not to the int it points to, which is the form the
    // pointer functions take.
    PVOID volatile p = &x;
    EXPECT_EQ(InterlockedCompareExchangePointer(&p, &y, &x), &x);
    EXPECT_EQ(p, &y);
    EXPECT_EQ(InterlockedExchangePointer(&p, nullptr), &y);

    volatile LONG shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100000; ++i)
                InterlockedIncrement(&shared);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(shared, 400000);
}

TEST(DuplicateHandle, SecondHandleToTheSameObject)
{
    // Manual reset keeps the event signalled through the wait on dup, so the later ResetEvent has
    // a state to clear.
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE dup = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), ev, GetCurrentProcess(), &dup, 0, FALSE, DUPLICATE_SAME_ACCESS));
    EXPECT_NE(dup, ev);
    SetEvent(ev);
    EXPECT_EQ(WaitForSingleObject(dup, 0), DWORD(WAIT_OBJECT_0));
    // Only this handle goes away; dup keeps the event alive and fully usable.
    CloseHandle(ev);
    EXPECT_TRUE(ResetEvent(dup));  // the object lives on
    HANDLE moved = nullptr;
    // With DUPLICATE_CLOSE_SOURCE the source handle is closed as part of the call, so closing dup
    // again must fail and moved is the only handle left.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), dup, GetCurrentProcess(), &moved, 0, FALSE,
                                DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS));
    EXPECT_FALSE(CloseHandle(dup));
    EXPECT_TRUE(CloseHandle(moved));
    SetLastError(0);
    EXPECT_FALSE(DuplicateHandle(GetCurrentProcess(), moved, GetCurrentProcess(), &dup, 0, FALSE, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

// ---- MsgWaitForMultipleObjects ----------------------------------------------------------
namespace {
std::atomic<DWORD> g_queued{0};   // QS_* bits "in the queue"
std::atomic<int> g_pumps{0};
// One matching bit is enough. The wait passes the kinds it was asked for as mask, so other queued
// kinds stay invisible to it.
bool Probe(DWORD mask) { return (g_queued.load() & mask) != 0; }
void Pump() { ++g_pumps; }

// Installs the queue hooks for one test and removes them at scope end, even after an early return
// from a failed ASSERT. The hooks and both counters are global, so only one instance may be alive
// at a time.
struct Hooks {
    Hooks()
    {
        // The counters are cleared before the hooks go in, so the probe cannot report bits left
        // over from an earlier test.
        g_queued = 0;
        g_pumps = 0;
        platform::sys::SetQueueProbe(Probe);
        platform::sys::SetPumpHook(Pump);
    }
    ~Hooks()
    {
        platform::sys::SetQueueProbe(nullptr);
        platform::sys::SetPumpHook(nullptr);
    }
};
} // namespace

TEST(MsgWait, ReturnsForAPostedMessageOfTheRequestedKinds)
{
    Hooks hooks;
    HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE poster = After(gate, [] {
        // The bit is set before the wake-up; a waiter woken first would probe an empty queue and
        // could go back to sleep. Nothing clears the bit afterwards, and the later checks in this
        // test depend on it.
        g_queued = QS_POSTMESSAGE;
        platform::sys::WakeWaiters();
    });
    SetEvent(gate);
    // A message is reported as the index after the last handle, so with one handle it is
    // WAIT_OBJECT_0 + 1.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, INFINITE, QS_ALLINPUT), DWORD(WAIT_OBJECT_0 + 1));
    Join(poster);

    // Objects come before messages; kinds not asked for do not count.
    SetEvent(ev);
    // The event and the message are both ready. The event wins with index 0 and is consumed, so ev
    // is unsignalled for the checks that follow.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 0, QS_ALLINPUT), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &ev, 20, QS_KEY | QS_MOUSE, 0), DWORD(WAIT_TIMEOUT));
    // With no handles the message index is 0, so the same return value that means the first object
    // above here means a message.
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_POSTMESSAGE, MWMO_INPUTAVAILABLE),
              DWORD(WAIT_OBJECT_0));
    // Wait-all also needs every object.
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &ev, 10, QS_ALLINPUT, MWMO_WAITALL), DWORD(WAIT_TIMEOUT));
    // The message bit is still set from before, so signalling ev completes the pair that
    // MWMO_WAITALL asks for.
    SetEvent(ev);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &ev, 10, QS_ALLINPUT, MWMO_WAITALL), DWORD(WAIT_OBJECT_0));
    CloseHandle(ev);
    CloseHandle(gate);
}

TEST(MsgWait, PumpsBetweenSlicesButPlainWaitsDoNot)
{
    Hooks hooks;
    HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // The same 40 ms timeout is used for both kinds of wait, so the pump count is the only
    // difference under test.
    EXPECT_EQ(WaitForSingleObject(ev, 40), DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(g_pumps.load(), 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 40, QS_ALLINPUT), DWORD(WAIT_TIMEOUT));
    EXPECT_GT(g_pumps.load(), 0);

    // A message that appears while pumping ends the wait (as Qt events become messages).
    g_pumps = 0;
    // This replaces the counting hook that Hooks installed, and its destructor clears this one
    // too. The lambda captures nothing and works on the globals.
    platform::sys::SetPumpHook([] {
        if (++g_pumps == 3)
            g_queued = QS_SENDMESSAGE;
    });
    // The third pump sets the bit without calling WakeWaiters, so the wait has to probe the queue
    // again after pumping. An exact count of 3 shows that it stops there and does not pump once
    // more.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, INFINITE, QS_SENDMESSAGE), DWORD(WAIT_OBJECT_0 + 1));
    EXPECT_EQ(g_pumps.load(), 3);
    CloseHandle(ev);
}

// ---- MFC -----------------------------------------------------------------------------------
TEST(AfxMt, SingleLockOverCriticalSectionUnlocksAtScopeEnd)
{
    CCriticalSection cs;
    {
        // TRUE makes the constructor take the lock. The check runs on another thread because the
        // owner could simply enter again.
        CSingleLock lock(&cs, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        std::atomic<int> got{-1};
        std::thread([&] { got = TryEnterCriticalSection(&cs.m_sect); }).join();
        EXPECT_EQ(got.load(), FALSE);
    }
    std::atomic<int> got{-1};
    std::thread([&] {
        // Here the CCriticalSection is passed directly and converts to the underlying section,
        // which the block above reached through m_sect.
        got = TryEnterCriticalSection(cs);
        LeaveCriticalSection(cs);
    }).join();
    EXPECT_EQ(got.load(), TRUE);
}

TEST(AfxMt, EventsAndSemaphoresThroughLocks)
{
    CEvent autoEv;  // not signalled, auto reset
    CSingleLock l1(&autoEv);
    EXPECT_FALSE(l1.Lock(0));
    EXPECT_TRUE(autoEv.SetEvent());
    EXPECT_TRUE(l1.Lock(0));
    EXPECT_TRUE(l1.IsLocked());
    // Unlocking an event only drops the lock object's own held state and does not signal the event
    // again, so the next Lock(0) fails.
    EXPECT_TRUE(l1.Unlock());
    EXPECT_FALSE(l1.IsLocked());
    EXPECT_FALSE(l1.Lock(0));  // consumed

    CEvent manual(TRUE, TRUE);
    // Each temporary lock is destroyed at the end of its statement. The event stays signalled
    // because it is manual reset, so the second lock succeeds as well.
    EXPECT_TRUE(CSingleLock(&manual).Lock(0));
    EXPECT_TRUE(CSingleLock(&manual).Lock(0));
    manual.ResetEvent();
    EXPECT_FALSE(CSingleLock(&manual).Lock(0));

    CSemaphore sem(1, 2);
    {
        CSingleLock a(&sem, TRUE);
        EXPECT_TRUE(a.IsLocked());
        // The single count is held by a, so b fails. Having acquired nothing, b has nothing to
        // give back when it is destroyed.
        CSingleLock b(&sem);
        EXPECT_FALSE(b.Lock(0));
    }  // a releases its count
    CSingleLock c(&sem);
    EXPECT_TRUE(c.Lock(0));
    LONG prev = -1;
    // c took the only count, so the count before this release is 0 and becomes 1, within the
    // maximum of 2.
    EXPECT_TRUE(c.Unlock(1, &prev));
    EXPECT_EQ(prev, 0);

    CEvent e1, e2;
    CSyncObject* objs[2] = {&e1, &e2};
    CMultiLock multi(objs, 2);
    EXPECT_EQ(multi.Lock(0, FALSE), DWORD(WAIT_TIMEOUT));
    e2.SetEvent();
    // Only the object that ended the wait is marked as held, hence IsLocked is false for index 0
    // and true for index 1.
    EXPECT_EQ(multi.Lock(INFINITE, FALSE), DWORD(WAIT_OBJECT_0 + 1));
    EXPECT_FALSE(multi.IsLocked(0));
    EXPECT_TRUE(multi.IsLocked(1));
    multi.Unlock();
    EXPECT_FALSE(multi.IsLocked(1));
    // Both events must be set again, because the earlier wait consumed e2 and unlocking did not
    // restore it. The wait-all then marks both as held.
    e1.SetEvent();
    e2.SetEvent();
    EXPECT_EQ(multi.Lock(0, TRUE), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(multi.IsLocked(0) && multi.IsLocked(1));
    EXPECT_TRUE(e1.IsKindOf(RUNTIME_CLASS(CSyncObject)));
}
