// The login dialog against a scripted center manager and authentication client: the
// message sequence of a login, retries over the servers, what it refuses to start, the
// offline login, the automatic login and the code countdown.
#include "afx.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/session_support.h"
#include "app/stub_center.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "config/UserInfoFile.h"
#include "centerhub/OptimizeServer.h"
#include "config/ProxyInfoFile.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/login/DlgConnectSet.h"
#include "dialog/login/DlgManual.h"
#include "app/AppServices.h"
#include "dialog/login/DlgNewLogin.h"
#include "dialog/login/GatepassHelper.h"
#include "platform_test.h"
#include "platform_test_http.h"

#include "picture_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The converter's buffer lives until the end of the full expression, so the text is copied into
// the returned string before it goes. UTF-8 lets the Chinese texts compare equal to the literals
// in this file.
std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// Turns a restart into nothing, so code that asks the application to restart leaves the test
// process running.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// Records what the dialog asks; answers only what the script sets.
class ScriptCenter : public apptest::StubCenter {
public:
    // One list takes all recorded calls, so comparing it checks their order as well. Changes of
    // the login state and the notify window are not in it; the tests read those from `state` and
    // `notify`.
    std::vector<std::string> calls;
    int state = ELSIdle;
    HWND notify = nullptr;
    bool offlineStart = false;
    bool offlineOk = true;
    CString offlineError;
    CAuthClientHolder* auth = nullptr;

    // May be null: a test clears `auth` to play a center manager that has no component to give.
    CAuthClientHolder* GetAuthClientHolder() override { return auth; }
    void SetNotifyWnd(HWND h) override { notify = h; }
    HWND GetNotifyWnd() const override { return notify; }
    int GetLoginState() const override { return state; }
    void SetLoginState(int s) override { state = s; }
    BOOL IsOfflineStart() const override { return offlineStart; }
    BOOL OfflineLogin(const CString& user, CString& error) override
    {
        calls.push_back("offline " + U8(user));
        // The text is handed out whatever the result, so a test can combine a failure with an
        // empty text and see which message the dialog falls back to.
        error = offlineError;
        return offlineOk;
    }
    void SetLoginAccount(const CString& a, const CString& p, const CString&) override
    {
        calls.push_back("account " + U8(a) + "/" + U8(p));
    }
    void BeginConnect() override { calls.push_back("begin"); }
    void ConnectQuoteServers(const CProxyInfo* p) override
    {
        calls.push_back("connect");
        // A null pointer is stored as a default CProxyInfo, which overwrites the proxy of an
        // earlier call. A direct connection can thus be told from no connection at all.
        proxy = p ? *p : CProxyInfo();
    }
    CProxyInfo proxy;
    void OnWndMsg0610(WPARAM w) override { calls.push_back("0610 " + std::to_string(w)); }
    void SetRequestStage(int s) override { calls.push_back("stage " + std::to_string(s)); }
    void ResetAttempt() override { calls.push_back("reset"); }
    void SetAuthPending(int p) override { calls.push_back("pending " + std::to_string(p)); }
    std::vector<std::wstring> accounts;  // names the login does not take as guests
    bool IsGuestName(const CString& u) const override
    {
        // An empty name is no guest. While `accounts` is empty, every other name is one; with
        // {"ann"} in it, "ann" gives false and "guest" gives true.
        return !u.IsEmpty() && std::find(accounts.begin(), accounts.end(), u.GetString()) == accounts.end();
    }
};

// Stands in for the authentication component. Login and LoginWithCode answer TRUE at once, which
// stands for an attempt that has started; how it ends is decided by the UM_CENTER_ messages a test
// sends to the dialog afterwards.
class ScriptAuth : public CAuthClientHolder {
public:
    std::vector<std::string> calls;
    bool loaded = true;
    // False by default, so an automatic phone login fails unless a test changes this.
    bool autoLoginOk = false;
    CString failText;

    bool IsLoaded() const override { return loaded; }
    CString GetFailText() const override { return failText; }
    CLoginUser* GetUser() const override { return nullptr; }
    BOOL Login(const CString& a, const CString& p) override
    {
        calls.push_back("login " + U8(a) + "/" + U8(p));
        return TRUE;
    }
    void Logout() override {}
    void OnTimerTick() override {}
    bool CheckAuthorization() override { return true; }
    CString agent;
    void Init(const CString& addr, const CString& ua) override
    {
        calls.push_back("init " + U8(addr));
        agent = ua;
    }
    BOOL LoginWithCode(const CString& m, const CString& c) override
    {
        calls.push_back("code " + U8(m) + "/" + U8(c));
        return TRUE;
    }
    bool AutoLogin() override
    {
        calls.push_back("auto");
        return autoLoginOk;
    }
    void RequestConfig() override { calls.push_back("config"); }
    void RequestUserData() override { calls.push_back("userdata"); }
    // Records the call and nothing more. The object is a member of the fixture, so it must not
    // delete itself here.
    void Release() override { calls.push_back("release"); }
};

// Looks for the phone token at a path the test chooses, so that creating or removing that file
// decides whether a token exists.
class TokenDialog : public CDlgNewLogin {
public:
    TokenDialog(const CString& token) : CDlgNewLogin(nullptr, nullptr), m_StrToken(token) {}
    // While the base constructor runs, a call would still reach the base version, and m_StrToken
    // is not yet set. The chosen path therefore counts from the end of construction.
    CString PhoneTokenPath() const override { return m_StrToken; }
    CString m_StrToken;
};

// Owns the scripted center manager and component; the document gets plain pointers to them. Each
// test gets a new home directory, a new document and empty call lists, but singletons such as the
// configuration live on between tests.
struct LoginDialog : ::testing::Test {
    NoRestartApp app;
    ScriptCenter center;
    ScriptAuth auth;
    fs::path home;
    CString token;

