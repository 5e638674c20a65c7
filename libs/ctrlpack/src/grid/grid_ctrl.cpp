// CGridCtrl: construction, row and cell storage, sizes, colours, items, merged
// cells, geometry and scrolling.
#include "grid/grid_internal.h"

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/IoViewBase.h"
#include "ctrlpack/XScrollBar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

using namespace ctrlpack::grid;

namespace ctrlpack::grid {

// Keeps a grid's rows, columns and cells and works out where they are on screen. Sizes are stored
// per row and column, and UpdateLayout turns them into running totals that hit testing, cell
// rectangles and scroll limits read. Scroll positions count data rows and columns, not pixels.
// Cells, sizes, selection, merged ranges and row order all refer to rows or columns by index, so a
// change of the counts concerns several of them. In virtual mode no cells are stored and the owner
// is asked for what is shown.
struct LfHash {
    size_t operator()(const LOGFONT& lf) const noexcept
    {
        size_t h = 1469598103934665603ULL;
        auto mix = [&h](size_t v) { h = (h ^ v) * 1099511628211ULL; };
        mix(static_cast<size_t>(lf.lfHeight));
        mix(static_cast<size_t>(lf.lfWidth));
        mix(static_cast<size_t>(lf.lfWeight));
        mix(lf.lfItalic | (lf.lfUnderline << 8) | (lf.lfStrikeOut << 16) | (lf.lfCharSet << 24));
        // Stops at the terminator, as the wcsncmp in LfEq does. Characters left behind a shorter
        // name would otherwise give equal fonts different hashes.
        for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i)
            mix(static_cast<size_t>(lf.lfFaceName[i]));
        return h;
    }
};

// Compares lfEscapement, which LfHash leaves out. That is allowed, since fonts that are equal here
// still hash alike; the reverse, a field hashed but not compared, would break the lookup.
struct LfEq {
    bool operator()(const LOGFONT& a, const LOGFONT& b) const noexcept
    {
        return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
               a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
               a.lfCharSet == b.lfCharSet && a.lfEscapement == b.lfEscapement &&
               wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
    }
};

} // namespace ctrlpack::grid

// Owns the fonts that GetCachedFont hands out, so callers must not delete them and must not use
// them after the cache is gone. An entry is null where a font could not be created; deleting null
// does nothing.
struct CGridCtrl::FontCache {
    std::unordered_map<LOGFONT, CFont*, LfHash, LfEq> fonts;
    ~FontCache()
    {
        for (auto& kv : fonts)
            delete kv.second;
    }
};

namespace {

// Rows and columns are laid out alike: one axis is the sizes, their prefix sums
// (starts[i] is where item i begins, starts[n] the total) and the fixed leading items.

// The item i in [lo, hi) with starts[i] <= pos < starts[i + 1], else -1.
int FindOnAxis(const std::vector<long>& starts, long pos, int lo, int hi)
{
    // upper_bound finds the first start beyond pos, so the item is the one before it. Items of
    // size 0 are passed over: with starts 0, 20, 20, 50 and pos 20 the answer is item 2, not the
    // empty item 1. The end of the range takes part in the search, which is how a position behind
    // the last item is told apart.
    auto it = std::upper_bound(starts.begin() + lo, starts.begin() + hi + 1, pos);
    int i = static_cast<int>(it - starts.begin()) - 1;
    return (i >= lo && i < hi) ? i : -1;
}

// Client coordinate of item i's start with the data items scrolled so that `first` follows the fixed ones.
long AxisStart(const std::vector<long>& starts, int i, int nFixed, int first, int n)
{
    // Fixed items don't move when the data scrolls.
    if (i < nFixed)
        return starts[static_cast<size_t>(i)];
    // With one fixed item, starts 0, 20, 40, 60 and first = 2, item 2 begins at 20 + 40 - 40 = 20,
    // right after the fixed one. An item before first gets a smaller coordinate, under the fixed
    // part or negative.
    return starts[static_cast<size_t>(nFixed)] + starts[static_cast<size_t>(i)] -
           starts[static_cast<size_t>(min(first, n))];
}

// The item under client coordinate pos, -1 outside.
int AxisItemAt(const std::vector<long>& starts, int pos, int nFixed, int first, int n)
{
    if (pos < 0)
        return -1;
    const long fixedExt = starts[static_cast<size_t>(nFixed)];
    if (pos < fixedExt)
        return FindOnAxis(starts, pos, 0, nFixed);
    // first may lie behind the end when there are fewer data items than the scroll position
    // assumes; the limit keeps the index inside starts.
    first = min(first, n);
    // Turns the client position back into an unscrolled one. With 20 fixed pixels and a first item
    // that starts at 60, pos 25 is looked up as 65.
    return FindOnAxis(starts, pos - fixedExt + starts[static_cast<size_t>(first)], first, n);
}

// The largest scroll position: the first data item from which everything to the end fits in clientExt.
int AxisMaxScroll(const std::vector<long>& starts, int nFixed, int n, long clientExt)
{
    long avail = clientExt - starts[static_cast<size_t>(nFixed)];
    // The fixed part fills the window, so scrolling is allowed until the last data item comes
    // first. The callers make sure there is at least one data item; otherwise this would be -1.
    if (avail <= 0)
        return n - nFixed - 1;
    const long total = starts[static_cast<size_t>(n)];
    // Binary search, since the rest of the axis shrinks as mid grows. Six rows of 20, one of them
    // fixed, in a client height of 80 leave 60 for data: mid 3 fits (120 - 60), mid 2 doesn't (120
    // - 40), so lo ends at 3 and the limit is 2.
    int lo = nFixed, hi = n - 1;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (total - starts[static_cast<size_t>(mid)] <= avail)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo - nFixed;
}

// The scroll position that brings data item i into view from the current first item.
int AxisScrollToShow(const std::vector<long>& starts, int i, int nFixed, int first, long clientExt)
{
    // Scrolling back makes the item the first one shown; scrolling forward goes just as far as its
    // end needs.
    if (i < first)
        return i - nFixed;
    long avail = clientExt - starts[static_cast<size_t>(nFixed)];
    long end = starts[static_cast<size_t>(i) + 1];
    // Stops at the item itself, so one that is larger than the room is shown from its start. With
    // rows of 20, one fixed, room for 60 and first = 1, row 4 ends at 100: first goes to 2, where
    // 100 - 40 fits, and the position is 1.
    while (first < i && end - starts[static_cast<size_t>(first)] > avail)
        ++first;
    return first - nFixed;
}

// Sizes 20, 30, 0 give starts 0, 20, 50, 50. There is one entry more than there are items, so the
// total can be read as starts[n] even for an empty axis.
void PrefixSums(const std::vector<int>& sizes, std::vector<long>& starts)
{
    starts.resize(sizes.size() + 1);
    starts[0] = 0;
    for (size_t i = 0; i < sizes.size(); ++i)
        starts[i + 1] = starts[i] + sizes[i];
}

// Shares extra pixels out over sizes[first..]; the last one takes the rest. False when nothing changes.
bool SpreadExtra(std::vector<int>& sizes, int first, long extra)
{
    const int n = static_cast<int>(sizes.size()) - first;
    if (n <= 0 || extra <= 0)
        return false;
    // Whole pixels: 10 extra over 3 items give 3, 3 and 4, so the sum matches extra exactly.
    long each = extra / n;
    long rest = extra - each * n;
    for (size_t i = static_cast<size_t>(first); i < sizes.size(); ++i)
        sizes[i] += static_cast<int>(each + (i + 1 == sizes.size() ? rest : 0));
    return true;
}

// Applies a change to a stored cell; FALSE where there is none (virtual mode, outside the grid).
template <class Fn>
BOOL ChangeCell(CGridCellBase* p, Fn&& change)
{
    if (!p)
        return FALSE;
    change(*p);
    return TRUE;
}

} // namespace

IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(WM_SETFONT, &CGridCtrl::OnSetFontMsg)
    ON_MESSAGE(WM_GETFONT, &CGridCtrl::OnGetFontMsg)
    ON_MESSAGE(XSB_MSG_SCROLLED, &CGridCtrl::OnBarScrolled)
END_MESSAGE_MAP()

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : m_pIoViewBase(nullptr), m_pUserCB(nullptr), m_pXSBHorz(nullptr), m_pXSBVert(nullptr), m_pImageList(nullptr),
      m_nRows(0), m_nCols(0), m_nFixedRows(0), m_nFixedCols(0), m_bLayoutDirty(true), m_nDefCellHeight(22),
      m_nDefCellWidth(60), m_nDefCellMargin(3), m_bRowHeightFixed(FALSE), m_nBatchInsert(0),
      m_nLastVirtualWidth(-1), m_nLastVirtualHeight(-1), m_pRtcDefault(RUNTIME_CLASS(CGridCell)),
      m_pVirtualCell(nullptr), m_crBkColor(CLR_DEFAULT), m_crGridLineColor(CLR_DEFAULT),
      m_crSelectedBkColor(CLR_DEFAULT), m_bFontSet(FALSE), m_pFontCache(new FontCache), m_nVScroll(0), m_nHScroll(0), m_bStdHScroll(FALSE),
      m_bStdVScroll(FALSE), m_bUpdatingBars(FALSE),
      m_iDonotScrollToNonExist(0), m_bEnableSelection(TRUE), m_bSingleRowSelection(FALSE),
      m_bSingleColSelection(FALSE), m_bListMode(FALSE), m_bFixedRowSelection(FALSE), m_bFixedColumnSelection(FALSE),
      m_bShowSelectWithoutFocus(TRUE), m_bDrawSelectedCellStyle(TRUE), m_bBlankClickClear(FALSE),
      m_bSortOnClick(FALSE), m_bAscending(TRUE), m_bInitSortAscending(TRUE), m_nSortColumn(-1),
      m_pfnCompare(nullptr), m_lSortData(0), m_pfnLastSort(nullptr), m_bVirtualMode(FALSE),
      m_pfnVirtualCompare(nullptr), m_bAllowDraw(TRUE), m_bBlink(FALSE), m_bDoubleBuffer(TRUE),
      m_bShowGridLine(TRUE), m_bFixedLinesAsNormal(FALSE), m_bAutoHideFragmentary(TRUE), m_bFullShowCell(FALSE),
      m_bHideText(FALSE), m_bIgnoreHideText(FALSE), m_bFixRowExtentBk(FALSE), m_bPolygonCorner(FALSE),
      m_bTitleTips(TRUE), m_bTitleMark(TRUE), m_bAllowDragAndDrop(FALSE), m_bAllowColumnResize(TRUE),
      m_bAllowRowResize(FALSE), m_bEditable(FALSE), m_bFullDragAble(FALSE), m_nGridLines(GVL_BOTH),
      m_nIgnoreHeader(0), m_iColsEditableFlag(0), m_nBlinkMs(1000), m_bBlinkTimer(FALSE), m_MouseMode(MOUSE_NOTHING),
      m_nResizeIndex(-1), m_nResizeStart(0), m_bLButtonDown(FALSE),
      m_bSkipNextClick(FALSE), m_bInHeaderClick(FALSE), m_bHeaderSortedThisClick(FALSE), m_bInScrollForward(FALSE), m_pMemDC(nullptr), m_pMemBitmap(nullptr),
      m_hOldMemBitmap(nullptr), m_sizeMem(0, 0), m_bPaintShowSel(TRUE), m_dwPaintTick(0), m_nDrawnCells(0),
      m_nDispInfoSent(0)
{
    memset(&m_lfFont, 0, sizeof(m_lfFont));
    // The index order is normal, fixed row, fixed column, corner. GetDefaultCell and the setters
    // for the fixed colours depend on it.
    static const DWORD states[4] = {0, GVIS_FIXED | GVIS_FIXEDROW, GVIS_FIXED | GVIS_FIXEDCOL,
                                    GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL};
    for (int i = 0; i < 4; ++i) {
        m_pDefaultCells[i] = new CGridCellSys;
        m_pDefaultCells[i]->SetGrid(this);
        m_pDefaultCells[i]->SetState(states[i]);
        m_pDefaultCells[i]->SetFormat(i == 0 ? kNormalFormat : kFixedFormat);
        m_pDefaultCells[i]->SetMargin(static_cast<UINT>(m_nDefCellMargin));
    }
    RegisterWindowClass();
    // Comes last because it creates cells, which needs the default class and sizes. The members
    // start at 0 rows and columns, so the grid grows here by the same path as later. There is no
    // window yet, and the scroll bar resets return at once.
    SetCounts(nRows, nCols, nFixedRows, nFixedCols);
}

