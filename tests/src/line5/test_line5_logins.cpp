// The two programs' logins where they differ: the reply receiver's registration and the
// replies it takes, and the trade login's progress messages, with the switch in both positions.
#include "afx.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/session_support.h"
#include "app/stub_center.h"
#include "cefclient/ClientApp.h"
#include "centerhub/Components.h"
#include "centerhub/Gatepass.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "dialog/login/DlgTradeLogin.h"
#include "line5/Line5Program.h"
#include "platform_test.h"
#include "platform_test_http.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The converted buffer lives until the end of the full expression, so the text must be copied into
// the returned string here. A pointer kept from CW2A would dangle.
std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// The success flag of the reader is dropped, so a malformed text would not be reported here. The
// callers pass well-formed literals, and an object or an empty value is then judged by the
// receiver under test.
Json::Value Parse(const char* psz)
{
    Json::Value v;
    Json::Reader().parse(psz, v);
    return v;
}

// The authentication component as far as the receiver's registration goes.
class RecordingGatepass : public auth::iGatepass {
public:
    // The last receiver passed to SetReplyNotify, not owned. The test sets it back to null before
    // a case, so a pointer left from the case before cannot pass as a new registration.
    iExtendDataNotify* notify = nullptr;
    void SetServer(const CString&, const CString&, const std::vector<CString>&, const CString&) override {}
    auth::iGatepassSubService* GetSubService() override { return nullptr; }
    void SetReplyNotify(iExtendDataNotify* p) override { notify = p; }
    void SetIdList(const std::vector<int>&) override {}
    bool Login(const auth::T_LoginData&) override { return false; }
    bool SendVerifyCode(const CString&, const CString&, int) override { return false; }
    bool AutoLogin() override { return false; }
    bool OpenQrSession(const std::string&, const CString&) override { return false; }
    void CloseQrSession() override {}
    bool SendQrRequest(const std::string&) override { return false; }
    void Initialize(const std::string&, const auth::T_RequestOptions&, const CString&, const CString&) override {}
    void Synchronize() override {}
    bool HasService() const override { return false; }
};

// Records two things, the registered receiver and the request for the configuration. The other
// overrides give fixed answers: the client counts as loaded and authorized, and has no user.
class RecordingAuth : public CAuthClientHolder {
public:
    iExtendDataNotify* notify = nullptr;
    std::vector<std::string> calls;
    bool IsLoaded() const override { return true; }
    CString GetFailText() const override { return CString(); }
    CLoginUser* GetUser() const override { return nullptr; }
    BOOL Login(const CString&, const CString&) override { return TRUE; }
    void Logout() override {}
    void OnTimerTick() override {}
    bool CheckAuthorization() override { return true; }
    void Init(const CString&, const CString&) override {}
    void RequestConfig() override { calls.push_back("config"); }
    void RequestUserData() override {}
    void SetTradeConfig(const CString&) override {}
    void SetSessionId(const std::string&) override {}
    void RegisterExtendDataNotify(iExtendDataNotify* p) override { notify = p; }
};

// A center whose login state is a plain variable, so a test can put it in any state and read what
// the dialog made of it. The connection steps go into one list, which makes their order part of
// the comparison: "begin" before "connect".
class ConnectingCenter : public apptest::StubCenter {
public:
    int state = ELSIdle;
    HWND notifyWnd = nullptr;
    CAuthClientHolder* auth = nullptr;
    std::vector<std::string> calls;
    CAuthClientHolder* GetAuthClientHolder() override { return auth; }
    void SetNotifyWnd(HWND h) override { notifyWnd = h; }
    HWND GetNotifyWnd() const override { return notifyWnd; }
    int GetLoginState() const override { return state; }
    void SetLoginState(int s) override { state = s; }
    void SetRequestStage(int i) override { calls.push_back("stage " + std::to_string(i)); }
    void BeginConnect() override { calls.push_back("begin"); }
    void ConnectQuoteServers(const CProxyInfo*) override { calls.push_back("connect"); }
};

