// Threads: creation (suspended or not), exit codes, waits on thread handles,
// priorities (recorded), names, thread-local storage, Sleep.
#include "sync_internal.h"
#include "wincodepage.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform::sys {

namespace thread_core_impl {

// Live threads by id, so SetThreadName can reach them by id.
std::mutex g_threadsLock;
std::unordered_map<DWORD, std::weak_ptr<ThreadObject>> g_threads;

void Register(const std::shared_ptr<ThreadObject>& t)
{
    std::lock_guard<std::mutex> lock(g_threadsLock);
    g_threads[t->id] = t;
}

void Unregister(DWORD id)
{
    std::lock_guard<std::mutex> lock(g_threadsLock);
    g_threads.erase(id);
}

thread_local std::shared_ptr<ThreadObject> t_self;

// Marks an adopted thread's object finished when the thread ends.
struct AdoptedGuard {
    std::shared_ptr<ThreadObject> obj;
    ~AdoptedGuard()
    {
        if (!obj)
            return;
        Unregister(obj->id);
        MarkThreadEnded(obj->id);
        {
            std::lock_guard<std::mutex> lock(WaitLock());
            obj->finished = true;
            if (obj->exitCode == STILL_ACTIVE)
                obj->exitCode = 0;
        }
        NotifyWaiters();
    }
};
thread_local AdoptedGuard t_adopted;

// The end of a thread made by StartThread: normal return or ExitThread's unwinding.
struct FinishGuard {
    std::shared_ptr<ThreadObject> obj;
    ~FinishGuard()
    {
        ReleaseCrashAltStack();
        Unregister(obj->id);
        MarkThreadEnded(obj->id);
        HANDLE autoClose;
        {
            std::lock_guard<std::mutex> lock(WaitLock());
            obj->finished = true;
            if (obj->exitCode == STILL_ACTIVE)
                obj->exitCode = 0;
            obj->body = nullptr;
            autoClose = obj->autoClose;
        }
        NotifyWaiters();
        if (autoClose)
            RemoveObject(autoClose);
        t_self.reset();
    }
};

void* Trampoline(void* arg)
{
    std::shared_ptr<ThreadObject> obj = std::move(*static_cast<std::shared_ptr<ThreadObject>*>(arg));
    delete static_cast<std::shared_ptr<ThreadObject>*>(arg);
    t_self = obj;
    WatchThreadExit();
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        obj->id = CurrentThreadId();
        obj->pthread = pthread_self();
        obj->idReady = true;
    }
    Register(obj);
    NotifyWaiters();
    {
        std::unique_lock<std::mutex> lock(WaitLock());
        WaitCondition().wait(lock, [&] { return obj->suspendCount == 0; });
        obj->started = true;
    }
    EnsureCrashAltStack();
    FinishGuard finish{obj};
    DWORD code = obj->body();
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        obj->exitCode = code;
    }
    return nullptr;
}

std::shared_ptr<ThreadObject> ResolveThread(HANDLE h)
{
    if (h == CurrentThreadPseudoHandle())
        return CurrentThreadObject();
    return LookupAs<ThreadObject>(h);
}

// The first 15 bytes of a UTF-8 name, not cutting a character in two.
std::string ShortName(const char* name)
{
    std::string s = name ? name : "";
    if (s.size() > 15) {
        size_t n = 15;
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
            --n;
        s.resize(n);
    }
    return s;
}

} // namespace thread_core_impl
using namespace thread_core_impl;

std::shared_ptr<ThreadObject> CurrentThreadObject()
{
    if (t_self)
        return t_self;
    auto obj = std::make_shared<ThreadObject>();
    obj->id = CurrentThreadId();
    obj->pthread = pthread_self();
    obj->idReady = true;
    obj->started = true;
    t_self = obj;
    t_adopted.obj = obj;
    WatchThreadExit();
    Register(obj);
    return obj;
}

