// The market as a quote server: the center manager logs in, asks and is pushed to over TCP;
// a server (the process of the build, or one in this process) that dies, stalls or gets
// garbage from another client.
#include "centerhub_test_util.h"

#include "centerhub/AccountStore.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/OptimizeServer.h"
#include "centerhub/QuoteServer.h"
#include "centerhub/ServerList.h"
#include "sockcore/SocketClient.h"
#include "wire.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

using namespace centerhub_test;
using namespace centerhub::detail;

namespace {

// Pumps the UI thread in real time until done() holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms = 15000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        // The pump runs NotifyProc and the view callbacks on this thread, so done() reads g_posted
        // and the views without a lock. Pumping comes before the check: what is already queued
        // counts in this turn.
        platform::test::Pump();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A last turn after the deadline, so a condition that came true during the final sleep still
    // counts. With a done() that stays false the function serves as a pumped delay of ms
    // milliseconds.
    platform::test::Pump();
    return done();
}

std::int64_t StartTime() { return marketsim::BeijingTime(TradingDay(), 10, 0); }

// Seed, start time, push interval and speed equal those on the command line in
// ServerProcess::Start, so a server in this process and one of its own offer the same market from
// the same moment.
T_QuoteServerConfig ServerConfig()
{
    T_QuoteServerConfig c;
    c.m_uSeed = 7;
    c.m_iStartTime = StartTime();
    c.m_iPushIntervalMs = 50;
    c.m_fReplaySpeed = 10;
    return c;
}

// The server-info file naming servers at 127.0.0.1 by port.
std::string WriteServerInfo(const std::string& folder, const std::vector<int>& ports)
{
    // The suffix sets this folder apart from the one that the tests name alike for ManualConfig.
    // The order of the ports is the order of positions in Downs() and ServedBy(): ports {A, B} put
    // A at 0 and B at 1. The stream closes on return, so the caller finds a complete file.
    const std::string path = TestFolder(folder + "-servers") + "/ServerInfo.xml";
    std::ofstream f(path);
    f << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA data=\"ServerInfo\"><QuoteInfo>\n";
    for (size_t i = 0; i < ports.size(); ++i)
        f << "<Server ServerName=\"S" << i << "\" ServerIp=\"127.0.0.1\" ServerPort=\"" << ports[i] << "\"/>\n";
    f << "</QuoteInfo></XMLDATA>\n";
    return path;
}

// The messages the manager posted, answered as the login dialog answers them.
struct Posted {
    UINT msg;
    // Kept as a bare number. For the two text messages it was a pointer to a CString that
    // NotifyProc has deleted by the time the entry is stored, so it must not be followed.
    WPARAM w;
};
// Filled by NotifyProc and cleared in SetUp, so counts are per test. A test that logs in twice has
// to clear it between the logins.
std::vector<Posted> g_posted;
std::vector<CString> g_authTexts;  // the texts of UM_CENTER_AUTH_MESSAGE
// Not an owner: the fixture's m_pHolder holds the manager. While this is null NotifyProc records
// messages but does not call back, so it has to be set before Login and cleared before a pump that
// follows the manager's end.
CAbsCenterManager* g_pManager = nullptr;
// The manual choice as the user makes it in its dialog: the servers it was shown, the last first.
std::vector<UINT> g_shownPorts;

// Plays the login dialog. The stage message is answered with account, BeginConnect and
// ConnectQuoteServers, the connected message with OnWndMsg0610. Posted messages get here from
// inside Pump(), so a login moves on while a test waits in WaitFor, not while it blocks elsewhere.
LRESULT CALLBACK NotifyProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // The system's own messages need the default handling: a 0 returned for WM_NCCREATE, for
    // example, would make CreateWindowExW fail.
    if (msg < 0x600 || msg > 0x660)
        return DefWindowProcW(h, msg, w, l);
    // The text is copied out first, because the CString that w points to belongs to this window
    // and is deleted just below.
    if (msg == UM_CENTER_AUTH_MESSAGE && w)
        g_authTexts.push_back(*reinterpret_cast<CString*>(w));
    if ((msg == UM_CENTER_PROGRESS_TEXT || msg == UM_CENTER_AUTH_MESSAGE) && w)
        delete reinterpret_cast<CString*>(w);
    g_posted.push_back({msg, w});
    if (msg == UM_CENTER_MANUAL_SERVER && l) {
        CArray<CServerState, const CServerState&> states;
        // Copied, as the array behind l belongs to the sender. Shown {A, B}, the loops below
        // record the ports as A, B and hand the choice back as B, A, so a test can tell a choice
        // that was obeyed from the file's order.
        states.Copy(*reinterpret_cast<const CArray<CServerState, const CServerState&>*>(l));
        g_shownPorts.clear();
        for (INT_PTR i = 0; i < states.GetSize(); ++i)
            g_shownPorts.push_back(states[i].m_uiPort);
        CArray<CServerState, const CServerState&> chosen;
        for (INT_PTR i = states.GetSize() - 1; i >= 0; --i)
            chosen.Add(states[i]);
        COptimizeServer::Instance()->SetManualSortResult(chosen);
    }
    if (g_pManager && msg == UM_CENTER_QUOTE_STAGE) {
        g_pManager->SetLoginAccount(L"alice", L"", L"1.0");
        g_pManager->BeginConnect();
        // No proxy on this path. The proxy test makes these calls itself with a CProxyInfo and
        // leaves Login out.
        g_pManager->ConnectQuoteServers(nullptr);
    } else if (g_pManager && msg == UM_CENTER_QUOTE_CONNECTED) {
        g_pManager->OnWndMsg0610(w);
    }
    return 0;
}

HWND MakeNotifyWindow()
{
    // The static runs the registration once per process; registering the same class name a second
    // time would fail. A failed registration shows as a null window, which SetUp asserts on.
    static const bool registered = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = NotifyProc;
        wc.lpszClassName = L"CenterHubTestQuoteServer";
        return RegisterClassExW(&wc) != 0;
    }();
    return registered ? CreateWindowExW(0, L"CenterHubTestQuoteServer", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        nullptr, nullptr)
                      : nullptr;
}

// Counts what the window has already handled. A message still in the queue is missing here until
// the next pump.
size_t CountPosted(UINT msg)
{
    size_t n = 0;
    for (const auto& p : g_posted)
        n += p.msg == msg;
    return n;
}

// A view that also counts the requests to ask again.
class AskingView : public RecordingView {
public:
    int forced = 0;
    void OnVDataForceUpdate() override { ++forced; }
};

