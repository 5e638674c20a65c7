// CGridCtrl: painting (straight into the paint DC, only the cells inside the rectangles of
// the update region), invalidation of cells and rows, display requests of virtual mode
// and the flash timer of changed values.
#include "grid/grid_internal.h"

#include <algorithm>
#include <vector>

using namespace ctrlpack::grid;

namespace {

// Invalidates the part of rc inside the client area; FALSE when none is.
BOOL InvalidateOnClient(CWnd& wnd, CRect rc)
{
    // rc arrives by value, so clipping it here leaves the caller's rectangle alone. A rectangle
    // that is scrolled off or empty invalidates nothing and yields FALSE, which the callers pass
    // on.
    CRect rcClient;
    wnd.GetClientRect(&rcClient);
    rc &= rcClient;
    if (rc.IsRectEmpty())
        return FALSE;
    wnd.InvalidateRect(&rc, FALSE);
    return TRUE;
}

} // namespace

// An explicit owner window takes precedence; without one the notifications go to the window's
// parent. The result can be null, so each sender below tests it before sending.
HWND CGridCtrl::GetNotifyTarget() const
{
    return m_hWndOwner ? m_hWndOwner : ::GetParent(m_hWnd);
}

// Sends the notification synchronously, which is why the struct can live on the stack. The return
// value is the receiver's answer to WM_NOTIFY; 0 also comes back when the grid has no window or no
// target, so callers can't tell the two apart.
LRESULT CGridCtrl::SendMessageToParent(int nRow, int nCol, int nMessage, CPoint pt, int iValue)
{
    if (!m_hWnd)
        return 0;
    HWND hTarget = GetNotifyTarget();
    if (!hTarget)
        return 0;
    NM_GRIDVIEW nm = {};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    nm.hdr.code = static_cast<UINT>(nMessage);
    nm.iRow = nRow;
    nm.iColumn = nCol;
    nm.ptAction.x = pt.x;
    nm.ptAction.y = pt.y;
    nm.iValue = iValue;
    return ::SendMessage(hTarget, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CGridCtrl::SendCacheHintToParent(const CCellRange& range)
{
    HWND hTarget = GetNotifyTarget();
    if (!hTarget)
        return;
    GV_CACHEHINT hint;
    hint.hdr.hwndFrom = m_hWnd;
    hint.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    hint.hdr.code = GVN_ODCACHEHINT;
    hint.range = range;
    ::SendMessage(hTarget, WM_NOTIFY, hint.hdr.idFrom, reinterpret_cast<LPARAM>(&hint));
}

// Fills item with defaults, then lets the owner overwrite them through GVN_GETDISPINFO. item must
// be the one inside m_pDispInfo, because that struct is what gets sent, and m_pDispInfo must
// already exist; DrawOneCell sees to both. Without a target the defaults stand and the cell is
// drawn empty.
void CGridCtrl::SendDisplayRequest(GV_ITEM& item, int nShowRow, int nCol)
{
    const BOOL bFixedRow = nShowRow < m_nFixedRows, bFixedCol = nCol < m_nFixedCols;
    CGridCellBase* pDef = GetDefaultCell(bFixedRow, bFixedCol);
    // The owner is asked by data row, while the fixed, selected and focused tests below use the
    // row as shown. Mixing the two up would mark the wrong cells whenever the mapping isn't one to
    // one.
    item.row = GetDataRowNO(nShowRow);
    item.col = nCol;
    item.mask = GVIF_ALL;
    DWORD state = 0;
    if (bFixedRow)
        state |= GVIS_FIXED | GVIS_FIXEDROW;
    if (bFixedCol)
        state |= GVIS_FIXED | GVIS_FIXEDCOL;
    if (IsCellSelected(nShowRow, nCol))
        state |= GVIS_SELECTED;
    if (m_idCurrentCell.row == nShowRow && m_idCurrentCell.col == nCol)
        state |= GVIS_FOCUSED;
    item.nState = state;
    // The same item serves every request, so each field is reset here; otherwise a colour, image
    // or text set for one cell would show up in the next one the owner leaves untouched.
    item.nFormat = pDef->GetFormat();
    item.iImage = -1;
    item.crBkClr = CLR_DEFAULT;
    item.crFgClr = CLR_DEFAULT;
    item.lParam = 0;
    const LOGFONT* plf = pDef->GetFont();
    item.lfFont = plf ? *plf : *GetGridLogFont();
    item.nMargin = pDef->GetMargin();
    item.strText.Empty();
    item.fCompare = FLT_MAX;
    item.strMarkText.Empty();
    item.strTipText.Empty();

    HWND hTarget = GetNotifyTarget();
    if (!hTarget)
        return;
    GV_DISPINFO* pInfo = m_pDispInfo.get();
    pInfo->hdr.hwndFrom = m_hWnd;
    pInfo->hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    pInfo->hdr.code = GVN_GETDISPINFO;
    // Counts requests actually sent; a request without a target has returned before this.
    ++m_nDispInfoSent;
    ::SendMessage(hTarget, WM_NOTIFY, pInfo->hdr.idFrom, reinterpret_cast<LPARAM>(pInfo));
}

// ---- painting --------------------------------------------------------------------------------------------

BOOL CGridCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;  // everything is painted in OnPaint
}

void CGridCtrl::EnsureMemDC(CDC* pRefDC, int cx, int cy)
{
    cx = max(cx, 1);
    cy = max(cy, 1);
    if (!m_pMemDC) {
        m_pMemDC = new CDC;
        m_pMemDC->CreateCompatibleDC(pRefDC);
    }
    // The bitmap only grows: shrinking the window keeps it (no allocation per paint).
    if (m_pMemBitmap && cx <= m_sizeMem.cx && cy <= m_sizeMem.cy)
        return;
    CSize size(max(cx, static_cast<int>(m_sizeMem.cx)), max(cy, static_cast<int>(m_sizeMem.cy)));
    CBitmap* pBitmap = new CBitmap;
    pBitmap->CreateCompatibleBitmap(pRefDC, size.cx, size.cy);
    HGDIOBJ hOld = m_pMemDC->SelectObject(pBitmap->GetSafeHandle());
    if (!m_hOldMemBitmap)
        m_hOldMemBitmap = hOld;
    delete m_pMemBitmap;
    m_pMemBitmap = pBitmap;
    m_sizeMem = size;
}

void CGridCtrl::OnPaint()
{
    // Cells changed here and there (a list's pushes) make an update region of many small
    // rectangles: each is drawn and copied alone rather than the box around them all.
    std::vector<CRect> aRects;
    {
        // Upper limit for drawing rectangle by rectangle. A region with more of them leaves aRects
        // empty and is painted as one bounding box, since each rectangle costs a full pass through
        // DrawCellsIn.
        constexpr DWORD kMaxRects = 256;
        CRgn rgn;
        // The update region has to be read before the CPaintDC below is constructed: BeginPaint
        // validates the window and the region would then be empty. A region of one rectangle isn't
        // COMPLEXREGION, so it takes the plain rcPaint path.
        if (rgn.CreateRectRgn(0, 0, 0, 0) && GetUpdateRgn(&rgn, FALSE) == COMPLEXREGION) {
            // The first call only returns the size needed; the second one fills the buffer. A
            // failure in either leaves aRects empty, which falls back to the bounding box.
            const int nBytes = rgn.GetRegionData(nullptr, 0);
            std::vector<char> buf(nBytes > 0 ? size_t(nBytes) : 0);
            auto* pData = reinterpret_cast<RGNDATA*>(buf.data());
            if (nBytes > int(sizeof(RGNDATAHEADER)) && rgn.GetRegionData(pData, nBytes) && pData->rdh.nCount <= kMaxRects) {
                const RECT* pRects = reinterpret_cast<const RECT*>(pData->Buffer);
                aRects.assign(pRects, pRects + pData->rdh.nCount);
            }
        }
    }
    // Constructed even when drawing is switched off, because this is what validates the window.
    // Returning without it would make Windows send WM_PAINT again and again. What is skipped
    // meanwhile is made up for by the full Invalidate in SetRedraw.
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcClip(dc.m_ps.rcPaint);
    rcClip &= rcClient;
    if (rcClip.IsRectEmpty() || !m_bAllowDraw)
        return;
    if (aRects.empty())
        aRects.push_back(rcClip);
    // Focus and time are sampled once, before the first cell, so that all rectangles of one paint
    // work with the same values. RedrawCell sets the same pair when it draws into a caller's DC.
    m_bPaintShowSel = m_bShowSelectWithoutFocus || ::GetFocus() == m_hWnd;
    m_dwPaintTick = ::GetTickCount();
    // A window's paint DC draws into its back buffer, shown once the paint is over: the
    // cells go straight there (a memory DC would only add a copy of every pixel).
    for (CRect rc : aRects) {
        rc &= rcClip;
        if (rc.IsRectEmpty())
            continue;
        // The saved state undoes the clip after each rectangle. IntersectClipRect can only narrow,
        // so without the restore the second of two separate rectangles would be clipped to
        // nothing.
        const int nSaved = dc.SaveDC();
        dc.IntersectClipRect(&rc);
        OnDraw(&dc);
        dc.RestoreDC(nSaved);
    }
}

// The area to draw is taken from the DC's clip box, which is how OnPaint hands over its current
// rectangle. A DC with an empty clip box gets the whole client area as its range.
void CGridCtrl::OnDraw(CDC* pDC)
{
    CRect rcClip;
    if (pDC->GetClipBox(&rcClip) == NULLREGION || rcClip.IsRectEmpty())
        GetClientRect(&rcClip);
    DrawCellsIn(pDC, rcClip);
}

// Draws one cell into rect, which the caller has already shortened by the grid lines. In virtual
// mode a single shared cell object is loaded with the owner's answer and drawn at once; its
// contents last only until the next call, so nothing should hold on to it as the cell of a given
// position.
void CGridCtrl::DrawOneCell(CDC* pDC, int nRow, int nCol, const CRect& rect)
{
    CGridCellBase* pCell = nullptr;
    if (m_bVirtualMode) {
        if (!m_pDispInfo)
            m_pDispInfo.reset(new GV_DISPINFO);
        GV_ITEM& item = m_pDispInfo->item;
        SendDisplayRequest(item, nRow, nCol);
        pCell = GetDefaultVirtualCell();
        pCell->SetState(item.nState);
        pCell->SetText(item.strText);
        // A format of 0 counts as not set and is replaced by that of the matching default cell,
        // fixed or normal.
        pCell->SetFormat(item.nFormat ? item.nFormat : GetDefaultCell(nRow < m_nFixedRows, nCol < m_nFixedCols)->GetFormat());
        pCell->SetTextClr(item.crFgClr);
        pCell->SetBackClr(item.crBkClr);
        // Three cases: a face name means a complete font; no face name but a weight means the
        // grid's font in that weight, as for a bold cell; neither means no font of its own.
        // SendDisplayRequest fills lfFont in beforehand, so the last two apply only if the face
        // name is empty after the owner has answered.
        if (item.lfFont.lfFaceName[0]) {
            pCell->SetFont(&item.lfFont);
        } else if (item.lfFont.lfWeight) {
            LOGFONT lf = *GetGridLogFont();
            lf.lfWeight = item.lfFont.lfWeight;
            pCell->SetFont(&lf);
        } else {
            pCell->SetFont(nullptr);
        }
        pCell->SetMargin(item.nMargin);
        pCell->SetData(item.lParam);
        pCell->SetImage(item.iImage);
        pCell->SetCompareFloat(item.fCompare);
        pCell->SetMarkText(item.strMarkText);
        pCell->SetTipText(item.strTipText);
    } else {
        pCell = m_RowData[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)];
    }
    ++m_nDrawnCells;
    pCell->Draw(pDC, nRow, nCol, rect, TRUE);
    // The arrow belongs to the last fixed row, the one directly above the data. It is drawn after
    // the cell, whose background would otherwise cover it, and in virtual mode while the shared
    // cell still holds this header's text and format.
    if (nCol == m_nSortColumn && nRow == m_nFixedRows - 1 && m_nFixedRows > 0)
        DrawSortArrow(pDC, rect, pCell->GetTextClr() != CLR_DEFAULT ? pCell->GetTextClr() : GetDefaultTextColor(TRUE));
}

