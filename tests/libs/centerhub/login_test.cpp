#include "centerhub_test_util.h"

#include <marketsim/universe.h>

#include "centerhub/OptimizeServer.h"

#include "winconst.h"
#include "winfile.h"
#include "winuser.h"

#include <gtest/gtest.h>

#include "center_manager.h"
#include "commonlib/UrlParser.h"
#include "platform_test_http.h"

#include "commonlib/CodeFile.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"

#include <filesystem>
#include <fstream>

#include <algorithm>
#include <future>

using namespace centerhub_test;

namespace {

// A window playing the login dialog's part: it records the center manager's messages and
// answers them as the dialog does.
struct Received {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    int state;
    CString text;
};
std::vector<Received> g_received;
CAbsCenterManager* g_manager = nullptr;

LRESULT CALLBACK LoginWndProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg < 0x600 || msg > 0x660)
        return DefWindowProcW(h, msg, w, l);
    Received r{msg, w, l, g_manager ? g_manager->GetLoginState() : -1, CString()};
    if ((msg == UM_CENTER_PROGRESS_TEXT || msg == UM_CENTER_AUTH_MESSAGE) && w) {
        auto* text = reinterpret_cast<CString*>(w);
        r.text = *text;
        delete text;
    }
    g_received.push_back(r);
    if (!g_manager)
        return 0;
    if (msg == UM_CENTER_QUOTE_STAGE) {
        g_manager->SetLoginAccount(L"alice", L"", L"1.0");
        g_manager->BeginConnect();
        g_manager->ConnectQuoteServers(nullptr);
    } else if (msg == UM_CENTER_QUOTE_CONNECTED) {
        g_manager->OnWndMsg0610(w);
    }
    return 0;
}

HWND MakeLoginWindow()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = LoginWndProc;
        wc.lpszClassName = L"CenterHubTestLogin";
        RegisterClassExW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, L"CenterHubTestLogin", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

std::vector<UINT> Messages(bool withProgress)
{
    std::vector<UINT> v;
    for (const auto& r : g_received)
        if (withProgress || r.msg != UM_CENTER_PROGRESS_TEXT)
            v.push_back(r.msg);
    return v;
}

class Login : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_received.clear();
        m_hWnd = MakeLoginWindow();
        ASSERT_TRUE(m_hWnd);
    }
    void TearDown() override
    {
        platform::test::Pump();  // texts still queued are freed by the window
        g_manager = nullptr;
        DestroyWindow(m_hWnd);
    }
    CAbsCenterManager* Start(T_CenterConfig c)
    {
        m_pHolder = std::make_unique<ManagerHolder>(CreateCenterManager(c));
        g_manager = m_pHolder->p;
        g_manager->SetNotifyWnd(m_hWnd);
        return g_manager;
    }
    HWND m_hWnd = nullptr;
    std::unique_ptr<ManagerHolder> m_pHolder;
};

}  // namespace

TEST_F(Login, OfflineStartThenLoginPostsTheSequenceAndEndsInState6)
{
    CAbsCenterManager* m = Start(ManualConfig(10, 0, 7, "login-seq"));
    EXPECT_EQ(m->GetLoginState(), ELSIdle);
    ASSERT_TRUE(m->StartupOfflineLogin(L"guest", L"embedded", L"1.0", L""));
    ASSERT_TRUE(m->Login(L"alice", L""));
    EXPECT_EQ(m->GetLoginState(), ELSLogging);
    ASSERT_TRUE(Settle(m, [] { return !g_received.empty() && g_received.back().msg == UM_CENTER_ALL_SYNCHRONISED; }));

    // The offline log-in first, then the online steps in order.
    ASSERT_FALSE(g_received.empty());
    EXPECT_EQ(g_received.front().msg, UINT(UM_CENTER_PROGRESS_TEXT));
    EXPECT_EQ(g_received.front().text, L"脱机数据初始化完成");
    const std::vector<UINT> expected = {UM_CENTER_CONFIG_STAGE, UM_CENTER_AUTH_SUCCEEDED, UM_CENTER_QUOTE_STAGE,
                                        UM_CENTER_QUOTE_CONNECTED, UM_CENTER_USER_INFO, UM_CENTER_ALL_SYNCHRONISED};
    EXPECT_EQ(Messages(false), expected);
    // One progress text per market while the markets are synchronised, before 0x63D.
    size_t markets = 0;
    for (const auto& r : g_received)
        markets += r.text.Find(L"同步市场") == 0;
    EXPECT_EQ(markets, marketsim::Universe::Embedded().Markets().size());
    EXPECT_EQ(g_received.back().state, ELSLoggedIn);
    EXPECT_EQ(m->GetLoginState(), ELSLoggedIn);
    EXPECT_FALSE(m->IsOfflineLogin());
    EXPECT_EQ(m->GetUserName(), L"alice");
    EXPECT_FALSE(m->GetUserId().IsEmpty());
    ASSERT_TRUE(m->GetCurrentUser());
    EXPECT_TRUE(m->GetCurrentUser()->m_bGuest);
    EXPECT_TRUE(m->IsConnected());
}

