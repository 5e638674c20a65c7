/*
 * Keeps a user's ordered list of merchandise, each with an on/off mark, and stores it as a small
 * XML file. Load resolves the market and code pairs of the file against the merchandise directory,
 * and falls back to the merchandise flagged EMFVcm when the file cannot be used. Both ways end in
 * PutSystemEntriesFirst, so the system codes that the directory knows stand at the head. The
 * entries hold bare CMerch pointers, so the directory has to outlive the list. Save writes to the
 * path that the last Load remembered.
 */
#include "centerhub/VcmWatchList.h"

#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "xml_file.h"

#include <algorithm>

using namespace centerhub::detail;

namespace {

// The order matters: PutSystemEntriesFirst walks this array, so the list starts in this sequence.
const wchar_t* const kVcmSystemCodes[] = {L"HSICC", L"HHICC"};

std::string VcmUtf8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

}  // namespace

bool CVcmWatchList::IsSystemEntry(const CMerch* pMerch)
{
    // The market is part of the test: the same code in another market is an ordinary entry and can
    // be removed.
    if (!pMerch || pMerch->GetMarketId() != kSystemMarket)
        return false;
    for (const wchar_t* psz : kVcmSystemCodes)
        if (pMerch->GetCode() == psz)
            return true;
    return false;
}

const T_VcmWatchEntry* CVcmWatchList::Find(const CMerch* pMerch) const
{
    if (!pMerch)
        return nullptr;
    for (const T_VcmWatchEntry& e : m_aEntries)
        if (e.m_pMerch == pMerch)
            return &e;
    return nullptr;
}

bool CVcmWatchList::SetFlag(CMerch* pMerch, int iEnable)
{
    for (T_VcmWatchEntry& e : m_aEntries)
        if (pMerch && e.m_pMerch == pMerch) {
            // Any non-zero value becomes 1, so enable="5" in the file is kept and saved again as
            // 1.
            e.m_iEnable = iEnable ? 1 : 0;
            return true;
        }
    return false;
}

bool CVcmWatchList::Add(CMerch* pMerch)
{
    // A merchandise is listed once. Load relies on this: a repeated element fails here, so its
    // flag is not applied and the first one stands.
    if (!pMerch || Find(pMerch))
        return false;
    T_VcmWatchEntry e;
    e.m_pMerch = pMerch;
    m_aEntries.push_back(e);
    return true;
}

bool CVcmWatchList::Remove(CMerch* pMerch)
{
    if (!pMerch || IsSystemEntry(pMerch))
        return false;
    const auto it = std::find_if(m_aEntries.begin(), m_aEntries.end(),
                                 [&](const T_VcmWatchEntry& e) { return e.m_pMerch == pMerch; });
    if (it == m_aEntries.end())
        return false;
    m_aEntries.erase(it);
    return true;
}

void CVcmWatchList::SetDefaults(const CMerchManager& Manager)
{
    m_aEntries.clear();
    for (INT_PTR b = 0; b < Manager.m_BreedListPtr.GetSize(); ++b) {
        const CBreed* pBreed = Manager.m_BreedListPtr[b];
        for (INT_PTR k = 0; pBreed && k < pBreed->m_MarketListPtr.GetSize(); ++k) {
            const CMarket* pMarket = pBreed->m_MarketListPtr[k];
            for (INT_PTR i = 0; pMarket && i < pMarket->m_MerchsPtr.GetSize(); ++i) {
                CMerch* pMerch = pMarket->m_MerchsPtr[i];
                if (pMerch && (pMerch->m_MerchInfo.m_dwFlag & CMerchInfo::EMFVcm))
                    Add(pMerch);
            }
        }
    }
}

void CVcmWatchList::PutSystemEntriesFirst(const CMerchManager& Manager)
{
    std::vector<T_VcmWatchEntry> aSystem;
    for (const wchar_t* psz : kVcmSystemCodes) {
        CMerch* pMerch = Manager.FindMerch(psz, kSystemMarket);
        if (!pMerch)
            continue;
        T_VcmWatchEntry e;
        e.m_pMerch = pMerch;
        // The flag has to be read before the erase below. With {A, HHICC off, B} the result is
        // {HSICC, HHICC off, A, B}, HSICC taking the default flag of a new entry.
        if (const T_VcmWatchEntry* p = Find(pMerch))
            e.m_iEnable = p->m_iEnable;
        aSystem.push_back(e);
    }
    m_aEntries.erase(std::remove_if(m_aEntries.begin(), m_aEntries.end(),
                                    [](const T_VcmWatchEntry& e) { return IsSystemEntry(e.m_pMerch); }),
                     m_aEntries.end());
    m_aEntries.insert(m_aEntries.begin(), aSystem.begin(), aSystem.end());
}

void CVcmWatchList::Load(const CString& StrPath, const CMerchManager& Manager)
{
    // Remembered even when the file is missing or damaged, so that a later Save has a place to
    // write the defaults.
    m_StrPath = StrPath;
    m_aEntries.clear();
    TiXmlDocument Doc;
    EUserXml eState = EUserXml::Missing;
    const TiXmlElement* pRoot = StrPath.IsEmpty() ? nullptr : ReadXmlFile(Doc, StrPath, &eState);
    const char* pszData = pRoot ? pRoot->Attribute("data") : nullptr;
    // A damaged file (set aside by the reader) is not taken in part: the defaults stand.
    if (eState != EUserXml::Loaded || !pRoot || !pszData || std::string(pszData) != "vcm_watch") {
        SetDefaults(Manager);
    } else {
        for (const TiXmlElement* e = pRoot->FirstChildElement("merch"); e; e = e->NextSiblingElement("merch")) {
            const char* pszCode = e->Attribute("code");
            CMerch* pMerch = pszCode ? Manager.FindMerch(CString(CA2W(pszCode, CP_UTF8)), XmlIntAttr(e, "market", -1))
                                     : nullptr;
            // Merchandise the directory does not know is left out, and the next Save writes the
            // file without it.
            if (pMerch && Add(pMerch))
                SetFlag(pMerch, XmlIntAttr(e, "enable", 1));
        }
    }
    // Needed after the defaults too, since a system code may lack the EMFVcm flag.
    PutSystemEntriesFirst(Manager);
}

bool CVcmWatchList::Save() const
{
    if (m_StrPath.IsEmpty())
        return false;
    TiXmlElement Root("XMLDATA");
    Root.SetAttribute("version", "1.0");
    Root.SetAttribute("app", "plexar");
    Root.SetAttribute("data", "vcm_watch");
    for (const T_VcmWatchEntry& e : m_aEntries) {
        if (!e.m_pMerch)
            continue;
        TiXmlElement Item("merch");
        Item.SetAttribute("market", e.m_pMerch->GetMarketId());
        Item.SetAttribute("code", VcmUtf8(e.m_pMerch->GetCode()).c_str());
        Item.SetAttribute("enable", e.m_iEnable);
        Root.InsertEndChild(Item);
    }
    return WriteXmlFile(m_StrPath, Root);
}
