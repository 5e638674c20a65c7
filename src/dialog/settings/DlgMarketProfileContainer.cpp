#include "dialog/settings/DlgMarketProfileContainer.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "ioview/panels/IoViewMarketProfile.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

IMPLEMENT_DYNCREATE(CDlgMarketProfileContainer, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMarketProfileContainer, CDialogEx)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
CDlgMarketProfileContainer* g_pOpenMarketProfileDlg = nullptr;
}

CDlgMarketProfileContainer::CDlgMarketProfileContainer(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgMarketProfileContainer::~CDlgMarketProfileContainer()
{
    if (g_pOpenMarketProfileDlg == this)
        g_pOpenMarketProfileDlg = nullptr;
    delete m_pView;
}

CDlgMarketProfileContainer* CDlgMarketProfileContainer::GetOpen()
{
    return g_pOpenMarketProfileDlg && ::IsWindow(g_pOpenMarketProfileDlg->GetSafeHwnd()) ? g_pOpenMarketProfileDlg
                                                                                        : nullptr;
}

BOOL CDlgMarketProfileContainer::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    SetWindowText(CLanguage::GetInistance().TranslateText(L"dlgmarketprofilecontainer_809_0", L"四度空间"));
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pView = new CIoViewMarketProfile;
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    m_pView->SetCenterManager(pDoc ? pDoc->m_pAbsCenterManager : nullptr);
    m_pView->SetHostedInDialog(TRUE);
    if (!m_pView->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x100, this, CRect(0, 0, 0, 0), IDC_VIEW)) {
        delete m_pView;
        m_pView = nullptr;
        return TRUE;
    }
    CRect rc;
    GetClientRect(&rc);
    m_pView->MoveWindow(&rc);
    SetMerch(m_pMerchInit);
    CenterWindow();
    return TRUE;
}

void CDlgMarketProfileContainer::SetMerch(CMerch* pMerch)
{
    if (!m_pView)
        return;
    if (pMerch) {
        if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
            pMain->OnViewMerchChanged(m_pView, pMerch);
        else
            m_pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    }
    m_pView->RegisterHotKeyTarget(1, EHKTMerch);
    m_pView->OnVDataForceUpdate();
}

void CDlgMarketProfileContainer::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_pView && ::IsWindow(m_pView->GetSafeHwnd()))
        m_pView->MoveWindow(0, 0, cx, cy);
}

BOOL CDlgMarketProfileContainer::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgMarketProfileContainer::PostNcDestroy()
{
    delete m_pView;
    m_pView = nullptr;
    if (g_pOpenMarketProfileDlg == this)
        g_pOpenMarketProfileDlg = nullptr;
    CDialogEx::PostNcDestroy();
    delete this;
}

bool CDlgMarketProfileContainer::Show(CMerch* pMerch, CWnd* pOwner)
{
    CDlgMarketProfileContainer* pDlg = GetOpen();
    if (pDlg) {
        pDlg->SetMerch(pMerch);
    } else {
        pDlg = new CDlgMarketProfileContainer(pOwner);
        pDlg->m_pMerchInit = pMerch;
        if (!pDlg->Create(IDD, pOwner)) {
            delete pDlg;
            return false;
        }
        g_pOpenMarketProfileDlg = pDlg;
    }
    pDlg->ShowWindow(SW_SHOW);
    pDlg->BringWindowToTop();
    return true;
}
