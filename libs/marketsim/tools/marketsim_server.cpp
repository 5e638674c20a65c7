// marketsim-server: the embedded market as a quote server process.
//
//   marketsim-server [--host ADDR] [--port N] [--time "YYYY-MM-DD HH:MM"] [--speed X]
//                    [--push-ms N] [--seed N] [--synthetic N] [--name TEXT]
//                    [--accounts FILE] [--no-guests] [--max-queued-mib N] [--max-client-queued-mib N]
//   marketsim-server --accounts FILE --set-password NAME     (the password on standard input)
//
// Listens on ADDR (default 127.0.0.1) and port N (default 0: the system picks one), prints
// "listening on ADDR:PORT" once it serves, and serves until SIGINT or SIGTERM. Without --time
// the market starts at VEXA_MARKET_TIME, else now. Logins: the accounts of FILE need their
// passwords; any other name is a guest unless --no-guests. --set-password adds or replaces an
// account of FILE (its first line of standard input is the password) and exits.
#include "centerhub/AccountStore.h"
#include "centerhub/QuoteServer.h"

#include <marketsim/calendar.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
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
                 "                        [--push-ms N] [--seed N] [--synthetic N] [--name TEXT]\n"
                 "                        [--accounts FILE] [--no-guests] [--max-queued-mib N] [--max-client-queued-mib N]\n"
                 "       marketsim-server --accounts FILE --set-password NAME   (password on standard input)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    T_QuoteServerConfig config;
    std::string host = "127.0.0.1";
    int port = 0;
    std::string setPassword;
    config.m_iStartTime = ParseTime(std::getenv("VEXA_MARKET_TIME"));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-guests") {
            config.m_bGuestAllowed = false;
            continue;
        }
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
        else if (a == "--accounts")
            config.m_StrAccountFile = v;
        else if (a == "--set-password")
            setPassword = v;
        else if (a == "--max-queued-mib" && std::atoi(v) > 0)
            config.m_uMaxTotalOutput = size_t(std::atoi(v)) << 20;
        else if (a == "--max-client-queued-mib" && std::atoi(v) > 0)
            config.m_uMaxClientOutput = size_t(std::atoi(v)) << 20;
        else
            return Usage();
    }
    if (!setPassword.empty()) {
        if (config.m_StrAccountFile.empty())
            return Usage();
        std::string password;
        std::getline(std::cin, password);
        if (!password.empty() && password.back() == '\r')
            password.pop_back();
        CAccountStore store(CString(CA2W(config.m_StrAccountFile.c_str(), CP_UTF8)));
        if (password.empty() || !store.SetAccount(CString(CA2W(setPassword.c_str(), CP_UTF8)), CString(CA2W(password.c_str(), CP_UTF8)))) {
            std::fprintf(stderr, "marketsim-server: cannot set the password of %s in %s\n", setPassword.c_str(),
                         config.m_StrAccountFile.c_str());
            return 1;
        }
        return 0;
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
