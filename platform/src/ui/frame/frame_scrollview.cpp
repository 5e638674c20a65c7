// CScrollView: a view scrolled by the window's standard scroll bars and the
// wheel, with its drawing moved through OnPrepareDC's viewport origin.
#include "ui/frame/frame_internal.h"
#include "afxctrl.h"

#include <algorithm>
#include <cstdlib>

// Turns a document size into scroll bars and a drawing origin. SetScrollSizes keeps the sizes in
// device pixels, and UpdateBars compares them with the client area to choose the bars and their
// ranges. The bars themselves hold the scroll position. Bar messages pass through OnScroll and the
// wheel through DoMouseWheel; both reach OnScrollBy, which clamps, and ScrollToDevicePosition,
// which moves the bars and shifts the pixels. OnPrepareDC reads the position back to place the
// viewport. Until SetScrollSizes supplies a map mode, UpdateBars does nothing.
IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {
namespace scrollview_impl {

// Zero is not a GDI map mode (MM_TEXT is 1), so it can mark a view whose sizes are not set yet.
constexpr int kNoMapMode = 0;  // before SetScrollSizes

// Logical to device units of a map mode, as a screen DC maps them.
CSize ScrollDeviceSize(int mapMode, SIZE s)
{
    if (mapMode == MM_TEXT)
        return CSize(s);
    // A null window gives a DC of the screen, so sizes can be converted before the view has a
    // window.
    CWindowDC dc(nullptr);
    dc.SetMapMode(mapMode);
    POINT p{s.cx, s.cy};
    dc.LPtoDP(&p);
    // The y axis points up in the metric and English modes, where LPtoDP makes a positive height
    // negative; abs turns it back into a size.
    return CSize(std::abs(int(p.x)), std::abs(int(p.y)));
}

// Highest position a bar can reach. The range end is inclusive: nMax 999 with nPage 300 gives 999
// - 299 = 700, that is 1000 pixels less the 300 on show. Without scroll info the limit is 0, which
// pins that axis to its start in the callers' clamps.
int ScrollLimit(HWND hwnd, int bar)
{
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(hwnd, bar, &si))
        return 0;
    return std::max(si.nMin, si.nMax - std::max(int(si.nPage) - 1, 0));
}

// Thickness of a bar: the width of a vertical one, the height of a horizontal one. SB_VERT
// therefore corrects cx and SB_HORZ corrects cy.
int StandardBarWidth(int bar)
{
    return ::GetSystemMetrics(bar == SB_VERT ? SM_CXVSCROLL : SM_CYHSCROLL);
}

} // namespace scrollview_impl
} // namespace
using namespace scrollview_impl;

CScrollView::CScrollView()
    : m_nMapMode(kNoMapMode), m_totalLog(0, 0), m_totalDev(0, 0), m_pageDev(0, 0), m_lineDev(0, 0), m_bCenter(FALSE),
      m_bInsideUpdate(FALSE)
{
}

CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = ScrollDeviceSize(nMapMode, sizeTotal);
    m_pageDev = ScrollDeviceSize(nMapMode, sizePage);
    m_lineDev = ScrollDeviceSize(nMapMode, sizeLine);
    // A zero page becomes a tenth of the document and a zero line a tenth of the page, so the
    // pages must be settled first: a total of 1000 gives a page of 100 and a line of 10.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    // Without a window the sizes are just stored; OnSize applies them later.
    if (m_hWnd) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT));
}

