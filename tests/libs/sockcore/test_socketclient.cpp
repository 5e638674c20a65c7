// The socket client through local proxies of each kind: what each proxy is asked, its
// refusals, and bytes through an established tunnel.
#include "sockcore/SocketClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Binds to loopback with port 0, so the system picks a free port and tests don't compete for a
// fixed one. Returns the listening descriptor, or -1 when bind or listen fails.
int Listener(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 4) != 0)
        return -1;
    socklen_t len = sizeof a;
    // The chosen port is known only after bind, so it is read back here.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// TCP may deliver a request in pieces, hence the loop. If the peer closes early, the shorter text
// is returned and shows up as a mismatch in what was asked.
std::string ReadN(int fd, size_t n)
{
    std::string s(n, '\0');
    size_t got = 0;
    while (got < n) {
        const ssize_t r = recv(fd, s.data() + got, n - got, 0);
        if (r <= 0)
            return s.substr(0, got);
        got += size_t(r);
    }
    return s;
}

// Reads a byte at a time so that nothing beyond the terminator is taken from the stream; the
// result includes the terminator.
std::string ReadUntil(int fd, const std::string& end)
{
    std::string s;
    char c;
    while (s.find(end) == std::string::npos && recv(fd, &c, 1, 0) == 1)
        s.push_back(c);
    return s;
}

// A proxy on a local port that takes one connection: `handshake` reads the client's request
// (what it asked is kept) and answers; when it returns true the proxy echoes what follows.
class LocalProxy {
public:
    explicit LocalProxy(std::function<bool(int fd, std::string& asked)> handshake)
    {
        m_fd = Listener(m_iPort);
        // The thread starts once the listener and its port are set, so Port() is valid as soon as
        // the constructor returns.
        m_Thread = std::thread([this, handshake] {
            const int c = accept(m_fd, nullptr, nullptr);
            if (c < 0)
                return;
            std::string asked;
            const bool ok = handshake(c, asked);
            {
                // Asked() may be called from the test's thread, so the request is stored under the
                // lock. It is stored before the echo starts.
                std::lock_guard lock(m_Lock);
                m_StrAsked = asked;
            }
            char buf[256];
            ssize_t n;
            // The echo runs until the client closes. MSG_NOSIGNAL keeps a send to a closed
            // connection from raising SIGPIPE and ending the test process.
            while (ok && (n = recv(c, buf, sizeof buf, 0)) > 0)
                (void)!send(c, buf, size_t(n), MSG_NOSIGNAL);
            close(c);
        });
    }
    ~LocalProxy()
    {
        // On Linux, closing a descriptor does not wake a thread blocked in accept, but shutdown
        // does. Without it the join below could wait forever when no client ever came.
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        if (m_Thread.joinable())
            m_Thread.join();
    }
    int Port() const { return m_iPort; }
    // Waits until the proxy is done with its connection (the client closed or was refused).
    void Join()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }
    // Complete only after the handshake has ended, so callers use Join() first.
    std::string Asked()
    {
        std::lock_guard lock(m_Lock);
        return m_StrAsked;
    }

private:
    int m_fd = -1;
    int m_iPort = 0;
    std::thread m_Thread;
    std::mutex m_Lock;
    std::string m_StrAsked;
};

// Notes which event came first and collects received bytes, under a lock because callbacks and the
// waiting test can be on different threads.
class Recorder : public CSocketNotify {
public:
    void OnSocketConnected() override { Add("connected"); }
    void OnSocketReceive(const char* p, int n) override
    {
        std::lock_guard lock(m_Lock);
        received.append(p, size_t(n));
        m_Cv.notify_all();
    }
    void OnSocketError(int, const CString&) override { Add("error"); }
    // The predicate runs with m_Lock held: it may read first and received directly, but must not
    // call a method that takes the lock. Returns false if it is still unmet after ten seconds.
    bool WaitFor(const std::function<bool()>& done)
    {
        std::unique_lock lock(m_Lock);
        return m_Cv.wait_for(lock, std::chrono::seconds(10), done);
    }
    std::string first, received;

private:
    void Add(const char* what)
    {
        std::lock_guard lock(m_Lock);
        // Later events don't overwrite the first, so an error after a successful connection leaves
        // "connected" in place.
        if (first.empty())
            first = what;
        m_Cv.notify_all();
    }
    std::mutex m_Lock;
    std::condition_variable m_Cv;
};

