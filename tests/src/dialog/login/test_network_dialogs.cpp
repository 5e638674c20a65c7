// The network dialogs: the connection settings (radios, the proxy test through a local
// listener, what OK writes), the manual server choice (moving, choosing, re-checking), the
// traffic dialog (pause, reset, rows that stay with their server) and the status grid.
#include "afx.h"
#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/session_support.h"
#include "app/stub_center.h"
#include "centerhub/Components.h"
#include "centerhub/OptimizeServer.h"
#include "centerhub/QuoteServer.h"
#include "ctrlpack/SkinManager.h"
#include "sockcore/SocketClient.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "config/ConfigManager.h"
#include "config/ProxyInfoFile.h"
#include "config/UserInfoFile.h"
#include "dialog/login/DlgConnectSet.h"
#include "dialog/login/DlgManual.h"
#include "dialog/login/DlgNetFlow.h"
#include "dialog/login/DlgNetWork.h"
#include "platform_test.h"
#include "../../picture_checks.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// A center whose answers are the pointers a test puts in. They start as null and are not owned, so
// a test that points one at a local object must clear it again.
class NamedCenter : public apptest::StubCenter {
public:
    CString user;
    CQuoteCommHolder* comms = nullptr;
    CNewsClient* news = nullptr;
    CMerchManager* merchs = nullptr;
    CString GetUserName() const override { return user; }
    CQuoteCommHolder* GetQuoteCommHolder() override { return comms; }
    CNewsClient* GetNewsClient() override { return news; }
    CMerchManager* GetMerchManager() override { return merchs; }
};

// Waits in real time (other threads answer) while the UI thread is pumped.
bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    // The steady clock keeps the limit right even if the system time is changed meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        platform::test::Pump();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last pump and check, so that a result that came during the final sleep still counts.
    platform::test::Pump();
    return done();
}

// As the mouse does it: an automatic check box changes, then the dialog hears the click.
void Click(HWND h, int id) { ::SendMessageW(::GetDlgItem(h, id), BM_CLICK, 0, 0); }
CString Text(HWND h, int id)
{
    // Zeroed first, so a control that is missing or empty yields an empty text. Longer texts are
    // cut at 511 characters.
    wchar_t buf[512] = {};
    ::GetDlgItemTextW(h, id, buf, 512);
    return buf;
}
bool Enabled(HWND h, int id) { return ::IsWindowEnabled(::GetDlgItem(h, id)) != FALSE; }
bool Checked(HWND h, int id) { return ::IsDlgButtonChecked(h, id) == BST_CHECKED; }

// Gives each test an application with a document, a stub center, a home directory of its own and a
// list of the toasts shown. Members die in reverse order, center before app, which is why TearDown
// detaches the document from what the tests lent it.
struct NetworkDialogs : ::testing::Test {
    CPlexarApp app;
    NamedCenter center;
    fs::path home;
    std::vector<std::wstring> toasts;
    app_services::ToastSink oldToast;

    void SetUp() override
    {
        home = apptest::UseTestHome("net-dialogs");
        app.m_pDocument = new CPlexarDoc;
        app.m_pDocument->m_pAbsCenterManager = &center;
        // The sink is global and this one captures the fixture, so the old one is kept here and
        // put back in TearDown.
        oldToast = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            for (auto& t : texts)
                toasts.push_back(t);
        });
    }
    void TearDown() override
    {
        app_services::SetToastSink(oldToast);
        app.m_pDocument->m_pAbsCenterManager = nullptr;
        app.m_pDocument->m_pQuoteCommHolder = nullptr;
        app.m_pDocument->m_pNewsClient = nullptr;
        CPathFactory::SetRootsForTest(CString(), CString());
        // With an error code, a home that cannot be removed does not throw out of the teardown.
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    void Servers(int n)
    {
        // Opening the stream empties the file, so each call replaces the earlier list. Zero
        // servers leave a valid file with an empty QuoteInfo, which the index test uses.
        std::ofstream out(home / "config" / "ServerInfo.xml");
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA><QuoteInfo>";
        for (int i = 0; i < n; ++i)
            out << "<Server ServerName=\"s" << i << "\" ServerIp=\"10.0.0." << i << "\" ServerPort=\"80\"/>";
        out << "</QuoteInfo></XMLDATA>\n";
    }
    // Runs a modal dialog with the script once it is open; the script ends it.
    static INT_PTR Run(CDialog& dlg, const std::function<void(HWND)>& script)
    {
        // The hook is global and is called for other modal windows too, so it acts only when the
        // handle belongs to the dialog under test.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (CWnd::FromHandlePermanent(h) != &dlg)
                return false;
            script(h);
            // A script that leaves early, say at a failed ASSERT, would otherwise keep DoModal
            // waiting. Closing with IDABORT lets the test go on and report.
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::EndDialog(h, IDABORT);
            return false;
        });
        const INT_PTR result = dlg.DoModal();
        platform::ui::SetModalHook(old);
        return result;
    }
};

// ---- connection settings -------------------------------------------------------------------

