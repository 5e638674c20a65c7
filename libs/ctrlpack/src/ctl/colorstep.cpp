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

