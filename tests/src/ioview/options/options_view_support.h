// A small Hong Kong option world for the options view's tests: a merchandise manager with
// an index and a share market, a futures market and an option market, behind a center
// manager that answers the market clock, the option product table and records requests.
#pragma once

#include "app/stub_center.h"
#include "centerhub/OptionProduct.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

#include <ctime>
#include <vector>

namespace optionstest {

// Answers a view's questions from public members, so a test sets the clock or the option products
// by assignment and later reads back what was asked for. OptionsWorld holds one such center, fills
// its manager with one breed and four markets on construction, and gives tests the pointers
// through which they add contracts and write quotes. RequestData just records or counts, so the
// figures a test sees are those it wrote itself.
class OptionsCenter : public apptest::StubCenter {
public:
    CMerchManager manager;
    COptionProductMap products;
    CGmtTime now;
    // Every realtime-price request: its merchandise keys, the main one first.
    std::vector<std::vector<CMerchKey>> priceRequests;
    int klineRequests = 0;

    CMerchManager* GetMerchManager() override { return &manager; }
    CGmtTime GetServerTime() const override { return now; }
    // An unfilled table is reported as false, so a test that leaves products empty exercises a
    // center that has none to give.
    bool GetOptionProducts(COptionProductMap& out) const override
    {
        out = products;
        return !out.empty();
    }
    using apptest::StubCenter::RequestData;
    // The using-declaration above keeps the base's other overloads reachable, which this override
    // would hide by name. A request of a kind not tested for below leaves no trace but still gets
    // 1.
    int RequestData(const CMmiCommBase& req, int, int) override
    {
        if (const auto* p = dynamic_cast<const CMmiReqRealtimePrice*>(&req)) {
            std::vector<CMerchKey> keys{CMerchKey(p->m_iMarketId, p->m_StrMerchCode)};
            for (INT_PTR i = 0; i < p->m_aMerchMore.GetSize(); ++i)
                keys.push_back(p->m_aMerchMore[i]);
            priceRequests.push_back(keys);
        } else if (dynamic_cast<const CMmiReqMerchKLine*>(&req)) {
            ++klineRequests;
        }
        return 1;
    }
};

// Beijing wall time as the market clock.
inline CGmtTime BeijingTime(int y, int mo, int d, int h = 10, int mi = 0)
{
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    // timegm reads the fields as UTC whatever the machine's zone, so eight hours come off: 14:40
    // in Beijing becomes 06:40 UTC.
    return CGmtTime(int64_t(timegm(&t)) - 8 * 3600);
}

class OptionsWorld {
public:
    OptionsWorld()
    {
        CBreed* breed = center.manager.AddBreed(3, L"香港");
        indexMarket = AddMarket(*breed, 2005, ERTExpForeign);
        stockMarket = AddMarket(*breed, 2002, ERTStockHk);
        futuresMarket = AddMarket(*breed, 2015, ERTFuturesForeign);
        optionMarket = AddMarket(*breed, 2007, ERTOptionCn);
        // A fixed clock keeps the time to expiry equal on each run; a contract expiring on
        // 20261230 is 13 days away.
        center.now = BeijingTime(2026, 12, 17, 14, 40);
    }

    CMarket* AddMarket(CBreed& breed, int id, E_ReportType type)
    {
        CMarketInfo info;
        info.m_iMarketId = id;
        info.m_StrCnName = L"市场";
        info.m_iBreedId = breed.m_iBreedId;
        info.m_eMarketReportType = type;
        return center.manager.AddMarket(breed, info);
    }

    CMerch* Add(CMarket* market, const CString& code, const CString& name, const CString& product = CString(),
                const CString& kind = CString(), int expiry = 0, float strike = 0, const CString& underlying = CString(),
                int decimals = 2)
    {
        CMerchInfo info;
        info.m_StrMerchCode = code;
        info.m_StrMerchCnName = name;
        info.m_StrProductCode = product;
        info.m_StrContractKind = kind;
        info.m_iExpiryDate = expiry;
        info.m_fStrikePrice = strike;
        info.m_StrUnderlyingCode = underlying;
        info.m_iSaveDec = decimals;
        return center.manager.AddMerch(*market, info);
    }
    // An option contract: kind "6" call, "7" put.
    CMerch* Option(const CString& code, const CString& product, bool call, int expiry, float strike,
                   const CString& underlying, int decimals = 0)
    {
        // The code doubles as the name. Decimals default to 0 here but to 2 in Add, so tests of
        // finer price texts must pass their own.
        return Add(optionMarket, code, code, product, call ? L"6" : L"7", expiry, strike, underlying, decimals);
    }

    // Creates the record on first use, so even reading through it ends the state of having no
    // quote.
    static CRealtimePrice& Price(CMerch* p) { return *p->GetOrCreateRealtimePrice(); }

    OptionsCenter center;
    CMarket* indexMarket = nullptr;
    CMarket* stockMarket = nullptr;
    CMarket* futuresMarket = nullptr;
    CMarket* optionMarket = nullptr;
};

}  // namespace optionstest
