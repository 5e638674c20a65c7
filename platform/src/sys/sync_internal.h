// Kernel objects of the thread, sync and process code, shared between their
// .cpp files. All mutable state of waitable objects is guarded by WaitLock().
#pragma once

#include "kobject.h"
#include "winthread.h"

#include <pthread.h>
#include <sys/types.h>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace platform::sys {

// ---- threads ------------------------------------------------------------------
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
};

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
