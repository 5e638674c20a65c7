// The cloud service's push channel against a local server: items handed to the client in
// order with the index cache kept, items without their texts skipped, a failed exchange tried
// again, and a disconnect that does not wait for a held-back answer.
#include "cloudsvc/CloudClient.h"

#include "platform_test_http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using zvq_cloudengine::CCloudClient;

namespace {

// Writes both kinds of push as plain texts into one list, so a test can compare the order across
// kinds. The callbacks run while the test polls, so the list is reached under the lock.
class CpClient : public CCloudClient {
public:
    // The channel has to end here and not in the base destructor: by then the list and the lock
    // are gone and calls no longer reach these overrides.
    ~CpClient() override { Disconnect(); }
    void OnCloudMessage(bool bFatal, const CString& s) override
    {
        std::lock_guard g(lock);
        events.push_back(std::string(bFatal ? "fatal:" : "note:") + std::string(CW2A(s.GetString(), CP_UTF8)));
    }
    void OnCloudIndexData(const CString& c, const CString& d, const CString& t) override
    {
        std::lock_guard g(lock);
        events.push_back("data:" + std::string(CW2A(c.GetString(), CP_UTF8)) + "|" +
                         std::string(CW2A(d.GetString(), CP_UTF8)) + "|" + std::string(CW2A(t.GetString(), CP_UTF8)));
    }
    std::vector<std::string> Events()
    {
        std::lock_guard g(lock);
        return events;
    }
    // Returns once at least n events are there, possibly more, and gives up after ten seconds. The
    // last count decides, so an event that comes right at the deadline still counts.
    bool WaitFor(size_t n)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Events().size() < n && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Events().size() >= n;
    }
    std::mutex lock;
    std::vector<std::string> events;
};

// The retry delay, the address and the log sink are shared by the class, so each test sets a short
// retry first and puts the shared settings back afterwards.
struct CloudPush : ::testing::Test {
    void SetUp() override { CCloudClient::SetPushRetry(20); CCloudClient::SetLogSink([](const CString&) {}); }
    void TearDown() override
    {
        CCloudClient::SetServiceAddress(L"");
        CCloudClient::SetPushRetry(5000);
        CCloudClient::SetLogSink(nullptr);
    }
};

}  // namespace

TEST_F(CloudPush, ItemsReachTheClientInOrderAndTheNextAskStartsAfterTheLastSeen)
{
    std::atomic<int> asked{0};
    testhttp::LocalHttpServer server([&](const testhttp::Request& rq) {
        testhttp::Reply r;
        // Only the first ask gets items. The counter is atomic because the handler does not run on
        // the test's thread.
        if (asked++ == 0) {
            r.body = R"({"seq": 7, "items": [
                {"type": "data", "code": "600000", "data": "{\"v\":1}", "extra": "x"},
                {"type": "data", "data": "no code"},
                {"type": "message", "fatal": false, "text": "服务维护"},
                {"type": "other"},
                {"type": "message", "fatal": true, "text": "账号已在别处登录"}]})";
        } else {
            r.holdMs = 5000;  // nothing new: the answer waits
            r.body = R"({"seq": 7, "items": []})";
        }
        (void)rq;
        return r;
    });
    ASSERT_TRUE(CCloudClient::SetServiceAddress(CString(server.WUrl("/cloud").c_str())));
    CpClient client;
    zvq_cloudengine::ConnectClient(&client);
    EXPECT_TRUE(client.IsConnected());
    // Five items are sent and three arrive: the second has no code and the fourth has an unknown
    // type.
    ASSERT_TRUE(client.WaitFor(3));
    EXPECT_EQ(client.Events(), (std::vector<std::string>{"data:600000|{\"v\":1}|x", "note:服务维护", "fatal:账号已在别处登录"}));
    EXPECT_EQ(client.GetIndex(L"600000"), L"{\"v\":1}");
    // The second ask follows the first answer's items, so it may not have reached the server yet
    // when the events are seen.
    while (server.Count() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto requests = server.Requests();
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/cloud/push?since=0");
    // The "seq" of the first answer, 7, becomes the "since" of the next ask; a fresh client starts
    // from 0.
    EXPECT_EQ(requests[1].path, "/cloud/push?since=7");
    client.ClearIndex();
    EXPECT_EQ(client.GetIndex(L"600000"), L"");
    // A held-back answer does not keep the disconnect waiting.
    const auto t0 = std::chrono::steady_clock::now();
    client.Disconnect();
    EXPECT_FALSE(client.IsConnected());
    // Four seconds is less than the 5000 ms hold, so a disconnect that waited for the answer would
    // fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(4));
}

TEST_F(CloudPush, FailedOrMalformedAnswersAreTriedAgain)
{
    std::atomic<int> asked{0};
    testhttp::LocalHttpServer server([&](const testhttp::Request&) {
        testhttp::Reply r;
        // Three asks fail in three ways, the fourth brings an item, and later ones are held so
        // that the channel does not keep asking at full speed.
        switch (asked++) {
        case 0: r.status = 503; break;
        case 1: r.body = "not json"; break;
        case 2: r.dropConnection = true; break;
        case 3: r.body = R"({"seq": 1, "items": [{"type": "data", "code": "000001", "data": "d"}]})"; break;
        default: r.holdMs = 5000; r.body = R"({"items": []})"; break;
        }
        return r;
    });
    ASSERT_TRUE(CCloudClient::SetServiceAddress(CString(server.WUrl("/").c_str())));
    CpClient client;
    zvq_cloudengine::ConnectClient(&client);
    ASSERT_TRUE(client.WaitFor(1));
    // The first event comes from the fourth ask, so the failures produced none. The item has no
    // "extra", which leaves the third field empty.
    EXPECT_EQ(client.Events()[0], "data:000001|d|");
    // A lower bound, because the fifth ask may already have begun.
    EXPECT_GE(asked.load(), 4);
}

TEST_F(CloudPush, WithoutAnAddressNothingIsAskedAndTheChannelStillEnds)
{
    CCloudClient::SetServiceAddress(L"");
    CpClient client;
    zvq_cloudengine::ConnectClient(&client);
    // Leaves the channel running for a while without an address, so an event made up from the
    // failure would be seen.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(client.Events().empty());
    client.Disconnect();
    EXPECT_FALSE(client.IsConnected());
}
