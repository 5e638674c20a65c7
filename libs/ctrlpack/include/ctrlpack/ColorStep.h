// CColorStep: a range of colours stepped from a base colour, for shaded backgrounds.
// Colour i is the base with i steps added to each channel (bLighter) or taken from it,
// each channel kept within 0..255.
#pragma once

#include "afx.h"

class CColorStep {
public:
    void InitColorRange(COLORREF clrBase, int iStepR, int iStepG, int iStepB, bool bLighter);
    COLORREF GetColor(int i) const;

private:
    COLORREF m_clrBase = 0;
    int m_iStep[3] = {0, 0, 0};
    bool m_bLighter = true;
};