// Totals before fixed counts: SetFixedRowCount and SetFixedColumnCount enlarge the grid when asked
// for more than it has, and SetRowCount and SetColumnCount lower a fixed count that no longer
// fits.
void CGridCtrl::SetCounts(int nRows, int nCols, int nFixedRows, int nFixedCols)
{
    SetRowCount(nRows);
    SetColumnCount(nCols);
    SetFixedRowCount(nFixedRows);
    SetFixedColumnCount(nFixedCols);
}

CGridCtrl::~CGridCtrl()
{
    // The window goes first, while the members that OnDestroy uses still exist.
    if (m_hWnd)
        DestroyWindow();
    for (auto& row : m_RowData)
        for (CGridCellBase* p : row)
            delete p;
    m_RowData.clear();
    for (CGridCellSys*& p : m_pDefaultCells) {
        delete p;
        p = nullptr;
    }
    delete m_pVirtualCell;
    if (m_pMemDC) {
        // GDI doesn't delete a bitmap that is selected into a DC, so the old one is put back
        // before the DC and the bitmap are deleted.
        if (m_hOldMemBitmap)
            m_pMemDC->SelectObject(m_hOldMemBitmap);
        delete m_pMemDC;
    }
    delete m_pMemBitmap;
}

BOOL CGridCtrl::RegisterWindowClass()
{
    WNDCLASS wc;
    // A second registration under the same name would fail, and the constructor of each grid comes
    // here, so an existing class counts as success.
    if (::GetClassInfo(AfxGetInstanceHandle(), GRIDCTRL_CLASSNAME, &wc))
        return TRUE;
    memset(&wc, 0, sizeof(wc));
    // Without CS_DBLCLKS the window would get no double-click messages.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = GRIDCTRL_CLASSNAME;
    return AfxRegisterClass(&wc);
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    if (!RegisterWindowClass())
        return FALSE;
    if (!CWnd::Create(GRIDCTRL_CLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // The counts given to the constructor were set without a client area to measure, so the scroll
    // limits are worked out now.
    ResetScrollBars();
    return TRUE;
}

int CGridCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Remembered from creation, because Windows changes these style bits itself when it shows or
    // hides a standard bar. UpdateScrollBarsNow needs to know whether a bar was asked for, not
    // whether it is visible at the moment.
    m_bStdHScroll = (lpCreateStruct->style & WS_HSCROLL) != 0;
    m_bStdVScroll = (lpCreateStruct->style & WS_VSCROLL) != 0;
    // Bars attached before the window existed start listening now.
    Listen(m_pXSBHorz, m_hListenHorz);
    Listen(m_pXSBVert, m_hListenVert);
    return 0;
}

// Serves a window that was created elsewhere, such as by a dialog template, and is attached
// afterwards. No WM_CREATE arrives for it then, so the two scroll bar flags are read from the live
// style here as well.
void CGridCtrl::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    m_bStdHScroll = (GetStyle() & WS_HSCROLL) != 0;
    m_bStdVScroll = (GetStyle() & WS_VSCROLL) != 0;
    ResetScrollBars();
}

void CGridCtrl::OnDestroy()
{
    if (m_bBlinkTimer) {
        KillTimer(kBlinkTimer);
        m_bBlinkTimer = FALSE;
    }
    // Done while m_hWnd is still valid, since that handle is what the bars know this listener by.
    StopListening(m_hListenHorz);
    StopListening(m_hListenVert);
    CWnd::OnDestroy();
}

// ---- owner, face, scroll bars ---------------------------------------------------------------------

void CGridCtrl::SetIoViewBase(IIoViewBase* pIoViewBase)
{
    m_pIoViewBase = pIoViewBase;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CGridCtrl::Listen(CXScrollBar* pBar, HWND& hListen)
{
    // Does nothing until both windows exist, which is why OnCreate calls it again for bars set
    // earlier. The bar's handle is kept in hListen so that StopListening can find the bar later
    // without relying on the pointer.
    if (pBar && m_hWnd && ::IsWindow(pBar->GetSafeHwnd())) {
        pBar->AddMsgListener(m_hWnd);
        hListen = pBar->GetSafeHwnd();
    }
}

void CGridCtrl::StopListening(HWND& hListen)
{
    // The bar may have been destroyed in the meantime. It is therefore looked up again through its
    // handle, and a window that is gone or is no CXScrollBar is left alone; the handle is
    // forgotten in either case.
    if (hListen && m_hWnd && ::IsWindow(hListen))
        if (auto* pBar = dynamic_cast<CXScrollBar*>(CWnd::FromHandlePermanent(hListen)))
            pBar->RemoveMsgListener(m_hWnd);
    hListen = nullptr;
}

void CGridCtrl::SetScrollBar(CXScrollBar* pHorz, CXScrollBar* pVert)
{
    if (m_pXSBHorz != pHorz)
        StopListening(m_hListenHorz);
    if (m_pXSBVert != pVert)
        StopListening(m_hListenVert);
    m_pXSBHorz = pHorz;
    m_pXSBVert = pVert;
    // Listening makes the grid follow its bars whoever owns them.
    if (m_hWnd) {
        Listen(pHorz, m_hListenHorz);
        Listen(pVert, m_hListenVert);
    }
    ResetScrollBars();
}

// ---- rows and columns -------------------------------------------------------------------------------

CGridCellBase* CGridCtrl::CreateCell(int nRow, int nCol)
{
    CObject* pObj = m_pRtcDefault ? m_pRtcDefault->CreateObject() : nullptr;
    CGridCellBase* pCell = dynamic_cast<CGridCellBase*>(pObj);
    if (!pCell) {
        delete pObj;
        pCell = new CGridCell;
    }
    pCell->SetGrid(this);
    pCell->SetState(FixedStateBits(nRow, nCol, m_nFixedRows, m_nFixedCols));
    return pCell;
}

void CGridCtrl::DestroyCell(CGridCellBase* pCell)
{
    delete pCell;
}

// Rewrites just the three fixed bits of a row's cells and keeps their other state. It reads the
// current fixed counts, so these must be updated before the call.
void CGridCtrl::FixStateBits(int nRow)
{
    if (m_bVirtualMode || nRow < 0 || nRow >= static_cast<int>(m_RowData.size()))
        return;
    auto& row = m_RowData[static_cast<size_t>(nRow)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
        CGridCellBase* p = row[static_cast<size_t>(c)];
        DWORD s = p->GetState() & ~(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL);
        p->SetState(s | FixedStateBits(nRow, c, m_nFixedRows, m_nFixedCols));
    }
}

// Grows or cuts the grid at its end. New rows get cells of the default class and the default
// height; removed rows take their cells with them, along with whatever refers to them.
BOOL CGridCtrl::SetRowCount(int nRows)
{
    if (nRows < 0)
        return FALSE;
    if (nRows == m_nRows)
        return TRUE;
    const int nOld = m_nRows;
    // The fixed count must not exceed the row count, because it is used as an index into
    // m_arRowTops.
    if (nRows < m_nFixedRows)
        m_nFixedRows = nRows;
    if (!m_bVirtualMode) {
        if (nRows < nOld) {
            // The rows hold plain pointers, so the cells are deleted before the resize drops them.
            for (int r = nRows; r < nOld; ++r)
                for (CGridCellBase* p : m_RowData[static_cast<size_t>(r)])
                    DestroyCell(p);
            m_RowData.resize(static_cast<size_t>(nRows));
        } else {
            m_RowData.reserve(static_cast<size_t>(nRows));
            for (int r = nOld; r < nRows; ++r) {
                std::vector<CGridCellBase*> row(static_cast<size_t>(m_nCols));
                for (int c = 0; c < m_nCols; ++c)
                    row[static_cast<size_t>(c)] = CreateCell(r, c);
                m_RowData.push_back(std::move(row));
            }
        }
    }
    // Existing heights stay; the default height goes to added rows only.
    m_arRowHeights.resize(static_cast<size_t>(nRows), m_nDefCellHeight);
    m_nRows = nRows;
    if (nRows < nOld) {
        // Forget what refers to the removed rows.
        RemapSelection(m_SelectedCellMap, [nRows](CCellID& id) { return id.row < nRows; });
        if (m_idCurrentCell.row >= nRows)
            m_idCurrentCell = CCellID();
        if (m_idSelectAnchor.row >= nRows)
            m_idSelectAnchor = CCellID();
        // A merged range that touches a removed row is dropped as a whole and not trimmed.
        m_arMerges.erase(std::remove_if(m_arMerges.begin(), m_arMerges.end(),
                                        [nRows](const CCellRange& r) { return r.GetMaxRow() >= nRows; }),
                         m_arMerges.end());
    }
    if (!m_arVirtualOrder.empty()) {
        // Keep the order of the rows that stay; new rows come last in data order.
        std::vector<int> order;
        order.reserve(static_cast<size_t>(nRows));
        // The order 0, 3, 1, 2 cut to three rows becomes 0, 1, 2; grown to five rows it becomes 0,
        // 3, 1, 2, 4.
        for (int r : m_arVirtualOrder)
            if (r < nRows)
                order.push_back(r);
        for (int r = nOld; r < nRows; ++r)
            order.push_back(r);
        ApplyRowPermutation(order);
    }
    InvalidateLayout();
    // Inside a batch the reset is left to InsertRowBatchEnd, so that adding many rows doesn't
    // recompute the bars for each one.
    if (m_nBatchInsert == 0)
        ResetScrollBarsAndRedraw();
    return TRUE;
}

// The counterpart of SetRowCount for columns. Every stored row is resized by itself, and the
// scroll bars are reset at once even inside a batch.
BOOL CGridCtrl::SetColumnCount(int nCols)
{
    if (nCols < 0)
        return FALSE;
    if (nCols == m_nCols)
        return TRUE;
    const int nOld = m_nCols;
    if (nCols < m_nFixedCols)
        m_nFixedCols = nCols;
    if (!m_bVirtualMode) {
        for (int r = 0; r < static_cast<int>(m_RowData.size()); ++r) {
            auto& row = m_RowData[static_cast<size_t>(r)];
            if (nCols < nOld) {
                for (int c = nCols; c < nOld; ++c)
                    DestroyCell(row[static_cast<size_t>(c)]);
                row.resize(static_cast<size_t>(nCols));
            } else {
                row.reserve(static_cast<size_t>(nCols));
                for (int c = nOld; c < nCols; ++c)
                    row.push_back(CreateCell(r, c));
            }
        }
    }
    m_arColWidths.resize(static_cast<size_t>(nCols), m_nDefCellWidth);
    m_nCols = nCols;
    if (nCols < nOld) {
        RemapSelection(m_SelectedCellMap, [nCols](CCellID& id) { return id.col < nCols; });
        if (m_idCurrentCell.col >= nCols)
            m_idCurrentCell = CCellID();
        // A sort column that no longer exists must not stay recorded; -1 means none.
        if (m_nSortColumn >= nCols)
            m_nSortColumn = -1;
        m_arMerges.erase(std::remove_if(m_arMerges.begin(), m_arMerges.end(),
                                        [nCols](const CCellRange& r) { return r.GetMaxCol() >= nCols; }),
                         m_arMerges.end());
    }
    InvalidateLayout();
    ResetScrollBarsAndRedraw();
    return TRUE;
}

BOOL CGridCtrl::SetFixedRowCount(int nFixedRows)
{
    if (nFixedRows < 0)
        return FALSE;
    // Asking for more fixed rows than there are enlarges the grid: 3 fixed rows in a grid of 2
    // give 3 rows, all of them fixed.
    if (nFixedRows > m_nRows && !SetRowCount(nFixedRows))
        return FALSE;
    const int nOld = m_nFixedRows;
    m_nFixedRows = nFixedRows;
    // Rows that stay on the same side keep their bits. Going from 1 to 3 fixed rows, or back,
    // touches rows 1 and 2.
    for (int r = min(nOld, nFixedRows); r < max(nOld, nFixedRows); ++r)
        FixStateBits(r);
    if (!m_arVirtualOrder.empty())
        ResetVirtualOrder();
    // The position counts from the first data row, so after the boundary has moved the old number
    // would mean a different row.
    m_nVScroll = 0;
    InvalidateLayout();
    ResetScrollBarsAndRedraw();
    return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols)
{
    if (nFixedCols < 0)
        return FALSE;
    if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols))
        return FALSE;
    const int nOld = m_nFixedCols;
    m_nFixedCols = nFixedCols;
    // Unlike a change of the fixed rows, this concerns some cells of every row, so all rows are
    // gone through. In virtual mode FixStateBits returns at once.
    if (nOld != nFixedCols)
        for (int r = 0; r < m_nRows; ++r)
            FixStateBits(r);
    m_nHScroll = 0;
    InvalidateLayout();
    ResetScrollBarsAndRedraw();
    return TRUE;
}

