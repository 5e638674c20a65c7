#include "quotemodel/HkData.h"

float CSpreadTable::StepAt(float fPrice, bool bUp) const
{
    // At a band's lower bound the step down is the lower band's.
    for (INT_PTR i = 0; i < m_aBands.GetSize(); ++i) {
        const T_SpreadBand& b = m_aBands[i];
        if (bUp ? fPrice >= b.m_fLower && fPrice < b.m_fUpper : fPrice > b.m_fLower && fPrice <= b.m_fUpper)
            return b.m_fStep;
    }
    return 0;
}
