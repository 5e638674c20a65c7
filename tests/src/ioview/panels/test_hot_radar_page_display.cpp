// The hot-radar view with a page in a real browser (the tests' display, a small page served by
// the tests' local HTTP server): the page says it is mounted, and what the view then sends
// reaches the page's executeJS whole — names in Chinese, quotes and apostrophes included.
#include "ioview/panels/IoViewRadar.h"

#include "analysis_test_support.h"
#include "app/PlexarApp.h"
#include "cefclient/ClientHandler.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "platform_test_http.h"

#include "cefclient/display_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using cefdisplay::PumpUntil;
using cefdisplay::U8;

namespace {

// Every HotRadar call the page gets is put in its title: its cmd and the names or data it
// carries; the page says it is mounted once loaded.
const char kRadarTestPage[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>radar</title></head>
<body><script>
window.executeJS = function (text) {
  var call = JSON.parse(text), p = call.payload.params;
  if (call.payload.name !== 'HotRadar') return;
  var what = p.cmd === 'RealtimePrice' ? p.data.map(function (d) { return d.name + '/' + d.PriceNew; }).join(',')
           : p.cmd === 'home' ? p.data.text : '';
  document.title = 'radar ' + p.cmd + ' ' + what;
};
window.executeNative(JSON.stringify({ id: 'm', payload: { command: 'msg', content: 'H5Mounted', params: {} } }));
</script></body></html>)";

// Stands in as the main window and keeps the titles it is sent. The page writes each HotRadar call
// into its title, so this list is the record of what reached executeJS.
struct RadarTitles : CWnd {
    std::vector<std::string> titles;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == ClientHandler::kMsgTitle) {
            // Both parameters are heap strings handed over with the message. The pointers take
            // both, so the address is freed too, though only the title is kept.
            std::unique_ptr<CString> title(reinterpret_cast<CString*>(w)), url(reinterpret_cast<CString*>(l));
            titles.push_back(U8(*title));
            return 0;
        }
        return CWnd::WindowProc(msg, w, l);
    }
    // Compares whole titles over the full history: a title replaced since still counts, a cut or
    // wrongly escaped one does not.
    bool Has(const std::string& t) const
    {
        for (const auto& s : titles)
            if (s == t)
                return true;
        return false;
    }
};

// The frame's bridge row: the radar view hosting the calling page is told it is ready.
struct RadarMountedRow {
    CIoViewRadar* pView = nullptr;
    std::vector<int> aCallers;
    // Readiness comes first because the view sends its page nothing until it is marked ready.
    // pView is used unchecked, so it must be set before a page can call.
    bool OnMounted(int iBrowser, const std::string&, const std::string&, const std::string&, std::string&)
    {
        aCallers.push_back(iBrowser);
        pView->MarkPageReady();
        pView->RequestViewData();
        return true;
    }
};

struct HotRadarPage : ::testing::Test {
    void SetUp() override
    {
        // A skip here still runs TearDown, which is why that checks each window handle before
        // destroying it.
        if (!CWndCef::IsBrowserAvailable())
            GTEST_SKIP() << "no window system or no browser engine in this build";
        CJsBridgeRegistry::Instance()->Reset();
        auto* entry = new CJsWindowEntry(CJsBridgeRegistry::Instance());
        // The two names match the "command" and "content" fields of the message the page sends
        // when loaded.
        entry->AddCommand("msg", "H5Mounted", &row, &RadarMountedRow::OnMounted);
        ASSERT_TRUE(CJsBridgeRegistry::Instance()->RegisterWindow(&row, entry));
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        app.m_pMainWnd = &main;
        app.m_pConfigManager = CConfigManager::Instance();
        CUrlConfig::Instance()->SetUrl(L"hotRadar", CString(server.Url("/radar.html").c_str()));
        pMerch = center.Add(0, 1, L"600000", L"浦发银行");
        pMerch->GetOrCreateRealtimePrice()->m_fPriceNew = 8.14f;
    }
    void TearDown() override
    {
        // The host window and the main window go first, then the shared state that SetUp changed
        // is put back, so later tests do not inherit this page address or bridge row.
        if (::IsWindow(top.GetSafeHwnd()))
            top.DestroyWindow();
        if (::IsWindow(main.GetSafeHwnd()))
            main.DestroyWindow();
        app.m_pMainWnd = nullptr;
        app.m_pConfigManager = nullptr;
        CUrlConfig::Instance()->Reload();
        CJsBridgeRegistry::Instance()->Reset();
    }

    CPlexarApp app;
    testhttp::LocalHttpServer server{[](const testhttp::Request& r) {
        testhttp::Reply reply;
        // rfind from position 0 is a prefix test, so the address also matches with a query behind
        // it; other paths get a 404.
        if (r.path.rfind("/radar.html", 0) == 0) {
            reply.contentType = "text/html; charset=utf-8";
            reply.body = kRadarTestPage;
        } else {
            reply.status = 404;
        }
        return reply;
    }};
    RadarMountedRow row;
    RadarTitles main;
    CWnd top;
    analysistest::CRecordingCenter center;
    CMerch* pMerch = nullptr;
};

TEST_F(HotRadarPage, MountedThePageGetsItsPricesAndTheRadarAnswerWhole)
{
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 480, 320), nullptr, 0));
    CIoViewRadar view;
    // Set before the view is created, since the page may report itself as soon as messages are
    // pumped.
    row.pView = &view;
    view.SetCenterManager(&center);
    ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 320), &top, 1));
    ASSERT_TRUE(PumpUntil([&] { return !row.aCallers.empty(); })) << "the page says it is mounted";
    EXPECT_EQ(row.aCallers.front(), view.GetBrowser().GetBrowserId());
    ASSERT_TRUE(view.IsPageReady());

    view.SetListMerchs({pMerch});
    CArray<CMerch*, CMerch*> answer;
    answer.Add(pMerch);
    // The answer is played in by hand. It must carry the id that SetListMerchs has just left, and
    // 8.14 is expected as "8.140".
    view.OnRealtimePriceGroup(pMerch, view.GetListRequestId(), answer);
    EXPECT_TRUE(PumpUntil([&] { return main.Has("radar RealtimePrice 浦发银行/8.140"); }));

    // In this raw string the backslashes belong to the JSON, so the page sees plain quotes; in the
    // expected title below they are C++ escapes for the same text.
    view.OnRadarData(R"({"text":"电力 \"券商\" it's"})");
    EXPECT_TRUE(PumpUntil([&] { return main.Has("radar home 电力 \"券商\" it's"); }));
    // Closed while its parent window still exists; the view itself is a local that ends before the
    // fixture's windows.
    view.DestroyWindow();
}

}  // namespace
