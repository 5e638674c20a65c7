// CPropertySheetEX: the property sheet of the program's skinned dialogs. The sheet's own
// client area (around the tabs and behind its buttons) and its labels follow the skin in
// force, repainted when the skin changes, and a tab's text can be set once the sheet
// exists (the sheets name their tabs in their own OnInitDialog). UI thread only.
#pragma once

#include "afx.h"
#include "afxdlgs.h"

#include <memory>

class CPropertySheetEX : public CPropertySheet {
    DECLARE_DYNAMIC(CPropertySheetEX)
public:
    CPropertySheetEX();
    explicit CPropertySheetEX(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    explicit CPropertySheetEX(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CPropertySheetEX() override;

    // The text of tab nPage; false before the sheet exists or for a page it does not have.
    BOOL SetTabText(int nPage, LPCTSTR lpszText);
    CString GetTabText(int nPage) const;
    // The client background in the skin in force.
    COLORREF GetBkgndColor() const;

    BOOL OnInitDialog() override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_brBk;
    COLORREF m_clrBrush = CLR_INVALID;
    class CSkinWatcher;
    std::unique_ptr<CSkinWatcher> m_pSkinWatcher;
};