// The server process of the build, on a port of the system's choice (or the given one).
class ServerProcess {
public:
    // Forks, runs the server with its standard output on a pipe and takes the port from the first
    // line it prints. It blocks until that line comes or the child ends. Port 0 leaves the choice
    // to the system; a restart passes the old port, since the server-info file still names it.
    bool Start(int port = 0, const char* clock = "10:00")
    {
        int out[2];
        if (pipe(out) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            // File descriptor 1 becomes the write end of the pipe, so the line the server prints
            // reaches the parent.
            dup2(out[1], 1);
            close(out[0]);
            const std::string p = std::to_string(port), t = std::to_string(TradingDay());
            // TradingDay() is a number of year, month and day in eight digits. Cut into 4, 2 and 2
            // digits and joined with dashes, it is followed by a space and the clock, which may
            // carry seconds ("10:04:30").
            const std::string time = t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2) + " " + clock;
            execl(MARKETSIM_SERVER_PATH, "marketsim-server", "--port", p.c_str(), "--time", time.c_str(), "--push-ms",
                  "50", "--speed", "10", "--seed", "7", static_cast<char*>(nullptr));
            // Reached when execl fails. _exit ends the child without running the test program's
            // exit handlers; the pipe closes with it, so the parent reads no line and Start
            // returns false.
            _exit(127);
        }
        // The parent must drop its own write end: otherwise fgets would see no end of file when
        // the child dies without printing, and would wait forever.
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[128] = {};
        const bool got = f && std::fgets(line, sizeof line, f) != nullptr;
        if (f)
            std::fclose(f);
        // The port is what follows the last colon: a line ending in ":4567" gives 4567, atoi
        // stopping at the line's end. No line or no colon gives 0, and Start reports failure.
        const char* colon = got ? std::strrchr(line, ':') : nullptr;
        m_iPort = colon ? std::atoi(colon + 1) : 0;
        return m_iPort > 0;
    }
    void Kill()
    {
        // SIGKILL also ends a stopped process. waitpid collects the child and returns after its
        // end, so its listening socket is closed by then. The -1 makes a second call, such as the
        // destructor's, do nothing.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    // The process stalls (its connections stay open, nothing is answered) until Continue.
    void Stall()
    {
        // A stopped process still has its sockets in the kernel, which goes on completing TCP
        // connections up to the listen backlog. A client therefore connects and then hears
        // nothing, unlike with a killed server, where the connection is refused or ends.
        if (m_pid > 0)
            kill(m_pid, SIGSTOP);
    }
    void Continue()
    {
        if (m_pid > 0)
            kill(m_pid, SIGCONT);
    }
    // With WNOHANG waitpid gives 0 while the child has not ended. A stalled child counts as
    // running, since stops are not asked for.
    bool IsRunning() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }
    ~ServerProcess() { Kill(); }
    int Port() const { return m_iPort; }

private:
    pid_t m_pid = -1;
    int m_iPort = 0;
};

class QuoteServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before the window exists, so nothing of an earlier test is counted.
        g_posted.clear();
        m_hWnd = MakeNotifyWindow();
        ASSERT_TRUE(m_hWnd);
    }
    void TearDown() override
    {
        // The order matters. The manager goes first; the null pointer then keeps NotifyProc from
        // calling it; the pump lets messages still queued reach the window, where their CString
        // texts are deleted; the window goes last.
        m_pHolder.reset();
        g_pManager = nullptr;
        platform::test::Pump();
        DestroyWindow(m_hWnd);
    }
    // A manager over the servers of the file, logged in (false when the login failed).
    bool LogIn(const std::string& serverInfo, const std::string& folder, int connectMs = 2000, int linkMs = 3000,
               const wchar_t* password = L"")
    {
        T_CenterConfig c = ManualConfig(10, 0, 7, folder);
        // ManualConfig sets up a clock moved by hand. It has to run by itself here, since the
        // servers and the time-outs work in real time.
        c.m_bManualClock = false;
        c.m_StrServerInfoFile = CString(serverInfo.c_str());
        c.m_iConnectTimeoutMs = connectMs;
        c.m_iLinkTimeoutMs = linkMs;
        c.m_iRetryDelayMs = 100;
        // The new manager is created before the assignment releases one that is still held. For
        // that reason a second LogIn in one test should follow m_pHolder.reset(), as in the
        // account test.
        m_pHolder = std::make_unique<ManagerHolder>(CreateCenterManager(c));
        g_pManager = m_pHolder->p;
        if (!g_pManager)
            return false;
        g_pManager->SetNotifyWnd(m_hWnd);
        if (!g_pManager->Login(L"alice", password))
            return false;
        // The wait ends on success and on failure, so a refused login returns early instead of
        // using up the 15 seconds. The second comparison tells the two apart and also turns a
        // time-out into false.
        return WaitFor([] { return g_pManager->GetLoginState() == ELSLoggedIn || g_pManager->GetLoginState() == ELSFailed; }) &&
               g_pManager->GetLoginState() == ELSLoggedIn;
    }
    CAbsCenterManager* M() const { return m_pHolder->p; }
    // The traffic of each quote server (bytes down).
    std::vector<ULONGLONG> Downs() const
    {
        // Read anew on each call, with positions in the order of the server-info file. A figure of
        // 0 serves the tests as proof that a server has sent nothing.
        CArray<CQuoteComm*, CQuoteComm*> comms;
        M()->GetQuoteCommHolder()->GetQuoteComms(comms);
        std::vector<ULONGLONG> v;
        for (INT_PTR i = 0; i < comms.GetSize(); ++i) {
            ULONGLONG up = 0, down = 0;
            DWORD s = 0;
            comms[i]->GetFlow(up, down, s);
            v.push_back(down);
        }
        return v;
    }

    // The position of the quote server told as connected (the status bar's icon and its
    // network status read it), -1 when none is.
    int ServedBy() const
    {
        CArray<CQuoteComm*, CQuoteComm*> comms;
        M()->GetQuoteCommHolder()->GetQuoteComms(comms);
        for (INT_PTR i = 0; i < comms.GetSize(); ++i) {
            CServerState s;
            comms[i]->FillServerState(s);
            // Both sources have to agree: the state filled in for display and the link object
            // itself. If one of them says no, the server does not count as serving.
            if (s.m_bConnected && comms[i]->IsConnected())
                return int(i);
        }
        return -1;
    }

    HWND m_hWnd = nullptr;
    std::unique_ptr<ManagerHolder> m_pHolder;
};

}  // namespace

TEST_F(QuoteServerTest, LogsInAsksAndIsPushedToOverTheServerProcess)
{
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(LogIn(WriteServerInfo("remote-login", {server.Port()}), "remote-login"));
    EXPECT_TRUE(M()->IsConnected());
    ASSERT_TRUE(WaitFor([&] { return Downs().at(0) > 0; }));  // the server's link, not the market inside
    // One login gives one connected message; a second would mean that the link was lost and made
    // again on the way.
    ASSERT_EQ(CountPosted(UM_CENTER_QUOTE_CONNECTED), 1u);

    AskingView view;
    M()->AddViewListner(&view);
    // The manager's own object for the merchandise. The answer fills it in place and the view is
    // told, so the test waits for the view and then reads the price from here.
    CMerch* a = Find(M(), 1, L"600000");
    ASSERT_TRUE(a);
    CMmiReqRealtimePrice req;
    req.m_iMarketId = 1;
    req.m_StrMerchCode = L"600000";
    M()->RequestData(req);
    ASSERT_TRUE(WaitFor([&] { return view.Count("price", a) > 0; }));
    ASSERT_TRUE(a->m_pRealtimePrice);
    EXPECT_GT(a->m_pRealtimePrice->m_fPriceNew, 0.f);
    // The server's clock, not this manager's (which never walked its market).
    EXPECT_GE(M()->GetServerTime().GetTime(), StartTime());

    // The view's wishes are set before the call: OnAttendChanged gets no list, so the manager has
    // to take it from its views.
    view.wantPush = true;
    view.attends.push_back(CSmartAttendMerch(a, EDSTPrice | EDSTTick));
    M()->OnAttendChanged();
    ASSERT_TRUE(WaitFor([&] { return view.Count("push", a) > 0; }));
    M()->DelViewListner(&view);
}

namespace {

// The user-block answers a window gets (message, verdict).
std::vector<std::pair<UINT, WPARAM>> g_blockAnswers;

LRESULT CALLBACK BlockAnswerProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // These messages carry the verdict in w. They are stored in the order they come, and Ask takes
    // the first.
    if (msg >= 0x1390 && msg <= 0x1395) {
        g_blockAnswers.push_back({msg, w});
        return 0;
    }
    return DefWindowProcW(h, msg, w, l);
}

HWND MakeBlockAnswerWindow()
{
    static const bool registered = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = BlockAnswerProc;
        wc.lpszClassName = L"CenterHubTestBlockAnswers";
        return RegisterClassExW(&wc) != 0;
    }();
    return registered ? CreateWindowExW(0, L"CenterHubTestBlockAnswers", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        nullptr, nullptr)
                      : nullptr;
}

}  // namespace

