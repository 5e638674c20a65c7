// CTabWndCtrl: a tab control whose items carry their window (TCIF_PARAM): it lays the windows
// out over its display area (below the first item's row), in their parents' coordinates when
// they are not its children, and shows the selected item's window only.
#pragma once

#include "afxcmn.h"

class CTabWndCtrl : public CTabCtrl {
    DECLARE_DYNCREATE(CTabWndCtrl)
public:
    // Moves every live tab window over the display area inflated by the margins (left, top,
    // right, bottom grow outwards); nothing without tabs.
    void LayoutTabWindows(const CRect& rcMargins);
    // Hides every tab window but the selected item's, then shows that one when it is a live
    // window; nothing without a selection.
    void ShowSelectedPage();
    CWnd* GetPage(int iItem) const;

protected:
    afx_msg BOOL OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
