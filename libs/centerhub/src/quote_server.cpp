/*
 * Runs a quote server on one poll loop that accepts links, cuts their input into frames, answers
 * requests and pushes market changes at a fixed interval. Listen must come first: it binds the
 * socket and builds the engine, after which Start serves on a new thread or Run on the caller's.
 * Received bytes go through ReadFrom to Handle, whose answers Send queues in the client's buffer
 * for WriteTo to send. Tick moves the market clock on and queues the pushes the same way. Close
 * merely marks a link and frees its buffers; the end of the round closes the descriptor and erases
 * the client.
 */
#include "centerhub/QuoteServer.h"

#include "feed.h"
#include "text_util.h"
#include "wire.h"

#include "centerhub/AccountStore.h"
#include "centerhub/UserBlockManager.h"
#include "plugquote/PluginComm.h"

#include <marketsim/clock.h>
#include <marketsim/engine.h>
#include <marketsim/user_blocks.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <list>
#include <malloc.h>
#include <mutex>
#include <thread>

using namespace centerhub::detail;

namespace {

// Seconds on the steady clock, so a change of the system time moves neither the replay nor the
// idle times. The value has no meaning as a date; it has to be compared with other values from
// here, as Detach and DropIdle do with theirs.
double RealSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A closed link that held this much makes the server hand freed memory back to the system.
constexpr size_t kTrimAfter = 1u << 20;
// An emptied buffer larger than this is let go rather than kept for the next burst.
constexpr size_t kKeptBuffer = 64u << 10;

// A guest's user: never a name of the accounts file (no INI key holds a line break), and
// one per link.
std::string GuestUser(std::uint64_t serial)
{
    return "\nguest#" + std::to_string(serial);
}

}  // namespace

// The clients, the engine, the user blocks and the buffer totals are used without a lock and
// belong to the thread that runs Serve. Other threads reach the loop through the atomics and the
// wake pipe, and read the figures through the copy under statsLock.
struct CQuoteServer::Impl {
    // One link. Clients live in a std::list, so the pointers and references that Serve, Tick and
    // Handle hold stay good while others are added; erasing waits for the end of the round.
    struct Client {
        int fd = -1;
        std::string in;
        std::string out;
        // Bytes of out before this position are sent but still in the buffer. They are cut off
        // later, in bulk, instead of after each send.
        size_t outPos = 0;
        bool loggedIn = false;
        bool guest = false;
        // Once set it stays set. The client then takes no more input or output and waits for the
        // sweep at the end of the round in Serve.
        bool closing = false;
        std::string user;  // the login's account (or the link's guest): whose blocks the requests concern
        std::unique_ptr<Feed> feed;
        size_t heldOut = 0, heldIn = 0;  // the buffers' capacities, as counted in the totals
        // With 5000 bytes in out and outPos at 3000, 2000 are still to be sent.
        size_t Pending() const { return out.size() - outPos; }
    };

    T_QuoteServerConfig config;
    // Declared before recordFeed, userBlocks and clients because members are destroyed in reverse
    // order: whatever was built on the engine goes before the engine does.
    std::unique_ptr<marketsim::Engine> engine;
    std::unique_ptr<Feed> recordFeed;  // the market records, the same for every client
    std::unique_ptr<marketsim::UserBlockDesk> userBlocks;  // every user's server blocks
    marketsim::ReplayClock replay;
    int listenFd = -1;
    int wakePipe[2] = {-1, -1};
    int port = 0;
    std::atomic<bool> stop{false};
    std::atomic<bool> stalled{false};
    std::atomic<size_t> clientCount{0};
    std::thread thread;
    std::list<Client> clients;
    // -1 matches no market minute, so the first Tick fetches the records.
    std::int64_t lastRecordMinute = -1;
    // The full set of the last minute looked at, not just what was sent, so that Tick can tell
    // which markets changed.
    std::vector<std::pair<std::int32_t, T_MarketRecord>> lastRecords;
    std::string pushBuffer;  // reused by every push
    // The round's changes and their encoded quotes, shared by every client; the sequence the
    // last round went up to.
    SharedPush sharedPush;
    std::uint64_t pushSequence = 0;
    std::unique_ptr<CAccountStore> accounts;
    std::uint64_t guestSerial = 0;
    // What the clients' buffers hold (their capacities: the memory they take).
    size_t queuedOutput = 0;
    size_t queuedInput = 0;
    bool trim = false;        // a large buffer went: hand memory back after the round
    // Out of descriptors: the listener waits out of the poll set until then (or a link ends).
    bool acceptPaused = false;
    std::chrono::steady_clock::time_point acceptResume;
    std::chrono::steady_clock::time_point lastAcceptFailure;
    std::uint64_t acceptFailures = 0;
    std::uint64_t droppedLinks = 0;
    mutable std::mutex statsLock;
    T_QuoteServerStats stats;

