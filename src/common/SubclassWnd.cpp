/*
 * Replaces a window's procedure with SubclassWndProc when its first hook arrives and routes
 * messages through a linked list of hook objects. One map holds the head of each window's list;
 * SetHookedWindow calls its Add and Remove, which keep map, links and window procedure in step.
 * SubclassWndProc gives a message to the head, and each base OnHookedMessage hands it to the next
 * hook, the last one to the saved procedure.
 */
#include "common/SubclassWnd.h"

IMPLEMENT_DYNAMIC(CSubclassWnd, CObject)

// Window handle -> the window's newest hook; older hooks hang off it through m_pNext.
class CSubclassWndMap : public CMapPtrToPtr {
public:
    CSubclassWndMap() { InitHashTable(10); }

    void Add(HWND hWnd, CSubclassWnd* pHook)
    {
        pHook->m_hWnd = hWnd;
        // Must be read before SetAt replaces the head.
        CSubclassWnd* pFirst = Lookup(hWnd);
        pHook->m_pNext = pFirst;
        SetAt(hWnd, pHook);
        if (pFirst) {
            // Each hook of a window carries the same original procedure, so whichever ends up last
            // in the chain can call it. Hooking 1 and then 2 gives map -> 2 -> 1, with the window
            // procedure swapped just once.
            pHook->m_pOldWndProc = pFirst->m_pOldWndProc;
        } else {
            pHook->m_pOldWndProc = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassWndProc)));
        }
    }

    void Remove(CSubclassWnd* pHook)
    {
        HWND hWnd = pHook->m_hWnd;
        CSubclassWnd* pFirst = Lookup(hWnd);
        if (!pFirst)
            return;
        if (pFirst == pHook) {
            if (pHook->m_pNext) {
                SetAt(hWnd, pHook->m_pNext);
            } else {
                RemoveKey(hWnd);
                // Only put the old procedure back when nobody subclassed on top of us since.
                if (::IsWindow(hWnd) &&
                    ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&SubclassWndProc))
                    ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pHook->m_pOldWndProc));
            }
        } else {
            // Singly linked, so the predecessor has to be found: taking 2 out of 3 -> 2 -> 1
            // points 3 at 1. The map entry stays, as the head has not changed.
            for (CSubclassWnd* p = pFirst; p->m_pNext; p = p->m_pNext) {
                if (p->m_pNext == pHook) {
                    p->m_pNext = pHook->m_pNext;
                    break;
                }
            }
        }
        pHook->m_pNext = nullptr;
    }

    CSubclassWnd* Lookup(HWND hWnd) const
    {
        void* p = nullptr;
        return CMapPtrToPtr::Lookup(hWnd, p) ? static_cast<CSubclassWnd*>(p) : nullptr;
    }
};

static CSubclassWndMap& GetSubclassWndMap()
{
    // Built on the first call, so it is ready whatever order static objects are initialised in.
    static CSubclassWndMap theMap;
    return theMap;
}

CSubclassWnd::CSubclassWnd() : m_hWnd(nullptr), m_pOldWndProc(nullptr), m_pNext(nullptr) {}

CSubclassWnd::~CSubclassWnd()
{
    // Leaves the chain so that neither the map nor a newer hook keeps a pointer to a dead object.
    if (m_hWnd)
        SetHookedWindow(nullptr);
}

BOOL CSubclassWnd::SetHookedWindow(HWND hWnd)
{
    if (hWnd) {
        // Hooking the same window again therefore moves this hook to the front of the chain.
        if (m_hWnd)
            SetHookedWindow(nullptr);   // one chain at a time
        GetSubclassWndMap().Add(hWnd, this);
    } else if (m_hWnd) {
        GetSubclassWndMap().Remove(this);
        // Cleared only after Remove, which may need it to restore the window's procedure.
        m_pOldWndProc = nullptr;
    }
    m_hWnd = hWnd;
    return TRUE;
}

LRESULT CSubclassWnd::OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pNext)
        return m_pNext->OnHookedMessage(message, wParam, lParam);
    if (m_pOldWndProc)
        return ::CallWindowProcW(m_pOldWndProc, m_hWnd, message, wParam, lParam);
    // A hook that has left its window has no handle any more and answers 0.
    return m_hWnd ? ::DefWindowProcW(m_hWnd, message, wParam, lParam) : 0;
}

LRESULT CSubclassWnd::CallDefault()
{
    const MSG* pMsg = CWnd::GetCurrentMessage();
    // The qualified name bypasses the derived override, which is usually the caller and would
    // otherwise call itself without end. The message comes from the record SubclassWndProc fills,
    // so call this only while a message is being handled.
    return CSubclassWnd::OnHookedMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
}

CSubclassWnd* CSubclassWnd::LookupHook(HWND hWnd)
{
    return GetSubclassWndMap().Lookup(hWnd);
}

void CSubclassWnd::RemoveAllHooks(HWND hWnd)
{
    // Each pass takes the head out of the map, so the next lookup finds the older hook until none
    // is left.
    while (CSubclassWnd* pHook = LookupHook(hWnd))
        pHook->SetHookedWindow(nullptr);
}

LRESULT CALLBACK SubclassWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The thread's current message record is what CallDefault and CWnd::Default read;
    // nested hooks of other windows must find it as it was when they return.
    MSG* pCur = const_cast<MSG*>(CWnd::GetCurrentMessage());
    const MSG saved = *pCur;
    pCur->hwnd = hWnd;
    pCur->message = message;
    pCur->wParam = wParam;
    pCur->lParam = lParam;

    LRESULT lResult = 0;
    CSubclassWnd* pHook = CSubclassWnd::LookupHook(hWnd);
    if (message == WM_NCDESTROY) {
        // Fetched before RemoveAllHooks, which clears it in the hook.
        WNDPROC pfnOld = pHook ? pHook->m_pOldWndProc
                               : reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
        // The hooks go before the old procedure runs, so OnHookedMessage is not called for
        // WM_NCDESTROY. The comparison below keeps this procedure from calling itself.
        CSubclassWnd::RemoveAllHooks(hWnd);
        if (pfnOld && pfnOld != &SubclassWndProc)
            lResult = ::CallWindowProcW(pfnOld, hWnd, message, wParam, lParam);
        else
            lResult = ::DefWindowProcW(hWnd, message, wParam, lParam);
    } else if (pHook) {
        lResult = pHook->OnHookedMessage(message, wParam, lParam);
    } else {
        lResult = ::DefWindowProcW(hWnd, message, wParam, lParam);
    }

    *pCur = saved;
    return lResult;
}
