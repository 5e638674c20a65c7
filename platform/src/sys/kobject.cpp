// The process-wide handle table and the one wait lock.
#include "kobject.h"

#include <atomic>
#include <unordered_map>

namespace platform::sys {

namespace {
// Guards g_table and g_next. It isn't recursive, so nothing that calls back into the table may run
// while it is held.
std::mutex g_tableLock;
std::unordered_map<uintptr_t, std::shared_ptr<KObject>> g_table;
// Handles run 0x104, 0x108, 0x10C and so on. A removed value isn't handed out again, so a stale
// handle finds nothing instead of a newer object.
uintptr_t g_next = 0x104;
std::mutex g_waitLock;
std::condition_variable g_waitCond;
} // namespace

std::mutex& WaitLock() { return g_waitLock; }
std::condition_variable& WaitCondition() { return g_waitCond; }

void NotifyWaiters()
{
    // One condition serves waits on different objects, so waking a single thread could pick one
    // whose object has not changed.
    g_waitCond.notify_all();
}

HANDLE InsertObject(std::shared_ptr<KObject> object)
{
    if (!object)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_tableLock);
    uintptr_t h = g_next;
    g_next += 4;
    g_table.emplace(h, std::move(object));
    return reinterpret_cast<HANDLE>(h);
}

std::shared_ptr<KObject> LookupObject(HANDLE handle)
{
    std::lock_guard<std::mutex> lock(g_tableLock);
    auto it = g_table.find(reinterpret_cast<uintptr_t>(handle));
    // The returned shared_ptr keeps the object alive even if another thread removes the handle
    // right after the lock is dropped.
    return it == g_table.end() ? nullptr : it->second;
}

bool RemoveObject(HANDLE handle)
{
    // Declared outside the locked scope so that, if this is the last reference, the destructor
    // also runs without g_tableLock.
    std::shared_ptr<KObject> obj;
    {
        std::lock_guard<std::mutex> lock(g_tableLock);
        auto it = g_table.find(reinterpret_cast<uintptr_t>(handle));
        if (it == g_table.end())
            return false;
        obj = std::move(it->second);
        g_table.erase(it);
    }
    // The last handle: let the object know (outside the table lock).
    if (obj.use_count() == 1)
        obj->OnClose();
    return true;
}

HANDLE DuplicateObject(HANDLE handle)
{
    auto obj = LookupObject(handle);
    return obj ? InsertObject(obj) : nullptr;
}

DWORD CurrentThreadId()
{
    static std::atomic<DWORD> next{1};
    // Numbered from 1 in order of first call, which leaves 0 free to mean "no owner" in KMutex and
    // "not armed" in ThreadExitGuard.
    static thread_local DWORD id = next++;
    return id;
}

} // namespace platform::sys

DWORD GetCurrentThreadId()
{
    return platform::sys::CurrentThreadId();
}

// ---- thread ends ------------------------------------------------------------
#include <unordered_set>

namespace platform::sys {

namespace {
std::mutex g_endedLock;
std::unordered_set<DWORD> g_ended;

struct ThreadExitGuard {
    DWORD id = 0;
    ~ThreadExitGuard()
    {
        if (!id)
            return;
        {
            std::lock_guard<std::mutex> lock(g_endedLock);
            g_ended.insert(id);
        }
        // Waiters on a mutex this thread held must see it abandoned.
        { std::lock_guard<std::mutex> lock(g_waitLock); }
        // Passing through g_waitLock first means a waiter that checked before the insert is
        // already asleep and gets this wake-up.
        g_waitCond.notify_all();
    }
};

std::atomic<QueueProbe> g_probe{nullptr};
std::atomic<PumpHook> g_pump{nullptr};
std::atomic<unsigned long> g_queueWakes{0};
} // namespace

void WatchThreadExit()
{
    static thread_local ThreadExitGuard guard;
    if (!guard.id)
        guard.id = CurrentThreadId();
}

// When the thread is also armed, its guard inserts the same id again later; the set ignores the
// duplicate.
void MarkThreadEnded(DWORD threadId)
{
    {
        std::lock_guard<std::mutex> lock(g_endedLock);
        g_ended.insert(threadId);
    }
    { std::lock_guard<std::mutex> lock(g_waitLock); }
    g_waitCond.notify_all();
}

bool ThreadEnded(DWORD threadId)
{
    // Can be called with WaitLock() held, because the writers release g_endedLock before they take
    // g_waitLock.
    std::lock_guard<std::mutex> lock(g_endedLock);
    return g_ended.count(threadId) != 0;
}

// The probe and the hook are null until installed, so callers must test what the getters return.
void SetQueueProbe(QueueProbe probe) { g_probe = probe; }
QueueProbe GetQueueProbe() { return g_probe.load(); }
void SetPumpHook(PumpHook hook) { g_pump = hook; }
PumpHook GetPumpHook() { return g_pump.load(); }
unsigned long QueueWakeCount() { return g_queueWakes.load(); }

void WakeWaiters()
{
    // Bump first, then pass through the lock: a waiter between its check and
    // its sleep either sees the new count or gets the notification.
    ++g_queueWakes;
    { std::lock_guard<std::mutex> lock(g_waitLock); }
    g_waitCond.notify_all();
}

} // namespace platform::sys
