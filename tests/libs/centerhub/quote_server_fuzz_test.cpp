// The quote server under hostile traffic: random bytes, cut and oversized frames, unknown kinds,
// garbage bodies, slow and non-reading clients, floods of block copies and 200 links at once.
// Through all of it a well-behaved client stays logged in and pushed to, a new one logs in,
// and what the server holds (its queues, its users' block copies) stays within its limits.
// The server process, short of descriptors, stops trying to accept and says so once.
#include "centerhub_test_util.h"

#include "centerhub/AccountStore.h"
#include "centerhub/QuoteServer.h"
#include "quotemodel/MmiComm.h"
#include "wire.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

using namespace centerhub_test;
using namespace centerhub::detail;

namespace {

int Connect(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(port));
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    // Only a bound for a server that never answers: a busy machine may take its time.
    timeval tv{20, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    return fd;
}

std::string LoginFrame(const wchar_t* user, const wchar_t* password = nullptr)
{
    CMmiWriter w;
    w(wire::kProtocol, CString(user));
    if (password)
        w(CString(password));
    return wire::Frame(wire::KLogin, w.Bytes());
}

std::string RequestFrame(std::int32_t id, const CMmiCommBase& req)
{
    CMmiWriter comm;
    MmiWriteComm(comm, req);
    CMmiWriter w;
    w(id, std::uint8_t(0));
    w.PutBytes(comm.Bytes().data(), comm.Bytes().size());
    return wire::Frame(wire::KRequest, w.Bytes());
}

std::string KLineFrame(std::int32_t id, int count, E_KLineTypeBase type = EKTBDay)
{
    CMmiReqMerchKLine r;
    r.m_iMarketId = 1;
    r.m_StrMerchCode = L"600000";
    r.m_eKLineTypeBase = type;
    r.m_eReqTimeType = ERTYFrontCount;
    r.m_TimeSpecify = CGmtTime(marketsim::BeijingTime(TradingDay(), 15, 0));
    r.m_iFrontCount = count;
    return RequestFrame(id, r);
}

// Every merchandise of a universe of `count`, every kind of data.
std::string AttendAllFrame(std::uint32_t count)
{
    CMmiWriter w;
    w(count);
    for (std::uint32_t i = 0; i < count; ++i)
        w(i, std::uint32_t(EDSTAll));
    return wire::Frame(wire::KAttend, w.Bytes());
}

std::string BlocksFrame(const std::vector<marketsim::ServerBlock>& blocks)
{
    return wire::Frame(wire::KUserBlockMirror, wire::EncodeUserBlocks(blocks));
}

// A client of the protocol over a blocking socket.
struct Link {
    int fd = -1;
    explicit Link(int port) : fd(Connect(port)) {}
    ~Link() { Drop(); }
    Link(const Link&) = delete;
    void Drop()
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    bool Send(const std::string& bytes) { return fd >= 0 && send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size()); }
    // The next frame (kind 0: the link ended or nothing came in time).
    std::uint16_t Next(std::string* payload = nullptr)
    {
        unsigned char h[wire::kHeaderSize];
        if (fd < 0 || recv(fd, h, sizeof h, MSG_WAITALL) != ssize_t(sizeof h))
            return 0;
        wire::Header hd;
        if (!wire::ReadHeader(h, wire::kMaxServerFrame, hd))
            return 0;
        std::string body(hd.length, '\0');
        if (hd.length && recv(fd, body.data(), hd.length, MSG_WAITALL) != ssize_t(hd.length))
            return 0;
        if (payload)
            *payload = std::move(body);
        return hd.kind;
    }
    // The next frame other than a push or market record.
    std::uint16_t Answer(std::string* payload = nullptr)
    {
        for (;;) {
            const std::uint16_t k = Next(payload);
            if (k != wire::KPush && k != wire::KRecords)
                return k;
        }
    }
    // The error frame's text, empty for another frame.
    static std::string ErrorText(const std::string& payload)
    {
        CMmiReader r(payload);
        std::int32_t id = 0;
        CString text;
        r(id, text);
        return r.Ok() ? std::string(CW2A(text.GetString(), CP_UTF8)) : std::string();
    }
};

