// CSplitterWnd as static splitters use it: panes of rows and columns with ids
// AFX_IDW_PANE_FIRST + row * 16 + col, layout from ideal sizes, bars drawn
// between panes and dragged with the mouse (an inverted tracker while dragging).
#include "ui/frame/frame_internal.h"

#include <algorithm>

// Divides a window into a grid of child panes and lets the user drag the bars between them.
// Creation allocates one size record for each possible row and column; RecalcLayout turns the
// ideal sizes into current ones and moves the panes. Drawing, HitTest and GetHitRect walk the same
// sums of border, current sizes and gaps, so a change to one must be made in all. A drag runs from
// OnLButtonDown through StartTracking and OnMouseMove to StopTracking, which stores a new ideal
// size and lays out again. Commands and notifications the splitter does not handle go to its
// parent.
IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_KEYDOWN()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd()
    : m_pDynamicViewClass(nullptr), m_nMaxRows(0), m_nMaxCols(0), m_cxSplitter(7), m_cySplitter(7),
      m_cxBorderShare(0), m_cyBorderShare(0), m_cxSplitterGap(7), m_cySplitterGap(7), m_cxBorder(2), m_cyBorder(2),
      m_nRows(0), m_nCols(0), m_bHasHScroll(FALSE), m_bHasVScroll(FALSE), m_pColInfo(nullptr), m_pRowInfo(nullptr),
      m_bTracking(FALSE), m_bTracking2(FALSE), m_ptTrackOffset(0, 0), m_rectLimit(0, 0, 0, 0),
      m_rectTracker(0, 0, 0, 0), m_rectTracker2(0, 0, 0, 0), m_htTrack(noHit)
{
}

// The splitter owns both arrays; delete[] accepts the null they hold if no window was created.
CSplitterWnd::~CSplitterWnd()
{
    delete[] m_pRowInfo;
    delete[] m_pColInfo;
}

// Needs m_nMaxRows and m_nMaxCols set beforehand, since they give the array lengths. The old
// arrays are freed first, so creating again does not leak them.
BOOL CSplitterWnd::CreateCommon(CWnd* pParentWnd, SIZE sizeMin, DWORD dwStyle, UINT nID)
{
    delete[] m_pRowInfo;
    delete[] m_pColInfo;
    m_pRowInfo = new CRowColInfo[size_t(m_nMaxRows)];
    m_pColInfo = new CRowColInfo[size_t(m_nMaxCols)];
    // An ideal size of -1 means none was given; LayoutRowCol then hands out an equal share.
    for (int i = 0; i < m_nMaxRows; ++i)
        m_pRowInfo[i] = CRowColInfo{sizeMin.cy, -1, 0};
    for (int i = 0; i < m_nMaxCols; ++i)
        m_pColInfo[i] = CRowColInfo{sizeMin.cx, -1, 0};
    VERIFY(AfxDeferRegisterClass(AFX_WNDMDIFRAME_REG));
    // The scroll and SPLS_ bits are instructions to the splitter, not styles for its window.
    // WS_CLIPCHILDREN keeps OnPaint, which fills the whole client area, from painting over the
    // panes.
    DWORD dwCreateStyle = (dwStyle & ~(WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT | SPLS_INVERT_TRACKER)) |
                          WS_CHILD | WS_CLIPCHILDREN;
    return CreateEx(0, _afxWndMDIFrame, nullptr, dwCreateStyle, 0, 0, 0, 0, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(UINT_PTR(nID)), nullptr);
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // A pane id leaves room for 16 columns: column 16 of row 0 would have the same id as column 0
    // of row 1.
    if (nRows < 1 || nRows > 16 || nCols < 1 || nCols > 16 || (nRows == 1 && nCols == 1 && false))
        return FALSE;
    m_nRows = m_nMaxRows = nRows;
    m_nCols = m_nMaxCols = nCols;
    return CreateCommon(pParentWnd, CSize(0, 0), dwStyle, nID);
}

BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                          DWORD dwStyle, UINT nID)
{
    // At most two rows and two columns, of which one each is in use at first. The arrays have room
    // for the maximum, while layout and drawing go by m_nRows and m_nCols.
    m_nMaxRows = std::clamp(nMaxRows, 1, 2);
    m_nMaxCols = std::clamp(nMaxCols, 1, 2);
    m_nRows = m_nCols = 1;
    m_pDynamicViewClass = pContext ? pContext->m_pNewViewClass : nullptr;
    if (!CreateCommon(pParentWnd, sizeMin, dwStyle, nID))
        return FALSE;
    // Without a view class the splitter is created empty. If the first view fails, the window is
    // destroyed again, so the caller gets either both or neither.
    if (m_pDynamicViewClass && !CreateView(0, 0, m_pDynamicViewClass, sizeMin, pContext)) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

// Fills one cell with a new view. The splitter's own window must exist by now, as it becomes the
// parent, and the cell must lie in the grid and be empty.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || !pViewClass)
        return FALSE;
    if (GetDlgItem(IdFromRowCol(row, col)))
        return FALSE;  // the pane already has a window
    // Sizes belong to the whole column and row, so the last view created there decides: 200 wide
    // in row 0 and then 100 in row 1 leaves the column at 100. They are set even if the creation
    // below fails.
    m_pColInfo[col].nIdealSize = sizeInit.cx;
    m_pRowInfo[row].nIdealSize = sizeInit.cy;
    // The cast is not checked, so the class has to derive from CWnd.
    auto* pWnd = static_cast<CWnd*>(pViewClass->CreateObject());
    if (!pWnd)
        AfxThrowMemoryException();
    CRect rect(CPoint(0, 0), sizeInit);
    if (!pWnd->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, rect, this, UINT(IdFromRowCol(row, col)), pContext))
        return FALSE;  // a view deletes itself
    // The splitter draws the pane borders.
    if (pWnd->GetExStyle() & WS_EX_CLIENTEDGE)
        pWnd->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    // While the splitter is hidden the layout is left to OnSize or to a call of RecalcLayout, so
    // several views can be created without a layout for each.
    if (m_hWnd && IsWindowVisible())
        RecalcLayout();
    return TRUE;
}

void CSplitterWnd::DeleteView(int row, int col)
{
    if (CWnd* pPane = GetPane(row, col))
        pPane->DestroyWindow();
    RecalcLayout();
}

// Indexes are checked against the allocated maximum, not the rows in use; outside it both sizes
// come back as 0.
void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    if (row < 0 || row >= m_nMaxRows) {
        cyCur = cyMin = 0;
        return;
    }
    cyCur = m_pRowInfo[row].nCurSize;
    cyMin = m_pRowInfo[row].nMinSize;
}

// Just stores the wishes. Nothing moves until RecalcLayout derives the current size from them.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    if (row < 0 || row >= m_nMaxRows)
        return;
    m_pRowInfo[row].nIdealSize = cyIdeal;
    m_pRowInfo[row].nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    if (col < 0 || col >= m_nMaxCols) {
        cxCur = cxMin = 0;
        return;
    }
    cxCur = m_pColInfo[col].nCurSize;
    cxMin = m_pColInfo[col].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    if (col < 0 || col >= m_nMaxCols)
        return;
    m_pColInfo[col].nIdealSize = cxIdeal;
    m_pColInfo[col].nMinSize = cxMin;
}

DWORD CSplitterWnd::GetScrollStyle() const
{
    return (m_bHasHScroll ? WS_HSCROLL : 0) | (m_bHasVScroll ? WS_VSCROLL : 0);
}

// Records which shared bars are wanted, for GetScrollStyle to report; no bar is created or removed
// here.
void CSplitterWnd::SetScrollStyle(DWORD dwStyle)
{
    m_bHasHScroll = (dwStyle & WS_HSCROLL) != 0;
    m_bHasVScroll = (dwStyle & WS_VSCROLL) != 0;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (!m_hWnd)
        return nullptr;
    HWND h = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return h ? CWnd::FromHandle(h) : nullptr;
}

// Accepts direct children alone, so a control inside a pane is not a pane. On failure the row and
// column of the caller stay untouched.
BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol)
{
    if (!pWnd || !pWnd->GetSafeHwnd() || ::GetParent(pWnd->m_hWnd) != m_hWnd)
        return FALSE;
    int nID = ::GetDlgCtrlID(pWnd->m_hWnd);
    // Undoes the id formula: an offset of 18 from the first pane is row 18 / 16 = 1 and column 18
    // % 16 = 2.
    int row = (nID - AFX_IDW_PANE_FIRST) / 16, col = (nID - AFX_IDW_PANE_FIRST) % 16;
    if (nID < AFX_IDW_PANE_FIRST || row >= m_nRows || col >= m_nCols)
        return FALSE;
    if (pRow)
        *pRow = row;
    if (pCol)
        *pCol = col;
    return TRUE;
}

