// The Hong Kong index futures market of the embedded market as the center manager hands it
// on: every contract of a product found by its product code and contract kind, the
// continuous contract first, the months by expiry, the spot found by the underlying code; and
// live prices with open interest.
#include "centerhub_test_util.h"

#include "quotemodel/MmiComm.h"

#include "hk_futures_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace centerhub_test;

namespace {

// Collects the contracts of a product from a manager's merchandise and checks their order, their
// spot and their prices. The collecting function goes down through breeds and markets, keeps
// contract kind 4 in foreign futures markets, and sorts by the sort number, with equal numbers
// staying in list order. Each test that needs a market creates its own manager at a fixed time;
// the price tests send a request and let Settle run until the price records exist. The CMerch
// pointers belong to that manager and end with it.
std::vector<CMerch*> ContractsOfProduct(CAbsCenterManager* m, const wchar_t* product)
{
    std::vector<CMerch*> out;
    CMerchManager& mm = *m->GetMerchManager();
    for (int b = 0; b < mm.m_BreedListPtr.GetSize(); ++b) {
        CBreed* breed = mm.m_BreedListPtr[b];
        for (int k = 0; k < breed->m_MarketListPtr.GetSize(); ++k) {
            CMarket* market = breed->m_MarketListPtr[k];
            if (market->GetReportType() != ERTFuturesForeign)
                continue;
            for (int i = 0; i < market->m_MerchsPtr.GetSize(); ++i) {
                CMerch* merch = market->m_MerchsPtr[i];
                // Case does not matter, so "hsi" finds HSI. The contract kind is text: an empty
                // one converts to 0 and is left out.
                if (merch->m_MerchInfo.m_StrProductCode.CompareNoCase(product) == 0 &&
                    _wtoi(merch->m_MerchInfo.m_StrContractKind) == 4)
                    out.push_back(merch);
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](CMerch* a, CMerch* b) {
        return a->m_MerchInfo.m_iSortNo < b->m_MerchInfo.m_iSortNo;
    });
    return out;
}

}  // namespace

TEST(HkFuturesMarket, ProductOfACode)
{
    struct Case {
        const char* code;
        const wchar_t* product;
    };
    // The product is what remains without the year digit and the month letter (F January, H March,
    // Z December): HSI6Z gives HSI. The 888 of a continuous contract is dropped too.
    const Case cases[] = {
        {"HSI6Z", L"HSI"}, {"HHI7F", L"HHI"}, {"MHI7H", L"MHI"}, {"HSI888", L"HSI"},
        // A letter that names no month, or one without a year before it, stays in the product.
        {"HSI6A", L"HSI6A"}, {"HSIZ", L"HSIZ"}, {"HSI", L"HSI"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centerhub::detail::HkFuturesProduct(c.code), CString(c.product)) << c.code;
}

TEST(HkFuturesMarket, ProductsListTheirMonthsAfterTheContinuousContract)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(10, 30)));
    struct Case {
        const wchar_t* product;
        std::vector<CString> codes;
        const wchar_t* spot;
    };
    // Expiry goes by year and then by month: 6Z comes before 7F, although Z is the last month
    // letter. MHI has a product code of its own but shares its spot, HSI, with the larger
    // contract.
    const Case cases[] = {
        {L"hsi", {L"HSI888", L"HSI6Z", L"HSI7F", L"HSI7H", L"HSI7M"}, L"HSI"},
        {L"HHI", {L"HHI6Z", L"HHI7F", L"HHI7H"}, L"HSCEI"},
        {L"MHI", {L"MHI6Z", L"MHI7F"}, L"HSI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.product).GetString());
        std::vector<CMerch*> found = ContractsOfProduct(m.p, c.product);
        std::vector<CString> codes;
        for (CMerch* merch : found)
            codes.push_back(merch->GetCode());
        EXPECT_EQ(codes, c.codes);
        // Stops here if nothing was found, since the spot is looked up through the first contract.
        ASSERT_FALSE(found.empty());
        CMerch* spot = nullptr;
        // The lookup has only the code and no market, so the market number is checked separately
        // below.
        ASSERT_TRUE(m->GetMerchManager()->FindMerch(found[0]->m_MerchInfo.m_StrUnderlyingCode, spot));
        EXPECT_EQ(spot->GetCode(), CString(c.spot));
        EXPECT_EQ(spot->GetMarketId(), 2005);
    }
    // Other futures are no contracts of this kind.
    CMerch* cffex = Find(m.p, 4000, L"IF888");
    ASSERT_TRUE(cffex);
    // With an empty kind, ContractsOfProduct would pass over this contract.
    EXPECT_TRUE(cffex->m_MerchInfo.m_StrContractKind.IsEmpty());
}

