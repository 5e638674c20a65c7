// The user's followed brokers, per merchandise, with their colours. They are read back from
// the logged-in user's "favbroker" document at login (a damaged document is moved aside and
// the user told); every change saves the whole document and is announced to the listeners.
// UI thread.
#pragma once

#include "afx.h"
#include "ioview/hk/BrokerFollowNotify.h"
#include "ioview/hk/FavBrokerItem.h"

#include <map>
#include <set>

class CMerchManager;

class CFavBrokerStore {
public:
    typedef std::map<CString, T_FavBroker> BrokerMap;
    typedef std::map<CMerch*, BrokerMap> FavMap;

    static CFavBrokerStore* Instance();

    void AddListener(CBrokerFollowNotify* pListener);
    void RemoveListener(CBrokerFollowNotify* pListener);

    // A broker already followed for the merchandise stays as it is (nothing saved or told).
    void AddBroker(const T_FavBroker& Item);
    void RemoveBroker(const T_FavBroker& Item);
    void SetBrokerColor(const T_FavBroker& Item, COLORREF clr);
    void Clear();

    BOOL FindBroker(CMerch* pMerch, const CString& StrBroker, T_FavBroker* pOut) const;
    std::map<CString, COLORREF> GetBrokers(CMerch* pMerch) const;
    void GetAllBrokers(FavMap& mapOut) const { mapOut = m_mapFav; }

    // Writes the whole store to the logged-in user's file; nothing without a user.
    void Save() const;
    void NotifyListeners();

    // Replaces the entries with the logged-in user's document and tells the listeners; 0
    // without a user or a readable document (the store is then empty, or holds what a
    // damaged document gave before the damage).
    int Load();
    // Drops the entries without saving (their merchandise go with the login).
    void Forget() { m_mapFav.clear(); }

    // The document of the followed brokers and its reading, by path (the user's file or any).
    // A document that exists but does not read is moved aside before anything replaces it.
    CStringA BuildDocument() const;
    bool SaveTo(const CString& StrPath) const;
    int LoadFrom(const CString& StrPath, const CMerchManager& Merchs);

private:
    CFavBrokerStore() = default;
    void SaveAndNotify();
    static CString UserFilePath(const CMerchManager** ppMerchs = nullptr);

    FavMap m_mapFav;
    std::set<CBrokerFollowNotify*> m_setListeners;
};