    void SetUp() override
    {
        // The home has to come first, because the token path is built from it and the tests write
        // their files below it.
        home = apptest::UseTestHome("login-dialog");
        token = CString((home / "auth_phone.json").c_str());
        center.auth = &auth;
        app.m_pDocument = new CPlexarDoc;
        app.m_pDocument->m_pAbsCenterManager = &center;
        app.m_pDocument->m_pAuthClient = &auth;
    }
    void TearDown() override
    {
        // Has to run here, while `center` and `auth` still exist: as members they are destroyed
        // after TearDown, and before `app`, which is declared first.
        app.m_pDocument->ReleaseCenterManager();  // a retry's holder goes with the component it holds
        CPathFactory::SetRootsForTest(CString(), CString());
        // With an error code remove_all does not throw, so a file that cannot be deleted does not
        // fail the test.
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    void Servers(int n)
    {
        std::ofstream out(home / "config" / "ServerInfo.xml");
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA>";
        for (int i = 0; i < n; ++i)
            out << "<Server name=\"s" << i << "\" addr=\"10.0.0." << i << "\" port=\"80\"/>";
        out << "</XMLDATA>\n";
    }
    // Saves a user with the password "pw". Login type 1 is the account with its password, 0 the
    // phone number with a code. A failing ASSERT leaves this helper but not the test that called
    // it.
    static void Remember(const wchar_t* name, int loginType, int autoLogin = 0, int autoPhone = 1)
    {
        T_UsersInfo u;
        u.m_StrUserName = name;
        u.m_StrPassword = L"pw";
        u.m_iSavePassword = 1;
        u.m_iLoginType = loginType;
        u.m_iAutoLogin = autoLogin;
        u.m_iAutoLoginPhone = autoPhone;
        ASSERT_TRUE(SaveUserInfo(u, 1));
    }
    // Runs the dialog with `script` once it is open; cancels it when the script left it open.
    static INT_PTR Run(CDlgNewLogin& dlg, const std::function<void(CDlgNewLogin&, HWND)>& script)
    {
        // DoModal does not return before the dialog ends, so the script has to run from inside it,
        // through this hook. The previous hook is kept and put back afterwards, because the lambda
        // refers to locals of this function.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            // Other modal windows are passed over; a test that opens nested dialogs uses
            // RunWithNested instead.
            if (CWnd::FromHandlePermanent(h) != &dlg)
                return false;
            script(dlg, h);
            // A script may already have ended the dialog, and then its result must stand.
            // Otherwise the cancel is posted, not sent, so it is handled after the hook has
            // returned.
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        const INT_PTR result = dlg.DoModal();
        platform::ui::SetModalHook(old);
        return result;
    }
    static void Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) { ::SendMessageW(h, msg, w, l); }
    // The string is allocated here and its pointer travels in wParam. Nothing on this side frees
    // it, so it belongs to the handler that receives the message.
    static void SendText(HWND h, UINT msg, const wchar_t* text, LPARAM l = 0)
    {
        ::SendMessageW(h, msg, WPARAM(new CString(text)), l);
    }
    // Sends the dialog the command a button would send, without touching the control. The handler
    // therefore runs even if the control is disabled, and a check box does not toggle by itself.
    // ClickItem goes through the control.
    static void Click(HWND h, int id) { ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    static CString Text(HWND h, int id)
    {
        // Text beyond 255 characters is cut off. The zeroed buffer gives an empty string if the
        // control does not exist.
        wchar_t buf[256] = {};
        ::GetDlgItemTextW(h, id, buf, 256);
        return buf;
    }
};

} // namespace

// Plays a whole login in the order the center manager would report it. The name is typed with
// blanks around it, which must be trimmed. The quote and the ampersand in the password must reach
// the component unchanged and also survive being saved to the user file and read back.
TEST_F(LoginDialog, MessageScriptEndsWithIdokAndRemembersTheUser)
{
    Servers(1);
    CDlgNewLogin dlg(nullptr, nullptr);
    const INT_PTR result = Run(dlg, [&](CDlgNewLogin&, HWND h) {
        ::SetDlgItemTextW(h, CDlgNewLogin::IDC_USER, L" ann ");
        ::SetDlgItemTextW(h, CDlgNewLogin::IDC_PASSWORD, L"pa\"ss&");
        EXPECT_EQ(::IsDlgButtonChecked(h, CDlgNewLogin::IDC_SAVE_PASSWORD), 0u);  // nobody remembered yet
        Click(h, CDlgNewLogin::IDC_SAVE_PASSWORD);
        Click(h, CDlgNewLogin::IDC_LOGIN);
        // The component is initialised with the server's address before it is asked to log in, and
        // one click causes exactly these two calls.
        EXPECT_EQ(auth.calls, (std::vector<std::string>{"init 10.0.0.0", "login ann/pa\"ss&"}));
        EXPECT_EQ(auth.agent, GetBrowserUserAgent()) << "the program's user agent";
        EXPECT_EQ(center.state, ELSLogging);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, CDlgNewLogin::IDC_LOGIN)));
        Send(h, UM_CENTER_CONFIG_STAGE);
        // The 4 sent here becomes the total in the status line. The success itself shows as step
        // 1, and the next progress text moves the count on to 2.
        Send(h, UM_CENTER_AUTH_SUCCEEDED, 1, 4);
        EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_STATUS)), "提示：认证成功！ (1/4)");
        SendText(h, UM_CENTER_PROGRESS_TEXT, L"同步市场");
        EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_STATUS)), "同步市场 (2/4)");
        Send(h, UM_CENTER_QUOTE_STAGE);
        Send(h, UM_CENTER_QUOTE_CONNECTED, 7);
        // This message ends the dialog with IDOK, so Run finds nothing left to cancel.
        Send(h, UM_CENTER_ALL_SYNCHRONISED);
    });
    EXPECT_EQ(result, IDOK);
    // The dialog must withdraw its window as the receiver of messages, since the handle is dead
    // once it has closed.
    EXPECT_EQ(center.notify, nullptr);
    EXPECT_EQ(auth.calls.back(), "userdata");
    // The center manager gets the account name with an empty password, although the component got
    // the real one. The 7 sent with UM_CENTER_QUOTE_CONNECTED must arrive here unchanged. The list
    // starts with the reset made when the attempt began.
    EXPECT_EQ(center.calls, (std::vector<std::string>{"reset", "stage 3", "pending 0", "account ann/", "begin",
                                                      "connect", "0610 7"}));
    std::vector<T_UsersInfo> users;
    ASSERT_TRUE(LoadUserInfo(users));
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].m_StrUserName, CString(L"ann"));
    EXPECT_EQ(users[0].m_StrPassword, CString(L"pa\"ss&"));
    EXPECT_EQ(users[0].m_iLastUser, 1);
    EXPECT_EQ(users[0].m_iLoginType, 1);
}

