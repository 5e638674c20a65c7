// The trading terminal's login against a scripted center manager and authentication client
// and the embedded trade engine: the check code, what each mode writes (the trade account's
// section only after the trade login succeeded, never a password; the remembered users only
// in quote-only mode), a refused trade login, and one login for two quick Enters.
#include "afx.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/session_support.h"
#include "app/stub_center.h"
#include "centerhub/OptimizeServer.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "config/ProxyInfoFile.h"
#include "config/UserInfoFile.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/login/DlgConnectSet.h"
#include "dialog/login/DlgManual.h"
#include "dialog/login/DlgTradeLogin.h"
#include "minitrade/MicroTrade.h"
#include "platform_test.h"
#include "../../picture_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Restarting is turned into nothing, so a dialog under test can't restart the test program.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// Holds the login state that the dialog sets and the proxy it passes for the quote connection, so
// tests can read both and put the state back between cases.
class TradeCenter : public apptest::StubCenter {
public:
    int state = ELSIdle;
    HWND notify = nullptr;
    CAuthClientHolder* auth = nullptr;
    CAuthClientHolder* GetAuthClientHolder() override { return auth; }
    void SetNotifyWnd(HWND h) override { notify = h; }
    HWND GetNotifyWnd() const override { return notify; }
    int GetLoginState() const override { return state; }
    void SetLoginState(int s) override { state = s; }
    CProxyInfo proxy;
    // A null proxy is recorded as a default one, which also wipes the value of an earlier
    // connection.
    void ConnectQuoteServers(const CProxyInfo* p) override { proxy = p ? *p : CProxyInfo(); }
};

// Each request is written down as text, in the order it came, so a test can compare order and
// arguments at once. No answer ever comes from here: Login just reports TRUE, and the tests send
// the later stages themselves with FinishQuoteLogin.
class TradeAuth : public CAuthClientHolder {
public:
    std::vector<std::string> calls;
    bool IsLoaded() const override { return true; }
    CString GetFailText() const override { return CString(); }
    CLoginUser* GetUser() const override { return nullptr; }
    BOOL Login(const CString& a, const CString& p) override
    {
        calls.push_back("login " + U8(a) + "/" + U8(p));
        return TRUE;
    }
    void Logout() override {}
    void OnTimerTick() override {}
    bool CheckAuthorization() override { return true; }
    void Init(const CString& addr, const CString&) override { calls.push_back("init " + U8(addr)); }
    void RequestConfig() override { calls.push_back("config"); }
    void RequestUserData() override { calls.push_back("userdata"); }
    void SetTradeConfig(const CString& m) override { calls.push_back("trade config " + U8(m)); }
    void SetSessionId(const std::string& id) override { calls.push_back("session " + id); }
};

// One app, center and client serve all the dialogs of a test. Tests that open several dialogs in a
// loop therefore clear the calls or the state between them where they check these.
struct TradeLogin : ::testing::Test {
    NoRestartApp app;
    TradeCenter center;
    TradeAuth auth;
    fs::path home;

