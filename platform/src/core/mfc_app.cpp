// CWinThread (message loop, idle processing) and CWinApp (the application
// object, its settings and the program's entry).
#include "mfc_internal.h"
#include "winthread.h"
#include "core_internal.h"
#include "wincodepage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

using platform::mfc::GetThreadState;
using platform::mfc::ThreadState;

// Runs an MFC-style program on this platform: AfxWinMain fills in the CWinApp object, calls its
// InitInstance and hands control to Run, which alternates idle work with message pumping until
// WM_QUIT. The Afx functions find their object through the per-thread pCurrentThread or the list
// of live applications, both of which the CWinApp constructor sets, so the object must exist
// before AfxWinMain is entered. Threads without a CWinThread fall back to a message slot in their
// thread state. The profile methods share one store object, picked anew on each call from the
// registry key and profile name then in force.
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace platform::mfc {
namespace {

// Application objects alive, newest last (one per program; tests make them in turn).
std::vector<CWinApp*>& LiveApps()
{
    // A function static is built on first use, so a global CWinApp can register during static
    // initialisation whatever the link order. As the CWinApp constructor calls this, the vector is
    // complete before such an object is and is destroyed after it, which the destructor relies on.
    static std::vector<CWinApp*> apps;
    return apps;
}

// Null means no override; AfxGetResourceHandle then falls back to the instance handle.
HINSTANCE g_hInstResource = nullptr;

} // namespace
} // namespace platform::mfc

// ---- globals ----------------------------------------------------------------------------------------------
CWinApp* AFXAPI AfxGetApp()
{
    std::vector<CWinApp*>& apps = platform::mfc::LiveApps();
    return apps.empty() ? nullptr : apps.back();
}

CWinThread* AFXAPI AfxGetThread()
{
    return GetThreadState()->pCurrentThread;
}

CWnd* AFXAPI AfxGetMainWnd()
{
    // A thread with a CWinThread gets that object's answer even when it is null; the application's
    // window is used only when there is no thread object.
    if (CWinThread* pThread = AfxGetThread())
        return pThread->GetMainWnd();
    // Worker threads see the application's main window (MFC's own threads
    // inherit it); they post to it.
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pMainWnd : nullptr;
}

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->m_hInstance ? pApp->m_hInstance : platform::core::ModuleHandle();
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    return platform::mfc::g_hInstResource ? platform::mfc::g_hInstResource : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource)
{
    platform::mfc::g_hInstResource = hInstResource;
}

LPCTSTR AFXAPI AfxGetAppName()
{
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->m_pszAppName ? pApp->m_pszAppName : L"";
}

// The message slot of this thread: the thread object's m_msgCur, or the copy in the thread state
// when no CWinThread runs here. AfxPumpMessage makes the same choice, so the message it fetched is
// the one found here.
MSG* platform::mfc::CurrentPumpMessage()
{
    if (CWinThread* pThread = AfxGetThread())
        return &pThread->m_msgCur;
    return &GetThreadState()->msgCur;
}

MSG* AFXAPI AfxGetCurrentMessage()
{
    return platform::mfc::CurrentPumpMessage();
}

void AFXAPI AfxPostQuitMessage(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
}

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg)
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->PreTranslateMessage(pMsg);
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AFXAPI AfxPumpMessage()
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->PumpMessage();
    MSG* pMsg = &GetThreadState()->msgCur;
    if (!::GetMessageW(pMsg, nullptr, 0, 0))
        return FALSE;
    // WM_KICKIDLE is only a wake-up: it is taken from the queue but neither translated nor
    // dispatched.
    if (pMsg->message != WM_KICKIDLE && !AfxPreTranslateMessage(pMsg)) {
        ::TranslateMessage(pMsg);
        ::DispatchMessageW(pMsg);
    }
    return TRUE;
}

BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg)
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->IsIdleMessage(pMsg);
    // No thread object means no remembered cursor position, so mouse moves never count as idle
    // triggers here, whereas CWinThread::IsIdleMessage lets a real move through.
    return pMsg->message != WM_PAINT && pMsg->message != WM_SYSTIMER && pMsg->message != WM_MOUSEMOVE &&
           pMsg->message != WM_NCMOUSEMOVE;
}

// ---- CWinThread -------------------------------------------------------------------------------------------------
CWinThread::CWinThread()
    : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_bAutoDelete(TRUE), m_hThread(nullptr), m_nThreadID(0),
      m_msgCur{}, m_ptCursorLast(-1, -1), m_nMsgLast(0)
{
}

CWinThread::~CWinThread()
{
    // Peek rather than Get, with a null check, as the thread state may not exist. The pointer is
    // cleared only if it still names this object, so another current thread object is left in
    // place.
    ThreadState* st = platform::mfc::PeekThreadState();
    if (st && st->pCurrentThread == this)
        st->pCurrentThread = nullptr;
    if (m_hThread)
        ::CloseHandle(m_hThread);
}

CWnd* CWinThread::GetMainWnd()
{
    // The active window, when set, stands in for the main window. OnIdle does not go through here
    // and updates m_pMainWnd itself.
    return m_pActiveWnd ? m_pActiveWnd : m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;  // no message loop by default
}

int CWinThread::ExitInstance()
{
    // GetMessageW fills m_msgCur before it returns 0 for WM_QUIT, so wParam still holds the value
    // given to PostQuitMessage when Run calls this.
    return (int)m_msgCur.wParam;  // WM_QUIT's exit code
}

// With an empty queue and the base OnIdle, OnIdle(0) returns TRUE and OnIdle(1) returns FALSE, so
// bIdle drops and PumpMessage blocks in GetMessageW. The next message that IsIdleMessage accepts
// resets the count to 0 and starts another round once the queue is empty again.
int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // Idle work while the queue is empty, until OnIdle has no more to do.
        while (bIdle && !::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        // Pump while messages are there; WM_QUIT ends the loop.
        do {
            // This is the only way out of the loop, so the thread's exit code is whatever
            // ExitInstance returns.
            if (!PumpMessage())
                return ExitInstance();
            // Asked after dispatch, and of m_msgCur, which a nested pump on this thread also
            // writes to. WM_KICKIDLE passes the test, which is how it starts an idle round without
            // being dispatched.
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessageW(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

// TRUE means the message was used up, and PumpMessage then neither translates nor dispatches it.
// Thread messages, which have no window, are tried against the thread's own message map first.
BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg->hwnd && DispatchThreadMessageEx(pMsg))
        return TRUE;
    // From the target window up through its parents to the main window.
    CWnd* pMainWnd = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(platform::mfc::HwndOf(pMainWnd), pMsg))
        return TRUE;
    // Modeless windows outside the main window get its accelerators as a last chance.
    if (pMainWnd && pMsg->hwnd) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        // A window inside the main window is skipped here because the walk above has already
        // reached the main window; asking again would offer it the same message twice.
        if (pWnd && pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

// Searches the thread's message map from the most derived class to the base, so the first match
// wins and a derived handler hides a base one. Returns TRUE once a handler has run; its own result
// is not looked at.
BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg)
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* lpEntry = pMap->lpEntries; lpEntry->nSig != AfxSig_end; ++lpEntry) {
            bool match;
            // Values from 0xC000 up are registered messages, whose numbers are known only at run
            // time. Their entries keep the address of the variable holding the number in nSig, so
            // it is read through that pointer. IsRegisteredMessageEntry must be tested first, as
            // an ordinary nSig is a small code and not an address.
            if (pMsg->message >= 0xC000)
                match = platform::mfc::IsRegisteredMessageEntry(lpEntry) &&
                        *reinterpret_cast<const UINT*>(lpEntry->nSig) == pMsg->message;
            else
                match = lpEntry->nMessage == pMsg->message && lpEntry->nSig == AfxSigThread_v_w_l;
            if (match) {
                (this->*_AfxPmCast<_AfxPm_Thread_v_w_l>(lpEntry->pfn))(pMsg->wParam, pMsg->lParam);
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Idle work in two rounds: count 0 refreshes the command UI and asks for another call, count 1
// frees temporary objects and ends the round. An override that returns TRUE for longer gets rising
// counts, for which nothing is done here.
BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        // Command UI of the main window and its permanent descendants.
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    // A nonzero tempMapLock keeps the temporary objects alive, so code that holds one while
    // messages are pumped does not lose it. They are then left for a later idle round.
    if (lCount == 1) {
        // Temporary CWnd/CDC/GDI objects made since the last idle time.
        if (GetThreadState()->tempMapLock == 0)
            platform::mfc::DeleteTempObjects();
    }
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // Mouse moves that did not move, paint and caret-blink messages do not start
    // another round of idle work (they come all the time). WM_TIMER does, as in
    // MFC: timers change what the command UI shows.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // Two WM_MOUSEMOVE messages at (10, 20) give TRUE, then FALSE. A change of either the
        // position or the message kind counts as a real move and is remembered for the next
        // comparison.
        if (pMsg->message == m_nMsgLast && pMsg->pt.x == m_ptCursorLast.x && pMsg->pt.y == m_ptCursorLast.y)
            return FALSE;
        m_ptCursorLast = CPoint(pMsg->pt);
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != WM_SYSTIMER;
}

// Turns an exception from a message handler into a message result. It takes ownership of the
// exception and deletes it, so the caller must not touch it afterwards.
LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg)
{
    LRESULT lResult = 0;
    if (pMsg->message == WM_CREATE)
        lResult = -1;  // fail the creation
    else if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, nullptr);  // do not repaint forever
    // A CUserException has already been reported to the user.
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
        e->ReportError();
    e->Delete();
    return lResult;
}

