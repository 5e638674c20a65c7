/*
 * Measures the panels of the first cell, decides from their heights whether a scroll bar is
 * needed, and has the base class place the panels of the current tab's cell. RefreshLayout runs
 * these three steps in that order, because the bar's range comes from the fresh heights and the
 * placement uses the strip state and scroll offset. Resizing, scrolling and height messages from
 * panels end in RefreshLayout without a data request. The steps share their results through the
 * cell: its fixed heights, overflow state and m_iScrollY.
 */
#include "ioview/base/IoViewContainer_DPBJ.h"

#include "app/MainFrm.h"
#include "ioview/hk/IoViewHKBuySellInfo.h"
#include "ioview/hk/IoViewHKPrice.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewDetail.h"
#include "ioview/panels/IoViewFenShiChaJia.h"
#include "ioview/panels/IoViewMerchEcotope.h"
#include "ioview/panels/IoViewTimeSale.h"
#include "ioview/panels/IoViewVortel.h"
#include "ioview/price/IoViewPrice.h"
#include "quotemodel/Merch.h"

IMPLEMENT_DYNCREATE(CIoViewContainer_DPBJ, CIoViewContainer)

BEGIN_MESSAGE_MAP(CIoViewContainer_DPBJ, CIoViewContainer)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_VSCROLL()
    ON_MESSAGE(CIoViewContainer_DPBJ::UM_PanelHeightChanged, &CIoViewContainer_DPBJ::OnPanelHeightChanged)
END_MESSAGE_MAP()

namespace {

// The market class of a view's merchandise: its market's report type, 4 without one.
int MerchKind(CIoViewBase* pView)
{
    // The fallback 4 has no case of its own in IsAcceptedForKind, so a view without merchandise is
    // judged by the default branch there.
    const CMerch* pMerch = pView->GetMerchXml();
    return pMerch ? int(pMerch->GetReportType()) : 4;
}

// Whether a panel keeps its height for the market class of the shown merchandise.
bool IsAcceptedForKind(const CIoViewBase* pView, int iKind)
{
    // IsKindOf also accepts derived classes. The three classes tested first are kept for any kind;
    // for kind 17, for example, a CIoViewVortel panel is kept as well while a CIoViewDetail panel
    // is not.
    auto is = [pView](CRuntimeClass* pClass) { return pView->IsKindOf(pClass) != FALSE; };
    if (is(RUNTIME_CLASS(CIoViewPrice)) || is(RUNTIME_CLASS(CIoViewFenShiChaJia)) || is(RUNTIME_CLASS(CIoViewHKPrice)))
        return true;
    switch (iKind) {
    case 3:  // index
        return is(RUNTIME_CLASS(CIoViewDetail));
    case 17:  // futures
        return is(RUNTIME_CLASS(CIoViewVortel));
    default:
        return is(RUNTIME_CLASS(CIoViewHKBuySellInfo)) || is(RUNTIME_CLASS(CIoViewDetail));
    }
}

} // namespace

int CIoViewContainer_DPBJ::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewContainer::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Created without WS_VISIBLE and with an empty rectangle: UpdateScrollBar shows and places it
    // once the stack overflows, and replaces the range set below with the real extent.
    m_XScrollBar.Create(WS_CHILD | 0x101, CRect(0, 0, 0, 0), this, kScrollBarId);
    m_XScrollBar.SetDynThumbLength(TRUE);
    m_XScrollBar.SetScrollRange(0, 10, TRUE);
    return 0;
}

void CIoViewContainer_DPBJ::OnSize(UINT nType, int cx, int cy)
{
    CIoViewContainer::OnSize(nType, cx, cy);
    RefreshLayout(false);
}

BOOL CIoViewContainer_DPBJ::OnEraseBkgnd(CDC*)
{
    // The nonzero result tells Windows that the background is dealt with, so nothing is erased
    // ahead of the paint.
    return TRUE;
}

