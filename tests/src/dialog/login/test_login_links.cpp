// What the login dialogs offer besides the login: addresses reach the desktop only when they
// are web addresses, the configured link and registration page, the two dialogs' tables of
// page commands (rows, order, posted or answered at once; the user's record only for the
// service's own pages), the handle note, the default account and the extra tool buttons.
#include "afx.h"
#include "app/AboutDlg.h"
#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/session_support.h"
#include "app/stub_center.h"
#include "cefclient/CefFunctionCall.h"
#include "cefclient/JsBridgeRegistry.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "dialog/login/DlgNewLogin.h"
#include "dialog/login/DlgResponsibility.h"
#include "dialog/login/DlgTradeLogin.h"
#include "dialog/login/LoginLinks.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives UTF-8 text so that wide strings can be compared with the narrow literals in the tests and
// printed readably in failure messages.
std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// The empty override keeps a restart requested by the code under test from replacing the running
// test process.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// The login state here is a plain field: a test writes it directly, and the dialogs read it back
// through GetLoginState.
class StateCenter : public apptest::StubCenter {
public:
    int state = ELSIdle;
    // Borrowed, not owned. It is null until the fixture's SetUp points it at its own UserAuth.
    CAuthClientHolder* auth = nullptr;
    CAuthClientHolder* GetAuthClientHolder() override { return auth; }
    int GetLoginState() const override { return state; }
    void SetLoginState(int s) override { state = s; }
};

// Nobody counts as known here while user is null. Login reports success for any input but leaves
// user alone, so a test that needs a user has to set the field itself.
class UserAuth : public CAuthClientHolder {
public:
    CLoginUser* user = nullptr;
    bool IsLoaded() const override { return true; }
    CString GetFailText() const override { return CString(); }
    CLoginUser* GetUser() const override { return user; }
    BOOL Login(const CString&, const CString&) override { return TRUE; }
    void Logout() override {}
    void OnTimerTick() override {}
    bool CheckAuthorization() override { return true; }
};

// Stands in for a browser page: scripts sent to it are collected instead of run, and url can be
// changed between commands to make the same page appear to come from another address.
struct ScriptPage : CJsBridgePage {
    CString url;
    std::vector<std::string> scripts;
    void RunScript(const std::string& s) override { scripts.push_back(s); }
    CString GetPageUrl() const override { return url; }
    // The result of a reply script, read back the way the page reads its one argument.
    static Json::Value ReplyResult(const std::string& script)
    {
        // Expects the form name('...'); with nothing after the semicolon. The 5 is the two opening
        // characters (' plus the three closing ones '); so for f('ab'); the size is 8, open is 1,
        // and substr(3, 2) yields ab.
        const size_t open = script.find("('");
        const std::string body = script.substr(open + 2, script.size() - open - 5);
        std::string text;
        for (size_t i = 0; i < body.size(); ++i) {
            if (body[i] != '\\') {
                text += body[i];
                continue;
            }
            // Steps over the backslash and takes the next character. Only n and r turn into
            // control characters; any other one stands for itself, so \' becomes ' and a doubled
            // backslash becomes a single one, which leaves the JSON text's own escapes ready for
            // the parser.
            const char c = body[++i];
            text += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        }
        Json::Value v;
        Json::Reader().parse(text, v, false);
        // The answer proper sits two levels down; callers read its code and data members.
        return v["payload"]["result"];
    }
};

// Connects a document to the fake center and account, and undoes its changes to process-wide
// singletons afterwards. Those singletons outlive a test, so a setting added to SetUp or to a test
// needs a matching reset in TearDown.
struct LoginLinks : ::testing::Test {
    NoRestartApp app;
    StateCenter center;
    UserAuth auth;
    fs::path home;
    std::vector<std::string> opened;
    // The hook that was installed before the test, put back by TearDown.
    LoginDesktopHook old;

