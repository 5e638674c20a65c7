// The user's notes on merchandise (the investment diary). The K-line view reads the headers
// of a merchandise's notes to mark and name them; the notes' file and dialogs come with the
// notes themselves, so until then the store holds only what was put into it while running.
#pragma once

#include "quotemodel/GmtTime.h"
#include "quotemodel/MerchKey.h"
#include "afxstr.h"

#include <map>
#include <string>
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
    // Keeps a note's header (replacing one of the same id); false for an id of 0 or less.
    bool AddUserNoteHeader(const CMerchKey& Key, const T_UserNoteInfo& Note);
    void RemoveAll() { m_mapNotes.clear(); }

private:
    std::map<std::pair<int, std::wstring>, std::vector<T_UserNoteInfo>> m_mapNotes;
};
