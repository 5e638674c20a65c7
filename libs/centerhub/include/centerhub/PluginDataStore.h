// The plug-in data the center manager keeps for the views: a benchmark index's general
// figures by minute, a stock's trend indexes by minute and its opening auction, and the
// market-wide finance figures of the two exchanges, the funds' holdings by stock. Filled from the plug-in replies and pushes
// before the views are told (OnVDataGeneralNormalUpdate and the others). UI thread.
#pragma once

#include "plugquote/PluginComm.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class CPluginDataStore {
public:
    // Null when nothing is kept for the merchandise.
    const std::vector<T_GeneralNormal>* GetGeneralNormal(int iMarketId, const CString& StrCode) const;
    const std::vector<T_MerchTrendIndex>* GetMerchTrendIndex(int iMarketId, const CString& StrCode) const;
    const std::vector<T_MerchAuction>* GetMerchAuction(int iMarketId, const CString& StrCode) const;
    // By the index market of the exchange (0 Shanghai, 1000 Shenzhen); false when none is kept.
    bool GetGeneralFinance(int iMarketId, T_GeneralFinance& Finance) const;
    // Fund holdings: whether any are kept, and the funds holding a stock (null: none).
    bool HasFundHoldData() const { return !m_mapFundHold.empty(); }
    const std::vector<T_FundHoldItem>* GetFundHold(const CPluginMerchKey& Key) const;

    // Indicator values by bit: (value of the day before, last value); null when none are kept.
    typedef std::map<int, std::pair<float, float>> MerchBssMap;
    const MerchBssMap* GetMerchBss(int iMarketId, const CString& StrCode) const;
    // Keeps the indicator values of each merchandise of a reply (a merchandise's kept values
    // are replaced); nothing for a reply with a failure code.
    void ApplyMerchBss(const CMmiRespMerchBss& Resp);

    enum E_Changed { ECNone, ECGeneralNormal, ECTrendIndex, ECAuction, ECGeneralFinance, ECFundHold };
    // Keeps what a reply carries (replies with a failure code keep nothing); answers what
    // changed and of which merchandise (the benchmark index for the exchange figures).
    E_Changed Apply(const CMmiQuotePluginBase& Resp, CPluginMerchKey& Changed);

private:
    typedef std::pair<int, std::wstring> Key;
    template <class T>
    static void Merge(std::vector<T>& kept, const std::vector<T>& records, bool bPush);

    std::map<Key, std::vector<T_GeneralNormal>> m_mapGeneralNormal;
    std::map<Key, std::vector<T_MerchTrendIndex>> m_mapTrendIndex;
    std::map<Key, std::vector<T_MerchAuction>> m_mapAuction;
    std::map<int, T_GeneralFinance> m_mapGeneralFinance;
    std::map<Key, std::vector<T_FundHoldItem>> m_mapFundHold;
    std::map<Key, MerchBssMap> m_mapMerchBss;
};