TEST_F(NetworkDialogs, RadiosSetKindPortAndTheUserFields)
{
    // An empty port gets the default of the kind: 80 for HTTP, 1080 for SOCKS4. In the last row
    // SOCKS4 has filled in 1080, so HTTP finds a port and keeps it. SOCKS4 has also cleared the
    // user, and going back to HTTP enables the field but does not bring "bob" back.
    const struct {
        const char* what;
        const wchar_t* typedPort;
        std::vector<int> clicks;
        int radio;
        int type;
        int port;
        bool userEnabled;
        const wchar_t* user;
    } cases[] = {
        {"HTTP without a port", L"", {CDlgConnectSet::IDC_HTTP}, 0, 1, 80, true, L"bob"},
        {"SOCKS4 without a port", L"", {CDlgConnectSet::IDC_SOCKS4}, 1, 2, 1080, false, L""},
        {"a typed port stays", L"8888", {CDlgConnectSet::IDC_SOCKS4}, 1, 2, 8888, false, L""},
        {"HTTP after SOCKS4: empty again, enabled", L"", {CDlgConnectSet::IDC_SOCKS4, CDlgConnectSet::IDC_HTTP}, 0, 1,
         1080, true, L""},
    };
    for (const auto& c : cases) {
        CDlgConnectSet dlg;
        // The second argument switches the proxy on, so the controls are enabled before the
        // clicks. The third is the server index.
        dlg.SetConnectOptions(L"alice", 1, 0, 0, 0);
        ASSERT_TRUE(dlg.Create(CDlgConnectSet::IDD, nullptr));
        const HWND h = dlg.GetSafeHwnd();
        EXPECT_EQ(dlg.GetSelectedRadio(), CDlgConnectSet::kRadioNone) << c.what;
        ::SetDlgItemTextW(h, CDlgConnectSet::IDC_PORT, c.typedPort);
        ::SetDlgItemTextW(h, CDlgConnectSet::IDC_USER, L"bob");
        // The order matters, since each click works on what the one before left in the fields.
        for (int id : c.clicks)
            Click(h, id);
        EXPECT_EQ(dlg.GetSelectedRadio(), c.radio) << c.what;
        EXPECT_EQ(dlg.GetProxyType(), c.type) << c.what;
        EXPECT_EQ(int(::GetDlgItemInt(h, CDlgConnectSet::IDC_PORT, nullptr, FALSE)), c.port) << c.what;
        EXPECT_EQ(Enabled(h, CDlgConnectSet::IDC_USER), c.userEnabled) << c.what;
        EXPECT_EQ(Enabled(h, CDlgConnectSet::IDC_PASSWORD), c.userEnabled) << c.what;
        EXPECT_EQ(Text(h, CDlgConnectSet::IDC_USER), CString(c.user)) << c.what;
        EXPECT_TRUE(Checked(h, c.radio == 0 ? CDlgConnectSet::IDC_HTTP : CDlgConnectSet::IDC_SOCKS4)) << c.what;
        EXPECT_FALSE(Checked(h, c.radio == 0 ? CDlgConnectSet::IDC_SOCKS4 : CDlgConnectSet::IDC_HTTP)) << c.what;
        dlg.DestroyWindow();
    }
}

TEST_F(NetworkDialogs, AStoredSocks5SelectsTheHiddenRadioAndTheProxySwitchGatesTheControls)
{
    // A stored SOCKS5 setting must survive being opened, although the user is not offered that
    // radio. The proxy switch is off at first, so the stored values show in disabled fields.
    T_ProxySetting s;
    s.m_iProxyType = T_ProxySetting::EPTSocks5;
    s.m_StrAddress = L"10.1.1.1";
    s.m_iPort = 1081;
    s.m_StrUserName = L"u";
    s.m_StrPassword = L"p";
    CDlgConnectSet dlg;
    dlg.SetProxySetting(s);
    dlg.SetConnectOptions(L"alice", 0, 0, 0, 0);
    ASSERT_TRUE(dlg.Create(CDlgConnectSet::IDD, nullptr));
    const HWND h = dlg.GetSafeHwnd();
    EXPECT_TRUE(Checked(h, CDlgConnectSet::IDC_SOCKS5));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, CDlgConnectSet::IDC_SOCKS5)));
    EXPECT_EQ(Text(h, CDlgConnectSet::IDC_ADDRESS), CString(L"10.1.1.1"));
    EXPECT_EQ(Text(h, CDlgConnectSet::IDC_USER), CString(L"u"));
    // The switch gates fields, test button and radios alike; the same four controls are checked
    // again once it is on.
    for (int id : {CDlgConnectSet::IDC_ADDRESS, CDlgConnectSet::IDC_USER, CDlgConnectSet::IDC_TEST,
                   CDlgConnectSet::IDC_HTTP})
        EXPECT_FALSE(Enabled(h, id)) << id;
    Click(h, CDlgConnectSet::IDC_USE_PROXY);
    EXPECT_EQ(dlg.GetUseProxy(), 1);
    EXPECT_TRUE(Checked(h, CDlgConnectSet::IDC_USE_PROXY));
    for (int id : {CDlgConnectSet::IDC_ADDRESS, CDlgConnectSet::IDC_USER, CDlgConnectSet::IDC_TEST,
                   CDlgConnectSet::IDC_HTTP})
        EXPECT_TRUE(Enabled(h, id)) << id;
    // Off and on again after choosing SOCKS4: enabling everything blindly would also open the user
    // field, which this kind keeps shut.
    Click(h, CDlgConnectSet::IDC_SOCKS4);
    Click(h, CDlgConnectSet::IDC_USE_PROXY);
    Click(h, CDlgConnectSet::IDC_USE_PROXY);
    EXPECT_FALSE(Enabled(h, CDlgConnectSet::IDC_USER)) << "SOCKS4 keeps the user off when the proxy comes back";
    EXPECT_TRUE(Enabled(h, CDlgConnectSet::IDC_ADDRESS));
    dlg.DestroyWindow();
}

// A proxy on a local port: takes one connection, keeps what it was sent up to the end of the
// request and answers with the reply given.
class LocalProxy {
public:
    explicit LocalProxy(std::string reply) : m_Reply(std::move(reply))
    {
        // The zeroed address asks for port 0, so the system picks a free one, and getsockname then
        // tells which. The thread starts last, when socket and port are ready for it.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_fd, 4);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_iPort = ntohs(a.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~LocalProxy()
    {
        // The server thread wakes from its polls at least every 20 ms to look at this flag, so the
        // join is short. The listening socket is closed after the join because the thread uses it
        // until then.
        m_bStop = true;
        m_Thread.join();
        ::close(m_fd);
    }
    int Port() const { return m_iPort; }
    int Accepted() const { return m_iAccepted; }
    std::string Request() const
    {
        // The server thread writes the request while the UI thread may be reading it, so both
        // sides take the lock.
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Request;
    }

private:
    static bool Complete(const std::string& r)
    {
        // An HTTP request ends with an empty line. For SOCKS4 the count of zeros starts at byte 8,
        // after version, command, two port bytes and four address bytes, because the port and
        // address may hold zeros themselves.
        if (r.find("\r\n\r\n") != std::string::npos)
            return true;
        // SOCKS4a: version 4, command, port, address, then the user and the host, each ended by a 0.
        return r.size() > 8 && r[0] == 4 && std::count(r.begin() + 8, r.end(), '\0') >= 2;
    }
    void Serve()
    {
        // Serves one connection after another until the stop flag is set; a later request replaces
        // the one kept before.
        while (!m_bStop) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0)
                continue;
            ++m_iAccepted;
            std::string r;
            char buf[512];
            // A request may come in several pieces, so they are gathered until it is complete. A
            // client that closes early ends the loop too, and what came so far is kept.
            while (!m_bStop && !Complete(r)) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 20) <= 0)
                    continue;
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                r.append(buf, size_t(n));
            }
            {
                // The request is stored before the reply goes out. A client that has seen the
                // reply may therefore look at Request at once and find it there.
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Request = r;
            }
            ::send(c, m_Reply.data(), m_Reply.size(), MSG_NOSIGNAL);
            // Leaves the client some time to read the reply before the connection closes.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ::close(c);
        }
    }
    std::string m_Reply;
    int m_fd = -1;
    int m_iPort = 0;
    std::atomic<int> m_iAccepted{0};
    std::atomic<bool> m_bStop{false};
    // Mutable so that the const Request can lock it.
    mutable std::mutex m_Lock;
    std::string m_Request;
    std::thread m_Thread;
};

