// The merchandise news pane with a page in a real browser (the tests' display, a small page
// served by the tests' local HTTP server): the page says it is mounted, and a tab on the folded
// pane tells it the merchandise and that tab.
#include "ioview/panels/IoViewMerchNews.h"

#include "analysis_test_support.h"
#include "app/PlexarApp.h"
#include "cefclient/ClientHandler.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "ctrlpack/BiSplitterWnd.h"
#include "platform_test_http.h"

#include "cefclient/display_support.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

using cefdisplay::PumpUntil;
using cefdisplay::U8;

namespace {

// The page's title: the names of the program's calls so far and the last call's parameters.
const char kNewsTestPage[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>news</title></head>
<body><script>
var names = [];
window.executeJS = function (text) {
  var call = JSON.parse(text);
  if (call.payload.name === 'updateUserConfig') return;
  names.push(call.payload.name);
  document.title = 'news ' + names.join(',') + ' ' + JSON.stringify(call.payload.params);
};
window.executeNative(JSON.stringify({ id: 'm', payload: { command: 'msg', content: 'H5Mounted', params: {} } }));
</script></body></html>)";

// Plays the application's main window and records each title reported to it. As the page writes
// the calls it received into its title, this is how the test sees them.
struct NewsTitles : CWnd {
    std::vector<std::string> titles;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == ClientHandler::kMsgTitle) {
            // The message hands over two heap strings, and the receiver has to free both. The
            // address is therefore taken too, although it is not used.
            std::unique_ptr<CString> title(reinterpret_cast<CString*>(w)), url(reinterpret_cast<CString*>(l));
            titles.push_back(U8(*title));
            return 0;
        }
        return CWnd::WindowProc(msg, w, l);
    }
    // Empty until the first title has come, so it can be polled at any time.
    std::string Last() const { return titles.empty() ? std::string() : titles.back(); }
};

// The native end of the page's H5Mounted command. It notes which browser called and then lets the
// view send its data.
struct NewsMountedRow {
    CIoViewMerchNews* pView = nullptr;
    std::vector<int> aCallers;
    bool OnMounted(int iBrowser, const std::string&, const std::string&, const std::string&, std::string&)
    {
        aCallers.push_back(iBrowser);
        // The page is marked ready before the data is requested, so the request already finds a
        // page that can take it. pView has to be set before a page loads.
        pView->MarkPageReady();
        pView->RequestViewData();
        return true;
    }
};

struct MerchNewsPage : ::testing::Test {
    void SetUp() override
    {
        // The check comes before anything is set up. TearDown runs after a skip as well, which is
        // why it tests the windows before destroying them.
        if (!CWndCef::IsBrowserAvailable())
            GTEST_SKIP() << "no window system or no browser engine in this build";
        CJsBridgeRegistry::Instance()->Reset();
        auto* entry = new CJsWindowEntry(CJsBridgeRegistry::Instance());
        // The two names have to match the command and content in the page's executeNative call, or
        // the mounting never reaches row.
        entry->AddCommand("msg", "H5Mounted", &row, &NewsMountedRow::OnMounted);
        ASSERT_TRUE(CJsBridgeRegistry::Instance()->RegisterWindow(&row, entry));
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        // Makes the recording window the main window of the application, where the browser's title
        // messages arrive.
        app.m_pMainWnd = &main;
        app.m_pConfigManager = CConfigManager::Instance();
        // Points the pane's page at the local server before a view exists; the Reload in TearDown
        // undoes it.
        CUrlConfig::Instance()->SetUrl(L"MerchNews", CString(server.Url("/news.html").c_str()));
        center.Add(0, 1, L"600000", L"浦发银行");
    }
    void TearDown() override
    {
        if (::IsWindow(top.GetSafeHwnd()))
            top.DestroyWindow();
        if (::IsWindow(main.GetSafeHwnd()))
            main.DestroyWindow();
        // app is declared before main and so outlives it; the pointer is cleared to keep it from
        // dangling.
        app.m_pMainWnd = nullptr;
        app.m_pConfigManager = nullptr;
        CUrlConfig::Instance()->Reload();
        CJsBridgeRegistry::Instance()->Reset();
    }

    CPlexarApp app;
    testhttp::LocalHttpServer server{[](const testhttp::Request& r) {
        testhttp::Reply reply;
        // Only the start of the path is compared, so an address with parameters after the name is
        // served too.
        if (r.path.rfind("/news.html", 0) == 0) {
            reply.contentType = "text/html; charset=utf-8";
            reply.body = kNewsTestPage;
        } else {
            reply.status = 404;
        }
        return reply;
    }};
    NewsMountedRow row;
    NewsTitles main;
    CWnd top;
    analysistest::CRecordingCenter center;
};

TEST_F(MerchNewsPage, ATabOnTheFoldedPaneTellsThePageTheMerchandiseAndTheTab)
{
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 560, 600), nullptr, 0));
    CBiSplitterWnd splitter;
    ASSERT_TRUE(splitter.Create(&top, CBiSplitterWnd::kSplitHorz, 1));
    // The splitter is a local variable and must not delete itself when its window goes.
    splitter.SetAutoDelete(0);
    CWnd chart;
    ASSERT_TRUE(chart.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &splitter, 2));
    CIoViewMerchNews view;
    // Has to come before FromXml: the page that it loads calls OnMounted, which uses this pointer.
    row.pView = &view;
    view.SetCenterManager(&center);
    ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &splitter, 3));
    splitter.CreatePane(0, CBiSplitterWnd::kPanePlain, L"", &chart);
    splitter.CreatePane(1, CBiSplitterWnd::kPanePlain, L"", &view);
    splitter.MoveWindow(0, 0, 560, 600);
    splitter.SetSplitterPos(300);
    splitter.ShowWindow(SW_SHOW);
    TiXmlDocument Doc;
    Doc.Parse(R"(<IoView IoViewType="IoViewMerchNews" MerchCode="600000" MakretId="1"></IoView>)");
    ASSERT_TRUE(view.FromXml(Doc.RootElement()));
    ASSERT_TRUE(PumpUntil([&] { return !row.aCallers.empty(); })) << "the page says it is mounted";
    // The call must come from the browser inside this very view.
    EXPECT_EQ(row.aCallers.front(), view.GetBrowser()->GetBrowserId());
    // Mounting has already requested the data, yet nothing reached the page. The page's own first
    // title is "news" without a space, so the space in the prefix tells a reported call from a
    // page that has merely loaded.
    EXPECT_TRUE(main.Last().rfind("news ", 0) != 0) << "folded: nothing yet";

    // The tabs begin one bar height from the left and are 100 wide. Skipping two and adding 50
    // lands in the middle of the third, whose index is 2.
    const int x = int(CIoViewMerchNews::kBarHeight) + 100 * 2 + 50;  // 研报
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 12));
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 12));
    // Waits for the exact title, so the number and order of the calls count: the pair of stock and
    // tab arrives twice. Only the last call's parameters are shown, here the tab index 2 with the
    // code and market from the element. The page leaves updateUserConfig out of its list.
    EXPECT_TRUE(PumpUntil([&] {
        return main.Last() ==
               R"(news receiveStockInfo,changeStockIndex,receiveStockInfo,changeStockIndex {"code":"600000","id":2,"marketId":1})";
    })) << main.Last();
    // The view goes before its parent; the chart is destroyed with the splitter as its child.
    view.DestroyWindow();
    splitter.DestroyWindow();
}

}  // namespace