// The members are destroyed in reverse order, so app goes last, after the center and the two
// components its document pointed to. TearDown therefore has to clear those pointers while the
// members still exist.
struct Line5Logins : ::testing::Test {
    CPlexarApp app;
    ConnectingCenter center;
    RecordingAuth auth;
    RecordingGatepass gatepass;
    fs::path home;

    void SetUp() override
    {
        home = apptest::UseTestHome("line5-logins");
        center.auth = &auth;
        app.m_pDocument = new CPlexarDoc;
        // The document gets the addresses of fixture members, not heap objects. It must not be
        // left holding them when the fixture ends.
        app.m_pDocument->m_pAbsCenterManager = &center;
        app.m_pDocument->m_pAuthClient = &auth;
        app.m_pDocument->m_pGatepass = &gatepass;
    }
    void TearDown() override
    {
        // The switch is shared by the whole process; left on, it would run the following tests as
        // the second program.
        SetLine5Program(false);
        app.m_pDocument->m_pAbsCenterManager = nullptr;
        app.m_pDocument->m_pAuthClient = nullptr;
        app.m_pDocument->m_pGatepass = nullptr;
        // The path roots are emptied before the folder they belong to is deleted, so later tests
        // do not build paths under a removed home.
        CPathFactory::SetRootsForTest(CString(), CString());
        // With an error code given, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    // Runs the dialog modally and calls the script from the modal hook, with the dialog's window
    // in place. Afterwards it asks the dialog to close, so DoModal returns even when the script's
    // message did not end it. The result tells the two apart: the tests take IDOK as a login that
    // finished by itself.
    static INT_PTR Run(CDlgTradeLogin& dlg, const std::function<void(CDlgTradeLogin&, HWND)>& script)
    {
        auto old = platform::ui::SetModalHook([&](HWND h) {
            // The hook is not tied to one dialog, so a window that does not belong to this one is
            // left alone.
            if (CWnd::FromHandlePermanent(h) != &dlg)
                return false;
            script(dlg, h);
            // A dialog the script has already ended gets no close command. The command is posted,
            // not sent, so it is handled after the hook has returned.
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::PostMessageW(h, WM_COMMAND, CDlgTradeLogin::IDB_CLOSE, 0);
            return false;
        });
        const INT_PTR result = dlg.DoModal();
        // The hook captures dlg and script by reference, so it must be taken out before this
        // function returns and they go away.
        platform::ui::SetModalHook(old);
        return result;
    }
};

}  // namespace

// vexa registers the receiver with the authentication client, krvnmain with its gatepass;
// without the holder of either nothing is registered.
TEST_F(Line5Logins, TheReplyReceiverRegistersWhereTheProgramsComponentIs)
{
    CHttpExtendDataManager* pManager = CHttpExtendDataManager::Instance();
    const struct {
        bool line5;
        bool withHolder;
        bool answer;
        // Both components are checked in a case, so a registration with the other program's
        // component fails the test as well.
        bool onAuth, onGatepass;
    } cases[] = {
        {false, true, true, true, false},
        {true, true, true, false, true},
        {false, false, false, false, false},
        {true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line5 ? "krvnmain" : "vexa") + (c.withHolder ? "" : " without the holder"));
        SetLine5Program(c.line5);
        auth.notify = nullptr;
        gatepass.notify = nullptr;
        // Just the running program's own component is taken away; the other one stays in the
        // document. The cases without a holder thus also show that the receiver does not fall back
        // on the other component.
        if (c.line5)
            app.m_pDocument->m_pGatepass = c.withHolder ? &gatepass : nullptr;
        else
            app.m_pDocument->m_pAuthClient = c.withHolder ? &auth : nullptr;
        EXPECT_EQ(pManager->RegisterWithPlugin(), c.answer);
        EXPECT_EQ(auth.notify == pManager, c.onAuth);
        EXPECT_EQ(gatepass.notify == pManager, c.onGatepass);
        // Both pointers are put back, whichever was cleared, so the next case starts with a
        // complete document.
        app.m_pDocument->m_pAuthClient = &auth;
        app.m_pDocument->m_pGatepass = &gatepass;
    }
}

