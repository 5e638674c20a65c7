// The warrants report's grid: columns, cells, local sort, navigation and the context menu.
#include "ioview/panels/IoViewWarrantsReport.h"

#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include <algorithm>

namespace {

// The grid being sorted: its comparison gets no context.
CIoViewWarrantsReport* g_pWarrantsSortView = nullptr;

const UINT kWarrantsMenu = 755;

// Columns drawn with the rise/fall arrow before the figure.
constexpr std::initializer_list<int> kWarrantArrowTypes = {14, 15, 16, 49, 58, 60, 61, 75};

// Gives null when the main window is absent or is not a CMainFrame; the callers below test the
// result before using it.
CMainFrame* WarrantsGridMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

}  // namespace

// Builds the bars first, then the grid, then the columns. The grid is handed existing scroll bar
// objects, and ApplyGridFonts and LoadColumns do their grid work only once the grid has a window.
void CIoViewWarrantsReport::CreateGrid()
{
    m_ScrollV.Create(0x50000101, this, CRect(), kScrollVId);
    m_ScrollH.Create(0x50000100, this, CRect(), kScrollHId);
    for (CXScrollBar* p : {&m_ScrollV, &m_ScrollH}) {
        p->SetScrollRange(0, 10);
        p->SetOwnerWnd(this);
    }
    m_GridReport.Create(CRect(0, 0, 0, 0), this, kGridId, 0x50010000);
    m_GridReport.SetIoViewBase(this);
    m_GridReport.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
    m_GridReport.SetDefCellWidth(50);
    // In virtual mode the grid keeps no cell contents of its own: it asks for each cell with
    // GVN_GETDISPINFO, which OnNotify passes to GetDispInfo.
    m_GridReport.SetVirtualMode(TRUE);
    m_GridReport.SetDoubleBuffering(TRUE);
    m_GridReport.EnableBlink(FALSE);
    m_GridReport.SetTextColor(0xFF000000);
    m_GridReport.SetFixedTextColor(0xFF000000);
    m_GridReport.SetTextBkColor(0xFF000000);
    m_GridReport.SetBkColor(0xFF000000);
    m_GridReport.SetFixedBkColor(0xFF000000);
    ApplyGridFonts();
    m_GridReport.SetScrollBar(&m_ScrollH, &m_ScrollV);
    // Only the vertical bar is listened to, and OnScrollBarMsg reacts to that bar's handle alone.
    m_ScrollV.AddMsgListener(this);
    m_pScrollH = &m_ScrollH;
    // Sorting by the header stays off here. OnFixedRowClickCB switches it on just for the length
    // of its own OnFixedRowClick call, so it can choose which columns sort and prepare the
    // comparison first.
    m_GridReport.SetHeaderSort(FALSE);
    m_GridReport.SetUserCB(this);
    m_GridReport.ShowGridLine(FALSE);
    m_GridReport.SetSingleRowSelection(TRUE);
    m_GridReport.SetListMode(TRUE);
    m_GridReport.SetDrawFixedCellGridLineAsNormal(TRUE);
    m_GridReport.SetInitSortAscending(FALSE);
    m_GridReport.SetFixedRowCount(1);
    // These two counts are provisional: LoadColumns sets them again, the fixed columns from the
    // report scheme.
    m_GridReport.SetFixedColumnCount(2);
    LoadColumns(true);
}

void CIoViewWarrantsReport::ApplyGridFonts()
{
    if (!m_GridReport.GetSafeHwnd())
        return;
    // Normal cells left in font 2; header cells (and the corner) centred at the bottom, the
    // fixed columns left, all fixed cells in font 0.
    const struct {
        BOOL bFixedRow, bFixedCol;
        UINT nFormat;
        int iFont;
    } kCells[] = {{FALSE, FALSE, 0x824, 2}, {TRUE, FALSE, 0x814, 0}, {FALSE, TRUE, 0x824, 0}, {TRUE, TRUE, 0x814, 0}};
    for (const auto& c : kCells)
        if (CGridCellBase* p = m_GridReport.GetDefaultCell(c.bFixedRow, c.bFixedCol)) {
            p->SetFormat(c.nFormat);
            p->SetFont(GetIoViewFont(E_SysFont(c.iFont)));
        }
}

