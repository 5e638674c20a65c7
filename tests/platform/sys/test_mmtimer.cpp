// Multimedia timers: one-shot and periodic events as callbacks on the timer
// thread or as event signals, the delay's range, and stopping them (also
// synchronously, and from inside their own callback).
#include "mmsystem.h"
#include "winthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The vectors run in parallel: entry i of each one describes the same callback. The timer thread
// appends while the test thread reads, so every access goes through lock.
struct Calls {
    std::mutex lock;
    std::vector<UINT> ids;
    std::vector<DWORD_PTR> users;
    std::vector<DWORD> threads;
    std::vector<Clock::time_point> times;
};
Calls g_calls;

// Runs on the timer thread and appends to all four vectors under one lock, so a reader never sees
// an id without its user value, thread and time.
void CALLBACK Record(UINT id, UINT msg, DWORD_PTR user, DWORD_PTR dw1, DWORD_PTR dw2)
{
    std::lock_guard<std::mutex> guard(g_calls.lock);
    g_calls.ids.push_back(id);
    g_calls.users.push_back(user);
    g_calls.threads.push_back(GetCurrentThreadId());
    g_calls.times.push_back(Clock::now());
    EXPECT_EQ(msg, 0u);
    EXPECT_EQ(dw1, 0u);
    EXPECT_EQ(dw2, 0u);
}

// Takes the lock because a periodic timer may be appending at that very moment.
size_t CallCount()
{
    std::lock_guard<std::mutex> guard(g_calls.lock);
    return g_calls.ids.size();
}

// Each case counts from zero, and g_calls is shared by the whole file, so it is emptied before a
// timer is set.
void Reset()
{
    std::lock_guard<std::mutex> guard(g_calls.lock);
    g_calls.ids.clear();
    g_calls.users.clear();
    g_calls.threads.clear();
    g_calls.times.clear();
}

} // namespace

TEST(MmTimer, OneShotAndPeriodicCallbacks)
{
    // atLeast and atMost bound the number of callbacks seen after waitMs. A 20 ms period fits 12
    // times into 250 ms; the range 4 to 14 leaves room for a busy machine that runs callbacks
    // late.
    struct Case {
        const char* what;
        UINT delay;
        UINT flags;
        DWORD waitMs;
        size_t atLeast, atMost;
    } cases[] = {
        {"one-shot", 30, TIME_ONESHOT | TIME_CALLBACK_FUNCTION, 250, 1, 1},
        {"one-shot, killed synchronously", 30, TIME_ONESHOT | TIME_KILL_SYNCHRONOUS, 250, 1, 1},
        {"periodic", 20, TIME_PERIODIC, 250, 4, 14},
    };
    for (const Case& c : cases) {
        Reset();
        // Taken before timeSetEvent, so the measured time can only be longer than the real delay,
        // and the "never early" check stays valid.
        Clock::time_point set = Clock::now();
        MMRESULT id = timeSetEvent(c.delay, 1, Record, 0xBEEF, c.flags);
        ASSERT_NE(id, 0u) << c.what;
        Sleep(c.waitMs);
        const size_t n = CallCount();
        EXPECT_GE(n, c.atLeast) << c.what;
        EXPECT_LE(n, c.atMost) << c.what;
        MMRESULT killed = timeKillEvent(id);
        // A one-shot timer is gone once it ran; a periodic one must be stopped.
        EXPECT_EQ(killed, (c.flags & TIME_PERIODIC) ? MMRESULT(TIMERR_NOERROR) : MMRESULT(MMSYSERR_INVALPARAM))
            << c.what;
        const size_t afterKill = CallCount();
        Sleep(3 * c.delay);
        EXPECT_EQ(CallCount(), afterKill) << c.what << ": nothing after the kill";
        // Held for the whole loop. CallCount() must not be called from here on, because it locks
        // the same non-recursive mutex.
        std::lock_guard<std::mutex> guard(g_calls.lock);
        for (size_t i = 0; i < g_calls.ids.size(); ++i) {
            EXPECT_EQ(g_calls.ids[i], id) << c.what;
            EXPECT_EQ(g_calls.users[i], DWORD_PTR(0xBEEF)) << c.what;
            EXPECT_NE(g_calls.threads[i], GetCurrentThreadId()) << c.what << ": on the timer thread";
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(g_calls.times[i] - set).count();
            // Callback i is due after i + 1 delays: with a 20 ms period, i = 2 is due at 60 ms and
            // must show at least 59. The one millisecond of slack covers duration_cast cutting off
            // fractions.
            EXPECT_GE(ms, long(c.delay * (i + 1)) - 1) << c.what << ": never early";
        }
    }
}