// With quote servers the user-block requests are judged by the server the quotes come from:
// its verdicts reach the asking window, the login's server block list takes the server's ids,
// and with the server gone a request is refused (the market inside the program is not asked).
TEST_F(QuoteServerTest, UserBlockRequestsAreJudgedByTheConnectedServer)
{
    auto server = std::make_unique<ServerProcess>();
    ASSERT_TRUE(server->Start());
    ASSERT_TRUE(LogIn(WriteServerInfo("remote-blocks", {server->Port()}), "remote-blocks"));
    CBlockConfig* bc = CBlockConfig::Instance();
    ASSERT_TRUE(bc->GetUserBlockSvrLink());
    HWND hWnd = MakeBlockAnswerWindow();
    ASSERT_TRUE(hWnd);
    CArray<CMerch*, CMerch*> one;
    one.Add(Find(M(), 1, L"600000"));
    ASSERT_TRUE(one[0]);
    // Sends one request and gives its answer as message and verdict. {0, 99} means that the
    // sending itself was refused, {0, 98} that nothing came within 5 seconds. Message 0 matches no
    // row, so a failure shows which of the two happened. The clearing drops what an earlier
    // request left.
    auto Ask = [&](const std::function<bool()>& send) {
        g_blockAnswers.clear();
        if (!send())
            return std::pair<UINT, WPARAM>{0, 99};
        WaitFor([] { return !g_blockAnswers.empty(); }, 5000);
        return g_blockAnswers.empty() ? std::pair<UINT, WPARAM>{0, 98} : g_blockAnswers[0];
    };
    // The rows build on each other and must stay in this order: the first creates the block, the
    // second meets its name taken, the third fills it and the fourth repeats that. Verdict 1 is an
    // agreement, 0 a refusal.
    const struct Row {
        const char* what;
        std::function<bool()> send;
        UINT answer;
        WPARAM verdict;
    } rows[] = {
        {"new block", [&] { return bc->SyncAddUserBlockToSvr(L"远端", hWnd); }, 0x1393, 1},
        {"the same name again", [&] { return bc->SyncAddUserBlockToSvr(L"远端", hWnd); }, 0x1393, 0},
        {"merchandise into it", [&] { return bc->SyncAddMearchToSvr(L"远端", one, hWnd); }, 0x1390, 1},
        {"the same merchandise again", [&] { return bc->SyncAddMearchToSvr(L"远端", one, hWnd); }, 0x1390, 0},
        {"rename to an empty name", [&] { return bc->SyncModUserBlockToSvr(L"", L"远端", hWnd); }, 0x1395, 0},
        {"delete the default block", [&] { return bc->SyncDelUserBlockToSvr(L"自选股", -1, hWnd); }, 0x1394, 0},
    };
    for (const Row& r : rows) {
        const auto got = Ask(r.send);
        EXPECT_EQ(got.first, r.answer) << r.what;
        EXPECT_EQ(got.second, r.verdict) << r.what;
    }
    // The server named the new block: the login's list has its id.
    CLoginUser* user = M()->GetCurrentUser();
    ASSERT_TRUE(user);
    EXPECT_GE(user->GetServerBlockId(L"远端"), 0);

    // No server: refused, where the market inside the program would have agreed.
    server.reset();
    // The process is gone at once, but the manager notices it in its own time. The next request
    // would otherwise race with the loss of the link.
    ASSERT_TRUE(WaitFor([&] { return !M()->IsConnected(); }, 8000));
    const auto got = Ask([&] { return bc->SyncAddUserBlockToSvr(L"另一个", hWnd); });
    // The refusal comes as an ordinary answer: message 0x1393 with verdict 0, neither the 99 of a
    // failed sending nor the 98 of silence.
    EXPECT_EQ(got.first, 0x1393u);
    EXPECT_EQ(got.second, WPARAM(0));
    DestroyWindow(hWnd);
}

TEST_F(QuoteServerTest, KilledServerReconnectsWhenItReturnsAndTheViewsAskAgain)
{
    auto server = std::make_unique<ServerProcess>();
    ASSERT_TRUE(server->Start());
    // Kept because the second server has to listen on the very port that the server-info file
    // names.
    const int port = server->Port();
    const std::string folder = "remote-kill";
    ASSERT_TRUE(LogIn(WriteServerInfo(folder, {port}), folder, 500, 1000));
    AskingView view;
    view.wantPush = true;
    M()->AddViewListner(&view);
    CMerch* a = Find(M(), 1, L"600000");
    view.attends.push_back(CSmartAttendMerch(a, EDSTPrice));
    M()->OnAttendChanged();
    ASSERT_TRUE(WaitFor([&] { return view.Count("push", a) > 0; }));

    // The user's files as they are before the server goes.
    const std::filesystem::path users = std::string(CStringA(M()->GetUserPrivateFolder()).GetString());
    // Maps each regular file's path to its bytes, from the parent of the user's private folder
    // downwards. Comparing two such maps shows files that were added, removed or changed; losing
    // the server and getting it back must do none of this.
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(users.parent_path()))
            if (e.is_regular_file()) {
                std::ifstream f(e.path(), std::ios::binary);
                files[e.path().string()] = std::string(std::istreambuf_iterator<char>(f), {});
            }
        return files;
    };
    const auto before = snapshot();

    server->Kill();
    // The link flags the loss, then posts the notice: wait for both.
    ASSERT_TRUE(WaitFor([&] { return !M()->IsConnected() && CountPosted(UM_CENTER_RECONNECTING) >= 1; }));
    EXPECT_GE(CountPosted(UM_CENTER_RECONNECTING), 1u);
    EXPECT_EQ(ServedBy(), -1);  // the status bar's icon tells the loss until the link is back
    EXPECT_EQ(M()->GetLoginState(), ELSLoggedIn);

    server = std::make_unique<ServerProcess>();
    // Kill() has waited for the old process, so its listening socket is closed before the new one
    // asks for the same port.
    ASSERT_TRUE(server->Start(port));
    ASSERT_TRUE(WaitFor([&] { return M()->IsConnected() && view.forced > 0; }));
    // One from the login and one from the reconnection.
    EXPECT_EQ(CountPosted(UM_CENTER_QUOTE_CONNECTED), 2u);
    EXPECT_EQ(ServedBy(), 0);
    // The new server knows the attention list again: the pushes come back.
    const size_t pushes = view.Count("push", a);
    ASSERT_TRUE(WaitFor([&] { return view.Count("push", a) > pushes; }));
    EXPECT_EQ(snapshot(), before);
    M()->DelViewListner(&view);
}

TEST_F(QuoteServerTest, TheUsersCutKeepsNoPushesAndTheViewsAskAgainAfterIt)
{
    CQuoteServer server(ServerConfig());
    // Port 0 leaves the choice to the system and Listen returns the port taken, with 0 read as
    // failure. The number is needed for the server-info file, so it comes before the login.
    const int port = server.Listen("127.0.0.1", 0);
    ASSERT_TRUE(port && server.Start());
    ASSERT_TRUE(LogIn(WriteServerInfo("remote-cut", {port}), "remote-cut"));
    AskingView view;
    view.wantPush = true;
    M()->AddViewListner(&view);
    CMerch* a = Find(M(), 1, L"600000");
    view.attends.push_back(CSmartAttendMerch(a, EDSTPrice));
    M()->OnAttendChanged();
    ASSERT_TRUE(WaitFor([&] { return view.Count("push", a) > 0; }));

    EXPECT_EQ(ServedBy(), 0);
    M()->DisconnectServer();
    // The cut shows: no server is told as serving, though the link stays up.
    EXPECT_EQ(ServedBy(), -1);
    // At a push interval of 50 ms this leaves time for about six pushes, which the cut has to
    // swallow.
    WaitFor([] { return false; }, 300);  // pushes keep coming from the server meanwhile
    // Emptied after the wait and before reconnecting. Nothing is pumped between here and the check
    // for 0 pushes, so the check sees just what ConnectServer would hand over directly.
    view.events.clear();
    M()->ConnectServer();
    EXPECT_EQ(ServedBy(), 0);
    // Nothing of the cut was kept to be handed over at once.
    EXPECT_EQ(view.Count("push", a), 0u);
    ASSERT_TRUE(WaitFor([&] { return view.forced > 0; }));
    EXPECT_TRUE(WaitFor([&] { return view.Count("push", a) > 0; }));
    M()->DelViewListner(&view);
}

