// MFC's CSyncObject family, CSingleLock and CMultiLock.
#include "afxmt.h"

// Wraps the Win32 kernel objects and critical sections in MFC's lock classes. Constructors of the
// handle-based classes create the object and store it in m_hObject, which the base class waits on
// and finally closes, while CCriticalSection goes its own way and leaves that handle null.
// CSingleLock and CMultiLock do not own the objects they are given; they remember what they
// acquired and release just that when they are destroyed, so the objects must outlive them.
IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CSemaphore, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)

CSyncObject::CSyncObject(LPCTSTR) : m_hObject(nullptr) {}

CSyncObject::~CSyncObject()
{
    if (m_hObject) {
        ::CloseHandle(m_hObject);
        m_hObject = nullptr;
    }
}

BOOL CSyncObject::Lock(DWORD dwTimeout)
{
    DWORD r = ::WaitForSingleObject(m_hObject, dwTimeout);
    // An abandoned mutex still passes to the waiting thread, so it counts as acquired and has to
    // be unlocked.
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

// ---- CSemaphore ---------------------------------------------------------------------
CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCTSTR pstrName, LPSECURITY_ATTRIBUTES lpsa)
    : CSyncObject(pstrName)
{
    m_hObject = ::CreateSemaphoreW(lpsa, lInitialCount, lMaxCount, pstrName);
}

BOOL CSemaphore::Unlock() { return Unlock(1, nullptr); }

BOOL CSemaphore::Unlock(LONG lCount, LPLONG lprevCount)
{
    return ::ReleaseSemaphore(m_hObject, lCount, lprevCount);
}

// ---- CMutex ----------------------------------------------------------------------------
CMutex::CMutex(BOOL bInitiallyOwn, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsa) : CSyncObject(lpszName)
{
    m_hObject = ::CreateMutexW(lpsa, bInitiallyOwn, lpszName);
}

BOOL CMutex::Unlock() { return ::ReleaseMutex(m_hObject); }

// ---- CEvent ------------------------------------------------------------------------------
CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsa)
    : CSyncObject(lpszName)
{
    // For an event, bInitiallyOwn is the initial signalled state. CreateEventW takes it after the
    // manual-reset flag, the reverse of this constructor.
    m_hObject = ::CreateEventW(lpsa, bManualReset, bInitiallyOwn, lpszName);
}

// The leading :: is needed in these three, since the member name would otherwise hide the Win32
// function.
BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }
BOOL CEvent::PulseEvent() { return ::PulseEvent(m_hObject); }
BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }
// An event has no owner to release, but success lets the lock classes clear their acquired flag.
BOOL CEvent::Unlock() { return TRUE; }

// ---- CCriticalSection ------------------------------------------------------------------------
CCriticalSection::CCriticalSection() : CSyncObject(nullptr)
{
    ::InitializeCriticalSection(&m_sect);
}

CCriticalSection::~CCriticalSection()
{
    ::DeleteCriticalSection(&m_sect);
}

BOOL CCriticalSection::Lock()
{
    ::EnterCriticalSection(&m_sect);
    return TRUE;
}

// The timeout is ignored: the call blocks until the section is entered.
BOOL CCriticalSection::Lock(DWORD)
{
    return Lock();
}

BOOL CCriticalSection::Unlock()
{
    ::LeaveCriticalSection(&m_sect);
    return TRUE;
}

// ---- CSingleLock --------------------------------------------------------------------------------
CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject), m_hObject(pObject ? pObject->m_hObject : nullptr), m_bAcquired(FALSE)
{
    if (bInitialLock)
        Lock();
}

CSingleLock::~CSingleLock()
{
    Unlock();
}

BOOL CSingleLock::Lock(DWORD dwTimeOut)
{
    // Locking again while held does not wait or acquire a second time, so a single Unlock is
    // enough.
    if (!m_pObject || m_bAcquired)
        return m_bAcquired;
    m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    // If the release fails, the flag stays set and a later Unlock or the destructor tries again.
    if (m_pObject && m_bAcquired)
        m_bAcquired = !m_pObject->Unlock();
    // MFC reports success whether or not something was held.
    return TRUE;
}

BOOL CSingleLock::Unlock(LONG lCount, LPLONG lPrevCount)
{
    if (m_pObject && m_bAcquired)
        m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
    return TRUE;
}

// ---- CMultiLock ------------------------------------------------------------------------------------
CMultiLock::CMultiLock(CSyncObject* ppObjects[], DWORD dwCount, BOOL bInitialLock)
    : m_ppObjectArray(ppObjects), m_pHandleArray(new HANDLE[dwCount ? dwCount : 1]),
      m_bLockedArray(new BOOL[dwCount ? dwCount : 1]), m_dwCount(dwCount)
{
    // Handles are copied here, but the object array itself is kept by pointer and must stay valid
    // as long as this lock.
    for (DWORD i = 0; i < dwCount; ++i) {
        m_pHandleArray[i] = ppObjects[i] ? ppObjects[i]->m_hObject : nullptr;
        m_bLockedArray[i] = FALSE;
    }
    if (bInitialLock)
        Lock();
}

CMultiLock::~CMultiLock()
{
    Unlock();
    delete[] m_pHandleArray;
    delete[] m_bLockedArray;
}

DWORD CMultiLock::Lock(DWORD dwTimeOut, BOOL bWaitForAll, DWORD dwWakeMask)
{
    DWORD r = dwWakeMask ? ::MsgWaitForMultipleObjects(m_dwCount, m_pHandleArray, bWaitForAll, dwTimeOut, dwWakeMask)
                         : ::WaitForMultipleObjects(m_dwCount, m_pHandleArray, bWaitForAll, dwTimeOut);
    // The result carries the index: with 3 objects and a wait for any, 1 marks item 1 as held. A
    // result equal to the count reports a message from the MsgWait form and marks nothing.
    if (r < WAIT_OBJECT_0 + m_dwCount) {
        if (bWaitForAll) {
            for (DWORD i = 0; i < m_dwCount; ++i)
                m_bLockedArray[i] = TRUE;
        } else {
            m_bLockedArray[r - WAIT_OBJECT_0] = TRUE;
        }
    } else if (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + m_dwCount) {
        // Abandoned mutexes are owned too, so they are recorded the same way.
        if (bWaitForAll) {
            for (DWORD i = 0; i < m_dwCount; ++i)
                m_bLockedArray[i] = TRUE;
        } else {
            m_bLockedArray[r - WAIT_ABANDONED_0] = TRUE;
        }
    }
    return r;
}

BOOL CMultiLock::Unlock()
{
    for (DWORD i = 0; i < m_dwCount; ++i) {
        // Skips items this lock did not acquire, which matters after a wait for any.
        if (m_bLockedArray[i] && m_ppObjectArray[i])
            m_bLockedArray[i] = !m_ppObjectArray[i]->Unlock();
    }
    return TRUE;
}

BOOL CMultiLock::Unlock(LONG lCount, LPLONG lPrevCount)
{
    BOOL ok = TRUE;
    for (DWORD i = 0; i < m_dwCount; ++i) {
        if (m_bLockedArray[i] && m_ppObjectArray[i]) {
            BOOL unlocked = m_ppObjectArray[i]->Unlock(lCount, lPrevCount);
            // One failure makes the result false, but the remaining items are still released.
            ok = ok && unlocked;
            m_bLockedArray[i] = !unlocked;
        }
    }
    return ok;
}

BOOL CMultiLock::IsLocked(DWORD dwItem)
{
    // The bounds test comes first so that an index past the end is not read.
    return dwItem < m_dwCount && m_bLockedArray[dwItem];
}
