#include "ctrlpack/GuiDrawLayer.h"

int GuiDrawLayer::DrawTextW(CDC* pDC, const CString& StrText, const CRect& rect, UINT nFormat, BOOL bCentre)
{
    if (!pDC || StrText.IsEmpty() || rect.IsRectEmpty())
        return 0;
    UINT nFlags = nFormat;
    if (bCentre) {
        nFlags &= ~UINT(DT_WORDBREAK | DT_LEFT | DT_RIGHT | DT_TOP | DT_BOTTOM);
        nFlags |= DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    }
    CRect rc = rect;
    return pDC->DrawText(StrText, rc, nFlags);
}
