/*
 * Keeps at most one mark per merchandise, keyed by a pointer it does not own, so setting a
 * numbered mark replaces a text mark and the other way round.
 */
#include "stores/MarkManager.h"

CMarkManager& CMarkManager::Instance()
{
    static CMarkManager s_Manager;
    return s_Manager;
}

bool CMarkManager::QueryMark(const CMerch* pMerch, T_MarkData& Mark) const
{
    auto it = pMerch ? m_mapMarks.find(pMerch) : m_mapMarks.end();
    if (it == m_mapMarks.end())
        return false;
    Mark = it->second;
    return true;
}

bool CMarkManager::SetMark(const CMerch* pMerch, int iMarkType)
{
    if (!pMerch || iMarkType < 1 || iMarkType > 6)
        return false;
    T_MarkData& Mark = m_mapMarks[pMerch];
    Mark.m_iMarkType = iMarkType;
    // The entry may have been a text mark before; its text must not stay with the number.
    Mark.m_StrTip.Empty();
    return true;
}

bool CMarkManager::SetTextMark(const CMerch* pMerch, const CString& StrText)
{
    if (!pMerch)
        return false;
    if (StrText.IsEmpty()) {
        RemoveMark(pMerch);
        return true;
    }
    T_MarkData& Mark = m_mapMarks[pMerch];
    Mark.m_iMarkType = 0;
    Mark.m_StrTip = StrText;
    return true;
}

void CMarkManager::RemoveMark(const CMerch* pMerch)
{
    // Erasing a null or unmarked merchandise does nothing.
    m_mapMarks.erase(pMerch);
}
