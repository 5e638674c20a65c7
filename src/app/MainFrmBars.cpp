// The frame's calls into its status bar: the ticker and connection messages of the center
// manager, the alarm dialogs and the keyboard spirit opened from the search edit.
#include "app/MainFrm.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"

void CMainFrame::RebuildStatusTicker()
{
    m_wndStatusBar.RebuildTicker();
}

void CMainFrame::RefreshStatusLatestRecords()
{
    m_wndStatusBar.RefreshLatestRecords();
}

void CMainFrame::ShowStatusNotice(bool bReconnecting)
{
    if (bReconnecting)
        m_wndStatusBar.ShowReconnectNotice();
    else
        m_wndStatusBar.ShowUnstableNotice();
}

void CMainFrame::PrepareAlarmDialogs()
{
    m_wndStatusBar.ShowAlarmDialog(false);
    m_wndStatusBar.ToggleOptionAlarmDialog(false);
    m_wndStatusBar.ToggleOptionMonitorDialog(false);
    m_wndStatusBar.ToggleFutureIndexAlarmDialog(false);
}

void CMainFrame::ShowConditionAlarmDlg()
{
    m_wndStatusBar.ShowAlarmDialog(true);
}

bool CMainFrame::IsConditionAlarmOn() const
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc && pDoc->m_pAlarmCenter && pDoc->m_pAlarmCenter->GetAlarmFlag() != 0;
}

void CMainFrame::ToggleFutureIndexAlarmDlg()
{
    m_wndStatusBar.ToggleFutureIndexAlarmDialog(true);
}

void CMainFrame::ToggleOptionAlarmDialog()
{
    m_wndStatusBar.ToggleOptionAlarmDialog(true);
}

void CMainFrame::ToggleOptionMonitorDialog()
{
    m_wndStatusBar.ToggleOptionMonitorDialog(true);
}

CWnd* CMainFrame::ShowKeyBoardDlgAbove(const CRect& rcAnchorScreen, CWnd* pTarget, int iKind)
{
    if (m_pDlgKeyBoard && ::IsWindow(m_pDlgKeyBoard->GetSafeHwnd()))
        return nullptr;  // one keyboard spirit at a time
    SetHotKeyTarget(pTarget, iKind);
    CWnd* pDlg = CreateKeyBoardDlg(this, GetHotKeyKind(), nullptr);
    if (!pDlg || !::IsWindow(pDlg->GetSafeHwnd()))
        return nullptr;
    m_pDlgKeyBoard = pDlg;
    CRect rcDlg;
    pDlg->GetWindowRect(&rcDlg);
    pDlg->SetWindowPos(nullptr, rcAnchorScreen.left, rcAnchorScreen.bottom - rcDlg.Height(), 0, 0,
                       SWP_NOZORDER | SWP_NOSIZE | SWP_SHOWWINDOW);
    return pDlg;
}