void CSplitterWnd::GetInsideRect(CRect& rect) const
{
    GetClientRect(&rect);
    // Negative amounts shrink the rectangle, leaving a margin for the outer panes' borders.
    rect.InflateRect(-m_cxBorder, -m_cyBorder);
}

namespace {

// Sizes of the panes of one direction: each its ideal size, the last the rest.
void LayoutRowCol(CSplitterWnd::CRowColInfo* pInfo, int nMax, int nSize, int nSizeSplitter)
{
    // With 314 pixels, gaps of 7 and three panes without a size, the first gets (314 - 14) / 3 =
    // 100, the second (207 - 7) / 2 = 100 and the last the remaining 100.
    for (int i = 0; i < nMax; ++i) {
        // Once the space is used up, the later panes get 0; min(ideal, nSize) below would
        // otherwise give them negative sizes.
        if (nSize <= 0) {
            pInfo[i].nCurSize = 0;
            continue;
        }
        int ideal = pInfo[i].nIdealSize;
        if (i == nMax - 1 || ideal < 0) {
            // The last pane, or panes without a size, share what is left.
            int rest = nMax - i;
            int share = ideal < 0 && i != nMax - 1 ? (nSize - (rest - 1) * nSizeSplitter) / rest : nSize;
            pInfo[i].nCurSize = std::max(0, share);
        } else if (ideal < pInfo[i].nMinSize) {
            // Below its minimum a pane is collapsed, not held at the minimum. The last pane does
            // not come here: it takes the rest whatever its minimum.
            pInfo[i].nCurSize = 0;
        } else {
            pInfo[i].nCurSize = std::min(ideal, nSize);
        }
        // The gap is taken off even after a collapsed pane, because its bar is still drawn and can
        // be dragged open again.
        nSize -= pInfo[i].nCurSize + nSizeSplitter;
    }
}

} // namespace

void CSplitterWnd::RecalcLayout()
{
    // Can be called before creation, when there is neither a window nor size records.
    if (!m_hWnd || !m_pRowInfo || !m_pColInfo)
        return;
    CRect rectInside;
    GetInsideRect(rectInside);
    // Columns and rows are laid out independently, and both must be done before the loop below
    // reads nCurSize.
    LayoutRowCol(m_pColInfo, m_nCols, rectInside.Width(), m_cxSplitterGap);
    LayoutRowCol(m_pRowInfo, m_nRows, rectInside.Height(), m_cySplitterGap);
    int y = rectInside.top;
    for (int row = 0; row < m_nRows; ++row) {
        int cy = m_pRowInfo[row].nCurSize;
        int x = rectInside.left;
        for (int col = 0; col < m_nCols; ++col) {
            int cx = m_pColInfo[col].nCurSize;
            // An empty cell still takes its space, so the other panes keep their places.
            if (CWnd* pPane = GetPane(row, col)) {
                if (cx > 0 && cy > 0)
                    pPane->SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
                else
                    pPane->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
            }
            x += cx + m_cxSplitterGap;
        }
        y += cy + m_cySplitterGap;
    }
    // The bars have moved with the panes and must be painted at their new places.
    Invalidate();
}

void CSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rectArg)
{
    // Without a DC the call just marks the area for painting, and a later OnPaint draws it.
    if (!pDC) {
        InvalidateRect(&rectArg);
        return;
    }
    CRect rect = rectArg;
    COLORREF face = ::GetSysColor(COLOR_BTNFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW),
             hilite = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_3DDKSHADOW);
    switch (nType) {
    case splitBorder:
        // A sunken two-pixel edge around a pane.
        pDC->Draw3dRect(rect, shadow, hilite);
        rect.InflateRect(-1, -1);
        pDC->Draw3dRect(rect, dark, face);
        break;
    case splitBox:
        pDC->Draw3dRect(rect, face, dark);
        rect.InflateRect(-1, -1);
        pDC->Draw3dRect(rect, hilite, shadow);
        rect.InflateRect(-1, -1);
        pDC->FillSolidRect(rect, face);
        break;
    default:
        pDC->FillSolidRect(rect, face);
        break;
    }
}

