#include "dialog/settings/DlgHourGlass.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "ioview/chart/IoViewHourGlass.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

IMPLEMENT_DYNAMIC(CDlgHourGlass, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgHourGlass, CDialogEx)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
CDlgHourGlass* g_pHourGlassDlg = nullptr;

void HgHostMerchToView(CIoViewBase* pView, CMerch* pMerch)
{
    if (!pView || !pMerch)
        return;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->OnViewMerchChanged(pView, pMerch);
    else
        pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
}
}  // namespace

CDlgHourGlass::CDlgHourGlass(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgHourGlass::~CDlgHourGlass()
{
    if (g_pHourGlassDlg == this)
        g_pHourGlassDlg = nullptr;
    delete m_pView;
}

CDlgHourGlass* CDlgHourGlass::GetOpen()
{
    return g_pHourGlassDlg && ::IsWindow(g_pHourGlassDlg->GetSafeHwnd()) ? g_pHourGlassDlg : nullptr;
}

BOOL CDlgHourGlass::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the view lays itself out
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    m_pView = new hourclass::CIoViewHourGlass;
    m_pView->SetCenterManager(pDoc ? pDoc->m_pAbsCenterManager : nullptr);
    if (!m_pView->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x100, this, CRect(0, 0, 0, 0), IDC_VIEW)) {
        delete m_pView;
        m_pView = nullptr;
    }
    if (m_pView) {
        m_pView->SetHostedInDialog(TRUE);
        HgHostMerchToView(m_pView, m_pMerch);
        m_pView->SetFocus();
        m_pView->RegisterHotKeyTarget(1, EHKTMerch);
    }
    SetTitle();
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    CenterWindow();
    CRect rc;
    GetClientRect(&rc);
    if (m_pView)
        m_pView->MoveWindow(&rc);
    CUiNotifyCenter::GetInistance()->Register(this);
    return FALSE;  // the view has the focus
}

void CDlgHourGlass::SetTitle()
{
    SetWindowText(CLanguage::GetInistance().TranslateText(L"dlghourglass_891_0", L"市场轮廓"));
}

bool CDlgHourGlass::UiNotifyUpdate()
{
    if (GetSafeHwnd())
        SetTitle();
    return false;
}

void CDlgHourGlass::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (int(eUpdate) == 2 && GetSafeHwnd())
        ResetSkin(0);
}

void CDlgHourGlass::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_pView && ::IsWindow(m_pView->GetSafeHwnd())) {
        m_pView->MoveWindow(0, 0, cx, cy);
        Invalidate(FALSE);
    }
}

BOOL CDlgHourGlass::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgHourGlass::OnPaint()
{
    ValidateRect(nullptr);  // the view covers the client area
}

void CDlgHourGlass::OnClose()
{
    ShowWindow(SW_HIDE);
}

void CDlgHourGlass::OnDestroy()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    CDialogEx::OnDestroy();
}

void CDlgHourGlass::PostNcDestroy()
{
    delete m_pView;
    m_pView = nullptr;
    if (g_pHourGlassDlg == this)
        g_pHourGlassDlg = nullptr;
    CDialogEx::PostNcDestroy();
    delete this;
}

int CDlgHourGlass::ShowForMerch(CMerch* pMerch)
{
    if (!pMerch)
        return 2;
    if (CDlgHourGlass* pDlg = GetOpen()) {
        pDlg->m_pMerch = pMerch;
        HgHostMerchToView(pDlg->m_pView, pMerch);
        pDlg->ShowWindow(pDlg->IsIconic() ? SW_RESTORE : SW_SHOW);
        pDlg->SetActiveWindow();
        pDlg->BringWindowToTop();
        return 2;
    }
    CWnd* pMain = AfxGetMainWnd();
    auto* pDlg = new CDlgHourGlass(pMain);
    pDlg->m_pMerch = pMerch;
    g_pHourGlassDlg = pDlg;
    if (!pDlg->Create(IDD, pMain)) {
        delete pDlg;
        return 2;
    }
    pDlg->ShowWindow(SW_SHOW);
    return 2;
}
