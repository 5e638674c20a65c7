#include "dialog/settings/DlgHistoryTrend.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "ctrlpack/FaceScheme.h"
#include "ioview/panels/IoViewFenShiChaJia.h"
#include "ioview/trend/IoViewTrend.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/Merch.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDlgHistoryTrend, CDialogEx)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgHistoryTrend::CDlgHistoryTrend(CMerch* pMerch, CGmtTime Day, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pMerch(pMerch), m_Day(Day)
{
    m_RectSplitter.SetRectEmpty();
}

CDlgHistoryTrend::~CDlgHistoryTrend()
{
    if (m_pTicks && ::IsWindow(m_pTicks->GetSafeHwnd()))
        m_pTicks->DestroyWindow();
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
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    m_pTrend = std::make_unique<CIoViewTrend>();
    m_pTrend->SetCenterManager(pCenter);
    if (!m_pTrend->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, CRect(0, 0, 0, 0), IDC_TREND)) {
        m_pTrend.reset();
    } else {
        m_pTrend->SetHistoryFlag(1);
        m_pTrend->SetHistoryTime(m_Day);
    }
    m_pTicks = std::make_unique<CIoViewFenShiChaJia>();
    m_pTicks->SetCenterManager(pCenter);
    if (!m_pTicks->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, CRect(0, 0, 0, 0), IDC_TICKS)) {
        m_pTicks.reset();
    } else {
        m_pTicks->SetNoContextMenu(1);
        m_pTicks->SetHostDialog(1, this);
        m_pTicks->SetTradingDay(m_Day);
        // The frame's day-tick commands reach this day's view while the dialog is up.
        if (pMain) {
            m_pFrameTimeFilterBefore = pMain->m_pTimeFilterView;
            pMain->m_pTimeFilterView = m_pTicks.get();
        }
    }
    if (m_pTicks) {
        if (pMain)
            pMain->OnViewMerchChanged(m_pTicks.get(), m_pMerch);
        else
            m_pTicks->OnVDataMerchChanged(m_pMerch->GetMarketId(), m_pMerch->GetCode(), m_pMerch);
        m_pTicks->RequestViewData();
    }
    if (m_pTrend) {
        if (pMain)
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
    m_RectSplitter.SetRectEmpty();
    CRect rc;
    GetClientRect(&rc);
    const bool bTrend = m_pTrend && ::IsWindow(m_pTrend->GetSafeHwnd());
    const bool bTicks = m_pTicks && ::IsWindow(m_pTicks->GetSafeHwnd());
    if (!bTicks) {
        if (bTrend)
            m_pTrend->MoveWindow(rc);
        return;
    }
    const CRect rcTicks(std::max(rc.right - int(kRightPaneWidth), rc.left), rc.top, rc.right, rc.bottom);
    m_pTicks->MoveWindow(rcTicks);
    m_RectSplitter = CRect(std::max(rcTicks.left - int(kSplitterWidth), rc.left), rc.top, rcTicks.left, rc.bottom);
    if (bTrend)
        m_pTrend->MoveWindow(CRect(rc.left, rc.top, m_RectSplitter.left, rc.bottom));
}

void CDlgHistoryTrend::OnPaint()
{
    CPaintDC dc(this);
    if (!m_RectSplitter.IsRectEmpty())
        dc.FillSolidRect(m_RectSplitter, CFaceScheme::Instance()->GetSysColor(2));
}

int CDlgHistoryTrend::FindDayBar(int& iCount) const
{
    iCount = 0;
    CMerchKLineNode* pNode = m_pMerch ? m_pMerch->FindMerchKLineNode(EKTBDay) : nullptr;
    if (!pNode)
        return -1;
    iCount = int(pNode->m_KLines.GetSize());
    // Day bars stand at 00:00 UTC of their trading date: the bar of the market date shown.
    const int iAt = pNode->QuickFindKLineByTime(m_Day);
    if (iAt >= 0 && iAt < iCount)
        return iAt;
    const int iDay = CMerchKLineNode::QuickFindKLineByTime(pNode->m_KLines, GmtTimeFromDate(GetMarketDate(m_Day)));
    return iDay >= 0 && iDay < iCount ? iDay : -1;
}

void CDlgHistoryTrend::StepDay(bool bKeyDown, UINT nKey)
{
    if (nKey != VK_PRIOR && nKey != VK_NEXT)
        return;
    if (!bKeyDown) {
        if (m_bStepped) {
            m_bStepped = false;
            RequestViews();
        }
        return;
    }
    int iCount = 0;
    const int iNow = FindDayBar(iCount);
    if (iNow < 0)
        return;
    const int iNew = std::clamp(iNow + (nKey == VK_PRIOR ? -1 : 1), 0, iCount - 1);
    if (iNew == iNow)
        return;
    ShowDay(m_pMerch->FindMerchKLineNode(EKTBDay)->m_KLines[iNew].m_TimeCurrent);
    m_bStepped = true;
}

void CDlgHistoryTrend::RequestViews()
{
    if (m_pTrend && ::IsWindow(m_pTrend->GetSafeHwnd()))
        m_pTrend->RequestViewData();
    if (m_pTicks && ::IsWindow(m_pTicks->GetSafeHwnd()))
        m_pTicks->RequestViewData();
}

void CDlgHistoryTrend::ShowDay(const CGmtTime& Day)
{
    m_Day = Day;
    if (m_pTrend && ::IsWindow(m_pTrend->GetSafeHwnd())) {
        m_pTrend->SetHistoryTime(Day);
        SetWindowText(m_pTrend->GetHistroyTitle(Day));
    }
    if (m_pTicks && ::IsWindow(m_pTicks->GetSafeHwnd()))
        m_pTicks->SetTradingDay(Day);
}

BOOL CDlgHistoryTrend::PreTranslateMessage(MSG* pMsg)
{
    if (m_pMerch && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) &&
        (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)) {
        StepDay(pMsg->message == WM_KEYDOWN, UINT(pMsg->wParam));
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgHistoryTrend::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    Layout();
    Invalidate(FALSE);
}

void CDlgHistoryTrend::OnDestroy()
{
    if (auto* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); pMain && m_pTicks &&
                                                                       pMain->m_pTimeFilterView == m_pTicks.get())
        pMain->m_pTimeFilterView = m_pFrameTimeFilterBefore;
    if (m_pTicks && ::IsWindow(m_pTicks->GetSafeHwnd()))
        m_pTicks->DestroyWindow();
    if (m_pTrend && ::IsWindow(m_pTrend->GetSafeHwnd()))
        m_pTrend->DestroyWindow();
    CDialogEx::OnDestroy();
}
