// Threads, waits, events, semaphores, critical sections, interlocked
// operations, thread-local storage, processes, environment and the
// unhandled-exception filter, with Windows' names, values and conventions.
//
// Every kernel object (thread, process, event, semaphore, mutex, file...) is a
// HANDLE in one process-wide table; CloseHandle and the wait functions work on
// all of them. Objects never cross the process boundary except processes
// themselves (and named mutexes, see the files module).
#pragma once

#include "wintypes.h"
#include "winerror.h"

// std::function alone: <functional> drags in far more than this header needs.
#if __has_include(<bits/std_function.h>)
#include <bits/std_function.h>
#else
#include <functional>
#endif
#include <vector>

// ---- wait results and limits ----------------------------------------------------
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_ABANDONED_0 0x00000080L
#define WAIT_IO_COMPLETION 0x000000C0L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
#define MAXIMUM_WAIT_OBJECTS 64
#define STATUS_WAIT_0 ((DWORD)0x00000000L)
#define STATUS_ABANDONED_WAIT_0 ((DWORD)0x00000080L)
#define STATUS_TIMEOUT ((DWORD)0x00000102L)
#define STATUS_PENDING ((DWORD)0x00000103L)
#define STILL_ACTIVE STATUS_PENDING

#ifndef ERROR_TOO_MANY_POSTS
#define ERROR_TOO_MANY_POSTS 298L
#endif
#ifndef ERROR_NOT_OWNER
#define ERROR_NOT_OWNER 288L
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif
#ifndef ERROR_BAD_FORMAT
#define ERROR_BAD_FORMAT 11L
#endif
#ifndef ERROR_NO_ASSOCIATION
#define ERROR_NO_ASSOCIATION 1155L
#endif
#ifndef ERROR_ELEVATION_REQUIRED
#define ERROR_ELEVATION_REQUIRED 740L
#endif

// ---- access rights (accepted, not enforced) ---------------------------------------
#ifndef SYNCHRONIZE
#define DELETE 0x00010000L
#define READ_CONTROL 0x00020000L
#define WRITE_DAC 0x00040000L
#define WRITE_OWNER 0x00080000L
#define SYNCHRONIZE 0x00100000L
#define STANDARD_RIGHTS_REQUIRED 0x000F0000L
#define STANDARD_RIGHTS_ALL 0x001F0000L
#endif
#define EVENT_MODIFY_STATE 0x0002
#define EVENT_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x3)
#define SEMAPHORE_MODIFY_STATE 0x0002
#define SEMAPHORE_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x3)
#ifndef MUTEX_ALL_ACCESS
#define MUTEX_MODIFY_STATE 0x0001
#define MUTEX_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | MUTEX_MODIFY_STATE)
#endif
#define THREAD_TERMINATE 0x0001
#define THREAD_SUSPEND_RESUME 0x0002
#define THREAD_GET_CONTEXT 0x0008
#define THREAD_SET_CONTEXT 0x0010
#define THREAD_QUERY_INFORMATION 0x0040
#define THREAD_SET_INFORMATION 0x0020
#define THREAD_QUERY_LIMITED_INFORMATION 0x0800
#define THREAD_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0xFFFF)
#define PROCESS_TERMINATE 0x0001
#define PROCESS_CREATE_THREAD 0x0002
#define PROCESS_VM_OPERATION 0x0008
#define PROCESS_VM_READ 0x0010
#define PROCESS_VM_WRITE 0x0020
#define PROCESS_DUP_HANDLE 0x0040
#define PROCESS_CREATE_PROCESS 0x0080
#define PROCESS_SET_INFORMATION 0x0200
#define PROCESS_QUERY_INFORMATION 0x0400
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000
#define PROCESS_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0xFFFF)
#define DUPLICATE_CLOSE_SOURCE 0x00000001
#define DUPLICATE_SAME_ACCESS 0x00000002

