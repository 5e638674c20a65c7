// The scatter chart's interaction: hovering, the selection rectangle and its zoom, the list of
// selected stars, the keyboard spirit, the tab strips and their menus, the context menu and
// commands, blinking of the user's stocks and the export into a user block.
#include "ioview/chart/IoViewStarry.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "stores/BlockDesc.h"

#include <algorithm>
#include <memory>

// ---- geometry of the selection ------------------------------------------------------------------------------

bool CIoViewStarry::IsInPlot(CPoint pt) const
{
    // The right and bottom edges count as inside, unlike CRect::PtInRect, so a point clamped onto
    // an edge still passes. An empty plot contains no point. The marker (-1, -1) for "no drag
    // point" relies on failing this test.
    return !m_rcPlot.IsRectEmpty() && pt.x >= m_rcPlot.left && pt.x <= m_rcPlot.right && pt.y >= m_rcPlot.top &&
           pt.y <= m_rcPlot.bottom;
}

// Needs left <= right and top <= bottom, since std::clamp is undefined for reversed bounds. The
// casts bring the LONG coordinates to one type, which the template requires.
CPoint CIoViewStarry::ClampToPlot(CPoint pt) const
{
    return CPoint(std::clamp(int(pt.x), int(m_rcPlot.left), int(m_rcPlot.right)),
                  std::clamp(int(pt.y), int(m_rcPlot.top), int(m_rcPlot.bottom)));
}

// Succeeds only for a finished selection, with both ends inside the plot. During a drag the end is
// still (-1, -1), so the result is false and rc is empty.
bool CIoViewStarry::GetSelectionRect(CRect& rc) const
{
    rc.SetRectEmpty();
    if (!IsInPlot(m_ptDragStart) || !IsInPlot(m_ptDragEnd))
        return false;
    // Sorting the corners makes the drag direction irrelevant: a start of (300, 200) and an end of
    // (100, 260) give left 100, top 200, right 300, bottom 260.
    rc = CRect(std::min(m_ptDragStart.x, m_ptDragEnd.x), std::min(m_ptDragStart.y, m_ptDragEnd.y),
               std::max(m_ptDragStart.x, m_ptDragEnd.x), std::max(m_ptDragStart.y, m_ptDragEnd.y));
    return true;
}

// ---- mouse --------------------------------------------------------------------------------------------------

void CIoViewStarry::UpdateHoverStar(int x, int y)
{
    CMerch* pMerch = StarAtPoint(CPoint(x, y));
    // While the mouse stays on one star nothing below runs, so the info grid is filled once per
    // change of star and not on each mouse move.
    if (pMerch == m_pHover)
        return;
    m_pHover = pMerch;
    // Moving off a star blanks the grid below but sends no change, so the last star announced
    // stays the current one for that handler.
    if (pMerch)
        OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    if (!m_InfoGrid.m_hWnd)
        return;
    for (int r = 4; r <= 9; ++r) {
        // The cell type is set back before the text because rows 6 and 7 turn into symbol cells
        // when a star is shown. Without a star, or for one with no realtime price, the six values
        // stay blank.
        m_InfoGrid.SetCellType(r, 1, RUNTIME_CLASS(CGridCellSys));
        m_InfoGrid.SetItemText(r, 1, L"");
    }
    if (pMerch && pMerch->m_pRealtimePrice) {
        const int d = pMerch->m_MerchInfo.m_iSaveDec;
        const float fPrev = pMerch->m_pRealtimePrice->m_fPricePrevClose;
        m_InfoGrid.SetItemText(4, 1, pMerch->m_MerchInfo.m_StrMerchCnName);
        m_InfoGrid.SetItemText(5, 1, pMerch->GetCode());
        m_InfoGrid.SetItemFgColour(4, 1, GetIoViewColor(E_SysColor(16)));
        m_InfoGrid.SetItemFgColour(5, 1, GetIoViewColor(E_SysColor(16)));
        m_InfoGrid.SetCellType(6, 1, RUNTIME_CLASS(CGridCellSymbol));
        m_InfoGrid.SetItemText(6, 1, Float2SymbolString(CalcAxisValue(pMerch, 6), fPrev, d, false, true, false, false));
        m_InfoGrid.SetCellType(7, 1, RUNTIME_CLASS(CGridCellSymbol));
        // The cell is fetched after SetCellType, so that the cast sees the new type; it yields
        // null if the cell is of another class.
        if (auto* pCell = dynamic_cast<CGridCellSymbol*>(m_InfoGrid.GetCell(7, 1)))
            pCell->SetShowSymbol(CGridCellSymbol::ESSArrowBefore);
        m_InfoGrid.SetItemText(7, 1, Float2SymbolString(CalcAxisValue(pMerch, 15), 0, d, false, false, true, false));
        double vx = 0, vy = 0;
        if (GetAxisValues(pMerch, vx, vy)) {
            m_InfoGrid.SetItemText(8, 1, Float2String(vx, d, true, false, false));
            m_InfoGrid.SetItemText(9, 1, Float2String(vy, d, true, false, false));
        }
    }
    for (int r = 4; r <= 9; ++r)
        m_InfoGrid.SetItemFormat(r, 1, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_RIGHT);
    if (auto* pCell = dynamic_cast<CGridCellSys*>(m_InfoGrid.GetCell(9, 1)))
        pCell->SetCellRectDrawFlag(GCRDF_BOTTOMSEP, 1);
    m_InfoGrid.Refresh();
}

