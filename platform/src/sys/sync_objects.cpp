// Events, semaphores, waitable timers, critical sections and slim reader/writer locks.
#include "sync_internal.h"
#include "wincodepage.h"
#include "wintime.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <mutex>

namespace platform::sys {

namespace sync_objects_impl {

// Named events and semaphores of this process. Names are case-sensitive as on
// Windows; the session prefixes mean nothing here.
std::mutex g_namesLock;
// Weak references let an object die with its last user; an expired entry counts as absent and is
// replaced by the next creation. All types here share this one table, so a name in use by an event
// cannot also name a semaphore.
std::map<std::wstring, std::weak_ptr<KObject>> g_names;

std::wstring ObjectName(LPCWSTR name)
{
    std::wstring s = name;
    // At most one prefix is removed: "Global\Ready" and "Local\Ready" both become "Ready" and so
    // name the same object.
    for (const wchar_t* prefix : {L"Global\\", L"Local\\", L"Session\\"}) {
        size_t n = wcslen(prefix);
        if (s.compare(0, n, prefix) == 0)
            return s.substr(n);
    }
    return s;
}

// Creates or opens a named object of type T. `make` builds a new one.
template <class T, class Make>
HANDLE CreateNamed(LPCWSTR lpName, Make make)
{
    if (!lpName || !*lpName) {
        std::shared_ptr<T> obj = make();
        // Clears any older error, because callers look for ERROR_ALREADY_EXISTS to learn whether
        // the object is new.
        SetLastError(ERROR_SUCCESS);
        return InsertObject(obj);
    }
    std::wstring name = ObjectName(lpName);
    // Held from the search to the insertion, so two threads creating the same name end up with one
    // object.
    std::lock_guard<std::mutex> lock(g_namesLock);
    auto it = g_names.find(name);
    if (it != g_names.end()) {
        if (auto existing = it->second.lock()) {
            if (!std::dynamic_pointer_cast<T>(existing)) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            // The existing object keeps its state: `make` is not called, and the caller's initial
            // values have no effect. The error is set after the handle is made, so that it is what
            // the caller reads.
            HANDLE h = InsertObject(existing);
            SetLastError(ERROR_ALREADY_EXISTS);
            return h;
        }
    }
    std::shared_ptr<T> obj = make();
    obj->name = name;
    g_names[name] = obj;
    SetLastError(ERROR_SUCCESS);
    return InsertObject(obj);
}

template <class T>
HANDLE OpenNamed(LPCWSTR lpName)
{
    if (!lpName || !*lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_namesLock);
    auto it = g_names.find(ObjectName(lpName));
    // A name whose object has died is treated like one that was never registered.
    std::shared_ptr<KObject> existing = it == g_names.end() ? nullptr : it->second.lock();
    if (!existing) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (!std::dynamic_pointer_cast<T>(existing)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return InsertObject(existing);
}

// Looks up an event for the functions below and sets the last error on failure, so they can simply
// return FALSE on null.
std::shared_ptr<EventObject> Event(HANDLE h)
{
    auto e = LookupAs<EventObject>(h);
    if (!e)
        SetLastError(ERROR_INVALID_HANDLE);
    return e;
}

} // namespace sync_objects_impl
using namespace sync_objects_impl;

} // namespace platform::sys

using namespace platform::sys;

// ---- waitable timers ---------------------------------------------------------------------------
HANDLE CreateWaitableTimerW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, LPCWSTR lpTimerName)
{
    return CreateNamed<WaitableTimerObject>(lpTimerName, [&] {
        auto t = std::make_shared<WaitableTimerObject>();
        t->manualReset = bManualReset != FALSE;
        return t;
    });
}