TEST_F(LoginDialog, TheServerListsCalendarServerReachesTheDocument)
{
    const struct {
        const char* tips;  // the file's CalendarTipInfo element
        int set;
        const char* ip;
    } cases[] = {
        {"<CalendarTipInfo><Server IP=\"10.1.2.3\"/><Server IP=\"10.9.9.9\"/></CalendarTipInfo>", 1, "10.1.2.3"},
        {"<CalendarTipInfo><Server IP=\"\"/></CalendarTipInfo>", 0, ""},
        {"<CalendarTipInfo/>", 0, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        delete app.m_pDocument;
        app.m_pDocument = new CPlexarDoc;
        app.m_pDocument->m_pAbsCenterManager = &center;
        app.m_pDocument->m_pAuthClient = &auth;
        {
            // The enclosing block closes the stream, so the file is complete before the dialog
            // reads it.
            std::ofstream out(home / "config" / "ServerInfo.xml");
            out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA><QuoteInfo>"
                   "<Server ServerName=\"a\" ServerIp=\"10.0.0.1\" ServerPort=\"80\"/></QuoteInfo>"
                << c.tips << "</XMLDATA>\n";
        }
        CDlgNewLogin dlg(nullptr, nullptr);
        // The quote server must be read in every case, whatever the calendar part looks like.
        Run(dlg, [&](CDlgNewLogin& d, HWND) { EXPECT_EQ(d.GetServers().size(), 1u) << c.tips; });
        EXPECT_EQ(app.m_pDocument->HasCalendarTipIp(), c.set) << c.tips;
        EXPECT_EQ(app.m_pDocument->GetCalendarTipIp(), c.ip) << c.tips;
    }
}

TEST_F(LoginDialog, TheInstallationsFixedAccountAndItsConfiguredPasswordFillTheDialog)
{
    CConfigManager* cfg = CConfigManager::Instance();
    // The configuration is a singleton that outlives the test, so its values are kept here and put
    // back at the end.
    const int oldMember = cfg->GetMember();
    const CString oldUser = cfg->GetDefUser(), oldPwd = cfg->GetDefPwd();
    Servers(1);
    Remember(L"ann", 1);
    // The fixed account counts when `member` is 0 and a user name is configured; otherwise the
    // remembered "ann" with "pw" fills the edits and both stay editable. With a fixed account the
    // name is locked, and the password is locked too unless none is configured, as in the second
    // row, where the user has to type it.
    const struct {
        int member;
        const wchar_t* user;
        const wchar_t* pwd;
        const char* account;
        const char* password;
        bool accountEditable, passwordEditable;
        UINT savePassword;
    } cases[] = {
        {0, L"desk", L"pw-desk", "desk", "pw-desk", false, false, BST_CHECKED},
        {0, L"desk", L"", "desk", "", false, true, BST_CHECKED},  // the last user's switch
        {1, L"desk", L"pw-desk", "ann", "pw", true, true, BST_CHECKED},
        {0, L"", L"pw-desk", "ann", "pw", true, true, BST_CHECKED},
    };
    for (const auto& c : cases) {
        cfg->SetDefaultAccount(c.member, c.user, c.pwd);
        auth.calls.clear();
        // The center manager is shared by all cases, and the attempt of the case before may have
        // changed its state.
        center.state = ELSIdle;
        CDlgNewLogin dlg(nullptr, nullptr);
        Run(dlg, [&](CDlgNewLogin&, HWND h) {
            EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_USER)), c.account) << U8(c.user) << c.member;
            EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_PASSWORD)), c.password) << U8(c.user) << c.member;
            EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(h, CDlgNewLogin::IDC_USER)) != FALSE, c.accountEditable);
            EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(h, CDlgNewLogin::IDC_PASSWORD)) != FALSE, c.passwordEditable);
            EXPECT_EQ(::IsDlgButtonChecked(h, CDlgNewLogin::IDC_SAVE_PASSWORD), c.savePassword);
            // Without a password the dialog refuses to start, so the second row has no attempt to
            // check.
            if (*c.password) {
                Click(h, CDlgNewLogin::IDC_LOGIN);
                EXPECT_EQ(auth.calls.back(), std::string("login ") + c.account + "/" + c.password);
                // An attempt's end leaves the fixed edits as they were.
                SendText(h, UM_CENTER_AUTH_MESSAGE, L"refused", 0);
                // Ending an attempt enables the inputs again, and that must not unlock a name the
                // installation has fixed.
                EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(h, CDlgNewLogin::IDC_USER)) != FALSE, c.accountEditable);
            }
        });
    }
    cfg->SetDefaultAccount(oldMember, oldUser, oldPwd);
}

// An lParam of 1 asks for another try, 0 ends the attempt. With two servers the first try can be
// followed by two retries, which makes three inits. A third request finds the retries used up: {1,
// 1, 1} ends in ELSFailed with the count still at 3, while {1, 1} is still logging in.
TEST_F(LoginDialog, RetriesWalkTheServersAndTheLastOneEndsInStateThree)
{
    Servers(2);
    const struct {
        std::vector<LPARAM> answers;  // lParam of each 0x62d
        int state;
        int inits;
    } cases[] = {
        {{0}, ELSFailed, 1},
        {{1}, ELSLogging, 2},
        {{1, 1}, ELSLogging, 3},
        {{1, 1, 1}, ELSFailed, 3},
        {{1, 0}, ELSFailed, 2},
    };
    for (const auto& c : cases) {
        // Both call lists and the state are shared by the cases, so they are cleared before each
        // dialog; the counts below belong to one row.
        auth.calls.clear();
        center.calls.clear();
        center.state = ELSIdle;
        CDlgNewLogin dlg(nullptr, nullptr);
        Run(dlg, [&](CDlgNewLogin& d, HWND h) {
            ::SetDlgItemTextW(h, CDlgNewLogin::IDC_USER, L"ann");
            ::SetDlgItemTextW(h, CDlgNewLogin::IDC_PASSWORD, L"pw");
            Click(h, CDlgNewLogin::IDC_LOGIN);
            for (LPARAM l : c.answers)
                SendText(h, UM_CENTER_AUTH_MESSAGE, L"服务器忙", l);
            EXPECT_EQ(center.state, c.state) << c.answers.size();
            // While a retry is running the server's complaint is replaced by the progress text; it
            // stays in the status line once the attempt has failed.
            EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_STATUS)), c.state == ELSFailed ? "服务器忙" : "提示：认证中...");
            EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(h, CDlgNewLogin::IDC_USER)) != FALSE, c.state == ELSFailed);
            // Server and proxy cannot change under a running attempt.
            EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(h, CDlgNewLogin::IDC_SETTINGS)) != FALSE, c.state == ELSFailed);
        });
        int inits = 0;
        // rfind with position 0 matches at the start of the string only, so this counts the
        // entries that begin with "init ".
        for (const std::string& s : auth.calls)
            inits += s.rfind("init ", 0) == 0;
        EXPECT_EQ(inits, c.inits) << c.answers.size();
        // One reset belongs to the click and one to each answer, even an answer that starts no new
        // try: {1, 1, 1} gives four resets but three inits.
        EXPECT_EQ(std::count(center.calls.begin(), center.calls.end(), "reset"), long(c.answers.size()) + 1);
    }
}

