// The page calls of the web windows: "updateUserConfig" carries the program's style as it
// is now (skin and language changes included), "updateStockCode" the merchandise's market
// id and UTF-8 code; each reaches only its own browser's page and never every page.
#include "app/AppServices.h"
#include "cefclient/JsBridgeRegistry.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/news/WebPageCalls.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A page that keeps what the program calls in it.
struct CallRecordingPage : CJsBridgePage {
    struct Call {
        std::string name;
        Json::Value params;
    };
    std::vector<Call> calls;
    // Called by the registry in place of a real page. The ASSERT leaves just this function, so a
    // text that does not parse records no call and the test fails on it.
    void CallJsFunction(const CString& StrFunction, const Json::Value& Value) override
    {
        // Through the envelope the page really gets, read back as a page would.
        Json::Value Envelope;
        // Building the text and parsing it again puts the escaping under test too: a quote, a
        // backslash or a "<" in a code must come back as it went in.
        const std::string text = CJsBridgeRegistry::BuildNativeCall(UnicodeToUtf8(StrFunction.GetString()), Value);
        ASSERT_TRUE(Json::Reader().parse(text, Envelope, false)) << text;
        calls.push_back({Envelope["payload"]["name"].asString(), Envelope["payload"]["params"]});
    }
};

struct WebPageCalls : ::testing::Test {
    void SetUp() override
    {
        reg->Reset();
        // The ids handed out here are what the Send functions take to choose a page.
        idA = reg->RegisterPage(nullptr, &pageA);
        idB = reg->RegisterPage(nullptr, &pageB);
    }
    // The registry is a singleton that outlives the fixture, while the pages are fixture members,
    // so it is reset before they are destroyed.
    void TearDown() override { reg->Reset(); }
    CJsBridgeRegistry* reg = CJsBridgeRegistry::Instance();
    CallRecordingPage pageA, pageB;
    int idA = 0, idB = 0;
};

Json::Value ParseWebStyle()
{
    Json::Value v;
    Json::Reader().parse(BuildWebStyleJson(), v, false);
    return v;
}

}  // namespace

TEST_F(WebPageCalls, StockCodeGoesToItsOwnPageAsMarketIdAndUtf8Code)
{
    struct Case {
        int market;
        const wchar_t* code;
        const char* utf8;
    };
    // Market 0, market -1 and an empty code are sent as they are, not refused. Codes travel as
    // text, so "000001" keeps its zeros. In the last case 股 becomes the three bytes E8 82 A1.
    const Case cases[] = {
        {1, L"600000", "600000"},
        {0, L"000001", "000001"},
        {2000, L"00700", "00700"},
        {-1, L"", ""},
        {1, L"A股\"'\\<", "A\xE8\x82\xA1\"'\\<"},
    };
    for (const Case& c : cases) {
        pageA.calls.clear();
        pageB.calls.clear();
        // The result is the number of pages reached: 1 here, 0 for an id without a page.
        EXPECT_EQ(SendUpdateStockCode(idB, c.market, c.code), 1) << c.utf8;
        EXPECT_TRUE(pageA.calls.empty());
        ASSERT_EQ(pageB.calls.size(), 1u) << c.utf8;
        EXPECT_EQ(pageB.calls[0].name, "updateStockCode");
        const Json::Value& p = pageB.calls[0].params;
        ASSERT_TRUE(p.isObject());
        // Compares the complete list of names, so an additional member fails as well as a missing
        // one.
        EXPECT_EQ(p.getMemberNames(), (std::vector<std::string>{"marketId", "merchCode"}));
        ASSERT_TRUE(p["marketId"].isInt()) << c.utf8;
        EXPECT_EQ(p["marketId"].asInt(), c.market);
        EXPECT_EQ(p["merchCode"].asString(), c.utf8);
    }
}

TEST_F(WebPageCalls, MerchandiseOverloadSendsItsKeyAndNothingWithoutOne)
{
    CBreed Breed(0, L"sh");
    CMarketInfo Mi;
    Mi.m_iMarketId = 1;
    CMarket Market(Breed, Mi);
    CMerchInfo Info;
    Info.m_iMarketId = 1;
    Info.m_StrMerchCode = L"600036";
    CMerch Merch(Market, Info);

    EXPECT_EQ(SendUpdateStockCode(idA, &Merch), 1);
    ASSERT_EQ(pageA.calls.size(), 1u);
    EXPECT_EQ(pageA.calls[0].params, BuildStockCodeParams(1, L"600036"));
    // Without a merchandise nothing is sent: the result is 0 and the page still has the one call
    // from before.
    EXPECT_EQ(SendUpdateStockCode(idA, nullptr), 0);
    EXPECT_EQ(pageA.calls.size(), 1u);
}

TEST_F(WebPageCalls, BrowserWithoutPageGetsNothingAndOthersAreNotReached)
{
    // -1 is the browser of a window whose page is not made yet; an id no page has is gone.
    for (int id : {-1, 0, idB + 100}) {
        // idB is the last id handed out in SetUp, so idB + 100 belongs to no registered page.
        EXPECT_EQ(SendUpdateStockCode(id, 1, L"600000"), 0) << id;
        EXPECT_EQ(SendUpdateUserConfig(id), 0) << id;
    }
    EXPECT_TRUE(pageA.calls.empty());
    EXPECT_TRUE(pageB.calls.empty());
}

TEST_F(WebPageCalls, UserConfigIsTheStyleOfTheMomentAfterSkinAndLanguageChanges)
{
    // Skin and language belong to singletons shared by the whole test program, so the values found
    // here are put back at the end.
    const int oldSkin = CSkinManager::GetSkinType();
    const E_LanguageType oldLanguage = CLanguage::GetInistance().GetLanguageType();
    struct Case {
        int skin;
        E_LanguageType language;
        const char* skinName;
        const char* languageName;
    };
    // From row to row one setting changes and the other stays, so a style kept from the row before
    // shows up as a wrong skin or a wrong language name.
    const Case cases[] = {
        {0, ELTSimplifiedChinese, "black", "zh-Hans"},
        {1, ELTSimplifiedChinese, "white", "zh-Hans"},
        {1, ELTTraditionalChinese, "white", "zh-Hant"},
        {0, ELTTraditionalChinese, "black", "zh-Hant"},
    };
    for (const Case& c : cases) {
        CSkinManager::Ins()->ChangeSkinType(c.skin, CString(), false);
        CLanguage::GetInistance().SetLanguageType(c.language);
        // Cleared in each round, so the size of 1 below counts the call of this round alone.
        pageA.calls.clear();
        EXPECT_EQ(SendUpdateUserConfig(idA), 1);
        ASSERT_EQ(pageA.calls.size(), 1u);
        EXPECT_EQ(pageA.calls[0].name, "updateUserConfig");
        const Json::Value& p = pageA.calls[0].params;
        EXPECT_EQ(p, ParseWebStyle());
        EXPECT_EQ(p["skin"].asString(), c.skinName);
        EXPECT_EQ(p["language"].asString(), c.languageName);
        EXPECT_TRUE(p["font"]["list"].isArray());
        Json::Value built;
        // The parameters built directly must equal those that went through the envelope.
        EXPECT_TRUE(BuildUserConfigParams(built));
        EXPECT_EQ(built, p);
    }
    EXPECT_TRUE(pageB.calls.empty());
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
    CLanguage::GetInistance().SetLanguageType(oldLanguage);
}