// The object may be gone when this returns, so callers must not use it again. CWinApp turns
// m_bAutoDelete off because the application is usually a global that must not be deleted.
void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

// Needs m_nThreadID, which the CWinThread constructor leaves at 0; CWinApp sets it to the thread
// that created it.
BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostThreadMessageW(m_nThreadID, message, wParam, lParam);
}

// ---- CWinApp ---------------------------------------------------------------------------------------------------------
CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(lpszAppName ? _wcsdup(lpszAppName) : nullptr), m_hInstance(nullptr), m_lpCmdLine(nullptr),
      m_nCmdShow(SW_SHOWNORMAL), m_pszExeName(nullptr), m_pszHelpFilePath(nullptr), m_pszProfileName(nullptr),
      m_pszRegistryKey(nullptr), m_nMaxMRU(0), m_nWaitCursorCount(0), m_hcurWaitCursorRestore(nullptr),
      m_pProfileStore(nullptr)
{
    platform::mfc::LiveApps().push_back(this);
    // The application runs on the thread that made it.
    GetThreadState()->pCurrentThread = this;
    m_nThreadID = ::GetCurrentThreadId();
    m_bAutoDelete = FALSE;
}

namespace {
// A hook, so that this code can free the document manager without knowing its class. The
// destructor calls it only when it has been set.
platform::mfc::DocManagerDeleter g_deleteDocManager = nullptr;
} // namespace

void platform::mfc::SetDocManagerDeleter(DocManagerDeleter pfn)
{
    g_deleteDocManager = pfn;
}