// Shows the axis ranges and star count of the finished selection or, while the drag is open, of
// the rectangle from its start to the mouse. With neither, the rectangle is null and the texts
// fall back to bare labels and a count of 0.
void CIoViewStarry::UpdateSelectionInfo(int x, int y)
{
    CRect rc;
    if (!GetSelectionRect(rc)) {
        rc.SetRectEmpty();
        if (IsInPlot(m_ptDragStart)) {
            // Clamping lets the mouse leave the plot during a drag while the rectangle stops at
            // the plot's edge.
            const CPoint e = ClampToPlot(CPoint(x, y));
            rc = CRect(std::min(m_ptDragStart.x, e.x), std::min(m_ptDragStart.y, e.y), std::max(m_ptDragStart.x, e.x),
                       std::max(m_ptDragStart.y, e.y));
        }
    }
    // Count and ranges are worked out again only when the rectangle differs from the last one
    // shown.
    if (rc == m_rcRememberedSel)
        return;
    CString StrX = L"X轴: ", StrY = L"Y轴: ";
    int nCount = 0;
    // The test is for a null rectangle, not an empty one. A drag just begun at (50, 60) gives (50,
    // 60, 50, 60), which has no area but must still be counted and labelled.
    if (!rc.IsRectNull()) {
        for (const auto& [pMerch, rcStar] : m_mapStars) {
            const CPoint c = rcStar.CenterPoint();
            // A star belongs to the rectangle by its centre, edges included. FillSelectionList
            // uses the same test and the two must stay alike, though the list leaves out stars
            // without a realtime price and can be shorter than this count.
            nCount += (c.x >= rc.left && c.x <= rc.right && c.y >= rc.top && c.y <= rc.bottom) ? 1 : 0;
        }
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Screen y grows downwards, so the bottom left corner supplies the first value of both
        // axes and the top right corner the second.
        if (PointToDisplayValue(rc.left, rc.bottom, &x0, &y0) && PointToDisplayValue(rc.right, rc.top, &x1, &y1)) {
            StrX.Format(L"X轴: %0.2f —— %0.2f", x0, x1);
            StrY.Format(L"Y轴: %0.2f —— %0.2f", y0, y1);
        }
    }
    m_rcRememberedSel = rc;
    CString StrCount;
    StrCount.Format(L"共筛选: %d 个商品", nCount);
    if (m_SelGrid.m_hWnd) {
        m_SelGrid.SetItemText(0, 0, StrX);
        m_SelGrid.SetItemText(1, 0, StrY);
        m_SelGrid.SetItemText(2, 0, StrCount);
        m_SelGrid.Refresh();
    }
}

void CIoViewStarry::OnMouseMove(UINT nFlags, CPoint point)
{
    UpdateHoverStar(point.x, point.y);
    UpdateSelectionInfo(point.x, point.y);
    DrawOverlay(point.x, point.y);
    CRect rcSel;
    // The hand appears over a finished selection because a click there zooms into it. Elsewhere in
    // the plot the system cursor is hidden.
    if (GetSelectionRect(rcSel) && rcSel.PtInRect(point))
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    else if (IsInPlot(point))
        ::SetCursor(nullptr);
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    // Windows drops a TME_LEAVE request once it has sent WM_MOUSELEAVE, so the request is renewed
    // on each move.
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&tme);
    CIoViewBase::OnMouseMove(nFlags, point);
}

LRESULT CIoViewStarry::OnMouseLeave(WPARAM, LPARAM)
{
    // The point (-1, -1) stands for "mouse not over the chart". The hovered star and the info grid
    // are left as they were.
    DrawOverlay(-1, -1);
    return 0;
}

BOOL CIoViewStarry::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CRect rcSel;
    // Returning TRUE stops the default handling, which would put the class cursor back over the
    // one chosen in OnMouseMove.
    if ((GetSelectionRect(rcSel) && rcSel.PtInRect(m_ptLastMouse)) || IsInPlot(m_ptLastMouse))
        return TRUE;
    return CIoViewBase::OnSetCursor(pWnd, nHitTest, message);
}

// A press acts on the state of the selection: none starts one, an open one is closed, and a
// finished one is zoomed when hit or dropped when missed. The press that drops a selection does
// not start a new one.
void CIoViewStarry::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (IsInPlot(m_ptDragStart)) {
        CRect rcSel;
        // A selection is still open here when the button was released outside the plot, which
        // OnLButtonUp ignores. This press then supplies the second corner.
        if (!GetSelectionRect(rcSel))
            EndSelection(point.x, point.y);
        else if (point.x >= rcSel.left && point.x <= rcSel.right && point.y >= rcSel.top && point.y <= rcSel.bottom)
            ZoomToSelection();
        else
            ResetSelection(point.x, point.y, true);
    } else if (IsInPlot(point)) {
        m_ptDragStart = ClampToPlot(point);
        // The invalid end marks the selection as open; GetSelectionRect and OnLButtonUp depend on
        // it.
        m_ptDragEnd = CPoint(-1, -1);
    }
    CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewStarry::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Only an open selection is closed here. After a press that zoomed or reset, the start is (-1,
    // -1), and after one that closed the selection, the end is already valid; in both cases the
    // release does nothing.
    if (IsInPlot(m_ptDragStart) && !IsInPlot(m_ptDragEnd) && IsInPlot(point))
        EndSelection(point.x, point.y);
    CIoViewBase::OnLButtonUp(nFlags, point);
}