BOOL CIoViewContainer_DPBJ::PreTranslateMessage(MSG* pMsg)
{
    // The wheel is taken only while the bar is visible; otherwise the message goes on to the base
    // class. The delta is signed, hence the cast to short: 0xFF88 becomes -120 and scrolls down.
    // One message makes one step, whatever the size of the delta.
    if (pMsg->message == WM_MOUSEWHEEL && m_XScrollBar.m_hWnd && m_XScrollBar.IsWindowVisible()) {
        const short zDelta = short(HIWORD(pMsg->wParam));
        if (zDelta < 0)
            m_XScrollBar.ScrollDown();
        else if (zDelta > 0)
            m_XScrollBar.ScrollUp();
        return TRUE;
    }
    return CIoViewContainer::PreTranslateMessage(pMsg);
}

void CIoViewContainer_DPBJ::OnVDataForceUpdate()
{
    T_Cell& Cell = GetWorkingCell();
    if (!Cell.IsValid())
        return;
    for (const T_CellUnit& Unit : Cell.m_aUnits) {
        CIoViewBase* pView = Unit.m_pIoView;
        if (!pView)
            continue;
        if (pView->m_bShowFlag) {
            pView->ForceUpdateVisibleIoView();
        } else {
            // The flag is set here, so the next forced update takes the direct branch for this
            // view unless something clears the flag in between.
            pView->m_bShowFlag = TRUE;
            pView->SetHasIgnoreLastViewDataReqFlag(1);
            pView->SetKillerTimer(1);
        }
    }
}

void CIoViewContainer_DPBJ::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (eUpdate != ESFUSkin)
        return;
    m_XScrollBar.InitResurceId(FALSE);
    if (m_XScrollBar.m_hWnd)
        m_XScrollBar.Invalidate();
}

void CIoViewContainer_DPBJ::RefreshLayout(bool bRequest)
{
    CalcFixedHeights();
    UpdateScrollBar();
    LayoutCurrentTab(bRequest);
}

// Walks the units from top to bottom, so their order matters: a price panel sets the kind by which
// it and the panels after it are judged, and a filling table gets what was used up before it. With
// 600 pixels available and 350 used, the table's height comes to 250; with 520 used, the remaining
// 80 is under 100, so it becomes 200 and the stack may overflow.
void CIoViewContainer_DPBJ::CalcFixedHeights()
{
    T_Cell& Cell = GetWorkingCell();
    if (!Cell.IsValid() || !m_hWnd)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.Width() <= 0 || rcClient.Height() <= 0)
        return;
    // Set before GetContentRect, because the overflow test applies to fixed-size mode.
    Cell.m_iSizeMode = 1;
    // The overflow test inside takes the heights of the previous pass.
    const CRect rcContent = Cell.GetContentRect(rcClient);
    if (rcContent.Width() <= 0 || rcContent.Height() <= 0)
        return;
    const int iAvail = rcContent.Height() - (m_bShowTab ? m_iTabHeight : 0);

    int iKind = 4;
    int iUsed = 0;
    for (T_CellUnit& Unit : Cell.m_aUnits) {
        CIoViewBase* v = Unit.m_pIoView;
        int h = 0;
        if (auto* p = DYNAMIC_DOWNCAST(CIoViewHKPrice, v)) {
            h = p->GetTotalHeight();
            iKind = MerchKind(v);
        } else if (auto* p = DYNAMIC_DOWNCAST(CIoViewMerchEcotope, v)) {
            h = p->GetShowHeight();
        } else if (auto* p = DYNAMIC_DOWNCAST(CIoViewHKBuySellInfo, v)) {
            h = p->GetTotalHeight();
        } else if (DYNAMIC_DOWNCAST(CIoViewKLine, v)) {
            h = 260;
        } else if (auto* p = DYNAMIC_DOWNCAST(CIoViewPrice, v)) {
            h = p->GetTotalHeight();
            iKind = MerchKind(v);
        } else if (auto* p = DYNAMIC_DOWNCAST(CIoViewDetail, v)) {
            h = p->m_iContentHeight;
        } else if (DYNAMIC_DOWNCAST(CIoViewVortel, v)) {
            h = 300;
        }
        // The time-and-sales and spread tables fill what the panels above leave.
        if (DYNAMIC_DOWNCAST(CIoViewTimeSale, v) || DYNAMIC_DOWNCAST(CIoViewFenShiChaJia, v))
            h = (iAvail - iUsed < 100) ? 200 : iAvail - iUsed;
        // A panel not accepted for the kind ends with height 0 and adds nothing to iUsed, which
        // leaves its room to a filling table further down.
        Unit.m_iFixedHeight = h;
        if (IsAcceptedForKind(v, iKind))
            iUsed += h;
        else
            Unit.m_iFixedHeight = 0;
    }
}

