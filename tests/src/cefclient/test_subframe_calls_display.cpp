// A service page with frames inside it, in a real browser window (Xvfb) over two local
// servers: the frame's commands that read the user's record answer the service page and a
// frame of the service's own site, but not a frame of another site inside it, which is
// refused and logged by its own host; and no frame reaches the page channel directly.
#include "app/session_support.h"
#include "cefclient/ClientHandler.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "config/ConfigManager.h"

#include "afx.h"
#include "platform_test.h"
#include "platform_test_http.h"

#include "cefclient/display_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using cefdisplay::PumpUntil;
using cefdisplay::U8;

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

class LogFrame : public CMainFrame {
public:
    std::vector<std::string> log;

protected:
    void WriteLog(const CString& s) override { log.push_back(U8(s)); }
};

// Stands for the main window of the page's handler: keeps the page titles.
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

// The service page lists the replies it got (by call id, sorted) in its title.
const char* const kServicePage = R"(<!doctype html><html><head><meta charset="utf-8"><title>service</title><script>
var got = [];
function executeJSCallback(text) {
  var r = JSON.parse(text);
  got.push(r.id + ':' + r.payload.result.code);
  got.sort();
  document.title = 'replies ' + got.join(' ');
}
</script></head><body style="margin:0;background:#2060a0">
<iframe src="@OWN@" style="width:120px;height:40px;border:0"></iframe>
<iframe src="@AD@" style="width:120px;height:40px;border:0"></iframe>
</body></html>)";

// A frame asks for the user's record, and tells whether it sees the page channel itself.
const char* const kFramePage = R"(<!doctype html><html><body style="background:#e0e0e0"><script>
function ask(id, content) {
  executeNative(JSON.stringify({id: id, payload: {command: 'msg', content: content, params: null}}));
}
var name = location.hostname === 'localhost' ? 'ad' : 'own';
ask(name + '-user', 'GetUser');
ask(name + '-channel-' + (typeof qt !== 'undefined' && qt && qt.webChannelTransport ? 'yes' : 'no'), 'SkinFaceConfig');
</script></body></html>)";

std::string Replace(std::string s, const std::string& what, const std::string& with)
{
    s.replace(s.find(what), what.size(), with);
    return s;
}

struct SubFrameCalls : ::testing::Test {
    void SetUp() override
    {
        if (!CWndCef::IsBrowserAvailable())
            GTEST_SKIP() << "no window system or no browser engine in this build";
        CString error;
        center = apptest::OpenOfflineSession(app, L"frameuser", error);
        ASSERT_NE(center, nullptr) << U8(error);
        frame = new LogFrame;
        ASSERT_TRUE(apptest::ShowFrame(app, frame));
        CConfigManager::Instance()->SetTrustedPageHosts({L"127.0.0.1"});
        ResetJsBridgeRegistry();
        RegisterMainFrameJsCommands(frame);
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 200), nullptr, 0));
        wnd.main = &main;
    }
    void TearDown() override
    {
        if (::IsWindow(top.GetSafeHwnd()))
            top.DestroyWindow();
        if (::IsWindow(main.GetSafeHwnd()))
            main.DestroyWindow();
        ResetJsBridgeRegistry();
        CConfigManager::Instance()->SetTrustedPageHosts({});
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
    }
    std::string LastReplies() const
    {
        for (auto it = main.titles.rbegin(); it != main.titles.rend(); ++it)
            if (it->rfind("replies ", 0) == 0)
                return *it;
        return "";
    }

    testhttp::LocalHttpServer other{[](const testhttp::Request&) {
        testhttp::Reply reply;
        reply.contentType = "text/html; charset=utf-8";
        reply.body = kFramePage;
        return reply;
    }};
    testhttp::LocalHttpServer service{[this](const testhttp::Request& r) {
        testhttp::Reply reply;
        reply.contentType = "text/html; charset=utf-8";
        if (r.path.rfind("/service.html", 0) == 0)
            reply.body = Replace(Replace(kServicePage, "@OWN@", service.Url("/own.html")), "@AD@",
                                 "http://localhost:" + std::to_string(other.Port()) + "/ad.html");
        else
            reply.body = kFramePage;
        return reply;
    }};
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    LogFrame* frame = nullptr;
    TitleRecorder main;
    CWnd top;
    PageWnd wnd;
};

TEST_F(SubFrameCalls, AFrameOfAnotherSiteInsideAServicePageRunsNothingOfTheUsers)
{
    ASSERT_TRUE(wnd.Create(12, &top, CRect(0, 0, 400, 160), CString(service.Url("/service.html").c_str())));
    top.ShowWindow(SW_SHOW);
    // Both frames asked twice: their own site's frame is answered, the other site's is not.
    ASSERT_TRUE(PumpUntil([&] {
        const std::string replies = LastReplies();
        return std::count(replies.begin(), replies.end(), ':') == 4;
    })) << LastReplies();
    wnd.LoadHtml("executeNative(JSON.stringify({id: 'top-user', payload: {command: 'msg', content: 'GetUser', params: null}}))");
    ASSERT_TRUE(PumpUntil([&] { return LastReplies().find("top-user") != std::string::npos; }, 30)) << LastReplies();
    EXPECT_EQ(LastReplies(), "replies ad-channel-no:0 ad-user:-1 own-channel-no:0 own-user:0 top-user:0");

    // The refusal is logged by the frame's own host, not the page's.
    const auto refused = std::count_if(frame->log.begin(), frame->log.end(),
                                       [](const std::string& l) { return l.find("refused") != std::string::npos; });
    EXPECT_EQ(refused, 1);
    const auto it = std::find_if(frame->log.begin(), frame->log.end(),
                                 [](const std::string& l) { return l.find("\"GetUser\" refused") != std::string::npos; });
    ASSERT_NE(it, frame->log.end());
    EXPECT_NE(it->find("frame host \"localhost:"), std::string::npos) << *it;
}

} // namespace
