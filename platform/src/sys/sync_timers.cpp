// Timer threads, asynchronous procedure calls (QueueUserAPC) and the waitable
// timers' firing. A queued APC runs when its thread next waits alertably
// (SleepEx, WaitFor...Ex, MsgWaitForMultipleObjectsEx with MWMO_ALERTABLE).
#include "sync_internal.h"
#include "wintime.h"

#include <pthread.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace platform::sys {

// ---- timer threads -------------------------------------------------------------------
struct TimerThread::Impl {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> queue;
    std::unordered_map<uint64_t, Clock::time_point> dueOf;
    uint64_t next = 1;
    uint64_t running = 0;
    bool started = false;
    std::thread::id thread;

    void Run()
    {
        pthread_setname_np(pthread_self(), "timer");
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            if (queue.empty()) {
                wake.wait(guard);
                continue;
            }
            auto it = queue.begin();
            if (Clock::now() < it->first.first) {
                wake.wait_until(guard, it->first.first);
                continue;
            }
            std::function<void()> task = std::move(it->second);
            running = it->first.second;
            dueOf.erase(running);
            queue.erase(it);
            guard.unlock();
            task();
            task = nullptr;
            guard.lock();
            running = 0;
            idle.notify_all();
        }
    }
};

TimerThread::TimerThread() : impl(new Impl) {}

uint64_t TimerThread::Schedule(Clock::time_point due, std::function<void()> task)
{
    std::lock_guard<std::mutex> guard(impl->lock);
    if (!impl->started) {
        impl->started = true;
        std::thread t([this] { impl->Run(); });
        impl->thread = t.get_id();
        t.detach();
    }
    uint64_t id = impl->next++;
    impl->queue.emplace(std::make_pair(due, id), std::move(task));
    impl->dueOf.emplace(id, due);
    impl->wake.notify_all();
    return id;
}

void TimerThread::Cancel(uint64_t id, bool waitIfRunning)
{
    std::unique_lock<std::mutex> guard(impl->lock);
    auto it = impl->dueOf.find(id);
    if (it != impl->dueOf.end()) {
        impl->queue.erase(std::make_pair(it->second, id));
        impl->dueOf.erase(it);
        return;
    }
    if (waitIfRunning && std::this_thread::get_id() != impl->thread)
        impl->idle.wait(guard, [&] { return impl->running != id; });
}

bool TimerThread::OnTimerThread() const
{
    std::lock_guard<std::mutex> guard(impl->lock);
    return impl->started && std::this_thread::get_id() == impl->thread;
}

TimerThread& KernelTimerThread()
{
    static TimerThread* t = new TimerThread;  // never destroyed: timers may fire during exit
    return *t;
}

// ---- APCs ------------------------------------------------------------------------------
bool QueueApc(const std::shared_ptr<ThreadObject>& thread, ApcEntry apc)
{
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        if (thread->finished)
            return false;
        thread->apcs.push_back(std::move(apc));
    }
    NotifyWaiters();
    return true;
}

void CancelApcs(const std::shared_ptr<ThreadObject>& thread, const void* tag)
{
    std::lock_guard<std::mutex> lock(WaitLock());
    std::erase_if(thread->apcs, [tag](const ApcEntry& a) { return a.tag == tag; });
}

// ---- waitable timers ----------------------------------------------------------------------
namespace sync_timers_impl {

void Fire(const std::weak_ptr<WaitableTimerObject>& weak, uint64_t generation)
{
    auto t = weak.lock();
    if (!t)
        return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        if (t->generation != generation)
            return;  // set again or cancelled meanwhile
        t->scheduled = 0;
        if (t->routine) {
            // The completion routine goes to the thread that set the timer; a
            // timer whose thread has ended is cancelled.
            auto thread = t->apcThread.lock();
            if (!thread || thread->finished) {
                ++t->generation;
                return;
            }
            PTIMERAPCROUTINE routine = t->routine;
            LPVOID arg = t->routineArg;
            thread->apcs.push_back(
                {[routine, arg, now] { routine(arg, now.dwLowDateTime, now.dwHighDateTime); }, t.get()});
        }
        t->signaled = true;
        if (t->period > 0) {
            t->due += std::chrono::milliseconds(t->period);
            t->scheduled = KernelTimerThread().Schedule(t->due, [weak, generation] { Fire(weak, generation); });
        }
    }
    NotifyWaiters();
}

} // namespace sync_timers_impl

void WaitableTimerObject::OnClose()
{
    std::lock_guard<std::mutex> lock(WaitLock());
    ++generation;
    if (scheduled)
        KernelTimerThread().Cancel(scheduled, false);
    scheduled = 0;
}

void ArmWaitableTimer(const std::shared_ptr<WaitableTimerObject>& t, TimerThread::Clock::time_point due, LONG period,
                      PTIMERAPCROUTINE routine, LPVOID arg)
{
    std::shared_ptr<ThreadObject> self = routine ? CurrentThreadObject() : nullptr;
    std::weak_ptr<WaitableTimerObject> weak = t;
    std::lock_guard<std::mutex> lock(WaitLock());
    if (t->scheduled)
        KernelTimerThread().Cancel(t->scheduled, false);
    const uint64_t generation = ++t->generation;
    t->signaled = false;
    t->due = due;
    t->period = period;
    t->routine = routine;
    t->routineArg = arg;
    t->apcThread = self;
    t->scheduled = KernelTimerThread().Schedule(due, [weak, generation] { sync_timers_impl::Fire(weak, generation); });
}

void DisarmWaitableTimer(const std::shared_ptr<WaitableTimerObject>& t)
{
    std::shared_ptr<ThreadObject> thread;
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        ++t->generation;
        if (t->scheduled)
            KernelTimerThread().Cancel(t->scheduled, false);
        t->scheduled = 0;
        thread = t->apcThread.lock();
    }
    if (thread)
        CancelApcs(thread, t.get());
}

} // namespace platform::sys

using namespace platform::sys;

DWORD QueueUserAPC(PAPCFUNC pfnAPC, HANDLE hThread, ULONG_PTR dwData)
{
    if (!pfnAPC) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto thread = std::dynamic_pointer_cast<ThreadObject>(ResolveHandle(hThread));
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!QueueApc(thread, {[pfnAPC, dwData] { pfnAPC(dwData); }, nullptr})) {
        SetLastError(ERROR_GEN_FAILURE);
        return 0;
    }
    return 1;
}