// Logs in and reads everything, counting the pushes, on a thread of its own.
class GoodClient {
public:
    explicit GoodClient(int port) : m_link(port)
    {
        // It attends the first merchandise's price.
        loggedIn = m_link.Send(LoginFrame(L"good")) && m_link.Answer() == wire::KLoginOk && m_link.Send(AttendAllFrame(1));
        m_thread = std::thread([this] {
            while (!m_stop) {
                const std::uint16_t k = m_link.Next();
                if (k == 0)
                    break;
                if (k == wire::KPush)
                    ++pushes;
            }
            ended = !m_stop;
        });
    }
    ~GoodClient()
    {
        m_stop = true;
        shutdown(m_link.fd, SHUT_RDWR);
        m_thread.join();
    }
    bool loggedIn = false;
    std::atomic<int> pushes{0};
    std::atomic<bool> ended{false};

private:
    Link m_link;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

bool WaitUntil(const std::function<bool()>& done, int ms = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

T_QuoteServerConfig SmallServer()
{
    T_QuoteServerConfig c;
    c.m_uSeed = 7;
    c.m_iStartTime = marketsim::BeijingTime(TradingDay(), 10, 0);
    c.m_iPushIntervalMs = 20;
    c.m_fReplaySpeed = 10;
    c.m_uMaxClientOutput = 1u << 20;
    c.m_uMaxTotalOutput = 4u << 20;
    c.m_uMaxTotalInput = 3u << 20;
    c.m_uMaxUsers = 40;
    c.m_uMaxBlocksPerUser = 6;
    c.m_uMaxMerchsPerUser = 300;
    c.m_uMaxMerchsTotal = 4000;
    c.m_uMaxBlockNameBytes = 24;
    c.m_iIdleUserSeconds = 3600;
    return c;
}

// The highest figures of the server's stats while it runs.
class StatsWatch {
public:
    explicit StatsWatch(const CQuoteServer& server) : m_server(server)
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                Take();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~StatsWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    T_QuoteServerStats Max()
    {
        Take();
        std::lock_guard lock(m_lock);
        return m_max;
    }

private:
    void Take()
    {
        const T_QuoteServerStats s = m_server.Stats();
        std::lock_guard lock(m_lock);
        m_max.m_uClients = std::max(m_max.m_uClients, s.m_uClients);
        m_max.m_uQueuedOutput = std::max(m_max.m_uQueuedOutput, s.m_uQueuedOutput);
        m_max.m_uLargestOutput = std::max(m_max.m_uLargestOutput, s.m_uLargestOutput);
        m_max.m_uQueuedInput = std::max(m_max.m_uQueuedInput, s.m_uQueuedInput);
        m_max.m_uUsers = std::max(m_max.m_uUsers, s.m_uUsers);
        m_max.m_uUserMerchs = std::max(m_max.m_uUserMerchs, s.m_uUserMerchs);
        m_max.m_uDroppedLinks = std::max(m_max.m_uDroppedLinks, s.m_uDroppedLinks);
    }
    const CQuoteServer& m_server;
    std::mutex m_lock;
    T_QuoteServerStats m_max;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::string Random(std::mt19937& rng, size_t n)
{
    std::string s(n, '\0');
    for (char& c : s)
        c = char(rng());
    return s;
}

}  // namespace

TEST(QuoteServerFuzz, HostileTrafficLeavesAGoodClientServedAndTheServerWithinItsLimits)
{
    const T_QuoteServerConfig config = SmallServer();
    CQuoteServer server(config);
    const int port = server.Listen("127.0.0.1", 0);
    ASSERT_TRUE(port && server.Start());
    StatsWatch watch(server);
    GoodClient good(port);
    ASSERT_TRUE(good.loggedIn);
    std::uint32_t universe = 0;
    {
        Link probe(port);
        std::string payload;
        ASSERT_TRUE(probe.Send(LoginFrame(L"probe")));
        ASSERT_EQ(probe.Answer(&payload), wire::KLoginOk);
        CMmiReader r(payload);
        std::int64_t now = 0;
        r(now, universe);
        ASSERT_GT(universe, 100u);
    }
    std::mt19937 rng(78);

    // Random bytes, 1 B to 70 KB, half of them after a login.
    for (int i = 0; i < 40; ++i) {
        Link l(port);
        if (i % 2)
            l.Send(LoginFrame(L"noise"));
        l.Send(Random(rng, 1 + rng() % 70000));
    }
    // Every cut of a login followed by two requests.
    const std::string stream = LoginFrame(L"cut") + KLineFrame(1, 50) + KLineFrame(2, 5);
    for (size_t cut = 1; cut < stream.size(); cut += 3) {
        Link l(port);
        l.Send(stream.substr(0, cut));
    }
    // Lengths beyond the limit end the link; an exact 1 MiB of garbage is refused, the link kept.
    for (std::uint32_t length : {0xFFFFFFFFu, wire::kMaxClientFrame + 1}) {
        Link l(port);
        std::string h = wire::Frame(wire::KRequest, "").substr(0, 8);
        h.append(reinterpret_cast<const char*>(&length), 4);
        l.Send(h);
        EXPECT_EQ(l.Next(), 0) << length;
    }
    {
        Link l(port);
        ASSERT_TRUE(l.Send(LoginFrame(L"big")));
        ASSERT_EQ(l.Answer(), wire::KLoginOk);
        l.Send(wire::Frame(wire::KRequest, Random(rng, wire::kMaxClientFrame)));
        EXPECT_EQ(l.Answer(), wire::KError);
        l.Send(KLineFrame(3, 10));
        EXPECT_EQ(l.Answer(), wire::KReply);
    }
    // Unknown kinds: an error each, the link kept; garbage bodies of every kind.
    {
        Link l(port);
        ASSERT_TRUE(l.Send(LoginFrame(L"kinds")));
        ASSERT_EQ(l.Answer(), wire::KLoginOk);
        for (std::uint16_t kind : {std::uint16_t(0), std::uint16_t(17), std::uint16_t(999), std::uint16_t(65535)}) {
            l.Send(wire::Frame(kind, "abc"));
            EXPECT_EQ(l.Answer(), wire::KError) << kind;
        }
    }
    for (int i = 0; i < 200; ++i) {
        Link l(port);
        l.Send(LoginFrame(L"bodies"));
        l.Send(wire::Frame(std::uint16_t(1 + i % 16), Random(rng, rng() % 300)));
    }
    // A client that sends its login a byte at a time is still served.
    {
        Link slow(port);
        for (char c : LoginFrame(L"slow")) {
            slow.Send(std::string(1, c));
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        EXPECT_EQ(slow.Answer(), wire::KLoginOk);
    }
    // Clients that never read: one floods pings before logging in, the others attend everything
    // and ask for long histories. Their links end; the queues never pass the limits.
    {
        std::vector<std::unique_ptr<Link>> deaf;
        deaf.push_back(std::make_unique<Link>(port));
        std::string pings;
        for (int i = 0; i < 20000; ++i) {
            CMmiWriter w;
            w.Put(std::uint64_t(i));
            pings += wire::Frame(wire::KPing, w.Bytes());
        }
        deaf.back()->Send(pings);
        for (int i = 0; i < 12; ++i) {
            deaf.push_back(std::make_unique<Link>(port));
            Link& l = *deaf.back();
            l.Send(LoginFrame(L"deaf") + AttendAllFrame(universe));
            std::string asks;
            for (int k = 0; k < 20; ++k)
                asks += KLineFrame(100 + k, 5000);
            l.Send(asks);
        }
        EXPECT_TRUE(WaitUntil([&] { return server.Stats().m_uDroppedLinks >= 6; }));
    }
    // Block copies: guests (each link its own user) and copies beyond the limits.
    {
        std::vector<marketsim::ServerBlock> big;
        for (int b = 0; b < 5; ++b) {
            marketsim::ServerBlock blk{"块" + std::to_string(b), -1, {}};
            for (int m = 0; m < 80; ++m)  // a few codes the universe lacks among them
                blk.merchs.push_back({1, std::to_string(600000 + m * 3)});
            big.push_back(blk);
        }
        std::vector<std::unique_ptr<Link>> users;
        for (int i = 0; i < 60; ++i) {
            users.push_back(std::make_unique<Link>(port));
            Link& l = *users.back();
            l.Send(LoginFrame(L"guest"));
            l.Send(BlocksFrame(big));
            std::vector<marketsim::ServerBlock> over = big;
            over.push_back({std::string(40, 'x'), INT32_MAX, {}});
            l.Send(BlocksFrame(over));
        }
        for (auto& l : users) {
            std::string payload;
            EXPECT_EQ(l->Answer(), wire::KLoginOk);
            const std::uint16_t first = l->Answer(&payload);
            EXPECT_TRUE(first == wire::KUserBlockAnswer || first == wire::KError);
            EXPECT_EQ(l->Answer(&payload), wire::KError);  // the copy over the limits
        }
        const T_QuoteServerStats s = server.Stats();
        EXPECT_LE(s.m_uUsers, config.m_uMaxUsers);
        EXPECT_LE(s.m_uUserMerchs, config.m_uMaxMerchsTotal);
        EXPECT_GT(s.m_uUserMerchs, 0u);
    }
    // Guests' copies go with their links.
    EXPECT_TRUE(WaitUntil([&] { return server.Stats().m_uUsers <= 3; }));

    // 200 links at once, each logging in.
    {
        std::vector<std::unique_ptr<Link>> many;
        for (int i = 0; i < 200; ++i) {
            many.push_back(std::make_unique<Link>(port));
            ASSERT_GE(many.back()->fd, 0) << i;
            many.back()->Send(LoginFrame(L"crowd"));
        }
        int in = 0;
        for (auto& l : many)
            in += l->Answer() == wire::KLoginOk;
        EXPECT_EQ(in, 200);
    }

    // The good client was served throughout and is served still; a new one logs in and is pushed to.
    const int before = good.pushes;
    EXPECT_TRUE(WaitUntil([&] { return good.pushes > before + 3; }));
    EXPECT_FALSE(good.ended);
    {
        Link late(port);
        ASSERT_TRUE(late.Send(LoginFrame(L"late")));
        EXPECT_EQ(late.Answer(), wire::KLoginOk);
        EXPECT_EQ(late.Next(), wire::KPush);
    }
    const T_QuoteServerStats most = watch.Max();
    EXPECT_LE(most.m_uQueuedOutput, config.m_uMaxTotalOutput);
    EXPECT_LE(most.m_uLargestOutput, config.m_uMaxClientOutput);
    EXPECT_LE(most.m_uQueuedInput, config.m_uMaxTotalInput);
    EXPECT_LE(most.m_uUsers, config.m_uMaxUsers);
    EXPECT_LE(most.m_uUserMerchs, config.m_uMaxMerchsTotal);
    EXPECT_GT(most.m_uQueuedOutput, config.m_uMaxTotalOutput / 2) << "the deaf clients never pressed on the limit";
    EXPECT_TRUE(WaitUntil([&] { return server.Stats().m_uClients == 1; }));
}

// A login names an account with its password, or is a guest while guests are allowed; a guest's
// blocks are its link's own, so nobody takes over another user's blocks.
TEST(QuoteServerFuzz, UsersAreKeptApart)
{
    const std::string folder = TestFolder("server-accounts");
    const std::string accounts = folder + "/accounts.ini";
    ASSERT_TRUE(CAccountStore(CString(accounts.c_str())).SetAccount(L"alice", L"s3cret"));
    for (bool guests : {true, false}) {
        SCOPED_TRACE(guests);
        T_QuoteServerConfig config = SmallServer();
        config.m_StrAccountFile = accounts;
        config.m_bGuestAllowed = guests;
        CQuoteServer server(config);
        const int port = server.Listen("127.0.0.1", 0);
        ASSERT_TRUE(port && server.Start());
        const struct {
            const wchar_t* user;
            const wchar_t* password;
            bool in;
        } logins[] = {
            {L"alice", nullptr, false}, {L"alice", L"wrong", false}, {L" alice ", L"s3cret", true},
            {L"bob", nullptr, guests},   {L"", nullptr, false},
        };
        for (const auto& row : logins) {
            Link l(port);
            ASSERT_TRUE(l.Send(LoginFrame(row.user, row.password)));
            std::string payload;
            const std::uint16_t k = l.Answer(&payload);
            EXPECT_EQ(k, row.in ? wire::KLoginOk : wire::KError) << static_cast<const char*>(CW2A(row.user));
            if (!row.in) {
                EXPECT_FALSE(Link::ErrorText(payload).empty());
                EXPECT_EQ(l.Next(), 0) << "a refused login ends its link";
            }
        }
        if (!guests)
            continue;
        // alice's copy, then a guest named alice and two guests of one name mirror theirs.
        const marketsim::ServerBlock mine{"我的", -1, {{1, "600000"}}};
        Link alice(port);
        alice.Send(LoginFrame(L"alice", L"s3cret") + BlocksFrame({mine}));
        ASSERT_EQ(alice.Answer(), wire::KLoginOk);
        ASSERT_EQ(alice.Answer(), wire::KUserBlockAnswer);
        Link g1(port), g2(port);
        g1.Send(LoginFrame(L"bob") + BlocksFrame({{"别人的", -1, {}}}));
        g2.Send(LoginFrame(L"bob"));
        ASSERT_EQ(g1.Answer(), wire::KLoginOk);
        ASSERT_EQ(g1.Answer(), wire::KUserBlockAnswer);
        ASSERT_EQ(g2.Answer(), wire::KLoginOk);
        // The second bob asks its blocks (a rename it cannot make): only the default block.
        marketsim::UserBlockRequest rename;
        rename.op = marketsim::UserBlockOp::RenameBlock;
        rename.block = "别人的";
        rename.newName = "抢来的";
        g2.Send(wire::Frame(wire::KUserBlock, wire::EncodeUserBlockRequest(5, rename)));
        std::string payload;
        ASSERT_EQ(g2.Answer(&payload), wire::KUserBlockAnswer);
        std::int32_t id = 0;
        bool agreed = true;
        std::vector<marketsim::ServerBlock> blocks;
        ASSERT_TRUE(wire::DecodeUserBlockAnswer(payload, id, agreed, blocks));
        EXPECT_FALSE(agreed);
        ASSERT_EQ(blocks.size(), 1u);
        // A second login on a link does not change its user.
        g2.Send(LoginFrame(L"alice", L"s3cret"));
        EXPECT_EQ(g2.Answer(), wire::KError);
        // alice, on a link of her own again, finds her copy as she left it.
        Link again(port);
        again.Send(LoginFrame(L"alice", L"s3cret"));
        ASSERT_EQ(again.Answer(), wire::KLoginOk);
        rename.block = "我的";
        rename.newName = "我的";
        again.Send(wire::Frame(wire::KUserBlock, wire::EncodeUserBlockRequest(6, rename)));
        ASSERT_EQ(again.Answer(&payload), wire::KUserBlockAnswer);
        ASSERT_TRUE(wire::DecodeUserBlockAnswer(payload, id, agreed, blocks));
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[1].name, "我的");
        EXPECT_EQ(blocks[1].merchs, mine.merchs);
    }
}

namespace {

// The server process with a descriptor limit of its own; its standard error is kept.
class LimitedServer {
public:
    bool Start(rlim_t fds, const std::vector<std::string>& extra = {})
    {
        m_log = TestFolder("server-fds") + "/stderr.txt";
        int out[2];
        if (pipe(out) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            const int err = ::open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
            rlimit lim{fds, fds};
            setrlimit(RLIMIT_NOFILE, &lim);
            const std::string t = std::to_string(TradingDay());
            const std::string time = t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2) + " 10:00";
            std::vector<std::string> args = {"marketsim-server", "--time", time, "--push-ms", "50", "--seed", "7"};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            // A sanitized server would keep what it frees in the sanitizer's quarantine, resident:
            // freed at once, its resident memory is what it holds (no effect on a plain build).
            const char* asan = getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":quarantine_size_mb=0").c_str(), 1);
            execv(MARKETSIM_SERVER_PATH, argv.data());
            _exit(127);
        }
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[128] = {};
        const bool got = f && std::fgets(line, sizeof line, f) != nullptr;
        if (f)
            std::fclose(f);
        const char* colon = got ? std::strrchr(line, ':') : nullptr;
        m_port = colon ? std::atoi(colon + 1) : 0;
        return m_port > 0;
    }
    ~LimitedServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // Ends the process as SIGTERM does (its last notices written).
    void Stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    int Port() const { return m_port; }
    std::vector<std::string> LogLines() const
    {
        std::ifstream f(m_log);
        std::vector<std::string> lines;
        for (std::string l; std::getline(f, l);)
            lines.push_back(l);
        return lines;
    }
    // Resident memory in KiB.
    long Rss() const
    {
        std::ifstream f("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string l; std::getline(f, l);)
            if (l.rfind("VmRSS:", 0) == 0)
                return std::atol(l.c_str() + 6);
        return 0;
    }

private:
    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_log;
};

}  // namespace

