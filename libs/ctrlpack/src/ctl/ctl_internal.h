// Shared helpers of the kit's controls: colour arithmetic, the skin's base
// colours and GDI+ shapes.
#pragma once

#include "afx.h"

namespace ctrlpack::ctl {

// a blended towards b by t (0..1).
COLORREF Blend(COLORREF a, COLORREF b, double t);
// Perceived brightness 0..255.
int Luma(COLORREF c);
inline bool IsDark(COLORREF c) { return Luma(c) < 128; }
// c moved by t towards white when dark, towards black when light (a "raised" shade).
COLORREF Lift(COLORREF c, double t);

inline Gdiplus::Color ToGdi(COLORREF c, BYTE a = 255) { return Gdiplus::Color(a, GetRValue(c), GetGValue(c), GetBValue(c)); }

// The current skin (0 black, 1 white) and its basic colours.
int SkinType();
COLORREF SkinBackground();   // the views' background
COLORREF SkinText();         // ordinary text
COLORREF SkinAccent();       // selection / highlight
COLORREF SkinBorder();       // thin borders
// A colour the control was given, else the skin's own for the white or the black skin.
inline COLORREF SetOrSkin(COLORREF clrSet, COLORREF clrWhite, COLORREF clrBlack)
{
    return clrSet != CLR_DEFAULT ? clrSet : SkinType() == 1 ? clrWhite : clrBlack;
}

// A rounded rectangle path (radius in pixels).
void AddRoundRect(Gdiplus::GraphicsPath& path, Gdiplus::RectF rc, float radius);

// A face name the font mapping knows for Chinese text when none is given.
LPCTSTR DefaultFaceName();

} // namespace ctrlpack::ctl
