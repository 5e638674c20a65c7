/*
 * Ties a tab control to a set of dialogs, showing the one that belongs to the selected tab.
 * AddPage() just records a page; Show() then inserts the tabs, creates the dialogs still lacking a
 * window and selects the first page. Later user clicks and direct calls both end in SetCurPage().
 */
#include "ctrlpack/TabSheet.h"

IMPLEMENT_DYNAMIC(CTabSheet, CTabCtrl)

BEGIN_MESSAGE_MAP(CTabSheet, CTabCtrl)
ON_NOTIFY_REFLECT(TCN_SELCHANGE, &CTabSheet::OnSelChange)
END_MESSAGE_MAP()

BOOL CTabSheet::AddPage(LPCTSTR lpszTitle, CDialog* pDialog, UINT nTemplateId)
{
    if (!pDialog)
        return FALSE;
    // The dialog pointer is stored as given, so the dialog must outlive its use here.
    m_aPages.push_back({CString(lpszTitle ? lpszTitle : L""), pDialog, nTemplateId});
    return TRUE;
}

CRect CTabSheet::GetPageRect()
{
    CRect rc;
    GetClientRect(&rc);
    AdjustRect(FALSE, &rc);
    // The dialogs are created as children of the tab control's parent, so their position must be
    // in its coordinates.
    MapWindowPoints(GetParent(), &rc);
    return rc;
}

void CTabSheet::Show()
{
    if (!m_hWnd)
        return;
    CWnd* pParent = GetParent();
    const CRect rcPage = GetPageRect();
    for (size_t i = 0; i < m_aPages.size(); ++i) {
        T_Page& Page = m_aPages[i];
        InsertItem(int(i), Page.StrTitle);
        if (!Page.pDialog->GetSafeHwnd())
            Page.pDialog->Create(Page.nTemplateId, pParent);
        if (Page.pDialog->GetSafeHwnd()) {
            // Placed on top because the tab control is a sibling that would otherwise cover the
            // page.
            Page.pDialog->SetWindowPos(&CWnd::wndTop, rcPage.left, rcPage.top, rcPage.Width(), rcPage.Height(),
                                       SWP_NOACTIVATE);
            Page.pDialog->ShowWindow(SW_HIDE);
        }
    }
    SetCurPage(m_aPages.empty() ? -1 : 0);
}

BOOL CTabSheet::SetCurPage(int i)
{
    if (i < 0 || i >= GetPageCount())
        return FALSE;
    m_iCurPage = i;
    // SetCurSel() sends no TCN_SELCHANGE, so this doesn't come back through OnSelChange().
    if (GetCurSel() != i)
        SetCurSel(i);
    for (int j = 0; j < GetPageCount(); ++j)
        if (CDialog* p = m_aPages[size_t(j)].pDialog; p && p->GetSafeHwnd())
            p->ShowWindow(j == i ? SW_SHOW : SW_HIDE);
    return TRUE;
}

void CTabSheet::OnSelChange(NMHDR*, LRESULT* pResult)
{
    SetCurPage(GetCurSel());
    if (pResult)
        *pResult = 0;
}
