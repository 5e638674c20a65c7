// CGridCtrl: the kit's grid control, a child window showing a table of cells with
// fixed (header) rows and columns, selection, sorting, scrolling (its own scroll
// bars or the kit's CXScrollBar), a virtual mode in which the owner supplies the
// visible cells on demand, and notifications to the owner through WM_NOTIFY
// (NM_GRIDVIEW) and through the CGridCtrlCB callback interface.
//
// Painting is incremental: every change invalidates only the cells it touches
// (InvalidateCellRect, DeferRedrawCell/Row, RedrawCell/Row), and WM_PAINT draws
// only the cells inside the update rectangle, through a memory DC kept between
// paints. Fonts are cached by LOGFONT, so a repaint creates no GDI objects.
//
// Scrolling is by whole rows and columns: the vertical scroll position is the
// number of non-fixed rows scrolled off the top, the horizontal one the number
// of non-fixed columns scrolled off the left; scrolling never goes past the point
// where the last row / column is fully shown.
//
// Notifications (WM_NOTIFY to the owner, an NM_GRIDVIEW with the cell):
//   NM_CLICK, NM_DBLCLK, NM_RCLICK (the cell under the mouse; -1 off cells),
//   GVN_SELCHANGING (before the focus / selection moves; a non-zero result keeps
//   the old selection), GVN_SELCHANGED (after it moved), GVN_COLUMNCLICK (a
//   header click), GVN_COLUMNWIDTHCHANGED (after the user resized a column; the
//   width in iValue), GVN_ROWPASTEND / GVN_ROWPASTSTART (the user asked for one
//   row past the last / before the first data row: Down on the last row, Up on
//   the first, the wheel at either end), GVN_GETDISPINFO (virtual mode: a
//   GV_DISPINFO to fill for every cell drawn), GVN_ODCACHEHINT (virtual mode: the
//   range about to be drawn).
#pragma once

#include "afx.h"

#include "ctrlpack/GridCellRange.h"
#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/GridCell.h"
#include "ctrlpack/GridCellSys.h"

#include <memory>
#include <vector>

class IIoViewBase;
class CXScrollBar;
class CImageList;

// The window class (dialog templates may name it for a control, then subclass it).
#define GRIDCTRL_CLASSNAME _T("MFCGridCtrl")

// ---- grid lines (SetGridLines) ----------------------------------------------------------------
#define GVL_NONE 0
#define GVL_HORZ 1
#define GVL_VERT 2
#define GVL_BOTH 3

// ---- auto-size styles ------------------------------------------------------------------------
#define GVS_DEFAULT 0
#define GVS_HEADER 1  // the fixed cells only
#define GVS_DATA 2    // the non-fixed cells only
#define GVS_BOTH 3

// ---- GetNextItem flags -----------------------------------------------------------------------
#define GVNI_FOCUSED 0x0001
#define GVNI_SELECTED 0x0002
#define GVNI_DROPHILITED 0x0004
#define GVNI_READONLY 0x0008
#define GVNI_FIXED 0x0010
#define GVNI_MODIFIED 0x0020
#define GVNI_ABOVE 0x0100
#define GVNI_BELOW 0x0200
#define GVNI_TOLEFT 0x0400
#define GVNI_TORIGHT 0x0800
#define GVNI_ALL (GVNI_BELOW | GVNI_TORIGHT | GVNI_TOLEFT)
#define GVNI_AREA (GVNI_BELOW | GVNI_TORIGHT)

// ---- hit test (GetCellFromPt's companion HitTest) --------------------------------------------
#define GVHT_DATA 0x0000
#define GVHT_TOPLEFT 0x0001
#define GVHT_COLHDR 0x0002
#define GVHT_ROWHDR 0x0004
#define GVHT_COLSIZER 0x0008
#define GVHT_ROWSIZER 0x0010
#define GVHT_LEFT 0x0020
#define GVHT_RIGHT 0x0040
#define GVHT_ABOVE 0x0080
#define GVHT_BELOW 0x0100

// ---- notifications -----------------------------------------------------------------------------
#define GVN_BEGINDRAG LVN_BEGINDRAG
#define GVN_BEGINLABELEDIT LVN_BEGINLABELEDIT
#define GVN_BEGINRDRAG LVN_BEGINRDRAG
#define GVN_COLUMNCLICK LVN_COLUMNCLICK
#define GVN_DELETEITEM LVN_DELETEITEM
#define GVN_ENDLABELEDIT LVN_ENDLABELEDIT
#define GVN_SELCHANGING LVN_ITEMCHANGING            // -100
#define GVN_SELCHANGED LVN_ITEMCHANGED              // -101
#define GVN_GETDISPINFO LVN_GETDISPINFO
#define GVN_ODCACHEHINT LVN_ODCACHEHINT
#define GVN_COLUMNWIDTHCHANGED (LVN_FIRST - 512)    // -612
#define GVN_ROWPASTEND (LVN_FIRST - 513)            // -613
#define GVN_ROWPASTSTART (LVN_FIRST - 514)          // -614

typedef struct tagNM_GRIDVIEW {
    NMHDR hdr;
    int iRow;
    int iColumn;
    POINT ptAction;  // mouse notifications: the point in the grid's client coordinates
    int iValue;      // GVN_COLUMNWIDTHCHANGED: the new width
} NM_GRIDVIEW;

typedef struct tagGV_DISPINFO {
    NMHDR hdr;
    GV_ITEM item;
} GV_DISPINFO;

typedef struct tagGV_CACHEHINT {
    NMHDR hdr;
    CCellRange range;
} GV_CACHEHINT;

