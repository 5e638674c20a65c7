// The merchandise the user has recently looked at, with the time of the last look: kept per
// user in a small JSON file (an array of {"time", "market", "code"}), read after login, saved
// when the logged-in state is torn down. Entries older than 31 days are forgotten on reading.
// A member of the main frame; UI thread only.
#pragma once

#include "afx.h"

#include <list>
#include <map>

class CMerch;
class CMerchManager;

class CRecentMerchList {
public:
    // How long an entry is kept: 31 days in seconds.
    static constexpr __time64_t kKeepSeconds = 2678400;

    // The merchandise was viewed now: its time is renewed, or it is added.
    void Touch(CMerch* pMerch);
    void Touch(CMerch* pMerch, __time64_t tWhen);
    bool HasMerch(CMerch* pMerch) const;
    // Newest first; one entry per merchandise.
    std::list<CMerch*> GetRecentMerchs() const;
    int GetCount() const { return int(m_mapMerchs.size()); }
    void Clear() { m_mapMerchs.clear(); }

    // The logged-in user's file, through the document's center manager; nothing without one.
    bool Save() const;
    void Load();
    // The merchandise of that market and code, through the document's center manager.
    static CMerch* FindMerch(int iMarketId, const CString& StrCode);

    // The file at a path. Save replaces it atomically, so a write cut short leaves the old
    // file whole; false when it could not be written. Load adds the entries younger than
    // 31 days at tNow whose merchandise pMerchs knows; a merchandise already held keeps its
    // time. A file that is there but is no JSON array is set aside (and the user told) so
    // the next save cannot overwrite it; the store is then left as it was.
    bool SaveToFile(const CString& StrPath) const;
    void LoadFromFile(const CString& StrPath, const CMerchManager* pMerchs, __time64_t tNow);

    // The file of the logged-in user, empty without a document, center manager or user.
    static CString GetFilePath();

private:
    std::map<CMerch*, __time64_t> m_mapMerchs;
};

// One entry of the recently viewed store as the frame hands it out.
struct T_RecentMerch {
    CMerch* m_pMerch = nullptr;
};
