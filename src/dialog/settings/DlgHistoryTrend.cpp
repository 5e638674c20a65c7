#include "dialog/settings/DlgHistoryTrend.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "ioview/trend/IoViewTrend.h"
#include "quotemodel/Merch.h"

BEGIN_MESSAGE_MAP(CDlgHistoryTrend, CDialogEx)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgHistoryTrend::CDlgHistoryTrend(CMerch* pMerch, CGmtTime Day, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pMerch(pMerch), m_Day(Day)
{
}

CDlgHistoryTrend::~CDlgHistoryTrend()
{
    if (m_pTrend && ::IsWindow(m_pTrend->GetSafeHwnd()))
        m_pTrend->DestroyWindow();
}

INT_PTR CDlgHistoryTrend::ShowForDate(CIoViewBase* pView, CGmtTime Day)
{
    CMerch* pMerch = pView ? pView->GetMerchXml() : nullptr;
    if (!pMerch || Day.GetYear() <= 1900)
        return 2;
    CDlgHistoryTrend Dlg(pMerch, Day, AfxGetMainWnd());
    return Dlg.DoModal();
}

BOOL CDlgHistoryTrend::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    m_pTrend = std::make_unique<CIoViewTrend>();
    m_pTrend->SetCenterManager(pDoc ? pDoc->m_pAbsCenterManager : nullptr);
    if (!m_pTrend->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, CRect(0, 0, 0, 0), IDC_TREND)) {
        m_pTrend.reset();
    } else {
        m_pTrend->SetHistoryFlag(1);
        m_pTrend->SetHistoryTime(m_Day);
        if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
            pMain->OnViewMerchChanged(m_pTrend.get(), m_pMerch);
        else
            m_pTrend->OnVDataMerchChanged(m_pMerch->GetMarketId(), m_pMerch->GetCode(), m_pMerch);
        m_pTrend->SetFocus();
        SetWindowText(m_pTrend->GetHistroyTitle(m_Day));
    }
    // The shared empty template 476: the chart's dialog sizes freely and maximises.
    ModifyStyle(WS_MINIMIZEBOX, WS_MAXIMIZEBOX | WS_THICKFRAME);
    SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    Layout();
    return FALSE;
}

void CDlgHistoryTrend::Layout()
{
    if (!m_pTrend || !::IsWindow(m_pTrend->GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    m_pTrend->MoveWindow(rc);
}

void CDlgHistoryTrend::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    Layout();
}

void CDlgHistoryTrend::OnDestroy()
{
    if (m_pTrend && ::IsWindow(m_pTrend->GetSafeHwnd()))
        m_pTrend->DestroyWindow();
    CDialogEx::OnDestroy();
}
