// SingleFrameEdit: a flat edit with a one-pixel frame in one colour with the focus and another
// without, text colours for both states and, when asked, typing limited to a non-negative
// decimal number (digits and one decimal point).
#pragma once

#include "ctrlpack/EditFlat.h"

class SingleFrameEdit : public CEditFlat {
    DECLARE_DYNAMIC(SingleFrameEdit)
public:
    SingleFrameEdit() = default;

    void SetNeedCheckInputChar(bool bCheck) { m_bCheckInput = bCheck; }
    bool GetNeedCheckInputChar() const { return m_bCheckInput; }
    // Text colours without and with the focus.
    void SetTextColors(COLORREF clrNormal, COLORREF clrFocus);
    COLORREF GetTextColorOf(BOOL bFocus) const { return bFocus ? m_clrTextFocus : m_clrTextNormal; }
    // Frame colours with and without the focus.
    void SetFrameColors(COLORREF clrFocus, COLORREF clrNormal) { SetFrameColor(clrNormal, clrFocus); }
    // Whether the character may be typed with the edit's text and selection as they are.
    bool AcceptsChar(wchar_t ch) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    bool m_bCheckInput = false;
    bool m_bTextColors = false;
    COLORREF m_clrTextNormal = RGB(0, 0, 0), m_clrTextFocus = RGB(0, 0, 0);
};