// The authentication reply: krvnmain takes a user id given as any integral number; vexa only
// one of the signed 32-bit range. krvnmain takes no token-refresh reply.
TEST_F(Line5Logins, TheAuthReplyAndTheTokenReplyPerProgram)
{
    CHttpExtendDataManager* pManager = CHttpExtendDataManager::Instance();
    // The large numbers show that krvnmain keeps the low 32 bits. 4294967338 is 4294967296 + 42
    // and gives 42; -4294967254 is -4294967296 + 42 and gives 42 too; 4294967295 has all 32 bits
    // set and reads as -1. vexa finds these three out of range and stays at 11. A fraction, a
    // string and a boolean change the id in neither program.
    const struct {
        const char* json;
        int vexaId, line5Id;  // the user id afterwards, from 11
    } cases[] = {
        {"{\"uid\":42}", 42, 42},
        {"{\"uid\":42.0}", 42, 42},
        {"{\"uid\":4294967295}", 11, -1},  // unsigned: its 32 bits
        {"{\"uid\":4294967338}", 11, 42},
        {"{\"uid\":-4294967254}", 11, 42},
        {"{\"uid\":42.5}", 11, 11},
        {"{\"uid\":\"42\"}", 11, 11},
        {"{\"uid\":true}", 11, 11},
    };
    for (bool line5 : {false, true}) {
        SetLine5Program(line5);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(line5 ? "krvnmain " : "vexa ") + c.json);
            // Starting from 11 again makes "unchanged" visible: without it, a refused id would
            // show the value of the row before.
            pManager->SetUserData(11, "t-0");
            // The reply counts as handled even if its user id was not taken, so the return value
            // says nothing about the id.
            EXPECT_TRUE(pManager->OnUserToken(Parse(c.json)));
            EXPECT_EQ(pManager->GetUserId(), line5 ? c.line5Id : c.vexaId);
        }
        pManager->SetUserData(11, "t-0");
        // A reply without a user id is still good for its access token.
        EXPECT_TRUE(pManager->OnUserToken(Parse("{\"access_token\":\"t-1\"}")));
        EXPECT_STREQ(pManager->GetAccessToken(), "t-1");
        // A null value, in contrast to an object with unusable fields, is answered with false.
        EXPECT_FALSE(pManager->OnUserToken(Json::Value()));
    }
    // The token refresh: vexa keeps the tokens (no user: no file, false), krvnmain not at all.
    for (bool line5 : {false, true}) {
        SCOPED_TRACE(line5 ? "krvnmain" : "vexa");
        SetLine5Program(line5);
        // The texts differ per program because the receiver is one shared instance. vexa runs
        // first and its token stays, so with the same text krvnmain would seem to have kept it.
        const std::string value = line5 ? "line5-token" : "vexa-token";
        // The answer is false in both programs, so the kept token is what tells them apart.
        EXPECT_FALSE(pManager->OnWebTokens(Parse(("{\"token\":\"" + value + "\"}").c_str()), 0));
        EXPECT_EQ(pManager->GetWebTokens().m_StrToken == CString(value.c_str()), !line5);
    }
}

