/*
 * Opens TCP connections, directly or through an HTTP, SOCKS4 or SOCKS5 proxy, and runs a client
 * whose worker thread connects and then passes received bytes to a notify object. ConnectVia turns
 * the time-out into one deadline and hands it to the TCP connect and then to the proxy handshake,
 * so both draw on the same budget. Waits on the socket also watch a wake descriptor, which is how
 * Close interrupts a worker that is connecting or idle. Construct has to succeed before
 * ConnectServer, because it creates the pipe behind that descriptor. Close sets the stop flag,
 * wakes and joins the worker, then empties the pipe for the next connection.
 */
#include "sockcore/SocketClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace sockcore {

namespace {

using Clock = std::chrono::steady_clock;

std::string Utf8(const CString& s)
{
    // A high and a low surrogate are joined into one code point first: D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600, which needs the four-byte form. A unit that already holds a
    // code point above 0xFFFF reaches that form directly.
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i) {
        unsigned c = unsigned(s[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.GetLength()) {
            const unsigned lo = unsigned(s[i + 1]);
            if (lo >= 0xDC00 && lo < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                ++i;
            }
        }
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            // Two-byte form: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string Base64(const std::string& in)
{
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap round to a huge value for inputs
    // shorter than two bytes.
    for (; i + 2 < in.size(); i += 3) {
        // Each char goes through uint8_t first; a negative char would otherwise be sign-extended
        // and give an index beyond the table. "a:b" is 61 3A 62 and becomes "YTpi".
        const unsigned v = unsigned(std::uint8_t(in[i])) << 16 | unsigned(std::uint8_t(in[i + 1])) << 8 | std::uint8_t(in[i + 2]);
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
    }
    // A single byte left over gives two characters and two pads: "a" becomes "YQ==". When the
    // length is a multiple of three, neither branch runs.
    if (i + 1 == in.size()) {
        const unsigned v = unsigned(std::uint8_t(in[i])) << 16;
        out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const unsigned v = unsigned(std::uint8_t(in[i])) << 16 | unsigned(std::uint8_t(in[i + 1])) << 8;
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
    }
    return out;
}

// Clamped at 0 because poll takes a negative time-out as "wait for ever"; a passed deadline thus
// becomes an immediate check.
int LeftMs(Clock::time_point deadline)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return ms > 0 ? int(ms) : 0;
}

// Waits for the socket (events) or the wake descriptor; false on time-out, wake or error.
bool Wait(int fd, short events, int wakeFd, Clock::time_point deadline, std::string& why)
{
    for (;;) {
        pollfd p[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
        // The deadline is a fixed point in time, so a retry after EINTR waits only for what is
        // left. Without a wake descriptor only the first entry is polled.
        const int n = ::poll(p, wakeFd >= 0 ? 2 : 1, LeftMs(deadline));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0) {
            why = "timed out";
            return false;
        }
        if (n < 0) {
            why = std::strerror(errno);
            return false;
        }
        // Checked before the socket is reported ready, so a wake wins when both have something.
        if (wakeFd >= 0 && (p[1].revents & POLLIN)) {
            why = "abandoned";
            return false;
        }
        // Also reached when poll reports only an error or hang-up on the socket; the caller's next
        // send, recv or getsockopt then finds the cause.
        return true;
    }
}

bool SendAll(int fd, const std::string& data, int wakeFd, Clock::time_point deadline, std::string& why)
{
    size_t pos = 0;
    while (pos < data.size()) {
        // A send may take only part of the data, so pos moves on by what was accepted.
        // MSG_NOSIGNAL makes a broken connection an error return instead of a SIGPIPE that would
        // end the process.
        const ssize_t n = ::send(fd, data.data() + pos, data.size() - pos, MSG_NOSIGNAL);
        if (n > 0) {
            pos += size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!Wait(fd, POLLOUT, wakeFd, deadline, why))
                return false;
        } else {
            why = n < 0 ? std::strerror(errno) : "connection closed";
            return false;
        }
    }
    return true;
}

// Exactly n bytes.
bool RecvExact(int fd, size_t n, std::string& out, int wakeFd, Clock::time_point deadline, std::string& why)
{
    out.clear();
    char buf[512];
    while (out.size() < n) {
        // Never asks for more than is still missing, so bytes that follow the expected reply stay
        // in the socket for the next reader.
        const ssize_t got = ::recv(fd, buf, std::min(sizeof buf, n - out.size()), 0);
        if (got > 0) {
            out.append(buf, size_t(got));
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!Wait(fd, POLLIN, wakeFd, deadline, why))
                return false;
        } else {
            why = "the proxy closed the connection";
            return false;
        }
    }
    return true;
}

