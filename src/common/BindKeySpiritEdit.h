// CBindKeySpiritEdit: an edit that binds the keyboard spirit (the quick-search list) to
// itself. Typing into it opens the spirit right below it with the edit as target; the
// spirit follows the edit's text, takes Up, Down and Enter pressed in the edit, and closes
// when the focus leaves the edit for anything but the spirit's own window. The chosen entry
// (0x600) and the spirit's closing (0x642) are passed on to the edit's parent, so a dialog
// holding the edit gets them as a view would.
//
// The spirit is the main frame's: the edit reaches it through the overridable operations
// below, which by default go to CMainFrame and to the spirit dialog's IKeySpiritDlg side.
// UI thread only.
#pragma once

#include "common/NoKeySpiritEdit.h"

// What the edit asks of an open keyboard-spirit dialog; the spirit dialog implements it.
class IKeySpiritDlg {
public:
    virtual ~IKeySpiritDlg() = default;
    // Non-zero: the dialog closes itself right after posting its result.
    virtual void SetAutoClose(int iAutoClose) = 0;
    // Bookkeeping of whoever types into the spirit; nothing of the dialog depends on it.
    virtual void SetInputFlag(int iInput) = 0;
    // Moves the list selection by iDelta entries (-1 up, +1 down).
    virtual void MoveSelection(int iDelta) = 0;
    // The search text; the list is filtered again.
    virtual void SetSearchText(const CString& StrText) = 0;
};

class CBindKeySpiritEdit : public CNoKeySpiritEdit {
    DECLARE_DYNCREATE(CBindKeySpiritEdit)
public:
    enum {
        UM_KeySpiritResult = 0x600,  // wParam: new CHotKey*, freed by the final receiver
        UM_KeySpiritClosed = 0x642,
        UM_SelectAllText = 0x1400,
    };
    enum { kSpiritHeight = 200, kSpiritMinWidth = 152 };

    CBindKeySpiritEdit();
    ~CBindKeySpiritEdit() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Where the spirit opens for an edit with this screen rectangle.
    static CRect CalcSpiritRect(const CRect& rcEditScreen);

protected:
    // ---- the frame's side (default: the main frame) ----
    // The frame's open keyboard-spirit dialog, null when none.
    virtual CWnd* GetOpenSpirit() const;
    // Opens the spirit at rcScreen with no initial key, this edit as target and kind 0;
    // returns the new dialog or null.
    virtual CWnd* OpenSpiritAt(const CRect& rcScreen);
    // Makes the frame itself the target of the spirit's results again (kind 6).
    virtual void ResetHotKeyTarget();
    // ---- the spirit's side (default: IKeySpiritDlg of the dialog; nothing otherwise) ----
    virtual void SpiritSetAutoClose(CWnd* pSpirit, int iAutoClose);
    virtual void SpiritSetInputFlag(CWnd* pSpirit, int iInput);
    virtual void SpiritMoveSelection(CWnd* pSpirit, int iDelta);
    virtual void SpiritSetSearchText(CWnd* pSpirit, const CString& StrText);

    void OpenSpiritUnderEdit();

    afx_msg BOOL OnEnChange();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg LRESULT OnSelectAllText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeySpiritResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeySpiritClosed(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