    void Serve();
    void Accept();
    void ReadFrom(Client& c);
    void WriteTo(Client& c);
    void Handle(Client& c, std::uint16_t kind, const std::string& payload);
    void Send(Client& c, std::uint16_t kind, const std::string& payload);
    void SendError(Client& c, std::int32_t id, const wchar_t* text);
    void Tick();
    void Close(Client& c);
    // Ends the links with the longest queues until `total` (output or input) is within cap.
    void DropLargest(size_t& total, size_t cap, bool bOutput);
    // Room for `more` bytes in a buffer of c within its total; false: c's link ended.
    bool Reserve(Client& c, bool bOutput, size_t more);
    // The totals follow c's buffers.
    void Account(Client& c);
    void Log(const std::string& line) const;
    void PublishStats();
};

CQuoteServer::CQuoteServer(const T_QuoteServerConfig& config) : m_pImpl(std::make_unique<Impl>())
{
    // The config is copied and its unusable values replaced: no start time means the present, a
    // speed of zero or less means 1.0, and a push interval under 10 ms becomes 10, which keeps the
    // loop from ticking without pause.
    m_pImpl->config = config;
    if (m_pImpl->config.m_iStartTime <= 0)
        m_pImpl->config.m_iStartTime = std::int64_t(std::time(nullptr));
    if (m_pImpl->config.m_fReplaySpeed <= 0)
        m_pImpl->config.m_fReplaySpeed = 1.0;
    if (m_pImpl->config.m_iPushIntervalMs < 10)
        m_pImpl->config.m_iPushIntervalMs = 10;
}

// The serving thread has to be joined before the descriptors are closed, or the loop could poll a
// number that has since been given to something else.
CQuoteServer::~CQuoteServer()
{
    Stop();
    for (auto& c : m_pImpl->clients)
        ::close(c.fd);
    if (m_pImpl->listenFd >= 0)
        ::close(m_pImpl->listenFd);
    for (int fd : m_pImpl->wakePipe)
        if (fd >= 0)
            ::close(fd);
}