// Reads the column list even without a grid window, so m_aHeads is usable early, then reshapes the
// grid to it. Clearing the cache makes GetDispInfo work out the cells again at the next paint.
void CIoViewWarrantsReport::LoadColumns(bool bRestoreWidths)
{
    m_aHeads.RemoveAll();
    int iFixed = 0;
    CReportScheme::Instance()->GetReportHeadInfoList(m_iReportType, m_aHeads, iFixed);
    if (!m_GridReport.GetSafeHwnd())
        return;
    m_GridReport.SetFixedRowCount(1);
    m_GridReport.SetColumnCount(int(m_aHeads.GetSize()));
    // The scheme's fixed count is capped by the number of columns: with 3 fixed but only 2 heads,
    // 2 is set.
    m_GridReport.SetFixedColumnCount(std::min(iFixed, int(m_aHeads.GetSize())));
    // The row count includes the header row, so 30 warrants give 31 rows.
    m_GridReport.SetRowCount(m_GridReport.GetFixedRowCount() + int(m_WarrantList.aAll.GetSize()));
    if (bRestoreWidths)
        RestoreColumnWidths();
    m_GridReport.SetRowHeight(0, 40);
    m_GridReport.SetDefCellHeight(28);
    m_mapCellValues.Clear();
    m_GridReport.Refresh();
}

// Does nothing unless the grid's column count matches m_aHeads, because widths are set by index.
// The widths are a starting point: the visible rows may widen them afterwards.
void CIoViewWarrantsReport::RestoreColumnWidths()
{
    if (!m_GridReport.GetSafeHwnd() || m_GridReport.GetColumnCount() != int(m_aHeads.GetSize()))
        return;
    for (int i = 0; i < int(m_aHeads.GetSize()); ++i) {
        // A column never sized by the user gets room for its figures: names and dates wider.
        const int iType = m_aHeads[i].m_eReportHeader;
        // A stored width of 95 is kept as 95. With a stored width of 0, type 0 gets 40, type 2
        // gets 150, type 46 gets 110 and an unlisted type 80.
        const int iDefault = iType == 0 ? 40 : (iType == 2 || iType == 42) ? 150 : (iType == 46 || iType == 45) ? 110 : 80;
        m_GridReport.SetColumnWidth(i, m_aHeads[i].m_iHeadWidth > 0 ? m_aHeads[i].m_iHeadWidth : iDefault);
    }
    GrowColumnsForVisibleRows();
}

// Gives -1 for a column outside the list, so callers can pass a grid column without checking it
// first.
int CIoViewWarrantsReport::ColumnType(int iCol) const
{
    return iCol >= 0 && iCol < int(m_aHeads.GetSize()) ? m_aHeads[iCol].m_eReportHeader : -1;
}

// Maps a grid row to the list in display order. With one fixed row, row 1 is aShown[0], while
// header row 0 becomes -1 and gives null. A row of -1 from an empty selection gives null as well,
// which callers rely on. Before the grid has a window, one fixed row is assumed.
CMerch* CIoViewWarrantsReport::GetRowMerch(int iRow) const
{
    const int i = iRow - (m_GridReport.GetSafeHwnd() ? m_GridReport.GetFixedRowCount() : 1);
    return i >= 0 && i < int(m_WarrantList.aShown.GetSize()) ? m_WarrantList.aShown[i] : nullptr;
}

