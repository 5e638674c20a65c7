// The web bridge with a real page (Xvfb, the tests' local HTTP server): the tests' bridge
// page in a browser window calls executeNative, the window's rows answer it through
// executeJSCallback and send it prices through executeJS, and the page shows both. The
// bridge, the handler, the browser listener and the window know the page by one id.
#include "business/CefListener.h"
#include "cefclient/ClientHandler.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "commonlib/Json.h"

#include "afx.h"
#include "platform_test.h"
#include "platform_test_http.h"

#include "cefclient/display_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using cefdisplay::PumpUntil;
using cefdisplay::U8;

// The tests' bridge page, found upwards of the test executable (the build folder sits in
// the source tree).
std::string BridgePage()
{
    std::error_code ec;
    for (auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path()) {
        std::ifstream in(dir / "tests/pages/bridge.html");
        if (!in)
            continue;
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    return std::string();
}

// Stands for the main window: keeps the titles the page's handler tells it.
struct TitleRecorder : CWnd {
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
    bool Has(const std::string& title) const { return std::find(titles.begin(), titles.end(), title) != titles.end(); }
    std::string LastStarting(const std::string& prefix) const
    {
        for (auto it = titles.rbegin(); it != titles.rend(); ++it)
            if (it->rfind(prefix, 0) == 0)
                return *it;
        return "";
    }
};

struct TitleHandler : ClientHandler {
    using ClientHandler::ClientHandler;
    CWnd* main = nullptr;
    CWnd* MainWindow() const override { return main; }
};

struct PageWnd : CWndCef {
    TitleRecorder* main = nullptr;
    ClientHandlerRef CreateClientHandler() override
    {
        auto handler = std::make_shared<TitleHandler>(m_hWnd);
        handler->main = main;
        return handler;
    }
};

// The rows a page's window answers: the page style at once, the prices asked for through
// the page's executeJS (as the frame does once its prices are there).
struct Rows {
    std::string skin;
    std::vector<int> styleCallers, priceCallers;
    std::string pricesAsked;
    bool OnStyle(int browser, const std::string&, const std::string&, const std::string&, std::string& result)
    {
        styleCallers.push_back(browser);
        result = R"({"skin":")" + skin + R"(","raise":"red","language":"cn"})";
        return true;
    }
    bool OnPrices(int browser, const std::string&, const std::string&, const std::string& params, std::string&)
    {
        priceCallers.push_back(browser);
        pricesAsked = params;
        Json::Value merchs(Json::arrayValue);
        const struct {
            const char* code;
            const char* name;
            double price, close;
        } kPrices[] = {{"600036", "招商银行", 35.12, 34.80}, {"600000", "浦发银行", 8.47, 8.52}, {"000001", "平安银行", 11.30, 11.25}};
        for (const auto& p : kPrices) {
            Json::Value m;
            m["code"] = p.code;
            m["name"] = p.name;
            m["PriceNew"] = p.price;
            m["PricePrevClose"] = p.close;
            merchs.append(m);
        }
        Json::Value value;
        value["Merchs"] = merchs;
        CJsBridgeRegistry::Instance()->ExecuteJs(L"MerchRealtimeprice", value, browser);
        return true;
    }
};

// A page that hands back what it was given: the data of each reply and the params of each
// call of the program, sent again as the params of the command "Echo".
const char* const kEchoPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>echo</title><script>
function send(id, content, params) {
  executeNative(JSON.stringify({id: id, payload: {command: 'msg', content: content, params: params}}));
}
window.executeJSCallback = function (text) {
  var reply = JSON.parse(text);
  if (reply.id === 'ask') send('back', 'Echo', {from: 'reply', data: reply.payload.result.data});
};
window.executeJS = function (text) {
  var call = JSON.parse(text);
  send('back', 'Echo', {from: 'call ' + call.payload.name, data: call.payload.params.text});
};
</script></head><body style="background:#ffffff">echo</body></html>)";

// Texts that a single-quoted script literal must carry unchanged.
const std::string kAwkward = std::string("it's \"quoted\" \\ back\\slash\r\nline\nbreak ") + "\xE2\x80\xA8sep\xE2\x80\xA9par " +
                             "</script> 中文 \t tab";

