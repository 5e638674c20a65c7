// The hidden browser host the main frame makes with its window: no caption, never shown by
// the program itself; the frame only asks whether it is visible. It holds no browser until
// one is given to it and deletes that one with itself. UI thread only.
#pragma once

#include "afx.h"
#include "afxdialog.h"

class CWndCef;

class CDlgWebContent : public CDialog {
    DECLARE_DYNAMIC(CDlgWebContent)
public:
    enum { IDD = 807, kWidth = 840, kHeight = 610 };

    explicit CDlgWebContent(CWnd* pParent = nullptr);
    ~CDlgWebContent() override;

    // A hidden one over the parent; null (nothing left behind) when its window cannot be made.
    static CDlgWebContent* CreateHidden(CWnd* pParent);
    CWndCef* GetBrowser() const { return m_pBrowser; }
    // Reserved for a later host; does nothing.
    virtual void OnContentReserved() {}

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CString m_StrTitle;
    CWnd* m_pParent = nullptr;
    CWndCef* m_pBrowser = nullptr;  // owned
};