    void SetUp() override
    {
        home = apptest::UseTestHome("login-links");
        center.auth = &auth;
        app.m_pDocument = new CPlexarDoc;
        // The document gets raw addresses of fixture members. TearDown sets both pointers back to
        // null before those members are destroyed.
        app.m_pDocument->m_pAbsCenterManager = &center;
        app.m_pDocument->m_pAuthClient = &auth;
        // Records the address instead of starting a browser. Returning true reports the opening as
        // successful, which is the value OpenLoginLinkOnDesktop is expected to pass on.
        old = SetLoginDesktopHookForTest([this](const CString& s) {
            opened.push_back(U8(s));
            return true;
        });
        CJsBridgeRegistry::Instance()->Reset();
    }
    void TearDown() override
    {
        // The installed lambda captures this fixture, so it must not stay in place once the
        // fixture is gone.
        SetLoginDesktopHookForTest(old);
        CJsBridgeRegistry::Instance()->Reset();
        CConfigManager::Instance()->SetAuthLinkSource(nullptr);
        CConfigManager::Instance()->SetTrustedPageHosts({});
        // What these tests set goes back to empty for the tests after them.
        Config("<WndSize></WndSize>\n<CustomCfg defuser=\"\" defpwd=\"\" firstLogin=\"0\"/>\n");
        CConfigManager::Instance()->SetRegPage(CString(), CString());
        // Has to follow the Config call above, which sets the path again to a file in the test
        // home. That file is deleted further down.
        CConfigManager::Instance()->SetSysConfigPath(CString());
        app.m_pDocument->m_pAbsCenterManager = nullptr;
        app.m_pDocument->m_pAuthClient = nullptr;
        CPathFactory::SetRootsForTest(CString(), CString());
        // With an error code, remove_all reports a failed deletion through it instead of throwing
        // a filesystem exception out of the teardown.
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    // Writes a complete configuration file around body and loads it at once. Each call overwrites
    // the same file, so a test can call it once per case. The body must be whole XML elements,
    // since it is placed unescaped between the APP line and the closing root tag.
    void Config(const std::string& body)
    {
        const fs::path file = home / "test-sysconfig.xml";
        // The stream is a temporary that is destroyed at the end of this statement. That flushes
        // and closes the file before LoadSysConfig reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"SysConfig\">\n"
            << "<APP appname=\"Vexa\" subname=\"\" promptnet=\"0\" Imversion=\"0\" Responsbility=\"\"/>\n"
            << body << "</XMLDATA>\n";
        CConfigManager::Instance()->SetSysConfigPath(CString(file.c_str()));
        CConfigManager::Instance()->LoadSysConfig();
    }
    static void Links(std::vector<T_AuthLink> links)
    {
        // The lambda keeps its own copy of the list, so the source can still be called after this
        // function has returned. It stays installed until the next Links call or TearDown.
        CConfigManager::Instance()->SetAuthLinkSource([links] { return links; });
    }
    static T_AuthLink Link(const wchar_t* name, const wchar_t* url, int enabled)
    {
        T_AuthLink l;
        l.m_StrName = name;
        l.m_StrUrl1 = url;
        l.m_iEnabled = enabled;
        return l;
    }
    // Runs the dialog modally and calls fn once it is initialised, then closes it with the
    // command closeId. A user agreement shown meanwhile is counted and closed.
    template <class TDialog>
    static void WhileOpen(TDialog& dlg, int closeId, const std::function<void(HWND)>& fn, int* agreements = nullptr)
    {
        // Capturing by reference works because DoModal does not return before the dialog has
        // closed, and the previous hook is restored directly afterwards.
        auto oldHook = platform::ui::SetModalHook([&](HWND h) {
            CWnd* wnd = CWnd::FromHandlePermanent(h);
            // Checked before the comparison with dlg because an agreement can open while fn is
            // still running. Its close command is posted, to be picked up by the agreement's own
            // message loop; without it, fn would wait forever for that modal window to end.
            if (dynamic_cast<CDlgResponsibility*>(wnd)) {
                if (agreements)
                    ++*agreements;
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
                return false;
            }
            // Other modal windows are neither passed to fn nor closed here.
            if (wnd != &dlg)
                return false;
            // A failing ASSERT_ inside fn returns from fn alone. The close command below is still
            // posted, so a failed check does not leave the dialog open and the test hanging.
            fn(h);
            ::PostMessageW(h, WM_COMMAND, WPARAM(closeId), 0);
            return false;
        });
        dlg.DoModal();
        platform::ui::SetModalHook(oldHook);
    }
    static std::string Envelope(const char* content, const char* params = "{}")
    {
        // The content is put between quotes as it stands, while params is inserted as raw JSON.
        // Envelope("GetUser") gives
        // {"id":"c1","payload":{"command":"msg","content":"GetUser","params":{}}}.
        return std::string(R"({"id":"c1","payload":{"command":"msg","content":")") + content + R"(","params":)" +
               params + "}}";
    }
};

} // namespace

TEST_F(LoginLinks, OnlyWebAddressesReachTheDesktop)
{
    const struct {
        const wchar_t* url;
        bool opens;
    } cases[] = {
        {L"https://svc.example.test/page?a=1", true}, {L"http://svc.example.test/", true},
        {L" https://svc.example.test/x ", true},     {L"file:///etc/passwd", false},
        {L"javascript:alert(1)", false},             {L"ftp://svc.example.test/x", false},
        {L"/usr/bin/xterm", false},                  {L"", false},
        {L"http://", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(OpenLoginLinkOnDesktop(c.url), c.opens) << U8(c.url);
        // Checks the hook as well as the return value, so an address that is handed over and then
        // reported as refused would still fail.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << U8(c.url);
    }
}

TEST_F(LoginLinks, TheBodyLinkOpensWhenConfiguredEnabledAndAWebAddress)
{
    // LoginLeft holds the name of the link to open, not an address. The address comes from the
    // link list set for each case.
    Config("<AdvsCodeSimple LoginLeft=\"banner\"/>\n");
    const struct {
        const wchar_t* url;
        int enabled;
        bool opens;
    } cases[] = {
        {L"https://svc.example.test/banner", 1, true},
        {L"https://svc.example.test/banner", 0, false},
        {L"file:///tmp/x.desktop", 1, false},
        {L"", 1, false},
    };
    for (const auto& c : cases) {
        opened.clear();
        // The name differs from the configured one in case, so the lookup has to ignore case. The
        // enabled link placed in front of it shows that the choice goes by name and not by
        // position, and that a refused link is not replaced by another one.
        Links({Link(L"other", L"https://svc.example.test/other", 1), Link(L"BANNER", c.url, c.enabled)});
        OpenConfiguredLoginLeftLink();
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{U8(c.url)} : std::vector<std::string>{}) << U8(c.url);
    }
}

// The about box: its configured size (625 x 470 without one), the dark top band with the name
// and version, the language's picture below it to 30 pixels above the bottom, and a click on
// the picture opening the configured about link when it is enabled.
TEST_F(LoginLinks, TheAboutBoxShowsItsPictureAndOpensItsLink)
{
    // The two passes vary two things together: without a configured size the link is enabled and
    // must open, with a size of 700 x 500 it is disabled and the same click must open nothing.
    for (bool bSized : {false, true}) {
        SCOPED_TRACE(bSized);
        Config(std::string(bSized ? "<WndSize><Wnd ID=\"关于\" title=\"关于我们\" width=\"700\" height=\"500\"/></WndSize>\n"
                                  : "<WndSize></WndSize>\n") +
               "<AdvsCodeSimple AboutUsAdvs=\"about\"/>\n"
               "<AboutSimple str1=\"行情分析终端\" str2=\"第二行\"/>\n");
        opened.clear();
        Links({Link(L"about", L"https://svc.example.test/about", bSized ? 0 : 1)});
        CAboutDlg dlg;
        WhileOpen(dlg, IDCANCEL, [&](HWND h) {
            RECT rcWindow, rcClient;
            ::GetWindowRect(h, &rcWindow);
            ::GetClientRect(h, &rcClient);
            EXPECT_EQ(rcWindow.right - rcWindow.left, bSized ? 700 : 625);
            EXPECT_EQ(rcWindow.bottom - rcWindow.top, bSized ? 500 : 470);
            // The picture spans the full client width from y = 80, the lower edge of the band, to
            // 30 pixels above the client's bottom.
            EXPECT_EQ(dlg.GetImageRect(), CRect(0, 80, rcClient.right, rcClient.bottom - 30));
            // The pixel and click checks below make sense only with a loaded picture, so a missing
            // one ends the callback here.
            ASSERT_TRUE(dlg.HasImage());
            wchar_t text[128] = {};
            ::GetDlgItemTextW(h, CAboutDlg::IDC_VERSION, text, 128);
            EXPECT_EQ(U8(text), "行情分析终端");
            ::GetDlgItemTextW(h, CAboutDlg::IDC_NAME, text, 128);
            // rfind with position 0 can match only at the very start, which makes this a prefix
            // test. The expected name is the appname that Config writes.
            EXPECT_EQ(U8(text).rfind("Vexa", 0), 0u) << U8(text);  // the program's name first
            ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            // One picture file is enough; it is taken in the pass with the default size.
            if (!bSized)
                EXPECT_TRUE(platform::test::RenderToPng(h, platform::test::OutputPath("about_box.png")));
            // Client (x, y) in the rendered window: the band's colour, the picture's red.
            const CPoint ptBand(rcClient.right - 20, 60), ptImage(rcClient.right / 2, 200);
            POINT origin{0, 0};
            ::ClientToScreen(h, &origin);
            // RenderedPixel counts from the window's corner, while the points above and the mouse
            // messages below count from the client area. dx and dy are the frame and caption
            // between the two.
            const int dx = origin.x - rcWindow.left, dy = origin.y - rcWindow.top;
            // A COLORREF is laid out as 0x00BBGGRR, so this is red 0x37, green 0x41, blue 0x4D.
            EXPECT_EQ(platform::test::RenderedPixel(h, ptBand.x + dx, ptBand.y + dy), COLORREF(0x004D4137));
            const COLORREF clrImage = platform::test::RenderedPixel(h, ptImage.x + dx, ptImage.y + dy);
            // Asks for a clear surplus of red instead of an exact value, which leaves room for the
            // picture being scaled to the window.
            EXPECT_GT(int(GetRValue(clrImage)), int(GetGValue(clrImage)) + 80) << std::hex << clrImage;
            ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptBand.x, ptBand.y));
            ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(ptBand.x, ptBand.y));
            EXPECT_TRUE(opened.empty()) << "the band opens nothing";
            ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptImage.x, ptImage.y));
            ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(ptImage.x, ptImage.y));
        });
        EXPECT_EQ(opened, bSized ? std::vector<std::string>{} : std::vector<std::string>{"https://svc.example.test/about"});
    }
}