// Returns the bound port, or 0 on failure. A second call after success changes nothing and returns
// the same port.
int CQuoteServer::Listen(const std::string& StrHost, int iPort)
{
    Impl& d = *m_pImpl;
    if (d.listenFd >= 0)
        return d.port;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* res = nullptr;
    const std::string service = std::to_string(iPort);
    if (getaddrinfo(StrHost.empty() ? nullptr : StrHost.c_str(), service.c_str(), &hints, &res) != 0 || !res)
        return 0;
    int fd = -1;
    // The resolver may offer several addresses, for instance IPv6 and IPv4; the first that can be
    // both bound and listened on is kept, and fd goes back to -1 after a failed try so that the
    // loop goes on.
    for (addrinfo* ai = res; ai && fd < 0; ai = ai->ai_next) {
        fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        const int one = 1;
        // Lets a restarted server bind its port while old connections still sit in TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd, 64) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(res);
    if (fd < 0)
        return 0;
    // The port is read back from the socket because iPort 0 lets the system choose one.
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len);
    d.port = ntohs(ss.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
    // Accept calls accept4 until nothing is left; on a blocking listener that last call would hold
    // up the whole loop.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    // Both ends are non-blocking: Serve reads the pipe until it is empty, and Stop must not hang
    // on a full one.
    if (::pipe2(d.wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(fd);
        return 0;
    }
    // Start and Run take a valid listenFd as the sign that Listen succeeded, so it is set after
    // the last step that can return 0.
    d.listenFd = fd;

    marketsim::EngineConfig ec;
    ec.seed = d.config.m_uSeed;
    ec.syntheticTotal = d.config.m_uSyntheticTotal;
    d.engine = std::make_unique<marketsim::Engine>(ec);
    d.engine->SetTime(d.config.m_iStartTime);
    d.recordFeed = std::make_unique<Feed>(*d.engine);
    d.userBlocks = std::make_unique<marketsim::UserBlockDesk>(&d.engine->GetUniverse(),
                                                              ToUtf8(CUserBlockManager::GetDefaultUserOptionsBlockName()));
    marketsim::UserBlockLimits limits;
    limits.maxUsers = d.config.m_uMaxUsers;
    limits.maxBlocksPerUser = d.config.m_uMaxBlocksPerUser;
    limits.maxMerchsPerUser = d.config.m_uMaxMerchsPerUser;
    limits.maxMerchsTotal = d.config.m_uMaxMerchsTotal;
    limits.maxNameBytes = d.config.m_uMaxBlockNameBytes;
    d.userBlocks->SetLimits(limits);
    if (!d.config.m_StrAccountFile.empty())
        d.accounts = std::make_unique<CAccountStore>(FromUtf8(d.config.m_StrAccountFile));
    // Market time is tied to RealSeconds at this point, after the engine is built. Tick must hand
    // MarketTime the same clock.
    d.replay.Start(d.config.m_iStartTime, RealSeconds(), d.config.m_fReplaySpeed);
    return d.port;
}

// False without a successful Listen or while a thread has not been joined yet. After Stop it can
// be called again, since stop is cleared here, and the clients still in the list are served on.
bool CQuoteServer::Start()
{
    if (m_pImpl->listenFd < 0 || m_pImpl->thread.joinable())
        return false;
    m_pImpl->stop = false;
    m_pImpl->thread = std::thread([this] { m_pImpl->Serve(); });
    return true;
}

// Blocks the caller until Stop. The flag is not cleared here, so a Stop that came earlier ends the
// loop before its first round.
void CQuoteServer::Run()
{
    if (m_pImpl->listenFd >= 0)
        m_pImpl->Serve();
}

void CQuoteServer::Stop()
{
    // The flag goes up before the byte is written: the loop, woken by the pipe, must find it set.
    // Without the byte a stop would wait for the poll to time out.
    m_pImpl->stop = true;
    if (m_pImpl->wakePipe[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] auto n = ::write(m_pImpl->wakePipe[1], &b, 1);
    }
    // A call from the serving thread itself, such as from the log callback, just sets the flag, as
    // a thread cannot join itself.
    if (m_pImpl->thread.joinable() && m_pImpl->thread.get_id() != std::this_thread::get_id())
        m_pImpl->thread.join();
}

int CQuoteServer::Port() const { return m_pImpl->port; }
size_t CQuoteServer::ClientCount() const { return m_pImpl->clientCount.load(); }
void CQuoteServer::SetStalled(bool bStalled) { m_pImpl->stalled = bStalled; }

// Figures of the last finished round, as a copy; zero or default values until the first round has
// ended.
T_QuoteServerStats CQuoteServer::Stats() const
{
    std::lock_guard lock(m_pImpl->statsLock);
    return m_pImpl->stats;
}

void CQuoteServer::Impl::Log(const std::string& line) const
{
    if (config.m_fnLog)
        config.m_fnLog(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// The figures are gathered into a local first and the lock covers just the copy, so a caller of
// Stats waits no longer than that.
void CQuoteServer::Impl::PublishStats()
{
    T_QuoteServerStats s;
    s.m_uClients = clients.size();
    s.m_uQueuedOutput = queuedOutput;
    for (const Client& c : clients)
        s.m_uLargestOutput = std::max(s.m_uLargestOutput, c.heldOut);
    s.m_uQueuedInput = queuedInput;
    s.m_uUsers = userBlocks->UserCount();
    s.m_uUserMerchs = userBlocks->MerchCount();
    s.m_uAcceptFailures = acceptFailures;
    s.m_uDroppedLinks = droppedLinks;
    std::lock_guard lock(statsLock);
    stats = s;
}

void CQuoteServer::Impl::Serve()
{
    using clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(config.m_iPushIntervalMs);
    auto nextTick = clock::now() + interval;
    std::vector<pollfd> fds;
    std::vector<Client*> owners;
    while (!stop) {
        fds.clear();
        owners.clear();
        // The places are fixed: 0 is the wake pipe, 1 the listener, and the clients follow from 2.
        // A paused listener keeps its place with -1, which poll skips, so the indices into owners
        // still match.
        fds.push_back({wakePipe[0], POLLIN, 0});
        owners.push_back(nullptr);
        if (acceptPaused && clock::now() >= acceptResume)
            acceptPaused = false;
        // A listener that cannot accept stays readable: polled, it would wake the loop at once.
        fds.push_back({acceptPaused ? -1 : listenFd, POLLIN, 0});
        owners.push_back(nullptr);
        const bool bStalled = stalled;
        for (auto& c : clients) {
            // A stalled server asks for no events, so clients' data stays in the socket. Poll
            // reports errors and hang-ups even so, and such links still end.
            short ev = 0;
            if (!bStalled)
                ev = short(POLLIN | (c.outPos < c.out.size() ? POLLOUT : 0));
            // POLLOUT is asked for just while something is queued; an idle socket is nearly always
            // writable and would wake the loop without end.
            fds.push_back({c.fd, ev, 0});
            owners.push_back(&c);
        }
        const auto until = acceptPaused ? std::min(nextTick, acceptResume) : nextTick;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now()).count();
        ::poll(fds.data(), fds.size(), int(std::max<long long>(0, wait)));
        // Checked again because Stop may be what ended the poll; no more input is handled then.
        if (stop)
            break;
        if (fds[0].revents & POLLIN) {
            char buf[64];
            while (::read(wakePipe[0], buf, sizeof buf) > 0) {
            }
        }
        // New clients are appended to the list, not to fds or owners, so the loop below does not
        // see them; they are polled from the next round on.
        if (fds[1].revents & POLLIN)
            Accept();
        for (size_t i = 2; i < fds.size(); ++i) {
            Client& c = *owners[i];
            if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) {
                // A peer may send its last frames and hang up at once. While there is input the
                // link is left to ReadFrom, which closes it on reaching the end.
                if (!(fds[i].revents & POLLIN))
                    c.closing = true;
            }
            // closing is looked at before each step, since handling an earlier client may have
            // ended this one through DropLargest, and ReadFrom may end it before WriteTo.
            if (!c.closing && (fds[i].revents & POLLIN))
                ReadFrom(c);
            if (!c.closing && (fds[i].revents & POLLOUT))
                WriteTo(c);
        }
        if (clock::now() >= nextTick) {
            if (!stalled)
                Tick();
            // Ticks keep their rhythm after a small delay but are not made up after a long one. At
            // an interval of 100, a tick due at 1000 and done at 1030 is followed by 1100; one
            // done at 1250 finds 1100 already past and goes on at 1350.
            nextTick += interval;
            if (nextTick < clock::now())
                nextTick = clock::now() + interval;
        }
        for (auto it = clients.begin(); it != clients.end();) {
            if (it->closing) {
                // For a link that Close has already handled, the second call finds empty buffers
                // and loggedIn false, so the user is not detached twice. Links marked directly in
                // the poll loop get their clean-up here.
                Close(*it);  // its buffers and its user's link, if not done yet
                ::close(it->fd);
                it = clients.erase(it);
                acceptPaused = false;  // a descriptor is free again
            } else {
                ++it;
            }
        }
        // Comes after the sweep, so that the memory of the erased clients can go back too.
        if (trim) {
            trim = false;
            ::malloc_trim(0);
        }
        clientCount = clients.size();
        PublishStats();
    }
    if (acceptFailures)
        Log("quote server: " + std::to_string(acceptFailures) + " tries to take a connection failed for want of a descriptor");
}

void CQuoteServer::Impl::Accept()
{
    // Takes connections until the backlog is empty, where accept4 fails with EAGAIN and the
    // function returns. An interrupted call or a connection dropped by its peer does not end the
    // loop.
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The connection waits in the backlog until a descriptor frees or the
                // back-off has passed.
                const auto now = std::chrono::steady_clock::now();
                ++acceptFailures;
                acceptPaused = true;
                acceptResume = now + std::chrono::milliseconds(config.m_iAcceptBackoffMs);
                // Told once; again only after a quiet minute (a server at its limit would
                // otherwise tell it at every freed descriptor).
                if (acceptFailures == 1 || now - lastAcceptFailure >= std::chrono::minutes(1))
                    Log(std::string("quote server: cannot take connections (") + std::strerror(errno) +
                        "); new connections wait until a descriptor is free");
                lastAcceptFailure = now;
            }
            return;
        }
        const int one = 1;
        // Small frames such as replies and pushes go out at once instead of being held back to be
        // joined with later ones.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Client& c = clients.emplace_back();
        c.fd = fd;
        c.feed = std::make_unique<Feed>(*engine);
    }
}