TEST_F(LoginDialog, ARetryTakesTheComponentAgainThroughANewHolderAndSaysWhyWhenItGetsNone)
{
    Servers(3);
    CDlgNewLogin dlg(nullptr, nullptr);
    Run(dlg, [&](CDlgNewLogin&, HWND h) {
        ::SetDlgItemTextW(h, CDlgNewLogin::IDC_USER, L"ann");
        ::SetDlgItemTextW(h, CDlgNewLogin::IDC_PASSWORD, L"pw");
        Click(h, CDlgNewLogin::IDC_LOGIN);
        EXPECT_EQ(app.m_pDocument->m_pAuthHelper, nullptr) << "the first attempt keeps the component it was given";
        // Drops the calls of the first attempt, so the indices below refer to the retry.
        auth.calls.clear();
        SendText(h, UM_CENTER_AUTH_MESSAGE, L"服务器忙", 1);
        ASSERT_NE(app.m_pDocument->m_pAuthHelper, nullptr);
        // The new holder is another object around the same component, and the document's client
        // pointer still leads to that component.
        EXPECT_EQ(app.m_pDocument->m_pAuthHelper->GetObject(), &auth);
        EXPECT_EQ(app.m_pDocument->m_pAuthClient, &auth);
        // ASSERT, not EXPECT, because the next lines index into the list.
        ASSERT_GE(auth.calls.size(), 2u);
        EXPECT_EQ(auth.calls[0], "release") << "the old one is given back first";
        EXPECT_EQ(auth.calls[1].rfind("init ", 0), 0u);
        EXPECT_EQ(center.state, ELSLogging);
        // A second retry whose holder gets no component: its reason, and the attempt ends.
        center.auth = nullptr;
        SendText(h, UM_CENTER_AUTH_MESSAGE, L"服务器忙", 1);
        // The old component was given back and no new one came, so the document must not keep the
        // pointer to it.
        EXPECT_EQ(app.m_pDocument->m_pAuthClient, nullptr);
        EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_STATUS)), "服务器忙");
        EXPECT_EQ(center.state, ELSFailed);
        // The reason is kept in the holder, while the status line shows the text that came with
        // the message.
        EXPECT_EQ(U8(CString(app.m_pDocument->m_pAuthHelper->GetLastMessage())),
                  "Gatepass 组件创建函数 GetGatepassObj 创建组件失败!");
    });
    center.auth = &auth;
}

// Each row leaves out or spoils one input of its mode. A password of blanks counts as empty.
// 12812345678 has the usual eleven digits and is still refused, so the number's leading digits are
// checked as well as its length.
TEST_F(LoginDialog, NothingStartsWithoutWhatTheModeNeeds)
{
    Servers(1);
    const struct {
        int loginType;
        const wchar_t* account;
        const wchar_t* secret;  // password or code
        const char* status;
    } cases[] = {
        {1, L"", L"pw", "请输入手机号/密码"},
        {1, L"ann", L"  ", "请输入手机号/密码"},
        {0, L"", L"1234", "请输入手机号/验证码"},
        {0, L"13812345678", L"", "请输入手机号/验证码"},
        {0, L"12812345678", L"1234", "输入的手机号格式不正确"},
    };
    for (const auto& c : cases) {
        // The remembered login type decides the mode in which the dialog opens, and so which of
        // the two secret fields is visible.
        Remember(L"13900000000", c.loginType);
        auth.calls.clear();
        CDlgNewLogin dlg(nullptr, nullptr);
        Run(dlg, [&](CDlgNewLogin& d, HWND h) {
            EXPECT_EQ(d.GetLoginType(), c.loginType);
            EXPECT_EQ(::IsWindowVisible(::GetDlgItem(h, CDlgNewLogin::IDC_CODE)) != FALSE, c.loginType == 0);
            ::SetDlgItemTextW(h, CDlgNewLogin::IDC_USER, c.account);
            ::SetDlgItemTextW(h, c.loginType ? CDlgNewLogin::IDC_PASSWORD : CDlgNewLogin::IDC_CODE, c.secret);
            Click(h, CDlgNewLogin::IDC_LOGIN);
            EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_STATUS)), c.status);
        });
        // The refusal has to come before the component is touched, and the state must stay idle,
        // because no attempt took place.
        EXPECT_TRUE(auth.calls.empty()) << c.status;
        EXPECT_EQ(center.state, ELSIdle);
    }
    // A phone login with its code goes to the component as such.
    Remember(L"13900000000", 0);
    CDlgNewLogin dlg(nullptr, nullptr);
    // The code is all that is typed; the phone number comes from the remembered user.
    Run(dlg, [&](CDlgNewLogin&, HWND h) {
        ::SetDlgItemTextW(h, CDlgNewLogin::IDC_CODE, L"4321");
        Click(h, CDlgNewLogin::IDC_LOGIN);
    });
    EXPECT_EQ(auth.calls.back(), "code 13900000000/4321");
}

// The unattended login of test runs (VEXA_LOGIN_USER) is a guest's, without a password: a
// password in the environment is not taken, and a name that is an account waits for the user.
TEST_F(LoginDialog, TheUnattendedLoginIsAGuestsWithoutAPassword)
{
    Servers(1);
    // Makes "ann" a known account, so IsGuestName rejects it while "guest" passes.
    center.accounts = {L"ann"};
    ::setenv("VEXA_LOGIN_PASSWORD", "secret", 1);
    // "login guest/" ends after the slash because the password is empty, although the environment
    // holds one. For "ann" the list stays empty: not even an init may happen.
    const struct {
        const char* user;
        std::vector<std::string> calls;
    } cases[] = {
        {"guest", {"init 10.0.0.0", "login guest/"}},
        {"ann", {}},
    };
    for (const auto& c : cases) {
        ::setenv("VEXA_LOGIN_USER", c.user, 1);
        auth.calls.clear();
        center.state = ELSIdle;
        CDlgNewLogin dlg(nullptr, nullptr);
        Run(dlg, [&](CDlgNewLogin&, HWND h) {
            platform::test::Pump();  // the login the dialog posted to itself
            EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_PASSWORD)), "") << c.user;
        });
        EXPECT_EQ(auth.calls, c.calls) << c.user;
    }
    ::unsetenv("VEXA_LOGIN_USER");
    ::unsetenv("VEXA_LOGIN_PASSWORD");
}

TEST_F(LoginDialog, ComponentThatCannotStartSaysWhyAndEndsTheAttempt)
{
    Servers(1);
    // The component reports itself as not loaded. The dialog must then show the text from
    // GetFailText and make no further call, neither init nor login.
    auth.loaded = false;
    auth.failText = L"认证组件加载失败";
    CDlgNewLogin dlg(nullptr, nullptr);
    Run(dlg, [&](CDlgNewLogin&, HWND h) {
        ::SetDlgItemTextW(h, CDlgNewLogin::IDC_USER, L"ann");
        ::SetDlgItemTextW(h, CDlgNewLogin::IDC_PASSWORD, L"pw");
        Click(h, CDlgNewLogin::IDC_LOGIN);
        EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_STATUS)), "认证组件加载失败");
        // The name can be edited again, so the user is able to try once more after the failure.
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, CDlgNewLogin::IDC_USER)));
    });
    EXPECT_EQ(center.state, ELSFailed);
    EXPECT_TRUE(auth.calls.empty());
}

