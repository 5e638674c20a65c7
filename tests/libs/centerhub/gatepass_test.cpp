// The line-5 authentication component: the login numbering it and the center manager post,
// and the codes and QR sessions it asks of the authentication service (a local server here).
#include "centerhub_test_util.h"

#include "centerhub/Components.h"
#include "centerhub/Gatepass.h"
#include "commonlib/CodeFile.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "platform_test_http.h"
#include "winconst.h"
#include "winfile.h"
#include "winuser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

using namespace centerhub_test;
namespace fs = std::filesystem;

namespace {

// Stands in for the login window and for the authentication service around a center manager, and
// checks what comes back through the window. The window procedure copies each message of its
// number range into g_received, frees the text it carries, and moves the manager on when the
// configuration arrives. Tests start a manager with Start, call the component, let messages run
// through Settle or WaitFor, and then look at the record with Got and Last. The record is shared
// and grows until cleared, so a test clears it between steps; otherwise an older message would
// satisfy the next wait.
struct Received {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    CString text;
};
std::vector<Received> g_received;
CAbsCenterManager* g_manager = nullptr;

// Plays the line-5 login window: the configuration loads the markets, then the account and
// the connection follow; the connected server is handed back.
LRESULT CALLBACK Line5WndProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Messages outside 0x600 to 0x1400 go to the default procedure, those of window creation among
    // them: answering WM_NCCREATE with 0 would make CreateWindowExW fail.
    if (msg < 0x600 || msg > 0x1400)
        return DefWindowProcW(h, msg, w, l);
    Received r{msg, w, l, CString()};
    // The messages listed here carry a heap CString in wParam; UM_GP_CODE_RESULT has its result
    // there and carries the text in lParam. A number taken for a pointer would be deleted as a
    // string, so a message belongs in this list only if its wParam is text or null.
    const bool textInW = msg == auth::UM_GP_AUTH_FAILED || msg == 0x62E || msg == auth::UM_GP_PROMPT ||
                         msg == auth::UM_GP_QR_INFO || msg == auth::UM_GP_QR_STATUS || msg == auth::UM_GP_QR_EXPIRED;
    if (textInW && w) {
        // The window owns the string it receives. The unique_ptr deletes it at the end of the
        // block, so r.text takes a copy and the wParam kept in the record must not be used as a
        // pointer afterwards. A null parameter leaves the text empty.
        std::unique_ptr<CString> p(reinterpret_cast<CString*>(w));
        r.text = *p;
    } else if (msg == auth::UM_GP_CODE_RESULT && l) {
        std::unique_ptr<CString> p(reinterpret_cast<CString*>(l));
        r.text = *p;
    }
    // Recorded before the manager is called, so a message that those calls bring about comes later
    // in g_received and the order stays true.
    g_received.push_back(r);
    if (!g_manager)
        return 0;
    // Each configuration message runs the whole sequence, from loading the markets to connecting,
    // so a second one would load the markets twice.
    if (msg == auth::UM_GP_CONFIG) {
        g_manager->LoadMarketInitData(nullptr);
        g_manager->SetLoginAccount(g_manager->GetAuthenticatedUser(), L"", L"1.0");
        g_manager->BeginConnect();
        g_manager->ConnectQuoteServers(nullptr);
    } else if (msg == 0x610) {
        g_manager->OnWndMsg0610(w);
    }
    return 0;
}

// Registers the window class on the first call and reuses it for later fixtures, since Windows
// refuses a second registration of the same name in a process.
HWND MakeWindow()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Line5WndProc;
        wc.lpszClassName = L"CenterHubTestLine5Login";
        RegisterClassExW(&wc);
        registered = true;
    }
    // Created without WS_VISIBLE: the window takes messages but never appears on the screen.
    return CreateWindowExW(0, L"CenterHubTestLine5Login", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
}

// Tells whether a message was recorded since the last clear; it does not remove it, so asking
// twice gives the same answer.
bool Got(UINT msg)
{
    for (const auto& r : g_received)
        if (r.msg == msg)
            return true;
    return false;
}