    void SetUp() override
    {
        home = apptest::UseTestHome("trade-login");
        center.auth = &auth;
        app.m_pDocument = new CPlexarDoc;
        app.m_pDocument->m_pAbsCenterManager = &center;
        app.m_pDocument->m_pAuthClient = &auth;
        // The path comes first, so that the account is written to the test's own file. The trade
        // engine then knows just one account, "ann" with "secret-9".
        minitrade::SetTradeAccountsPath(CString((home / "trade-accounts.ini").c_str()));
        ASSERT_TRUE(minitrade::SetTradeAccount(L"ann", L"secret-9"));
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so the center and the client go before the app.
        // The document must let go of both while they still exist.
        app.m_pDocument->m_pAbsCenterManager = nullptr;
        app.m_pDocument->m_pAuthClient = nullptr;
        minitrade::SetTradeAccountsPath(CString());
        CPathFactory::SetRootsForTest(CString(), CString());
        // With an error code the removal doesn't throw, so a file still held open can't fail the
        // test here.
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    fs::path Ini() const { return home / "config" / "config.ini"; }
    fs::path UserInfo() const { return fs::path(std::string(CW2A(CPathFactory::GetPrivatePath(), CP_UTF8))) / "UserInfo.xml"; }

    // DoModal blocks, so the script runs from the modal hook, once the dialog's window exists. A
    // script that logs in completely closes the dialog itself and DoModal gives IDOK. Otherwise
    // the close command is posted afterwards, so DoModal returns in every case, and a test whose
    // login was refused sees IDCANCEL.
    static INT_PTR Run(CDlgTradeLogin& dlg, const std::function<void(CDlgTradeLogin&, HWND)>& script)
    {
        auto old = platform::ui::SetModalHook([&](HWND h) {
            // Windows other than the dialog under test are left alone; RunWithNested is the
            // variant that handles them.
            if (CWnd::FromHandlePermanent(h) != &dlg)
                return false;
            script(dlg, h);
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::PostMessageW(h, WM_COMMAND, CDlgTradeLogin::IDB_CLOSE, 0);
            return false;
        });
        const INT_PTR result = dlg.DoModal();
        // The hook refers to locals of this call, so the earlier one is put back before they go.
        platform::ui::SetModalHook(old);
        return result;
    }
    // A drawn button's click: its whole id as the command.
    static void Press(HWND h, int id) { ::SendMessageW(h, WM_COMMAND, WPARAM(id), 0); }
    // The login button, then the 10 ms until the deferred login and the engine's answer.
    static void Login(HWND h)
    {
        Press(h, CDlgTradeLogin::IDB_LOGIN);
        Settle();
    }
    // Three rounds, 60 ms in all: what one round sets off, such as the engine's answer to the
    // deferred login, can be served in the next.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            platform::test::AdvanceClock(20);
            platform::test::Pump();
        }
    }
    static void Fill(HWND h, const wchar_t* user, const wchar_t* pwd, const CString& code)
    {
        ::SetDlgItemTextW(h, CDlgTradeLogin::IDC_USER, user);
        ::SetDlgItemTextW(h, CDlgTradeLogin::IDC_PASSWORD, pwd);
        ::SetDlgItemTextW(h, CDlgTradeLogin::IDC_CHECK_CODE, code);
    }
    // The shown code has a blank after each character, and the user types it without them. "a B 3
    // X " gives "ab3x" with lower set and "AB3X" otherwise.
    static CString Typed(const CString& code, bool lower)
    {
        CString s = code;
        s.Remove(L' ');
        return lower ? s.MakeLower() : s.MakeUpper();
    }
    // Runs the dialog with `script`; `other` drives the dialogs it opens over itself.
    static INT_PTR RunWithNested(CDlgTradeLogin& dlg, const std::function<void(CDlgTradeLogin&, HWND)>& script,
                                 const std::function<void(CWnd*, HWND)>& other)
    {
        // While a nested dialog is open, the outer script waits inside the call that opened it. A
        // nested dialog that `other` leaves open is ended with IDABORT, so that call returns and
        // the outer script can go on.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            CWnd* w = CWnd::FromHandlePermanent(h);
            if (w != &dlg) {
                other(w, h);
                if (::IsWindow(h) && ::IsWindowVisible(h))
                    ::EndDialog(h, IDABORT);
                return false;
            }
            script(dlg, h);
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::PostMessageW(h, WM_COMMAND, CDlgTradeLogin::IDB_CLOSE, 0);
            return false;
        });
        const INT_PTR result = dlg.DoModal();
        platform::ui::SetModalHook(old);
        return result;
    }
    // Writes servers s0, s1 and so on, where the last part of the address equals the index: the
    // third entry, index 2, is 10.0.0.2. The stream closes on return, so the list is complete
    // before a dialog reads it. Call it before the dialog is made.
    void Servers(int n)
    {
        std::ofstream out(home / "config" / "ServerInfo.xml");
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA>";
        for (int i = 0; i < n; ++i)
            out << "<Server name=\"s" << i << "\" addr=\"10.0.0." << i << "\" port=\"80\"/>";
        out << "</XMLDATA>\n";
    }
    // Plays the center manager's part of a successful login. The messages are sent, not posted, so
    // each stage is handled before the next one begins, and the order is that of a real login.
    static void FinishQuoteLogin(HWND h)
    {
        ::SendMessageW(h, UM_CENTER_CONFIG_STAGE, 0, 0);
        ::SendMessageW(h, UM_CENTER_AUTH_SUCCEEDED, 1, 3);
        ::SendMessageW(h, UM_CENTER_QUOTE_STAGE, 0, 0);
        ::SendMessageW(h, UM_CENTER_ALL_SYNCHRONISED, 0, 0);
    }
};

} // namespace

