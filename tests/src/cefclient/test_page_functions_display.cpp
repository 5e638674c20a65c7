// Pages in a real browser window (Xvfb) over the tests' local HTTP server: the functions
// put on every frame reach the window's handler with the arguments each sends, keys outside
// edit fields go to the main window, new windows and titles are told to it, a failed load
// shows the error page and outside protocols are not run; drags that may link never reach
// the page and storage requests are answered by the handler.
#include "app/PlexarApp.h"
#include "cefclient/ClientHandler.h"
#include "cefclient/WndCef.h"

#include "afx.h"
#include "platform_test.h"
#include "platform_test_http.h"

#include "cefclient/display_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMimeData>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using cefdisplay::PumpUntil;
using cefdisplay::U8;

// One message of a page function as the handler got it: "name(T:a,I:3,B:0)".
std::string Describe(const std::string& name, const std::vector<T_CefMessageArg>& args)
{
    std::string s = name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        const T_CefMessageArg& a = args[i];
        s += i ? "," : "";
        if (a.m_eKind == T_CefMessageArg::Text)
            s += "T:" + a.m_strText;
        else if (a.m_eKind == T_CefMessageArg::Int)
            s += "I:" + std::to_string(a.m_iValue);
        else
            s += std::string("B:") + (a.m_bValue ? "1" : "0");
    }
    return s + ")";
}

// Stands for the main window: records what the handler sends it and frees the texts.
struct MainRecorder : CWnd {
    std::vector<std::string> got;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        switch (msg) {
        case ClientHandler::kMsgPopup:
        case ClientHandler::kMsgTitle: {
            std::unique_ptr<CString> a(reinterpret_cast<CString*>(w)), b(reinterpret_cast<CString*>(l));
            got.push_back(std::string(msg == ClientHandler::kMsgPopup ? "popup " : "title ") + U8(*a) + " " + U8(*b));
            return 0;
        }
        case ClientHandler::kMsgNativeOpenCfm:
        case ClientHandler::kMsgNativeSelectStock:
            delete reinterpret_cast<CString*>(w);
            return 0;
        case ClientHandler::kMsgKeyDown:
            got.push_back("key " + std::to_string(reinterpret_cast<const MSG*>(w)->wParam));
            return 0;
        default:
            return CWnd::WindowProc(msg, w, l);
        }
    }
    std::vector<std::string> Starting(const std::string& prefix) const
    {
        std::vector<std::string> v;
        for (const std::string& s : got)
            if (s.rfind(prefix, 0) == 0)
                v.push_back(s);
        return v;
    }
};

struct RecordingHandler : ClientHandler {
    using ClientHandler::ClientHandler;
    CWnd* main = nullptr;
    std::vector<std::string> messages;
    std::vector<long long> quotas;
    CWnd* MainWindow() const override { return main; }
    bool OnQuotaRequest(long long size) override
    {
        quotas.push_back(size);
        return ClientHandler::OnQuotaRequest(size);
    }
    bool OnProcessMessageReceived(int id, const std::string& name, const std::vector<T_CefMessageArg>& args) override
    {
        messages.push_back(Describe(name, args));
        return ClientHandler::OnProcessMessageReceived(id, name, args);
    }
};

struct TestWndCef : CWndCef {
    MainRecorder* main = nullptr;
    std::shared_ptr<RecordingHandler> handler;
    ClientHandlerRef CreateClientHandler() override
    {
        handler = std::make_shared<RecordingHandler>(m_hWnd);
        handler->main = main;
        return handler;
    }
};

const char* const kPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>start</title></head>
<body style="margin:0;background:#129a34">
<input id="edit" style="position:absolute;left:300px;top:0;width:90px;height:20px">
<iframe id="sub" src="/sub.html" style="position:absolute;left:300px;top:40px;width:60px;height:30px;border:0"></iframe>
</body></html>)";
const char* const kSubPage = R"(<!doctype html><html><body style="background:#129a34"></body></html>)";

