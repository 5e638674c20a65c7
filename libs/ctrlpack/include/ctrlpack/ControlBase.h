// CControlBase: the control window of views and view managers, a CStatic with
// keyboard hooks that a parent offers to its children.
#pragma once

#include "afx.h"
#include "afxctrl.h"

class CControlBase : public CStatic {
    DECLARE_DYNAMIC(CControlBase)
public:
    CControlBase();
    ~CControlBase() override;

    // A child control window (WS_CHILD is added) of the "Static" class with no text.
    virtual BOOL Create(DWORD dwStyle, CWnd* pParentWnd, const RECT& rect, UINT nID);
    using CStatic::Create;

    // Keyboard hooks (key, repeat count, flags as in WM_KEYDOWN's lParam bits 16..31).
    // Non-zero means handled. The defaults offer the key to the child CControlBase
    // windows, topmost first, and return the first non-zero answer.
    virtual BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL TestChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL TestKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);

    // WM_KEYDOWN / WM_CHAR / WM_KEYUP (and the WM_SYS forms) sent to this window go
    // to the hooks first; a handled key is eaten (TRUE).
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int m_iControlFlag = 0;                   // free for the owner (view managers set 0)
    void* m_pControlData = nullptr;           // free for the owner (views set null)
    CRect m_RectClient{-1, -1, -1, -1};       // owner's copy of the client rectangle

protected:
    enum E_KeyHook { EKHDown, EKHChar, EKHUp };
    BOOL OfferKeyToChildren(E_KeyHook eHook, UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()
};