// May be called more than once, and from deep inside Handle or Tick. The descriptor stays open and
// the client stays in the list, because callers up the stack still hold references to it and fds
// still holds its number.
void CQuoteServer::Impl::Close(Client& c)
{
    c.closing = true;
    // What the link held goes now, not when its round ends.
    if (c.heldOut + c.heldIn >= kTrimAfter)
        trim = true;
    std::string().swap(c.out);
    std::string().swap(c.in);
    c.outPos = 0;
    Account(c);
    // A guest's name is not given out again, so its blocks go with the link. An account's blocks
    // stay, stamped with the time, until DropIdle in Tick finds them idle too long.
    if (c.loggedIn) {
        c.loggedIn = false;
        if (c.guest)
            userBlocks->Drop(c.user);
        else
            userBlocks->Detach(c.user, std::int64_t(RealSeconds()));
    }
}

// Has to follow whatever changes a buffer's capacity. With a total of 300000, a buffer counted as
// 65536 that now holds 131072 makes it 300000 - 65536 + 131072 = 365536.
void CQuoteServer::Impl::Account(Client& c)
{
    queuedOutput = queuedOutput - c.heldOut + c.out.capacity();
    c.heldOut = c.out.capacity();
    queuedInput = queuedInput - c.heldIn + c.in.capacity();
    c.heldIn = c.in.capacity();
}

