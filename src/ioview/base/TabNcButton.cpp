/*
 * Paints the button from back to front: an image frame or a flat state colour, then the line along
 * the top, then the text, so neither background nor line can cover the caption.
 */
#include "ioview/base/TabNcButton.h"

#include "gdiplus.h"

#include <algorithm>

void CTabNcButton::DrawButton(Gdiplus::Graphics* g)
{
    if (!g || !m_bVisiable)
        return;
    const CRect& rc = m_rcRect;
    if (m_pImage) {
        // The image is a vertical strip of equally high frames; 80 pixels with 4 frames give 20
        // each, and a disabled button draws rows 60 to 79. A state whose frame the strip lacks
        // falls through to the next test.
        const int iCount = std::max<int>(int(m_nImageCount), 1);
        int iFrame = 0;
        if (m_bDisable && iCount > 3)
            iFrame = 3;
        else if ((m_bPress || m_bCheck) && iCount > 2)
            iFrame = 2;
        else if (m_bHovering && iCount > 1)
            iFrame = 1;
        const int iw = int(m_pImage->GetWidth());
        const int fh = int(m_pImage->GetHeight()) / iCount;
        if (iw > 0 && fh > 0) {
            Gdiplus::Rect dst = m_bImageFill ? Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height())
                                             : Gdiplus::Rect(rc.left, rc.top, iw, fh);
            g->DrawImage(m_pImage, dst, 0, fh * iFrame, iw, fh, Gdiplus::UnitPixel);
        }
    } else {
        Gdiplus::Color clr = (m_bPress || m_bCheck) ? m_clrTextBkg[2] : (m_bHovering ? m_clrTextBkg[1] : m_clrTextBkg[0]);
        // Alpha is forced to 255, so a state colour stored with transparency still fills opaquely.
        clr = Gdiplus::Color(255, clr.GetR(), clr.GetG(), clr.GetB());
        Gdiplus::SolidBrush br(clr);
        g->FillRectangle(&br, rc.left, rc.top, rc.Width(), rc.Height());
        if (m_bRightLine) {
            Gdiplus::Pen pen(m_clrTextFrame[0], 1.0f);
            g->DrawLine(&pen, rc.right - 0.5f, float(rc.top), rc.right - 0.5f, float(rc.bottom));
        }
    }
    if (m_bTopLine && GetCheck()) {
        Gdiplus::Pen pen(m_clrTextFrame[0], 1.0f);
        g->DrawLine(&pen, float(rc.left), rc.top + 0.5f, float(rc.right), rc.top + 0.5f);
    }
    ShowText(g);
}
