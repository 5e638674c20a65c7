// The wait functions, CloseHandle and DuplicateHandle. Every wait sleeps on
// the one condition of kobject.h and re-checks all its objects on each wake.
#include "sync_internal.h"
#include "winconst.h"

#include <chrono>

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

DWORD WaitImpl(DWORD nCount, const HANDLE* handles, bool waitAll, DWORD ms, bool msgWait, DWORD wakeMask)
{
    if (nCount > MAXIMUM_WAIT_OBJECTS || (nCount && !handles) || (nCount == 0 && !msgWait)) {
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
    auto self = waits.insert(waits.end(), &record);
    struct Unlist {
        std::list<WaitRecord*>& list;
        std::list<WaitRecord*>::iterator it;
        ~Unlist() { list.erase(it); }  // runs while the lock is still held
    } unlist{waits, self};

    for (;;) {
        if (record.done)
            return record.result;
        DWORD r = TryComplete(objs, waitAll, tid);
        if (r != kNone)
            return r;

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
    return WaitImpl(1, &hHandle, false, dwMilliseconds, false, 0);
}

DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL)
{
    return WaitImpl(1, &hHandle, false, dwMilliseconds, false, 0);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds)
{
    return WaitImpl(nCount, lpHandles, bWaitAll != FALSE, dwMilliseconds, false, 0);
}

DWORD WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds, BOOL)
{
    return WaitImpl(nCount, lpHandles, bWaitAll != FALSE, dwMilliseconds, false, 0);
}

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask)
{
    return WaitImpl(nCount, pHandles, fWaitAll != FALSE, dwMilliseconds, true, dwWakeMask);
}

DWORD MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds, DWORD dwWakeMask,
                                  DWORD dwFlags)
{
    return WaitImpl(nCount, pHandles, (dwFlags & MWMO_WAITALL) != 0, dwMilliseconds, true, dwWakeMask);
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
