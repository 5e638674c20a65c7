/*
 * Holds the column heads that a model describes and the flag for the older record layout. Models
 * call AddHead from InitTableHead, and the order of those calls is the column order.
 */
#include "dialog/statistics/profitloss/ModleBase.h"

#include "quotemodel/Language.h"

bool g_bOldRecordLayout = false;

int CModleBase::AddTableHead(const T_TableHeadInfo& Head)
{
    m_aHeads.push_back(Head);
    return int(m_aHeads.size()) - 1;
}

T_TableHeadInfo CModleBase::GetTableHead(int i) const
{
    // An index out of range gives an empty head of width -1.
    return i >= 0 && i < int(m_aHeads.size()) ? m_aHeads[size_t(i)] : T_TableHeadInfo();
}

void CModleBase::AddHead(LPCTSTR pszKey, LPCTSTR pszDefault, LPCTSTR pszField, int iWidth)
{
    T_TableHeadInfo Head;
    Head.m_StrText = CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
    Head.m_StrKey = pszField;
    Head.m_iWidth = iWidth;
    AddTableHead(Head);
}
