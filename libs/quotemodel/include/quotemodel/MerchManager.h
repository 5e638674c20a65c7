// The directory of breeds, markets and merchandise. Built once (after login) by the
// center manager; afterwards its lookups are read-only and may run on any thread.
#pragma once

#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "afxcoll.h"

#include <memory>

class CMerchManager {
public:
    CMerchManager();
    ~CMerchManager();
    CMerchManager(const CMerchManager&) = delete;
    CMerchManager& operator=(const CMerchManager&) = delete;

    // --- building -------------------------------------------------------------------------
    // The manager owns what these return. Adding a market or merchandise whose id/key is
    // already present returns the existing one unchanged.
    CBreed* AddBreed(int iBreedId, const CString& StrCnName, const CString& StrEnName = CString());
    CMarket* AddMarket(CBreed& breed, const CMarketInfo& info);
    CMerch* AddMerch(CMarket& market, const CMerchInfo& info);
    void Clear();

    // --- lookups --------------------------------------------------------------------------
    BOOL FindMerch(const CString& StrCode, int iMarketId, CMerch*& pMerch) const;
    CMerch* FindMerch(const CString& StrCode, int iMarketId) const;
    BOOL FindMerch(const CMerchKey& key, CMerch*& pMerch) const { return FindMerch(key.m_StrMerchCode, key.m_iMarketId, pMerch); }
    // By code alone. Several markets may list a code; the first market in id order wins,
    // and with bPreferStock a stock market (report type 1 or 4) wins over the others.
    BOOL FindMerch(const CString& StrCode, CMerch*& pMerch, int bPreferStock = 0) const;

    BOOL FindMarket(int iMarketId, CMarket*& pMarket) const;
    CMarket* FindMarket(int iMarketId) const;
    BOOL FindMarket(const CString& StrName, CMarket*& pMarket) const;  // Chinese, English or short name
    BOOL FindBreed(int iBreedId, CBreed*& pBreed) const;
    BOOL FindBreed(const CString& StrName, CBreed*& pBreed) const;

    // Neighbours in the merchandise's market, wrapping at both ends.
    BOOL FindPrevMerch(const CMerch* pMerch, CMerch*& pPrev) const;
    BOOL FindNextMerch(const CMerch* pMerch, CMerch*& pNext) const;

    // Quick search: merchandise whose code or pinyin initials start with the key, or whose
    // name contains it (case-insensitive), codes first, then initials, then names, each in
    // market and list order. Returns the number found (at most iMaxCount; -1 no limit).
    int FindMerchsByKeyword(const CString& StrKey, CArray<CMerch*, CMerch*>& aFound, int iMaxCount = -1) const;
    int FindMerchsByPinyin(const CString& StrInitials, CArray<CMerch*, CMerch*>& aFound, int iMaxCount = -1) const;

    // Codes in a text (runs of digits, or letters and digits) of the markets given to
    // InitMacketList (all markets when none were given), in order, without repeats.
    void InitMacketList(const CArray<int, int>& aMarketIds);
    int FindMerchsInText(const CString& StrText, CArray<CMerch*, CMerch*>& aFound) const;

    // "SH600000", "SZ000001" for the Shanghai (breed 0) and Shenzhen (breed 1) exchanges,
    // the plain code otherwise; empty for null.
    static CString GeneratorHSCode(const CMerch* pMerch);

    // --- iteration ------------------------------------------------------------------------
    int GetMerchCount() const;
    void GetAllMerchs(CArray<CMerch*, CMerch*>& aMerchs) const;  // breed, market and list order

    CArray<CBreed*, CBreed*> m_BreedListPtr;  // in the order added

private:
    struct Index;
    std::unique_ptr<Index> m_pIndex;
};