TEST_F(NetworkDialogs, TheProxyTestReachesTheTestHostThroughTheProxyAndSaysHowItWent)
{
    // The host comes from the configuration, so the expected requests follow whatever is set
    // there.
    const std::string host = U8(CConfigManager::Instance()->GetProxyTestHost());
    const struct {
        const char* what;
        int useProxy;
        int radio;  // the radio clicked, 0 for none
        // The SOCKS4 replies begin with a zero byte, so they are built with an explicit length of
        // 8; as plain C strings they would be empty. Their second byte is the answer: 0x5a grants
        // and 0x5b rejects.
        std::string reply;
        const wchar_t* toast;  // nullptr: nothing is tried
        // An empty text is found in any request, so the row without an address checks the toast
        // alone.
        std::string request;   // what the proxy must have been asked
        const wchar_t* address = L"127.0.0.1";  // the proxy's address typed
    } cases[] = {
        {"HTTP accepted", 1, CDlgConnectSet::IDC_HTTP, "HTTP/1.1 200 Connection established\r\n\r\n", L"Connected!",
         "CONNECT " + host + ":80"},
        {"HTTP refused", 1, CDlgConnectSet::IDC_HTTP, "HTTP/1.1 403 Forbidden\r\n\r\n", L"SocketError!", "CONNECT"},
        {"SOCKS4 granted", 1, CDlgConnectSet::IDC_SOCKS4, std::string("\0\x5a\0\0\0\0\0\0", 8), L"Connected!", host},
        {"SOCKS4 rejected", 1, CDlgConnectSet::IDC_SOCKS4, std::string("\0\x5b\0\0\0\0\0\0", 8), L"SocketError!", host},
        {"no proxy: no direct test", 0, CDlgConnectSet::IDC_HTTP, "", nullptr, ""},
        {"no kind chosen", 1, 0, "", nullptr, ""},
        // No address typed: the test says it failed rather than nothing at all.
        {"no address", 1, CDlgConnectSet::IDC_HTTP, "", L"SocketError!", "", L""},
    };
    for (const auto& c : cases) {
        toasts.clear();
        // A new proxy for each row keeps its count and its request apart from the others. It has
        // to exist before the settings, which need its port.
        LocalProxy proxy(c.reply);
        CDlgConnectSet dlg;
        T_ProxySetting s;
        s.m_StrAddress = L"127.0.0.1";
        s.m_iPort = proxy.Port();
        s.m_iProxyType = T_ProxySetting::EPTHttp;  // fills the fields; the radio clicked decides
        dlg.SetProxySetting(s);
        dlg.SetConnectOptions(L"alice", 1, 0, 0, 0);
        ASSERT_TRUE(dlg.Create(CDlgConnectSet::IDD, nullptr));
        const HWND h = dlg.GetSafeHwnd();
        // With no radio to click, an id of 0 lies outside the group, so the call clears all its
        // radios and chooses none. Port and address are filled in afterwards, so nothing a radio
        // click put there can replace them.
        if (c.radio)
            Click(h, c.radio);
        else
            ::CheckRadioButton(h, CDlgConnectSet::IDC_SOCKS4, CDlgConnectSet::IDC_HTTP, 0);
        ::SetDlgItemInt(h, CDlgConnectSet::IDC_PORT, UINT(proxy.Port()), FALSE);
        ::SetDlgItemTextW(h, CDlgConnectSet::IDC_ADDRESS, c.address);
        // The options above switched the proxy on, so a row without one has to click it off.
        if (!c.useProxy)
            Click(h, CDlgConnectSet::IDC_USE_PROXY);
        Click(h, CDlgConnectSet::IDC_TEST);
        if (c.toast) {
            // The connection is made while the UI thread goes on, so the toast has to be waited
            // for. Comparing the whole list also catches a second toast.
            EXPECT_TRUE(WaitFor([&] { return !toasts.empty(); })) << c.what;
            EXPECT_EQ(toasts, std::vector<std::wstring>{c.toast}) << c.what;
            EXPECT_NE(proxy.Request().find(c.request), std::string::npos) << c.what;
        } else {
            // This condition cannot come true, so the call simply pumps for 200 ms, giving an
            // unwanted attempt time to show up as a toast or a connection.
            WaitFor([] { return false; }, 200);
            EXPECT_TRUE(toasts.empty()) << c.what;
            EXPECT_EQ(proxy.Accepted(), 0) << c.what;
        }
        dlg.DestroyWindow();
    }
}

