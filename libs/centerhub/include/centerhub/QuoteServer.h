// The embedded market as a quote server of its own: it runs the simulated market and answers
// the center manager's requests, attention lists and plug-in subscriptions over TCP (our
// framed protocol), pushing what changed to each client every push interval. One thread
// serves every client; a client's malformed frames, oversized frames or unknown requests are
// refused (an error frame, or its link closed) and never reach another client.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct T_QuoteServerConfig {
    uint64_t m_uSeed = 20240607;
    int64_t m_iStartTime = 0;      // market time at start (UTC seconds); 0: now
    double m_fReplaySpeed = 1.0;   // market seconds per real second
    int m_iPushIntervalMs = 1000;  // how often the clock moves and pushes go
    size_t m_uSyntheticTotal = 0;  // grow the universe (measurements)
    std::string m_StrName = "行情服务器";
};

class CQuoteServer {
public:
    explicit CQuoteServer(const T_QuoteServerConfig& config);
    ~CQuoteServer();
    CQuoteServer(const CQuoteServer&) = delete;
    CQuoteServer& operator=(const CQuoteServer&) = delete;

    // Walks the market to its start time and listens on host:port (port 0: a free one the
    // system picks). Returns the port, 0 when it cannot listen.
    int Listen(const std::string& StrHost, int iPort);
    // Serves on a thread of its own until Stop (or the destructor).
    bool Start();
    // Serves on the calling thread until Stop is called from another one.
    void Run();
    void Stop();
    int Port() const;
    // Clients connected now (any thread).
    size_t ClientCount() const;
    // Tests: a stalled server keeps its links but reads, answers and pushes nothing.
    void SetStalled(bool bStalled);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