void CGridCtrl::DrawSortArrow(CDC* pDC, const CRect& rcCell, COLORREF clr)
{
    // Beside the header text: left of a right-aligned text, right of the others.
    CGridCellBase* pHeader = m_bVirtualMode ? GetDefaultVirtualCell() : GetCell(m_nFixedRows - 1, m_nSortColumn);
    DWORD fmt = pHeader ? pHeader->GetFormat() : kFixedFormat;
    int textW = 0, margin = m_nDefCellMargin;
    if (pHeader) {
        COLORREF own = pHeader->GetTextClr();
        if (own != CLR_DEFAULT)
            clr = own;
        // The widest line of the header (the cell's font is selected): a header of several
        // lines is as wide as its widest one, not as all of them side by side.
        for (LPCTSTR line = pHeader->GetText(); line && *line;) {
            // Splits at line feeds: for "Bid\nVolume" the two parts are measured separately and
            // the wider one counts. An empty line adds nothing, and the last line ends the loop by
            // setting line to null.
            LPCTSTR end = _tcschr(line, _T('\n'));
            const int n = end ? static_cast<int>(end - line) : static_cast<int>(_tcslen(line));
            if (n > 0)
                textW = max(textW, static_cast<int>(pDC->GetTextExtent(line, n).cx));
            line = end ? end + 1 : nullptr;
        }
        margin = static_cast<int>(pHeader->GetMargin());
    }
    // size is the width of the arrow's base, gap the space to the text. Centred example: a cell
    // from 0 to 100 with text 40 wide has the text at 30 to 70, so cx = 70 + 3 + 3 = 76 and the
    // arrow covers pixels 73 to 79, three pixels clear of the text.
    const int size = 7, gap = 3;
    int cx;
    if (fmt & DT_RIGHT)
        cx = rcCell.right - margin - textW - gap - size / 2 - 1;
    else if (fmt & DT_CENTER)
        cx = rcCell.left + (rcCell.Width() + textW) / 2 + gap + size / 2;
    else
        cx = rcCell.left + margin + textW + gap + size / 2;
    // Keeps the arrow inside the cell when the text fills it, even if it then overlaps the text.
    // In a cell narrower than the arrow the left limit wins, as max is applied last.
    cx = max(static_cast<int>(rcCell.left) + size / 2, min(cx, static_cast<int>(rcCell.right) - size / 2 - 1));
    int cy = rcCell.top + rcCell.Height() / 2;
    int rows = size / 2 + 1;
    int top = cy - rows / 2;
    for (int i = 0; i < rows; ++i) {
        // With size 7 there are four lines, 1, 3, 5 and 7 pixels wide from top to bottom when
        // ascending, so the tip points up; descending runs through the same widths in reverse.
        int w = m_bAscending ? 1 + 2 * i : 1 + 2 * (rows - 1 - i);
        pDC->FillSolidRect(cx - w / 2, top + i, w, 1, clr);
    }
}