TEST_F(Login, AcceptanceFollowsTheAccountStoreAndTheGuestSetting)
{
    T_CenterConfig c = ManualConfig(10, 0, 7, "login-accounts");
    c.m_bGuestAllowed = false;
    CAccountStore store(c.m_StrAccountFile);
    ASSERT_TRUE(store.SetAccount(L"bob", L"s3cret"));
    CAbsCenterManager* m = Start(c);

    struct Case {
        const wchar_t* user;
        const wchar_t* password;
        BOOL accepted;
    } cases[] = {
        {L"", L"", FALSE},            // no user name
        {L"mallory", L"", FALSE},     // not stored, guests not allowed
        {L"bob", L"wrong", FALSE},
        {L"bob", L"s3cret", TRUE},
    };
    // Without guests no name is one (the unattended login of test runs waits then).
    EXPECT_FALSE(m->IsGuestName(L"mallory"));
    for (const auto& k : cases) {
        g_received.clear();
        EXPECT_EQ(m->Login(k.user, k.password), k.accepted) << CStringA(k.user).GetString();
        Settle(m, [] { return !g_received.empty() && (g_received.back().msg == UM_CENTER_ALL_SYNCHRONISED ||
                                                      g_received.back().msg == UM_CENTER_AUTH_MESSAGE); });
        if (k.accepted) {
            EXPECT_EQ(m->GetLoginState(), ELSLoggedIn);
            EXPECT_FALSE(m->GetCurrentUser()->m_bGuest);
        } else {
            EXPECT_EQ(m->GetLoginState(), ELSFailed);
            ASSERT_EQ(g_received.size(), 1u);
            EXPECT_EQ(g_received[0].msg, UINT(UM_CENTER_AUTH_MESSAGE));
            EXPECT_FALSE(g_received[0].text.IsEmpty());
        }
    }
}

TEST_F(Login, GuestsNeedTheirOwnNameButNeverAStoredOne)
{
    T_CenterConfig c = ManualConfig(10, 0, 7, "login-guest");
    CAccountStore store(c.m_StrAccountFile);
    ASSERT_TRUE(store.SetAccount(L"bob", L"s3cret"));
    EXPECT_EQ(store.Check(L"carol", L"", true), CAccountStore::ECRGuest);
    EXPECT_EQ(store.Check(L"carol", L"x", false), CAccountStore::ECRUnknownUser);
    EXPECT_EQ(store.Check(L"bob", L"", true), CAccountStore::ECRBadPassword);
    EXPECT_EQ(store.Check(L"bob", L"s3cret", false), CAccountStore::ECRAccepted);
    EXPECT_EQ(store.Check(L"  ", L"", true), CAccountStore::ECREmptyUser);
    CAbsCenterManager* m = Start(c);
    EXPECT_TRUE(m->IsGuestName(L"carol"));
    EXPECT_FALSE(m->IsGuestName(L"bob")) << "a stored name is never a guest's";
    EXPECT_FALSE(m->IsGuestName(L" "));
    // The store keeps digests, never the password.
    wchar_t buf[256] = {};
    GetPrivateProfileStringW(L"Accounts", L"bob", L"", buf, 256, c.m_StrAccountFile);
    EXPECT_EQ(CString(buf).Find(L"s3cret"), -1);
    EXPECT_TRUE(store.RemoveAccount(L"bob"));
    EXPECT_EQ(store.Check(L"bob", L"", true), CAccountStore::ECRGuest);
}

