// The embedded market as a quote server of its own: it runs the simulated market and answers
// the center manager's requests, attention lists and plug-in subscriptions over TCP (our
// framed protocol), pushing what changed to each client every push interval. One thread
// serves every client; a client's malformed frames, oversized frames or unknown requests are
// refused (an error frame, or its link closed) and never reach another client.
//
// What the server holds is bounded (the limits below): queued output per client and in all
// (the clients with the longest queues go first), unread input in all, and the users' block
// copies in number and size. A login names an account of the accounts file with its password,
// or is a guest when guests are allowed: a guest's blocks belong to its link alone, so no
// client acts as another user. When it runs out of descriptors the server stops taking
// connections until one frees or a back-off has passed, and says so once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct T_QuoteServerConfig {
    uint64_t m_uSeed = 20240607;
    int64_t m_iStartTime = 0;      // market time at start (UTC seconds); 0: now
    double m_fReplaySpeed = 1.0;   // market seconds per real second
    int m_iPushIntervalMs = 1000;  // how often the clock moves and pushes go
    size_t m_uSyntheticTotal = 0;  // grow the universe (measurements)
    std::string m_StrName = "行情服务器";

    // Logins: the accounts (CAccountStore's INI file: [Accounts] name = salt:SHA-256 digest;
    // empty: none) and whether a name that is not an account logs in as a guest.
    std::string m_StrAccountFile;
    bool m_bGuestAllowed = true;

    // Memory bounds.
    size_t m_uMaxClientOutput = 32u << 20;  // a client's unsent output; beyond it its link ends
    size_t m_uMaxTotalOutput = 256u << 20;  // every client's together
    size_t m_uMaxTotalInput = 64u << 20;    // frames read but not complete yet, every client's
    size_t m_uMaxUsers = 1000;              // users whose block copies are kept
    size_t m_uMaxBlocksPerUser = 100;
    size_t m_uMaxMerchsPerUser = 20000;     // over a user's blocks
    size_t m_uMaxMerchsTotal = 1000000;     // over every user
    size_t m_uMaxBlockNameBytes = 64;       // UTF-8
    int m_iIdleUserSeconds = 600;           // an account's blocks kept after its last link ended
    int m_iAcceptBackoffMs = 500;           // out of descriptors: no accept for this long

    // Where the server's notices go (null: standard error).
    std::function<void(const std::string&)> m_fnLog;
};

// What the server holds now (any thread; as of the end of its last round).
struct T_QuoteServerStats {
    size_t m_uClients = 0;
    size_t m_uQueuedOutput = 0;    // bytes, every client's
    size_t m_uLargestOutput = 0;   // bytes, the longest queue
    size_t m_uQueuedInput = 0;     // bytes
    size_t m_uUsers = 0;           // users with block copies
    size_t m_uUserMerchs = 0;      // members over every user's blocks
    uint64_t m_uAcceptFailures = 0;
    uint64_t m_uDroppedLinks = 0;  // links ended for their queues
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
    T_QuoteServerStats Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
