// CSpecialCEdit: the search box: a flat edit with a clickable icon at its left.
// A click on the icon posts the message set by SetButtonClickedMessageId to the
// edit's owner (CWnd::SetOwner, else its parent) with wParam = the control id and
// lParam = the edit's window. SetEditArea(30, 0, 15, 0, w, h) gives the icon a
// 30-pixel area and keeps 15 pixels free at the right.
#pragma once

#include "ctrlpack/EditFlat.h"

class CSpecialCEdit : public CEditFlat {
    DECLARE_DYNAMIC(CSpecialCEdit)
public:
    CSpecialCEdit();
    ~CSpecialCEdit() override;

    void SetButtonClickedMessageId(UINT nMsg) { m_nButtonMsg = nMsg; }
    UINT GetButtonClickedMessageId() const { return m_nButtonMsg; }
    // The window that gets the button's message (default: the owner / parent).
    void SetOwnerWnd(CWnd* pOwner) { m_hMsgOwner = pOwner ? pOwner->GetSafeHwnd() : HWND(nullptr); }

protected:
    void OnIconClicked() override;

    UINT m_nButtonMsg;
    HWND m_hMsgOwner;
};
