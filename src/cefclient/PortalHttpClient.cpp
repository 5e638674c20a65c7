#include "cefclient/PortalHttpClient.h"

#include <algorithm>

CPortalHttpClient* CPortalHttpClient::Instance()
{
    static CPortalHttpClient s_Client;
    return &s_Client;
}

int CPortalHttpClient::AddListener(Callback first, Callback second)
{
    const int iId = m_iNextId++;
    m_aListeners.push_back({iId, std::move(first), std::move(second)});
    return iId;
}

void CPortalHttpClient::RemoveListener(int iId)
{
    m_aListeners.erase(std::remove_if(m_aListeners.begin(), m_aListeners.end(),
                                      [iId](const T_Listener& l) { return l.m_iId == iId; }),
                       m_aListeners.end());
}

void CPortalHttpClient::NotifyListeners(int iKind, const CString& StrText)
{
    if (iKind != 0 && iKind != 1)
        return;
    const std::vector<T_Listener> aRound = m_aListeners;
    for (const T_Listener& l : aRound) {
        // One removed by an earlier listener of this round is not called any more.
        const bool bStill = std::any_of(m_aListeners.begin(), m_aListeners.end(),
                                        [&l](const T_Listener& x) { return x.m_iId == l.m_iId; });
        if (!bStill)
            continue;
        const Callback& fn = iKind == 0 ? l.m_First : l.m_Second;
        if (fn)
            fn(StrText);
    }
}
