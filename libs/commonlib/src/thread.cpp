// Worker threads, the program's lock, thread names, the growable buffer.
#include "commonlib/Thread.h"

#include "cl_internal.h"
#include "winuser.h"

bool KeepPendingQuit(const MSG& msg)
{
    if (msg.message != WM_QUIT)
        return false;
    ::PostQuitMessage(int(msg.wParam));
    return true;
}

void SetThreadName(DWORD threadId, const char* name)
{
    if (name)
        platform::sys::SetThreadName(threadId, name);
}

void SetThreadName(const char* name) { SetThreadName(DWORD(-1), name); }

CThread::~CThread()
{
    if (m_thread) {
        Terminate(m_exitCode);
        ResumeThread(m_thread);  // a thread still suspended must run to end
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
}

BOOL CThread::Start(bool suspended)
{
    std::lock_guard<std::mutex> guard(m_startLock);
    if (m_running)
        return TRUE;
    if (m_thread) {  // an earlier run has ended
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    m_stop = false;
    m_running = true;
    m_thread = platform::sys::StartThread(
        [this]() -> DWORD {
            if (!m_name.empty())
                ::SetThreadName(DWORD(-1), m_name.c_str());
            Run();
            m_running = false;
            return m_exitCode;
        },
        suspended, &m_threadId);
    if (!m_thread) {
        m_running = false;
        return FALSE;
    }
    return TRUE;
}

BOOL CThread::Resume() { return m_thread && ResumeThread(m_thread) != DWORD(-1) ? TRUE : FALSE; }

BOOL CThread::Terminate(DWORD exitCode)
{
    if (!m_running)
        return FALSE;
    m_exitCode = exitCode;
    m_stop = true;
    OnStopRequested();
    return TRUE;
}

BOOL CThread::Join(DWORD milliseconds)
{
    if (!m_thread)
        return TRUE;
    return WaitForSingleObject(m_thread, milliseconds) == WAIT_OBJECT_0 ? TRUE : FALSE;
}

void LockSingle::Lock()
{
    m_mutex.lock();
    if (m_depth++ == 0)
        m_owner = GetCurrentThreadId();
}

void LockSingle::Unlock()
{
    if (--m_depth == 0)
        m_owner = 0;
    m_mutex.unlock();
}

bool LockSingle::TryLock()
{
    if (!m_mutex.try_lock())
        return false;
    if (m_depth++ == 0)
        m_owner = GetCurrentThreadId();
    return true;
}

void CBuf::Append(const void* data, size_t length)
{
    if (data && length)
        m_data.append(static_cast<const char*>(data), length);
}
