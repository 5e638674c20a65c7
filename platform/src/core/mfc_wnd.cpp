// CWnd's core: handle maps, creation hook, window procedure, message dispatch
// through message maps, command/notification routing and reflection.
#include "mfc_internal.h"
#include "core_internal.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <set>

using platform::mfc::GetThreadState;
using platform::mfc::ThreadState;

// ---- per-thread state ------------------------------------------------------------------------------
namespace platform::mfc {
namespace {

// Each thread has its own state, and with it its own handle maps: a CWnd attached on one thread is
// not found from another.
thread_local ThreadState* t_state = nullptr;

// Frees the state (and the thread's temporary CWnd objects) when the thread
// ends. Code running later on the same thread (static destructors after the
// main thread's thread_locals) gets a new state.
struct ThreadStateCleanup {
    bool registered = false;  // touched once per thread so that it gets constructed
    ~ThreadStateCleanup()
    {
        ThreadState* st = t_state;
        // Cleared before the wrappers are deleted, so that ~CWnd finds no state through
        // PeekThreadState and returns early instead of working on the maps that are being walked
        // here.
        t_state = nullptr;
        if (!st)
            return;
        for (auto& [hWnd, pWnd] : st->temporaryWnd) {
            // The window behind a temporary wrapper belongs to someone else, so the wrapper gives
            // up the handle before it dies.
            pWnd->m_hWnd = nullptr;
            delete pWnd;
        }
        delete st;
    }
};
thread_local ThreadStateCleanup t_cleanup;
// A plain bool, kept apart from t_cleanup: a state created late in the thread's life reads this
// flag and does not have to touch the cleanup object again.
thread_local bool t_cleanupRegistered = false;

} // namespace
} // namespace platform::mfc

// Creates the state on first use, so the result is not null. The state belongs to the calling
// thread and is freed when that thread ends; do not hand the pointer to another thread.
ThreadState* platform::mfc::GetThreadState()
{
    if (!t_state) {
        t_state = new ThreadState;
        if (!t_cleanupRegistered) {
            t_cleanupRegistered = true;
            // A thread_local with a destructor is registered for destruction when it is first
            // used. Without this write, ~ThreadStateCleanup might not run for the thread.
            t_cleanup.registered = true;
        }
    }
    return t_state;
}

// Unlike GetThreadState this may return null. Destructors use it so that they do not create a new
// state while the thread is ending.
ThreadState* platform::mfc::PeekThreadState()
{
    return t_state;
}

void platform::mfc::MapPermanent(ThreadState* st, HWND hWnd, CWnd* pWnd)
{
    // One window per object: an entry left under a handle whose window died unseen goes.
    UnmapPermanent(st, pWnd);
    // The two maps mirror each other and change together. If an object last mapped to handle 0x10
    // is mapped to 0x20, the entry for 0x10 is removed first, and then 0x20 is entered in both.
    st->permanentWnd[hWnd] = pWnd;
    st->permanentHandle[pWnd] = hWnd;
}

// Looks the handle up by object, not through m_hWnd, so it also works after m_hWnd was cleared or
// changed. An object without an entry is left alone, which makes repeated calls harmless.
void platform::mfc::UnmapPermanent(ThreadState* st, const CWnd* pWnd)
{
    auto rit = st->permanentHandle.find(pWnd);
    if (rit == st->permanentHandle.end())
        return;
    auto it = st->permanentWnd.find(rit->second);
    // Handle values can be reused. The entry is erased just when it still names this object;
    // otherwise another object's mapping would be lost.
    if (it != st->permanentWnd.end() && it->second == pWnd)
        st->permanentWnd.erase(it);
    st->permanentHandle.erase(rit);
}

// Deletes the thread's temporary wrappers for windows, device contexts, GDI objects and, if the
// hook is installed, menus. Pointers obtained from FromHandle must not be used after this.
void platform::mfc::DeleteTempObjects()
{
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    if (const AFX_MENU_HOOKS* hooks = AfxGetMenuHooks(); hooks && hooks->pfnDeleteTempMap)
        hooks->pfnDeleteTempMap();
}

// Locks nest. With two locks, the first unlock takes the count from 2 to 1 and returns FALSE; the
// second takes it to 0, deletes the temporaries if asked to, and returns TRUE.
void AFXAPI AfxLockTempMaps()
{
    ++GetThreadState()->tempMapLock;
}

BOOL AFXAPI AfxUnlockTempMaps(BOOL bDeleteTemps)
{
    ThreadState* st = GetThreadState();
    // The first test keeps the count from going below zero: an unlock without a lock changes
    // nothing and returns FALSE.
    if (st->tempMapLock > 0 && --st->tempMapLock == 0) {
        if (bDeleteTemps)
            platform::mfc::DeleteTempObjects();
        return TRUE;
    }
    return FALSE;
}

// ---- CWnd construction and handle maps -------------------------------------------------------------
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() : m_hWnd(nullptr), m_hWndOwner(nullptr), m_nFlags(0), m_pfnSuper(nullptr), m_nModalResult(0) {}

// Stores the handle without entering it in any map, so no messages are routed to the object. The
// four wnd constants are built this way.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_hWndOwner(nullptr), m_nFlags(0), m_pfnSuper(nullptr), m_nModalResult(0) {}

CWnd::~CWnd()
{
    // These constants hold special z-order values, not windows, so there is nothing to destroy or
    // unmap.
    if (this == &wndTop || this == &wndBottom || this == &wndTopMost || this == &wndNoTopMost)
        return;
    ThreadState* st = platform::mfc::PeekThreadState();
    if (!st)
        return;  // nothing was ever attached on this thread (or it is ending)
    if (m_hWnd) {
        auto it = st->permanentWnd.find(m_hWnd);
        // Three conditions guard the destroy: the handle is mapped, it is mapped to this very
        // object, and the window still exists. A temporary wrapper fails the second one, so
        // deleting it leaves the window alive.
        if (it != st->permanentWnd.end() && it->second == this && ::IsWindow(m_hWnd)) {
            // Still attached: destroy the window now. Only CWnd's handlers run
            // (the derived parts are gone), which detaches the handle.
            DestroyWindow();
        }
        // DestroyWindow normally ends in OnNcDestroy, which detaches and clears m_hWnd. The handle
        // is still set here for wrappers and for objects whose window was not destroyed.
        if (m_hWnd) {
            auto tit = st->temporaryWnd.find(m_hWnd);
            if (tit != st->temporaryWnd.end() && tit->second == this)
                st->temporaryWnd.erase(tit);
        }
    }
    // Whatever handle the entry has: a message for it must never reach this freed object.
    platform::mfc::UnmapPermanent(st, this);
    // An object that dies between AfxHookWindowCreate and the creation of its window must not be
    // attached by the hook later.
    if (st->pWndInit == this)
        st->pWndInit = nullptr;
}

// Finds the object a program attached itself, and makes no wrapper. Null means that no CWnd of
// this thread is attached to the handle, not that the window does not exist.
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    ThreadState* st = GetThreadState();
    auto it = st->permanentWnd.find(hWnd);
    return it != st->permanentWnd.end() ? it->second : nullptr;
}

