// Worker threads for MFC code: AfxBeginThread over the layer's thread start.
#include "mfc_internal.h"

#include "winthread.h"

namespace {

// Runs on the new thread and is the last user of t there: Delete may free the object, so the exit
// code is kept in a local and nothing touches t afterwards.
DWORD RunWorker(CWinThread* t)
{
    platform::mfc::GetThreadState()->pCurrentThread = t;
    // Without a thread procedure the thread ends at once with exit code 0.
    DWORD code = t->m_pfnThreadProc ? DWORD(t->m_pfnThreadProc(t->m_pThreadParams)) : 0;
    platform::mfc::GetThreadState()->pCurrentThread = nullptr;
    t->Delete();
    return code;
}

} // namespace

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread()
{
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES)
{
    // A thread object is used for one start: once it holds a handle, a further call fails.
    if (m_hThread)
        return FALSE;
    DWORD id = 0;
    // Always start suspended: the object must know its handle before the thread can delete it.
    HANDLE h = platform::sys::StartThread([this] { return RunWorker(this); }, true, &id, nStackSize);
    if (!h)
        return FALSE;
    m_hThread = h;
    m_nThreadID = id;
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(h);
    return TRUE;
}

DWORD CWinThread::ResumeThread()
{
    return ::ResumeThread(m_hThread);
}

DWORD CWinThread::SuspendThread()
{
    return ::SuspendThread(m_hThread);
}

int CWinThread::GetThreadPriority()
{
    return ::GetThreadPriority(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int nPriority)
{
    return ::SetThreadPriority(m_hThread, nPriority);
}

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (!pfnThreadProc)
        return nullptr;
    auto* t = new CWinThread(pfnThreadProc, pParam);
    // The extra CREATE_SUSPENDED keeps the worker from running, and from deleting t, until its
    // priority is set.
    if (!t->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        t->Delete();
        return nullptr;
    }
    t->SetThreadPriority(nPriority);
    // Tests the caller's own flags. Once resumed, the worker may finish and delete t at any
    // moment, so the returned pointer can already be stale.
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        t->ResumeThread();
    return t;
}

void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    if (CWinThread* t = AfxGetThread()) {
        // ExitThread does not return into RunWorker, so RunWorker's cleanup steps are repeated
        // here.
        platform::mfc::GetThreadState()->pCurrentThread = nullptr;
        if (bDelete)
            t->Delete();
    }
    ::ExitThread(nExitCode);
}
