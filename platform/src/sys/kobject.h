// Kernel objects behind HANDLEs: events, mutexes, semaphores, threads,
// processes, files, find handles... One table for the whole process so that
// CloseHandle and the wait functions work on every kind.
#pragma once

#include "wintypes.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform::sys {

struct KObject {
    virtual ~KObject() = default;
    // Waitable objects answer these under WaitLock().
    virtual bool Waitable() const { return false; }
    virtual bool IsSignaled(DWORD threadId) const { return false; }
    // Called under WaitLock() when a wait on this object succeeds (auto-reset
    // events reset, mutexes are taken, semaphores count down).
    virtual void Acquire(DWORD threadId) {}
    // Called when the last handle to the object is closed.
    virtual void OnClose() {}
    // Under WaitLock(), for a signalled object: true when the wait takes a
    // mutex whose owner thread ended without releasing it (WAIT_ABANDONED_0+i).
    // Acquire() is called right after and takes ownership.
    virtual bool IsAbandoned(DWORD threadId) const { return false; }
};

// One lock and condition for every wait: simple and correct; signal changes
// call NotifyWaiters() (with or without the lock held).
std::mutex& WaitLock();
void NotifyWaiters();
std::condition_variable& WaitCondition();

// Handle table. Handles are small multiples of 4 above 0x100; NULL,
// INVALID_HANDLE_VALUE and the pseudo handles (-1, -2) are never issued.
HANDLE InsertObject(std::shared_ptr<KObject> object);
std::shared_ptr<KObject> LookupObject(HANDLE handle);
template <class T>
std::shared_ptr<T> LookupAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(LookupObject(handle));
}
// Removes the handle; the object is destroyed when no handle or wait holds it.
bool RemoveObject(HANDLE handle);
// A second handle to the same object (DuplicateHandle).
HANDLE DuplicateObject(HANDLE handle);

// The calling thread's id as GetCurrentThreadId reports it.
DWORD CurrentThreadId();

// ---- thread ends (abandoned mutexes) ------------------------------------------
// Arms a guard in the calling thread: when it ends, ThreadEnded(its id) turns
// true and waiters are woken. Threads made by CreateThread are armed already;
// a mutex calls this when a thread takes ownership. Cheap after the first call.
void WatchThreadExit();
// True once an armed thread has ended (ids are never reused).
bool ThreadEnded(DWORD threadId);
// True for the calling thread and for threads the layer knows that have not
// ended (made by CreateThread and friends, or that used a kernel object).
bool ThreadRunning(DWORD threadId);
// Records the end early: a thread made by CreateThread calls it when its body
// has returned, before its handle is signalled, so whoever sees the handle
// signalled also sees the thread's mutexes abandoned (as on Windows).
void MarkThreadEnded(DWORD threadId);

// ---- message queue hooks (MsgWaitForMultipleObjects) ---------------------------
// The message queue lives above this module. It installs a probe that answers
// whether the calling thread's queue holds a message of the QS_* kinds in
// qsMask, and calls WakeWaiters() after every post (without holding the
// queue's own lock), so a MsgWait in progress re-checks at once.
using QueueProbe = bool (*)(DWORD qsMask);
void SetQueueProbe(QueueProbe probe);
QueueProbe GetQueueProbe();
void WakeWaiters();
// Monotonic count bumped by WakeWaiters() (read under WaitLock() by waiters).
unsigned long QueueWakeCount();
// Called by MsgWaitForMultipleObjects between wait slices (every 10 ms or less)
// on the waiting thread, without WaitLock() held; the hook pumps the window
// system on the UI thread and must return at once on other threads.
using PumpHook = void (*)();
void SetPumpHook(PumpHook hook);
PumpHook GetPumpHook();

} // namespace platform::sys