TEST(TradeCheckCode, FourLettersOrDigitsEachFollowedByABlank)
{
    // The seeds include both ends of the unsigned range, 0 and 4294967295, and one the size of a
    // clock time in seconds.
    for (unsigned seed : {0u, 1u, 7u, 1766000000u, 4294967295u}) {
        const CString code = MakeTradeCheckCode(seed);
        ASSERT_EQ(code.GetLength(), 8) << seed;
        // Characters stand at the even positions and blanks at the odd ones, so four pairs make
        // the length of 8.
        for (int i = 0; i < 8; ++i) {
            const wchar_t c = code[i];
            if (i % 2)
                EXPECT_EQ(c, L' ') << seed;
            else
                EXPECT_TRUE((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) << seed;
        }
    }
    // Another second gives another code.
    EXPECT_NE(MakeTradeCheckCode(1766000000u), MakeTradeCheckCode(1766000001u));
}

TEST(TradeCheckCode, TypedWithoutBlanksInAnyCase)
{
    // The blanks are dropped from the shown code only. "ab3x" matches "a B 3 X ", but a blank
    // typed anywhere counts as a wrong character, and so does copying the code just as it is
    // drawn.
    const struct {
        const wchar_t* typed;
        bool match;
    } cases[] = {
        {L"aB3x", true}, {L"AB3X", true}, {L"ab3x", true}, {L"a B 3 x", false}, {L"aB3x ", false},
        {L" aB3x", false}, {L"aB3", false}, {L"aB3xy", false}, {L"aB4x", false}, {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TradeCheckCodeMatches(c.typed, L"a B 3 X "), c.match) << U8(c.typed);
    // Two empty texts are equal and still don't match, so a code that was not drawn can't let an
    // empty field through.
    EXPECT_FALSE(TradeCheckCodeMatches(L"", L""));
}

TEST_F(TradeLogin, QuoteAndTradeWritesTheTradeAccountOnlyAfterTheTradeLogin)
{
    const std::string before = ReadAll(Ini());
    CDlgTradeLogin dlg(nullptr, nullptr);
    const INT_PTR result = Run(dlg, [&](CDlgTradeLogin& d, HWND h) {
        ASSERT_FALSE(d.IsQuoteOnly());  // nobody logs in by himself: the trade mode comes first
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, CDlgTradeLogin::IDC_CHECK_CODE)));
        // Ticks the choice to keep the user, which is read back below as SaveUser.
        Press(h, CDlgTradeLogin::IDB_SAVE_USER);
        Fill(h, L"ann", L"secret-9", Typed(d.GetCheckCode(), true));
        const std::string sessionBefore = app.m_pDocument->GetRandomSessionId();
        Press(h, CDlgTradeLogin::IDB_LOGIN);
        // The deferred login has not run yet: nothing written, nothing asked.
        EXPECT_TRUE(auth.calls.empty());
        // 20 ms pass the 10 ms delay of the deferred login. Only the first two calls are compared,
        // since the trade engine's answer may already have added more.
        platform::test::AdvanceClock(20);
        platform::test::Pump(20);
        ASSERT_GE(auth.calls.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(auth.calls.begin(), auth.calls.begin() + 2),
                  (std::vector<std::string>{"init " + U8(d.GetServers()[0].m_StrAddr), "login ann/secret-9"}));
        Settle();  // the engine's answer
        EXPECT_EQ(U8(d.GetStatusText()), "提示：交易登录成功！");
        EXPECT_EQ(GetMicroTradeObj()->GetTradeAccount(), CString(L"ann"));
        // A new session id for the trade session, handed to the login component.
        EXPECT_NE(app.m_pDocument->GetRandomSessionId(), sessionBefore);
        EXPECT_EQ(auth.calls.back(), "session " + app.m_pDocument->GetRandomSessionId());
        // The trade login is through by now, so the last quote stage closes the dialog with IDOK.
        // In the refused case below the same messages leave it open.
        FinishQuoteLogin(h);
    });
    EXPECT_EQ(result, IDOK);
    // The configuration stage hands over the installation's module; no user data asked there.
    EXPECT_NE(std::find(auth.calls.begin(), auth.calls.end(),
                        "trade config " + U8(CConfigManager::Instance()->GetModule())),
              auth.calls.end());
    EXPECT_EQ(std::find(auth.calls.begin(), auth.calls.end(), "userdata"), auth.calls.end());
    const std::string ini = ReadAll(Ini());
    EXPECT_NE(ini, before);
    wchar_t buf[64] = {};
    ::GetPrivateProfileStringW(L"TradeLogin", L"User", L"", buf, 64, CString(Ini().c_str()));
    EXPECT_EQ(CString(buf), CString(L"ann"));
    EXPECT_EQ(::GetPrivateProfileIntW(L"TradeLogin", L"SaveUser", 0, CString(Ini().c_str())), 1u);
    // The whole file is searched, not one key, so the password would be found in whatever section
    // it was written.
    EXPECT_EQ(ini.find("secret-9"), std::string::npos);
    // The remembered users are the quote login's: the trade mode leaves them alone.
    EXPECT_FALSE(fs::exists(UserInfo()));
    // The document keeps the result of the trade login after the dialog is gone; quote-only mode
    // leaves this at 0.
    EXPECT_EQ(app.m_pDocument->m_bMicroTradeLoggedIn, 1);
}