void CIoViewContainer_DPBJ::UpdateScrollBar()
{
    T_Cell& Cell = GetWorkingCell();
    if (!Cell.IsValid() || !m_hWnd || !m_XScrollBar.m_hWnd)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const bool bOverflow = Cell.IsOverflow(rcClient);
    // Without overflow this also resets the cell's scroll offset, in step with the bar position
    // set to 0 below.
    Cell.SetStripState(Cell.m_bHor, bOverflow);
    if (bOverflow) {
        const int iExtent = Cell.GetScrollExtent(rcClient);
        const CRect rcStrip = Cell.GetStripRect(rcClient);
        m_XScrollBar.ShowWindow(SW_SHOW);
        m_XScrollBar.SetScrollRange(0, iExtent, TRUE);
        m_XScrollBar.SetStep(iExtent / 10);
        m_XScrollBar.MoveWindow(rcStrip);
        m_XScrollBar.SetSBRect(rcStrip, TRUE);
    } else {
        m_XScrollBar.ShowWindow(SW_HIDE);
        m_XScrollBar.SetStep(1);
        m_XScrollBar.SetScrollPos(0, TRUE);
    }
}

void CIoViewContainer_DPBJ::LayoutCurrentTab(bool bRequest)
{
    if (!m_GuiTabWnd.m_hWnd || m_GuiTabWnd.GetCount() == 0)
        return;
    // The cell is found through the tab's layout id, so it need not be the first cell that the
    // heights were worked out for.
    ShowCellLayout(GetTabLayoutId(m_GuiTabWnd.GetCurtab()), bRequest);
    Invalidate();
}

void CIoViewContainer_DPBJ::OnVScroll(UINT, UINT, CScrollBar*)
{
    // The position is read from the bar itself; the message's parameters are not used.
    const int iPos = m_XScrollBar.GetScrollPos();
    T_Cell& Cell = GetWorkingCell();
    if (!Cell.IsValid())
        return;
    if (m_XScrollBar.IsMouseDrag()) {
        const DWORD dwNow = ::GetTickCount();
        // With the last drag step applied at tick 1000, a position at 1100 is dropped and one at
        // 1150 is applied. The unsigned difference stays right when the tick count wraps.
        if (dwNow - m_dwLastDragScroll < kDragScrollMs)
            return;
        m_dwLastDragScroll = dwNow;
    }
    if (Cell.m_bHor || Cell.m_iScrollY == -iPos)
        return;
    // The offset is the bar position negated: position 40 moves the stack up by 40 pixels.
    Cell.m_iScrollY = -iPos;
    RefreshLayout(false);
}

LRESULT CIoViewContainer_DPBJ::OnPanelHeightChanged(WPARAM, LPARAM)
{
    CMainFrame* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    // Taken before the new layout, so that the activation afterwards goes to the view that was
    // active when the message arrived.
    CIoViewBase* pActive = pMain ? pMain->GetActiveIoView() : nullptr;
    RefreshLayout(false);
    if (pActive)
        pActive->OnIoViewActive();
    return 1;
}
