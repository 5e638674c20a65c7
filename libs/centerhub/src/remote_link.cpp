/*
 * Main tries the servers in turn through Open, which connects and logs in; Serve then cuts the
 * byte stream into frames and Dispatch hands them to the callbacks. Other threads send under
 * m_Lock through SendLocked, and what must outlive a connection is kept as finished frames that
 * Main replays on the next socket. Callbacks run on the link thread with m_Lock free, so they may
 * send, but they must not call Stop, which joins that thread. Stop reaches the thread through
 * m_StopCv during a pause and through the wake pipe during a connect or poll.
 */
#include "remote_link.h"

#include "text_util.h"
#include "wire.h"

#include "plugquote/PluginComm.h"
#include "sockcore/SocketClient.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace centerhub::detail {

namespace {

double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A connection to the server, through the proxy when there is one, within the time-out; -1
// when it fails (or the wake descriptor abandons it).
int ConnectTo(const T_QuoteServerEntry& s, const CProxyInfo* pProxy, int timeoutMs, CString& why, int wakeFd = -1)
{
    std::string reason;
    const int fd = sockcore::ConnectVia(pProxy, ToUtf8(s.m_StrAddr), s.m_iPort, timeoutMs, reason, wakeFd);
    if (fd < 0)
        why = CString(L"无法连接服务器: ") + FromUtf8(reason);
    return fd;
}

// Writes the whole buffer (the socket is non-blocking: waits while it is full, at most timeoutMs).
bool WriteAll(int fd, const std::string& data, int timeoutMs)
{
    size_t pos = 0;
    while (pos < data.size()) {
        // send may take just part of the data: of 1000 bytes with 600 accepted, pos becomes 600
        // and the next call offers the other 400. MSG_NOSIGNAL turns a vanished peer into an error
        // here instead of a SIGPIPE, which would by default end the process.
        const ssize_t n = ::send(fd, data.data() + pos, data.size() - pos, MSG_NOSIGNAL);
        if (n > 0) {
            pos += size_t(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, timeoutMs) != 1)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

// Reads one frame within the time-out (the login's answer, a pong): false when none came.
bool ReadFrame(int fd, int timeoutMs, std::string& buf, wire::Header& h, std::string& payload)
{
    // One deadline covers the whole frame, however many pieces it comes in: after 2000 of 3000 ms
    // the next poll waits at most 1000.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (buf.size() >= wire::kHeaderSize) {
            if (!wire::ReadHeader(reinterpret_cast<const unsigned char*>(buf.data()), wire::kMaxServerFrame, h))
                return false;
            if (buf.size() - wire::kHeaderSize >= h.length) {
                payload = buf.substr(wire::kHeaderSize, h.length);
                // Only this frame leaves buf; bytes behind it stay there for the caller.
                buf.erase(0, wire::kHeaderSize + h.length);
                return true;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, int(left)) != 1)
            return false;
        char tmp[65536];
        const ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
        if (n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EINTR)))
            return false;
        if (n > 0)
            buf.append(tmp, size_t(n));
    }
}

}  // namespace