// Paints in layers, and the order matters: background outside the cells, cells, grid lines, header
// rule, then merged ranges, which have to cover the lines running through them. Positions are
// client coordinates, and everything is limited to the part of the clip inside the client area.
void CGridCtrl::DrawCellsIn(CDC* pDC, const CRect& rcClipIn)
{
    // Comes first because the tops, lefts and sizes read below have to be current.
    UpdateLayout();
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcClip = rcClipIn;
    rcClip &= rcClient;
    if (rcClip.IsRectEmpty())
        return;

    const BOOL bHLines = m_bShowGridLine && (m_nGridLines & GVL_HORZ);
    const BOOL bVLines = m_bShowGridLine && (m_nGridLines & GVL_VERT);
    const COLORREF clrLine = GetEffectiveGridLineColor();
    const int fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();

    // Rows and columns on screen, with their positions.
    struct Span {
        // index is the row or column in the grid, pos its start in client pixels after scrolling.
        int index, pos, size;
    };
    // The fixed items at their places, then the scrolled ones from `first` while they start before `limit`.
    auto collect = [this](std::vector<Span>& out, int nFixed, const std::vector<long>& starts,
                          const std::vector<int>& sizes, int first, int n, int pos, int limit) {
        out.reserve(64);
        for (int i = 0; i < nFixed; ++i)
            out.push_back({i, static_cast<int>(starts[static_cast<size_t>(i)]), sizes[static_cast<size_t>(i)]});
        for (int i = first; i < n && pos < limit; ++i) {
            const int size = sizes[static_cast<size_t>(i)];
            // A partly visible last item is left out if the option is on, but never the first
            // scrolled one: a row taller than the window would otherwise leave the grid blank.
            if (m_bAutoHideFragmentary && pos + size > limit && i > first)
                break;
            out.push_back({i, pos, size});
            pos += size;
        }
    };
    std::vector<Span> rows, cols;
    collect(rows, m_nFixedRows, m_arRowTops, m_arRowHeights, TopRow(), m_nRows, fixedH, rcClient.bottom);
    collect(cols, m_nFixedCols, m_arColLefts, m_arColWidths, LeftCol(), m_nCols, fixedW, rcClient.right);
    // End of the last listed column, not of the whole grid. Past xEnd and yEnd there is only
    // background, and the grid lines stop there too.
    const int xEnd = cols.empty() ? 0 : cols.back().pos + cols.back().size;
    const int yEnd = rows.empty() ? 0 : rows.back().pos + rows.back().size;

    // Background outside the cells.
    const COLORREF clrBk = GetEffectiveBkColor();
    if (xEnd < rcClip.right) {
        CRect rc(max(xEnd, static_cast<int>(rcClip.left)), rcClip.top, rcClip.right, rcClip.bottom);
        pDC->FillSolidRect(&rc, clrBk);
        // Continues the header's colour to the right of the last column. It is painted over the
        // background just filled, so it has to come second.
        if (m_bFixRowExtentBk && fixedH > rcClip.top)
            pDC->FillSolidRect(rc.left, rcClip.top, rc.Width(), min(fixedH, static_cast<int>(rcClip.bottom)) - rcClip.top,
                               GetDefaultCell(TRUE, FALSE)->GetBackClr() != CLR_DEFAULT
                                   ? GetDefaultCell(TRUE, FALSE)->GetBackClr()
                                   : GetDefaultBkColor(TRUE, FALSE));
    }
    // Reaches only to xEnd, since the strip to the right was already filled over the full height
    // of the clip.
    if (yEnd < rcClip.bottom)
        pDC->FillSolidRect(rcClip.left, max(yEnd, static_cast<int>(rcClip.top)), min(xEnd, static_cast<int>(rcClip.right)) - rcClip.left,
                           rcClip.bottom - max(yEnd, static_cast<int>(rcClip.top)), clrBk);

    // Rows / columns inside the clip box (binary search on the sorted positions).
    auto firstIn = [](const std::vector<Span>& v, int lo) {
        // Finds the first item ending after lo. With rows 20 high at 0, 20 and 40 and lo = 20, the
        // row at 0 ends exactly at 20 and is skipped, so the row at 20 is first. This relies on
        // the spans being in ascending order, fixed ones first.
        return std::partition_point(v.begin(), v.end(), [lo](const Span& s) { return s.pos + s.size <= lo; });
    };
    auto rBegin = firstIn(rows, rcClip.top);
    auto cBegin = firstIn(cols, rcClip.left);

    // Tells the owner which rows are coming before the single cell requests start, so it can fetch
    // them in one go. Fixed rows are left out, and the columns run from LeftCol() to the last one
    // on screen even if the clip is narrower. As OnPaint draws each rectangle alone, one paint can
    // send several hints.
    if (m_bVirtualMode) {
        CCellRange vis;
        for (auto it = rBegin; it != rows.end() && it->pos < rcClip.bottom; ++it)
            if (it->index >= m_nFixedRows) {
                if (!vis.IsValid())
                    vis.Set(it->index, LeftCol(), it->index, cols.empty() ? LeftCol() : cols.back().index);
                vis.SetMaxRow(it->index);
            }
        if (vis.IsValid())
            SendCacheHintToParent(vis);
    }

    const bool bHasMerges = !m_arMerges.empty();
    for (auto r = rBegin; r != rows.end() && r->pos < rcClip.bottom; ++r) {
        for (auto c = cBegin; c != cols.end() && c->pos < rcClip.right; ++c) {
            // Cells of a merged range, its corner included, are left to the merge pass at the end.
            // The bHasMerges test saves the lookup per cell in grids without merges.
            if (bHasMerges && GetMergeCellRange(CCellID(r->index, c->index)).IsValid())
                continue;
            // The last pixel column and row of a cell belong to its grid lines. A column at 50 of
            // width 80 is drawn from 50 up to but not including 129, and its line goes to x = 129.
            CRect rc(c->pos, r->pos, c->pos + c->size - (bVLines ? 1 : 0), r->pos + r->size - (bHLines ? 1 : 0));
            DrawOneCell(pDC, r->index, c->index, rc);
        }
    }

    // Grid lines over the drawn area.
    if (bHLines)
        for (auto r = rBegin; r != rows.end() && r->pos < rcClip.bottom; ++r)
            pDC->FillSolidRect(rcClip.left, r->pos + r->size - 1, min(xEnd, static_cast<int>(rcClip.right)) - rcClip.left, 1, clrLine);
    if (bVLines)
        for (auto c = cBegin; c != cols.end() && c->pos < rcClip.right; ++c)
            pDC->FillSolidRect(c->pos + c->size - 1, rcClip.top, 1, min(yEnd, static_cast<int>(rcClip.bottom)) - rcClip.top, clrLine);
    // The header's bottom rule, also without grid lines.
    if (m_nFixedRows > 0 && !bHLines && fixedH - 1 >= rcClip.top && fixedH - 1 < rcClip.bottom && m_nRows > m_nFixedRows)
        pDC->FillSolidRect(rcClip.left, fixedH - 1, min(xEnd, static_cast<int>(rcClip.right)) - rcClip.left, 1, clrLine);

    // Merged ranges over everything they cover.
    if (bHasMerges) {
        for (const CCellRange& m : m_arMerges) {
            CRect rc;
            if (!GetCellRangeRect(m, &rc))
                continue;
            // Scrolled-off parts stay under the fixed rows / columns.
            CRect rcArea(m.GetMinCol() < m_nFixedCols ? 0 : fixedW, m.GetMinRow() < m_nFixedRows ? 0 : fixedH, xEnd, yEnd);
            // Cuts the range to the scrolling area, unless it starts in a fixed row or column, and
            // to the clip.
            CRect rcVisible = rc & rcArea & rcClip;
            if (rcVisible.IsRectEmpty())
                continue;
            // Only ranges whose corner cell is scrolled into place are drawn from it.
            int save = pDC->SaveDC();
            pDC->IntersectClipRect(&rcVisible);
            rc.right -= bVLines ? 1 : 0;
            rc.bottom -= bHLines ? 1 : 0;
            // Draws with the whole rectangle of the range, not the visible part, so that the text
            // keeps its place while the range is scrolled partly out of view; the clip set above
            // does the cutting.
            DrawOneCell(pDC, m.GetMinRow(), m.GetMinCol(), rc);
            pDC->RestoreDC(save);
        }
    }
}