TEST_F(QuoteServerTest, StalledServersTimeOutAndTheNextServerServes)
{
    // A listener that takes connections and never answers.
    const int mute = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(mute, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(mute, 8), 0);
    socklen_t len = sizeof addr;
    // The address was bound with port 0; getsockname tells which port the system gave.
    getsockname(mute, reinterpret_cast<sockaddr*>(&addr), &len);
    const int mutePort = ntohs(addr.sin_port);

    CQuoteServer second(ServerConfig()), third(ServerConfig());
    const int secondPort = second.Listen("127.0.0.1", 0), thirdPort = third.Listen("127.0.0.1", 0);
    ASSERT_TRUE(secondPort && thirdPort);
    ASSERT_TRUE(second.Start() && third.Start());

    // Short time-outs, 300 ms to connect and 600 ms for the link, keep the two changes of server
    // well inside the waits.
    ASSERT_TRUE(LogIn(WriteServerInfo("remote-stall", {mutePort, secondPort, thirdPort}), "remote-stall", 300, 600));
    ASSERT_EQ(Downs().size(), 3u);
    ASSERT_TRUE(WaitFor([&] { return Downs()[1] > 0; }));
    // The starting point for what follows: the second server has delivered, the mute one gave
    // nothing and the third was not needed.
    std::vector<ULONGLONG> downs = Downs();
    EXPECT_EQ(downs[0], 0u);
    EXPECT_EQ(downs[2], 0u);

    // The second one stalls in the session: the link gives up on it and takes the third.
    second.SetStalled(true);
    ASSERT_TRUE(WaitFor([&] { return Downs()[2] > 0 && M()->IsConnected(); }));
    EXPECT_GE(CountPosted(UM_CENTER_RECONNECTING), 1u);
    // The figures stay with their server.
    EXPECT_GE(Downs()[1], downs[1]);
    EXPECT_EQ(Downs()[0], 0u);
    second.SetStalled(false);
    close(mute);
}

TEST_F(QuoteServerTest, StalledServerProcessesTimeOutAndTheNextOneServes)
{
    // The first server process stalls before the login, the second in the session.
    ServerProcess first, second, third;
    ASSERT_TRUE(first.Start() && second.Start() && third.Start());
    // Stopped before the login, so this one takes the connection but gives no answer to it.
    first.Stall();
    ASSERT_TRUE(LogIn(WriteServerInfo("process-stall", {first.Port(), second.Port(), third.Port()}), "process-stall",
                      300, 600));
    ASSERT_EQ(Downs().size(), 3u);
    ASSERT_TRUE(WaitFor([&] { return Downs()[1] > 0; }));
    const std::vector<ULONGLONG> downs = Downs();
    EXPECT_EQ(downs[0], 0u);
    EXPECT_EQ(downs[2], 0u);

    second.Stall();
    ASSERT_TRUE(WaitFor([&] { return Downs()[2] > 0 && M()->IsConnected(); }));
    EXPECT_GE(CountPosted(UM_CENTER_RECONNECTING), 1u);
    EXPECT_GE(Downs()[1], downs[1]);
    EXPECT_EQ(Downs()[0], 0u);
    // The third one serves the views.
    AskingView view;
    // Both other processes are stopped at this point, so an answer to the request below has to
    // come from the third.
    M()->AddViewListner(&view);
    CMerch* a = Find(M(), 1, L"600000");
    ASSERT_TRUE(a);
    CMmiReqRealtimePrice req;
    req.m_iMarketId = 1;
    req.m_StrMerchCode = L"600000";
    M()->RequestData(req);
    EXPECT_TRUE(WaitFor([&] { return view.Count("price", a) > 0; }));
    M()->DelViewListner(&view);
    first.Continue();
    second.Continue();
}

