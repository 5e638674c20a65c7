// The company-information view with its page in a real browser (Xvfb), served by the tests'
// local HTTP servers: the service's page gets the merchandise and the user's token and then
// the program's style ("updateUserConfig"); the outside site of market 0 gets the merchandise's
// own code and neither the token nor a tracking tag.
#include "ioview/panels/IoViewF10.h"

#include "analysis_test_support.h"
#include "../../picture_checks.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/MerchData.h"
#include "platform_test_http.h"

#include "cefclient/display_support.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

using namespace analysistest;
using cefdisplay::PumpUntil;

namespace {

// Every call of the program is told back to the server that served the page.
const char kF10Page[] = R"(<!doctype html><html><head><meta charset="utf-8"><title>f10</title></head>
<body style="margin:0;font:20px sans-serif"><div id="shown">公司资料</div><script>
window.executeJS = function (text) {
  var call = JSON.parse(text);
  var name = call.payload && call.payload.name;
  var skin = call.payload.params && call.payload.params.skin;
  document.body.style.background = skin === 'white' ? '#ffffff' : '#14151a';
  document.body.style.color = skin === 'white' ? '#202020' : '#e0e0e0';
  document.getElementById('shown').textContent = '公司资料 ' + name + ' ' + skin;
  var x = new XMLHttpRequest();
  x.open('GET', '/called?name=' + encodeURIComponent(name));
  x.send();
};
</script></body></html>)";

// The id given here, u77, differs from the portal id 77 that SetUp puts in the document, so the
// "uid=77" found in the page address must come from the document.
class LoggedInCenter : public CRecordingCenter {
public:
    CString GetUserId() const override { return L"u77"; }
};

// The paths the server was asked for, in order.
struct F10Recorder {
    // Guards paths, so that a server may call Serve on one thread while the test reads the list on
    // another.
    std::mutex lock;
    std::vector<std::string> paths;
    // Notes the path before answering, so a path in the list may belong to a page that has not
    // loaded yet. A path that does not begin with "/called" gets the page, which lets both servers
    // share this code.
    testhttp::Reply Serve(const testhttp::Request& r)
    {
        {
            // The inner scope gives the lock back before the reply is built.
            std::lock_guard<std::mutex> g(lock);
            paths.push_back(r.path);
        }
        testhttp::Reply reply;
        reply.contentType = "text/html; charset=utf-8";
        // rfind with position 0 matches at the start alone: "/called?name=updateUserConfig" gets
        // an empty body, "/f10/index.html?01600001" gets the page.
        reply.body = r.path.rfind("/called", 0) == 0 ? "" : kF10Page;
        return reply;
    }
    // Hands out a copy made under the lock, so callers can walk it while further requests arrive.
    std::vector<std::string> Paths()
    {
        std::lock_guard<std::mutex> g(lock);
        return paths;
    }
    // Gives the earliest match, or an empty string when there is none; the tests take a non-empty
    // result as the sign that the request has arrived.
    std::string FirstStarting(const std::string& prefix)
    {
        for (const std::string& p : Paths())
            if (p.rfind(prefix, 0) == 0)
                return p;
        return "";
    }
};

