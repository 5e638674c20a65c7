// CCustomEdit: a flat edit (CEditFlat) in colours of its own: the field's background, a
// second colour for its frame, and the text colours without and with the focus.
#pragma once

#include "ctrlpack/EditFlat.h"

class CCustomEdit : public CEditFlat {
    DECLARE_DYNAMIC(CCustomEdit)
public:
    CCustomEdit() = default;

    void SetColors(COLORREF clrBk, COLORREF clrFrame, COLORREF clrText, COLORREF clrTextFocus);
    COLORREF GetTextColorFocus() const { return m_clrTextFocus; }
    COLORREF GetTextColorNormal() const { return m_clrTextNormal; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    COLORREF m_clrTextNormal = CLR_DEFAULT;
    COLORREF m_clrTextFocus = CLR_DEFAULT;
};
