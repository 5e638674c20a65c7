/*
 * Keeps the latest plugin data in memory, in one map per kind, and lets readers look it up by
 * market and mostly by code too. Replies and pushes come in through Apply, which finds the
 * message's type, stores the records and tells the caller what kind changed; the Bss values have
 * an entry point of their own. Replies with an error code change nothing.
 */
#include "centerhub/PluginDataStore.h"

#include <algorithm>

namespace {

// Uses find so that asking for an unknown key adds no entry. The pointer refers to the stored
// value itself, so a later Apply can change what it shows.
template <class Map>
auto* Lookup(const Map& m, int iMarketId, const CString& StrCode)
{
    auto it = m.find({iMarketId, std::wstring(StrCode.GetString())});
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace

const std::vector<T_GeneralNormal>* CPluginDataStore::GetGeneralNormal(int iMarketId, const CString& StrCode) const
{
    return Lookup(m_mapGeneralNormal, iMarketId, StrCode);
}

const std::vector<T_MerchTrendIndex>* CPluginDataStore::GetMerchTrendIndex(int iMarketId, const CString& StrCode) const
{
    return Lookup(m_mapTrendIndex, iMarketId, StrCode);
}

const std::vector<T_MerchAuction>* CPluginDataStore::GetMerchAuction(int iMarketId, const CString& StrCode) const
{
    return Lookup(m_mapAuction, iMarketId, StrCode);
}

bool CPluginDataStore::GetGeneralFinance(int iMarketId, T_GeneralFinance& Finance) const
{
    auto it = m_mapGeneralFinance.find(iMarketId);
    if (it == m_mapGeneralFinance.end())
        return false;
    Finance = it->second;
    return true;
}

const std::vector<T_FundHoldItem>* CPluginDataStore::GetFundHold(const CPluginMerchKey& Key) const
{
    return Lookup(m_mapFundHold, Key.m_iMarketId, Key.m_StrMerchCode);
}

const CPluginDataStore::MerchBssMap* CPluginDataStore::GetMerchBss(int iMarketId, const CString& StrCode) const
{
    auto it = m_mapMerchBss.find({iMarketId, std::wstring(StrCode.GetString())});
    return it == m_mapMerchBss.end() ? nullptr : &it->second;
}

void CPluginDataStore::ApplyMerchBss(const CMmiRespMerchBss& Resp)
{
    if (Resp.m_iErrorCode != EPENone)
        return;
    for (const auto& item : Resp.m_aItems) {
        MerchBssMap& kept = m_mapMerchBss[{item.m_iMarketId, std::wstring(item.m_StrMerchCode.GetString())}];
        // The reply is complete for each item it names: bits it leaves out are dropped, while
        // merchandise it does not mention keep theirs.
        kept.clear();
        for (const auto& v : item.m_aValues)
            kept[v.m_iBit] = {v.m_fPrev, v.m_fCur};
    }
}

// A reply replaces the day's records; a push replaces its minutes and adds the new ones. A
// push that starts a new day (its first minute before the kept first) replaces them all.
template <class T>
void CPluginDataStore::Merge(std::vector<T>& kept, const std::vector<T>& records, bool bPush)
{
    // An empty push changes nothing, while an empty reply clears the kept records.
    if (!bPush || records.empty() || kept.empty() || records.front().m_iTime < kept.front().m_iTime) {
        if (!bPush || !records.empty())
            kept = records;
        return;
    }
    // Needs kept sorted by m_iTime. With 930, 931, 932 kept, a push of 932, 933 cuts from 932 on
    // and gives 930 to 933. Whatever is kept from the push's first minute on is removed, so a push
    // has to carry the minutes up to the latest.
    auto from = std::lower_bound(kept.begin(), kept.end(), records.front().m_iTime,
                                 [](const T& r, int32_t t) { return r.m_iTime < t; });
    kept.erase(from, kept.end());
    kept.insert(kept.end(), records.begin(), records.end());
}

// Changed is set for the kinds that concern one key. After ECNone or ECFundHold it still holds the
// caller's old value; a fund reply can cover several stocks.
CPluginDataStore::E_Changed CPluginDataStore::Apply(const CMmiQuotePluginBase& Resp, CPluginMerchKey& Changed)
{
    if (Resp.m_iErrorCode != EPENone)
        return ECNone;
    if (auto* g = PluginCast<CMmiRespGeneralNormal>(&Resp)) {
        Changed = CPluginMerchKey(g->m_iIndexMarketId, g->m_StrIndexCode);
        // operator[] creates the entry, so even an empty reply makes the getter return an empty
        // list instead of null.
        Merge(m_mapGeneralNormal[{g->m_iIndexMarketId, std::wstring(g->m_StrIndexCode.GetString())}], g->m_aRecords,
              g->GetCommType() == EPCTRespGeneralNormalPush);
        return ECGeneralNormal;
    }
    if (auto* t = PluginCast<CMmiRespMerchTrendIndex>(&Resp)) {
        Changed = CPluginMerchKey(t->m_iMarketId, t->m_StrMerchCode);
        Merge(m_mapTrendIndex[{t->m_iMarketId, std::wstring(t->m_StrMerchCode.GetString())}], t->m_aRecords,
              t->GetCommType() == EPCTRespMerchTrendIndexPush);
        return ECTrendIndex;
    }
    if (auto* a = PluginCast<CMmiRespMerchAution>(&Resp)) {
        Changed = CPluginMerchKey(a->m_iMarketId, a->m_StrMerchCode);
        m_mapAuction[{a->m_iMarketId, std::wstring(a->m_StrMerchCode.GetString())}] = a->m_aRecords;
        return ECAuction;
    }
    if (auto* f = PluginCast<CMmiRespGeneralFinance>(&Resp)) {
        m_mapGeneralFinance[f->m_iMarketId] = f->m_GeneralFinance;
        // The finance record is kept per market, so a fixed code completes the key: 000001 for
        // market 0, 399001 for any other.
        Changed = CPluginMerchKey(f->m_iMarketId, f->m_iMarketId == 0 ? L"000001" : L"399001");
        return ECGeneralFinance;
    }
    if (auto* h = PluginCast<CMmiRespFundHold>(&Resp)) {
        for (const auto& stock : h->m_aStocks)
            m_mapFundHold[{stock.m_iMarketId, std::wstring(stock.m_StrMerchCode.GetString())}] = stock.m_aFunds;
        return ECFundHold;
    }
    return ECNone;
}