// A permanent object wins; otherwise a temporary wrapper is made and reused for later calls. The
// wrapper is owned by the map and lives until the temporary maps are deleted, so callers should
// neither store nor delete it.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    ThreadState* st = GetThreadState();
    auto it = st->permanentWnd.find(hWnd);
    if (it != st->permanentWnd.end())
        return it->second;
    // The reference points into the map, so the assignment below stores the new wrapper directly
    // under its handle.
    CWnd*& pTemp = st->temporaryWnd[hWnd];
    if (!pTemp) {
        pTemp = new CWnd;
        pTemp->m_hWnd = hWnd;
    }
    return pTemp;
}

void PASCAL CWnd::DeleteTempMap()
{
    ThreadState* st = GetThreadState();
    // The map is emptied before the deletes, so that nothing run by a destructor can change the
    // container being walked.
    auto temps = std::move(st->temporaryWnd);
    st->temporaryWnd.clear();
    for (auto& [hWnd, pWnd] : temps) {
        pWnd->m_hWnd = nullptr;  // a wrapper only: the window stays
        delete pWnd;
    }
}

// Allows one window per object and one object per window. Attaching the same handle again
// succeeds; a null handle, a second handle, or a handle that belongs to another object gives FALSE
// and changes nothing.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || (m_hWnd && m_hWnd != hWndNew))
        return FALSE;
    ThreadState* st = GetThreadState();
    auto it = st->permanentWnd.find(hWndNew);
    if (it != st->permanentWnd.end() && it->second != this)
        return FALSE;  // already attached to another CWnd
    platform::mfc::MapPermanent(st, hWndNew, this);
    m_hWnd = hWndNew;
    return TRUE;
}

// Separates object and window without destroying the window; the caller gets the handle back. A
// temporary wrapper just loses its handle, as the permanent map has no entry for it.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd) {
        ThreadState* st = GetThreadState();
        auto it = st->permanentWnd.find(hWnd);
        if (it != st->permanentWnd.end() && it->second == this)
            platform::mfc::UnmapPermanent(st, this);
        m_hWnd = nullptr;
    }
    return hWnd;
}

// ---- window classes ---------------------------------------------------------------------------------------
const TCHAR _afxWnd[] = L"AfxWnd";
// The names below are defined without being registered. AfxDeferRegisterClass must have run with
// the matching flag before a window is created with one of them.
const TCHAR _afxWndControlBar[] = L"AfxControlBar";
const TCHAR _afxWndMDIFrame[] = L"AfxMDIFrame";
const TCHAR _afxWndFrameOrView[] = L"AfxFrameOrView";

namespace platform::mfc {
namespace {

// Guards both g_registeredClasses and the set of names in AfxRegisterWndClass, since classes
// belong to the whole process and any thread may ask for them.
std::mutex g_classMutex;
// One bit per AFX_WND..._REG flag that has been dealt with. A bit is set after success, so a
// failed registration is tried again on the next request.
LONG g_registeredClasses = 0;

// Returns true if the class exists already or could be registered now; an existing class is taken
// as it is, whatever its style or brush.
bool RegisterOne(LPCTSTR name, UINT style, HBRUSH brush)
{
    WNDCLASSW wc{};
    if (::GetClassInfoW(AfxGetInstanceHandle(), name, &wc))
        return true;
    wc.style = style;
    // As MFC: the class procedure is DefWindowProc; the creation hook
    // subclasses every CWnd's window to AfxWndProc.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = brush;
    wc.lpszClassName = name;
    return ::RegisterClassW(&wc) != 0;
}

} // namespace
} // namespace platform::mfc

BOOL AFXAPI AfxDeferRegisterClass(LONG fToRegister)
{
    std::lock_guard<std::mutex> lock(platform::mfc::g_classMutex);
    // Keeps just the flags not handled yet. If AFX_WND_REG is registered and the caller asks for
    // it together with AFX_WNDMDIFRAME_REG, only the MDI frame class is left to do.
    LONG pending = fToRegister & ~platform::mfc::g_registeredClasses;
    if (!pending)
        return TRUE;
    LONG done = 0;
    if (pending & AFX_WND_REG) {
        if (platform::mfc::RegisterOne(_afxWnd, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr))
            done |= AFX_WND_REG;
    }
    if (pending & AFX_WNDCONTROLBAR_REG) {
        // Win32 accepts a system color index plus one in place of a brush. The one is added
        // because index 0 is a valid color and would otherwise look like a null brush.
        if (platform::mfc::RegisterOne(_afxWndControlBar, CS_DBLCLKS, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
            done |= AFX_WNDCONTROLBAR_REG;
    }
    if (pending & AFX_WNDMDIFRAME_REG) {
        if (platform::mfc::RegisterOne(_afxWndMDIFrame, CS_DBLCLKS, nullptr))
            done |= AFX_WNDMDIFRAME_REG;
    }
    if (pending & AFX_WNDFRAMEORVIEW_REG) {
        if (platform::mfc::RegisterOne(_afxWndFrameOrView, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)))
            done |= AFX_WNDFRAMEORVIEW_REG;
    }
    // Common and OLE control classes are registered by the control layer itself.
    done |= pending & ~(AFX_WND_REG | AFX_WNDCONTROLBAR_REG | AFX_WNDMDIFRAME_REG | AFX_WNDFRAMEORVIEW_REG);
    platform::mfc::g_registeredClasses |= done;
    // TRUE means that every flag still pending at entry is done now. If one of two classes fails,
    // the bit of the other is still recorded above, but the result is FALSE.
    return (done & pending) == pending;
}

BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass)
{
    if (!lpWndClass || !lpWndClass->lpszClassName)
        return FALSE;
    WNDCLASSW existing{};
    // A class already registered under this name and instance counts as success. Its other fields
    // are not compared with the ones passed in.
    if (::GetClassInfoW(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing))
        return TRUE;
    return ::RegisterClassW(lpWndClass) != 0;
}

// Builds the class name from the instance, style and handles, so equal arguments share one class
// and different ones get a class of their own. The returned name can go straight into CreateEx.
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    wchar_t name[128];
    // The short form is used when all three handles are null: style 8 gives "Afx:", the instance,
    // and ":8".
    if (!hCursor && !hbrBackground && !hIcon)
        swprintf(name, 128, L"Afx:%p:%x", (void*)hInst, nClassStyle);
    else
        swprintf(name, 128, L"Afx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor, (void*)hbrBackground,
                 (void*)hIcon);

    // Names stay valid for the life of the process (MFC's only until the next call).
    static std::set<std::wstring> s_names;
    std::lock_guard<std::mutex> lock(platform::mfc::g_classMutex);
    auto it = s_names.find(name);
    if (it != s_names.end())
        return it->c_str();

    WNDCLASSW wc{};
    // The class may exist although the set does not know the name; in that case the name is just
    // recorded.
    if (!::GetClassInfoW(hInst, name, &wc)) {
        wc = WNDCLASSW{};
        wc.style = nClassStyle;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = hInst;
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = name;
        // Throws instead of returning null. The name has not been inserted yet, so a later call
        // tries again, and the lock guard frees the mutex while the exception unwinds.
        if (!::RegisterClassW(&wc))
            AfxThrowResourceException();
    }
    // A std::set does not move its elements when others are inserted, so pointers returned earlier
    // stay valid.
    return s_names.insert(name).first->c_str();
}