void CIoViewStarry::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A double click away from any star passes null, which OpenMerch ignores.
    OpenMerch(StarAtPoint(point));
    CIoViewBase::OnLButtonDblClk(nFlags, point);
}

void CIoViewStarry::OnRButtonDown(UINT nFlags, CPoint point) { CIoViewBase::OnRButtonDown(nFlags, point); }

void CIoViewStarry::EndSelection(int x, int y)
{
    m_ptDragEnd = ClampToPlot(CPoint(x, y));
    CRect rc;
    // A rectangle of 2 pixels or less in either direction is taken for a click. From (100, 100) to
    // (102, 180) the width is 2, so it is dropped and the list keeps its former rows.
    if (!GetSelectionRect(rc) || rc.Width() <= 2 || rc.Height() <= 2) {
        ResetSelection(x, y, true);
        return;
    }
    FillSelectionList();
    DrawOverlay(x, y);
}

// Clears both corners but not the list of selected stars. Callers pass false for bRedraw when they
// go on to redraw the chart themselves.
void CIoViewStarry::ResetSelection(int x, int y, bool bRedraw)
{
    m_ptDragStart = m_ptDragEnd = CPoint(-1, -1);
    if (bRedraw)
        DrawOverlay(x, y);
}

void CIoViewStarry::ZoomToSelection()
{
    CRect rc;
    // The flag is set ahead of the conversion; if that fails, CancelZoom below clears it again and
    // restores the calculated ranges.
    m_bZoomed = GetSelectionRect(rc);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The top left corner gives the lower X and the upper Y, the bottom right corner the other
    // two, hence the crossed y1 and y0.
    if (m_bZoomed && PointToValue(rc.left, rc.top, &x0, &y1) && PointToValue(rc.right, rc.bottom, &x1, &y0)) {
        // The corners are pixels of the old scale and would frame other stars after zooming, so
        // they are dropped once the values have been read.
        ResetSelection(-1, -1, false);
        SetRanges(x0, x1, y0, y1, true);
        return;
    }
    CancelZoom();
}

// Ends the zoom and drops any selection too. The flag is already false when CalcRanges runs.
void CIoViewStarry::CancelZoom()
{
    m_ptDragStart = m_ptDragEnd = CPoint(-1, -1);
    m_bZoomed = false;
    CalcRanges(true);
}

// ---- the list of selected stars -----------------------------------------------------------------------------