CWinApp::~CWinApp()
{
    // The manager frees the templates, and they their shared menus.
    if (m_pDocManager && g_deleteDocManager)
        g_deleteDocManager(m_pDocManager);
    m_pDocManager = nullptr;
    std::vector<CWinApp*>& apps = platform::mfc::LiveApps();
    apps.erase(std::remove(apps.begin(), apps.end(), this), apps.end());
    ThreadState* st = platform::mfc::PeekThreadState();
    // Hands the thread back to the application that was current before, if one is left. The base
    // destructor runs next and clears pCurrentThread only if it still points to this object, so
    // the one put back here stays.
    if (st && st->pCurrentThread == this)
        st->pCurrentThread = apps.empty() ? nullptr : apps.back();
    delete m_pProfileStore;
    // These strings come from _wcsdup, so they must be released with free and not delete. Code
    // that replaces one of them has to allocate it the same way.
    free(const_cast<LPTSTR>(m_pszAppName));
    free(m_lpCmdLine);
    free(const_cast<LPTSTR>(m_pszExeName));
    free(const_cast<LPTSTR>(m_pszHelpFilePath));
    free(const_cast<LPTSTR>(m_pszProfileName));
    free(const_cast<LPTSTR>(m_pszRegistryKey));
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    // Unlike the CWinThread default, this lets AfxWinMain go on to Run.
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return (int)m_msgCur.wParam;
}

int CWinApp::Run()
{
    // Without a main window nothing would ever end the loop.
    if (!m_pMainWnd)
        AfxPostQuitMessage(0);
    // With the quit message posted above, the loop finds WM_QUIT in the queue and returns through
    // ExitInstance with code 0.
    return CWinThread::Run();
}

// Keeps to the same two rounds whatever the base returns: TRUE for count 0, FALSE from count 1 on.
BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        CWinThread::OnIdle(lCount);
        return TRUE;
    }
    if (lCount == 1)
        CWinThread::OnIdle(lCount);
    return FALSE;
}

// ---- settings -------------------------------------------------------------------------------------------------------------
platform::mfc::ProfileStore* CWinApp::GetProfileStore()
{
    // Returns the store that matches the current names, replacing the old one when its location
    // has changed. The application owns the result, and a later call may delete it, so callers use
    // it at once and do not keep it.
    static std::mutex s_storeMutex;
    std::lock_guard<std::mutex> lock(s_storeMutex);
    LPCTSTR profile = m_pszProfileName ? m_pszProfileName
                      : m_pszAppName   ? m_pszAppName
                      : m_pszExeName   ? m_pszExeName
                                       : L"app";
    // A key that is set but empty counts as no key, and the settings go to a file instead.
    if (m_pszRegistryKey && *m_pszRegistryKey) {
        // As MFC: with a registry key the settings live in the registry.
        auto store = platform::mfc::CreateRegistryProfileStore(m_pszRegistryKey, profile);
        // The new store is built just to learn its location. If that is unchanged, the existing
        // one is kept and the new one is freed on return.
        if (!m_pProfileStore || m_pProfileStore->Location() != store->Location()) {
            delete m_pProfileStore;
            m_pProfileStore = store.release();
        }
        return m_pProfileStore;
    }
    std::wstring path = platform::mfc::ProfileFilePath(m_pszRegistryKey, profile);
    if (!m_pProfileStore || m_pProfileStore->Location() != path) {
        delete m_pProfileStore;
        m_pProfileStore = platform::mfc::CreateIniProfileStore(path).release();
    }
    return m_pProfileStore;
}

// Takes effect at the next profile call, when GetProfileStore sees a different location.
// AfxWinMain has filled in the application name before InitInstance runs, so a call from there
// replaces the default profile name, such as editor.INI, with the application's own.
void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    free(const_cast<LPTSTR>(m_pszRegistryKey));
    m_pszRegistryKey = _wcsdup(lpszRegistryKey ? lpszRegistryKey : L"");
    // With a registry key the settings are named after the application.
    free(const_cast<LPTSTR>(m_pszProfileName));
    m_pszProfileName = _wcsdup(m_pszAppName ? m_pszAppName : m_pszExeName ? m_pszExeName : L"app");
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString strKey;
    strKey.LoadString(nIDRegistryKey);
    SetRegistryKey(strKey.GetString());
}