TEST_F(NetworkDialogs, OkWritesTheOwnersProxyFileAndTheServerIndexOfEveryEntryOfHisName)
{
    Servers(3);
    // The name alice stands in the file twice with different indexes, and bob between them. One OK
    // must change both of hers and leave his.
    ASSERT_TRUE(SaveXmlFile(CPathFactory::GetUserInfoPath().GetString(),
                            "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA version=\"1.0\" app=\"plexar\" "
                            "data=\"UserInfo\"><UserInfo><User UserName=\"alice\" ServerIndex=\"0\"/>"
                            "<User UserName=\"bob\" ServerIndex=\"1\"/><User UserName=\"alice\" ServerIndex=\"1\"/>"
                            "</UserInfo></XMLDATA>"));
    CDlgConnectSet dlg;
    dlg.SetConnectOptions(L"alice", 0, 1, 0, 0);
    const INT_PTR result = Run(dlg, [&](HWND h) {
        EXPECT_EQ(::SendDlgItemMessageW(h, CDlgConnectSet::IDC_SERVER, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(::SendDlgItemMessageW(h, CDlgConnectSet::IDC_SERVER, CB_GETCURSEL, 0, 0), 1);
        ::SendDlgItemMessageW(h, CDlgConnectSet::IDC_SERVER, CB_SETCURSEL, 2, 0);
        // The proxy switch comes first, because without it the HTTP radio and the address are
        // disabled.
        Click(h, CDlgConnectSet::IDC_USE_PROXY);
        Click(h, CDlgConnectSet::IDC_HTTP);
        ::SetDlgItemTextW(h, CDlgConnectSet::IDC_ADDRESS, L"proxy.example.com");
        ::SetDlgItemTextW(h, CDlgConnectSet::IDC_PASSWORD, L"se\"cret&");
        Click(h, CDlgConnectSet::IDC_MANUAL);
        Click(h, CDlgConnectSet::IDC_GREEN);
        Click(h, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The dialog's answers stay readable after its window has gone.
    EXPECT_EQ(dlg.GetServerIndex(), 2);
    EXPECT_EQ(dlg.GetManualChoice(), 1);
    T_ProxyFile f;
    ASSERT_TRUE(LoadProxyInfo(L"alice", f));
    EXPECT_EQ(f.m_iUseProxy, 1);
    EXPECT_EQ(f.m_iGreenChannel, 1);
    EXPECT_EQ(f.m_Proxy.m_iProxyType, T_ProxySetting::EPTHttp);
    EXPECT_EQ(f.m_Proxy.m_StrAddress, CString(L"proxy.example.com"));
    // No port was typed; 80 came from clicking HTTP.
    EXPECT_EQ(f.m_Proxy.m_iPort, 80);
    // The quote and the ampersand are special in XML, so the password comes back whole only if it
    // is escaped on writing and unescaped on reading.
    EXPECT_EQ(f.m_Proxy.m_StrPassword, CString(L"se\"cret&"));
    std::vector<T_UsersInfo> users;
    ASSERT_TRUE(LoadUserInfo(users));
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0].m_iServerIndex, 2);
    EXPECT_EQ(users[1].m_iServerIndex, 1) << "bob keeps his";
    EXPECT_EQ(users[2].m_iServerIndex, 2);
}

TEST_F(NetworkDialogs, AServerIndexOutsideTheListSelectsAndStoresTheFirst)
{
    // With three servers 7 and -1 both fall back to 0, while 2, the last valid index, is kept. An
    // empty list has nothing to select, so the combo box reports -1, yet 0 is stored and not the
    // -1 on show.
    const struct {
        int servers;
        int given;
        int shown;
        int stored;
    } cases[] = {{3, 7, 0, 0}, {3, -1, 0, 0}, {3, 2, 2, 2}, {0, 1, -1, 0}};
    for (const auto& c : cases) {
        Servers(c.servers);
        ASSERT_TRUE(WriteUserInfoFile(T_UsersInfo{L"alice"}, 3));
        CDlgConnectSet dlg;
        dlg.SetConnectOptions(L"alice", 0, c.given, 0, 0);
        Run(dlg, [&](HWND h) {
            EXPECT_EQ(::SendDlgItemMessageW(h, CDlgConnectSet::IDC_SERVER, CB_GETCURSEL, 0, 0), c.shown) << c.given;
            Click(h, IDOK);
        });
        std::vector<T_UsersInfo> users;
        ASSERT_TRUE(LoadUserInfo(users));
        EXPECT_EQ(users[0].m_iServerIndex, c.stored) << c.servers << " servers, index " << c.given;
    }
}

TEST_F(NetworkDialogs, TheFramesSettingsBelongToTheLoggedInUserAlsoWithoutAFileYet)
{
    Servers(1);
    center.user = L"carol";
    CDlgConnectSet dlg;
    // The load fails, but it must still note the owner; OK would otherwise not know whose file to
    // write.
    EXPECT_FALSE(dlg.LoadProxyInfoFile(CString())) << "no file yet";
    EXPECT_EQ(dlg.GetOwner(), CString(L"carol"));
    Run(dlg, [&](HWND h) {
        Click(h, CDlgConnectSet::IDC_USE_PROXY);
        Click(h, CDlgConnectSet::IDC_SOCKS4);
        ::SetDlgItemTextW(h, CDlgConnectSet::IDC_ADDRESS, L"10.9.9.9");
        Click(h, IDOK);
    });
    T_ProxyFile f;
    ASSERT_TRUE(LoadProxyInfo(L"carol", f));
    EXPECT_EQ(f.m_Proxy.m_iProxyType, T_ProxySetting::EPTSocks4);
    // Again a port nobody typed, this time the SOCKS4 default.
    EXPECT_EQ(f.m_Proxy.m_iPort, 1080);

    // The next opening reads it back; nobody logged in reads nothing.
    CDlgConnectSet again;
    EXPECT_TRUE(again.LoadProxyInfoFile(CString()));
    EXPECT_EQ(again.GetProxySetting().m_StrAddress, CString(L"10.9.9.9"));
    EXPECT_EQ(again.GetUseProxy(), 1);
    // With an empty user name the file written above must not be picked up, though it is still
    // there.
    center.user.Empty();
    CDlgConnectSet nobody;
    EXPECT_FALSE(nobody.LoadProxyInfoFile(CString()));
    EXPECT_TRUE(nobody.GetOwner().IsEmpty());
}

// ---- manual server choice ------------------------------------------------------------------

CArray<CServerState, const CServerState&> ThreeServers()
{
    CArray<CServerState, const CServerState&> a;
    for (const wchar_t* name : {L"A", L"B", L"C"}) {
        CServerState s;
        s.m_StrServerName = name;
        s.m_StrServerAddr = CString(L"host-") + name;
        s.m_uiPort = 80;
        s.m_uiPing = 30;
        s.m_iScore = 97;
        a.Add(s);
    }
    // C is the server that did not answer: the largest ping value, shown as a timeout in the grid,
    // and a score of 0. A and B are alike with ping 30 and score 97, so a changed order can be
    // told by the names alone.
    a[2].m_uiPing = COptimizeServer::GetMaxPingValue();
    a[2].m_iScore = 0;
    return a;
}

std::string Order(const CArray<CServerState, const CServerState&>& a)
{
    std::string s;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        s += U8(a[i].m_StrServerName);
    return s;
}

std::string GridOrder(CGridCtrl& g)
{
    std::string s;
    // Row 0 is the header, so the servers begin at row 1, with their names in column 0.
    for (int r = 1; r < g.GetRowCount(); ++r)
        s += U8(g.GetItemText(r, 0));
    return s;
}

TEST_F(NetworkDialogs, ArrowsMoveTheSelectedServerAndDoNothingAtTheEdges)
{
    // Rows count from 1. Moving row 2 up turns ABC into BAC and the selection follows to row 1;
    // row 1 up and row 3 down change nothing and keep their selection.
    const struct {
        int row;
        int button;
        const char* order;
        int selected;
    } cases[] = {
        {1, CDlgManual::IDC_UP, "ABC", 1},   {3, CDlgManual::IDC_DOWN, "ABC", 3}, {2, CDlgManual::IDC_UP, "BAC", 1},
        {2, CDlgManual::IDC_DOWN, "ACB", 3}, {1, CDlgManual::IDC_DOWN, "BAC", 2}, {3, CDlgManual::IDC_UP, "ACB", 2},
    };
    for (const auto& c : cases) {
        CDlgManual dlg;
        dlg.SetServerStates(ThreeServers());
        Run(dlg, [&](HWND h) {
            CGridCtrl& g = dlg.GetGrid();
            ASSERT_EQ(g.GetRowCount(), 4);
            EXPECT_EQ(U8(g.GetItemText(3, 4)), "超时");
            EXPECT_EQ(U8(g.GetItemText(1, 4)), "30");
            EXPECT_EQ(g.GetColumnWidth(1), 0) << "the address is hidden";
            g.SetSelectedSingleRow(c.row);
            Click(h, c.button);
            // The list and the grid are compared separately, since a move has to change both in
            // step: the grid is what the user sees, the list is what gets chosen.
            EXPECT_EQ(Order(dlg.GetServers()), c.order) << c.row << " " << c.button;
            EXPECT_EQ(GridOrder(g), c.order) << c.row << " " << c.button;
            EXPECT_EQ(g.GetSelectedCellRange().GetMinRow(), c.selected) << c.row << " " << c.button;
            ::EndDialog(h, IDABORT);
        });
    }
}

TEST_F(NetworkDialogs, ChoosingPutsTheSelectedServerFirstAndNumbersTheOrder)
{
    enum How { Button, Enter, CloseBox, DoubleClick };
    const struct {
        int row;  // 0: nothing selected
        How how;
        const char* order;
    } cases[] = {
        {1, Button, "ABC"}, {3, Button, "CAB"}, {0, Button, "ABC"}, {2, Enter, "BAC"}, {3, CloseBox, "CAB"},
        {2, DoubleClick, "BAC"},
    };
    COptimizeServer* os = COptimizeServer::Instance();
    for (const auto& c : cases) {
        // The optimizer is a shared instance, so it is emptied first; the order left by the row
        // before could otherwise pass for this one's.
        os->SetServers(CArray<CServerState, const CServerState&>());
        CDlgManual dlg;
        dlg.SetServerStates(ThreeServers());
        int calls = 0;
        // Run does not fit here, as it closes the dialog right after its script. The Enter key is
        // handled by the modal loop after the hook has returned, so the dialog must be left open
        // for it.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (CWnd::FromHandlePermanent(h) != &dlg)
                return false;
            // A second call means the action did not close the dialog. It is ended with IDABORT,
            // so that the check for IDOK fails and the test does not hang.
            if (++calls > 1) {  // the key had its turn
                ::EndDialog(h, IDABORT);
                return false;
            }
            CGridCtrl& g = dlg.GetGrid();
            if (c.row)
                g.SetSelectedSingleRow(c.row);
            switch (c.how) {
            case Button: Click(h, CDlgManual::IDC_CONNECT); break;
            case Enter:
                // The key goes to the window with the focus, and it is Enter in the grid that is
                // tested.
                g.SetFocus();
                platform::test::KeyPress(VK_RETURN);
                return true;
            case CloseBox: ::SendMessageW(h, WM_CLOSE, 0, 0); break;
            case DoubleClick: {
                // Builds the notification the grid sends on a double click, naming the row hit,
                // and gives it straight to the dialog.
                NM_GRIDVIEW nm{};
                nm.hdr.hwndFrom = g.GetSafeHwnd();
                nm.hdr.idFrom = CDlgManual::IDC_GRID;
                nm.hdr.code = NM_DBLCLK;
                nm.iRow = c.row;
                nm.iColumn = 0;
                ::SendMessageW(h, WM_NOTIFY, CDlgManual::IDC_GRID, LPARAM(&nm));
                break;
            }
            }
            return true;
        });
        const INT_PTR result = dlg.DoModal();
        platform::ui::SetModalHook(old);
        // Each way out counts as a choice, the close box included, so all of them end with IDOK.
        EXPECT_EQ(result, IDOK) << c.row << " " << c.how;
        CArray<CServerState, const CServerState&> chosen;
        os->GetSortedServers(chosen);
        EXPECT_EQ(Order(chosen), c.order) << c.row << " " << c.how;
        // The order numbers start at 0 and match the places in the list.
        for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
            EXPECT_EQ(chosen[i].m_iOrder, int(i));
    }
    os->SetServers(CArray<CServerState, const CServerState&>());
}

TEST_F(NetworkDialogs, ARecheckMeasuresAgainAndShowsTheSortedServersAlsoInManualMode)
{
    COptimizeServer* os = COptimizeServer::Instance();
    os->SetServers(ThreeServers());
    // The optimizer keeps mode, servers and pinger for the whole process, so all three are put
    // back at the end.
    os->SetSortMode(0);
    // C now answers fastest, A not at all.
    os->SetPinger([](const CServerState& s) -> UINT {
        // C answers in 5, B in 50 and A times out, so sorting must turn ABC into CBA.
        return s.m_StrServerName == L"C" ? 5 : s.m_StrServerName == L"B" ? 50 : COptimizeServer::GetMaxPingValue();
    });
    CDlgManual dlg;
    dlg.SetServerStates(ThreeServers());
    Run(dlg, [&](HWND h) {
        EXPECT_EQ(GridOrder(dlg.GetGrid()), "ABC");
        Click(h, CDlgManual::IDC_RECHECK);
        // Nothing is pumped after the click, so the measuring and the return of the sorted list
        // must be done when the click returns.
        EXPECT_FALSE(dlg.IsRechecking()) << "the sorted list came back";
        EXPECT_TRUE(Enabled(h, CDlgManual::IDC_CONNECT));
        EXPECT_EQ(GridOrder(dlg.GetGrid()), "CBA");
        EXPECT_EQ(U8(dlg.GetGrid().GetItemText(3, 4)), "超时");
        EXPECT_EQ(U8(dlg.GetGrid().GetItemText(3, 5)), "0");
        ::EndDialog(h, IDABORT);
    });
    os->SetPinger(nullptr);
    os->SetSortMode(1);
    os->SetServers(CArray<CServerState, const CServerState&>());
}

TEST_F(NetworkDialogs, TheChoiceShowsMeasuredQuoteServersInBothSkins)
{
    // Two quote servers that answer and a port nobody listens on.
    CQuoteServer one{T_QuoteServerConfig()}, two{T_QuoteServerConfig()};
    // Port 0 lets the system choose, and Listen returns the port it got; a zero would mean
    // failure, which the next line checks.
    const int portOne = one.Listen("127.0.0.1", 0), portTwo = two.Listen("127.0.0.1", 0);
    ASSERT_TRUE(portOne && portTwo && one.Start() && two.Start());
    // To get a port with no listener, a socket is bound to a free one, its number is read and the
    // socket is closed without listening.
    const int dead = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(dead, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(dead, reinterpret_cast<sockaddr*>(&a), &len);
    const int portDead = ntohs(a.sin_port);
    ::close(dead);

    CArray<CServerState, const CServerState&> servers;
    const struct {
        const wchar_t* name;
        // The dead server stands first here, so finding it in the last row proves that the list
        // was sorted.
        int port;
        int netType;
    } rows[] = {{L"停用主站", portDead, 2}, {L"上海主站", portOne, 0}, {L"深圳主站", portTwo, 1}};
    for (const auto& r : rows) {
        CServerState s;
        s.m_StrServerName = r.name;
        s.m_StrServerAddr = L"127.0.0.1";
        s.m_uiPort = UINT(r.port);
        s.m_iNetType = r.netType;
        servers.Add(s);
    }
    COptimizeServer* os = COptimizeServer::Instance();
    os->SetServers(servers);
    os->SetPinger([](const CServerState& s) -> UINT {
        // The ping is the time a real connection takes. A local one can finish within a
        // millisecond and would round to 0, so the result is raised to at least 1. A failed
        // connection gives the largest value, the timeout.
        const auto t0 = std::chrono::steady_clock::now();
        std::string why;
        const int fd = sockcore::ConnectVia(nullptr, "127.0.0.1", int(s.m_uiPort), 500, why);
        if (fd < 0)
            return COptimizeServer::GetMaxPingValue();
        ::close(fd);
        return UINT(std::max<long long>(
            1, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count()));
    });
    CDlgManual dlg;
    dlg.SetServerStates(servers);
    Run(dlg, [&](HWND h) {
        Click(h, CDlgManual::IDC_RECHECK);
        CGridCtrl& g = dlg.GetGrid();
        ASSERT_EQ(g.GetRowCount(), 4);
        EXPECT_EQ(U8(g.GetItemText(3, 0)), "停用主站") << "the dead server last";
        EXPECT_EQ(U8(g.GetItemText(3, 4)), "超时");
        // Which of the two live servers is faster changes from run to run, so their order is left
        // open and only their scores are checked.
        for (int r = 1; r <= 2; ++r)
            EXPECT_GT(std::stoi(U8(g.GetItemText(r, 5))), 0) << "a measured server scores";
        // Each skin is drawn completely and at once before its picture is taken; otherwise parts
        // could still show the colours of the skin before.
        for (int skin : {0, 1}) {
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
            platform::test::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, skin ? "server_choice_white.png"
                                                                                         : "server_choice_black.png"));
        }
        // The skin is shared by the whole process, so later tests get type 0 back.
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        ::EndDialog(h, IDABORT);
    });
    os->SetPinger(nullptr);
    os->SetServers(CArray<CServerState, const CServerState&>());
}