// ---- threads ------------------------------------------------------------------------
#define CREATE_SUSPENDED 0x00000004
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF
#define TLS_OUT_OF_INDEXES ((DWORD)0xFFFFFFFF)
#define TLS_MINIMUM_AVAILABLE 64

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId);
// The CRT's forms. _beginthread's handle closes itself when the thread ends,
// as on Windows, so it must not be waited on after that.
uintptr_t _beginthreadex(void* security, unsigned stack_size, unsigned(__stdcall* start_address)(void*),
                         void* arglist, unsigned initflag, unsigned* thrdaddr);
uintptr_t _beginthread(void(__cdecl* start_address)(void*), unsigned stack_size, void* arglist);
[[noreturn]] void _endthread();
[[noreturn]] void _endthreadex(unsigned retval);
// Ends the calling thread by unwinding it (destructors run).
[[noreturn]] void ExitThread(DWORD dwExitCode);
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
// Resumes a thread created suspended; suspending a running thread is refused
// ((DWORD)-1, ERROR_NOT_SUPPORTED): stopping a thread at an arbitrary point is unsafe.
DWORD ResumeThread(HANDLE hThread);
DWORD SuspendThread(HANDLE hThread);
// Refused (FALSE, ERROR_NOT_SUPPORTED): killing a thread leaves its locks held.
BOOL TerminateThread(HANDLE hThread, DWORD dwExitCode);
// Pseudo handles: (HANDLE)-2 and (HANDLE)-1, valid only in the calling thread.
HANDLE GetCurrentThread();
HANDLE GetCurrentProcess();
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
DWORD GetThreadId(HANDLE hThread);
DWORD GetProcessId(HANDLE hProcess);
// Priorities are recorded and reported back; the OS scheduling is not changed.
BOOL SetThreadPriority(HANDLE hThread, int nPriority);
int GetThreadPriority(HANDLE hThread);
// Names the OS thread (first 15 UTF-8 bytes, as debuggers and `top` show).
HRESULT SetThreadDescription(HANDLE hThread, PCWSTR lpThreadDescription);

DWORD TlsAlloc();
LPVOID TlsGetValue(DWORD dwTlsIndex);
BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue);
BOOL TlsFree(DWORD dwTlsIndex);

void Sleep(DWORD dwMilliseconds);
// Alertable: returns WAIT_IO_COMPLETION as soon as APCs queued to the thread
// have run (all of them), else 0 when the time is up.
DWORD SleepEx(DWORD dwMilliseconds, BOOL bAlertable);
BOOL SwitchToThread();

// ---- asynchronous procedure calls ---------------------------------------------------------
// The procedure runs on the target thread the next time it waits alertably
// (SleepEx, WaitForSingleObjectEx/WaitForMultipleObjectsEx with bAlertable,
// MsgWaitForMultipleObjectsEx with MWMO_ALERTABLE); that wait then returns
// WAIT_IO_COMPLETION, unless an object it waits for is signalled already.
// Fails (0) with ERROR_INVALID_HANDLE for a handle that is not a thread of
// this process and ERROR_GEN_FAILURE for a thread that has ended.
typedef VOID(CALLBACK* PAPCFUNC)(ULONG_PTR Parameter);
DWORD QueueUserAPC(PAPCFUNC pfnAPC, HANDLE hThread, ULONG_PTR dwData);

// ---- waits ------------------------------------------------------------------------------
// Waitable: threads and processes (signalled when they end), events,
// semaphores, mutexes, waitable timers. Others fail with WAIT_FAILED and
// ERROR_INVALID_HANDLE. The ...Ex forms and MWMO_ALERTABLE run queued APCs.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL bAlertable);
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);
DWORD WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                               DWORD dwMilliseconds, BOOL bAlertable);
// Also returns WAIT_OBJECT_0 + nCount when the calling thread's message queue
// holds a message of the QS_* kinds in dwWakeMask (whether or not it was seen
// before, as with MWMO_INPUTAVAILABLE). While waiting on the UI thread the
// window system keeps being serviced, so posted messages keep arriving.
// With fWaitAll, all objects must be signalled and a message must be there.
DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                DWORD dwMilliseconds, DWORD dwWakeMask);
DWORD MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds,
                                  DWORD dwWakeMask, DWORD dwFlags);

