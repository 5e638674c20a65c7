// CBeautifulStatic: a label that paints its own background and text in colours of its own
// (the window text, drawn on one line in the format set, by default centred). A plain "Static"
// window otherwise: create it, or subclass a dialog's static.
#pragma once

#include "afx.h"
#include "ctrlpack/PaintedStatic.h"

class CBeautifulStatic : public CPaintedStatic {
    DECLARE_DYNAMIC(CBeautifulStatic)
public:
    CBeautifulStatic() = default;

    // CLR_DEFAULT: the system's window and text colours.
    void SetBkColor(COLORREF clr);
    void SetTextColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBk; }
    COLORREF GetTextColor() const { return m_clrText; }
    // The text's height in pixels (0: the window's font); the face is the kit's default one.
    void SetFontSize(int iPixels);
    int GetFontSize() const { return m_iFontPixels; }
    // DrawText flags (DT_SINGLELINE and DT_VCENTER are always added).
    void SetTextFormat(UINT nFormat);
    UINT GetTextFormat() const { return m_nFormat; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(CDC& dc) override;

    COLORREF m_clrBk = CLR_DEFAULT;
    COLORREF m_clrText = CLR_DEFAULT;
    int m_iFontPixels = 0;
    UINT m_nFormat = DT_CENTER;
    CFont m_Font;
};
