// CHButton: an owner-drawn button that reads as a link: its caption in a colour of its own,
// underlined, on the parent's face colour, with no frame. A click sends WM_COMMAND
// (BN_CLICKED, control id) to the parent like any button; a disabled one draws greyed.
#pragma once

#include "afx.h"

class CHButton : public CButton {
    DECLARE_DYNAMIC(CHButton)
public:
    CHButton() = default;
    ~CHButton() override = default;

    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    // A button of a dialog template becomes owner-drawn when it is attached.
    void PreSubclassWindow() override;

    void SetTextColor(COLORREF clr);
    COLORREF GetTextColor() const { return m_clrText; }
    void SetBkColor(COLORREF clr);  // CLR_DEFAULT: the dialog face colour
    COLORREF GetBkColor() const { return m_clrBk; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    COLORREF m_clrText = RGB(0, 0, 255);
    COLORREF m_clrBk = CLR_DEFAULT;
    CFont m_Underlined;
};
