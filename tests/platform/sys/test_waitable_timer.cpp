// Waitable timers and asynchronous procedure calls: due times (relative,
// absolute, past), manual and synchronization timers, periods, restarting
// and cancelling, names, completion routines, and APCs reaching alertable
// waits only.
#include "winconst.h"
#include "winthread.h"
#include "wintime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A negative due time counts from the moment the timer is set, in units of 100 ns, 10000 to the
// millisecond. 200 ms becomes -2000000.
LARGE_INTEGER RelativeMs(LONGLONG ms)
{
    LARGE_INTEGER li;
    li.QuadPart = -ms * 10000;
    return li;
}

// A positive due time is a point in UTC on the FILETIME scale, so the offset is added to the
// current system time. A negative ms gives a time already past: -5000 lies 50000000 units back.
LARGE_INTEGER AbsoluteMsFromNow(LONGLONG ms)
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    LARGE_INTEGER li;
    // The high half is widened to 64 bits before the shift; shifting a 32-bit value by 32 is
    // undefined.
    li.QuadPart = LONGLONG((ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) + ms * 10000;
    return li;
}

// Uses the steady clock, so a change of the system time cannot distort a measured wait. Fractions
// are cut off, so 199.9 ms counts as 199.
long long MsSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Filled without a lock, since the tests here queue the recording routines to their own thread and
// read the list there.
std::vector<ULONG_PTR> g_apcs;
void CALLBACK RecordApc(ULONG_PTR data)
{
    g_apcs.push_back(data);
}
// Records its value, then queues a second call to the thread it is running on, with the value
// raised by one so the two can be told apart.
void CALLBACK QueueAnother(ULONG_PTR data)
{
    g_apcs.push_back(data);
    QueueUserAPC(RecordApc, GetCurrentThread(), data + 1);
}

// when is the time handed to the completion routine, in 100 ns units of UTC.
struct Fired {
    LPVOID arg;
    ULONGLONG when;
};
// Has no lock either. When another thread runs the routine, the test waits for that thread to end
// before it reads the list.
std::vector<Fired> g_fired;
void CALLBACK Completion(LPVOID arg, DWORD low, DWORD high)
{
    g_fired.push_back({arg, (ULONGLONG(high) << 32) | low});
}

} // namespace

TEST(WaitableTimer, DueTimesAndResetKinds)
{
    // due is a function rather than a value because the rows run one after another: an absolute
    // time computed with the table could be past by the time its row is reached.
    struct Case {
        const char* what;
        BOOL manual;
        LARGE_INTEGER (*due)();
        LONG period;
        int earliestMs;     // not signalled before (-1: no check)
        DWORD secondWait;   // a second wait right after the first
    } cases[] = {
        {"relative, manual reset stays signalled", TRUE, [] { return RelativeMs(200); }, 0, 200, WAIT_OBJECT_0},
        {"relative, synchronization timer releases one wait", FALSE, [] { return RelativeMs(200); }, 0, 200,
         WAIT_TIMEOUT},
        {"absolute, in the future", TRUE, [] { return AbsoluteMsFromNow(200); }, 0, 190, WAIT_OBJECT_0},
        {"absolute, in the past, fires at once", FALSE, [] { return AbsoluteMsFromNow(-5000); }, 0, -1,
         WAIT_TIMEOUT},
        {"zero: an absolute time long past", TRUE, [] { LARGE_INTEGER z; z.QuadPart = 0; return z; }, 0, -1,
         WAIT_OBJECT_0},
        {"periodic synchronization timer fires again", FALSE, [] { return RelativeMs(20); }, 30, -1, WAIT_OBJECT_0},
    };
    for (const Case& c : cases) {
        HANDLE t = CreateWaitableTimerW(nullptr, c.manual, nullptr);
        ASSERT_NE(t, nullptr) << c.what;
        // The zero timeout only polls the state, and a wait that times out consumes nothing.
        EXPECT_EQ(WaitForSingleObject(t, 0), DWORD(WAIT_TIMEOUT)) << c.what << ": a new timer is not signalled";
        // An absolute due time is fixed here, just before the clock is read into set, so the
        // measured wait can come out slightly under 200 ms. That row therefore asks for 190.
        LARGE_INTEGER due = c.due();
        Clock::time_point set = Clock::now();
        ASSERT_TRUE(SetWaitableTimer(t, &due, c.period, nullptr, nullptr, FALSE)) << c.what;
        if (c.earliestMs > 0) {
            // Waits for half the delay, 100 ms of 200, which must end with the timer still
            // unsignalled.
            EXPECT_EQ(WaitForSingleObject(t, DWORD(c.earliestMs) / 2), DWORD(WAIT_TIMEOUT)) << c.what;
        }
        // This successful wait resets a synchronization timer and leaves a manual one signalled.
        // The second wait below tells the two apart.
        EXPECT_EQ(WaitForSingleObject(t, 2000), DWORD(WAIT_OBJECT_0)) << c.what;
        if (c.earliestMs > 0) {
            EXPECT_GE(MsSince(set), c.earliestMs) << c.what;
        }
        // A periodic timer gets ample time to fire again. For the others 80 ms is enough: a manual
        // timer answers at once and a used-up synchronization timer has to time out.
        DWORD second = WaitForSingleObject(t, c.period ? 2000 : 80);
        EXPECT_EQ(second, c.secondWait) << c.what;
        CloseHandle(t);
    }
}