struct EchoRows {
    std::vector<Json::Value> echoed;
    bool OnAsk(int, const std::string&, const std::string&, const std::string&, std::string& result)
    {
        result = kAwkward;
        return true;
    }
    bool OnEcho(int, const std::string&, const std::string&, const std::string& params, std::string&)
    {
        Json::Value v;
        Json::Reader().parse(params, v);
        echoed.push_back(v);
        return true;
    }
};

struct BridgePageOnDisplay : ::testing::Test {
    void SetUp() override
    {
        if (!CWndCef::IsBrowserAvailable())
            GTEST_SKIP() << "no window system or no browser engine in this build";
        ASSERT_FALSE(page.empty());
        CJsBridgeRegistry::Instance()->Reset();
        auto* entry = new CJsWindowEntry(CJsBridgeRegistry::Instance());
        entry->AddCommand("msg", "SkinFaceConfig", &rows, &Rows::OnStyle);
        entry->AddCommand("msg", "MerchRealtimeprice", &rows, &Rows::OnPrices);
        ASSERT_TRUE(CJsBridgeRegistry::Instance()->RegisterWindow(&rows, entry));
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 620, 330), nullptr, 0));
        wnd.main = &main;
    }
    void TearDown() override
    {
        if (::IsWindow(top.GetSafeHwnd()))
            top.DestroyWindow();
        if (::IsWindow(main.GetSafeHwnd()))
            main.DestroyWindow();
        CJsBridgeRegistry::Instance()->Reset();
    }

    const std::string page = BridgePage();
    testhttp::LocalHttpServer server{[this](const testhttp::Request& r) {
        testhttp::Reply reply;
        reply.contentType = "text/html; charset=utf-8";
        reply.body = r.path.rfind("/bridge.html", 0) == 0 ? page
                     : r.path == "/echo.html"              ? kEchoPage
                                                           : "<html><title>other</title></html>";
        return reply;
    }};
    Rows rows;
    TitleRecorder main;
    CWnd top;
    PageWnd wnd;
};

TEST_F(BridgePageOnDisplay, PageGetsItsStyleAndPricesAndShowsThem)
{
    struct Case {
        const char* skin;
        COLORREF background;  // the page's body for that skin
    };
    const Case cases[] = {{"black", RGB(0x10, 0x14, 0x18)}, {"white", RGB(0xf4, 0xf4, 0xf4)}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        rows.skin = c.skin;
        main.titles.clear();
        const CString url(server.Url("/bridge.html?codes=600000,000001,600036").c_str());
        if (first) {
            ASSERT_TRUE(wnd.Create(11, &top, CRect(0, 0, 600, 300), url));
            EXPECT_EQ(wnd.GetBrowserId(), -1);
            top.ShowWindow(SW_SHOW);
        } else {
            wnd.Navigate(url);
        }
        // The prices arrived in the page (its title counts the rows it shows).
        ASSERT_TRUE(PumpUntil([&] { return main.Has("prices 3"); }));
        const int id = wnd.GetBrowserId();
        ASSERT_GT(id, 0);
        if (first) {
            // One id: the bridge's page, the handler's browser and the listener's record.
            EXPECT_EQ(CJsBridgeRegistry::Instance()->FindPage(id), static_cast<CJsBridgePage*>(&wnd));
            EXPECT_EQ(CJsBridgeRegistry::Instance()->FindPageWindow(id), wnd.GetSafeHwnd());
            EXPECT_EQ(zvq_ceflistener::CCefListener::Instance()->FindBrowserById(id), wnd.GetClientHandler());
            EXPECT_EQ(U8(CJsBridgeRegistry::Instance()->GetPageUrl(id)), U8(url));
        }
        EXPECT_EQ(rows.styleCallers.back(), id);
        EXPECT_EQ(rows.priceCallers.back(), id);
        const Json::Value asked = [&] {
            Json::Value v;
            Json::Reader().parse(rows.pricesAsked, v);
            return v;
        }();
        EXPECT_EQ(asked["Merchs"].size(), 3u);
        EXPECT_EQ(asked["Merchs"][2]["code"].asString(), "600036");

        // What the page shows, read back from its document.
        wnd.LoadHtml("document.title = 'shown: ' + document.getElementById('style').textContent + ' | ' +"
                     " Array.from(document.querySelectorAll('#prices tr')).map(function (r) {"
                     " return r.cells[0].textContent + ' ' + r.cells[2].textContent + ' ' + r.cells[2].className; }).join(', ')");
        ASSERT_TRUE(PumpUntil([&] { return !main.LastStarting("shown: ").empty(); }, 30));
        EXPECT_EQ(main.LastStarting("shown: "), std::string("shown: style: ") + c.skin +
                                                    " / red / cn | 600036 35.12 price up, 600000 8.47 price down, "
                                                    "000001 11.30 price up");
        ASSERT_TRUE(PumpUntil([&] { return platform::test::RenderedPixel(wnd.GetSafeHwnd(), 590, 290) == c.background; }, 30))
            << std::hex << platform::test::RenderedPixel(wnd.GetSafeHwnd(), 590, 290);
        const char* out = std::getenv("VEXA_TEST_OUTPUT");
        platform::test::RenderToPng(top.GetSafeHwnd(),
                                    std::string(out ? out : "/tmp") + "/cefclient/bridge_page_" + c.skin + ".png");
        first = false;
    }

    // The page leaves the bridge with its window: nothing reaches its id afterwards.
    const int id = wnd.GetBrowserId();
    wnd.DestroyWindow();
    EXPECT_EQ(CJsBridgeRegistry::Instance()->FindPage(id), nullptr);
    EXPECT_EQ(CJsBridgeRegistry::Instance()->ExecuteJs(L"MerchRealtimeprice", Json::Value(), id), 0);
}