// total is a reference to queuedOutput or queuedInput, which Close lowers through Account; that is
// how the loop gets ahead. It gives up when no open client holds anything. The caller's own client
// may be among those ended.
void CQuoteServer::Impl::DropLargest(size_t& total, size_t cap, bool bOutput)
{
    while (total > cap) {
        Client* largest = nullptr;
        size_t most = 0;
        for (Client& o : clients) {
            const size_t held = bOutput ? o.heldOut : o.heldIn;
            if (!o.closing && held > most) {
                most = held;
                largest = &o;
            }
        }
        if (!largest)
            return;
        ++droppedLinks;
        Close(*largest);
    }
}

bool CQuoteServer::Impl::Reserve(Client& c, bool bOutput, size_t more)
{
    std::string& buf = bOutput ? c.out : c.in;
    // Moving the unsent bytes to the front may make enough room without taking memory; the test
    // for need below then returns early.
    if (bOutput && c.outPos > 0 && buf.size() + more > buf.capacity()) {
        buf.erase(0, c.outPos);  // what was sent goes before the buffer grows
        c.outPos = 0;
    }
    const size_t need = buf.size() + more;
    if (need <= buf.capacity())
        return true;
    // Grows as the string would (doubling, though never past what one client may hold),
    // counted before it takes the memory.
    const size_t most = bOutput ? config.m_uMaxClientOutput : wire::kMaxClientFrame + wire::kHeaderSize + 65536;
    // With 60000 bytes in a capacity of 65536 and 10000 more to come, need is 70000 and doubling
    // gives 131072, so the buffer grows by 65536 if most allows it. need wins where it is larger,
    // as with a first small buffer.
    const size_t next = std::max(need, std::min(2 * buf.capacity(), most));
    const size_t grow = next - buf.capacity();
    size_t& total = bOutput ? queuedOutput : queuedInput;
    const size_t cap = bOutput ? config.m_uMaxTotalOutput : config.m_uMaxTotalInput;
    // The others are cut down far enough for the growth to fit: with a cap of 100, a growth of 30
    // and a total of 90, links end until the total is at most 70.
    if (total + grow > cap) {
        // The slowest readers (the longest queues) go first, this client among them.
        DropLargest(total, cap > grow ? cap - grow : 0, bOutput);
        // c's own buffers were freed by the drop, and the caller must not append to them.
        if (c.closing)
            return false;
    }
    // A fresh string takes exactly that much (growing one in place may double it).
    std::string grown;
    grown.reserve(next);
    grown.append(buf);
    buf.swap(grown);
    Account(c);
    return true;
}

// Reads what the socket holds, handles the complete frames and sends their answers. It may return
// with c closed.
void CQuoteServer::Impl::ReadFrom(Client& c)
{
    char buf[65536];
    for (;;) {
        const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n > 0) {
            if (!Reserve(c, false, size_t(n)))
                return;
            c.in.append(buf, size_t(n));
            // A read that does not fill buf has emptied the socket for now, which saves a further
            // call. Later data shows up in the next poll.
            if (size_t(n) < sizeof buf)
                break;
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            Close(c);
        break;
    }
    size_t pos = 0;
    // closing has to be tested first: Handle may end the link and empty c.in, and size() - pos
    // would then wrap round to a huge number.
    while (!c.closing && c.in.size() - pos >= wire::kHeaderSize) {
        wire::Header h;
        if (!wire::ReadHeader(reinterpret_cast<const unsigned char*>(c.in.data() + pos), wire::kMaxClientFrame, h)) {
            // Nothing after a broken header can be trusted to be a frame: the link ends.
            Close(c);
            break;
        }
        // The frame is not complete yet; its bytes stay in c.in, from the header on, until more
        // arrive.
        if (c.in.size() - pos - wire::kHeaderSize < h.length)
            break;
        // A copy, because answering may close this client and free c.in while Handle is still
        // reading the payload.
        const std::string payload = c.in.substr(pos + wire::kHeaderSize, h.length);
        pos += wire::kHeaderSize + h.length;
        Handle(c, h.kind, payload);
    }
    if (c.closing)
        return;  // its buffers are gone already
    // The handled frames are removed together, once, so that many small frames in one read do not
    // shift the rest of the buffer each time.
    c.in.erase(0, pos);
    if (c.in.empty() && c.in.capacity() > kKeptBuffer)
        std::string().swap(c.in);
    Account(c);
    // The answers leave in this round; whatever the socket does not take waits for POLLOUT.
    WriteTo(c);
}

