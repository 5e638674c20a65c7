// CGridCtrl: selection and focus, mouse, keyboard and scroll-bar input.
#include "grid/grid_internal.h"

#include "ctrlpack/XScrollBar.h"

#include <algorithm>
#include <climits>

using namespace ctrlpack::grid;

// ---- selection ----------------------------------------------------------------------------------------------

BOOL CGridCtrl::IsCellSelected(int nRow, int nCol) const
{
    if (m_SelectedCellMap.IsEmpty())
        return FALSE;
    CCellID id;
    return m_SelectedCellMap.Lookup(CellKey(nRow, nCol), id);
}

void CGridCtrl::SelectCell(int nRow, int nCol, BOOL bSelect)
{
    if (!IsValid(nRow, nCol))
        return;
    const DWORD key = CellKey(nRow, nCol);
    CGridCellBase* p = GetCell(nRow, nCol);
    if (bSelect) {
        CCellID id(nRow, nCol);
        m_SelectedCellMap.SetAt(key, id);
        if (p)
            p->SetState(p->GetState() | GVIS_SELECTED);
    } else {
        m_SelectedCellMap.RemoveKey(key);
        if (p)
            p->SetState(p->GetState() & ~GVIS_SELECTED);
    }
}

void CGridCtrl::ClearSelectionInternal(BOOL bInvalidate)
{
    std::vector<int> rows;
    ForEachSelected(m_SelectedCellMap, [&](const CCellID& id) {
        if (CGridCellBase* p = GetCell(id))
            p->SetState(p->GetState() & ~GVIS_SELECTED);
        rows.push_back(id.row);
    });
    m_SelectedCellMap.RemoveAll();
    if (bInvalidate) {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (int r : rows)
            InvalidateRowRect(r);
    }
}

CCellRange CGridCtrl::RangeForClick(CCellID cell) const
{
    if (m_bListMode)
        return CCellRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1);
    return CCellRange(cell.row, cell.col, cell.row, cell.col);
}

BOOL CGridCtrl::ChangeFocusAndSelection(CCellID cellFocus, const CCellRange& sel, BOOL bNotify, BOOL bKeepOld)
{
    if (bNotify && SendMessageToParent(cellFocus.row, cellFocus.col, GVN_SELCHANGING) != 0)
        return FALSE;  // the owner refused the change
    CCellID old = m_idCurrentCell;
    if (old.IsValid() && IsValid(old)) {
        if (CGridCellBase* p = GetCell(old))
            p->SetState(p->GetState() & ~GVIS_FOCUSED);
        InvalidateRowRect(old.row);
    }
    if (!bKeepOld)
        ClearSelectionInternal(TRUE);
    if (m_bEnableSelection && sel.IsValid() && IsValid(sel)) {
        for (int r = sel.GetMinRow(); r <= sel.GetMaxRow(); ++r) {
            for (int c = sel.GetMinCol(); c <= sel.GetMaxCol(); ++c)
                SelectCell(r, c, TRUE);
            InvalidateRowRect(r);
        }
    }
    m_idCurrentCell = cellFocus;
    if (IsValid(cellFocus)) {
        if (CGridCellBase* p = GetCell(cellFocus))
            p->SetState(p->GetState() | GVIS_FOCUSED);
        InvalidateRowRect(cellFocus.row);
    }
    if (bNotify)
        SendMessageToParent(cellFocus.row, cellFocus.col, GVN_SELCHANGED);
    return TRUE;
}

CCellID CGridCtrl::SetFocusCell(CCellID cell)
{
    CCellID old = m_idCurrentCell;
    if (cell == old)
        return old;
    if (old.IsValid() && IsValid(old)) {
        if (CGridCellBase* p = GetCell(old))
            p->SetState(p->GetState() & ~GVIS_FOCUSED);
        InvalidateRowRect(old.row);
    }
    m_idCurrentCell = IsValid(cell) ? cell : CCellID();
    if (m_idCurrentCell.IsValid()) {
        if (CGridCellBase* p = GetCell(m_idCurrentCell))
            p->SetState(p->GetState() | GVIS_FOCUSED);
        InvalidateRowRect(m_idCurrentCell.row);
    }
    return old;
}

