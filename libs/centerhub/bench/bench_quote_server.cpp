// Cost of the quote server's push path on each side: the server process (marketsim-server,
// 5 000 merchandise, a push every second) and a center manager in this process that attends
// every merchandise over TCP, stores the pushed quotes and tells a listener.
//
//   bench_quote_server [--seconds N] [--speed X]
//
// Prints the CPU time of each side over the measured seconds as a share of one core, and the
// quotes pushed per second. The market runs at 10:00 of a trading day at speed X (default 1).
#include "centerhub/centerhub.h"
#include "counting_view.h"

#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include "afxwin.h"

#include <marketsim/calendar.h>

#include <sys/resource.h>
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
#include <string>
#include <thread>

namespace {

constexpr size_t kTotal = 5000;
int g_iSeconds = 20;
double g_fSpeed = 1.0;

double SelfCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double ProcessCpuSeconds(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), {});
    const size_t close = s.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream in(s.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

void PumpFor(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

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
        dup2(out[1], 1);
        close(out[0]);
        execl(MARKETSIM_SERVER_PATH, "marketsim-server", "--port", "0", "--time", "2024-06-04 10:00", "--push-ms", "1000",
              "--speed", speed, "--seed", "1", "--synthetic", std::to_string(kTotal).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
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
    c.m_iStartTime = marketsim::BeijingTime(day, 10, 0);
    c.m_StrServerInfoFile = CString((dir + "/ServerInfo.xml").c_str());
    c.m_StrPrivateRoot = CString((dir + "/users").c_str());
    c.m_StrAccountFile = CString((dir + "/accounts.ini").c_str());
    CAbsCenterManager* m = CreateCenterManager(c);
    m->SetLoginAccount(L"bench", L"", L"1.0");
    m->ConnectQuoteServers(nullptr);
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
    PumpFor(3.0);  // the first push carries every merchandise once

    view.prices = 0;
    const double self0 = SelfCpuSeconds(), server0 = ProcessCpuSeconds(pid);
    const auto t0 = std::chrono::steady_clock::now();
    PumpFor(double(g_iSeconds));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double self = SelfCpuSeconds() - self0, server = ProcessCpuSeconds(pid) - server0;

    std::printf("attended %lld merchandise, %.0f quotes pushed per second, over %.1f s\n", (long long)view.attends.size(),
                double(view.prices) / wall, wall);
    std::printf("server process: %.2f ms CPU per second = %.2f %% of one core\n", 1000.0 * server / wall, 100.0 * server / wall);
    std::printf("client (center manager, link, UI thread): %.2f ms CPU per second = %.2f %% of one core\n",
                1000.0 * self / wall, 100.0 * self / wall);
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
        g_iResult = RunBench();
        return FALSE;
    }
};
CBenchApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds"))
            g_iSeconds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--speed"))
            g_fSpeed = std::atof(argv[i + 1]);
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    AfxWinMain(argc, argv);
    return g_iResult;
}
