/*
 * Draws a progress bar with the window text centred over it. The range, position and step are
 * plain numbers held here, and the position is clamped to the range whenever either changes.
 * Setters work before the window exists, except SetText(), since the caption is kept by the window
 * itself.
 */
#include "ctrlpack/TextProgressCtrl.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CTextProgressCtrl, CPaintedStatic)

void CTextProgressCtrl::SetRange32(int iLower, int iUpper)
{
    m_iLower = iLower;
    // An upper bound below the lower one is raised to it, because std::clamp needs ordered bounds.
    // The range is then empty and the bar stays at zero width.
    m_iUpper = std::max(iLower, iUpper);
    m_iPos = std::clamp(m_iPos, m_iLower, m_iUpper);
    if (GetSafeHwnd())
        Invalidate();
}

int CTextProgressCtrl::SetPos(int iPos)
{
    const int iOld = m_iPos;
    m_iPos = std::clamp(iPos, m_iLower, m_iUpper);
    if (GetSafeHwnd() && iOld != m_iPos)
        Invalidate();
    return iOld;
}

int CTextProgressCtrl::SetStep(int iStep)
{
    const int iOld = m_iStep;
    m_iStep = iStep;
    return iOld;
}

int CTextProgressCtrl::StepIt()
{
    // Stops at the end of the range, as SetPos() clamps, and returns the position before the step.
    return SetPos(m_iPos + m_iStep);
}

CString CTextProgressCtrl::GetPosText() const
{
    CString s;
    // Counts from the lower bound: position 25 in the range 10 to 60 gives "15/50".
    s.Format(L"%d/%d", m_iPos - m_iLower, m_iUpper - m_iLower);
    return s;
}

COLORREF CTextProgressCtrl::ReplaceColour(COLORREF& clrMember, COLORREF clr)
{
    const COLORREF old = clrMember;
    clrMember = clr;
    if (GetSafeHwnd())
        Invalidate();
    return old;
}

COLORREF CTextProgressCtrl::SetForeColour(COLORREF clr) { return ReplaceColour(m_clrFore, clr); }

COLORREF CTextProgressCtrl::SetBkColour(COLORREF clr) { return ReplaceColour(m_clrBk, clr); }

COLORREF CTextProgressCtrl::SetTextColour(COLORREF clr) { return ReplaceColour(m_clrText, clr); }

COLORREF CTextProgressCtrl::SetFrameColour(COLORREF clr) { return ReplaceColour(m_clrFrame, clr); }

void CTextProgressCtrl::SetText(const CString& StrText)
{
    if (GetSafeHwnd()) {
        SetWindowText(StrText);
        Invalidate();
    }
}

CString CTextProgressCtrl::GetText() const
{
    CString s;
    if (GetSafeHwnd())
        GetWindowText(s);
    return s;
}

void CTextProgressCtrl::Paint(CDC& dc)
{
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, m_clrBk);
    CRect bar = rc;
    bar.DeflateRect(1, 1);
    const int iSpan = m_iUpper - m_iLower;
    // The product is taken in 64 bits so that it can't overflow. A bar 198 wide at position 50 of
    // 0 to 200 is filled for 198 * 50 / 200 = 49 pixels.
    const int iWidth = iSpan > 0 ? int(int64_t(bar.Width()) * (m_iPos - m_iLower) / iSpan) : 0;
    if (iWidth > 0)
        dc.FillSolidRect(CRect(bar.left, bar.top, bar.left + iWidth, bar.bottom), m_clrFore);
    CBrush frame(m_clrFrame);
    dc.FrameRect(&rc, &frame);
    const CString text = GetText();
    if (!text.IsEmpty()) {
        dc.SetBkMode(TRANSPARENT);
        CFont* pOld = dc.SelectObject(GetFont());
        // The part over the bar and the empty part each in a colour that reads there.
        const int iLuma = (GetRValue(m_clrFore) * 299 + GetGValue(m_clrFore) * 587 + GetBValue(m_clrFore) * 114) / 1000;
        const CRect aParts[2] = {CRect(bar.left, bar.top, bar.left + iWidth, bar.bottom),
                                 CRect(bar.left + std::max(iWidth, 0), bar.top, bar.right, bar.bottom)};
        const COLORREF aColours[2] = {iLuma < 128 ? RGB(255, 255, 255) : RGB(0, 0, 0), m_clrText};
        for (int i = 0; i < 2; ++i) {
            if (aParts[i].IsRectEmpty())
                continue;
            const int iSaved = dc.SaveDC();
            dc.IntersectClipRect(&aParts[i]);
            dc.SetTextColor(aColours[i]);
            // Both passes lay the text out in the full bar and differ in clip and colour, so a
            // letter cut by the bar's edge changes colour at that point.
            dc.DrawText(text, &bar, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            dc.RestoreDC(iSaved);
        }
        if (pOld)
            dc.SelectObject(pOld);
    }
}
