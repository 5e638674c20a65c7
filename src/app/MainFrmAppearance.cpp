// The frame's appearance dialogs: the status bar's quote groups and the colours and fonts of the views.
#include "app/MainFrm.h"

#include "dialog/settings/DlgStatusSetting.h"
#include "dialog/settings/DlgSystemSetting.h"

bool CMainFrame::RunStatusMerchSettings(T_StatusBarMerch* pEntries, const T_StatusBarMerch* pDefaults, int& iSeconds)
{
    if (!pEntries || !pDefaults)
        return false;
    CDlgStatusSetting Dlg(this);
    Dlg.SetData(pEntries, pDefaults, iSeconds);
    if (Dlg.DoModal() != IDOK)
        return false;
    Dlg.GetData(pEntries, iSeconds);
    return true;
}

bool CMainFrame::RunSystemSettingDlg(CIoViewBase* pView)
{
    CDlgSystemSetting Dlg(this);
    Dlg.SetIoView(pView);
    return Dlg.DoModal() == IDOK;
}
