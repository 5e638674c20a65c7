// The user's VCM watch list: the merchandise whose cooling-off periods the user follows, each
// enabled or not, in the order they were added. The two system entries HSICC and HHICC of
// market 2006 always lead the list and cannot be removed. The list lives in the user's
// private folder as an XMLDATA document (data "vcm_watch"); a new user starts with the system
// entries and the merchandise the market marks as under the mechanism, all enabled.
// UI thread.
#pragma once

#include "afxstr.h"

#include <vector>

class CMerch;
class CMerchManager;

struct T_VcmWatchEntry {
    CMerch* m_pMerch = nullptr;  // not owned
    int m_iEnable = 1;           // 0 disabled
};

class CVcmWatchList {
public:
    enum { kSystemMarket = 2006 };

    // Reads the list from StrPath (the defaults when there is none or it is damaged; a damaged
    // file is set aside). Entries whose merchandise the manager does not know are dropped.
    void Load(const CString& StrPath, const CMerchManager& Manager);
    // Writes the list to its file (replaced at once); false when it cannot be written.
    bool Save() const;

    const std::vector<T_VcmWatchEntry>& GetEntries() const { return m_aEntries; }
    // The entry of a merchandise, null when it is not in the list.
    const T_VcmWatchEntry* Find(const CMerch* pMerch) const;
    static bool IsSystemEntry(const CMerch* pMerch);

    // False for a merchandise that is not in the list.
    bool SetFlag(CMerch* pMerch, int iEnable);
    // Appends an enabled entry; false when it is null or already listed.
    bool Add(CMerch* pMerch);
    // False for a system entry and for one not listed.
    bool Remove(CMerch* pMerch);
    // The change is complete: the list is written to its file.
    bool CommitChange() { return Save(); }

private:
    void SetDefaults(const CMerchManager& Manager);
    void PutSystemEntriesFirst(const CMerchManager& Manager);

    CString m_StrPath;
    std::vector<T_VcmWatchEntry> m_aEntries;
};