// The offline login takes the remembered user. Without one it is refused before the center manager
// is asked, and the state stays idle. A failure shows the center manager's own text, or a general
// one if that text is empty, and sets ELSOfflineFailed.
TEST_F(LoginDialog, OfflineBranch)
{
    Servers(1);
    center.offlineStart = true;
    const struct {
        bool remembered;
        bool ok;
        const wchar_t* error;
        INT_PTR result;
        const char* status;  // when the dialog stays
        int state;
    } cases[] = {
        {false, true, L"", IDCANCEL, "未登录用户，禁止进行脱机登录！", ELSIdle},
        {true, true, L"", IDOK, nullptr, ELSIdle},
        {true, false, L"", IDCANCEL, "脱机登录失败！", ELSOfflineFailed},
        {true, false, L"数据不全", IDCANCEL, "数据不全", ELSOfflineFailed},
    };
    for (const auto& c : cases) {
        // Removes the user saved by the case before, so that a row with `remembered` false starts
        // without one.
        fs::remove(U8(CPathFactory::GetUserInfoPath()));
        if (c.remembered)
            Remember(L"kim", 1);
        center.calls.clear();
        center.state = ELSIdle;
        center.offlineOk = c.ok;
        center.offlineError = c.error;
        CDlgNewLogin dlg(nullptr, nullptr);
        const INT_PTR result = Run(dlg, [&](CDlgNewLogin&, HWND h) {
            EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_LOGIN)), "脱机登录");
            Click(h, CDlgNewLogin::IDC_LOGIN);
            // A null status marks the row in which the dialog closes with IDOK and leaves no
            // status line to read.
            if (c.status) {
                EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_STATUS)), c.status);
                if (c.state == ELSOfflineFailed) {
                    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, CDlgNewLogin::IDC_LOGIN)));
                }
            }
        });
        EXPECT_EQ(result, c.result);
        // "offline kim" proves that the name came from the saved file, since the script types
        // nothing.
        EXPECT_EQ(center.calls, c.remembered ? std::vector<std::string>{"offline kim"} : std::vector<std::string>{});
        // An offline login must never reach the authentication component.
        EXPECT_TRUE(auth.calls.empty());
    }
}

TEST_F(LoginDialog, AutomaticLoginNeedsItsSwitchesAndNeverFollowsARestart)
{
    Servers(1);
    // An array and not a literal, because the command line member is a pointer to writable text.
    // It is set back to null after the loop, so it does not keep pointing to this local.
    wchar_t recreate[] = L"-recreate";
    // With login type 1 the login is scheduled if autoLogin is set, the first login is allowed and
    // the program was not restarted. With type 0 it takes autoPhone, a token file and no restart.
    // The fifth row shows that the first-login switch does not count for the phone: it is FALSE,
    // and the login is scheduled all the same.
    const struct {
        int loginType;
        int autoLogin;
        int autoPhone;
        bool token;
        BOOL allowed;
        bool restarted;
        bool scheduled;
    } cases[] = {
        {1, 1, 1, false, TRUE, false, true},
        {1, 1, 1, false, FALSE, false, false},
        {1, 1, 1, false, TRUE, true, false},
        {1, 0, 1, true, TRUE, false, false},
        {0, 0, 1, true, FALSE, false, true},
        {0, 0, 1, false, TRUE, false, false},
        {0, 0, 0, true, TRUE, false, false},
        {0, 0, 1, true, TRUE, true, false},
    };
    for (const auto& c : cases) {
        Remember(L"13900000000", c.loginType, c.autoLogin, c.autoPhone);
        // A token file written for an earlier row would make this one look as if it had a token.
        fs::remove(U8(token));
        if (c.token)
            std::ofstream(U8(token)) << "{}";
        app.m_lpCmdLine = c.restarted ? recreate : nullptr;
        auth.calls.clear();
        TokenDialog dlg(token);
        dlg.SetFirstLogin(c.allowed);
        Run(dlg, [&](CDlgNewLogin& d, HWND h) {
            EXPECT_EQ(d.IsAutoLoginScheduled(), c.scheduled) << &c - cases;
            // Makes the dialog's timers expire at once, so a scheduled login runs in the next pump
            // without waiting. In a row without a schedule the same two calls must lead to
            // nothing.
            platform::test::MakeTimersDue(h);
            platform::test::Pump();
        });
        const bool tried = !auth.calls.empty();
        EXPECT_EQ(tried, c.scheduled) << &c - cases;
        if (c.scheduled) {
            // The account login repeats the saved name and password. The phone login hands neither
            // over and leaves it to the component's AutoLogin.
            EXPECT_EQ(auth.calls.back(), c.loginType ? "login 13900000000/pw" : "auto");
        }
    }
    app.m_lpCmdLine = nullptr;
    // An expired token asks for a code.
    auth.calls.clear();
    Remember(L"13900000000", 0);
    std::ofstream(U8(token)) << "{}";
    TokenDialog dlg(token);
    // AutoLogin answers false here, which the dialog takes for an expired token. It must tell the
    // user to log in by hand and return to the idle state, not to a failed one.
    Run(dlg, [&](CDlgNewLogin&, HWND h) {
        platform::test::MakeTimersDue(h);
        platform::test::Pump();
        EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_STATUS)), "自动登录已失效,请使用账号/验证码登录！！！");
    });
    EXPECT_EQ(center.state, ELSIdle);
}

