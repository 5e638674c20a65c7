// The options view's chain: which contracts, futures and spot a typed code finds, how the
// contracts group into strike lines, and the requests the chain leads to.
#include "ioview/options/IoViewOptionsReport.h"

#include "ioview/options/options_view_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace optionstest;

namespace {

class OptionsChainTest : public ::testing::Test, public OptionsWorld {
protected:
    void SetUp() override
    {
        hsi = Add(indexMarket, L"HSI", L"恒生指数", L"HSI");
        future = Add(futuresMarket, L"HSIZ6", L"恒指十二月", L"HSI", L"", 20261230, 0, L"HSI");
        futureNextYear = Add(futuresMarket, L"HSIZ7", L"恒指明年十二月", L"HSI", L"", 20271230, 0, L"HSI");
        // December 2026: calls and puts on three strikes, one strike with a call only.
        for (float k : {25200.0f, 25000.0f, 25400.0f}) {
            const CString s = CString(std::to_wstring(int(k)).c_str());
            Option(L"HSI" + s + L"LZ6", L"HSI", true, 20261230, k, L"HSI");
            Option(L"HSI" + s + L"XZ6", L"HSI", false, 20261230, k, L"HSI");
        }
        Option(L"HSI25600LZ6", L"HSI", true, 20261230, 25600, L"HSI");
        // A weekly series of the same month, and a contract of another kind that never counts.
        Option(L"HSI25000LZ6W51", L"HSI", true, 20261218, 25000, L"HSI");
        Option(L"HSI25000XZ6W51", L"HSI", false, 20261218, 25000, L"HSI");
        Add(optionMarket, L"HSI25000QZ6", L"HSI25000QZ6", L"HSI", L"9", 20261230, 25000, L"HSI");
        // March 2027 of the same product.
        Option(L"HSI24000LH7", L"HSI", true, 20270330, 24000, L"HSI");
        // A share whose product has no options listed at all.
        Add(stockMarket, L"00005", L"汇丰控股", L"HKB");
        T_OptionProduct product;
        product.m_StrCode = L"HSI";
        product.m_iMultiplier = 50;
        center.products[L"HSI"] = product;
        view.SetCenterManager(&center);
    }
    void TearDown() override { view.SetCenterManager(nullptr); }

    static std::vector<float> Strikes(const T_OptionChain& chain)
    {
        std::vector<float> v;
        for (INT_PTR i = 0; i < chain.m_aLines.GetSize(); ++i)
            v.push_back(chain.m_aLines[i].fStrike);
        return v;
    }

