// The news view with a real page in its browser (the tests' display, a page of the tests' local
// HTTP server that records the program's calls): the page says it is mounted and is asked to
// refresh, a skin change sends it the program's style, and the title strip with "更多>>" sits
// above it, in both skins.
#include "ioview/panels/IoViewNews.h"

#include "app/AppServices.h"
#include "app/session_support.h"
#include "../../picture_checks.h"
#include "cefclient/ClientHandler.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "commonlib/Json.h"
#include "config/ConfigManager.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test_http.h"

#include "cefclient/display_support.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using cefdisplay::PumpUntil;
using cefdisplay::U8;

namespace {

// Records every call of the program in the title; shows the last style's skin and how often
// the page was asked to refresh.
const char kNewsPage[] = R"(<!doctype html><html><head><meta charset="utf-8"><style>
body { margin: 0; font: 15px sans-serif; padding: 16px; }
body.black { background: #14161c; color: #d6d0c9; }
body.white { background: #ffffff; color: #222222; }
h1 { font-size: 20px; margin: 0 0 12px 0; }
</style></head><body class="none"><h1>今日要闻</h1><p id="state">等待</p><script>
(function () {
  var names = [], refreshes = 0, skin = 'none';
  function show() {
    document.getElementById('state').textContent = '刷新 ' + refreshes + ' 次，风格 ' + skin;
    document.title = 'calls ' + names.join(',') + '|' + skin;
  }
  window.executeJS = function (text) {
    var call = JSON.parse(text);
    names.push(call.payload.name);
    if (call.payload.name === 'RefreshWeb') refreshes++;
    if (call.payload.name === 'updateUserConfig') { skin = call.payload.params.skin; document.body.className = skin; }
    show();
  };
  window.executeJSCallback = function () {};
  show();
  window.executeNative(JSON.stringify({ id: 'm', payload: { command: 'msg', content: 'H5Mounted', params: {} } }));
})();
</script></body></html>)";

// Stands for the main window: keeps the titles the page's handler tells it.
struct NewsTitles : CWnd {
    std::vector<std::string> titles;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == ClientHandler::kMsgTitle) {
            std::unique_ptr<CString> title(reinterpret_cast<CString*>(w)), url(reinterpret_cast<CString*>(l));
            titles.push_back(U8(*title));
            return 0;
        }
        return CWnd::WindowProc(msg, w, l);
    }
    std::string Last() const { return titles.empty() ? std::string() : titles.back(); }
};

// The frame's bridge row: the news view hosting the calling page is told it is mounted.
struct NewsMountedRow {
    CIoViewNews* pView = nullptr;
    int iCalls = 0;
    bool OnMounted(int, const std::string&, const std::string&, const std::string&, std::string&)
    {
        ++iCalls;
        pView->OnPageMounted();
        return true;
    }
};

struct NewsViewPage : ::testing::Test {
    void SetUp() override
    {
        if (!CWndCef::IsBrowserAvailable())
            GTEST_SKIP() << "no window system or no browser engine in this build";
        CJsBridgeRegistry::Instance()->Reset();
        auto* entry = new CJsWindowEntry(CJsBridgeRegistry::Instance());
        entry->AddCommand("msg", "H5Mounted", &row, &NewsMountedRow::OnMounted);
        ASSERT_TRUE(CJsBridgeRegistry::Instance()->RegisterWindow(&row, entry));
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        app.m_pMainWnd = &main;
        app.m_pConfigManager = CConfigManager::Instance();
        ASSERT_NE(apptest::MakeDocument(app), nullptr);
    }
    void TearDown() override
    {
        if (::IsWindow(top.GetSafeHwnd()))
            top.DestroyWindow();
        if (::IsWindow(main.GetSafeHwnd()))
            main.DestroyWindow();
        app.m_pMainWnd = nullptr;
        app.m_pConfigManager = nullptr;
        CJsBridgeRegistry::Instance()->Reset();
    }

    CPlexarApp app;
    testhttp::LocalHttpServer server{[](const testhttp::Request& r) {
        testhttp::Reply reply;
        if (r.path.rfind("/news.html", 0) == 0) {
            reply.contentType = "text/html; charset=utf-8";
            reply.body = kNewsPage;
        } else {
            reply.status = 404;
        }
        return reply;
    }};
    NewsMountedRow row;
    NewsTitles main;
    CWnd top;
};

TEST_F(NewsViewPage, MountedThePageIsAskedToRefreshAndTakesTheStyle)
{
    const int oldSkin = CSkinManager::GetSkinType();
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 560, 360), nullptr, 0));
    CIoViewNews view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 560, 360), &top, 1));
    row.pView = &view;
    const std::string url = server.Url("/news.html");
    TiXmlDocument doc;
    doc.Parse(("<IoView IoViewType=\"IoViewNews\" ShowBtnName=\"财经要闻\" MoreShowType=\"2\" MoreUrl=\"" + url +
               "?more=1\" CustomUrl=\"" + url + "\"></IoView>").c_str());
    ASSERT_TRUE(view.FromXml(doc.RootElement()));
    EXPECT_EQ(view.GetTitleHeight(), int(CIoViewNews::kTitleHeight));

    ASSERT_TRUE(PumpUntil([&] { return row.iCalls > 0; })) << "the page says it is mounted";
    ASSERT_TRUE(PumpUntil([&] { return main.Last().rfind("calls RefreshWeb|", 0) == 0; })) << main.Last();

    for (int skin = 0; skin <= 1; ++skin) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        view.SkinNotifyUpdate(E_SkinFaceUpdate(1));
        const std::string skinName = skin ? "white" : "black";
        ASSERT_TRUE(PumpUntil([&] {
            const std::string t = main.Last();
            return t.size() > skinName.size() && t.compare(t.size() - skinName.size(), skinName.size(), skinName) == 0;
        })) << main.Last();
        EXPECT_EQ(row.iCalls, 1) << "asked to refresh, the page was not reloaded";
        // The page paints its new state a moment after its script ran.
        const auto shown = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
        PumpUntil([&] { return std::chrono::steady_clock::now() > shown; });
        EXPECT_TRUE(platform::test::RenderToPng(top.GetSafeHwnd(), platform::test::OutputPath("news_view_page_" + skinName + ".png")));
        EXPECT_TRUE(picture::PageInSkin(top.GetSafeHwnd(), skin == 0)) << skinName;
    }
    EXPECT_EQ(main.Last(), "calls RefreshWeb,updateUserConfig,updateUserConfig|white");
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
    view.DestroyWindow();
}

}  // namespace
