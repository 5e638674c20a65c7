// CPolygonButton: a tab-shaped CNCButton, its rectangle cut at the top corners by a slant,
// as the tabs of a chart's button row. Hit tests follow the tab's outline, so neighbouring
// tabs that overlap by their slants each answer only inside their own shape. Everything
// else (states, captions, colours, the command sent on release) is CNCButton's.
#pragma once

#include "ctrlpack/NCButton.h"

class CPolygonButton : public CNCButton {
public:
    CPolygonButton() = default;

    // iSlant: how far the top corners are cut in, in pixels; dwStyle is kept for callers.
    BOOL CreateButton(LPCTSTR lpszCaption, LPCRECT lpRect, CWnd* pParent, UINT nID, int iSlant, DWORD dwStyle);

    // Inside the tab's outline, created and visible.
    BOOL PtInButton(CPoint point) const;
    // The outline: bottom-left, top-left cut in, top-right cut in, bottom-right.
    void GetPolygon(POINT aPoints[4]) const;
    int GetSlant() const { return m_iSlant; }

    void DrawButton(Gdiplus::Graphics* pGraphics) override;

private:
    int m_iSlant = 0;
    DWORD m_dwStyle = 0;
};