// Comparison of SortItems with a function: lParam1 and lParam2 are the two
// CGridCellBase* of the sort column, lParamSort the caller's value; negative when
// the first sorts first.
// PFNLVCOMPARE comes from commctrl.h: int (CALLBACK*)(LPARAM, LPARAM, LPARAM).
// Virtual-mode comparison: true when data row iRow1 sorts before data row iRow2
// (rows counted as the grid counts them, fixed rows included).
typedef bool (*PVIRTUALCOMPARE)(int iRow1, int iRow2);
// SortItemsDirect's comparison of two cells (same contract as PFNLVCOMPARE).
typedef int (*PFNGRIDDIRECTCOMPARE)(const CGridCellBase* pCell1, const CGridCellBase* pCell2, LPARAM lParam);

// ---- the owner's callback interface --------------------------------------------------------------
// Called on the UI thread while the grid handles input. The first six are the
// owner's to implement; the last four have defaults.
class CGridCtrlCB {
public:
    // A click on a cell of a fixed row (a column header) with header sorting off;
    // with header sorting on the grid sorts by the column first.
    virtual void OnFixedRowClickCB(CCellID& cell) = 0;
    // A click on a cell of a fixed column below the fixed rows.
    virtual void OnFixedColumnClickCB(CCellID& cell) = 0;
    // The grid scrolled horizontally / vertically (any cause).
    virtual void OnHScrollEnd() = 0;
    virtual void OnVScrollEnd() = 0;
    // A grid with full dragging on (SetFullDragAble) was moved by the mouse: its new
    // top-left corner in its parent's client coordinates.
    virtual void OnCtrlMove(CPoint ptTopLeft) = 0;
    // Asked before a full-drag move starts; non-zero lets the grid move.
    virtual BOOL OnCanCtrlMove() = 0;

    // Asked before a cell would be edited; FALSE refuses.
    virtual BOOL OnEditingCB(int /*iRow*/, int /*iCol*/) { return TRUE; }
    // The total width or height of the rows and columns changed.
    virtual void OnGridVirtualSizeChange() {}
    // The mouse moved over the grid (client coordinates).
    virtual void OnGridMouseMove(CPoint /*point*/) {}
    // While true, mouse presses and moves over the grid do not change the selection
    // (the user is dragging something across it).
    virtual BOOL BeBlindSelect() { return FALSE; }

protected:
    ~CGridCtrlCB() = default;
};

class CGridCtrl : public CWnd {
    DECLARE_DYNCREATE(CGridCtrl)
public:
    CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CGridCtrl() override;