class F10Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CWndCef::IsBrowserAvailable())
            GTEST_SKIP() << "no window system or no browser engine in this build";
        app.m_pConfigManager = CConfigManager::Instance();
        app.m_pDocument = new CPlexarDoc;
        app.m_pDocument->m_pAbsCenterManager = &center;
        app.m_pDocument->m_iPortalUserId = 77;
        app.m_pDocument->m_StrAccessToken = L"tok-secret";
        // The host list belongs to a shared instance, so the old one is kept here for TearDown
        // before the next line replaces it.
        aOldHosts = CConfigManager::Instance()->GetTrustedPageHosts();
        CConfigManager::Instance()->SetTrustedPageHosts({L"127.0.0.1"});
        CUrlConfig::Instance()->SetUrl(L"stockF10", CString(service.Url("/f10/index.html").c_str()));
        CUrlConfig::Instance()->SetUrl(CIoViewF10::OutsideHostSetting(), CString(outside.Url("").c_str()));
        CJsBridgeRegistry::Instance()->Reset();
        // The first number is the breed and the second the market: this is breed 0 in market 1,
        // the index below is in market 0.
        pStock = center.Add(0, 1, L"600001", L"甲股份");
        pIndex = center.Add(0, 0, L"000016", L"上证五十", ERTExp);
        // The parent for the view. It has the same 480 × 320 size as the view in Open, so pixel
        // positions in a capture of this window are positions in the view too.
        ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 480, 320), nullptr, 0));
    }
    void TearDown() override
    {
        // TearDown also runs after SetUp has skipped the test, and then this window was never
        // made.
        if (::IsWindow(top.GetSafeHwnd()))
            top.DestroyWindow();
        // The centre is a member declared after app, so it is destroyed before it. Taking the
        // pointer out here keeps the document from holding a dead centre.
        if (app.m_pDocument)
            app.m_pDocument->m_pAbsCenterManager = nullptr;
        app.m_pConfigManager = nullptr;
        CConfigManager::Instance()->SetTrustedPageHosts(aOldHosts);
        CUrlConfig::Instance()->Reload();
        CJsBridgeRegistry::Instance()->Reset();
    }
    // The manager is set before the element is read, because FromXml has to find the merchandise
    // by code and market. An ASSERT in here leaves this helper alone, not the test, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Open(CIoViewF10& view, const char* pszElement)
    {
        view.SetCenterManager(&center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 320), &top, 1));
        TiXmlDocument Doc;
        Doc.Parse(pszElement);
        ASSERT_TRUE(view.FromXml(Doc.RootElement()));
        view.OnIoViewTabShow();
    }

    CPlexarApp app;
    LoggedInCenter center;
    std::vector<CString> aOldHosts;
    // Declared before the servers, whose handlers write to them: members are destroyed in reverse
    // order, so the servers go first.
    F10Recorder serviceLog, outsideLog;
    testhttp::LocalHttpServer service{[this](const testhttp::Request& r) { return serviceLog.Serve(r); }};
    testhttp::LocalHttpServer outside{[this](const testhttp::Request& r) { return outsideLog.Serve(r); }, "127.0.0.2"};
    CWnd top;
    CMerch *pStock = nullptr, *pIndex = nullptr;
};

}  // namespace

TEST_F(F10Display, TheServicePageGetsTheMerchandiseTheTokenAndTheStyle)
{
    const int oldSkin = CSkinManager::GetSkinType();
    CIoViewF10 view;
    ASSERT_NO_FATAL_FAILURE(Open(view, "<IoView IoViewType=\"IoViewF10\" MerchCode=\"600001\" MakretId=\"1\"/>"));
    // The request comes from the browser some time after Open returns, so the messages must be
    // pumped until the server has seen it.
    ASSERT_TRUE(PumpUntil([&] { return !serviceLog.FirstStarting("/f10/index.html").empty(); }))
        << "the page is asked for";
    const std::string StrQuery = serviceLog.FirstStarting("/f10/index.html");
    // Prefix 01 for breed 0, followed by the code 600001.
    EXPECT_NE(StrQuery.find("?01600001"), std::string::npos) << StrQuery;
    EXPECT_NE(StrQuery.find("access_token=tok-secret"), std::string::npos) << StrQuery;
    EXPECT_NE(StrQuery.find("uid=77"), std::string::npos) << StrQuery;
    // The style is pushed to the page through the browser, so the loop below waits for one with an
    // id of 0 or more.
    ASSERT_TRUE(PumpUntil([&] { return view.GetBrowser() && view.GetBrowser()->GetBrowserId() >= 0; }));
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // The search below starts at this index, so the call noted for skin 0 is not taken as the
        // answer for skin 1.
        const size_t nBefore = serviceLog.Paths().size();
        // The page may still be loading: the style goes again until the page tells of it.
        ASSERT_TRUE(PumpUntil(
            [&] {
                view.SkinNotifyUpdate(E_SkinFaceUpdate(1));
                const auto a = serviceLog.Paths();
                for (size_t i = nBefore; i < a.size(); ++i)
                    if (a[i] == "/called?name=updateUserConfig")
                        return true;
                return false;
            },
            30))
            << "the page is handed the style";
        // Let the page paint what it was told before the picture.
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        // The condition turns true after 400 ms, which makes this a timed wait that still handles
        // messages; a plain sleep would stop the painting it waits for.
        PumpUntil([&] { return std::chrono::steady_clock::now() > tEnd; }, 5);
        EXPECT_TRUE(platform::test::RenderToPng(top.GetSafeHwnd(), platform::test::OutputPath(std::string("f10_page_") +
                                                                                             (skin ? "white" : "black") + ".png")));
        // Skin 0 is the dark one, so the last argument is true for it.
        EXPECT_TRUE(picture::PageInSkin(top.GetSafeHwnd(), skin == 0));
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
    EXPECT_TRUE(outsideLog.Paths().empty());
}