// The one place where this report works out a cell. Painting, row updates and sorting all come
// through here, so they agree on a figure. The context carries what is particular to warrants: the
// kind lookup, the two kind texts and the choice not to show a zero delta or effective gearing as
// a dash.
void CIoViewWarrantsReport::GetCellValue(CMerch* pMerch, int iType, T_ReportCellValue& cell)
{
    T_DerivCellContext ctx;
    ctx.pView = this;
    ctx.pUnderlying = m_pMerchUnderlying;
    ctx.variant.pfnKind = [](const CMerch* p) { return GetWarrantType(p); };
    ctx.variant.pszKind1 = L"购";
    ctx.variant.pszKind2 = L"沽";
    ctx.variant.bDeltaZeroAsDash = false;
    ctx.variant.bEffGearingZeroAsDash = false;
    GetDerivativeCellValue(ctx, pMerch, iType, cell);
}

// Refreshes the cached cells of one merchandise after its data changed. Fixed and visible columns
// are computed at once; scrolled-out ones are merely dropped from the cache. With 2 fixed columns
// and columns 5 to 9 in view, 0, 1 and 5 to 9 are computed, and the rest erased.
void CIoViewWarrantsReport::RecomputeRow(int iRow, CMerch* pMerch)
{
    const CCellRange range = m_GridReport.GetVisibleNonFixedCellRange();
    const int iFixedCols = m_GridReport.GetFixedColumnCount();
    for (int c = 0; c < int(m_aHeads.GetSize()); ++c) {
        const int iType = ColumnType(c);
        // Type 0 shows the row number, which GetDispInfo fills in from the grid at paint time, so
        // there is no figure to refresh.
        if (iType == 0)
            continue;
        if (c >= iFixedCols && (c < range.GetMinCol() || c > range.GetMaxCol())) {
            // Without this erase the old figure would be found in the cache and painted once the
            // column scrolls back into view.
            m_mapCellValues.Erase(pMerch, iType);
            continue;
        }
        T_ReportCellValue cell;
        cell.row = iRow;
        cell.col = c;
        GetCellValue(pMerch, iType, cell);
        // The result of Update decides whether the cell is repainted, which spares a redraw for
        // each push that leaves the cell as it was.
        if (m_mapCellValues.Update(pMerch, iType, cell))
            m_GridReport.DeferRedrawCell(iRow, c);
    }
    GrowColumnsForRow(pMerch);
}

// Hands the measuring to a shared helper, with callbacks for column types and row merchandise and
// the list of arrow columns. The grid is refreshed only if the helper reports a change.
void CIoViewWarrantsReport::GrowColumnsForVisibleRows()
{
    if (GrowColumnsToVisibleRows(m_GridReport, m_mapCellValues, int(m_aHeads.GetSize()),
                                 [this](int c) { return ColumnType(c); }, [this](int r) { return GetRowMerch(r); },
                                 kWarrantArrowTypes))
        m_GridReport.Refresh();
}

// The single-merchandise form, called by RecomputeRow. It works by merchandise, not by row number.
void CIoViewWarrantsReport::GrowColumnsForRow(CMerch* pMerch)
{
    if (GrowColumnsToCells(m_GridReport, m_mapCellValues, pMerch, int(m_aHeads.GetSize()),
                           [this](int c) { return ColumnType(c); }, kWarrantArrowTypes))
        m_GridReport.Refresh();
}