    CMerch* hsi = nullptr;
    CMerch* future = nullptr;
    CMerch* futureNextYear = nullptr;
    CIoViewOptionsReport view;
};

TEST_F(OptionsChainTest, TypedCodesFindTheirChainOrSayWhyNot)
{
    struct Case {
        const wchar_t* input;
        int result;
        const wchar_t* title;
        std::vector<float> strikes;
        const wchar_t* month;
        bool inputUsed;  // the code parsed
    };
    const std::vector<float> monthly{25000, 25200, 25400, 25600};
    const Case cases[] = {
        {L"HSIZ6", 1, L"恒指十二月", monthly, L"202612", true},
        {L".HSIZ6", 1, L"恒指十二月", monthly, L"202612", true},
        // Without a year digit every December counts; the future compared is the one ending in 0.
        {L"HSIZ", 1, L"恒生指数", monthly, L"202612", true},
        {L"HSIH7", 1, L"恒生指数", {24000}, L"202703", true},
        {L"HSIZ6W51", 1, L"恒指十二月", {25000}, L"202612", true},
        // A month letter that is not one of the twelve, with or without a year digit.
        {L"HSIA6", 0, L"无效的商品名", {}, L"", false},
        {L"HSIA", 0, L"无效的商品名", {}, L"", false},
        {L"HS", 0, L"无效的商品名", {}, L"", false},
        // Only the spot underlying: a success with an empty grid and the spot's name.
        {L"HKBZ6", 1, L"汇丰控股", {}, L"", true},
        {L"XYZZ6", 0, L"没有找到商品", {}, L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CStringA(c.input).GetString());
        T_OptionChain chain;
        EXPECT_EQ(view.BuildOptionChain(c.input, chain), c.result);
        EXPECT_EQ(CString(chain.m_StrTitle), CString(c.title));
        EXPECT_EQ(Strikes(chain), c.strikes);
        EXPECT_EQ(CString(chain.m_StrMonth), CString(c.month));
        EXPECT_EQ(CString(chain.m_StrInput), CString(c.input));
        EXPECT_EQ(CString(chain.m_StrInputUsed), c.inputUsed ? CString(c.input) : CString());
    }
}

TEST_F(OptionsChainTest, LinesPairCallsAndPutsAndTheUnderlyings)
{
    T_OptionChain chain;
    ASSERT_EQ(view.BuildOptionChain(L"HSIZ6", chain), 1);
    EXPECT_EQ(chain.m_pMerchFuture, future);
    EXPECT_EQ(chain.m_pMerchSpot, hsi);
    EXPECT_EQ(CString(chain.m_StrProductCode), CString(L"HSI"));
    EXPECT_EQ(chain.m_iMultiplier, 50);
    ASSERT_EQ(chain.m_aLines.GetSize(), 4);
    for (INT_PTR i = 0; i < 3; ++i) {
        ASSERT_TRUE(chain.m_aLines[i].pMerchCall && chain.m_aLines[i].pMerchPut);
        EXPECT_EQ(chain.m_aLines[i].pMerchCall->m_MerchInfo.m_StrContractKind, L"6");
        EXPECT_EQ(chain.m_aLines[i].pMerchPut->m_MerchInfo.m_StrContractKind, L"7");
        EXPECT_EQ(chain.m_aLines[i].pMerchCall->m_MerchInfo.m_fStrikePrice, chain.m_aLines[i].fStrike);
        // A monthly code never takes the weekly contracts of its month.
        EXPECT_EQ(chain.m_aLines[i].pMerchCall->GetCode().Find(L"W"), -1);
    }
    EXPECT_TRUE(chain.m_aLines[3].pMerchCall);
    EXPECT_FALSE(chain.m_aLines[3].pMerchPut);

    T_OptionChain weekly;
    ASSERT_EQ(view.BuildOptionChain(L"HSIZ6W51", weekly), 1);
    ASSERT_EQ(weekly.m_aLines.GetSize(), 1);
    EXPECT_EQ(CString(weekly.m_aLines[0].pMerchCall->GetCode()), CString(L"HSI25000LZ6W51"));
    EXPECT_EQ(CString(weekly.m_aLines[0].pMerchPut->GetCode()), CString(L"HSI25000XZ6W51"));
}

// Two calls on one strike (within 1e-5) of the same month: the line keeps the one expiring
// first from the first of the current month on, or the latest when both expired before it.
TEST_F(OptionsChainTest, TwoCallsOnOneStrikeKeepTheOneThatFitsTheMonth)
{
    CMerch* early = Option(L"HHI9000LZ6A", L"HHI", true, 20261215, 9000.0f, L"HHI");
    CMerch* late = Option(L"HHI9000LZ6B", L"HHI", true, 20261230, 9000.000001f, L"HHI");
    Add(indexMarket, L"HHI", L"国企指数", L"HHI");
    struct Case {
        CGmtTime now;
        CMerch* kept;
    } cases[] = {
        {BeijingTime(2026, 12, 17), early},  // both from the first of December on: the earlier
        {BeijingTime(2027, 1, 5), late},     // both before the first of January: the later
    };
    for (const Case& c : cases) {
        center.now = c.now;
        T_OptionChain chain;
        ASSERT_EQ(view.BuildOptionChain(L"HHIZ6", chain), 1);
        ASSERT_EQ(chain.m_aLines.GetSize(), 1);
        EXPECT_EQ(chain.m_aLines[0].pMerchCall, c.kept);
        EXPECT_FALSE(chain.m_aLines[0].pMerchPut);
    }
}

TEST_F(OptionsChainTest, ExpiryDateOfTheShownChain)
{
    EXPECT_EQ(view.GetChainExpiryDate(), 0);
    ASSERT_EQ(view.BuildOptionChain(L"HSIZ6", view.GetOptionChain()), 1);
    EXPECT_EQ(view.GetChainExpiryDate(), 20261230);
    // A first line with a put only answers the put's date.
    view.GetOptionChain().m_aLines[0].pMerchCall = nullptr;
    EXPECT_EQ(view.GetChainExpiryDate(), 20261230);
    view.GetOptionChain().m_aLines[0].pMerchPut = nullptr;
    EXPECT_EQ(view.GetChainExpiryDate(), 0);
}

TEST_F(OptionsChainTest, ChainRequestsAskForWhatIsMissingOrEverything)
{
    ASSERT_EQ(view.BuildOptionChain(L"HSIZ6", view.GetOptionChain()), 1);
    const auto& lines = view.GetOptionChain().m_aLines;
    OptionsWorld::Price(lines[0].pMerchCall).m_fPriceNew = 1;
    OptionsWorld::Price(hsi).m_fPriceNew = 25100;

    view.RequestChainRealtimePrices(true);
    ASSERT_EQ(center.priceRequests.size(), 1u);
    // Calls then puts line by line, then the future, then the spot.
    std::vector<CMerchKey> all;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        all.push_back(lines[i].pMerchCall->GetKey());
        if (lines[i].pMerchPut)
            all.push_back(lines[i].pMerchPut->GetKey());
    }
    all.push_back(future->GetKey());
    all.push_back(hsi->GetKey());
    EXPECT_EQ(center.priceRequests[0], all);