// ---- creation hook ------------------------------------------------------------------------------------------
namespace platform::mfc {
namespace {

// Called for windows as they are created. It ties the window to the waiting CWnd before the
// window's own creation messages are handled, so handlers such as the one for WM_CREATE reach the
// object.
void AfxCreateHook(HWND hWnd, const CREATESTRUCTW*)
{
    ThreadState* st = GetThreadState();
    CWnd* pWndInit = st->pWndInit;
    if (!pWndInit)
        return;
    // Only the first window created after AfxHookWindowCreate (windows made
    // while it is being created are not ours).
    st->pWndInit = nullptr;
    // Attach comes first so that PreSubclassWindow can already use m_hWnd. The procedure is
    // replaced after both.
    pWndInit->Attach(hWnd);
    pWndInit->PreSubclassWindow();
    WNDPROC* ppfnSuper = pWndInit->GetSuperWndProcAddr();
    auto oldProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // If the window already uses AfxWndProc, storing it as the super procedure would make
    // DefWindowProc call back into AfxWndProc without end.
    if (oldProc != &AfxWndProc)
        *ppfnSuper = oldProc;
}

} // namespace
} // namespace platform::mfc

// Names the object that takes the next window created on this thread. Each call is paired with
// AfxUnhookWindowCreate after the creation attempt, or a later, unrelated window would be attached
// to pWnd.
void AFXAPI AfxHookWindowCreate(CWnd* pWnd)
{
    static std::once_flag s_once;
    // The hook is installed once for the process. Which object it serves is decided per thread by
    // pWndInit, and with a null pWndInit the hook does nothing.
    std::call_once(s_once, [] { platform::core::SetCreateHook(&platform::mfc::AfxCreateHook); });
    GetThreadState()->pWndInit = pWnd;
}

// TRUE means that the hook ran and took the object. FALSE means it did not, and the pending object
// is withdrawn. Only the thread state is read, so the call is valid even if the object has been
// deleted since.
BOOL AFXAPI AfxUnhookWindowCreate()
{
    ThreadState* st = GetThreadState();
    if (st->pWndInit) {
        st->pWndInit = nullptr;
        return FALSE;  // the hook never ran: no window was created
    }
    return TRUE;
}

// ---- window procedure -------------------------------------------------------------------------------------------
namespace platform::mfc {
namespace {

// Supplies the reply for a message whose handler threw and so produced no result of its own.
LRESULT DefaultExceptionResult(const MSG* pMsg)
{
    if (pMsg->message == WM_CREATE)
        return -1;  // fail the creation
    if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, nullptr);  // do not repaint forever
    return 0;
}

// Takes over the caught exception. With a CWinThread the decision is left to that object; without
// one, the default is to report the error, delete the exception and return the default result.
LRESULT ProcessWndProcException(CException* e, const MSG* pMsg)
{
    // This runs inside a catch block of AfxCallWndProc, whose other catch clauses do not cover it.
    // An exception thrown while reporting must therefore be stopped here.
    try {
        if (CWinThread* pThread = AfxGetThread())
            return pThread->ProcessWndProcException(e, pMsg);
        // Worked out before the report: for WM_PAINT this validates the window, so that a message
        // box shown by ReportError does not trigger the failing paint again.
        LRESULT lResult = DefaultExceptionResult(pMsg);
        // A CUserException means that the user has already been told, so it is deleted without a
        // second report.
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
            e->ReportError();
        e->Delete();
        return lResult;
    } catch (...) {
        return DefaultExceptionResult(pMsg);
    }
}

} // namespace
} // namespace platform::mfc

WNDPROC AFXAPI AfxGetAfxWndProc()
{
    return &AfxWndProc;
}

// The procedure installed on each window that belongs to a CWnd. It finds the object by handle and
// goes on to AfxCallWndProc; without a matching object the message gets the system's default
// handling.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_QUERYAFXWNDPROC)
        return 1;  // identifies windows that use this procedure
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd || pWnd->m_hWnd != hWnd)
        return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

// Calls the object's WindowProc with the message recorded as the thread's current one. Default,
// GetCurrentMessage and the reflection methods read that record, so a direct call to WindowProc
// would leave them with the data of another message.
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    ThreadState* st = GetThreadState();
    // Handlers often send further messages, which come through here again. Each level saves the
    // outer message and puts it back, so Default still works after a nested SendMessage.
    MSG oldState = st->lastSentMsg;
    MSG msg{};
    msg.hwnd = hWnd;
    msg.message = nMsg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    st->lastSentMsg = msg;

    LRESULT lResult = 0;
    // Nothing may unwind out of here: the caller is the window core (and Qt).
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        lResult = platform::mfc::ProcessWndProcException(e, &msg);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vexa: exception in the handler of message 0x%04X: %s\n", nMsg, e.what());
        lResult = platform::mfc::DefaultExceptionResult(&msg);
    } catch (...) {
        std::fprintf(stderr, "vexa: exception in the handler of message 0x%04X\n", nMsg);
        lResult = platform::mfc::DefaultExceptionResult(&msg);
    }

    // The object may have deleted itself in PostNcDestroy by now. The pointer is therefore just
    // compared, and it is dereferenced only if the map still holds it; ~CWnd removes the entry of
    // a deleted object.
    if (nMsg == WM_NCDESTROY) {
        // A handler that skipped CWnd::OnNcDestroy must not leave a stale entry.
        auto it = st->permanentWnd.find(hWnd);
        if (it != st->permanentWnd.end() && it->second == pWnd) {
            platform::mfc::UnmapPermanent(st, pWnd);
            pWnd->m_hWnd = nullptr;
        }
    }
    // Reached after an exception too, since each catch clause above falls through to here.
    st->lastSentMsg = oldState;
    return lResult;
}

// The hook, subclassing and OnNcDestroy read and write the previous procedure through this
// address, so a class that keeps the pointer elsewhere can override this one method.
WNDPROC* CWnd::GetSuperWndProcAddr()
{
    return &m_pfnSuper;
}

// Tries the message map first. OnWndMsg returning FALSE means "not handled", whatever the
// handler's result would be, and the message then goes to the original procedure.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Messages go to the procedure the window had before it was subclassed; for a standard control
    // this is where its built-in behavior lives.
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, nMsg, wParam, lParam);
    // m_pfnSuper is empty, but an overridden GetSuperWndProcAddr may supply a pointer from another
    // place. If that is null too, the system default is used.
    WNDPROC pfnWndProc = *GetSuperWndProcAddr();
    if (pfnWndProc)
        return ::CallWindowProcW(pfnWndProc, m_hWnd, nMsg, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, nMsg, wParam, lParam);
}