HANDLE CreateWaitableTimerA(LPSECURITY_ATTRIBUTES sa, BOOL bManualReset, LPCSTR lpTimerName)
{
    // Null is passed on as null, since there is no text to convert and it means an unnamed object.
    if (!lpTimerName)
        return CreateWaitableTimerW(sa, bManualReset, nullptr);
    std::wstring name = platform::text::Utf8ToWide(lpTimerName);
    return CreateWaitableTimerW(sa, bManualReset, name.c_str());
}

HANDLE CreateWaitableTimerExW(LPSECURITY_ATTRIBUTES sa, LPCWSTR lpTimerName, DWORD dwFlags, DWORD)
{
    return CreateWaitableTimerW(sa, (dwFlags & CREATE_WAITABLE_TIMER_MANUAL_RESET) != 0, lpTimerName);
}

HANDLE OpenWaitableTimerW(DWORD, BOOL, LPCWSTR lpTimerName)
{
    return OpenNamed<WaitableTimerObject>(lpTimerName);
}

BOOL SetWaitableTimer(HANDLE hTimer, const LARGE_INTEGER* lpDueTime, LONG lPeriod,
                      PTIMERAPCROUTINE pfnCompletionRoutine, LPVOID lpArgToCompletionRoutine, BOOL fResume)
{
    auto t = LookupAs<WaitableTimerObject>(hTimer);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!lpDueTime || lPeriod < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    using Clock = TimerThread::Clock;
    const LONGLONG due = lpDueTime->QuadPart;
    LONGLONG ticks;  // 100 ns from now
    // Negative due times are relative and others absolute, both in 100 ns units. For example,
    // -50000000 becomes 50000000 ticks, then 5000000 microseconds: 5 seconds.
    if (due < 0) {
        ticks = -due;
    } else {
        FILETIME ft;
        GetSystemTimeAsFileTime(&ft);
        const LONGLONG now = LONGLONG((ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
        // An absolute time already past gives 0, so the timer is due at once.
        ticks = due > now ? due - now : 0;
    }
    ArmWaitableTimer(t, Clock::now() + std::chrono::microseconds(ticks / 10), lPeriod, pfnCompletionRoutine,
                     lpArgToCompletionRoutine);
    // The timer is armed all the same and the call succeeds; the error code only tells the caller
    // that waking the machine is not supported.
    if (fResume)
        SetLastError(ERROR_NOT_SUPPORTED);
    return TRUE;
}

BOOL CancelWaitableTimer(HANDLE hTimer)
{
    auto t = LookupAs<WaitableTimerObject>(hTimer);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Takes WaitLock itself, so it must not be called with that lock held.
    DisarmWaitableTimer(t);
    return TRUE;
}

// ---- events --------------------------------------------------------------------------------
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName)
{
    return CreateNamed<EventObject>(lpName, [&] {
        auto e = std::make_shared<EventObject>();
        e->manualReset = bManualReset != FALSE;
        e->signaled = bInitialState != FALSE;
        return e;
    });
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES sa, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName)
{
    if (!lpName)
        return CreateEventW(sa, bManualReset, bInitialState, nullptr);
    std::wstring name = platform::text::Utf8ToWide(lpName);
    return CreateEventW(sa, bManualReset, bInitialState, name.c_str());
}

HANDLE CreateEventExW(LPSECURITY_ATTRIBUTES sa, LPCWSTR lpName, DWORD dwFlags, DWORD)
{
    return CreateEventW(sa, (dwFlags & CREATE_EVENT_MANUAL_RESET) != 0, (dwFlags & CREATE_EVENT_INITIAL_SET) != 0,
                        lpName);
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR lpName)
{
    return OpenNamed<EventObject>(lpName);
}

BOOL SetEvent(HANDLE hEvent)
{
    auto e = Event(hEvent);
    if (!e)
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        // The flag stays up until a reset or, for an auto-reset event, until one wait acquires it.
        e->signaled = true;
    }
    NotifyWaiters();
    return TRUE;
}