int CGridCtrl::InsertRow(LPCTSTR strHeading, int nRow)
{
    // A stored row without columns would hold no cells, so this is refused; in virtual mode there
    // are no cells to miss.
    if (m_nCols <= 0 && !m_bVirtualMode)
        return -1;
    // A negative index or one past the end appends. The return value tells where the row really
    // went.
    if (nRow < 0 || nRow >= m_nRows)
        nRow = m_nRows;
    if (!m_bVirtualMode) {
        std::vector<CGridCellBase*> row(static_cast<size_t>(m_nCols));
        for (int c = 0; c < m_nCols; ++c)
            row[static_cast<size_t>(c)] = CreateCell(nRow, c);
        m_RowData.insert(m_RowData.begin() + nRow, std::move(row));
        // The heading goes into column 0.
        if (strHeading && m_nCols > 0)
            m_RowData[static_cast<size_t>(nRow)][0]->SetText(strHeading);
    }
    m_arRowHeights.insert(m_arRowHeights.begin() + nRow, m_nDefCellHeight);
    ++m_nRows;
    // m_nFixedRows stays as it is, so a row inserted among the fixed ones pushes the last of them
    // into the data area. The bits from nRow down are therefore set again.
    if (nRow < m_nFixedRows)
        for (int r = nRow; r < m_nRows; ++r)
            FixStateBits(r);
    // Rows at and after nRow moved down by one.
    if (m_SelectedCellMap.GetCount() > 0 && nRow < m_nRows - 1) {
        // m_nRows is already raised here, so the condition above is false for an appended row,
        // which moves no other.
        RemapSelection(m_SelectedCellMap, [nRow](CCellID& id) {
            if (id.row >= nRow)
                ++id.row;
            return true;
        });
    }
    if (m_idCurrentCell.row >= nRow)
        ++m_idCurrentCell.row;
    for (CCellRange& r : m_arMerges)
        if (r.GetMinRow() >= nRow)
            r.Set(r.GetMinRow() + 1, r.GetMinCol(), r.GetMaxRow() + 1, r.GetMaxCol());
    if (!m_arVirtualOrder.empty())
        ResetVirtualOrder();
    InvalidateLayout();
    if (m_nBatchInsert == 0)
        ResetScrollBarsAndRedraw();
    return nRow;
}

int CGridCtrl::InsertColumn(LPCTSTR strHeading, UINT nFormat, int nColumn)
{
    if (nColumn < 0 || nColumn >= m_nCols)
        nColumn = m_nCols;
    if (!m_bVirtualMode) {
        for (int r = 0; r < m_nRows; ++r) {
            auto& row = m_RowData[static_cast<size_t>(r)];
            row.insert(row.begin() + nColumn, CreateCell(r, nColumn));
        }
        if (nColumn < m_nFixedCols)
            for (int r = 0; r < m_nRows; ++r)
                FixStateBits(r);
        // The heading and the format go to the cell in row 0 alone; the cells below keep the
        // format they were created with, and virtual mode uses neither argument.
        if (m_nRows > 0) {
            CGridCellBase* p = m_RowData[0][static_cast<size_t>(nColumn)];
            if (strHeading)
                p->SetText(strHeading);
            p->SetFormat(nFormat);
        }
    }
    m_arColWidths.insert(m_arColWidths.begin() + nColumn, m_nDefCellWidth);
    ++m_nCols;
    // The sort mark stays with its column when that column moves right.
    if (m_nSortColumn >= nColumn)
        ++m_nSortColumn;
    InvalidateLayout();
    ResetScrollBarsAndRedraw();
    return nColumn;
}

// Removes one row and moves everything recorded for the rows below it up by one. What belonged to
// the removed row itself, such as its selection, is dropped.
BOOL CGridCtrl::DeleteRow(int nRow)
{
    if (nRow < 0 || nRow >= m_nRows)
        return FALSE;
    if (!m_bVirtualMode) {
        for (CGridCellBase* p : m_RowData[static_cast<size_t>(nRow)])
            DestroyCell(p);
        m_RowData.erase(m_RowData.begin() + nRow);
    }
    m_arRowHeights.erase(m_arRowHeights.begin() + nRow);
    --m_nRows;
    // Deleting a fixed row lowers the fixed count too, so that no data row moves up into the fixed
    // area.
    if (nRow < m_nFixedRows) {
        --m_nFixedRows;
        for (int r = nRow; r < m_nRows; ++r)
            FixStateBits(r);
    }
    // Returning false takes the entry out of the selection.
    RemapSelection(m_SelectedCellMap, [nRow](CCellID& id) {
        if (id.row == nRow)
            return false;
        if (id.row > nRow)
            --id.row;
        return true;
    });
    if (m_idCurrentCell.row == nRow)
        m_idCurrentCell = CCellID();
    else if (m_idCurrentCell.row > nRow)
        --m_idCurrentCell.row;
    std::vector<CCellRange> merges;
    for (const CCellRange& r : m_arMerges) {
        // A merged range that contained the row is dissolved, not shrunk; ranges further down are
        // moved up.
        if (nRow >= r.GetMinRow() && nRow <= r.GetMaxRow())
            continue;
        if (r.GetMinRow() > nRow)
            merges.emplace_back(r.GetMinRow() - 1, r.GetMinCol(), r.GetMaxRow() - 1, r.GetMaxCol());
        else
            merges.push_back(r);
    }
    m_arMerges.swap(merges);
    if (!m_arVirtualOrder.empty())
        ResetVirtualOrder();
    // A limit by count alone, which also holds without a window. With a window, the reset below
    // applies the tighter limit that depends on the pixels.
    m_nVScroll = min(m_nVScroll, max(0, m_nRows - m_nFixedRows - 1));
    InvalidateLayout();
    ResetScrollBarsAndRedraw();
    return TRUE;
}

// Handled more simply than DeleteRow: the selection is reset and all merged ranges are dropped,
// not shifted to the new column numbers.
BOOL CGridCtrl::DeleteColumn(int nColumn)
{
    if (nColumn < 0 || nColumn >= m_nCols)
        return FALSE;
    if (!m_bVirtualMode) {
        for (auto& row : m_RowData) {
            DestroyCell(row[static_cast<size_t>(nColumn)]);
            row.erase(row.begin() + nColumn);
        }
    }
    m_arColWidths.erase(m_arColWidths.begin() + nColumn);
    --m_nCols;
    // Keeps the fixed area from taking in a data column.
    if (nColumn < m_nFixedCols) {
        --m_nFixedCols;
        for (int r = 0; r < m_nRows; ++r)
            FixStateBits(r);
    }
    ResetSelectedRange();
    if (m_idCurrentCell.col >= m_nCols)
        m_idCurrentCell = CCellID();
    if (m_nSortColumn == nColumn)
        m_nSortColumn = -1;
    else if (m_nSortColumn > nColumn)
        --m_nSortColumn;
    m_arMerges.clear();
    m_nHScroll = min(m_nHScroll, max(0, m_nCols - m_nFixedCols - 1));
    InvalidateLayout();
    ResetScrollBarsAndRedraw();
    return TRUE;
}

void CGridCtrl::DeleteNonFixedRows()
{
    const int nFixed = m_nFixedRows;
    // Returns early when there are no data rows, so the position and the bars are reset below in
    // either case.
    SetRowCount(nFixed);
    m_nVScroll = 0;
    ResetScrollBarsAndRedraw();
}

// Takes the fixed rows and columns away as well. The grid is left with 0 rows and 0 columns and
// needs new counts before it can show anything; the column widths are lost too.
BOOL CGridCtrl::DeleteAllItems()
{
    for (auto& row : m_RowData)
        for (CGridCellBase* p : row)
            DestroyCell(p);
    m_RowData.clear();
    m_arRowHeights.clear();
    m_arColWidths.clear();
    m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
    m_SelectedCellMap.RemoveAll();
    m_idCurrentCell = CCellID();
    m_idSelectAnchor = CCellID();
    m_arMerges.clear();
    m_arVirtualOrder.clear();
    m_nSortColumn = -1;
    m_nVScroll = m_nHScroll = 0;
    InvalidateLayout();
    ResetScrollBarsAndRedraw();
    return TRUE;
}

void CGridCtrl::ClearCells(CCellRange Selection)
{
    // Cut to the grid, so a range that reaches past the last row or column is accepted. Just the
    // text is emptied; the cells, their data and their colours stay.
    CCellRange r = Selection.Intersect(GetCellRange());
    if (!r.IsValid() || m_bVirtualMode)
        return;
    for (int row = r.GetMinRow(); row <= r.GetMaxRow(); ++row)
        for (int col = r.GetMinCol(); col <= r.GetMaxCol(); ++col)
            m_RowData[static_cast<size_t>(row)][static_cast<size_t>(col)]->SetText(_T(""));
    InvalidateCellRect(r);
}

// Batches nest: the counter goes up with each begin, and the end that brings it to 0 resets the
// bars and redraws. Until then SetRowCount, InsertRow and SetRowHeight leave that step out.
void CGridCtrl::InsertRowBatchBegin()
{
    ++m_nBatchInsert;
}

int CGridCtrl::InsertRowBatchForOne(LPCTSTR strHeading, int nRow)
{
    // Raises the counter around the one insert, so no redraw follows even outside a batch. Whoever
    // calls this has to bring the bars up to date afterwards, for example with InsertRowBatchEnd.
    ++m_nBatchInsert;
    int n = InsertRow(strHeading, nRow);
    --m_nBatchInsert;
    return n;
}