namespace {

// A raw client of the server's protocol.
struct RawClient {
    int fd = -1;
    explicit RawClient(int port)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(std::uint16_t(port));
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(fd);
            fd = -1;
        }
        // Two seconds bound each receive call, so a server that stays silent makes a test fail
        // instead of hang.
        timeval tv{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~RawClient()
    {
        if (fd >= 0)
            close(fd);
    }
    // MSG_NOSIGNAL, because the server may already have closed the link: the default SIGPIPE would
    // end the whole test program. The result is dropped on purpose, as the tests judge by what
    // comes back.
    void Send(const std::string& bytes) { (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // The next frame's kind, 0 when the link ended or nothing came.
    std::uint16_t NextKind()
    {
        unsigned char h[wire::kHeaderSize];
        // TCP may deliver a header in pieces; MSG_WAITALL collects it whole.
        if (recv(fd, h, sizeof h, MSG_WAITALL) != ssize_t(sizeof h))
            return 0;
        wire::Header hd;
        // Checked before the length is used, so a wrong header cannot make the string below larger
        // than the limit for server frames.
        if (!wire::ReadHeader(h, wire::kMaxServerFrame, hd))
            return 0;
        // The payload is read and dropped. Without that the next call would start in the middle of
        // this frame.
        std::string payload(hd.length, '\0');
        if (hd.length && recv(fd, payload.data(), hd.length, MSG_WAITALL) != ssize_t(hd.length))
            return 0;
        return hd.kind;
    }
    // The next frame that is not a push or market record.
    std::uint16_t NextAnswer()
    {
        // Pushes and records can arrive between a request and its answer. Without skipping them a
        // test would compare the wrong frame.
        for (;;) {
            const std::uint16_t k = NextKind();
            if (k != wire::KPush && k != wire::KRecords)
                return k;
        }
    }
    void LogIn()
    {
        CMmiWriter w;
        // The protocol number comes first, then the name. The test of the older protocol writes
        // the same two fields with another number.
        w(wire::kProtocol, CString(L"fuzz"));
        Send(wire::Frame(wire::KLogin, w.Bytes()));
    }
};

// Builds a request frame from its id, the plug-in byte and the encoded request: the byte is 0 for
// an ordinary request and 1 for a plug-in frame. The callers pass damaged bytes for the last part
// as well, so nothing is checked here.
std::string RequestFrame(std::int32_t id, std::uint8_t plugin, const std::string& comm)
{
    CMmiWriter w;
    w(id, plugin);
    w.PutBytes(comm.data(), comm.size());
    return wire::Frame(wire::KRequest, w.Bytes());
}

// Sends the server at port frames it must refuse, frames that end their sender's link and
// random streams, each from a client of its own, while the logged-in manager is served.
void SendGarbage(int port)
{
    // A valid price request. Its bytes are the base of one damaged frame below and, unchanged, the
    // probe that shows whether a link still serves.
    CMmiReqRealtimePrice price;
    price.m_iMarketId = 1;
    price.m_StrMerchCode = L"600000";
    CMmiWriter good;
    MmiWriteComm(good, price);

    // Frames the server refuses with an error and keeps the link.
    struct Refused {
        const char* what;
        std::string frame;
    };
    const std::vector<Refused> refused = {
        {"unknown kind", wire::Frame(999, "abc")},
        {"a reply kind from a client", wire::Frame(wire::KPush, std::string(40, '\x01'))},
        {"a request that does not read", RequestFrame(5, 0, "\x07\x00\x00")},
        {"a request of an unknown kind", RequestFrame(6, 0, [&] {
             // Just the first two bytes change and the rest stays a readable request, so the
             // refusal is due to the kind.
             std::string s = good.Bytes();
             s[0] = '\x7f';
             s[1] = '\x7f';
             return s;
         }())},
        {"a reply object sent as request", RequestFrame(7, 0, [] {
             CMmiWriter w;
             MmiWriteComm(w, CMmiRespError());
             return w.Bytes();
         }())},
        {"a plug-in frame that does not read", RequestFrame(8, 1, std::string(12, '\xff'))},
        {"an attention list out of range", wire::Frame(wire::KAttend, [] {
             // Count and content agree, one entry announced and one given, so the list reads well
             // and the refusal is due to the index 99999999.
             CMmiWriter w;
             w(std::uint32_t(1), std::uint32_t(99999999), std::uint32_t(1));
             return w.Bytes();
         }())},
        {"an attention count beyond the frame", wire::Frame(wire::KAttend, std::string("\xff\xff\xff\x7f", 4))},
    };
    for (const auto& r : refused) {
        // A new link per row, so a refusal cannot influence the next. The failing ASSERT of this
        // void function leaves just the function; the calling test then goes on to its own checks.
        RawClient raw(port);
        ASSERT_GE(raw.fd, 0);
        raw.LogIn();
        ASSERT_EQ(raw.NextAnswer(), wire::KLoginOk) << r.what;
        raw.Send(r.frame);
        EXPECT_EQ(raw.NextAnswer(), wire::KError) << r.what;
        // The same link still serves.
        raw.Send(RequestFrame(9, 0, good.Bytes()));
        EXPECT_EQ(raw.NextAnswer(), wire::KReply) << r.what;
    }

    // Frames that end the sender's link: a broken header, a length beyond the limit.
    for (const std::string& frame : {std::string("GARBAGE-GARBAGE-GARBAGE"),
                                     wire::Frame(wire::KRequest, "") .substr(0, 8) + std::string("\xff\xff\xff\xff", 4)}) {
        RawClient raw(port);
        raw.Send(frame);
        // NextKind and not NextAnswer: no frame of any kind is expected, and a skipped push would
        // hide one.
        EXPECT_EQ(raw.NextKind(), 0);
    }
    // Random streams, some after a login.
    std::mt19937 rng(12345);
    // Odd rounds log in first and every fourth, from 1 on, also gets a valid frame. So round 0
    // sends raw bytes without login, 1 a framed payload after login, 2 raw again and 3 raw after
    // login. The junk is 0 to 3999 bytes long.
    for (int i = 0; i < 40; ++i) {
        RawClient raw(port);
        if (i % 2)
            raw.LogIn();
        std::string junk(size_t(rng() % 4000), '\0');
        for (char& c : junk)
            c = char(rng());
        if (i % 4 == 1)  // a valid header over random payload
            junk = wire::Frame(std::uint16_t(1 + rng() % 14), junk);
        // The client is destroyed right after this, so the server also meets links that close with
        // its answers unread.
        raw.Send(junk);
    }
}

}  // namespace

TEST_F(QuoteServerTest, GarbageFromOneClientNeverReachesAnotherAndTheServerGoesOn)
{
    CQuoteServer server(ServerConfig());
    const int port = server.Listen("127.0.0.1", 0);
    ASSERT_TRUE(port);
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(LogIn(WriteServerInfo("remote-fuzz", {port}), "remote-fuzz"));
    AskingView view;
    M()->AddViewListner(&view);
    CMerch* a = Find(M(), 1, L"600000");
    SendGarbage(port);

    // The logged-in manager was never disturbed and is served as before; the garbage's
    // links are gone.
    CMmiReqRealtimePrice price;
    price.m_iMarketId = 1;
    price.m_StrMerchCode = L"600000";
    M()->RequestData(price);
    ASSERT_TRUE(WaitFor([&] { return view.Count("price", a) > 0; }));
    EXPECT_TRUE(M()->IsConnected());
    EXPECT_EQ(CountPosted(UM_CENTER_RECONNECTING), 0u);
    // The one left is the manager. The server notices closed links in its own time, hence the
    // wait.
    ASSERT_TRUE(WaitFor([&] { return server.ClientCount() == 1; }));
    M()->DelViewListner(&view);
}

TEST_F(QuoteServerTest, TheServerProcessOutlivesGarbageAndServesItsOtherClients)
{
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(LogIn(WriteServerInfo("process-fuzz", {server.Port()}), "process-fuzz"));
    AskingView view;
    M()->AddViewListner(&view);
    CMerch* a = Find(M(), 1, L"600000");
    ASSERT_TRUE(a);
    SendGarbage(server.Port());

    // A crash in the server ends its own process and not this test, so it has to be asked for
    // directly.
    EXPECT_TRUE(server.IsRunning());
    CMmiReqRealtimePrice price;
    price.m_iMarketId = 1;
    price.m_StrMerchCode = L"600000";
    M()->RequestData(price);
    ASSERT_TRUE(WaitFor([&] { return view.Count("price", a) > 0; }));
    EXPECT_TRUE(M()->IsConnected());
    EXPECT_EQ(CountPosted(UM_CENTER_RECONNECTING), 0u);
    // A client that comes afterwards is served too.
    RawClient late(server.Port());
    ASSERT_GE(late.fd, 0);
    late.LogIn();
    EXPECT_EQ(late.NextAnswer(), wire::KLoginOk);
    CMmiWriter good;
    MmiWriteComm(good, price);
    late.Send(RequestFrame(11, 0, good.Bytes()));
    EXPECT_EQ(late.NextAnswer(), wire::KReply);
    M()->DelViewListner(&view);
}

// A client of an older protocol (records without the opening auction's figures) is refused at
// login and served nothing; one of the current protocol is served on the same server.
// An account of the server logs in with its password only; the server's reason reaches the user.
TEST_F(QuoteServerTest, TheServersAccountNeedsItsPassword)
{
    const std::string accounts = TestFolder("remote-account") + "/server-accounts.ini";
    // The account is written to the file before the server that gets this file is created.
    ASSERT_TRUE(CAccountStore(CString(accounts.c_str())).SetAccount(L"alice", L"s3cret"));
    T_QuoteServerConfig config = ServerConfig();
    config.m_StrAccountFile = accounts;
    CQuoteServer server(config);
    const int port = server.Listen("127.0.0.1", 0);
    ASSERT_TRUE(port && server.Start());
    const std::string info = WriteServerInfo("remote-account", {port});
    g_authTexts.clear();
    // False means refused here; the text in g_authTexts then shows that the reason was the
    // password and not a missing connection.
    EXPECT_FALSE(LogIn(info, "remote-account-1", 1000, 2000, L"guess"));
    ASSERT_FALSE(g_authTexts.empty());
    EXPECT_GE(g_authTexts.back().Find(L"用户名或密码错误"), 0);
    // The first manager is released before the second is created, and the posted messages are
    // cleared for the new login. The two logins also use different folders, so they share no files
    // of the user.
    m_pHolder.reset();
    g_posted.clear();
    ASSERT_TRUE(LogIn(info, "remote-account-2", 1000, 2000, L"s3cret"));
    EXPECT_TRUE(M()->IsConnected());
}

TEST_F(QuoteServerTest, AnOlderProtocolIsRefusedAtLogin)
{
    CQuoteServer server(ServerConfig());
    const int port = server.Listen("127.0.0.1", 0);
    ASSERT_TRUE(port);
    ASSERT_TRUE(server.Start());
    CMmiReqRealtimePrice price;
    price.m_iMarketId = 2002;
    price.m_StrMerchCode = L"00700";
    CMmiWriter good;
    MmiWriteComm(good, price);
    struct Case {
        std::uint32_t protocol;
        std::uint16_t login, request;
    };
    // With protocol 2 the login gets KError, and so does the request after it on the same link: a
    // refused login must not open the way to data. With the current protocol the same bytes get
    // KLoginOk and KReply.
    for (const Case c : {Case{2, wire::KError, wire::KError}, Case{wire::kProtocol, wire::KLoginOk, wire::KReply}}) {
        SCOPED_TRACE(c.protocol);
        RawClient raw(port);
        ASSERT_GE(raw.fd, 0);
        CMmiWriter w;
        w(c.protocol, CString(L"old"));
        raw.Send(wire::Frame(wire::KLogin, w.Bytes()));
        EXPECT_EQ(raw.NextAnswer(), c.login);
        raw.Send(RequestFrame(3, 0, good.Bytes()));
        EXPECT_EQ(raw.NextAnswer(), c.request);
    }
    // Pins the number that makes 2 the older protocol above. Raising kProtocol fails here, as a
    // reminder to look at the cases again.
    EXPECT_EQ(wire::kProtocol, 3u);
}

TEST_F(QuoteServerTest, TheSpeedTestMeasuresEachServer)
{
    CQuoteServer live(ServerConfig());
    const int livePort = live.Listen("127.0.0.1", 0);
    ASSERT_TRUE(livePort && live.Start());
    // A port nobody listens on any more.
    const int dead = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Bound but not put into listening, read for its number and closed: that yields a port where
    // connections are refused.
    bind(dead, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(dead, reinterpret_cast<sockaddr*>(&addr), &len);
    const int deadPort = ntohs(addr.sin_port);
    close(dead);

    // The dead server stands first in the file, so the login has to get past it, and the sorting
    // below has to change the order to put the live one first.
    ASSERT_TRUE(LogIn(WriteServerInfo("remote-ping", {deadPort, livePort}), "remote-ping", 300, 3000));
    COptimizeServer* o = COptimizeServer::Instance();
    // COptimizeServer is one instance for the whole program, so a mode set here stays for later
    // tests. Mode 0 is the one in which the user is asked; the manual test sets it and returns to
    // 1.
    o->SetSortMode(1);
    o->ForceRePingServer();
    CArray<CServerState, const CServerState&> sorted;
    o->GetSortedServers(sorted);
    ASSERT_EQ(sorted.GetSize(), 2);
    // The live server first, measured; the dead one timed out with no score.
    EXPECT_EQ(int(sorted[0].m_uiPort), livePort);
    EXPECT_LT(sorted[0].m_uiPing, COptimizeServer::kMaxPing);
    EXPECT_GT(sorted[0].m_iScore, 0);
    EXPECT_EQ(int(sorted[1].m_uiPort), deadPort);
    EXPECT_EQ(sorted[1].m_uiPing, COptimizeServer::kMaxPing);
    EXPECT_EQ(sorted[1].m_iScore, 0);
}

TEST_F(QuoteServerTest, TheChosenServerIsTriedFirst)
{
    CQuoteServer a(ServerConfig()), b(ServerConfig());
    const int portA = a.Listen("127.0.0.1", 0), portB = b.Listen("127.0.0.1", 0);
    ASSERT_TRUE(portA && portB && a.Start() && b.Start());
    // Set up without LogIn(), because the order has to be changed after the manager has been
    // created and before Login.
    T_CenterConfig c = ManualConfig(10, 0, 7, "remote-choice");
    c.m_bManualClock = false;
    c.m_StrServerInfoFile = CString(WriteServerInfo("remote-choice", {portA, portB}).c_str());
    m_pHolder = std::make_unique<ManagerHolder>(CreateCenterManager(c));
    g_pManager = m_pHolder->p;
    g_pManager->SetNotifyWnd(m_hWnd);

    // The user puts the second server first, as the manual choice hands it back.
    CArray<CServerState, const CServerState&> order;
    COptimizeServer::Instance()->GetSortedServers(order);
    ASSERT_EQ(order.GetSize(), 2);
    const CServerState first = order[0];
    order[0] = order[1];
    order[1] = first;
    // The list was A, B and is handed back as B, A. Downs() keeps the positions of the file, so B
    // is still number 1 in the checks below.
    COptimizeServer::Instance()->SetManualSortResult(order);

    ASSERT_TRUE(g_pManager->Login(L"alice", L""));
    ASSERT_TRUE(WaitFor([] { return g_pManager->GetLoginState() == ELSLoggedIn; }));
    ASSERT_TRUE(WaitFor([&] { return Downs()[1] > 0; }));
    EXPECT_EQ(Downs()[0], 0u);
    EXPECT_EQ(b.ClientCount(), 1u);
    EXPECT_EQ(a.ClientCount(), 0u);
}

TEST_F(QuoteServerTest, TheManualChoiceIsAskedBeforeConnectingAndItsFirstServerTaken)
{
    CQuoteServer a(ServerConfig()), b(ServerConfig());
    const int portA = a.Listen("127.0.0.1", 0), portB = b.Listen("127.0.0.1", 0);
    ASSERT_TRUE(portA && portB && a.Start() && b.Start());
    T_CenterConfig c = ManualConfig(10, 0, 7, "remote-manual");
    c.m_bManualClock = false;
    c.m_StrServerInfoFile = CString(WriteServerInfo("remote-manual", {portA, portB}).c_str());
    m_pHolder = std::make_unique<ManagerHolder>(CreateCenterManager(c));
    g_pManager = m_pHolder->p;
    g_pManager->SetNotifyWnd(m_hWnd);
    g_shownPorts.clear();
    // Mode 0 makes the manager post UM_CENTER_MANUAL_SERVER, which NotifyProc answers with the
    // reversed list.
    COptimizeServer::Instance()->SetSortMode(0);

    ASSERT_TRUE(g_pManager->Login(L"alice", L""));
    ASSERT_TRUE(WaitFor([] { return g_pManager->GetLoginState() == ELSLoggedIn; }));
    // Put back at once, since the instance is shared with the other tests of the program.
    COptimizeServer::Instance()->SetSortMode(1);
    EXPECT_EQ(CountPosted(UM_CENTER_MANUAL_SERVER), 1u);
    // The dialog was shown the servers in the file's order. NotifyProc returned B, A, so it is B
    // that has to get the connection.
    EXPECT_EQ(g_shownPorts, (std::vector<UINT>{UINT(portA), UINT(portB)}));
    ASSERT_TRUE(WaitFor([&] { return b.ClientCount() == 1; }));
    EXPECT_EQ(a.ClientCount(), 0u) << "the server the user put first is taken";
}

namespace {

// A SOCKS5 proxy on a local port (no authentication) that relays one connection to the
// address it is asked for, and keeps that address.
class RelayProxy {
public:
    RelayProxy()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(m_fd, 4);
        socklen_t len = sizeof a;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_iPort = ntohs(a.sin_port);
        // Started last: the thread uses m_fd, which is set and listening by now, and the port is
        // known to the test before anyone can connect.
        m_Thread = std::thread([this] { Relay(); });
    }
    ~RelayProxy()
    {
        // The flag ends the relay loop, at the latest after its 200 ms poll. shutdown wakes a
        // thread that still waits in accept. join comes last, because the thread uses this
        // object's members.
        m_bStop = true;
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_Thread.join();
    }
    int Port() const { return m_iPort; }
    // The relay thread writes the string, so it is copied out under the lock.
    std::string Asked() const
    {
        std::lock_guard lock(m_Lock);
        return m_StrAsked;
    }

private:
    static bool Read(int fd, void* p, size_t n) { return recv(fd, p, n, MSG_WAITALL) == ssize_t(n); }
    // Serves a single connection: the SOCKS5 greeting and request, the onward connection, then
    // bytes both ways until one side ends, an error comes or the stop flag is seen. Failing at any
    // step closes what is open, without an answer to the client.
    void Relay()
    {
        const int c = accept(m_fd, nullptr, nullptr);
        if (c < 0)
            return;
        unsigned char greet[3], req[5], tail[2];
        char host[256] = {};
        // The fifth request byte is read with the first four because, for address type 3 (a name),
        // it is the length of the name. At most 255 bytes follow, so the zeroed array of 256 keeps
        // its closing zero and host is a valid string.
        if (Read(c, greet, 3) && send(c, "\5\0", 2, 0) == 2 && Read(c, req, 5) && req[3] == 3 && Read(c, host, req[4]) &&
            Read(c, tail, 2)) {
            // The port comes high byte first: 31 and 144 give 31 * 256 + 144 = 8080.
            const int port = tail[0] << 8 | tail[1];
            {
                std::lock_guard lock(m_Lock);
                m_StrAsked = std::string(host) + ":" + std::to_string(port);
            }
            const int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            // Takes an IPv4 address in text form and resolves no names, which suits the loopback
            // address in the server-info file.
            inet_pton(AF_INET, host, &a.sin_addr);
            a.sin_port = htons(std::uint16_t(port));
            // The answer of success goes out after the onward connection stands, so the client
            // does not start sending into nothing.
            if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                send(c, "\5\0\0\1\x7f\0\0\1\0\0", 10, 0) == 10) {
                char buf[65536];
                while (!m_bStop) {
                    // What is read at one index goes to the other, 1 - i. A time-out leaves both
                    // revents at 0, so the turn does nothing but look at the stop flag again.
                    pollfd p[2] = {{c, POLLIN, 0}, {s, POLLIN, 0}};
                    if (poll(p, 2, 200) < 0)
                        break;
                    bool done = false;
                    for (int i = 0; i < 2 && !done; ++i) {
                        if (!(p[i].revents & (POLLIN | POLLHUP)))
                            continue;
                        const ssize_t n = recv(p[i].fd, buf, sizeof buf, 0);
                        // An ended side, an error or an incomplete send stops the relay, and both
                        // sockets are closed.
                        done = n <= 0 || send(p[1 - i].fd, buf, size_t(n), MSG_NOSIGNAL) != n;
                    }
                    if (done)
                        break;
                }
            }
            close(s);
        }
        close(c);
    }
    int m_fd = -1;
    int m_iPort = 0;
    std::atomic<bool> m_bStop{false};
    mutable std::mutex m_Lock;
    std::string m_StrAsked;
    std::thread m_Thread;
};

}  // namespace

TEST_F(QuoteServerTest, TheLoginsProxyCarriesTheQuoteConnection)
{
    CQuoteServer server(ServerConfig());
    const int port = server.Listen("127.0.0.1", 0);
    ASSERT_TRUE(port && server.Start());
    RelayProxy proxy;
    T_CenterConfig c = ManualConfig(10, 0, 7, "remote-proxy");
    c.m_bManualClock = false;
    c.m_StrServerInfoFile = CString(WriteServerInfo("remote-proxy", {port}).c_str());
    m_pHolder = std::make_unique<ManagerHolder>(CreateCenterManager(c));
    g_pManager = m_pHolder->p;
    // As the login dialog hands its proxy settings over.
    CProxyInfo socks5;
    socks5.m_iType = CProxyInfo::EPTSocks5;
    socks5.m_StrAddress = L"127.0.0.1";
    socks5.m_iPort = proxy.Port();
    // Login is not called: NotifyProc would then answer the stage message by connecting without a
    // proxy.
    g_pManager->SetLoginAccount(L"alice", L"", L"1.0");
    g_pManager->ConnectQuoteServers(&socks5);
    ASSERT_TRUE(WaitFor([] { return g_pManager->IsConnected(); }));
    // Shows that the link went through the proxy and that the proxy was asked for the server
    // itself.
    EXPECT_EQ(proxy.Asked(), "127.0.0.1:" + std::to_string(port));
    AskingView view;
    M()->AddViewListner(&view);
    CMmiReqRealtimePrice req;
    req.m_iMarketId = 1;
    req.m_StrMerchCode = L"600000";
    M()->RequestData(req);
    EXPECT_TRUE(WaitFor([&] { return view.Count("price") > 0; }));
    M()->DelViewListner(&view);
}

TEST(QuoteWire, HeadersAreCheckedBeforeAnyPayloadIsTrusted)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::uint32_t limit;
        bool ok;
    };
    const std::string good = wire::Frame(wire::KPing, std::string(16, 'x'));
    std::string badMagic = good;
    badMagic[0] = 'W';
    const std::vector<Case> cases = {
        {"a frame", good, wire::kMaxClientFrame, true},
        {"bad magic", badMagic, wire::kMaxClientFrame, false},
        {"length at the limit", wire::Frame(wire::KPing, std::string(16, 'x')), 16, true},
        {"length above the limit", wire::Frame(wire::KPing, std::string(17, 'x')), 16, false},
    };
    for (const auto& c : cases) {
        wire::Header h;
        EXPECT_EQ(wire::ReadHeader(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.limit, h), c.ok) << c.what;
    }
}

