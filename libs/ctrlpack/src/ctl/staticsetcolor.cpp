/*
 * Shows a colour swatch, or a default caption when no colour is set, and reacts to clicks in one
 * of two ways. In palette mode a click reports the colour to the parent and leaves the swatch as
 * it is; in general mode it opens the colour dialog, whose result goes through SetColor(). The
 * setters store their values first and repaint if the window exists.
 */
#include "ctrlpack/StaticSetColor.h"

IMPLEMENT_DYNAMIC(CStaticSetColor, CPaintedStatic)

void CStaticSetColor::SetColor(COLORREF clr)
{
    m_clr = clr;
    if (GetSafeHwnd())
        Invalidate();
}

void CStaticSetColor::SetText(COLORREF clr)
{
    // Unlike SetColor(), this also marks the swatch; SetDefaultText() takes the mark away but
    // keeps the colour.
    m_clr = clr;
    m_bMarked = true;
    if (GetSafeHwnd())
        Invalidate();
}

void CStaticSetColor::SetDefaultText()
{
    if (!m_bMarked)
        return;
    m_bMarked = false;
    if (GetSafeHwnd())
        Invalidate();
}

// A static without SS_NOTIFY is transparent to mouse hit tests, so WM_LBUTTONUP would not arrive
// in WindowProc().
void CStaticSetColor::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // Clicks must reach the control.
    ModifyStyle(0, SS_NOTIFY);
}

void CStaticSetColor::Paint(CDC& dc)
{
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_WINDOW));
    CRect inner = rc;
    inner.DeflateRect(1, 1);
    if (HasColor()) {
        // The mask drops the top byte, leaving the plain RGB value.
        dc.FillSolidRect(&inner, m_clr & 0xFFFFFF);
    } else {
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
        CFont* pOld = dc.SelectObject(GetFont());
        dc.DrawText(L"默认", &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (pOld)
            dc.SelectObject(pOld);
    }
    CBrush frame(::GetSysColor(COLOR_BTNSHADOW));
    dc.FrameRect(&rc, &frame);
    if (m_bPalette && m_bMarked) {
        // The mark: a black and a white ring, seen on light and dark swatches alike.
        CBrush black(RGB(0, 0, 0)), white(RGB(255, 255, 255));
        dc.FrameRect(&rc, &black);
        CRect ring = rc;
        ring.DeflateRect(1, 1);
        dc.FrameRect(&ring, &white);
        ring.DeflateRect(1, 1);
        dc.FrameRect(&ring, &black);
    }
}

void CStaticSetColor::ChooseColor()
{
    // Starts from white when no colour is set. Cancelling changes nothing.
    CColorDialog dlg(HasColor() ? (m_clr & 0xFFFFFF) : RGB(255, 255, 255), CC_FULLOPEN, this);
    if (dlg.DoModal() == IDOK)
        SetColor(dlg.GetColor());
}

LRESULT CStaticSetColor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONUP: {
        const LRESULT r = CStatic::WindowProc(message, wParam, lParam);
        // Palette mode is tested first, so it wins when both flags are set.
        if (m_bPalette && IsWindowEnabled()) {
            if (CWnd* pParent = GetParent())
                pParent->SendMessage(kMsgColorClicked, WPARAM(m_clr & 0xFFFFFF), 0);
        } else if (m_bGeneral && IsWindowEnabled()) {
            ChooseColor();
        }
        return r;
    }
    default:
        return CPaintedStatic::WindowProc(message, wParam, lParam);
    }
}
