// A small HTTP/1.1 server on 127.0.0.1 for the tests: one connection at a time, each
// answered by the test's handler (status, body, a held-back reply, a broken one), and a
// record of what arrived.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testhttp {

struct Request {
    std::string method;
    std::string path;
    std::string body;
    std::vector<std::string> headers;
};

// The hold comes first, then the drop: a reply with both waits out holdMs and closes without a
// byte. With dropConnection set, status and body go unused.
struct Reply {
    int status = 200;
    std::string body;
    // Held back this long (ms), or until the client goes away, whichever comes first.
    int holdMs = 0;
    bool dropConnection = false;  // close without any reply
};

class LocalHttpServer {
public:
    using Handler = std::function<Reply(const Request&)>;

    // Port 0 lets the system choose a free port, which getsockname reads back. The socket already
    // listens when the constructor returns, so Url() is valid at once, and a client that connects
    // before the thread reaches accept waits in the backlog.
    explicit LocalHttpServer(Handler handler) : m_handler(std::move(handler))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 16);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    // The thread is joined before the socket is closed, so Serve() never polls a closed
    // descriptor. The short poll limits there and in HoldWhileClientStays() let it notice m_stop
    // even during a long hold.
    ~LocalHttpServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Widens byte by byte, which is right for ASCII paths only.
    std::wstring WUrl(const std::string& path) const
    {
        const std::string u = Url(path);
        return std::wstring(u.begin(), u.end());
    }

    // Returns a copy made under the lock, because the server thread may append while the test
    // reads.
    std::vector<Request> Requests()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_requests;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_requests.size();
    }
    // Clients that closed their connection while their reply was held back.
    int ClientsGone() const { return m_clientsGone.load(); }

private:
    void Serve()
    {
        while (!m_stop) {
            // The 20 ms limit brings the loop back to m_stop when no client comes. A connection is
            // finished before the next accept, so requests are recorded in the order they were
            // accepted.
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            HandleConnection(fd);
            ::close(fd);
        }
    }

    // False when the peer closed (or the server stops) before the wait ended.
    bool HoldWhileClientStays(int fd, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char c;
                // Readable means either more data or a close. The peek takes nothing from the
                // stream, and 0 or an error here tells that the peer is gone.
                if (::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0)
                    return false;
            }
        }
        return !m_stop;
    }

    void HandleConnection(int fd)
    {
        std::string data;
        char buf[4096];
        size_t headerEnd = std::string::npos;
        // The header may arrive in several pieces, so bytes are gathered until the blank line. A
        // client that closes, or stays silent for 2 s, is given up without being recorded.
        while (headerEnd == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (m_stop || ::poll(&p, 1, 2000) <= 0)
                return;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            data.append(buf, size_t(n));
            headerEnd = data.find("\r\n\r\n");
        }
        Request rq;
        const std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        rq.method = first.substr(0, first.find(' '));
        // The path lies between the first and the last space. In "GET /svc HTTP/1.1" the method
        // has 3 characters and the last space is at 8, so 8 - 3 - 1 = 4 characters are taken from
        // position 4: "/svc".
        rq.path = first.substr(rq.method.size() + 1, first.rfind(' ') - rq.method.size() - 1);
        size_t contentLength = 0;
        // lineEnd is the line break before the header to be read. head stops short of the blank
        // line, so the last header finds no further break: its substr runs to the end, and npos
        // ends the loop.
        while (lineEnd != std::string::npos) {
            const size_t next = head.find("\r\n", lineEnd + 2);
            const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
            rq.headers.push_back(line);
            // Header names are compared without regard to case; 15 is the length of
            // "Content-Length:", and stoul skips the blank after it.
            if (strncasecmp(line.c_str(), "Content-Length:", 15) == 0)
                contentLength = size_t(std::stoul(line.substr(15)));
            lineEnd = next;
        }
        // Part of the body may have come with the header; the loop below reads only what
        // Content-Length still lacks.
        rq.body = data.substr(headerEnd + 4);
        while (rq.body.size() < contentLength) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            rq.body.append(buf, size_t(n));
        }
        {
            // Recorded before the handler and any hold, so Count() already includes a request
            // whose reply is still held back.
            std::lock_guard<std::mutex> g(m_lock);
            m_requests.push_back(rq);
        }
        const Reply reply = m_handler(rq);
        if (reply.holdMs > 0 && !HoldWhileClientStays(fd, reply.holdMs)) {
            ++m_clientsGone;
            return;
        }
        if (reply.dropConnection)
            return;
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: application/json\r\n" +
                          "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        // A HEAD reply announces the length of the body but must not carry it.
        if (rq.method != "HEAD")
            out += reply.body;
        ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
    }

    // Runs on the server thread, so state it shares with a test needs its own synchronization.
    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_clientsGone{0};
    // Guards m_requests, which the server thread fills and the test thread reads.
    std::mutex m_lock;
    std::vector<Request> m_requests;
    std::thread m_thread;
};

}  // namespace testhttp