TEST(QuoteWire, QuotesOutsideTheUniverseAreRefused)
{
    marketsim::EngineConfig ec;
    marketsim::Engine engine(ec);
    const auto& u = engine.GetUniverse();
    QuoteRecord q;
    // The key is left unset. The decoded quote must carry the key of number 3 in the universe, so
    // the decoder looks it up by index, which is why an index outside has to be refused.
    q.quote.merchIndex = 3;
    q.quote.last = 12.5;
    q.quote.bid[4] = 12.1;
    q.volumeRate = 1.5f;
    PushBatch b;
    b.quotes.push_back(q);
    std::int64_t t = 0;
    PushBatch out;
    ASSERT_TRUE(wire::DecodePush(wire::EncodePush(77, b), u, t, out));
    EXPECT_EQ(t, 77);
    ASSERT_EQ(out.quotes.size(), 1u);
    EXPECT_EQ(out.quotes[0].quote.key, u.Merchs()[3].Key());
    EXPECT_EQ(out.quotes[0].quote.bid[4], 12.1);
    EXPECT_EQ(out.quotes[0].volumeRate, 1.5f);

    // The first index past the end: with n merchandises the valid ones run from 0 to n - 1.
    b.quotes[0].quote.merchIndex = std::uint32_t(u.Merchs().size());
    PushBatch refused;
    EXPECT_FALSE(wire::DecodePush(wire::EncodePush(77, b), u, t, refused));
    // A truncated payload does not read either.
    const std::string whole = wire::EncodePush(77, PushBatch());
    EXPECT_FALSE(wire::DecodePush(whole.substr(0, whole.size() - 1), u, t, refused));
}

