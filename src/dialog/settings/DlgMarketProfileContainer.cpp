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
    ON_WM_PAINT()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
CDlgMarketProfileContainer* g_pMarketProfileDlg = nullptr;

void MpHostMerchToView(CIoViewBase* pView, CMerch* pMerch)
{
    if (!pView || !pMerch)
        return;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->OnViewMerchChanged(pView, pMerch);
    else
        pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
}
}  // namespace

CDlgMarketProfileContainer::CDlgMarketProfileContainer(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgMarketProfileContainer::~CDlgMarketProfileContainer()
{
    if (g_pMarketProfileDlg == this)
        g_pMarketProfileDlg = nullptr;
    delete m_pView;
}

CDlgMarketProfileContainer* CDlgMarketProfileContainer::GetOpen()
{
    return g_pMarketProfileDlg && ::IsWindow(g_pMarketProfileDlg->GetSafeHwnd()) ? g_pMarketProfileDlg : nullptr;
}

BOOL CDlgMarketProfileContainer::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    m_pView = new CIoViewMarketProfile;
    m_pView->SetCenterManager(pDoc ? pDoc->m_pAbsCenterManager : nullptr);
    if (!m_pView->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x100, this, CRect(0, 0, 0, 0), IDC_VIEW)) {
        delete m_pView;
        m_pView = nullptr;
    }
    if (m_pView) {
        m_pView->SetHostedInDialog(TRUE);
        MpHostMerchToView(m_pView, m_pMerch);
        m_pView->SetFocus();
        m_pView->RegisterHotKeyTarget(1, EHKTMerch);
        m_pView->OnVDataForceUpdate();
    }
    SetTitle();
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    CRect rc;
    GetClientRect(&rc);
    if (m_pView)
        m_pView->MoveWindow(&rc);
    CUiNotifyCenter::GetInistance()->Register(this);
    return FALSE;  // the view has the focus
}

void CDlgMarketProfileContainer::SetTitle()
{
    SetWindowText(CLanguage::GetInistance().TranslateText(L"dlgmarketprofilecontainer_809_0", L"四度空间"));
}

bool CDlgMarketProfileContainer::UiNotifyUpdate()
{
    if (GetSafeHwnd())
        SetTitle();
    return false;
}

void CDlgMarketProfileContainer::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (int(eUpdate) == 2 && GetSafeHwnd())
        ResetSkin(0);
}

void CDlgMarketProfileContainer::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_pView && ::IsWindow(m_pView->GetSafeHwnd())) {
        m_pView->MoveWindow(0, 0, cx, cy);
        Invalidate(FALSE);
    }
}

BOOL CDlgMarketProfileContainer::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgMarketProfileContainer::OnPaint()
{
    ValidateRect(nullptr);  // the view covers the client area
}

void CDlgMarketProfileContainer::OnClose()
{
    ShowWindow(SW_HIDE);
}

void CDlgMarketProfileContainer::OnDestroy()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    CDialogEx::OnDestroy();
}

void CDlgMarketProfileContainer::PostNcDestroy()
{
    delete m_pView;
    m_pView = nullptr;
    if (g_pMarketProfileDlg == this)
        g_pMarketProfileDlg = nullptr;
    CDialogEx::PostNcDestroy();
    delete this;
}

int CDlgMarketProfileContainer::ShowForMerch(CMerch* pMerch)
{
    if (!pMerch)
        return 2;
    if (CDlgMarketProfileContainer* pDlg = GetOpen()) {
        pDlg->m_pMerch = pMerch;
        MpHostMerchToView(pDlg->m_pView, pMerch);
        pDlg->ShowWindow(pDlg->IsIconic() ? SW_RESTORE : SW_SHOW);
        pDlg->SetActiveWindow();
        pDlg->BringWindowToTop();
        return 2;
    }
    CWnd* pMain = AfxGetMainWnd();
    auto* pDlg = new CDlgMarketProfileContainer(pMain);
    pDlg->m_pMerch = pMerch;
    g_pMarketProfileDlg = pDlg;
    if (!pDlg->Create(IDD, pMain)) {
        delete pDlg;
        return 2;
    }
    pDlg->ShowWindow(SW_SHOW);
    return 2;
}
