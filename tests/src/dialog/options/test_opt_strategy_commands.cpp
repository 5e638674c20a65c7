// The option strategy window's page commands, answered directly (no browser), its price
// pushes and its strategy file, over a small option chain of fixture contracts in the
// option market of an offline session.
#include "app/session_support.h"
#include "app/PlexarApp.h"
#include "cefclient/JsBridgeRegistry.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/FileUtil.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "damagedfile.h"
#include "dialog/options/DlgOptStrategy.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Dates are yyyymmdd integers here and the same digits as text in the page's params. They lie far
// ahead because loading the strategy file drops months that have passed.
constexpr int kMonthA = 20991230;  // the shown month
constexpr int kMonthB = 20990128;  // another month of the product, earlier in the list

// The result of parse is dropped, so a reply that is not JSON shows up in the values the test
// compares, not here.
Json::Value ParseReply(const std::string& s)
{
    Json::Value v;
    Json::Reader().parse(s, v);
    return v;
}

// The window over a fixture product: its chains by month code, its flat strike at the line
// nearest a fixed base price, and a theoretical price that says what it was asked.
class FixtureStrategyDlg : public CDlgOptStrategy {
public:
    // Cleared by a test to make the product lookup fail, as for an underlying the view does not
    // know.
    bool bHasProduct = true;
    T_OptionProduct Product;
    // Keyed by product code plus month suffix, such as TSTZ9, which is the code the window asks a
    // chain by.
    std::map<CString, T_OptionChain> mapChains;
    int iViewMonth = kMonthA;
    // Moving this moves the flat strike: 100 picks the line at 100, 104 the line at 105.
    float fBase = 100;
    struct Asked {
        float fBase, fStrike;
        int iExpiry;
        bool bCall, bStock;
    };
    // One entry for each theoretical price asked for, so a test can check the arguments and also
    // that nothing was asked.
    std::vector<Asked> aAsked;
    // The page functions the window would have run, by name and params, in the order of the calls.
    std::vector<std::pair<std::string, Json::Value>> aPushes;

    using CDlgOptStrategy::m_Chain;
    using CDlgOptStrategy::m_aCustom;

    // Calls a page command through its member pointer with fixed page id and names, so a test
    // gives just the params.
    bool Call(bool (CDlgOptStrategy::*pfn)(int, const std::string&, const std::string&, const std::string&, std::string&),
              const std::string& strParams, std::string& strReply)
    {
        // A leftover text in the reply lets a test that expects an empty reply prove that the
        // command cleared it.
        strReply = "stale";
        return (this->*pfn)(1, "msg", "", strParams, strReply);
    }

protected:
    bool FindProduct(const CString& StrCode, T_OptionProduct& Out) override
    {
        // Fails without touching Out, both for another code and when the product is switched off.
        if (!bHasProduct || StrCode != Product.m_StrCode)
            return false;
        Out = Product;
        return true;
    }
    // Clears first, so a code without a chain leaves the window with no lines. The contracts are
    // shared with the map's chain by pointer, which lets a test price a contract through either.
    bool LoadChain(const CString& StrCode, T_OptionChain& Chain) override
    {
        Chain.Clear();
        auto it = mapChains.find(StrCode);
        if (it == mapChains.end())
            return false;
        Chain.m_StrInput = StrCode;
        Chain.m_StrProductCode = it->second.m_StrProductCode;
        Chain.m_pMerchSpot = it->second.m_pMerchSpot;
        Chain.m_pMerchFuture = it->second.m_pMerchFuture;
        Chain.m_aLines.Copy(it->second.m_aLines);
        return true;
    }
    int GetViewMonth() override { return iViewMonth; }
    // Looks at the distance to fBase line by line. The comparison is strict, so of two lines
    // equally near the earlier wins. With fBase 104 the distances are 9, 4 and 1, which gives
    // strike 105 at index 2. A line without a put can be chosen too. An empty chain gives 0, 0 and
    // false.
    bool FindFlatStrike(const T_OptionChain& Chain, float& fStrike, int& iIndex) override
    {
        fStrike = 0;
        iIndex = 0;
        float best = 1e9f;
        for (int i = 0; i < Chain.m_aLines.GetSize(); ++i)
            if (std::fabs(Chain.m_aLines[i].fStrike - fBase) < best) {
                best = std::fabs(Chain.m_aLines[i].fStrike - fBase);
                fStrike = Chain.m_aLines[i].fStrike;
                iIndex = i;
            }
        return Chain.m_aLines.GetSize() > 0;
    }
    // The result can be worked out by hand and tells a call from a put: base 110.5 and strike 105
    // give 5.5 + 0.5 = 6 for a call, while a put adds 0.25 instead.
    float CalcTheoryPrice(float b, float k, int e, bool c, bool s) override
    {
        aAsked.push_back({b, k, e, c, s});
        return b - k + (c ? 0.5f : 0.25f);
    }
    // Keeps the push for the test, since there is no page to run it in.
    void ExecutePageFunction(const char* pszName, const Json::Value& Params) override
    {
        aPushes.emplace_back(pszName, Params);
    }
};

struct OptStrategyCommands : ::testing::Test {
    CPlexarApp app;
    std::filesystem::path home;
    CAbsCenterManager* center = nullptr;
    std::unique_ptr<CIoViewOptionsReport> view;
    CMarket* market = nullptr;
    CMerch* spot = nullptr;
    CMerch* future = nullptr;
    std::unique_ptr<FixtureStrategyDlg> dlg;

    // The order matters: contracts need the market, the view needs the center, and the dialog
    // needs the view and both underlyings.
    void SetUp() override
    {
        ASSERT_TRUE(apptest::OpenHomeSession(app, "optstra", L"optuser", home, center));
        market = center->GetMerchManager()->FindMarket(CDlgOptStrategy::kOptionMarketId);
        ASSERT_NE(market, nullptr);
        // The underlyings differ in decimals on purpose, 2 for the spot and 0 for the future, so a
        // price formatted with the wrong contract's decimals is noticed.
        spot = AddMerch(L"TSTIDX", 0, 0, 2);
        future = AddMerch(L"TSTFUTZ9", 0, 0, 0);
        view = std::make_unique<CIoViewOptionsReport>();
        view->SetCenterManager(center);
        dlg = MakeDialog();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, as the dialog uses the view and the view uses
        // the center.
        dlg.reset();
        view.reset();
        apptest::EndHomeSession(center, home);
    }

