// A window's pixels as it holds them on screen, for comparing one paint path with another.
#pragma once

#include "afxwin.h"

#include <vector>

namespace picture {

inline std::vector<BYTE> WindowPixels(CWnd& wnd)
{
    CRect rc;
    wnd.GetClientRect(&rc);
    CClientDC dc(&wnd);
    CDC mem;
    CBitmap bmp;
    mem.CreateCompatibleDC(&dc);
    bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    CBitmap* pOld = mem.SelectObject(&bmp);
    mem.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
    std::vector<BYTE> bits(size_t(rc.Width()) * size_t(rc.Height()) * 4);
    bmp.GetBitmapBits(DWORD(bits.size()), bits.data());
    return bits;
}

}  // namespace picture
