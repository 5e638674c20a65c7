// Worker threads, the program's lock, thread names and a growable buffer.
#pragma once

#include "wintypes.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

// A loop that drains posted messages by window and range also gets a pending WM_QUIT (it comes
// whatever the filter): this puts it back for the main loop and answers true, so the drain
// stops instead of losing the quit.
bool KeepPendingQuit(const MSG& msg);

// Names a thread as debuggers and `top` show it (first 15 UTF-8 bytes).
// threadId (DWORD)-1 is the calling thread.
void SetThreadName(DWORD threadId, const char* name);
void SetThreadName(const char* name);  // the calling thread

class Runnable {
public:
    virtual ~Runnable() = default;
    virtual void Run() = 0;
};

// A worker thread running Run(). Threads cannot be killed safely, so Terminate
// asks: it sets the stop flag (IsStopRequested) and calls OnStopRequested, where
// a derived class wakes a Run that waits (releases its semaphore...). The
// destructor asks the same and waits for the thread to end, so a Run must end
// when asked.
class CThread : public Runnable {
public:
    CThread() = default;
    ~CThread() override;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Starts the thread unless it runs already (then TRUE, nothing else);
    // suspended: it starts on Resume.
    BOOL Start(bool suspended = false);
    BOOL Resume();
    // Asks the thread to stop; `exitCode` is kept as its exit code. FALSE when it does not run.
    BOOL Terminate(DWORD exitCode = 0);
    // Waits for the thread to end (INFINITE or milliseconds). TRUE when it ended.
    BOOL Join(DWORD milliseconds = 0xFFFFFFFF);

    bool IsRunning() const { return m_running.load(); }
    bool IsStopRequested() const { return m_stop.load(); }
    DWORD GetThreadId() const { return m_threadId; }
    HANDLE GetThreadHandle() const { return m_thread; }
    DWORD GetExitCode() const { return m_exitCode; }
    // A name given to the thread when it starts (see SetThreadName).
    void SetName(const char* name) { m_name = name ? name : ""; }

protected:
    virtual void OnStopRequested() {}

private:
    std::mutex m_startLock;
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    DWORD m_exitCode = 0;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    std::string m_name;
};

// The program's lock. Every entry point is exclusive (the program takes it
// through the "read" side where it needs mutual exclusion) and recursive for the
// owning thread.
class LockSingle {
public:
    LockSingle() = default;
    LockSingle(const LockSingle&) = delete;
    LockSingle& operator=(const LockSingle&) = delete;

    void WaitRead() { Lock(); }
    void EndRead() { Unlock(); }
    void WaitWrite() { Lock(); }
    void EndWrite() { Unlock(); }
    void Lock();
    void Unlock();
    bool TryLock();
    // The id of the thread holding the lock; 0 when free.
    DWORD GetOwnThread() const { return m_owner.load(); }

private:
    std::recursive_mutex m_mutex;
    std::atomic<DWORD> m_owner{0};
    int m_depth = 0;
};

// Holds a LockSingle for a scope.
class CLockSingleGuard {
public:
    explicit CLockSingleGuard(LockSingle& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CLockSingleGuard() { m_lock.Unlock(); }
    CLockSingleGuard(const CLockSingleGuard&) = delete;
    CLockSingleGuard& operator=(const CLockSingleGuard&) = delete;

private:
    LockSingle& m_lock;
};

// A byte buffer that grows as data is appended.
class CBuf {
public:
    explicit CBuf(size_t initialCapacity = 1024) { m_data.reserve(initialCapacity); }
    void Append(const void* data, size_t length);
    void Write(const void* data, size_t length) { Append(data, length); }
    void AppendZero() { m_data.push_back('\0'); }
    void Clear() { m_data.clear(); }
    char* GetData() { return m_data.data(); }
    const char* GetData() const { return m_data.data(); }
    const char* c_str() const { return m_data.c_str(); }  // terminated after the bytes
    size_t GetLength() const { return m_data.size(); }
    size_t GetSize() const { return m_data.size(); }
    void Resize(size_t length) { m_data.resize(length); }

private:
    std::string m_data;
};