TEST_F(LoginDialog, CodeCountdownOnTheButtonAndTheServicesAnswer)
{
    Servers(1);
    // Answers every request with success from inside the test process, so no outside service is
    // needed.
    testhttp::LocalHttpServer service([](const testhttp::Request&) {
        testhttp::Reply r;
        r.body = "{\"ok\":true}";
        return r;
    });
    CUrlConfig::Instance()->SetUrl(L"reqCheckVerificationCode", service.WUrl("/code").c_str());
    Remember(L"13900000000", 0);
    CDlgNewLogin dlg(nullptr, nullptr);
    // The countdown then moves only through AdvanceClock, so neither the sleeps below nor a slow
    // machine can change the number on the button.
    platform::test::FreezeClock(true);
    Run(dlg, [&](CDlgNewLogin& d, HWND h) {
        const HWND button = ::GetDlgItem(h, CDlgNewLogin::IDC_GET_CODE);
        Click(h, CDlgNewLogin::IDC_GET_CODE);
        EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_GET_CODE)), "60S");
        EXPECT_FALSE(::IsWindowEnabled(button));
        // The answer comes in through the network in real time. The loop waits up to 100 times 10
        // milliseconds, about a second, and stops as soon as the status line has text.
        for (int i = 0; i < 100 && Text(h, CDlgNewLogin::IDC_STATUS).IsEmpty(); ++i) {
            ::Sleep(10);
            platform::test::Pump();
        }
        EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_STATUS)), "短信验证码已发送，请注意查收！");
        // The picture is checked in both skins, since colours differ between them but the position
        // of the text must not.
        for (int skin : {0, 1}) {
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
            EXPECT_TRUE(platform::test::RenderToPng(
                h, platform::test::OutputPath(skin ? "login_phone_countdown_white.png" : "login_phone_countdown_black.png")));
            // The countdown centred in its button, the notice from the left of its line.
            SCOPED_TRACE(skin);
            const platform::test::Capture cap = platform::test::CaptureWindow(h);
            for (int id : {int(CDlgNewLogin::IDC_GET_CODE), int(CDlgNewLogin::IDC_STATUS)}) {
                const CRect rc = picture::ChildInCapture(h, ::GetDlgItem(h, id));
                // Leaves out a border of 3 pixels, so the control's frame does not count as ink.
                // The pixel in the corner of what remains serves as the background colour.
                const CRect rcInside(rc.left + 3, rc.top + 3, rc.right - 3, rc.bottom - 3);
                const CRect rcInk = picture::InkBounds(cap, rcInside, cap.at(rcInside.left, rcInside.top));
                ASSERT_FALSE(rcInk.IsRectEmpty()) << id;
                // The button's text may be up to 3 pixels off the centre; the notice must begin
                // within 10 pixels of the left edge of its line.
                if (id == CDlgNewLogin::IDC_GET_CODE)
                    EXPECT_LE(std::abs(rcInk.CenterPoint().x - rc.CenterPoint().x), 3);
                else
                    EXPECT_LE(rcInk.left - rc.left, 10);
            }
        }
        // The skin manager is a singleton, so the first skin is put back for whatever runs next.
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        // A second press while it runs only clears the status line.
        Click(h, CDlgNewLogin::IDC_GET_CODE);
        EXPECT_EQ(Text(h, CDlgNewLogin::IDC_STATUS), CString());
        // 59 steps of one second take the button from 60S to 1S. The pump after each step lets the
        // timer be handled before the clock moves on.
        for (int i = 1; i < 60; ++i) {
            platform::test::AdvanceClock(1000);
            platform::test::Pump();
        }
        EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_GET_CODE)), "1S");
        // The sixtieth second ends the countdown: the caption returns, the button is enabled and
        // the counter stops.
        platform::test::AdvanceClock(1000);
        platform::test::Pump();
        EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_GET_CODE)), "获取验证码");
        EXPECT_TRUE(::IsWindowEnabled(button));
        EXPECT_FALSE(d.GetCountdown().IsRunning());
        // A bad number asks for nothing.
        ::SetDlgItemTextW(h, CDlgNewLogin::IDC_USER, L"1390000000");
        // The number just entered has ten digits, so it is refused and no countdown may start.
        Click(h, CDlgNewLogin::IDC_GET_CODE);
        EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_STATUS)), "输入的手机号格式不正确");
        EXPECT_FALSE(d.GetCountdown().IsRunning());
    });
    // The clock and the service address are shared by the whole process, so both are reset.
    platform::test::FreezeClock(false);
    CUrlConfig::Instance()->SetUrl(L"reqCheckVerificationCode", L"");
}

namespace {

// Runs the login dialog; `other` drives the dialogs it opens over itself.
INT_PTR RunWithNested(CDlgNewLogin& dlg, const std::function<void(HWND)>& script,
                      const std::function<void(CWnd*, HWND)>& other)
{
    // Works like Run, but a modal window other than the login dialog goes to `other`. That
    // includes a window without a permanent CWnd, for which `w` is null.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (w != &dlg) {
            other(w, h);
            // A nested dialog that `other` left open is ended at once. The login dialog's script
            // is waiting for it inside its own click and could not go on otherwise.
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::EndDialog(h, IDABORT);
            return false;
        }
        script(h);
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return false;
    });
    const INT_PTR result = dlg.DoModal();
    platform::ui::SetModalHook(old);
    return result;
}

// Goes through the control itself: BM_CLICK toggles a check box and makes the button notify its
// parent, which the command sent by Click does not do.
void ClickItem(HWND h, int id) { ::SendMessageW(::GetDlgItem(h, id), BM_CLICK, 0, 0); }

} // namespace

TEST_F(LoginDialog, NetworkSettingsShowTheAccountsProxyAndTheirChoiceTakesTheNextAttempt)
{
    Servers(3);
    Remember(L"ann", 1);
    // The proxy is saved under the remembered user's name, and that is how the dialog finds it
    // when it opens.
    T_ProxyFile f;
    f.m_iUseProxy = 1;
    f.m_iGreenChannel = 1;
    f.m_Proxy.m_iProxyType = T_ProxySetting::EPTHttp;
    f.m_Proxy.m_StrAddress = L"127.0.0.1";
    f.m_Proxy.m_iPort = 3128;
    f.m_Proxy.m_StrUserName = L"pu";
    f.m_Proxy.m_StrPassword = L"pp";
    ASSERT_TRUE(SaveProxyInfo(L"ann", f));
    // Proves that the nested dialog was really opened; if it were not, its checks would be skipped
    // without a failure.
    bool shown = false;
    CDlgNewLogin dlg(nullptr, nullptr);
    RunWithNested(
        dlg,
        [&](HWND h) {
            EXPECT_EQ(dlg.GetUseProxy(), 1);
            EXPECT_EQ(dlg.GetGreenChannel(), 1);
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, CDlgNewLogin::IDC_SETTINGS)));
            ::SetDlgItemTextW(h, CDlgNewLogin::IDC_PASSWORD, L"pw");
            // Returns after the settings dialog has closed, so the lines below already see what
            // was chosen there.
            ClickItem(h, CDlgNewLogin::IDC_SETTINGS);
            EXPECT_TRUE(shown);
            EXPECT_EQ(dlg.GetManualServerChoice(), 1);
            EXPECT_EQ(dlg.GetServerIndex(), 2);
            ClickItem(h, CDlgNewLogin::IDC_LOGIN);
            EXPECT_EQ(auth.calls.front(), "init 10.0.0.2") << "the chosen server first";
            // Starts the quote connection, which is when the center manager receives the proxy.
            Send(h, UM_CENTER_QUOTE_STAGE);
        },
        [&](CWnd* w, HWND h) {
            ASSERT_NE(dynamic_cast<CDlgConnectSet*>(w), nullptr);
            shown = true;
            EXPECT_EQ(U8(Text(h, CDlgConnectSet::IDC_ADDRESS)), "127.0.0.1");
            EXPECT_EQ(::IsDlgButtonChecked(h, CDlgConnectSet::IDC_HTTP), UINT(BST_CHECKED));
            EXPECT_EQ(::IsDlgButtonChecked(h, CDlgConnectSet::IDC_USE_PROXY), UINT(BST_CHECKED));
            EXPECT_EQ(::IsDlgButtonChecked(h, CDlgConnectSet::IDC_GREEN), UINT(BST_CHECKED));
            ::SendDlgItemMessageW(h, CDlgConnectSet::IDC_SERVER, CB_SETCURSEL, 2, 0);
            // CB_SETCURSEL sends no selection notice to the parent, so the dialog has to read the
            // server from the box itself.
            ClickItem(h, CDlgConnectSet::IDC_MANUAL);
            ::SetDlgItemTextW(h, CDlgConnectSet::IDC_PORT, L"8080");
            ClickItem(h, IDOK);
        });
    // The optimizer is a singleton that outlives this test, so its sort mode is set here for the
    // tests that follow.
    COptimizeServer::Instance()->SetSortMode(1);
    EXPECT_EQ(center.proxy.m_iType, CProxyInfo::EPTHttp) << "the quote connection goes through the proxy";
    // The port comes from the settings dialog, 8080 in place of the saved 3128, while the
    // password, which nobody touched there, must be carried over from the file.
    EXPECT_EQ(center.proxy.m_iPort, 8080);
    EXPECT_EQ(center.proxy.m_StrPassword, CString(L"pp"));
    std::vector<T_UsersInfo> users;
    ASSERT_TRUE(LoadUserInfo(users));
    EXPECT_EQ(users[0].m_iServerIndex, 2);
}