TEST_F(TradeLogin, ARefusedTradeLoginWritesNothingAndNeedsANewCode)
{
    const struct {
        const wchar_t* user;
        const wchar_t* pwd;
        const char* status;
    } cases[] = {
        {L"ann", L"wrong", "提示：交易密码错误"},
        {L"bob", L"secret-9", "提示：交易账号不存在"},
    };
    for (const auto& c : cases) {
        // The center lives through both cases, and the first one leaves it at ELSFailed.
        center.state = ELSIdle;
        CDlgTradeLogin dlg(nullptr, nullptr);
        const INT_PTR result = Run(dlg, [&](CDlgTradeLogin& d, HWND h) {
            Press(h, CDlgTradeLogin::IDB_SAVE_USER);
            const CString code = d.GetCheckCode();
            // Typed in capitals here and in small letters elsewhere, so the dialog is tried with
            // both.
            Fill(h, c.user, c.pwd, Typed(code, false));
            Login(h);
            EXPECT_EQ(U8(d.GetStatusText()), c.status);
            EXPECT_TRUE(d.IsStatusError());
            EXPECT_EQ(center.state, ELSFailed);
            // A refusal uses up the code even though it was typed correctly: a new one is drawn
            // and the field is emptied, so the next attempt needs the user to read it again.
            EXPECT_NE(d.GetCheckCode(), code);
            EXPECT_TRUE(::GetWindowTextLengthW(::GetDlgItem(h, CDlgTradeLogin::IDC_CHECK_CODE)) == 0);
            // The quote side finishing meanwhile does not let the refused login through.
            FinishQuoteLogin(h);
            EXPECT_TRUE(::IsWindow(h));
        });
        // The dialog was still open after the script, so it was Run's close command that ended it.
        EXPECT_EQ(result, IDCANCEL) << c.status;
        EXPECT_EQ(::GetPrivateProfileIntW(L"TradeLogin", L"SaveUser", 0, CString(Ini().c_str())), 0u);
        // Not even the section's name may appear. The read above would also give 0 if the section
        // were there with SaveUser off.
        EXPECT_EQ(ReadAll(Ini()).find("TradeLogin"), std::string::npos);
    }
}

TEST_F(TradeLogin, TheCheckCodeStopsTheLoginBeforeAnyServer)
{
    const struct {
        bool empty;
        const char* status;
    } cases[] = {{true, "提示：请输入验证码"}, {false, "提示：验证码输入错误！"}};
    for (const auto& c : cases) {
        auth.calls.clear();
        CDlgTradeLogin dlg(nullptr, nullptr);
        Run(dlg, [&](CDlgTradeLogin& d, HWND h) {
            const CString code = d.GetCheckCode();
            CString typed = Typed(code, true);
            // Makes a code of the right length that is sure to be wrong. The first character
            // becomes "z", or "y" if it was "z" already: "ab3x" turns into "zb3x". The text is in
            // small letters, so comparing with a small "z" is enough.
            typed.SetAt(0, typed[0] == L'z' ? L'y' : L'z');
            Fill(h, L"ann", L"secret-9", c.empty ? CString() : typed);
            Login(h);
            EXPECT_EQ(U8(d.GetStatusText()), c.status);
            // The code is checked before anything else happens: the authentication client hears
            // nothing and the login state stays idle.
            EXPECT_TRUE(auth.calls.empty());
            EXPECT_EQ(center.state, ELSIdle);
            EXPECT_NE(d.GetCheckCode(), code);  // every error draws a new code
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(h, CDlgTradeLogin::IDC_CHECK_CODE));
        });
    }
}