void CGridCtrl::SetSelectedRange(const CCellRange& Range, BOOL bForceRepaint, BOOL bSelectCells)
{
    ClearSelectionInternal(TRUE);
    if (bSelectCells && m_bEnableSelection && IsValid(Range)) {
        for (int r = Range.GetMinRow(); r <= Range.GetMaxRow(); ++r) {
            for (int c = Range.GetMinCol(); c <= Range.GetMaxCol(); ++c)
                SelectCell(r, c, TRUE);
            InvalidateRowRect(r);
        }
    }
    if (bForceRepaint && m_hWnd)
        UpdateWindow();
}

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint,
                                 BOOL bSelectCells)
{
    SetSelectedRange(CCellRange(nMinRow, nMinCol, nMaxRow, nMaxCol), bForceRepaint, bSelectCells);
}

void CGridCtrl::SetSelectedSingleRow(int nRow)
{
    if (nRow < 0 || nRow >= m_nRows || m_nCols <= 0)
        return;
    int col = m_nFixedCols < m_nCols ? m_nFixedCols : 0;
    SetFocusCell(nRow, col);
    SetSelectedRange(nRow, col, nRow, m_nCols - 1);
    m_idSelectAnchor = CCellID(nRow, col);
}

CCellRange CGridCtrl::GetSelectedCellRange() const
{
    if (m_SelectedCellMap.IsEmpty())
        return CCellRange();
    CCellRange r(INT_MAX, INT_MAX, -1, -1);
    ForEachSelected(m_SelectedCellMap, [&r](const CCellID& id) {
        r.SetMinRow(min(r.GetMinRow(), id.row));
        r.SetMinCol(min(r.GetMinCol(), id.col));
        r.SetMaxRow(max(r.GetMaxRow(), id.row));
        r.SetMaxCol(max(r.GetMaxCol(), id.col));
    });
    return r;
}

POSITION CGridCtrl::GetFirstSelectedRowPosition()
{
    m_arSelRowsCache.clear();
    ForEachSelected(m_SelectedCellMap, [this](const CCellID& id) { m_arSelRowsCache.push_back(id.row); });
    std::sort(m_arSelRowsCache.begin(), m_arSelRowsCache.end());
    m_arSelRowsCache.erase(std::unique(m_arSelRowsCache.begin(), m_arSelRowsCache.end()), m_arSelRowsCache.end());
    return m_arSelRowsCache.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<intptr_t>(1));
}

int CGridCtrl::GetNextSelectedRow(POSITION& pos)
{
    intptr_t i = reinterpret_cast<intptr_t>(pos) - 1;
    if (i < 0 || i >= static_cast<intptr_t>(m_arSelRowsCache.size())) {
        pos = nullptr;
        return -1;
    }
    int row = m_arSelRowsCache[static_cast<size_t>(i)];
    pos = (i + 1 < static_cast<intptr_t>(m_arSelRowsCache.size())) ? reinterpret_cast<POSITION>(i + 2) : nullptr;
    return row;
}