// The trade login follows each program's numbering: krvnmain connects the quote servers on
// 0x653, ignores 0x630, is authenticated on 0x62F and ends on 0x652; vexa asks for the
// configuration on 0x630 and ends on 0x62F.
TEST_F(Line5Logins, TheTradeLoginTakesEachProgramsProgressMessages)
{
    // The same four numbers are sent to both programs. 0x62F shows why the switch matters:
    // krvnmain goes on with the dialog open, while vexa is finished and ends it.
    const struct {
        UINT msg;
        bool line5;
        std::vector<std::string> centerCalls;
        std::vector<std::string> authCalls;
        const char* status;  // null: not to be checked
        bool ends;
    } cases[] = {
        {0x653, true, {"begin", "connect"}, {}, "连接行情服务器...", false},
        {0x653, false, {}, {}, nullptr, false},
        {0x630, true, {}, {}, nullptr, false},
        {0x630, false, {"stage 3"}, {"config"}, "请求配置信息...", false},
        {0x62F, true, {}, {}, "认证成功", false},
        {0x62F, false, {}, {}, "同步所有市场完成", true},
        {0x652, true, {}, {}, "同步所有市场完成", true},
        {0x652, false, {}, {}, nullptr, false},
    };
    for (const auto& c : cases) {
        // The trace prints the message in decimal: 0x62F is 1583, 0x630 is 1584, 0x652 is 1618 and
        // 0x653 is 1619.
        SCOPED_TRACE((c.line5 ? "krvnmain " : "vexa ") + std::to_string(c.msg));
        SetLine5Program(c.line5);
        center.calls.clear();
        auth.calls.clear();
        CDlgTradeLogin dlg(nullptr, nullptr);
        CString StrStatus;
        const INT_PTR result = Run(dlg, [&](CDlgTradeLogin& d, HWND h) {
            // Cleared a second time, now with the dialog open, so calls made while it was being
            // built and shown are not counted as effects of the message.
            center.calls.clear();
            auth.calls.clear();
            ::SendMessageW(h, c.msg, 0, 0);
            // The status is read while the dialog still runs; after Run its window is gone.
            StrStatus = d.GetStatusText();
        });
        EXPECT_EQ(center.calls, c.centerCalls);
        EXPECT_EQ(auth.calls, c.authCalls);
        if (c.status) {
            EXPECT_NE(U8(StrStatus).find(c.status), std::string::npos) << U8(StrStatus);
        }
        // A dialog that ignored the message is ended by the close command from Run, which must not
        // yield IDOK.
        EXPECT_EQ(result == IDOK, c.ends);
    }
}

// krvnmain's refusal and progress texts reach the trade login's status line under their own
// numbers (the texts are the dialog's to delete).
TEST_F(Line5Logins, TheTradeLoginShowsKrvnmainsRefusalAndProgress)
{
    SetLine5Program(true);
    CDlgTradeLogin dlg(nullptr, nullptr);
    Run(dlg, [&](CDlgTradeLogin& d, HWND h) {
        ::SendMessageW(h, auth::UM_GP_PROMPT, reinterpret_cast<WPARAM>(new CString(L"加载市场...")), 0);
        EXPECT_EQ(U8(d.GetStatusText()), "提示：加载市场...");
        // Set right before the refusal is sent, so the failed state checked below can come from
        // the refusal alone.
        center.state = ELSLogging;
        ::SendMessageW(h, auth::UM_GP_AUTH_FAILED, reinterpret_cast<WPARAM>(new CString(L"用户名或密码错误")), 0);
        EXPECT_NE(U8(d.GetStatusText()).find("用户名或密码错误"), std::string::npos);
        EXPECT_EQ(center.state, int(ELSFailed));
    });
}

namespace {

// A window procedure has no place for a test's own context, hence the global. It is filled on the
// thread that created the window, while that thread pumps messages, so the test reads it without a
// lock.
std::vector<std::pair<UINT, LPARAM>> g_qrNotices;

// Messages from 0x600 to 0x1400 are answered with 0, and of these the QR notice alone is recorded.
// The rest goes to the default procedure, which window creation and destruction need.
LRESULT CALLBACK QrNoticeProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg < 0x600 || msg > 0x1400)
        return DefWindowProcW(h, msg, w, l);
    if (msg == auth::UM_GP_QR_INFO) {
        // The notice brings a heap string in its first parameter, and the receiving window has to
        // delete it.
        delete reinterpret_cast<CString*>(w);
        g_qrNotices.emplace_back(msg, l);
    }
    return 0;
}