TEST_F(LoginDialog, WithoutAProxyTheQuoteConnectionGoesDirect)
{
    Servers(1);
    Remember(L"ann", 1);
    CDlgNewLogin dlg(nullptr, nullptr);
    // Starts with a type that a direct connection must overwrite. With the default value the check
    // would pass even if no connection were made.
    center.proxy.m_iType = CProxyInfo::EPTSocks5;
    Run(dlg, [&](CDlgNewLogin&, HWND h) {
        ::SetDlgItemTextW(h, CDlgNewLogin::IDC_PASSWORD, L"pw");
        Click(h, CDlgNewLogin::IDC_LOGIN);
        Send(h, UM_CENTER_QUOTE_STAGE);
    });
    EXPECT_EQ(center.proxy.m_iType, CProxyInfo::EPTNone);
}

TEST_F(LoginDialog, TheCenterManagersManualChoiceOpensOverTheDialog)
{
    Servers(1);
    // The array stays on this stack. SendMessageW returns only after the handler is done, and the
    // nested dialog runs inside that handler, so the pointer is valid throughout.
    CArray<CServerState, const CServerState&> states;
    for (const wchar_t* name : {L"east", L"west"}) {
        CServerState s;
        s.m_StrServerName = name;
        s.m_StrServerAddr = name;
        s.m_uiPing = 12;
        states.Add(s);
    }
    std::vector<std::string> rows;
    CDlgNewLogin dlg(nullptr, nullptr);
    RunWithNested(
        dlg, [&](HWND h) { ::SendMessageW(h, UM_CENTER_MANUAL_SERVER, 0, LPARAM(&states)); },
        [&](CWnd* w, HWND h) {
            auto* manual = dynamic_cast<CDlgManual*>(w);
            ASSERT_NE(manual, nullptr);
            // Row 0 is the heading, so the servers start at row 1.
            for (int r = 1; r < manual->GetGrid().GetRowCount(); ++r)
                rows.push_back(U8(manual->GetGrid().GetItemText(r, 0)));
            // Row 2 is "west". Connecting moves it to the front of the sorted list and keeps
            // "east" as the second entry.
            manual->GetGrid().SetSelectedSingleRow(2);
            ClickItem(h, CDlgManual::IDC_CONNECT);
        });
    EXPECT_EQ(rows, (std::vector<std::string>{"east", "west"}));
    CArray<CServerState, const CServerState&> chosen;
    COptimizeServer::Instance()->GetSortedServers(chosen);
    ASSERT_EQ(chosen.GetSize(), 2);
    EXPECT_EQ(chosen[0].m_StrServerName, CString(L"west"));
    // Empties the optimizer's list, which would otherwise carry the two made-up servers into later
    // tests.
    COptimizeServer::Instance()->SetServers(CArray<CServerState, const CServerState&>());
}