    // Tests that call MakeDialog again add the same codes to the same session; the lookup then
    // returns the contract if AddMerch gives null.
    CMerch* AddMerch(const CString& code, int expiry, float strike, int dec)
    {
        CMerchInfo info;
        info.m_iMarketId = CDlgOptStrategy::kOptionMarketId;
        info.m_StrMerchCode = code;
        info.m_StrMerchCnName = code;
        info.m_iExpiryDate = expiry;
        info.m_fStrikePrice = strike;
        info.m_iSaveDec = dec;
        CMerch* p = center->GetMerchManager()->AddMerch(*market, info);
        return p ? p : center->GetMerchManager()->FindMerch(code, CDlgOptStrategy::kOptionMarketId);
    }
    // Writes the price into the contract itself and sends no push to the window. To test a push,
    // OnRealtimePrice has to be called.
    static void SetPrice(CMerch* p, float last, float prev = 0)
    {
        CRealtimePrice* r = p->GetOrCreateRealtimePrice();
        r->m_iMarketId = p->GetMarketId();
        r->m_StrMerchCode = p->GetCode();
        r->m_fPriceNew = last;
        r->m_fPricePrevClose = prev;
    }
    // Either side may be null, which makes a line the strike list leaves out.
    static T_OptionLine Line(float strike, CMerch* call, CMerch* put)
    {
        T_OptionLine l;
        l.fStrike = strike;
        l.pMerchCall = call;
        l.pMerchPut = put;
        return l;
    }

    // Month A: 95 (call and put, 2 decimals), 100 (a call only), 105 (call and put, the call
    // with 3 decimals). Month B: one complete line at 90.
    std::unique_ptr<FixtureStrategyDlg> MakeDialog()
    {
        auto d = std::make_unique<FixtureStrategyDlg>();
        d->Product.m_StrCode = L"TST";
        d->Product.m_iMultiplier = 50;
        // The earlier month comes first, and the month list falls back on this first entry when
        // the viewed month is not one of the product's.
        d->Product.m_aMonths = {{kMonthB, L"F9"}, {kMonthA, L"Z9"}};
        T_OptionChain a;
        a.m_StrProductCode = L"TST";
        a.m_pMerchSpot = spot;
        a.m_pMerchFuture = future;
        a.m_aLines.Add(Line(95, AddMerch(L"TSTC95Z9", kMonthA, 95, 2), AddMerch(L"TSTP95Z9", kMonthA, 95, 2)));
        a.m_aLines.Add(Line(100, AddMerch(L"TSTC100Z9", kMonthA, 100, 2), nullptr));
        a.m_aLines.Add(Line(105, AddMerch(L"TSTC105Z9", kMonthA, 105, 3), AddMerch(L"TSTP105Z9", kMonthA, 105, 2)));
        d->mapChains[L"TSTZ9"] = a;
        T_OptionChain b;
        b.m_StrProductCode = L"TST";
        b.m_pMerchSpot = spot;
        // This month has a spot but is given no future.
        b.m_aLines.Add(Line(90, AddMerch(L"TSTC90F9", kMonthB, 90, 2), AddMerch(L"TSTP90F9", kMonthB, 90, 2)));
        d->mapChains[L"TSTF9"] = b;
        // Has to come last: tying the window to the view already loads the chain through the
        // overrides above, so the product and the map must be complete.
        d->SetOptionView(view.get(), L"TSTZ9");
        return d;
    }
};

TEST_F(OptStrategyCommands, TyingToTheViewLoadsTheChainAndNamesTheFileByUserAndUnderlying)
{
    // The incomplete line at 100 is part of the chain; it is left out later, when the list is sent
    // to the page.
    EXPECT_EQ(dlg->GetChain().m_aLines.GetSize(), 3);
    const std::string path = std::string(CW2A(dlg->GetStrategyFilePath(), CP_UTF8));
    EXPECT_NE(path.find("optuser"), std::string::npos) << path;
    EXPECT_NE(path.find("TST.json"), std::string::npos) << path;
    // Another underlying of the same user has a file of its own.
    EXPECT_NE(CPathFactory::GetOptStrategyInfoFileName(L"optuser", L"HSI"), dlg->GetStrategyFilePath());
    // Without a view: no file.
    FixtureStrategyDlg none;
    // With no view there is no user to name a file by, so the path stays empty and the commands
    // below fail instead of reaching through a null view.
    none.SetOptionView(nullptr, L"TSTZ9");
    EXPECT_TRUE(none.GetStrategyFilePath().IsEmpty());
    std::string reply;
    EXPECT_FALSE(none.Call(&CDlgOptStrategy::OnJsReqMonthList, "", reply));
    EXPECT_FALSE(none.Call(&CDlgOptStrategy::OnJsReqMerchList, R"({"month":"20991230"})", reply));
}

