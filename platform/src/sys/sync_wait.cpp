// The wait functions, CloseHandle and DuplicateHandle. Every wait sleeps on
// the one condition of kobject.h and re-checks all its objects on each wake.
#include "sync_internal.h"
#include "winconst.h"

#include <chrono>
#include <deque>

namespace platform::sys {

std::list<WaitRecord*>& ActiveWaits()
{
    static std::list<WaitRecord*> waits;
    return waits;
}

std::shared_ptr<KObject> ResolveHandle(HANDLE handle)
{
    if (handle == CurrentThreadPseudoHandle())
        return CurrentThreadObject();
    if (handle == CurrentProcessPseudoHandle())
        return CurrentProcessObject();
    return LookupObject(handle);
}

namespace sync_wait_impl {

using Clock = std::chrono::steady_clock;
constexpr DWORD kNone = 0xFFFFFFFE;

// Under WaitLock: completes the wait when its objects allow, taking them.
DWORD TryComplete(const std::vector<std::shared_ptr<KObject>>& objs, bool waitAll, DWORD tid)
{
    const DWORD n = DWORD(objs.size());
    if (!waitAll) {
        for (DWORD i = 0; i < n; ++i) {
            if (objs[i]->IsSignaled(tid)) {
                bool abandoned = objs[i]->IsAbandoned(tid);
                objs[i]->Acquire(tid);
                return (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
            }
        }
        return kNone;
    }
    if (n == 0)
        return kNone;
    for (DWORD i = 0; i < n; ++i)
        if (!objs[i]->IsSignaled(tid))
            return kNone;
    DWORD result = WAIT_OBJECT_0;
    for (DWORD i = 0; i < n; ++i) {
        if (result == WAIT_OBJECT_0 && objs[i]->IsAbandoned(tid))
            result = WAIT_ABANDONED_0 + i;
        objs[i]->Acquire(tid);
    }
    return result;
}

// The wait proper, under WaitLock. An alertable wait that finds APCs queued
// to the calling thread (`self`) hands them out in `apcs` and returns
// WAIT_IO_COMPLETION; the caller runs them once the lock is released.
DWORD WaitLocked(std::vector<std::shared_ptr<KObject>>& objs, bool waitAll, DWORD ms, bool msgWait, DWORD wakeMask,
                 ThreadObject* self, std::deque<ApcEntry>& apcs);

DWORD WaitImpl(DWORD nCount, const HANDLE* handles, bool waitAll, DWORD ms, bool msgWait, DWORD wakeMask,
               bool alertable)
{
    if (nCount > MAXIMUM_WAIT_OBJECTS || (nCount && !handles) || (nCount == 0 && !msgWait && !alertable)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<KObject>> objs(nCount);
    for (DWORD i = 0; i < nCount; ++i) {
        objs[i] = ResolveHandle(handles[i]);
        if (!objs[i] || !objs[i]->Waitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
    }
    if (waitAll) {
        // Windows refuses the same object twice in a wait-all.
        for (DWORD i = 0; i < nCount; ++i)
            for (DWORD j = i + 1; j < nCount; ++j)
                if (objs[i] == objs[j]) {
                    SetLastError(ERROR_INVALID_PARAMETER);
                    return WAIT_FAILED;
                }
    }

    std::shared_ptr<ThreadObject> self = alertable ? CurrentThreadObject() : nullptr;
    std::deque<ApcEntry> apcs;
    DWORD r = WaitLocked(objs, waitAll, ms, msgWait, wakeMask, self.get(), apcs);
    if (r == WAIT_IO_COMPLETION) {
        // Everything queued runs, also what the procedures themselves queue.
        while (!apcs.empty()) {
            for (ApcEntry& apc : apcs)
                apc.run();
            apcs.clear();
            std::lock_guard<std::mutex> lock(WaitLock());
            apcs.swap(self->apcs);
        }
    }
    return r;
}

DWORD WaitLocked(std::vector<std::shared_ptr<KObject>>& objs, bool waitAll, DWORD ms, bool msgWait, DWORD wakeMask,
                 ThreadObject* self, std::deque<ApcEntry>& apcs)
{
    const DWORD nCount = DWORD(objs.size());
    const DWORD tid = CurrentThreadId();
    const bool infinite = ms == INFINITE;
    const Clock::time_point deadline = infinite ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(ms);
    QueueProbe probe = msgWait ? GetQueueProbe() : nullptr;
    PumpHook pump = msgWait ? GetPumpHook() : nullptr;
    const bool sliced = msgWait && (probe || pump);

    WaitRecord record;
    record.objects = &objs;
    record.waitAll = waitAll;
    record.threadId = tid;

    std::unique_lock<std::mutex> lock(WaitLock());
    auto& waits = ActiveWaits();
    auto listed = waits.insert(waits.end(), &record);
    struct Unlist {
        std::list<WaitRecord*>& list;
        std::list<WaitRecord*>::iterator it;
        ~Unlist() { list.erase(it); }  // runs while the lock is still held
    } unlist{waits, listed};

    for (;;) {
        if (record.done)
            return record.result;
        DWORD r = TryComplete(objs, waitAll, tid);
        if (r != kNone)
            return r;
        if (self && !self->apcs.empty()) {
            apcs.swap(self->apcs);
            return WAIT_IO_COMPLETION;
        }

        unsigned long wakes = QueueWakeCount();
        if (probe) {
            // The probe takes the queue's lock: never call it under ours.
            lock.unlock();
            bool hasMessage = probe(wakeMask);
            lock.lock();
            if (record.done)
                return record.result;
            if (hasMessage) {
                if (!waitAll)
                    return WAIT_OBJECT_0 + nCount;
                r = TryComplete(objs, true, tid);
                if (r != kNone)
                    return r;
            }
        }

        Clock::time_point now = Clock::now();
        if (now >= deadline)
            return WAIT_TIMEOUT;
        Clock::time_point until = deadline;
        if (sliced)
            until = std::min(deadline, now + std::chrono::milliseconds(10));
        if (!probe || QueueWakeCount() == wakes) {
            if (until == Clock::time_point::max())
                WaitCondition().wait(lock);
            else
                WaitCondition().wait_until(lock, until);
        }
        if (pump) {
            lock.unlock();
            pump();
            lock.lock();
        }
    }
}

} // namespace sync_wait_impl
using namespace sync_wait_impl;

} // namespace platform::sys

using namespace platform::sys;

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    return WaitImpl(1, &hHandle, false, dwMilliseconds, false, 0, false);
}

DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL bAlertable)
{
    return WaitImpl(1, &hHandle, false, dwMilliseconds, false, 0, bAlertable != FALSE);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds)
{
    return WaitImpl(nCount, lpHandles, bWaitAll != FALSE, dwMilliseconds, false, 0, false);
}

DWORD WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds,
                               BOOL bAlertable)
{
    return WaitImpl(nCount, lpHandles, bWaitAll != FALSE, dwMilliseconds, false, 0, bAlertable != FALSE);
}

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask)
{
    return WaitImpl(nCount, pHandles, fWaitAll != FALSE, dwMilliseconds, true, dwWakeMask, false);
}