TEST_F(LoginDialog, TheSkinnedWindowCarriesItsCaptionButtonsLabelsAndPictures)
{
    Servers(1);
    Remember(L"alice", 1);
    CDlgNewLogin dlg(nullptr, nullptr);
    const INT_PTR result = Run(dlg, [&](CDlgNewLogin&, HWND h) {
        // 800 x 424 without a system caption: the strip at the top is the window's own.
        RECT rcWindow, rcClient;
        ::GetWindowRect(h, &rcWindow);
        ::GetClientRect(h, &rcClient);
        EXPECT_EQ(rcWindow.right - rcWindow.left, 800);
        EXPECT_EQ(rcWindow.bottom - rcWindow.top, 424);
        EXPECT_EQ(rcClient.right, 800);
        EXPECT_EQ(rcClient.bottom, 424);
        EXPECT_EQ(::GetWindowLongW(h, GWL_STYLE) & WS_CAPTION, 0);
        // Gives a control's rectangle in the dialog's client coordinates. The captured picture is
        // 800 pixels wide like the client area, so the same numbers are used to look up pixels
        // below.
        auto rectOf = [h](int id) {
            RECT rc{};
            ::GetWindowRect(::GetDlgItem(h, id), &rc);
            POINT tl{rc.left, rc.top}, br{rc.right, rc.bottom};
            ::ScreenToClient(h, &tl);
            ::ScreenToClient(h, &br);
            return CRect(tl.x, tl.y, br.x, br.y);
        };
        // Close and settings at the right of the caption strip, centred in it, 5 pixels apart.
        const CRect rcClose = rectOf(CDlgNewLogin::IDC_CLOSE), rcSettings = rectOf(CDlgNewLogin::IDC_SETTINGS);
        EXPECT_EQ(rcClose.right, 795);
        EXPECT_EQ(rcSettings.right, rcClose.left - 5);
        // Top and bottom adding up to 34 means that the centre is at 17, the middle of a strip 34
        // pixels high.
        for (const CRect& rc : {rcClose, rcSettings})
            EXPECT_EQ(rc.top + rc.bottom, 34) << rc.top;
        // The column: account 100 pixels below the caption, 36-pixel edits 16 apart, the check
        // row 16 lower with 自动登录 from 637 to 707, the login button 28 lower reaching 776.
        EXPECT_EQ(rectOf(CDlgNewLogin::IDC_USER), CRect(496, 134, 774, 170));
        EXPECT_EQ(rectOf(CDlgNewLogin::IDC_PASSWORD), CRect(496, 186, 774, 222));
        EXPECT_EQ(rectOf(CDlgNewLogin::IDC_SAVE_PASSWORD).left, 496);
        EXPECT_EQ(rectOf(CDlgNewLogin::IDC_SAVE_PASSWORD).top, 238);
        EXPECT_EQ(rectOf(CDlgNewLogin::IDC_AUTO_LOGIN).left, 637);
        EXPECT_EQ(rectOf(CDlgNewLogin::IDC_AUTO_LOGIN_LABEL).right, 707);
        const CRect rcLogin = rectOf(CDlgNewLogin::IDC_LOGIN);
        EXPECT_EQ(rcLogin.left, 496);
        EXPECT_EQ(rcLogin.right, 776);
        // The check row starts at 238 and is 16 high, so the button begins at 282.
        EXPECT_EQ(rcLogin.top, 238 + 16 + 28);
        EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_SAVE_PASSWORD_LABEL)), "记住密码");
        EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_AUTO_LOGIN_LABEL)), "自动登录");
        EXPECT_EQ(U8(Text(h, CDlgNewLogin::IDC_AUTO_LOGIN_PHONE_LABEL)), "自动登录");
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, CDlgNewLogin::IDC_SAVE_PASSWORD_LABEL)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, CDlgNewLogin::IDC_AUTO_LOGIN_PHONE_LABEL)));

        // A click on a label toggles as its check does: 自动登录 on also ticks 记住密码,
        // 记住密码 off clears both.
        auto checked = [h](int id) { return ::IsDlgButtonChecked(h, id) == BST_CHECKED; };
        Click(h, CDlgNewLogin::IDC_AUTO_LOGIN_LABEL);
        EXPECT_TRUE(checked(CDlgNewLogin::IDC_AUTO_LOGIN));
        EXPECT_TRUE(checked(CDlgNewLogin::IDC_SAVE_PASSWORD));
        Click(h, CDlgNewLogin::IDC_SAVE_PASSWORD_LABEL);
        EXPECT_FALSE(checked(CDlgNewLogin::IDC_SAVE_PASSWORD));
        EXPECT_FALSE(checked(CDlgNewLogin::IDC_AUTO_LOGIN));
        // Ticks the first check again and leaves the second clear, so the picture below shows one
        // of each.
        Click(h, CDlgNewLogin::IDC_SAVE_PASSWORD_LABEL);

        // The pictures: the caption strip's light picture with the logo, the language's picture
        // over the body (its red at the left, white under the column), the grey frame, the login
        // button's face, a ticked and an unticked check's strip frames.
        ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(platform::test::RenderToPng(h, platform::test::OutputPath("login_window.png")));
        const platform::test::Capture cap = platform::test::CaptureWindow(h);
        ASSERT_EQ(cap.width, 800);
        auto near = [](COLORREF a, COLORREF b, int tolerance) { return picture::ColourDistance(a, b) <= tolerance; };
        EXPECT_TRUE(near(cap.at(300, 16), RGB(0xF4, 0xF4, 0xF6), 12)) << std::hex << cap.at(300, 16);
        EXPECT_GT(picture::CountNear(cap, CRect(10, 6, 28, 24), RGB(0xF4, 0xF4, 0xF6), 20), 0);
        // The area is 18 x 18 = 324 pixels. Some must have the strip's colour, but fewer than
        // half, that is 162, so something else has to be drawn there.
        EXPECT_LT(picture::CountNear(cap, CRect(10, 6, 28, 24), RGB(0xF4, 0xF4, 0xF6), 20), 18 * 18 / 2);  // the logo
        const COLORREF clrBanner = cap.at(200, 100);
        // Compares red with green instead of asking for one exact colour, so the check holds for
        // any clearly red spot of the picture.
        EXPECT_GT(int(GetRValue(clrBanner)), int(GetGValue(clrBanner)) + 80) << std::hex << clrBanner;
        EXPECT_EQ(cap.at(480, 380), RGB(255, 255, 255));
        EXPECT_EQ(cap.at(0, 200), RGB(163, 163, 163));
        EXPECT_EQ(cap.at(799, 200), RGB(163, 163, 163));
        EXPECT_EQ(cap.at(600, 423), RGB(163, 163, 163));
        EXPECT_EQ(cap.at(rcLogin.left + 10, rcLogin.top + 5), RGB(251, 99, 103));
        const CRect rcSave = rectOf(CDlgNewLogin::IDC_SAVE_PASSWORD), rcAuto = rectOf(CDlgNewLogin::IDC_AUTO_LOGIN);
        EXPECT_TRUE(checked(CDlgNewLogin::IDC_SAVE_PASSWORD));
        EXPECT_FALSE(checked(CDlgNewLogin::IDC_AUTO_LOGIN));
        // A check is 16 x 16 = 256 pixels; those that are not nearly white are counted as ink. The
        // empty box needs more than 15 of them for its outline, and the ticked one over 20 more
        // than that.
        const int iInkSave = 256 - picture::CountNear(cap, rcSave, RGB(255, 255, 255), 30);
        const int iInkAuto = 256 - picture::CountNear(cap, rcAuto, RGB(255, 255, 255), 30);
        EXPECT_GT(iInkAuto, 15);            // the empty box
        EXPECT_GT(iInkSave, iInkAuto + 20);  // the box with its tick
        EXPECT_TRUE(picture::HasInk(cap, rcClose, cap.at(rcClose.left, rcClose.top)));
        EXPECT_TRUE(picture::HasInk(cap, rcSettings, cap.at(rcSettings.left, rcSettings.top)));
        EXPECT_TRUE(picture::HasInk(cap, rectOf(CDlgNewLogin::IDC_SAVE_PASSWORD_LABEL), RGB(255, 255, 255)));

        // During an attempt the labels, the settings and the checks are disabled; the phone
        // check and its label are not among them.
        Click(h, CDlgNewLogin::IDC_LOGIN);  // the remembered account and password
        ASSERT_EQ(center.state, ELSLogging);
        for (int id : {int(CDlgNewLogin::IDC_SAVE_PASSWORD_LABEL), int(CDlgNewLogin::IDC_AUTO_LOGIN_LABEL),
                       int(CDlgNewLogin::IDC_SETTINGS), int(CDlgNewLogin::IDC_SAVE_PASSWORD)})
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, id))) << id;
        // The close button has to stay usable, or the user could not leave while an attempt is
        // running.
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, CDlgNewLogin::IDC_CLOSE)));
        // Sets the state back by hand, so the click on the close button meets a dialog with no
        // attempt under way.
        center.state = ELSIdle;
        // The close button in the caption cancels the dialog.
        ::SendMessageW(::GetDlgItem(h, CDlgNewLogin::IDC_CLOSE), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
}
