// Checks on a rendered window (platform::test::Capture): what a region holds, where ink lies.
// Text is antialiased, so colours are compared with a tolerance per channel.
#pragma once

#include "atltypes.h"
#include "platform_test.h"

#include <cstdlib>

namespace picture {

namespace pt = platform::test;

// Largest difference of the three channels.
inline int ColourDistance(COLORREF a, COLORREF b)
{
    const int dr = std::abs(int(GetRValue(a)) - int(GetRValue(b)));
    const int dg = std::abs(int(GetGValue(a)) - int(GetGValue(b)));
    const int db = std::abs(int(GetBValue(a)) - int(GetBValue(b)));
    return dr > dg ? (dr > db ? dr : db) : (dg > db ? dg : db);
}

// Pixels of the area within the tolerance of the colour (0: exactly the colour).
inline int CountNear(const pt::Capture& cap, const CRect& area, COLORREF clr, int tolerance = 0)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = cap.at(x, y);
            if (c != CLR_INVALID && ColourDistance(c, clr) <= tolerance)
                ++n;
        }
    return n;
}

// The smallest rectangle holding every pixel of the area that differs from the field by more
// than the tolerance (empty when there is none): where text or lines were drawn.
inline CRect InkBounds(const pt::Capture& cap, const CRect& area, COLORREF field, int tolerance = 40)
{
    CRect rc(0, 0, 0, 0);
    bool bAny = false;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = cap.at(x, y);
            if (c == CLR_INVALID || ColourDistance(c, field) <= tolerance)
                continue;
            if (!bAny) {
                rc = CRect(x, y, x + 1, y + 1);
                bAny = true;
            } else {
                rc.left = x < rc.left ? x : rc.left;
                rc.right = x + 1 > rc.right ? x + 1 : rc.right;
                rc.top = y < rc.top ? y : rc.top;
                rc.bottom = y + 1 > rc.bottom ? y + 1 : rc.bottom;
            }
        }
    return rc;
}

// The smallest rectangle holding every pixel of the area within the tolerance of the colour.
inline CRect ColourBounds(const pt::Capture& cap, const CRect& area, COLORREF clr, int tolerance = 0)
{
    CRect rc(0, 0, 0, 0);
    bool bAny = false;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = cap.at(x, y);
            if (c == CLR_INVALID || ColourDistance(c, clr) > tolerance)
                continue;
            if (!bAny) {
                rc = CRect(x, y, x + 1, y + 1);
                bAny = true;
            } else {
                rc.left = x < rc.left ? x : rc.left;
                rc.right = x + 1 > rc.right ? x + 1 : rc.right;
                rc.top = y < rc.top ? y : rc.top;
                rc.bottom = y + 1 > rc.bottom ? y + 1 : rc.bottom;
            }
        }
    return rc;
}

inline bool HasInk(const pt::Capture& cap, const CRect& area, COLORREF field, int tolerance = 40)
{
    return !InkBounds(cap, area, field, tolerance).IsRectEmpty();
}

}  // namespace picture