TEST(MmTimer, EventsAreSetOrPulsed)
{
    // Auto-reset: each successful wait consumes the signal, so the three waits below need three
    // separate ticks.
    HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    MMRESULT id = timeSetEvent(15, 0, reinterpret_cast<LPTIMECALLBACK>(ev), 0, TIME_PERIODIC | TIME_CALLBACK_EVENT_SET);
    ASSERT_NE(id, 0u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WaitForSingleObject(ev, 2000), DWORD(WAIT_OBJECT_0)) << i;
    EXPECT_EQ(timeKillEvent(id), MMRESULT(TIMERR_NOERROR));
    // A tick may have set the event between the last wait and the kill. This wait consumes such a
    // leftover, so the next one, four periods long, sees only signals that come after the kill.
    WaitForSingleObject(ev, 0);
    EXPECT_EQ(WaitForSingleObject(ev, 60), DWORD(WAIT_TIMEOUT));

    // A pulse releases a thread waiting at that moment and leaves the event unset.
    HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Written by the waiter and read here only after that thread has ended.
    std::atomic<DWORD> woke{0};
    HANDLE waiter = platform::sys::StartThread([&] {
        woke = WaitForSingleObject(manual, 3000);
        return DWORD(0);
    }, false, nullptr);
    // A pulse is lost on a thread that is not yet waiting. This pause and the 100 ms delay give
    // the waiter time to get there; if it misses the pulse, its wait ends after 3000 ms with
    // WAIT_TIMEOUT and the check on woke fails.
    Sleep(30);
    id = timeSetEvent(100, 0, reinterpret_cast<LPTIMECALLBACK>(manual), 0, TIME_ONESHOT | TIME_CALLBACK_EVENT_PULSE);
    ASSERT_NE(id, 0u);
    WaitForSingleObject(waiter, INFINITE);
    EXPECT_EQ(woke.load(), DWORD(WAIT_OBJECT_0));
    // A manual-reset event would still be signalled here if it had been set instead of pulsed.
    EXPECT_EQ(WaitForSingleObject(manual, 0), DWORD(WAIT_TIMEOUT));
    CloseHandle(waiter);
    CloseHandle(manual);
    CloseHandle(ev);
}

TEST(MmTimer, RefusedRequestsAndTheDeviceCaps)
{
    // 1000001 is one more than the wPeriodMax checked below, so it tests the exact upper edge of
    // the range.
    struct Case {
        const char* what;
        UINT delay;
        LPTIMECALLBACK proc;
    } cases[] = {
        {"zero delay", 0, Record},
        {"delay past the maximum", 1000001, Record},
        {"no callback", 10, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeSetEvent(c.delay, 0, c.proc, 0, TIME_ONESHOT), 0u) << c.what;
    EXPECT_EQ(timeKillEvent(0), MMRESULT(MMSYSERR_INVALPARAM));
    EXPECT_EQ(timeKillEvent(0x7FFFFFF), MMRESULT(MMSYSERR_INVALPARAM));

    TIMECAPS caps{};
    EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps), MMRESULT(TIMERR_NOERROR));
    EXPECT_EQ(caps.wPeriodMin, 1u);
    EXPECT_EQ(caps.wPeriodMax, 1000000u);
    // Four bytes cannot hold the two UINTs of a TIMECAPS.
    EXPECT_EQ(timeGetDevCaps(&caps, 4), MMRESULT(TIMERR_NOCANDO));
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), MMRESULT(TIMERR_NOCANDO));
    // The largest delay is accepted (and killed long before it is due).
    MMRESULT far = timeSetEvent(1000000, 0, Record, 0, TIME_ONESHOT);
    EXPECT_NE(far, 0u);
    EXPECT_EQ(timeKillEvent(far), MMRESULT(TIMERR_NOERROR));
    EXPECT_EQ(timeKillEvent(far), MMRESULT(MMSYSERR_INVALPARAM));
}

namespace {
std::atomic<bool> g_inside{false};
std::atomic<bool> g_finished{false};
// 99 means that the callback has not stored a result yet; it is neither of the results that
// timeKillEvent gives in these tests.
std::atomic<MMRESULT> g_selfKill{99};
// The sleep between the two flags is the window in which the test kills the timer while its
// callback is running.
void CALLBACK Slow(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR)
{
    g_inside = true;
    Sleep(150);
    g_finished = true;
}
void CALLBACK KillsItself(UINT id, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR)
{
    g_selfKill = timeKillEvent(id);
}
} // namespace

TEST(MmTimer, SynchronousKillWaitsForTheRunningCallback)
{
    struct Case {
        const char* what;
        UINT flags;
        bool waits;
    } cases[] = {
        {"synchronous kill waits", TIME_PERIODIC | TIME_KILL_SYNCHRONOUS, true},
        {"plain kill returns at once", TIME_PERIODIC, false},
    };
    for (const Case& c : cases) {
        g_inside = false;
        g_finished = false;
        MMRESULT id = timeSetEvent(10, 0, Slow, 0, c.flags);
        ASSERT_NE(id, 0u);
        // Waits until the callback has really started, so that the kill lands inside its 150 ms
        // sleep.
        while (!g_inside)
            Sleep(1);
        EXPECT_EQ(timeKillEvent(id), MMRESULT(TIMERR_NOERROR)) << c.what;
        // Read right after the kill returns: true means the kill outlasted the callback, false
        // means it came back during the sleep.
        EXPECT_EQ(g_finished.load(), c.waits) << c.what;
        // After a plain kill the callback is still running; it has to finish before the flags are
        // cleared for another case.
        while (!g_finished)
            Sleep(1);
    }
    // Killing from inside its own callback neither waits for itself nor fires again.
    g_selfKill = 99;
    Reset();
    MMRESULT id = timeSetEvent(10, 0, KillsItself, 0, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
    ASSERT_NE(id, 0u);
    // Gives up after about a second (200 times 5 ms), so a callback that never runs fails the test
    // instead of hanging it.
    for (int i = 0; i < 200 && g_selfKill == 99; ++i)
        Sleep(5);
    EXPECT_EQ(g_selfKill.load(), MMRESULT(TIMERR_NOERROR));
    EXPECT_EQ(timeKillEvent(id), MMRESULT(MMSYSERR_INVALPARAM));
}
