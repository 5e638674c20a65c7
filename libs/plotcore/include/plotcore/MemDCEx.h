// The memory device context every chart draws into, with the small helpers the chart
// code calls. Lines are GDI's one-pixel lines: pixel-exact, never anti-aliased.
#pragma once

#include "afx.h"

class CMemDCEx : public CDC {
public:
    CMemDCEx() = default;
    ~CMemDCEx() override;
    CMemDCEx(const CMemDCEx&) = delete;
    CMemDCEx& operator=(const CMemDCEx&) = delete;

    // A memory DC over a bitmap of the given size (compatible with pRefDC, or the screen).
    BOOL Create(int cx, int cy, CDC* pRefDC = nullptr);
    void Release();
    CSize GetSize() const { return m_size; }
    HBITMAP GetBitmap() const { return m_hBitmap; }
    // Copies this buffer's rectangle to the same place of pDst.
    void CopyTo(CDC* pDst, const CRect& rc);

    // One-pixel helpers; (x2, y2) is drawn too, unlike LineTo.
    void _DrawLine(int x1, int y1, int x2, int y2, COLORREF clr, int iWidth = 1, int iStyle = PS_SOLID);
    // Dotted line: one pixel on, (iStep - 1) off.
    void _DrawDotLine(int x1, int y1, int x2, int y2, int iStep, COLORREF clr);
    void _DrawDotLine(const CPoint& pt1, const CPoint& pt2, int iStep, COLORREF clr)
    {
        _DrawDotLine(pt1.x, pt1.y, pt2.x, pt2.y, iStep, clr);
    }
    // A rectangle's frame (exclusive right and bottom edges, as GDI).
    void _DrawRect(const CRect& rc, COLORREF clr);
    void _FillRect(const CRect& rc, COLORREF clr) { FillSolidRect(&rc, clr); }
    // Text in clr with a transparent background; returns the text's extent.
    CSize _DrawText(const CString& str, const CRect& rc, UINT uFormat, COLORREF clr);
    void _DrawPolyline(const POINT* pts, int iCount, COLORREF clr, int iWidth = 1, int iStyle = PS_SOLID);

private:
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    CSize m_size{0, 0};
};
