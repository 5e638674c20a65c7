// The line-5 login window against a scripted center manager and authentication component:
// what starts a login and what refuses it, the keys, the message sequence to IDOK and the
// remembered users it leaves, the automatic login, the QR notices and the failure texts.
#include "afx.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/session_support.h"
#include "app/stub_center.h"
#include "business/BusinessCenter.h"
#include "business/BusinessFuture.h"
#include "centerhub/Gatepass.h"
#include "commonlib/PathFactory.h"
#include "config/UserInfoFile.h"
#include "ctrlpack/SkinManager.h"
#include "line5/Line5Program.h"
#include "line5/login/LoginControls.h"
#include "line5/login/LoginDlg.h"
#include "line5/frame/MainFrmLine5.h"
#include "commonlib/HotKey.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace DuiLib;

namespace {

std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

class ScriptCenter : public apptest::StubCenter {
public:
    std::vector<std::string> calls;
    int state = ELSIdle;
    HWND notify = nullptr;
    CString authenticated;

    void SetNotifyWnd(HWND h) override { notify = h; }
    HWND GetNotifyWnd() const override { return notify; }
    int GetLoginState() const override { return state; }
    void SetLoginState(int s) override { state = s; }
    void SetLoginAccount(const CString& a, const CString& p, const CString&) override
    {
        calls.push_back("account " + U8(a) + "/" + U8(p));
    }
    void BeginConnect() override { calls.push_back("begin"); }
    void ConnectQuoteServers(const CProxyInfo*) override { calls.push_back("connect"); }
    void ResetAttempt() override { calls.push_back("reset"); }
    void SetAuthUser(auth::iGatepassUser* p) override { calls.push_back(p ? "authuser" : "authuser null"); }
    // Holds the load until cancelled when hold is set (a slow market).
    std::atomic<bool> hold{false};
    std::atomic<bool> loadEnded{false};
    bool LoadMarketInitData(const std::atomic<bool>* cancel) override
    {
        while (hold && !(cancel && *cancel))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        loadEnded = true;
        return !(cancel && *cancel);
    }
    CString GetAuthenticatedUser() const override { return authenticated; }
    bool WaitWorkerIdle(DWORD) override { return true; }
    bool IsMarketReady() const override { return true; }
};

class ScriptGatepass : public auth::iGatepass {
public:
    std::vector<std::string> calls;
    bool service = true;
    bool autoLoginOk = true;

    void SetServer(const CString& a, const CString&, const std::vector<CString>&, const CString&) override
    {
        calls.push_back("server " + U8(a));
    }
    auth::iGatepassSubService* GetSubService() override { return nullptr; }
    void SetReplyNotify(iExtendDataNotify*) override {}
    void SetIdList(const std::vector<int>& ids) override
    {
        calls.push_back("ids " + std::to_string(ids.size() == 2 ? ids[0] * 100 + ids[1] : -1));
    }
    bool Login(const auth::T_LoginData& d) override
    {
        calls.push_back("login " + std::to_string(d.m_iKind) + " " + U8(d.m_StrUser) + "/" + U8(d.m_StrPassword) +
                        "/" + U8(d.m_StrCode));
        return true;
    }
    bool SendVerifyCode(const CString& p, const CString& purpose, int kind) override
    {
        calls.push_back("code " + U8(p) + " " + U8(purpose) + " " + std::to_string(kind));
        return true;
    }
    bool AutoLogin() override
    {
        calls.push_back("auto");
        return autoLoginOk;
    }
    bool OpenQrSession(const std::string&, const CString&) override
    {
        calls.push_back("qr open");
        return true;
    }
    void CloseQrSession() override { calls.push_back("qr close"); }
    bool SendQrRequest(const std::string& j) override
    {
        calls.push_back("qr " + j);
        return true;
    }
    void Initialize(const std::string&, const auth::T_RequestOptions& o, const CString&, const CString&) override
    {
        calls.push_back("init " + std::to_string(o.m_iApp));
    }
    void Synchronize() override {}
    bool HasService() const override { return service; }

    bool Called(const std::string& prefix) const
    {
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
};

struct LoginWindow : ::testing::Test {
    NoRestartApp app;
    ScriptCenter center;
    ScriptGatepass gatepass;
    fs::path home;