// ---- events and semaphores ----------------------------------------------------------
// Named events and semaphores are shared inside this process only ("Global\"
// and "Local\" prefixes are ignored); a name held by another kind of object
// fails with ERROR_INVALID_HANDLE.
#define CREATE_EVENT_MANUAL_RESET 0x00000001
#define CREATE_EVENT_INITIAL_SET 0x00000002
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                    LPCWSTR lpName);
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                    LPCSTR lpName);
HANDLE CreateEventExW(LPSECURITY_ATTRIBUTES lpEventAttributes, LPCWSTR lpName, DWORD dwFlags,
                      DWORD dwDesiredAccess);
HANDLE OpenEventW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);
// Releases the threads waiting right now (one for an auto-reset event), then
// leaves the event non-signalled.
BOOL PulseEvent(HANDLE hEvent);

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount,
                        LONG lMaximumCount, LPCWSTR lpName);
HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount,
                        LONG lMaximumCount, LPCSTR lpName);
HANDLE OpenSemaphoreW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount);

// ---- waitable timers ----------------------------------------------------------------
// A timer is signalled at its due time (and again every lPeriod ms when
// periodic): a manual-reset timer stays signalled until it is set again, a
// synchronization timer releases one wait. pDueTime in 100 ns units: negative
// is relative to now, positive an absolute UTC FILETIME (one in the past fires
// at once). Setting an active timer restarts it, non-signalled. A completion
// routine is queued as an APC, with the UTC time it fired, to the thread that
// set the timer (which must then wait alertably); the timer stops when that
// thread has ended. CancelWaitableTimer stops the timer and withdraws APCs not
// yet run, and leaves the signalled state as it is. Timers run on real time
// (a thread of their own), not on the tests' clock. Names are process-local,
// as for events. fResume cannot wake the machine: the call succeeds and the
// last error says ERROR_NOT_SUPPORTED.
#define CREATE_WAITABLE_TIMER_MANUAL_RESET 0x00000001
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#define TIMER_QUERY_STATE 0x0001
#define TIMER_MODIFY_STATE 0x0002
#define TIMER_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | TIMER_QUERY_STATE | TIMER_MODIFY_STATE)
typedef VOID(CALLBACK* PTIMERAPCROUTINE)(LPVOID lpArgToCompletionRoutine, DWORD dwTimerLowValue,
                                         DWORD dwTimerHighValue);
HANDLE CreateWaitableTimerW(LPSECURITY_ATTRIBUTES lpTimerAttributes, BOOL bManualReset, LPCWSTR lpTimerName);
HANDLE CreateWaitableTimerA(LPSECURITY_ATTRIBUTES lpTimerAttributes, BOOL bManualReset, LPCSTR lpTimerName);
HANDLE CreateWaitableTimerExW(LPSECURITY_ATTRIBUTES lpTimerAttributes, LPCWSTR lpTimerName, DWORD dwFlags,
                              DWORD dwDesiredAccess);
HANDLE OpenWaitableTimerW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpTimerName);
BOOL SetWaitableTimer(HANDLE hTimer, const LARGE_INTEGER* lpDueTime, LONG lPeriod,
                      PTIMERAPCROUTINE pfnCompletionRoutine, LPVOID lpArgToCompletionRoutine, BOOL fResume);
BOOL CancelWaitableTimer(HANDLE hTimer);
#define CreateWaitableTimer CreateWaitableTimerW
#define CreateWaitableTimerEx CreateWaitableTimerExW
#define OpenWaitableTimer OpenWaitableTimerW

// Mutexes live with the named kernel objects (they may span processes); the
// declarations are repeated here so sync code needs one header.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName);
BOOL ReleaseMutex(HANDLE hMutex);

// Pseudo handles close successfully; an unknown handle fails with ERROR_INVALID_HANDLE.
BOOL CloseHandle(HANDLE hObject);
// Within this process only (both process handles must denote it).
BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwOptions);