HWND MakeQrNoticeWindow()
{
    // A class name can be registered once per process, so later calls reuse the first
    // registration.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = QrNoticeProc;
        wc.lpszClassName = L"Line5LoginsQrNotices";
        RegisterClassExW(&wc);
        registered = true;
    }
    // The window is never shown; it exists to receive the notices.
    return CreateWindowExW(0, L"Line5LoginsQrNotices", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

// krvnmain's login component hands the QR reply of the service to the registered receiver,
// which writes the picture: into the private folder, and only a picture.
TEST(Line5QrLogin, TheServicesCodeReachesThePrivateFolderThroughTheReceiver)
{
    SetLine5Program(true);
    const std::string png1x1 = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
    // Guards image, which the test changes between cases while the server's handler reads it for a
    // reply.
    std::mutex lock;
    std::string image;
    testhttp::LocalHttpServer service([&](const testhttp::Request& rq) {
        Json::Value body, reply(Json::objectValue);
        Json::Reader().parse(rq.body, body);
        // The handler plays the service: a request for the code gets the current picture text, and
        // other requests are told that the login is still waiting.
        if (body["operation"].asString() == "get_qr") {
            reply["ok"] = true;
            reply["session"] = "s-1";
            std::lock_guard g(lock);
            reply["image"] = image;
        } else {
            reply["status"] = "waiting";
        }
        testhttp::Reply r;
        r.body = Json::FastWriter().write(reply);
        return r;
    });
    // The local address is set before PrepareLogin, so the login components are prepared with it
    // in place.
    CUrlConfig::Instance()->SetUrl(L"gatepassService", service.WUrl("/gatepass").c_str());
    CPlexarApp app;
    const fs::path home = apptest::UseTestHome("line5-qr");
    ASSERT_TRUE(apptest::MakeDocument(app));
    ASSERT_TRUE(app.m_pDocument->PrepareLogin());
    CAbsCenterManager* center = app.m_pDocument->m_pAbsCenterManager;
    auth::iGatepass* gp = app.m_pDocument->m_pGatepass;
    ASSERT_TRUE(center && gp);
    const HWND hWnd = MakeQrNoticeWindow();
    center->SetNotifyWnd(hWnd);

    // Both paths end in the same file name, so the folder is the one difference between the first
    // and the third case.
    const CString StrInside = CPathFactory::GetPrivatePath() + L"QRCode.png";
    const CString StrOutside = CString(home.c_str()) + L"/QRCode.png";
    const struct {
        const char* what;
        std::string image;
        bool inside;
        bool shown;
    } cases[] = {
        {"a picture", png1x1, true, true},
        {"no picture", "aGVsbG8gd29ybGQ=", true, false},
        {"outside the private folder", png1x1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CString StrPath = c.inside ? StrInside : StrOutside;
        const fs::path file(U8(StrPath));
        // The first two cases share a path. The picture written by the first must be gone, or the
        // second would find a file it did not write; removing an absent file is no error.
        fs::remove(file);
        {
            std::lock_guard g(lock);
            image = c.image;
        }
        g_qrNotices.clear();
        // The session opens even for a path outside the private folder. The refusal shows later,
        // in the notice and in the missing file.
        EXPECT_TRUE(gp->OpenQrSession("", StrPath));
        EXPECT_TRUE(gp->SendQrRequest("{\"operation\":\"get_qr\"}"));
        // Waits up to 1000 times 10 ms, about ten seconds. Pumping is part of the wait, since the
        // notice arrives as a window message on this thread.
        for (int i = 0; i < 1000 && g_qrNotices.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            platform::test::Pump();
        }
        ASSERT_EQ(g_qrNotices.size(), 1u);
        // The second message parameter is 1 when the picture was written and 0 when it was
        // refused.
        EXPECT_EQ(g_qrNotices[0].second, c.shown ? 1 : 0);
        EXPECT_EQ(fs::exists(file), c.shown);
        gp->CloseQrSession();
    }
    // The center must forget the window before it is destroyed, or a late notice would go to a
    // dead handle.
    center->SetNotifyWnd(nullptr);
    ::DestroyWindow(hWnd);
    center->Logout();
    CUrlConfig::Instance()->SetUrl(L"gatepassService", L"");
    apptest::RemoveTestHome(home);
}