// Passes on the message exactly as it arrived. A handler that wants to change the parameters has
// to call DefWindowProc itself, because changed arguments are not seen here.
LRESULT CWnd::Default()
{
    const MSG& msg = GetThreadState()->lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// Adds the time and cursor position, which AfxCallWndProc leaves at zero. The pointer leads into
// the thread state, so its contents change with the next message; copy what must last.
const MSG* PASCAL CWnd::GetCurrentMessage()
{
    ThreadState* st = GetThreadState();
    st->lastSentMsg.time = (DWORD)::GetMessageTime();
    DWORD pos = ::GetMessagePos();
    st->lastSentMsg.pt.x = GET_X_LPARAM(pos);
    st->lastSentMsg.pt.y = GET_Y_LPARAM(pos);
    return &st->lastSentMsg;
}

// ---- creation and destruction ---------------------------------------------------------------------------------
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // A derived class may set lpszClass before calling this; the general class is a fallback for a
    // null name.
    if (!cs.lpszClass) {
        VERIFY(AfxDeferRegisterClass(AFX_WND_REG));
        cs.lpszClass = _afxWnd;
    }
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT)
{
    // Grows a client rectangle to the size of the whole window for the current styles. The FALSE
    // passed below means no menu bar, so no room is added for one.
    DWORD dwExStyle = GetExStyle();
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // Child windows only; pop-ups use CreateEx.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, platform::mfc::HwndOf(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), static_cast<LPVOID>(pContext));
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Turns the rectangle into position and size: left 10, top 20, right 110, bottom 70 becomes x
    // 10, y 20, width 100, height 50. The child id travels in the menu parameter, as Win32 expects
    // for child windows.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, platform::mfc::HwndOf(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        return FALSE;  // this object already has a window
    // Drops a handle whose window no longer exists; otherwise Attach in the creation hook would
    // refuse the new handle.
    m_hWnd = nullptr;

    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;

    if (!PreCreateWindow(cs)) {
        // PostNcDestroy is also the end of an object that never got a window. Classes that delete
        // themselves there are freed on this path too, so the caller must not use such an object
        // after FALSE.
        PostNcDestroy();
        return FALSE;
    }

    // Must stand directly before the creation call, since the next window created on this thread
    // is given to this object.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // When the window failed after the hook attached it, WM_NCDESTROY already
    // ran PostNcDestroy (which may have deleted this object).
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    // Uses a local and no member, because the object may be gone by now.
    return hWnd != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    HWND hWnd = m_hWnd;
    if (!hWnd)
        return FALSE;
    // Found out before the call, because afterwards the object may have been deleted. For a
    // permanent object the test below stops at its first operand and reads no member.
    bool permanent = FromHandlePermanent(hWnd) == this;
    BOOL bResult = ::DestroyWindow(hWnd);
    // A permanent object detached itself in OnNcDestroy (and may be deleted).
    if (!permanent && m_hWnd == hWnd && !::IsWindow(hWnd))
        m_hWnd = nullptr;
    return bResult;
}

// Last message handler of a window's life. The order matters: default handling needs m_hWnd and
// m_pfnSuper, Detach needs m_hWnd, and PostNcDestroy comes last because it may delete the object.
void CWnd::OnNcDestroy()
{
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this) {
            // The main window is gone: end the thread's message loop.
            AfxPostQuitMessage(0);
            pThread->m_pMainWnd = nullptr;
        }
        // Clears the thread's pointer, which would otherwise outlive the object.
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = nullptr;
    }

    // Let the original procedure clean up, then unsubclass unless someone
    // subclassed the window after us.
    auto pfnWndProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
    Default();
    // The two reads agree if the original procedure left the window procedure alone. If it changed
    // during Default, the newer value is kept.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == pfnWndProc) {
        WNDPROC pfnSuper = *GetSuperWndProcAddr();
        if (pfnSuper)
            ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSuper));
    }
    m_pfnSuper = nullptr;
    Detach();
    PostNcDestroy();
}

// ---- subclassing ------------------------------------------------------------------------------------------------
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Attach refuses if this object has another window or the window has another object, so
    // nothing has been changed when FALSE is returned.
    if (!::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC* lplpfn = GetSuperWndProcAddr();
    auto oldWndProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window that already runs AfxWndProc keeps its stored super procedure; saving AfxWndProc
    // there would cause endless recursion.
    if (oldWndProc != &AfxWndProc)
        *lplpfn = oldWndProc;
    return TRUE;
}

// Joins this object to a control that already exists, for example one made from a dialog template.
// FALSE if the parent has no control with this id or the object cannot be attached.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(platform::mfc::HwndOf(pParent), (int)nID);
    return hWndControl ? SubclassWindow(hWndControl) : FALSE;
}

// The reverse of SubclassWindow: the old procedure goes back while m_hWnd is still set, then the
// object lets go. The window stays alive and its handle is returned.
HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd)
        return nullptr;
    WNDPROC* lplpfn = GetSuperWndProcAddr();
    if (*lplpfn)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*lplpfn));
    *lplpfn = nullptr;
    return Detach();
}