TEST_F(TradeLogin, QuoteOnlyRemembersTheUserAndLeavesTheTradeSectionAlone)
{
    const std::string before = ReadAll(Ini());
    CDlgTradeLogin dlg(nullptr, nullptr);
    const INT_PTR result = Run(dlg, [&](CDlgTradeLogin& d, HWND h) {
        Press(h, CDlgTradeLogin::IDB_MODE_QUOTE);
        ASSERT_TRUE(d.IsQuoteOnly());
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, CDlgTradeLogin::IDC_CHECK_CODE)));
        // Nobody remembered yet: the password is not kept unless asked.
        EXPECT_FALSE(d.GetButton(CDlgTradeLogin::IDB_SAVE_PASSWORD)->GetCheck());
        Fill(h, L"carl", L"pw-1", CString());
        // The check code was left empty, and in this mode that doesn't hold up the login.
        Login(h);
        // The whole list is compared, so these two calls are all that the login asks for before
        // the configuration stage.
        EXPECT_EQ(auth.calls, (std::vector<std::string>{"init " + U8(d.GetServers()[0].m_StrAddr), "login carl/pw-1"}));
        FinishQuoteLogin(h);
    });
    EXPECT_EQ(result, IDOK);
    // Searching backwards from position 0 can only match at the start, so the result is 0 exactly
    // when the call begins with "session ".
    for (const std::string& call : auth.calls)
        EXPECT_NE(call.rfind("session ", 0), 0u) << "no trade session without a trade login";
    // Compared as a whole, so this mode may neither add the trade section nor change another
    // setting.
    EXPECT_EQ(ReadAll(Ini()), before);
    EXPECT_EQ(app.m_pDocument->m_bMicroTradeLoggedIn, 0);
    std::vector<T_UsersInfo> users;
    ASSERT_TRUE(LoadUserInfo(users));
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].m_StrUserName, CString(L"carl"));
    // The user is remembered by name alone. The password field stays empty because saving it was
    // not ticked.
    EXPECT_TRUE(users[0].m_StrPassword.IsEmpty());
    EXPECT_EQ(users[0].m_iSavePassword, 0);
    EXPECT_EQ(users[0].m_iLastUser, 1);
}

TEST_F(TradeLogin, TwoQuickEntersStartOneLogin)
{
    CDlgTradeLogin dlg(nullptr, nullptr);
    Run(dlg, [&](CDlgTradeLogin& d, HWND h) {
        Press(h, CDlgTradeLogin::IDB_MODE_QUOTE);
        Fill(h, L"carl", L"pw-1", CString());
        // Both key presses are posted, so they wait in the queue together before the dialog
        // handles the first. Sending them would handle one completely before the next.
        const HWND hEdit = ::GetDlgItem(h, CDlgTradeLogin::IDC_PASSWORD);
        ::PostMessageW(hEdit, WM_KEYDOWN, VK_RETURN, 0);
        ::PostMessageW(hEdit, WM_KEYDOWN, VK_RETURN, 0);
        platform::test::Pump(10);
        Settle();
        // Each login starts with one "init" for the chosen server, so counting these counts the
        // logins.
        EXPECT_EQ(std::count(auth.calls.begin(), auth.calls.end(), "init " + U8(d.GetServers()[0].m_StrAddr)), 1);
    });
}

TEST_F(TradeLogin, ClicksOnTheDrawnButtonsSwitchTheModes)
{
    CDlgTradeLogin dlg(nullptr, nullptr);
    Run(dlg, [&](CDlgTradeLogin& d, HWND h) {
        // The trade button is clicked twice in a row: a click on the current mode keeps it and
        // doesn't switch back. The last click shows that the way to quote-only still works after
        // that.
        const struct {
            int button;
            bool quoteOnly;
        } clicks[] = {{CDlgTradeLogin::IDB_MODE_QUOTE, true}, {CDlgTradeLogin::IDB_MODE_TRADE, false},
                      {CDlgTradeLogin::IDB_MODE_TRADE, false}, {CDlgTradeLogin::IDB_MODE_QUOTE, true}};
        for (const auto& c : clicks) {
            // A real mouse click on the drawn place, where Press only sends the command. This also
            // covers finding the button under the mouse.
            const CRect rc = d.GetButton(c.button)->GetRect();
            platform::test::Click(h, rc.CenterPoint().x, rc.CenterPoint().y);
            platform::test::Pump();
            EXPECT_EQ(d.IsQuoteOnly(), c.quoteOnly) << c.button;
            EXPECT_EQ(::IsWindowVisible(::GetDlgItem(h, CDlgTradeLogin::IDC_CHECK_CODE)) != FALSE, !c.quoteOnly);
        }
    });
}