BOOL ResetEvent(HANDLE hEvent)
{
    auto e = Event(hEvent);
    if (!e)
        return FALSE;
    // No notification follows, as clearing the flag cannot satisfy a wait.
    std::lock_guard<std::mutex> lock(WaitLock());
    e->signaled = false;
    return TRUE;
}

BOOL PulseEvent(HANDLE hEvent)
{
    auto e = Event(hEvent);
    if (!e)
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        // Complete, here and now, the waits this pulse satisfies; the waiters
        // find their result when they wake.
        e->signaled = true;
        for (WaitRecord* w : ActiveWaits()) {
            // An earlier pulse already gave this wait its result, which must not be overwritten or
            // acquired for twice.
            if (w->done)
                continue;
            const auto& objs = *w->objects;
            bool involved = false;
            for (const auto& o : objs)
                involved = involved || o == e;
            if (!involved)
                continue;
            // The lowest signalled index wins, as in a normal wait. That may be another object in
            // the list, in which case the event stays signalled for the next record.
            if (!w->waitAll) {
                for (size_t i = 0; i < objs.size(); ++i) {
                    if (objs[i]->IsSignaled(w->threadId)) {
                        // Asked before Acquire, which changes the object's state.
                        bool abandoned = objs[i]->IsAbandoned(w->threadId);
                        objs[i]->Acquire(w->threadId);
                        w->result = DWORD((abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i);
                        w->done = true;
                        break;
                    }
                }
            } else {
                bool all = true;
                for (const auto& o : objs)
                    all = all && o->IsSignaled(w->threadId);
                // Nothing is acquired unless the whole set is ready, so a wait that is only partly
                // satisfied takes nothing from the others.
                if (all) {
                    w->result = WAIT_OBJECT_0;
                    for (size_t i = 0; i < objs.size(); ++i) {
                        // The first abandoned object decides the result; later ones are acquired
                        // without changing it.
                        if (w->result == WAIT_OBJECT_0 && objs[i]->IsAbandoned(w->threadId))
                            w->result = DWORD(WAIT_ABANDONED_0 + i);
                        objs[i]->Acquire(w->threadId);
                    }
                    w->done = true;
                }
            }
            if (!e->signaled)
                break;  // an auto-reset event releases one waiter
        }
        // The event ends non-signalled even when nobody was waiting, so a pulse is not kept for
        // later waits.
        e->signaled = false;
    }
    NotifyWaiters();
    return TRUE;
}

// ---- semaphores ------------------------------------------------------------------------------
HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount, LPCWSTR lpName)
{
    if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateNamed<SemaphoreObject>(lpName, [&] {
        auto s = std::make_shared<SemaphoreObject>();
        s->count = lInitialCount;
        s->maximum = lMaximumCount;
        return s;
    });
}

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES sa, LONG lInitialCount, LONG lMaximumCount, LPCSTR lpName)
{
    if (!lpName)
        return CreateSemaphoreW(sa, lInitialCount, lMaximumCount, nullptr);
    std::wstring name = platform::text::Utf8ToWide(lpName);
    return CreateSemaphoreW(sa, lInitialCount, lMaximumCount, name.c_str());
}

HANDLE OpenSemaphoreW(DWORD, BOOL, LPCWSTR lpName)
{
    return OpenNamed<SemaphoreObject>(lpName);
}

BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount)
{
    auto s = LookupAs<SemaphoreObject>(hSemaphore);
    if (!s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (lReleaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        // Written as a subtraction so that a large release count cannot overflow. With a count of
        // 3 and a maximum of 5, releasing 3 is refused and the count stays 3.
        if (lReleaseCount > s->maximum - s->count) {
            SetLastError(ERROR_TOO_MANY_POSTS);
            return FALSE;
        }
        if (lpPreviousCount)
            *lpPreviousCount = s->count;
        s->count += lReleaseCount;
    }
    NotifyWaiters();
    return TRUE;
}

// ---- critical sections ----------------------------------------------------------------------------
namespace sync_objects_local {

std::recursive_mutex* SectionLock(LPCRITICAL_SECTION cs)
{
    // A zero-filled section (never initialised) gets its lock on first use.
    auto* slot = reinterpret_cast<std::recursive_mutex**>(&cs->DebugInfo);
    std::recursive_mutex* m = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    if (m)
        return m;
    auto* fresh = new std::recursive_mutex;
    std::recursive_mutex* expected = nullptr;
    // Several threads may arrive here at once, but one exchange succeeds. The others find the
    // winner's mutex in `expected`, delete their own and use that one.
    if (__atomic_compare_exchange_n(slot, &expected, fresh, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        return fresh;
    delete fresh;
    return expected;
}

// Call it with the section's mutex held. Only the first entry records the thread; nested entries
// just raise the count, and LeaveCriticalSection counts it down again.
void Owned(LPCRITICAL_SECTION cs)
{
    if (++cs->RecursionCount == 1)
        cs->OwningThread = reinterpret_cast<HANDLE>(uintptr_t(CurrentThreadId()));
}

} // namespace sync_objects_local
using namespace sync_objects_local;

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    InitializeCriticalSectionEx(lpCriticalSection, 0, 0);
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount)
{
    return InitializeCriticalSectionEx(lpCriticalSection, dwSpinCount, 0);
}

BOOL InitializeCriticalSectionEx(LPCRITICAL_SECTION cs, DWORD dwSpinCount, DWORD)
{
    // The mutex lives on the heap behind DebugInfo and is freed by DeleteCriticalSection.
    cs->DebugInfo = new std::recursive_mutex;
    cs->LockCount = -1;
    cs->RecursionCount = 0;
    cs->OwningThread = nullptr;
    cs->LockSemaphore = nullptr;
    cs->SpinCount = dwSpinCount;
    return TRUE;
}

// The value is stored and handed back, but entering a section does not consult it.
DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION cs, DWORD dwSpinCount)
{
    DWORD old = DWORD(cs->SpinCount);
    cs->SpinCount = dwSpinCount;
    return old;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs)
{
    // Lock first: the owner fields may be changed only by the thread that holds the mutex.
    SectionLock(cs)->lock();
    Owned(cs);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs)
{
    if (!SectionLock(cs)->try_lock())
        return FALSE;
    Owned(cs);
    return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs)
{
    std::recursive_mutex* m = SectionLock(cs);
    // Leaving a section the thread does not own is a bug in the caller;
    // ignoring it beats corrupting the lock.
    if (cs->RecursionCount <= 0 || cs->OwningThread != reinterpret_cast<HANDLE>(uintptr_t(CurrentThreadId())))
        return;
    // Cleared before the unlock, because another thread may enter and record itself as soon as the
    // mutex is free.
    if (--cs->RecursionCount == 0)
        cs->OwningThread = nullptr;
    m->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs)
{
    // No thread may hold or wait for the section at this point.
    delete static_cast<std::recursive_mutex*>(cs->DebugInfo);
    cs->DebugInfo = nullptr;
    cs->RecursionCount = 0;
    cs->OwningThread = nullptr;
}

// ---- slim reader/writer locks -------------------------------------------------------------------
// The low 32 bits of Ptr are a futex word: 0 free, -1 exclusive, n > 0 readers.
// The high 32 bits count sleeping threads, so an uncontended release makes no syscall.
namespace sync_objects_local {

// Laid over the pointer-sized Ptr field, so an all-zero lock is free and has no sleepers.
struct SrwWords {
    int state;
    int sleepers;
};
// Two 32-bit words fill Ptr exactly only where pointers are 64 bits wide.
static_assert(sizeof(SrwWords) == sizeof(PVOID));

SrwWords* Words(PSRWLOCK l) { return reinterpret_cast<SrwWords*>(&l->Ptr); }

// The kernel sleeps only while *addr still equals `value`, and the call may also return early, so
// callers loop and check the state again.
void FutexWait(int* addr, int value)
{
    syscall(SYS_futex, addr, FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void FutexWakeAll(int* addr)
{
    syscall(SYS_futex, addr, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

void SrwSleep(SrwWords* w, int seen)
{
    // Announce first, then check the state again. A releasing thread does the opposite, changing
    // the state and then reading sleepers, so at least one side notices the other. Checking before
    // announcing could miss the wake-up and sleep on a free lock.
    __atomic_add_fetch(&w->sleepers, 1, __ATOMIC_SEQ_CST);
    if (__atomic_load_n(&w->state, __ATOMIC_SEQ_CST) == seen)
        FutexWait(&w->state, seen);
    __atomic_sub_fetch(&w->sleepers, 1, __ATOMIC_SEQ_CST);
}

void SrwWake(SrwWords* w)
{
    if (__atomic_load_n(&w->sleepers, __ATOMIC_SEQ_CST) > 0)
        FutexWakeAll(&w->state);
}

} // namespace sync_objects_local
using namespace sync_objects_local;

void InitializeSRWLock(PSRWLOCK SRWLock) { SRWLock->Ptr = nullptr; }

BOOLEAN TryAcquireSRWLockExclusive(PSRWLOCK SRWLock)
{
    // Succeeds only from 0, so a thread that already holds the lock in either mode fails here too.
    int expected = 0;
    return __atomic_compare_exchange_n(&Words(SRWLock)->state, &expected, -1, false, __ATOMIC_ACQUIRE,
                                       __ATOMIC_RELAXED);
}

BOOLEAN TryAcquireSRWLockShared(PSRWLOCK SRWLock)
{
    SrwWords* w = Words(SRWLock);
    int s = __atomic_load_n(&w->state, __ATOMIC_RELAXED);
    while (s >= 0) {
        // A failed exchange reloads s, and the loop ends as soon as s shows an exclusive owner.
        // The weak form may fail without cause, which only costs another round.
        if (__atomic_compare_exchange_n(&w->state, &s, s + 1, true, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED))
            return TRUE;
    }
    return FALSE;
}

void AcquireSRWLockExclusive(PSRWLOCK SRWLock)
{
    SrwWords* w = Words(SRWLock);
    for (;;) {
        int expected = 0;
        if (__atomic_compare_exchange_n(&w->state, &expected, -1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED))
            return;
        // The failed exchange left the state it saw in `expected`, -1 or a reader count, and that
        // is the value to sleep on.
        SrwSleep(w, expected);
    }
}

void AcquireSRWLockShared(PSRWLOCK SRWLock)
{
    SrwWords* w = Words(SRWLock);
    for (;;) {
        int s = __atomic_load_n(&w->state, __ATOMIC_RELAXED);
        // Readers join whenever no writer holds the lock, even if writers are asleep waiting for
        // it.
        if (s >= 0) {
            if (__atomic_compare_exchange_n(&w->state, &s, s + 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED))
                return;
            // Another thread changed the state in between, so try again without sleeping.
            continue;
        }
        // Reached only with an exclusive owner, so readers sleep only on -1.
        SrwSleep(w, s);
    }
}

void ReleaseSRWLockExclusive(PSRWLOCK SRWLock)
{
    SrwWords* w = Words(SRWLock);
    __atomic_store_n(&w->state, 0, __ATOMIC_SEQ_CST);  // ordered before reading sleepers
    // Both readers and writers may be asleep here; all are woken and compete again.
    SrwWake(w);
}

void ReleaseSRWLockShared(PSRWLOCK SRWLock)
{
    SrwWords* w = Words(SRWLock);
    // Only the last reader wakes anyone: going from 2 to 1 still shuts out writers, while 1 to 0
    // frees the lock.
    if (__atomic_sub_fetch(&w->state, 1, __ATOMIC_SEQ_CST) == 0)
        SrwWake(w);
}
