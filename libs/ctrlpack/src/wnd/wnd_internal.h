// Small drawing helpers shared by the window area (tab strips, splitters, dialogs).
#pragma once

#include "afx.h"

namespace wnd {

// a blended towards b by pct percent (0: a, 100: b).
inline COLORREF Blend(COLORREF a, COLORREF b, int pct)
{
    auto mix = [pct](int x, int y) { return x + (y - x) * pct / 100; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// Perceived brightness 0..255.
inline int Luma(COLORREF c)
{
    return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
}

// Stretches a bitmap over a rectangle.
inline void StretchBitmap(CDC* pDC, CBitmap& bmp, const CRect& rc)
{
    BITMAP bm{};
    if (!bmp.GetSafeHandle() || !bmp.GetBitmap(&bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return;
    CBitmap* old = mem.SelectObject(&bmp);
    pDC->StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, int(bm.bmWidth), int(bm.bmHeight), SRCCOPY);
    mem.SelectObject(old);
}

// A small skinned dialog asking for a name: the caption, a prompt and an edit
// preset with `name`. TRUE (and the new, non-empty name) on OK.
BOOL AskName(CWnd* pParent, const CString& caption, const CString& prompt, CString& name);

}  // namespace wnd
