// The assessment service's transport: a named request reaches the service's path with its
// body and method and its reply comes back under the same name; without the cloud engine or
// a service address nothing is sent and the log says why; subscriptions are kept.
#include "cloudsvc/CloudClient.h"
#include "cloudsvc/WarZoneClient.h"

#include "platform_test_http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace zvq_cloudengine;

namespace {

// Sleeps between checks and does not run events on this thread, so it suits replies that the
// client hands over from a thread of its own.
bool WaitUntil(const std::function<bool()>& done, int maxMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class RecordingClient : public CWarZoneClient {
public:
    // Ends the requests while the reply list and its lock still exist; a reply that came during
    // the base destructor would no longer reach OnEvent of this class.
    ~RecordingClient() override { StopRequests(); }
    std::vector<std::pair<std::string, std::string>> Replies()
    {
        std::lock_guard g(m_lock);
        return m_replies;
    }

protected:
    // Called away from the test's thread, hence the lock shared with Replies.
    void OnEvent(const std::string& strEvent, const std::string& strReply) override
    {
        std::lock_guard g(m_lock);
        m_replies.emplace_back(strEvent, strReply);
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<std::string, std::string>> m_replies;
};

// Keeps the log as UTF-8 texts for as long as it lives. The installed sink points at this object,
// so the destructor removes it before the members go.
struct LogCapture {
    LogCapture()
    {
        CCloudClient::SetLogSink([this](const CString& s) {
            std::lock_guard g(lock);
            lines.push_back(std::string(CW2A(s, CP_UTF8)));
        });
    }
    ~LogCapture() { CCloudClient::SetLogSink(nullptr); }
    std::vector<std::string> Lines()
    {
        std::lock_guard g(lock);
        return lines;
    }
    std::mutex lock;
    std::vector<std::string> lines;
};

struct AddressScope {
    // The old address is read in the initializer list, before the body sets the new one; the other
    // way round, the destructor would restore the test's own address.
    explicit AddressScope(const CString& s) : old(CCloudClient::GetServiceAddress()) { CCloudClient::SetServiceAddress(s); }
    ~AddressScope() { CCloudClient::SetServiceAddress(old); }
    CString old;
};

}  // namespace

TEST(WarZoneClient, NamedRequestReachesItsPathAndItsReplyComesBackUnderTheName)
{
    testhttp::LocalHttpServer server([](const testhttp::Request& r) {
        // Only the radars path gets "data", so a reply handed over under the wrong name would
        // show.
        testhttp::Reply reply;
        reply.body = r.path == "/api/v2/sc/assess/radars" ? R"({"code":0,"data":[1]})" : R"({"code":0})";
        return reply;
    });
    AddressScope address(CString(server.WUrl("/").c_str()));
    RecordingClient client;
    ConnectClient(&client);
    ASSERT_TRUE(client.IsAttached());
    client.SendEvent("ev", L"/api/v2/sc/assess/radars", R"({"date":"2026-12-17"})", L"POST");
    // This path has no leading slash and the one before has, while the address ends in one. Both
    // reach the server with a single slash between address and path.
    client.SendEvent("ev2", L"api/v2/sc/assess/sectors/config", "", L"GET");
    ASSERT_TRUE(WaitUntil([&] { return client.Replies().size() == 2; }));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api/v2/sc/assess/radars");
    EXPECT_EQ(requests[0].body, R"({"date":"2026-12-17"})");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].path, "/api/v2/sc/assess/sectors/config");
    const auto replies = client.Replies();
    EXPECT_EQ(replies[0], std::make_pair(std::string("ev"), std::string(R"({"code":0,"data":[1]})")));
    EXPECT_EQ(replies[1].first, "ev2");
    // The reply can be seen before its request stops counting as pending, so the zero is waited
    // for and not read at once.
    EXPECT_TRUE(WaitUntil([&] { return client.GetPendingCount() == 0; }));
}

TEST(WarZoneClient, NothingIsSentWithoutTheEngineOrAnAddressAndTheLogSaysWhy)
{
    // The server runs although no request should come; its zero count at the end is what shows
    // that nothing was sent.
    testhttp::LocalHttpServer server([](const testhttp::Request&) { return testhttp::Reply{}; });
    LogCapture log;
    struct Case {
        bool attach;
        bool address;
        const char* reason;
    } cases[] = {
        {false, true, "not attached"},
        {true, false, "no cloud service address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Declared before the client, so the client is destroyed first and the address changes
        // back only after its requests have ended.
        AddressScope address(c.address ? CString(server.WUrl("/").c_str()) : CString());
        RecordingClient client;
        if (c.attach)
            ConnectClient(&client);
        client.SendEvent("ev6", L"/api/v2/sc/assess/radars/stocks", "null", L"POST");
        // Checked without waiting: a request that cannot be sent is turned down inside SendEvent
        // and is not queued.
        EXPECT_EQ(client.GetPendingCount(), 0);
        ASSERT_FALSE(log.Lines().empty());
        // The capture spans both cases, so the last line is the one that belongs to this case. It
        // has to give the reason and the name of the request.
        EXPECT_NE(log.Lines().back().find(c.reason), std::string::npos) << log.Lines().back();
        EXPECT_NE(log.Lines().back().find("ev6"), std::string::npos);
    }
    EXPECT_EQ(server.Count(), 0u);
}

TEST(WarZoneClient, AFailedExchangeGivesNoReplyAndIsLogged)
{
    testhttp::LocalHttpServer server([](const testhttp::Request&) {
        testhttp::Reply reply;
        reply.status = 503;
        return reply;
    });
    LogCapture log;
    AddressScope address(CString(server.WUrl("").c_str()));
    RecordingClient client;
    ConnectClient(&client);
    client.SendEvent("ev", L"/api/v2/sc/assess/radars", "null", L"POST");
    // Both conditions are needed: the count shows that the service was reached, and no pending
    // request shows that the client has finished with the failure.
    ASSERT_TRUE(WaitUntil([&] { return server.Count() == 1 && client.GetPendingCount() == 0; }));
    EXPECT_TRUE(client.Replies().empty());
    const auto lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("HTTP 503"), std::string::npos) << lines.back();
}

TEST(WarZoneClient, SubscriptionsAreKeptByKindAndText)
{
    RecordingClient client;
    // The client is not attached here; subscriptions are kept all the same. Asking twice for the
    // same kind and text leaves one entry, and the false below removes only the pair it names.
    client.SendWssEvent(EWWERadar, L"Min60", true);
    client.SendWssEvent(EWWERadar, L"Min60", true);
    client.SendWssEvent(EWWESectorSignal, L"Day1", true);
    client.SendWssEvent(EWWESectorSignal, L"Day1", false);
    const auto subs = client.GetSubscriptions();
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs.begin()->first, int(EWWERadar));
    EXPECT_EQ(subs.begin()->second, L"Min60");
}