TEST_F(OptStrategyCommands, MonthListNamesEveryMonthAndTheSelectedOne)
{
    struct Case {
        int viewMonth;
        bool prices;
        const char* sel;
        const char* fPrice;
        const char* sPrice;
    };
    const Case cases[] = {
        {kMonthA, true, "20991230", "101", "100.50"},
        {20000101, true, "20990128", "101", "100.50"},  // not a month of the product: the first
        {kMonthA, false, "20991230", "0", "0"},         // no prices: 0 with 0 decimals
    };
    // The cases share one dialog and one pair of underlyings, so each pass sets the viewed month
    // and the prices anew.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sel);
        dlg->iViewMonth = c.viewMonth;
        // Removes the price object altogether, which is a different state from a price of 0. The
        // pointer is nulled because SetPrice creates a new object only where none is there.
        delete future->m_pRealtimePrice;
        future->m_pRealtimePrice = nullptr;
        delete spot->m_pRealtimePrice;
        spot->m_pRealtimePrice = nullptr;
        if (c.prices) {
            SetPrice(future, 101.f);
            SetPrice(spot, 100.5f);
        }
        std::string reply;
        ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsReqMonthList, "", reply));
        const Json::Value v = ParseReply(reply);
        EXPECT_EQ(v["name"].asString(), "TST");
        EXPECT_EQ(v["code"].asString(), "TST");
        EXPECT_EQ(v["lot_size"].asInt(), 50);
        EXPECT_EQ(v["sel_month"].asString(), c.sel);
        // Each price is text in its own contract's decimals: the future's 101 has none, the spot's
        // 100.5 becomes 100.50.
        EXPECT_EQ(v["f_price"].asString(), c.fPrice);
        EXPECT_EQ(v["s_price"].asString(), c.sPrice);
        ASSERT_EQ(v["data"].size(), 2u);
        EXPECT_EQ(v["data"][0]["month"].asString(), "20990128");
        // The month code is the product code joined with the month's suffix, TST and F9.
        EXPECT_EQ(v["data"][0]["month_code"].asString(), "TSTF9");
        EXPECT_EQ(v["data"][1]["month_code"].asString(), "TSTZ9");
    }
    dlg->bHasProduct = false;
    std::string reply;
    EXPECT_FALSE(dlg->Call(&CDlgOptStrategy::OnJsReqMonthList, "", reply));
    // A refused request also clears the reply, which held the leftover text before the call.
    EXPECT_TRUE(reply.empty());
}

TEST_F(OptStrategyCommands, MerchListSendsCompleteLinesOnlyAndStopsThePushes)
{
    // Prices one contract and leaves its put without any, so the reply shows both forms: 6.50 and
    // 0.00.
    SetPrice(dlg->m_Chain.m_aLines[0].pMerchCall, 6.5f);
    std::string reply;
    // Quotes are turned on first; otherwise finding them off after the strike list would prove
    // nothing.
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsReqQuote, "", reply));
    EXPECT_TRUE(dlg->IsQuotesOn());
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsReqMerchList, R"({"month":"20991230"})", reply));
    EXPECT_FALSE(dlg->IsQuotesOn());
    const Json::Value v = ParseReply(reply);
    EXPECT_EQ(v["month"].asString(), "20991230");
    // The line at 100 has no put; the decimals are those of the last complete line's call.
    ASSERT_EQ(v["data"].size(), 2u);
    EXPECT_EQ(v["data"][0]["strike"].asString(), "95.00");
    EXPECT_EQ(v["data"][0]["call"]["code"].asString(), "TSTC95Z9");
    EXPECT_EQ(v["data"][0]["call"]["new_price"].asString(), "6.50");
    EXPECT_EQ(v["data"][0]["put"]["new_price"].asString(), "0.00");
    // Each strike is written with the decimals of its own line's call: 95 with two, 105 with
    // three.
    EXPECT_EQ(v["data"][1]["strike"].asString(), "105.000");
    EXPECT_EQ(v["save_dec"].asInt(), 3);
    // The flat strike is the line at 100, though that line is not sent. It is written with
    // save_dec, here 3.
    EXPECT_EQ(v["flatstrike"].asString(), "100.000");
    // Every contract of the chain and both underlyings wait for their first price.
    EXPECT_EQ(dlg->GetPriceCache().size(), 7u);
    // The seven entries are two contracts at 95, one call at 100, two contracts at 105, the spot
    // and the future. The call of the incomplete line is cached as well.
    EXPECT_EQ(dlg->GetPriceCache().count(L"TSTFUTZ9"), 1u);

    // Another month switches the chain; a month of no chain, or bad params, fail.
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsReqMerchList, R"({"month":"20990128"})", reply));
    EXPECT_EQ(ParseReply(reply)["data"].size(), 1u);
    EXPECT_EQ(ParseReply(reply)["save_dec"].asInt(), 2);
    // The month has to be non-empty text: the number 5 is refused like a missing one. The last
    // entry is well formed but has no chain.
    for (const char* bad : {"", "{", "[1]", R"({"month":""})", R"({"month":5})", R"({"month":"20000101"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(dlg->Call(&CDlgOptStrategy::OnJsReqMerchList, bad, reply));
    }
}

