// CStaticSetColor: a colour field. It shows its colour as a swatch, or the text "默认"
// while it has none (0xFF000000, the object's own colour). In general mode a click opens
// the colour dialog and takes the colour chosen; the parent is told with STN_CLICKED.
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

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    void Paint(CDC& dc) override;
    void ChooseColor();

    bool m_bGeneral = false;
    COLORREF m_clr = kNoColor;
};
