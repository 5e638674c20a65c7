#include "dialog/blocks/MarkManager.h"

#include "quotemodel/Merch.h"

CMarkManager& CMarkManager::Instance()
{
    static CMarkManager s_Instance;
    return s_Instance;
}

bool CMarkManager::QueryMark(const CMerch* pMerch, T_MarkData& Mark) const
{
    if (!pMerch)
        return false;
    auto it = m_mapMarks.find(pMerch->GetKey());
    if (it == m_mapMarks.end())
        return false;
    Mark = it->second;
    return true;
}

bool CMarkManager::SetMark(const CMerch* pMerch, int iMarkType)
{
    if (!pMerch || iMarkType < 1 || iMarkType > 6)
        return false;
    T_MarkData& Mark = m_mapMarks[pMerch->GetKey()];
    Mark.m_iMarkType = iMarkType;
    Mark.m_StrTip.Empty();
    return true;
}

bool CMarkManager::SetTextMark(const CMerch* pMerch, const CString& StrText)
{
    if (!pMerch)
        return false;
    T_MarkData& Mark = m_mapMarks[pMerch->GetKey()];
    Mark.m_iMarkType = 0;
    Mark.m_StrTip = StrText;
    return true;
}

bool CMarkManager::RemoveMark(const CMerch* pMerch)
{
    return pMerch && m_mapMarks.erase(pMerch->GetKey()) > 0;
}