TEST_F(LoginLinks, ARegistrationWindowWithoutWidthGoesToTheDesktopMarkedFromThePc)
{
    // The zero width is what sends the page to the desktop here; the height of 600 does not change
    // that.
    Config("<WndSize><Wnd ID=\"注册\" title=\"注册\" width=\"0\" height=\"600\"/></WndSize>\n");
    CConfigManager::Instance()->SetRegPage(L"https://svc.example.test/reg?x=1", L"注册账号");
    OpenRegistrationPage(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    // The address and the two parameters are looked for separately, so the order in which regFrom
    // is joined to the existing x=1 does not matter.
    EXPECT_NE(opened[0].find("https://svc.example.test/reg?"), std::string::npos);
    EXPECT_NE(opened[0].find("regFrom=PC"), std::string::npos);
    EXPECT_NE(opened[0].find("x=1"), std::string::npos);
}

TEST_F(LoginLinks, BothLoginDialogsRegisterTheirFourRowsInOrderAndAnswerAsTheyShould)
{
    // Each row: its content, whether the dialog gets it posted (else the page is answered
    // at once), whether the user agreement shows.
    struct Row {
        const char* content;
        bool posted;
        bool agreement;
    };
    // CloseCefCell needs the name of a script function before anything is posted to the dialog, so
    // its row is sent with these parameters and the others with an empty object.
    const char* closeParams = R"({"cefFunction":"closeMe"})";
    const std::vector<Row> quoteRows = {
        {"CloseCefCell", true, false}, {"GetUser", false, false}, {"SkinFaceConfig", false, false},
        {"ShowUserAgreement", false, true}};
    // Differs from the quote table in the last row alone: the trade login answers
    // ShowUserAgreement without showing an agreement.
    const std::vector<Row> tradeRows = {
        {"CloseCefCell", true, false}, {"GetUser", false, false}, {"SkinFaceConfig", false, false},
        {"ShowUserAgreement", false, false}};
    // GetUser gives out its record only to pages on a trusted host, so the host of page.url has to
    // be listed here.
    CConfigManager::Instance()->SetTrustedPageHosts({L"svc.example.test"});
    ScriptPage page;
    page.url = L"https://svc.example.test/login";
    // agreements is the same variable that WhileOpen counts up through its pointer, so check sees
    // an agreement as soon as it has been shown.
    auto check = [&](const void* dlg, HWND h, const std::vector<Row>& rows, int& agreements, const char* name) {
        // Entries are found by the address of the dialog object, and the window handle is then
        // compared separately.
        const CJsWindowEntry* entry = CJsBridgeRegistry::Instance()->FindEntry(dlg);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->GetWindow(), h) << name;
        EXPECT_EQ(entry->GetMessageId(), 0xBD3u) << name;
        const auto registered = entry->GetRows();
        // An ASSERT_ because the loop indexes registered by the positions in rows. Comparing
        // position by position also fixes the order of the rows.
        ASSERT_EQ(registered.size(), rows.size()) << name;
        const int browser = CJsBridgeRegistry::Instance()->RegisterPage(nullptr, &page);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            EXPECT_EQ(registered[i].strCommand, "msg") << name << " " << i;
            EXPECT_EQ(registered[i].strContent, r.content) << name << " " << i;
            page.scripts.clear();
            const int agreementsBefore = agreements;
            EXPECT_TRUE(CJsBridgeRegistry::Instance()->DispatchCommand(
                Envelope(r.content, std::string(r.content) == "CloseCefCell" ? closeParams : "{}"), browser))
                << name << " " << r.content;
            MSG msg{};
            // Takes the message out of the queue before the dialog's own loop can see it. The
            // filter on this window and this one message id leaves other waiting messages alone.
            const bool posted = ::PeekMessageW(&msg, h, 0xBD3, 0xBD3, PM_REMOVE) != FALSE;
            EXPECT_EQ(posted, r.posted) << name << " " << r.content;
            if (posted) {
                // lParam carries a pointer to the call. Its content is checked before
                // HandleLoginJsCall receives it, and it is not used again afterwards.
                EXPECT_EQ(reinterpret_cast<T_CefFunctionCall*>(msg.lParam)->m_StrJsFunction, CString(L"closeMe"));
                EXPECT_EQ(HandleLoginJsCall(msg.lParam), 1);
            }
            // Compared with the count before this row, since the counter runs on over all the rows
            // of the dialog.
            EXPECT_EQ(agreements - agreementsBefore, r.agreement ? 1 : 0) << name << " " << r.content;
            // Every row answers the page once, successfully.
            ASSERT_EQ(page.scripts.size(), 1u) << name << " " << r.content;
            const Json::Value result = ScriptPage::ReplyResult(page.scripts[0]);
            EXPECT_EQ(result["code"].asInt(), 0) << name << " " << r.content << " " << page.scripts[0];
            if (std::string(r.content) == "SkinFaceConfig") {
                EXPECT_EQ(result["data"].asString(), BuildWebStyleJson()) << name;
            }
            if (std::string(r.content) == "ShowUserAgreement") {
                EXPECT_EQ(result["data"].asString(), "") << name;
            }
        }
        CJsBridgeRegistry::Instance()->UnregisterPage(&page);
    };

    int quoteAgreements = 0;
    CDlgNewLogin quote(nullptr, nullptr);
    WhileOpen(quote, IDCANCEL, [&](HWND h) { check(&quote, h, quoteRows, quoteAgreements, "quote"); },
              &quoteAgreements);
    // quote is still in scope here, so the entry has to go when the dialog closes and not just
    // when the object is destroyed.
    EXPECT_EQ(CJsBridgeRegistry::Instance()->FindEntry(&quote), nullptr) << "gone with the quote login";

    int tradeAgreements = 0;
    CDlgTradeLogin trade(nullptr, nullptr);
    // This dialog is closed with its own close command, not with IDCANCEL as the quote login is.
    WhileOpen(trade, CDlgTradeLogin::IDB_CLOSE, [&](HWND h) { check(&trade, h, tradeRows, tradeAgreements, "trade"); },
              &tradeAgreements);
    EXPECT_EQ(CJsBridgeRegistry::Instance()->FindEntry(&trade), nullptr) << "gone with the trade login";
}

