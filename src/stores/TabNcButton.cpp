#include "stores/TabNcButton.h"

int CTabNcButton::StateFrame(UINT nFrames, BOOL bDisabled, BOOL bPressedOrChecked, BOOL bHovered)
{
    if (bDisabled && nFrames > 3)
        return 3;
    if (bPressedOrChecked && nFrames > 2)
        return 2;
    if (bHovered && nFrames > 1)
        return 1;
    return 0;
}

void CTabNcButton::DrawButton(Gdiplus::Graphics* pGraphics)
{
    if (!m_bVisiable || !pGraphics)
        return;
    const CRect& rc = m_rcRect;
    if (m_pImage) {
        const UINT nFrames = m_nImageCount ? m_nImageCount : 1;
        const int iFrame = StateFrame(nFrames, m_bDisable, m_bPress || m_bCheck, m_bHovering);
        const int iWidth = int(m_pImage->GetWidth());
        const int iFrameHeight = int(m_pImage->GetHeight() / nFrames);
        const Gdiplus::Rect rcDest = m_bImageFill ? Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height())
                                                  : Gdiplus::Rect(rc.left, rc.top, iWidth, iFrameHeight);
        pGraphics->DrawImage(m_pImage, rcDest, 0, iFrameHeight * iFrame, iWidth, iFrameHeight, Gdiplus::UnitPixel);
    } else {
        const int iState = (m_bPress || m_bCheck) ? 2 : (m_bHovering ? 1 : 0);
        const Gdiplus::Color& clr = m_clrTextBkg[iState];
        Gdiplus::SolidBrush Brush(Gdiplus::Color(255, clr.GetR(), clr.GetG(), clr.GetB()));
        pGraphics->FillRectangle(&Brush, rc.left, rc.top, rc.Width(), rc.Height());
        if (m_bShowRightLine) {
            Gdiplus::Pen Pen(m_clrTextFrame[0], 1.0f);
            pGraphics->DrawLine(&Pen, rc.right - 1, rc.top, rc.right - 1, rc.bottom);
        }
    }
    if (m_bShowTopLine && m_bCheck) {
        Gdiplus::Pen Pen(m_clrTextFrame[0], 1.0f);
        pGraphics->DrawLine(&Pen, rc.left, rc.top, rc.right, rc.top);
    }
    ShowText(pGraphics, &rc);
}
