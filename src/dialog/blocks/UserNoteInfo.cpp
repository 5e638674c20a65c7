#include "dialog/blocks/UserNoteInfo.h"

#include <algorithm>

CUserNoteInfoManager& CUserNoteInfoManager::Instance()
{
    static CUserNoteInfoManager s_Manager;
    return s_Manager;
}

void CUserNoteInfoManager::GetUserNotesHeaderArray(const CMerchKey& Key, std::vector<T_UserNoteInfo>& aNotes) const
{
    aNotes.clear();
    auto it = m_mapNotes.find({Key.m_iMarketId, std::wstring(Key.m_StrMerchCode.GetString())});
    if (it != m_mapNotes.end())
        aNotes = it->second;
}

bool CUserNoteInfoManager::AddUserNoteHeader(const CMerchKey& Key, const T_UserNoteInfo& Note)
{
    if (Note.m_iUniqueId <= 0)
        return false;
    auto& a = m_mapNotes[{Key.m_iMarketId, std::wstring(Key.m_StrMerchCode.GetString())}];
    a.erase(std::remove_if(a.begin(), a.end(), [&](const T_UserNoteInfo& n) { return n.m_iUniqueId == Note.m_iUniqueId; }),
            a.end());
    a.insert(std::upper_bound(a.begin(), a.end(), Note,
                              [](const T_UserNoteInfo& x, const T_UserNoteInfo& y) { return x.m_Time < y.m_Time; }),
             Note);
    return true;
}