// Without a configured address the program's own page shows the stock's figures, which it asks
// the view for, in the program's skin.
TEST_F(F10Display, TheOwnPageShowsTheStocksFiguresInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    // Undoes the address from SetUp, which makes the view fall back to the program's own page.
    CUrlConfig::Instance()->SetUrl(L"stockF10", L"");
    // The figures are in place before the view opens, so the page finds them the first time it
    // asks.
    CFinanceDataNew* pFin = pStock->GetOrCreateFinanceData();
    pFin->SetWord(CFinanceDataNew::EFWTotalShares, 2.5e9f);
    pFin->SetWord(CFinanceDataNew::EFWEps, 0.456f);
    pFin->m_StrText = L"w10=2500000000";
    CIoViewF10 view;
    ASSERT_NO_FATAL_FAILURE(Open(view, "<IoView IoViewType=\"IoViewF10\" MerchCode=\"600001\" MakretId=\"1\"/>"));
    ASSERT_NE(view.GetStoredUrl().Find(L"/html/stockF10/index.html?01600001"), -1);
    ASSERT_TRUE(PumpUntil([&] { return view.GetBrowser() && view.GetBrowser()->IsBrowserShown(); }, 30));
    const HWND hTop = top.GetSafeHwnd();
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const COLORREF back = skin ? RGB(255, 255, 255) : RGB(0x23, 0x22, 0x28);
        // The style may reach the page before it has loaded: it goes again until it shows.
        COLORREF seen = 0;
        // Kept outside the lambda with the colour, so the failure message can tell what the last
        // capture showed.
        int inkedSeen = 0;
        const bool bShown = PumpUntil(
            [&] {
                view.SkinNotifyUpdate(E_SkinFaceUpdate(1));
                const platform::test::Capture shot = platform::test::CaptureWindow(hTop);
                seen = shot.at(450, 150);  // right of the figures, left of a scroll bar
                if (seen != back)
                    return false;
                // The header (name and code) and the rows are drawn over the background.
                int inked = 0;
                // Looks at 300 × 120 pixels at the top left. A pixel counts as ink when it differs
                // from the background and from the colour at (450, 2), so a plain band along the
                // top adds nothing.
                for (int y = 0; y < 120; ++y)
                    for (int x = 0; x < 300; ++x)
                        inked += shot.at(x, y) != back && shot.at(x, y) != shot.at(450, 2);
                inkedSeen = inked;
                // The right background with no text yet is not enough: the wait goes on until more
                // than 200 pixels are inked.
                return inked > 200;
            },
            30);
        const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        PumpUntil([&] { return std::chrono::steady_clock::now() > tEnd; }, 5);
        platform::test::RenderToPng(hTop, platform::test::OutputPath(std::string("f10_own_page_") +
                                                                    (skin ? "white" : "black") + ".png"));
        // Checked after the picture is written, so a failing run leaves a picture too. The colour
        // prints as blue, green, red: the dark background 0x23, 0x22, 0x28 reads 282223.
        EXPECT_TRUE(bShown) << std::hex << seen << " " << std::dec << inkedSeen;
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

TEST_F(F10Display, TheOutsideSiteOfMarketZeroGetsTheOwnCodeAndNoToken)
{
    CIoViewF10 view;
    ASSERT_NO_FATAL_FAILURE(Open(view, "<IoView IoViewType=\"IoViewF10\" MerchCode=\"000016\" MakretId=\"0\"/>"));
    ASSERT_TRUE(PumpUntil([&] { return !outsideLog.FirstStarting("/f10/").empty(); }));
    const std::string StrQuery = outsideLog.FirstStarting("/f10/");
    // The outside server is given as a bare address, so this whole path is put together by the
    // view.
    EXPECT_EQ(StrQuery.rfind("/f10/0100/index.html?", 0), 0u) << StrQuery;
    EXPECT_NE(StrQuery.find("marketid=0"), std::string::npos) << StrQuery;
    EXPECT_NE(StrQuery.find("stock_code=000016"), std::string::npos) << StrQuery;
    // The same user is logged in as in the service's test; what differs is the host, which is not
    // on the trusted list.
    EXPECT_EQ(StrQuery.find("tok-secret"), std::string::npos) << StrQuery;
    EXPECT_EQ(StrQuery.find("uid="), std::string::npos) << StrQuery;
    EXPECT_EQ(StrQuery.find("tdsourcetag"), std::string::npos) << StrQuery;
    EXPECT_TRUE(serviceLog.Paths().empty());
}