RemoteLink::RemoteLink(const marketsim::Universe& universe, std::vector<T_QuoteServerEntry> servers, Timing timing,
                       Callbacks callbacks)
    : m_Universe(universe), m_aServers(std::move(servers)), m_Timing(timing), m_Cb(std::move(callbacks))
{
    // The flows are held by pointer because atomics can be neither copied nor moved, which a
    // growing vector needs. Index i means the same server in m_aServers and m_aFlows.
    for (size_t i = 0; i < m_aServers.size(); ++i)
        m_aFlows.push_back(std::make_unique<Flow>());
    // Non-blocking, so the loops that drain the pipe end once it is empty. Without a pipe, Serve
    // polls the socket alone and notices a stop at the next traffic or the link time-out.
    if (::pipe2(m_WakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        m_WakePipe[0] = m_WakePipe[1] = -1;
}

RemoteLink::~RemoteLink()
{
    // The thread polls the pipe, so it has to be joined before the descriptors are closed.
    Stop();
    for (int fd : m_WakePipe)
        if (fd >= 0)
            ::close(fd);
}

void RemoteLink::Start(const CString& StrUser, const CString& StrPassword, int iFirst)
{
    // A thread that ended after a failed first round is still joinable, so Stop has to come before
    // another Start.
    if (m_Thread.joinable() || m_aServers.empty())
        return;
    m_StrUser = StrUser;
    m_StrPassword = StrPassword;
    m_iFirst = iFirst >= 0 && iFirst < int(m_aServers.size()) ? iFirst : 0;
    if (m_WakePipe[0] >= 0) {
        char b[16];
        // A byte left by an earlier Stop would abandon the first connection attempt at once.
        while (::read(m_WakePipe[0], b, sizeof b) > 0) {
        }
    }
    m_bStop = false;
    m_Thread = std::thread([this] { Main(); });
}

void RemoteLink::SetProxy(const CProxyInfo* pProxy)
{
    m_bProxy = pProxy && pProxy->m_iType != CProxyInfo::EPTNone;
    if (m_bProxy)
        m_Proxy = *pProxy;
}

void RemoteLink::Stop()
{
    m_bStop = true;
    {
        // A waiter that has just found m_bStop false holds m_Lock until it sleeps. Taking the lock
        // here keeps the notify from falling between that check and the sleep, where it would be
        // lost.
        std::lock_guard lock(m_Lock);
        m_StopCv.notify_all();
    }
    if (m_WakePipe[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] auto n = ::write(m_WakePipe[1], &b, 1);
    }
    if (m_Thread.joinable())
        m_Thread.join();
}

void RemoteLink::Main()
{
    // Stays true until a login has succeeded: a first round without success ends the thread
    // through the failed callback, while later rounds are repeated until the link stops.
    bool bFirst = true;
    int next = m_iFirst;
    CString why;
    while (!m_bStop) {
        int fd = -1;
        int chosen = -1;
        // One round over every server from `next` on.
        for (size_t k = 0; k < m_aServers.size() && !m_bStop && fd < 0; ++k) {
            // With three servers and next = 2 the order is 2, 0, 1.
            const int i = int((size_t(next) + k) % m_aServers.size());
            fd = Open(i, why);
            chosen = i;
        }
        if (m_bStop) {
            // A stop may come just as Open succeeds; the socket is not in m_fd yet, so it is
            // closed here.
            if (fd >= 0)
                ::close(fd);
            break;
        }
        if (fd < 0) {
            if (bFirst) {
                // Each failed Open overwrites why, so this is the reason of the last server tried.
                if (m_Cb.failed)
                    m_Cb.failed(why);
                return;
            }
            std::unique_lock lock(m_Lock);
            m_StopCv.wait_for(lock, std::chrono::milliseconds(m_Timing.retryDelayMs), [this] { return m_bStop.load(); });
            continue;
        }
        Flow& flow = *m_aFlows[size_t(chosen)];
        flow.up = 0;
        flow.down = 0;
        flow.since = SteadySeconds();
        flow.connected = true;
        {
            // What the server must know again, then the requests still unanswered.
            std::lock_guard lock(m_Lock);
            // The socket is published and the kept frames replayed under one lock. Another
            // thread's frame cannot get in front of them, and a request goes out either from its
            // own Request call or from m_mapPending, not twice on this connection.
            m_fd = fd;
            m_iCurrent = chosen;
            std::string state;
            if (!m_StrAttends.empty())
                state += m_StrAttends;
            state += m_StrUserBlocks;
            for (const auto& [token, frame] : m_aSubs)
                state += frame;
            for (const auto& [id, frame] : m_mapPending)
                state += frame;
            SendLocked(state);
        }
        if (m_Cb.connected)
            m_Cb.connected(chosen, bFirst);
        bFirst = false;
        Serve(fd, chosen);
        {
            // Taking the lock waits for a sender that is still writing. From then on m_fd is -1,
            // so nobody writes to a descriptor number that close has freed.
            std::lock_guard lock(m_Lock);
            m_fd = -1;
            m_iCurrent = -1;
        }
        ::close(fd);
        flow.connected = false;
        if (m_bStop)
            break;
        if (m_Cb.lost)
            m_Cb.lost(chosen);
        // The same server first (a short drop), then the others.
        next = chosen;
        // The pause keeps a server that takes the login and drops the link at once from being
        // tried in a tight loop.
        std::unique_lock lock(m_Lock);
        m_StopCv.wait_for(lock, std::chrono::milliseconds(m_Timing.retryDelayMs), [this] { return m_bStop.load(); });
    }
}

int RemoteLink::Open(int i, CString& why)
{
    const T_QuoteServerEntry& s = m_aServers[size_t(i)];
    const int fd = ConnectTo(s, m_bProxy ? &m_Proxy : nullptr, m_Timing.connectTimeoutMs, why, m_WakePipe[0]);
    if (fd < 0)
        return -1;
    CMmiWriter w;
    w(wire::kProtocol, m_StrUser, m_StrPassword);
    const std::string login = wire::Frame(wire::KLogin, w.Bytes());
    std::string buf, payload;
    wire::Header h;
    // WriteAll and ReadFrame do not watch the wake pipe, so a stop during the login waits for the
    // answer or the time-out.
    if (!WriteAll(fd, login, m_Timing.connectTimeoutMs) || !ReadFrame(fd, m_Timing.connectTimeoutMs, buf, h, payload) ||
        h.kind != wire::KLoginOk) {
        why = L"服务器无应答";
        if (h.kind == wire::KError) {
            // The server's own reason ("用户名或密码错误", "协议版本不符").
            CMmiReader r(payload);
            std::int32_t id = 0;
            CString text;
            r(id, text);
            if (r.Ok() && !text.IsEmpty())
                why = text;
        }
        ::close(fd);
        return -1;
    }
    CMmiReader r(payload);
    std::int64_t now = 0;
    std::uint32_t count = 0;
    CString name;
    r(now, count, name);
    // Replies and pushes are decoded against the local universe, so a server that reports another
    // number of entries is turned down.
    if (!r.Ok() || count != m_Universe.Merchs().size()) {
        why = L"服务器的市场数据与本程序不符";
        ::close(fd);
        return -1;
    }
    m_aFlows[size_t(i)]->up += login.size();
    m_aFlows[size_t(i)]->down += wire::kHeaderSize + payload.size();
    m_StrLeftover = std::move(buf);  // pushes may follow the answer in the same read
    return fd;
}

void RemoteLink::Serve(int fd, int i)
{
    Flow& flow = *m_aFlows[size_t(i)];
    std::string in = std::move(m_StrLeftover);
    m_StrLeftover.clear();
    size_t pos = 0;
    // Bytes that came with the login's answer may already hold whole frames. They are parsed
    // before the first poll, or they would wait until the server sends again.
    bool bFirst = !in.empty();
    char tmp[65536];
    while (!m_bStop) {
        if (bFirst) {
            bFirst = false;
            goto frames;
        }
        {
        pollfd p[2] = {{fd, POLLIN, 0}, {m_WakePipe[0], POLLIN, 0}};
        const int n = ::poll(p, m_WakePipe[0] >= 0 ? 2 : 1, m_Timing.linkTimeoutMs);
        if (n == 0)
            return;  // nothing for the link time-out: the server stalls
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The byte itself means nothing: m_bStop at the head of the loop decides. Left in the
        // pipe, it would make every later poll return at once.
        if (p[1].revents & POLLIN) {
            char b[16];
            while (::read(m_WakePipe[0], b, sizeof b) > 0) {
            }
        }
        if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t got = ::recv(fd, tmp, sizeof tmp, 0);
        if (got == 0)
            return;
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return;
        }
        flow.down += std::uint64_t(got);
        in.append(tmp, size_t(got));
        }
    frames:
        // pos does not pass in.size(), so the unsigned subtraction cannot wrap. With two and a
        // half frames in the buffer, two are dispatched and the half waits for the next recv; the
        // used bytes are erased once, after the loop.
        while (in.size() - pos >= wire::kHeaderSize) {
            wire::Header h;
            if (!wire::ReadHeader(reinterpret_cast<const unsigned char*>(in.data() + pos), wire::kMaxServerFrame, h))
                return;  // a broken stream: connect anew
            if (in.size() - pos - wire::kHeaderSize < h.length)
                break;
            const std::string payload = in.substr(pos + wire::kHeaderSize, h.length);
            pos += wire::kHeaderSize + h.length;
            Dispatch(h.kind, payload);
        }
        in.erase(0, pos);
        pos = 0;
    }
}

void RemoteLink::Dispatch(std::uint16_t kind, const std::string& payload)
{
    switch (kind) {
    case wire::KReply: {
        Reply r;
        // A reply that does not decode leaves its request pending, so it is sent again on the next
        // connection.
        if (!wire::DecodeReply(payload, m_Universe, r))
            return;
        {
            std::lock_guard lock(m_Lock);
            // Erased before the callback runs, so that a new request made there under the same id
            // is not removed.
            m_mapPending.erase(r.id);
        }
        if (m_Cb.reply)
            m_Cb.reply(std::move(r));
        return;
    }
    case wire::KPush: {
        PushBatch b;
        std::int64_t t = 0;
        if (wire::DecodePush(payload, m_Universe, t, b) && m_Cb.push)
            m_Cb.push(t, std::move(b));
        return;
    }
    case wire::KPluginPush: {
        CMmiReader r(payload);
        std::uint64_t token = 0;
        std::int32_t id = -1;
        r(token, id);
        auto resp = r.Ok() ? PluginReadComm(r) : nullptr;
        if (resp && m_Cb.pluginPush)
            m_Cb.pluginPush(token, id, std::move(resp));
        return;
    }
    case wire::KRecords: {
        std::vector<std::pair<std::int32_t, T_MarketRecord>> recs;
        if (wire::DecodeRecords(payload, recs) && m_Cb.records)
            m_Cb.records(std::move(recs));
        return;
    }
    case wire::KError: {
        CMmiReader r(payload);
        std::int32_t id = -1;
        CString text;
        r(id, text);
        if (!r.Ok())
            return;
        // A negative id belongs to no request: nothing is erased, but the callback still gets the
        // text.
        if (id >= 0) {
            std::lock_guard lock(m_Lock);
            m_mapPending.erase(id);
        }
        if (m_Cb.error)
            m_Cb.error(id, text);
        return;
    }
    case wire::KUserBlockAnswer: {
        std::int32_t id = 0;
        bool bAgreed = false;
        std::vector<marketsim::ServerBlock> blocks;
        if (wire::DecodeUserBlockAnswer(payload, id, bAgreed, blocks) && m_Cb.userBlockAnswer)
            m_Cb.userBlockAnswer(id, bAgreed, std::move(blocks));
        return;
    }
    default: return;  // a kind this client does not know
    }
}

bool RemoteLink::SendLocked(const std::string& frame)
{
    if (m_fd < 0 || frame.empty())
        return false;
    // A failed write may have left part of a frame on the wire, after which the server could not
    // find the next header. The socket is shut down and not closed, because Main owns the
    // descriptor and Serve may be polling it.
    if (!WriteAll(m_fd, frame, m_Timing.linkTimeoutMs)) {
        // The reader notices the broken connection and reconnects.
        ::shutdown(m_fd, SHUT_RDWR);
        return false;
    }
    if (m_iCurrent >= 0)
        m_aFlows[size_t(m_iCurrent.load())]->up += frame.size();
    return true;
}

void RemoteLink::Request(int id, bool bPlugin, const std::string& comm)
{
    CMmiWriter w;
    w(std::int32_t(id), std::uint8_t(bPlugin ? 1 : 0));
    w.PutBytes(comm.data(), comm.size());
    std::string frame = wire::Frame(wire::KRequest, w.Bytes());
    std::lock_guard lock(m_Lock);
    SendLocked(frame);
    // Kept whether or not the send worked, so a request made without a connection goes out on the
    // next one. An id that is still pending gets the new frame. The send comes first because the
    // frame is moved away here.
    m_mapPending[id] = std::move(frame);
}

bool RemoteLink::SendUserBlock(const std::string& payload)
{
    const std::string frame = wire::Frame(wire::KUserBlock, payload);
    std::lock_guard lock(m_Lock);
    return SendLocked(frame);
}

void RemoteLink::SetUserBlockCopy(const std::string& payload)
{
    std::string frame = wire::Frame(wire::KUserBlockMirror, payload);
    std::lock_guard lock(m_Lock);
    SendLocked(frame);
    m_StrUserBlocks = std::move(frame);
}

void RemoteLink::SetAttends(const AttendList& list)
{
    CMmiWriter w;
    w.Put(std::uint32_t(list.size()));
    for (const auto& [idx, kinds] : list)
        w(idx, kinds);
    std::string frame = wire::Frame(wire::KAttend, w.Bytes());
    std::lock_guard lock(m_Lock);
    SendLocked(frame);
    m_StrAttends = std::move(frame);
}

void RemoteLink::Subscribe(std::uint64_t token, bool bBlocks, const std::string& pluginComm)
{
    CMmiWriter w;
    w(token, std::uint8_t(bBlocks ? 1 : 0));
    w.PutBytes(pluginComm.data(), pluginComm.size());
    std::string frame = wire::Frame(wire::KSubscribe, w.Bytes());
    std::lock_guard lock(m_Lock);
    SendLocked(frame);
    m_aSubs.emplace_back(token, std::move(frame));
}

void RemoteLink::DropSubscriber(std::uint64_t token)
{
    CMmiWriter w;
    w.Put(token);
    std::lock_guard lock(m_Lock);
    // Without a connection the send does nothing, and removing the kept frame is enough: the next
    // server is not told of the token.
    SendLocked(wire::Frame(wire::KDropSub, w.Bytes()));
    std::erase_if(m_aSubs, [token](const auto& s) { return s.first == token; });
}

unsigned RemoteLink::Ping(const T_QuoteServerEntry& server, int iTimeoutMs, unsigned kMaxPing, const CProxyInfo* pProxy)
{
    const double start = SteadySeconds();
    CString why;
    const int fd = ConnectTo(server, pProxy, iTimeoutMs, why);
    if (fd < 0)
        return kMaxPing;
    CMmiWriter w;
    w.Put(std::uint64_t(0x50494E47));
    std::string buf, payload;
    wire::Header h;
    const bool ok = WriteAll(fd, wire::Frame(wire::KPing, w.Bytes()), iTimeoutMs) &&
                    ReadFrame(fd, iTimeoutMs, buf, h, payload) && h.kind == wire::KPong;
    ::close(fd);
    if (!ok)
        return kMaxPing;
    const double ms = (SteadySeconds() - start) * 1000.0;
    // Rounds to the nearest millisecond and keeps a slow success apart from kMaxPing, the mark of
    // failure: with kMaxPing 1000, 12.6 ms gives 13 and 1200 ms gives 999.
    return std::min<unsigned>(unsigned(ms + 0.5), kMaxPing - 1);
}

}  // namespace centerhub::detail