TEST_F(TradeLogin, BothModesInBothSkins)
{
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CDlgTradeLogin dlg(nullptr, nullptr);
        Run(dlg, [&](CDlgTradeLogin& d, HWND h) {
            // The dialog changes from trade to quote-only while open, so the second picture also
            // shows that the check code's field leaves nothing behind.
            for (bool quoteOnly : {false, true}) {
                Press(h, quoteOnly ? CDlgTradeLogin::IDB_MODE_QUOTE : CDlgTradeLogin::IDB_MODE_TRADE);
                ASSERT_EQ(d.IsQuoteOnly(), quoteOnly);
                // The code is random, so it is read from the dialog each time and typed to match.
                Fill(h, L"ann", L"secret-9", quoteOnly ? CString() : Typed(d.GetCheckCode(), true));
                ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
                platform::test::Pump();
                // Skin and mode both go into the name, as in trade_login_quote_white.png, so the
                // four pictures don't overwrite each other.
                std::string name = std::string("trade_login_") + (quoteOnly ? "quote_" : "trade_") + (skin ? "white" : "black");
                EXPECT_TRUE(picture::SavedWithItsTexts(h, name + ".png"));
            }
        });
    }
    // The skin is shared by the process and would otherwise stay at 1 for the tests that follow.
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}

TEST_F(TradeLogin, AStoredAutoLoginOpensQuoteOnlyAndLogsInASecondLater)
{
    T_UsersInfo u;
    u.m_StrUserName = L"carl";
    u.m_StrPassword = L"pw-1";
    u.m_iSavePassword = 1;
    u.m_iAutoLogin = 1;
    u.m_iLoginType = 1;
    // Stored before the dialogs are made, because they pick the user and the mode from it when
    // they open.
    ASSERT_TRUE(SaveUserInfo(u, 1));
    // The same stored user serves both cases. With FALSE the dialog still opens in quote-only mode
    // with the name filled in, but it waits for the user to log in.
    const struct {
        BOOL allowed;
        bool logsIn;
    } cases[] = {{TRUE, true}, {FALSE, false}};
    for (const auto& c : cases) {
        auth.calls.clear();
        center.state = ELSIdle;
        CDlgTradeLogin dlg(nullptr, nullptr);
        dlg.SetFirstLogin(c.allowed);
        Run(dlg, [&](CDlgTradeLogin& d, HWND h) {
            EXPECT_TRUE(d.IsQuoteOnly());
            EXPECT_TRUE(d.GetButton(CDlgTradeLogin::IDB_SAVE_PASSWORD)->GetCheck());  // auto login keeps it
            wchar_t buf[32] = {};
            ::GetDlgItemTextW(h, CDlgTradeLogin::IDC_USER, buf, 32);
            EXPECT_EQ(CString(buf), CString(L"carl"));
            // Half a second is too early for the login. The next 600 ms bring the total to 1100
            // ms, past the one second, and Settle then gives the deferred login its time.
            platform::test::AdvanceClock(500);
            platform::test::Pump();
            EXPECT_TRUE(auth.calls.empty());
            platform::test::AdvanceClock(600);
            platform::test::Pump();
            Settle();
            EXPECT_EQ(!auth.calls.empty(), c.logsIn) << c.allowed;
        });
    }
}

TEST_F(TradeLogin, TheRegistrationLinkIsOffWithoutItsPage)
{
    // An empty address starts with the terminating zero, so `*url != 0` is false for it and the
    // link must be disabled. The guest link doesn't depend on the page and stays enabled in both
    // cases.
    for (const wchar_t* url : {L"", L"https://svc.example.test/reg"}) {
        CConfigManager::Instance()->SetRegPage(url, CString());
        CDlgTradeLogin dlg(nullptr, nullptr);
        Run(dlg, [&](CDlgTradeLogin&, HWND h) {
            EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(h, CDlgTradeLogin::IDC_REGISTER)) != FALSE, *url != 0) << U8(url);
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, CDlgTradeLogin::IDC_GUEST)));
        });
    }
    // The configuration is one shared instance, so the address is taken out again for later tests.
    CConfigManager::Instance()->SetRegPage(CString(), CString());
}

