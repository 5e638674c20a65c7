/*
 * Places and switches the windows whose pointers sit in the items' lParam. A resize lays them out
 * again with zero margins; a new selection hides the other windows before showing its own. The
 * pointers are only borrowed: nothing here creates or deletes a window.
 */
#include "dialog/statistics/TabWndCtrl.h"

IMPLEMENT_DYNCREATE(CTabWndCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CTabWndCtrl, CTabCtrl)
    ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, &CTabWndCtrl::OnSelChange)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CWnd* CTabWndCtrl::GetPage(int iItem) const
{
    TCITEM Item = {};
    Item.mask = TCIF_PARAM;
    if (!GetItem(iItem, &Item))
        return nullptr;
    return reinterpret_cast<CWnd*>(Item.lParam);
}

void CTabWndCtrl::LayoutTabWindows(const CRect& rcMargins)
{
    if (GetItemCount() <= 0)
        return;
    CRect rc, rcItem;
    GetClientRect(&rc);
    GetItemRect(0, &rcItem);
    // For a 300 by 200 client area, a first item ending at 22 and margins of 2 on each side, the
    // page spans -2, 21 to 302, 202.
    rc.top = rcItem.bottom + 1;
    rc.left -= rcMargins.left;
    rc.top -= rcMargins.top;
    rc.right += rcMargins.right;
    rc.bottom += rcMargins.bottom;
    for (int i = 0; i < GetItemCount(); ++i) {
        CWnd* pPage = GetPage(i);
        if (!pPage || !::IsWindow(pPage->GetSafeHwnd()))
            continue;
        // A fresh copy for each page, because the mapping below changes it and parents may differ.
        CRect rcPage = rc;
        if (pPage->GetParent() != this)
            ::MapWindowPoints(m_hWnd, pPage->GetParent() ? pPage->GetParent()->GetSafeHwnd() : HWND_DESKTOP,
                              reinterpret_cast<LPPOINT>(&rcPage), 2);
        pPage->MoveWindow(&rcPage);
    }
}

void CTabWndCtrl::ShowSelectedPage()
{
    const int iSel = GetCurSel();
    if (iSel < 0)
        return;
    for (int i = 0; i < GetItemCount(); ++i)
        if (CWnd* pPage = GetPage(i); i != iSel && pPage && ::IsWindow(pPage->GetSafeHwnd()))
            pPage->ShowWindow(SW_HIDE);
    if (CWnd* pPage = GetPage(iSel); pPage && ::IsWindow(pPage->GetSafeHwnd()))
        pPage->ShowWindow(SW_SHOW);
}

BOOL CTabWndCtrl::OnSelChange(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    ShowSelectedPage();
    return FALSE;  // the parent hears it too
}

void CTabWndCtrl::OnSize(UINT nType, int cx, int cy)
{
    CTabCtrl::OnSize(nType, cx, cy);
    LayoutTabWindows(CRect(0, 0, 0, 0));
}