// The value is returned as unsigned: a stored -1 comes back as 4294967295 and is -1 again once
// cast to int.
UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    if (!lpszSection || !lpszEntry)
        return (UINT)nDefault;
    int value = 0;
    if (GetProfileStore()->GetInt(lpszSection, lpszEntry, value))
        return (UINT)value;
    return (UINT)nDefault;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    std::wstring value;
    // The length is passed along, so a value with embedded null characters is not cut at the first
    // one.
    if (lpszSection && lpszEntry && GetProfileStore()->GetString(lpszSection, lpszEntry, value))
        return CString(value.c_str(), (int)value.size());
    return CString(lpszDefault ? lpszDefault : L"");
}

// On success the caller owns *ppData and must release it with delete[]. A stored value of zero
// length still succeeds, with a non-null one-byte buffer and *pBytes at 0; on failure, given valid
// pointers, the outputs are null and 0.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    if (!ppData || !pBytes)
        return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    std::vector<BYTE> data;
    if (!lpszSection || !lpszEntry || !GetProfileStore()->GetBinary(lpszSection, lpszEntry, data))
        return FALSE;
    *ppData = new BYTE[std::max<size_t>(data.size(), 1)];
    if (!data.empty())
        std::memcpy(*ppData, data.data(), data.size());
    *pBytes = (UINT)data.size();
    return TRUE;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    if (!lpszSection || !lpszEntry)
        return FALSE;
    return GetProfileStore()->WriteInt(lpszSection, lpszEntry, nValue);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    // Only the section is required here; a null entry or value is passed on to the store.
    if (!lpszSection)
        return FALSE;
    return GetProfileStore()->WriteString(lpszSection, lpszEntry, lpszValue);
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    // Null data is accepted when nBytes is 0, which writes an empty value.
    if (!lpszSection || !lpszEntry || (!pData && nBytes))
        return FALSE;
    return GetProfileStore()->WriteBinary(lpszSection, lpszEntry, pData, nBytes);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    m_nMaxMRU = nMaxMRU;
}

// ---- cursors ---------------------------------------------------------------------------------------------------------------
// Icons come from the resource area of the UI library, which links after the
// core; programs always have it, bare core tests may not.
__attribute__((weak)) HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const
{
    // The weak declaration makes the address null when nothing defines LoadIconW, so the test must
    // come before the call.
    return &::LoadIconW ? ::LoadIconW(AfxGetResourceHandle(), lpszResourceName) : nullptr;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return LoadIcon(MAKEINTRESOURCEW(nIDResource));
}

HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const
{
    return &::LoadIconW ? ::LoadIconW(nullptr, lpszIconName) : nullptr;
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const
{
    return ::LoadCursorW(nullptr, lpszCursorName);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    return ::LoadCursorW(AfxGetResourceHandle(), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}

// Counts nested wait cursors: nCode 1 begins one, -1 ends one, and 0 sets the cursor again while
// one is active. For +1, +1, -1, -1 the count runs 1, 2, 1, 0: the earlier cursor is saved at the
// first step only and put back at the last. Saving it at the second step would store the wait
// cursor itself.
void CWinApp::DoWaitCursor(int nCode)
{
    m_nWaitCursorCount += nCode;
    if (m_nWaitCursorCount > 0) {
        HCURSOR hcurPrev = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        if (nCode > 0 && m_nWaitCursorCount == 1)
            m_hcurWaitCursorRestore = hcurPrev;
    } else {
        // Surplus ends must not leave a negative count, or the next begin would not reach 1 and
        // would show no wait cursor.
        m_nWaitCursorCount = 0;
        ::SetCursor(m_hcurWaitCursorRestore);
    }
}

// As MFC's: File/Exit works without an entry in the program's own map.
BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(0xE141 /* ID_APP_EXIT */, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

void CWinApp::OnAppExit()
{
    // The exit is a request: the main window handles WM_CLOSE as if the user had closed it, and
    // may refuse.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---- the program's entry ----------------------------------------------------------------------------------------------------
namespace platform::mfc {
namespace {

// One argument quoted as the Windows command line parser reads it back.
void AppendQuotedArgument(std::wstring& out, const std::wstring& arg)
{
    // Backslashes alone need no quoting, since the parser treats them specially only before a
    // quote. An empty argument does need it, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
        out += arg;
        return;
    }
    out += L'"';
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and one more escapes the quote: a\"b, with one
        // backslash, becomes "a\\\"b" with three. Before any other character they are written as
        // they were.
        if (c == L'"')
            out.append(backslashes * 2 + 1, L'\\');
        else
            out.append(backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
}

} // namespace
} // namespace platform::mfc

int AFXAPI AfxWinMain(int argc, char** argv)
{
    static int s_argc;  // Qt keeps a reference to it
    s_argc = argc;
    platform::core::EnsureApplication(s_argc, argv);

    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return -1;

    // Set before any resource is loaded, since AfxGetResourceHandle falls back to this handle. The
    // thread running this function also becomes the application's thread, even if another one
    // built the object.
    pApp->m_hInstance = platform::core::ModuleHandle();
    pApp->m_nThreadID = ::GetCurrentThreadId();
    GetThreadState()->pCurrentThread = pApp;

    std::wstring cmdLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            cmdLine += L' ';
        platform::mfc::AppendQuotedArgument(cmdLine, platform::text::Utf8ToWide(argv[i] ? argv[i] : ""));
    }
    free(pApp->m_lpCmdLine);
    pApp->m_lpCmdLine = _wcsdup(cmdLine.c_str());

    // The base name of argv[0]: /opt/x/editor.bin gives editor. A leading dot is kept, so .tool
    // stays whole, and a path ending in a slash leaves nothing and falls back to app.
    std::wstring exe = platform::text::Utf8ToWide(argc > 0 && argv[0] ? argv[0] : "");
    size_t slash = exe.find_last_of(L"/\\");
    if (slash != std::wstring::npos)
        exe.erase(0, slash + 1);
    size_t dot = exe.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0)
        exe.erase(dot);
    if (exe.empty())
        exe = L"app";
    free(const_cast<LPTSTR>(pApp->m_pszExeName));
    pApp->m_pszExeName = _wcsdup(exe.c_str());

    // A name given to the constructor wins. The profile and help names below are likewise filled
    // in only when still null.
    if (!pApp->m_pszAppName) {
        // The application title string (AFX_IDS_APP_TITLE), else the program name.
        CString title;
        if (title.LoadString(0xE000) && !title.IsEmpty())
            pApp->m_pszAppName = _wcsdup(title.GetString());
        else
            pApp->m_pszAppName = _wcsdup(exe.c_str());
    }
    if (!pApp->m_pszProfileName)
        pApp->m_pszProfileName = _wcsdup((exe + L".INI").c_str());
    if (!pApp->m_pszHelpFilePath)
        pApp->m_pszHelpFilePath = _wcsdup((exe + L".HLP").c_str());
    pApp->m_nCmdShow = SW_SHOWNORMAL;

    if (!pApp->InitApplication())
        return -1;
    // A FALSE from InitInstance ends the program without a message loop, though ExitInstance still
    // runs and supplies the exit code. When InitApplication fails, ExitInstance is not called.
    if (!pApp->InitInstance()) {
        if (pApp->m_pMainWnd)
            pApp->m_pMainWnd->DestroyWindow();
        return pApp->ExitInstance();
    }
    return pApp->Run();
}

// ---- documents ------------------------------------------------------------------------------------------
// The document/view classes live in the frame part of the UI library, which
// defines these; a bare core (its tests) has no documents.
__attribute__((weak)) CDocument* CWinApp::OpenDocumentFile(LPCTSTR)
{
    return nullptr;
}

// TRUE tells the caller it may go on closing; with no documents there is nothing to save. A strong
// definition elsewhere replaces this one at link time.
__attribute__((weak)) BOOL CWinApp::SaveAllModified()
{
    return TRUE;
}
