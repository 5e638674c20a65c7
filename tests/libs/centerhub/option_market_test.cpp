// The Hong Kong options of the embedded market as the center manager hands them on: the option
// product table (products, labels, multipliers, months with their suffixes), the contracts of
// market 2007 with report type 12 and their terms, live prices, and the risk-free rate setting.
#include "centerhub_test_util.h"

#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace centerhub_test;

TEST(OptionMarket, MonthSuffixOfAnExpiry)
{
    struct Case {
        int32_t expiry;
        const wchar_t* suffix;
    };
    // The letter stands for the month and the digit is the last one of the year: 20261230 gives Z6
    // and 20300915 gives U0. Months 13 and 0 and an expiry of 0 have no letter and give an empty
    // suffix.
    const Case cases[] = {
        {20261230, L"Z6"}, {20270127, L"F7"}, {20270225, L"G7"}, {20270330, L"H7"}, {20270629, L"M7"},
        {20300915, L"U0"}, {20261330, L""}, {20260030, L""}, {0, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centerhub::OptionMonthSuffix(c.expiry), CString(c.suffix)) << c.expiry;
}

TEST(OptionMarket, ProductTableListsEachProductWithItsMonths)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    COptionProductMap products;
    products[L"stale"] = T_OptionProduct();  // the caller's map is replaced, not added to
    ASSERT_TRUE(m->GetOptionProducts(products));
    struct Case {
        const wchar_t* code;
        int32_t market;
        const wchar_t* label1;
        const wchar_t* label2;
        const wchar_t* underlying;
        int32_t multiplier;
        std::vector<std::pair<int32_t, CString>> months;
    };
    const Case cases[] = {
        {L"HSI", 2005, L"恒生指数", L"恒指期权", L"HSI", 50,
         {{20261230, L"Z6"}, {20270127, L"F7"}, {20270225, L"G7"}, {20270330, L"H7"}, {20270629, L"M7"}}},
        {L"HHI", 2005, L"国企指数", L"国指期权", L"HSCEI", 50,
         {{20261230, L"Z6"}, {20270127, L"F7"}, {20270225, L"G7"}, {20270330, L"H7"}}},
        {L"MHI", 2005, L"恒生指数", L"小恒指期权", L"HSI", 10, {{20261230, L"Z6"}, {20270127, L"F7"}, {20270225, L"G7"}}},
        {L"TCH", 2002, L"腾讯控股", L"腾讯期权", L"00700", 100, {{20261230, L"Z6"}, {20270127, L"F7"}, {20270330, L"H7"}}},
        {L"HKB", 2002, L"汇丰控股", L"汇丰期权", L"00005", 400, {{20261230, L"Z6"}, {20270127, L"F7"}, {20270330, L"H7"}}},
    };
    std::vector<CString> keys;
    for (const auto& [key, p] : products)
        keys.push_back(key);
    // The keys are expected in the map's sorted order, not in that of the cases. Comparing the
    // full list also shows that the stale entry is gone and that no further product came in.
    EXPECT_EQ(keys, (std::vector<CString>{L"HHI", L"HKB", L"HSI", L"MHI", L"TCH"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.code).GetString());
        auto it = products.find(c.code);
        // Stops the test before the iterator is used; a missing product would otherwise be read
        // through the end iterator.
        ASSERT_NE(it, products.end());
        const T_OptionProduct& p = it->second;
        EXPECT_EQ(p.m_StrCode, CString(c.code));
        EXPECT_EQ(p.m_iMarketId, c.market);
        EXPECT_EQ(p.m_StrLabel1, CString(c.label1));
        EXPECT_EQ(p.m_StrLabel2, CString(c.label2));
        EXPECT_EQ(p.m_StrUnderlying, CString(c.underlying));
        EXPECT_EQ(p.m_iMultiplier, c.multiplier);
        // Copied into plain pairs so that dates, suffixes, their order and their number are
        // compared in one step.
        std::vector<std::pair<int32_t, CString>> months;
        for (const T_OptionMonth& mo : p.m_aMonths)
            months.emplace_back(mo.m_iMonth, mo.m_StrSuffix);
        EXPECT_EQ(months, c.months);
        // The underlying is a merchandise of the product's market.
        EXPECT_TRUE(Find(m.p, p.m_iMarketId, p.m_StrUnderlying));
    }
}