void CGridCtrl::InsertRowBatchEnd()
{
    // An end without a begin doesn't take the counter below 0, but still resets and redraws.
    if (m_nBatchInsert > 0)
        --m_nBatchInsert;
    if (m_nBatchInsert == 0)
        ResetScrollBarsAndRedraw();
}

// ---- sizes --------------------------------------------------------------------------------------------

void CGridCtrl::UpdateLayout() const
{
    // Rebuilding on demand lets a run of size changes cost one pass. Code that reads m_arRowTops
    // or m_arColLefts has to come through here first, because after a change of the counts the
    // arrays still have their old length.
    if (!m_bLayoutDirty)
        return;
    PrefixSums(m_arRowHeights, m_arRowTops);
    PrefixSums(m_arColWidths, m_arColLefts);
    m_bLayoutDirty = false;
}

// A row outside the grid gives -1, which can't be mistaken for a row of height 0.
int CGridCtrl::GetRowHeight(int nRow) const
{
    return (nRow >= 0 && nRow < m_nRows) ? m_arRowHeights[static_cast<size_t>(nRow)] : -1;
}

BOOL CGridCtrl::SetRowHeight(int nRow, int height)
{
    // Height 0 is accepted and hides the row: it takes no pixels, and FindOnAxis passes over it.
    if (nRow < 0 || nRow >= m_nRows || height < 0)
        return FALSE;
    if (m_arRowHeights[static_cast<size_t>(nRow)] == height)
        return TRUE;
    m_arRowHeights[static_cast<size_t>(nRow)] = height;
    InvalidateLayout();
    if (m_nBatchInsert == 0)
        ResetScrollBarsAndRedraw();
    return TRUE;
}

int CGridCtrl::GetColumnWidth(int nCol) const
{
    return (nCol >= 0 && nCol < m_nCols) ? m_arColWidths[static_cast<size_t>(nCol)] : -1;
}

BOOL CGridCtrl::SetColumnWidth(int nCol, int width)
{
    if (nCol < 0 || nCol >= m_nCols || width < 0)
        return FALSE;
    // An unchanged width returns before the layout and the scroll bars are touched.
    if (m_arColWidths[static_cast<size_t>(nCol)] == width)
        return TRUE;
    m_arColWidths[static_cast<size_t>(nCol)] = width;
    InvalidateLayout();
    ResetScrollBarsAndRedraw();
    return TRUE;
}

// Applies to rows added from now on and as the smallest height that AutoSizeRow gives; existing
// rows keep theirs until then.
void CGridCtrl::SetDefCellHeight(int nHeight)
{
    if (nHeight <= 0)
        return;
    m_nDefCellHeight = nHeight;
}

// Applies to columns added from now on; existing ones keep their width.
void CGridCtrl::SetDefCellWidth(int nWidth)
{
    if (nWidth <= 0)
        return;
    m_nDefCellWidth = nWidth;
}

void CGridCtrl::SetDefCellMargin(int nMargin)
{
    // A negative margin becomes 0, since the cells take it unsigned and -1 would turn into a huge
    // value.
    m_nDefCellMargin = max(0, nMargin);
    for (CGridCellSys* p : m_pDefaultCells)
        p->SetMargin(static_cast<UINT>(m_nDefCellMargin));
}

int CGridCtrl::GetFixedRowHeight() const
{
    UpdateLayout();
    // The start of the first data row is the total of the fixed heights. With no data rows the
    // index is m_nRows, which the extra last entry covers.
    return static_cast<int>(m_arRowTops[static_cast<size_t>(m_nFixedRows)]);
}

int CGridCtrl::GetFixedColumnWidth() const
{
    UpdateLayout();
    return static_cast<int>(m_arColLefts[static_cast<size_t>(m_nFixedCols)]);
}

// The width of the whole content in pixels, fixed columns included, whatever the window shows.
// ExpandColumnsToFit compares it with the client width.
long CGridCtrl::GetVirtualWidth() const
{
    UpdateLayout();
    return m_arColLefts[static_cast<size_t>(m_nCols)];
}

long CGridCtrl::GetVirtualHeight() const
{
    UpdateLayout();
    return m_arRowTops[static_cast<size_t>(m_nRows)];
}

// ---- colours ------------------------------------------------------------------------------------------

void CGridCtrl::SetTextColor(COLORREF clr)
{
    // The grid keeps no text colour of its own; the default cell for data cells holds it.
    m_pDefaultCells[0]->SetTextClr(clr);
}

COLORREF CGridCtrl::GetTextColor() const
{
    return m_pDefaultCells[0]->GetTextClr();
}

void CGridCtrl::SetTextBkColor(COLORREF clr)
{
    m_pDefaultCells[0]->SetBackClr(clr);
}

COLORREF CGridCtrl::GetTextBkColor() const
{
    return m_pDefaultCells[0]->GetBackClr();
}

void CGridCtrl::SetFixedTextColor(COLORREF clr)
{
    // Sets all three fixed kinds alike, so the getter can read any one of them and takes the
    // first.
    for (int i = 1; i < 4; ++i)
        m_pDefaultCells[i]->SetTextClr(clr);
}

COLORREF CGridCtrl::GetFixedTextColor() const
{
    return m_pDefaultCells[1]->GetTextClr();
}

void CGridCtrl::SetFixedBkColor(COLORREF clr)
{
    for (int i = 1; i < 4; ++i)
        m_pDefaultCells[i]->SetBackClr(clr);
}

COLORREF CGridCtrl::GetFixedBkColor() const
{
    return m_pDefaultCells[1]->GetBackClr();
}

// Changes the default cell of the fixed columns and leaves the corner alone. A later
// SetFixedBkColor overwrites it, so the order of the two calls matters.
void CGridCtrl::SetFixColBkColor(COLORREF clr)
{
    m_pDefaultCells[2]->SetBackClr(clr);
}

COLORREF CGridCtrl::GetFixColBkColor() const
{
    return m_pDefaultCells[2]->GetBackClr();
}

COLORREF CGridCtrl::GetFaceColor(int iSysColor) const
{
    // An unknown colour number is answered with the text colour's and not passed on.
    if (iSysColor < 0 || iSysColor >= ESCCount)
        iSysColor = ESCText;
    // The view's provider comes before the application-wide scheme.
    if (m_pIoViewBase)
        return m_pIoViewBase->GetIoViewColor(static_cast<E_SysColor>(iSysColor));
    return CFaceScheme::Instance()->GetSysColorEx(iSysColor);
}

// The plain grid: the face provider's colours when it has one, else a classic
// Windows table look.
COLORREF CGridCtrl::GetDefaultTextColor(BOOL bFixed) const
{
    if (m_pIoViewBase)
        return GetFaceColor(bFixed ? ESCGridFixedText : ESCText);
    return ::GetSysColor(bFixed ? COLOR_BTNTEXT : COLOR_WINDOWTEXT);
}

COLORREF CGridCtrl::GetDefaultBkColor(BOOL bFixedRow, BOOL bFixedCol) const
{
    if (m_pIoViewBase)
        return GetFaceColor((bFixedRow || bFixedCol) ? ESCGridFixedBk : ESCBackground);
    return ::GetSysColor((bFixedRow || bFixedCol) ? COLOR_BTNFACE : COLOR_WINDOW);
}

COLORREF CGridCtrl::GetEffectiveBkColor() const
{
    // The effective colours follow one order: the colour set on the grid, then the provider's,
    // then a system or constant colour. CLR_DEFAULT marks one that hasn't been set.
    if (m_crBkColor != CLR_DEFAULT)
        return m_crBkColor;
    if (m_pIoViewBase)
        return GetFaceColor(ESCBackground);
    return ::GetSysColor(COLOR_WINDOW);
}

COLORREF CGridCtrl::GetEffectiveGridLineColor() const
{
    if (m_crGridLineColor != CLR_DEFAULT)
        return m_crGridLineColor;
    if (m_pIoViewBase)
        return GetFaceColor(ESCBorder);
    return RGB(192, 192, 192);
}

COLORREF CGridCtrl::GetEffectiveSelectedBkColor() const
{
    if (m_crSelectedBkColor != CLR_DEFAULT)
        return m_crSelectedBkColor;
    if (m_pIoViewBase)
        return GetFaceColor(ESCGridSelected);
    return ::GetSysColor(COLOR_HIGHLIGHT);
}

COLORREF CGridCtrl::GetEffectiveSelectedTextColor() const
{
    // With a provider there is no separate colour for selected text. CLR_DEFAULT is no real
    // colour, so the caller has to test for it before drawing.
    if (m_pIoViewBase)
        return CLR_DEFAULT;
    return ::GetSysColor(COLOR_HIGHLIGHTTEXT);
}

// Goes by the sign alone, so 5 gives the same colour as 1. The index quotes and the comparison
// bars take their colours from here, so a change shows in all of them.
COLORREF CGridCtrl::GetTrendColor(int iMark) const
{
    if (m_pIoViewBase)
        return GetFaceColor(iMark > 0 ? ESCRise : (iMark < 0 ? ESCFall : ESCKeep));
    return iMark > 0 ? RGB(220, 0, 0) : (iMark < 0 ? RGB(0, 140, 0) : ::GetSysColor(COLOR_WINDOWTEXT));
}

// ---- default cells, cell kinds -------------------------------------------------------------------------

CGridCellBase* CGridCtrl::GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const
{
    int i = bFixedRow ? (bFixedCol ? 3 : 1) : (bFixedCol ? 2 : 0);
    return m_pDefaultCells[i];
}

BOOL CGridCtrl::SetDefaultCellType(CRuntimeClass* pRuntimeClass)
{
    // CreateCell has nothing but the runtime class to go by, so the class must be a grid cell and
    // must have a create function, which an abstract class lacks.
    if (!pRuntimeClass || !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)) ||
        !pRuntimeClass->m_pfnCreateObject)
        return FALSE;
    m_pRtcDefault = pRuntimeClass;
    // Cells already in the grid keep their class. The one shared virtual cell is dropped when its
    // class differs, and GetDefaultVirtualCell makes it anew.
    if (m_pVirtualCell && m_pVirtualCell->GetRuntimeClass() != pRuntimeClass) {
        delete m_pVirtualCell;
        m_pVirtualCell = nullptr;
    }
    return TRUE;
}

// Made on first use, at the position of the first data cell. The grid owns this one cell and
// deletes it when SetDefaultCellType changes the class, so the pointer must not be kept across
// such a call.
CGridCellBase* CGridCtrl::GetDefaultVirtualCell()
{
    if (!m_pVirtualCell)
        m_pVirtualCell = CreateCell(m_nFixedRows, m_nFixedCols);
    return m_pVirtualCell;
}

// Replaces one cell by a cell of another class. The old object is deleted, so pointers obtained
// from GetCell before the call are no longer valid.
BOOL CGridCtrl::SetCellType(int nRow, int nCol, CRuntimeClass* pRuntimeClass, BOOL bReCreate)
{
    if (!pRuntimeClass || !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)) || !IsValid(nRow, nCol) ||
        m_bVirtualMode)
        return FALSE;
    CGridCellBase*& slot = m_RowData[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)];
    // bReCreate forces a new object even when the class is already the right one.
    if (!bReCreate && slot && slot->GetRuntimeClass() == pRuntimeClass)
        return TRUE;
    // Created and checked before the old cell is touched, so a failure leaves the grid as it was.
    CObject* pObj = pRuntimeClass->CreateObject();
    CGridCellBase* pNew = dynamic_cast<CGridCellBase*>(pObj);
    if (!pNew) {
        delete pObj;
        return FALSE;
    }
    // The content is carried over by the new cell's operator=. The cells that add fields of their
    // own, such as CGridCellTick, take those over just from a cell of their own kind.
    if (slot) {
        *pNew = *slot;
        DestroyCell(slot);
    }
    // Set after the copy, so the new cell refers to this grid whatever operator= did with that
    // member.
    pNew->SetGrid(this);
    slot = pNew;
    return TRUE;
}

