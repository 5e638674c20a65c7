/*
 * Hosts two child views of one merchandise and one day and keeps them in step. OnInitDialog
 * creates them and hands them the day and the merchandise; afterwards ShowDay changes the day and
 * RequestViews fetches the data. PreTranslateMessage sees keys and mouse messages before the
 * children do, which is how paging and splitter dragging work wherever the focus or pointer is.
 * Either view may be null when its creation failed, so the methods test pointer and window before
 * use. While the dialog is up the frame points at its tick view, and OnDestroy must undo that.
 */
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
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CDlgHistoryTrend::CDlgHistoryTrend(CMerch* pMerch, CGmtTime Day, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pMerch(pMerch), m_Day(Day)
{
    m_RectSplitter.SetRectEmpty();
}

// OnDestroy normally has destroyed both windows already; the IsWindow tests make this a fallback
// that does nothing then.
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
    // The 2 returned here equals IDCANCEL, so a caller cannot tell a refused call from a cancelled
    // dialog.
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
            // The earlier pointer is kept so that OnDestroy can put it back.
            m_pFrameTimeFilterBefore = pMain->m_pTimeFilterView;
            pMain->m_pTimeFilterView = m_pTicks.get();
        }
    }
    if (m_pTicks) {
        if (pMain)
            pMain->OnViewMerchChanged(m_pTicks.get(), m_pMerch);
        else
            m_pTicks->OnVDataMerchChanged(m_pMerch->GetMarketId(), m_pMerch->GetCode(), m_pMerch);
        // The day and the merchandise are both set by now, so the request is made for the right
        // data.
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
    // FALSE keeps the focus given to the trend view above.
    return FALSE;
}

// Splits the client area from the right edge. With a client width of 684 and the default 250, the
// ticks start at 434, the band covers 432 to 434 and the trend ends at 432. OnSize can call this
// before the views exist; it then leaves the band empty and returns.
void CDlgHistoryTrend::Layout()
{
    m_RectSplitter.SetRectEmpty();
    const bool bTrend = m_pTrend && ::IsWindow(m_pTrend->GetSafeHwnd());
    const bool bTicks = m_pTicks && ::IsWindow(m_pTicks->GetSafeHwnd());
    if (!bTrend || !bTicks)
        return;
    CRect rc;
    GetClientRect(&rc);
    // IsWindowVisible is also false for children of a dialog not yet shown. Testing the ticks as
    // well makes the layout during OnInitDialog a split one; the full-width branch is for a trend
    // hidden while the ticks are visible.
    if (m_pTrend->IsWindowVisible() || !m_pTicks->IsWindowVisible()) {
        if (m_iRightWidth <= 0)
            m_iRightWidth = kRightPaneWidth;
        const CRect rcTicks(std::max(rc.right - m_iRightWidth, rc.left), rc.top, rc.right, rc.bottom);
        m_pTicks->MoveWindow(rcTicks);
        m_RectSplitter = CRect(rcTicks.left - int(kSplitterWidth), rc.top, rcTicks.left, rc.bottom);
        m_pTrend->MoveWindow(CRect(rc.left, rc.top, std::max(rc.left, m_RectSplitter.left), rc.bottom));
    } else {
        m_pTicks->MoveWindow(rc);
    }
}

void CDlgHistoryTrend::OnPaint()
{
    CPaintDC dc(this);
    if (!m_RectSplitter.IsRectEmpty())
        dc.FillSolidRect(m_RectSplitter, CFaceScheme::Instance()->GetSysColor(2));
}

// Looks for the shown time as it stands, then for midnight of its market date, which finds the bar
// when m_Day carries a time of day. iCount is the number of day bars, 0 without a day series.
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

// A held key repeats WM_KEYDOWN, so many days can go by before the release makes a single data
// request. m_bStepped remembers that a move took place; a press at the first or last bar does not
// set it.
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
    // The node cannot be null here: FindDayBar found an index in it.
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

// With a merchandise set, the page keys are consumed here, so neither the focused child nor the
// dialog's own key handling gets them.
BOOL CDlgHistoryTrend::PreTranslateMessage(MSG* pMsg)
{
    if (m_pMerch && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) &&
        (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)) {
        StepDay(pMsg->message == WM_KEYDOWN, UINT(pMsg->wParam));
        return TRUE;
    }
    if (HandleSplitterMouse(pMsg))
        return TRUE;
    return CDialogEx::PreTranslateMessage(pMsg);
}