void CIoViewStarry::FillListRow(int iRow, CMerch* pMerch, float fPrevClose)
{
    m_ListGrid.SetItemText(iRow, 0, pMerch->m_MerchInfo.m_StrMerchCnName);
    m_ListGrid.SetItemFormat(iRow, 0, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    // The pointer in column 0 is the row's identity: UpdateListRow, SelectMerchInList and the
    // list's notifications find the star through it. A row without it could not be updated or
    // opened.
    m_ListGrid.SetItemData(iRow, 0, LPARAM(pMerch));
    m_ListGrid.SetCellType(iRow, 1, RUNTIME_CLASS(CGridCellSymbol));
    const float fPrice = pMerch->m_pRealtimePrice ? pMerch->m_pRealtimePrice->m_fPriceNew : 0.f;
    const CRealtimePrice* pCached = CachedPrice(pMerch);
    // The cached price comes first, then the live one, then 0 when there is neither.
    m_ListGrid.SetItemText(iRow, 1,
                           Float2SymbolString(pCached ? pCached->m_fPriceNew : fPrice, fPrevClose,
                                              pMerch->m_MerchInfo.m_iSaveDec, false, true, false, false));
    m_ListGrid.SetItemFormat(iRow, 1, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_RIGHT);
}

// Rebuilds m_aSelection and the grid from the finished selection and forgets the picked star.
// m_aSelection is filled even when the grid has no window.
void CIoViewStarry::FillSelectionList()
{
    m_aSelection.clear();
    CRect rc;
    if (GetSelectionRect(rc))
        for (const auto& [pMerch, rcStar] : m_mapStars) {
            const CPoint c = rcStar.CenterPoint();
            if (c.x >= rc.left && c.x <= rc.right && c.y >= rc.top && c.y <= rc.bottom)
                m_aSelection.push_back(pMerch);
        }
    m_pPicked = nullptr;
    if (!m_ListGrid.m_hWnd)
        return;
    m_ListGrid.SetRedraw(FALSE);
    m_ListGrid.SetRowCount(0);
    int iRow = 0;
    for (CMerch* pMerch : m_aSelection) {
        // Stars without a realtime price stay in m_aSelection but get no row, so a row number is
        // no index into m_aSelection. If the second of three stars has no price, rows 0 and 1 hold
        // the first and the third.
        if (!pMerch->m_pRealtimePrice)
            continue;
        m_ListGrid.SetRowCount(iRow + 1);
        FillListRow(iRow, pMerch, pMerch->m_pRealtimePrice->m_fPricePrevClose);
        ++iRow;
    }
    if (iRow > 0)
        m_ListGrid.EnsureVisible(0, 0);
    m_ListGrid.AutoSizeRows();
    m_ListGrid.SetRedraw(TRUE);
    m_ListGrid.Refresh();
}

// Refreshes the price of one star if it is listed, and repaints that row alone. Without a cached
// price the row keeps its text.
void CIoViewStarry::UpdateListRow(CMerch* pMerch)
{
    if (!m_ListGrid.m_hWnd)
        return;
    const CRealtimePrice* pCached = CachedPrice(pMerch);
    for (int r = 0; r < m_ListGrid.GetRowCount(); ++r)
        if (m_ListGrid.GetItemData(r, 0) == LPARAM(pMerch)) {
            if (pCached) {
                FillListRow(r, pMerch, pCached->m_fPricePrevClose);
                m_ListGrid.RedrawRow(r);
            }
            return;
        }
}

// Returns the star's row, adding one if needed, or -1 when there is no grid, no star given or the
// star is not on the chart.
int CIoViewStarry::SelectMerchInList(CMerch* pMerch)
{
    if (!m_ListGrid.m_hWnd || !pMerch)
        return -1;
    int iRow = -1;
    for (int r = 0; r < m_ListGrid.GetRowCount() && iRow < 0; ++r)
        if (m_ListGrid.GetItemData(r, 0) == LPARAM(pMerch))
            iRow = r;
    if (iRow < 0) {
        // Only stars drawn on the chart may be appended, because the list's handlers ignore rows
        // whose star is missing from m_mapStars.
        if (!m_mapStars.count(pMerch))
            return -1;
        iRow = m_ListGrid.GetRowCount();
        m_ListGrid.SetRowCount(iRow + 1);
        // Name and identity are enough here: UpdateListRow below finds the row by its item data
        // and fills in the price if one is cached.
        m_ListGrid.SetItemText(iRow, 0, pMerch->m_MerchInfo.m_StrMerchCnName);
        m_ListGrid.SetItemData(iRow, 0, LPARAM(pMerch));
        m_aSelection.push_back(pMerch);
    }
    m_ListGrid.SetFocusCell(iRow, 0);
    m_ListGrid.SetSelectedRange(iRow, 0, iRow, 1);
    m_ListGrid.EnsureVisible(iRow, 0);
    UpdateListRow(pMerch);
    return iRow;
}

void CIoViewStarry::OnListSelChanged(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
    if (pGrid && pGrid->iRow >= 0 && pGrid->iRow < m_ListGrid.GetRowCount()) {
        auto* pMerch = reinterpret_cast<CMerch*>(m_ListGrid.GetItemData(pGrid->iRow, 0));
        // Dropping a selection does not empty the list, so a row can name a star that has since
        // left the chart; such rows are ignored.
        if (pMerch && m_mapStars.count(pMerch))
            SetPickedStar(pMerch, true);
    }
    if (pResult)
        *pResult = 0;
}

void CIoViewStarry::OnListDblClk(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
    if (pResult)
        *pResult = 0;
    if (!pGrid)
        return;
    // Header rows answer with 1 and open nothing. A negative row number takes this path as well,
    // which keeps it out of the lookup below.
    if (pGrid->iRow < m_ListGrid.GetFixedRowCount()) {
        if (pResult)
            *pResult = 1;
        return;
    }
    if (pGrid->iRow < m_ListGrid.GetRowCount()) {
        auto* pMerch = reinterpret_cast<CMerch*>(m_ListGrid.GetItemData(pGrid->iRow, 0));
        if (pMerch && m_mapStars.count(pMerch))
            OpenMerch(pMerch);
    }
}

// Null clears the pick without announcing a change.
void CIoViewStarry::SetPickedStar(CMerch* pMerch, bool bRedraw)
{
    m_pPicked = pMerch;
    if (bRedraw)
        DrawOverlay(m_ptLastMouse.x, m_ptLastMouse.y);
    if (pMerch)
        OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
}

void CIoViewStarry::OpenMerch(CMerch* pMerch)
{
    if (!pMerch)
        return;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->ChangeViewMerch(pMerch, this);
}

// ---- keys and the keyboard spirit ---------------------------------------------------------------------------

BOOL CIoViewStarry::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN) {
        const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        // These are the plus and minus keys of the numeric keypad; the ones in the main block have
        // other key codes.
        if (bCtrl && (pMsg->wParam == VK_ADD || pMsg->wParam == VK_SUBTRACT)) {
            ChangeStarSize(pMsg->wParam == VK_ADD);
            return TRUE;
        }
        // Escape undoes one thing at a time, first the zoom and then an open or finished
        // selection. With nothing to undo the key goes to the base class.
        if (pMsg->wParam == VK_ESCAPE) {
            if (m_bZoomed) {
                CancelZoom();
                return TRUE;
            }
            if (IsInPlot(m_ptDragStart)) {
                ResetSelection(m_ptLastMouse.x, m_ptLastMouse.y, true);
                return TRUE;
            }
        } else if (pMsg->wParam == VK_SPACE) {
            if (m_bZoomed) {
                CancelZoom();
                return TRUE;
            }
            // Unlike Escape, Space is still passed to the base class after it has dropped a
            // selection.
            if (IsInPlot(m_ptDragStart))
                ResetSelection(m_ptLastMouse.x, m_ptLastMouse.y, true);
        }
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// wParam carries a heap-allocated CHotKey that belongs to whoever receives the message. Each path
// must either delete it or post it on, never both.
LRESULT CIoViewStarry::OnMsgHotKey(WPARAM wParam, LPARAM lParam)
{
    auto* pKey = reinterpret_cast<CHotKey*>(wParam);
    if (!pKey)
        return 0;
    if (pKey->m_eHotKeyType != EHKTMerch) {
        CMainFrame* pMain = CMainFrame::GetGlobal();
        // Posting hands the key over to the main frame, so it must not be touched afterwards. With
        // no window to post to, it is deleted here.
        if (pMain && pMain->m_hWnd)
            pMain->PostMessage(kMsgHotKey, wParam, lParam);
        else
            delete pKey;
        return 0;
    }
    // Working on a copy lets the original be deleted at once, so the returns below need no
    // cleanup.
    const CHotKey Key = *pKey;
    delete pKey;
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager)
        m_pAbsCenterManager->GetMerchManager()->FindMerch(Key.m_StrParam, Key.m_iMarketId, pMerch);
    if (!pMerch)
        return 0;
    return HandleHotKeyMerch(pMerch);
}