// What the program answers and sends reaches the page's functions exactly, whatever the
// text holds: quotes, backslashes, line breaks, the line and paragraph separators.
TEST_F(BridgePageOnDisplay, RepliesAndCallsReachThePageExactly)
{
    EchoRows echo;
    auto* entry = new CJsWindowEntry(CJsBridgeRegistry::Instance());
    entry->AddCommand("msg", "Ask", &echo, &EchoRows::OnAsk);
    entry->AddCommand("msg", "Echo", &echo, &EchoRows::OnEcho);
    ASSERT_TRUE(CJsBridgeRegistry::Instance()->RegisterWindow(&echo, entry));
    ASSERT_TRUE(wnd.Create(11, &top, CRect(0, 0, 600, 300), CString(server.Url("/echo.html").c_str())));
    top.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return main.Has("echo"); }));
    const int id = wnd.GetBrowserId();
    ASSERT_GT(id, 0);

    wnd.LoadHtml("send('ask', 'Ask', null)");
    ASSERT_TRUE(PumpUntil([&] { return echo.echoed.size() == 1; }, 30));
    EXPECT_EQ(echo.echoed[0]["from"].asString(), "reply");
    EXPECT_EQ(echo.echoed[0]["data"].asString(), kAwkward);

    Json::Value value;
    value["text"] = kAwkward;
    ASSERT_EQ(CJsBridgeRegistry::Instance()->ExecuteJs(L"awkward", value, id), 1);
    ASSERT_TRUE(PumpUntil([&] { return echo.echoed.size() == 2; }, 30));
    EXPECT_EQ(echo.echoed[1]["from"].asString(), "call awkward");
    EXPECT_EQ(echo.echoed[1]["data"].asString(), kAwkward);
    // The same through the written-at-once form of large answers.
    Json::FastWriter writer;
    ASSERT_EQ(CJsBridgeRegistry::Instance()->ExecuteJsText(L"awkwardText", writer.write(value), id), 1);
    ASSERT_TRUE(PumpUntil([&] { return echo.echoed.size() == 3; }, 30));
    EXPECT_EQ(echo.echoed[2]["from"].asString(), "call awkwardText");
    EXPECT_EQ(echo.echoed[2]["data"].asString(), kAwkward);
}

} // namespace