    void SetUp() override
    {
        SetLine5Program(true);
        home = apptest::UseTestHome("line5-login");
        app.m_pDocument = new CPlexarDoc;
        app.m_pDocument->m_pAbsCenterManager = &center;
        app.m_pDocument->m_pGatepass = &gatepass;
        CLoginDlg::ResetQrOnceForTest();
        unsetenv("VEXA_LOGIN_USER");
    }
    void TearDown() override
    {
        app.m_pDocument->m_pAbsCenterManager = nullptr;
        app.m_pDocument->m_pGatepass = nullptr;
        CPathFactory::SetRootsForTest(CString(), CString());
        SetLine5Program(false);
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    static void Remember(const wchar_t* name, int loginType, int autoLogin, const wchar_t* pwd = L"pw")
    {
        T_UsersInfo u;
        u.m_StrUserName = name;
        u.m_StrPassword = pwd;
        u.m_iSavePassword = 1;
        u.m_iLoginType = loginType;
        u.m_iAutoLogin = autoLogin;
        ASSERT_TRUE(SaveUserInfo(u, 1));
    }
    // Runs the dialog with `script` once it is open; cancels it when the script left it open.
    static INT_PTR Run(CLoginDlg& dlg, const std::function<void(CLoginDlg&, CLoginDlgUI&, HWND)>& script)
    {
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (CWnd::FromHandlePermanent(h) != &dlg)
                return false;
            if (CLoginDlgUI* ui = dlg.GetSkinWindow())
                script(dlg, *ui, h);
            else
                ADD_FAILURE() << "no skinned window";
            if (::IsWindow(h))
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        const INT_PTR result = dlg.DoModal();
        platform::ui::SetModalHook(old);
        return result;
    }
    static CControlUI* Control(CLoginDlgUI& ui, LPCTSTR name) { return ui.PageControl(name); }
    static void Type(CLoginDlgUI& ui, LPCTSTR field, LPCTSTR text)
    {
        CControlUI* p = Control(ui, field);
        ASSERT_NE(p, nullptr) << U8(field);
        p->SetText(text);
        ui.PaintManager().SendNotify(p, DUI_MSGTYPE_TEXTCHANGED);
    }
    static void Click(CLoginDlgUI& ui, LPCTSTR name)
    {
        CControlUI* p = ui.PaintManager().FindControl(name);
        if (CControlUI* q = ui.PageControl(name))
            p = q;
        ASSERT_NE(p, nullptr) << U8(name);
        ui.PaintManager().SendNotify(p, DUI_MSGTYPE_CLICK);
    }
    static void PhonePage(CLoginDlgUI& ui)
    {
        auto* pMain = dynamic_cast<CTabLayoutUI*>(ui.PaintManager().FindControl(L"TabLayoutMain"));
        ASSERT_NE(pMain, nullptr);
        pMain->SelectItem(1);
        ASSERT_EQ(ui.GetShownPage(), 1);
    }
    static CString Prompt(CLoginDlgUI& ui) { return ui.GetPrompt(); }
    static void SendText(HWND h, UINT msg, const wchar_t* text, LPARAM l = 0)
    {
        ::SendMessageW(h, msg, WPARAM(text ? new CString(text) : nullptr), l);
    }
};

} // namespace

// Before the login ends there is no main window: the dialog runs the business tasks' answers
// meanwhile, and its class carries the program's icon as the window does.
TEST_F(LoginWindow, TheWindowRunsBusinessAnswersAndCarriesTheClassIcon)
{
    struct Counted : zvq_bussiness::Future<int> {
        std::atomic<int> runs{0};
        std::thread::id on;
        void Dispatch() override
        {
            ++runs;
            on = std::this_thread::get_id();
        }
    } future;
    // The program's icon file: a one-pixel picture is enough to be loaded.
    static const char kPng[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08"
        "\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\x60\xf8\x5f\x0f\x00"
        "\x02\x87\x01\x80\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    const fs::path icon = fs::path(U8(CPathFactory::GetImagePath())) / "main_icon32.ico";
    fs::create_directories(icon.parent_path());
    std::ofstream(icon, std::ios::binary).write(kPng, sizeof(kPng) - 1);
    ASSERT_EQ(U8(CPathFactory::GetImageMainIcon32Path()), icon.string());
    bool handed = false;
    CLoginDlg dlg;
    Run(dlg, [&](CLoginDlg& d, CLoginDlgUI&, HWND h) {
        EXPECT_EQ(zvq_bussiness::CBusinessCenterMap::Instance().GetFutureWindow(), h);
        const HICON hIcon = d.GetIcon(TRUE);
        EXPECT_NE(hIcon, nullptr);
        EXPECT_EQ(HICON(::GetClassLongPtrW(h, GCLP_HICON)), hIcon);
        std::atomic<bool> stop{false}, done{false};
        std::thread worker([&] {
            handed = zvq_bussiness::detail::HandOverFuture(&future, h, stop);
            done = true;
        });
        for (int i = 0; i < 2000 && !done; ++i) {
            platform::test::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        stop = true;
        worker.join();
    });
    EXPECT_TRUE(handed);
    EXPECT_EQ(future.runs.load(), 1);
    EXPECT_EQ(future.on, std::this_thread::get_id());
    EXPECT_EQ(zvq_bussiness::CBusinessCenterMap::Instance().GetFutureWindow(), nullptr) << "the main window's again";
    fs::remove(icon);
}

TEST_F(LoginWindow, LoginStartsOnlyInAnIdleState)
{
    const struct {
        int state;
        bool busy;
    } cases[] = {{0, false}, {3, false}, {7, false}, {1, true}, {2, true}, {5, true}};
    for (const auto& c : cases) {
        gatepass.calls.clear();
        center.state = c.state;
        CLoginDlg dlg;
        Run(dlg, [&](CLoginDlg& d, CLoginDlgUI& ui, HWND) {
            EXPECT_EQ(d.IsLoginBusy(), c.busy) << c.state;
            Type(ui, L"UserEdt", L" ann ");
            Type(ui, L"PWDEdt", L"secret");
            EXPECT_TRUE(Control(ui, L"LoginBtn")->IsEnabled());
            Click(ui, L"LoginBtn");
        });
        EXPECT_EQ(gatepass.Called("login 1 ann/secret/"), !c.busy) << c.state;
        if (!c.busy)
            EXPECT_EQ(center.state, ELSLogging) << c.state;
    }
}

TEST_F(LoginWindow, PhoneLoginTakesOnlyAWholeMobileNumber)
{
    const struct {
        const wchar_t* number;
        bool sent;
    } cases[] = {
        {L"13812345678", true},
        {L"19912345678", true},
        {L"12812345678", false},   // second digit 2
        {L"138123456789", false},  // 12 digits
        {L"1381234567", false},    // 10 digits
    };
    for (const auto& c : cases) {
        gatepass.calls.clear();
        center.state = ELSIdle;
        CLoginDlg dlg;
        Run(dlg, [&](CLoginDlg&, CLoginDlgUI& ui, HWND) {
            PhonePage(ui);
            Type(ui, L"UserEdt", c.number);
            Type(ui, L"PWDEdt", L"a1B2");
            Click(ui, L"LoginBtn");
            if (!c.sent)
                EXPECT_EQ(U8(Prompt(ui)), "输入的手机号格式不正确") << U8(c.number);
        });
        EXPECT_EQ(gatepass.Called("login 2 " + U8(c.number) + "//a1B2"), c.sent) << U8(c.number);
    }
}

TEST_F(LoginWindow, GetCodeWithABadNumberSaysSoAndDoesNotCountDown)
{
    const struct {
        const wchar_t* number;
        const char* button;  // the code button afterwards
        bool sent;
    } cases[] = {
        {L"13812345678", "60S", true},
        {L"12812345678", "获取验证码", false},
        {L"", "获取验证码", false},
    };
    for (const auto& c : cases) {
        gatepass.calls.clear();
        CLoginDlg dlg;
        Run(dlg, [&](CLoginDlg& d, CLoginDlgUI& ui, HWND) {
            PhonePage(ui);
            Type(ui, L"UserEdt", c.number);
            Click(ui, L"VerificationBtn");
            EXPECT_EQ(U8(CString(Control(ui, L"VerificationBtn")->GetText().GetData())), c.button) << U8(c.number);
            if (!c.sent) {
                EXPECT_EQ(U8(Prompt(ui)), "输入的手机号格式不正确");
                EXPECT_EQ(ui.GetCountdown(), 0);
                return;
            }
            EXPECT_EQ(d.GetCodeKind(), 0);
            // A second a tick: the count goes down, and at its end the button is back.
            for (int i = 0; i < 61; ++i) {
                platform::test::AdvanceClock(1000);
                platform::test::Pump();
            }
            EXPECT_EQ(U8(CString(Control(ui, L"VerificationBtn")->GetText().GetData())), "获取验证码");
            EXPECT_TRUE(Control(ui, L"VerificationBtn")->IsEnabled());
        });
        EXPECT_EQ(gatepass.Called("code " + U8(c.number) + " login 1"), c.sent) << U8(c.number);
    }
}

TEST_F(LoginWindow, VoiceCodeHidesItsButtonForTheWholeCountdown)
{
    CLoginDlg dlg;
    Run(dlg, [&](CLoginDlg& d, CLoginDlgUI& ui, HWND h) {
        PhonePage(ui);
        Type(ui, L"UserEdt", L"13812345678");
        Click(ui, L"VoiceBtn");
        EXPECT_EQ(d.GetCodeKind(), 1);
        EXPECT_FALSE(Control(ui, L"VoiceBtn")->IsVisible());
        EXPECT_EQ(U8(CString(Control(ui, L"VerificationBtn")->GetText().GetData())), "120S");
        for (int i = 0; i < 120; ++i) {
            platform::test::AdvanceClock(1000);
            platform::test::Pump();
        }
        EXPECT_FALSE(Control(ui, L"VoiceBtn")->IsVisible());
        platform::test::AdvanceClock(1000);
        platform::test::Pump();
        EXPECT_TRUE(Control(ui, L"VoiceBtn")->IsVisible());
        ::SendMessageW(h, auth::UM_GP_CODE_RESULT, 1, 0);
        EXPECT_EQ(U8(Prompt(ui)).rfind("语音验证码已发送，请注意接听来自", 0), 0u);
    });
    EXPECT_TRUE(gatepass.Called("code 13812345678 res 2"));
}

TEST_F(LoginWindow, TabMovesBetweenTheFieldsAndEnterLogsIn)
{
    CLoginDlg dlg;
    Run(dlg, [&](CLoginDlg&, CLoginDlgUI& ui, HWND) {
        const HWND hUI = ui.GetHWND();
        CControlUI* user = Control(ui, L"UserEdt");
        CControlUI* pwd = Control(ui, L"PWDEdt");
        // Enter with an empty field: the login button is off, nothing starts.
        ::SendMessageW(hUI, WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_FALSE(gatepass.Called("login"));
        user->SetFocus();
        ::SendMessageW(hUI, WM_KEYDOWN, VK_TAB, 0);
        EXPECT_EQ(ui.PaintManager().GetFocus(), pwd);
        ::SendMessageW(hUI, WM_KEYDOWN, VK_TAB, 0);
        EXPECT_EQ(ui.PaintManager().GetFocus(), user);
        Type(ui, L"UserEdt", L"bob");
        Type(ui, L"PWDEdt", L"pw");
        ::SendMessageW(hUI, WM_KEYDOWN, VK_RETURN, 0);
        platform::test::Pump();
        EXPECT_TRUE(::IsWindow(hUI));  // Enter never closes the login
    });
    EXPECT_TRUE(gatepass.Called("login 1 bob/pw/"));
}

TEST_F(LoginWindow, PhonePageFieldsTakeOnlyTheirCharacters)
{
    CLoginDlg dlg;
    Run(dlg, [&](CLoginDlg&, CLoginDlgUI& ui, HWND) {
        PhonePage(ui);
        const HWND hUI = ui.GetHWND();
        const struct {
            const wchar_t* field;
            wchar_t ch;
            bool taken;
        } cases[] = {{L"UserEdt", L'5', true}, {L"UserEdt", L'a', false}, {L"PWDEdt", L'Z', true},
                     {L"PWDEdt", L'7', true},  {L"PWDEdt", L'%', false}};
        for (const auto& c : cases) {
            Control(ui, c.field)->SetFocus();
            BOOL bHandled = FALSE;
            ui.OnChar(WM_CHAR, c.ch, 0, bHandled);
            EXPECT_EQ(bHandled == FALSE, c.taken) << U8(c.field) << " " << char(c.ch);
        }
        (void)hUI;
    });
}

TEST_F(LoginWindow, AuthenticationRewritesTheUserInfo)
{
    const struct {
        const char* name;
        bool existing;
        bool remember;
        int env;
        const char* password;
    } cases[] = {
        {"new user", false, true, 1, "pw1"},
        {"existing user", true, true, 0, "pw1"},
        {"no remember", false, false, 1, ""},
    };
    for (const auto& c : cases) {
        std::error_code ignored;
        fs::remove(U8(CPathFactory::GetUserInfoPath()), ignored);
        Remember(L"other", 0, 0);
        if (c.existing)
            Remember(L"ann", 0, 0, L"old");
        center.calls.clear();
        center.state = ELSIdle;
        CLoginDlg dlg;
        const INT_PTR result = Run(dlg, [&](CLoginDlg& d, CLoginDlgUI& ui, HWND h) {
            Type(ui, L"UserEdt", L"ann");
            Type(ui, L"PWDEdt", L"pw1");
            auto* remember = dynamic_cast<COptionUI*>(Control(ui, L"RememberBtn"));
            ASSERT_NE(remember, nullptr);
            remember->Selected(c.remember, false);
            auto* autoLogin = dynamic_cast<COptionUI*>(Control(ui, L"AutoLoginBtn"));
            autoLogin->Selected(false, false);
            Click(ui, L"LoginBtn");
            ::SendMessageW(h, auth::UM_GP_CONFIG, 0, 0);
            EXPECT_TRUE(d.IsMarketLoading());
            EXPECT_EQ(U8(Prompt(ui)), "配置信息请求完毕，开始加载市场信息...");
            // The worker posts 0x2B10 once the markets are there.
            for (int i = 0; i < 200 && center.calls.size() < 4; ++i) {
                platform::test::Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_EQ(U8(Prompt(ui)), "初始化市场初始化信息完毕,开始连接行情服务器...");
            ::SendMessageW(h, auth::UM_GP_AUTHENTICATED, 0, 0);
            EXPECT_EQ(U8(Prompt(ui)), "提示：认证成功！");
            ::SendMessageW(h, auth::UM_GP_SYNCHRONISED, 0, 0);
        });
        EXPECT_EQ(result, IDOK) << c.name;
        EXPECT_EQ(center.notify, nullptr) << c.name;
        EXPECT_EQ(center.calls, (std::vector<std::string>{"reset", "account ann/pw1", "begin", "connect", "authuser null"}))
            << c.name;
        std::vector<T_UsersInfo> users;
        ASSERT_TRUE(LoadUserInfo(users));
        const T_UsersInfo* ann = nullptr;
        for (const T_UsersInfo& u : users) {
            if (u.m_StrUserName == L"ann")
                ann = &u;
            else
                EXPECT_EQ(u.m_iLastUser, 0) << c.name;
        }
        ASSERT_NE(ann, nullptr) << c.name;
        EXPECT_EQ(ann->m_iEnvIndex, c.env) << c.name;
        EXPECT_EQ(U8(ann->m_StrPassword), c.password) << c.name;
        EXPECT_EQ(ann->m_iLastUser, 1) << c.name;
        EXPECT_EQ(ann->m_iLoginType, 0) << c.name;
    }
}

TEST_F(LoginWindow, TheLoginTypeIsKeptUnderItsLine5Name)
{
    Remember(L"ann", 2, 0);
    std::vector<T_UsersInfo> users;
    ASSERT_TRUE(LoadUserInfo(users));
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].m_iLoginType, 2);
    SetLine5Program(false);  // vexa reads its own attribute, which the line-5 file lacks
    ASSERT_TRUE(LoadUserInfo(users));
    EXPECT_EQ(users[0].m_iLoginType, 0);
}

TEST_F(LoginWindow, AutomaticLoginStartsAfterOpeningUnlessRestarted)
{
    const struct {
        const wchar_t* cmdLine;
        const wchar_t* user;
        int loginType;
        bool started;
        const char* call;
    } cases[] = {
        {L"", L"ann", 0, true, "login 1 ann/pw/"},
        {L"-RefreshData", L"ann", 0, true, "login 1 ann/pw/"},
        {L"-recreate", L"ann", 0, false, "login"},
        {L"", L"13812345678", 1, true, "auto"},   // the phone page: the stored token
        {L"-recreate", L"13812345678", 1, false, "auto"},
    };
    for (const auto& c : cases) {
        gatepass.calls.clear();
        center.state = ELSIdle;
        std::error_code ignored;
        fs::remove(U8(CPathFactory::GetUserInfoPath()), ignored);
        Remember(c.user, c.loginType, 1);
        std::wstring cmd = c.cmdLine;
        app.m_lpCmdLine = cmd.data();
        CLoginDlg dlg;
        Run(dlg, [&](CLoginDlg& d, CLoginDlgUI&, HWND) {
            EXPECT_FALSE(gatepass.Called(c.call)) << "at once";
            platform::test::AdvanceClock(100);
            platform::test::Pump();
            EXPECT_EQ(d.IsAutoLogin(), c.started) << U8(c.cmdLine);
        });
        app.m_lpCmdLine = nullptr;
        EXPECT_EQ(gatepass.Called(c.call), c.started) << U8(c.cmdLine);
    }
}

TEST_F(LoginWindow, ExpiredAutomaticLoginSendsNothing)
{
    gatepass.autoLoginOk = false;
    Remember(L"13812345678", 1, 1);
    CLoginDlg dlg;
    Run(dlg, [&](CLoginDlg&, CLoginDlgUI& ui, HWND) {
        platform::test::AdvanceClock(100);
        platform::test::Pump();
        EXPECT_EQ(U8(Prompt(ui)), "自动登录已失效,请使用账号/验证码登录！！！");
    });
    EXPECT_TRUE(gatepass.Called("auto"));
    EXPECT_FALSE(gatepass.Called("login"));
    EXPECT_EQ(center.state, ELSIdle);
}

TEST_F(LoginWindow, QrNoticesWhileMarketsLoadChangeNeitherPromptNorView)
{
    CLoginDlg dlg;
    Run(dlg, [&](CLoginDlg& d, CLoginDlgUI& ui, HWND h) {
        Click(ui, L"QRTab");
        EXPECT_EQ(ui.GetShownPage(), 2);
        EXPECT_TRUE(gatepass.Called("qr open"));
        EXPECT_TRUE(gatepass.Called("qr {\"operation\":\"get_qr\"}"));
        ::SendMessageW(h, auth::UM_GP_QR_INFO, 0, 1);
        EXPECT_TRUE(d.IsQrSessionActive());
        EXPECT_FALSE(ui.GetQrCode()->IsCovered());
        ui.SetPrompt(L"scan");
        ::SendMessageW(h, auth::UM_GP_CONFIG, 0, 0);  // a scan was confirmed: the markets load
        const CString loading = Prompt(ui);
        SendText(h, auth::UM_GP_QR_EXPIRED, L"expired");
        SendText(h, auth::UM_GP_QR_STATUS, L"gone", 0);
        EXPECT_EQ(Prompt(ui), loading);
        EXPECT_FALSE(ui.GetQrCode()->IsCovered());
        // A failure afterwards shows the view as the last notice left it.
        SendText(h, auth::UM_GP_AUTH_FAILED, L"refused");
        EXPECT_FALSE(d.IsMarketLoading());
        EXPECT_TRUE(ui.GetQrCode()->IsCovered());
        EXPECT_EQ(U8(Prompt(ui)), "认证失败(refused)");
    });
}

TEST_F(LoginWindow, FailureTextsReachThePrompt)
{
    const struct {
        UINT msg;
        bool textInWParam;
        const wchar_t* text;
        LPARAM other;
        bool qrPage;
        const char* prompt;
    } cases[] = {
        {auth::UM_GP_AUTH_FAILED, true, L"密码错误", 0, false, "认证失败(密码错误)"},
        {0x631, true, L"超时", 0, false, "请求服务器市场信息失败(超时)"},
        {auth::UM_GP_CODE_RESULT, false, L"频繁", 0, false, "短信验证码发送失败(频繁)"},
        {auth::UM_GP_QR_INFO, true, L"拒绝", 0, true, "请求二维码信息失败(拒绝)"},
        {auth::UM_GP_QR_STATUS, true, L"取消", 0, true, "二维码状态：(取消)"},
        {auth::UM_GP_QR_EXPIRED, true, L"x", 0, true, "二维码已失效！"},
        {auth::UM_GP_PROMPT, true, L"同步市场: 上海", 0, false, "同步市场: 上海"},
    };
    for (const auto& c : cases) {
        CLoginDlg::ResetQrOnceForTest();
        CLoginDlg dlg;
        Run(dlg, [&](CLoginDlg&, CLoginDlgUI& ui, HWND h) {
            if (c.qrPage)
                Click(ui, L"QRTab");
            if (c.textInWParam)
                SendText(h, c.msg, c.text, c.other);
            else
                ::SendMessageW(h, c.msg, 0, LPARAM(new CString(c.text)));
            EXPECT_EQ(U8(Prompt(ui)), c.prompt);
            if (c.qrPage && c.msg != auth::UM_GP_PROMPT)
                EXPECT_TRUE(ui.GetQrCode()->IsCovered()) << c.prompt;
        });
    }
}

TEST_F(LoginWindow, PagesThatNeedTheServiceSaySoWithoutOne)
{
    gatepass.service = false;
    CLoginDlg dlg;
    Run(dlg, [&](CLoginDlg&, CLoginDlgUI& ui, HWND) {
        auto* option = dynamic_cast<COptionUI*>(ui.PaintManager().FindControl(L"Option0"));
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->GetFont(), 4);  // selected: the large face
        PhonePage(ui);
        Type(ui, L"UserEdt", L"13812345678");
        Click(ui, L"VerificationBtn");
        EXPECT_EQ(U8(Prompt(ui)), "未配置认证服务，暂不能使用手机号登录");
        EXPECT_EQ(ui.GetCountdown(), 0);
        Click(ui, L"QRTab");
        EXPECT_EQ(U8(Prompt(ui)), "未配置认证服务，暂不能扫码登录");
    });
    EXPECT_FALSE(gatepass.Called("code"));
}

TEST_F(LoginWindow, CloseButtonCancelsAndTheQrImageIsPrivate)
{
    CLoginDlg dlg;
    const INT_PTR result = Run(dlg, [&](CLoginDlg&, CLoginDlgUI& ui, HWND) {
        EXPECT_EQ(U8(ui.GetQrImagePath()).rfind(U8(CPathFactory::GetPrivatePath()), 0), 0u);
        Click(ui, L"CloseBtn");
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(LoginControls, QrImageStaysWhenTheNewFileDoesNotLoad)
{
    const fs::path dir = fs::temp_directory_path() / ("qr-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A 1x1 PNG.
    static const unsigned char kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
                                         0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06,
                                         0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44,
                                         0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00,
                                         0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E,
                                         0x44, 0xAE, 0x42, 0x60, 0x82};
    {
        std::ofstream out(dir / "code.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(kPng), sizeof kPng);
        std::ofstream bad(dir / "bad.png", std::ios::binary);
        bad << "not a picture";
    }
    QRCodeButton button;
    EXPECT_FALSE(button.HasImage());
    button.LoadImage(CString((dir / "missing.png").c_str()));
    EXPECT_FALSE(button.HasImage());
    button.LoadImage(CString((dir / "code.png").c_str()));
    EXPECT_TRUE(button.HasImage());
    for (const char* name : {"missing.png", "bad.png"}) {
        button.LoadImage(CString((dir / name).c_str()));
        EXPECT_TRUE(button.HasImage()) << name;
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

TEST_F(LoginWindow, ThreePagesInBothSkins)
{
    // The code the service sent: any picture, here the QR tab's pattern.
    const fs::path pattern = fs::path(U8(CPathFactory::GetResourcePath())) / "duilib/Dialog/white/LoginDlg/qrtab.png";
    ASSERT_TRUE(fs::exists(pattern)) << pattern;
    fs::create_directories(fs::path(U8(CLoginDlg::QrImagePath())).parent_path());
    fs::copy_file(pattern, fs::path(U8(CLoginDlg::QrImagePath())), fs::copy_options::overwrite_existing);
    const struct {
        int skin;
        const char* name;
        COLORREF panel;  // the right-hand panel's background
    } skins[] = {{1, "white", RGB(0xF7, 0xF7, 0xF7)}, {0, "black", RGB(0x1E, 0x1F, 0x24)}};
    for (const auto& k : skins) {
        CSkinManager::Ins()->ChangeSkinType(k.skin, CString(), false);
        for (int page : {0, 1, 2}) {
            CLoginDlg::ResetQrOnceForTest();
            CLoginDlg dlg;
            Run(dlg, [&](CLoginDlg&, CLoginDlgUI& ui, HWND h) {
                if (page == 1) {
                    PhonePage(ui);
                    Type(ui, L"UserEdt", L"13812345678");
                } else if (page == 0) {
                    Type(ui, L"UserEdt", L"ann");
                    Type(ui, L"PWDEdt", L"secret");
                }
                if (page == 2) {
                    Click(ui, L"QRTab");
                    ::SendMessageW(h, auth::UM_GP_QR_INFO, 0, 1);
                }
                platform::test::Pump();
                const HWND hUI = ui.GetHWND();
                const std::string file = std::string("line5_login_") + k.name + "_" + std::to_string(page) + ".png";
                EXPECT_TRUE(platform::test::RenderToPng(hUI, platform::test::OutputPath(file)));
                EXPECT_EQ(platform::test::RenderedPixel(hUI, 790, 410), k.panel) << file;
                if (page == 2) {
                    // The code shows; covered, it is nearly white.
                    const RECT rc = ui.GetQrCode()->GetPos();
                    const int x = rc.left + 6, y = rc.top + 6;  // a dark cell of the pattern, clear of the buttons
                    EXPECT_TRUE(ui.GetQrCode()->HasImage());
                    EXPECT_LT(GetGValue(platform::test::RenderedPixel(hUI, x, y)), 0x80) << file;
                    ::SendMessageW(h, auth::UM_GP_QR_EXPIRED, WPARAM(new CString(L"x")), 0);
                    platform::test::Pump();
                    const COLORREF covered = platform::test::RenderedPixel(hUI, x, y);
                    EXPECT_GE(GetRValue(covered), 0xF0) << file;
                    EXPECT_GE(GetGValue(covered), 0xF0) << file;
                    EXPECT_TRUE(ui.PaintManager().FindControl(L"QRBtns")->IsVisible());
                    platform::test::RenderToPng(hUI, platform::test::OutputPath(std::string("line5_login_") + k.name +
                                                                                  "_2_expired.png"));
                }
            });
        }
    }
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}

TEST(Line5Frame, PushedMerchandiseJoinsTheKeyboardSpirit)
{
    CArray<CHotKey, const CHotKey&> keys;
    CHotKey known(EHKTMerch, L"600000", L"旧名", L"600000", 1);
    known.m_iShowId = 7;
    keys.Add(known);
    keys.Add(CHotKey(EHKTShortCut, L"600001", L"快捷", L"600001", 1));  // not a merchandise: stays apart
    const T_SpiritMerch pushed[] = {
        {1, L"600000", L"浦发银行", L"PFYH"},  // known: updated in place
        {1, L"600001", L"新股一", L""},        // a shortcut of that text is no merchandise: added
        {1001, L"600000", L"同码他市", L""},    // another market: added
    };
    const struct {
        int count;
        int added;
        INT_PTR size;
    } cases[] = {{0, 0, 2}, {1, 0, 2}, {3, 2, 4}};
    for (const auto& c : cases) {
        CArray<CHotKey, const CHotKey&> k;
        k.Copy(keys);
        EXPECT_EQ(AddSpiritMerchs(k, pushed, c.count, nullptr), c.added) << c.count;
        EXPECT_EQ(k.GetSize(), c.size) << c.count;
        if (c.count >= 1) {
            EXPECT_EQ(U8(k[0].m_StrName), "浦发银行");
            EXPECT_EQ(U8(k[0].m_StrShortName), "PFYH");
            EXPECT_EQ(k[0].m_iShowId, 7);  // keeps its place in the list
            ASSERT_FALSE(k[0].m_aSpells.empty());
            EXPECT_EQ(U8(k[0].m_aSpells[0]), "PFYH");
        }
    }
}

TEST_F(LoginWindow, ClosingWhileTheMarketsLoadEndsTheLoader)
{
    center.hold = true;
    CLoginDlg dlg;
    HWND hDialog = nullptr;
    const INT_PTR result = Run(dlg, [&](CLoginDlg& d, CLoginDlgUI& ui, HWND h) {
        hDialog = h;
        Type(ui, L"UserEdt", L"ann");
        Type(ui, L"PWDEdt", L"pw");
        Click(ui, L"LoginBtn");
        ::SendMessageW(h, auth::UM_GP_CONFIG, 0, 0);
        EXPECT_TRUE(d.IsMarketLoading());
        Click(ui, L"CloseBtn");
    });
    EXPECT_EQ(result, IDCANCEL);
    // The loader has ended with the dialog: nothing of it is left to post to a window gone.
    EXPECT_TRUE(center.loadEnded);
    platform::test::Pump();
    EXPECT_EQ(std::count(center.calls.begin(), center.calls.end(), std::string("connect")), 0);
    EXPECT_FALSE(::IsWindow(hDialog));
}