void CSplitterWnd::DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside)
{
    CRect rect;
    GetClientRect(&rect);
    (void)cxInside;
    (void)cyInside;
    // Bars between the columns and rows, then a border around each pane.
    int x = m_cxBorder;
    // One bar fewer than there are columns. Each crosses the whole client height, and
    // WS_CLIPCHILDREN keeps it off the panes.
    for (int col = 0; col < m_nCols - 1; ++col) {
        x += m_pColInfo[col].nCurSize;
        OnDrawSplitter(pDC, splitBar, CRect(x, rect.top, x + m_cxSplitterGap, rect.bottom));
        x += m_cxSplitterGap;
    }
    int y = m_cyBorder;
    for (int row = 0; row < m_nRows - 1; ++row) {
        y += m_pRowInfo[row].nCurSize;
        OnDrawSplitter(pDC, splitBar, CRect(rect.left, y, rect.right, y + m_cySplitterGap));
        y += m_cySplitterGap;
    }
    y = m_cyBorder;
    for (int row = 0; row < m_nRows; ++row) {
        x = m_cxBorder;
        for (int col = 0; col < m_nCols; ++col) {
            CRect pane(x, y, x + m_pColInfo[col].nCurSize, y + m_pRowInfo[row].nCurSize);
            // The border lies outside the pane, in the margin or the gap. Of a gap of 7, two
            // borders of 2 leave 3 pixels of plain bar. The borders come after the bars, which
            // would otherwise cover them.
            pane.InflateRect(m_cxBorder, m_cyBorder);
            OnDrawSplitter(pDC, splitBorder, pane);
            x += m_pColInfo[col].nCurSize + m_cxSplitterGap;
        }
        y += m_pRowInfo[row].nCurSize + m_cySplitterGap;
    }
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    dc.FillSolidRect(rect, ::GetSysColor(COLOR_BTNFACE));
    CRect inside;
    GetInsideRect(inside);
    DrawAllSplitBars(&dc, inside.right, inside.bottom);
}

BOOL CSplitterWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;  // OnPaint fills everything
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    // Minimizing leaves no inside area, and a layout then would set the current sizes to 0.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0)
        RecalcLayout();
    CWnd::OnSize(nType, cx, cy);
}

// Finds the bar under a client point. The hSplitterBar codes stand for the upright bars between
// columns, which move horizontally, and the vSplitterBar codes for those between rows.
int CSplitterWnd::HitTest(CPoint pt) const
{
    CRect rect;
    GetClientRect(&rect);
    if (!rect.PtInRect(pt))
        return noHit;
    int colHit = -1, rowHit = -1;
    int x = m_cxBorder;
    for (int col = 0; col < m_nCols - 1; ++col) {
        x += m_pColInfo[col].nCurSize;
        if (pt.x >= x && pt.x < x + m_cxSplitterGap)
            colHit = col;
        x += m_cxSplitterGap;
    }
    int y = m_cyBorder;
    for (int row = 0; row < m_nRows - 1; ++row) {
        y += m_pRowInfo[row].nCurSize;
        if (pt.y >= y && pt.y < y + m_cySplitterGap)
            rowHit = row;
        y += m_cySplitterGap;
    }
    // Where two bars cross, both are packed into one code, 15 columns to a row since 16 panes have
    // 15 bars between them: row bar 1 and column bar 2 give an offset of 1 * 15 + 2 = 17.
    if (colHit >= 0 && rowHit >= 0)
        return splitterIntersection1 + rowHit * 15 + colHit;
    if (colHit >= 0)
        return hSplitterBar1 + colHit;
    if (rowHit >= 0)
        return vSplitterBar1 + rowHit;
    return noHit;
}

// The reverse of HitTest for a single bar. Codes that are not a single bar, crossings among them,
// yield the whole client area, which is why OnLButtonDown reduces a crossing to its column bar
// first.
void CSplitterWnd::GetHitRect(int ht, CRect& rectHit)
{
    CRect rect;
    GetClientRect(&rect);
    rectHit = rect;
    if (ht >= hSplitterBar1 && ht <= hSplitterBar15) {
        int col = ht - hSplitterBar1, x = m_cxBorder;
        for (int i = 0; i < col; ++i)
            x += m_pColInfo[i].nCurSize + m_cxSplitterGap;
        x += m_pColInfo[col].nCurSize;
        rectHit = CRect(x, rect.top, x + m_cxSplitterGap, rect.bottom);
    } else if (ht >= vSplitterBar1 && ht <= vSplitterBar15) {
        int row = ht - vSplitterBar1, y = m_cyBorder;
        for (int i = 0; i < row; ++i)
            y += m_pRowInfo[i].nCurSize + m_cySplitterGap;
        y += m_pRowInfo[row].nCurSize;
        rectHit = CRect(rect.left, y, rect.right, y + m_cySplitterGap);
    }
}

