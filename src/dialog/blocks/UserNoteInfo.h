// The user's notes on merchandise (investment diary entries). Charts read the headers of a
// merchandise's notes to mark the bars they belong to. Kept for the session; the note-pad
// dialog and its files come with the note dialogs. UI thread only.
#pragma once

#include "afx.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/MerchKey.h"

#include <map>
#include <vector>

struct T_UserNoteInfo {
    int m_iUniqueId = 0;
    CGmtTime m_Time;
    CString m_StrTitle;
};

class CUserNoteInfoManager {
public:
    static CUserNoteInfoManager& Instance();
    // The headers of the notes on a merchandise, in ascending time order.
    void GetUserNotesHeaderArray(const CMerchKey& Key, std::vector<T_UserNoteInfo>& aNotes) const;
    // Adds or replaces (by identifier) a note header.
    void AddUserNote(const CMerchKey& Key, const T_UserNoteInfo& Note);
    void RemoveAll() { m_mapNotes.clear(); }

private:
    std::map<CMerchKey, std::vector<T_UserNoteInfo>> m_mapNotes;
};
