// A tab control whose items carry their page window (TCIF_PARAM): it lays the pages out
// below the tab row and shows the selected item's page.
#pragma once

#include "afxcmn.h"

class CTabWndCtrl : public CTabCtrl {
public:
    // Moves every page over the area below the first item's row, inflated by the margins.
    void LayoutPages(const CRect& rcMargins);
    // Shows the selected item's page and hides the others.
    void ShowSelectedPage();
    CWnd* GetPage(int iItem) const;

protected:
    afx_msg BOOL OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
