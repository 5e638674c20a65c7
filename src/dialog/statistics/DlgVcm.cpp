#include "dialog/statistics/DlgVcm.h"

IMPLEMENT_DYNAMIC(CDlgVcm, CDialogEx)

CDlgVcm* CDlgVcm::s_pInstance = nullptr;

CDlgVcm::CDlgVcm(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgVcm::~CDlgVcm()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

CDlgVcm* CDlgVcm::ShowVcm(CWnd* pParent)
{
    if (!s_pInstance) {
        auto* pDlg = new CDlgVcm(pParent);
        if (!pDlg->Create(IDD, pParent)) {
            delete pDlg;  // no window: nothing owns the object
            return nullptr;
        }
        s_pInstance = pDlg;
    }
    s_pInstance->BringWindowToTop();
    s_pInstance->ShowWindow(SW_SHOW);
    s_pInstance->RefreshAndShow();
    return s_pInstance;
}

void CDlgVcm::RefreshAndShow()
{
    ++m_iRefreshCount;  // no list source yet: nothing to fill in
    ShowWindow(SW_SHOW);
}

void CDlgVcm::OnCancel()
{
    DestroyWindow();
}

void CDlgVcm::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    if (s_pInstance == this)
        s_pInstance = nullptr;
    delete this;
}