struct PageFunctions : ::testing::Test {
    void SetUp() override
    {
        if (!CWndCef::IsBrowserAvailable())
            GTEST_SKIP() << "no window system or no browser engine in this build";
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 440, 260), nullptr, 0));
        wnd.main = &main;
        ASSERT_TRUE(wnd.Create(9, &top, CRect(10, 10, 410, 210), CString(server.Url("/page.html").c_str())));
        EXPECT_EQ(wnd.GetBrowserId(), -1);
        top.ShowWindow(SW_SHOW);
        ASSERT_TRUE(PumpUntil([&] { return wnd.IsBrowserShown(); }));
        EXPECT_GT(wnd.GetBrowserId(), 0);
        // Loaded, the sub-frame too: the page's title is told.
        ASSERT_TRUE(PumpUntil([&] { return !main.Starting("title start").empty(); }));
        // The address the page really shows, which decides what its calls may do.
        EXPECT_EQ(U8(wnd.GetClientHandler()->GetMainFrameUrl()), server.Url("/page.html"));
        ASSERT_TRUE(PumpUntil([&] { return platform::test::RenderedPixel(wnd.GetSafeHwnd(), 100, 100) == RGB(0x12, 0x9a, 0x34); }));
    }
    void TearDown() override
    {
        if (::IsWindow(top.GetSafeHwnd()))
            top.DestroyWindow();
        if (::IsWindow(main.GetSafeHwnd()))
            main.DestroyWindow();
    }
    // Runs a script in the page and waits until the handler has seen `count` more messages.
    bool Run(const char* script, size_t count)
    {
        const size_t before = wnd.handler->messages.size();
        wnd.LoadHtml(script);
        return PumpUntil([&] { return wnd.handler->messages.size() >= before + count; }, 30);
    }

    testhttp::LocalHttpServer server{[](const testhttp::Request& r) {
        testhttp::Reply reply;
        reply.contentType = "text/html; charset=utf-8";
        reply.dropConnection = r.path.rfind("/gone.html", 0) == 0;
        reply.body = r.path == "/sub.html" ? kSubPage : r.path == "/page.html" ? kPage : "<html><title>other</title></html>";
        return reply;
    }};
    MainRecorder main;
    CWnd top;
    TestWndCef wnd;
};

TEST_F(PageFunctions, EveryFrameCallsWithTheArgumentsEachFunctionSends)
{
    // Calls that do not fit send nothing; the last call tells the checks are through.
    ASSERT_TRUE(Run("NativeOpenCfm('a'); NativeOpenCfm('a', 'b'); NativeOpenCfm('a', 3, 'b'); NativeOpenCfm(1, 2, 3, 4);"
                    "ReLoginPC(); ReLoginPC(1, 2); OpenWebCfm('x', 'y', 'z'); OpenWebCfm('x'); OnlineIme(5);"
                    "addUserStock('c', 'm', 'yes'); linkageWebTrend(2.5, 'c', 7); BrowerIdentifier('x');"
                    "DownloadTrade(); executeNative('{\"id\":\"1\"}', 'more');"
                    "document.title = [NativeSelectStock('s'), BrowerIdentifier()].join('|') === '|' ? 'undefined-both' : 'defined';",
                    10));
    const std::vector<std::string> expected = {
        "NativeOpenCfm(T:a)",
        "NativeOpenCfm(T:a,T:b)",
        "NativeOpenCfm(T:a,I:3,T:b)",
        "ReLoginPC()",
        "OpenWebCfm(T:x,T:y)",
        "OnlineIme()",
        "addUserStock(T:c,T:m,B:0)",
        "linkageWebTrend(I:0,T:c,T:)",
        "executeNative(T:{\"id\":\"1\"})",
        "NativeSelectStock(T:s)",
    };
    EXPECT_EQ(wnd.handler->messages, expected);
    EXPECT_TRUE(PumpUntil([&] { return !main.Starting("title undefined-both").empty(); }, 30));

    // A sub-frame has the functions too, and its calls come from the same browser.
    ASSERT_TRUE(Run("document.getElementById('sub').contentWindow.callNativeCallback('from-sub')", 1));
    EXPECT_EQ(wnd.handler->messages.back(), "callNativeCallback(T:from-sub)");
}

// The host holds to the table of page functions itself: a page that talks to the channel
// directly gets no other name, shape or kind of value through.
TEST_F(PageFunctions, TheHostRefusesWhatIsNotAPageFunction)
{
    ASSERT_TRUE(Run("new QWebChannel(qt.webChannelTransport, function (ch) { var b = ch.objects.vexaBridge;"
                    " b.send('ExitApp', 'T', ['x'], ''); b.send('BrowerIdentifier', '', [], '');"
                    " b.send('nativeopencfm', 'T', ['a'], ''); b.send('NativeOpenCfm', 'TIT', ['a', '3', 'b'], '');"
                    " b.send('NativeOpenCfm', 'TTTT', ['a', 'b', 'c', 'd'], ''); b.send('addUserStock', 'TTB', ['c', 'm', 'yes'], '');"
                    " b.send('linkageWebTrend', 'ITT', [2.5, 'c', 'd'], ''); b.send('OpenWebCfm', 'TT', ['x'], '');"
                    " b.send('executeNative', 'T', [{}], ''); b.send('OnlineIme', 'I', [5], '');"
                    " b.send('NativeOpenCfm', 'TIT', ['a', 3, 'b'], ''); })",
                    1));
    // Let anything else that was to come arrive.
    for (int i = 0; i < 20; ++i)
        platform::test::PumpUntil([](void*) { return false; }, nullptr, 5);
    EXPECT_EQ(wnd.handler->messages, (std::vector<std::string>{"NativeOpenCfm(T:a,I:3,T:b)"}));
}