TEST(WaitableTimer, RestartCancelAndErrors)
{
    HANDLE t = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    // Relative, so the same value can be used for later calls; the 40 ms start anew with each set.
    LARGE_INTEGER soon = RelativeMs(40);
    ASSERT_TRUE(SetWaitableTimer(t, &soon, 0, nullptr, nullptr, FALSE));
    EXPECT_EQ(WaitForSingleObject(t, 1000), DWORD(WAIT_OBJECT_0));

    // Setting again makes it non-signalled until the new due time.
    LARGE_INTEGER later = RelativeMs(2000);
    Clock::time_point set = Clock::now();
    ASSERT_TRUE(SetWaitableTimer(t, &later, 0, nullptr, nullptr, FALSE));
    EXPECT_EQ(WaitForSingleObject(t, 0), DWORD(WAIT_TIMEOUT));
    // Restarting an active timer moves its due time.
    LARGE_INTEGER sooner = RelativeMs(30);
    // The wait below gives up after 1000 ms, before the earlier due time of 2000 ms could come, so
    // it succeeds only if the new 30 ms replaced it.
    ASSERT_TRUE(SetWaitableTimer(t, &sooner, 0, nullptr, nullptr, FALSE));
    EXPECT_EQ(WaitForSingleObject(t, 1000), DWORD(WAIT_OBJECT_0));
    EXPECT_LT(MsSince(set), 1500);

    // Cancelling leaves the signalled state alone...
    EXPECT_TRUE(CancelWaitableTimer(t));
    EXPECT_EQ(WaitForSingleObject(t, 0), DWORD(WAIT_OBJECT_0));
    // ...and a cancelled timer never fires.
    ASSERT_TRUE(SetWaitableTimer(t, &soon, 0, nullptr, nullptr, FALSE));
    // Setting the timer cleared its signal, and the cancel follows well inside the 40 ms. The 120
    // ms wait then runs past the old due time to show that nothing fires.
    EXPECT_TRUE(CancelWaitableTimer(t));
    EXPECT_EQ(WaitForSingleObject(t, 120), DWORD(WAIT_TIMEOUT));
    // A periodic timer stops when cancelled.
    HANDLE periodic = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    LARGE_INTEGER first = RelativeMs(10);
    ASSERT_TRUE(SetWaitableTimer(periodic, &first, 20, nullptr, nullptr, FALSE));
    EXPECT_EQ(WaitForSingleObject(periodic, 1000), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(CancelWaitableTimer(periodic));
    // The result is ignored because either outcome is allowed. If a firing did get in, this wait
    // consumes it, and the next one then covers five periods of 20 ms in silence.
    WaitForSingleObject(periodic, 0);  // a firing that raced the cancel
    EXPECT_EQ(WaitForSingleObject(periodic, 100), DWORD(WAIT_TIMEOUT));

    // Two timers in one wait: the earlier one wins.
    HANDLE pair[2] = {CreateWaitableTimerW(nullptr, TRUE, nullptr), CreateWaitableTimerW(nullptr, TRUE, nullptr)};
    LARGE_INTEGER d0 = RelativeMs(300), d1 = RelativeMs(30);
    SetWaitableTimer(pair[0], &d0, 0, nullptr, nullptr, FALSE);
    SetWaitableTimer(pair[1], &d1, 0, nullptr, nullptr, FALSE);
    // The result carries the index of the object that ended the wait, here 1 for the 30 ms timer.
    EXPECT_EQ(WaitForMultipleObjects(2, pair, FALSE, 2000), DWORD(WAIT_OBJECT_0 + 1));
    // Waiting for both works only because the timers are manual reset: the first wait left pair[1]
    // signalled, so only pair[0] is still to come.
    EXPECT_EQ(WaitForMultipleObjects(2, pair, TRUE, 2000), DWORD(WAIT_OBJECT_0));

    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Each row spoils one argument of a call that is otherwise valid.
    struct Bad {
        const char* what;
        HANDLE handle;
        const LARGE_INTEGER* due;
        LONG period;
        DWORD error;
    } bad[] = {
        {"negative period", t, &soon, -1, ERROR_INVALID_PARAMETER},
        {"no due time", t, nullptr, 0, ERROR_INVALID_PARAMETER},
        {"an event is no timer", event, &soon, 0, ERROR_INVALID_HANDLE},
        {"no handle", nullptr, &soon, 0, ERROR_INVALID_HANDLE},
    };
    for (const Bad& b : bad) {
        SetLastError(0);
        EXPECT_FALSE(SetWaitableTimer(b.handle, b.due, b.period, nullptr, nullptr, FALSE)) << b.what;
        EXPECT_EQ(GetLastError(), b.error) << b.what;
    }
    SetLastError(0);
    EXPECT_FALSE(CancelWaitableTimer(event));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    // Resuming a sleeping machine is not possible: success, with a notice.
    SetLastError(0);
    // The return value alone does not show the notice. A caller has to read the last error even
    // after success, which is why it is cleared first.
    EXPECT_TRUE(SetWaitableTimer(t, &soon, 0, nullptr, nullptr, TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));

    for (HANDLE h : {t, periodic, pair[0], pair[1], event})
        CloseHandle(h);
}

TEST(WaitableTimer, NamesAreSharedWithinTheProcess)
{
    HANDLE a = CreateWaitableTimerW(nullptr, TRUE, L"Local\\QuoteRefresh");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    // Asks for a synchronization timer under a name that exists as manual reset. The call succeeds
    // and the differing request is ignored; only the last error tells that the object is not new.
    HANDLE b = CreateWaitableTimerW(nullptr, FALSE, L"QuoteRefresh");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    HANDLE c = OpenWaitableTimerW(TIMER_ALL_ACCESS, FALSE, L"QuoteRefresh");
    ASSERT_NE(c, nullptr);
    LARGE_INTEGER due = RelativeMs(20);
    ASSERT_TRUE(SetWaitableTimer(b, &due, 0, nullptr, nullptr, FALSE));
    // One object: set through one handle, seen through the others, manual reset as first made.
    EXPECT_EQ(WaitForSingleObject(c, 1000), DWORD(WAIT_OBJECT_0));
    // Had the FALSE given for b taken effect, the wait on c would have used up the signal and this
    // one would time out.
    EXPECT_EQ(WaitForSingleObject(a, 0), DWORD(WAIT_OBJECT_0));

    // Event and timer names share one namespace, so a name held by an event cannot be used to
    // create a timer.
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, L"NotATimer");
    SetLastError(0);
    EXPECT_EQ(CreateWaitableTimerW(nullptr, TRUE, L"NotATimer"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(OpenWaitableTimerW(TIMER_ALL_ACCESS, FALSE, L"NoSuchTimer"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    HANDLE manual = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_MANUAL_RESET, TIMER_ALL_ACCESS);
    SetWaitableTimer(manual, &due, 0, nullptr, nullptr, FALSE);
    EXPECT_EQ(WaitForSingleObject(manual, 1000), DWORD(WAIT_OBJECT_0));
    // The second wait checks that the flag gave a manual reset timer; a synchronization timer
    // would have been used up by the first.
    EXPECT_EQ(WaitForSingleObject(manual, 0), DWORD(WAIT_OBJECT_0));
    for (HANDLE h : {a, b, c, ev, manual})
        CloseHandle(h);
}

TEST(WaitableTimer, CompletionRoutinesRunInTheSettersAlertableWaits)
{
    g_fired.clear();
    HANDLE t = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    // Only the address matters: it shows that the argument reaches the routine unchanged.
    int tag = 0;
    LARGE_INTEGER due = RelativeMs(20);
    FILETIME before;
    // Read before the timer is set, so it is a true lower bound for the time the routine reports.
    GetSystemTimeAsFileTime(&before);
    ASSERT_TRUE(SetWaitableTimer(t, &due, 0, Completion, &tag, FALSE));
    // A plain sleep runs nothing, however long.
    Sleep(80);
    EXPECT_TRUE(g_fired.empty());
    // The next alertable wait runs the routine and says so.
    EXPECT_EQ(SleepEx(1000, TRUE), DWORD(WAIT_IO_COMPLETION));
    ASSERT_EQ(g_fired.size(), 1u);
    EXPECT_EQ(g_fired[0].arg, &tag);
    const ULONGLONG start = (ULONGLONG(before.dwHighDateTime) << 32) | before.dwLowDateTime;
    // 150000 units are 15 ms, which leaves 5 ms of slack under the 20 ms due time. The upper bound
    // of ten seconds catches a value with the wrong scale or origin.
    EXPECT_GE(g_fired[0].when, start + 150000);  // fired 15 ms or more after it was set (UTC, 100 ns)
    EXPECT_LT(g_fired[0].when, start + 10 * 10000000ULL);
    EXPECT_EQ(WaitForSingleObject(t, 0), DWORD(WAIT_OBJECT_0));  // and the timer was signalled

    // Periodic: one routine per period, all that are due run in one wait.
    g_fired.clear();
    // With a start at 10 ms and a period of 15, about 13 firings fall due in the 200 ms sleep.
    // Asking for only two keeps the test steady on a slow machine.
    LARGE_INTEGER first = RelativeMs(10);
    ASSERT_TRUE(SetWaitableTimer(t, &first, 15, Completion, &tag, FALSE));
    Sleep(200);
    // A timeout of 0 still runs the calls that are pending; it only rules out waiting for more.
    EXPECT_EQ(SleepEx(0, TRUE), DWORD(WAIT_IO_COMPLETION));
    EXPECT_GE(g_fired.size(), 2u);
    // Cancelling withdraws routines that have not run.
    CancelWaitableTimer(t);
    g_fired.clear();
    ASSERT_TRUE(SetWaitableTimer(t, &first, 0, Completion, &tag, FALSE));
    // The routine falls due during this sleep but cannot run, as the sleep is not alertable. The
    // cancel thus meets a call that is already due.
    Sleep(60);
    EXPECT_TRUE(CancelWaitableTimer(t));
    EXPECT_EQ(SleepEx(20, TRUE), 0u);
    EXPECT_TRUE(g_fired.empty());

    // A routine goes to the thread that set the timer, not to the one that waits.
    g_fired.clear();
    std::atomic<DWORD> otherResult{0};
    // The thread uses the timer, tag and result by reference, so the test must wait for it to end
    // before these go away.
    HANDLE setter = platform::sys::StartThread([&] {
        // Leaving early keeps otherResult at 0, so a failed set shows up in the comparison below.
        if (!SetWaitableTimer(t, &first, 0, Completion, &tag, FALSE))
            return DWORD(1);
        otherResult = SleepEx(2000, TRUE);
        return DWORD(0);
    }, false, nullptr);
    // Lasts far longer than the 10 ms due time, so a routine sent to the wrong thread would end it
    // early with a nonzero result.
    EXPECT_EQ(SleepEx(100, TRUE), 0u);
    WaitForSingleObject(setter, INFINITE);
    CloseHandle(setter);
    EXPECT_EQ(otherResult.load(), DWORD(WAIT_IO_COMPLETION));
    EXPECT_EQ(g_fired.size(), 1u);
    CloseHandle(t);
}

TEST(Apc, RunsOnlyInAlertableWaits)
{
    // A pseudo handle that stands for whichever thread uses it. It serves here because the calls
    // are queued from the thread that is to run them, and it needs no closing.
    HANDLE self = GetCurrentThread();
    HANDLE signalled = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    HANDLE unsignalled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // on is a manual reset event that stays signalled through all rows, and off is never
    // signalled. Rows that wait with INFINITE can therefore end only through the queued calls.
    struct Case {
        const char* what;
        DWORD (*wait)(HANDLE on, HANDLE off);
        DWORD result;
        bool ran;
    } cases[] = {
        {"Sleep", [](HANDLE, HANDLE) { Sleep(5); return DWORD(0); }, 0, false},
        {"SleepEx not alertable", [](HANDLE, HANDLE) { return SleepEx(5, FALSE); }, 0, false},
        {"WaitForSingleObject", [](HANDLE, HANDLE off) { return WaitForSingleObject(off, 5); }, WAIT_TIMEOUT, false},
        {"WaitForSingleObjectEx not alertable", [](HANDLE, HANDLE off) { return WaitForSingleObjectEx(off, 5, FALSE); },
         WAIT_TIMEOUT, false},
        {"alertable wait on a signalled object: the object wins",
         [](HANDLE on, HANDLE) { return WaitForSingleObjectEx(on, 5, TRUE); }, WAIT_OBJECT_0, false},
        {"SleepEx alertable", [](HANDLE, HANDLE) { return SleepEx(INFINITE, TRUE); }, WAIT_IO_COMPLETION, true},
        {"WaitForSingleObjectEx alertable",
         [](HANDLE, HANDLE off) { return WaitForSingleObjectEx(off, INFINITE, TRUE); }, WAIT_IO_COMPLETION, true},
        {"WaitForMultipleObjectsEx alertable, wait for all",
         [](HANDLE on, HANDLE off) {
             // One of the two is never signalled, so the wait for all cannot be met and only a
             // queued call ends it.
             HANDLE both[2] = {on, off};
             return WaitForMultipleObjectsEx(2, both, TRUE, INFINITE, TRUE);
         },
         WAIT_IO_COMPLETION, true},
        {"MsgWaitForMultipleObjectsEx without MWMO_ALERTABLE",
         [](HANDLE, HANDLE off) { return MsgWaitForMultipleObjectsEx(1, &off, 5, 0, 0); }, WAIT_TIMEOUT, false},
        {"MsgWaitForMultipleObjectsEx with MWMO_ALERTABLE",
         [](HANDLE, HANDLE off) { return MsgWaitForMultipleObjectsEx(1, &off, INFINITE, 0, MWMO_ALERTABLE); },
         WAIT_IO_COMPLETION, true},
    };
    for (const Case& c : cases) {
        g_apcs.clear();
        // Both calls are pending before the wait begins, and two different values make their order
        // visible.
        ASSERT_NE(QueueUserAPC(RecordApc, self, 41), 0u) << c.what;
        ASSERT_NE(QueueUserAPC(RecordApc, self, 42), 0u) << c.what;
        EXPECT_EQ(c.wait(signalled, unsignalled), c.result) << c.what;
        if (c.ran) {
            EXPECT_EQ(g_apcs, (std::vector<ULONG_PTR>{41, 42})) << c.what << ": all of them, in order";
        } else {
            EXPECT_TRUE(g_apcs.empty()) << c.what;
        }
        // Drains the queue so that nothing leaks into the next row. The count of two then shows
        // that calls skipped by the wait were kept, and that calls already run did not run again.
        SleepEx(0, TRUE);  // whatever is left
        EXPECT_EQ(g_apcs.size(), 2u) << c.what;
    }
    // An APC queued by an APC runs in the same wait.
    g_apcs.clear();
    // 7 is recorded first, and the routine then queues 8, which the same wait picks up. The later
    // wait returns 0 because nothing is left.
    QueueUserAPC(QueueAnother, self, 7);
    EXPECT_EQ(SleepEx(0, TRUE), DWORD(WAIT_IO_COMPLETION));
    EXPECT_EQ(g_apcs, (std::vector<ULONG_PTR>{7, 8}));
    EXPECT_EQ(SleepEx(0, TRUE), 0u);
    CloseHandle(signalled);
    CloseHandle(unsignalled);
}

TEST(Apc, WakesAnotherThreadsAlertableWaitAndRefusesWhatIsNoLiveThread)
{
    // A worker waiting alertably for a timer that is far off is ended by an
    // empty procedure call from outside, as a stopping engine does.
    HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    // A minute away, so within the limits of this test the timer cannot be what ends the worker's
    // wait.
    LARGE_INTEGER far = RelativeMs(60000);
    SetWaitableTimer(timer, &far, 0, nullptr, nullptr, FALSE);
    std::atomic<DWORD> result{0};
    HANDLE worker = platform::sys::StartThread([&] {
        result = WaitForSingleObjectEx(timer, INFINITE, TRUE);
        return DWORD(0);
    }, false, nullptr);
    // Timing out shows that the worker is still waiting, and that no call has reached this thread,
    // whose own wait is alertable too.
    EXPECT_EQ(WaitForSingleObjectEx(worker, 100, TRUE), DWORD(WAIT_TIMEOUT));
    // The procedure does nothing; that it ran is enough to end the worker's wait.
    ASSERT_NE(QueueUserAPC([](ULONG_PTR) {}, worker, 0), 0u);
    EXPECT_EQ(WaitForSingleObject(worker, 5000), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(result.load(), DWORD(WAIT_IO_COMPLETION));

    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // The first row relies on the wait above having seen the worker end, and on its handle still
    // being open. The worker is therefore closed only after the loop.
    struct Bad {
        const char* what;
        PAPCFUNC fn;
        HANDLE thread;
        DWORD error;
    } bad[] = {
        {"a thread that has ended", RecordApc, worker, ERROR_GEN_FAILURE},
        {"an event is no thread", RecordApc, event, ERROR_INVALID_HANDLE},
        {"no handle", RecordApc, nullptr, ERROR_INVALID_HANDLE},
        {"no procedure", nullptr, GetCurrentThread(), ERROR_INVALID_PARAMETER},
    };
    for (const Bad& b : bad) {
        SetLastError(0);
        EXPECT_EQ(QueueUserAPC(b.fn, b.thread, 1), 0u) << b.what;
        EXPECT_EQ(GetLastError(), b.error) << b.what;
    }
    CloseHandle(worker);
    CloseHandle(event);
    CloseHandle(timer);
}