TEST_F(OptStrategyCommands, ChangedPricesArePushedOnlyWhileQuotesAreOn)
{
    std::string reply;
    // Asking for the strike list fills the price cache with the chain's contracts and turns quotes
    // off, which is the state the first check needs.
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsReqMerchList, R"({"month":"20991230"})", reply));
    CMerch* call = dlg->m_Chain.m_aLines[0].pMerchCall;
    // Builds a price as the feed would hand it over. The market is a parameter of its own, so a
    // price can carry a known code under another market.
    auto price = [](const CMerch* p, int market, float last, float prev = 0) {
        CRealtimePrice r;
        r.m_iMarketId = market;
        r.m_StrMerchCode = p->GetCode();
        r.m_fPriceNew = last;
        r.m_fPricePrevClose = prev;
        return r;
    };
    // Quotes are off after the strike list.
    dlg->OnRealtimePrice(price(call, 2007, 5.f), -1, 0, true);
    // The price is for a cached contract, so it is the quotes being off that holds the push back.
    EXPECT_TRUE(dlg->aPushes.empty());
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsReqQuote, "", reply));
    EXPECT_TRUE(reply.empty());

    struct Case {
        const char* what;
        CRealtimePrice p;
        const char* pushed;  // null: nothing
        Json::Value params;
    };
    // The expected pushes: an underlying says whether it is the future and gives its price, an
    // option gives its code, price and previous close, each as text in the contract's decimals.
    Json::Value spotPush, futurePush, optPush;
    spotPush["future"] = false;
    spotPush["new_price"] = "100.25";
    futurePush["future"] = true;
    futurePush["new_price"] = "101";
    optPush["code"] = "TSTC95Z9";
    optPush["new_price"] = "5.50";
    optPush["prev_close"] = "5.00";
    CRealtimePrice unknown;
    unknown.m_iMarketId = 2007;
    unknown.m_StrMerchCode = L"NOTCACHED";
    unknown.m_fPriceNew = 3;
    // The order counts. The option row leaves 5.5 as the last known price, so 5.500005 in the next
    // row differs by 0.000005 and passes as unchanged. The last two rows show that code and market
    // must both match a cached contract.
    const Case cases[] = {
        {"spot", price(spot, 2007, 100.25f), "SendBasePrice", spotPush},
        {"future", price(future, 2007, 101.f), "SendBasePrice", futurePush},
        {"option", price(call, 2007, 5.5f, 5.f), "SendOptQuote", optPush},
        {"same price", price(call, 2007, 5.500005f, 5.f), nullptr, {}},
        {"code not cached", unknown, nullptr, {}},
        {"cached code of another market", price(call, 2002, 7.f), nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, so the count below belongs to one price alone.
        dlg->aPushes.clear();
        dlg->OnRealtimePrice(c.p, -1, 0, true);
        if (!c.pushed) {
            EXPECT_TRUE(dlg->aPushes.empty());
            continue;
        }
        ASSERT_EQ(dlg->aPushes.size(), 1u);
        EXPECT_EQ(dlg->aPushes[0].first, c.pushed);
        // Compares the whole object, so a field too many fails as much as a wrong value.
        EXPECT_EQ(dlg->aPushes[0].second, c.params);
    }
}

TEST_F(OptStrategyCommands, BuiltInStrategiesStandAtTheFlatStrikeBesideTheMonthsOwn)
{
    std::string reply;
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsRecvAddCusStrategy,
                          R"({"stra_name":"mine","month":"20991230","data":[{"code":"TSTC95Z9","strike":"95.00","call":true,"long":true,"num":2}]})",
                          reply));
    // Stored under another month, so it must not turn up in the list asked for below.
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsRecvAddCusStrategy,
                          R"({"stra_name":"other month","month":"20990128","data":[]})", reply));
    // The distances to 95, 100 and 105 are 9, 4 and 1, so the built-in strategies take their
    // contract from the line at 105.
    dlg->fBase = 104;  // nearest the line at 105
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsReqStrategyList, R"({"month":"20991230"})", reply));
    Json::Value v = ParseReply(reply);
    EXPECT_EQ(v["month"].asString(), "20991230");
    std::vector<std::string> names;
    for (const auto& s : v["data"])
        names.push_back(s["stra_name"].asString() + (s["public"].asBool() ? "*" : ""));
    // The built-in ones, marked with a star, come before the month's own.
    EXPECT_EQ(names, (std::vector<std::string>{"long call*", "long put*", "short call*", "short put*", "mine"}));

    struct Case {
        const char* params;
        const char* code;
        bool call, isLong;
        int num;
    };
    // A built-in strategy is found by name alone, so its month may be any text; an own one needs
    // name and month. The built-in ones answered here are those made by the list request above.
    const Case cases[] = {
        {R"({"month":"anything","stra_name":"short put","public":true})", "TSTP105Z9", false, false, 1},
        {R"({"month":"20991230","stra_name":"long call","public":true})", "TSTC105Z9", true, true, 1},
        {R"({"month":"20991230","stra_name":"mine"})", "TSTC95Z9", true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsReqStrategyInfo, c.params, reply));
        v = ParseReply(reply);
        ASSERT_EQ(v["data"].size(), 1u);
        EXPECT_EQ(v["data"][0]["code"].asString(), c.code);
        // The lot count 2 marks the user's own strategy, which keeps the strike text it was saved
        // with. The built-in ones show 105.00 although that line's call has three decimals.
        EXPECT_EQ(v["data"][0]["strike"].asString(), c.num == 2 ? "95.00" : "105.00");  // the first line's decimals
        EXPECT_EQ(v["data"][0]["call"].asBool(), c.call);
        EXPECT_EQ(v["data"][0]["long"].asBool(), c.isLong);
        EXPECT_EQ(v["data"][0]["num"].asInt(), c.num);
        // The leg's short flag is not sent to the page; long set to false is what says it.
        EXPECT_FALSE(v["data"][0].isMember("short"));
    }
    // The own strategy is asked for under the wrong month, without a month and as a built-in one;
    // the rest are params that give no object.
    for (const char* bad : {R"({"month":"20990128","stra_name":"mine"})", R"({"stra_name":"mine"})",
                            R"({"month":"20991230","stra_name":"mine","public":true})", "{", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(dlg->Call(&CDlgOptStrategy::OnJsReqStrategyInfo, bad, reply));
    }

    // A month whose chain cannot be loaded still lists its own strategies, without built-ins.
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsRecvAddCusStrategy,
                          R"({"stra_name":"far","month":"20301230","data":[]})", reply));
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsReqStrategyList, R"({"month":"20301230"})", reply));
    v = ParseReply(reply);
    ASSERT_EQ(v["data"].size(), 1u);
    EXPECT_EQ(v["data"][0]["stra_name"].asString(), "far");
    // The four built-in strategies of the earlier list are gone too. They belong to the chain last
    // asked for, and this month has none.
    EXPECT_TRUE(dlg->GetPublicStrategies().empty());
    for (const char* bad : {"", "[]", R"({"month":""})"})
        EXPECT_FALSE(dlg->Call(&CDlgOptStrategy::OnJsReqStrategyList, bad, reply)) << bad;
}