// An entry stored earlier ("<salt>:<SHA-256 of salt:password>", the digest made by another
// tool) is still accepted, so stored passwords keep working.
TEST_F(Login, StoredDigestsStillVerify)
{
    T_CenterConfig c = ManualConfig(10, 0, 7, "login-digest");
    const struct {
        const wchar_t* user;
        const wchar_t* entry;
        const wchar_t* password;
    } stored[] = {
        {L"bob", L"00112233445566778899aabbccddeeff:2364624a13c72b7aee4074639d177a866a704fd94af0e7d061102cd5f558a0d3",
         L"密码 s3cret!"},
        {L"eve", L"00112233445566778899aabbccddeeff:f223d1c45b3b316ac01db58a30f2b71d302177e16f7822673ade9e7aa67d6339",
         L""},
    };
    for (const auto& s : stored)
        ASSERT_TRUE(WritePrivateProfileStringW(L"Accounts", s.user, s.entry, c.m_StrAccountFile));
    CAccountStore store(c.m_StrAccountFile);
    for (const auto& s : stored) {
        EXPECT_EQ(store.Check(s.user, s.password, false), CAccountStore::ECRAccepted) << CStringA(s.user).GetString();
        EXPECT_EQ(store.Check(s.user, L"密码 s3cret", false), CAccountStore::ECRBadPassword);
    }
}

TEST_F(Login, OfflineLoginOfARememberedUser)
{
    CAbsCenterManager* m = Start(ManualConfig(10, 0, 7, "login-offline"));
    CString error;
    EXPECT_FALSE(m->OfflineLogin(L"", error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(m->GetLoginState(), ELSOfflineFailed);
    m->EnterOfflineMode(1);
    ASSERT_TRUE(m->OfflineLogin(L"alice", error));
    EXPECT_EQ(m->GetLoginState(), ELSLoggedIn);
    EXPECT_TRUE(m->IsOfflineLogin());
    EXPECT_TRUE(m->GetUserId().IsEmpty());
    EXPECT_EQ(m->GetUserName(), L"alice");
    m->Logout();
    EXPECT_EQ(m->GetLoginState(), ELSIdle);
    EXPECT_EQ(m->GetCurrentUser(), nullptr);
}

TEST_F(Login, TheAuthorisationCheckHoldsOnlyWhileLoggedIn)
{
    CAbsCenterManager* m = Start(ManualConfig(10, 0, 7, "login-auth-check"));
    CAuthClientHolder* auth = m->GetAuthClientHolder();
    ASSERT_NE(auth, nullptr);
    EXPECT_FALSE(auth->CheckAuthorization());
    m->EnterOfflineMode(1);
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"alice", error));
    EXPECT_TRUE(auth->CheckAuthorization());
    m->Logout();
    EXPECT_FALSE(auth->CheckAuthorization());
}

TEST_F(Login, TheComponentsTeardownEndsTheSessionAndForgetsWhatItGave)
{
    T_CenterConfig c = ManualConfig(10, 0, 7, "login-teardown");
    c.m_StrHotline = L"400-000-0000";
    CAbsCenterManager* m = Start(c);
    ASSERT_TRUE(m->StartupOfflineLogin(L"guest", L"embedded", L"1.0", L""));
    CAuthClientHolder* auth = m->GetAuthClientHolder();
    EXPECT_TRUE(auth->GetHotline().IsEmpty()) << "no user, no hot line";
    g_received.clear();
    ASSERT_TRUE(m->Login(L"alice", L""));
    ASSERT_TRUE(Settle(m, [] { return !g_received.empty() && g_received.back().msg == UM_CENTER_ALL_SYNCHRONISED; }));
    EXPECT_EQ(auth->GetHotline(), CString(L"400-000-0000"));
    auth->SetTradeConfig(L"trade-module");

    // Logout and release: no user, nothing of the session kept.
    auth->Logout();
    auth->Release();
    EXPECT_EQ(m->GetLoginState(), ELSIdle);
    EXPECT_EQ(auth->GetUser(), nullptr);
    EXPECT_TRUE(auth->GetTradeConfig().IsEmpty());
    EXPECT_TRUE(auth->GetHotline().IsEmpty());
    auth->CloseUser();  // nobody left: nothing happens
    EXPECT_EQ(m->GetLoginState(), ELSIdle);

    // Closing a user still held ends that login.
    m->EnterOfflineMode(1);
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"bob", error));
    EXPECT_TRUE(auth->GetHotline().IsEmpty()) << "an offline login reaches no service";
    auth->CloseUser();
    EXPECT_EQ(auth->GetUser(), nullptr);
    EXPECT_EQ(m->GetLoginState(), ELSIdle);
}