TEST_F(TradeLogin, TheSettingsButtonsChoiceOfServerAndProxyTakesTheNextAttempt)
{
    Servers(3);
    // Saved under the account's name, "carl", the same user that each case below fills in. That is
    // how the proxy is found even when the settings are not opened.
    T_ProxyFile f;
    f.m_iUseProxy = 1;
    f.m_Proxy.m_iProxyType = T_ProxySetting::EPTHttp;
    f.m_Proxy.m_StrAddress = L"127.0.0.1";
    f.m_Proxy.m_iPort = 3128;
    ASSERT_TRUE(SaveProxyInfo(L"carl", f));
    // `pickServer` is the index in the list, counted from 0; `manual`, `serverIndex` and
    // `sortMode` are what must result. A manual choice gives sort mode 0 and an automatic one 1.
    // The cancelled case picks the third server and ticks manual too, yet both stay at 0 and the
    // login goes to 10.0.0.0.
    const struct {
        const char* what;
        int button;  // how the settings end; 0: not opened
        bool tickManual;
        int pickServer;
        int manual, serverIndex, sortMode;
        const char* firstServer;
    } cases[] = {
        {"manual choice, third server", IDOK, true, 2, 1, 2, 0, "10.0.0.2"},
        {"automatic, second server", IDOK, false, 1, 0, 1, 1, "10.0.0.1"},
        {"cancelled: nothing changes", IDCANCEL, true, 2, 0, 0, 1, "10.0.0.0"},
        {"not opened: the account's proxy still applies", 0, false, 0, 0, 0, 1, "10.0.0.0"},
    };
    for (const auto& c : cases) {
        auth.calls.clear();
        center.state = ELSIdle;
        center.proxy = CProxyInfo();
        // Starts from the opposite of the expected mode, so the check after the login passes only
        // if the login really set it.
        COptimizeServer::Instance()->SetSortMode(c.sortMode ? 0 : 1);
        bool shown = false;
        CDlgTradeLogin dlg(nullptr, nullptr);
        RunWithNested(
            dlg,
            [&](CDlgTradeLogin& d, HWND h) {
                Press(h, CDlgTradeLogin::IDB_MODE_QUOTE);
                Fill(h, L"carl", L"pw-1", CString());
                ASSERT_TRUE(d.GetButton(CDlgTradeLogin::IDB_SETTINGS)->IsEnable()) << c.what;
                if (c.button)
                    Press(h, CDlgTradeLogin::IDB_SETTINGS);
                // The settings dialog is modal, so Press comes back only after it has closed. By
                // then `shown` is set and the choice can be read from the login dialog.
                EXPECT_EQ(shown, c.button != 0) << c.what;
                EXPECT_EQ(d.GetManualServerChoice(), c.manual) << c.what;
                EXPECT_EQ(d.GetServerIndex(), c.serverIndex) << c.what;
                Login(h);
                EXPECT_EQ(COptimizeServer::Instance()->GetSortMode(), c.sortMode) << c.what;
                ASSERT_FALSE(auth.calls.empty()) << c.what;
                EXPECT_EQ(auth.calls.front(), std::string("init ") + c.firstServer) << c.what;
                ::SendMessageW(h, UM_CENTER_QUOTE_STAGE, 0, 0);
            },
            [&](CWnd* w, HWND h) {
                // On a failure this leaves only the callback, and RunWithNested then ends the
                // unexpected dialog.
                ASSERT_NE(dynamic_cast<CDlgConnectSet*>(w), nullptr) << c.what;
                shown = true;
                // The account's proxy file fills the settings.
                EXPECT_EQ(::IsDlgButtonChecked(h, CDlgConnectSet::IDC_USE_PROXY), UINT(BST_CHECKED)) << c.what;
                ::SendDlgItemMessageW(h, CDlgConnectSet::IDC_SERVER, CB_SETCURSEL, WPARAM(c.pickServer), 0);
                // BM_CLICK toggles the box as a user's click does and notifies the dialog. Setting
                // the check state alone would not tell it.
                if (c.tickManual)
                    ::SendMessageW(::GetDlgItem(h, CDlgConnectSet::IDC_MANUAL), BM_CLICK, 0, 0);
                ::SendMessageW(::GetDlgItem(h, c.button), BM_CLICK, 0, 0);
            });
        // The quote connection goes through the account's proxy.
        EXPECT_EQ(center.proxy.m_iType, CProxyInfo::EPTHttp) << c.what;
        // Expected in the cancelled and unopened cases too, because the proxy comes from the
        // account's file and not from the settings dialog.
        EXPECT_EQ(center.proxy.m_iPort, 3128) << c.what;
    }
    // The server list and its sort mode are shared by the process; the last case's choice must not
    // reach other tests.
    COptimizeServer::Instance()->SetSortMode(1);
}