// A click or a key on the page is the user's input, taken once; a page's script makes none.
TEST_F(PageFunctions, TheUsersClickCountsOnce)
{
    ICefPage* page = wnd.GetClientHandler()->GetBrowser();
    ASSERT_NE(page, nullptr);
    wnd.LoadHtml("document.body.dispatchEvent(new MouseEvent('mousedown', {bubbles: true}));"
                 "document.body.click(); document.title = 'scripted'");
    ASSERT_TRUE(PumpUntil([&] { return !main.Starting("title scripted").empty(); }, 30));
    EXPECT_FALSE(page->TakeUserInput(3));
    // The press as the window system hands it: to the engine's widget inside the view.
    QWidget* view = page->Widget();
    QWidget* engine = view->focusProxy();
    ASSERT_NE(engine, nullptr);
    const auto Press = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), engine->mapToGlobal(QPointF(100, 100)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(engine, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(100, 100), engine->mapToGlobal(QPointF(100, 100)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(engine, &release);
    };
    Press();
    EXPECT_TRUE(page->TakeUserInput(3));
    EXPECT_FALSE(page->TakeUserInput(3));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
    QCoreApplication::sendEvent(engine, &key);
    EXPECT_TRUE(page->TakeUserInput(3));
    // An old input no longer counts.
    Press();
    for (int i = 0; i < 20; ++i)
        platform::test::PumpUntil([](void*) { return false; }, nullptr, 5);
    EXPECT_FALSE(page->TakeUserInput(0));
}

TEST_F(PageFunctions, KeysOutsideEditFieldsGoToTheMainWindow)
{
    wnd.SetFocus();
    platform::test::ClickAt(wnd.GetSafeHwnd(), 100, 100);
    platform::test::KeyPress('6');
    ASSERT_TRUE(PumpUntil([&] { return !main.Starting("key ").empty(); }, 30));
    EXPECT_EQ(main.Starting("key "), (std::vector<std::string>{"key " + std::to_string('6')}));

    // In an edit field the page keeps its keys.
    wnd.LoadHtml("document.getElementById('edit').focus()");
    for (int i = 0; i < 20; ++i)
        platform::test::PumpUntil([](void*) { return false; }, nullptr, 5);
    platform::test::KeyPress('7');
    wnd.LoadHtml("setTimeout(function () { document.title = 'edit:' + document.getElementById('edit').value; }, 200)");
    ASSERT_TRUE(PumpUntil([&] { return !main.Starting("title edit:").empty(); }, 30));
    EXPECT_EQ(main.Starting("title edit:").back().substr(0, 12), "title edit:7");
    EXPECT_EQ(main.Starting("key ").size(), 1u);
}

TEST_F(PageFunctions, NewWindowsAreToldAndNotOpened)
{
    // A named window is told with its name and the address made absolute; a sub-frame's too;
    // one without a name (or "_blank") by its address alone. The page gets no window back.
    const std::string target = server.Url("/news.html");
    wnd.LoadHtml("document.title = 'opened ' + (window.open('/news.html', '要闻') === null)");
    ASSERT_TRUE(PumpUntil([&] { return !main.Starting("popup ").empty(); }, 30));
    EXPECT_EQ(main.Starting("popup ").front(), "popup 要闻 " + target);
    EXPECT_TRUE(PumpUntil([&] { return !main.Starting("title opened true").empty(); }, 30));
    wnd.LoadHtml("document.getElementById('sub').contentWindow.open('other.html', 'side')");
    ASSERT_TRUE(PumpUntil([&] { return main.Starting("popup ").size() == 2; }, 30));
    EXPECT_EQ(main.Starting("popup ").back(), "popup side " + server.Url("/other.html"));
    wnd.LoadHtml("window.open('" + target + "', '_blank')");
    ASSERT_TRUE(PumpUntil([&] { return main.Starting("popup ").size() == 3; }, 30));
    EXPECT_EQ(main.Starting("popup ").back(), "popup  " + target);
    // The page stays where it was.
    EXPECT_EQ(platform::test::RenderedPixel(wnd.GetSafeHwnd(), 100, 100), RGB(0x12, 0x9a, 0x34));
}

TEST_F(PageFunctions, FailedLoadShowsTheErrorPageAndOutsideProtocolsAreNotRun)
{
    wnd.LoadHtml("location.href = 'tencent://message/?uin=1'");
    for (int i = 0; i < 50; ++i)
        platform::test::PumpUntil([](void*) { return false; }, nullptr, 5);
    EXPECT_EQ(platform::test::RenderedPixel(wnd.GetSafeHwnd(), 100, 100), RGB(0x12, 0x9a, 0x34));

    // The server closes the connection without a reply: the error page in the skin's colours.
    struct Skin {
        BOOL black;
        const char* name;
        COLORREF background;
    };
    for (const Skin& skin : {Skin{TRUE, "black", RGB(0x23, 0x22, 0x28)}, Skin{FALSE, "white", RGB(0xf4, 0xf4, 0xf4)}}) {
        SCOPED_TRACE(skin.name);
        SetBlackSkin(skin.black);
        const CString gone(server.Url(std::string("/gone.html?") + skin.name).c_str());
        wnd.Navigate(gone);
        ASSERT_TRUE(PumpUntil([&] { return platform::test::RenderedPixel(wnd.GetSafeHwnd(), 5, 5) == skin.background; }, 60));
        EXPECT_EQ(wnd.GetUrl(), gone);
        const char* out = std::getenv("VEXA_TEST_OUTPUT");
        platform::test::RenderToPng(top.GetSafeHwnd(),
                                    std::string(out ? out : "/tmp") + "/cefclient/error_page_" + skin.name + ".png");
    }
    SetBlackSkin(TRUE);
}

TEST_F(PageFunctions, DragsThatMayLinkNeverReachThePage)
{
    wnd.LoadHtml("document.addEventListener('dragenter', function (e) {"
                 " document.title = 'dragenter ' + e.dataTransfer.types.join(','); }, true)");
    QWidget* view = wnd.GetClientHandler()->GetBrowser()->Widget();
    ASSERT_NE(view, nullptr);
    struct Case {
        Qt::DropActions actions;
        bool reachesPage;
    } cases[] = {
        {Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, false},
        {Qt::LinkAction, false},
        {Qt::CopyAction, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.actions));
        main.got.clear();
        QMimeData data;
        data.setText(QStringLiteral("dragged"));
        data.setUrls({QUrl(QStringLiteral("https://elsewhere.example/"))});
        const QPointF at(100, 100);
        QDragEnterEvent enter(at.toPoint(), c.actions, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QCoreApplication::sendEvent(view, &enter);
        EXPECT_EQ(enter.isAccepted(), c.reachesPage);
        if (c.reachesPage) {
            EXPECT_TRUE(PumpUntil([&] { return !main.Starting("title dragenter").empty(); }, 30));
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(view, &leave);
        } else {
            for (int i = 0; i < 50; ++i)
                platform::test::PumpUntil([](void*) { return false; }, nullptr, 5);
            EXPECT_TRUE(main.Starting("title dragenter").empty());
        }
    }
}

TEST_F(PageFunctions, StorageRequestsAreAnsweredByTheHandler)
{
    // A refused request keeps what was granted before.
    struct Case {
        long long size;
        const char* granted;  // what the page's callback was told
    } cases[] = {
        {1048576, "1048576"},
        {20971521, "1048576"},
        {20971520, "20971520"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string size = std::to_string(c.size);
        wnd.LoadHtml("navigator.webkitPersistentStorage.requestQuota(" + size + ", function (g) {"
                     " document.title = 'quota " + size + " granted ' + g; }, function (e) {"
                     " document.title = 'quota " + size + " error ' + e.name; })");
        const std::string prefix = "title quota " + size + " ";
        ASSERT_TRUE(PumpUntil([&] { return !main.Starting(prefix).empty(); }, 30));
        const std::string told = main.Starting(prefix).back();
        EXPECT_EQ(told.rfind(prefix + "granted " + c.granted + " ", 0), 0u) << told;
    }
    EXPECT_EQ(wnd.handler->quotas, (std::vector<long long>{1048576, 20971521, 20971520}));
}

} // namespace