// Searches from the end, so the newest message of that number wins. The pointer leads into
// g_received and is void after the next message or clear; it is null when there is none, which is
// why tests assert it before reading a field.
const Received* Last(UINT msg)
{
    for (auto it = g_received.rbegin(); it != g_received.rend(); ++it)
        if (it->msg == msg)
            return &*it;
    return nullptr;
}

// Settles the manager until done, for at most ms of real time (the service's threads answer
// in their own time).
bool WaitFor(CAbsCenterManager* m, const std::function<bool()>& done, int ms = 10000)
{
    // Counts the sleeps, 10 ms each: the default of 10000 allows 1000 rounds, and 300 allows 30.
    for (int waited = 0; waited < ms; waited += 10) {
        // Posted messages reach the window procedure only on the thread that made the window, so
        // the manager must be settled here in every round; sleeping alone would never make done
        // true.
        if (Settle(m, done, 1))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One more look after the last sleep, so that something which arrived during it still counts.
    return done();
}

// The reply receiver: records each QR reply and its path, writes nothing.
struct QrReceiver : iExtendDataNotify {
    // The answer OnQrReply gives. The reply is recorded before it is returned, so a refused reply
    // is counted as well.
    bool accept = true;
    bool OnUserToken(const Json::Value&) override { return true; }
    bool OnWebTokens(const Json::Value&, int) override { return true; }
    T_WebTokens GetWebTokens() override { return T_WebTokens(); }
    bool OnQrReply(const std::string& strReply, const CString& StrPath) override
    {
        // The lock allows the reply to arrive on another thread than the one on which the test
        // reads Replies().
        std::lock_guard g(m_Lock);
        m_aReplies.emplace_back(strReply, StrPath);
        return accept;
    }
    // Returns a copy, so the test can look through the replies without holding the lock.
    std::vector<std::pair<std::string, CString>> Replies()
    {
        std::lock_guard g(m_Lock);
        return m_aReplies;
    }

private:
    std::mutex m_Lock;
    std::vector<std::pair<std::string, CString>> m_aReplies;
};

// The picture a QR reply carries: code 0, "result"."uuid" = prefix, comma, Base64.
std::string QrReplyPicture(const std::string& strReply)
{
    // Faults come back as a marker text and not as a failure here, so the comparison with the
    // expected picture fails and shows the reason. The type of "code" is checked before its value
    // is read.
    Json::Value v;
    if (!Json::Reader().parse(strReply, v) || !v["code"].isInt() || v["code"].asInt() != 0)
        return "(bad reply)";
    const std::string uuid = v["result"]["uuid"].asString();
    // Base64 has no comma, so the first one ends the prefix: "x,QUJD" gives "ABC". A missing
    // "result" or "uuid" reads as an empty string and ends as "(no comma)".
    const size_t comma = uuid.find(',');
    return comma == std::string::npos ? "(no comma)" : CCodeFile::DeCodeString(uuid.substr(comma + 1));
}

// Gives each test a window, an empty working directory and at most one manager at a time. TearDown
// takes them apart in an order that matters: messages first, then the manager, then the window.
class Gatepass : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_received.clear();
        m_hWnd = MakeWindow();
        ASSERT_TRUE(m_hWnd);
        // The process number keeps test processes running side by side out of each other's
        // directory; what an earlier process of the same number left behind is removed first.
        m_work = fs::temp_directory_path() / ("gatepass-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(m_work);
        fs::create_directories(m_work);
        CPathFactory::SetRootsForTest(CString(m_work.wstring().c_str()), CString());
    }
    void TearDown() override
    {
        // Delivers what is still queued while window and manager both exist. The window procedure
        // frees the strings in those messages; destroying the window first would drop them
        // undelivered.
        platform::test::Pump();
        m_pHolder.reset();
        g_manager = nullptr;
        DestroyWindow(m_hWnd);
        // The address table is shared by the whole process. Left in place, the address would lead
        // the next test to a server that is gone, and the test without a service would find one.
        CUrlConfig::Instance()->SetUrl(L"gatepassService", L"");
        CPathFactory::SetRootsForTest(CString(), CString());
        // With the error_code overload, a directory that cannot be removed does not throw out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(m_work, ignored);
    }
    // The manager belongs to m_pHolder, so the returned pointer ends with the next reset. The new
    // manager is created before the assignment destroys a previous one; tests that start a second
    // manager therefore reset the holder first.
    CAbsCenterManager* Start(T_CenterConfig c)
    {
        m_pHolder = std::make_unique<ManagerHolder>(CreateCenterManager(c));
        g_manager = m_pHolder->p;
        g_manager->SetLine5Login(true);
        // g_manager is set before the window is made known, so the first message the manager sends
        // there already finds it.
        g_manager->SetNotifyWnd(m_hWnd);
        return g_manager;
    }
    static auth::T_LoginData Account(const wchar_t* user, const wchar_t* pwd)
    {
        auth::T_LoginData d;
        // Kind 1 is a login by user and password; the code logins below use kind 2 and fill
        // m_StrCode.
        d.m_iKind = 1;
        d.m_StrUser = user;
        d.m_StrPassword = pwd;
        return d;
    }
    HWND m_hWnd = nullptr;
    fs::path m_work;
    std::unique_ptr<ManagerHolder> m_pHolder;
};

} // namespace

