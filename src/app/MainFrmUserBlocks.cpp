// The frame's side of the user-block manager dialog.
#include "app/MainFrm.h"

#include "dialog/blocks/DlgUserBlockManager.h"

INT_PTR CMainFrame::RunUserBlockManagerDialog()
{
    CDlgUserBlockManager Dlg(nullptr);
    m_pUserBlockManagerDlg = &Dlg;
    const INT_PTR iResult = Dlg.DoModal();
    m_pUserBlockManagerDlg = nullptr;
    return iResult;
}

void CMainFrame::RefreshUserBlockDialog()
{
    if (m_pUserBlockManagerDlg && ::IsWindow(m_pUserBlockManagerDlg->GetSafeHwnd()))
        m_pUserBlockManagerDlg->FillBlockTree();
}
