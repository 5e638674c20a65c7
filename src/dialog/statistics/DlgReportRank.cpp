#include "dialog/statistics/DlgReportRank.h"

IMPLEMENT_DYNAMIC(CDlgReportRank, CDialogEx)

CDlgReportRank* CDlgReportRank::s_pInstance = nullptr;

CDlgReportRank::CDlgReportRank(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgReportRank::~CDlgReportRank()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

int CDlgReportRank::ShowForBlock(int iBlockId)
{
    if (!s_pInstance) {
        CWnd* pParent = AfxGetMainWnd();
        auto* pDlg = new CDlgReportRank(pParent);
        if (!pDlg->Create(IDD, pParent)) {
            delete pDlg;  // no window: nothing owns the object
            return -1;
        }
        pDlg->MoveWindow(kLeft, kTop, kRight - kLeft, kBottom - kTop);
        s_pInstance = pDlg;
    }
    s_pInstance->m_iBlockId = iBlockId;
    s_pInstance->ShowWindow(SW_SHOW);
    return s_pInstance->m_iBlockId;
}

void CDlgReportRank::OnCancel()
{
    DestroyWindow();
}

void CDlgReportRank::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    if (s_pInstance == this)
        s_pInstance = nullptr;
    delete this;
}