void CSplitterWnd::SetSplitCursor(int ht)
{
    LPCWSTR cursor = IDC_ARROW;
    if (ht >= hSplitterBar1 && ht <= hSplitterBar15)
        cursor = IDC_SIZEWE;
    else if (ht >= vSplitterBar1 && ht <= vSplitterBar15)
        cursor = IDC_SIZENS;
    else if (ht >= splitterIntersection1 && ht <= splitterIntersection225)
        cursor = IDC_SIZEALL;
    ::SetCursor(::LoadCursorW(nullptr, cursor));
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Claims the message without setting anything; the default handling would put the class cursor
    // back and make it flicker against the one from OnMouseMove. Over a pane pWnd is not the
    // splitter, so the pane's cursor applies.
    if (nHitTest == HTCLIENT && pWnd == this && !m_bTracking)
        return TRUE;  // OnMouseMove sets the cursor
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterWnd::OnInvertTracker(const CRect& rect)
{
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    CBrush brush(RGB(128, 128, 128));
    CBrush* pOld = pDC->SelectObject(&brush);
    // PATINVERT is an exclusive or, so a second call with the same rectangle restores the pixels:
    // 0xC0 becomes 0x40 and then 0xC0 again. Calls must therefore come in pairs.
    pDC->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    // The brush must be out of the DC before its destructor deletes it.
    pDC->SelectObject(pOld);
    ReleaseDC(pDC);
}

void CSplitterWnd::StartTracking(int ht)
{
    if (ht == noHit)
        return;
    m_htTrack = ht;
    // m_rectTracker is the bar's rectangle as currently inverted on the screen; from here to
    // StopTracking it may change just together with the drawing.
    GetHitRect(ht, m_rectTracker);
    CRect rect;
    GetClientRect(&rect);
    m_rectLimit = rect;
    m_rectLimit.InflateRect(-m_cxBorder, -m_cyBorder);
    // With the capture, mouse moves and the button release arrive here even when the pointer is
    // over a pane or outside the window.
    SetCapture();
    m_bTracking = TRUE;
    OnInvertTracker(m_rectTracker);
}

void CSplitterWnd::StopTracking(BOOL bAccept)
{
    if (!m_bTracking)
        return;
    // Erases the tracker by inverting it once more. This has to precede RecalcLayout, since the
    // pixels under it must still be the ones that were inverted.
    OnInvertTracker(m_rectTracker);
    // Cleared before the capture goes, so that a further call made meanwhile returns at the test
    // above and does not invert again.
    m_bTracking = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
    if (!bAccept)
        return;
    if (m_htTrack >= hSplitterBar1 && m_htTrack <= hSplitterBar15)
        TrackColumnSize(m_rectTracker.left, m_htTrack - hSplitterBar1);
    else if (m_htTrack >= vSplitterBar1 && m_htTrack <= vSplitterBar15)
        TrackRowSize(m_rectTracker.top, m_htTrack - vSplitterBar1);
    RecalcLayout();
}

// Takes the left edge of the dropped bar. With a border of 2, a gap of 7 and column 0 at 100,
// column 1 starts at 109, so a bar dropped at 209 makes its ideal size 100. A bar dragged past the
// column's own start gives 0.
void CSplitterWnd::TrackColumnSize(int x, int col)
{
    int left = m_cxBorder;
    for (int i = 0; i < col; ++i)
        left += m_pColInfo[i].nCurSize + m_cxSplitterGap;
    // Just the ideal size changes; the RecalcLayout in StopTracking applies it, and the last
    // column takes up the difference.
    m_pColInfo[col].nIdealSize = std::max(0, x - left);
}

void CSplitterWnd::TrackRowSize(int y, int row)
{
    int top = m_cyBorder;
    for (int i = 0; i < row; ++i)
        top += m_pRowInfo[i].nCurSize + m_cySplitterGap;
    m_pRowInfo[row].nIdealSize = std::max(0, y - top);
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint pt)
{
    if (m_bTracking)
        return;
    int ht = HitTest(pt);
    // Taking the offset modulo 15 drops the row part: 17 % 15 = 2 is column bar 2.
    if (ht >= splitterIntersection1)
        ht = hSplitterBar1 + (ht - splitterIntersection1) % 15;  // drag the column bar
    if (ht != noHit) {
        CRect hit;
        GetHitRect(ht, hit);
        // Remembers where the bar was grabbed, so it does not jump under the pointer. Grabbed at
        // 103 with its left edge at 100, the offset is 3, and a pointer at 153 puts the bar at
        // 150.
        m_ptTrackOffset = CPoint(pt.x - hit.left, pt.y - hit.top);
        StartTracking(ht);
    }
}

void CSplitterWnd::OnMouseMove(UINT, CPoint pt)
{
    if (!m_bTracking) {
        SetSplitCursor(HitTest(pt));
        return;
    }
    SetSplitCursor(m_htTrack);
    CRect rect = m_rectTracker;
    if (m_htTrack >= hSplitterBar1 && m_htTrack <= hSplitterBar15) {
        // The bar's own width comes off the right limit, so the whole bar stays inside the
        // borders.
        int x = std::clamp<int>(pt.x - m_ptTrackOffset.x, m_rectLimit.left, m_rectLimit.right - rect.Width());
        rect.OffsetRect(x - rect.left, 0);
    } else {
        int y = std::clamp<int>(pt.y - m_ptTrackOffset.y, m_rectLimit.top, m_rectLimit.bottom - rect.Height());
        rect.OffsetRect(0, y - rect.top);
    }
    // Inverts the old place and then the new one, and does nothing if the bar has not moved, which
    // avoids flicker.
    if (rect != m_rectTracker) {
        OnInvertTracker(m_rectTracker);
        m_rectTracker = rect;
        OnInvertTracker(m_rectTracker);
    }
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint)
{
    // Does nothing if no drag is under way, as StopTracking tests for that.
    StopTracking(TRUE);
}

void CSplitterWnd::OnLButtonDblClk(UINT, CPoint)
{
    StopTracking(FALSE);
}

void CSplitterWnd::OnCancelMode()
{
    StopTracking(FALSE);
    CWnd::OnCancelMode();
}

void CSplitterWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_bTracking && nChar == VK_ESCAPE) {
        StopTracking(FALSE);
        return;
    }
    if (m_bTracking && nChar == VK_RETURN) {
        StopTracking(TRUE);
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// The frame's active view comes first and the focus window is the fallback. If the one found is
// not a direct pane of this splitter, the result is null, with no second try.
CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol)
{
    CWnd* pView = nullptr;
    if (CFrameWnd* pFrameWnd = GetParentFrame())
        pView = pFrameWnd->GetActiveView();
    if (!pView)
        pView = GetFocus();
    if (pView && !IsChildPane(pView, pRow, pCol))
        pView = nullptr;
    return pView;
}