// Returns a connected, non-blocking descriptor that the caller must close, or -1 with the reason
// in why. Addresses are tried in the resolver's order, all under the same deadline.
int TcpConnect(const std::string& host, int port, int wakeFd, Clock::time_point deadline, std::string& why)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* res = nullptr;
    const std::string service = std::to_string(port);
    if (port <= 0 || port > 65535 || getaddrinfo(host.c_str(), service.c_str(), &hints, &res) != 0 || !res) {
        why = "cannot resolve " + host;
        return -1;
    }
    int fd = -1;
    for (addrinfo* ai = res; ai && fd < 0; ai = ai->ai_next) {
        fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            continue;
        int err = 0;
        socklen_t len = sizeof err;
        // A non-blocking connect normally reports EINPROGRESS. The socket turns writable when the
        // attempt ends, whether it worked or not, so SO_ERROR has to be read to tell success from,
        // say, a refused connection.
        if ((::connect(fd, ai->ai_addr, ai->ai_addrlen) != 0 && errno != EINPROGRESS) ||
            !Wait(fd, POLLOUT, wakeFd, deadline, why) || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err) {
            if (err)
                why = std::strerror(err);
            else if (why.empty())
                why = std::strerror(errno);
            ::close(fd);
            // Back to -1 so that the loop goes on to the next address.
            fd = -1;
        }
    }
    freeaddrinfo(res);
    if (fd >= 0) {
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

bool HttpConnect(int fd, const CProxyInfo& p, const std::string& host, int port, int wakeFd, Clock::time_point deadline,
                 std::string& why)
{
    // An IPv6 address has colons of its own and needs brackets to set it apart from the port:
    // "::1" and 443 give "[::1]:443".
    const std::string target = (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
    std::string req = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
    if (!p.m_StrUserName.IsEmpty())
        req += "Proxy-Authorization: Basic " + Base64(Utf8(p.m_StrUserName) + ":" + Utf8(p.m_StrPassword)) + "\r\n";
    req += "\r\n";
    if (!SendAll(fd, req, wakeFd, deadline, why))
        return false;
    // The answer's head, byte by byte so nothing of the tunnel is read with it.
    std::string head, b;
    // The size limit keeps a proxy that never ends its header from holding the loop and growing
    // the string; the status line is then judged from what has arrived.
    while (head.size() < 8192 && head.find("\r\n\r\n") == std::string::npos) {
        if (!RecvExact(fd, 1, b, wakeFd, deadline, why))
            return false;
        head += b;
    }
    // In "HTTP/1.1 200 OK" the first space is at 8, so the code is read from 9 to 11. Any other
    // code, such as 407, fails and its first line goes into the reason.
    const size_t sp = head.find(' ');
    if (head.compare(0, 5, "HTTP/") != 0 || sp == std::string::npos || head.compare(sp + 1, 3, "200") != 0) {
        why = "the proxy refused: " + head.substr(0, head.find("\r\n"));
        return false;
    }
    return true;
}

bool Socks4Connect(int fd, const std::string& host, int port, int wakeFd, Clock::time_point deadline, std::string& why)
{
    // Version 4, command 1 (connect), then the port with its high byte first: 8080 is 0x1F90 and
    // goes out as 1F 90.
    std::string req = {4, 1, char((port >> 8) & 0xFF), char(port & 0xFF)};
    in_addr a{};
    if (inet_pton(AF_INET, host.c_str(), &a) == 1) {
        // inet_pton already leaves the four bytes in network order, so they are copied as they lie
        // in memory.
        req.append(reinterpret_cast<const char*>(&a), 4);
        req.push_back('\0');  // no user id
    } else {
        // The SOCKS4a form: the proxy resolves the name.
        req += std::string("\0\0\0\1", 4);
        // This zero ends an empty user id; the host name follows with a zero of its own.
        req.push_back('\0');
        req += host;
        req.push_back('\0');
    }
    std::string rep;
    // All eight reply bytes are read although only two are judged; any left behind would be taken
    // for tunnel data.
    if (!SendAll(fd, req, wakeFd, deadline, why) || !RecvExact(fd, 8, rep, wakeFd, deadline, why))
        return false;
    if (rep[0] != 0 || std::uint8_t(rep[1]) != 90) {
        why = "the proxy refused (SOCKS4 code " + std::to_string(std::uint8_t(rep[1])) + ")";
        return false;
    }
    return true;
}

bool Socks5Connect(int fd, const CProxyInfo& p, const std::string& host, int port, int wakeFd,
                   Clock::time_point deadline, std::string& why)
{
    const bool auth = !p.m_StrUserName.IsEmpty();
    // Method 0 (no login) is always offered, method 2 (user name and password) only with a user
    // name set. The explicit lengths are needed because the strings contain zero bytes.
    const std::string greet = auth ? std::string("\5\2\0\2", 4) : std::string("\5\1\0", 3);
    std::string rep;
    if (!SendAll(fd, greet, wakeFd, deadline, why) || !RecvExact(fd, 2, rep, wakeFd, deadline, why))
        return false;
    if (rep[0] != 5 || (rep[1] != 0 && !(auth && rep[1] == 2))) {
        why = "the proxy offers no method we have";
        return false;
    }
    if (rep[1] == 2) {
        const std::string user = Utf8(p.m_StrUserName), pass = Utf8(p.m_StrPassword);
        // Each length travels in a single byte, hence the limit of 255; the host name below has
        // the same one.
        if (user.size() > 255 || pass.size() > 255) {
            why = "user name or password too long";
            return false;
        }
        std::string a = {1, char(user.size())};
        a += user;
        a.push_back(char(pass.size()));
        a += pass;
        if (!SendAll(fd, a, wakeFd, deadline, why) || !RecvExact(fd, 2, rep, wakeFd, deadline, why))
            return false;
        if (rep[1] != 0) {
            why = "the proxy refused the user name or password";
            return false;
        }
    }
    if (host.size() > 255) {
        why = "host name too long";
        return false;
    }
    // Address type 3 sends the host as text with a length byte, so the proxy resolves it; numeric
    // addresses take this way too.
    std::string req = {5, 1, 0, 3, char(host.size())};
    req += host;
    req.push_back(char((port >> 8) & 0xFF));
    req.push_back(char(port & 0xFF));
    // Only the fixed four bytes are read here, as the length of the rest depends on the type in
    // the fourth.
    if (!SendAll(fd, req, wakeFd, deadline, why) || !RecvExact(fd, 4, rep, wakeFd, deadline, why))
        return false;
    if (rep[0] != 5 || rep[1] != 0) {
        why = "the proxy refused (SOCKS5 code " + std::to_string(std::uint8_t(rep[1])) + ")";
        return false;
    }
    // The bound address the reply carries, by its type.
    size_t rest = 0;
    std::string len;
    switch (rep[3]) {
    case 1: rest = 4 + 2; break;
    case 4: rest = 16 + 2; break;
    case 3:
        if (!RecvExact(fd, 1, len, wakeFd, deadline, why))
            return false;
        // The length byte plus two for the port: a name of 11 bytes leaves 13 to read.
        rest = std::uint8_t(len[0]) + 2u;
        break;
    default: why = "the proxy answered with an unknown address type"; return false;
    }
    // The bound address is not used, but reading it leaves the socket at the first byte of the
    // tunnel.
    return RecvExact(fd, rest, rep, wakeFd, deadline, why);
}

}  // namespace

// On success the caller owns the returned non-blocking descriptor; on failure the result is -1 and
// StrWhy holds the reason. A negative iWakeFd means the call cannot be woken early.
int ConnectVia(const CProxyInfo* pProxy, const std::string& StrHost, int iPort, int iTimeoutMs, std::string& StrWhy,
               int iWakeFd)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(1, iTimeoutMs));
    const bool proxied = pProxy && pProxy->m_iType != CProxyInfo::EPTNone;
    if (!proxied)
        return TcpConnect(StrHost, iPort, iWakeFd, deadline, StrWhy);
    if (pProxy->m_iType < CProxyInfo::EPTHttp || pProxy->m_iType > CProxyInfo::EPTSocks5) {
        StrWhy = "unknown proxy kind";
        return -1;
    }
    // TcpConnect checks only the proxy's port, so the target's is checked here. The SOCKS requests
    // keep just 16 bits: 65616 would go out as 80.
    if (iPort <= 0 || iPort > 65535) {
        StrWhy = "bad port";
        return -1;
    }
    const int fd = TcpConnect(Utf8(pProxy->m_StrAddress), pProxy->m_iPort, iWakeFd, deadline, StrWhy);
    if (fd < 0) {
        StrWhy = "proxy: " + StrWhy;
        return -1;
    }
    bool ok = false;
    switch (pProxy->m_iType) {
    case CProxyInfo::EPTHttp: ok = HttpConnect(fd, *pProxy, StrHost, iPort, iWakeFd, deadline, StrWhy); break;
    case CProxyInfo::EPTSocks4: ok = Socks4Connect(fd, StrHost, iPort, iWakeFd, deadline, StrWhy); break;
    default: ok = Socks5Connect(fd, *pProxy, StrHost, iPort, iWakeFd, deadline, StrWhy); break;
    }
    if (!ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace sockcore

// ---- the client ----------------------------------------------------------------------------------

CSocketClient::CSocketClient(CSocketNotify* pNotify) : m_pNotify(pNotify) {}

CSocketClient::~CSocketClient()
{
    // The worker polls the pipe, so it must be joined before the descriptors are closed.
    Close();
    for (int fd : m_WakePipe)
        if (fd >= 0)
            ::close(fd);
}

bool CSocketClient::Construct()
{
    // A second call keeps the existing pipe. O_NONBLOCK is needed by Close, whose emptying loop
    // ends when a read finds nothing.
    if (!m_bConstructed)
        m_bConstructed = ::pipe2(m_WakePipe, O_CLOEXEC | O_NONBLOCK) == 0;
    return m_bConstructed;
}

// True means only that the worker was started; the outcome of the connection comes later through
// m_pNotify.
bool CSocketClient::ConnectServer(const CString& StrHost, int iPort)
{
    if (!m_bConstructed)
        return false;
    // The old worker must be joined before m_bStop is cleared, or it could miss the stop;
    // assigning to a std::thread that is still joinable would also end the program.
    Close();
    m_bStop = false;
    m_Thread = std::thread([this, host = sockcore::Utf8(StrHost), iPort] { Main(host, iPort); });
    return true;
}

// Must not run on the worker thread, and so not from inside a notification, since a thread cannot
// join itself. Calling it with no connection, or twice, does no harm.
void CSocketClient::Close()
{
    m_bStop = true;
    if (m_WakePipe[1] >= 0) {
        const char b = 1;
        // The result can be ignored: if the pipe is full, it is readable already and wakes the
        // worker just the same.
        [[maybe_unused]] auto n = ::write(m_WakePipe[1], &b, 1);
    }
    if (m_Thread.joinable())
        m_Thread.join();
    // Emptied only after the join, when nobody else reads it. A byte left over would make the next
    // connection give up at once as "abandoned".
    if (m_WakePipe[0] >= 0) {
        char buf[16];
        while (::read(m_WakePipe[0], buf, sizeof buf) > 0) {
        }
    }
}

// Runs on the worker thread, and so do the notifications it makes. m_Proxy and m_iTimeoutMs are
// read here, so they need to be set before ConnectServer.
void CSocketClient::Main(std::string host, int port)
{
    std::string why;
    const int fd = sockcore::ConnectVia(&m_Proxy, host, port, m_iTimeoutMs, why, m_WakePipe[0]);
    if (m_bStop) {
        if (fd >= 0)
            ::close(fd);
        return;  // abandoned: nobody is told
    }
    if (fd < 0) {
        // -1 marks a failed connection attempt; later errors carry errno, or 0 when the peer
        // closed in an orderly way.
        if (m_pNotify)
            m_pNotify->OnSocketError(-1, CString(CA2W(why.c_str(), CP_UTF8)));
        return;
    }
    if (m_pNotify)
        m_pNotify->OnSocketConnected();
    char buf[4096];
    while (!m_bStop) {
        // There is no time-out here, so an idle connection ends its wait only through the socket
        // or the byte that Close writes.
        pollfd p[2] = {{fd, POLLIN, 0}, {m_WakePipe[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR)
            break;
        if (m_bStop || (p[1].revents & POLLIN))
            break;
        // After an interrupted poll this may find nothing; the socket is non-blocking, so it
        // returns EAGAIN and the loop polls again.
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n > 0) {
            if (m_pNotify)
                m_pNotify->OnSocketReceive(buf, int(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            if (m_pNotify && !m_bStop)
                m_pNotify->OnSocketError(n == 0 ? 0 : errno, L"connection closed");
            break;
        }
    }
    ::close(fd);
}