TEST(QuoteServerList, BothShapesOfTheServerInfoFile)
{
    struct Case {
        const char* what;
        const char* xml;
        std::vector<std::tuple<const wchar_t*, const wchar_t*, int, int>> servers;  // name, addr, port, net type
    };
    const std::vector<Case> cases = {
        {"servers under QuoteInfo",
         "<XMLDATA><QuoteInfo><Server ServerName=\"甲\" ServerIp=\"10.0.0.1\" ServerPort=\"8001\" ServerNetType=\"2\"/>"
         "<Server ServerName=\"乙\" ServerIp=\"h.example\" ServerPort=\"8002\"/></QuoteInfo></XMLDATA>",
         {{L"甲", L"10.0.0.1", 8001, 2}, {L"乙", L"h.example", 8002, 1}}},
        {"an entry without a port or a name is skipped",
         "<XMLDATA><QuoteInfo><Server ServerName=\"a\" ServerIp=\"x\"/><Server ServerIp=\"y\" ServerPort=\"1\"/>"
         "<Other ServerName=\"b\" ServerIp=\"z\" ServerPort=\"2\"/></QuoteInfo></XMLDATA>",
         {}},
        {"the older shape",
         "<XMLDATA><Server name=\"内置行情\" addr=\"embedded\" port=\"0\" netType=\"5\"/></XMLDATA>",
         {{L"内置行情", L"embedded", 0, 5}}},
    };
    const std::string dir = TestFolder("server-list");
    for (const auto& c : cases) {
        const std::string path = dir + "/ServerInfo.xml";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read. Each case overwrites the file of the one before.
        std::ofstream(path) << c.xml;
        std::vector<T_QuoteServerEntry> out;
        // An empty result is still a success, as in the second case; a missing file gives false,
        // as at the end. An entry without ServerNetType gets net type 1, as in the first case.
        ASSERT_TRUE(ReadQuoteServers(CString(path.c_str()), out)) << c.what;
        ASSERT_EQ(out.size(), c.servers.size()) << c.what;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].m_StrName, CString(std::get<0>(c.servers[i]))) << c.what;
            EXPECT_EQ(out[i].m_StrAddr, CString(std::get<1>(c.servers[i]))) << c.what;
            EXPECT_EQ(out[i].m_iPort, std::get<2>(c.servers[i])) << c.what;
            EXPECT_EQ(out[i].m_iNetType, std::get<3>(c.servers[i])) << c.what;
        }
    }
    std::vector<T_QuoteServerEntry> out;
    EXPECT_FALSE(ReadQuoteServers(CString((dir + "/missing.xml").c_str()), out));
}