CProxyInfo Proxy(int type, int port, const wchar_t* user = L"", const wchar_t* password = L"")
{
    CProxyInfo p;
    p.m_iType = type;
    p.m_StrAddress = L"127.0.0.1";
    p.m_iPort = port;
    p.m_StrUserName = user;
    p.m_StrPassword = password;
    return p;
}

}  // namespace

TEST(SocketClient, ProxiesOfEachKindAreAskedForTheServerAndTheirRefusalsReported)
{
    struct Case {
        const char* what;
        int type;
        const wchar_t* user;
        const wchar_t* password;
        std::function<bool(int, std::string&)> proxy;
        std::string asked;  // what the proxy must have been asked
        bool connected;
    };
    // The HTTP password contains a colon on purpose: Basic credentials are split at the first
    // colon, so later ones belong to the password.
    const std::vector<Case> cases = {
        {"HTTP with a user", CProxyInfo::EPTHttp, L"u", L"p:w",
         [](int fd, std::string& asked) {
             asked = ReadUntil(fd, "\r\n\r\n");
             const std::string ok = "HTTP/1.1 200 Connection established\r\n\r\n";
             return send(fd, ok.data(), ok.size(), 0) > 0;
         },
         "CONNECT quotes.test:80 HTTP/1.1\r\nHost: quotes.test:80\r\nProxy-Authorization: Basic dTpwOnc=\r\n\r\n", true},
        {"HTTP refusing", CProxyInfo::EPTHttp, L"", L"",
         [](int fd, std::string& asked) {
             asked = ReadUntil(fd, "\r\n\r\n");
             const std::string no = "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n";
             (void)!send(fd, no.data(), no.size(), 0);
             // Returning false skips the echo and closes the connection.
             return false;
         },
         "CONNECT quotes.test:80 HTTP/1.1\r\nHost: quotes.test:80\r\n\r\n", false},
        {"SOCKS4 with a name (4a form)", CProxyInfo::EPTSocks4, L"ignored", L"ignored",
         [](int fd, std::string& asked) {
             asked = ReadN(fd, 9);
             asked += ReadUntil(fd, std::string(1, '\0'));
             // The reply starts with a NUL, so its length must be given or the string would be
             // empty.
             const std::string ok("\0\x5a\0\0\0\0\0\0", 8);
             return send(fd, ok.data(), ok.size(), 0) > 0;
         },
         std::string("\4\1\0\x50\0\0\0\1\0quotes.test\0", 21), true},
        {"SOCKS4 refusing", CProxyInfo::EPTSocks4, L"", L"",
         [](int fd, std::string& asked) {
             asked = ReadN(fd, 9);
             asked += ReadUntil(fd, std::string(1, '\0'));
             const std::string no("\0\x5b\0\0\0\0\0\0", 8);
             (void)!send(fd, no.data(), no.size(), 0);
             return false;
         },
         std::string("\4\1\0\x50\0\0\0\1\0quotes.test\0", 21), false},
        {"SOCKS5 with user and password", CProxyInfo::EPTSocks5, L"用户", L"pw",
         [](int fd, std::string& asked) {
             asked = ReadN(fd, 4);
             (void)!send(fd, "\5\2", 2, 0);
             asked += ReadN(fd, 2);
             // The last byte read is the length of the next field. The cast keeps lengths above
             // 127 from turning negative; here the name is 6 bytes, two characters of three UTF-8
             // bytes each.
             asked += ReadN(fd, std::uint8_t(asked.back()));
             asked += ReadN(fd, 1);
             asked += ReadN(fd, std::uint8_t(asked.back()));
             (void)!send(fd, "\1\0", 2, 0);
             // Five header bytes ending in the name length, 11 for quotes.test and 2 for the port.
             asked += ReadN(fd, 5 + 11 + 2);
             const std::string ok("\5\0\0\1\x7f\0\0\1\0\x50", 10);
             return send(fd, ok.data(), ok.size(), 0) > 0;
         },
         std::string("\5\2\0\2", 4) + std::string("\1\6", 2) + "用户" + std::string("\2", 1) + "pw" +
             std::string("\5\1\0\3\x0b", 5) + "quotes.test" + std::string("\0\x50", 2),
         true},
        {"SOCKS5 refusing the password", CProxyInfo::EPTSocks5, L"u", L"bad",
         [](int fd, std::string& asked) {
             asked = ReadN(fd, 4);
             (void)!send(fd, "\5\2", 2, 0);
             // Version and name length, the one-byte name, the password length and the three-byte
             // password.
             asked += ReadN(fd, 2 + 1 + 1 + 3);
             (void)!send(fd, "\1\1", 2, 0);
             return false;
         },
         std::string("\5\2\0\2\1\1u\3bad", 11), false},
    };
    for (const auto& c : cases) {
        // Proxy and recorder are declared outside the client's scope so that both outlive it.
        LocalProxy proxy(c.proxy);
        Recorder r;
        {
            CSocketClient client(&r);
            ASSERT_TRUE(client.Construct());
            client.SetProxy(Proxy(c.type, proxy.Port(), c.user, c.password));
            // Success here means just that the attempt began: it is expected for refusing proxies
            // too, whose outcome arrives through the callback.
            ASSERT_TRUE(client.ConnectServer(L"quotes.test", 80));
            ASSERT_TRUE(r.WaitFor([&] { return !r.first.empty(); })) << c.what;
            EXPECT_EQ(r.first, c.connected ? "connected" : "error") << c.what;
        }
        // The client is already destroyed, which ends the echo loop; joining while it was still
        // connected would block.
        proxy.Join();
        EXPECT_EQ(proxy.Asked(), c.asked) << c.what;
    }
}

