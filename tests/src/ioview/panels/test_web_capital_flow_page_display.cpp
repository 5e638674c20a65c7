// The web capital-flow panel with its own page in a real browser (Xvfb, the tests' local HTTP
// server serving the shipped page with a recorder of the program's calls): the page says it
// is mounted, the view then sends it the capital flow and its style, and the page draws them,
// in both skins.
#include "ioview/panels/IoViewWebCapitalFlow.h"

#include "analysis_test_support.h"
#include "../../picture_checks.h"
#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "cefclient/ClientHandler.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test_http.h"

#include "cefclient/display_support.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace analysistest;
using cefdisplay::PumpUntil;
using cefdisplay::U8;

namespace {

// Runs the shipped page in a real browser and checks what it draws from the view's calls. A local
// server hands out the page with a recording script added, and that script reports through the
// document title, which reaches the TitleRecorder set as the app's main window. The page's
// H5Mounted message goes through the bridge registry to MountedRow, which marks the view ready.
// After that the test sends a style and a record for each skin, waits for the titles that name the
// calls, asks the page what it shows and takes a picture.
std::string Shipped(const char* pszFile)
{
    // A file that can't be opened gives an empty string and no error, which is why SetUp checks
    // the page's text for emptiness.
    std::ifstream in(U8(CPathFactory::GetResourcePath()) + "/html/webCapitalflow/" + pszFile);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// After the page's own script: every call of the program is counted in the title, and what
// the page drew is put there when asked.
const char* const kRecorder = R"(<script>
(function () {
  var own = window.executeJS, names = [];
  window.executeJS = function (text) {
    var call = JSON.parse(text);
    names.push(call.payload.name);
    own(text);
    document.title = 'calls ' + names.join(',');
  };
  window.tellShown = function () {
    document.title = 'shown ' + document.getElementById('comparisonTitle').textContent + '|' +
      document.querySelectorAll('#detailRows .row').length + '|' + document.querySelectorAll('#netBars rect').length +
      '|' + document.body.className;
  };
})();
</script>)";

// Stands for the main window: keeps the titles the page's handler tells it.
struct TitleRecorder : CWnd {
    std::vector<std::string> titles;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == ClientHandler::kMsgTitle) {
            // The message carries two heap strings and the receiver owns them. Both are taken into
            // unique_ptr, including the address that isn't used, so that both are freed on return.
            std::unique_ptr<CString> title(reinterpret_cast<CString*>(w)), url(reinterpret_cast<CString*>(l));
            titles.push_back(U8(*title));
            return 0;
        }
        return CWnd::WindowProc(msg, w, l);
    }
    std::string LastStarting(const std::string& prefix) const
    {
        // Searches from the newest title back, so an older report with the same prefix is not
        // returned once a newer one exists. Without a match it gives an empty string, which the
        // waits read as not there yet.
        for (auto it = titles.rbegin(); it != titles.rend(); ++it)
            if (it->rfind(prefix, 0) == 0)
                return *it;
        return "";
    }
};

// The frame's bridge row: the view hosting the calling page is told its page is ready.
struct MountedRow {
    // Must point to the view before its page is loaded, since OnMounted uses it without a check.
    CIoViewWebCapitalFlow* pView = nullptr;
    std::vector<int> aCallers;
    bool OnMounted(int iBrowser, const std::string&, const std::string&, const std::string&, std::string&)
    {
        aCallers.push_back(iBrowser);
        // Readiness is set before the request, because a record that arrives earlier is kept but
        // not sent to the page.
        pView->SetPageReady();
        pView->RequestViewData();
        return true;
    }
};

