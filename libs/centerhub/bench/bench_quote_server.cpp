// Cost of the quote server's push path on each side: the server process (marketsim-server,
// 5 000 merchandise, a push every second) and a center manager in this process that attends
// every merchandise over TCP, stores the pushed quotes and tells a listener; with --clients N,
// N - 1 more clients on links of their own attend every merchandise too (they log in, attend
// and read what comes, on one thread of this process).
//
//   bench_quote_server [--seconds N] [--speed X] [--clients N]
//
// Prints the CPU time of each side over the measured seconds as a share of one core (the
// server's from its threads' run times, in nanoseconds), and the quotes pushed per second.
// The market runs at 10:00 of a trading day at speed X (default 1).
#include "centerhub/centerhub.h"
#include "counting_view.h"

#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include "afxwin.h"
#include "wire.h"

#include <marketsim/calendar.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Forks the server, learns its port from its first output line, connects a center manager to it
// and compares the CPU time of both processes before and after a timed window. RunBench does all
// this inside CBenchApp::InitInstance; main fills the option globals beforehand and returns
// g_iResult afterwards. While RunBench waits, PumpFor dispatches the window messages that the
// center manager relies on. The extra clients' reader thread lives in this process, so its CPU
// time is part of the client figure.
constexpr size_t kTotal = 5000;
int g_iSeconds = 20;
double g_fSpeed = 1.0;
int g_iClients = 1;

