// CControlBase: a child "Static" window whose key messages go through the
// TestKeyDown / TestChar / TestKeyUp hooks, which a parent offers to its children.
#include "ctrlpack/ControlBase.h"

// PreTranslateMessage catches the keys sent to the control's own window and turns them into one of
// three hooks. The hooks defined here pass the key on through OfferKeyToChildren, so the search
// goes down the window tree depth first. The first hook that reports the key as handled ends both
// the search and the message.
IMPLEMENT_DYNAMIC(CControlBase, CStatic)

BEGIN_MESSAGE_MAP(CControlBase, CStatic)
END_MESSAGE_MAP()

CControlBase::CControlBase() = default;

CControlBase::~CControlBase() = default;

BOOL CControlBase::Create(DWORD dwStyle, CWnd* pParentWnd, const RECT& rect, UINT nID)
{
    return CStatic::Create(L"", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CControlBase::OfferKeyToChildren(E_KeyHook eHook, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_hWnd)
        return FALSE;
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // Skipping a hidden or disabled child skips the windows beneath it too.
        if (!::IsWindowVisible(h) || !::IsWindowEnabled(h))
            continue;
        // Finds only windows with a permanent CWnd and creates no temporary one; the class test
        // then makes the static_cast below valid.
        CWnd* wnd = CWnd::FromHandlePermanent(h);
        if (!wnd || !wnd->IsKindOf(RUNTIME_CLASS(CControlBase)))
            continue;
        CControlBase* child = static_cast<CControlBase*>(wnd);
        BOOL handled = FALSE;
        switch (eHook) {
        case EKHDown: handled = child->TestKeyDown(nChar, nRepCnt, nFlags); break;
        case EKHChar: handled = child->TestChar(nChar, nRepCnt, nFlags); break;
        case EKHUp: handled = child->TestKeyUp(nChar, nRepCnt, nFlags); break;
        }
        if (handled)
            return handled;
    }
    return FALSE;
}

BOOL CControlBase::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    return OfferKeyToChildren(EKHDown, nChar, nRepCnt, nFlags);
}

BOOL CControlBase::TestChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    return OfferKeyToChildren(EKHChar, nChar, nRepCnt, nFlags);
}

BOOL CControlBase::TestKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    return OfferKeyToChildren(EKHUp, nChar, nRepCnt, nFlags);
}

BOOL CControlBase::PreTranslateMessage(MSG* pMsg)
{
    // A parent's PreTranslateMessage also sees messages meant for its child windows, so without
    // the hwnd test a key could be offered again at each level.
    if (pMsg && m_hWnd && pMsg->hwnd == m_hWnd) {
        UINT nChar = UINT(pMsg->wParam);
        UINT nRepCnt = LOWORD(pMsg->lParam);
        UINT nFlags = HIWORD(pMsg->lParam);
        BOOL handled = FALSE;
        switch (pMsg->message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: handled = TestKeyDown(nChar, nRepCnt, nFlags); break;
        case WM_CHAR:
        case WM_SYSCHAR: handled = TestChar(nChar, nRepCnt, nFlags); break;
        case WM_KEYUP:
        case WM_SYSKEYUP: handled = TestKeyUp(nChar, nRepCnt, nFlags); break;
        default: break;
        }
        // TRUE ends the message here: it is neither translated nor dispatched, so a handled
        // WM_KEYDOWN produces no WM_CHAR.
        if (handled)
            return TRUE;
    }
    return CStatic::PreTranslateMessage(pMsg);
}