TEST_F(TradeLogin, TheCenterManagersManualChoiceOpensOverTheDialog)
{
    // Its address travels in the message. SendMessage returns only after the choice is closed, so
    // the local array lives long enough.
    CArray<CServerState, const CServerState&> states;
    for (const wchar_t* name : {L"east", L"west", L"north"}) {
        CServerState s;
        s.m_StrServerName = name;
        s.m_StrServerAddr = name;
        s.m_uiPing = 12;
        states.Add(s);
    }
    std::vector<std::string> rows;
    CDlgTradeLogin dlg(nullptr, nullptr);
    RunWithNested(
        dlg, [&](CDlgTradeLogin&, HWND h) { ::SendMessageW(h, UM_CENTER_MANUAL_SERVER, 0, LPARAM(&states)); },
        [&](CWnd* w, HWND h) {
            auto* manual = dynamic_cast<CDlgManual*>(w);
            ASSERT_NE(manual, nullptr);
            // Row 0 holds the headings, so server n, counted from 0, stands in row n + 1.
            for (int r = 1; r < manual->GetGrid().GetRowCount(); ++r)
                rows.push_back(U8(manual->GetGrid().GetItemText(r, 0)));
            // The third server, "north", is taken because it is not at the front already, so
            // choosing it has to change the order.
            manual->GetGrid().SetSelectedSingleRow(3);
            ::SendMessageW(::GetDlgItem(h, CDlgManual::IDC_CONNECT), BM_CLICK, 0, 0);
        });
    EXPECT_EQ(rows, (std::vector<std::string>{"east", "west", "north"}));
    CArray<CServerState, const CServerState&> chosen;
    COptimizeServer::Instance()->GetSortedServers(chosen);
    ASSERT_EQ(chosen.GetSize(), 3);
    // The chosen server moves to the front and the rest keep their order: east, west, north
    // becomes north, east, west. The login can then simply begin with the first entry.
    EXPECT_EQ(chosen[0].m_StrServerName, CString(L"north"));
    EXPECT_EQ(chosen[1].m_StrServerName, CString(L"east"));
    // Empties the shared list, so these made-up servers are not offered to another test.
    COptimizeServer::Instance()->SetServers(CArray<CServerState, const CServerState&>());
}

TEST_F(TradeLogin, TheDrawnButtonUnderTheMouseAloneShowsItsHoverLook)
{
    CDlgTradeLogin dlg(nullptr, nullptr);
    Run(dlg, [&](CDlgTradeLogin& d, HWND h) {
        CRect rcWindow;
        ::GetWindowRect(h, &rcWindow);
        // The moves build on each other. Going straight from one button to the other checks that
        // the first loses its look, and leaving the window checks that the look goes without
        // another button taking over.
        const struct {
            const char* what;
            int over;  // the button the mouse goes to; 0: off the window
        } moves[] = {
            {"onto 独立行情", CDlgTradeLogin::IDB_MODE_QUOTE},
            {"on to 登 录", CDlgTradeLogin::IDB_LOGIN},
            {"off the window", 0},
            {"back onto 登 录", CDlgTradeLogin::IDB_LOGIN},
        };
        for (const auto& m : moves) {
            if (m.over) {
                const CPoint pt = d.GetButton(m.over)->GetRect().CenterPoint();
                platform::test::MoveMouseTo(h, pt.x, pt.y);
            } else {
                // Without a window the point is in screen coordinates, 40 pixels beyond the lower
                // right corner, so the mouse is over no part of the dialog.
                platform::test::MoveMouseTo(nullptr, rcWindow.right + 40, rcWindow.bottom + 40);
            }
            platform::test::Pump();
            // Both buttons are checked after each move, the one just left as well as the one just
            // reached. With `over` at 0 neither number is equal, so both must be plain.
            for (int id : {int(CDlgTradeLogin::IDB_MODE_QUOTE), int(CDlgTradeLogin::IDB_LOGIN)})
                EXPECT_EQ(d.GetButton(id)->IsHover() != FALSE, id == m.over) << m.what << " " << id;
        }
    });
}
