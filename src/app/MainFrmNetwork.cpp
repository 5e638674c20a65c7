// The frame's network dialogs: the connection settings of the logged-in user, the manual
// quote-server choice the center manager asks for (0x604), the traffic dialog and the
// network status grid.
#include "app/MainFrm.h"

#include "app/AppServices.h"
#include "centerhub/OptimizeServer.h"
#include "dialog/login/DlgConnectSet.h"
#include "dialog/login/DlgManual.h"
#include "dialog/login/DlgNetFlow.h"
#include "dialog/login/DlgNetWork.h"

INT_PTR CMainFrame::RunConnectSetDlg()
{
    CDlgConnectSet Dlg(this);
    Dlg.LoadProxyInfoFile(CString());
    return Dlg.DoModal();
}

void CMainFrame::SortQuoteServers()
{
    // The embedded login component authenticates over the quote servers' own list
    // (ServerInfo.xml): the two lists are the same, so the sort mode alone decides.
    COptimizeServer* pServers = COptimizeServer::Instance();
    if (pServers->GetSortMode() == 1)
        pServers->SortServersByPing();
}

bool CMainFrame::RunManualServerChoice(const CArray<CServerState, const CServerState&>& aStates)
{
    CDlgManual Dlg(this);
    Dlg.SetServerStates(aStates);
    Dlg.DoModal();
    return true;
}

void CMainFrame::ShowNetFlowDlg()
{
    if (!m_pDlgNetFlow) {
        m_pDlgNetFlow = new CDlgNetFlow(this);
        if (!m_pDlgNetFlow->Create(CDlgNetFlow::IDD, this)) {
            delete m_pDlgNetFlow;
            m_pDlgNetFlow = nullptr;
            return;
        }
    }
    m_pDlgNetFlow->ShowWindow(SW_SHOW);
}

void CMainFrame::ResetNetFlow(WPARAM wServer, bool bOtherKind)
{
    if (!m_pDlgNetFlow || !::IsWindow(m_pDlgNetFlow->GetSafeHwnd()))
        return;
    if (bOtherKind)
        m_pDlgNetFlow->ResetServerFlowOtherKind(int(wServer));
    else
        m_pDlgNetFlow->ResetServerFlow(int(wServer));
}

void CMainFrame::OnNetFlowDlgGone(CDlgNetFlow* pDlg)
{
    if (m_pDlgNetFlow == pDlg)
        m_pDlgNetFlow = nullptr;
}

void CMainFrame::ShowNetWorkDlg()
{
    if (m_pDlgNetWork) {
        m_pDlgNetWork->ShowWindow(SW_SHOW);
        return;
    }
    m_pDlgNetWork = new CDlgNetWork(this);
    if (!m_pDlgNetWork->Create(CDlgNetWork::IDD, this)) {
        delete m_pDlgNetWork;
        m_pDlgNetWork = nullptr;
        return;
    }
    m_pDlgNetWork->ShowWindow(SW_SHOW);
}

void CMainFrame::OnNetWorkDlgGone(CDlgNetWork* pDlg)
{
    if (m_pDlgNetWork == pDlg)
        m_pDlgNetWork = nullptr;
}
