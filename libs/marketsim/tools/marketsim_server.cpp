// marketsim-server: the embedded market as a quote server process.
//
//   marketsim-server [--host ADDR] [--port N] [--time "YYYY-MM-DD HH:MM"] [--speed X]
//                    [--push-ms N] [--seed N] [--synthetic N] [--name TEXT]
//
// Listens on ADDR (default 127.0.0.1) and port N (default 0: the system picks one), prints
// "listening on ADDR:PORT" once it serves, and serves until SIGINT or SIGTERM. Without --time
// the market starts at VEXA_MARKET_TIME, else now.
#include "centerhub/QuoteServer.h"

#include <marketsim/calendar.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

CQuoteServer* g_pServer = nullptr;

void OnSignal(int)
{
    if (g_pServer)
        g_pServer->Stop();
}

// "YYYY-MM-DD HH:MM[:SS]" Beijing time; 0 when unreadable.
int64_t ParseTime(const char* s)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (!s || std::sscanf(s, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &se) < 3 || y < 1990)
        return 0;
    return marketsim::BeijingTime(y * 10000 + mo * 100 + d, h, mi, se);
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: marketsim-server [--host ADDR] [--port N] [--time \"YYYY-MM-DD HH:MM\"] [--speed X]\n"
                 "                        [--push-ms N] [--seed N] [--synthetic N] [--name TEXT]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    T_QuoteServerConfig config;
    std::string host = "127.0.0.1";
    int port = 0;
    config.m_iStartTime = ParseTime(std::getenv("VEXA_MARKET_TIME"));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v)
            return Usage();
        ++i;
        if (a == "--host")
            host = v;
        else if (a == "--port")
            port = std::atoi(v);
        else if (a == "--time") {
            config.m_iStartTime = ParseTime(v);
            if (!config.m_iStartTime)
                return Usage();
        } else if (a == "--speed")
            config.m_fReplaySpeed = std::atof(v);
        else if (a == "--push-ms")
            config.m_iPushIntervalMs = std::atoi(v);
        else if (a == "--seed")
            config.m_uSeed = std::strtoull(v, nullptr, 10);
        else if (a == "--synthetic")
            config.m_uSyntheticTotal = size_t(std::strtoull(v, nullptr, 10));
        else if (a == "--name")
            config.m_StrName = v;
        else
            return Usage();
    }
    if (port < 0 || port > 65535)
        return Usage();
    CQuoteServer server(config);
    const int bound = server.Listen(host, port);
    if (!bound) {
        std::fprintf(stderr, "marketsim-server: cannot listen on %s:%d: %s\n", host.c_str(), port, std::strerror(errno));
        return 1;
    }
    g_pServer = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("listening on %s:%d\n", host.c_str(), bound);
    std::fflush(stdout);
    server.Run();
    g_pServer = nullptr;
    return 0;
}