// ---- invalidation -----------------------------------------------------------------------------------------

BOOL CGridCtrl::InvalidateCellRect(int nRow, int nCol)
{
    if (!m_hWnd || !m_bAllowDraw || !IsValid(nRow, nCol))
        return FALSE;
    CRect rc;
    if (!GetCellRect(nRow, nCol, &rc))
        return FALSE;
    return InvalidateOnClient(*this, rc);
}

BOOL CGridCtrl::InvalidateCellRect(const CCellRange& cellRange)
{
    if (!m_hWnd || !m_bAllowDraw)
        return FALSE;
    // Limits the range to cells that exist; what lies wholly outside the grid gives FALSE.
    CCellRange r = cellRange.Intersect(GetCellRange());
    if (!r.IsValid())
        return FALSE;
    // Clamp to what is on screen.
    CCellRange vis = GetVisibleNonFixedCellRange();
    int minRow = r.GetMinRow(), maxRow = r.GetMaxRow(), minCol = r.GetMinCol(), maxCol = r.GetMaxCol();
    // With rows 40 to 60 on screen, a range of rows 5 to 500 shrinks to 40 to 60, while 5 to 10
    // becomes 40 to 10 and is rejected below as off screen. A range starting in the fixed part
    // isn't clamped in that direction; InvalidateOnClient trims it instead.
    if (minRow >= m_nFixedRows && vis.IsValid()) {
        minRow = max(minRow, vis.GetMinRow());
        maxRow = min(maxRow, vis.GetMaxRow());
    }
    if (minCol >= m_nFixedCols && vis.IsValid()) {
        minCol = max(minCol, vis.GetMinCol());
        maxCol = min(maxCol, vis.GetMaxCol());
    }
    if (minRow > maxRow || minCol > maxCol)
        return FALSE;
    CRect rc;
    if (!GetCellRangeRect(CCellRange(minRow, minCol, maxRow, maxCol), &rc))
        return FALSE;
    return InvalidateOnClient(*this, rc);
}

