// Test support: a small HTTP/1.1 server on 127.0.0.1. One connection at a time on its
// own thread, each answered by the test's handler (status, body, content type, extra
// headers, a held-back reply, a broken one) and closed; a record of what arrived.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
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
    std::vector<std::string> headers;  // the header lines as they came, "Name: value"

    // The value of the first header called `name` (any case), "" when there is none.
    std::string Header(const std::string& name) const
    {
        for (const std::string& line : headers) {
            const size_t colon = line.find(':');
            if (colon != name.size() || strncasecmp(line.c_str(), name.c_str(), colon) != 0)
                continue;
            const size_t v = line.find_first_not_of(' ', colon + 1);
            return v == std::string::npos ? "" : line.substr(v);
        }
        return "";
    }
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";  // what the services under test answer
    std::string extraHeaders;                        // "Name: value\r\n"...
    // Held back this long (ms), or until the client goes away, whichever comes first.
    int holdMs = 0;
    bool dropConnection = false;  // close without any reply
};

class LocalHttpServer {
public:
    using Handler = std::function<Reply(const Request&)>;

    // On 127.0.0.1, or on another address of this machine (dotted IPv4 text).
    explicit LocalHttpServer(Handler handler, const std::string& host = "127.0.0.1")
        : m_handler(std::move(handler)), m_host(host)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        ::inet_pton(AF_INET, m_host.c_str(), &addr.sin_addr);
        addr.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 16);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    ~LocalHttpServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const { return "http://" + m_host + ":" + std::to_string(m_port) + path; }
    std::wstring WUrl(const std::string& path) const
    {
        const std::string u = Url(path);
        return std::wstring(u.begin(), u.end());
    }

    // Every complete request, in the order it arrived.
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
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            HandleConnection(fd);
            ::close(fd);
        }
    }

    // Appends what the client sends next; false when it closed, stayed silent too long
    // or the server stops, so a stalled client never keeps the destructor waiting.
    bool Receive(int fd, std::string& data)
    {
        pollfd p{fd, POLLIN, 0};
        if (m_stop || ::poll(&p, 1, 2000) <= 0)
            return false;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        data.append(buf, size_t(n));
        return true;
    }

    enum class Hold { Done, ClientGone, Stopped };
    Hold HoldWhileClientStays(int fd, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char c;
                if (::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0)
                    return Hold::ClientGone;
            }
        }
        return m_stop ? Hold::Stopped : Hold::Done;
    }

    void HandleConnection(int fd)
    {
        std::string data;
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
            if (!Receive(fd, data))
                return;
        Request rq;
        const std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        rq.method = first.substr(0, first.find(' '));
        if (rq.method.size() < first.size())
            rq.path = first.substr(rq.method.size() + 1, first.rfind(' ') - rq.method.size() - 1);
        size_t contentLength = 0;
        while (lineEnd != std::string::npos) {
            const size_t next = head.find("\r\n", lineEnd + 2);
            rq.headers.push_back(head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2));
            lineEnd = next;
        }
        const std::string length = rq.Header("Content-Length");
        if (!length.empty())
            contentLength = size_t(std::strtoul(length.c_str(), nullptr, 10));
        rq.body = data.substr(headerEnd + 4);
        while (rq.body.size() < contentLength)
            if (!Receive(fd, rq.body))
                return;  // the client gave up half way: no request
        rq.body.resize(contentLength);
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_requests.push_back(rq);
        }

        const Reply reply = m_handler(rq);
        if (reply.holdMs > 0) {
            const Hold held = HoldWhileClientStays(fd, reply.holdMs);
            if (held == Hold::ClientGone)
                ++m_clientsGone;
            if (held != Hold::Done)
                return;
        }
        if (reply.dropConnection)
            return;
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: " + reply.contentType +
                          "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n" +
                          reply.extraHeaders + "\r\n";
        if (rq.method != "HEAD")
            out += reply.body;
        // Small pieces, so the client sees a long body arrive in several parts.
        for (size_t at = 0; at < out.size();) {
            const ssize_t w = ::send(fd, out.data() + at, std::min<size_t>(16384, out.size() - at), MSG_NOSIGNAL);
            if (w <= 0)
                return;  // the client went away (a cancelled download)
            at += size_t(w);
        }
    }

    Handler m_handler;
    int m_listen = -1;
    std::string m_host;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_clientsGone{0};
    std::mutex m_lock;
    std::vector<Request> m_requests;
    std::thread m_thread;
};

}  // namespace testhttp