TEST(OptimizeServer, SortingByPingPutsTheFastestFirstAndKeepsTies)
{
    COptimizeServer* os = COptimizeServer::Instance();
    CArray<CServerState, const CServerState&> saved, servers, sorted;
    os->GetSortedServers(saved);
    const UINT pings[] = {120, COptimizeServer::kMaxPing, 15, 120, 40};
    for (int i = 0; i < 5; ++i) {
        CServerState s;
        s.m_StrServerAddr.Format(L"10.0.0.%d", i);
        s.m_uiPing = pings[i];
        servers.Add(s);
    }
    os->SetServers(servers);
    os->SortServersByPing();
    os->GetSortedServers(sorted);
    std::vector<std::wstring> order;
    for (INT_PTR i = 0; i < sorted.GetSize(); ++i) {
        order.emplace_back(sorted[i].m_StrServerAddr.GetString());
        EXPECT_EQ(sorted[i].m_iOrder, int(i));
    }
    EXPECT_EQ(order, (std::vector<std::wstring>{L"10.0.0.2", L"10.0.0.4", L"10.0.0.0", L"10.0.0.3", L"10.0.0.1"}));
    os->SetServers(saved);
}

TEST_F(Login, CompletesWhileTheMarketIsStillCatchingUp)
{
    // The walk to the start time is held until the login is through.
    struct Hold {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        bool bReleased = false;
        void Release()
        {
            if (!bReleased)
                release.set_value();
            bReleased = true;
        }
        ~Hold()
        {
            Release();  // never leaves the manager's end waiting
            centerhub::detail::SetCatchUpHoldForTests(nullptr);
        }
    } hold;
    centerhub::detail::SetCatchUpHoldForTests([f = hold.released] { f.wait(); });
    CAbsCenterManager* m = Start(ManualConfig(14, 0, 7, "login-early"));
    ASSERT_TRUE(m->StartupOfflineLogin(L"guest", L"embedded", L"1.0", L""));
    ASSERT_TRUE(m->Login(L"alice", L""));
    auto synchronised = [](void*) { return !g_received.empty() && g_received.back().msg == UM_CENTER_ALL_SYNCHRONISED; };
    ASSERT_TRUE(platform::test::PumpUntil(synchronised, nullptr, 100000));
    EXPECT_EQ(m->GetLoginState(), ELSLoggedIn);
    EXPECT_TRUE(m->IsConnected());
    EXPECT_FALSE(m->IsMarketReady());

    // The market then fills in on its own thread.
    hold.Release();
    ASSERT_TRUE(m->WaitWorkerIdle(60000));
    EXPECT_TRUE(m->IsMarketReady());
    EXPECT_EQ(m->GetServerTime().GetTime(), ManualConfig(14, 0).m_iStartTime);
}