// Answers the grid's request for one cell: header text for row 0, otherwise the cached value,
// computed on a miss. The item's lParam is 0 for a row without merchandise, the column type for
// the header and the CMerch pointer for a data row.
void CIoViewWarrantsReport::GetDispInfo(GV_ITEM& item)
{
    if (m_aHeads.IsEmpty())
        return;
    item.lParam = 0;
    auto* pDefault = dynamic_cast<CGridCellSymbol*>(m_GridReport.GetDefaultVirtualCell());
    if (auto* pSys = dynamic_cast<CGridCellSys*>(m_GridReport.GetDefaultVirtualCell()))
        pSys->SetParentActiveFlag(FALSE);
    // The default virtual cell is shared by the cells being drawn, so the arrow set for one must
    // be cleared before the next.
    if (pDefault)
        pDefault->SetShowSymbol(CGridCellSymbol::ESSNone);
    const int iType = ColumnType(item.col);
    if (item.row == 0) {
        // The two formats differ by DT_RIGHT: the heads of types 0, 1, 2 and 53 stand left, the
        // others right above their figures.
        item.nFormat = (iType == 0 || iType == 1 || iType == 2 || iType == 53) ? 0x824 : 0x826;
        item.crFgClr = GetIoViewColor(ESCText);
        item.lParam = iType;
        const CString& StrName = m_aHeads[item.col].m_StrHeadNameCn;
        item.strText = CLanguage::GetInistance().TranslateText(StrName, StrName);
        return;
    }
    CMerch* pMerch = GetRowMerch(item.row);
    if (!pMerch)
        return;
    item.lParam = reinterpret_cast<LPARAM>(pMerch);
    const T_ReportCellValue* pCached = m_mapCellValues.Find(pMerch, iType);
    // Declared outside the miss branch because pCached points at it until the end of the method.
    T_ReportCellValue cell;
    if (!pCached) {
        cell.row = item.row;
        cell.col = item.col;
        // Format and colours start from the grid's own, so whatever GetCellValue does not set
        // keeps the grid's default.
        cell.nFormat = item.nFormat;
        cell.crFgClr = item.crFgClr;
        cell.crBkClr = item.crBkClr;
        GetCellValue(pMerch, iType, cell);
        m_mapCellValues.Update(pMerch, iType, cell);
        pCached = &cell;
        // The flag lets one paint with many missing cells start a single timer instead of
        // restarting it for each cell.
        if (!m_bFitColumnsPending && GetSafeHwnd()) {
            // Widths change outside the paint that found the new text.
            m_bFitColumnsPending = true;
            SetTimer(kTimerFitColumns, 30, nullptr);
        }
    }
    item.strText = pCached->strText;
    item.nFormat = pCached->nFormat;
    item.crBkClr = pCached->crBkClr;
    item.crFgClr = pCached->crFgClr;
    // A cell without a number compares as FLT_MAX, the largest float.
    item.fCompare = pCached->bNumeric ? pCached->fValue : FLT_MAX;
    if (pDefault && std::find(kWarrantArrowTypes.begin(), kWarrantArrowTypes.end(), iType) != kWarrantArrowTypes.end())
        pDefault->SetShowSymbol(CGridCellSymbol::ESSArrowBefore);
    // The number comes from the grid at each paint and replaces the cached text, so it follows the
    // current row order, not the merchandise.
    if (iType == 0) {
        int iShow = 0;
        if (m_GridReport.GetShowRowNO(item.row, iShow))
            item.strText.Format(L"%d", iShow);
    }
}