void CQuoteServer::Impl::WriteTo(Client& c)
{
    while (c.outPos < c.out.size()) {
        const ssize_t n = ::send(c.fd, c.out.data() + c.outPos, c.out.size() - c.outPos, MSG_NOSIGNAL);
        if (n > 0) {
            c.outPos += size_t(n);
            continue;
        }
        // The socket is full or the call was interrupted: the rest stays queued from outPos on.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        Close(c);
        return;
    }
    if (c.outPos == c.out.size()) {
        // A burst's buffer is not kept once it has gone out.
        if (c.out.capacity() > kKeptBuffer)
            std::string().swap(c.out);
        c.out.clear();
        c.outPos = 0;
        Account(c);
    } else if (c.outPos > (1u << 20)) {
        // Part of a long queue is sent, and the sent megabyte or more is cut off. erase leaves the
        // capacity as it was, so the totals need no update.
        c.out.erase(0, c.outPos);
        c.outPos = 0;
    }
}

// Puts a frame in the queue without sending it; WriteTo does that. The link may be closed on
// return, which callers notice through closing. The limit counts unsent bytes with the header: at
// a limit of 1000 with 900 pending, a frame of 100 still fits and one of 101 ends the link.
void CQuoteServer::Impl::Send(Client& c, std::uint16_t kind, const std::string& payload)
{
    if (c.closing)
        return;
    const size_t frame = wire::kHeaderSize + payload.size();
    if (c.Pending() + frame > config.m_uMaxClientOutput) {
        // Not reading: the link ends.
        ++droppedLinks;
        Close(c);
        return;
    }
    if (!Reserve(c, true, frame))
        return;
    wire::AppendFrame(c.out, kind, payload);
}

// The id names the request that failed; callers pass -1 when the error belongs to no particular
// one.
void CQuoteServer::Impl::SendError(Client& c, std::int32_t id, const wchar_t* text)
{
    CMmiWriter w;
    w(id, CString(text));
    Send(c, wire::KError, w.Bytes());
}