int CIoViewStarry::HandleHotKeyMerch(CMerch* pMerch)
{
    // A merch that is not on this chart gives -1 and leaves the pick alone, but the view is still
    // activated and 1 returned.
    if (SelectMerchInList(pMerch) >= 0)
        SetPickedStar(pMerch, true);
    // The walk goes up through the parents and stops at the nearest CMPIChildFrame, if there is
    // one.
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, p)) {
            pFrame->SetActiveIoView(this);
            if (CMainFrame* pMain = CMainFrame::GetGlobal())
                pMain->SetHotKeyTarget(this, 6);
            break;
        }
    return 1;
}

void CIoViewStarry::OnIoViewActive()
{
    if (m_hWnd)
        SetFocus();
    m_bActive = TRUE;
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->SetHotKeyTarget(this, 6);
    if (m_hWnd)
        Invalidate(FALSE);
}

void CIoViewStarry::OnIoViewDeactive()
{
    m_bActive = FALSE;
    // Counterpart of SetHotKeyTarget in OnIoViewActive.
    ReleaseHotKey();
    if (m_hWnd)
        Invalidate(FALSE);
}

// ---- tab strips and menus -----------------------------------------------------------------------------------

void CIoViewStarry::OnTabSelChange(UINT nID, NMHDR* pNotify, LRESULT* pResult)
{
    (void)pNotify;
    if (pResult)
        *pResult = 1;
    // Changes of selection made while the view is not ready or is itself selecting a tab must not
    // be taken for the user's choice.
    if (nID != kIdAxisTabs || !m_bReady || m_bSelectingTab)
        return;
    const int i = m_AxisTabs.GetCurtab();
    if (i < 0 || i >= int(m_aPresets.size()))
        return;
    // The last preset is the user's own pair. With 5 presets, tabs 0 to 3 apply their fixed pairs
    // and tab 4 goes on to the menu below.
    if (i + 1 < int(m_aPresets.size())) {
        m_CurPair.m_StrName = m_aPresets[size_t(i)].m_StrName;
        SetAxisPair(m_aPresets[size_t(i)].m_iXType, m_aPresets[size_t(i)].m_iYType);
        return;
    }
    m_CurPair.m_StrName = m_CustomPair.m_StrName;
    // The stored pair is applied before the menu opens, so the chart already matches the tab. The
    // menu edits m_CustomPair in place, and the second call applies the result.
    SetAxisPair(m_CustomPair.m_iXType, m_CustomPair.m_iYType);
    const CPoint pt = m_AxisTabs.GetLeftTopPoint(i);
    ShowAxisMenu(pt.x, pt.y, m_CustomPair);
    SetAxisPair(m_CustomPair.m_iXType, m_CustomPair.m_iYType);
}

// Handles presses on both tab strips. The arguments don't say which strip was hit, so it is read
// from the window of the message being processed.
DWORD CIoViewStarry::OnLButtonDown2(CPoint point, long iTab)
{
    (void)point;
    if (!m_pAbsCenterManager)
        return 0;
    const MSG* pMsg = AfxGetCurrentMessage();
    if (pMsg && pMsg->message != WM_LBUTTONDOWN)
        return 1;
    const HWND hFrom = pMsg ? pMsg->hwnd : nullptr;
    if (hFrom == m_BlockTabs.m_hWnd) {
        CRect rc;
        if (!m_BlockTabs.GetTabRect(int(iTab), rc))
            return 1;
        m_BlockTabs.ClientToScreen(&rc);
        T_Block Block;
        // The menu works on a copy of the id, so cancelling it leaves m_iBlockId and the loaded
        // block unchanged.
        int iId = m_iBlockId;
        if (!ShowBlockMenu(Block, iId, int(iTab), rc.left, rc.top))
            return 1;
        m_iBlockId = iId;
        LoadBlock(Block, true);
        return 0;
    }
    if (hFrom == m_AxisTabs.m_hWnd) {
        const int iLast = int(m_aPresets.size()) - 1;
        // The menu opens here only when the custom tab is already current, as pressing it again
        // changes no selection. When the press switches to that tab, OnTabSelChange shows the
        // menu.
        if (iTab != iLast || m_AxisTabs.GetCurtab() != iLast)
            return 0;
        const CPoint pt = m_AxisTabs.GetLeftTopPoint(iLast);
        ShowAxisMenu(pt.x, pt.y, m_CustomPair);
        SetAxisPair(m_CustomPair.m_iXType, m_CustomPair.m_iYType);
        return 0;
    }
    return 1;
}

