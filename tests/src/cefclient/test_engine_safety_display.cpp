// The browser engine keeps its safety whatever the environment asks for (Xvfb, the tests'
// local HTTP servers): the process starts with switches that would open a debugging port
// and turn web security and plug-ins off, and still no debugging port listens, a page
// cannot read another site's answer, and the session cookies are kept Secure, so a page
// over plain http never sees them.
#include "cefclient/CefEngine.h"
#include "cefclient/ClientHandler.h"
#include "cefclient/WndCef.h"

#include "afx.h"
#include "platform_test.h"
#include "platform_test_http.h"

#include "cefclient/display_support.h"

#include <gtest/gtest.h>

#if __has_include(<QWebEngineProfile>)
#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#define VEXA_TEST_COOKIE_STORE 1
#endif

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using cefdisplay::PumpUntil;
using cefdisplay::U8;

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

bool Refused(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    const bool refused = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}

// The first IPv4 address of this machine that is not a loopback one; empty when none.
std::string OutsideAddress()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return "";
    std::string found;
    for (ifaddrs* a = list; a && found.empty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        found = text;
    }
    ::freeifaddrs(list);
    return found;
}

// The switches this process asks for, before any engine starts (so for every display test
// of the executable): the engine must drop them.
const int kFlagPort = FreePort();
const int kEnvPort = FreePort();
const bool kAskedForUnsafeSwitches = [] {
    const char* old = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const std::string flags = std::string(old ? old : "") + " --remote-debugging-port=" + std::to_string(kFlagPort) +
                              " --disable-web-security --enable-plugins";
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
    ::setenv("QTWEBENGINE_REMOTE_DEBUGGING", std::to_string(kEnvPort).c_str(), 1);
    return true;
}();

// Stands for the main window: keeps the page titles.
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
    std::string Last(const std::string& prefix) const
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

// The page reads another site's answer.
const char* const kPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>page</title></head>
<body style="background:#ffffff"><script>
fetch('@OTHER@').then(function (r) { return r.text(); })
  .then(function (t) { document.title = 'fetch read ' + t; }, function () { document.title = 'fetch blocked'; });
</script></body></html>)";

struct EngineSafety : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(kAskedForUnsafeSwitches);
        CWndCef::SetEngineUserAgent(L"Mozilla/5.0 (test) Vexa/1.0");
        if (!CWndCef::IsBrowserAvailable())
            GTEST_SKIP() << "no window system or no browser engine in this build";
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 320, 200), nullptr, 0));
        wnd.main = &main;
    }
    void TearDown() override
    {
        if (::IsWindow(top.GetSafeHwnd()))
            top.DestroyWindow();
        if (::IsWindow(main.GetSafeHwnd()))
            main.DestroyWindow();
    }

    testhttp::LocalHttpServer other{[](const testhttp::Request&) {
        testhttp::Reply reply;
        reply.contentType = "text/plain";
        reply.body = "secret of the other site";
        return reply;
    }};
    testhttp::LocalHttpServer site{[this](const testhttp::Request& r) {
        testhttp::Reply reply;
        reply.contentType = "text/html; charset=utf-8";
        std::string body = kPage;
        const std::string other_url = "http://localhost:" + std::to_string(other.Port()) + "/data";
        body.replace(body.find("@OTHER@"), 7, other_url);
        reply.body = r.path == "/page.html" ? body : "";
        return reply;
    }};
    TitleRecorder main;
    CWnd top;
    PageWnd wnd;
};

TEST_F(EngineSafety, SwitchesAskedForDoNotOpenTheEngineAndCookiesStaySecure)
{
    ASSERT_TRUE(wnd.Create(13, &top, CRect(0, 0, 300, 160), CString(site.Url("/page.html").c_str())));
    top.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return wnd.IsBrowserShown() && !main.Last("fetch ").empty(); }));

    // Another site's answer stays unread: web security is on.
    EXPECT_EQ(main.Last("fetch "), "fetch blocked");
    // No debugging port listens, whichever way it was asked for.
    EXPECT_TRUE(Refused(kFlagPort));
    EXPECT_TRUE(Refused(kEnvPort));
    // The engine runs with its own switches besides: no desktop proxy, one process a site.
    const char* pszFlags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const std::string flags = pszFlags ? pszFlags : "";
    EXPECT_NE(flags.find("--no-proxy-server"), std::string::npos) << flags;
    EXPECT_NE(flags.find("--process-per-site"), std::string::npos) << flags;
    // The page was asked for with the program's user agent.
    ASSERT_GE(site.Count(), 1u);
    EXPECT_EQ(site.Requests().front().Header("User-Agent"), "Mozilla/5.0 (test) Vexa/1.0");

    // The session's cookies, for this machine's own outside address when it has one (a
    // page of 127.0.0.1 counts as secure to the engine, an outside address over http not).
    const std::string outside = OutsideAddress();
    const std::string domain = outside.empty() ? "127.0.0.1" : outside;
#ifdef VEXA_TEST_COOKIE_STORE
    std::vector<QNetworkCookie> kept;
    QObject context;
    QObject::connect(QWebEngineProfile::defaultProfile()->cookieStore(), &QWebEngineCookieStore::cookieAdded, &context,
                     [&](const QNetworkCookie& c) { kept.push_back(c); });
#endif
    CWndCef::SetSessionCookies({T_CefCookie{"https://" + domain, domain, "token", "tok-secret"},
                                T_CefCookie{"https://" + domain, domain, "x-jwt", "jwt-secret"}});
#ifdef VEXA_TEST_COOKIE_STORE
    // The engine keeps them, every one Secure.
    ASSERT_TRUE(PumpUntil([&] { return kept.size() >= 2; }, 30));
    for (const QNetworkCookie& c : kept) {
        EXPECT_TRUE(c.isSecure()) << c.name().toStdString();
        EXPECT_EQ(c.domain().toStdString(), domain);
    }
#endif
    if (outside.empty()) {
        GTEST_SKIP() << "no outside address on this machine: plain http pages not tried";
        return;
    }
    // A page over plain http on that address sees none of them, and none is sent to it.
    testhttp::LocalHttpServer plain(
        [](const testhttp::Request&) {
            testhttp::Reply reply;
            reply.contentType = "text/html; charset=utf-8";
            reply.body = "<html><body><script>document.title = 'plain [' + document.cookie + ']';</script></body></html>";
            return reply;
        },
        outside);
    main.titles.clear();
    wnd.Navigate(CString(plain.Url("/plain.html").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return !main.Last("plain [").empty(); }, 60));
    EXPECT_EQ(main.Last("plain ["), "plain []");
    ASSERT_GE(plain.Count(), 1u);
    for (const testhttp::Request& r : plain.Requests())
        EXPECT_EQ(r.Header("Cookie"), "") << r.path;
}

} // namespace