// Phone logins: the code service (the tests' local HTTP server) checks the code; a phone
// login leaves a token that logs the same number in again, until it is changed.
TEST_F(Login, PhoneCodeAndTokenLogins)
{
    namespace fs = std::filesystem;
    const fs::path cwd = fs::current_path();
    const fs::path work = fs::temp_directory_path() / ("phone-login-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::current_path(work);
    CPathFactory::SetRootsForTest(CString(work.wstring().c_str()), CString());
    const CString StrTokenFile = PhoneLoginTokenPath();
    testhttp::LocalHttpServer service([](const testhttp::Request& rq) {
        testhttp::Reply r;
        r.body = rq.body.find("\"code\":\"2468\"") != std::string::npos ? "{\"ok\":true}"
                                                                          : "{\"ok\":false,\"msg\":\"验证码已过期\"}";
        return r;
    });
    T_CenterConfig c = ManualConfig(10, 0, 7, "login-phone");
    c.m_bGuestAllowed = false;  // phone users need no stored account
    CAbsCenterManager* m = Start(c);
    CAuthClientHolder* auth = m->GetAuthClientHolder();
    ASSERT_TRUE(auth);
    auto finished = [] {
        return !g_received.empty() && (g_received.back().msg == UM_CENTER_ALL_SYNCHRONISED ||
                                       g_received.back().msg == UM_CENTER_AUTH_MESSAGE);
    };
    // No token yet, and no service: nothing starts / the service's absence is said.
    EXPECT_FALSE(auth->AutoLogin());
    EXPECT_FALSE(auth->LoginWithCode(L"13812345678", L"2468"));
    Settle(m, finished);
    ASSERT_FALSE(g_received.empty());
    EXPECT_EQ(g_received.back().text, L"验证码服务未配置");
    EXPECT_EQ(m->GetLoginState(), ELSFailed);

    CUrlConfig::Instance()->SetUrl(L"reqCheckVerificationCode", service.WUrl("/code").c_str());
    const struct {
        const wchar_t* code;
        int state;
        const wchar_t* text;
    } cases[] = {
        {L"1111", ELSFailed, L"验证码已过期"},
        {L"2468", ELSLoggedIn, nullptr},
    };
    for (const auto& k : cases) {
        g_received.clear();
        EXPECT_TRUE(auth->LoginWithCode(L"13812345678", k.code));
        ASSERT_TRUE(Settle(m, finished));
        EXPECT_EQ(m->GetLoginState(), k.state);
        if (k.text) {
            EXPECT_EQ(g_received.back().text, k.text);
        }
    }
    EXPECT_EQ(m->GetUserName(), L"13812345678");
    // The token file lies sealed in the private folder: the token is not readable in it.
    ASSERT_TRUE(fs::exists(fs::path(StrTokenFile.GetString())));
    EXPECT_EQ(fs::path(StrTokenFile.GetString()).filename(), "auth_phone.json");
    EXPECT_EQ(fs::path(StrTokenFile.GetString()).parent_path().filename(), "private");
    {
        std::ifstream raw(fs::path(StrTokenFile.GetString()), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("\"token\""), std::string::npos);
    }

    // The token logs the number in again, also from the file of the older name; a changed
    // one does not.
    const fs::path older = fs::path(StrTokenFile.GetString()).parent_path() / "phone_login.json";
    fs::rename(fs::path(StrTokenFile.GetString()), older);
    m->Logout();
    g_received.clear();
    EXPECT_TRUE(auth->AutoLogin());
    EXPECT_TRUE(fs::exists(fs::path(StrTokenFile.GetString())));
    EXPECT_FALSE(fs::exists(older));
    ASSERT_TRUE(Settle(m, finished));
    EXPECT_EQ(m->GetLoginState(), ELSLoggedIn);
    EXPECT_EQ(m->GetUserName(), L"13812345678");
    m->Logout();
    std::string text;
    ASSERT_TRUE(CCodeFile::ReadPlainFile(StrTokenFile, text));
    const size_t at = text.find("\"token\":\"") + 9;
    ASSERT_LT(at, text.size());
    text[at] = text[at] == 'a' ? 'b' : 'a';
    ASSERT_TRUE(CCodeFile::WritePlainFile(StrTokenFile, text));
    EXPECT_FALSE(auth->AutoLogin());
    EXPECT_EQ(m->GetLoginState(), ELSIdle);

    CUrlConfig::Instance()->SetUrl(L"reqCheckVerificationCode", L"");
    CPathFactory::SetRootsForTest(CString(), CString());
    fs::current_path(cwd);
    fs::remove_all(work);
}

namespace {

// Records the web session the authentication client hands over.
struct SessionRecorder : iExtendDataNotify {
    CAbsCenterManager* manager = nullptr;
    std::vector<Json::Value> userTokens, webTokens;
    std::vector<bool> userExisted;  // whether the user was logged in when the tokens came
    bool OnUserToken(const Json::Value& v) override
    {
        userTokens.push_back(v);
        return true;
    }
    bool OnWebTokens(const Json::Value& v, int) override
    {
        webTokens.push_back(v);
        userExisted.push_back(manager->GetCurrentUser() != nullptr);
        return true;
    }
    T_WebTokens GetWebTokens() override { return {}; }
};

} // namespace

TEST_F(Login, TheTradeLoginsSessionIdGoesWithThatLoginsWebSessionOnly)
{
    CAbsCenterManager* m = Start(ManualConfig(10, 0, 7, "login-session-id"));
    ASSERT_TRUE(m->StartupOfflineLogin(L"guest", L"embedded", L"1.0", L""));
    SessionRecorder rec;
    rec.manager = m;
    CAuthClientHolder* auth = m->GetAuthClientHolder();
    auth->RegisterExtendDataNotify(&rec);
    auth->SetTradeConfig(L"trade-module");
    EXPECT_EQ(auth->GetTradeConfig(), CString(L"trade-module"));

    // Given while the login runs: its tokens carry it.
    g_received.clear();
    ASSERT_TRUE(m->Login(L"alice", L""));
    auth->SetSessionId("0123456789abcdef0123456789abcdef");
    ASSERT_TRUE(Settle(m, [] { return !g_received.empty() && g_received.back().msg == UM_CENTER_ALL_SYNCHRONISED; }));
    ASSERT_EQ(rec.webTokens.size(), 1u);
    EXPECT_EQ(rec.webTokens.back()["X-SessionId"].asString(), "0123456789abcdef0123456789abcdef");
    // Given after it: handed over at once, the other tokens unchanged.
    auth->SetSessionId("fedcba9876543210fedcba9876543210");
    ASSERT_EQ(rec.webTokens.size(), 2u);
    EXPECT_EQ(rec.webTokens.back()["X-SessionId"].asString(), "fedcba9876543210fedcba9876543210");
    EXPECT_EQ(rec.webTokens[1]["token"], rec.webTokens[0]["token"]);
    // The next login makes its own.
    m->Logout();
    g_received.clear();
    ASSERT_TRUE(m->Login(L"bob", L""));
    ASSERT_TRUE(Settle(m, [] { return !g_received.empty() && g_received.back().msg == UM_CENTER_ALL_SYNCHRONISED; }));
    ASSERT_EQ(rec.webTokens.size(), 3u);
    const std::string id = rec.webTokens.back()["X-SessionId"].asString();
    EXPECT_GE(id.size(), 32u);
    EXPECT_NE(id, "fedcba9876543210fedcba9876543210");
    m->Logout();
    auth->RegisterExtendDataNotify(nullptr);
}

TEST_F(Login, LoginHandsOverAUserTokenAndFiveWebTokensMadeFromTheAccount)
{
    CAbsCenterManager* m = Start(ManualConfig(10, 0, 7, "login-tokens"));
    ASSERT_TRUE(m->StartupOfflineLogin(L"guest", L"embedded", L"1.0", L""));
    SessionRecorder rec;
    rec.manager = m;
    m->GetAuthClientHolder()->RegisterExtendDataNotify(&rec);
    const char* const kNames[] = {"rfToken", "scToken", "token", "X-SessionId", "x-jwt"};
    std::vector<std::string> seen;
    for (const wchar_t* user : {L"alice", L"alice", L"bob"}) {
        SCOPED_TRACE(std::string(CW2A(user, CP_UTF8)));
        g_received.clear();
        ASSERT_TRUE(m->Login(user, L""));
        ASSERT_TRUE(Settle(m, [] { return !g_received.empty() && g_received.back().msg == UM_CENTER_ALL_SYNCHRONISED; }));
        ASSERT_FALSE(rec.userTokens.empty());
        ASSERT_FALSE(rec.webTokens.empty());
        const Json::Value& ut = rec.userTokens.back();
        ASSERT_TRUE(ut["uid"].isInt());
        EXPECT_EQ(std::to_string(ut["uid"].asInt()), std::string(CW2A(m->GetUserId(), CP_UTF8)));
        ASSERT_TRUE(ut["access_token"].isString());
        seen.push_back(ut["access_token"].asString());
        // The tokens come once the user is logged in, so their file can name the user.
        EXPECT_TRUE(rec.userExisted.back());
        for (const char* name : kNames) {
            ASSERT_TRUE(rec.webTokens.back()[name].isString()) << name;
            seen.push_back(rec.webTokens.back()[name].asString());
        }
        // Never in any text the login shows or logs.
        for (const auto& r : g_received)
            for (const std::string& s : seen)
                EXPECT_EQ(std::string(CW2A(r.text, CP_UTF8)).find(s), std::string::npos);
        m->Logout();
    }
    // Every token of every login is its own: none repeats, none is the account name.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    for (const std::string& s : seen) {
        EXPECT_GE(s.size(), 32u);
        EXPECT_EQ(s.find("alice"), std::string::npos);
    }
    m->GetAuthClientHolder()->RegisterExtendDataNotify(nullptr);
}