#define CreateEvent CreateEventW
#define CreateEventEx CreateEventExW
#define OpenEvent OpenEventW
#define CreateSemaphore CreateSemaphoreW
#define OpenSemaphore OpenSemaphoreW

// ---- critical sections and slim reader/writer locks ----------------------------------
// Recursive. DebugInfo holds the lock we allocate; a zero-filled section is
// initialised on first use. OwningThread and RecursionCount are kept up to date.
typedef struct _RTL_CRITICAL_SECTION {
    void* DebugInfo;
    LONG LockCount;
    LONG RecursionCount;
    HANDLE OwningThread;
    HANDLE LockSemaphore;
    ULONG_PTR SpinCount;
} RTL_CRITICAL_SECTION, CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount);
BOOL InitializeCriticalSectionEx(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount, DWORD Flags);
DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount);
void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);

// Not recursive, as on Windows. Needs no cleanup.
typedef struct _RTL_SRWLOCK {
    PVOID Ptr;
} RTL_SRWLOCK, SRWLOCK, *PSRWLOCK;
#define SRWLOCK_INIT {0}
void InitializeSRWLock(PSRWLOCK SRWLock);
void AcquireSRWLockExclusive(PSRWLOCK SRWLock);
void AcquireSRWLockShared(PSRWLOCK SRWLock);
void ReleaseSRWLockExclusive(PSRWLOCK SRWLock);
void ReleaseSRWLockShared(PSRWLOCK SRWLock);
BOOLEAN TryAcquireSRWLockExclusive(PSRWLOCK SRWLock);
BOOLEAN TryAcquireSRWLockShared(PSRWLOCK SRWLock);

// ---- interlocked operations (sequentially consistent; LONG is 32-bit) ----------------
// Overloads for unsigned and 64-bit variables accept what MSVC's C++ overloads accept.
#define PLATFORM_INTERLOCKED_FAMILY(T)                                                             \
    inline T InterlockedIncrement(T volatile* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); } \
    inline T InterlockedDecrement(T volatile* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); } \
    inline T InterlockedExchange(T volatile* p, T v) { return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST); } \
    inline T InterlockedExchangeAdd(T volatile* p, T v) { return __atomic_fetch_add(p, v, __ATOMIC_SEQ_CST); } \
    inline T InterlockedAdd(T volatile* p, T v) { return __atomic_add_fetch(p, v, __ATOMIC_SEQ_CST); } \
    inline T InterlockedAnd(T volatile* p, T v) { return __atomic_fetch_and(p, v, __ATOMIC_SEQ_CST); } \
    inline T InterlockedOr(T volatile* p, T v) { return __atomic_fetch_or(p, v, __ATOMIC_SEQ_CST); } \
    inline T InterlockedXor(T volatile* p, T v) { return __atomic_fetch_xor(p, v, __ATOMIC_SEQ_CST); } \
    inline T InterlockedCompareExchange(T volatile* p, T exchange, T comparand)                     \
    {                                                                                               \
        __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST); \
        return comparand;                                                                           \
    }
PLATFORM_INTERLOCKED_FAMILY(int)
PLATFORM_INTERLOCKED_FAMILY(unsigned)
PLATFORM_INTERLOCKED_FAMILY(long)
PLATFORM_INTERLOCKED_FAMILY(unsigned long)
PLATFORM_INTERLOCKED_FAMILY(long long)
PLATFORM_INTERLOCKED_FAMILY(unsigned long long)
#undef PLATFORM_INTERLOCKED_FAMILY

// The 64 forms take any 64-bit integer (LONGLONG, __int64, ...).
#define PLATFORM_INTERLOCKED_64(name, base)                                                    \
    template <class T>                                                                         \
        requires(sizeof(T) == 8)                                                               \
    inline T name(T volatile* p) { return base(p); }
#define PLATFORM_INTERLOCKED_64V(name, base)                                                   \
    template <class T, class V>                                                                \
        requires(sizeof(T) == 8)                                                               \
    inline T name(T volatile* p, V v) { return base(p, T(v)); }