// ---- cells ----------------------------------------------------------------------------------------------

CGridCellBase* CGridCtrl::GetCell(int nRow, int nCol) const
{
    // Null in virtual mode as well as outside the grid, so callers must check. The cell remains
    // the grid's property.
    if (m_bVirtualMode || !IsValid(nRow, nCol))
        return nullptr;
    return m_RowData[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)];
}

BOOL CGridCtrl::SetItem(const GV_ITEM* pItem)
{
    if (!pItem)
        return FALSE;
    CGridCellBase* p = GetCell(pItem->row, pItem->col);
    if (!p)
        return FALSE;
    // Just the fields named in the mask are applied; the rest of the cell stays as it is. GetItem
    // fills the structure by the same rule.
    UINT m = pItem->mask;
    if (m & GVIF_TEXT)
        p->SetText(pItem->strText);
    if (m & GVIF_PARAM)
        p->SetData(pItem->lParam);
    if (m & GVIF_IMAGE)
        p->SetImage(pItem->iImage);
    // Not set on the cell directly, because selection and focus are recorded in the grid as well
    // and SetItemState keeps both in step.
    if (m & GVIF_STATE)
        SetItemState(pItem->row, pItem->col, pItem->nState);
    if (m & GVIF_FORMAT)
        p->SetFormat(pItem->nFormat);
    if (m & GVIF_BKCLR)
        p->SetBackClr(pItem->crBkClr);
    if (m & GVIF_FGCLR)
        p->SetTextClr(pItem->crFgClr);
    if (m & GVIF_FONT)
        p->SetFont(&pItem->lfFont);
    if (m & GVIF_MARGIN)
        p->SetMargin(pItem->nMargin);
    if (m & GVIF_COMPARE)
        p->SetCompareFloat(pItem->fCompare);
    if (m & GVIF_MARKTEXT)
        p->SetMarkText(pItem->strMarkText);
    if (m & GVIF_TIPTEXT)
        p->SetTipText(pItem->strTipText);
    return TRUE;
}

BOOL CGridCtrl::GetItem(GV_ITEM* pItem)
{
    if (!pItem)
        return FALSE;
    CGridCellBase* p = GetCell(pItem->row, pItem->col);
    if (!p)
        return FALSE;
    UINT m = pItem->mask;
    if (m & GVIF_TEXT)
        pItem->strText = p->GetText();
    if (m & GVIF_PARAM)
        pItem->lParam = p->GetData();
    if (m & GVIF_IMAGE)
        pItem->iImage = p->GetImage();
    if (m & GVIF_STATE)
        pItem->nState = p->GetState();
    if (m & GVIF_FORMAT)
        pItem->nFormat = p->GetFormat();
    if (m & GVIF_BKCLR)
        pItem->crBkClr = p->GetBackClr();
    if (m & GVIF_FGCLR)
        pItem->crFgClr = p->GetTextClr();
    if (m & GVIF_FONT) {
        // A cell that returns no font leaves lfFont as the caller had it.
        const LOGFONT* plf = p->GetFont();
        if (plf)
            pItem->lfFont = *plf;
    }
    if (m & GVIF_MARGIN)
        pItem->nMargin = p->GetMargin();
    if (m & GVIF_COMPARE)
        pItem->fCompare = p->GetCompareFloat();
    if (m & GVIF_MARKTEXT)
        pItem->strMarkText = p->GetMarkText();
    if (m & GVIF_TIPTEXT)
        pItem->strTipText = p->GetTipText();
    return TRUE;
}

BOOL CGridCtrl::SetItemText(int nRow, int nCol, LPCTSTR str)
{
    return ChangeCell(GetCell(nRow, nCol), [&](CGridCellBase& c) { c.SetText(str); });
}

CString CGridCtrl::GetItemText(int nRow, int nCol) const
{
    CGridCellBase* p = GetCell(nRow, nCol);
    return p ? CString(p->GetText()) : CString();
}

namespace {

// A symbol cell's text begins with its rise/fall mark, which the cell shows as colour (or an
// arrow) and not as a character: the text shown is what follows it, with the '+' that the
// cell's sign mode puts before a rise.
CString SymbolShownText(const CGridCellSymbol& Cell)
{
    CString Str = Cell.GetShowText();
    if ((Cell.GetShowSymbol() & CGridCellSymbol::ESSSign) && Cell.GetSymbolMark() > 0 && !Str.IsEmpty() && Str[0] != L'+')
        Str = L"+" + Str;
    return Str;
}

}  // namespace

CString CGridCtrl::ShownItem(int nShowRow, int nCol, float* pfCompare, COLORREF* pcrText)
{
    // Both outputs get their "none" values first, so they are defined on the early returns too.
    if (pfCompare)
        *pfCompare = FLT_MAX;
    if (pcrText)
        *pcrText = CLR_DEFAULT;
    if (!IsValid(nShowRow, nCol))
        return CString();
    if (!m_bVirtualMode) {
        CGridCellBase* p = GetCell(nShowRow, nCol);
        if (!p)
            return CString();
        if (pfCompare)
            *pfCompare = p->GetCompareFloat();
        if (pcrText)
            *pcrText = p->GetTextClr();
        // The stored text of a symbol cell still contains its mark and isn't what the user sees,
        // so this kind is asked separately.
        if (const auto* pSymbol = dynamic_cast<const CGridCellSymbol*>(p))
            return SymbolShownText(*pSymbol);
        return CString(p->GetText());
    }
    if (!m_pDispInfo)
        m_pDispInfo.reset(new GV_DISPINFO);
    // One structure serves all requests and is overwritten by the next, so the results are copied
    // out and the text is returned by value.
    GV_ITEM& item = m_pDispInfo->item;
    SendDisplayRequest(item, nShowRow, nCol);
    if (pfCompare)
        *pfCompare = item.fCompare;
    if (pcrText)
        *pcrText = item.crFgClr;
    return item.strText;  // the owner answers with the text to show
}

CString CGridCtrl::GetShownItemText(int nShowRow, int nCol, float* pfCompare)
{
    return ShownItem(nShowRow, nCol, pfCompare, nullptr);
}

CString CGridCtrl::GetShownItemTextAndColour(int nShowRow, int nCol, COLORREF& crText)
{
    return ShownItem(nShowRow, nCol, nullptr, &crText);
}

BOOL CGridCtrl::SetItemData(int nRow, int nCol, LPARAM lParam)
{
    return ChangeCell(GetCell(nRow, nCol), [&](CGridCellBase& c) { c.SetData(lParam); });
}

LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const
{
    CGridCellBase* p = GetCell(nRow, nCol);
    return p ? p->GetData() : 0;
}

BOOL CGridCtrl::SetItemImage(int nRow, int nCol, int iImage)
{
    return ChangeCell(GetCell(nRow, nCol), [&](CGridCellBase& c) { c.SetImage(iImage); });
}

int CGridCtrl::GetItemImage(int nRow, int nCol) const
{
    CGridCellBase* p = GetCell(nRow, nCol);
    return p ? p->GetImage() : -1;
}

BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT state)
{
    if (!IsValid(nRow, nCol))
        return FALSE;
    // Selection and focus bits go through the selection bookkeeping.
    BOOL bSel = (state & GVIS_SELECTED) != 0;
    // Compared first, so SelectCell runs just when the selection really changes.
    if (bSel != IsCellSelected(nRow, nCol))
        SelectCell(nRow, nCol, bSel);
    if (CGridCellBase* p = GetCell(nRow, nCol)) {
        // The fixed bits follow from the cell's position; a caller can neither set nor clear them
        // here.
        DWORD keep = p->GetState() & (GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL);
        p->SetState((state & ~(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL)) | keep);
    }
    // Setting the focus bit makes this the current cell. Leaving it out clears the current cell
    // only if it was this one.
    if (state & GVIS_FOCUSED)
        m_idCurrentCell = CCellID(nRow, nCol);
    else if (m_idCurrentCell == CCellID(nRow, nCol))
        m_idCurrentCell = CCellID();
    return TRUE;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const
{
    if (!IsValid(nRow, nCol))
        return 0;
    if (CGridCellBase* p = GetCell(nRow, nCol))
        return p->GetState();
    // Without a stored cell the state is put together from the position, the selection and the
    // current cell.
    UINT s = FixedStateBits(nRow, nCol, m_nFixedRows, m_nFixedCols);
    if (IsCellSelected(nRow, nCol))
        s |= GVIS_SELECTED;
    if (m_idCurrentCell == CCellID(nRow, nCol))
        s |= GVIS_FOCUSED;
    return s;
}

BOOL CGridCtrl::SetItemFormat(int nRow, int nCol, UINT nFormat)
{
    return ChangeCell(GetCell(nRow, nCol), [&](CGridCellBase& c) { c.SetFormat(nFormat); });
}

UINT CGridCtrl::GetItemFormat(int nRow, int nCol) const
{
    CGridCellBase* p = GetCell(nRow, nCol);
    return p ? p->GetFormat() : 0;
}

BOOL CGridCtrl::SetItemBkColour(int nRow, int nCol, COLORREF cr)
{
    return ChangeCell(GetCell(nRow, nCol), [&](CGridCellBase& c) { c.SetBackClr(cr); });
}

COLORREF CGridCtrl::GetItemBkColour(int nRow, int nCol) const
{
    CGridCellBase* p = GetCell(nRow, nCol);
    return p ? p->GetBackClr() : CLR_DEFAULT;
}

BOOL CGridCtrl::SetItemFgColour(int nRow, int nCol, COLORREF cr)
{
    return ChangeCell(GetCell(nRow, nCol), [&](CGridCellBase& c) { c.SetTextClr(cr); });
}

COLORREF CGridCtrl::GetItemFgColour(int nRow, int nCol) const
{
    CGridCellBase* p = GetCell(nRow, nCol);
    return p ? p->GetTextClr() : CLR_DEFAULT;
}

BOOL CGridCtrl::SetItemFont(int nRow, int nCol, const LOGFONT* lf)
{
    return ChangeCell(GetCell(nRow, nCol), [&](CGridCellBase& c) { c.SetFont(lf); });
}

const LOGFONT* CGridCtrl::GetItemFont(int nRow, int nCol)
{
    CGridCellBase* p = GetCell(nRow, nCol);
    // Where there is no cell, as in virtual mode, the grid's own font is the answer.
    return p ? p->GetFont() : GetGridLogFont();
}

void CGridCtrl::SetEditableCols(const CArray<int, int>& aCols)
{
    // The new list replaces the old one; it isn't added to it.
    m_arEditableCols.clear();
    for (INT_PTR i = 0; i < aCols.GetSize(); ++i)
        m_arEditableCols.push_back(aCols[i]);
}

// ---- fonts ------------------------------------------------------------------------------------------------

CFont* CGridCtrl::GetCachedFont(const LOGFONT& lf)
{
    // Cells with the same font description share one CFont, so a font isn't created again for each
    // cell or paint.
    auto it = m_pFontCache->fonts.find(lf);
    if (it != m_pFontCache->fonts.end())
        return it->second;
    CFont* pFont = new CFont;
    if (!pFont->CreateFontIndirect(&lf)) {
        delete pFont;
        pFont = nullptr;
    }
    // A failed creation is stored as well, as null, so it isn't tried again on each request.
    // Callers must be ready for null.
    m_pFontCache->fonts.emplace(lf, pFont);
    return pFont;
}

const LOGFONT* CGridCtrl::GetGridLogFont() const
{
    // The font set by WM_SETFONT comes first, then the provider's, then the scheme's. The result
    // may point into m_lfFont, whose content changes with the next WM_SETFONT.
    if (m_bFontSet)
        return &m_lfFont;
    if (m_pIoViewBase)
        if (const LOGFONT* plf = m_pIoViewBase->GetIoViewFont(ESFNormal))
            return plf;
    return CFaceScheme::Instance()->GetNowUseFonts()[ESFNormal].GetFont();
}

CFont* CGridCtrl::GetGridFontObject()
{
    return GetCachedFont(*GetGridLogFont());
}

LRESULT CGridCtrl::OnSetFontMsg(WPARAM wParam, LPARAM lParam)
{
    HFONT hFont = reinterpret_cast<HFONT>(wParam);
    // Copies the description and not the handle, so the sender may delete its font afterwards.
    // Null or a handle that can't be read returns the grid to the provider's or the scheme's font.
    if (hFont && ::GetObject(hFont, sizeof(LOGFONT), &m_lfFont) > 0) {
        m_bFontSet = TRUE;
    } else {
        m_bFontSet = FALSE;
    }
    // lParam says whether the sender wants a redraw at once.
    if (lParam && m_hWnd)
        Invalidate(FALSE);
    return 0;
}

LRESULT CGridCtrl::OnGetFontMsg(WPARAM, LPARAM)
{
    // The handle belongs to the font cache, and the receiver must not delete it. It is the font in
    // use, even if none was ever set by message.
    CFont* pFont = GetGridFontObject();
    return pFont ? reinterpret_cast<LRESULT>(pFont->GetSafeHandle()) : 0;
}

// ---- merged cells -----------------------------------------------------------------------------------------

BOOL CGridCtrl::MergeCells(int nStartRow, int nStartCol, int nEndRow, int nEndCol)
{
    return MergeCells(CCellRange(nStartRow, nStartCol, nEndRow, nEndCol));
}

BOOL CGridCtrl::MergeCells(const CCellRange& range)
{
    // A merge needs at least two cells and must lie inside the grid.
    if (!range.IsValid() || !IsValid(range) || range.Count() < 2)
        return FALSE;
    // Overlapping ranges are refused, so a cell belongs to one range at most and the lookups can
    // stop at the first match.
    for (const CCellRange& r : m_arMerges)
        if (r.Intersect(range).IsValid())
            return FALSE;
    m_arMerges.push_back(range);
    if (m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

BOOL CGridCtrl::UnMergeCells(int nRow, int nCol)
{
    for (auto it = m_arMerges.begin(); it != m_arMerges.end(); ++it) {
        // Any cell of the range will do, not just its top left one.
        if (it->InRange(nRow, nCol)) {
            m_arMerges.erase(it);
            if (m_hWnd)
                Invalidate(FALSE);
            return TRUE;
        }
    }
    return FALSE;
}

void CGridCtrl::UnMergeAllCells()
{
    m_arMerges.clear();
    if (m_hWnd)
        Invalidate(FALSE);
}

bool CGridCtrl::IsInMergeAcross(int nRow, int nCol, bool bColumns) const
{
    // A merged range's content is laid over all of its columns (rows): it sizes none of them.
    for (const CCellRange& r : m_arMerges)
        if (r.InRange(nRow, nCol))
            return bColumns ? r.GetMaxCol() > r.GetMinCol() : r.GetMaxRow() > r.GetMinRow();
    return false;
}

CCellRange CGridCtrl::GetMergeCellRange(CCellID cell) const
{
    for (const CCellRange& r : m_arMerges)
        if (r.InRange(cell))
            return r;
    // An invalid range means that the cell isn't merged.
    return CCellRange();
}

// Leads from any cell of a merged range to its top left cell, which stands for the range. A cell
// that isn't merged is returned unchanged.
CCellID CGridCtrl::GetMergeCellID(CCellID cell) const
{
    CCellRange r = GetMergeCellRange(cell);
    return r.IsValid() ? r.GetTopLeft() : cell;
}

void CGridCtrl::SetMergeCellBkColor(int nRow, int nCol, COLORREF clr)
{
    CCellID id = GetMergeCellID(CCellID(nRow, nCol));
    if (CGridCellBase* p = GetCell(id))
        p->SetBackClr(clr);
}

void CGridCtrl::UnionCellShowRect(int nRow, int nCol, int nColSpan)
{
    // Undo a span that starts at this cell, then make the new one.
    for (auto it = m_arMerges.begin(); it != m_arMerges.end(); ++it) {
        if (it->GetMinRow() == nRow && it->GetMaxRow() == nRow && it->GetMinCol() == nCol) {
            m_arMerges.erase(it);
            break;
        }
    }
    // The span counts nCol itself: column 2 with a span of 3 covers 2 to 4, cut off at the last
    // column. A span of 1 or less just undoes the old one, and since MergeCells isn't called then,
    // the redraw is requested here.
    if (nColSpan > 1)
        MergeCells(nRow, nCol, nRow, min(m_nCols - 1, nCol + nColSpan - 1));
    else if (m_hWnd)
        Invalidate(FALSE);
}

// ---- geometry ------------------------------------------------------------------------------------------------

BOOL CGridCtrl::IsValid(const CCellRange& range) const
{
    return range.IsValid() && range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols;
}

// For a data row scrolled off the top the result lies before the end of the fixed rows and may be
// negative. GetCellRect relies on this to measure a merged range that begins above the view.
int CGridCtrl::RowTop(int nRow) const
{
    UpdateLayout();
    return static_cast<int>(AxisStart(m_arRowTops, nRow, m_nFixedRows, TopRow(), m_nRows));
}

int CGridCtrl::ColLeft(int nCol) const
{
    UpdateLayout();
    return static_cast<int>(AxisStart(m_arColLefts, nCol, m_nFixedCols, LeftCol(), m_nCols));
}

int CGridCtrl::RowAtY(int y) const
{
    UpdateLayout();
    // Gives -1 above the grid and below its last row.
    return AxisItemAt(m_arRowTops, y, m_nFixedRows, TopRow(), m_nRows);
}

int CGridCtrl::ColAtX(int x) const
{
    UpdateLayout();
    return AxisItemAt(m_arColLefts, x, m_nFixedCols, LeftCol(), m_nCols);
}

BOOL CGridCtrl::GetCellOrigin(int nRow, int nCol, LPPOINT p)
{
    if (!IsValid(nRow, nCol) || !p)
        return FALSE;
    // A cell scrolled off behind the fixed part has no origin, although ColLeft and RowTop would
    // return numbers for it. Cells beyond the right or bottom edge of the window do get one.
    if ((nRow >= m_nFixedRows && nRow < TopRow()) || (nCol >= m_nFixedCols && nCol < LeftCol()))
        return FALSE;
    p->x = ColLeft(nCol);
    p->y = RowTop(nRow);
    return TRUE;
}

// For a merged cell this gives the rectangle of the whole range, whichever of its cells is asked
// for. Otherwise it fails for a cell that is scrolled off at the top or left.
BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect)
{
    if (!IsValid(nRow, nCol) || !pRect)
        return FALSE;
    CCellRange merge = GetMergeCellRange(CCellID(nRow, nCol));
    if (merge.IsValid()) {
        // The whole range, measured from its corners even when partly scrolled off.
        pRect->left = ColLeft(merge.GetMinCol());
        pRect->top = RowTop(merge.GetMinRow());
        pRect->right = ColLeft(merge.GetMaxCol()) + GetColumnWidth(merge.GetMaxCol());
        pRect->bottom = RowTop(merge.GetMaxRow()) + GetRowHeight(merge.GetMaxRow());
        return TRUE;
    }
    CPoint pt;
    if (!GetCellOrigin(nRow, nCol, &pt))
        return FALSE;
    pRect->left = pt.x;
    pRect->top = pt.y;
    pRect->right = pt.x + GetColumnWidth(nCol);
    pRect->bottom = pt.y + GetRowHeight(nRow);
    return TRUE;
}

BOOL CGridCtrl::GetTextRect(int nRow, int nCol, LPRECT pRect)
{
    if (!GetCellRect(nRow, nCol, pRect))
        return FALSE;
    // A stored cell reduces the rectangle by its own rules. Without one, the default margin is
    // taken off at the left and right.
    if (CGridCellBase* p = GetCell(nRow, nCol))
        return p->GetTextRect(pRect);
    ::InflateRect(pRect, -m_nDefCellMargin, 0);
    return TRUE;
}

BOOL CGridCtrl::GetCellRangeRect(const CCellRange& cellRange, LPRECT lpRect)
{
    if (!IsValid(cellRange) || !lpRect)
        return FALSE;
    // There is no test for scrolled-off cells as in GetCellOrigin, so the rectangle may begin
    // under the fixed part or outside the window.
    lpRect->left = ColLeft(cellRange.GetMinCol());
    lpRect->top = RowTop(cellRange.GetMinRow());
    lpRect->right = ColLeft(cellRange.GetMaxCol()) + GetColumnWidth(cellRange.GetMaxCol());
    lpRect->bottom = RowTop(cellRange.GetMaxRow()) + GetRowHeight(cellRange.GetMaxRow());
    return TRUE;
}

CCellID CGridCtrl::GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck)
{
    int r = RowAtY(point.y);
    int c = ColAtX(point.x);
    if (r < 0 || c < 0)
        return CCellID();
    if (!bAllowFixedCellCheck && IsCellFixed(r, c))
        return CCellID();
    if (m_bAutoHideFragmentary && m_hWnd) {
        // A partly shown last row / column is drawn blank: it is not under the mouse.
        CRect rcClient;
        GetClientRect(&rcClient);
        // The first data row is exempt, so a row taller than the window can still be clicked; the
        // column test below works alike. Without this exception such a grid would not react to the
        // mouse at all in its data area.
        if (r > TopRow() && RowTop(r) + GetRowHeight(r) > rcClient.bottom)
            return CCellID();
        if (c > LeftCol() && ColLeft(c) + GetColumnWidth(c) > rcClient.right)
            return CCellID();
    }
    return CCellID(r, c);
}

// Turns a client point into one relative to the cell's corner, the form in which CGridCellComplex
// keeps its item rectangles. In a merged range the corner is that of the range. (-1, -1) says that
// the cell has no rectangle.
CPoint CGridCtrl::GetPointClickedExt(int nRow, int nCol, const CPoint& point)
{
    CRect rc;
    if (!GetCellRect(nRow, nCol, &rc))
        return CPoint(-1, -1);
    return CPoint(point.x - rc.left, point.y - rc.top);
}

UINT CGridCtrl::HitTest(CPoint point, CCellID* pCell)
{
    CCellID cell = GetCellFromPt(point);
    if (pCell)
        *pCell = cell;
    CRect rcClient;
    GetClientRect(&rcClient);
    UINT flags = 0;
    if (point.x < 0)
        flags |= GVHT_LEFT;
    if (point.x >= rcClient.right)
        flags |= GVHT_RIGHT;
    if (point.y < 0)
        flags |= GVHT_ABOVE;
    if (point.y >= rcClient.bottom)
        flags |= GVHT_BELOW;
    // Outside the cells just the direction flags can be set. This includes a partly shown row or
    // column that GetCellFromPt treats as blank.
    if (!cell.IsValid())
        return flags;
    if (cell.row < m_nFixedRows && cell.col < m_nFixedCols)
        flags |= GVHT_TOPLEFT;
    else if (cell.row < m_nFixedRows)
        flags |= GVHT_COLHDR;
    else if (cell.col < m_nFixedCols)
        flags |= GVHT_ROWHDR;
    if (cell.row < m_nFixedRows) {
        int right = ColLeft(cell.col) + GetColumnWidth(cell.col);
        // Both borders of the header cell count, so the flag is also set just right of a border
        // that ends the column before. Whoever starts a resize has to work out from the point
        // which column is meant.
        if (abs(point.x - right) <= 3 || abs(point.x - ColLeft(cell.col)) <= 3)
            flags |= GVHT_COLSIZER;
    }
    if (cell.col < m_nFixedCols) {
        int bottom = RowTop(cell.row) + GetRowHeight(cell.row);
        if (abs(point.y - bottom) <= 3)
            flags |= GVHT_ROWSIZER;
    }
    return flags;
}

BOOL CGridCtrl::IsCellVisible(int nRow, int nCol)
{
    if (!IsValid(nRow, nCol) || !m_hWnd)
        return FALSE;
    CRect rcClient, rc;
    GetClientRect(&rcClient);
    if (!GetCellRect(nRow, nCol, &rc))
        return FALSE;
    // A cell that is partly inside the window counts as visible.
    return rc.left < rcClient.right && rc.top < rcClient.bottom && rc.right > 0 && rc.bottom > 0;
}

CCellRange CGridCtrl::GetCellRange() const
{
    return CCellRange(0, 0, m_nRows - 1, m_nCols - 1);
}

CCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT pRect, BOOL)
{
    if (!m_hWnd)
        return CCellRange();
    CRect rcClient;
    GetClientRect(&rcClient);
    UpdateLayout();
    const int top = TopRow(), left = LeftCol();
    if (top >= m_nRows || left >= m_nCols)
        return CCellRange();
    // One before the first row, so that a loop that takes no row leaves bottom < top and the range
    // comes out as none.
    int bottom = top - 1;
    int y = GetFixedRowHeight();
    for (int r = top; r < m_nRows && y < rcClient.bottom; ++r) {
        int h = m_arRowHeights[static_cast<size_t>(r)];
        // A row that would be cut off at the bottom is left out, as GetCellFromPt does for clicks.
        // The first data row is kept even when it doesn't fit, or a low window would show nothing.
        if (m_bAutoHideFragmentary && y + h > rcClient.bottom && r > top)
            break;
        bottom = r;
        y += h;
    }
    int right = left - 1;
    int x = GetFixedColumnWidth();
    for (int c = left; c < m_nCols && x < rcClient.right; ++c) {
        int w = m_arColWidths[static_cast<size_t>(c)];
        if (m_bAutoHideFragmentary && x + w > rcClient.right && c > left)
            break;
        right = c;
        x += w;
    }
    if (bottom < top || right < left)
        return CCellRange();
    if (pRect) {
        pRect->left = GetFixedColumnWidth();
        pRect->top = GetFixedRowHeight();
        // The end of the last column that was counted, which can lie before the client edge or,
        // for a partly shown column, beyond it.
        pRect->right = x;
        pRect->bottom = y;
    }
    return CCellRange(top, left, bottom, right);
}

