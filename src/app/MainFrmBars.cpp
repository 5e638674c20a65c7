// The frame's calls into its bars and theirs into the frame: the status bar's ticker and
// connection messages of the center manager, the alarm dialogs, the keyboard spirit opened from
// the search box, and the tool bar's refresh of the views' data.
#include "app/MainFrm.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/ArbitrageManage.h"
#include "dialog/alarm/DlgAlarmNew.h"
#include "dialog/blocks/DlgRecentMerch.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "dialog/news/DlgIm.h"
#include "ioview/base/IoViewBase.h"
#include "toolbar/NewTBWnd.h"
#include "toolbar/OpenCfmPage.h"

// A null view, or one whose window is not created yet or already destroyed, is skipped without a
// request.
void CMainFrame::RequestIoViewData(CIoViewBase* pView)
{
    if (pView && ::IsWindow(pView->GetSafeHwnd()))
        pView->RequestViewData();
}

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

// Goes through the same four status bar calls as ShowConditionAlarmDialog and the three toggle
// methods, which pass true; here each gets false, and the results are dropped.
void CMainFrame::PrepareAlarmDialogs()
{
    m_wndStatusBar.ShowAlarmDialog(false);
    m_wndStatusBar.ToggleOptionAlarmDialog(false);
    m_wndStatusBar.ToggleOptionMonitorDialog(false);
    m_wndStatusBar.ToggleFutureIndexAlarmDialog(false);
}

// The delete stands where DlgIm.h is included, so CDlgIm is a complete type and its destructor
// runs.
void CMainFrame::ImDialogDeleter::operator()(CDlgIm* p) const
{
    delete p;
}

CDlgIm* CMainFrame::GetImDialog()
{
    // Made on first use and kept, so later calls return the same object. The frame owns it:
    // callers must not delete the pointer.
    if (!m_pDlgIm)
        m_pDlgIm.reset(new CDlgIm());
    return m_pDlgIm.get();
}

void CMainFrame::ActivateImClient()
{
    if (!GetImDialog()->ActivateClient())
        ShowToastMessage(L"没有找到即时通讯客户端,请先启动它!", 0, 2000);
}

void CMainFrame::AlarmCenterDeleter::operator()(CAlarmCenterNew* p) const
{
    // The document holds a plain pointer to the centre. It is cleared before the delete so that it
    // does not dangle, but only if it still points at this centre; another one stored there stays.
    if (auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument()); pDoc && pDoc->m_pAlarmCenter == p)
        pDoc->m_pAlarmCenter = nullptr;
    delete p;
}

void CMainFrame::SetupAlarmCentres(CAbsCenterManager* pCenter)
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (!pDoc || !pCenter)
        return;
    // A centre already in the document is reused and merely given the new manager. Only one made
    // here belongs to the frame, through m_pOwnAlarmCenter.
    if (!pDoc->m_pAlarmCenter) {
        m_pOwnAlarmCenter.reset(new CAlarmCenterNew());
        pDoc->m_pAlarmCenter = m_pOwnAlarmCenter.get();
    }
    CAlarmCenterNew* pCentre = pDoc->m_pAlarmCenter;
    pCentre->SetCenterManager(pCenter);
    // An empty user name skips both files below, since their paths are built from it; the option
    // alarms and the status bar registration still follow.
    const CString StrUser = pCenter->GetUserName();
    // The user's arbitrage models first: the centre's arbitrage alarms name them.
    if (!StrUser.IsEmpty() && pCenter->GetMerchManager())
        CArbitrageManage::Instance()->LoadFrom(CPathFactory::GetPrivateConfigPath(StrUser) + L"Arbitrage.xml",
                                               *pCenter->GetMerchManager());
    if (!StrUser.IsEmpty())
        pCentre->FromXml(CPathFactory::GetCustomAlarmPath(StrUser) + L"CondAlarm.xml", pCenter->GetMerchManager());
    SetupOptionAlarms(pCenter);
    m_wndStatusBar.RegisterAlarmCentres();
}

// Returns null for an unknown kind or a condition dialog that could not be created, so callers
// must check the result.
CWnd* CMainFrame::CreateAlarmDialog(int iKind)
{
    if (iKind == kAlarmDlgFutureIndex)
        return CreateFiAlarmDlg();
    if (iKind == kAlarmDlgOption || iKind == kAlarmDlgOptionMonitor)
        return CreateOptionAlarmDlg(iKind);
    if (iKind != kAlarmDlgCondition)
        return nullptr;
    auto* pDlg = new CDlgAlarmNew();
    if (!pDlg->Create(this)) {
        delete pDlg;
        return nullptr;
    }
    // Follows Create because the flags are loaded into an existing window;
    // ReloadConditionAlarmFlags keeps the same order by testing the window first.
    pDlg->LoadAlarmFlags();
    return pDlg;
}