// Login and ping are answered before the test for loggedIn; the other kinds need a login. A
// refused login ends the link, while other bad requests get an error and leave it open.
void CQuoteServer::Impl::Handle(Client& c, std::uint16_t kind, const std::string& payload)
{
    CMmiReader r(payload);
    if (kind == wire::KLogin) {
        std::uint32_t protocol = 0;
        CString user, password;
        r(protocol, user);
        if (r.Ok() && r.Remaining() > 0)
            r(password);  // a client without a password field logs in without one
        if (!r.Ok() || protocol != wire::kProtocol) {
            SendError(c, -1, L"协议版本不符");
            return;
        }
        if (c.loggedIn) {
            // A link keeps the user it logged in as.
            SendError(c, -1, L"已登录");
            return;
        }
        user.Trim();
        // An empty name is refused before anything else. Without an accounts file there is nobody
        // to check against: a name is then a guest if guests are allowed, and unknown if not.
        const CAccountStore::E_CheckResult result =
            user.IsEmpty() ? CAccountStore::ECREmptyUser
            : accounts     ? accounts->Check(user, password, config.m_bGuestAllowed)
                           : (config.m_bGuestAllowed ? CAccountStore::ECRGuest : CAccountStore::ECRUnknownUser);
        if (result != CAccountStore::ECRAccepted && result != CAccountStore::ECRGuest) {
            SendError(c, -1, result == CAccountStore::ECREmptyUser ? L"请输入用户名" : L"用户名或密码错误");
            // Sent right away, since Close throws the queue away and the client would not learn
            // why it was refused.
            WriteTo(c);
            Close(c);
            return;
        }
        c.loggedIn = true;
        c.guest = result == CAccountStore::ECRGuest;
        c.user = c.guest ? GuestUser(++guestSerial) : ToUtf8(user);
        userBlocks->Attach(c.user);
        CMmiWriter w;
        // The answer carries the market time, the number of merchs and the server's name. That
        // number is also the bound for the indices in KAttend.
        w(std::int64_t(engine->Now()), std::uint32_t(engine->GetUniverse().Merchs().size()),
          FromUtf8(config.m_StrName));
        Send(c, wire::KLoginOk, w.Bytes());
        return;
    }
    if (kind == wire::KPing) {
        std::uint64_t token = 0;
        r.Get(token);
        CMmiWriter w;
        w.Put(token);
        Send(c, wire::KPong, w.Bytes());
        return;
    }
    if (!c.loggedIn) {
        SendError(c, -1, L"未登录");
        return;
    }
    switch (kind) {
    case wire::KRequest: {
        std::int32_t id = -1;
        std::uint8_t plugin = 0;
        r(id, plugin);
        if (plugin) {
            auto req = r.Ok() ? PluginReadComm(r) : nullptr;
            // Types that work by push are refused here; KSubscribe is the way to ask for those.
            if (!req || !r.Ok() || Feed::IsPluginPushType(*req) || !Feed::IsServedPluginType(req->GetCommType())) {
                SendError(c, id, L"无法识别的请求");
                return;
            }
            // The id from the frame replaces whatever the request itself carried, so the reply is
            // matched by the id the client sent.
            req->m_iCommunicationId = id;
            Reply rep = c.feed->ServePlugin(*req);
            rep.id = id;
            Send(c, wire::KReply, wire::EncodeReply(rep));
        } else {
            auto req = r.Ok() ? MmiReadComm(r) : nullptr;
            if (!req || !r.Ok() || !IsRequestCommType(req->GetCommType())) {
                SendError(c, id, L"无法识别的请求");
                return;
            }
            req->m_iCommunicationId = id;
            Reply rep = c.feed->Serve(*req);
            rep.id = id;
            Send(c, wire::KReply, wire::EncodeReply(rep));
        }
        return;
    }
    case wire::KAttend: {
        std::uint32_t n = 0;
        r.Get(n);
        const size_t total = engine->GetUniverse().Merchs().size();
        // An entry takes 8 bytes, so n = 3 needs exactly 24 left. The check comes before the list
        // is built, or a large n in a short frame would allocate for entries that are not there. n
        // = 0 passes and sets an empty list.
        if (!r.Ok() || size_t(n) * 8 != r.Remaining()) {
            SendError(c, -1, L"关注列表无效");
            return;
        }
        AttendList list(n);
        for (auto& [idx, kinds] : list) {
            r(idx, kinds);
            // One index out of range refuses the whole list. SetAttends has not been called yet,
            // so the earlier attends stay in force.
            if (idx >= total) {
                SendError(c, -1, L"关注列表无效");
                return;
            }
        }
        c.feed->SetAttends(list);
        return;
    }
    case wire::KSubscribe: {
        std::uint64_t token = 0;
        std::uint8_t blocks = 0;
        r(token, blocks);
        auto req = r.Ok() ? PluginReadComm(r) : nullptr;
        // The token only tells the client's subscribers apart; it is never a pointer here.
        const void* subscriber = reinterpret_cast<const void*>(std::uintptr_t(token));
        if (!req || !r.Ok()) {
            SendError(c, -1, L"无法识别的请求");
        } else if (blocks) {
            if (auto* b = PluginCast<CMmiReqLogicBlock>(req.get()))
                c.feed->SubscribeLogicBlocks(*b, subscriber);
            else
                SendError(c, -1, L"无法识别的请求");
        } else if (!c.feed->SubscribePlugin(*req, subscriber)) {
            SendError(c, req->m_iCommunicationId, L"无法识别的请求");
        }
        return;
    }
    case wire::KDropSub: {
        std::uint64_t token = 0;
        r.Get(token);
        if (r.Ok())
            c.feed->DropPluginSubscriber(reinterpret_cast<const void*>(std::uintptr_t(token)));
        return;
    }
    case wire::KUserBlock: {
        std::int32_t id = 0;
        marketsim::UserBlockRequest req;
        if (!wire::DecodeUserBlockRequest(payload, id, req) || c.user.empty()) {
            SendError(c, -1, L"无法识别的请求");
            return;
        }
        // The link's own user is put in, so that a request changes no blocks but those of the user
        // who logged in.
        req.user = c.user;
        // The server's desk never holds its answers: the verdict comes at once.
        bool bAgreed = false;
        // The callback writes to a local by reference, so it must have run by the time Submit
        // returns. If it did not run, the answer would say not agreed.
        userBlocks->Submit(std::move(req), [&bAgreed](marketsim::UserBlockVerdict v) {
            bAgreed = v == marketsim::UserBlockVerdict::Agreed;
        });
        // Refused or agreed, the answer carries the user's blocks as the server now has them, so
        // the client can fall back to them.
        Send(c, wire::KUserBlockAnswer, wire::EncodeUserBlockAnswer(id, bAgreed, userBlocks->Blocks(c.user)));
        return;
    }
    case wire::KUserBlockMirror: {
        std::vector<marketsim::ServerBlock> blocks;
        if (!wire::DecodeUserBlocks(payload, blocks) || c.user.empty()) {
            SendError(c, -1, L"无法识别的请求");
            return;
        }
        if (!userBlocks->Mirror(c.user, blocks)) {
            SendError(c, -1, L"自选股超出服务器的上限");
            return;
        }
        // Answered with the ids the server keeps the blocks by.
        Send(c, wire::KUserBlockAnswer, wire::EncodeUserBlockAnswer(0, true, userBlocks->Blocks(c.user)));
        return;
    }
    default: SendError(c, -1, L"无法识别的请求"); return;
    }
}