// ---- traffic -------------------------------------------------------------------------------

class FakeComm : public CQuoteComm {
public:
    CServerState state;
    // Hands out whatever the test has put in state, so a test changes the figures there and then
    // calls Refresh.
    void FillServerState(CServerState& s) const override { s = state; }
    bool IsConnected() const override { return state.m_bConnected; }
    void GetFlow(ULONGLONG& up, ULONGLONG& down, DWORD& seconds) const override
    {
        up = state.m_ullBytesUp;
        down = state.m_ullBytesDown;
        seconds = state.m_dwConnectedSeconds;
    }
};

class FakeComms : public CQuoteCommHolder {
public:
    // Borrowed pointers: the test owns the connections and keeps them alive while the dialog is
    // open.
    std::vector<FakeComm*> comms;
    void GetQuoteComms(CArray<CQuoteComm*, CQuoteComm*>& a) const override
    {
        a.RemoveAll();
        for (FakeComm* c : comms)
            a.Add(c);
    }
};

class FakeNewsComm : public CNewsComm {
public:
    CNewsServerState state;
    void GetConnectStatus(int& c, CString& t, int& a, int& b) const override { c = 1, t.Empty(), a = b = 0; }
    void FillServerState(CNewsServerState& s) const override { s = state; }
};

class FakeNews : public CNewsClient {
public:
    std::vector<FakeNewsComm*> comms;
    void Connect(int) override {}
    void Disconnect() override {}
    void GetNewsComms(CArray<CNewsComm*, CNewsComm*>& a) const override
    {
        a.RemoveAll();
        for (FakeNewsComm* c : comms)
            a.Add(c);
    }
};