// Handles the arrows of the two quantity spins and the grid's notifications. Anything else goes to
// the base class.
BOOL CIoViewWarrantsReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr && pHdr->code == UINT(UDN_DELTAPOS) && (pHdr->idFrom == kSpinLowId || pHdr->idFrom == kSpinHighId)) {
        SingleFrameEdit& edit = pHdr->idFrom == kSpinLowId ? m_EditLow : m_EditHigh;
        if (edit.GetSafeHwnd()) {
            CString StrText;
            edit.GetWindowText(StrText);
            edit.SetWindowText(StepQuantityText(StrText, reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta));
        }
        if (pResult)
            *pResult = 1;  // the spin keeps no position of its own
        return TRUE;
    }
    if (!pHdr || pHdr->idFrom != kGridId)
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    const int iCode = int(pHdr->code);
    // The cast is made for each grid notification, but the pointer is read only in the
    // double-click and selection branches.
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (iCode == int(GVN_GETDISPINFO)) {
        GetDispInfo(reinterpret_cast<GV_DISPINFO*>(lParam)->item);
    } else if (iCode == int(NM_DBLCLK)) {
        // A double click on the header is ignored; on a data row without merchandise,
        // OpenMerchChart returns at its null test.
        if (pGrid->iRow >= m_GridReport.GetFixedRowCount())
            OpenMerchChart(GetRowMerch(pGrid->iRow));
    } else if (iCode == int(NM_RCLICK)) {
        CPoint pt;
        ::GetCursorPos(&pt);
        // Posted rather than sent, so the grid finishes its own mouse handling before OnGridMenu
        // runs.
        PostMessage(kMsgGridMenu, 0, MAKELPARAM(pt.x, pt.y));
    } else if (iCode == int(GVN_SELCHANGED)) {
        // Tells the main frame which merchandise is now selected, passing this view as the source.
        // The header row and rows without merchandise report nothing.
        if (pGrid->iRow >= 1)
            if (CMerch* p = GetRowMerch(pGrid->iRow))
                if (CMainFrame* pMain = WarrantsGridMainFrame())
                    pMain->OnViewMerchChanged(this, p);
    } else if (iCode != -612 && iCode != -613 && iCode != -614) {
        // The three codes excluded by the condition are swallowed: they get result 0 and do not
        // reach the base class.
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    }
    if (pResult)
        *pResult = 0;
    return TRUE;
}

LRESULT CIoViewWarrantsReport::OnGridMenu(WPARAM, LPARAM)
{
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    Menu.DestroyMenu();  // the grid's own right click shows nothing; the view's press does
    return 0;
}

LRESULT CIoViewWarrantsReport::OnScrollBarMsg(WPARAM wParam, LPARAM)
{
    if (reinterpret_cast<HWND>(wParam) == m_ScrollV.GetSafeHwnd()) {
        // Each message restarts the 50 ms timer, so during a drag it fires only once the bar has
        // been quiet for that long.
        KillTimer(kTimerScroll);
        SetTimer(kTimerScroll, 50, nullptr);
    }
    return 0;
}

// ---- sort ---------------------------------------------------------------------------------------

bool CIoViewWarrantsReport::CompareRows(int iRow1, int iRow2)
{
    // The comparison has no view of its own, so OnFixedRowClickCB must set this pointer before a
    // sort. Without it no row sorts before another.
    CIoViewWarrantsReport* pView = g_pWarrantsSortView;
    if (!pView)
        return false;
    CGridCtrlNormalSys& grid = pView->m_GridReport;
    const bool bAscending = grid.GetSortAscending() != FALSE;
    // Rows here are data rows of the grid; the list is the received order.
    const int iFixed = grid.GetFixedRowCount();
    // Indexes aAll, not aShown: the row numbers being compared stand for the received order,
    // whatever order is on display.
    auto merchOf = [&](int r) -> CMerch* {
        const int i = r - iFixed;
        return i >= 0 && i < int(pView->m_WarrantList.aAll.GetSize()) ? pView->m_WarrantList.aAll[i] : nullptr;
    };
    CMerch* a = merchOf(iRow1);
    CMerch* b = merchOf(iRow2);
    const int iCol = grid.GetSortColumn();
    if (!a || !b || iCol < 0 || iCol >= int(pView->m_aHeads.GetSize()))
        return bAscending;
    const int iType = pView->ColumnType(iCol);
    T_ReportCellValue ca, cb;
    // Both values are computed afresh instead of being read from the cache, since RecomputeRow
    // erases cells of scrolled-out columns.
    pView->GetCellValue(a, iType, ca);
    pView->GetCellValue(b, iType, cb);
    return DerivCellSortsBefore(ca, cb, bAscending);
}

