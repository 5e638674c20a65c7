// The maximum-pain window's page command, answered directly (no browser), over an options
// view whose chain is made of fixture contracts with open interest.
#include "app/session_support.h"
#include "app/PlexarApp.h"
#include "cefclient/JsBridgeRegistry.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/Json.h"
#include "dialog/options/DlgPainMap.h"
#include "ioview/options/IoViewOptionsReport.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PainMapDialog : ::testing::Test {
    CPlexarApp app;
    std::filesystem::path home;
    CAbsCenterManager* center = nullptr;
    std::unique_ptr<CIoViewOptionsReport> view;
    CMarket* market = nullptr;
    CMerch* future = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(apptest::OpenHomeSession(app, "painmap", L"painuser", home, center));
        market = center->GetMerchManager()->FindMarket(2007);
        ASSERT_NE(market, nullptr);
        view = std::make_unique<CIoViewOptionsReport>();
        view->SetCenterManager(center);
        future = Add(L"PAINFUT", 0, 0);
    }
    void TearDown() override
    {
        view.reset();
        apptest::EndHomeSession(center, home);
    }
    CMerch* Add(const CString& code, float strike, float oi)
    {
        CMerchInfo info;
        info.m_iMarketId = 2007;
        info.m_StrMerchCode = code;
        info.m_iExpiryDate = 20991230;
        info.m_fStrikePrice = strike;
        info.m_iSaveDec = 1;
        CMerch* p = center->GetMerchManager()->AddMerch(*market, info);
        if (!p)
            p = center->GetMerchManager()->FindMerch(code, 2007);
        CRealtimePrice* r = p->GetOrCreateRealtimePrice();
        r->m_iMarketId = 2007;
        r->m_StrMerchCode = code;
        r->m_fGrossOI = oi;
        return p;
    }
    // n lines at strikes 100, 110, ...; call open interest i + 1 and put open interest 2 (i + 1)
    // on line i; the future at the price of line `atm`.
    void MakeChain(int n, int atm)
    {
        T_OptionChain& chain = view->GetOptionChain();
        chain.Clear();
        chain.m_StrTitle = L"PAIN";
        chain.m_StrMonth = L"209912";
        chain.m_pMerchFuture = future;
        for (int i = 0; i < n; ++i) {
            T_OptionLine line;
            line.fStrike = 100.f + 10.f * i;
            CString c, p;
            c.Format(L"PAINC%d", i);
            p.Format(L"PAINP%d", i);
            line.pMerchCall = Add(c, line.fStrike, float(i + 1));
            line.pMerchPut = Add(p, line.fStrike, float(2 * (i + 1)));
            chain.m_aLines.Add(line);
        }
        CRealtimePrice* r = future->GetOrCreateRealtimePrice();
        r->m_iMarketId = 2007;
        r->m_StrMerchCode = future->GetCode();
        r->m_fPriceNew = 100.f + 10.f * atm + 1.f;
    }
    Json::Value Ask(CDlgPainMap& dlg, bool& answered)
    {
        std::string reply = "stale";
        answered = dlg.OnJsGetPainMapData(3, "msg", "GetPainMapData", "{}", reply);
        Json::Value v;
        Json::Reader().parse(reply, v);
        return v;
    }
};

TEST_F(PainMapDialog, WithoutAViewTheCallIsNotHandled)
{
    CDlgPainMap dlg;
    std::string reply = "stale";
    EXPECT_FALSE(dlg.OnJsGetPainMapData(1, "msg", "GetPainMapData", "{}", reply));
    EXPECT_TRUE(reply.empty());
    EXPECT_FALSE(dlg.OnJsDefault(1, "msg", "Other", "{}", reply));
}

TEST_F(PainMapDialog, PayOutsOfEveryStrikeAgainstAllOpenInterest)
{
    MakeChain(3, 1);
    CDlgPainMap dlg;
    dlg.SetOptionsView(view.get());
    bool answered = false;
    const Json::Value v = Ask(dlg, answered);
    ASSERT_TRUE(answered);
    EXPECT_EQ(v["code"].asString(), "PAIN");
    EXPECT_EQ(v["month"].asString(), "209912");
    EXPECT_EQ(v["savedec"].asInt(), 1);
    ASSERT_EQ(v["data"].size(), 3u);
    // Strikes 100, 110, 120; call OI 1, 2, 3; put OI 2, 4, 6.
    const struct {
        double strike, call, put;
    } expected[] = {{100, 0, 10 * 4 + 20 * 6}, {110, 10 * 1, 10 * 6}, {120, 20 * 1 + 10 * 2, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(v["data"][i]["strike"].asDouble(), expected[i].strike);
        EXPECT_DOUBLE_EQ(v["data"][i]["callval"].asDouble(), expected[i].call);
        EXPECT_DOUBLE_EQ(v["data"][i]["putval"].asDouble(), expected[i].put);
        EXPECT_DOUBLE_EQ(v["data"][i]["totalval"].asDouble(), expected[i].call + expected[i].put);
    }
    // Asked again after the open interest moved: the current figures.
    future->m_pRealtimePrice->m_fPriceNew = 111;
    view->GetOptionChain().m_aLines[0].pMerchCall->m_pRealtimePrice->m_fGrossOI = 5;
    const Json::Value again = Ask(dlg, answered);
    ASSERT_TRUE(answered);
    EXPECT_DOUBLE_EQ(again["data"][1]["callval"].asDouble(), 10 * 5);
}

TEST_F(PainMapDialog, LongChainsShowFortyOneLinesAroundTheMoney)
{
    struct Case {
        int lines, atm;
        double first, last;  // strikes of the first and last line shown
        unsigned count;
    };
    const Case cases[] = {
        {41, 35, 100, 500, 41},   // 41 lines or fewer: every line
        {60, 30, 200, 600, 41},   // lines 10..50
        {60, 55, 450, 690, 25},   // lines 35..59: cut at the end
        {60, 3, 100, 330, 24},    // lines 0..23: cut at the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, money at " + std::to_string(c.atm));
        MakeChain(c.lines, c.atm);
        CDlgPainMap dlg;
        dlg.SetOptionsView(view.get());
        bool answered = false;
        const Json::Value v = Ask(dlg, answered);
        ASSERT_TRUE(answered);
        ASSERT_EQ(v["data"].size(), c.count);
        EXPECT_DOUBLE_EQ(v["data"][0]["strike"].asDouble(), c.first);
        EXPECT_DOUBLE_EQ(v["data"][c.count - 1]["strike"].asDouble(), c.last);
    }
}

TEST_F(PainMapDialog, TheWindowHasItsTableWhileItIsOpen)
{
    MakeChain(3, 1);
    CDlgPainMap dlg;
    dlg.SetOptionsView(view.get());
    CJsBridgeRegistry* registry = CJsBridgeRegistry::Instance();
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (h != dlg.GetSafeHwnd())
            return false;
        const CJsWindowEntry* entry = registry->FindEntry(static_cast<CWnd*>(&dlg));
        EXPECT_NE(entry, nullptr);
        if (entry) {
            EXPECT_EQ(entry->GetRows().size(), 1u);
            EXPECT_EQ(entry->GetRows().empty() ? std::string() : entry->GetRows()[0].strContent, "GetPainMapData");
        }
        EXPECT_NE(dlg.GetWndCef(), nullptr);
        ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return false;
    });
    dlg.DoModal();
    platform::ui::SetModalHook(old);
    EXPECT_EQ(registry->FindEntry(static_cast<CWnd*>(&dlg)), nullptr);
}

} // namespace