// A given pWnd takes precedence over row and col. A view is activated through the frame, which
// keeps track of its active view; any other window just gets the focus.
void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    CWnd* pPane = pWnd ? pWnd : GetPane(row, col);
    if (!pPane)
        return;
    CFrameWnd* pFrameWnd = GetParentFrame();
    if (pFrameWnd && pPane->IsKindOf(RUNTIME_CLASS(CView)))
        pFrameWnd->SetActiveView(static_cast<CView*>(pPane));
    else
        pPane->SetFocus();
}

// Counts the cells of the grid, not the windows in them.
BOOL CSplitterWnd::CanActivateNext(BOOL)
{
    return m_nRows * m_nCols > 1;
}

void CSplitterWnd::ActivateNext(BOOL bPrev)
{
    int row = 0, col = 0;
    if (!GetActivePane(&row, &col))
        return;
    int n = m_nRows * m_nCols;
    int i = row * m_nCols + col;
    for (int k = 0; k < n; ++k) {
        // Steps through the panes row by row in a ring. Adding n - 1 is a step back without a
        // negative remainder: in a 2 x 2 grid, pane 0 goes to (0 + 3) % 4 = 3, row 1 and column 1.
        // Empty cells are skipped.
        i = (i + (bPrev ? n - 1 : 1)) % n;
        if (GetPane(i / m_nCols, i % m_nCols)) {
            SetActivePane(i / m_nCols, i % m_nCols);
            return;
        }
    }
}

BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The splitter's own handlers come first; the parent is asked just when they decline, and its
    // answer becomes the result.
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    // Commands of the panes go on to the parent (the frame).
    CWnd* pParent = GetParent();
    return pParent && BOOL(pParent->SendMessage(WM_COMMAND, wParam, lParam));
}

BOOL CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnNotify(wParam, lParam, pResult))
        return TRUE;
    CWnd* pParent = GetParent();
    if (!pParent)
        return FALSE;
    // Once the parent has been sent the notification it counts as handled, even if the answer is
    // 0; the answer itself goes back through pResult.
    LRESULT r = pParent->SendMessage(WM_NOTIFY, wParam, lParam);
    if (pResult)
        *pResult = r;
    return TRUE;
}