// The news requests and the pushed titles go over the server's link.
TEST_F(QuoteServerTest, NewsTitlesContentAndPushesComeOverTheServer)
{
    ServerProcess server;
    ASSERT_TRUE(server.Start(0, "10:04:30"));
    ASSERT_TRUE(LogIn(WriteServerInfo("remote-news", {server.Port()}), "remote-news"));
    struct View : RecordingView {
        // Each title answer replaces the list, while contents and pushes add up.
        std::vector<T_NewsInfo> titles, contents, pushes;
        void OnVDataNewsTitleUpdate(const CNewsInfoArray& a) override { titles.assign(a.GetData(), a.GetData() + a.GetSize()); }
        void OnVDataNewsContentUpdate(const T_NewsInfo& n) override { contents.push_back(n); }
        void OnVDataNewsPushTitle(const T_NewsInfo& n) override { pushes.push_back(n); }
    } view;
    M()->AddViewListner(&view);
    CMmiNewsReqTitleList titles;
    titles.m_iIndexID = M()->GetNewsRequestId();
    M()->RequestData(titles, -1);
    ASSERT_TRUE(WaitFor([&] { return !view.titles.empty(); }));
    CMmiNewsReqNewsContent content;
    // The content is asked for by an index from the title list, so the titles have to be there
    // first.
    content.m_iInfoIndex = view.titles[0].m_iInfoIndex;
    M()->RequestData(content, -1);
    ASSERT_TRUE(WaitFor([&] { return !view.contents.empty(); }));
    EXPECT_EQ(view.contents[0].m_iInfoIndex, view.titles[0].m_iInfoIndex);
    EXPECT_FALSE(view.contents[0].m_StrContent.IsEmpty());
    // The server's clock runs ten times as fast from 10:04:30: the 10:05 title comes within seconds.
    CMmmiNewsReqAddPush push;
    push.m_iIndexID = M()->GetNewsRequestId();
    M()->RequestData(push, -1);
    // At ten times the speed 40 seconds cover 400 seconds of the market, while 10:05 is 30 market
    // seconds, or 3 real ones, after the start.
    ASSERT_TRUE(WaitFor([&] { return !view.pushes.empty(); }, 40000));
    EXPECT_EQ(view.pushes[0].m_iIndexID, M()->GetNewsRequestId());
    M()->DelViewListner(&view);
}

// The server's round shared by its clients: each changed quote encoded once and copied for every
// feed that attends it gives each feed the push its own pass would (quotes, deals, sequence), and
// a feed at another point is left to its own pass.
TEST(QuoteWire, ASharedRoundGivesEachClientItsOwnPush)
{
    marketsim::EngineConfig ec;
    ec.seed = 3;
    marketsim::Engine engine(ec);
    engine.SetTime(marketsim::BeijingTime(TradingDay(), 10, 0));
    const std::uint32_t total = std::uint32_t(engine.GetUniverse().Merchs().size());
    AttendList everything, some;
    for (std::uint32_t i = 0; i < total; ++i) {
        // The full list asks with mask 0 and still gets quotes. The short one takes every third
        // index, with deals for the even ones: 0 has price and deals, 3 price alone, 6 both again.
        everything.push_back({i, 0});
        if (i % 3 == 0)
            some.push_back({i, i % 2 ? std::uint32_t(EDSTPrice) : std::uint32_t(EDSTPrice | EDSTTick)});
    }
    // Each attend list twice: one feed on the shared round, one on its own pass.
    Feed sharedAll(engine), ownAll(engine), sharedSome(engine), ownSome(engine);
    sharedAll.SetAttends(everything), ownAll.SetAttends(everything);
    sharedSome.SetAttends(some), ownSome.SetAttends(some);
    // The shared round has to begin where the feeds stand, which is the engine's sequence at this
    // moment.
    std::uint64_t from = engine.Sequence();
    SharedPush shared;
    for (int round = 0; round < 3; ++round) {
        engine.SetTime(engine.Now() + 5);
        marketsim::ChangeSet cs = engine.ChangedSince(from);
        ASSERT_FALSE(cs.merchIndices.empty());
        // The round runs from the old sequence to the new one. The next starts at the end of this
        // one, so no change is left out or sent twice.
        shared.Reset(from, cs.sequence, std::move(cs.merchIndices));
        from = shared.sequence;
        size_t ticks = 0;
        for (auto [mine, own] : {std::pair{&sharedAll, &ownAll}, std::pair{&sharedSome, &ownSome}}) {
            std::string push;
            wire::BeginPush(push, engine.Now());
            PushBatch batch;
            std::uint32_t count = 0;
            // Writes the quotes into push and their number into count; EndPush completes the frame
            // with the count and what is in batch. The result must equal, byte for byte, the push
            // encoded from the feed's own pass.
            ASSERT_TRUE(mine->PushPass(shared, push, count, batch));
            wire::EndPush(push, count, batch);
            const PushBatch expected = own->PushPass();
            ASSERT_FALSE(expected.quotes.empty());
            EXPECT_EQ(count, expected.quotes.size());
            EXPECT_EQ(push, wire::EncodePush(engine.Now(), expected)) << "round " << round;
            ticks += batch.ticks.size();
        }
        if (round > 0) {
            EXPECT_GT(ticks, 0u);  // the feed attending deals had its own
        }
    }
    // A feed at another point (its own pass went further) finds its own changes.
    Feed late(engine);
    late.SetAttends(everything);
    engine.SetTime(engine.Now() + 5);
    // This pass takes the feed to the engine's present sequence, past the point where the shared
    // round below begins.
    EXPECT_FALSE(late.PushPass().quotes.empty());
    marketsim::ChangeSet cs = engine.ChangedSince(from);
    shared.Reset(from, cs.sequence, std::move(cs.merchIndices));
    std::string push;
    PushBatch batch;
    std::uint32_t count = 0;
    // The round starts at the end of the last loop turn. The late feed is beyond that and gets
    // false, the sign to make its own pass; sharedAll still stands exactly there and is served.
    EXPECT_FALSE(late.PushPass(shared, push, count, batch));
    EXPECT_TRUE(sharedAll.PushPass(shared, push, count, batch));
}