HANDLE StartThread(std::function<DWORD()> body, bool suspended, DWORD* threadId, size_t stackSize)
{
    if (!body) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto obj = std::make_shared<ThreadObject>();
    obj->body = std::move(body);
    obj->suspendCount = suspended ? 1 : 0;
    obj->ours = true;

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stackSize) {
        // Windows rounds small requests up; Qt and the C library need room too.
        size_t page = size_t(sysconf(_SC_PAGESIZE));
        size_t size = std::max<size_t>(stackSize, 256 * 1024);
        size = (size + page - 1) / page * page;
        pthread_attr_setstacksize(&attr, size);
    }
    auto* arg = new std::shared_ptr<ThreadObject>(obj);
    pthread_t tid;
    int rc = pthread_create(&tid, &attr, Trampoline, arg);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete arg;
        SetLastError(rc == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    {
        // The id is the one the thread reports for itself, so wait for it.
        std::unique_lock<std::mutex> lock(WaitLock());
        WaitCondition().wait(lock, [&] { return obj->idReady; });
    }
    if (threadId)
        *threadId = obj->id;
    return InsertObject(obj);
}

bool ThreadRunning(DWORD threadId)
{
    if (threadId == CurrentThreadId())
        return true;
    std::lock_guard<std::mutex> lock(g_threadsLock);
    auto it = g_threads.find(threadId);
    return it != g_threads.end() && !it->second.expired();
}

void SetThreadName(DWORD threadId, const char* name)
{
    std::string s = ShortName(name);
    if (threadId == DWORD(-1) || threadId == CurrentThreadId()) {
        pthread_setname_np(pthread_self(), s.c_str());
        return;
    }
    // Under the registry lock the thread cannot finish (it unregisters first).
    std::lock_guard<std::mutex> lock(g_threadsLock);
    auto it = g_threads.find(threadId);
    if (it == g_threads.end())
        return;
    if (auto t = it->second.lock())
        pthread_setname_np(t->pthread, s.c_str());
}

} // namespace platform::sys

using namespace platform::sys;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId)
{
    if (!lpStartAddress) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return StartThread([lpStartAddress, lpParameter] { return lpStartAddress(lpParameter); },
                       (dwCreationFlags & CREATE_SUSPENDED) != 0, lpThreadId, dwStackSize);
}

uintptr_t _beginthreadex(void*, unsigned stack_size, unsigned(__stdcall* start_address)(void*), void* arglist,
                         unsigned initflag, unsigned* thrdaddr)
{
    if (!start_address) {
        errno = EINVAL;
        return 0;
    }
    DWORD id = 0;
    HANDLE h = StartThread([start_address, arglist] { return DWORD(start_address(arglist)); },
                           (initflag & CREATE_SUSPENDED) != 0, &id, stack_size);
    if (thrdaddr)
        *thrdaddr = id;
    return reinterpret_cast<uintptr_t>(h);
}

uintptr_t _beginthread(void(__cdecl* start_address)(void*), unsigned stack_size, void* arglist)
{
    if (!start_address) {
        errno = EINVAL;
        return uintptr_t(-1);
    }
    HANDLE h = StartThread([start_address, arglist] { start_address(arglist); return DWORD(0); }, true, nullptr,
                           stack_size);
    if (!h)
        return uintptr_t(-1);
    auto obj = LookupAs<ThreadObject>(h);
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        obj->autoClose = h;
    }
    ResumeThread(h);
    return reinterpret_cast<uintptr_t>(h);
}

void ExitThread(DWORD dwExitCode)
{
    auto self = CurrentThreadObject();
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        self->exitCode = dwExitCode;
    }
    // Unwinds the thread (destructors run); the guards then mark it finished.
    pthread_exit(nullptr);
}

void _endthread() { ExitThread(0); }
void _endthreadex(unsigned retval) { ExitThread(retval); }

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    auto t = ResolveThread(hThread);
    auto childMain = t ? nullptr : LookupAs<ProcessThreadObject>(hThread);
    if (!t && !childMain) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!lpExitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(WaitLock());
    if (childMain)
        *lpExitCode = childMain->process->finished ? childMain->process->exitCode : STILL_ACTIVE;
    else
        *lpExitCode = t->finished ? t->exitCode : STILL_ACTIVE;
    return TRUE;
}

DWORD ResumeThread(HANDLE hThread)
{
    auto t = ResolveThread(hThread);
    if (!t && LookupAs<ProcessThreadObject>(hThread))
        return 0;  // a child's main thread: children always start running
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return DWORD(-1);
    }
    DWORD previous;
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        previous = DWORD(t->suspendCount);
        if (t->suspendCount > 0)
            --t->suspendCount;
    }
    NotifyWaiters();
    return previous;
}