// Breaks a long menu into columns of 15. With 40 items the breaks fall on items 15 and 30, giving
// columns of 15, 15 and 10; up to 15 items stay in one column.
void CIoViewStarry::SplitMenuColumns(CMenu* pMenu)
{
    if (!pMenu)
        return;
    const int n = int(pMenu->GetMenuItemCount());
    for (int i = 15; i < n; i += 15) {
        MENUITEMINFO mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE;
        // The type is read first and the break added to it, because writing the flag alone would
        // wipe the item's other type bits.
        if (pMenu->GetMenuItemInfo(UINT(i), &mii, TRUE)) {
            mii.fType |= MFT_MENUBARBREAK;
            pMenu->SetMenuItemInfo(UINT(i), &mii, TRUE);
        }
    }
}

UINT CIoViewStarry::TrackStarryMenu(CMenu& Menu, int x, int y)
{
    // One negative coordinate is enough to place the menu at the mouse cursor instead.
    if (x < 0 || y < 0) {
        POINT pt{};
        ::GetCursorPos(&pt);
        x = pt.x;
        y = pt.y;
    }
    CWnd* pOwner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    // TPM_RETURNCMD returns the chosen id, or 0 when cancelled, and TPM_NONOTIFY keeps messages
    // from the owner. The small ids of these menus therefore can't be mistaken for commands.
    return UINT(Menu.TrackPopupMenu(TPM_BOTTOMALIGN | TPM_RETURNCMD | TPM_NONOTIFY, x, y, pOwner));
}

// Block and iBlockId are written only when an entry is chosen and the result is true.
bool CIoViewStarry::ShowBlockMenu(T_Block& Block, int& iBlockId, int iTab, int x, int y)
{
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    if (!pConfig || iTab < 0 || iTab >= int(m_aCollectionIds.size()))
        return false;
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    if (IsLine5Program()) {
        // The tab's block's children (none: no menu).
        const int iTabBlock = m_aCollectionIds[size_t(iTab)];
        if (!pConfig->FindBlock(iTabBlock))
            return false;
        pConfig->GetChildBlocks(iTabBlock, aBlocks);
    } else {
        // The ids in m_aCollectionIds name collections here, but blocks in the branch above.
        const CBlockCollection* pCol = pConfig->GetBlockCollectionById(m_aCollectionIds[size_t(iTab)]);
        if (!pCol)
            return false;
        pCol->GetValidBlocks(aBlocks);
    }
    if (aBlocks.IsEmpty())
        return false;
    CMenu Menu;
    Menu.CreatePopupMenu();
    // Ids start at 1 because 0 means that nothing was chosen; the entry is found again as id minus
    // 1.
    for (int i = 0; i < int(aBlocks.GetSize()); ++i)
        Menu.AppendMenu(MF_STRING | (aBlocks[i]->m_blockInfo.m_iBlockId == iBlockId ? MF_CHECKED : 0), UINT(i + 1),
                        aBlocks[i]->m_blockInfo.m_StrBlockName);
    SplitMenuColumns(&Menu);
    const UINT uCmd = TrackStarryMenu(Menu, x, y);
    if (uCmd < 1 || uCmd > UINT(aBlocks.GetSize()))
        return false;
    const CBlockLikeMarket* pBlock = aBlocks[int(uCmd) - 1];
    iBlockId = pBlock->m_blockInfo.m_iBlockId;
    FillBlock(*pBlock, Block);
    return true;
}

// Lets the user change one axis of Pair and returns 1 for X, 2 for Y or 0 for no choice. The other
// axis is never touched.
int CIoViewStarry::ShowAxisMenu(int x, int y, T_XYAxisType& Pair)
{
    std::vector<std::pair<int, CString>> aKinds;
    for (int iKind : kMenuAxisKinds) {
        const CString Str = CReportScheme::GetReportHeaderCnName(iKind);
        // Kinds without a name are left out, so menu ids count positions in aKinds and not in
        // kMenuAxisKinds.
        if (!Str.IsEmpty())
            aKinds.emplace_back(iKind, Str);
    }
    if (aKinds.empty())
        return 0;
    CMenu Menu, MenuX, MenuY;
    Menu.CreatePopupMenu();
    MenuX.CreatePopupMenu();
    MenuY.CreatePopupMenu();
    for (int i = 0; i < int(aKinds.size()); ++i) {
        MenuX.AppendMenu(MF_STRING | (aKinds[size_t(i)].first == Pair.m_iXType ? MF_CHECKED : 0), UINT(1 + i),
                         aKinds[size_t(i)].second);
        // Y ids start at 1001 to keep them apart from X, which works while there are at most 1000
        // kinds. Id 1003 means the third kind, aKinds[2], for the Y axis.
        MenuY.AppendMenu(MF_STRING | (aKinds[size_t(i)].first == Pair.m_iYType ? MF_CHECKED : 0), UINT(1001 + i),
                         aKinds[size_t(i)].second);
    }
    SplitMenuColumns(&MenuX);
    SplitMenuColumns(&MenuY);
    // Detach passes the submenu to Menu, which destroys it along with itself; otherwise both CMenu
    // objects would destroy the same handle. The columns have to be split before this, while MenuX
    // and MenuY still hold their handles.
    Menu.AppendMenu(MF_POPUP, UINT_PTR(MenuX.Detach()), L"设定X轴");
    Menu.AppendMenu(MF_POPUP, UINT_PTR(MenuY.Detach()), L"设定Y轴");
    const UINT uCmd = TrackStarryMenu(Menu, x, y);
    if (uCmd >= 1 && uCmd <= UINT(aKinds.size())) {
        Pair.m_iXType = aKinds[uCmd - 1].first;
        return 1;
    }
    if (uCmd >= 1001 && uCmd <= UINT(1000 + aKinds.size())) {
        Pair.m_iYType = aKinds[uCmd - 1001].first;
        return 2;
    }
    return 0;
}

