// The smart stock picker and the K-line replies of its core.
#include "app/MainFrm.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/IndexChsStkReply.h"
#include "dialog/screening/DlgIndexChooseStock.h"

// Keeps one modeless stock picker window, raised again instead of built twice, and hands K-line
// replies to the picker core's receiver. The member takes the dialog only after Create succeeds; a
// failed one is deleted here.
void CMainFrame::ShowIndexChooseStockDlg()
{
    if (m_pDlgIndexChooseStock && ::IsWindow(m_pDlgIndexChooseStock->GetSafeHwnd())) {
        m_pDlgIndexChooseStock->ShowWindow(SW_SHOWNORMAL);
        m_pDlgIndexChooseStock->SetActiveWindow();
        return;
    }
    auto* pDlg = new CDlgIndexChooseStock(this);
    if (!pDlg->Create(this)) {
        delete pDlg;
        return;
    }
    m_pDlgIndexChooseStock = pDlg;
    pDlg->CenterWindow();
    pDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::PassIndexPickMerch(int iMarketId, const CString& StrCode, LPARAM lRequestId)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    CIndexChsStkReplies* pReplies = pCenter ? pCenter->GetIndexChsStkReplies() : nullptr;
    CIndexChsStkReceiver* pReceiver = pReplies ? pReplies->GetReceiver() : nullptr;
    // A reply whose id the receiver is not waiting for is dropped, as is one without a centre or
    // receiver.
    if (pReceiver && pReceiver->IsPendingRequest(int(lRequestId)))
        pReceiver->OnKLineArrived(iMarketId, StrCode, pReplies->IsComplete());
}
