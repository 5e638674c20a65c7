// The browser handler without an engine: a page view stand-in reports its events, and the
// handler's messages are recorded by windows standing for the owner and the main window.
#include "cefclient/ClientHandler.h"
#include "line5/Line5Program.h"

#include "afx.h"
#include "business/CefListener.h"
#include "commonlib/UrlParser.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string U8(const CString& s)
{
    return std::string(CW2A(s.GetString(), CP_UTF8));
}

// A window that records what reaches it and frees the texts the handler hands over, as
// their receivers do.
struct Recorder : CWnd {
    // For a command w is the command id, for a key message the key code; it stays 0 for messages
    // that carry texts, whose pointers are no longer valid after the call.
    struct Got {
        UINT msg;
        WPARAM w;
        std::string a, b;  // texts of the payload
    };
    std::vector<Got> got;
    bool Make()
    {
        // The window is never shown; it exists so that messages have a real handle to go to.
        return CreateEx(0, AfxRegisterWndClass(0), L"rec", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0) != FALSE;
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override
    {
        switch (msg) {
        // The owner hears of page creation and loading as commands, with the event in w.
        case WM_COMMAND:
            got.push_back({msg, w, {}, {}});
            return 0;
        case ClientHandler::kMsgPopup:
        case ClientHandler::kMsgTitle: {
            // Both parameters are heap strings that now belong to the receiver. They are copied as
            // UTF-8 before they are deleted, since nothing else frees them once the message has
            // arrived.
            auto* a = reinterpret_cast<CString*>(w);
            auto* b = reinterpret_cast<CString*>(l);
            got.push_back({msg, 0, U8(*a), U8(*b)});
            delete a;
            delete b;
            return 0;
        }
        case ClientHandler::kMsgNativeOpenCfm:
        case ClientHandler::kMsgNativeSelectStock:
        case ClientHandler::kMsgNativeOpenCfmLine5:
        case ClientHandler::kMsgNativeSelectStockLine5: {
            // These messages carry a single heap string in w, owned by the receiver as well.
            auto* a = reinterpret_cast<CString*>(w);
            got.push_back({msg, 0, U8(*a), {}});
            delete a;
            return 0;
        }
        case ClientHandler::kMsgOnlineIme:
        case ClientHandler::kMsgOnlineImeLine5:
            // Here the text is a plain wide string in l, not a CString object, so it is copied and
            // not deleted.
            got.push_back({msg, 0, U8(CString(reinterpret_cast<const wchar_t*>(l))), {}});
            return 0;
        case ClientHandler::kMsgKeyDown: {
            // The pointer leads to a MSG of the sender, which is readable because this message is
            // sent and not posted. The key code and the window are taken out while the call lasts.
            const MSG* m = reinterpret_cast<const MSG*>(w);
            got.push_back({msg, m->wParam, m->hwnd == m_hWnd ? "main" : "other",
                           m->message == WM_KEYDOWN ? "keydown" : "?"});
            return 0;
        }
        default:
            return CWnd::WindowProc(msg, w, l);
        }
    }
};

// The handler with the test's main window.
struct Handler : ClientHandler {
    using ClientHandler::ClientHandler;
    CWnd* main = nullptr;
    // Replaces the lookup of the program's main window, so a test can also try the case of no main
    // window by setting null.
    CWnd* MainWindow() const override { return main; }
};

// A page view stand-in: it reports its creation when its client is set.
struct FakePage : ICefPage {
    explicit FakePage(int id) : id(id) {}
    int id;
    ICefPageClient* client = nullptr;
    // Scripts are collected and not run, so a test can compare exactly what the handler passed on.
    std::vector<std::string> scripts;
    QWidget* Widget() override { return nullptr; }
    void Load(const QString&) override {}
    void Reload() override {}
    bool IsLoading() const override { return false; }
    void SetBackColor(int, int, int) override {}
    int GetId() const override { return id; }
    std::string url = "https://svc.example.com/h5/index.html";
    std::string GetUrl() const override { return url; }
    void ExecuteJavaScript(const std::string& s) override { scripts.push_back(s); }
    // Reporting creation inside this call means the handler already knows its id when
    // AttachBrowser returns, with no pumping. A null client, as given on detaching, reports
    // nothing.
    void SetClient(ICefPageClient* c) override
    {
        client = c;
        if (c)
            c->OnPageCreated(id);
    }
};

// Leaves the kind at its default, which the handler reads as text; Int below has to set the kind
// itself.
T_CefMessageArg Text(const char* s)
{
    T_CefMessageArg a;
    a.m_strText = s;
    return a;
}

T_CefMessageArg Int(int i)
{
    T_CefMessageArg a;
    a.m_eKind = T_CefMessageArg::Int;
    a.m_iValue = i;
    return a;
}

// Two separate recorders show which window a message was meant for: page life goes to the owner,
// page requests to the main window.
struct HandlerTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(main.Make());
        ASSERT_TRUE(owner.Make());
    }
    void TearDown() override
    {
        // Messages still in the queue carry heap strings. They are delivered while the recorders
        // exist, which then free them; after the windows are destroyed nobody would.
        platform::test::Pump();
        main.DestroyWindow();
        owner.DestroyWindow();
    }
    Recorder main, owner;
};

