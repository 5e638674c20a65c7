#include "dialog/alarm/DlgMainTimeSale.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "ioview/panels/IoViewMainTimeSale.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNCREATE(CDlgMainTimeSale, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMainTimeSale, CDialogEx)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
CDlgMainTimeSale* g_pOpenMainTimeSaleDlg = nullptr;
}

CDlgMainTimeSale::CDlgMainTimeSale(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgMainTimeSale::~CDlgMainTimeSale()
{
    if (g_pOpenMainTimeSaleDlg == this)
        g_pOpenMainTimeSaleDlg = nullptr;
    delete m_pView;
}

CDlgMainTimeSale* CDlgMainTimeSale::GetOpen()
{
    return g_pOpenMainTimeSaleDlg && ::IsWindow(g_pOpenMainTimeSaleDlg->GetSafeHwnd()) ? g_pOpenMainTimeSaleDlg : nullptr;
}

BOOL CDlgMainTimeSale::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    SetWindowText(CLanguage::GetInistance().TranslateText(L"IoViewMainTimeSale_236_0", L"主力监控"));
    m_pView = new CIoViewMainTimeSale;
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    m_pView->SetCenterManager(pDoc ? pDoc->m_pAbsCenterManager : nullptr);
    m_pView->SetOwnerValue(0);
    if (!m_pView->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, CRect(0, 0, 0, 0), IDC_VIEW)) {
        delete m_pView;
        m_pView = nullptr;
    }
    CRect rc;
    GetClientRect(&rc);
    if (m_pView)
        m_pView->MoveWindow(&rc);
    return TRUE;
}

void CDlgMainTimeSale::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_pView && ::IsWindow(m_pView->GetSafeHwnd()))
        m_pView->MoveWindow(0, 0, cx, cy);
}

void CDlgMainTimeSale::OnClose()
{
    ShowWindow(SW_HIDE);
}

BOOL CDlgMainTimeSale::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgMainTimeSale::PostNcDestroy()
{
    delete m_pView;
    m_pView = nullptr;
    if (g_pOpenMainTimeSaleDlg == this)
        g_pOpenMainTimeSaleDlg = nullptr;
    CDialogEx::PostNcDestroy();
    delete this;
}

int ShowMainTimeSaleDialog()
{
    CDlgMainTimeSale* pDlg = CDlgMainTimeSale::GetOpen();
    if (!pDlg) {
        pDlg = new CDlgMainTimeSale(AfxGetMainWnd());
        if (!pDlg->Create(CDlgMainTimeSale::IDD, AfxGetMainWnd())) {
            delete pDlg;
            return 2;
        }
        g_pOpenMainTimeSaleDlg = pDlg;
    }
    if (!pDlg->IsWindowVisible())
        pDlg->CenterWindow();
    pDlg->ShowWindow(SW_SHOW);
    pDlg->BringWindowToTop();
    pDlg->SetFocus();
    return 1;
}