TEST_F(Gatepass, AccountLoginPostsTheLine5NumbersInOrder)
{
    T_CenterConfig c = ManualConfig(10, 0, 7, "gatepass-account");
    // Guests are shut out of this first manager, which is there for the refusal; the second keeps
    // the setting of ManualConfig, and the guest account logs in.
    c.m_bGuestAllowed = false;
    CAbsCenterManager* m = Start(c);
    auth::iGatepass* gp = m->GetGatepass();
    ASSERT_TRUE(gp);
    EXPECT_EQ(m->GetGatepass(), gp);  // one component per manager

    // Refused: 0x64F with the reason, never the vexa numbers.
    EXPECT_FALSE(gp->Login(Account(L"nobody", L"x")));
    // The result is not checked here, since the assertion on Last right after it fails if the
    // message never came.
    Settle(m, [] { return Got(auth::UM_GP_AUTH_FAILED); });
    ASSERT_TRUE(Last(auth::UM_GP_AUTH_FAILED));
    EXPECT_EQ(Last(auth::UM_GP_AUTH_FAILED)->text, L"用户名或密码错误");
    EXPECT_FALSE(Got(UM_CENTER_AUTH_MESSAGE));
    EXPECT_EQ(m->GetLoginState(), ELSFailed);

    g_received.clear();
    // Ends the first manager before the second is created. m and gp point into it and are fetched
    // again below.
    m_pHolder.reset();
    c = ManualConfig(10, 0, 7, "gatepass-account-guest");
    m = Start(c);
    gp = m->GetGatepass();
    EXPECT_TRUE(gp->Login(Account(L"guest", L"guest")));
    // The synchronised message is the last of the three expected, so once it is there the record
    // holds whatever came before it.
    ASSERT_TRUE(Settle(m, [] { return Got(auth::UM_GP_SYNCHRONISED); }));
    // Keeps the three login numbers and drops the prompts between them. Comparing the whole list
    // also proves that each came exactly once: a repeated configuration would give four entries.
    std::vector<UINT> order;
    for (const auto& r : g_received)
        if (r.msg == auth::UM_GP_CONFIG || r.msg == auth::UM_GP_AUTHENTICATED || r.msg == auth::UM_GP_SYNCHRONISED)
            order.push_back(r.msg);
    EXPECT_EQ(order, (std::vector<UINT>{auth::UM_GP_CONFIG, auth::UM_GP_AUTHENTICATED, auth::UM_GP_SYNCHRONISED}));
    // The window takes 0x62E for a second configuration (a second market load): the progress
    // texts of the markets reach its prompt line instead.
    EXPECT_FALSE(Got(0x62E));
    ASSERT_TRUE(Last(auth::UM_GP_PROMPT));
    // The prefix is five characters long, four ideographs and a colon; what follows it is not
    // compared.
    EXPECT_EQ(Last(auth::UM_GP_PROMPT)->text.Left(5), L"同步市场:");
    EXPECT_FALSE(Got(UM_CENTER_CONFIG_STAGE));
    EXPECT_FALSE(Got(UM_CENTER_QUOTE_STAGE));
    EXPECT_EQ(m->GetLoginState(), ELSLoggedIn);
    EXPECT_EQ(m->GetUserName(), L"guest");

    // A change of the user blocks handed back is answered with 0x63C and 0x63D.
    g_received.clear();
    // The record was emptied just before, so 0x63C and 0x63D must come from this call and not from
    // the login.
    m->OnWndMsg0640();
    platform::test::Pump();
    EXPECT_TRUE(Got(0x63C));
    EXPECT_TRUE(Got(UM_CENTER_USER_INFO));
}

TEST_F(Gatepass, WithoutAServiceCodesAndQrSessionsSaySo)
{
    CAbsCenterManager* m = Start(ManualConfig(10, 0, 7, "gatepass-none"));
    auth::iGatepass* gp = m->GetGatepass();
    EXPECT_FALSE(gp->HasService());
    EXPECT_FALSE(gp->SendVerifyCode(L"13812345678", L"login", 1));
    EXPECT_FALSE(gp->OpenQrSession("", CPathFactory::GetPrivatePath() + L"QRCode.png"));
    auth::T_LoginData d;
    d.m_iKind = 2;
    d.m_StrUser = L"13812345678";
    d.m_StrCode = L"1234";
    EXPECT_FALSE(gp->Login(d));
    // No WaitFor is needed: with no service to ask, nothing has to come back from another thread,
    // and one pump delivers the refusals that the three calls posted.
    platform::test::Pump();
    ASSERT_TRUE(Last(auth::UM_GP_CODE_RESULT));
    // Each refusal shows twice: the call returns false, and the window receives the reason along
    // with a zero result.
    EXPECT_EQ(Last(auth::UM_GP_CODE_RESULT)->wParam, 0u);
    EXPECT_EQ(Last(auth::UM_GP_CODE_RESULT)->text, L"认证服务未配置");
    ASSERT_TRUE(Last(auth::UM_GP_QR_INFO));
    EXPECT_EQ(Last(auth::UM_GP_QR_INFO)->text, L"认证服务未配置");
    EXPECT_EQ(Last(auth::UM_GP_QR_INFO)->lParam, 0);
    ASSERT_TRUE(Last(auth::UM_GP_AUTH_FAILED));
    EXPECT_EQ(Last(auth::UM_GP_AUTH_FAILED)->text, L"认证服务未配置");
}