// The position in logical units. In a mode whose y axis points up, a view scrolled down reports a
// negative y, and ScrollToPosition expects the same sign back.
CPoint CScrollView::GetScrollPosition() const
{
    CPoint pt = GetDeviceScrollPosition();
    if (m_nMapMode != MM_TEXT && m_nMapMode != kNoMapMode) {
        CWindowDC dc(nullptr);
        dc.SetMapMode(m_nMapMode);
        dc.DPtoLP(&pt);
    }
    return pt;
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    if (m_nMapMode != MM_TEXT && m_nMapMode != kNoMapMode) {
        CWindowDC dc(nullptr);
        dc.SetMapMode(m_nMapMode);
        dc.LPtoDP(&pt);
    }
    // Clamped after the conversion, because the limits are device pixels.
    pt.x = std::clamp(int(pt.x), 0, ScrollLimit(m_hWnd, SB_HORZ));
    pt.y = std::clamp(int(pt.y), 0, ScrollLimit(m_hWnd, SB_VERT));
    ScrollToDevicePosition(pt);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev)
{
    // The old position has to be read before SetScrollPos overwrites it; the pixel shift is
    // computed from it.
    const int xOrig = ::GetScrollPos(m_hWnd, SB_HORZ);
    const int yOrig = ::GetScrollPos(m_hWnd, SB_VERT);
    ::SetScrollPos(m_hWnd, SB_HORZ, ptDev.x, TRUE);
    ::SetScrollPos(m_hWnd, SB_VERT, ptDev.y, TRUE);
    // Where the bars could go, not where they were asked to.
    const int x = ::GetScrollPos(m_hWnd, SB_HORZ);
    const int y = ::GetScrollPos(m_hWnd, SB_VERT);
    // The content moves against the position: going from 100 to 130 shifts the pixels by -30, and
    // just the uncovered strip needs painting.
    if (x != xOrig || y != yOrig)
        ScrollWindow(xOrig - x, yOrig - y);
}

// The point is in device pixels from the document's origin and is not converted from the map mode.
// Near an edge the clamp wins over exact centring.
void CScrollView::CenterOnPoint(CPoint ptCenter)
{
    CRect rc;
    GetClientRect(&rc);
    CPoint want(ptCenter.x - rc.Width() / 2, ptCenter.y - rc.Height() / 2);
    want.x = std::clamp(int(want.x), 0, ScrollLimit(m_hWnd, SB_HORZ));
    want.y = std::clamp(int(want.y), 0, ScrollLimit(m_hWnd, SB_VERT));
    ScrollToDevicePosition(want);
}

void CScrollView::FillOutsideRect(CDC* pDC, CBrush* pBrush)
{
    // Device rectangles, painted without the view's mapping.
    CRect client;
    GetClientRect(&client);
    const CPoint pos = GetDeviceScrollPosition();
    // Where the document's right and bottom edges fall in the client area at the current scroll
    // position.
    const int right = m_totalDev.cx - pos.x, bottom = m_totalDev.cy - pos.y;
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    if (right < client.right)
        pDC->FillRect(CRect(std::max(right, 0), 0, client.right, client.bottom), pBrush);
    // Stops at the document's right edge, since the first strip already has the corner. A 400 x
    // 300 document in a 500 x 500 client fills x 400 to 500 at full height, then x 0 to 400 from y
    // 300 down.
    if (bottom < client.bottom)
        pDC->FillRect(CRect(0, std::max(bottom, 0), std::min(right, int(client.right)), client.bottom), pBrush);
    pDC->RestoreDC(saved);
}