// Every contract of market 2007 is an option of report type 12 whose terms the chain reads:
// product code, call/put kind, strike, expiry and underlying.
TEST(OptionMarket, ContractsArriveWithReportTypeTwelveAndTheirTerms)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    CMarket* market = m->GetMerchManager()->FindMarket(centerhub::kHkOptionMarket);
    ASSERT_TRUE(market);
    EXPECT_EQ(int(market->GetReportType()), 12);
    // Without this an empty market would pass, since the loop below would check nothing.
    ASSERT_GT(market->m_MerchsPtr.GetSize(), 0);
    COptionProductMap products;
    ASSERT_TRUE(m->GetOptionProducts(products));
    for (int i = 0; i < market->m_MerchsPtr.GetSize(); ++i) {
        const CMerch* merch = market->m_MerchsPtr[i];
        const CMerchInfo& info = merch->m_MerchInfo;
        SCOPED_TRACE(CStringA(info.m_StrMerchCode).GetString());
        EXPECT_EQ(int(merch->GetReportType()), 12);
        // The product code is the link between a contract and the product table; underlying and
        // months are then checked against that product's entry.
        auto it = products.find(info.m_StrProductCode);
        ASSERT_NE(it, products.end());
        // The kind is kept as text and converted here: 6 is a call and 7 a put, as the two
        // December contracts below show.
        const int kind = _wtoi(info.m_StrContractKind);
        EXPECT_TRUE(kind == 6 || kind == 7);
        EXPECT_GT(info.m_fStrikePrice, 0.f);
        EXPECT_EQ(info.m_StrUnderlyingCode, it->second.m_StrUnderlying);
        // The expiry must be one of the months listed for the contract's own product. A date that
        // just another product has is not enough.
        bool listed = false;
        for (const T_OptionMonth& mo : it->second.m_aMonths)
            listed = listed || mo.m_iMonth == info.m_iExpiryDate;
        EXPECT_TRUE(listed) << info.m_iExpiryDate;
    }
    // HSI December, strike 19600, both kinds.
    const CMerch* call = Find(m.p, 2007, L"HSI19600L6");
    const CMerch* put = Find(m.p, 2007, L"HSI19600X6");
    ASSERT_TRUE(call && put);
    EXPECT_EQ(call->m_MerchInfo.m_StrContractKind, CString(L"6"));
    EXPECT_EQ(put->m_MerchInfo.m_StrContractKind, CString(L"7"));
    EXPECT_EQ(call->m_MerchInfo.m_iExpiryDate, 20261230);
    EXPECT_FLOAT_EQ(put->m_MerchInfo.m_fStrikePrice, 19600.f);
}

