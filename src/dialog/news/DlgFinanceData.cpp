#include "dialog/news/DlgFinanceData.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "ioview/panels/IoViewFinanceData.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

IMPLEMENT_DYNAMIC(CDlgFinanceData, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgFinanceData, CDialogEx)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
CDlgFinanceData* g_pFinanceDataDlg = nullptr;
}

CDlgFinanceData::CDlgFinanceData() : CDialogEx(IDD, nullptr) {}

CDlgFinanceData::~CDlgFinanceData()
{
    if (g_pFinanceDataDlg == this)
        g_pFinanceDataDlg = nullptr;
    DeleteView();
}

CDlgFinanceData& CDlgFinanceData::Instance()
{
    // On the heap and gone with its window: a window object left to the static destructors
    // would outlive the program's windowing.
    if (!g_pFinanceDataDlg)
        g_pFinanceDataDlg = new CDlgFinanceData;
    return *g_pFinanceDataDlg;
}

CDlgFinanceData* CDlgFinanceData::GetExisting()
{
    return g_pFinanceDataDlg;
}

int CDlgFinanceData::ShowModelessFor(CMerch* pMerch)
{
    if (!pMerch)
        return 2;
    CDlgFinanceData& Dlg = Instance();
    Dlg.m_pMerch = pMerch;
    if (::IsWindow(Dlg.GetSafeHwnd())) {
        Dlg.PassMerchToView();
        if (Dlg.IsIconic())
            Dlg.ShowWindow(SW_RESTORE);
        else
            Dlg.ShowWindow(SW_SHOW);
        Dlg.BringWindowToTop();
        return 2;
    }
    if (Dlg.Create(IDD, AfxGetMainWnd()))
        Dlg.ShowWindow(SW_SHOW);
    else
        delete &Dlg;  // nothing shown: the next showing tries anew
    return 2;
}

BOOL CDlgFinanceData::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetBackgroundColor(RGB(255, 255, 255), FALSE);
    DeleteView();
    m_pView = new CIoViewFinanceData;
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    m_pView->SetCenterManager(pDoc ? pDoc->m_pAbsCenterManager : nullptr);
    m_pView->SetHostedInDialog(TRUE);
    if (!m_pView->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_NOTIFY, this, CRect(0, 0, 0, 0), IDC_VIEW)) {
        delete m_pView;
        m_pView = nullptr;
    }
    PassMerchToView();
    if (m_pView) {
        m_pView->SetFocus();
        m_pView->RegisterHotKeyTarget(1, E_HotKeyType(0));
    }
    SetWindowText(CLanguage::GetInistance().TranslateText(L"dlgFinanceData_892_0", L"基本数据"));
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER);
    CenterWindow(GetParent());
    CRect rc;
    GetClientRect(&rc);
    if (m_pView)
        m_pView->MoveWindow(&rc);
    return TRUE;
}

void CDlgFinanceData::PassMerchToView()
{
    if (!m_pView || !m_pMerch)
        return;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->OnViewMerchChanged(m_pView, m_pMerch, nullptr);
    else
        m_pView->OnVDataMerchChanged(m_pMerch->GetMarketId(), m_pMerch->GetCode(), m_pMerch);
}

void CDlgFinanceData::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_pView && ::IsWindow(m_pView->GetSafeHwnd()))
        m_pView->MoveWindow(0, 0, cx, cy);
    Invalidate();
}

void CDlgFinanceData::OnClose()
{
    ShowWindow(SW_HIDE);
}

BOOL CDlgFinanceData::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    return TRUE;
}

void CDlgFinanceData::OnPaint()
{
    CPaintDC dc(this);
}

void CDlgFinanceData::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    DeleteView();
    if (g_pFinanceDataDlg == this)
        g_pFinanceDataDlg = nullptr;
    delete this;
}

void CDlgFinanceData::DeleteView()
{
    delete m_pView;
    m_pView = nullptr;
}
