// The marker "页面载入中..." the main frame shows while it restores a workspace. Modeless; it
// deletes itself when its window is gone and clears the owner's pointer to it on closing.
#pragma once

#include "afx.h"
#include "afxdialog.h"

class CDlgWait : public CDialog {
    DECLARE_DYNAMIC(CDlgWait)
public:
    enum { IDD = 311 };

    explicit CDlgWait(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}
    // Makes the window over the parent; ppOwner (may be null) is the owner's pointer to
    // this dialog, cleared when the window closes. False when it could not be made (the
    // object is then the caller's to delete).
    bool CreateOver(CWnd* pParent, CDlgWait** ppOwner);
    static const wchar_t* GetText() { return L"页面载入中..."; }

protected:
    // Escape or Enter closes the marker; the key still goes on to the dialog.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnClose();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    CDlgWait** m_ppOwner = nullptr;
};