    // dwStyle WS_HSCROLL / WS_VSCROLL give the grid standard scroll bars (used when
    // no CXScrollBar is attached).
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle = WS_CHILD | WS_TABSTOP | WS_VISIBLE);
    static BOOL RegisterWindowClass();

    // ---- owner, face provider, callbacks, scroll bars -------------------------------------
    // The view whose colours and fonts the grid's default colours and fonts follow.
    void SetIoViewBase(IIoViewBase* pIoViewBase);
    IIoViewBase* GetIoViewBase() const { return m_pIoViewBase; }
    void SetUserCB(CGridCtrlCB* pUserCB) { m_pUserCB = pUserCB; }
    CGridCtrlCB* GetUserCB() const { return m_pUserCB; }
    // Skinned scroll bars (either may be null); while set they replace the grid's own.
    void SetScrollBar(CXScrollBar* pHorz, CXScrollBar* pVert);
    CXScrollBar* GetHScrollBar() const { return m_pXSBHorz; }
    CXScrollBar* GetVScrollBar() const { return m_pXSBVert; }

    // ---- rows and columns -----------------------------------------------------------------
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    BOOL SetRowCount(int nRows = 10);
    BOOL SetColumnCount(int nCols = 10);
    BOOL SetFixedRowCount(int nFixedRows = 1);
    BOOL SetFixedColumnCount(int nFixedCols = 1);

    // Inserts a row (at the end for -1) with the heading in column 0; the new row's index.
    int InsertRow(LPCTSTR strHeading, int nRow = -1);
    int InsertColumn(LPCTSTR strHeading, UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                     int nColumn = -1);
    BOOL DeleteRow(int nRow);
    BOOL DeleteColumn(int nColumn);
    void DeleteNonFixedRows();
    BOOL DeleteAllItems();
    // Empties the text of every cell of the range.
    void ClearCells(CCellRange Selection);
    // Many InsertRow calls without recomputing sizes and scroll bars each time.
    void InsertRowBatchBegin();
    int InsertRowBatchForOne(LPCTSTR strHeading, int nRow = -1);
    void InsertRowBatchEnd();

    // ---- sizes ------------------------------------------------------------------------------
    int GetRowHeight(int nRow) const;
    BOOL SetRowHeight(int nRow, int height);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int width);
    int GetDefCellHeight() const { return m_nDefCellHeight; }
    void SetDefCellHeight(int nHeight);
    int GetDefCellWidth() const { return m_nDefCellWidth; }
    void SetDefCellWidth(int nWidth);
    int GetDefCellMargin() const { return m_nDefCellMargin; }
    void SetDefCellMargin(int nMargin);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    long GetVirtualWidth() const;
    long GetVirtualHeight() const;
    // The width the column's content needs (what AutoSizeColumn would give).
    int GetColumnVirtualWidth(int nCol);
    // Every data row keeps the default height (AutoSize / AutoSizeRows set it).
    void SetRowHeightFixed(BOOL bFixed) { m_bRowHeightFixed = bFixed; }
    BOOL GetRowHeightFixed() const { return m_bRowHeightFixed; }

    BOOL AutoSizeRow(int nRow, BOOL bResetScroll = TRUE);
    BOOL AutoSizeColumn(int nCol, UINT nAutoSizeStyle = GVS_BOTH, BOOL bResetScroll = TRUE);
    void AutoSizeRows();
    void AutoSizeAllRows() { AutoSizeRows(); }
    void AutoSizeColumns(UINT nAutoSizeStyle = GVS_BOTH);
    void AutoSize(UINT nAutoSizeStyle = GVS_BOTH);
    // Every column: max(iMinWidth, content width + iPadding).
    void AutoSizeAllColumns(int iMinWidth, int iPadding);
    // Every column's width times fRatio (a font grown or shrunk by that much), at least
    // nMinWidth; hidden columns stay hidden; a ratio of 0 or less changes nothing.
    void AutoSizeColumnslv(float fRatio, int nMinWidth = 0);
    // Columns sized to their content, then widened to fill the client width.
    void AutoSizeColumnsExpandFix();
    // Widens (never narrows) the columns to fill the client width; bExpandFixed
    // includes the fixed columns in the share.
    void ExpandColumnsToFit(BOOL bExpandFixed = TRUE);
    void ExpandLastColumn();
    void ExpandRowsToFit(BOOL bExpandFixed = TRUE);
    void ExpandToFit(BOOL bExpandFixed = TRUE);
    // Fits the columns to the client width, column c taking a share weighted by
    // weight[c % 4] (groups of four columns); too little room narrows them likewise.
    void ExpandColumnsToFitHide(int w0, int w1, int w2, int w3);
    // Size of the columns' captions and texts measured in pFont (null: the grid's
    // font): cx the sum of the widest text of each column, cy the tallest row.
    CSize GetColumuExtent(CFont* pFont, BOOL bHeaderOnly);

    // ---- colours (CLR_DEFAULT: from the face provider / the skin / the system) --------------
    // Text and cell backgrounds are the default cells' colours (SetTextColor is the
    // normal default cell's text colour...); the others are the grid's own.
    void SetTextColor(COLORREF clr);
    COLORREF GetTextColor() const;
    void SetTextBkColor(COLORREF clr);
    COLORREF GetTextBkColor() const;
    void SetFixedTextColor(COLORREF clr);
    COLORREF GetFixedTextColor() const;
    void SetFixedBkColor(COLORREF clr);
    COLORREF GetFixedBkColor() const;
    // Background of the fixed columns below the fixed rows.
    void SetFixColBkColor(COLORREF clr);
    COLORREF GetFixColBkColor() const;
    void SetBkColor(COLORREF clr) { m_crBkColor = clr; }  // the area around the cells
    COLORREF GetBkColor() const { return m_crBkColor; }
    void SetGridBkColor(COLORREF clr) { m_crBkColor = clr; }
    COLORREF GetGridBkColor() const { return m_crBkColor; }
    void SetGridLineColor(COLORREF clr) { m_crGridLineColor = clr; }
    COLORREF GetGridLineColor() const { return m_crGridLineColor; }
    void SetSelectedBkColor(COLORREF clr) { m_crSelectedBkColor = clr; }
    COLORREF GetSelectedBkColor() const { return m_crSelectedBkColor; }

    // The colours in force (defaults resolved): what cells draw with.
    virtual COLORREF GetDefaultTextColor(BOOL bFixed) const;
    virtual COLORREF GetDefaultBkColor(BOOL bFixedRow, BOOL bFixedCol) const;
    virtual COLORREF GetEffectiveBkColor() const;
    virtual COLORREF GetEffectiveGridLineColor() const;
    virtual COLORREF GetEffectiveSelectedBkColor() const;
    virtual COLORREF GetEffectiveSelectedTextColor() const;  // CLR_DEFAULT: keep the cell's
    // Rise (1), flat (0) and fall (-1) colours of symbol cells and flashes.
    virtual COLORREF GetTrendColor(int iMark) const;
    // A colour of the face provider / face scheme (E_SysColor).
    COLORREF GetFaceColor(int iSysColor) const;

    // ---- default cells and cell kinds -------------------------------------------------------
    // The four default cells (normal, fixed row, fixed column, corner): cells without
    // a format, colour or font of their own take the default cell's. They are
    // CGridCellSys objects.
    CGridCellBase* GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const;
    // The class of new cells (a CGridCellBase kind with dynamic creation).
    BOOL SetDefaultCellType(CRuntimeClass* pRuntimeClass);
    CRuntimeClass* GetDefaultCellType() const { return m_pRtcDefault; }
    // Virtual mode: the one cell every visible cell is drawn with (of the default
    // cell type); GVN_GETDISPINFO handlers may adjust it per cell.
    CGridCellBase* GetDefaultVirtualCell();
    // Changes a cell's class (its attributes are kept). Nothing happens when the
    // cell is already of that class, unless bReCreate.
    BOOL SetCellType(int nRow, int nCol, CRuntimeClass* pRuntimeClass, BOOL bReCreate = FALSE);

    // ---- cells ---------------------------------------------------------------------------------
    // Null out of range and in virtual mode.
    CGridCellBase* GetCell(int nRow, int nCol) const;
    CGridCellBase* GetCell(const CCellID& cell) const { return GetCell(cell.row, cell.col); }
    BOOL SetItem(const GV_ITEM* pItem);
    BOOL GetItem(GV_ITEM* pItem);
    BOOL SetItemText(int nRow, int nCol, LPCTSTR str);
    CString GetItemText(int nRow, int nCol) const;
    // The text a cell shows at a display row (a symbol cell's without its rise/fall mark, as
    // it draws it), asked from the owner in virtual mode, with its sort value (FLT_MAX when it
    // has none); empty out of range.
    CString GetShownItemText(int nShowRow, int nCol, float* pfCompare = nullptr);
    // The same text with the colour it is shown in (CLR_DEFAULT for the grid's own).
    CString GetShownItemTextAndColour(int nShowRow, int nCol, COLORREF& crText);
    BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
    LPARAM GetItemData(int nRow, int nCol) const;
    BOOL SetItemImage(int nRow, int nCol, int iImage);
    int GetItemImage(int nRow, int nCol) const;
    BOOL SetItemState(int nRow, int nCol, UINT state);
    UINT GetItemState(int nRow, int nCol) const;
    BOOL SetItemFormat(int nRow, int nCol, UINT nFormat);
    UINT GetItemFormat(int nRow, int nCol) const;
    BOOL SetItemBkColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
    COLORREF GetItemBkColour(int nRow, int nCol) const;
    BOOL SetItemFgColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
    COLORREF GetItemFgColour(int nRow, int nCol) const;
    BOOL SetItemFont(int nRow, int nCol, const LOGFONT* lf);
    const LOGFONT* GetItemFont(int nRow, int nCol);
    BOOL IsItemEditing(int /*nRow*/, int /*nCol*/) { return FALSE; }

    void SetImageList(CImageList* pList) { m_pImageList = pList; }
    CImageList* GetImageList() const { return m_pImageList; }

    // ---- merged cells --------------------------------------------------------------------------
    // A merged range shows its top-left cell over the whole range; writes to other
    // cells of the range are kept but not shown. Ranges must not overlap. Auto-sizing
    // leaves out the cells of a range over several columns (for widths) or rows (heights).
    BOOL MergeCells(int nStartRow, int nStartCol, int nEndRow, int nEndCol);
    BOOL MergeCells(const CCellRange& range);
    // Undoes the merged range holding the cell (FALSE when none).
    BOOL UnMergeCells(int nRow, int nCol);
    void UnMergeAllCells();
    // The top-left cell of the merged range holding the cell (the cell itself when none).
    CCellID GetMergeCellID(CCellID cell) const;
    CCellRange GetMergeCellRange(CCellID cell) const;  // invalid when none
    // Background of the whole merged range (its top-left cell's background).
    void SetMergeCellBkColor(int nRow, int nCol, COLORREF clr);
    // Row nRow shows cell (nRow, nCol) over nColSpan columns; 1 or less undoes it.
    void UnionCellShowRect(int nRow, int nCol, int nColSpan);

    // ---- geometry -----------------------------------------------------------------------------
    BOOL IsValid(int nRow, int nCol) const { return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols; }
    BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    BOOL IsValid(const CCellRange& range) const;
    BOOL IsCellFixed(int nRow, int nCol) const { return nRow < m_nFixedRows || nCol < m_nFixedCols; }
    BOOL IsCellVisible(int nRow, int nCol);
    BOOL IsCellVisible(CCellID cell) { return IsCellVisible(cell.row, cell.col); }
    // The cell's rectangle in client coordinates (merged ranges: the whole range).
    // FALSE when the cell is scrolled out of view.
    BOOL GetCellRect(int nRow, int nCol, LPRECT pRect);
    BOOL GetCellRect(const CCellID& cell, LPRECT pRect) { return GetCellRect(cell.row, cell.col, pRect); }
    BOOL GetCellOrigin(int nRow, int nCol, LPPOINT p);
    BOOL GetTextRect(int nRow, int nCol, LPRECT pRect);
    BOOL GetCellRangeRect(const CCellRange& cellRange, LPRECT lpRect);
    // The cell under a client point (invalid off the cells). With
    // bAllowFixedCellCheck FALSE, fixed cells count as off.
    CCellID GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck = TRUE);
    // A client point relative to cell (nRow, nCol)'s top-left corner.
    CPoint GetPointClickedExt(int nRow, int nCol, const CPoint& point);
    // GVHT_* flags of a client point; *pCell gets the cell.
    UINT HitTest(CPoint point, CCellID* pCell = nullptr);

    // Visible cells: the data (non-fixed) cells shown, fully or in part.
    CCellRange GetVisibleNonFixedCellRange(LPRECT pRect = nullptr, BOOL bForceRecalculation = FALSE);
    CCellRange GetVisibleFixedCellRange(LPRECT pRect = nullptr, BOOL bForceRecalculation = FALSE);
    CCellID GetTopleftNonFixedCell(BOOL bForceRecalculation = FALSE);
    CCellRange GetCellRange() const;
    // Rows and columns of the visible data range (0 when none); FALSE when empty.
    BOOL GetVisibleCellSpan(int& nRows, int& nCols);

    // ---- scrolling ------------------------------------------------------------------------------
    // nBar SB_HORZ or SB_VERT. Positions count rows / columns (see above).
    int GetScrollPos32(int nBar, BOOL bGetTrackPos = FALSE);
    BOOL SetScrollPos32(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollLimit32(int nBar);
    void ResetScrollBars();
    void EnsureVisible(CCellID& cell) { EnsureVisible(cell.row, cell.col); }
    void EnsureVisible(int nRow, int nCol);
    // Scrolls so that the cell is the top-left data cell (as far as scrolling allows).
    void EnsureTopLeftCell(int nRow, int nCol);
    void EnsureTopLeftCell(const CCellID& cell) { EnsureTopLeftCell(cell.row, cell.col); }
    // Scrolls to the last row and column.
    void EnsureBottomRightCell();
    // Scroll-bar handling, public so that one grid can follow another.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // 1: no horizontal scrolling past the last column, 2: the same vertically. Kept
    // for callers; this grid never scrolls past the last row / column.
    void SetDonotScrollToNonExistCell(int iFlag) { m_iDonotScrollToNonExist = iFlag; }

    // ---- selection and focus ---------------------------------------------------------------------
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    CCellID SetFocusCell(CCellID cell);
    CCellID SetFocusCell(int nRow, int nCol) { return SetFocusCell(CCellID(nRow, nCol)); }
    void SetSelectedRange(const CCellRange& Range, BOOL bForceRepaint = FALSE, BOOL bSelectCells = TRUE);
    void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE,
                          BOOL bSelectCells = TRUE);
    // Selects the whole row alone and makes its first data cell the focus.
    void SetSelectedSingleRow(int nRow);
    // The bounding range of the selection (invalid when nothing is selected).
    CCellRange GetSelectedCellRange() const;
    int GetSelectedCount() const { return static_cast<int>(m_SelectedCellMap.GetCount()); }
    // Selected cells keyed by (col << 20) | row.
    CMap<DWORD, DWORD, CCellID, CCellID&>& GetSelectedCellMap() { return m_SelectedCellMap; }
    BOOL IsCellSelected(int nRow, int nCol) const;
    BOOL IsCellSelected(CCellID& cell) const { return IsCellSelected(cell.row, cell.col); }
    // Selected rows in ascending order, as CListCtrl's selected items.
    POSITION GetFirstSelectedRowPosition();
    int GetNextSelectedRow(POSITION& pos);
    void SelectAllCells();
    void ResetSelectedRange();
    CCellID GetNextItem(CCellID& cell, int nFlags) const;

    void EnableSelection(BOOL bEnable = TRUE);
    BOOL IsSelectable() const { return m_bEnableSelection; }
    void SetSingleRowSelection(BOOL bSing = TRUE) { m_bSingleRowSelection = bSing; }
    BOOL GetSingleRowSelection() const { return m_bSingleRowSelection; }
    void SetSingleColSelection(BOOL bSing = TRUE) { m_bSingleColSelection = bSing; }
    BOOL GetSingleColSelection() const { return m_bSingleColSelection; }
    // List mode: clicks select whole rows.
    void SetListMode(BOOL bEnableListMode = TRUE) { m_bListMode = bEnableListMode; }
    BOOL GetListMode() const { return m_bListMode; }
    void SetFixedRowSelection(BOOL b) { m_bFixedRowSelection = b; }
    void SetFixedColumnSelection(BOOL b) { m_bFixedColumnSelection = b; }
    // Whether selected cells keep their highlight while the grid has no focus.
    void SetShowSelectWhenLoseFocus(BOOL bShow) { m_bShowSelectWithoutFocus = bShow; }
    // 1 (default): the focus cell also gets a frame; 0: selected rows are only shaded.
    void SetDrawSelectedCellStyle(BOOL bDraw) { m_bDrawSelectedCellStyle = bDraw; }
    // A click below / right of the cells clears the selection.
    void SetBlankClickClearSelection(BOOL bClear) { m_bBlankClickClear = bClear; }

    // ---- sorting ---------------------------------------------------------------------------------
    // Header sorting: a click on a fixed-row cell sorts by its column, flipping the
    // direction when it is already the sort column.
    void SetHeaderSort(BOOL bSortOnClick = TRUE) { m_bSortOnClick = bSortOnClick; }
    BOOL GetHeaderSort() const { return m_bSortOnClick; }
    // The sort shown in the header (an arrow in the sort column).
    void SetSortColumn(int nCol);
    int GetSortColumn() const { return m_nSortColumn; }
    void SetSortAscending(BOOL bAscending);
    BOOL GetSortAscending() const { return m_bAscending; }
    // The direction of the first header-click sort of a column.
    void SetInitSortAscending(BOOL bAscending) { m_bInitSortAscending = bAscending; }
    // Sorts the data rows by column nCol (and records it as the sort shown). The
    // default comparison uses the cells' sort values (SetCompareFloat) when both have
    // one, else their texts. Selection and focus follow the moved rows. In virtual
    // mode the grid's row order is sorted with the virtual comparison.
    BOOL SortItems(int nCol, BOOL bAscending, LPARAM data = 0);
    BOOL SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data = 0);
    BOOL SortTextItems(int nCol, BOOL bAscending, LPARAM data = 0);
    void SetCompareFunction(PFNLVCOMPARE pfnCompare) { m_pfnCompare = pfnCompare; }
    // Sorts by the listed columns in turn (the first non-zero comparison decides);
    // iDirection 1 keeps the comparison's order, anything else reverses it.
    BOOL SortItemsDirect(PFNGRIDDIRECTCOMPARE pfnCompare, const CArray<int, int>& aCols, int iDirection,
                         LPARAM lParam);
    // Sorts again by the current sort column and direction.
    BOOL ReSort();
    static int CALLBACK pfnCellTextCompare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    static int CALLBACK pfnCellNumericCompare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    // The default comparison (sort value, else text).
    static int CALLBACK pfnCellDefaultCompare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    // ---- virtual mode ----------------------------------------------------------------------------
    // The grid stores no cells; every cell drawn is asked from the owner with
    // GVN_GETDISPINFO (item.row is the data row: display rows map through the
    // grid's row order, which header sorting changes).
    void SetVirtualMode(BOOL bVirtual);
    BOOL GetVirtualMode() const { return m_bVirtualMode; }
    void SetVirtualCompare(PVIRTUALCOMPARE pfnCompare) { m_pfnVirtualCompare = pfnCompare; }
    PVIRTUALCOMPARE GetVirtualCompare() const { return m_pfnVirtualCompare; }
    // Back to data order (display row = data row).
    void ResetVirtualOrder();
    // The data row shown at a display row (fixed rows map to themselves).
    int GetDataRowNO(int nShowRow) const;
    // The display number (1 = first data row) of a data row; FALSE for fixed rows and
    // rows out of range.
    BOOL GetShowRowNO(int nDataRow, int& nShowNO) const;
    // Header-click handling (sort and callbacks); callable to sort as a click would.
    virtual void OnFixedRowClick(CCellID& cell, CPoint point);
    virtual void OnFixedColumnClick(CCellID& cell, CPoint point);

    // ---- drawing ------------------------------------------------------------------------------------
    // Recomputes the scroll bars and repaints everything now.
    void Refresh();
    BOOL RedrawCell(int nRow, int nCol, CDC* pDC = nullptr);
    BOOL RedrawCell(const CCellID& cell, CDC* pDC = nullptr) { return RedrawCell(cell.row, cell.col, pDC); }
    BOOL RedrawRow(int row);
    BOOL RedrawColumn(int col);
    // Marks for the next paint only.
    BOOL DeferRedrawCell(int nRow, int nCol) { return InvalidateCellRect(nRow, nCol); }
    BOOL DeferRedrawRow(int nRow);
    BOOL InvalidateCellRect(int nRow, int nCol);
    BOOL InvalidateCellRect(const CCellID& cell) { return InvalidateCellRect(cell.row, cell.col); }
    BOOL InvalidateCellRect(const CCellRange& cellRange);
    BOOL InvalideRow(int nRow) { return DeferRedrawRow(nRow); }
    // Stops / restarts drawing (many changes at once).
    void SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars = FALSE);
    // The whole grid into pDC (client coordinates); WM_PAINT calls it with the memory
    // DC clipped to the update rectangle.
    virtual void OnDraw(CDC* pDC);

    // Changed values (SetText with bBlink) flash for a moment.
    void EnableBlink(BOOL bEnable) { m_bBlink = bEnable; }
    BOOL IsBlinkEnabled() const { return m_bBlink; }
    void SetBlinkDuration(int nMs) { m_nBlinkMs = nMs > 0 ? nMs : 1; }
    int GetBlinkDuration() const { return m_nBlinkMs; }
    // Kept for callers: painting always goes through the memory DC.
    void SetDoubleBuffering(BOOL bBuffer = TRUE) { m_bDoubleBuffer = bBuffer; }

    // Grid lines: ShowGridLine switches them on and off as a whole; SetGridLines
    // chooses which (GVL_*).
    void ShowGridLine(BOOL bShow);
    BOOL IsShowGridLine() const { return m_bShowGridLine; }
    void SetGridLines(int nWhichLines = GVL_BOTH);
    int GetGridLines() const { return m_nGridLines; }
    // Fixed cells draw the same grid lines as data cells (instead of a raised edge).
    void SetDrawFixedCellGridLineAsNormal(BOOL bNormal) { m_bFixedLinesAsNormal = bNormal; }
    // Rows and columns only partly visible at the bottom / right are left blank.
    void SetAutoHideFragmentaryCell(BOOL bHide) { m_bAutoHideFragmentary = bHide; }
    BOOL GetAutoHideFragmentaryCell() const { return m_bAutoHideFragmentary; }
    // Texts too wide for their cell are drawn whole (past the cell) instead of cut.
    void SetFullShowCell(BOOL bFull) { m_bFullShowCell = bFull; }
    // Texts too wide for their cell are hidden (instead of cut); SetIgnoreHideTextFlag
    // overrides it.
    void SetHideTextFlag(BOOL bHide) { m_bHideText = bHide; }
    void SetIgnoreHideTextFlag(BOOL bIgnore) { m_bIgnoreHideText = bIgnore; }
    // The fixed rows' background extends to the right edge past the last column.
    void SetDrawFixRowExtentBk(BOOL bExtent) { m_bFixRowExtentBk = bExtent; }
    // Rounded corners of the grid (kept for callers; corners are square).
    void EnablePolygonCorner(BOOL bEnable) { m_bPolygonCorner = bEnable; }
    // Leave the first n rows out of header-click handling.
    void SetIgnoreHeader(int nIgnore) { m_nIgnoreHeader = nIgnore; }
    // Title tips (a cell's tip text over a cut text): the setting is kept; this grid
    // shows no tip window.
    void EnableTitleTips(BOOL bEnable = TRUE) { m_bTitleTips = bEnable; }
    BOOL GetTitleTips() const { return m_bTitleTips; }
    // Marks (GVIS_MARKTEXT, mark items) drawn at all.
    void EnableTitleMark(BOOL bEnable = TRUE) { m_bTitleMark = bEnable; }
    BOOL GetTitleMark() const { return m_bTitleMark; }
    void EnableDragAndDrop(BOOL bAllow = TRUE) { m_bAllowDragAndDrop = bAllow; }
    // The user may resize columns / rows by dragging their header dividers.
    void SetColumnResize(BOOL bResize = TRUE) { m_bAllowColumnResize = bResize; }
    void SetRowResize(BOOL bResize = TRUE) { m_bAllowRowResize = bResize; }

    // Editing: the kit's grids are read-only tables; these keep the callers' settings.
    void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
    BOOL IsEditable() const { return m_bEditable; }
    void EndEditing() {}
    void SetColsEditableFlag(int iFlag) { m_iColsEditableFlag = iFlag; }
    void SetEditableCols(const CArray<int, int>& aCols);

    // Mouse modes (MOUSE_*); MOUSE_DRAGGING while the owner drags a row stops the
    // grid's own selection tracking.
    enum eMouseModes {
        MOUSE_NOTHING = 0,
        MOUSE_SELECT_ALL,
        MOUSE_SELECT_COL,
        MOUSE_SELECT_ROW,
        MOUSE_SELECT_CELLS,
        MOUSE_SCROLLING_CELLS,
        MOUSE_OVER_ROW_DIVIDE,
        MOUSE_SIZING_ROW,
        MOUSE_OVER_COL_DIVIDE,
        MOUSE_SIZING_COL,
        MOUSE_PREPARE_EDIT,
        MOUSE_PREPARE_DRAG,
        MOUSE_DRAGGING,
        MOUSE_MOVING_CTRL
    };
    void SetMouseMode(int nMode) { m_MouseMode = nMode; }
    int GetMouseMode() const { return m_MouseMode; }
    // The whole grid can be dragged within its parent with the left button (the owner
    // hears OnCanCtrlMove / OnCtrlMove).
    void SetFullDragAble(BOOL bAble) { m_bFullDragAble = bAble; }

    // ---- statistics for tests and tuning ----------------------------------------------------------
    // Cells drawn since creation (each cell drawn by a paint counts once).
    unsigned long GetDrawnCellCount() const { return m_nDrawnCells; }
    // Display requests (GVN_GETDISPINFO) sent since creation.
    unsigned long GetDispInfoCount() const { return m_nDispInfoSent; }

    // ---- fonts (internal use by the cells) ----------------------------------------------------------
    // A font object for a LOGFONT, created once and kept by the grid.
    CFont* GetCachedFont(const LOGFONT& lf);
    // The grid's own font (WM_SETFONT, else the face provider's / the skin's normal font).
    virtual const LOGFONT* GetGridLogFont() const;
    virtual CFont* GetGridFontObject();