DWORD MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds, DWORD dwWakeMask,
                                  DWORD dwFlags)
{
    return WaitImpl(nCount, pHandles, (dwFlags & MWMO_WAITALL) != 0, dwMilliseconds, true, dwWakeMask,
                    (dwFlags & MWMO_ALERTABLE) != 0);
}

DWORD SleepEx(DWORD dwMilliseconds, BOOL bAlertable)
{
    if (!bAlertable) {
        Sleep(dwMilliseconds);
        return 0;
    }
    DWORD r = WaitImpl(0, nullptr, false, dwMilliseconds, false, 0, true);
    return r == WAIT_IO_COMPLETION ? r : 0;
}

BOOL CloseHandle(HANDLE hObject)
{
    if (hObject == CurrentThreadPseudoHandle() || hObject == CurrentProcessPseudoHandle())
        return TRUE;
    if (!RemoveObject(hObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD, BOOL, DWORD dwOptions)
{
    auto isSelf = [](HANDLE h) {
        if (h == CurrentProcessPseudoHandle())
            return true;
        auto p = LookupAs<ProcessObject>(h);
        return p && p->self;
    };
    if (!isSelf(hSourceProcessHandle) || (lpTargetHandle && !isSelf(hTargetProcessHandle))) {
        SetLastError(hSourceProcessHandle && hTargetProcessHandle ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto obj = ResolveHandle(hSourceHandle);
    if (!obj) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (lpTargetHandle) {
        // A pseudo handle duplicates into a real handle to the same thread/process.
        *lpTargetHandle = InsertObject(obj);
    }
    if (dwOptions & DUPLICATE_CLOSE_SOURCE)
        CloseHandle(hSourceHandle);
    return TRUE;
}
