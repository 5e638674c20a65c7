// The two shipped option pages in their windows on a real display (Xvfb): the strategy page
// asks for its months, strikes, strategies and quotes and shows them; the pain page asks for
// its figures and draws them. Pictures in both skins.
#include "app/session_support.h"
#include "app/PlexarApp.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/options/DlgOptStrategy.h"
#include "dialog/options/DlgPainMap.h"
#include "picture_checks.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace pt = platform::test;

namespace {

// Pumps window messages until done() holds or the time runs out. The condition is tested before
// the clock, so one that already holds succeeds at once, and one that comes true during the last
// round still counts. The time is looked at between rounds, so a slow round can overrun it.
template <class F>
bool PumpFor(F done, int seconds = 90)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // The predicate never holds, so it is the last argument that ends this call; the outer
        // loop then tests done() again.
        pt::PumpUntil([](void*) { return false; }, nullptr, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Keeps the window working for ms milliseconds, for page work that gives no signal to wait on. The
// elapsed time is itself the condition, and the 10 second limit means a longer ms would be cut
// short. The result is dropped.
void Settle(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    PumpFor([&] { return std::chrono::steady_clock::now() > end; }, 10);
}

// The strategy window over one month of fixture contracts.
class PageStrategyDlg : public CDlgOptStrategy {
public:
    T_OptionProduct Product;
    T_OptionChain Chain;

protected:
    // Out is filled before the code is compared, so the return value is what tells a match.
    bool FindProduct(const CString& StrCode, T_OptionProduct& Out) override
    {
        Out = Product;
        return StrCode == Product.m_StrCode;
    }
    // Answers both to the month's code and to the bare product code. Out is cleared first, so an
    // unknown code leaves an empty chain and not the previous one.
    bool LoadChain(const CString& StrCode, T_OptionChain& Out) override
    {
        Out.Clear();
        if (StrCode != L"PGZ9" && StrCode != L"PG")
            return false;
        Out.m_StrProductCode = Chain.m_StrProductCode;
        Out.m_pMerchSpot = Chain.m_pMerchSpot;
        Out.m_pMerchFuture = Chain.m_pMerchFuture;
        // The lines hold contract pointers, so the copy refers to the same contracts as the
        // fixture chain.
        Out.m_aLines.Copy(Chain.m_aLines);
        return true;
    }
    int GetViewMonth() override { return 20991230; }
    // Takes the middle line: with 11 lines the index is 5, which is the strike 19000 + 5 * 200 =
    // 20000. An empty chain gives strike 0 and false without touching a line.
    bool FindFlatStrike(const T_OptionChain& c, float& fStrike, int& iIndex) override
    {
        iIndex = int(c.m_aLines.GetSize() / 2);
        fStrike = c.m_aLines.GetSize() ? c.m_aLines[iIndex].fStrike : 0.f;
        return c.m_aLines.GetSize() > 0;
    }
    // Intrinsic value plus a flat 80. A base of 20013 and a strike of 19000 give 1013 + 80 = 1093
    // for the call and 0 + 80 for the put.
    float CalcTheoryPrice(float b, float k, int, bool call, bool) override
    {
        return std::max(call ? b - k : k - b, 0.f) + 80.f;
    }
};

class PagePainDlg : public CDlgPainMap {
public:
    int iAsked = 0;

protected:
    // Builds 21 strikes from 19000 to 23000. The calls' value grows from 0 to 1.6e9 while the
    // puts' falls from 1.2e9 to 0, so both colours have tall bars to draw. The total is lowest at
    // i = 9, strike 20800, with 324e6 + 363e6 = 687e6.
    std::string GetPainMapJson() override
    {
        ++iAsked;
        std::string s = R"({"code":"恒生指数","month":"209912","savedec":0,"data":[)";
        for (int i = 0; i < 21; ++i) {
            const double strike = 19000 + 200 * i, call = 4.0e6 * i * i, put = 3.0e6 * (20 - i) * (20 - i);
            // The comma goes before each entry except the first, which keeps the array valid JSON.
            s += (i ? "," : "") + std::string(R"({"strike":)") + std::to_string(strike) + R"(,"callval":)" +
                 std::to_string(call) + R"(,"putval":)" + std::to_string(put) + R"(,"totalval":)" +
                 std::to_string(call + put) + "}";
        }
        return s + "]}";
    }
};

struct OptPagesOnDisplay : ::testing::Test {
    CPlexarApp app;
    std::filesystem::path home;
    CAbsCenterManager* center = nullptr;
    std::unique_ptr<CIoViewOptionsReport> view;

    void SetUp() override
    {
        // A skip here leaves center null and the test body unrun, but TearDown still runs and has
        // to cope with that.
        if (!CWndCef::IsBrowserAvailable())
            GTEST_SKIP() << "no window system or no browser engine in this build";
        ASSERT_TRUE(apptest::OpenHomeSession(app, "optpages", L"pageuser", home, center));
        view = std::make_unique<CIoViewOptionsReport>();
        view->SetCenterManager(center);
    }
    void TearDown() override
    {
        // The view holds the center pointer, so it goes before the session ends.
        view.reset();
        if (center)
            apptest::EndHomeSession(center, home);
        // The skin is shared by the whole process; black is put back so that later tests don't
        // inherit the white pass.
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        SetBlackSkin(TRUE);
    }
    CMerch* Add(const CString& code, float strike, float last, int dec)
    {
        CMarket* market = center->GetMerchManager()->FindMarket(2007);
        CMerchInfo info;
        info.m_iMarketId = 2007;
        info.m_StrMerchCode = code;
        info.m_StrMerchCnName = code;
        info.m_iExpiryDate = 20991230;
        info.m_fStrikePrice = strike;
        info.m_iSaveDec = dec;
        // Both skin passes add the same codes within one session, so a null answer falls back to
        // looking up the contract by code.
        CMerch* p = center->GetMerchManager()->AddMerch(*market, info);
        if (!p)
            p = center->GetMerchManager()->FindMerch(code, 2007);
        CRealtimePrice* r = p->GetOrCreateRealtimePrice();
        r->m_iMarketId = 2007;
        r->m_StrMerchCode = code;
        r->m_fPriceNew = last;
        // A previous close 5% below the last price gives the page a change to show: 100 against
        // 95.
        r->m_fPricePrevClose = last * 0.95f;
        return p;
    }
};

TEST_F(OptPagesOnDisplay, StrategyPageShowsTheChainAndAsksForQuotes)
{
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        SetBlackSkin(skin == 0);
        PageStrategyDlg dlg;
        dlg.Product.m_StrCode = L"PG";
        dlg.Product.m_iMultiplier = 50;
        dlg.Product.m_aMonths = {{20991230, L"Z9"}};
        dlg.Chain.m_StrProductCode = L"PG";
        dlg.Chain.m_pMerchFuture = Add(L"PGFUT", 0, 20013, 0);
        for (int i = 0; i < 11; ++i) {
            const float k = 19000.f + 200.f * i;
            T_OptionLine line;
            line.fStrike = k;
            CString c, p;
            c.Format(L"PG%dC", int(k));
            p.Format(L"PG%dP", int(k));
            // The two sides meet at the money: at 20000 (i = 5) the call is 0 + 90 + 5 = 95 and
            // the put 0 + 100 - 5 = 95. At 19000 the call is 1090 and the put 100.
            line.pMerchCall = Add(c, k, std::max(20000.f - k, 0.f) + 90.f + i, 0);
            line.pMerchPut = Add(p, k, std::max(k - 20000.f, 0.f) + 100.f - i, 0);
            dlg.Chain.m_aLines.Add(line);
        }
        // Product and chain are filled before this call, because tying the window to the view
        // loads the chain.
        dlg.SetOptionView(view.get(), L"PGZ9");
        std::error_code ignored;
        // Closing the window writes this file, so the black pass leaves its straddle behind for
        // the white one. The error code overload keeps a missing file from throwing.
        std::filesystem::remove(std::string(CW2A(dlg.GetStrategyFilePath(), CP_UTF8)), ignored);  // each skin afresh
        bool shown = false;
        // DoModal blocks, so the checks run from this hook while the window is open. Other windows
        // are passed over by handle.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (h != dlg.GetSafeHwnd())
                return false;
            // The page has asked for months, strikes, strategies, tables and quotes.
            shown = PumpFor([&] { return dlg.IsQuotesOn(); });
            EXPECT_TRUE(shown);
            EXPECT_EQ(dlg.GetPublicStrategies().size(), 4u);
            if (shown) {
                // The user takes the built-in long call, adds the put of the money line
                // (a straddle) and tracks it: the table reaches the window from its own page.
                dlg.GetWndCef()->LoadHtml("document.querySelector('#strategies li').click();");
                // The call leg has to be in place before the put is added, since the test expects
                // that order of holds.
                Settle(800);
                dlg.GetWndCef()->LoadHtml("document.querySelector('#chain tr.flat td.price:nth-child(4)').click();"
                                          "document.getElementById('name').value = 'straddle';"
                                          "document.getElementById('track').click();");
                EXPECT_TRUE(PumpFor([&] { return dlg.GetWinLossTables().size() == 1; }, 30));
                if (!dlg.GetWinLossTables().empty()) {
                    const T_WinLossTable& t = dlg.GetWinLossTables().begin()->second;
                    EXPECT_EQ(t.stra_name, "straddle");
                    EXPECT_EQ(t.holds.size(), 2u);
                    if (t.holds.size() == 2) {
                        EXPECT_EQ(t.holds[0].code, "PG20000C");
                        EXPECT_EQ(t.holds[1].code, "PG20000P");
                        EXPECT_EQ(t.holds[1].month_code, "PGZ9");
                        EXPECT_NE(t.holds[1].pMerch, nullptr);
                    }
                }
                Settle(1500);
                EXPECT_TRUE(pt::RenderToPng(h, pt::OutputPath(std::string("opt_strategy_page_") +
                                                               (skin ? "white" : "black") + ".png")));
                EXPECT_TRUE(picture::PageInSkin(h, skin == 0));
            }
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        // Returns once the posted cancel is handled. The hook refers to locals of this pass and is
        // taken out before they go.
        dlg.DoModal();
        platform::ui::SetModalHook(old);
        // Also catches a hook that never met this window, since shown then stays false.
        EXPECT_TRUE(shown);
    }
}

TEST_F(OptPagesOnDisplay, PainPageAsksForItsFiguresAndDrawsThem)
{
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        SetBlackSkin(skin == 0);
        PagePainDlg dlg;
        dlg.SetOptionsView(view.get());
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (h != dlg.GetSafeHwnd())
                return false;
            // The request proves the page's script is running; the pause after it leaves time to
            // draw the bars.
            EXPECT_TRUE(PumpFor([&] { return dlg.iAsked > 0; }));
            Settle(1500);
            EXPECT_TRUE(pt::RenderToPng(h, pt::OutputPath(std::string("opt_painmap_page_") + (skin ? "white" : "black") +
                                                          ".png")));
            EXPECT_TRUE(picture::PageInSkin(h, skin == 0));
            {
                // The calls' value in red bars, the puts' in green ones.
                const pt::Capture cap = pt::CaptureWindow(h);
                // Counts strongly coloured pixels. Each test needs one channel well above the
                // other two, so white, black and greys count for neither: (220,40,40) is red,
                // (30,160,60) is green.
                int iRed = 0, iGreen = 0;
                for (COLORREF c : cap.pixels) {
                    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
                    iRed += r > 200 && r > g + 100 && r > b + 100;
                    iGreen += g > 120 && g > r + 60 && g > b + 40;
                }
                // The threshold asks for filled areas; a few coloured pixels of text or edges
                // would not reach 2000.
                EXPECT_GT(iRed, 2000) << "call bars";
                EXPECT_GT(iGreen, 2000) << "put bars";
            }
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        dlg.DoModal();
        platform::ui::SetModalHook(old);
        EXPECT_GT(dlg.iAsked, 0);
    }
}

} // namespace