// User plus system time of all threads of this process, so the center manager's threads and the
// ExtraClients reader are included.
double SelfCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The run time of every thread of the process, from the scheduler's nanosecond counts.
double ProcessCpuSeconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    double total = 0;
    bool any = false;
    // With the error code a missing directory gives an empty loop instead of an exception, and the
    // fallback below is tried. The first number in schedstat is the thread's time on the CPU:
    // threads with 1500000000 and 500000000 ns add up to 2.0 s. Threads that have ended are no
    // longer listed, so their time drops out of the sum.
    for (const auto& e : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream f(e.path() / "schedstat");
        unsigned long long ns = 0;
        if (f >> ns)
            total += double(ns) / 1e9, any = true;
    }
    if (any)
        return total;
    // Without scheduler statistics: the process's clock ticks.
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), {});
    // The process name stands in parentheses and may itself hold spaces or a ')', so fields are
    // counted from the last one.
    const size_t close = s.rfind(')');
    if (close == std::string::npos)
        return 0;
    // Skipping ") " puts the stream at field 3, the process state, which is why the loop starts at
    // 3; utime and stime are fields 14 and 15.
    std::istringstream in(s.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    // Ticks to seconds: at 100 ticks a second, 250 ticks are 2.5 s.
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

void PumpFor(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        // Keeps the wait from using up a core and distorting the client figure. The deadline is
        // tested after the sleep, so even a shorter request takes about 20 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Clients of their own links: each logs in, attends every merchandise for its prices and reads
// what comes until stopped.
class ExtraClients {
public:
    ExtraClients(int port, int count, std::uint32_t merchs)
    {
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(std::uint16_t(port));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                if (fd >= 0)
                    ::close(fd);
                // A client that can't connect is left out; Count() gives the number that did,
                // which may be below the number asked for.
                continue;
            }
            CMmiWriter login;
            // Names start at "bench2" because the center manager logs in as "bench".
            login(centerhub::detail::wire::kProtocol, CString(("bench" + std::to_string(i + 2)).c_str()), CString());
            CMmiWriter attend;
            // The number of entries goes first, then one pair of index and field mask per
            // merchandise.
            attend.Put(merchs);
            for (std::uint32_t k = 0; k < merchs; ++k)
                attend(k, std::uint32_t(EDSTPrice));
            std::string out = centerhub::detail::wire::Frame(centerhub::detail::wire::KLogin, login.Bytes()) +
                              centerhub::detail::wire::Frame(centerhub::detail::wire::KAttend, attend.Bytes());
            // send may take just part of the buffer, so the loop goes on from what was accepted.
            // MSG_NOSIGNAL turns a closed link into an error return instead of a SIGPIPE that
            // would end the benchmark.
            for (size_t sent = 0; sent < out.size();) {
                const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += size_t(n);
            }
            m_aFds.push_back(fd);
        }
        // Started last: from here on m_aFds no longer changes, so the reader can copy it without a
        // lock.
        m_Reader = std::thread([this] { Read(); });
    }
    ~ExtraClients()
    {
        // Stop, join, then close: the reader must be done with the descriptors before they are
        // closed. The join waits for at most about one poll timeout.
        m_bStop = true;
        m_Reader.join();
        for (int fd : m_aFds)
            ::close(fd);
    }
    size_t Count() const { return m_aFds.size(); }
    unsigned long long Bytes() const { return m_uBytes; }

private:
    void Read()
    {
        std::vector<pollfd> fds;
        for (int fd : m_aFds)
            fds.push_back({fd, POLLIN, 0});
        std::vector<char> buf(1 << 16);
        while (!m_bStop) {
            // The 50 ms limit lets the loop look at m_bStop even when nothing arrives.
            if (::poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            for (auto& p : fds)
                if (p.revents & POLLIN) {
                    const ssize_t n = ::recv(p.fd, buf.data(), buf.size(), MSG_DONTWAIT);
                    if (n > 0)
                        m_uBytes += size_t(n);
                }
        }
    }
    std::vector<int> m_aFds;
    std::thread m_Reader;
    std::atomic<bool> m_bStop{false};
    std::atomic<unsigned long long> m_uBytes{0};
};

int RunBench()
{
    const marketsim::Date day = 20240604;
    int out[2];
    if (pipe(out) != 0)
        return 1;
    char speed[32];
    std::snprintf(speed, sizeof speed, "%g", g_fSpeed);
    const pid_t pid = fork();
    if (pid == 0) {
        // The server's standard output becomes the pipe, through which the parent learns the port.
        dup2(out[1], 1);
        close(out[0]);
        // BENCH_QUOTE_SERVER: another build's server, to compare with.
        const char* server = std::getenv("BENCH_QUOTE_SERVER") ? std::getenv("BENCH_QUOTE_SERVER") : MARKETSIM_SERVER_PATH;
        execl(server, "marketsim-server", "--port", "0", "--time", "2024-06-04 10:00", "--push-ms", "1000",
              "--speed", speed, "--seed", "1", "--synthetic", std::to_string(kTotal).c_str(), static_cast<char*>(nullptr));
        // Reached if execl fails. _exit skips the exit handlers and stream buffers copied from the
        // parent.
        _exit(127);
    }
    // With the parent's write end closed, fgets sees end of file if the server dies early, instead
    // of blocking for good.
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[128] = {};
    if (!f || !std::fgets(line, sizeof line, f)) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }
    const int port = std::atoi(std::strrchr(line, ':') + 1);

    const std::string dir = "/tmp/bench_quote_server-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/ServerInfo.xml") << "<XMLDATA><QuoteInfo><Server ServerName=\"bench\" ServerIp=\"127.0.0.1\" ServerPort=\""
                                           << port << "\"/></QuoteInfo></XMLDATA>";
    T_CenterConfig c;
    c.m_uSeed = 1;
    c.m_uSyntheticTotal = kTotal;
    // The same moment as the server's --time argument.
    c.m_iStartTime = marketsim::BeijingTime(day, 10, 0);
    c.m_StrServerInfoFile = CString((dir + "/ServerInfo.xml").c_str());
    c.m_StrPrivateRoot = CString((dir + "/users").c_str());
    c.m_StrAccountFile = CString((dir + "/accounts.ini").c_str());
    CAbsCenterManager* m = CreateCenterManager(c);
    m->SetLoginAccount(L"bench", L"", L"1.0");
    m->ConnectQuoteServers(nullptr);
    // Each round lasts about 20 ms because of the sleep in PumpFor, so the wait ends after roughly
    // 10 s.
    for (int i = 0; i < 500 && !m->IsConnected(); ++i)
        PumpFor(0.01);
    if (!m->IsConnected()) {
        std::fprintf(stderr, "no connection to the server\n");
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    CountingView view;
    view.AttendAll(m);
    std::unique_ptr<ExtraClients> extra;
    if (g_iClients > 1)
        extra = std::make_unique<ExtraClients>(port, g_iClients - 1, std::uint32_t(view.attends.size()));
    PumpFor(3.0);  // the first push carries every merchandise once

    // Drops what the first push counted, so the rate covers the measured window alone.
    view.prices = 0;
    const unsigned long long extraBytes0 = extra ? extra->Bytes() : 0;
    const double self0 = SelfCpuSeconds(), server0 = ProcessCpuSeconds(pid);
    const auto t0 = std::chrono::steady_clock::now();
    PumpFor(double(g_iSeconds));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double self = SelfCpuSeconds() - self0, server = ProcessCpuSeconds(pid) - server0;

    // Rates divide by the measured wall time, since PumpFor may run a little past the seconds
    // asked for.
    std::printf("attended %lld merchandise, %.0f quotes pushed per second, over %.1f s\n", (long long)view.attends.size(),
                double(view.prices) / wall, wall);
    if (extra)
        std::printf("%zu more clients on links of their own, %.1f MB a second to each\n", extra->Count(),
                    double(extra->Bytes() - extraBytes0) / double(extra->Count()) / wall / 1e6);
    // For example, 0.5 s of CPU over 20 s of wall time prints 25 ms per second, or 2.5 % of one
    // core.
    std::printf("server process (%d clients): %.2f ms CPU per second = %.2f %% of one core\n", g_iClients,
                1000.0 * server / wall, 100.0 * server / wall);
    std::printf("client (center manager, link, UI thread): %.2f ms CPU per second = %.2f %% of one core\n",
                1000.0 * self / wall, 100.0 * self / wall);
    extra.reset();
    // The view is a local of this function, so it is taken off the manager's listeners before it
    // goes out of scope.
    m->DelViewListner(&view);
    m->Release();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::filesystem::remove_all(dir);
    return 0;
}

int g_iResult = 0;

class CBenchApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        // FALSE ends the application without entering its message loop, so the outcome travels to
        // main through the global.
        g_iResult = RunBench();
        return FALSE;
    }
};
CBenchApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    // Options are read in pairs: an unknown name is skipped with its value, and a last option
    // without a value is ignored. "--seconds 0" is raised to 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds"))
            g_iSeconds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--speed"))
            g_fSpeed = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--clients"))
            g_iClients = std::max(1, std::atoi(argv[i + 1]));
    }
    // Lets the benchmark run without a display, unless the environment already chooses a platform.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    AfxWinMain(argc, argv);
    return g_iResult;
}