// Decides what a click on a header does. Types 0, 1 and 2 are not sortable and bring the grid back
// to its unsorted order; any other type sorts, and a repeated click turns the direction.
void CIoViewWarrantsReport::OnFixedRowClickCB(CCellID& cell)
{
    if (!m_GridReport.IsValid(cell))
        return;
    // An invalid column gets type 200, which takes the sorting branch.
    const int iType = m_GridReport.IsValid(0, cell.col) ? ColumnType(cell.col) : 200;
    if (iType == 0 || iType == 1 || iType == 2) {
        if (m_WarrantList.IsSorted()) {
            m_GridReport.SetSortColumn(-1);
            m_GridReport.ResetVirtualOrder();
            m_GridReport.EnsureVisible(m_GridReport.GetFixedRowCount(), m_GridReport.GetFixedColumnCount());
            m_GridReport.Refresh();
        }
    } else {
        if (m_WarrantList.IsSorted()) {
            m_GridReport.SetRowCount(m_GridReport.GetFixedRowCount() + int(m_WarrantList.aAll.GetSize()));
            // The rows go back to the received order; the column and its state stay, so a
            // second click on the same column turns the direction.
            m_WarrantList.aShown.Copy(m_WarrantList.aAll);
            m_GridReport.EnsureVisible(m_GridReport.GetFixedRowCount(), m_GridReport.GetFixedColumnCount());
        }
        // The order matters: the view pointer and the comparison must be in place, and header
        // sorting on, before OnFixedRowClick is called.
        g_pWarrantsSortView = this;
        m_GridReport.SetVirtualCompare(&CIoViewWarrantsReport::CompareRows);
        m_GridReport.SetHeaderSort(TRUE);
        m_GridReport.OnFixedRowClick(cell, CPoint(0, 0));
        m_GridReport.SetHeaderSort(FALSE);
        m_GridReport.Refresh();
        m_WarrantList.ToggleSort(cell.col);
        // After the sort other warrants may be in view, so data is requested for them.
        RequestVisibleData();
    }
    // A click of either kind cancels a pending re-sort.
    KillTimer(kTimerResort);
}

// ---- navigation ---------------------------------------------------------------------------------

void CIoViewWarrantsReport::OpenMerchChart(CMerch* pMerch)
{
    if (!pMerch)
        return;
    if (CMainFrame* pMain = WarrantsGridMainFrame())
        pMain->ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 0);  // the intraday view in front
}

BOOL CIoViewWarrantsReport::TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const UINT uScan = nFlags & 0x1FF;  // the scan code with the extended-key bit
    // Scan code 28 is the main Enter key; 284 is 28 + 256, the numeric pad's Enter with the
    // extended-key bit. A repeat count other than 1 is turned down.
    if (nChar != VK_RETURN || nRepCnt != 1 || (uScan != 28 && uScan != 284) || !m_hWnd || !IsWindowVisible() ||
        !m_GridReport.GetSafeHwnd())
        return FALSE;
    const int iRow = m_GridReport.GetSelectedCellRange().GetMinRow();
    if (iRow < m_GridReport.GetFixedRowCount() || iRow >= m_GridReport.GetRowCount())
        return FALSE;
    CMerch* pMerch = GetRowMerch(iRow);
    if (!pMerch)
        return FALSE;
    OpenMerchChart(pMerch);
    return TRUE;
}

// Steps to the neighbour in display order; a nonzero dwPrev means backwards. At either end of the
// shown rows, or when the merchandise is not among them, an unsorted list wraps round in received
// order and a sorted one leaves the answer to the base class.
CMerch* CIoViewWarrantsReport::GetNextMerch(CMerch* pMerch, DWORD dwPrev)
{
    const auto& aShown = m_WarrantList.aShown;
    for (INT_PTR i = aShown.GetSize() - 1; i >= 0; --i) {
        if (aShown[i] != pMerch)
            continue;
        if (dwPrev && i > 0)
            return aShown[i - 1];
        if (!dwPrev && i < aShown.GetSize() - 1)
            return aShown[i + 1];
        break;
    }
    const bool bGridSorted = m_GridReport.GetSafeHwnd() && m_GridReport.GetSortColumn() >= 0;
    if (!m_WarrantList.IsSorted() && !bGridSorted) {
        const auto& aAll = m_WarrantList.aAll;
        const INT_PTR n = aAll.GetSize();
        for (INT_PTR i = 0; i < n; ++i)
            if (aAll[i] == pMerch)
                return aAll[dwPrev ? (i + n - 1) % n : (i + 1) % n];
    }
    return CIoViewBase::GetNextMerch(pMerch, dwPrev);
}

