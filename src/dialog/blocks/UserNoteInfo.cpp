#include "dialog/blocks/UserNoteInfo.h"

#include <algorithm>

CUserNoteInfoManager& CUserNoteInfoManager::Instance()
{
    static CUserNoteInfoManager s;
    return s;
}

void CUserNoteInfoManager::GetUserNotesHeaderArray(const CMerchKey& Key, std::vector<T_UserNoteInfo>& aNotes) const
{
    aNotes.clear();
    auto it = m_mapNotes.find(Key);
    if (it != m_mapNotes.end())
        aNotes = it->second;
}

void CUserNoteInfoManager::AddUserNote(const CMerchKey& Key, const T_UserNoteInfo& Note)
{
    std::vector<T_UserNoteInfo>& a = m_mapNotes[Key];
    a.erase(std::remove_if(a.begin(), a.end(), [&](const T_UserNoteInfo& n) { return n.m_iUniqueId == Note.m_iUniqueId; }),
            a.end());
    a.insert(std::upper_bound(a.begin(), a.end(), Note,
                              [](const T_UserNoteInfo& x, const T_UserNoteInfo& y) { return x.m_Time.GetTime() < y.m_Time.GetTime(); }),
             Note);
}
