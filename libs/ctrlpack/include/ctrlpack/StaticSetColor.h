// CStaticSetColor: a colour field. It shows its colour as a swatch, or the text "默认"
// while it has none (0xFF000000, the object's own colour). In general mode a click opens
// the colour dialog and takes the colour chosen; the parent is told with STN_CLICKED.
// In palette mode it is one swatch of a fixed palette: a click sends the parent message
// 0x701 with the swatch's colour in WPARAM, and SetText / SetDefaultText show and clear
// its mark (the swatch that matches the colour being edited).
#pragma once

#include "afx.h"
#include "ctrlpack/PaintedStatic.h"

class CStaticSetColor : public CPaintedStatic {
    DECLARE_DYNAMIC(CStaticSetColor)
public:
    static constexpr COLORREF kNoColor = 0xFF000000;

    CStaticSetColor() = default;
    void SetGeneral(bool bGeneral) { m_bGeneral = bGeneral; }
    bool GetGeneral() const { return m_bGeneral; }
    void SetColor(COLORREF clr);
    COLORREF GetColor() const { return m_clr; }
    bool HasColor() const { return m_clr != kNoColor; }

    static constexpr UINT kMsgColorClicked = 0x701;
    void SetPaletteMode(bool bPalette) { m_bPalette = bPalette; }
    bool GetPaletteMode() const { return m_bPalette; }
    // Marks the swatch as the one of the colour.
    void SetText(COLORREF clr);
    // Clears the mark.
    void SetDefaultText();
    bool IsMarked() const { return m_bMarked; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    void Paint(CDC& dc) override;
    void ChooseColor();

    bool m_bGeneral = false;
    bool m_bPalette = false;
    bool m_bMarked = false;
    COLORREF m_clr = kNoColor;
};