TEST(OptionMarket, RiskFreeRateFromSettings)
{
    // A writable array, because mkdtemp replaces the X characters in place with the name it
    // creates.
    char tmpl[] = "/tmp/centerhub-rateXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string ini = std::string(tmpl) + "/centerhub.ini";
    const CString StrIni(std::wstring(ini.begin(), ini.end()).c_str());
    // A rate counts when the whole text is a number in range: zero and -0.01 are kept. Trailing
    // characters, a value as large as 3, nan and an empty text fall back to 0.03, just like a
    // missing key.
    struct Case {
        const char* value;  // RiskFreeRate, nullptr: none
        float expected;
    } cases[] = {
        {nullptr, 0.03f}, {"0.05", 0.05f}, {"0", 0.f}, {"-0.01", -0.01f},
        {"abc", 0.03f}, {"0.05%", 0.03f}, {"3", 0.03f}, {"nan", 0.03f}, {"", 0.03f},
    };
    for (const Case& c : cases) {
        // Opening for writing empties the file, so no case sees the previous one's rate. For a
        // null value the section is still written, but without the key.
        FILE* f = std::fopen(ini.c_str(), "w");
        ASSERT_TRUE(f);
        std::fprintf(f, "[Options]\n");
        if (c.value)
            std::fprintf(f, "RiskFreeRate=%s\n", c.value);
        std::fclose(f);
        EXPECT_FLOAT_EQ(CenterConfigFromSettings(StrIni).m_fRiskFreeRate, c.expected) << (c.value ? c.value : "-");
    }
    std::remove(ini.c_str());
    rmdir(tmpl);

    // The manager answers the configured rate.
    T_CenterConfig config = ManualConfig(10, 0);
    EXPECT_FLOAT_EQ(config.m_fRiskFreeRate, 0.03f);
    // Differs from the default, so the check below can pass only if the manager uses the
    // configuration it was given.
    config.m_fRiskFreeRate = 0.045f;
    ManagerHolder m(CreateCenterManager(config));
    EXPECT_FLOAT_EQ(m->GetRiskFreeRate(), 0.045f);
}

// A month's contracts quote live through the center manager: prices, bid and ask, total volume and
// open interest with the previous day's; a call is dearer the lower its strike and a put the higher.
TEST(OptionMarket, ContractsQuoteLiveWithVolumeAndOpenInterest)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    RecordingView view;
    m->AddViewListner(&view);
    // The order matters: calls come first and puts after them, each with rising strikes. The price
    // comparisons at the end refer to these positions.
    const wchar_t* codes[] = {L"HSI17400L6", L"HSI17600L6", L"HSI17800L6", L"HSI17400X6", L"HSI17600X6", L"HSI17800X6"};
    std::vector<CMerch*> merchs;
    CMmiReqRealtimePrice r;
    for (const wchar_t* code : codes) {
        CMerch* merch = Find(m.p, 2007, code);
        ASSERT_TRUE(merch) << CStringA(code).GetString();
        merchs.push_back(merch);
        // One request covers all the contracts: the first goes into the main fields and the others
        // into the additional list.
        if (merchs.size() == 1) {
            r.m_iMarketId = merch->GetMarketId();
            r.m_StrMerchCode = merch->GetCode();
        } else {
            r.m_aMerchMore.Add(merch->GetKey());
        }
    }
    m->RequestData(r);
    // Waits until every contract has a price, because the checks below dereference each of them.
    ASSERT_TRUE(Settle(m.p, [&] {
        for (CMerch* merch : merchs)
            if (!merch->m_pRealtimePrice)
                return false;
        return true;
    }));
    for (CMerch* merch : merchs) {
        SCOPED_TRACE(CStringA(merch->GetCode()).GetString());
        const CRealtimePrice& p = *merch->m_pRealtimePrice;
        EXPECT_GT(p.m_fPriceNew, 0.f);
        EXPECT_GT(p.m_fVolumeTotal, 0.f);
        EXPECT_GT(p.m_fHoldTotal, 0.f);
        EXPECT_GT(p.m_fHoldPrev, 0.f);
    }
    EXPECT_GT(merchs[0]->m_pRealtimePrice->m_fPriceNew, merchs[1]->m_pRealtimePrice->m_fPriceNew);
    EXPECT_GT(merchs[1]->m_pRealtimePrice->m_fPriceNew, merchs[2]->m_pRealtimePrice->m_fPriceNew);
    // For the puts the comparison turns round: the right to sell at 17800 is worth more than the
    // right to sell at 17400.
    EXPECT_LT(merchs[3]->m_pRealtimePrice->m_fPriceNew, merchs[4]->m_pRealtimePrice->m_fPriceNew);
    EXPECT_LT(merchs[4]->m_pRealtimePrice->m_fPriceNew, merchs[5]->m_pRealtimePrice->m_fPriceNew);
    // The view is declared after the manager and is destroyed before it, so it has to be taken off
    // the list first.
    m->DelViewListner(&view);
}
