/*
 * Keeps a map from merchandise to last-viewed time and carries it to and from a per-user JSON
 * file. Save and Load find the path and merchandise manager through the document's center manager,
 * then hand over to SaveToFile and LoadFromFile, which take them as arguments. The file identifies
 * merchandise by market and code, since pointers mean nothing in a later run; loading turns each
 * pair back into a pointer.
 */
#include "ioview/base/RecentMerchList.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/FileUtil.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UserFile.h"
#include "damagedfile.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <string>

namespace {

CAbsCenterManager* RecentListCenterManager()
{
    // Null when there is no document or it is not a CPlexarDoc; callers must test the result.
    CPlexarDoc* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

} // namespace

void CRecentMerchList::Touch(CMerch* pMerch)
{
    Touch(pMerch, _time64(nullptr));
}

void CRecentMerchList::Touch(CMerch* pMerch, __time64_t tWhen)
{
    if (pMerch)
        m_mapMerchs[pMerch] = tWhen;
}

bool CRecentMerchList::HasMerch(CMerch* pMerch) const
{
    return pMerch && m_mapMerchs.count(pMerch) > 0;
}

std::list<CMerch*> CRecentMerchList::GetRecentMerchs() const
{
    // A multimap keeps entries that share a second, where a map would drop all but one. It sorts
    // oldest first, so the reverse walk turns times 100, 300, 200 into 300, 200, 100.
    std::multimap<__time64_t, CMerch*> byTime;
    for (const auto& entry : m_mapMerchs)
        byTime.emplace(entry.second, entry.first);
    std::list<CMerch*> merchs;
    for (auto it = byTime.rbegin(); it != byTime.rend(); ++it)
        merchs.push_back(it->second);
    return merchs;
}

CString CRecentMerchList::GetFilePath()
{
    CAbsCenterManager* pCenter = RecentListCenterManager();
    if (!pCenter)
        return CString();
    const CString StrUser = pCenter->GetUserName();
    if (StrUser.IsEmpty())
        return CString();
    return CPathFactory::GetRecentMerchFileName(StrUser);
}

CMerch* CRecentMerchList::FindMerch(int iMarketId, const CString& StrCode)
{
    CAbsCenterManager* pCenter = RecentListCenterManager();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    return pMerchs ? pMerchs->FindMerch(StrCode, iMarketId) : nullptr;
}

bool CRecentMerchList::Save() const
{
    const CString StrPath = GetFilePath();
    return !StrPath.IsEmpty() && SaveToFile(StrPath);
}

void CRecentMerchList::Load()
{
    const CString StrPath = GetFilePath();
    if (StrPath.IsEmpty())
        return;
    CAbsCenterManager* pCenter = RecentListCenterManager();
    LoadFromFile(StrPath, pCenter ? pCenter->GetMerchManager() : nullptr, _time64(nullptr));
}

bool CRecentMerchList::SaveToFile(const CString& StrPath) const
{
    Json::Value root(Json::arrayValue);
    // Each key is dereferenced, so the merchandise objects must still exist when the list is
    // saved. An empty store writes an empty array.
    for (const auto& entry : m_mapMerchs) {
        Json::Value item(Json::objectValue);
        item["time"] = Json::Int64(entry.second);
        item["market"] = entry.first->GetMarketId();
        item["code"] = std::string(CW2A(entry.first->GetCode(), CP_UTF8));
        root.append(item);
    }
    Json::FastWriter writer;
    const std::string text = writer.write(root);
    // The folder may not exist yet for a new user; the file itself is replaced atomically.
    ::tcheck_if_mkdir(StrPath.GetString());
    return platform::sys::AtomicWriteFile(StrPath, text);
}

void CRecentMerchList::LoadFromFile(const CString& StrPath, const CMerchManager* pMerchs, __time64_t tNow)
{
    std::string bytes;
    if (StrPath.IsEmpty() || ReadUserFile(StrPath, bytes) != EUserFile::Loaded)
        return;
    Json::Value root;
    Json::Reader reader;
    // Text that parses but is not an array is treated like text that does not parse, and nothing
    // has been added to the map yet.
    if (!reader.parse(bytes, root) || !root.isArray()) {
        platform::sys::SetAsideDamagedFile(StrPath);
        return;
    }
    for (const Json::Value& item : root) {
        // An entry without a time or a market says nothing of when or what: skipped.
        if (!item.isObject() || !item["time"].isIntegral() || !item["market"].isIntegral())
            continue;
        const __time64_t tTime = item["time"].asInt64();
        const int iMarket = item["market"].asInt();
        const CString StrCode = item["code"].isString() ? CString(CA2W(item["code"].asCString(), CP_UTF8)) : CString();
        // An age of exactly 2678400 seconds is already too old: at tNow 3000000, time 321600 is
        // dropped and 321601 is kept. A time later than tNow gives a negative age and is kept.
        if (tNow - tTime >= kKeepSeconds)
            continue;
        CMerch* pMerch = pMerchs ? pMerchs->FindMerch(StrCode, iMarket) : nullptr;
        // emplace leaves an existing key alone, so a look recorded before loading is not
        // overwritten by the file's time, and the first of two entries for one merchandise wins.
        if (pMerch)
            m_mapMerchs.emplace(pMerch, tTime);
    }
}