TEST_F(OptStrategyCommands, OwnStrategiesAreReplacedByNameAndMonthAndRemovedOnce)
{
    // One command and the state it must leave behind. The steps run in order on one dialog, so
    // each starts from what the previous one left.
    struct Step {
        const char* handler;  // "add" or "del"
        const char* params;
        bool answer;
        int count;              // custom strategies afterwards
        const char* firstLegs;  // the first strategy's leg codes and lots afterwards (null: not checked)
    };
    // Legs are written as code and lots, so A1 is one lot of A. In B3 C0 the second leg came
    // without a num and counts 0 lots. After the first removal the strategy of the other month
    // moves to the front; it has no legs, hence the empty text.
    const Step steps[] = {
        {"add", R"({"stra_name":"s","month":"20991230","data":[{"code":"A","num":1}]})", true, 1, "A1"},
        // The same name and month replaces the first (legs and all).
        {"add", R"({"stra_name":"s","month":"20991230","data":[{"code":"B","num":3},{"code":"C"}]})", true, 1, "B3 C0"},
        {"add", R"({"stra_name":"s","month":"20990128","data":[]})", true, 2, "B3 C0"},
        {"add", R"({"stra_name":"nodata","month":"20991230"})", true, 2, nullptr},  // no "data": not kept
        {"add", R"({"month":"20991230","data":[]})", false, 2, nullptr},
        {"add", R"({"stra_name":"s","month":)", false, 2, nullptr},  // does not parse: refused
        {"add", R"(["s"])", false, 2, nullptr},
        {"add", "", false, 2, nullptr},
        {"del", R"({"stra_name":"s","month":"20991230"})", true, 1, ""},
        {"del", R"({"stra_name":"s","month":"20991230"})", false, 1, nullptr},  // nothing left to remove
        {"del", R"({"stra_name":"s"})", false, 1, nullptr},
        {"del", R"({"stra_name":"s","month":)", false, 1, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.params);
        std::string reply;
        // Both commands have the same signature, so the step's name just picks the member pointer.
        const bool answer = dlg->Call(std::string(s.handler) == "add" ? &CDlgOptStrategy::OnJsRecvAddCusStrategy
                                                                      : &CDlgOptStrategy::OnJsRecvDelCusStrategy,
                                      s.params, reply);
        EXPECT_EQ(answer, s.answer);
        // Neither command answers with text, whether it accepts or refuses; the leftover text has
        // to be cleared in both cases.
        EXPECT_TRUE(reply.empty());
        // Fatal on a mismatch, because the code below reads the first strategy.
        ASSERT_EQ(int(dlg->GetCustomStrategies().size()), s.count);
        if (!s.firstLegs)
            continue;
        std::string legs;
        for (const T_OptStrategyLeg& l : dlg->GetCustomStrategies()[0].legs) {
            legs += (legs.empty() ? "" : " ") + l.code + std::to_string(l.num);
            // The params here carry no short flag, so it must stay false and not be left unset.
            EXPECT_FALSE(l.bShort);
        }
        EXPECT_EQ(legs, s.firstLegs);
    }
    // Removal goes by name and month together: the strategy of the same name in the other month is
    // the one left.
    EXPECT_EQ(dlg->GetCustomStrategies()[0].month, "20990128");
}

TEST_F(OptStrategyCommands, WinLossTablesAreReplacedByIdAndAnsweredInIdOrder)
{
    std::string reply;
    // Table b is sent before table a, so an answer in id order can be told from one in order of
    // arrival.
    const std::string first =
        R"({"data":[{"stra_id":"b","stra_name":"one","info":[{"code":"TSTC95Z9","month_code":"TSTZ9","strike":"95.00","call":true,"long":true,"num":2,"open_price":"6.1","win":"+30"}]},
                    {"stra_id":"a","stra_name":"two","info":[{"code":"GONE","num":1}]}]})";
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsRecvAddWinLossCalc, first, reply));
    // The same id again replaces that table.
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsRecvAddWinLossCalc,
                          R"({"data":[{"stra_id":"b","stra_name":"one again","info":[]}]})", reply));
    ASSERT_EQ(dlg->GetWinLossTables().size(), 2u);
    // A hold whose code matches no contract is kept with a null pointer, so users of pMerch have
    // to check it.
    EXPECT_EQ(dlg->GetWinLossTables().at("a").holds.at(0).pMerch, nullptr);  // not in the option market
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsReqWinLossCalc, "", reply));
    Json::Value v = ParseReply(reply);
    ASSERT_EQ(v["data"].size(), 2u);
    // Table a comes first although it was sent second.
    EXPECT_EQ(v["data"][0]["stra_id"].asString(), "a");
    EXPECT_EQ(v["data"][1]["stra_name"].asString(), "one again");
    EXPECT_EQ(v["data"][0]["info"][0]["code"].asString(), "GONE");

    // Sending the first text again puts the hold back into b, which had been replaced by a table
    // with no holds.
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsRecvAddWinLossCalc, first, reply));
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsReqWinLossCalc, "", reply));
    v = ParseReply(reply);
    // Index 1 is table b. The reference points into v, so v must not be assigned again while it is
    // used.
    const Json::Value& hold = v["data"][1]["info"][0];
    EXPECT_EQ(hold["month_code"].asString(), "TSTZ9");
    EXPECT_EQ(hold["strike"].asString(), "95.00");
    EXPECT_TRUE(hold["call"].asBool());
    EXPECT_EQ(hold["num"].asInt(), 2);
    EXPECT_EQ(hold["open_price"].asString(), "6.1");
    EXPECT_EQ(hold["win"].asString(), "+30");
    // The hold came with a code alone; the window found the contract, and it is the same object
    // the chain uses.
    EXPECT_EQ(dlg->GetWinLossTables().at("b").holds.at(0).pMerch, dlg->m_Chain.m_aLines[0].pMerchCall);

    for (const char* bad : {"", R"({"data":)", "[1,2]"})
        EXPECT_FALSE(dlg->Call(&CDlgOptStrategy::OnJsRecvAddWinLossCalc, bad, reply)) << bad;
    // The id must be non-empty text, so a missing one, an empty one and the number 7 are refused.
    for (const char* bad : {"", "{", R"({"stra_id":""})", R"({"stra_id":7})"})
        EXPECT_FALSE(dlg->Call(&CDlgOptStrategy::OnJsRecvDelWinLossCalc, bad, reply)) << bad;
    EXPECT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsRecvDelWinLossCalc, R"({"stra_id":"a"})", reply));
    // Removing a table that is already gone still answers true, unlike removing an own strategy a
    // second time.
    EXPECT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsRecvDelWinLossCalc, R"({"stra_id":"a"})", reply));
    EXPECT_EQ(dlg->GetWinLossTables().count("a"), 0u);
    EXPECT_EQ(dlg->GetWinLossTables().size(), 1u);
}