TEST(QuoteServerFuzz, OutOfDescriptorsTheServerWaitsInsteadOfSpinning)
{
    LimitedServer server;
    ASSERT_TRUE(server.Start(40));
    std::vector<std::unique_ptr<Link>> links;
    for (int i = 0; i < 60; ++i) {
        links.push_back(std::make_unique<Link>(server.Port()));
        links.back()->Send(LoginFrame(L"many"));
    }
    // Hold the server at its limit a while: a spinning server would try to accept tens of
    // thousands of times.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    links.erase(links.begin(), links.begin() + 40);  // descriptors free: the waiting links are taken
    Link late(server.Port());
    ASSERT_TRUE(late.Send(LoginFrame(L"late")));
    EXPECT_EQ(late.Answer(), wire::KLoginOk);
    EXPECT_EQ(late.Next(), wire::KPush);
    for (auto& l : links)
        EXPECT_EQ(l->Answer(), wire::KLoginOk);

    server.Stop();
    const std::vector<std::string> log = server.LogLines();
    size_t refusals = 0, tries = 0;
    std::string all;
    for (const std::string& l : log) {
        all += l + "\n";
        refusals += l.find("cannot take connections") != std::string::npos;
        if (l.find("failed for want of a descriptor") != std::string::npos)
            tries = std::strtoul(l.c_str() + l.find(": ") + 2, nullptr, 10);
    }
    EXPECT_EQ(refusals, 1u) << "told once:\n" << all;
    EXPECT_GE(tries, 1u) << all;
    EXPECT_LE(tries, 40u) << "tried again only after a back-off or a freed descriptor";  // a spin: thousands
}

