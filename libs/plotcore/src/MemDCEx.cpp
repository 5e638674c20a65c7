/*
 * Draws lines, frames and text into an off-screen bitmap that is selected into a memory DC. Create
 * pairs the two handles, the drawing helpers paint into the bitmap, and CopyTo moves a rectangle
 * to the same coordinates of another DC. Release takes the pair apart and runs before each new
 * Create and on destruction.
 */
#include "plotcore/MemDCEx.h"

#include <algorithm>

CMemDCEx::~CMemDCEx()
{
    Release();
}

BOOL CMemDCEx::Create(int cx, int cy, CDC* pRefDC)
{
    Release();
    if (cx <= 0 || cy <= 0)
        return FALSE;
    HDC hRef = pRefDC ? pRefDC->GetSafeHdc() : nullptr;
    HDC hMem = ::CreateCompatibleDC(hRef);
    if (!hMem)
        return FALSE;
    // The bitmap takes its colour format from the reference DC or the screen. A new memory DC
    // holds a 1x1 monochrome bitmap, so one made compatible with it would be monochrome too.
    HDC hScreen = hRef ? hRef : ::GetDC(nullptr);
    m_hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    if (!hRef)
        ::ReleaseDC(nullptr, hScreen);
    if (!m_hBitmap) {
        ::DeleteDC(hMem);
        return FALSE;
    }
    m_hOldBitmap = ::SelectObject(hMem, m_hBitmap);
    Attach(hMem);
    m_size = CSize(cx, cy);
    return TRUE;
}

void CMemDCEx::Release()
{
    // GDI does not delete a bitmap that is selected into a DC, so the old one goes back first,
    // then the DC goes, then the bitmap.
    if (m_hDC) {
        HDC h = Detach();
        if (m_hOldBitmap)
            ::SelectObject(h, m_hOldBitmap);
        ::DeleteDC(h);
    }
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_hOldBitmap = nullptr;
    m_size = CSize(0, 0);
}

void CMemDCEx::CopyTo(CDC* pDst, const CRect& rc)
{
    if (pDst && !rc.IsRectEmpty())
        pDst->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), this, rc.left, rc.top, SRCCOPY);
}

void CMemDCEx::_DrawLine(int x1, int y1, int x2, int y2, COLORREF clr, int iWidth, int iStyle)
{
    if (x1 == x2 && iWidth <= 1 && iStyle == PS_SOLID) {  // the common grid and wick case
        FillSolidRect(x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1, clr);
        return;
    }
    if (y1 == y2 && iWidth <= 1 && iStyle == PS_SOLID) {
        FillSolidRect(std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1, clr);
        return;
    }
    CPen pen(iStyle, iWidth, clr);
    CPen* pOld = SelectObject(&pen);
    MoveTo(x1, y1);
    LineTo(x2, y2);
    // LineTo stops short of its end point. The filled cases above include both ends: y 10 to 14
    // gives a height of 5.
    SetPixel(x2, y2, clr);
    SelectObject(pOld);
}

void CMemDCEx::_DrawDotLine(int x1, int y1, int x2, int y2, int iStep, COLORREF clr)
{
    if (iStep < 2)
        iStep = 2;
    int dx = x2 - x1, dy = y2 - y1;
    int n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0) {
        SetPixel(x1, y1, clr);
        return;
    }
    // Steps along the longer axis and rounds to the nearest pixel; the half takes the sign of the
    // difference because integer division cuts toward zero. From (0,0) to (10,4), i = 4 gives y =
    // (16 + 5) / 10 = 2.
    for (int i = 0; i <= n; i += iStep) {
        int x = x1 + (dx * i + (dx >= 0 ? n / 2 : -n / 2)) / n;
        int y = y1 + (dy * i + (dy >= 0 ? n / 2 : -n / 2)) / n;
        SetPixel(x, y, clr);
    }
}

void CMemDCEx::_DrawRect(const CRect& rc, COLORREF clr)
{
    if (rc.IsRectEmpty())
        return;
    FillSolidRect(rc.left, rc.top, rc.Width(), 1, clr);
    FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clr);
    FillSolidRect(rc.left, rc.top, 1, rc.Height(), clr);
    FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clr);
}

CSize CMemDCEx::_DrawText(const CString& str, const CRect& rc, UINT uFormat, COLORREF clr)
{
    int iOldMode = SetBkMode(TRANSPARENT);
    COLORREF clrOld = SetTextColor(clr);
    CRect r = rc;
    DrawText(str, &r, uFormat | DT_NOPREFIX);
    SetTextColor(clrOld);
    SetBkMode(iOldMode);
    // The size is that of the text on a single line in the current font, whatever rc and uFormat
    // made of it.
    return GetTextExtent(str);
}

void CMemDCEx::_DrawPolyline(const POINT* pts, int iCount, COLORREF clr, int iWidth, int iStyle)
{
    if (iCount < 2)
        return;
    CPen pen(iStyle, iWidth, clr);
    CPen* pOld = SelectObject(&pen);
    Polyline(pts, iCount);
    SelectObject(pOld);
    // GDI leaves out the last point: a line's newest value would lack its pixel.
    const POINT& e = pts[iCount - 1];
    if (iStyle == PS_SOLID)
        FillSolidRect(e.x - (iWidth - 1) / 2, e.y - (iWidth - 1) / 2, std::max(1, iWidth), std::max(1, iWidth), clr);
}
