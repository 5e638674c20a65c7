// The least of the view's context menu, merchandise stepping, rights switching and
// keyboard operations, until their own files come: no menu, no step, no dialog.
#include "ioview/base/IoViewBase.h"

#include "afxmenu.h"

CMerch* CIoViewBase::GetNextMerch(CMerch* pMerch, bool bPre)
{
    (void)pMerch, (void)bPre;
    return nullptr;
}

void CIoViewBase::OnUpdateIoViewMenu(CCmdUI* pCmdUI)
{
    (void)pCmdUI;
}

void CIoViewBase::DisplayKeyboardDlg(const CRect* pRect)
{
    (void)pRect;
}

void CIoViewBase::DoShowStdPopupMenu()
{
}

void CIoViewBase::SetWeightType(E_WeightType eWeightType)
{
    m_eWeightType = eWeightType;
}

BOOL CIoViewBase::DealEscKey(BOOL bKeyDown)
{
    // The chart's cross cursor and drawing tools come with the charts: Esc goes on to the
    // frame (back to the previous page).
    (void)bKeyDown;
    return FALSE;
}

int CIoViewBase::AppendIoViewsMenu(CMenu* pMenu, DWORD dwLocked)
{
    // The insert-content menu comes with the context menus.
    (void)pMenu, (void)dwLocked;
    return 0;
}