struct WebCapitalFlowPage : ::testing::Test {
    void SetUp() override
    {
        // A skip here still leads to TearDown, with neither window created; hence the IsWindow
        // checks there.
        if (!CWndCef::IsBrowserAvailable())
            GTEST_SKIP() << "no window system or no browser engine in this build";
        page = Shipped("index.html");
        ASSERT_FALSE(page.empty());
        // The script goes in just before the closing body tag, after the page's own script,
        // because it wraps window.executeJS and needs that function to exist.
        page.insert(page.rfind("</body>"), kRecorder);
        CJsBridgeRegistry::Instance()->Reset();
        auto* entry = new CJsWindowEntry(CJsBridgeRegistry::Instance());
        // Binds the page's message to the row object by address, so row has to live as long as the
        // registration; TearDown resets the registry while the fixture's members still exist.
        entry->AddCommand("msg", "H5Mounted", &row, &MountedRow::OnMounted);
        ASSERT_TRUE(CJsBridgeRegistry::Instance()->RegisterWindow(&row, entry));
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        // The recorder becomes the main window before any view is opened, so that titles are
        // caught from the first one on.
        app.m_pMainWnd = &main;
        app.m_pConfigManager = CConfigManager::Instance();
        // Points the view's page address at the local server, where the page with the added script
        // is served instead of the shipped file.
        CUrlConfig::Instance()->SetUrl(L"webCapitalflow", CString(server.Url("/index.html").c_str()));
        pMerch = center.Add(0, 1, L"600001", L"测试股份");
    }
    void TearDown() override
    {
        if (::IsWindow(top.GetSafeHwnd()))
            top.DestroyWindow();
        if (::IsWindow(main.GetSafeHwnd()))
            main.DestroyWindow();
        app.m_pMainWnd = nullptr;
        app.m_pConfigManager = nullptr;
        // The address, like the bridge registry, is shared by the whole program, so the change
        // from SetUp is undone for the tests that come after.
        CUrlConfig::Instance()->Reload();
        CJsBridgeRegistry::Instance()->Reset();
    }
    // The view in a top window, its page loaded and mounted.
    void Open(CIoViewWebCapitalFlow& view)
    {
        ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 520), nullptr, 0));
        view.SetCenterManager(&center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 520), &top, 1));
        // Set before FromXml, which starts the loading: the mounted message can come as soon as
        // messages are pumped.
        row.pView = &view;
        TiXmlDocument Doc;
        Doc.Parse("<IoView IoViewType=\"IoViewWebCapitalFlow\" MerchCode=\"600001\" MakretId=\"1\"></IoView>");
        ASSERT_TRUE(view.FromXml(Doc.RootElement()));
        // The browser works while messages are pumped, so the wait pumps until the page has
        // reported in. The first caller's number must then be that of this view's own browser.
        ASSERT_TRUE(PumpUntil([&] { return !row.aCallers.empty(); })) << "the page says it is mounted";
        ASSERT_TRUE(view.GetBrowser());
        EXPECT_EQ(row.aCallers.front(), view.GetBrowser()->GetBrowserId());
        EXPECT_TRUE(view.IsPageReady());
    }

    CPlexarApp app;
    std::string page;
    // The handler captures this and reads page, which is declared before the server and therefore
    // outlives it. The page is matched by its beginning, so an address with a query still finds
    // it; script and style need the exact path, and anything else gets 404.
    testhttp::LocalHttpServer server{[this](const testhttp::Request& r) {
        testhttp::Reply reply;
        if (r.path.rfind("/index.html", 0) == 0) {
            reply.contentType = "text/html; charset=utf-8";
            reply.body = page;
        } else if (r.path == "/capitalflow.js") {
            reply.contentType = "text/javascript; charset=utf-8";
            reply.body = Shipped("capitalflow.js");
        } else if (r.path == "/capitalflow.css") {
            reply.contentType = "text/css; charset=utf-8";
            reply.body = Shipped("capitalflow.css");
        } else {
            reply.status = 404;
        }
        return reply;
    }};
    MountedRow row;
    TitleRecorder main;
    CWnd top;
    CRecordingCenter center;
    CMerch* pMerch = nullptr;
};

TEST_F(WebCapitalFlowPage, MountedThePageGetsTheFlowAndTheStyleAndDrawsThem)
{
    // The skin belongs to the whole program, so it is remembered here and put back after the loop.
    const int oldSkin = CSkinManager::GetSkinType();
    CIoViewWebCapitalFlow view;
    // A failed ASSERT inside Open leaves only Open. The wrapper ends the test as well, so it
    // doesn't go on with a view that has no page.
    ASSERT_NO_FATAL_FAILURE(Open(view));
    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        view.SkinNotifyUpdate(E_SkinFaceUpdate(1));
        CMmiRespTickEx r;
        // The factor is 1 for the first skin and 2 for the second, so the second record differs
        // from the first and isn't held back as a repeat.
        T_Flow f = SampleFlow(1.f + float(skin));
        // Buying 0.4 of what was sold leaves a net of -0.6 of the selling, so the page also has a
        // negative net to draw.
        f.afBuyAmount[1] = f.afSellAmount[1] * 0.4f;  // the large orders sold more
        r.m_aTickEx.Add(MakeTickEx(1, L"600001", f));
        view.OnVDataPluginResp(&r);
        ASSERT_TRUE(PumpUntil([&] {
            // The recorder's title lists the names of the calls so far, so one title can show that
            // both the flow and the style arrived, in either order.
            const std::string t = main.LastStarting("calls ");
            return t.find("getCapitalInflowData") != std::string::npos && t.find("updateUserConfig") != std::string::npos;
        })) << main.LastStarting("calls ");
        // The text passed is a script call. Its result comes back as a title beginning with "shown
        // ", so it has to be waited for and can't be read directly.
        view.GetBrowser()->LoadHtml("tellShown()");
        ASSERT_TRUE(PumpUntil([&] { return !main.LastStarting("shown ").empty(); }, 30));
        const std::string skinName = skin ? "white" : "black";
        Json::Value Style;
        ASSERT_TRUE(Json::Reader().parse(BuildWebStyleJson(), Style));
        // The body's class is the skin's name, followed by " green" when the style gives green as
        // the colour for rising: "white green" or just "white".
        const std::string classes = skinName + (Style["raise"].asString() == "green" ? " green" : "");
        EXPECT_EQ(main.LastStarting("shown "), "shown 一日买卖对比(万元)|8|4|" + classes);
        // Emptied so that the waits for the second skin can't be met by titles left from the
        // first.
        main.titles.clear();
        platform::test::Pump();
        EXPECT_TRUE(platform::test::RenderToPng(top.GetSafeHwnd(),
                                                platform::test::OutputPath("web_capital_flow_page_" + skinName + ".png")));
        EXPECT_TRUE(picture::PageInSkin(top.GetSafeHwnd(), skin == 0)) << skinName;
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace
