// Multimedia timers (timeSetEvent/timeKillEvent) on a timer thread of their
// own, so a slow callback delays only other multimedia timers.
#include "mmsystem.h"
#include "sync_internal.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace platform::sys::mm_timer_impl {

constexpr UINT kMmMinDelay = 1;
constexpr UINT kMmMaxDelay = 1000000;

struct MmTimer {
    UINT id = 0;
    UINT delay = 0;
    UINT flags = 0;
    LPTIMECALLBACK proc = nullptr;
    DWORD_PTR user = 0;
    uint64_t task = 0;  // the timer thread's task for the next firing
    TimerThread::Clock::time_point due{};
};

struct MmTimerState {
    std::mutex lock;
    std::map<UINT, MmTimer> timers;
    UINT next = 1;
    UINT running = 0;  // the timer whose event runs now
    std::condition_variable idle;
    TimerThread& thread = *new TimerThread;  // lives as long as the process
};

MmTimerState& MmTimers()
{
    static MmTimerState* s = new MmTimerState;  // never destroyed: timers may fire during exit
    return *s;
}

void FireMmTimer(UINT id)
{
    MmTimerState& s = MmTimers();
    MmTimer t;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.timers.find(id);
        if (it == s.timers.end())
            return;
        t = it->second;
        s.running = id;
        if (t.flags & TIME_PERIODIC) {
            // Every period from the first due time; a late firing does not shift the rest.
            auto now = TimerThread::Clock::now();
            it->second.due += std::chrono::milliseconds(t.delay);
            if (it->second.due < now)
                it->second.due = now;
            it->second.task = s.thread.Schedule(it->second.due, [id] { FireMmTimer(id); });
        }
    }
    if (t.flags & TIME_CALLBACK_EVENT_SET)
        SetEvent(reinterpret_cast<HANDLE>(t.proc));
    else if (t.flags & TIME_CALLBACK_EVENT_PULSE)
        PulseEvent(reinterpret_cast<HANDLE>(t.proc));
    else
        t.proc(id, 0, t.user, 0, 0);
    std::lock_guard<std::mutex> guard(s.lock);
    if (!(t.flags & TIME_PERIODIC))
        s.timers.erase(id);
    s.running = 0;
    s.idle.notify_all();
}

} // namespace platform::sys::mm_timer_impl

using namespace platform::sys::mm_timer_impl;

MMRESULT timeSetEvent(UINT uDelay, UINT, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser, UINT fuEvent)
{
    if (uDelay < kMmMinDelay || uDelay > kMmMaxDelay || !lpTimeProc)
        return 0;
    MmTimerState& s = MmTimers();
    std::lock_guard<std::mutex> guard(s.lock);
    UINT id = s.next++;
    while (id == 0 || s.timers.count(id))
        id = s.next++;
    MmTimer& t = s.timers[id];
    t.id = id;
    t.delay = uDelay;
    t.flags = fuEvent;
    t.proc = lpTimeProc;
    t.user = dwUser;
    t.due = platform::sys::TimerThread::Clock::now() + std::chrono::milliseconds(uDelay);
    t.task = s.thread.Schedule(t.due, [id] { FireMmTimer(id); });
    return id;
}

MMRESULT timeKillEvent(UINT uTimerID)
{
    MmTimerState& s = MmTimers();
    std::unique_lock<std::mutex> guard(s.lock);
    auto it = s.timers.find(uTimerID);
    if (it == s.timers.end())
        return MMSYSERR_INVALPARAM;
    const bool wait = (it->second.flags & TIME_KILL_SYNCHRONOUS) != 0;
    s.thread.Cancel(it->second.task, false);
    // Out of the table, the timer fires no more; a callback running now is
    // waited for when the flag asks it.
    s.timers.erase(it);
    if (wait && !s.thread.OnTimerThread())
        s.idle.wait(guard, [&] { return s.running != uTimerID; });
    return TIMERR_NOERROR;
}

MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc)
{
    if (!ptc || cbtc < sizeof(TIMECAPS))
        return TIMERR_NOCANDO;
    ptc->wPeriodMin = kMmMinDelay;
    ptc->wPeriodMax = kMmMaxDelay;
    return TIMERR_NOERROR;
}
