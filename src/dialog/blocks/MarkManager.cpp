#include "dialog/blocks/MarkManager.h"

#include "quotemodel/Merch.h"

#include <algorithm>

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
    NotifyChanged(pMerch, iMarkType);
    return true;
}

bool CMarkManager::SetTextMark(const CMerch* pMerch, const CString& StrText)
{
    if (!pMerch)
        return false;
    T_MarkData& Mark = m_mapMarks[pMerch->GetKey()];
    Mark.m_iMarkType = 0;
    Mark.m_StrTip = StrText;
    NotifyChanged(pMerch, 0);
    return true;
}

bool CMarkManager::RemoveMark(const CMerch* pMerch)
{
    if (!pMerch || m_mapMarks.erase(pMerch->GetKey()) == 0)
        return false;
    NotifyChanged(pMerch, 7);
    return true;
}

void CMarkManager::AddMerchMarkChangeListener(CMerchMarkChangeListener* pListener)
{
    if (pListener && std::find(m_aListeners.begin(), m_aListeners.end(), pListener) == m_aListeners.end())
        m_aListeners.push_back(pListener);
}

void CMarkManager::RemoveMerchMarkChangeListener(CMerchMarkChangeListener* pListener)
{
    m_aListeners.erase(std::remove(m_aListeners.begin(), m_aListeners.end(), pListener), m_aListeners.end());
}

void CMarkManager::NotifyChanged(const CMerch* pMerch, int iMarkType)
{
    // A listener may remove itself while it is told: walk a copy.
    const std::vector<CMerchMarkChangeListener*> aListeners = m_aListeners;
    for (CMerchMarkChangeListener* p : aListeners) {
        if (std::find(m_aListeners.begin(), m_aListeners.end(), p) != m_aListeners.end())
            p->OnMerchMarkChanged(pMerch->GetMarketId(), pMerch->GetCode(), iMarkType);
    }
}

CMerchMarkChangeListener::~CMerchMarkChangeListener()
{
    CMarkManager::Instance().RemoveMerchMarkChangeListener(this);
}