// Brings the engine to the present market time before anything is gathered, so one round's
// records, plug-in answers and quotes belong to the same moment.
void CQuoteServer::Impl::Tick()
{
    userBlocks->DropIdle(std::int64_t(RealSeconds()), config.m_iIdleUserSeconds);
    const std::int64_t t = replay.MarketTime(RealSeconds());
    // Engine time goes forward or stands still; an equal or earlier replay time leaves it alone.
    if (t > engine->Now())
        engine->SetTime(t);
    const std::int64_t now = engine->Now();
    std::string records;
    // Rounded down to the minute: 34259 gives 570 * 60 = 34200. Records are looked up once per
    // market minute, however many ticks fall into it.
    const std::int64_t minute = now / 60 * 60;
    if (minute != lastRecordMinute) {
        lastRecordMinute = minute;
        auto all = recordFeed->MarketRecords(minute);
        std::vector<std::pair<std::int32_t, T_MarketRecord>> changed;
        for (const auto& [market, rec] : all) {
            bool same = false;
            for (const auto& o : lastRecords)
                same = same || (o.first == market && o.second.m_iRiseCount == rec.m_iRiseCount &&
                                o.second.m_iFallCount == rec.m_iFallCount &&
                                o.second.m_iEqualCount == rec.m_iEqualCount && o.second.m_fAmount == rec.m_fAmount);
            // A market without an equal entry from the last look is sent, which includes one that
            // was not there before.
            if (!same)
                changed.emplace_back(market, rec);
        }
        lastRecords = std::move(all);
        if (!changed.empty())
            records = wire::EncodeRecords(changed);
    }
    // What changed is found once; each changed quote is encoded once, by the first client that
    // attends it, and copied for the others. A client that is not at the last round's sequence
    // (new, or set back) finds its own changes, once.
    {
        marketsim::ChangeSet cs = engine->ChangedSince(pushSequence);
        sharedPush.Reset(pushSequence, cs.sequence, std::move(cs.merchIndices));
        pushSequence = cs.sequence;
    }
    for (auto& c : clients) {
        // Tested for each client as its turn comes, because a Send to an earlier one may have
        // ended this one to make room. The list itself does not change during the loop.
        if (!c.loggedIn || c.closing)
            continue;
        if (!records.empty())
            Send(c, wire::KRecords, records);
        for (auto& p : c.feed->PluginPushPass()) {
            CMmiWriter w;
            // The subscriber is the token the client gave in KSubscribe, sent back as a number for
            // it to find its own subscriber by.
            w(std::uint64_t(reinterpret_cast<std::uintptr_t>(p.subscriber)), std::int32_t(p.id));
            PluginWriteComm(w, *p.resp);
            Send(c, wire::KPluginPush, w.Bytes());
        }
        if (Reply news = c.feed->NewsPushPass(); !news.resps.empty())
            Send(c, wire::KReply, wire::EncodeReply(news));
        // Sent also when nothing changed: the client knows the link and the clock are alive.
        wire::BeginPush(pushBuffer, now);
        PushBatch batch;
        std::uint32_t count = 0;
        if (c.feed->PushPass(sharedPush, pushBuffer, count, batch))
            wire::EndPush(pushBuffer, count, batch);
        else
            wire::EncodePush(pushBuffer, now, c.feed->PushPass());
        Send(c, wire::KPush, pushBuffer);
        // Sent before the next client's turn, so that a client that keeps up has its queue emptied
        // at once and adds little to the total output.
        WriteTo(c);
    }
}