TEST_F(HandlerTest, PageFunctionMessagesReachTheMainWindowOrTheBridge)
{
    auto h = std::make_shared<Handler>(owner.GetSafeHwnd());
    h->main = &main;
    // The return value and the message are separate results. OnlineIme posts its message and still
    // returns false, while executeNative returns true though nothing reaches the main window.
    struct Case {
        const char* name;
        std::vector<T_CefMessageArg> args;
        bool handled;
        UINT msg;  // 0: nothing reaches the main window
        const char* text;
    } cases[] = {
        {"NativeOpenCfm", {}, false, 0, ""},
        {"NativeOpenCfm", {Text("智能选股")}, true, ClientHandler::kMsgNativeOpenCfm, "智能选股"},
        {"NativeOpenCfm", {Text("a"), Int(3), Text("b")}, true, ClientHandler::kMsgNativeOpenCfm, "a"},
        {"NativeOpenCfm", {Int(5)}, true, ClientHandler::kMsgNativeOpenCfm, ""},  // not a text: empty
        {"NativeSelectStock", {Text("策略")}, true, ClientHandler::kMsgNativeSelectStock, "策略"},
        {"OnlineIme", {Text("https://ime.example.com/")}, false, ClientHandler::kMsgOnlineIme, "https://ime.example.com/"},
        {"OnlineIme", {}, false, 0, ""},
        {"executeNative", {Text("not json")}, true, 0, ""},
        {"callNativeCallback", {Text("{\"id\":\"1\"}")}, true, 0, ""},
        {"executeNative", {}, false, 0, ""},
        {"executenative", {Text("{}")}, false, 0, ""},  // the case counts
        {"TradeLogin", {}, true, 0, ""},
        {"TradeLogin", {Text("x")}, true, 0, ""},
        {"OpenWebCfm", {Text("a"), Text("b")}, false, 0, ""},
        {"ShowWebDlg", {Text("a"), Text("b"), Text("c")}, false, 0, ""},
        {"NoSuchName", {Text("x")}, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts empty, so the single message expected below belongs to that row.
        main.got.clear();
        EXPECT_EQ(h->OnProcessMessageReceived(7, c.name, c.args), c.handled);
        platform::test::Pump();
        if (c.msg == 0) {
            EXPECT_TRUE(main.got.empty());
            continue;
        }
        ASSERT_EQ(main.got.size(), 1u);
        EXPECT_EQ(main.got[0].msg, c.msg);
        EXPECT_EQ(main.got[0].a, c.text);
    }
    // The line-5 program numbers the three window messages apart.
    SetLine5Program(true);
    const struct {
        const char* name;
        UINT msg;
    } line5[] = {{"NativeOpenCfm", ClientHandler::kMsgNativeOpenCfmLine5},
                 {"NativeSelectStock", ClientHandler::kMsgNativeSelectStockLine5},
                 {"OnlineIme", ClientHandler::kMsgOnlineImeLine5}};
    // Same names and same kind of argument as above; only the program switch changes the message
    // numbers.
    for (const auto& c : line5) {
        SCOPED_TRACE(c.name);
        main.got.clear();
        h->OnProcessMessageReceived(7, c.name, {Text("x")});
        platform::test::Pump();
        ASSERT_EQ(main.got.size(), 1u);
        EXPECT_EQ(main.got[0].msg, c.msg);
    }
    // The switch holds for the whole process, so it is put back for the tests that follow.
    SetLine5Program(false);
    // The numbers themselves are pinned, because comparing constants with each other would not
    // notice a changed value.
    EXPECT_EQ(UINT(ClientHandler::kMsgNativeOpenCfmLine5), 3031u);
    EXPECT_EQ(UINT(ClientHandler::kMsgNativeSelectStockLine5), 3032u);
    EXPECT_EQ(UINT(ClientHandler::kMsgOnlineImeLine5), 4013u);
    // Without a main window nothing is posted and the copy is not lost (the sanitizer
    // build checks the leak).
    h->main = nullptr;
    // The same call with a text returned true in the table, so the result depends on there being a
    // main window. OnlineIme returns false in both cases.
    EXPECT_FALSE(h->OnProcessMessageReceived(7, "NativeOpenCfm", {Text("x")}));
    EXPECT_FALSE(h->OnProcessMessageReceived(7, "OnlineIme", {Text("https://a.example/")}));
}

TEST_F(HandlerTest, PageLifeReachesTheOwnerAndTheListener)
{
    auto* listener = zvq_ceflistener::CCefListener::Instance();
    // The count covers the whole process, so only the difference from this starting value is
    // checked.
    const int openBefore = ClientHandler::GetOpenBrowserCount();
    // Made as a shared pointer because the listener hands back a shared reference, which is
    // compared with this one below.
    auto h = std::make_shared<Handler>(owner.GetSafeHwnd());
    EXPECT_EQ(h->GetBrowserId(), 0);
    EXPECT_EQ(h->GetBrowser(), nullptr);
    EXPECT_EQ(h->GetHostParentWindow(), nullptr);
    // With no page attached a script has nowhere to go, and the caller learns it from the result.
    EXPECT_FALSE(h->ExecuteJavaScript("x()"));

    FakePage page(4711);
    // Attaching sets the handler as the page's client, the page at once reports id 4711, and the
    // handler takes that id, enters the listener's registry and raises the open count.
    h->AttachBrowser(&page);
    EXPECT_EQ(h->GetBrowser(), &page);
    EXPECT_EQ(h->GetBrowserId(), 4711);
    EXPECT_EQ(listener->FindBrowserById(4711), h);
    EXPECT_EQ(ClientHandler::GetOpenBrowserCount(), openBefore + 1);
    // A second view does not replace the first.
    FakePage other(4712);
    h->AttachBrowser(&other);
    EXPECT_EQ(h->GetBrowser(), &page);

    // The events go in through the client pointer the page was given, the way a real view would
    // report them.
    page.client->OnLoadStart();
    page.client->OnLoadEnd();
    std::vector<WPARAM> commands;
    for (const auto& g : owner.got)
        commands.push_back(g.w);
    // The queue has not been pumped since the page was attached, so these commands reached the
    // owner directly and in the order of the events.
    EXPECT_EQ(commands, (std::vector<WPARAM>{ClientHandler::kCmdBrowserCreated, ClientHandler::kCmdLoadStart,
                                             ClientHandler::kCmdLoadEnd}));
    EXPECT_EQ(h->GetMainFrameUrl(), CString(L"https://svc.example.com/h5/index.html"));
    EXPECT_TRUE(h->ExecuteJavaScript("answer('x')"));
    EXPECT_EQ(page.scripts, (std::vector<std::string>{"answer('x')"}));

    // Detaching undoes what attaching did: the page loses its client, the registry its entry, and
    // the open count falls back. Only the id is kept, so the handler can still be told apart
    // afterwards.
    h->DetachBrowser();
    EXPECT_EQ(page.client, nullptr);
    EXPECT_EQ(h->GetBrowser(), nullptr);
    EXPECT_EQ(h->GetBrowserId(), 4711);  // the id stays
    EXPECT_TRUE(h->GetMainFrameUrl().IsEmpty());
    EXPECT_EQ(listener->FindBrowserById(4711), nullptr);
    EXPECT_EQ(ClientHandler::GetOpenBrowserCount(), openBefore);
}

TEST_F(HandlerTest, PopupsTitlesAndKeysGoToTheMainWindow)
{
    // There is no owner here, which shows that these messages depend on the main window alone.
    auto h = std::make_shared<Handler>(nullptr);
    h->main = &main;
    // True means the handler has taken over the pop-up, passing its name and address to the main
    // window.
    EXPECT_TRUE(h->OnBeforePopup("news", "https://news.example.com/a.html"));
    h->OnTitleChange("标题", "https://news.example.com/b.html");
    platform::test::Pump();  // posted
    // Pumping comes first because a sent message overtakes posted ones: without it the key would
    // be recorded as entry 0, ahead of the pop-up and the title.
    h->OnKeyDown('6', 0);     // sent: handled before it returns
    ASSERT_EQ(main.got.size(), 3u);
    EXPECT_EQ(main.got[0].msg, UINT(ClientHandler::kMsgPopup));
    EXPECT_EQ(main.got[0].a, "news");
    EXPECT_EQ(main.got[0].b, "https://news.example.com/a.html");
    EXPECT_EQ(main.got[1].msg, UINT(ClientHandler::kMsgTitle));
    EXPECT_EQ(main.got[1].a, "标题");
    EXPECT_EQ(main.got[1].b, "https://news.example.com/b.html");
    EXPECT_EQ(main.got[2].msg, UINT(ClientHandler::kMsgKeyDown));
    EXPECT_EQ(main.got[2].w, WPARAM('6'));
    EXPECT_EQ(main.got[2].a, "main");
    EXPECT_EQ(main.got[2].b, "keydown");
    // Without a main window the engine keeps the pop-up (it opens none either).
    h->main = nullptr;
    EXPECT_FALSE(h->OnBeforePopup("", "https://a.example/"));
    h->OnTitleChange("t", "u");
    h->OnKeyDown('A', 0);
    // Pumped again so that a message posted by mistake would arrive and raise the count above 3.
    platform::test::Pump();
    EXPECT_EQ(main.got.size(), 3u);
}

TEST_F(HandlerTest, FailedLoadsShowTheErrorPageAndOutsideProtocolsDoNotRun)
{
    // OnLoadError answers with the address to show instead, or with an empty string to leave the
    // page as it is.
    Handler h;
    const std::string errorPage = U8(ClientHandler::GetErrorPageUrl());
    ASSERT_EQ(errorPage.rfind("file:///", 0), 0u) << errorPage;
    ASSERT_NE(errorPage.find("/html/error.html"), std::string::npos);
    // Both the code and the address count. An aborted load shows nothing, and -105 shows the error
    // page for a host but not when the error page itself failed, which would otherwise load itself
    // over and over.
    struct Case {
        int code;
        const char* url;
        bool errorPageShown;
    } cases[] = {
        {ClientHandler::kErrAborted, "https://a.example/", false},
        {ClientHandler::kErrUnknownScheme, "tencent://message/?uin=1", true},
        {-105, "https://no-such-host.example/", true},  // name not resolved
        {-102, "http://127.0.0.1:1/", true},            // connection refused
        {-105, errorPage.c_str(), false},               // the error page itself: no loop
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.OnLoadError(c.code, c.url), c.errorPageShown ? errorPage : std::string()) << c.code << " " << c.url;
    // False keeps the address from being handed to an outside program, whatever the scheme.
    for (const char* url : {"tencent://message/?uin=1", "mailto:a@b.example", "ms-settings:", "steam://run/1"})
        EXPECT_FALSE(h.OnProtocolExecution(url)) << url;
}

TEST(PageRequests, LinkDragsAreRefusedAndStorageUpTo20MiBGranted)
{
    ClientHandler h;
    // The link bit alone decides: copy, link and move together are refused, while copy and move
    // without link are let through.
    struct Drag {
        int operations;
        bool refused;
    } drags[] = {
        {ClientHandler::kDragLink, true},
        {ClientHandler::kDragCopy | ClientHandler::kDragLink | ClientHandler::kDragMove, true},  // a file from outside
        {ClientHandler::kDragCopy, false},
        {ClientHandler::kDragCopy | ClientHandler::kDragMove, false},
        {0, false},
    };
    for (const Drag& d : drags)
        EXPECT_EQ(h.OnDragEnter(d.operations), d.refused) << d.operations;
    // 20 MiB is 20 * 1024 * 1024 = 20971520 bytes, and the limit itself is still granted. The last
    // row needs all 64 bits: cut down to 32 bits, 1LL << 40 would be 0 and be granted.
    struct Quota {
        long long size;
        bool granted;
    } quotas[] = {{0, true}, {1024, true}, {20971520, true}, {20971521, false}, {1LL << 40, false}};
    for (const Quota& q : quotas)
        EXPECT_EQ(h.OnQuotaRequest(q.size), q.granted) << q.size;
}

TEST(RefreshCommand, ARoomQuestionLoadsAgainWithoutItElseThePageReloads)
{
    // An address is rebuilt only if roomid and question both have a value; one of them missing, or
    // roomid present but empty, gives an empty answer.
    struct Case {
        const wchar_t* url;
        bool reload;  // empty answer: reload as it is
    } cases[] = {
        {L"https://live.example.com/room.html?roomid=12&question=34&x=1", false},
        {L"https://live.example.com/room.html?roomid=12&x=1", true},
        {L"https://live.example.com/room.html?question=34", true},
        {L"https://live.example.com/room.html?roomid=&question=34", true},
        {L"https://live.example.com/room.html", true},
    };
    for (const Case& c : cases) {
        const CString url = ClientHandler::RefreshAddress(c.url);
        EXPECT_EQ(url.IsEmpty(), c.reload) << U8(c.url);
        if (c.reload)
            continue;
        // Both parameters must be gone from the rebuilt address, while x=1 and everything before
        // the question mark stay.
        UrlParser p(url.GetString());
        EXPECT_TRUE(p.GetQueryValue(L"roomid").IsEmpty()) << U8(url);
        EXPECT_TRUE(p.GetQueryValue(L"question").IsEmpty()) << U8(url);
        EXPECT_EQ(p.GetQueryValue(L"x"), CString(L"1")) << U8(url);
        EXPECT_EQ(url.Find(L"https://live.example.com/room.html?"), 0) << U8(url);
    }
}

TEST(DownloadName, OnlyThePlainFileNameIsKept)
{
    // The part after the last slash or backslash is taken, then leading dots, control characters
    // and colons are dropped. So "../../.bashrc" first gives ".bashrc" and then "bashrc", and ".."
    // leaves nothing and becomes "download". Spaces and Chinese characters are kept.
    struct Case {
        const wchar_t* suggested;
        const wchar_t* kept;
    } cases[] = {
        {L"report.pdf", L"report.pdf"},
        {L"../../.bashrc", L"bashrc"},
        {L"..\\..\\Windows\\evil.exe", L"evil.exe"},
        {L"/etc/cron.d/job", L"job"},
        {L"a\nb\tc.txt", L"abc.txt"},
        {L"C:autoexec.bat", L"Cautoexec.bat"},
        {L"..", L"download"},
        {L"", L"download"},
        {L"年报 2026.xlsx", L"年报 2026.xlsx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClientHandler::PlainFileName(c.suggested), CString(c.kept)) << U8(c.suggested);
    // The full path is built from the cleaned name, so "../x/../../a.zip" adds only "/a.zip" to
    // the folder and no step upwards is left in it.
    const CString path = ClientHandler::GetDownloadPath(L"../x/../../a.zip");
    EXPECT_EQ(path.Right(6), CString(L"/a.zip"));
    EXPECT_EQ(path.Find(L".."), -1);
}

} // namespace