void CIoViewStarry::RebuildBlockTabs()
{
    if (!m_BlockTabs.m_hWnd)
        return;
    // The former state is put back at the end instead of plain true, so a rebuild during set-up
    // does not declare the view ready too early.
    const bool bReady = m_bReady;
    m_bReady = false;
    m_BlockTabs.DeleteAll();
    if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
        for (int iId : m_aCollectionIds) {
            const CString StrName = CollectionTabName(IsLine5Program() ? pConfig->GetBlockName(iId) : pConfig->GetCollectionName(iId));
            m_BlockTabs.Addtab(StrName + L"▲", StrName + L"▲", StrName, StrName, L"");
        }
    SelectBlockTabFor(m_iBlockId);
    RecalcLayout();
    Invalidate(FALSE);
    m_bReady = bReady;
}

void CIoViewStarry::OnContextMenu(CWnd* pWnd, CPoint point)
{
    (void)pWnd;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // A menu called from the keyboard arrives with (-1, -1), which normally lies outside the
    // window, so it opens at the window's top left corner.
    if (!rcWindow.PtInRect(point))
        point = rcWindow.TopLeft();
    for (CGuiTabWnd* p : {&m_BlockTabs, &m_AxisTabs}) {
        CRect rc;
        p->GetWindowRect(&rc);
        // The tab strips get no context menu.
        if (rc.PtInRect(point))
            return;
    }
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    AppendCommonHeadMenu(&Menu, true, 0);
    struct Item {
        UINT id;
        const wchar_t* text;
    };
    // A null text marks a separator.
    const Item items[] = {{34003, L"内容切换\tTab"}, {33601, L"取消缩放\tSpace"}, {33602, L"闪烁自选"}, {0, nullptr},
                          {33603, L"导出板块"},      {0, nullptr},               {33604, L"普通坐标"}, {33605, L"对数坐标"},
                          {0, nullptr},              {33606, L"增大星星\tCtrl Num+"}, {33607, L"减小星星\tCtrl Num-"},
                          {34004, L"选择商品"},      {0, nullptr}};
    for (const Item& it : items) {
        if (!it.text) {
            Menu.AppendMenu(MF_SEPARATOR);
            continue;
        }
        UINT uFlags = MF_STRING;
        // Grey and checked states must agree with OnUpdateStarryCommand, which applies the same
        // conditions, such as a star radius from 2 to 5.
        switch (it.id) {
        case kCmdCancelZoom: uFlags |= m_bZoomed ? 0 : MF_GRAYED; break;
        case kCmdBlink: uFlags |= m_bBlinking ? MF_CHECKED : 0; break;
        case kCmdExport: uFlags |= m_mapStars.empty() ? MF_GRAYED : 0; break;
        case kCmdLinear: uFlags |= m_iCoordinate == 0 ? MF_CHECKED : 0; break;
        case kCmdLog: uFlags |= m_iCoordinate == 1 ? MF_CHECKED : 0; break;
        case kCmdBigger: uFlags |= m_iStarRadius >= 5 ? MF_GRAYED : 0; break;
        case kCmdSmaller: uFlags |= m_iStarRadius <= 2 ? MF_GRAYED : 0; break;
        default: break;
        }
        Menu.AppendMenu(uFlags, it.id, it.text);
    }
    AppendCommonTailMenu(&Menu, 0);
    CWnd* pOwner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    // Without TPM_RETURNCMD the choice reaches the owner as a normal command message, unlike in
    // TrackStarryMenu.
    Menu.TrackPopupMenu(TPM_VERTICAL, point.x, point.y, pOwner);
    Menu.DestroyMenu();
}

// ---- commands -----------------------------------------------------------------------------------------------

void CIoViewStarry::OnCommandRange(UINT nID) { OnStarryCommand(nID); }

void CIoViewStarry::OnStarryCommand(UINT nID)
{
    switch (nID) {
    case kCmdCancelZoom: CancelZoom(); break;
    case kCmdBlink: ToggleBlink(); break;
    case kCmdExport: ExportStars(); break;
    case kCmdLinear: SetCoordinate(0, true); break;
    case kCmdLog: SetCoordinate(1, true); break;
    case kCmdBigger: ChangeStarSize(true); break;
    case kCmdSmaller: ChangeStarSize(false); break;
    default: break;
    }
}