PLATFORM_INTERLOCKED_64(InterlockedIncrement64, InterlockedIncrement)
PLATFORM_INTERLOCKED_64(InterlockedDecrement64, InterlockedDecrement)
PLATFORM_INTERLOCKED_64V(InterlockedExchange64, InterlockedExchange)
PLATFORM_INTERLOCKED_64V(InterlockedExchangeAdd64, InterlockedExchangeAdd)
PLATFORM_INTERLOCKED_64V(InterlockedAdd64, InterlockedAdd)
PLATFORM_INTERLOCKED_64V(InterlockedAnd64, InterlockedAnd)
PLATFORM_INTERLOCKED_64V(InterlockedOr64, InterlockedOr)
PLATFORM_INTERLOCKED_64V(InterlockedXor64, InterlockedXor)
#undef PLATFORM_INTERLOCKED_64
#undef PLATFORM_INTERLOCKED_64V
template <class T, class V, class W>
    requires(sizeof(T) == 8)
inline T InterlockedCompareExchange64(T volatile* p, V exchange, W comparand)
{ return InterlockedCompareExchange(p, T(exchange), T(comparand)); }
inline PVOID InterlockedExchangePointer(PVOID volatile* p, PVOID v)
{ return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST); }
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* p, PVOID exchange, PVOID comparand)
{
    __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
#define MemoryBarrier() __atomic_thread_fence(__ATOMIC_SEQ_CST)
#define YieldProcessor() ((void)0)

// ---- processes -------------------------------------------------------------------------
#define DEBUG_PROCESS 0x00000001
#define DEBUG_ONLY_THIS_PROCESS 0x00000002
#define DETACHED_PROCESS 0x00000008
#define CREATE_NEW_CONSOLE 0x00000010
#define NORMAL_PRIORITY_CLASS 0x00000020
#define IDLE_PRIORITY_CLASS 0x00000040
#define HIGH_PRIORITY_CLASS 0x00000080
#define REALTIME_PRIORITY_CLASS 0x00000100
#define CREATE_NEW_PROCESS_GROUP 0x00000200
#define CREATE_UNICODE_ENVIRONMENT 0x00000400
#define BELOW_NORMAL_PRIORITY_CLASS 0x00004000
#define ABOVE_NORMAL_PRIORITY_CLASS 0x00008000
#define CREATE_BREAKAWAY_FROM_JOB 0x01000000
#define CREATE_DEFAULT_ERROR_MODE 0x04000000
#define CREATE_NO_WINDOW 0x08000000

#define STARTF_USESHOWWINDOW 0x00000001
#define STARTF_USESIZE 0x00000002
#define STARTF_USEPOSITION 0x00000004
#define STARTF_USECOUNTCHARS 0x00000008
#define STARTF_USEFILLATTRIBUTE 0x00000010
#define STARTF_RUNFULLSCREEN 0x00000020
#define STARTF_FORCEONFEEDBACK 0x00000040
#define STARTF_FORCEOFFFEEDBACK 0x00000080
#define STARTF_USESTDHANDLES 0x00000100

typedef struct _STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFOW, *LPSTARTUPINFOW;
typedef STARTUPINFOW STARTUPINFO;
typedef LPSTARTUPINFOW LPSTARTUPINFO;

typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// The program is lpApplicationName, else the first argument of lpCommandLine;
// arguments are split with CommandLineToArgvW's rules and passed to the child
// as they are (no shell). Paths go through platform::sys::NativePath ('\' is a
// separator, case-insensitive fallback); a program without a folder is looked up in the program's folder, the current
// folder and PATH; a trailing ".exe" that does not exist is dropped.
// lpEnvironment is a double-NUL block (wide with CREATE_UNICODE_ENVIRONMENT,
// else UTF-8). Console/window/priority flags are accepted and ignored;
// CREATE_SUSPENDED is ignored (the child runs at once). With
// STARTF_USESTDHANDLES, file handles of this layer become the child's standard
// streams; otherwise they are this process's. bInheritHandles is not needed:
// descriptors opened without close-on-exec are inherited anyway. hThread
// stands for the child's main thread and is signalled with the process;
// dwThreadId is the child's pid.
// A missing program fails with ERROR_FILE_NOT_FOUND (a missing folder in its
// path with ERROR_PATH_NOT_FOUND, a bad lpCurrentDirectory with ERROR_DIRECTORY).
BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine,
                    LPSECURITY_ATTRIBUTES lpProcessAttributes, LPSECURITY_ATTRIBUTES lpThreadAttributes,
                    BOOL bInheritHandles, DWORD dwCreationFlags, LPVOID lpEnvironment,
                    LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation);