TEST_F(OptStrategyCommands, TheoryPriceIsAskedForTheContractOfThatCode)
{
    struct Case {
        const char* params;
        const char* price;
        float base, strike;
        bool call;
    };
    // With the fixture's formula: 110.5 - 105 + 0.5 = 6, 100 - 95 + 0.25 = 5.25, and with a base
    // of 0, 0 - 95 + 0.25 = -94.75. An unknown code gives 0.000 and still counts as answered.
    const Case cases[] = {
        {R"({"code":"TSTC105Z9","base_price":"110.5"})", "6.000", 110.5f, 105, true},
        {R"({"code":"TSTP95Z9","base_price":"100"})", "5.250", 100, 95, false},
        {R"({"code":"TSTP95Z9","base_price":100})", "-94.750", 0, 95, false},  // not a text: "0"
        {R"({"code":"NOWHERE","base_price":"100"})", "0.000", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        dlg->aAsked.clear();
        std::string reply;
        ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsReqTheoryPrice, c.params, reply));
        EXPECT_EQ(ParseReply(reply)["theory_price"].asString(), c.price);
        // No known contract in the table comes to exactly 0.000, so that text marks the row where
        // the model must not be asked.
        if (std::string(c.price) == "0.000") {
            EXPECT_TRUE(dlg->aAsked.empty());
            continue;
        }
        ASSERT_EQ(dlg->aAsked.size(), 1u);
        EXPECT_FLOAT_EQ(dlg->aAsked[0].fBase, c.base);
        EXPECT_FLOAT_EQ(dlg->aAsked[0].fStrike, c.strike);
        // The expiry is not in the params; it has to come from the contract found by its code.
        EXPECT_EQ(dlg->aAsked[0].iExpiry, kMonthA);
        EXPECT_EQ(dlg->aAsked[0].bCall, c.call);
    }
    std::string reply;
    // Both keys must be there and the code must not be empty. A base price that is present but not
    // text is accepted, as the table above shows.
    for (const char* bad : {"", "{", R"({"code":"TSTC105Z9"})", R"({"base_price":"1"})", R"({"code":"","base_price":"1"})"})
        EXPECT_FALSE(dlg->Call(&CDlgOptStrategy::OnJsReqTheoryPrice, bad, reply)) << bad;
}

// The window over the options view itself and the session's option market.
TEST_F(OptStrategyCommands, OverTheOptionMarketTheViewAnswersForTheWindow)
{
    // hsi below refers into this map, so the map has to outlive its uses.
    COptionProductMap products;
    ASSERT_TRUE(center->GetOptionProducts(products));
    ASSERT_TRUE(products.count(L"HSI"));
    const T_OptionProduct& hsi = products[L"HSI"];
    ASSERT_FALSE(hsi.m_aMonths.empty());
    CDlgOptStrategy real;
    // Builds the month code the way the window does, from product code and suffix. This dialog has
    // no overrides, so the lookups go through the options view.
    real.SetOptionView(view.get(), L"HSI" + hsi.m_aMonths.front().m_StrSuffix);
    ASSERT_GT(real.GetChain().m_aLines.GetSize(), 0);
    std::string reply;
    ASSERT_TRUE(real.OnJsReqMonthList(1, "msg", "ReqMonthList", "{}", reply));
    Json::Value v = ParseReply(reply);
    EXPECT_EQ(v["code"].asString(), "HSI");
    EXPECT_EQ(v["lot_size"].asInt(), hsi.m_iMultiplier);
    ASSERT_EQ(v["data"].size(), hsi.m_aMonths.size());
    // The window was tied to the first month, and that is the one reported as selected.
    EXPECT_EQ(v["sel_month"].asString(), std::to_string(hsi.m_aMonths.front().m_iMonth));
    // Another month of the product, by its number.
    const std::string second = v["data"][v["data"].size() > 1 ? 1 : 0]["month"].asString();
    // Takes the second month if there is one and otherwise asks for the first again, so the test
    // does not depend on how many months the market holds.
    ASSERT_TRUE(real.OnJsReqMerchList(1, "msg", "ReqMerchList", R"({"month":")" + second + R"("})", reply));
    v = ParseReply(reply);
    ASSERT_GT(v["data"].size(), 0u);
    // A line can lack one side, so the expiry is read from the call if there is one and from the
    // put if not.
    const int expiry = real.GetChain().m_aLines[0].pMerchCall ? real.GetChain().m_aLines[0].pMerchCall->m_MerchInfo.m_iExpiryDate
                                                             : real.GetChain().m_aLines[0].pMerchPut->m_MerchInfo.m_iExpiryDate;
    EXPECT_EQ(std::to_string(expiry), second);
    // Compares texts, so the flat strike must match a sent line in value and in decimals.
    bool flatIsAStrike = false;
    for (const auto& line : v["data"])
        flatIsAStrike = flatIsAStrike || line["strike"].asString() == v["flatstrike"].asString();
    EXPECT_TRUE(flatIsAStrike) << v["flatstrike"].asString();
    // A contract of the chain gets the view's model price (three decimals; 0 while the spot's
    // day bars, which give its volatility, have not come).
    const std::string code = v["data"][0]["call"]["code"].asString();
    ASSERT_TRUE(real.OnJsReqTheoryPrice(1, "msg", "ReqTheoryPrice", R"({"code":")" + code + R"(","base_price":"30000"})",
                                        reply));
    const std::string theory = ParseReply(reply)["theory_price"].asString();
    // The shortest text with three decimals is 0.000, five characters. The length is checked first
    // because the next line counts back four characters from the end.
    ASSERT_GT(theory.size(), 4u);
    EXPECT_EQ(theory[theory.size() - 4], '.') << theory;
    EXPECT_GE(std::atof(theory.c_str()), 0.0);
    ASSERT_TRUE(real.OnJsReqStrategyList(1, "msg", "ReqStrategyList", R"({"month":")" + second + R"("})", reply));
    // The real flat strike lookup has to succeed for these four to be made.
    EXPECT_EQ(real.GetPublicStrategies().size(), 4u);
}