// ---- message translation before dispatch ------------------------------------------------------------------------
BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Offers a message to the target window and then to each parent in turn, until one of them handles
// it. Windows without a permanent object are skipped, and a message with no window gives FALSE.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
            if (pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
        // Tested after the call, so hWndStop gets its turn as well. With a null hWndStop the walk
        // goes on to the topmost parent.
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

// ---- message dispatch ------------------------------------------------------------------------------------------------
namespace platform::mfc {
namespace {

// Lookups of (message, most-derived map) -> entry, including misses: every
// window of a class shares its map, so WM_MOUSEMOVE costs one probe.
struct MsgCacheEntry {
    UINT nMsg;
    const AFX_MSGMAP_ENTRY* lpEntry;
    const AFX_MSGMAP* pMessageMap;
};
// Must stay a power of two: the slot is found by masking with kMsgCacheSize - 1.
constexpr size_t kMsgCacheSize = 512;
// One cache per thread, so no lock is needed. The zeroed slots cannot match a real lookup, because
// their map pointer is null.
thread_local MsgCacheEntry t_msgCache[kMsgCacheSize];

const AFX_MSGMAP_ENTRY* FindWindowMessageEntry(const AFX_MSGMAP* pMessageMap, UINT nMsg)
{
    // Mixes message and map address. For message 0x0200 and a map at 0x1000, 0x200 ^ 0x100 is
    // 0x300, and masking with 0x1FF gives slot 0x100. Two pairs that share a slot simply replace
    // each other.
    size_t slot = (nMsg ^ (reinterpret_cast<uintptr_t>(pMessageMap) >> 4)) & (kMsgCacheSize - 1);
    MsgCacheEntry& cached = t_msgCache[slot];
    // Both key parts are compared, because different pairs can land in one slot. A cached null is
    // a valid answer and means that no map in the chain has the message.
    if (cached.nMsg == nMsg && cached.pMessageMap == pMessageMap)
        return cached.lpEntry;
    const AFX_MSGMAP_ENTRY* lpEntry = nullptr;
    // Goes from the most derived map to the base maps and stops at the first hit, so a derived
    // class's entry hides the one of its base.
    for (const AFX_MSGMAP* pMap = pMessageMap; pMap && !lpEntry;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
        lpEntry = AfxFindMessageEntry(pMap->lpEntries, nMsg, 0, 0);
    cached = {nMsg, lpEntry, pMessageMap};
    return lpEntry;
}

// Registered message numbers are known only at run time, so nSig holds the address of the variable
// with the number. The variable is read on each search, and the result is not cached.
const AFX_MSGMAP_ENTRY* FindRegisteredMessageEntry(const AFX_MSGMAP* pMessageMap, UINT nMsg)
{
    for (const AFX_MSGMAP* pMap = pMessageMap; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* lpEntry = pMap->lpEntries; lpEntry->nSig != AfxSig_end; ++lpEntry) {
            if (IsRegisteredMessageEntry(lpEntry) && *reinterpret_cast<const UINT*>(lpEntry->nSig) == nMsg)
                return lpEntry;
        }
    }
    return nullptr;
}

// Menu objects are reached through optional hooks. A handler that takes a menu gets null if the
// hooks are not installed or the handle is null.
CMenu* MenuFromHandle(HMENU hMenu)
{
    const AFX_MENU_HOOKS* hooks = AfxGetMenuHooks();
    return hooks && hooks->pfnFromHandle && hMenu ? hooks->pfnFromHandle(hMenu) : nullptr;
}

inline CPoint PointFromLParam(LPARAM lParam)
{
    // The macros sign-extend each half, so points left of or above the origin stay negative: a low
    // word of 0xFFF6 becomes -10.
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

} // namespace
} // namespace platform::mfc

// Finds the handler for a message in the class's map chain and calls it with the parameters
// unpacked. TRUE means handled, with the result in *pResult if pResult is not null; FALSE leaves
// the message to the caller.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;

    // Commands and notifications go through OnCmdMsg (and may be reflected).
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        // A handled command reports 1 to the sender of the message.
        lResult = 1;
        if (pResult)
            *pResult = lResult;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        // Without a header or a sender window there is nothing to route, and OnNotify reads both
        // without checking, so such a message counts as not handled.
        if (!pNMHDR || !pNMHDR->hwndFrom || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
        if (pResult)
            *pResult = lResult;
        return TRUE;
    }

    const AFX_MSGMAP* pMessageMap = GetMessageMap();
    const AFX_MSGMAP_ENTRY* lpEntry;
    // Numbers from 0xC000 up come from RegisterWindowMessage. Their entries share one form, taking
    // wParam and lParam and returning an LRESULT, so no signature switch is needed.
    if (message >= 0xC000) {
        // Registered messages: the entry points at the variable holding the number.
        lpEntry = platform::mfc::FindRegisteredMessageEntry(pMessageMap, message);
        if (!lpEntry)
            return FALSE;
        lResult = (this->*_AfxPmCast<_AfxPm_l_w_l>(lpEntry->pfn))(wParam, lParam);
        if (pResult)
            *pResult = lResult;
        return TRUE;
    }
    // All WM_CTLCOLOR* messages share the one WM_CTLCOLOR entry.
    UINT nLookup = (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ? WM_CTLCOLOR : message;
    lpEntry = platform::mfc::FindWindowMessageEntry(pMessageMap, nLookup);
    if (!lpEntry)
        return FALSE;

    AFX_PMSG pfn = lpEntry->pfn;
// Casts the stored generic pointer back to the handler's true type. The nSig in the map entry must
// match the handler's declaration; otherwise the call passes the wrong arguments.
#define AFX_CALL(sig, ...) (this->*_AfxPmCast<_AfxPm_##sig>(pfn))(__VA_ARGS__)
    // Each case unpacks wParam and lParam the way its message packs them. Handlers that return
    // nothing leave lResult at 0, unless the case sets TRUE for messages whose sender expects
    // that.
    switch (lpEntry->nSig) {
    case AfxSig_v_v:
        AFX_CALL(v_v);
        break;
    case AfxSig_b_v:
        lResult = AFX_CALL(b_v);
        break;
    case AfxSig_l_v:
        lResult = AFX_CALL(l_v);
        break;
    case AfxSig_u_v:
        lResult = (LRESULT)AFX_CALL(u_v);
        break;
    case AfxSig_hc_v:
        lResult = reinterpret_cast<LRESULT>(AFX_CALL(hc_v));
        break;
    case AfxSig_l_w_l:
        lResult = AFX_CALL(l_w_l, wParam, lParam);
        break;
    case AfxSig_v_w_l:
        AFX_CALL(v_w_l, wParam, lParam);
        break;
    case AfxSig_i_CREATE:
        lResult = AFX_CALL(i_CREATE, reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case AfxSig_b_CREATE:
        lResult = AFX_CALL(b_CREATE, reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case AfxSig_v_i_i:
        // Read as signed values: coordinates can be negative, as on a monitor left of the primary
        // one.
        AFX_CALL(v_i_i, (short)LOWORD(lParam), (short)HIWORD(lParam));
        break;
    case AfxSig_v_u_i_i:
        // Sizes are read unsigned: a width of 40000 stays 40000, where a cast to short would make
        // it -25536.
        AFX_CALL(v_u_i_i, (UINT)wParam, (int)LOWORD(lParam), (int)HIWORD(lParam));
        break;
    case AfxSig_v_u_pr:
        AFX_CALL(v_u_pr, (UINT)wParam, reinterpret_cast<LPRECT>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_v_u_W_b:
        // FromHandle may return a temporary wrapper. In this case and the others, the handler may
        // use the object during the call but should not keep the pointer.
        AFX_CALL(v_u_W_b, (UINT)LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), (BOOL)HIWORD(wParam));
        break;
    case AfxSig_v_b_dw:
        AFX_CALL(v_b_dw, (BOOL)wParam, (DWORD)lParam);
        break;
    case AfxSig_i_W_u_u:
        lResult = AFX_CALL(i_W_u_u, FromHandle(reinterpret_cast<HWND>(wParam)), (UINT)LOWORD(lParam),
                           (UINT)HIWORD(lParam));
        break;
    case AfxSig_v_W:
        AFX_CALL(v_W, FromHandle(reinterpret_cast<HWND>(wParam)));
        break;
    case AfxSig_v_W_l:
        AFX_CALL(v_W_l, FromHandle(reinterpret_cast<HWND>(lParam)));
        break;
    case AfxSig_v_b:
        AFX_CALL(v_b, (BOOL)wParam);
        break;
    case AfxSig_b_b:
        lResult = AFX_CALL(b_b, (BOOL)wParam);
        break;
    case AfxSig_b_D:
        lResult = AFX_CALL(b_D, CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        break;
    case AfxSig_v_b_u:
        AFX_CALL(v_b_u, (BOOL)wParam, (UINT)lParam);
        break;
    case AfxSig_v_up:
        AFX_CALL(v_up, (UINT_PTR)wParam);
        break;
    case AfxSig_b_W_u_u:
        lResult = AFX_CALL(b_W_u_u, FromHandle(reinterpret_cast<HWND>(wParam)), (UINT)LOWORD(lParam),
                           (UINT)HIWORD(lParam));
        break;
    case AfxSig_v_MINMAXINFO:
        AFX_CALL(v_MINMAXINFO, reinterpret_cast<MINMAXINFO*>(lParam));
        break;
    case AfxSig_v_WINDOWPOS:
        AFX_CALL(v_WINDOWPOS, reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case AfxSig_v_b_NCCALCSIZE:
        AFX_CALL(v_b_NCCALCSIZE, (BOOL)wParam, reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        break;
    case AfxSig_l_p:
        lResult = AFX_CALL(l_p, platform::mfc::PointFromLParam(lParam));
        break;
    case AfxSig_v_u_p:
        AFX_CALL(v_u_p, (UINT)wParam, platform::mfc::PointFromLParam(lParam));
        break;
    case AfxSig_v_u_u_u:
        AFX_CALL(v_u_u_u, (UINT)wParam, (UINT)LOWORD(lParam), (UINT)HIWORD(lParam));
        break;
    case AfxSig_v_u_l:
        AFX_CALL(v_u_l, (UINT)wParam, lParam);
        break;
    case AfxSig_b_u_s_p:
        // The wheel distance is signed: one notch towards the user is 0xFF88, which is -120 as a
        // short.
        lResult = AFX_CALL(b_u_s_p, (UINT)LOWORD(wParam), (short)HIWORD(wParam), platform::mfc::PointFromLParam(lParam));
        break;
    case AfxSig_v_u_s_p:
        AFX_CALL(v_u_s_p, (UINT)LOWORD(wParam), (short)HIWORD(wParam), platform::mfc::PointFromLParam(lParam));
        break;
    case AfxSig_v_W_p:
        AFX_CALL(v_W_p, FromHandle(reinterpret_cast<HWND>(wParam)), platform::mfc::PointFromLParam(lParam));
        break;
    case AfxSig_v_u_u_SB:
        // A scroll bar control is a CWnd with nothing added (as in MFC).
        AFX_CALL(v_u_u_SB, (UINT)LOWORD(wParam), (UINT)HIWORD(wParam),
                 reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        break;
    case AfxSig_hb_D_W_u: {
        CDC* pDC;
        CWnd* pCtl;
        UINT nCtlType;
        // The combined WM_CTLCOLOR form brings its data in an AFX_CTLCOLOR. The separate messages
        // carry the device context in wParam and the control in lParam.
        if (message == WM_CTLCOLOR) {
            auto* pCtlColor = reinterpret_cast<AFX_CTLCOLOR*>(lParam);
            pDC = CDC::FromHandle(pCtlColor->hDC);
            pCtl = FromHandle(pCtlColor->hWnd);
            nCtlType = pCtlColor->nCtlType;
        } else {
            pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
            pCtl = FromHandle(reinterpret_cast<HWND>(lParam));
            // The messages are numbered in the order of the CTLCOLOR_ constants. WM_CTLCOLOREDIT
            // (0x0133) minus WM_CTLCOLORMSGBOX (0x0132) gives 1, which is CTLCOLOR_EDIT.
            nCtlType = message - WM_CTLCOLORMSGBOX;
        }
        lResult = reinterpret_cast<LRESULT>(AFX_CALL(hb_D_W_u, pDC, pCtl, nCtlType));
        break;
    }
    case AfxSig_v_i_DRAWITEM:
        AFX_CALL(v_i_DRAWITEM, (int)wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_v_i_MEASUREITEM:
        AFX_CALL(v_i_MEASUREITEM, (int)wParam, reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_v_i_DELETEITEM:
        AFX_CALL(v_i_DELETEITEM, (int)wParam, reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_i_i_COMPAREITEM:
        lResult = AFX_CALL(i_i_COMPAREITEM, (int)wParam, reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case AfxSig_i_u_LB_u:
        lResult = AFX_CALL(i_u_LB_u, (UINT)LOWORD(wParam),
                           reinterpret_cast<CListBox*>(FromHandle(reinterpret_cast<HWND>(lParam))),
                           (UINT)HIWORD(wParam));
        break;
    case AfxSig_v_M:
        AFX_CALL(v_M, platform::mfc::MenuFromHandle(reinterpret_cast<HMENU>(wParam)));
        break;
    case AfxSig_v_M_u_b:
        AFX_CALL(v_M_u_b, platform::mfc::MenuFromHandle(reinterpret_cast<HMENU>(wParam)), (UINT)LOWORD(lParam),
                 (BOOL)HIWORD(lParam));
        break;
    case AfxSig_v_u_u_hm:
        AFX_CALL(v_u_u_hm, (UINT)LOWORD(wParam), (UINT)HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        break;
    case AfxSig_l_u_u_M:
        lResult = AFX_CALL(l_u_u_M, (UINT)LOWORD(wParam), (UINT)HIWORD(wParam),
                           platform::mfc::MenuFromHandle(reinterpret_cast<HMENU>(lParam)));
        break;
    case AfxSig_v_u_W:
        AFX_CALL(v_u_W, (UINT)wParam, FromHandle(reinterpret_cast<HWND>(lParam)));
        break;
    case AfxSig_v_u_sz:
        AFX_CALL(v_u_sz, (UINT)wParam, reinterpret_cast<LPCTSTR>(lParam));
        break;
    case AfxSig_b_W_COPYDATA:
        lResult = AFX_CALL(b_W_COPYDATA, FromHandle(reinterpret_cast<HWND>(wParam)),
                           reinterpret_cast<COPYDATASTRUCT*>(lParam));
        break;
    case AfxSig_v_HDROP:
        AFX_CALL(v_HDROP, reinterpret_cast<HDROP>(wParam));
        break;
    case AfxSig_b_HELPINFO:
        lResult = AFX_CALL(b_HELPINFO, reinterpret_cast<HELPINFO*>(lParam));
        break;
    case AfxSig_v_i_STYLE:
        AFX_CALL(v_i_STYLE, (int)wParam, reinterpret_cast<LPSTYLESTRUCT>(lParam));
        break;
    case AfxSig_b_u_dwp:
        lResult = AFX_CALL(b_u_dwp, (UINT)wParam, (DWORD_PTR)lParam);
        break;
    case AfxSig_v_hw_hw:
        AFX_CALL(v_hw_hw, reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam));
        break;
    case AfxSig_v_u_u_p:
        AFX_CALL(v_u_u_p, (UINT)GET_KEYSTATE_WPARAM(wParam), (UINT)GET_XBUTTON_WPARAM(wParam),
                 platform::mfc::PointFromLParam(lParam));
        // An application that handles an X button message has to return TRUE, and the handler
        // itself returns nothing.
        lResult = TRUE;
        break;
    case AfxSig_hb_D_u: {
        // The reflected color message, as ReflectChildNotify builds it. There is no control
        // argument, since the handler belongs to the control itself.
        auto* pCtlColor = reinterpret_cast<AFX_CTLCOLOR*>(lParam);
        lResult = reinterpret_cast<LRESULT>(
            AFX_CALL(hb_D_u, CDC::FromHandle(pCtlColor->hDC), pCtlColor->nCtlType));
        break;
    }
    case AfxSig_v_DRAWITEM:
        AFX_CALL(v_DRAWITEM, reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_v_MEASUREITEM:
        AFX_CALL(v_MEASUREITEM, reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_v_DELETEITEM:
        AFX_CALL(v_DELETEITEM, reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_i_COMPAREITEM:
        lResult = AFX_CALL(i_COMPAREITEM, reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case AfxSig_v_u_u:
        AFX_CALL(v_u_u, (UINT)LOWORD(wParam), (UINT)HIWORD(wParam));
        break;
    case AfxSig_i_u_u:
        lResult = AFX_CALL(i_u_u, (UINT)LOWORD(wParam), (UINT)HIWORD(wParam));
        break;
    default:
        // Not a window-message signature (a command entry under a window message).
        return FALSE;
    }
#undef AFX_CALL

    if (pResult)
        *pResult = lResult;
    return TRUE;
}

// ---- commands, notifications and reflection -----------------------------------------------------------------------
namespace platform::mfc {
namespace {

// Records whether an update handler disabled a command, without touching any UI.
class CTestCmdUI : public CCmdUI {
public:
    // Starts as TRUE, so a command that has no update handler counts as enabled.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // There is no menu item or control behind this object, so the remaining calls of an update
    // handler are ignored.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
};

} // namespace
} // namespace platform::mfc

// Separates menu and accelerator commands, which have no control handle, from control
// notifications. Both end in OnCmdMsg, unless the command is disabled or the control deals with
// the notification itself.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    auto hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);

    if (!hWndCtrl) {
        // Menu or accelerator: refuse commands their update handler disables.
        if (nID == 0)
            return FALSE;
        platform::mfc::CTestCmdUI state;
        state.m_nID = nID;
        // Asks the command's update handler at the moment of use. An accelerator can therefore not
        // start a command whose menu item would be grayed.
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return FALSE;
        // The high word is 0 for a menu and 1 for an accelerator. Replacing it gives both the same
        // code, so one handler serves them.
        nCode = CN_COMMAND;
    } else {
        // A notification posted by a control that has been destroyed since: dropped, as no
        // handler may act for a control that is gone (MFC asserts the control is a window).
        if (platform::core::WindowGone(hWndCtrl))
            return TRUE;
        // Control notification: the control gets the first chance (reflection).
        if (GetThreadState()->hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        // Control notifications are shown to the control before the parent's map is searched. If
        // the control handles one, the parent's handler is not called.
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
        // Checked after reflection, so a control without an id can still handle its own
        // notifications.
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    // The id comes from the control itself, as MFC does.
    UINT nID = (UINT)::GetDlgCtrlID(hWndCtrl);
    int nCode = (int)pNMHDR->code;

    if (platform::core::WindowGone(hWndCtrl))
        return TRUE;  // from a control destroyed since, as for WM_COMMAND
    // While this window is locked out, notifications are reported as handled without reaching any
    // handler.
    if (GetThreadState()->hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;

    AFX_NOTIFY notify;
    notify.pResult = pResult;
    notify.pNMHDR = pNMHDR;
    // Packs code and message into one number, which keeps the low 16 bits of the code. NM_CLICK
    // (-2) with WM_NOTIFY (0x004E) becomes 0x004EFFFE.
    return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

// Runs on the child's object with the parent's message. A derived control can override it to see
// the message before the reflection entries of its map.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Turns a parent's message into its reflected form and looks for it in this control's own maps.
// TRUE tells the parent that the control has handled it.
BOOL CWnd::ReflectChildNotify(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (uMsg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // Adding the base keeps a reflected message apart from the same message sent to the
        // control itself. The qualified call goes past an override of OnWndMsg in a derived class.
        return CWnd::OnWndMsg(WM_REFLECT_BASE + uMsg, wParam, lParam, pResult);

    case WM_COMMAND: {
        int nCode = HIWORD(wParam);
        // The id is 0 because a control's map entry for its own notification does not depend on
        // the id the parent gave it.
        if (CWnd::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            if (pResult)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }

    case WM_NOTIFY: {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        LRESULT lDummy = 0;
        AFX_NOTIFY notify;
        // The handler can write its result without a null check; if the caller wants none, the
        // value ends in the dummy.
        notify.pResult = pResult ? pResult : &lDummy;
        notify.pNMHDR = pNMHDR;
        return CWnd::OnCmdMsg(0, MAKELONG((int)pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }

    default:
        if (uMsg >= WM_CTLCOLORMSGBOX && uMsg <= WM_CTLCOLORSTATIC) {
            AFX_CTLCOLOR ctl;
            ctl.hDC = reinterpret_cast<HDC>(wParam);
            ctl.hWnd = reinterpret_cast<HWND>(lParam);
            ctl.nCtlType = uMsg - WM_CTLCOLORMSGBOX;
            LRESULT lResult = 0;
            // Device context, control and type do not fit the two parameters, so they travel in a
            // structure on this stack frame. It is valid just for the duration of the call.
            BOOL bResult = CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), &lResult);
            // A null brush leaves the color to the parent.
            if (lResult == 0)
                bResult = FALSE;
            if (bResult && pResult)
                *pResult = lResult;
            return bResult;
        }
        return FALSE;
    }
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    // The child named by the message (its lParam, the notification's hwndFrom, the item's
    // window) may be gone by now: only a live window's own object gets the reflection.
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (!pWnd || pWnd->m_hWnd != hWndChild || !::IsWindow(hWndChild))
        return FALSE;
    return pWnd->SendChildNotifyLastMsg(pResult);
}

// Uses the message recorded by AfxCallWndProc, so it must be called while the parent is still
// handling the message that is to be reflected.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    const MSG& msg = GetThreadState()->lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

// ---- CWnd's own message map: reflection defaults and cleanup --------------------------------------------------------
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_WM_COMPAREITEM()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_DELETEITEM()
    ON_WM_CHARTOITEM()
    ON_WM_VKEYTOITEM()
    ON_WM_NCDESTROY()
    ON_WM_PARENTNOTIFY()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_DISPLAYCHANGE()
END_MESSAGE_MAP()

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu item, hwndItem holds a menu handle and not a window, so the item cannot be
    // reflected and goes to the menu hook.
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType == ODT_MENU) {
        // The CMenu attached to the item's menu draws it.
        const AFX_MENU_HOOKS* hooks = AfxGetMenuHooks();
        if (hooks && hooks->pfnDrawItem && hooks->pfnDrawItem(lpDrawItemStruct))
            return;
    } else if (lpDrawItemStruct && ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType == ODT_MENU) {
        const AFX_MENU_HOOKS* hooks = AfxGetMenuHooks();
        if (hooks && hooks->pfnMeasureItem && hooks->pfnMeasureItem(this, lpMeasureItemStruct))
            return;
    } else if (lpMeasureItemStruct) {
        // This structure has no window handle, so the control is searched by id. TRUE limits the
        // search to permanent objects, since a temporary wrapper has no handlers of its own to
        // reflect to.
        CWnd* pChild = GetDescendantWindow((int)lpMeasureItemStruct->CtlID, TRUE);
        if (pChild && pChild->SendChildNotifyLastMsg())
            return;
    }
    (void)nIDCtl;
    Default();
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    if (lpDeleteItemStruct && ReflectLastMsg(lpDeleteItemStruct->hwndItem))
        return;
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    LRESULT lResult = 0;
    // The result is the sort order returned by the item's control. It is used just when the
    // control handled the message; otherwise the default decides.
    if (lpCompareItemStruct && ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult))
        return (int)lResult;
    return (int)Default();
}

int CWnd::OnCharToItem(UINT, CListBox*, UINT)
{
    LRESULT lResult = 0;
    // The list box handle is taken from the recorded message, whose lParam names the control that
    // sent it.
    if (ReflectLastMsg(reinterpret_cast<HWND>(GetThreadState()->lastSentMsg.lParam), &lResult))
        return (int)lResult;
    return (int)Default();
}

int CWnd::OnVKeyToItem(UINT, CListBox*, UINT)
{
    LRESULT lResult = 0;
    if (ReflectLastMsg(reinterpret_cast<HWND>(GetThreadState()->lastSentMsg.lParam), &lResult))
        return (int)lResult;
    return (int)Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    // pWnd may be a temporary wrapper. ReflectLastMsg looks its handle up again among the
    // permanent objects, and a control that returns no brush leaves the choice to Default.
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &lResult))
        return reinterpret_cast<HBRUSH>(lResult);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    HWND hWndBar = reinterpret_cast<HWND>(GetThreadState()->lastSentMsg.lParam);
    // lParam is null when the window's own scroll bar was used; then there is no control to
    // reflect to.
    if (hWndBar && ReflectLastMsg(hWndBar))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    HWND hWndBar = reinterpret_cast<HWND>(GetThreadState()->lastSentMsg.lParam);
    if (hWndBar && ReflectLastMsg(hWndBar))
        return;
    Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam)
{
    // Only these two events carry a child window in lParam; for mouse clicks it holds coordinates,
    // which must not be taken for a handle.
    if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) &&
        ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
        return;
    Default();
}

void CWnd::OnSysColorChange()
{
    // Top-level windows pass it on to their permanent children.
    if (!(GetStyle() & WS_CHILD)) {
        const MSG& msg = GetThreadState()->lastSentMsg;
        // The nested calls overwrite the thread's current message and restore it, so Default below
        // still passes on the original one.
        SendMessageToDescendants(msg.message, msg.wParam, msg.lParam, TRUE, TRUE);
    }
    Default();
}

void CWnd::OnSettingChange(UINT, LPCTSTR)
{
    // Child windows do not forward the change: the walk started by their top-level window goes
    // through all levels and reaches them already.
    if (!(GetStyle() & WS_CHILD)) {
        const MSG& msg = GetThreadState()->lastSentMsg;
        SendMessageToDescendants(msg.message, msg.wParam, msg.lParam, TRUE, TRUE);
    }
    Default();
}

void CWnd::OnDisplayChange(UINT, int, int)
{
    if (!(GetStyle() & WS_CHILD)) {
        const MSG& msg = GetThreadState()->lastSentMsg;
        SendMessageToDescendants(msg.message, msg.wParam, msg.lParam, TRUE, TRUE);
    }
    Default();
}

// ---- descendants -----------------------------------------------------------------------------------------------------
namespace platform::mfc {
namespace {

// Visits a child, then that child's children, then its next sibling. With bOnlyPerm the objects
// are called directly and windows without one are skipped, but their children are still visited.
void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            if (CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild))
                AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        } else {
            ::SendMessageW(hWndChild, message, wParam, lParam);
        }
        if (bDeep && ::GetTopWindow(hWndChild))
            SendToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

} // namespace
} // namespace platform::mfc

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    platform::mfc::SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

namespace platform::mfc {
namespace {

// Searches for a control id at any depth below hWnd. With bOnlyPerm a window that has the id but
// no permanent object does not end the search; without it, a wrapper is made when needed.
CWnd* DescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm)
{
    // One level breadth-first (GetDlgItem), then depth-first.
    if (HWND hWndChild = ::GetDlgItem(hWnd, nID)) {
        if (::GetTopWindow(hWndChild)) {
            // Children with the same id as their parent come first.
            if (CWnd* pWnd = DescendantWindow(hWndChild, nID, bOnlyPerm))
                return pWnd;
        }
        if (!bOnlyPerm)
            return CWnd::FromHandle(hWndChild);
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild))
            return pWnd;
    }
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (CWnd* pWnd = DescendantWindow(hWndChild, nID, bOnlyPerm))
            return pWnd;
    }
    return nullptr;
}

} // namespace
} // namespace platform::mfc

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    // Returns null if nothing matches. With bOnlyPerm FALSE the result may be temporary and should
    // not be stored.
    return platform::mfc::DescendantWindow(m_hWnd, nID, bOnlyPerm);
}

// ---- modal loops -----------------------------------------------------------------------------------------------------
int CWnd::RunModalLoop(DWORD dwFlags)
{
    // Starts as TRUE, so an empty queue leads to idle work, and to showing the window, before the
    // first message arrives.
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // The window is shown late only if the caller asked for it and it is not visible yet.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    platform::core::ModalScope modal(m_hWnd);
    // The tests after AfxPumpMessage read the message through this pointer, so it has to be the
    // same MSG that the pump fills.
    MSG* pMsg = AfxGetCurrentMessage();

    for (;;) {
        // Idle work while the queue is empty.
        while (bIdle && !::PeekMessageW(pMsg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // The parent is told when the count is 0, at the start of an idle period, and not
            // again for each further idle step.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && lIdleCount == 0)
                ::SendMessageW(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            // A nonzero reply asks for another idle step. Replies of 1, 1, 0 lead to steps 0, 1
            // and 2; then the loop waits for a message.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        // Pump while messages are there.
        do {
            if (!AfxPumpMessage()) {
                AfxPostQuitMessage(0);  // keep WM_QUIT for the outer loop
                return -1;
            }
            // Timer and system key messages can keep the queue from running empty, so they show
            // the window as well.
            if (bShowIdle && (pMsg->message == WM_SYSTIMER || pMsg->message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // Checked after each message, so EndModalLoop called from a handler takes effect
            // before the next message is pumped.
            if (!ContinueModal())
                goto ExitModal;
            // Starts a new round of idle work. Messages that do not count for this leave bIdle as
            // it is, so they cause no extra idle work.
            if (AfxIsIdleMessage(pMsg)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(pMsg, nullptr, 0, 0, PM_NOREMOVE));
    }

ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

// Does not destroy the window or leave the loop itself. It stores the result and clears the flag,
// and RunModalLoop returns once the current message is finished.
void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    // The wake-up is posted once; a second call before the loop ends just replaces the result.
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        PostMessage(WM_NULL);  // wake the loop up
    }
}

// ---- command UI for child controls ---------------------------------------------------------------------------------------
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    CWnd wndTemp;  // a wrapper for each child, never attached
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        // One object is pointed at each child in turn, so walking many controls does not fill the
        // temporary map.
        wndTemp.m_hWnd = hWndChild;
        state.m_nID = (UINT)::GetDlgCtrlID(hWndChild);
        state.m_pOther = &wndTemp;

        // The control's own reflected update handler wins.
        if (CWnd* pWnd = FromHandlePermanent(hWndChild)) {
            // The low word 0xFFFF is the 16-bit form of CN_UPDATE_COMMAND_UI, which is -1. Id 0
            // marks an entry for the control itself.
            if (pWnd->CWnd::OnCmdMsg(0, MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr))
                continue;
        }
        // Then handlers in this window.
        if (CWnd::OnCmdMsg(state.m_nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        // Only buttons without automatic state are disabled for want of a handler.
        BOOL bDisableTemp = bDisableIfNoHndler;
        if (bDisableTemp) {
            // The control is asked what it is, so subclassed buttons with another class name are
            // recognized too. Edit fields, lists and labels are left enabled.
            if ((wndTemp.SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) == 0) {
                bDisableTemp = FALSE;
            } else {
                // The low four bits hold the button type. A style of 0x50010003 gives 3,
                // BS_AUTOCHECKBOX, so that check box is not disabled for lack of a handler.
                UINT nStyle = (UINT)(wndTemp.GetStyle() & 0x0F);
                if (nStyle == (UINT)BS_AUTOCHECKBOX || nStyle == (UINT)BS_AUTO3STATE ||
                    nStyle == (UINT)BS_GROUPBOX || nStyle == (UINT)BS_AUTORADIOBUTTON)
                    bDisableTemp = FALSE;
            }
        }
        // Reached when neither the control nor this window had an update handler; pTarget is asked
        // last.
        state.DoUpdate(pTarget, bDisableTemp);
    }
    wndTemp.m_hWnd = nullptr;
}
