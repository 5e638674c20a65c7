// CColorStep: a range of colours stepped from one colour to another, for shaded bars and
// layered areas.
//
// Base and steps: colour i is the base with i steps added to each channel (bLighter) or
// taken from it, each channel kept within 0..255 (GetColor(i)).
// From and to: InitColorRange(from, to, steps, smooth) walks from one colour to the other in
// `steps` equal steps (steps + 1 colours, the two ends included). NextColor gives the current
// colour and moves on; at the far end a smooth range turns back towards the start (a bar
// shaded colour, white, colour), any other stays there. Fewer than one step: the start colour.
#pragma once

#include "afx.h"

class CColorStep {
public:
    void InitColorRange(COLORREF clrBase, int iStepR, int iStepG, int iStepB, bool bLighter);
    COLORREF GetColor(int i) const;

    void InitColorRange(COLORREF clrFrom, COLORREF clrTo, int iSteps, bool bSmooth);
    // The current colour of a from-to range.
    COLORREF GetColor() const;
    COLORREF NextColor();

private:
    COLORREF m_clrBase = 0;
    int m_iStep[3] = {0, 0, 0};
    bool m_bLighter = true;

    COLORREF m_clrTo = 0;
    int m_iSteps = 0;
    int m_iPos = 0;
    int m_iDirection = 1;
    bool m_bSmooth = false;
};
