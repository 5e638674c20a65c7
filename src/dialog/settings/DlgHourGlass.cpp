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
END_MESSAGE_MAP()

namespace {
CDlgHourGlass* g_pOpenHourGlassDlg = nullptr;
}

CDlgHourGlass::CDlgHourGlass(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgHourGlass::~CDlgHourGlass()
{
    if (g_pOpenHourGlassDlg == this)
        g_pOpenHourGlassDlg = nullptr;
    delete m_pView;
}

CDlgHourGlass* CDlgHourGlass::GetOpen()
{
    return g_pOpenHourGlassDlg && ::IsWindow(g_pOpenHourGlassDlg->GetSafeHwnd()) ? g_pOpenHourGlassDlg : nullptr;
}

BOOL CDlgHourGlass::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the view lays itself out
    SetWindowText(CLanguage::GetInistance().TranslateText(L"dlghourglass_891_0", L"市场轮廓"));
    m_pView = new hourclass::CIoViewHourGlass;
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    m_pView->SetCenterManager(pDoc ? pDoc->m_pAbsCenterManager : nullptr);
    m_pView->SetHostedInDialog(TRUE);
    if (!m_pView->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x100, this, CRect(0, 0, 0, 0), IDC_VIEW)) {
        delete m_pView;
        m_pView = nullptr;
    }
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER | SWP_NOMOVE);
    CenterWindow();
    CRect rc;
    GetClientRect(&rc);
    if (m_pView)
        m_pView->MoveWindow(&rc);
    return TRUE;
}

void CDlgHourGlass::SetMerch(CMerch* pMerch)
{
    if (!m_pView || !pMerch)
        return;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->OnViewMerchChanged(m_pView, pMerch);
    else
        m_pView->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    m_pView->RegisterHotKeyTarget(1, E_HotKeyType(6));
}

void CDlgHourGlass::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_pView && ::IsWindow(m_pView->GetSafeHwnd()))
        m_pView->MoveWindow(0, 0, cx, cy);
}

void CDlgHourGlass::OnCancel()
{
    DestroyWindow();
}

void CDlgHourGlass::PostNcDestroy()
{
    if (g_pOpenHourGlassDlg == this)
        g_pOpenHourGlassDlg = nullptr;
    CDialogEx::PostNcDestroy();
    delete this;
}

CDlgHourGlass* CDlgHourGlass::ShowFor(CMerch* pMerch)
{
    CDlgHourGlass* pDlg = GetOpen();
    if (!pDlg) {
        CWnd* pMain = AfxGetMainWnd();
        pDlg = new CDlgHourGlass(pMain);
        if (!pDlg->Create(IDD, pMain)) {
            delete pDlg;
            return nullptr;
        }
        g_pOpenHourGlassDlg = pDlg;
    }
    pDlg->ShowWindow(SW_SHOW);
    pDlg->BringWindowToTop();
    pDlg->SetMerch(pMerch);
    return pDlg;
}
