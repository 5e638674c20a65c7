// Kernel objects of the thread, sync and process code, shared between their
// .cpp files. All mutable state of waitable objects is guarded by WaitLock().
#pragma once

#include "kobject.h"
#include "winthread.h"

#include <pthread.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace platform::sys {

// ---- threads ------------------------------------------------------------------
// An asynchronous procedure call queued to a thread (QueueUserAPC, a waitable
// timer's completion routine); `tag` names its source so it can be withdrawn.
struct ApcEntry {
    std::function<void()> run;
    const void* tag = nullptr;
};

struct ThreadObject : KObject {
    bool Waitable() const override { return true; }
    bool IsSignaled(DWORD) const override { return finished; }

    bool finished = false;
    bool idReady = false;
    DWORD exitCode = STILL_ACTIVE;
    DWORD id = 0;
    int priority = THREAD_PRIORITY_NORMAL;
    int suspendCount = 0;   // > 0 only before a suspended thread first runs
    bool started = false;   // the body has begun
    bool ours = false;      // made by StartThread (else adopted: main thread, Qt's...)
    HANDLE autoClose = nullptr;  // _beginthread: the handle closes itself at the end
    pthread_t pthread{};
    std::function<DWORD()> body;
    std::deque<ApcEntry> apcs;  // run by the thread's next alertable wait
};

// Queues an APC to the thread (under WaitLock inside; wakes its waits). False
// when the thread has ended.
bool QueueApc(const std::shared_ptr<ThreadObject>& thread, ApcEntry apc);
// Withdraws the APCs with this tag that the thread has not run yet.
void CancelApcs(const std::shared_ptr<ThreadObject>& thread, const void* tag);

// The calling thread's object (adopted on first use for threads not made here).
std::shared_ptr<ThreadObject> CurrentThreadObject();

// ---- processes ----------------------------------------------------------------
struct ProcessObject : KObject {
    bool Waitable() const override { return true; }
    bool IsSignaled(DWORD) const override { return finished; }
    void OnClose() override { closed = true; }

    pid_t pid = 0;
    bool self = false;      // this process: never signalled
    bool child = false;     // reaped by us, real exit status known
    bool finished = false;
    DWORD exitCode = STILL_ACTIVE;
    bool terminated = false;  // TerminateProcess sent SIGKILL
    DWORD terminateCode = 0;
    int pidfd = -1;           // foreign processes, when the kernel has pidfds
    std::atomic<bool> closed{false};
};

// Stands for a child's main thread (PROCESS_INFORMATION::hThread).
struct ProcessThreadObject : KObject {
    bool Waitable() const override { return true; }
    bool IsSignaled(DWORD) const override { return process->finished; }
    std::shared_ptr<ProcessObject> process;
};

std::shared_ptr<ProcessObject> CurrentProcessObject();

// ---- events and the wait records PulseEvent needs -------------------------------
struct EventObject;

// One per wait in progress (registered under WaitLock). PulseEvent completes
// matching waits directly, since the event is reset before they would wake.
struct WaitRecord {
    const std::vector<std::shared_ptr<KObject>>* objects = nullptr;
    bool waitAll = false;
    DWORD threadId = 0;
    bool done = false;
    DWORD result = 0;
};
std::list<WaitRecord*>& ActiveWaits();  // under WaitLock

struct EventObject : KObject {
    bool Waitable() const override { return true; }
    bool IsSignaled(DWORD) const override { return signaled; }
    void Acquire(DWORD) override
    {
        if (!manualReset)
            signaled = false;
    }
    bool manualReset = false;
    bool signaled = false;
    std::wstring name;
};

struct SemaphoreObject : KObject {
    bool Waitable() const override { return true; }
    bool IsSignaled(DWORD) const override { return count > 0; }
    void Acquire(DWORD) override { --count; }
    LONG count = 0;
    LONG maximum = 1;
    std::wstring name;
};

// ---- timer threads ----------------------------------------------------------------
// Runs tasks at their due times on a thread of its own (never destroyed). The
// waitable timers share one; the multimedia timers have theirs.
class TimerThread {
public:
    using Clock = std::chrono::steady_clock;
    TimerThread();
    ~TimerThread() = delete;
    // The task runs on the timer thread, no lock held. Ids are never 0.
    uint64_t Schedule(Clock::time_point due, std::function<void()> task);
    // The task will not start after this returns. When it is running now, the
    // call waits for it to end if `waitIfRunning` and the caller is not the
    // timer thread itself.
    void Cancel(uint64_t id, bool waitIfRunning);
    bool OnTimerThread() const;

private:
    struct Impl;
    Impl* impl;
};
TimerThread& KernelTimerThread();

// ---- waitable timers ------------------------------------------------------------------
struct WaitableTimerObject : KObject {
    bool Waitable() const override { return true; }
    bool IsSignaled(DWORD) const override { return signaled; }
    void Acquire(DWORD) override
    {
        if (!manualReset)
            signaled = false;
    }
    void OnClose() override;  // the last handle closed: the timer stops
    bool manualReset = false;
    bool signaled = false;
    uint64_t generation = 0;  // bumped by every set and cancel; stale firings see it
    uint64_t scheduled = 0;   // the kernel timer thread's task, 0 when none
    TimerThread::Clock::time_point due{};
    LONG period = 0;          // milliseconds, 0 for a one-shot timer
    PTIMERAPCROUTINE routine = nullptr;
    LPVOID routineArg = nullptr;
    std::weak_ptr<ThreadObject> apcThread;  // the thread that set it with a routine
    std::wstring name;
};
// Arms the timer (stopping it first, non-signalled until it fires) and
// cancels it; both under WaitLock inside.
void ArmWaitableTimer(const std::shared_ptr<WaitableTimerObject>& timer, TimerThread::Clock::time_point due,
                      LONG period, PTIMERAPCROUTINE routine, LPVOID arg);
void DisarmWaitableTimer(const std::shared_ptr<WaitableTimerObject>& timer);

// ---- handles --------------------------------------------------------------------
// The object behind a handle, the pseudo handles of the current thread and
// process included; null when unknown.
std::shared_ptr<KObject> ResolveHandle(HANDLE handle);

inline HANDLE CurrentThreadPseudoHandle() { return reinterpret_cast<HANDLE>(intptr_t(-2)); }
inline HANDLE CurrentProcessPseudoHandle() { return reinterpret_cast<HANDLE>(intptr_t(-1)); }

// ---- crash handling ---------------------------------------------------------------
// Gives the calling thread an alternate signal stack when the unhandled
// exception filter is installed; StartThread's threads call these.
void EnsureCrashAltStack();
void ReleaseCrashAltStack();

} // namespace platform::sys