void CGridCtrl::InvalidateRowRect(int nRow)
{
    if (!m_hWnd || nRow < 0 || nRow >= m_nRows)
        return;
    // Rows scrolled off above have no place on screen and would otherwise risk being taken for the
    // area under the header. Rows below the window need no test, as the client rectangle cuts them
    // away.
    if (nRow >= m_nFixedRows && nRow < TopRow())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    int top = RowTop(nRow);
    CRect rc(0, top, rcClient.right, top + GetRowHeight(nRow));
    rc &= rcClient;
    if (!rc.IsRectEmpty())
        InvalidateRect(&rc, FALSE);
}

// Only invalidates, so several changed rows can be collected into one paint. TRUE means the
// request was accepted, not that the row is on screen.
BOOL CGridCtrl::DeferRedrawRow(int nRow)
{
    if (!m_hWnd || !m_bAllowDraw || nRow < 0 || nRow >= m_nRows)
        return FALSE;
    InvalidateRowRect(nRow);
    return TRUE;
}

BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC* pDC)
{
    if (!m_hWnd || !m_bAllowDraw || !IsValid(nRow, nCol))
        return FALSE;
    // Without a DC the cell goes through the normal paint cycle, and UpdateWindow forces it
    // through before returning. With a DC it is drawn right here and no update region is involved.
    if (!pDC) {
        if (!InvalidateCellRect(nRow, nCol))
            return FALSE;
        UpdateWindow();
        return TRUE;
    }
    CRect rc;
    if (!GetCellRect(nRow, nCol, &rc))
        return FALSE;
    m_bPaintShowSel = m_bShowSelectWithoutFocus || ::GetFocus() == m_hWnd;
    m_dwPaintTick = ::GetTickCount();
    const BOOL bHLines = m_bShowGridLine && (m_nGridLines & GVL_HORZ);
    const BOOL bVLines = m_bShowGridLine && (m_nGridLines & GVL_VERT);
    rc.right -= bVLines ? 1 : 0;
    rc.bottom -= bHLines ? 1 : 0;
    // Any cell of a merged range stands for the range's own cell, whose content is the one to
    // draw.
    CCellID id = GetMergeCellID(CCellID(nRow, nCol));
    DrawOneCell(pDC, id.row, id.col, rc);
    return TRUE;
}

