/*
 * Draws a button shaped like a tab, with a wide base and slanted sides, and limits mouse hits to
 * that shape. GetPolygon() derives the corners from the draw rectangle and the slant, and both the
 * hit test and the painting use it, so they agree.
 */
#include "ctrlpack/PolygonButton.h"

#include <algorithm>

BOOL CPolygonButton::CreateButton(LPCTSTR lpszCaption, LPCRECT lpRect, CWnd* pParent, UINT nID, int iSlant,
                                  DWORD dwStyle)
{
    // Stored before the base call, so that a request for the shape during creation gets the new
    // slant.
    m_iSlant = std::max(0, iSlant);
    m_dwStyle = dwStyle;
    return CNCButton::CreateButton(lpszCaption, lpRect, pParent, nullptr, 0, nID);
}

void CPolygonButton::GetPolygon(POINT aPoints[4]) const
{
    const CRect rc = GetDrawRect();
    // At half the width the top edge shrinks to a point: 16 wide with a slant of 12 uses 8.
    const int iSlant = std::min(m_iSlant, rc.Width() / 2);
    aPoints[0] = {rc.left, rc.bottom};
    aPoints[1] = {rc.left + iSlant, rc.top};
    aPoints[2] = {rc.right - iSlant, rc.top};
    aPoints[3] = {rc.right, rc.bottom};
}

BOOL CPolygonButton::PtInButton(CPoint point) const
{
    if (!m_bCreate || !m_bVisiable)
        return FALSE;
    const CRect rc = GetDrawRect();
    if (rc.IsRectEmpty() || !rc.PtInRect(point))
        return FALSE;
    // Left of the left edge's slant or right of the right one is outside the tab.
    POINT p[4];
    GetPolygon(p);
    const int h = rc.Height();
    const long long dy = point.y - rc.top;  // 0 at the top, h at the bottom
    const long long dxLeft = point.x - p[0].x;
    const long long dxRight = p[3].x - point.x;
    // Taken from the polygon and not from m_iSlant, because GetPolygon() may have reduced it.
    const long long iSlant = p[1].x - p[0].x;
    // At height dy from the top the tab spans (slant * (h - dy) / h) in from each side.
    if (dxLeft * h < iSlant * (h - dy))
        return FALSE;
    if (dxRight * h < iSlant * (h - dy))
        return FALSE;
    return TRUE;
}

void CPolygonButton::DrawButton(Gdiplus::Graphics* g)
{
    if (!g || !m_bCreate || !m_bVisiable)
        return;
    const CRect area = GetDrawRect();
    if (area.IsRectEmpty())
        return;
    if (m_bDrawBtnBkg) {
        Gdiplus::SolidBrush br(m_clrBtnBkg);
        g->FillRectangle(&br, m_rcRect.left, m_rcRect.top, m_rcRect.Width(), m_rcRect.Height());
    }
    POINT p[4];
    GetPolygon(p);
    Gdiplus::Point pts[4];
    for (int i = 0; i < 4; ++i)
        pts[i] = Gdiplus::Point(p[i].x, p[i].y);
    const int iColor = ColorIndex();
    if (m_bTextBkgSet || m_bDrawEx) {
        Gdiplus::SolidBrush br(m_clrTextBkg[iColor]);
        g->FillPolygon(&br, pts, 4);
    }
    if (m_bTextFrameSet || m_bDrawEx) {
        Gdiplus::Pen pen(m_clrTextFrame[iColor], 1.0f);
        // Four points give three lines, so the base stays open.
        g->DrawLines(&pen, pts, 4);
    }
    DrawExLines(g, area);
    if (m_bShowCaption)
        ShowText(g);
}
