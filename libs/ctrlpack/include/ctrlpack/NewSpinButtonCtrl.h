// CNewSpinButtonCtrl: the up-down control drawn in the kit's flat look: two halves with an
// arrow each in the given colours. Stepping, buddies and notifications are the up-down's own.
#pragma once

#include "afx.h"
#include "afxcmn.h"

class CNewSpinButtonCtrl : public CSpinButtonCtrl {
    DECLARE_DYNAMIC(CNewSpinButtonCtrl)
public:
    CNewSpinButtonCtrl() = default;

    // Background, arrow and frame colours (CLR_DEFAULT: the skin's).
    void SetColors(COLORREF clrBack, COLORREF clrArrow, COLORREF clrFrame);
    COLORREF GetBackColor() const;
    COLORREF GetArrowColor() const;
    COLORREF GetFrameColor() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc, const CRect& rc);

private:
    COLORREF m_clrBack = CLR_DEFAULT, m_clrArrow = CLR_DEFAULT, m_clrFrame = CLR_DEFAULT;
    int m_iPressed = 0;  // 1 the upper half, -1 the lower half
};