void CMainFrame::ReloadConditionAlarmFlags()
{
    // The cast also covers a null pointer. With no dialog open nothing is lost, as
    // CreateAlarmDialog loads the flags into the next one.
    if (auto* pDlg = dynamic_cast<CDlgAlarmNew*>(m_pDlgAlarm); pDlg && ::IsWindow(pDlg->GetSafeHwnd()))
        pDlg->LoadAlarmFlags();
}

int CMainFrame::ShowConditionAlarmDialog()
{
    return m_wndStatusBar.ShowAlarmDialog(true);
}

bool CMainFrame::IsConditionAlarmOn() const
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    // A missing document or centre counts as off; any nonzero flag counts as on.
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
    // Set before the dialog is created, because the kind handed to CreateKeyBoardDlg is read back
    // with GetHotKeyKind.
    SetHotKeyTarget(pTarget, iKind);
    CWnd* pDlg = CreateKeyBoardDlg(this, GetHotKeyKind(), nullptr);
    if (!pDlg || !::IsWindow(pDlg->GetSafeHwnd()))
        return nullptr;
    // Stored only after the window check, so a failed creation leaves the member as it was.
    m_pDlgKeyBoard = pDlg;
    CRect rcDlg;
    pDlg->GetWindowRect(&rcDlg);
    // Lines up the lower edges: with the anchor's bottom at 900 and a dialog 300 high, the top
    // goes to 600. SWP_NOSIZE makes the two zeros ignored.
    pDlg->SetWindowPos(nullptr, rcAnchorScreen.left, rcAnchorScreen.bottom - rcDlg.Height(), 0, 0,
                       SWP_NOZORDER | SWP_NOSIZE | SWP_SHOWWINDOW);
    return pDlg;
}

// ---- the caption tab bar, the shortcut bar and the status bar's box ------------------------------

void CMainFrame::CheckToolBarPageButton(const CString& StrCaption)
{
    if (m_pNewWndTB && ::IsWindow(m_pNewWndTB->GetSafeHwnd()))
        m_pNewWndTB->CheckPageButton(0, StrCaption);
}

void CMainFrame::UncheckToolBarButtons()
{
    if (m_pNewWndTB && ::IsWindow(m_pNewWndTB->GetSafeHwnd()))
        m_pNewWndTB->UncheckAllButtons();
}

bool CMainFrame::ShowSpecialPageKind(int iKind)
{
    return ShowSpecialPageView(iKind) != 0;
}

CWnd* CMainFrame::CreateRecentMerchDlg()
{
    auto* pDlg = new CDlgRecentMerch(nullptr);
    // A dialog whose Create fails is deleted here and null returned, as in CreateAlarmDialog.
    if (!pDlg->Create(this)) {
        delete pDlg;
        return nullptr;
    }
    return pDlg;
}

void CMainFrame::SetKeyBoardSearchText(const CString& StrText)
{
    // Mirrored into the spirit's own entry, whose change searches again.
    if (auto* pDlg = dynamic_cast<CKeyBoardDlg*>(m_pDlgKeyBoard); pDlg && ::IsWindow(pDlg->GetSafeHwnd()))
        pDlg->SetEditText(StrText);
}

bool CMainFrame::GetStatusMerchEditRect(CRect& rcScreen) const
{
    // On every false return rcScreen keeps the caller's value; it is written only once the
    // converted rectangle is ready.
    if (!::IsWindow(m_wndStatusBar.GetSafeHwnd()) || !m_wndStatusBar.IsWindowVisible())
        return false;
    CRect rc;
    m_wndStatusBar.GetMerchEditRect(rc);
    if (rc.IsRectEmpty())
        return false;  // the bar is too narrow to show its box
    // The bar gives its box in client coordinates. With the bar's client origin at (100, 700), a
    // box starting at (10, 2) starts at (110, 702) on screen.
    m_wndStatusBar.ClientToScreen(&rc);
    rcScreen = rc;
    return true;
}

void CMainFrame::SetStatusMerchEditText(const CString& StrText)
{
    m_wndStatusBar.SetMerchEditText(StrText);
}