void CGridCtrl::SelectAllCells()
{
    if (m_bSingleRowSelection)
        return;
    SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

void CGridCtrl::ResetSelectedRange()
{
    ClearSelectionInternal(TRUE);
}

void CGridCtrl::EnableSelection(BOOL bEnable)
{
    if (!bEnable)
        ResetSelectedRange();
    m_bEnableSelection = bEnable;
}

CCellID CGridCtrl::GetNextItem(CCellID& cell, int nFlags) const
{
    auto matches = [this, nFlags](int r, int c) {
        if ((nFlags & GVNI_SELECTED) && !IsCellSelected(r, c))
            return false;
        if ((nFlags & GVNI_FOCUSED) && !(m_idCurrentCell == CCellID(r, c)))
            return false;
        if ((nFlags & GVNI_FIXED) && !IsCellFixed(r, c))
            return false;
        if (nFlags & (GVNI_READONLY | GVNI_MODIFIED | GVNI_DROPHILITED)) {
            UINT s = GetItemState(r, c);
            if ((nFlags & GVNI_READONLY) && !(s & GVIS_READONLY))
                return false;
            if ((nFlags & GVNI_MODIFIED) && !(s & GVIS_MODIFIED))
                return false;
            if ((nFlags & GVNI_DROPHILITED) && !(s & GVIS_DROPHILITED))
                return false;
        }
        return true;
    };
    if ((nFlags & GVNI_ALL) == GVNI_ALL) {
        int r = cell.row, c = cell.col + 1;
        if (r < 0)
            r = 0, c = 0;
        for (; r < m_nRows; ++r, c = 0)
            for (; c < m_nCols; ++c)
                if (matches(r, c))
                    return CCellID(r, c);
        return CCellID();
    }
    if ((nFlags & GVNI_AREA) == GVNI_AREA) {
        for (int r = max(cell.row, 0); r < m_nRows; ++r)
            for (int c = (r == cell.row ? cell.col + 1 : max(cell.col, 0)); c < m_nCols; ++c)
                if (matches(r, c))
                    return CCellID(r, c);
        return CCellID();
    }
    if (nFlags & GVNI_ABOVE) {
        for (int r = cell.row - 1; r >= 0; --r)
            if (matches(r, cell.col))
                return CCellID(r, cell.col);
    } else if (nFlags & GVNI_BELOW) {
        for (int r = cell.row + 1; r < m_nRows; ++r)
            if (matches(r, cell.col))
                return CCellID(r, cell.col);
    } else if (nFlags & GVNI_TOLEFT) {
        for (int c = cell.col - 1; c >= 0; --c)
            if (matches(cell.row, c))
                return CCellID(cell.row, c);
    } else if (nFlags & GVNI_TORIGHT) {
        for (int c = cell.col + 1; c < m_nCols; ++c)
            if (matches(cell.row, c))
                return CCellID(cell.row, c);
    }
    return CCellID();
}

// ---- mouse -----------------------------------------------------------------------------------------------------

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_ptLeftDown = point;
    m_bLButtonDown = TRUE;
    if (::GetFocus() != m_hWnd)
        SetFocus();
    if (m_pUserCB && m_pUserCB->BeBlindSelect())
        return;
    if (m_MouseMode == MOUSE_DRAGGING)
        return;  // the owner drags a row; it owns the mouse

    CCellID cell = GetCellFromPt(point);
    m_idLeftDown = cell;

    // Column resizing on a header divider.
    if (m_bAllowColumnResize && cell.IsValid() && cell.row < m_nFixedRows) {
        int right = ColLeft(cell.col) + GetColumnWidth(cell.col);
        int col = -1;
        if (abs(point.x - right) <= 3)
            col = cell.col;
        else if (abs(point.x - ColLeft(cell.col)) <= 3 && cell.col > 0)
            col = cell.col - 1;
        if (col >= 0) {
            m_MouseMode = MOUSE_SIZING_COL;
            m_nResizeIndex = col;
            m_nResizeStart = GetColumnWidth(col);
            SetCapture();
            return;
        }
    }

    if (m_bFullDragAble && (!m_pUserCB || m_pUserCB->OnCanCtrlMove())) {
        CRect rc;
        GetWindowRect(&rc);
        if (CWnd* pParent = GetParent())
            pParent->ScreenToClient(&rc);
        m_ptMoveOrigin = rc.TopLeft();
        m_MouseMode = MOUSE_MOVING_CTRL;
        SetCapture();
        return;
    }

    if (!cell.IsValid()) {
        if (m_bBlankClickClear && !m_SelectedCellMap.IsEmpty()) {
            if (SendMessageToParent(-1, -1, GVN_SELCHANGING) == 0) {
                ClearSelectionInternal(TRUE);
                SetFocusCell(CCellID());
                SendMessageToParent(-1, -1, GVN_SELCHANGED);
            }
        }
        return;
    }
    if (IsCellFixed(cell.row, cell.col)) {
        m_MouseMode = MOUSE_NOTHING;
        SetCapture();
        return;
    }

    CCellRange range = RangeForClick(cell);
    const BOOL bMulti = !m_bSingleRowSelection;
    if (bMulti && (nFlags & MK_CONTROL) && m_bListMode) {
        // Toggle the clicked row, keep the others.
        BOOL bSel = IsCellSelected(cell.row, range.GetMinCol());
        if (SendMessageToParent(cell.row, cell.col, GVN_SELCHANGING) == 0) {
            for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c)
                SelectCell(cell.row, c, !bSel);
            SetFocusCell(cell);
            InvalidateRowRect(cell.row);
            SendMessageToParent(cell.row, cell.col, GVN_SELCHANGED);
        }
    } else if (bMulti && (nFlags & MK_SHIFT) && m_idSelectAnchor.IsValid()) {
        CCellRange r(min(m_idSelectAnchor.row, cell.row), m_bListMode ? m_nFixedCols : min(m_idSelectAnchor.col, cell.col),
                     max(m_idSelectAnchor.row, cell.row), m_bListMode ? m_nCols - 1 : max(m_idSelectAnchor.col, cell.col));
        ChangeFocusAndSelection(cell, r, TRUE);
    } else if (ChangeFocusAndSelection(cell, range, TRUE)) {
        m_idSelectAnchor = cell;
    }
    if (!::IsWindow(m_hWnd))
        return;
    m_MouseMode = MOUSE_SELECT_CELLS;
    SetCapture();
    // Fetched after the notifications: their handlers may have rebuilt the rows.
    if (CGridCellBase* pCell = GetCell(cell)) {
        CRect rc;
        GetCellRect(cell.row, cell.col, &rc);
        pCell->OnClickDown(CPoint(point.x - rc.left, point.y - rc.top));
    }
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    const BOOL bWasDown = m_bLButtonDown;
    m_bLButtonDown = FALSE;
    const int mode = m_MouseMode;
    if (mode != MOUSE_DRAGGING)
        m_MouseMode = MOUSE_NOTHING;
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    if (!bWasDown)
        return;

    if (mode == MOUSE_SIZING_COL) {
        SendMessageToParent(-1, m_nResizeIndex, GVN_COLUMNWIDTHCHANGED, point, GetColumnWidth(m_nResizeIndex));
        m_nResizeIndex = -1;
        return;
    }
    if (mode == MOUSE_MOVING_CTRL) {
        CRect rc;
        GetWindowRect(&rc);
        if (CWnd* pParent = GetParent())
            pParent->ScreenToClient(&rc);
        if (m_pUserCB && rc.TopLeft() != m_ptMoveOrigin)
            m_pUserCB->OnCtrlMove(rc.TopLeft());
        return;
    }
    if (m_pUserCB && m_pUserCB->BeBlindSelect())
        return;

    CCellID cell = GetCellFromPt(point);
    if (!cell.IsValid() || !(cell == m_idLeftDown))
        return;
    // Fixed cells take the click as well (a tick box in the header or a fixed column).
    if (cell.row < m_nFixedRows || cell.col < m_nFixedCols) {
        if (CGridCellBase* pFixed = GetCell(cell)) {
            CRect rc;
            GetCellRect(cell.row, cell.col, &rc);
            pFixed->OnClick(CPoint(point.x - rc.left, point.y - rc.top));
        }
    }
    if (cell.row < m_nFixedRows) {
        if (cell.row >= m_nIgnoreHeader) {
            m_bHeaderSortedThisClick = FALSE;
            OnFixedRowClick(cell, point);
            if (m_pUserCB && ::IsWindow(m_hWnd)) {
                m_bInHeaderClick = TRUE;
                m_pUserCB->OnFixedRowClickCB(cell);
                m_bInHeaderClick = FALSE;
            }
            m_bHeaderSortedThisClick = FALSE;
        }
    } else if (cell.col < m_nFixedCols) {
        OnFixedColumnClick(cell, point);
        if (m_pUserCB)
            m_pUserCB->OnFixedColumnClickCB(cell);
    } else if (CGridCellBase* pCell = GetCell(cell)) {
        CRect rc;
        GetCellRect(cell.row, cell.col, &rc);
        pCell->OnClick(CPoint(point.x - rc.left, point.y - rc.top));
    }
    if (m_bSkipNextClick) {
        m_bSkipNextClick = FALSE;
        return;
    }
    if (::IsWindow(m_hWnd))
        SendMessageToParent(cell.row, cell.col, NM_CLICK, point);
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A double click is a press too (Windows sends DOWN, UP, DBLCLK, UP).
    CCellID cell = GetCellFromPt(point);
    if (m_bAllowColumnResize && cell.IsValid() && cell.row < m_nFixedRows &&
        abs(point.x - (ColLeft(cell.col) + GetColumnWidth(cell.col))) <= 3) {
        AutoSizeColumn(cell.col);
        SendMessageToParent(-1, cell.col, GVN_COLUMNWIDTHCHANGED, point, GetColumnWidth(cell.col));
        return;
    }
    OnLButtonDown(nFlags, point);
    m_bSkipNextClick = TRUE;
    if (!::IsWindow(m_hWnd))
        return;
    if (cell.IsValid()) {
        if (CGridCellBase* pCell = GetCell(cell)) {
            CRect rc;
            GetCellRect(cell.row, cell.col, &rc);
            pCell->OnDblClick(CPoint(point.x - rc.left, point.y - rc.top));
        }
    }
    SendMessageToParent(cell.row, cell.col, NM_DBLCLK, point);
}

void CGridCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonDown(nFlags, point);
    if (::GetFocus() != m_hWnd)
        SetFocus();
    if (m_pUserCB && m_pUserCB->BeBlindSelect())
        return;
    CCellID cell = GetCellFromPt(point);
    if (!cell.IsValid() || IsCellFixed(cell.row, cell.col))
        return;
    // Right-clicking outside the selection selects the clicked cell / row first.
    if (!IsCellSelected(cell.row, m_bListMode ? max(cell.col, m_nFixedCols) : cell.col)) {
        if (ChangeFocusAndSelection(cell, RangeForClick(cell), TRUE))
            m_idSelectAnchor = cell;
    }
}

void CGridCtrl::OnRButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonUp(nFlags, point);
    CCellID cell = GetCellFromPt(point);
    if (CGridCellBase* pCell = cell.IsValid() ? GetCell(cell) : nullptr) {
        CRect rc;
        GetCellRect(cell.row, cell.col, &rc);
        pCell->OnRClick(CPoint(point.x - rc.left, point.y - rc.top));
    }
    SendMessageToParent(cell.row, cell.col, NM_RCLICK, point);
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_pUserCB)
        m_pUserCB->OnGridMouseMove(point);
    if (!::IsWindow(m_hWnd))
        return;
    switch (m_MouseMode) {
    case MOUSE_SIZING_COL:
        if (m_nResizeIndex >= 0) {
            int w = max(0, m_nResizeStart + point.x - m_ptLeftDown.x);
            SetColumnWidth(m_nResizeIndex, w);
        }
        return;
    case MOUSE_MOVING_CTRL: {
        CPoint delta = point - m_ptLeftDown;
        if (delta.x || delta.y) {
            CRect rc;
            GetWindowRect(&rc);
            if (CWnd* pParent = GetParent())
                pParent->ScreenToClient(&rc);
            rc.OffsetRect(delta);
            SetWindowPos(nullptr, rc.left, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    case MOUSE_SELECT_CELLS: {
        if (!(nFlags & MK_LBUTTON) || (m_pUserCB && m_pUserCB->BeBlindSelect()))
            return;
        CCellID cell = GetCellFromPt(point);
        if (!cell.IsValid() || IsCellFixed(cell.row, cell.col) || cell == m_idCurrentCell)
            return;
        if (m_bListMode && cell.row == m_idCurrentCell.row)
            return;
        if (m_bSingleRowSelection || !m_idSelectAnchor.IsValid()) {
            ChangeFocusAndSelection(cell, RangeForClick(cell), TRUE);
        } else {
            CCellRange r(min(m_idSelectAnchor.row, cell.row),
                         m_bListMode ? m_nFixedCols : min(m_idSelectAnchor.col, cell.col),
                         max(m_idSelectAnchor.row, cell.row),
                         m_bListMode ? m_nCols - 1 : max(m_idSelectAnchor.col, cell.col));
            ChangeFocusAndSelection(cell, r, TRUE);
        }
        return;
    }
    default:
        break;
    }
}

BOOL CGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        if (m_MouseMode == MOUSE_SIZING_COL ||
            (m_bAllowColumnResize && (HitTest(pt) & GVHT_COLSIZER) && pt.y < GetFixedRowHeight())) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        CCellID cell = GetCellFromPt(pt);
        if (CGridCellBase* p = cell.IsValid() ? GetCell(cell) : nullptr)
            if (p->OnSetCursor())
                return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CGridCtrl::OnCaptureChanged(CWnd* pWnd)
{
    if (pWnd != this && m_MouseMode != MOUSE_DRAGGING)
        m_MouseMode = MOUSE_NOTHING;
    CWnd::OnCaptureChanged(pWnd);
}

BOOL CGridCtrl::OnMouseWheel(UINT, short zDelta, CPoint)
{
    const int steps = zDelta / WHEEL_DELTA;
    if (steps == 0)
        return TRUE;
    if (m_nRows <= m_nFixedRows)
        return TRUE;
    const int maxV = MaxVScroll();
    if (steps < 0 && m_nVScroll >= maxV) {
        SendMessageToParent(-1, -1, GVN_ROWPASTEND);
        return TRUE;
    }
    if (steps > 0 && m_nVScroll <= 0) {
        SendMessageToParent(-1, -1, GVN_ROWPASTSTART);
        return TRUE;
    }
    ScrollTo(m_nHScroll, m_nVScroll - steps * 3, TRUE);
    return TRUE;
}

// ---- keyboard ----------------------------------------------------------------------------------------------------

UINT CGridCtrl::OnGetDlgCode()
{
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void CGridCtrl::MoveFocus(int dRow, int dCol, BOOL bPage, BOOL bHome, BOOL bEnd)
{
    if (m_nRows <= m_nFixedRows || m_nCols <= 0)
        return;
    CCellID cur = m_idCurrentCell;
    if (!IsValid(cur) || IsCellFixed(cur.row, cur.col)) {
        // No focus yet: start at the first visible data cell.
        cur = CCellID(TopRow(), m_nFixedCols < m_nCols ? LeftCol() : 0);
        if (!IsValid(cur))
            return;
        if (ChangeFocusAndSelection(cur, RangeForClick(cur), TRUE))
            m_idSelectAnchor = cur;
        EnsureVisible(cur.row, cur.col);
        return;
    }
    int row = cur.row, col = cur.col;
    if (bHome)
        row = m_nFixedRows;
    else if (bEnd)
        row = m_nRows - 1;
    else if (bPage) {
        CCellRange vis = GetVisibleNonFixedCellRange();
        int page = vis.IsValid() ? max(1, vis.GetRowSpan() - 1) : 1;
        row += dRow * page;
    } else {
        if (dRow > 0 && row == m_nRows - 1) {
            SendMessageToParent(row, col, GVN_ROWPASTEND);
            return;
        }
        if (dRow < 0 && row == m_nFixedRows) {
            SendMessageToParent(row, col, GVN_ROWPASTSTART);
            return;
        }
        row += dRow;
        col += dCol;
    }
    row = max(m_nFixedRows, min(row, m_nRows - 1));
    col = max(m_nFixedCols, min(col, m_nCols - 1));
    CCellID cell(row, col);
    if (cell == cur)
        return;
    if (ChangeFocusAndSelection(cell, RangeForClick(cell), TRUE))
        m_idSelectAnchor = cell;
    EnsureVisible(row, m_bListMode ? -1 : col);
}

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar) {
    case VK_DOWN:
        MoveFocus(1, 0, FALSE, FALSE, FALSE);
        break;
    case VK_UP:
        MoveFocus(-1, 0, FALSE, FALSE, FALSE);
        break;
    case VK_NEXT:
        MoveFocus(1, 0, TRUE, FALSE, FALSE);
        break;
    case VK_PRIOR:
        MoveFocus(-1, 0, TRUE, FALSE, FALSE);
        break;
    case VK_HOME:
        MoveFocus(0, 0, FALSE, TRUE, FALSE);
        break;
    case VK_END:
        MoveFocus(0, 0, FALSE, FALSE, TRUE);
        break;
    case VK_LEFT:
        if (m_bListMode)
            ScrollTo(m_nHScroll - 1, m_nVScroll, TRUE);
        else
            MoveFocus(0, -1, FALSE, FALSE, FALSE);
        break;
    case VK_RIGHT:
        if (m_bListMode)
            ScrollTo(m_nHScroll + 1, m_nVScroll, TRUE);
        else
            MoveFocus(0, 1, FALSE, FALSE, FALSE);
        break;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        break;
    }
}

void CGridCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (!m_bShowSelectWithoutFocus)
        Invalidate(FALSE);
}

void CGridCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    if (!m_bShowSelectWithoutFocus)
        Invalidate(FALSE);
}

// ---- scroll bars --------------------------------------------------------------------------------------------------

void CGridCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    ScrollByMessage(SB_VERT, nSBCode, nPos, pScrollBar);
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    ScrollByMessage(SB_HORZ, nSBCode, nPos, pScrollBar);
}

// The SB_LINEDOWN.. codes equal their SB_LINERIGHT.. twins, so one switch serves both bars.
void CGridCtrl::ScrollByMessage(int nBar, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const bool bVert = nBar == SB_VERT;
    CXScrollBar* pSkinBar = bVert ? m_pXSBVert : m_pXSBHorz;
    HWND hBar = pScrollBar ? pScrollBar->GetSafeHwnd() : nullptr;
    const BOOL bFromBar = pSkinBar && hBar && hBar == pSkinBar->GetSafeHwnd();
    if (hBar && !bFromBar)
        return;  // another window's bar
    int pos = bVert ? m_nVScroll : m_nHScroll;
    CCellRange vis = GetVisibleNonFixedCellRange();
    const int page = vis.IsValid() ? max(1, bVert ? vis.GetRowSpan() : vis.GetColSpan()) : 1;
    if (bFromBar) {
        pos = pSkinBar->GetScrollPos();  // the skinned bar moved itself already
    } else if (pSkinBar && nSBCode != SB_ENDSCROLL) {
        pos = static_cast<int>(nPos);  // a caller forwarding the skinned bar's position
    } else {
        switch (nSBCode) {
        case SB_LINEDOWN:
            pos += 1;
            break;
        case SB_LINEUP:
            pos -= 1;
            break;
        case SB_PAGEDOWN:
            pos += page;
            break;
        case SB_PAGEUP:
            pos -= page;
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            pos = bVert ? MaxVScroll() : MaxHScroll();
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO si = {};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            pos = (!pSkinBar && ::GetScrollInfo(m_hWnd, nBar, &si)) ? si.nTrackPos : static_cast<int>(nPos);
            break;
        }
        default:
            return;
        }
    }
    if (bVert)
        ScrollTo(m_nHScroll, pos, TRUE);
    else
        ScrollTo(pos, m_nVScroll, TRUE);
    if (bFromBar && !m_bInScrollForward) {
        // The owner hears its bar too (the grid scrolled first).
        if (HWND hTarget = GetNotifyTarget()) {
            m_bInScrollForward = TRUE;
            ::SendMessage(hTarget, bVert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(nSBCode, nPos),
                          reinterpret_cast<LPARAM>(hBar));
            m_bInScrollForward = FALSE;
        }
    }
}

LRESULT CGridCtrl::OnBarScrolled(WPARAM wParam, LPARAM)
{
    // A bar this grid listens to scrolled (whoever owns it): follow its position.
    HWND hBar = reinterpret_cast<HWND>(wParam);
    if (m_pXSBVert && hBar == m_pXSBVert->GetSafeHwnd())
        ScrollTo(m_nHScroll, m_pXSBVert->GetScrollPos(), TRUE);
    else if (m_pXSBHorz && hBar == m_pXSBHorz->GetSafeHwnd())
        ScrollTo(m_pXSBHorz->GetScrollPos(), m_nVScroll, TRUE);
    return 0;
}
