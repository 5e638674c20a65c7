// GuiDrawLayer: text drawing helpers shared by the kit's painted labels.
#pragma once

#include "afx.h"

class GuiDrawLayer {
public:
    // Draws the text inside the rectangle with the DrawText format; with bCentre the text is
    // also centred there on one line (horizontally and vertically), cut with an ellipsis when
    // it does not fit. Returns the height drawn.
    static int DrawTextW(CDC* pDC, const CString& StrText, const CRect& rect, UINT nFormat, BOOL bCentre);
};