TEST_F(LoginLinks, GetUserAnswersTheServicesPagesOnlyWhileNobodyIsLoggedIn)
{
    CConfigManager::Instance()->SetTrustedPageHosts({L"svc.example.test"});
    CDlgNewLogin dlg(nullptr, nullptr);
    ScriptPage page;
    WhileOpen(dlg, IDCANCEL, [&](HWND) {
        const int browser = CJsBridgeRegistry::Instance()->RegisterPage(nullptr, &page);
        // One case meets both conditions, a trusted host and an idle login state. The others each
        // break one of them: a foreign host, a page without an address, a user already logged in.
        const struct {
            const wchar_t* url;
            int state;
            bool answered;
        } cases[] = {
            {L"https://svc.example.test/login", ELSIdle, true},
            {L"https://evil.example.org/login", ELSIdle, false},
            {L"", ELSIdle, false},
            {L"https://svc.example.test/login", ELSLoggedIn, false},
        };
        for (const auto& c : cases) {
            page.url = c.url;
            page.scripts.clear();
            center.state = c.state;
            CJsBridgeRegistry::Instance()->DispatchCommand(Envelope("GetUser"), browser);
            // A refused request must get a reply too, so one script is expected in every case. The
            // assertion also guards the access to scripts[0].
            ASSERT_EQ(page.scripts.size(), 1u) << U8(c.url);
            const std::string& s = page.scripts[0];
            // Searches the raw script for the bare name and for :-1, without quotes, so escaped
            // quotes in the reply do not matter. The -1 is the user id expected while nobody is
            // logged in.
            EXPECT_EQ(s.find("userId") != std::string::npos && s.find(":-1,") != std::string::npos, c.answered) << s;
            EXPECT_EQ(s.find("isLogin") != std::string::npos, c.answered) << s;
        }
        // The dialog is then closed in the same state in which it was opened.
        center.state = ELSIdle;
        CJsBridgeRegistry::Instance()->UnregisterPage(&page);
    });
    EXPECT_EQ(CJsBridgeRegistry::Instance()->FindEntry(&dlg), nullptr);
}