void CScrollView::ResizeParentToFit(BOOL bShrinkOnly)
{
    CFrameWnd* frame = GetParentFrame();
    CWnd* parent = frame ? static_cast<CWnd*>(frame) : GetParent();
    if (!parent)
        return;
    CRect client;
    GetClientRect(&client);
    CRect view;
    GetWindowRect(&view);
    // The frame grows or shrinks by the difference between the client area and the document.
    CSize change(m_totalDev.cx - client.Width(), m_totalDev.cy - client.Height());
    // A bar that is no longer needed gives its width back to the client. With a document 800 wide,
    // a client of 583 and a bar of 17, the frame grows by 200 and the client reaches 583 + 200 +
    // 17 = 800.
    if (GetStyle() & WS_VSCROLL)
        change.cx -= StandardBarWidth(SB_VERT);
    if (GetStyle() & WS_HSCROLL)
        change.cy -= StandardBarWidth(SB_HORZ);
    if (bShrinkOnly) {
        change.cx = std::min(int(change.cx), 0);
        change.cy = std::min(int(change.cy), 0);
    }
    CRect frameRect;
    parent->GetWindowRect(&frameRect);
    parent->SetWindowPos(nullptr, 0, 0, frameRect.Width() + change.cx, frameRect.Height() + change.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    (void)view;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_nMapMode != kNoMapMode)
        pDC->SetMapMode(m_nMapMode);
    CPoint org(0, 0);
    if (!pDC->IsPrinting()) {
        // The negated position puts the document pixel at the scroll position on the client's top
        // left corner. A printer DC keeps the origin at 0.
        org = -GetDeviceScrollPosition();
        if (m_bCenter) {
            CRect rc;
            GetClientRect(&rc);
            // Each axis is centred on its own, and just when the document is smaller than the
            // client there.
            if (m_totalDev.cx < rc.Width())
                org.x = (rc.Width() - m_totalDev.cx) / 2;
            if (m_totalDev.cy < rc.Height())
                org.y = (rc.Height() - m_totalDev.cy) / 2;
        }
    }
    pDC->SetViewportOrg(org);
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::UpdateBars()
{
    // ShowScrollBar changes the client area and so sends WM_SIZE, which comes back here through
    // OnSize; the flag stops that recursion.
    if (m_bInsideUpdate || !m_hWnd || m_nMapMode == kNoMapMode)
        return;
    m_bInsideUpdate = TRUE;
    // The client area as it would be without bars.
    CRect rc;
    GetClientRect(&rc);
    CSize client(rc.Width(), rc.Height());
    const CSize bar(StandardBarWidth(SB_VERT), StandardBarWidth(SB_HORZ));
    const DWORD style = GetStyle();
    if (style & WS_VSCROLL)
        client.cx += bar.cx;
    if (style & WS_HSCROLL)
        client.cy += bar.cy;
    // A bar is needed where the document does not fit; one bar can make the other needed.
    bool needH = m_totalDev.cx > client.cx;
    bool needV = m_totalDev.cy > client.cy;
    // With 300 x 300 free, bars of 17 and a 290 x 400 document, the vertical bar leaves 283 of
    // width, less than 290, so the horizontal bar is needed too.
    if (needH && !needV && m_totalDev.cy > client.cy - bar.cy)
        needV = true;
    if (needV && !needH && m_totalDev.cx > client.cx - bar.cx)
        needH = true;
    if (needH)
        client.cy -= bar.cy;
    if (needV)
        client.cx -= bar.cx;
    client.cx = std::max(int(client.cx), 0);
    client.cy = std::max(int(client.cy), 0);

    // The position stays inside the new range (0 where a bar goes).
    CPoint pos = GetDeviceScrollPosition();
    CPoint move(needH ? std::clamp(int(pos.x), 0, std::max(0, m_totalDev.cx - client.cx)) : 0,
                needV ? std::clamp(int(pos.y), 0, std::max(0, m_totalDev.cy - client.cy)) : 0);
    // Done before the ranges change, so that the pixels move along with the position. If a smaller
    // range came first, the system would pull the position in without scrolling the window.
    ScrollToDevicePosition(move);

    SCROLLINFO si{sizeof(si), SIF_PAGE | SIF_RANGE, 0, 0, 0, 0, 0};
    if (needH) {
        // The range includes its end, hence the - 1; the page is the visible length, which sizes
        // the thumb and gives ScrollLimit its result.
        si.nMax = m_totalDev.cx - 1;
        si.nPage = UINT(client.cx);
        ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
    }
    ::ShowScrollBar(m_hWnd, SB_HORZ, needH);
    if (needV) {
        si.nMax = m_totalDev.cy - 1;
        si.nPage = UINT(client.cy);
        ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    }
    ::ShowScrollBar(m_hWnd, SB_VERT, needV);
    m_bInsideUpdate = FALSE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar && pScrollBar->GetSafeHwnd())
        return;  // a scroll-bar control of the view's own, not its bar
    // Each direction takes one byte of the code; 0xFF matches no case in OnScroll and leaves the
    // other axis where it is.
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar && pScrollBar->GetSafeHwnd())
        return;
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    const CPoint orig = GetDeviceScrollPosition();
    CPoint to = orig;
    // Works out the wanted position of one axis. It may run past either end, as OnScrollBy clamps
    // it. The horizontal codes share their values with the vertical ones, so one switch serves
    // both bars.
    auto step = [&](UINT code, int bar, LONG& v, int page, int line, int limit) {
        switch (code) {
        case SB_TOP: v = 0; break;
        case SB_BOTTOM: v = limit; break;
        case SB_LINEUP: v -= line; break;
        case SB_LINEDOWN: v += line; break;
        case SB_PAGEUP: v -= page; break;
        case SB_PAGEDOWN: v += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // nPos has 16 bits: past them the position comes from the bar's tracking.
            SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            if (limit > 0xFFFF && code == SB_THUMBTRACK && ::GetScrollInfo(m_hWnd, bar, &si))
                v = si.nTrackPos;
            else
                v = LONG(nPos);
            break;
        }
        default: break;
        }
    };
    step(LOBYTE(nScrollCode), SB_HORZ, to.x, m_pageDev.cx, m_lineDev.cx, ScrollLimit(m_hWnd, SB_HORZ));
    step(HIBYTE(nScrollCode), SB_VERT, to.y, m_pageDev.cy, m_lineDev.cy, ScrollLimit(m_hWnd, SB_VERT));
    const BOOL moved = OnScrollBy(CSize(to.x - orig.x, to.y - orig.y), bDoScroll);
    // Paints the uncovered strip at once, so that the content keeps up with a dragged thumb.
    if (moved && bDoScroll)
        UpdateWindow();
    return moved;
}