bool CDlgHistoryTrend::InSplitterBand(const CPoint& pt) const
{
    if (m_RectSplitter.IsRectEmpty() || !m_pTicks || !::IsWindow(m_pTicks->GetSafeHwnd()))
        return false;
    CRect rcBand = m_RectSplitter;
    // One extra pixel on both sides makes the band of 2 pixels 4 wide for the mouse.
    rcBand.InflateRect(1, 0);
    return rcBand.PtInRect(pt) != FALSE;
}

// Inverts the pixels under the line, so drawing it a second time at the same x removes it.
void CDlgHistoryTrend::DrawTrackLine(int x)
{
    CClientDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CPen Pen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* pOld = dc.SelectObject(&Pen);
    const int iOldRop = dc.SetROP2(R2_NOT);
    dc.MoveTo(x, rc.top);
    dc.LineTo(x, rc.bottom);
    dc.SetROP2(iOldRop);
    dc.SelectObject(pOld);
}

bool CDlgHistoryTrend::HandleSplitterMouse(MSG* pMsg)
{
    const UINT m = pMsg->message;
    if (m != WM_LBUTTONDOWN && m != WM_MOUSEMOVE && m != WM_LBUTTONUP && m != WM_LBUTTONDBLCLK)
        return false;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return false;
    // The message's point in the dialog's client coordinates.
    CPoint pt(short(LOWORD(pMsg->lParam)), short(HIWORD(pMsg->lParam)));
    if (pMsg->hwnd != m_hWnd)
        ::MapWindowPoints(pMsg->hwnd, m_hWnd, &pt, 1);
    // The capture held by the dialog itself is the sign that a drag is going on.
    const bool bCapture = ::GetCapture() == m_hWnd;
    switch (m) {
    case WM_LBUTTONDOWN:
        if (InSplitterBand(pt)) {
            SetCapture();
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            m_ptDrag = CPoint(-1, -1);
            return true;
        }
        // A press outside the band gives the clicked child the focus; returning false still lets
        // the child receive the message.
        if (pMsg->hwnd != m_hWnd)
            ::SetFocus(pMsg->hwnd);
        return false;
    case WM_MOUSEMOVE:
        if (bCapture) {
            // Erases the previous line before the new one is drawn; -1 means that none has been
            // drawn yet.
            if (m_ptDrag.x != -1)
                DrawTrackLine(m_ptDrag.x);
            m_ptDrag = pt;
            DrawTrackLine(m_ptDrag.x);
            return true;
        }
        m_ptDrag = CPoint(-1, -1);
        if (InSplitterBand(pt)) {
            m_ptDrag = pt;
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        }
        return false;
    case WM_LBUTTONUP: {
        // During a drag the capture sends the release to the dialog window, so one addressed to a
        // child does not end a drag.
        if (pMsg->hwnd != m_hWnd || !bCapture)
            return false;
        ReleaseCapture();
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        m_ptDrag = CPoint(-1, -1);
        CRect rc;
        GetClientRect(&rc);
        // A release at x = 400 in a client width of 684 gives 284. The minimum of 1 matters
        // because Layout takes 0 or less as a request for the default width.
        m_iRightWidth = std::max(1, int(rc.right - pt.x));
        Layout();
        Invalidate();
        return true;
    }
    case WM_LBUTTONDBLCLK:
        if (m_pTicks && m_pTrend && ::IsWindow(m_pTrend->GetSafeHwnd()) &&
            (pMsg->hwnd == m_pTicks->GetSafeHwnd() || ::IsChild(m_pTicks->GetSafeHwnd(), pMsg->hwnd))) {
            m_pTrend->ShowWindow(m_pTrend->IsWindowVisible() ? SW_HIDE : SW_SHOW);
            Layout();
            Invalidate();
        }
        return false;
    default:
        return false;
    }
}

BOOL CDlgHistoryTrend::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The sizing cursor stays while dragging or over the band.
    if (::GetCapture() == m_hWnd || m_ptDrag.x != -1)
        return TRUE;
    return CDialogEx::OnSetCursor(pWnd, nHitTest, message);
}

void CDlgHistoryTrend::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    Layout();
    Invalidate(FALSE);
}

// The frame's pointer is restored before the tick view goes, so it is not left on a destroyed
// view, and only if it still points to this one: another view may have replaced it meanwhile.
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
