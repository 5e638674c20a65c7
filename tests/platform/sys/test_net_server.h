// A tiny HTTP/1.1 server on 127.0.0.1 for the network tests: one connection at
// a time on its own thread, every answer closes the connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace nettest {

// Accepts local HTTP connections, turns each into a Request, hands it to the handler given at
// construction and sends back the Reply it returns. The constructor has the socket listening
// before it starts the thread, so a client may connect as soon as the object exists. The handler
// runs on the server's thread, so data it shares with the test needs its own locking. The
// destructor stops the loop and waits for a connection still being served.
struct Request {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;

    std::string Header(const std::string& lowerName) const
    {
        auto it = headers.find(lowerName);
        return it == headers.end() ? "" : it->second;
    }
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    // Copied verbatim in front of the blank line that ends the headers. An entry lacking its own
    // "\r\n" would use up that line end, and the body would be read as more headers.
    std::string extraHeaders;  // "Name: value\r\n"...
};

class Server {
public:
    using Handler = std::function<Reply(const Request&)>;

    explicit Server(Handler handler) : handler_(std::move(handler))
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname() then reads back for Url().
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 8);
        thread_ = std::thread([this] { Run(); });
    }

    ~Server()
    {
        // Set before the shutdown, so that the failing accept() finds it true and Run() ends. The
        // descriptor is closed after the join because the thread uses it until then.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);  // wakes accept()
        thread_.join();
        ::close(fd_);
    }

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::wstring WUrl(const std::string& path) const
    {
        std::string u = Url(path);
        return std::wstring(u.begin(), u.end());
    }
    int requests() const { return requests_; }

private:
    void Run()
    {
        while (!stop_) {
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) {
                if (stop_)
                    break;
                continue;
            }
            Serve(c);
            ::close(c);
        }
    }

    // buf may already hold part of the data and may end up longer than want, so the caller cuts
    // it. With want 0 nothing is read.
    static bool ReadUntil(int c, std::string& buf, size_t want)
    {
        char tmp[4096];
        while (buf.size() < want) {
            ssize_t n = ::recv(c, tmp, sizeof tmp, 0);
            if (n <= 0)
                return false;
            buf.append(tmp, size_t(n));
        }
        return true;
    }

    void Serve(int c)
    {
        std::string buf;
        size_t headerEnd;
        char tmp[4096];
        while ((headerEnd = buf.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(c, tmp, sizeof tmp, 0);
            if (n <= 0)
                return;
            buf.append(tmp, size_t(n));
        }
        Request rq;
        std::string head = buf.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // For "GET /a?b HTTP/1.1" the blanks are at 3 and 8, so the path is the 8 - 3 - 1 = 4
        // characters from index 4.
        size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
        rq.method = first.substr(0, sp1);
        rq.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        // at stands on the "\r\n" before the next header, hence the + 2. It becomes npos after the
        // last line, and is npos from the start when there are no headers.
        for (size_t at = lineEnd; at != std::string::npos && at < head.size();) {
            size_t next = head.find("\r\n", at + 2);
            std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& ch : name)
                    ch = char(std::tolower(static_cast<unsigned char>(ch)));
                size_t v = line.find_first_not_of(' ', colon + 1);
                rq.headers[name] = v == std::string::npos ? "" : line.substr(v);
            }
            at = next;
        }
        size_t bodyLen = rq.headers.count("content-length") ? std::stoul(rq.headers["content-length"]) : 0;
        std::string rest = buf.substr(headerEnd + 4);
        if (!ReadUntil(c, rest, bodyLen))
            return;
        rq.body = rest.substr(0, bodyLen);
        // Counted once the body is complete and before the handler runs, so a request cut off
        // halfway does not count.
        ++requests_;

        Reply r = handler_(rq);
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nContent-Length: " +
                          std::to_string(r.body.size()) + "\r\nContent-Type: " + r.contentType +
                          "\r\nConnection: close\r\n" + r.extraHeaders + "\r\n";
        if (rq.method != "HEAD")
            out += r.body;
        // Small pieces, so the client sees the body arrive in several parts.
        for (size_t at = 0; at < out.size();) {
            size_t n = std::min<size_t>(16384, out.size() - at);
            // MSG_NOSIGNAL turns a write to a closed connection into an error; SIGPIPE would by
            // default end the whole test program. send() may take fewer than n bytes, so at moves
            // by w.
            ssize_t w = ::send(c, out.data() + at, n, MSG_NOSIGNAL);
            if (w <= 0)
                return;  // the client went away (a cancelled download)
            at += size_t(w);
        }
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

} // namespace nettest