TEST(HkFuturesMarket, ContractsTradeWithOpenInterest)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    RecordingView view;
    m->AddViewListner(&view);
    CMerch* front = Find(m.p, 2010, L"HSI6Z");
    CMerch* far = Find(m.p, 2010, L"HSI7M");
    ASSERT_TRUE(front && far);
    CMmiReqRealtimePrice r;
    r.m_iMarketId = front->GetMarketId();
    r.m_StrMerchCode = front->GetCode();
    // One request serves several contracts: the first goes in the request's own fields, the others
    // in this list.
    r.m_aMerchMore.Add(far->GetKey());
    m->RequestData(r);
    // The price pointers are null until the first answer arrives, so both must be set before they
    // are followed below.
    ASSERT_TRUE(Settle(m.p, [&] { return front->m_pRealtimePrice && far->m_pRealtimePrice; }));
    for (CMerch* merch : {front, far}) {
        const CRealtimePrice& p = *merch->m_pRealtimePrice;
        EXPECT_GT(p.m_fPriceNew, 15000.f);
        EXPECT_GT(p.m_fVolumeTotal, 0.f);
        EXPECT_GT(p.m_fHoldTotal, 0.f);
    }
    // The front month is the busy one.
    EXPECT_GT(front->m_pRealtimePrice->m_fVolumeTotal, far->m_pRealtimePrice->m_fVolumeTotal);
}

TEST(HkFuturesMarket, MonthlyIndexFuturesTradeInTheirOwnMarket)
{
    ManagerHolder m(CreateCenterManager(ManualConfig(14, 40)));
    RecordingView view;
    m->AddViewListner(&view);
    struct Case {
        const wchar_t* code;
        const wchar_t* spot;
        // The bounds keep the two indices apart: a contract on HSCEI that was priced from HSI
        // would lie above 9000, and one on HSI priced from HSCEI below 15000.
        float low, high;
    };
    const Case cases[] = {
        {L"THSIC0", L"HSI", 15000.f, 25000.f},
        {L"TMHIC0", L"HSI", 15000.f, 25000.f},
        {L"TMCHC0", L"HSCEI", 5000.f, 9000.f},
        {L"THHIC0", L"HSCEI", 5000.f, 9000.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.code).GetString());
        CMerch* merch = Find(m.p, 2015, c.code);
        ASSERT_TRUE(merch);
        EXPECT_EQ(merch->GetReportType(), ERTFuturesForeign);
        EXPECT_EQ(merch->m_MerchInfo.m_StrContractKind, CString(L"4"));
        EXPECT_EQ(merch->m_MerchInfo.m_StrUnderlyingCode, CString(c.spot));
        CMmiReqRealtimePrice r;
        r.m_iMarketId = 2015;
        r.m_StrMerchCode = c.code;
        m->RequestData(r);
        // The request is for a single contract, so its price pointer alone tells that the answer
        // is in.
        ASSERT_TRUE(Settle(m.p, [&] { return merch->m_pRealtimePrice != nullptr; }));
        EXPECT_GT(merch->m_pRealtimePrice->m_fPriceNew, c.low);
        EXPECT_LT(merch->m_pRealtimePrice->m_fPriceNew, c.high);
        EXPECT_GT(merch->m_pRealtimePrice->m_fHoldTotal, 0.f);
    }
    // The monthly contracts are no months of the letter-coded market.
    EXPECT_EQ(Find(m.p, 2010, L"THSIC0"), nullptr);
}
