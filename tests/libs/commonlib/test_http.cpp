// Downloads and requests against a tiny HTTP server on 127.0.0.1: a transfer
// that breaks half way leaves the old file in place.
#include "commonlib/HttpReq.h"
#include "commonlib/Thread.h"
#include "commonlib_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace cltest;

namespace {

// Answers each connection with handler(request head, request body) -> raw
// bytes to send; the connection closes after them (so a short body is a broken transfer).
class RawServer {
public:
    using Handler = std::function<std::string(const std::string& head, const std::string& body)>;
    // Once the constructor returns, the port is known and the socket is listening, so a test can
    // use Url at once. One thread serves the connections in turn; others wait in the listen queue.
    explicit RawServer(Handler h) : handler_(std::move(h))
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // Zeroed, so the port is 0 and the system picks a free one. getsockname below reads back
        // which, and test runs side by side do not collide.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 8);
        thread_ = std::thread([this] {
            while (!stop_) {
                int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (c < 0)
                    continue;
                Serve(c);
                ::close(c);
            }
        });
    }
    ~RawServer()
    {
        // The order matters: the flag is set before shutdown wakes the blocked accept4, whose
        // error sends the loop back to test the flag. The socket is closed only after the join, so
        // the thread never works on a closed descriptor.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    std::wstring Url(const std::string& path) const
    {
        return W("http://127.0.0.1:" + std::to_string(port_) + path);
    }

private:
    void Serve(int c)
    {
        std::string buf;
        char tmp[4096];
        size_t end;
        // A request may arrive in pieces, even with the blank line split between two of them, so
        // the search runs over everything received so far. If the peer closes early, no answer is
        // sent.
        while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(c, tmp, sizeof tmp, 0);
            if (n <= 0)
                return;
            buf.append(tmp, size_t(n));
        }
        // The 4 skips the blank line's "\r\n\r\n". Bytes of the body that came along with the head
        // are kept and count towards the wanted length.
        std::string head = buf.substr(0, end), body = buf.substr(end + 4);
        size_t cl = head.find("Content-Length: ");
        // 16 is the length of "Content-Length: ". Without that header nothing more is awaited, so
        // a GET is answered as soon as its head is complete.
        size_t want = cl == std::string::npos ? 0 : std::stoul(head.substr(cl + 16));
        while (body.size() < want) {
            ssize_t n = ::recv(c, tmp, sizeof tmp, 0);
            if (n <= 0)
                return;
            body.append(tmp, size_t(n));
        }
        std::string out = handler_(head, body);
        ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
    }
    Handler handler_;
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The declared length is separate from the body so that an answer can promise more than it sends.
std::string Response(int status, const std::string& body, size_t declaredLength)
{
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(declaredLength) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string BigBody() { return std::string(200000, 'n'); }

RawServer::Handler Site()
{
    // The space after each path makes the match exact: "/fullx" would not be taken for "/full". A
    // request that fits no case gets a 500.
    return [](const std::string& head, const std::string& body) -> std::string {
        if (head.rfind("GET /full ", 0) == 0)
            return Response(200, BigBody(), BigBody().size());
        if (head.rfind("GET /half ", 0) == 0)  // declares everything, sends half, closes
            return Response(200, BigBody().substr(0, 100000), BigBody().size());
        if (head.rfind("GET /missing ", 0) == 0)
            return Response(404, "no", 2);
        if (head.rfind("POST /api ", 0) == 0) {
            bool json = head.find("Content-Type: application/json") != std::string::npos;
            // 5 and 6 are the lengths of "json:" and "other:". The 7-byte body {"a":1} sent as
            // JSON is declared as 12 bytes.
            return Response(200, std::string(json ? "json:" : "other:") + body, body.size() + (json ? 5 : 6));
        }
        if (head.find("User-Agent: Mozilla/5.0") != std::string::npos && head.rfind("GET /agent ", 0) == 0)
            return Response(200, "agent ok", 8);
        return Response(500, "", 0);
    };
}

}  // namespace

class HttpTest : public HomeFixture {};

TEST_F(HttpTest, DownloadReplacesTheFileOnlyWhenComplete)
{
    RawServer server(Site());
    std::string file = root + "/dl/sub/day.dat";
    // Neither dl nor sub exists yet, so success also covers the creation of nested folders.
    EXPECT_EQ(DownloadUrlToFile(server.Url("/full").c_str(), W(file).c_str()), 1);  // folders created
    EXPECT_EQ(ReadAll(file), BigBody());

    WriteAll(file, "old contents");
    // 100000 of the 200000 declared bytes arrive before the connection closes. The status was 200,
    // so only the length shows that the transfer broke.
    EXPECT_EQ(DownloadUrlToFile(server.Url("/half").c_str(), W(file).c_str()), -2);
    EXPECT_EQ(ReadAll(file), "old contents");
    EXPECT_EQ(DownloadUrlToFile(server.Url("/missing").c_str(), W(file).c_str()), -2);
    EXPECT_EQ(ReadAll(file), "old contents");
    // Two failed downloads came before this, so a partial file left beside the target would raise
    // the count above 1.
    EXPECT_EQ(FolderEntries(root + "/dl/sub"), 1);  // no temporary left behind
}

TEST_F(HttpTest, ReadOnlyTargetIsReplacedAndProgressCanCancel)
{
    RawServer server(Site());
    std::string file = root + "/ro.dat";
    WriteAll(file, "old");
    ::chmod(file.c_str(), 0444);
    // Mode 0444 stops an ordinary user from writing into the file, so the download has to replace
    // it instead of overwriting its contents.
    EXPECT_EQ(DownloadUrlToFile(server.Url("/full").c_str(), W(file).c_str()), 1);
    EXPECT_EQ(ReadAll(file).size(), BigBody().size());

    struct Cancel : IDownloadProgress {
        int calls = 0;
        // Returning false cancels. The first call raises calls to 1, and 1 < 1 is false, so the
        // transfer is stopped at the first report.
        bool OnProgress(ULONG, ULONG) override { return ++calls < 1; }
    } cancel;
    // Also needs the downloaded file to be writable again. WriteAll reports no error, but the last
    // check would then find other contents.
    WriteAll(file, "kept");
    EXPECT_EQ(DownloadUrlToFile(server.Url("/full").c_str(), W(file).c_str(), &cancel), -2);
    EXPECT_GE(cancel.calls, 1);
    EXPECT_EQ(ReadAll(file), "kept");
}

TEST_F(HttpTest, WebClientKeepsTheOldFileOnFailure)
{
    RawServer server(Site());
    // The server answers /agent only when this text arrives as the User-Agent header; otherwise
    // the request falls through to a 500.
    WebClient client(L"Mozilla/5.0");
    client.SetTimeouts(100, 200);
    std::string file = root + "/photo.png";
    WriteAll(file, "old photo");
    EXPECT_FALSE(client.DownloadFile(server.Url("/half").c_str(), W(file).c_str()));
    EXPECT_EQ(ReadAll(file), "old photo");
    EXPECT_FALSE(client.DownloadFile(server.Url("/missing").c_str(), W(file).c_str()));
    // The status of the refused request stays readable after DownloadFile has returned false.
    EXPECT_EQ(client.GetStatusCode(), 404);
    EXPECT_EQ(ReadAll(file), "old photo");
    EXPECT_TRUE(client.DownloadFile(server.Url("/agent").c_str(), W(file).c_str()));
    EXPECT_EQ(ReadAll(file), "agent ok");
    // Only the scheme is wrong here: local files must not be reachable through the download call.
    EXPECT_FALSE(client.DownloadFile(L"file:///etc/passwd", W(file).c_str()));
}

TEST_F(HttpTest, RequestSendsHeadersAndBody)
{
    RawServer server(Site());
    CHttpReq req;
    ASSERT_TRUE(req.Connect(server.Url("/api").c_str(), L"POST"));
    std::string body = "{\"a\":1}";
    CBuf reply(1024);
    ASSERT_TRUE(req.SendRequest(L"Content-Type: application/json;charset:utf-8;", body.data(), DWORD(body.size()),
                                reply));
    // The prefix proves that the header arrived, and the rest that the body did, since the server
    // echoes it.
    EXPECT_EQ(std::string(reply.c_str()), "json:{\"a\":1}");
    EXPECT_EQ(req.GetStatusCode(), 200);

    CHttpReq missing;
    ASSERT_TRUE(missing.Connect(server.Url("/missing").c_str(), L"GET"));
    std::string text;
    // An answer did arrive, but a 404 still counts as a failed request. The caller tells the cases
    // apart by the status code.
    EXPECT_FALSE(missing.SendRequest(L"", nullptr, 0, text));
    EXPECT_EQ(missing.GetStatusCode(), 404);
    // An unsupported scheme is turned down by Connect already, before there is a request to send.
    EXPECT_FALSE(CHttpReq().Connect(L"ftp://x/y", L"GET"));
}
