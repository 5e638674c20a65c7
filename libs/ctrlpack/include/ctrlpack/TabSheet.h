// CTabSheet: a tab control that hosts dialog pages. Pages are added with their template
// before Show, which creates each page as a child of the tab's parent over the tab's display
// area and shows the first; choosing a tab shows its page and hides the others.
#pragma once

#include "afx.h"
#include "afxcmn.h"

#include <vector>

class CTabSheet : public CTabCtrl {
    DECLARE_DYNAMIC(CTabSheet)
public:
    CTabSheet() = default;

    // The page (not yet a window) and its template; false when the page is null.
    BOOL AddPage(LPCTSTR lpszTitle, CDialog* pDialog, UINT nTemplateId);
    // Creates the pages and shows the first one.
    void Show();
    // Shows page i and hides the others; false out of range.
    BOOL SetCurPage(int i);
    int GetCurPage() const { return m_iCurPage; }
    int GetPageCount() const { return int(m_aPages.size()); }
    CDialog* GetPage(int i) const { return i >= 0 && i < GetPageCount() ? m_aPages[size_t(i)].pDialog : nullptr; }
    // The rectangle of the page area in the parent's client coordinates.
    CRect GetPageRect();

protected:
    afx_msg void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    struct T_Page {
        CString StrTitle;
        CDialog* pDialog = nullptr;
        UINT nTemplateId = 0;
    };
    std::vector<T_Page> m_aPages;
    int m_iCurPage = -1;
};