// Reads the time through a pointer to the test's own variable. Moving that variable makes seconds
// pass without waiting, and the computed rates are exact.
class ClockedFlow : public CDlgNetFlow {
public:
    explicit ClockedFlow(time_t* pNow) : CDlgNetFlow(nullptr), m_pNow(pNow) {}
    time_t Now() const override { return *m_pNow; }
    time_t* m_pNow;
};

// All servers share port 9000 and start connected; the host tells them apart in the address
// column.
CServerState Server(int id, const wchar_t* addr, ULONGLONG up, ULONGLONG down, DWORD seconds)
{
    CServerState s;
    s.m_iServerId = id;
    s.m_StrServerName.Format(L"S%d", id);
    s.m_StrServerAddr = addr;
    s.m_uiPort = 9000;
    s.m_ullBytesUp = up;
    s.m_ullBytesDown = down;
    s.m_dwConnectedSeconds = seconds;
    s.m_bConnected = true;
    return s;
}

struct Traffic : NetworkDialogs {
    FakeComms quotes;
    FakeNews news;
    FakeComm b, c, a;
    FakeNewsComm n;
    time_t now = 1'700'000'000;
    ClockedFlow* dlg = nullptr;

    void Open()
    {
        // The connections must be in place before Create, as the dialog has its rows as soon as it
        // is open.
        app.m_pDocument->m_pQuoteCommHolder = &quotes;
        app.m_pDocument->m_pNewsClient = &news;
        dlg = new ClockedFlow(&now);  // deletes itself with its window
        ASSERT_TRUE(dlg->Create(CDlgNetFlow::IDD, nullptr));
    }
    void TearDown() override
    {
        // The dialog goes first, while the connections it reads and the document still exist.
        // Traffic's own members die before those of the base fixture.
        if (dlg && ::IsWindow(dlg->GetSafeHwnd()))
            dlg->DestroyWindow();
        NetworkDialogs::TearDown();
    }
    std::string Cell(CListCtrl& list, int row, int col) { return U8(list.GetItemText(row, col)); }
};