    view.RequestChainRealtimePrices(false);
    ASSERT_EQ(center.priceRequests.size(), 2u);
    EXPECT_EQ(center.priceRequests[1].size(), all.size() - 2);  // the two with prices left out
    EXPECT_EQ(center.priceRequests[1].front(), lines[0].pMerchPut->GetKey());

    // Nothing missing: no request at all.
    for (const CMerchKey& key : all)
        OptionsWorld::Price(center.manager.FindMerch(key.m_StrMerchCode, key.m_iMarketId));
    view.RequestChainRealtimePrices(false);
    EXPECT_EQ(center.priceRequests.size(), 2u);
}

TEST_F(OptionsChainTest, VolumeTotalsCountContractsWithPrices)
{
    ASSERT_EQ(view.BuildOptionChain(L"HSIZ6", view.GetOptionChain()), 1);
    const auto& lines = view.GetOptionChain().m_aLines;
    OptionsWorld::Price(lines[0].pMerchCall).m_fVolumeTotal = 1200;
    OptionsWorld::Price(lines[3].pMerchCall).m_fVolumeTotal = 300;
    OptionsWorld::Price(lines[1].pMerchPut).m_fVolumeTotal = 800;
    EXPECT_FLOAT_EQ(view.SumCallVolume(), 1500);
    EXPECT_FLOAT_EQ(view.SumPutVolume(), 800);
}

TEST_F(OptionsChainTest, PainDataCoversAtMostFortyOneLinesAroundTheMoney)
{
    // 60 strikes of 100 points from 22000, open interest on a few of them.
    for (int i = 0; i < 60; ++i) {
        const float k = 22000.0f + 100.0f * float(i);
        const CString s = CString(std::to_wstring(int(k)).c_str());
        Option(L"MHI" + s + L"LZ6", L"MHI", true, 20261230, k, L"MHIX");
        Option(L"MHI" + s + L"XZ6", L"MHI", false, 20261230, k, L"MHIX");
    }
    CMerch* spot = Add(indexMarket, L"MHIX", L"小恒指", L"MHI");
    T_OptionChain& chain = view.GetOptionChain();
    struct Case {
        int lines;
        float spot;
        int first;  // index of the first strike in the data
        int count;
    } cases[] = {{60, 25000.0f, 10, 41}, {60, 22000.0f, 0, 21}, {41, 25000.0f, 0, 41}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        ASSERT_EQ(view.BuildOptionChain(L"MHIZ6", chain), 1);
        chain.m_aLines.SetSize(c.lines);
        OptionsWorld::Price(spot).m_fPriceNew = c.spot;
        OptionsWorld::Price(chain.m_aLines[0].pMerchPut).m_fGrossOI = 10;   // strike 22000
        OptionsWorld::Price(chain.m_aLines[10].pMerchCall).m_fGrossOI = 20; // strike 23000
        const CStringA json = view.GetPainMapJson();
        ASSERT_FALSE(json.IsEmpty());
        const std::string text(json.GetString());
        // Count the data entries and find the first strike.
        size_t n = 0;
        for (size_t p = text.find("\"strike\""); p != std::string::npos; p = text.find("\"strike\"", p + 1))
            ++n;
        EXPECT_EQ(int(n), c.count);
        const size_t p = text.find("\"strike\":");
        ASSERT_NE(p, std::string::npos);
        EXPECT_EQ(std::stoi(text.substr(p + 9)), 22000 + 100 * c.first);
        EXPECT_NE(text.find("\"month\":\"202612\""), std::string::npos);
        EXPECT_NE(text.find("\"savedec\":0"), std::string::npos);
        // The title leaves as escapes: the text reads the same in any code page.
        for (unsigned char ch : text)
            EXPECT_LT(ch, 0x80);
    }
}

TEST_F(OptionsChainTest, PainValuesSumOpenInterestBeyondEachStrike)
{
    ASSERT_EQ(view.BuildOptionChain(L"HSIZ6", view.GetOptionChain()), 1);
    const auto& lines = view.GetOptionChain().m_aLines;  // 25000 25200 25400 25600
    OptionsWorld::Price(lines[0].pMerchCall).m_fGrossOI = 10;  // call at 25000
    OptionsWorld::Price(lines[2].pMerchPut).m_fGrossOI = 5;    // put at 25400
    const std::string text(view.GetPainMapJson().GetString());
    // At 25200: calls 200 x 10, puts 200 x 5.
    EXPECT_NE(text.find("{\"callval\":2000.0,\"putval\":1000.0,\"strike\":25200.0,\"totalval\":3000.0}"),
              std::string::npos)
        << text;
    // At 25600: calls 600 x 10, no put above.
    EXPECT_NE(text.find("{\"callval\":6000.0,\"putval\":0.0,\"strike\":25600.0,\"totalval\":6000.0}"),
              std::string::npos)
        << text;
    EXPECT_TRUE(CIoViewOptionsReport().GetPainMapJson().IsEmpty());
}

}  // namespace