DWORD SuspendThread(HANDLE hThread)
{
    auto t = ResolveThread(hThread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return DWORD(-1);
    }
    std::lock_guard<std::mutex> lock(WaitLock());
    // A thread that has not run yet can stay parked; a running one cannot be
    // stopped at an arbitrary point safely.
    if (!t->started && !t->finished) {
        return DWORD(t->suspendCount++);
    }
    SetLastError(ERROR_NOT_SUPPORTED);
    return DWORD(-1);
}

BOOL TerminateThread(HANDLE hThread, DWORD)
{
    if (!ResolveThread(hThread)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

HANDLE GetCurrentThread() { return CurrentThreadPseudoHandle(); }
HANDLE GetCurrentProcess() { return CurrentProcessPseudoHandle(); }
DWORD GetCurrentProcessId() { return DWORD(getpid()); }

DWORD GetThreadId(HANDLE hThread)
{
    if (auto t = ResolveThread(hThread))
        return t->id;
    if (auto pt = LookupAs<ProcessThreadObject>(hThread))
        return DWORD(pt->process->pid);
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}

BOOL SetThreadPriority(HANDLE hThread, int nPriority)
{
    auto t = ResolveThread(hThread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    switch (nPriority) {
    case THREAD_PRIORITY_IDLE: case THREAD_PRIORITY_LOWEST: case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL: case THREAD_PRIORITY_ABOVE_NORMAL: case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL:
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(WaitLock());
    t->priority = nPriority;
    return TRUE;
}

int GetThreadPriority(HANDLE hThread)
{
    auto t = ResolveThread(hThread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    std::lock_guard<std::mutex> lock(WaitLock());
    return t->priority;
}

HRESULT SetThreadDescription(HANDLE hThread, PCWSTR lpThreadDescription)
{
    auto t = ResolveThread(hThread);
    if (!t)
        return HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE);
    std::string name = platform::text::WideToUtf8(lpThreadDescription ? lpThreadDescription : L"");
    platform::sys::SetThreadName(t->id == CurrentThreadId() ? DWORD(-1) : t->id, name.c_str());
    return S_OK;
}

// ---- thread-local storage ------------------------------------------------------------
namespace thread_core_local {
std::mutex g_tlsLock;
std::bitset<PTHREAD_KEYS_MAX> g_tlsUsed;

bool TlsValid(DWORD index)
{
    if (index >= PTHREAD_KEYS_MAX)
        return false;
    std::lock_guard<std::mutex> lock(g_tlsLock);
    return g_tlsUsed.test(index);
}
} // namespace thread_core_local
using namespace thread_core_local;

DWORD TlsAlloc()
{
    pthread_key_t key;
    if (pthread_key_create(&key, nullptr) != 0 || key >= PTHREAD_KEYS_MAX) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return TLS_OUT_OF_INDEXES;
    }
    std::lock_guard<std::mutex> lock(g_tlsLock);
    g_tlsUsed.set(key);
    return DWORD(key);
}

LPVOID TlsGetValue(DWORD dwTlsIndex)
{
    if (!TlsValid(dwTlsIndex)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Windows clears the last error so a stored NULL can be told from a failure.
    SetLastError(ERROR_SUCCESS);
    return pthread_getspecific(pthread_key_t(dwTlsIndex));
}

BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue)
{
    if (!TlsValid(dwTlsIndex) || pthread_setspecific(pthread_key_t(dwTlsIndex), lpTlsValue) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL TlsFree(DWORD dwTlsIndex)
{
    {
        std::lock_guard<std::mutex> lock(g_tlsLock);
        if (dwTlsIndex >= PTHREAD_KEYS_MAX || !g_tlsUsed.test(dwTlsIndex)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        g_tlsUsed.reset(dwTlsIndex);
    }
    pthread_key_delete(pthread_key_t(dwTlsIndex));
    return TRUE;
}

// ---- sleeping ----------------------------------------------------------------------------
void Sleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        for (;;)
            pause();
    }
    timespec ts{time_t(dwMilliseconds / 1000), long(dwMilliseconds % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

BOOL SwitchToThread()
{
    sched_yield();
    return TRUE;
}