TEST_F(Traffic, PauseFreezesTheStatisticsAndResetStartsThemAgainUnpaused)
{
    // 5,000,000,000 is more than 32 bits can hold, so a total cut to a DWORD on its way to the
    // list would show.
    b.state = Server(1, L"b-host", 1000, 5'000'000'000ULL, 10);
    quotes.comms = {&b};
    Open();
    CListCtrl& stats = dlg->GetStatisticsList();
    CListCtrl& history = dlg->GetHistoryList();
    ASSERT_EQ(stats.GetItemCount(), 1);
    EXPECT_EQ(Cell(stats, 0, 1), "b-host:9000");

    now += 2;
    b.state.m_ullBytesUp += 2048;
    b.state.m_dwConnectedSeconds += 2;
    dlg->Refresh();
    // 2048 bytes over the two seconds since opening are 1024 a second. The 1000 bytes from before
    // do not count, because the statistics start at what the counters held when the dialog opened.
    EXPECT_EQ(Cell(stats, 0, 2), "2048B (1.00KB/S)");
    EXPECT_EQ(Cell(stats, 0, 3), "0B (0.00KB/S)");
    // The history works with the connection's totals: 5,000,000,000 bytes over 12 seconds, divided
    // by 1024, is 406901.04.
    EXPECT_EQ(Cell(history, 0, 3), "5000000000B (406901.04KB/S)") << "64-bit totals over 12 s";
    // Kept to show below that a pause also stops the end time, though the clock moves on by five
    // seconds.
    const CString endBefore = dlg->GetEndText();
    dlg->ShowWindow(SW_SHOW);
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        ::RedrawWindow(dlg->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        platform::test::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg->GetSafeHwnd(), skin ? "traffic_white.png" : "traffic_black.png"));
    }
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);

    Click(dlg->GetSafeHwnd(), CDlgNetFlow::IDC_PAUSE);
    EXPECT_TRUE(dlg->IsPaused());
    // The button names what the next click will do, so it offers to continue while paused.
    EXPECT_EQ(U8(Text(dlg->GetSafeHwnd(), CDlgNetFlow::IDC_PAUSE)), "继续");
    now += 5;
    b.state.m_ullBytesUp += 4096;
    dlg->Refresh();
    EXPECT_EQ(Cell(stats, 0, 2), "2048B (1.00KB/S)") << "paused";
    EXPECT_EQ(dlg->GetEndText(), endBefore);
    // 1000, 2048 and 4096 make 7144 bytes. The connected time was not moved, so they are spread
    // over 12 seconds, which gives 0.58.
    EXPECT_EQ(Cell(history, 0, 2), "7144B (0.58KB/S)") << "the totals go on";

    Click(dlg->GetSafeHwnd(), CDlgNetFlow::IDC_RESET);
    EXPECT_FALSE(dlg->IsPaused());
    EXPECT_EQ(U8(Text(dlg->GetSafeHwnd(), CDlgNetFlow::IDC_PAUSE)), "暂停");
    // No time has passed since the reset, so this refresh divides by a span of zero seconds; the
    // rate must come out as 0.00.
    dlg->Refresh();
    EXPECT_EQ(Cell(stats, 0, 2), "0B (0.00KB/S)");
    EXPECT_EQ(dlg->GetStartText(), dlg->GetEndText());
    now += 1;
    b.state.m_ullBytesUp += 1024;
    dlg->Refresh();
    // Counted from the 7144 bytes present at the reset. The bytes that came in during the pause
    // are not made up for later.
    EXPECT_EQ(Cell(stats, 0, 2), "1024B (1.00KB/S)");
}