void CIoViewWarrantsReport::OnEscBackFrameMerch(CMerch* pMerch)
{
    if (!m_GridReport.GetSafeHwnd())
        return;
    for (INT_PTR i = 0; i < m_WarrantList.aAll.GetSize(); ++i) {
        if (m_WarrantList.aAll[i] != pMerch)
            continue;
        const int iRow = int(i) + m_GridReport.GetFixedRowCount();
        const CCellRange range = m_GridReport.GetVisibleNonFixedCellRange();
        // Passing the first visible column avoids a sideways scroll; the max covers a range that
        // starts at -1.
        m_GridReport.EnsureVisible(iRow, std::max(range.GetMinCol(), 0));
        const CCellID focus = m_GridReport.GetFocusCell();
        // The focus moves only if there was one, and keeps its column.
        if (focus.row >= 0)
            m_GridReport.SetFocusCell(iRow, focus.col);
        m_GridReport.SetSelectedRange(iRow, 0, iRow, m_GridReport.GetColumnCount() - 1, TRUE);
        return;
    }
}

// Reports the merchandise on display to the main frame: the selected row's, or the first shown one
// when nothing usable is selected. The result is 1 even when there was nothing to report.
int CIoViewWarrantsReport::OnContainer_ShowLayout(BOOL)
{
    CMainFrame* pMain = WarrantsGridMainFrame();
    if (!pMain || !pMain->FindFirstIoViewInFrame(nullptr, this))
        return 0;
    CMerch* pMerch = nullptr;
    if (m_GridReport.GetSafeHwnd()) {
        const int iRow = m_GridReport.GetSelectedCellRange().GetMaxRow();
        pMerch = GetRowMerch(iRow);
    }
    if (!pMerch && !m_WarrantList.aShown.IsEmpty())
        pMerch = m_WarrantList.aShown[0];
    if (pMerch)
        pMain->OnViewMerchChanged(this, pMerch);
    return 1;
}

// The merchandise of the first selected row stands for the view; without one the base class
// answers.
CMerch* CIoViewWarrantsReport::GetMerchXml()
{
    if (m_GridReport.GetSafeHwnd())
        if (CMerch* p = GetRowMerch(m_GridReport.GetSelectedCellRange().GetMinRow()))
            return p;
    return CIoViewBase::GetMerchXml();
}

BOOL CIoViewWarrantsReport::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_RBUTTONDOWN && m_hWnd &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        // A right press anywhere in the view or its children is consumed here, so the child under
        // the cursor does not receive it.
        ShowContextMenu();
        return TRUE;
    }
    // Enter reaches the focused grid, not the view: the view's key hook is offered it here.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_GridReport.GetSafeHwnd() &&
        TestKeyDown(UINT(pMsg->wParam), LOWORD(pMsg->lParam), HIWORD(pMsg->lParam)))
        return TRUE;
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewWarrantsReport::ShowContextMenu()
{
    CNewMenu Menu;
    if (!Menu.LoadMenu(kWarrantsMenu))
        return;
    CNewMenu* pPopup = Menu.GetSubMenu(0);
    if (!pPopup) {
        // Once LoadMenu has succeeded, each way out destroys the menu.
        Menu.DestroyMenu();
        return;
    }
    PrepareViewPopupMenu(pPopup);
    CPoint pt;
    ::GetCursorPos(&pt);
    CWnd* pOwner = AfxGetMainWnd();
    // TrackPopupMenu returns only after the menu has closed, so it can be destroyed right after.
    // Commands go to the main window, or to this view if there is none.
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, pOwner ? pOwner : this);
    Menu.DestroyMenu();
}