TEST_F(LoginLinks, CloseCefCellPostsOnlyWithItsFunction)
{
    CDlgTradeLogin dlg(nullptr, nullptr);
    ScriptPage page;
    WhileOpen(dlg, CDlgTradeLogin::IDB_CLOSE, [&](HWND h) {
        const int browser = CJsBridgeRegistry::Instance()->RegisterPage(nullptr, &page);
        const struct {
            const char* params;
            bool posted;
        } cases[] = {{R"({"cefFunction":"closeMe"})", true}, {"{}", false}, {R"({"cefFunction":3})", false}};
        for (const auto& c : cases) {
            CJsBridgeRegistry::Instance()->DispatchCommand(Envelope("CloseCefCell", c.params), browser);
            MSG msg{};
            const bool posted = ::PeekMessageW(&msg, h, 0xBD3, 0xBD3, PM_REMOVE) != FALSE;
            EXPECT_EQ(posted, c.posted) << c.params;
            // The message was removed from the queue above, so the dialog will not process it and
            // the call is passed to its handler here.
            if (posted) {
                EXPECT_EQ(HandleLoginJsCall(msg.lParam), 1);
            }
        }
        CJsBridgeRegistry::Instance()->UnregisterPage(&page);
    });
}

TEST_F(LoginLinks, TheDefaultAccountIsTheConfiguredUserWithItsPasswordWhenOneIsSet)
{
    // User and password are both compared without regard to case: GUEST matches guest and PW
    // matches pw. An empty configured password accepts anything typed, while a configured user of
    // # or an empty one never counts as a default account.
    const struct {
        const char* config;
        const wchar_t* account;
        const wchar_t* password;
        bool isDefault;
    } cases[] = {
        {"<CustomCfg defuser=\"guest\" defpwd=\"\"/>", L"GUEST", L"any", true},
        {"<CustomCfg defuser=\"guest\" defpwd=\"\"/>", L"guest2", L"any", false},
        {"<CustomCfg defuser=\"guest\" defpwd=\"pw\"/>", L"guest", L"PW", true},
        {"<CustomCfg defuser=\"guest\" defpwd=\"pw\"/>", L"guest", L"other", false},
        {"<CustomCfg defuser=\"#\" defpwd=\"\"/>", L"#", L"", false},
        {"<CustomCfg defuser=\"\" defpwd=\"\"/>", L"", L"", false},
    };
    for (const auto& c : cases) {
        // Inserts the firstLogin attribute in front of the closing /> of the element: replace with
        // length 0 at size - 2 removes nothing, so defpwd="pw"/> becomes defpwd="pw"
        // firstLogin="0"/>.
        Config(std::string(c.config).replace(std::string(c.config).size() - 2, 0, " firstLogin=\"0\"") + "\n");
        EXPECT_EQ(IsConfiguredDefaultAccount(c.account, c.password), c.isDefault) << c.config << U8(c.account);
    }
}