// Clients that never read cannot take the process's memory beyond its queue limit.
TEST(QuoteServerFuzz, NonReadingClientsStayWithinTheServersQueueLimit)
{
    LimitedServer server;
    ASSERT_TRUE(server.Start(1024, {"--max-queued-mib", "8", "--max-client-queued-mib", "4"}));
    std::uint32_t universe = 0;
    {
        Link probe(server.Port());
        std::string payload;
        ASSERT_TRUE(probe.Send(LoginFrame(L"probe")));
        ASSERT_EQ(probe.Answer(&payload), wire::KLoginOk);
        CMmiReader r(payload);
        std::int64_t now = 0;
        r(now, universe);
    }
    const long base = server.Rss();
    ASSERT_GT(base, 0);
    long most = base;
    std::vector<std::unique_ptr<Link>> deaf;
    std::string asks;
    for (int k = 0; k < 40; ++k)
        asks += KLineFrame(100 + k, 5000, EKTBMinute);
    for (int i = 0; i < 40; ++i) {
        deaf.push_back(std::make_unique<Link>(server.Port()));
        int small = 4096;
        setsockopt(deaf.back()->fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        deaf.back()->Send(LoginFrame(L"deaf") + AttendAllFrame(universe) + asks);
        most = std::max(most, server.Rss());
    }
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        most = std::max(most, server.Rss());
    }
    // Without the total limit these clients take some 80 MiB (more in queues of 4 MiB each than
    // the system's socket buffers hold); the process keeps to its 8 MiB and some slack.
    EXPECT_LT(most - base, 32L * 1024) << "KiB over the start";
    deaf.clear();
    Link late(server.Port());
    // The server first ends forty links with full queues: on a loaded machine that takes a while.
    timeval patient{60, 0};
    setsockopt(late.fd, SOL_SOCKET, SO_RCVTIMEO, &patient, sizeof patient);
    ASSERT_TRUE(late.Send(LoginFrame(L"late")));
    EXPECT_EQ(late.Answer(), wire::KLoginOk);
}