TEST_F(Traffic, RowsStayWithTheirServerWhenServersComeAndAfterAReset)
{
    b.state = Server(1, L"b-host", 100, 100, 10);
    c.state = Server(2, L"c-host", 100, 100, 10);
    quotes.comms = {&b, &c};
    Open();
    CListCtrl& stats = dlg->GetStatisticsList();
    ASSERT_EQ(stats.GetItemCount(), 2);
    // A server that sorts before both comes up: it gets no row, and the rows keep theirs.
    a.state = Server(3, L"a-host", 900000, 900000, 10);
    // The new server takes the first place in the list, so every position shifts by one. A dialog
    // that matched rows by position would now give b's row the figures of a.
    quotes.comms = {&a, &b, &c};
    dlg->Refresh();
    // The reset must take each row's new starting value from its own server, not from the 900000
    // bytes now standing first.
    dlg->OnReset();
    now += 1;
    // The two amounts differ, so a row that took the wrong server's traffic would show 4096 and
    // not 1024.
    b.state.m_ullBytesUp += 1024;
    a.state.m_ullBytesUp += 4096;
    dlg->Refresh();
    ASSERT_EQ(stats.GetItemCount(), 2);
    EXPECT_EQ(Cell(stats, 0, 1), "b-host:9000");
    EXPECT_EQ(Cell(stats, 0, 2), "1024B (1.00KB/S)");
    EXPECT_EQ(Cell(stats, 1, 1), "c-host:9000");
    EXPECT_EQ(Cell(stats, 1, 2), "0B (0.00KB/S)");
}

TEST_F(Traffic, ACounterStartingAgainCountsFromZeroAndTheResetsKeepToTheirKind)
{
    // The quote server and the news server have the same id on purpose, so a reset that looked at
    // the id alone would hit both.
    b.state = Server(1, L"b-host", 50000, 50000, 10);
    n.state = Server(1, L"news-host", 50000, 50000, 10);
    quotes.comms = {&b};
    news.comms = {&n};
    Open();
    CListCtrl& stats = dlg->GetStatisticsList();
    ASSERT_EQ(stats.GetItemCount(), 2);
    EXPECT_EQ(Cell(stats, 0, 1), "news-host:9000") << "news servers first";
    // The quote server's new connection counts from zero; the news server is not touched.
    dlg->ResetServerFlowOtherKind(1);
    dlg->ResetServerFlowOtherKind(99);  // nobody's
    // The notice has set the quote server's starting value to zero, so all 300 bytes count. The
    // news server keeps its start of 50000 and shows the 700 on top.
    b.state.m_ullBytesUp = 300;
    b.state.m_dwConnectedSeconds = 1;
    n.state.m_ullBytesUp += 700;
    now += 1;
    dlg->Refresh();
    EXPECT_EQ(Cell(stats, 1, 2), "300B (0.29KB/S)");
    EXPECT_EQ(Cell(stats, 0, 2), "700B (0.68KB/S)");
    // A counter that fell without a notice (a new connection) never shows a wrapped figure.
    dlg->OnReset();
    now += 1;
    // The reset took 300 as the start and the counter now reads 100. The counters are unsigned, so
    // 100 minus 300 would wrap to a huge number; a fallen counter is taken as counting from zero,
    // which gives 100.
    b.state.m_ullBytesUp = 100;
    dlg->Refresh();
    EXPECT_EQ(Cell(stats, 1, 2), "100B (0.10KB/S)");
}

// ---- network status ------------------------------------------------------------------------

TEST_F(NetworkDialogs, StatusGridShowsEachServersMarketsAndF5SwitchesColoursAndTexts)
{
    // Lives in this test only, while center belongs to the fixture and outlives it, so the pointer
    // is cleared at the end.
    CMerchManager merchs;
    CBreed* breed = merchs.AddBreed(0, L"沪深");
    CMarketInfo info;
    info.m_iMarketId = 1;
    info.m_StrCnName = L"上海";
    merchs.AddMarket(*breed, info);
    center.merchs = &merchs;
    FakeComms quotes;
    // One connection is up and the other down, so served and unserved cells can be compared side
    // by side.
    FakeComm up, down;
    up.state.m_bConnected = true;
    quotes.comms = {&up, &down};
    app.m_pDocument->m_pQuoteCommHolder = &quotes;

    auto* dlg = new CDlgNetWork(nullptr);
    ASSERT_TRUE(dlg->Create(CDlgNetWork::IDD, nullptr));
    CGridCtrlSys& g = dlg->GetGrid();
    // One column of titles and one for each server. The single market takes six rows below the
    // header, the second of them for KLine.
    ASSERT_EQ(g.GetColumnCount(), 3);
    ASSERT_EQ(g.GetRowCount(), 7);
    EXPECT_EQ(U8(g.GetItemText(0, 2)), "服务器2");
    EXPECT_EQ(U8(g.GetItemText(2, 0)), "上海KLine");
    EXPECT_EQ(g.GetItemBkColour(1, 1), CDlgNetWork::kServedColor);
    dlg->OnKey(VK_F5);
    EXPECT_FALSE(dlg->IsTextMode());
    EXPECT_TRUE(g.GetItemText(1, 1).IsEmpty()) << "colour mode leaves cells without text alone";
    // The second F5 writes YES or NO into every cell, and the third must take those texts away
    // again as well as bring the colour back.
    dlg->OnKey(VK_F5);
    for (int r = 1; r < 7; ++r) {
        EXPECT_EQ(U8(g.GetItemText(r, 1)), "YES") << r;
        EXPECT_EQ(U8(g.GetItemText(r, 2)), "NO") << r;
    }
    dlg->OnKey(VK_F5);
    EXPECT_EQ(g.GetItemBkColour(1, 1), CDlgNetWork::kServedColor) << "back to the colour";
    EXPECT_NE(g.GetItemBkColour(1, 2), CDlgNetWork::kServedColor);
    EXPECT_TRUE(g.GetItemText(1, 2).IsEmpty());
    dlg->OnKey(VK_ESCAPE);
    // Lets the closing finish while the connections and the market list on this stack frame still
    // exist.
    platform::test::Pump();
    center.merchs = nullptr;
}

} // namespace