void CIoViewStarry::OnUpdateStarryCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    BOOL bEnable = TRUE;
    int iCheck = 0;
    switch (pCmdUI->m_nID) {
    case kCmdCancelZoom: bEnable = m_bZoomed; break;
    case kCmdBlink: iCheck = m_bBlinking ? 1 : 0; break;
    case kCmdExport: bEnable = !m_mapStars.empty(); break;
    case kCmdLinear: iCheck = m_iCoordinate == 0 ? 1 : 0; break;
    case kCmdLog: iCheck = m_iCoordinate == 1 ? 1 : 0; break;
    case kCmdBigger: bEnable = m_iStarRadius < 5; break;
    case kCmdSmaller: bEnable = m_iStarRadius > 2; break;
    default: break;
    }
    pCmdUI->Enable(bEnable);
    pCmdUI->SetCheck(iCheck);
}

// ---- blinking -----------------------------------------------------------------------------------------------

void CIoViewStarry::CollectUserBlockStars()
{
    // Collects the chart's members that are in at least one user block. The set merges the blocks
    // first, so a merch held by two blocks is not added twice, and the result follows the order of
    // m_aMembers.
    m_aUserBlockStars.clear();
    CBlockArray aBlocks;
    CUserBlockManager::Instance()->GetBlocks(aBlocks);
    std::set<CMerch*> setUser;
    for (int i = 0; i < int(aBlocks.GetSize()); ++i)
        for (int j = 0; j < int(aBlocks[i].m_aMerchs.GetSize()); ++j)
            setUser.insert(aBlocks[i].m_aMerchs[j]);
    for (CMerch* pMerch : m_aMembers)
        if (setUser.count(pMerch))
            m_aUserBlockStars.push_back(pMerch);
}

void CIoViewStarry::ToggleBlink()
{
    if (m_bBlinking) {
        if (m_hWnd)
            KillTimer(kTimerBlink);
        // The last drawing uses phase 0 instead of whichever phase the timer had reached, so that
        // the stars don't stay stuck in the middle of a blink.
        m_iBlinkPhase = 0;
        DrawBlinkStars();
        m_bBlinking = false;
        return;
    }
    m_bBlinking = true;
    m_iBlinkPhase = 1;
    // Nothing is drawn at the start; the first timer tick comes after 750 ms.
    if (m_hWnd)
        SetTimer(kTimerBlink, 750, nullptr);
}

void CIoViewStarry::DrawBlinkStars()
{
    if (!m_dcChart.GetSafeHdc())
        return;
    for (CMerch* pMerch : m_aUserBlockStars)
        DrawMarkedStar(pMerch, m_dcChart, m_iStarRadius, m_iBlinkPhase, RGB(255, 255, 0));
    // The marks go into the chart's own picture, so an overlay built from the earlier picture no
    // longer matches and is flagged before being redrawn.
    m_bOverlayStale = true;
    if (!m_aUserBlockStars.empty())
        DrawOverlay(m_ptLastMouse.x, m_ptLastMouse.y);
}

// ---- export -------------------------------------------------------------------------------------------------

bool CIoViewStarry::ChooseExportBlock(CString& StrName)
{
    // StrName keeps its value when the user cancels.
    T_Block Block;
    if (!SelectUserBlock(Block))
        return false;
    StrName = Block.m_StrName;
    return true;
}

bool CIoViewStarry::ConfirmClearBlock(const CString& StrName)
{
    CString StrText;
    StrText.Format(L"板块[%s]中的数据将被清空，是否继续？", StrName.GetString());
    // The second button, No, is the default, so pressing Enter by reflex does not empty the block.
    return TipsMessageBox(StrText, L"请选择", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void CIoViewStarry::TellNothingToExport() { TipsMessageBox(L"没有可导出的商品", L"导出板块", MB_ICONEXCLAMATION, true); }

// Exports all stars on the chart, not just the selected ones, and replaces the block's contents.
// Cancelling the choice or the question ends it before anything is changed.
void CIoViewStarry::ExportStars()
{
    if (m_mapStars.empty()) {
        TellNothingToExport();
        return;
    }
    CString StrName;
    if (!ChooseExportBlock(StrName))
        return;
    CUserBlockManager* pUser = CUserBlockManager::Instance();
    T_Block* pBlock = pUser->GetBlock(StrName);
    if (!pBlock)
        return;
    if (pBlock->m_aMerchs.GetSize() > 0) {
        if (!ConfirmClearBlock(StrName))
            return;
        // The question told the user the block's former contents go.
        CArray<CMerch*, CMerch*> aOld;
        // The list is copied because it belongs to the block being emptied, and must not shrink
        // while it also serves as the list of what to delete.
        aOld.Copy(pBlock->m_aMerchs);
        pUser->DelMerchFromUserBlock(aOld, StrName, FALSE, FALSE);
    }
    CArray<CMerch*, CMerch*> aMerchs;
    for (const auto& [pMerch, rc] : m_mapStars)
        aMerchs.Add(pMerch);
    pUser->AddMerchsToUserBlock(aMerchs, StrName, TRUE, TRUE);
    if (CMainFrame* pMain = CMainFrame::GetGlobal()) {
        // The block is looked up again after the changes, and the null case is handled, instead of
        // relying on the earlier pBlock.
        const T_Block* pNow = pUser->GetBlock(StrName);
        const T_BlockDesc Desc = T_BlockDesc::OfUserBlock(StrName, pNow ? &pNow->m_aMerchs : nullptr);
        pMain->ShowBlockInReport(Desc, true);
    }
}
