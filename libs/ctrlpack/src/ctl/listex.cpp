/*
 * Draws and runs a multi-column list on a bare window, with rows and columns kept in vectors and
 * scrolling done in whole rows of one common height. Row edits change the vectors and, once the
 * window exists, invalidate it; the next WM_PAINT draws from row m_iTop down. The wheel and the
 * attached vertical bar both go through SetTopIndex, which clamps m_iTop and refreshes the bar,
 * and then report to the parent. Fonts sit in a second vector parallel to the columns.
 */
#include "ctrlpack/ListEx.h"

#include "ctrlpack/XScrollBar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CListEx, CWnd)

CListEx::CListEx() = default;

CListEx::~CListEx()
{
    for (HFONT h : m_aFonts)
        if (h)
            ::DeleteObject(h);
}

BOOL CListEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    const CString StrClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::Create(StrClass, L"", dwStyle | WS_CLIPSIBLINGS, rect, pParentWnd, nID);
}

int CListEx::InsertColumn(int nCol, LPCTSTR lpszHeading, int nFormat, int nWidth)
{
    // An index out of range is moved to the nearest end: with 3 columns, 99 becomes 3 and -1
    // becomes 0. Callers should use the returned index.
    nCol = std::clamp(nCol, 0, GetColumnCount());
    Column c;
    c.heading = lpszHeading ? lpszHeading : L"";
    c.format = nFormat;
    c.width = nWidth < 0 ? 60 : nWidth;
    m_aColumns.insert(m_aColumns.begin() + nCol, c);
    // Fonts and row texts get a slot at the same place, so handles and cells stay with their
    // columns when those move right.
    m_aFonts.insert(m_aFonts.begin() + nCol, HFONT(nullptr));
    for (Row& r : m_aRows)
        r.texts.insert(r.texts.begin() + std::min<size_t>(size_t(nCol), r.texts.size()), CString());
    return nCol;
}

BOOL CListEx::SetColumnWidth(int nCol, int cx)
{
    if (nCol < 0 || nCol >= GetColumnCount())
        return FALSE;
    m_aColumns[size_t(nCol)].width = std::max(0, cx);
    if (m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

int CListEx::GetColumnWidth(int nCol) const
{
    return nCol >= 0 && nCol < GetColumnCount() ? m_aColumns[size_t(nCol)].width : 0;
}

void CListEx::SetColumnFont(int nCol, const LOGFONT* pFont)
{
    if (nCol < 0 || nCol >= GetColumnCount())
        return;
    Column& c = m_aColumns[size_t(nCol)];
    c.hasFont = pFont != nullptr;
    if (pFont)
        c.font = *pFont;
    // The old handle goes at once and the slot becomes null, so FontOf builds the new font at the
    // next draw.
    if (m_aFonts[size_t(nCol)])
        ::DeleteObject(m_aFonts[size_t(nCol)]);
    m_aFonts[size_t(nCol)] = nullptr;
    if (m_hWnd)
        Invalidate(FALSE);
}

// The handle stays with the control or the system; callers must not delete it. Creation waits for
// the first use, and the handle is then reused.
HFONT CListEx::FontOf(int nCol)
{
    if (nCol < 0 || nCol >= GetColumnCount() || !m_aColumns[size_t(nCol)].hasFont)
        return HFONT(::GetStockObject(DEFAULT_GUI_FONT));
    if (!m_aFonts[size_t(nCol)])
        m_aFonts[size_t(nCol)] = ::CreateFontIndirect(&m_aColumns[size_t(nCol)].font);
    return m_aFonts[size_t(nCol)];
}

int CListEx::InsertItem(int nItem, LPCTSTR lpszText)
{
    nItem = std::clamp(nItem, 0, GetItemCount());
    Row r;
    // One cell is made even with no columns, because the next line writes to index 0.
    r.texts.resize(std::max<size_t>(1, m_aColumns.size()));
    r.texts[0] = lpszText ? lpszText : L"";
    m_aRows.insert(m_aRows.begin() + nItem, std::move(r));
    UpdateBars();
    if (m_hWnd)
        Invalidate(FALSE);
    return nItem;
}

BOOL CListEx::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0)
        return FALSE;
    Row& r = m_aRows[size_t(nItem)];
    // A row may hold more cells than there are columns; the extra text is kept, but Paint stops at
    // the column count.
    if (size_t(nSubItem) >= r.texts.size())
        r.texts.resize(size_t(nSubItem) + 1);
    r.texts[size_t(nSubItem)] = lpszText ? lpszText : L"";
    if (m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

CString CListEx::GetItemText(int nItem, int nSubItem) const
{
    if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0)
        return CString();
    const Row& r = m_aRows[size_t(nItem)];
    return size_t(nSubItem) < r.texts.size() ? r.texts[size_t(nSubItem)] : CString();
}

BOOL CListEx::SetItemData(int nItem, DWORD_PTR dwData)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    m_aRows[size_t(nItem)].data = dwData;
    return TRUE;
}