protected:
    // What a cell shows at a display row (its text, and on request its sort value and colour).
    CString ShownItem(int nShowRow, int nCol, float* pfCompare, COLORREF* pcrText);
    // ---- message handlers
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg LRESULT OnSetFontMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFontMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBarScrolled(WPARAM wParam, LPARAM lParam);
    void PreSubclassWindow() override;
    DECLARE_MESSAGE_MAP()

    // ---- notifications
    HWND GetNotifyTarget() const;  // the owner, else the parent
    LRESULT SendMessageToParent(int nRow, int nCol, int nMessage, CPoint pt = CPoint(-1, -1), int iValue = 0);
    // Fills (virtual mode) the item of a display cell from the owner.
    void SendDisplayRequest(GV_ITEM& item, int nShowRow, int nCol);
    void SendCacheHintToParent(const CCellRange& range);

    // ---- drawing internals
    void DrawCellsIn(CDC* pDC, const CRect& rcClip);
    void DrawOneCell(CDC* pDC, int nRow, int nCol, const CRect& rect);
    void DrawSortArrow(CDC* pDC, const CRect& rcCell, COLORREF clr);
    void DrawGridLines(CDC* pDC, const CRect& rcClip, int nLastRow, int nLastCol);
    void EnsureMemDC(CDC* pRefDC, int cx, int cy);

    // ---- layout internals
    void InvalidateLayout() { m_bLayoutDirty = true; }
    void UpdateLayout() const;
    int RowTop(int nRow) const;  // client y of the row's top (may be off screen)
    int ColLeft(int nCol) const; // client x of the column's left
    int TopRow() const { return m_nFixedRows + m_nVScroll; }
    int LeftCol() const { return m_nFixedCols + m_nHScroll; }
    int MaxVScroll() const;
    // The cell lies in a merged range over more than one column (bColumns) or row: auto-sizing
    // leaves it out.
    bool IsInMergeAcross(int nRow, int nCol, bool bColumns) const;
    int MaxHScroll() const;
    int RowAtY(int y) const;     // -1 outside the rows
    int ColAtX(int x) const;
    void ScrollTo(int nHPos, int nVPos, BOOL bNotify);
    void UpdateScrollBarsNow();
    void NotifyVirtualSizeIfChanged();
    void ResetScrollBarsAndRedraw();
    void ScrollByMessage(int nBar, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);  // WM_VSCROLL / WM_HSCROLL  // after a change of sizes or counts; nothing without a window

    // ---- selection internals
    BOOL ChangeFocusAndSelection(CCellID cellFocus, const CCellRange& sel, BOOL bNotify, BOOL bKeepOld = FALSE);
    void SelectCell(int nRow, int nCol, BOOL bSelect);
    void ClearSelectionInternal(BOOL bInvalidate);
    CCellRange RangeForClick(CCellID cell) const;
    void MoveFocus(int dRow, int dCol, BOOL bPage, BOOL bHome, BOOL bEnd);
    void InvalidateRowRect(int nRow);

    // ---- row storage
    void SetCounts(int nRows, int nCols, int nFixedRows, int nFixedCols);  // what the constructors ask for
    CGridCellBase* CreateCell(int nRow, int nCol);
    void DestroyCell(CGridCellBase* pCell);
    void FixStateBits(int nRow);
    void ApplyRowPermutation(const std::vector<int>& order);  // order[i] = old data row at i
    BOOL SortRowsWith(int (*cmp)(int a, int b, void* ctx), void* ctx);
    void StartBlinkTimer();
    void Listen(CXScrollBar* pBar, HWND& hListen);
    void StopListening(HWND& hListen);

    // ---- data
    IIoViewBase* m_pIoViewBase;
    CGridCtrlCB* m_pUserCB;
    CXScrollBar* m_pXSBHorz;
    CXScrollBar* m_pXSBVert;
    // Bars this grid listens to, by window: when the grid goes away the bar objects
    // may already be gone (their owners destroy them first), their windows tell.
    HWND m_hListenHorz = nullptr;
    HWND m_hListenVert = nullptr;
    CImageList* m_pImageList;

    int m_nRows, m_nCols, m_nFixedRows, m_nFixedCols;
    std::vector<std::vector<CGridCellBase*>> m_RowData;  // empty in virtual mode
    std::vector<int> m_arRowHeights;
    std::vector<int> m_arColWidths;
    mutable std::vector<long> m_arRowTops;   // prefix sums (row i starts at m_arRowTops[i])
    mutable std::vector<long> m_arColLefts;
    mutable bool m_bLayoutDirty;
    int m_nDefCellHeight, m_nDefCellWidth, m_nDefCellMargin;
    BOOL m_bRowHeightFixed;
    int m_nBatchInsert;
    long m_nLastVirtualWidth, m_nLastVirtualHeight;

    CRuntimeClass* m_pRtcDefault;
    CGridCellSys* m_pDefaultCells[4];  // normal, fixed row, fixed col, corner
    CGridCellBase* m_pVirtualCell;

    COLORREF m_crBkColor, m_crGridLineColor, m_crSelectedBkColor;
    LOGFONT m_lfFont;
    BOOL m_bFontSet;
    struct FontCache;
    std::unique_ptr<FontCache> m_pFontCache;

    int m_nVScroll, m_nHScroll;  // rows / columns scrolled off
    BOOL m_bStdHScroll, m_bStdVScroll;  // created with WS_HSCROLL / WS_VSCROLL: standard bars wanted
    BOOL m_bUpdatingBars;
    int m_iDonotScrollToNonExist;

    CCellID m_idCurrentCell;
    CCellID m_idSelectAnchor;
    CMap<DWORD, DWORD, CCellID, CCellID&> m_SelectedCellMap;
    std::vector<int> m_arSelRowsCache;
    BOOL m_bEnableSelection, m_bSingleRowSelection, m_bSingleColSelection, m_bListMode, m_bFixedRowSelection,
        m_bFixedColumnSelection, m_bShowSelectWithoutFocus, m_bDrawSelectedCellStyle, m_bBlankClickClear;

    BOOL m_bSortOnClick, m_bAscending, m_bInitSortAscending;
    int m_nSortColumn;
    PFNLVCOMPARE m_pfnCompare;
    LPARAM m_lSortData;
    PFNLVCOMPARE m_pfnLastSort;  // the comparison of the last SortItems (ReSort)

    BOOL m_bVirtualMode;
    PVIRTUALCOMPARE m_pfnVirtualCompare;
    std::vector<int> m_arVirtualOrder;    // display row -> data row over all rows; empty: identity
    std::vector<int> m_arVirtualInverse;  // data row -> display row

    std::vector<CCellRange> m_arMerges;

    BOOL m_bAllowDraw, m_bBlink, m_bDoubleBuffer, m_bShowGridLine, m_bFixedLinesAsNormal, m_bAutoHideFragmentary,
        m_bFullShowCell, m_bHideText, m_bIgnoreHideText, m_bFixRowExtentBk, m_bPolygonCorner, m_bTitleTips,
        m_bTitleMark, m_bAllowDragAndDrop, m_bAllowColumnResize, m_bAllowRowResize, m_bEditable, m_bFullDragAble;
    int m_nGridLines, m_nIgnoreHeader, m_iColsEditableFlag;
    std::vector<int> m_arEditableCols;
    int m_nBlinkMs;
    BOOL m_bBlinkTimer;

    // Mouse.
    int m_MouseMode;
    CPoint m_ptLeftDown;
    CCellID m_idLeftDown;
    int m_nResizeIndex;   // the column / row being resized
    int m_nResizeStart;   // its size when the drag began
    BOOL m_bLButtonDown;
    BOOL m_bSkipNextClick;          // the button-up after a double click sends no NM_CLICK
    BOOL m_bInHeaderClick;          // the owner's header callback is running
    BOOL m_bHeaderSortedThisClick;  // this header click already sorted
    BOOL m_bInScrollForward;        // passing a bar's scroll on to the owner
    CPoint m_ptMoveOrigin; // full drag: the grid's top-left when the drag began (parent coordinates)

    // Painting.
    CDC* m_pMemDC;
    CBitmap* m_pMemBitmap;
    HGDIOBJ m_hOldMemBitmap;
    CSize m_sizeMem;

    std::unique_ptr<GV_DISPINFO> m_pDispInfo;  // reused by every display request
    BOOL m_bPaintShowSel;  // this paint shows the selection (focus, or shown without it)
    DWORD m_dwPaintTick;   // the clock at the start of this paint (flashes)

    unsigned long m_nDrawnCells;
    unsigned long m_nDispInfoSent;

    friend class CGridCellBase;
    friend class CGridCellSys;
    friend class CGridCellSymbol;
    friend class CGridCellNormalSys;
    friend class CGridCellImage;
};