TEST_F(Gatepass, TheServiceIssuesCodesAndAConfirmedScanLogsTheUserIn)
{
    // A 1x1 PNG, as the service sends it.
    static const unsigned char kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
                                         0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06,
                                         0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44,
                                         0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00,
                                         0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E,
                                         0x44, 0xAE, 0x42, 0x60, 0x82};
    // The length is passed because the data contains zero bytes, at which a string built from the
    // pointer alone would end.
    const std::string png(reinterpret_cast<const char*>(kPng), sizeof kPng);
    // lock and polls are declared before the service, so they outlive the server whose handler
    // refers to them.
    std::mutex lock;
    int polls = 0;
    testhttp::LocalHttpServer service([&](const testhttp::Request& rq) {
        Json::Value body, reply(Json::objectValue);
        Json::Reader().parse(rq.body, body);
        const std::string op = body["operation"].asString();
        if (op == "send_code") {
            // Both the number and the purpose must match, so a granted code also shows that the
            // two arguments of SendVerifyCode arrived in the right fields.
            reply["ok"] = body["mobile"].asString() == "13812345678" && body["purpose"].asString() == "login";
        } else if (op == "check_code") {
            reply["ok"] = body["code"].asString() == "2468";
            if (!reply["ok"].asBool())
                reply["msg"] = "验证码错误";
        } else if (op == "get_qr") {
            reply["ok"] = true;
            reply["session"] = "s-1";
            reply["image"] = CCodeFile::EnCodeString(png);
        } else if (op == "qr_status") {
            std::lock_guard g(lock);
            // The first poll counts to 1 and answers "scanned", the second counts to 2 and answers
            // "confirmed". The user is named in both, so the login has to depend on the status and
            // not on the name being present.
            reply["status"] = ++polls < 2 ? "scanned" : "confirmed";
            reply["msg"] = "已扫描";
            reply["user"] = "13900001111";
        }
        testhttp::Reply r;
        r.body = Json::FastWriter().write(reply);
        return r;
    });
    CUrlConfig::Instance()->SetUrl(L"gatepassService", service.WUrl("/gatepass").c_str());
    T_CenterConfig c = ManualConfig(10, 0, 7, "gatepass-service");
    // With guests shut out, the login at the end can come only from the service's confirmation.
    c.m_bGuestAllowed = false;
    CAbsCenterManager* m = Start(c);
    auth::iGatepass* gp = m->GetGatepass();
    ASSERT_TRUE(gp->HasService());

    // Codes: the service's answer, as it gave it.
    for (const auto& k : {std::make_pair(L"13812345678", 1u), std::make_pair(L"13800000000", 0u)}) {
        // Cleared for each number, so the answer to the first cannot end the wait for the second.
        g_received.clear();
        // True means that the request went out, not that a code was granted. The service says yes
        // to the first number and no to the second, and that verdict arrives as wParam 1 or 0.
        EXPECT_TRUE(gp->SendVerifyCode(k.first, L"login", 1));
        ASSERT_TRUE(WaitFor(m, [] { return Got(auth::UM_GP_CODE_RESULT); }));
        EXPECT_EQ(Last(auth::UM_GP_CODE_RESULT)->wParam, k.second);
    }
    // A code login: a wrong code is refused with the service's reason.
    g_received.clear();
    auth::T_LoginData d;
    d.m_iKind = 2;
    d.m_StrUser = L"13812345678";
    d.m_StrCode = L"1111";
    // Login returns true although the code is wrong, because the decision is the service's: 1111
    // is not 2468, and the refusal follows as a message.
    EXPECT_TRUE(gp->Login(d));
    ASSERT_TRUE(WaitFor(m, [] { return Got(auth::UM_GP_AUTH_FAILED); }));
    EXPECT_EQ(Last(auth::UM_GP_AUTH_FAILED)->text, L"验证码错误");

    // The QR session: the code's image goes to the reply receiver with the path it is to be
    // written to, a scan, then its confirmation logs the scanning user in.
    g_received.clear();
    // Sets the state back after the refused login, so the QR session starts from idle.
    m->SetLoginState(ELSIdle);
    QrReceiver receiver;
    // The component is given the address of a local object; the test takes it back with a null at
    // the end, before the receiver goes out of scope.
    gp->SetReplyNotify(&receiver);
    const CString StrImage = CPathFactory::GetPrivatePath() + L"QRCode.png";
    EXPECT_TRUE(gp->OpenQrSession("", StrImage));
    EXPECT_TRUE(gp->SendQrRequest("{\"operation\":\"get_qr\"}"));
    ASSERT_TRUE(WaitFor(m, [] { return Got(auth::UM_GP_QR_INFO); }));
    EXPECT_EQ(Last(auth::UM_GP_QR_INFO)->lParam, 1);
    // Asserted, since the next lines read the first reply.
    ASSERT_EQ(receiver.Replies().size(), 1u);
    EXPECT_EQ(receiver.Replies()[0].second, StrImage);
    // The image was put into Base64 by the service above and is decoded again by QrReplyPicture,
    // so equal bytes show that nothing was lost on the way.
    EXPECT_EQ(QrReplyPicture(receiver.Replies()[0].first), png);
    EXPECT_FALSE(fs::exists(fs::path(StrImage.GetString())));  // the receiver's to write
    // This wait covers the whole chain: two polls, the configuration message, the market load
    // started by the window procedure, and the connection.
    ASSERT_TRUE(WaitFor(m, [] { return Got(auth::UM_GP_SYNCHRONISED); }));
    ASSERT_TRUE(Last(auth::UM_GP_QR_STATUS));
    EXPECT_EQ(Last(auth::UM_GP_QR_STATUS)->lParam, 1);  // scanned: the session goes on
    EXPECT_EQ(m->GetLoginState(), ELSLoggedIn);
    EXPECT_EQ(m->GetUserName(), L"13900001111");
    gp->CloseQrSession();
    gp->SetReplyNotify(nullptr);
}