// Isn't limited to the fixed cells: the range runs from the corner to the last visible data row
// and column. Data rows that are scrolled off in between are therefore part of it.
CCellRange CGridCtrl::GetVisibleFixedCellRange(LPRECT pRect, BOOL bForce)
{
    CCellRange r = GetVisibleNonFixedCellRange(pRect, bForce);
    if (m_nFixedRows == 0 && m_nFixedCols == 0)
        return CCellRange();
    int maxCol = r.IsValid() ? r.GetMaxCol() : m_nFixedCols - 1;
    int maxRow = r.IsValid() ? r.GetMaxRow() : m_nFixedRows - 1;
    if (pRect) {
        pRect->left = 0;
        pRect->top = 0;
    }
    return CCellRange(0, 0, maxRow, maxCol);
}

CCellID CGridCtrl::GetTopleftNonFixedCell(BOOL)
{
    return CCellID(TopRow(), LeftCol());
}

BOOL CGridCtrl::GetVisibleCellSpan(int& nRows, int& nCols)
{
    CCellRange r = GetVisibleNonFixedCellRange();
    if (!r.IsValid()) {
        nRows = nCols = 0;
        return FALSE;
    }
    nRows = r.GetRowSpan();
    nCols = r.GetColSpan();
    return TRUE;
}

// ---- scrolling -------------------------------------------------------------------------------------------------

int CGridCtrl::MaxVScroll() const
{
    // AxisMaxScroll needs at least one data item and a client size. Without them the limit is 0.
    if (m_nRows - m_nFixedRows <= 0 || !m_hWnd)
        return 0;
    UpdateLayout();
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    return AxisMaxScroll(m_arRowTops, m_nFixedRows, m_nRows, rcClient.Height());
}

int CGridCtrl::MaxHScroll() const
{
    if (m_nCols - m_nFixedCols <= 0 || !m_hWnd)
        return 0;
    UpdateLayout();
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    return AxisMaxScroll(m_arColLefts, m_nFixedCols, m_nCols, rcClient.Width());
}

int CGridCtrl::GetScrollPos32(int nBar, BOOL)
{
    return nBar == SB_VERT ? m_nVScroll : m_nHScroll;
}

int CGridCtrl::GetScrollLimit32(int nBar)
{
    return nBar == SB_VERT ? MaxVScroll() : MaxHScroll();
}

BOOL CGridCtrl::SetScrollPos32(int nBar, int nPos, BOOL bRedraw)
{
    // A value other than SB_VERT means the horizontal bar. ScrollTo brings nPos into the permitted
    // range.
    if (nBar == SB_VERT)
        ScrollTo(m_nHScroll, nPos, TRUE);
    else
        ScrollTo(nPos, m_nVScroll, TRUE);
    if (bRedraw && m_hWnd)
        UpdateWindow();
    return TRUE;
}

// The one place where a requested position is brought into range, stored and reported. Positions
// are numbers of data rows and columns: 0 shows the first data row right below the fixed ones.
void CGridCtrl::ScrollTo(int nHPos, int nVPos, BOOL bNotify)
{
    nVPos = max(0, min(nVPos, MaxVScroll()));
    nHPos = max(0, min(nHPos, MaxHScroll()));
    const BOOL bV = nVPos != m_nVScroll, bH = nHPos != m_nHScroll;
    if (!bV && !bH) {
        // Done even when nothing moves, which puts a bar that was moved beyond the limit back to
        // the real position.
        UpdateScrollBarsNow();
        return;
    }
    m_nVScroll = nVPos;
    m_nHScroll = nHPos;
    if (m_hWnd)
        Invalidate(FALSE);
    UpdateScrollBarsNow();
    // Called last, when positions and bars agree, so the receiver can query the grid or scroll it
    // again.
    if (bNotify && m_pUserCB) {
        if (bH)
            m_pUserCB->OnHScrollEnd();
        if (bV)
            m_pUserCB->OnVScrollEnd();
    }
}

void CGridCtrl::UpdateScrollBarsNow()
{
    // Changing a standard bar can resize the client area, and OnSize then leads back here. The
    // flag ends that recursion; the loop below looks at the new size itself.
    if (!m_hWnd || m_bUpdatingBars)
        return;
    m_bUpdatingBars = TRUE;
    // Standard bars come and go with the range and change the client area, which
    // changes the limits: a second pass settles it.
    for (int pass = 0; pass < 2; ++pass) {
        CRect rcBefore;
        GetClientRect(&rcBefore);
        const int nDataRows = max(0, m_nRows - m_nFixedRows);
        const int nDataCols = max(0, m_nCols - m_nFixedCols);
        const int maxV = MaxVScroll(), maxH = MaxHScroll();
        m_nVScroll = min(m_nVScroll, maxV);
        m_nHScroll = min(m_nHScroll, maxH);
        // Range 0..count-1 with a page that makes the limit the largest scroll position.
        auto apply = [](CXScrollBar* pBar, int count, int maxPos, int pos) {
            if (!pBar)
                return;
            SCROLLINFO si = {};
            si.cbSize = sizeof(si);
            si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            si.nMin = 0;
            si.nMax = max(0, count - 1);
            // 5 data rows with a limit of 2 give a range of 0 to 4 and a page of 3. The largest
            // position a bar allows is 4 - 3 + 1 = 2, which is the limit.
            si.nPage = static_cast<UINT>(max(1, count - maxPos));
            si.nPos = pos;
            pBar->SetScrollInfo(&si, TRUE);
        };
        apply(m_pXSBVert, nDataRows, maxV, m_nVScroll);
        apply(m_pXSBHorz, nDataCols, maxH, m_nHScroll);
        auto applyStd = [this](int bar, int count, int maxPos, int pos) {
            SCROLLINFO si = {};
            si.cbSize = sizeof(si);
            si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            si.nMin = 0;
            // A range of 0 to 0 with a page of 1 makes Windows hide the standard bar when there is
            // nothing to scroll.
            si.nMax = maxPos > 0 ? count - 1 : 0;
            si.nPage = static_cast<UINT>(maxPos > 0 ? count - maxPos : 1);
            si.nPos = pos;
            ::SetScrollInfo(m_hWnd, bar, &si, TRUE);
        };
        // An attached bar takes the place of the standard one in its direction, and a standard bar
        // is used just where the window was created with it.
        if (!m_pXSBVert && m_bStdVScroll)
            applyStd(SB_VERT, nDataRows, maxV, m_nVScroll);
        if (!m_pXSBHorz && m_bStdHScroll)
            applyStd(SB_HORZ, nDataCols, maxH, m_nHScroll);
        CRect rcAfter;
        GetClientRect(&rcAfter);
        // The same client area means the limits still hold, so no second pass is needed.
        if (rcAfter == rcBefore)
            break;
        Invalidate(FALSE);
    }
    m_bUpdatingBars = FALSE;
}

void CGridCtrl::NotifyVirtualSizeIfChanged()
{
    long w = GetVirtualWidth(), h = GetVirtualHeight();
    // Both remembered sizes start at -1, so the first call reports in any case.
    if (w == m_nLastVirtualWidth && h == m_nLastVirtualHeight)
        return;
    // Stored before the callback, so a call that the receiver causes from inside it finds nothing
    // changed and stops.
    m_nLastVirtualWidth = w;
    m_nLastVirtualHeight = h;
    if (m_pUserCB)
        m_pUserCB->OnGridVirtualSizeChange();
}

void CGridCtrl::ResetScrollBars()
{
    if (!m_hWnd)
        return;
    // Keep the positions inside the new limits.
    int v = max(0, min(m_nVScroll, MaxVScroll()));
    int h = max(0, min(m_nHScroll, MaxHScroll()));
    if (v != m_nVScroll || h != m_nHScroll) {
        m_nVScroll = v;
        m_nHScroll = h;
        Invalidate(FALSE);
    }
    UpdateScrollBarsNow();
    NotifyVirtualSizeIfChanged();
}

void CGridCtrl::ResetScrollBarsAndRedraw()
{
    if (!m_hWnd)
        return;
    ResetScrollBars();
    Invalidate(FALSE);
}

