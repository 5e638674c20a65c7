#include "dialog/login/DrawnButtonHover.h"

void CDrawnButtonHover::Move(HWND hWnd, std::map<int, CNCButton>& mapButtons, int iNow)
{
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = hWnd;
        m_bTracking = ::TrackMouseEvent(&tme) != FALSE;
    }
    if (iNow == m_iHover)
        return;
    if (auto it = mapButtons.find(m_iHover); it != mapButtons.end())
        it->second.MouseLeave(RedrawOf(m_iHover));
    m_iHover = iNow;
    if (auto it = mapButtons.find(m_iHover); it != mapButtons.end())
        it->second.MouseHover(RedrawOf(m_iHover));
}

void CDrawnButtonHover::Leave(std::map<int, CNCButton>& mapButtons)
{
    m_bTracking = false;
    if (auto it = mapButtons.find(m_iHover); it != mapButtons.end())
        it->second.MouseLeave(RedrawOf(m_iHover));
    m_iHover = -1;
}

int CDrawnButtonHover::Hit(const std::map<int, CNCButton>& mapButtons, CPoint point, bool bEnabledOnly)
{
    for (const auto& [iId, Btn] : mapButtons)
        if (Btn.GetCreate() && (!bEnabledOnly || Btn.IsEnable()) && Btn.PtInButton(point, FALSE))
            return iId;
    return -1;
}

void CDrawnButtonHover::Draw(Gdiplus::Graphics& g, std::map<int, CNCButton>& mapButtons, const CRect& rcClip)
{
    for (auto& [iId, Btn] : mapButtons)
        if (Btn.GetCreate() && (rcClip.IsRectEmpty() || CRect().IntersectRect(Btn.GetRect(), rcClip)))
            Btn.DrawButton(&g);
}
