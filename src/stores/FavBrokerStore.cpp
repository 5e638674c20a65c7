/*
 * Keeps a map from merchandise to its followed brokers by name, and turns it into an XML document
 * and back. The edits change the map and end in SaveAndNotify, which writes the document before it
 * calls the listeners. Load goes the other way: UserFilePath finds the path and the merchandise
 * manager of the logged-in user, LoadFrom rebuilds the map, and the listeners are called whatever
 * the outcome. The map is keyed by merchandise pointers, so the document stores code and market
 * instead, and reading needs a manager to turn them back into pointers.
 */
#include "stores/FavBrokerStore.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "quotemodel/MerchManager.h"

#include <string>

CFavBrokerStore* CFavBrokerStore::Instance()
{
    static CFavBrokerStore* s_pStore = new CFavBrokerStore;  // lives to the end of the process
    return s_pStore;
}

void CFavBrokerStore::AddListener(CBrokerFollowNotify* pListener)
{
    // The set holds a listener once, however often it is added, so one removal is enough.
    if (pListener)
        m_setListeners.insert(pListener);
}

void CFavBrokerStore::RemoveListener(CBrokerFollowNotify* pListener)
{
    if (pListener)
        m_setListeners.erase(pListener);
}

void CFavBrokerStore::AddBroker(const T_FavBroker& Item)
{
    if (!Item.m_pMerch)
        return;
    // This creates the merchandise's entry when it has none. The early return below leaves no
    // empty entry behind, because emplace fails only when the broker is already in it.
    BrokerMap& brokers = m_mapFav[Item.m_pMerch];
    if (!brokers.emplace(Item.m_StrBroker, Item).second)
        return;
    SaveAndNotify();
}

void CFavBrokerStore::RemoveBroker(const T_FavBroker& Item)
{
    if (!Item.m_pMerch)
        return;
    const auto it = m_mapFav.find(Item.m_pMerch);
    if (it != m_mapFav.end()) {
        if (!it->second.erase(Item.m_StrBroker))
            return;
        // A merchandise whose last broker goes loses its entry too, so the document gets no Merch
        // element without brokers.
        if (it->second.empty())
            m_mapFav.erase(it);
    }
    SaveAndNotify();
}

void CFavBrokerStore::SetBrokerColor(const T_FavBroker& Item, COLORREF clr)
{
    if (!Item.m_pMerch)
        return;
    const auto it = m_mapFav.find(Item.m_pMerch);
    if (it != m_mapFav.end()) {
        const auto broker = it->second.find(Item.m_StrBroker);
        if (broker == it->second.end())
            return;
        // Only the colour of the stored entry changes; the other fields of Item are not copied.
        broker->second.m_clrBroker = clr;
    }
    SaveAndNotify();
}

void CFavBrokerStore::Clear()
{
    m_mapFav.clear();
    SaveAndNotify();
}

BOOL CFavBrokerStore::FindBroker(CMerch* pMerch, const CString& StrBroker, T_FavBroker* pOut) const
{
    // A null merchandise is turned into end(), so the one test below covers both null and not
    // found.
    const auto it = pMerch ? m_mapFav.find(pMerch) : m_mapFav.end();
    if (it == m_mapFav.end())
        return FALSE;
    const auto broker = it->second.find(StrBroker);
    if (broker == it->second.end())
        return FALSE;
    // pOut may be null when the caller only asks whether the broker is followed.
    if (pOut)
        *pOut = broker->second;
    return TRUE;
}

std::map<CString, COLORREF> CFavBrokerStore::GetBrokers(CMerch* pMerch) const
{
    std::map<CString, COLORREF> brokers;
    const auto it = pMerch ? m_mapFav.find(pMerch) : m_mapFav.end();
    if (it != m_mapFav.end())
        for (const auto& [StrBroker, item] : it->second)
            brokers[StrBroker] = item.m_clrBroker;
    return brokers;
}

CStringA CFavBrokerStore::BuildDocument() const
{
    TiXmlDocument doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(doc, "favbroker", "1.0.1.0");
    // The outer map is ordered by pointer value, so the order of the Merch elements can differ
    // from run to run; the brokers within one come in name order.
    for (const auto& [pMerch, brokers] : m_mapFav) {
        auto* pMerchElem = static_cast<TiXmlElement*>(pRoot->LinkEndChild(new TiXmlElement("Merch")));
        SetXmlAttrW(pMerchElem, "c", pMerch->GetCode().GetString());
        pMerchElem->SetAttribute("m", pMerch->GetMarketId());
        for (const auto& [StrBroker, item] : brokers) {
            auto* pBroker = static_cast<TiXmlElement*>(pMerchElem->LinkEndChild(new TiXmlElement("Broker")));
            SetXmlAttrW(pBroker, "n", StrBroker.GetString());
            // The colour is written as a decimal number and read back with atoi: RGB(255, 128, 0)
            // is 255 + 128 * 256, stored as "33023".
            pBroker->SetAttribute("clr", int(item.m_clrBroker));
        }
    }
    return CStringA(TiXmlDocToString(doc).c_str());
}

