/*
 * Computes colour series in two ways: a base colour shifted by fixed channel steps, or a blend
 * between two colours that NextColor walks through. Both InitColorRange overloads write m_clrBase,
 * so one object serves one way at a time.
 */
#include "ctrlpack/ColorStep.h"

#include <algorithm>

void CColorStep::InitColorRange(COLORREF clrBase, int iStepR, int iStepG, int iStepB, bool bLighter)
{
    m_clrBase = clrBase;
    m_iStep[0] = iStepR;
    m_iStep[1] = iStepG;
    m_iStep[2] = iStepB;
    m_bLighter = bLighter;
}

COLORREF CColorStep::GetColor(int i) const
{
    const int base[3] = {GetRValue(m_clrBase), GetGValue(m_clrBase), GetBValue(m_clrBase)};
    int c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = std::clamp(base[k] + (m_bLighter ? 1 : -1) * i * m_iStep[k], 0, 255);
    return RGB(c[0], c[1], c[2]);
}

void CColorStep::InitColorRange(COLORREF clrFrom, COLORREF clrTo, int iSteps, bool bSmooth)
{
    m_clrBase = clrFrom;
    m_clrTo = clrTo;
    m_iSteps = std::max(iSteps, 0);
    m_bSmooth = bSmooth;
    m_iPos = 0;
    m_iDirection = 1;
}

COLORREF CColorStep::GetColor() const
{
    if (m_iSteps <= 0)
        return m_clrBase;
    // Adding half of m_iSteps rounds to nearest: from 0 to 255 in 2 steps, position 1 gives (255 +
    // 1) / 2 = 128.
    auto channel = [this](int a, int b) { return (a * (m_iSteps - m_iPos) + b * m_iPos + m_iSteps / 2) / m_iSteps; };
    return RGB(channel(GetRValue(m_clrBase), GetRValue(m_clrTo)), channel(GetGValue(m_clrBase), GetGValue(m_clrTo)),
               channel(GetBValue(m_clrBase), GetBValue(m_clrTo)));
}

COLORREF CColorStep::NextColor()
{
    const COLORREF clr = GetColor();
    if (m_iSteps <= 0)
        return clr;
    // At an end the walk stays put, or turns round when smooth, without repeating the end colour:
    // 2 steps visit positions 0, 1, 2, 1, 0, 1.
    if (m_iPos + m_iDirection > m_iSteps || m_iPos + m_iDirection < 0) {
        if (!m_bSmooth)
            return clr;
        m_iDirection = -m_iDirection;
    }
    m_iPos += m_iDirection;
    return clr;
}