DWORD_PTR CListEx::GetItemData(int nItem) const
{
    return nItem >= 0 && nItem < GetItemCount() ? m_aRows[size_t(nItem)].data : 0;
}

BOOL CListEx::DeleteAllItems()
{
    m_aRows.clear();
    m_iTop = 0;
    m_iHot = -1;
    UpdateBars();
    if (m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

void CListEx::SetTextColors(COLORREF clrText, COLORREF clrHot)
{
    m_clrText = clrText;
    m_clrHot = clrHot;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CListEx::SetBkColor(COLORREF clr)
{
    m_clrBk = clr;
    if (m_hWnd)
        Invalidate(FALSE);
}

int CListEx::GetRowHeight() const
{
    // The tallest column font plus a gap.
    int h = 12;
    // lfHeight is negative for a character height and positive for a cell height, so the sign is
    // dropped. A font of -20 gives rows of 32. The lowest result is 24, so divisions by it cannot
    // be by zero.
    for (const Column& c : m_aColumns)
        if (c.hasFont)
            h = std::max(h, int(c.font.lfHeight < 0 ? -c.font.lfHeight : c.font.lfHeight));
    return h + 12;
}

int CListEx::GetCountPerPage() const
{
    if (!m_hWnd)
        return 0;
    CRect rc;
    GetClientRect(&rc);
    // Whole rows only: 100 pixels at 24 per row give 4, and the cut fifth row is not counted.
    return std::max(0, rc.Height() / GetRowHeight());
}

BOOL CListEx::IsItemVisible(int nItem) const
{
    if (nItem < 0 || nItem >= GetItemCount() || !m_hWnd)
        return FALSE;
    CRect rc;
    GetClientRect(&rc);
    const int y = (nItem - m_iTop) * GetRowHeight();
    return y + GetRowHeight() > 0 && y < rc.Height();
}

int CListEx::HitTest(CPoint pt) const
{
    // Division rounds toward zero, so without this test y = -5 would hit the top row.
    if (pt.y < 0)
        return -1;
    const int i = m_iTop + pt.y / GetRowHeight();
    return i < GetItemCount() ? i : -1;
}

void CListEx::SetScrollBar(CXScrollBar* pHorz, CXScrollBar* pVert)
{
    m_pHorz = pHorz;
    m_pVert = pVert;
    for (CXScrollBar* p : {pHorz, pVert})
        if (p)
            p->SetOwnerWnd(this);
    UpdateBars();
}

void CListEx::SetTopIndex(int iTop)
{
    // The last page stays full: 50 rows with 10 per page stop at 40.
    const int iMax = std::max(0, GetItemCount() - GetCountPerPage());
    iTop = std::clamp(iTop, 0, iMax);
    if (iTop == m_iTop)
        return;
    m_iTop = iTop;
    UpdateBars();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CListEx::UpdateBars()
{
    if (!m_pVert)
        return;
    // The range ends at the last row and the page is in rows. By the standard scroll bar rule the
    // highest position for 50 rows is then 49 - 10 + 1 = 40, the same limit as in SetTopIndex.
    const int iPage = std::max(1, GetCountPerPage());
    m_pVert->SetScrollRange(0, std::max(0, GetItemCount() - 1), FALSE);
    m_pVert->SetScrollPage(UINT(iPage), FALSE);
    m_pVert->SetScrollPos(m_iTop, TRUE);
}

void CListEx::TellScrolled()
{
    // The parent gets the offset in pixels, not rows: top row 5 at height 24 is sent as 120.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, m_iTop * GetRowHeight()),
                             LPARAM(m_pVert ? m_pVert->GetSafeHwnd() : HWND(nullptr)));
}

void CListEx::Paint(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(pDC, std::max(1, rc.Width()), std::max(1, rc.Height()));
    CBitmap* pOld = mem.SelectObject(&bmp);
    mem.FillSolidRect(rc, m_clrBk);
    mem.SetBkMode(TRANSPARENT);
    const int h = GetRowHeight();
    for (int i = m_iTop, y = 0; i < GetItemCount() && y < rc.Height(); ++i, y += h) {
        int x = 0;
        mem.SetTextColor(i == m_iHot ? m_clrHot : m_clrText);
        for (int c = 0; c < GetColumnCount(); ++c) {
            const int w = m_aColumns[size_t(c)].width;
            CRect cell(x + 4, y, x + w - 4, y + h);
            HGDIOBJ hOldFont = ::SelectObject(mem.GetSafeHdc(), FontOf(c));
            const int fmt = m_aColumns[size_t(c)].format;
            UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
            flags |= fmt == LVCFMT_RIGHT ? DT_RIGHT : fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
            mem.DrawText(GetItemText(i, c), cell, flags);
            ::SelectObject(mem.GetSafeHdc(), hOldFont);
            x += w;
        }
        if (m_bGridLines)
            mem.FillSolidRect(CRect(0, y + h - 1, rc.right, y + h), RGB(0x30, 0x30, 0x30));
    }
    pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
}

LRESULT CListEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);
        Paint(&dc);
        return 0;
    }
    case WM_ERASEBKGND:
        // Paint covers the whole client area from its buffer, so erasing first would only add
        // flicker.
        return 1;
    case WM_SIZE:
        UpdateBars();
        break;
    case WM_MOUSEMOVE: {
        // The casts to short keep the sign of coordinates left of or above the window.
        const int i = HitTest(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
        if (i != m_iHot) {
            m_iHot = i;
            Invalidate(FALSE);
            // Leave tracking ends after one WM_MOUSELEAVE and so is asked for again here. On entry
            // over a row m_iHot is -1, so the change triggers it; over empty space there is
            // nothing to clear later.
            TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&tme);
        }
        break;
    }
    case WM_MOUSELEAVE:
        if (m_iHot >= 0) {
            m_iHot = -1;
            Invalidate(FALSE);
        }
        break;
    case WM_LBUTTONDOWN: {
        CWnd* pParent = GetParent();
        // The parent may refuse the focus by answering zero; without a parent the control takes
        // it.
        if (!pParent || pParent->SendMessage(UM_AskFocus, 0, LPARAM(GetDlgCtrlID())))
            SetFocus();
        const int i = HitTest(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
        if (i >= 0 && pParent)
            pParent->SendMessage(UM_RowClicked, WPARAM(i), LPARAM(GetDlgCtrlID()));
        return 0;
    }
    case WM_MOUSEWHEEL: {
        const int iDelta = short(HIWORD(wParam));
        SetTopIndex(m_iTop + (iDelta > 0 ? -3 : 3));
        TellScrolled();
        return 0;
    }
    case WM_VSCROLL:
        if (m_pVert && HWND(lParam) == m_pVert->GetSafeHwnd()) {
            // SetTopIndex may clamp the bar's position, so the parent is told the row really
            // shown.
            SetTopIndex(m_pVert->GetScrollPos());
            TellScrolled();
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