bool CFavBrokerStore::SaveTo(const CString& StrPath) const
{
    if (StrPath.IsEmpty())
        return false;
    return SaveXmlFile(StrPath.GetString(), BuildDocument().GetString());
}

int CFavBrokerStore::LoadFrom(const CString& StrPath, const CMerchManager& Merchs)
{
    // Cleared before any check, so each early return leaves an empty store and not the entries of
    // the user before.
    m_mapFav.clear();
    if (StrPath.IsEmpty())
        return 0;
    // A damaged document is set aside here, so the next save cannot overwrite it; what read
    // before the damage is kept.
    TiXmlDocument doc;
    const EUserXml state = LoadUserXmlDoc(doc, StrPath.GetString());
    if (state == EUserXml::Missing || !doc.RootElement())
        return 0;
    // Elements are taken whatever their tag; the attributes decide whether one is used.
    for (const TiXmlElement* pMerchElem = doc.RootElement()->FirstChildElement(); pMerchElem;
         pMerchElem = pMerchElem->NextSiblingElement()) {
        const char* pszCode = pMerchElem->Attribute("c");
        const char* pszMarket = pMerchElem->Attribute("m");
        if (!pszCode || !pszMarket)
            continue;
        CMerch* pMerch = Merchs.FindMerch(CString(Utf8ToUnicode(pszCode).c_str()), atoi(pszMarket));
        if (!pMerch)
            continue;
        BrokerMap brokers;
        for (const TiXmlElement* pBroker = pMerchElem->FirstChildElement(); pBroker;
             pBroker = pBroker->NextSiblingElement()) {
            const char* pszName = pBroker->Attribute("n");
            const char* pszColor = pBroker->Attribute("clr");
            if (!pszName || !*pszName || !pszColor)
                continue;
            T_FavBroker item;
            item.m_pMerch = pMerch;
            item.m_StrBroker = Utf8ToUnicode(pszName).c_str();
            item.m_clrBroker = COLORREF(atoi(pszColor));
            brokers[item.m_StrBroker] = item;
        }
        // A merchandise that appears twice keeps the brokers of its later element; the two are not
        // merged. One without a usable broker gets no entry.
        if (!brokers.empty())
            m_mapFav[pMerch] = brokers;
    }
    return state == EUserXml::Loaded ? 1 : 0;
}

CString CFavBrokerStore::UserFilePath(const CMerchManager** ppMerchs)
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* pManager = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    if (!pManager)
        return CString();
    // The manager is handed out even when the user name turns out empty, so Load tests the path as
    // well as the pointer.
    if (ppMerchs)
        *ppMerchs = pManager->GetMerchManager();
    const CString StrUser = pManager->GetUserName();
    return StrUser.IsEmpty() ? CString() : CPathFactory::GetFavBrokerPath(StrUser);
}

int CFavBrokerStore::Load()
{
    const CMerchManager* pMerchs = nullptr;
    const CString StrPath = UserFilePath(&pMerchs);
    // The comma expression empties the map when there is no user or manager, since LoadFrom is not
    // reached then.
    const int iLoaded = StrPath.IsEmpty() || !pMerchs ? (m_mapFav.clear(), 0) : LoadFrom(StrPath, *pMerchs);
    NotifyListeners();
    return iLoaded;
}

void CFavBrokerStore::Save() const
{
    // Without a logged-in user nothing is written; the entries stay as changed. A user
    // folder not made yet is made: a follow is never lost for want of it.
    SaveTo(UserFilePath());
}

void CFavBrokerStore::SaveAndNotify()
{
    Save();
    NotifyListeners();
}

void CFavBrokerStore::NotifyListeners()
{
    // A callback may add or remove listeners, so the loop runs over a copy. The count test skips a
    // listener that an earlier callback removed; one added meanwhile is first called in the next
    // round.
    const auto listeners = m_setListeners;
    for (CBrokerFollowNotify* pListener : listeners)
        if (m_setListeners.count(pListener))
            pListener->OnBrokerFollowChanged();
}