// Only the reply receiver writes the code's picture: without one, or when it refuses the
// reply, the code fails and no file is written.
TEST_F(Gatepass, TheQrPictureGoesOnlyToTheReplyReceiver)
{
    std::mutex lock;
    std::string image = CCodeFile::EnCodeString("not checked here");
    testhttp::LocalHttpServer service([&](const testhttp::Request& rq) {
        Json::Value body, reply(Json::objectValue);
        Json::Reader().parse(rq.body, body);
        if (body["operation"].asString() == "get_qr") {
            reply["ok"] = true;
            reply["session"] = "s-2";
            std::lock_guard g(lock);
            reply["image"] = image;
        } else {
            // Every operation except get_qr, the status polls included, is answered with
            // "waiting", so no session in this test gets as far as a login.
            reply["status"] = "waiting";
        }
        testhttp::Reply r;
        r.body = Json::FastWriter().write(reply);
        return r;
    });
    CUrlConfig::Instance()->SetUrl(L"gatepassService", service.WUrl("/gatepass").c_str());
    CAbsCenterManager* m = Start(ManualConfig(10, 0, 7, "gatepass-qr"));
    auth::iGatepass* gp = m->GetGatepass();
    const CString StrImage = CPathFactory::GetPrivatePath() + L"QRCode.png";
    // The picture counts as shown in the last case alone; a missing receiver and a refusing one
    // must look the same to the window.
    const struct {
        const char* what;
        bool receiver;
        bool accepts;
        bool shown;
    } cases[] = {
        {"no receiver", false, false, false},
        {"a receiver that refuses it", true, false, false},
        {"a receiver that takes it", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_received.clear();
        // A new receiver for each case, so the number of replies starts from zero.
        QrReceiver receiver;
        receiver.accept = c.accepts;
        gp->SetReplyNotify(c.receiver ? &receiver : nullptr);
        EXPECT_TRUE(gp->OpenQrSession("", StrImage));
        EXPECT_TRUE(gp->SendQrRequest("{\"operation\":\"get_qr\"}"));
        ASSERT_TRUE(WaitFor(m, [] { return Got(auth::UM_GP_QR_INFO); }));
        EXPECT_EQ(Last(auth::UM_GP_QR_INFO)->lParam, c.shown ? 1 : 0);
        // Success comes without a text and failure with one, so being empty must equal shown.
        EXPECT_EQ(Last(auth::UM_GP_QR_INFO)->text.IsEmpty(), c.shown);
        // A receiver that refuses has still been asked once; without a receiver the count stays 0.
        EXPECT_EQ(receiver.Replies().size(), c.receiver ? 1u : 0u);
        EXPECT_FALSE(fs::exists(fs::path(StrImage.GetString())));
        gp->CloseQrSession();
    }
    gp->SetReplyNotify(nullptr);
}

TEST_F(Gatepass, TheSubServiceListsTheQuoteServersThenThoseTheServiceNames)
{
    const fs::path info = m_work / "ServerInfo.xml";
    {
        // The inner block closes the stream, so the file is complete on disk before a manager
        // reads it.
        std::ofstream f(info);
        f << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA data=\"ServerInfo\"><QuoteInfo>\n"
             "<Server ServerName=\"本地行情\" ServerIp=\"embedded\" ServerPort=\"0\"/>\n</QuoteInfo></XMLDATA>\n";
    }
    // What the service answers to "servers", per case.
    std::mutex lock;
    std::string answer;
    testhttp::LocalHttpServer service([&](const testhttp::Request& rq) {
        Json::Value body;
        Json::Reader().parse(rq.body, body);
        testhttp::Reply r;
        std::lock_guard g(lock);
        // Requests other than "servers" are refused, so they cannot add to the list.
        r.body = body["operation"].asString() == "servers" ? answer : "{\"ok\":false}";
        return r;
    });
    // The embedded server from the file comes first in every case. Of the eight entries in
    // "listed", three are taken; a missing "main" counts as 1. Dropped are the empty address, port
    // 0, port 70000 (above 65535), the port given as text, and the entry that is no object. An
    // answer without ok, or one whose "servers" is no array, adds nothing.
    const struct {
        const char* name;
        const char* reply;  // null: no service configured
        std::vector<std::pair<std::wstring, int>> servers;  // address, main-station flag
    } cases[] = {
        {"no service", nullptr, {{L"embedded", 1}}},
        {"listed",
         "{\"ok\":true,\"servers\":[{\"name\":\"扩展\",\"addr\":\"127.0.1.1\",\"port\":7709,\"main\":0},"
         "{\"addr\":\"127.0.1.2\",\"port\":7710,\"main\":true},{\"addr\":\"127.0.1.3\",\"port\":7711},"
         "{\"addr\":\"\",\"port\":7712},{\"addr\":\"127.0.1.5\",\"port\":0},{\"addr\":\"127.0.1.6\",\"port\":70000},"
         "{\"addr\":\"127.0.1.7\",\"port\":\"7715\"},\"x\"]}",
         {{L"embedded", 1}, {L"127.0.1.1", 0}, {L"127.0.1.2", 1}, {L"127.0.1.3", 1}}},
        {"refused", "{\"ok\":false,\"servers\":[{\"addr\":\"127.0.1.1\",\"port\":7709,\"main\":0}]}", {{L"embedded", 1}}},
        {"no list", "{\"ok\":true,\"servers\":{\"addr\":\"127.0.1.1\"}}", {{L"embedded", 1}}},
        {"not json", "servers", {{L"embedded", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard g(lock);
            answer = c.reply ? c.reply : "";
        }
        CUrlConfig::Instance()->SetUrl(L"gatepassService", c.reply ? service.WUrl("/gatepass").c_str() : L"");
        T_CenterConfig cfg = ManualConfig(10, 0, 7, std::string("gatepass-servers-") + c.name);
        cfg.m_StrServerInfoFile = CString(info.wstring().c_str());
        m_pHolder.reset();
        CAbsCenterManager* m = Start(cfg);
        auth::iGatepass* gp = m->GetGatepass();
        auth::iGatepassSubService* sub = gp->GetSubService();
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub->GetComposeIndexManager(), nullptr);
        // The server counts requests over all cases, so this round's request is recognised by
        // growth. The count is taken before Initialize, which sends the request.
        const size_t asked = service.Count();
        gp->Initialize("", auth::T_RequestOptions(), L"agent", L"org");
        if (c.reply) {
            // The answer is taken on the request thread: wait for the list, or for the
            // request and a moment more when the list must stay as it was.
            ASSERT_TRUE(WaitFor(m, [&] { return service.Count() > asked; }));
            // Ends early in the "listed" case alone. For the others the condition cannot become
            // true, so it runs its full 300 ms and gives a wrongly accepted entry time to appear;
            // the comparison below decides, not the result of the wait.
            WaitFor(m, [&] { return sub->GetServerList().size() == c.servers.size() && c.servers.size() > 1; }, 300);
        }
        std::vector<std::pair<std::wstring, int>> got;
        for (const auth::T_GatepassServer& s : sub->GetServerList())
            got.emplace_back(s.m_StrAddr.GetString(), s.m_iMainStation);
        EXPECT_EQ(got, c.servers);
        if (c.servers.size() > 1) {
            EXPECT_EQ(sub->GetServerList()[0].m_StrName, L"本地行情");
            EXPECT_EQ(sub->GetServerList()[1].m_StrName, L"扩展");
            EXPECT_EQ(sub->GetServerList()[1].m_iPort, 7709);
            EXPECT_EQ(sub->GetServerList()[2].m_StrName, L"127.0.1.2");  // no name: the address
        }
    }
}