// ---- the strategy file -----------------------------------------------------------------------

TEST_F(OptStrategyCommands, TheFileKeepsWhatIsStillCurrentAcrossAClose)
{
    std::string reply;
    // Months as texts: far ahead (kept), passed (dropped), no digits (counts 0, dropped).
    for (const char* month : {"20991230", "20200101", "Z9"}) {
        // The month goes into the name as well, so the strategy that survives can be told by its
        // name: s20991230.
        const std::string p = std::string(R"({"stra_name":"s)") + month + R"(","month":")" + month +
                              R"(","data":[{"code":"TSTC95Z9","strike":"95.00","call":true,"long":false,"num":4}]})";
        ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsRecvAddCusStrategy, p, reply));
    }
    // Tables: current (kept), a hold not in the option market (dropped), a hold past its
    // expiry (dropped).
    CMerch* expired = AddMerch(L"TSTC80OLD", 20200131, 80, 2);
    // This contract is in the option market, so its table can be dropped for the expiry date alone
    // and not for a missing contract.
    ASSERT_NE(expired, nullptr);
    ASSERT_TRUE(dlg->Call(&CDlgOptStrategy::OnJsRecvAddWinLossCalc,
                          R"({"data":[{"stra_id":"keep","stra_name":"k","info":[{"code":"TSTP105Z9","open_price":"1","win":"2","num":1}]},
                                      {"stra_id":"lost","stra_name":"l","info":[{"code":"NOWHERE","num":1}]},
                                      {"stra_id":"old","stra_name":"o","info":[{"code":"TSTC80OLD","num":1}]}]})",
                          reply));
    // Saving writes everything held, outdated entries included; the sorting out happens on
    // loading. That is why the file has three of each below and the new window one.
    dlg->SaveStrategyFile();
    const CString path = dlg->GetStrategyFilePath();
    std::string text;
    ASSERT_TRUE(ReadFileToString(path.GetString(), text));
    const Json::Value root = ParseReply(text);
    EXPECT_EQ(root["code"].asString(), "TST");
    EXPECT_EQ(root["stra_model"].size(), 3u);
    EXPECT_EQ(root["winloss_table"].size(), 3u);
    // The strategy added first stays first, with its legs under detail and the lots as a number.
    EXPECT_EQ(root["stra_model"][0]["detail"][0]["num"].asInt(), 4);

    // A second window for the same user and underlying has the same file path, so it reads what
    // the first one wrote.
    auto again = MakeDialog();
    again->LoadStrategyFile();
    ASSERT_EQ(again->GetCustomStrategies().size(), 1u);
    // The passed month and the month without digits are gone, and the far one is left.
    EXPECT_EQ(again->GetCustomStrategies()[0].stra_name, "s20991230");
    const T_OptStrategyLeg& leg = again->GetCustomStrategies()[0].legs.at(0);
    EXPECT_EQ(leg.code, "TSTC95Z9");
    EXPECT_EQ(leg.strike, "95.00");
    EXPECT_TRUE(leg.call);
    // A false long flag has to survive the round trip; a default could hide its loss.
    EXPECT_FALSE(leg.bLong);
    EXPECT_EQ(leg.num, 4);
    // Of the three tables, the one whose hold is a known contract not yet expired remains.
    ASSERT_EQ(again->GetWinLossTables().size(), 1u);
    EXPECT_EQ(again->GetWinLossTables().begin()->first, "keep");
    EXPECT_EQ(again->GetWinLossTables().begin()->second.holds.at(0).win, "2");
}