#define CreateProcess CreateProcessW
// Exit code of a child: its exit status, STILL_ACTIVE while it runs, the code
// given to TerminateProcess, or for a crash the matching exception code
// (0xC0000005 for SIGSEGV/SIGBUS, 0xC000001D SIGILL, 0xC0000094 SIGFPE, 3 for
// SIGABRT as Windows' abort()); other signals give 1. Processes opened with
// OpenProcess that are not our children report 0 once they end.
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
// SIGKILL. Only processes reached through our handles (children or OpenProcess).
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);
// A handle to wait for or end any process of this user (the current process
// included); ERROR_INVALID_PARAMETER when no such process exists.
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
// 33 on success, else ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND / 0, as Windows.
UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow);
void GetStartupInfoW(LPSTARTUPINFOW lpStartupInfo);
#define GetStartupInfo GetStartupInfoW
[[noreturn]] void ExitProcess(UINT uExitCode);

// Windows' rules: blanks separate arguments, "..." groups, 2n backslashes
// before a quote give n and the quote toggles quoting, 2n+1 give n and a
// literal quote, "" inside quotes is a literal quote (quoting goes on); the
// first argument ends at the first blank or closing quote, without escapes.
// An empty line gives the program's path. Free the result with LocalFree.
LPWSTR* CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs);
// This process's arguments (from /proc/self/cmdline) quoted Windows-style.
LPWSTR GetCommandLineW();
LPSTR GetCommandLineA();
#define GetCommandLine GetCommandLineW

// Environment names are matched exactly first, then ignoring case (Windows'
// names are case-insensitive). Size conventions as Windows'.
DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize);
DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
BOOL SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue);
BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue);
// %NAME% is replaced when NAME is set and left as is otherwise. Returns the
// characters needed including the NUL (even when nSize is too small).
DWORD ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize);
DWORD ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize);
#define GetEnvironmentVariable GetEnvironmentVariableW
#define SetEnvironmentVariable SetEnvironmentVariableW
#define ExpandEnvironmentStrings ExpandEnvironmentStringsW

// ---- unhandled exceptions (fatal signals) ------------------------------------------------
#define EXCEPTION_MAXIMUM_PARAMETERS 15
#define EXCEPTION_NONCONTINUABLE 0x1
#define EXCEPTION_EXECUTE_HANDLER 1
#define EXCEPTION_CONTINUE_SEARCH 0
#define EXCEPTION_CONTINUE_EXECUTION (-1)

#define EXCEPTION_ACCESS_VIOLATION ((DWORD)0xC0000005L)
#define EXCEPTION_IN_PAGE_ERROR ((DWORD)0xC0000006L)
#define EXCEPTION_DATATYPE_MISALIGNMENT ((DWORD)0x80000002L)
#define EXCEPTION_BREAKPOINT ((DWORD)0x80000003L)
#define EXCEPTION_SINGLE_STEP ((DWORD)0x80000004L)
#define EXCEPTION_ILLEGAL_INSTRUCTION ((DWORD)0xC000001DL)
#define EXCEPTION_PRIV_INSTRUCTION ((DWORD)0xC0000096L)
#define EXCEPTION_FLT_DENORMAL_OPERAND ((DWORD)0xC000008DL)
#define EXCEPTION_FLT_DIVIDE_BY_ZERO ((DWORD)0xC000008EL)
#define EXCEPTION_FLT_INEXACT_RESULT ((DWORD)0xC000008FL)
#define EXCEPTION_FLT_INVALID_OPERATION ((DWORD)0xC0000090L)
#define EXCEPTION_FLT_OVERFLOW ((DWORD)0xC0000091L)
#define EXCEPTION_FLT_STACK_CHECK ((DWORD)0xC0000092L)
#define EXCEPTION_FLT_UNDERFLOW ((DWORD)0xC0000093L)
#define EXCEPTION_INT_DIVIDE_BY_ZERO ((DWORD)0xC0000094L)
#define EXCEPTION_INT_OVERFLOW ((DWORD)0xC0000095L)
#define EXCEPTION_STACK_OVERFLOW ((DWORD)0xC00000FDL)
#define EXCEPTION_NONCONTINUABLE_EXCEPTION ((DWORD)0xC0000025L)
// SIGABRT (abort(), failed assertions, std::terminate) has no Windows exception; ours.
#define EXCEPTION_SIGNAL_ABORT ((DWORD)0xE0000006L)