// Tells whether the position would change, and moves it just when bDoScroll is set. An axis
// without a bar is dropped from the request.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const DWORD style = GetStyle();
    if (!(style & WS_HSCROLL))
        sizeScroll.cx = 0;
    if (!(style & WS_VSCROLL))
        sizeScroll.cy = 0;
    const CPoint orig = GetDeviceScrollPosition();
    const int x = std::clamp(int(orig.x + sizeScroll.cx), 0, ScrollLimit(m_hWnd, SB_HORZ));
    const int y = std::clamp(int(orig.y + sizeScroll.cy), 0, ScrollLimit(m_hWnd, SB_VERT));
    if (x == orig.x && y == orig.y)
        return FALSE;
    if (bDoScroll)
        ScrollToDevicePosition(CPoint(x, y));
    return TRUE;
}

BOOL CScrollView::DoMouseWheel(UINT, short zDelta, CPoint)
{
    const DWORD style = GetStyle();
    const bool vert = (style & WS_VSCROLL) != 0, horz = (style & WS_HSCROLL) != 0;
    if (!vert && !horz)
        return FALSE;
    // Stays at 3 if the system setting cannot be read.
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // The wheel scrolls vertically if there is a vertical bar, otherwise horizontally.
    const int page = vert ? m_pageDev.cy : m_pageDev.cx;
    const int line = vert ? m_lineDev.cy : m_lineDev.cx;
    int by;
    // Tested before the cast to int below, which would turn this special value into -1. In the
    // normal case a notch of 120 with 3 lines of 10 pixels gives -3 * 10 = -30, towards the start;
    // MulDiv rounds smaller turns to whole lines.
    if (lines == WHEEL_PAGESCROLL) {
        by = zDelta > 0 ? -page : page;
    } else {
        by = ::MulDiv(-zDelta, int(lines), WHEEL_DELTA) * line;
        by = std::clamp(by, -page, page);  // never more than a page at a time
    }
    const BOOL moved = OnScrollBy(vert ? CSize(0, by) : CSize(by, 0), TRUE);
    if (moved)
        UpdateWindow();
    return moved;
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    return DoMouseWheel(nFlags, zDelta, pt);
}