TEST_F(OptStrategyCommands, ADamagedFileIsSetAsideOnceAndANewOneWritten)
{
    const CString path = dlg->GetStrategyFilePath();
    // The test writes the file itself before any window has saved one, so its folder has to be
    // made first.
    ASSERT_TRUE(_tcheck_if_mkdir(path.GetString()));
    struct Case {
        const char* what;
        std::string text;
    };
    // Three kinds of damage: text cut off in the middle, JSON of the wrong type, and an object
    // without the code. The last has a readable strategy, yet none of it may be taken over.
    const Case cases[] = {{"not JSON", "{\"code\": \"TST\", \"stra_model\": ["},
                          {"not an object", "[1,2]"},
                          {"no code", R"({"stra_model":[{"stra_name":"x","month":"20991230"}]})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the list of notices, so the count below is that of this case alone.
        platform::sys::TakeDamagedFileNotices();
        ASSERT_TRUE(SaveToFile(path.GetString(), c.text.data(), c.text.size(), false));
        auto d = MakeDialog();
        d->LoadStrategyFile();
        EXPECT_TRUE(d->GetCustomStrategies().empty());
        const auto notices = platform::sys::TakeDamagedFileNotices();
        // One load gives one notice, and it names the copy the damaged text was kept in.
        ASSERT_EQ(notices.size(), 1u);
        ASSERT_FALSE(notices[0].copy.empty());
        std::ifstream kept{std::filesystem::path(notices[0].copy)};
        const std::string keptText((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        // The copy must hold the damaged text unchanged, byte for byte.
        EXPECT_EQ(keptText, c.text);
        // The next close writes a sound file in its place.
        d->SaveStrategyFile();
        std::string now;
        ASSERT_TRUE(ReadFileToString(path.GetString(), now));
        // The saved file has its code again, which the third case had lacked.
        EXPECT_EQ(ParseReply(now)["code"].asString(), "TST");
    }
}

TEST_F(OptStrategyCommands, ClosingTheWindowAlwaysWritesTheFile)
{
    const CString path = dlg->GetStrategyFilePath();
    // The file must not be there yet, or its presence at the end would say nothing about the
    // close.
    ASSERT_FALSE(std::filesystem::exists(std::string(CW2A(path, CP_UTF8))));
    // The checks run from the hook because DoModal does not return while the window is open. It
    // ignores other windows and closes this one with a posted cancel.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (h != dlg->GetSafeHwnd())
            return false;
        // The window's table is there while it is open.
        EXPECT_NE(CJsBridgeRegistry::Instance()->FindEntry(static_cast<CWnd*>(dlg.get())), nullptr);
        ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return false;
    });
    dlg->DoModal();
    platform::ui::SetModalHook(old);
    // The entry is keyed by the window's address, so it has to go on closing; left behind, it
    // would send page commands to a destroyed window.
    EXPECT_EQ(CJsBridgeRegistry::Instance()->FindEntry(static_cast<CWnd*>(dlg.get())), nullptr);
    std::string text;
    ASSERT_TRUE(ReadFileToString(path.GetString(), text));
    // With nothing to keep, both lists are still written, as empty arrays. The exact text is
    // compared, so the key order and the compact form count too.
    EXPECT_EQ(text, R"({"code":"TST","stra_model":[],"winloss_table":[]})");
}

// ---- who may change the user's file -----------------------------------------------------------

struct RecordingPage : CJsBridgePage {
    // The address the page claims to show; the test sets it to stand for the shipped page or
    // another one.
    CString url;
    std::vector<std::string> scripts;
    // Collects the scripts run in the page, which is how the answers to commands arrive.
    void RunScript(const std::string& s) override { scripts.push_back(s); }
    CString GetPageUrl() const override { return url; }
};

TEST_F(OptStrategyCommands, OnlyTheShippedPageChangesTheUsersStrategies)
{
    CJsBridgeRegistry* registry = CJsBridgeRegistry::Instance();
    // The registry is one for the process, so entries of earlier tests are cleared before its rows
    // are compared.
    registry->Reset();
    // Registers the window's commands directly, so no window has to be opened for this test.
    RegisterOptStrategyJsCommands(dlg.get());
    const CJsWindowEntry* entry = registry->FindEntry(static_cast<CWnd*>(dlg.get()));
    ASSERT_NE(entry, nullptr);
    std::vector<std::string> rows;
    for (const auto& r : entry->GetRows())
        rows.push_back(r.strCommand + "/" + r.strContent);
    // The complete table in order: a command added, dropped or moved must be changed here as well.
    EXPECT_EQ(rows, (std::vector<std::string>{"msg/ReqMonthList", "msg/ReqMerchList", "msg/ReqStrategyList",
                                              "msg/ReqStrategyInfo", "msg/ReqWinLossCalc", "msg/ReqQuote",
                                              "msg/ReqTheoryPrice", "msg/RecvDelWinLossCalc", "msg/RecvAddWinLossCalc",
                                              "msg/RecvAddCusStrategy", "msg/RecvDelCusStrategy"}));

    // The alias stands for the shipped page and resolves to a local file address, the one pages
    // are compared with.
    const CString own = UrlParser(L"alias://optStrategy").GetUrl();
    ASSERT_EQ(own.Left(7), CString(L"file://"));
    struct Case {
        CString url;
        bool allowed;
    };
    // The shipped page's address may carry a query. Another local file is refused like a remote
    // page, so being a file address is not enough.
    const Case cases[] = {{own + L"?theme=white&lang=cn", true},
                          {L"https://pages.example.test/optStrategy/index.html", false},
                          {L"file:///tmp/elsewhere/index.html", false}};
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(CW2A(c.url, CP_UTF8)));
        RecordingPage page;
        page.url = c.url;
        const int id = registry->RegisterPage(nullptr, &page);
        // The name carries the number accepted so far, so a refused page offers p1 while just p0
        // is stored. If it got through, it would add a strategy, not replace one, and the count
        // would show it.
        const std::string envelope =
            R"({"id":"x1","payload":{"command":"msg","content":"RecvAddCusStrategy","params":{"stra_name":"p)" +
            std::to_string(added) + R"(","month":"20991230","data":[]}}})";
        // Dispatching succeeds for a refused command too; the refusal is in the answer's code,
        // checked below.
        EXPECT_TRUE(registry->DispatchCommand(envelope, id));
        ASSERT_EQ(page.scripts.size(), 1u);
        // The answer is JSON inside a script string, so its quotes are escaped and the search text
        // has the backslashes too. Code -1 must be there exactly when the page is not allowed.
        EXPECT_EQ(page.scripts[0].find("\\\"code\\\":-1") == std::string::npos, c.allowed) << page.scripts[0];
        added += c.allowed;
        // Looks at the strategies themselves, so a command that answered with a refusal but still
        // stored something would be caught.
        EXPECT_EQ(int(dlg->GetCustomStrategies().size()), added);
        // Reading is every page's.
        page.scripts.clear();
        EXPECT_TRUE(registry->DispatchCommand(R"({"id":"x2","payload":{"command":"msg","content":"ReqWinLossCalc","params":{}}})", id));
        ASSERT_EQ(page.scripts.size(), 1u);
        // Every page in the table gets code 0 for this read command, the refused ones included.
        EXPECT_NE(page.scripts[0].find("\\\"code\\\":0"), std::string::npos) << page.scripts[0];
        // The registry holds a pointer to the page, which is a local of this pass, so it is taken
        // out before the pass ends.
        registry->UnregisterPage(&page);
    }
    // Drops the rows that point to the dialog before TearDown destroys it.
    registry->Reset();
}

} // namespace