BOOL CGridCtrl::RedrawRow(int row)
{
    if (!DeferRedrawRow(row))
        return FALSE;
    UpdateWindow();
    return TRUE;
}

// Unlike RedrawRow, this returns FALSE for a column that is off screen, and it paints before
// returning.
BOOL CGridCtrl::RedrawColumn(int col)
{
    if (!m_hWnd || !m_bAllowDraw || col < 0 || col >= m_nCols)
        return FALSE;
    if (col >= m_nFixedCols && col < LeftCol())
        return FALSE;
    CRect rcClient;
    GetClientRect(&rcClient);
    int left = ColLeft(col);
    CRect rc(left, 0, left + GetColumnWidth(col), rcClient.bottom);
    rc &= rcClient;
    if (rc.IsRectEmpty())
        return FALSE;
    InvalidateRect(&rc, FALSE);
    UpdateWindow();
    return TRUE;
}

void CGridCtrl::Refresh()
{
    if (!m_hWnd || !m_bAllowDraw)
        return;
    ResetScrollBars();
    Invalidate(FALSE);
    UpdateWindow();
}

void CGridCtrl::SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars)
{
    // Only the change from off to on repaints. The flag is set before anything else because
    // painting and most invalidations here do nothing while it is FALSE. Changes made in the
    // meantime weren't recorded, hence the whole client area is invalidated.
    if (bAllowDraw && !m_bAllowDraw) {
        m_bAllowDraw = TRUE;
        if (bResetScrollBars)
            ResetScrollBars();
        if (m_hWnd)
            Invalidate(FALSE);
    }
    m_bAllowDraw = bAllowDraw;
}