TEST_F(LoginLinks, TheLoginDialogNotesItsHandleAndFillsTheExtraButtonsForAUser)
{
    platform::test::ScopedPrivateFolder cwd;  // the note is written into the working folder
    CLoginUser user;
    const struct {
        bool withUser;
        size_t buttons;
    } cases[] = {{true, 2}, {false, 0}};
    // The case without a user comes last, so auth.user is null again before the local user goes
    // out of scope.
    for (const auto& c : cases) {
        auth.user = c.withUser ? &user : nullptr;
        Links({Link(L"a", L"https://svc.example.test/a", 1), Link(L"b", L"https://svc.example.test/b", 1)});
        // Planted so that the size checks below also prove the map is emptied first: 2 and not 3
        // with a user, 0 and not 1 without one.
        CConfigManager::Instance()->GetAuthLinkMap()[1] = Link(L"stale", L"", 0);
        CDlgNewLogin dlg(nullptr, nullptr);
        auto oldHook = platform::ui::SetModalHook([&](HWND h) {
            if (CWnd::FromHandlePermanent(h) != &dlg)
                return false;
            wchar_t buf[32] = {};
            ::GetPrivateProfileStringW(L"TRACE2", L"HWND", L"", buf, 32, L"./trace.ini");
            // While the dialog is open the note holds its handle, cut to an int and written as a
            // signed decimal number.
            EXPECT_EQ(CString(buf), CString(std::to_wstring(int(reinterpret_cast<INT_PTR>(h))).c_str()));
            ::SendMessageW(h, 0x138C, 0, 0);
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        dlg.DoModal();
        platform::ui::SetModalHook(oldHook);
        // Read after the dialog has closed, so the entries made for the buttons are expected to
        // outlast it.
        const auto& map = CConfigManager::Instance()->GetAuthLinkMap();
        EXPECT_EQ(map.size(), c.buttons);
        if (c.withUser) {
            // The two links get consecutive keys beginning at 9301.
            EXPECT_EQ(map.count(9301), 1u);
            EXPECT_EQ(map.count(9302), 1u);
        }
        wchar_t buf[32] = {};
        ::GetPrivateProfileStringW(L"TRACE2", L"HWND", L"", buf, 32, L"./trace.ini");
        // Closing the dialog must overwrite the handle with 0, so the note does not go on naming a
        // window that no longer exists.
        EXPECT_EQ(CString(buf), CString(L"0"));
    }
    // TearDown does not touch this map, so the test empties it itself for the ones that follow.
    CConfigManager::Instance()->GetAuthLinkMap().clear();
}
