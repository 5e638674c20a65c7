// The news dialog: one news item's title, time and text (read-only), in the colours the
// opening view gives, closed with OK. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgNews : public CDialogEx {
    DECLARE_DYNAMIC(CDlgNews)
public:
    enum { IDD = 568, IDC_STATIC_TITLE = 1568, IDC_STATIC_TIME = 1569, IDC_EDIT_BODY = 1570 };

    explicit CDlgNews(CWnd* pParent = nullptr);
    ~CDlgNews() override;

    // Set before DoModal.
    COLORREF m_clrText;
    COLORREF m_clrBack;
    CString m_StrTitle;
    CString m_StrTime;
    CString m_StrBody;

protected:
    BOOL OnInitDialog() override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_brBack;
};