void CGridCtrl::EnsureVisible(int nRow, int nCol)
{
    if (!m_hWnd)
        return;
    UpdateLayout();
    CRect rcClient;
    GetClientRect(&rcClient);
    int v = m_nVScroll, h = m_nHScroll;
    // Fixed rows and columns are in view without scrolling, so for them, and for an index outside
    // the grid, that direction keeps its position. Passing -1 for one index therefore scrolls in
    // the other direction alone.
    if (nRow >= m_nFixedRows && nRow < m_nRows)
        v = AxisScrollToShow(m_arRowTops, nRow, m_nFixedRows, TopRow(), rcClient.Height());
    if (nCol >= m_nFixedCols && nCol < m_nCols)
        h = AxisScrollToShow(m_arColLefts, nCol, m_nFixedCols, LeftCol(), rcClient.Width());
    ScrollTo(h, v, TRUE);
}

void CGridCtrl::EnsureTopLeftCell(int nRow, int nCol)
{
    // ScrollTo limits the result, so near the end of the grid the cell comes as close to the top
    // left as the last full page allows.
    int v = nRow >= m_nFixedRows ? nRow - m_nFixedRows : m_nVScroll;
    int h = nCol >= m_nFixedCols ? nCol - m_nFixedCols : m_nHScroll;
    ScrollTo(h, v, TRUE);
}

void CGridCtrl::EnsureBottomRightCell()
{
    ScrollTo(MaxHScroll(), MaxVScroll(), TRUE);
}

void CGridCtrl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A new size changes the limits: a larger window may leave a position beyond the new end, and
    // this brings it back before the repaint.
    ResetScrollBars();
    Invalidate(FALSE);
}

// ---- autosize and fitting -------------------------------------------------------------------------------------

int CGridCtrl::GetColumnVirtualWidth(int nCol)
{
    if (nCol < 0 || nCol >= m_nCols)
        return 0;
    if (m_bVirtualMode)
        return GetColumnWidth(nCol);  // no stored cells to measure
    // Headings count as well, since the fixed rows are measured too. The width is just returned;
    // storing it is up to the caller.
    int w = 0;
    for (int r = 0; r < m_nRows; ++r)
        if (!IsInMergeAcross(r, nCol, true))
            w = max(w, static_cast<int>(m_RowData[static_cast<size_t>(r)][static_cast<size_t>(nCol)]->GetCellExtent(nullptr).cx));
    return w;
}

BOOL CGridCtrl::AutoSizeColumn(int nCol, UINT nAutoSizeStyle, BOOL bResetScroll)
{
    if (nCol < 0 || nCol >= m_nCols)
        return FALSE;
    if (m_bVirtualMode)
        return TRUE;
    int w = 0;
    // The two flags choose the ends of one range of rows. With 1 fixed row of 10, the header flag
    // alone measures row 0, the data flag alone rows 1 to 9, and both together all ten.
    // GVS_DEFAULT is handled below and measures them all.
    int r0 = (nAutoSizeStyle & GVS_HEADER) ? 0 : m_nFixedRows;
    int r1 = (nAutoSizeStyle & GVS_DATA) ? m_nRows : m_nFixedRows;
    if (nAutoSizeStyle == GVS_DEFAULT) {
        r0 = 0;
        r1 = m_nRows;
    }
    for (int r = r0; r < r1; ++r)
        if (!IsInMergeAcross(r, nCol, true))
            w = max(w, static_cast<int>(m_RowData[static_cast<size_t>(r)][static_cast<size_t>(nCol)]->GetCellExtent(nullptr).cx));
    // A column with nothing to measure keeps its width and doesn't disappear.
    if (w > 0)
        m_arColWidths[static_cast<size_t>(nCol)] = w;
    InvalidateLayout();
    // AutoSizeColumns passes FALSE and resets the bars once after its last column.
    if (bResetScroll)
        ResetScrollBarsAndRedraw();
    return TRUE;
}

BOOL CGridCtrl::AutoSizeRow(int nRow, BOOL bResetScroll)
{
    if (nRow < 0 || nRow >= m_nRows)
        return FALSE;
    int h = 0;
    // In virtual mode there is nothing to measure, and the row gets the default height.
    if (!m_bVirtualMode)
        for (int c = 0; c < m_nCols; ++c)
            if (!IsInMergeAcross(nRow, c, false))
                h = max(h, static_cast<int>(m_RowData[static_cast<size_t>(nRow)][static_cast<size_t>(c)]->GetCellExtent(nullptr).cy));
    if (h <= 0)
        h = m_nDefCellHeight;
    // The default height is the lower limit, so a low text doesn't make a row smaller than its
    // neighbours.
    m_arRowHeights[static_cast<size_t>(nRow)] = max(h, m_nDefCellHeight);
    InvalidateLayout();
    if (bResetScroll)
        ResetScrollBarsAndRedraw();
    return TRUE;
}

void CGridCtrl::AutoSizeRows()
{
    // With fixed row heights the data rows return to the default height and the fixed rows keep
    // what they have. Otherwise all rows are measured.
    if (m_bRowHeightFixed) {
        for (int r = 0; r < m_nRows; ++r)
            if (r >= m_nFixedRows)
                m_arRowHeights[static_cast<size_t>(r)] = m_nDefCellHeight;
    } else {
        for (int r = 0; r < m_nRows; ++r)
            AutoSizeRow(r, FALSE);
    }
    InvalidateLayout();
    ResetScrollBarsAndRedraw();
}

void CGridCtrl::AutoSizeColumns(UINT nAutoSizeStyle)
{
    for (int c = 0; c < m_nCols; ++c)
        AutoSizeColumn(c, nAutoSizeStyle, FALSE);
    ResetScrollBarsAndRedraw();
}

void CGridCtrl::AutoSize(UINT nAutoSizeStyle)
{
    AutoSizeColumns(nAutoSizeStyle);
    AutoSizeRows();  // with fixed row heights: every data row back to the default height
}

void CGridCtrl::AutoSizeAllColumns(int iMinWidth, int iPadding)
{
    for (int c = 0; c < m_nCols; ++c) {
        int w = GetColumnVirtualWidth(c);
        // In virtual mode w is the present width and not a measured one; adding the padding would
        // widen the columns again with each call.
        if (!m_bVirtualMode)
            w += iPadding;
        m_arColWidths[static_cast<size_t>(c)] = max(iMinWidth, w);
    }
    InvalidateLayout();
    ResetScrollBarsAndRedraw();
}

void CGridCtrl::AutoSizeColumnslv(float fRatio, int nMinWidth)
{
    // Written as a negation so that NaN is refused too, along with 0 and negative ratios.
    if (!(fRatio > 0.0f))
        return;
    for (int c = 0; c < m_nCols; ++c) {
        int& w = m_arColWidths[static_cast<size_t>(c)];
        // A column of width 0 is hidden and stays so; otherwise nMinWidth would bring it back. A
        // width of 60 with a ratio of 1.25 becomes 75.
        if (w > 0)
            w = max(nMinWidth, static_cast<int>(std::lround(double(w) * double(fRatio))));
    }
    InvalidateLayout();
    ResetScrollBarsAndRedraw();
}

void CGridCtrl::AutoSizeColumnsExpandFix()
{
    // Sized to the content first, because the expansion can just hand out what is left of the
    // window.
    AutoSizeColumns(GVS_BOTH);
    ExpandColumnsToFit(TRUE);
}

void CGridCtrl::ExpandColumnsToFit(BOOL bExpandFixed)
{
    if (!m_hWnd || m_nCols <= 0)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Widens but doesn't shrink: when the columns already fill the window the extra is 0 or
    // negative, and SpreadExtra leaves the widths alone.
    if (SpreadExtra(m_arColWidths, bExpandFixed ? 0 : m_nFixedCols, rc.Width() - GetVirtualWidth())) {
        InvalidateLayout();
        ResetScrollBarsAndRedraw();
    }
}

void CGridCtrl::ExpandLastColumn()
{
    if (!m_hWnd || m_nCols <= 0)
        return;
    CRect rc;
    GetClientRect(&rc);
    long extra = rc.Width() - GetVirtualWidth();
    if (extra > 0) {
        // Just the last column changes, by the exact rest, so the other widths survive a larger
        // window.
        m_arColWidths[static_cast<size_t>(m_nCols) - 1] += static_cast<int>(extra);
        InvalidateLayout();
        ResetScrollBarsAndRedraw();
    }
}

void CGridCtrl::ExpandRowsToFit(BOOL bExpandFixed)
{
    if (!m_hWnd || m_nRows <= 0)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Works like ExpandColumnsToFit, with the rows' heights and the client height.
    if (SpreadExtra(m_arRowHeights, bExpandFixed ? 0 : m_nFixedRows, rc.Height() - GetVirtualHeight())) {
        InvalidateLayout();
        ResetScrollBarsAndRedraw();
    }
}

void CGridCtrl::ExpandToFit(BOOL bExpandFixed)
{
    // Columns first: resetting the bars afterwards can remove a horizontal bar, and the rows then
    // measure the client height anew.
    ExpandColumnsToFit(bExpandFixed);
    ExpandRowsToFit(bExpandFixed);
}

void CGridCtrl::ExpandColumnsToFitHide(int w0, int w1, int w2, int w3)
{
    if (!m_hWnd || m_nCols <= 0)
        return;
    // The four weights repeat over the columns, so column 5 uses w1. A negative weight counts as
    // 0.
    const int weights[4] = {max(0, w0), max(0, w1), max(0, w2), max(0, w3)};
    long sumW = 0;
    for (int c = 0; c < m_nCols; ++c)
        sumW += weights[c % 4];
    if (sumW <= 0)
        return;
    CRect rc;
    GetClientRect(&rc);
    // May be negative: too wide a grid is made narrower here by the same weights.
    long diff = rc.Width() - GetVirtualWidth();
    long used = 0;
    for (int c = 0; c < m_nCols; ++c) {
        long share = diff * weights[c % 4] / sumW;
        // The last column takes what the integer division left over. With weights 1, 1, 0, 2 on
        // four columns and 10 pixels the shares are 2, 2, 0 and then 10 - 4 = 6, so the sum is
        // exact.
        if (c == m_nCols - 1)
            share = diff - used;
        used += share;
        // A column that would become narrower than nothing stops at 0.
        m_arColWidths[static_cast<size_t>(c)] = max(0, m_arColWidths[static_cast<size_t>(c)] + static_cast<int>(share));
    }
    InvalidateLayout();
    ResetScrollBarsAndRedraw();
}

CSize CGridCtrl::GetColumuExtent(CFont* pFont, BOOL bHeaderOnly)
{
    CDC dc;
    // A memory DC that matches the screen, so measuring works without a window.
    dc.CreateCompatibleDC(nullptr);
    CFont* pUse = pFont ? pFont : GetGridFontObject();
    CFont* pOld = pUse ? dc.SelectObject(pUse) : nullptr;
    CSize ext(0, 0);
    const int lastRow = bHeaderOnly ? m_nFixedRows : m_nRows;
    for (int c = 0; c < m_nCols; ++c) {
        int w = 0;
        if (!m_bVirtualMode)
            for (int r = 0; r < lastRow; ++r) {
                // Measures the plain text of each cell and not its full extent. The widths of the
                // widest texts add up over the columns, while the height is that of the tallest
                // single text.
                CSize s = dc.GetTextExtent(m_RowData[static_cast<size_t>(r)][static_cast<size_t>(c)]->GetText());
                w = max(w, static_cast<int>(s.cx));
                ext.cy = max(ext.cy, s.cy);
            }
        // The default margin is counted on both sides of each column, even one without text, so in
        // virtual mode the result is margins alone.
        ext.cx += w + 2 * m_nDefCellMargin;
    }
    // The font belongs to the caller or to the cache, so it is taken out of the DC before the DC
    // goes away.
    if (pOld)
        dc.SelectObject(pOld);
    return ext;
}
