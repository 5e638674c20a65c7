#include "common/ChouMaParam.h"

T_ChouMaParam::T_ChouMaParam()
    : m_fTradeRateRatio(1.0f), m_iChengBenFenBuSuanFa(0), m_fDefaultTradeRate(0.003f), m_iDivide(600),
      m_aCycles0{0, 5, 10, 20, 30, 60, 100}
{
    // A copy of the finished first list: the two lists are edited apart afterwards.
    m_aCycles1 = m_aCycles0;
}