TEST(SocketClient, BytesPassTheTunnelAndAProxyThatIsGoneIsAnError)
{
    LocalProxy proxy([](int fd, std::string& asked) {
        // Without a user the greeting offers a single method, so it is three bytes rather than
        // four.
        asked = ReadN(fd, 3);
        (void)!send(fd, "\5\0", 2, 0);
        asked += ReadN(fd, 5 + 9 + 2);
        // This reply is 11 bytes: 4 fixed, a length, "host" and the port. Reading it as the
        // 10-byte IPv4 form would leave 0x50 in front of the echo.
        const std::string ok("\5\0\0\3\x04host\0\x50", 11);
        return send(fd, ok.data(), ok.size(), 0) > 0;
    });
    std::string why;
    const CProxyInfo socks5 = Proxy(CProxyInfo::EPTSocks5, proxy.Port());
    const int fd = sockcore::ConnectVia(&socks5, "127.0.0.1", 80, 5000, why);
    ASSERT_GE(fd, 0) << why;
    // The domain-name form of the bound address was read whole: the echo starts clean.
    ASSERT_EQ(send(fd, "ping", 4, MSG_NOSIGNAL), 4);
    // Polling first bounds the wait, so a lost echo fails the test instead of hanging it.
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    char buf[8] = {};
    EXPECT_EQ(recv(fd, buf, sizeof buf, 0), 4);
    EXPECT_STREQ(buf, "ping");
    // Ends the proxy's echo loop, which its destructor needs in order to join the thread.
    close(fd);

    // A proxy port nobody listens on.
    int port = 0;
    // Opening and closing a listener yields a port that was free a moment ago.
    close(Listener(port));
    Recorder gone;
    CSocketClient other(&gone);
    ASSERT_TRUE(other.Construct());
    other.SetProxy(Proxy(CProxyInfo::EPTHttp, port));
    ASSERT_TRUE(other.ConnectServer(L"quotes.test", 80));
    ASSERT_TRUE(gone.WaitFor([&] { return !gone.first.empty(); }));
    EXPECT_EQ(gone.first, "error");
}

TEST(SocketClient, DeletingTheClientAbandonsAConnectionPromptly)
{
    // A proxy that takes the connection and never answers.
    int port = 0;
    // Nobody calls accept, but the system completes connections from the listen backlog, so the
    // client connects and then waits for an answer.
    const int mute = Listener(port);
    Recorder r;
    const auto start = std::chrono::steady_clock::now();
    {
        CSocketClient client(&r);
        ASSERT_TRUE(client.Construct());
        // Far longer than the five seconds allowed below, so a quick finish can't be owed to the
        // timeout.
        client.SetTimeout(60000);
        client.SetProxy(Proxy(CProxyInfo::EPTSocks5, port));
        ASSERT_TRUE(client.ConnectServer(L"quotes.test", 80));
        // Gives the client time to get into the exchange before it is destroyed.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Read without the lock, which relies on no callback running once the client has been
    // destroyed.
    EXPECT_TRUE(r.first.empty());  // an abandoned test tells nobody
    close(mute);
}