void CGridCtrl::ShowGridLine(BOOL bShow)
{
    if (m_bShowGridLine == bShow)
        return;
    m_bShowGridLine = bShow;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CGridCtrl::SetGridLines(int nWhichLines)
{
    // Bits other than the horizontal and vertical ones are dropped.
    m_nGridLines = nWhichLines & GVL_BOTH;
    if (m_hWnd)
        Invalidate(FALSE);
}

// ---- flashes -------------------------------------------------------------------------------------------------

void CGridCtrl::StartBlinkTimer()
{
    // One timer serves all flashing cells; the flag keeps further flashes from restarting its
    // interval, which could put off the tick indefinitely when values change quickly.
    if (m_bBlinkTimer || !m_hWnd)
        return;
    SetTimer(kBlinkTimer, kBlinkTick, nullptr);
    m_bBlinkTimer = TRUE;
}

void CGridCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kBlinkTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // Redraw the visible cells whose flash is over; stop when none flashes any more.
    BOOL bActive = FALSE;
    if (!m_bVirtualMode) {
        const DWORD now = ::GetTickCount();
        CCellRange vis = GetVisibleNonFixedCellRange();
        // Ends the flashes that have run out in a block of cells, bounds inclusive, and notes in
        // bActive whether some are still running. It reads m_RowData directly, so it is used
        // outside virtual mode only.
        auto check = [&](int r0, int r1, int c0, int c1) {
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    CGridCellBase* p = m_RowData[static_cast<size_t>(r)][static_cast<size_t>(c)];
                    if (!p->GetBlinkDirection())
                        continue;
                    // The unsigned difference stays right when the tick count wraps: from
                    // 0xFFFFFFF0 to 0x10 it gives 32 ms. Since cells are checked once per
                    // kBlinkTick, a flash can last about one tick longer than m_nBlinkMs.
                    if (now - p->GetBlinkStart() >= static_cast<DWORD>(m_nBlinkMs)) {
                        p->StopBlink();
                        InvalidateCellRect(r, c);
                    } else {
                        bActive = TRUE;
                    }
                }
        };
        // The visible range excludes fixed columns, so those are checked separately for the same
        // rows.
        if (vis.IsValid()) {
            check(vis.GetMinRow(), vis.GetMaxRow(), vis.GetMinCol(), vis.GetMaxCol());
            if (m_nFixedCols > 0)
                check(vis.GetMinRow(), vis.GetMaxRow(), 0, m_nFixedCols - 1);
        }
    }
    // The flag has to be cleared along with the timer, otherwise StartBlinkTimer would take it for
    // running and never start it again. In virtual mode bActive stays FALSE, so the first tick
    // ends the timer.
    if (!bActive) {
        KillTimer(kBlinkTimer);
        m_bBlinkTimer = FALSE;
    }
}