typedef struct _EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    struct _EXCEPTION_RECORD* ExceptionRecord;
    PVOID ExceptionAddress;
    DWORD NumberParameters;
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
} EXCEPTION_RECORD, *PEXCEPTION_RECORD;

// The general registers at the fault, with x64 names (on other CPUs Rip, Rsp
// and Rbp hold the pc, stack and frame pointers; the rest stay 0).
#define CONTEXT_CONTROL 0x00100001L
#define CONTEXT_INTEGER 0x00100002L
#define CONTEXT_FULL (CONTEXT_CONTROL | CONTEXT_INTEGER)
typedef struct _CONTEXT {
    DWORD ContextFlags;
    DWORD EFlags;
    DWORD64 Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi;
    DWORD64 R8, R9, R10, R11, R12, R13, R14, R15;
    DWORD64 Rip;
} CONTEXT, *PCONTEXT;

typedef struct _EXCEPTION_POINTERS {
    PEXCEPTION_RECORD ExceptionRecord;
    PCONTEXT ContextRecord;
} EXCEPTION_POINTERS, *PEXCEPTION_POINTERS, *LPEXCEPTION_POINTERS;

typedef LONG(WINAPI* PTOP_LEVEL_EXCEPTION_FILTER)(EXCEPTION_POINTERS* ExceptionInfo);
typedef PTOP_LEVEL_EXCEPTION_FILTER LPTOP_LEVEL_EXCEPTION_FILTER;

// Installs the filter over SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT. The
// filter runs in the faulting thread on an alternate stack, so it must only
// use async-signal-safe calls (WriteCrashDump is one). Afterwards the process
// ends: EXCEPTION_EXECUTE_HANDLER exits with the exception code as status,
// anything else lets the signal's default action run (a core or a signal exit).
// NULL restores the default handling. Returns the previous filter.
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER lpTopLevelExceptionFilter);

namespace platform::sys {

// Starts a thread running `body`; its return value is the exit code. The
// handle is waitable and signalled when the thread ends; close it with
// CloseHandle. A suspended thread starts with ResumeThread.
HANDLE StartThread(std::function<DWORD()> body, bool suspended, DWORD* threadId,
                   size_t stackSize = 0);

// Names a thread as debuggers show it (first 15 UTF-8 bytes). threadId
// (DWORD)-1 is the calling thread; other ids must be threads of this layer.
void SetThreadName(DWORD threadId, const char* name);

// Process ids whose program file name (or the name the process gives itself)
// equals fileName, ignoring case and a trailing ".exe". Includes this process.
std::vector<DWORD> FindProcessesByName(const wchar_t* fileName);

// Whether CreateProcess would find a runnable program for the application name:
// a path (tried also without ".exe"), or a bare name in the program's folder, the
// current folder or PATH.
bool CanStartProgram(const wchar_t* applicationName);

// Writes a crash report to `path` with open/write only (safe in a signal
// handler): a header (program, pid, signal, code, fault address, time as a
// number), the registers, a backtrace and the memory map. True on success.
bool WriteCrashDump(const char* path, const EXCEPTION_POINTERS* exceptionInfo);

} // namespace platform::sys
