// The war-zone cloud client on a fixed market clock: which parameter changes send a request
// (unchanged, forced, batched), the default date and Day1's empty time, the push filter, a
// refused reply, the position merge, and two connected views of which one closes.
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/EmbeddedMarket.h"
#include "cloudsvc/CloudClient.h"
#include "ioview/market_folder_support.h"
#include "ioview/warzone/WarZoneCloudClient.h"
#include "ioview/warzone/warzone_test_port.h"
#include "platform_test_http.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

using namespace zvq_cloudengine;
using warzonetest::PortWnd;

namespace {

// Drives a war-zone client of the test's own over a center manager fixed at a Thursday morning.
// Requests go to a local HTTP server or to the embedded service, while replies and pushes are also
// fed in directly through the opened OnEvent and OnWssEvent. Views are test windows that record
// what reaches them; the tests pump messages or drain the signal queues before reading those
// records. The service address, log sink and embedded market are static and shared by all clients,
// so each test that changes one puts it back or clears it.
bool PumpUntil(const std::function<bool()>& done, int maxMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Calls for the views arrive through this thread's message queue, so sleeping alone would
        // leave the condition false.
        platform::test::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

Json::Value Parse(const std::string& s)
{
    Json::Value v;
    Json::Reader().parse(s, v, false);
    return v;
}

// Replies and pushes go in by hand.
class TestClient : public CWarZoneCloudClient {
public:
    using CWarZoneCloudClient::OnEvent;
    using CWarZoneCloudClient::OnWssEvent;
};

// Collects the client's log lines while it lives. The sink holds a pointer to this object, so the
// destructor must take it out, and it clears the sink instead of restoring an earlier one. The
// lock is there because client code may log from another thread.
struct LogCapture {
    LogCapture()
    {
        CCloudClient::SetLogSink([this](const CString& s) {
            std::lock_guard g(lock);
            // Stored as UTF-8, so tests can search the lines with plain narrow strings.
            lines.push_back(std::string(CW2A(s, CP_UTF8)));
        });
    }
    ~LogCapture() { CCloudClient::SetLogSink(nullptr); }
    std::vector<std::string> Lines()
    {
        std::lock_guard g(lock);
        // Returns a copy made under the lock, so the caller can read it while logging goes on.
        return lines;
    }
    std::mutex lock;
    std::vector<std::string> lines;
};

// A Thursday in trading time, Beijing.
const CGmtTime kThursday(int64_t(1797475200));  // 2026-12-17 10:40 +08:00

class WarZoneClientTest : public ::testing::Test {
protected:
    CAbsCenterManager* center = nullptr;
    // A member instead of the shared instance, so every test starts with fresh parameters, views
    // and subscriptions.
    TestClient client;

    void StartAt(const CGmtTime& t)
    {
        center = CreateCenterManager(IoTestMarketConfig(7, t.GetTime(), "warzone-client", "market"));
        ASSERT_NE(center, nullptr);
        // The center's start-up work is finished before the client is attached to it.
        ASSERT_TRUE(center->WaitWorkerIdle(60000));
        client.SetCenterManager(center);
    }
    void SetUp() override { StartAt(kThursday); }
    void TearDown() override
    {
        // The client lets go of the center first, and the pump handles messages still queued while
        // the center exists.
        client.SetCenterManager(nullptr);
        platform::test::Pump();
        if (center)
            center->Release();
    }

    // Date and sector codes are the same in each call, so two results differ just in the period,
    // time or strategy passed in.
    T_WarZoneSectorsParam Sectors(const wchar_t* period, const wchar_t* time, const wchar_t* strategy = L"")
    {
        T_WarZoneSectorsParam p;
        p.date = L"2026-12-17";
        p.period = period;
        p.time = time;
        p.strategyCode = strategy;
        p.sectorCodes = {L"BK3001", L"ZQ01"};
        return p;
    }
};

// Sets the service address for one scope and restores the old one at its end. The tests declare it
// after their server, so it is destructed first and the address is back before the server goes
// away.
struct AddressScope {
    explicit AddressScope(const CString& s) : old(CCloudClient::GetServiceAddress()) { CCloudClient::SetServiceAddress(s); }
    ~AddressScope() { CCloudClient::SetServiceAddress(old); }
    CString old;
};

}  // namespace

// A change is sent once; an unchanged one only when forced; stored without sending goes
// nowhere; inside a batch each request goes once, at the end, with the last parameters.
TEST_F(WarZoneClientTest, UnchangedForcedAndBatchedRequests)
{
    // Code 0 marks the reply as accepted; other codes are refused and logged.
    testhttp::LocalHttpServer server([](const testhttp::Request&) {
        testhttp::Reply r;
        r.body = R"({"code":0,"data":[]})";
        return r;
    });
    AddressScope address(CString(server.WUrl("").c_str()));
    // Connected after the address is set, since with an empty address the embedded service would
    // answer and the server would count nothing.
    ConnectClient(&client);

    T_WarZonePositionParam position;
    position.period = {L"Min60"};
    position.symbols = {L"600000.SS"};
    // The steps run in this order on one client, and each is compared with the parameters the step
    // before it left. The second sends nothing because the first already stored the same values.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> paths;  // requests this step sends, in order
    } cases[] = {
        {"stored only", [&] { client.SetSectorsParam(Sectors(L"Min60", L"10:30"), false, false); }, {}},
        {"unchanged", [&] { client.SetSectorsParam(Sectors(L"Min60", L"10:30"), true, false); }, {}},
        {"unchanged, forced", [&] { client.SetSectorsParam(Sectors(L"Min60", L"10:30"), true, true); },
         {"/api/v2/sc/assess/sectors/stocks"}},
        {"changed", [&] { client.SetSectorsParam(Sectors(L"Min60", L"11:30"), true, false); },
         {"/api/v2/sc/assess/sectors/stocks"}},
        {"position", [&] { client.SetPositionParam(position, true, false); }, {"/api/v2/sc/assess/position/stocks"}},
        {"position, mode only", [&] {
             // The mode differs from the stored parameters, yet no request is expected: a new mode
             // alone is no reason to ask again.
             T_WarZonePositionParam p = position;
             p.mode = L"rotate";
             client.SetPositionParam(p, true, false);
         },
         {}},
        {"batch",
         [&] {
             // Two sector changes and one position change give two requests. The 13:30 step is
             // replaced by 14:30 before anything is sent, and the sectors request goes ahead of
             // the position request.
             client.BeginBatch();
             client.SetSectorsParam(Sectors(L"Min60", L"13:30"), true, false);
             client.SetSectorsParam(Sectors(L"Min60", L"14:30"), true, false);
             T_WarZonePositionParam p = position;
             p.time = L"14:30";
             client.SetPositionParam(p, true, false);
             EXPECT_EQ(client.GetPendingCount(), 0) << "nothing goes before the batch ends";
             client.EndBatch();
         },
         {"/api/v2/sc/assess/sectors/stocks", "/api/v2/sc/assess/position/stocks"}},
    };
    // Requests seen before the current step, so each step checks just the ones it added.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        // With nothing pending the server's count is final for this step, and a surplus request
        // would show in the size check.
        ASSERT_TRUE(PumpUntil([&] { return client.GetPendingCount() == 0; }));
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), sent + c.paths.size());
        for (size_t i = 0; i < c.paths.size(); ++i)
            EXPECT_EQ(requests[sent + i].path, c.paths[i]);
        sent = requests.size();
    }
    const auto requests = server.Requests();
    // Five requests were sent in all: one each for the forced, changed and position steps and two
    // for the batch. The last but one is therefore the batch's sectors request and the last its
    // position request.
    const Json::Value body = Parse(requests[requests.size() - 2].body);
    EXPECT_EQ(body["time"].asString(), "14:30");
    EXPECT_EQ(body["sectorCodes"], Parse(R"(["BK3001","ZQ01"])"));
    EXPECT_EQ(Parse(requests.back().body)["time"].asString(), "14:30");
    EXPECT_EQ(client.GetSectorsParam().time, L"14:30");
}

// Until a view sets them the sectors parameters carry today's trading date (the last one on
// a closed day); with Day1 the time is empty in the copy and in the bodies.
TEST_F(WarZoneClientTest, TheDefaultDateIsTodaysTradingDateAndDay1HasNoTime)
{
    // Nothing has been set yet, so the date can only come from the center's clock.
    T_WarZoneSectorsParam fresh = client.GetSectorsParam();
    EXPECT_EQ(fresh.date, L"2026-12-17");
    EXPECT_EQ(fresh.period, L"Day1");
    EXPECT_TRUE(fresh.time.IsEmpty());

    testhttp::LocalHttpServer server([](const testhttp::Request&) { return testhttp::Reply{}; });
    AddressScope address(CString(server.WUrl("").c_str()));
    ConnectClient(&client);
    struct Case {
        const wchar_t* period;
        const char* time;
    } cases[] = {{L"Day1", ""}, {L"Min60", "10:30"}};
    // Both rows pass in 10:30. Day1 has to drop it from the stored copy and from the body, while
    // Min60 keeps it in both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        client.SetSectorsParam(Sectors(c.period, L"10:30"), false, true);
        EXPECT_EQ(client.GetSectorsParam().time, CString(c.time));
        client.RequestSectors();
        ASSERT_TRUE(PumpUntil([&] { return client.GetPendingCount() == 0; }));
        const Json::Value body = Parse(server.Requests().back().body);
        EXPECT_EQ(server.Requests().back().path, "/api/v2/sc/assess/sectors");
        EXPECT_EQ(body["time"].asString(), c.time);
        EXPECT_EQ(body["date"].asString(), "2026-12-17");
    }

    // On a Saturday the date is Friday's.
    TestClient weekend;
    // Two days of 86400 seconds after Thursday 10:40 is Saturday 19 December, so the last trading
    // date is Friday the 18th. The folder of its own keeps this center's files apart from those of
    // the fixture's center, which is still running.
    CAbsCenterManager* saturday =
        CreateCenterManager(IoTestMarketConfig(7, kThursday.GetTime() + 2 * 86400, "warzone-client", "saturday"));
    ASSERT_TRUE(saturday->WaitWorkerIdle(60000));
    weekend.SetCenterManager(saturday);
    EXPECT_EQ(weekend.GetSectorsParam().date, L"2026-12-18");
    // Detached before the release, in the same order as in TearDown.
    weekend.SetCenterManager(nullptr);
    saturday->Release();
}

// A signal reaches the views only when its date, strategy and period are the current ones and
// its time, when it has one, holds the current time.
TEST_F(WarZoneClientTest, ThePushFilterPassesOnlyCurrentSignals)
{
    PortWnd view;
    ASSERT_TRUE(view.Open());
    client.ConnectWarZoneView(&view);
    // These are the current values the pushes are held against; sending is off because the test
    // needs no reply.
    client.SetSectorsParam(Sectors(L"Min60", L"10:30", L"i_mmzs"), false, true);
    // Each refused row differs from the current values in one field. The time check is a
    // containment test: 10:30:00 holds 10:30 and passes, a push with a date alone passes, and
    // 11:30 does not.
    struct Case {
        const char* what;
        const char* tradeDate;
        const char* strategy;
        const char* period;
        bool passes;
    } cases[] = {
        {"current", "2026-12-17 10:30", "i_mmzs", "Min60", true},
        {"no time", "2026-12-17", "i_mmzs", "Min60", true},
        {"time holding the current one", "2026-12-17 10:30:00", "i_mmzs", "Min60", true},
        {"another time", "2026-12-17 11:30", "i_mmzs", "Min60", false},
        {"another day", "2026-12-16 10:30", "i_mmzs", "Min60", false},
        {"another strategy", "2026-12-17 10:30", "other", "Min60", false},
        {"no strategy", "2026-12-17 10:30", "", "Min60", false},
        {"another period", "2026-12-17 10:30", "i_mmzs", "Day1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fields common to both kinds of signal, without braces, so they can follow either a
        // sector code or a stock symbol.
        const std::string data = std::string(R"("tradeDate":")") + c.tradeDate + R"(","strategyCode":")" + c.strategy +
                                 R"(","period":")" + c.period + "\"";
        client.OnWssEvent(EWWESectorSignal, R"({"data":{"code":"BK3001",)" + data + "}}");
        client.OnWssEvent(EWWEStockSignal, R"({"data":{"symbol":"600000.SS",)" + data + "}}");
        // Signals wait in queues until they are drained, so without this call the lists would be
        // empty even for a passing row.
        view.DrainSignalQueues();
        EXPECT_EQ(view.sectorSignals.size(), c.passes ? 1u : 0u);
        EXPECT_EQ(view.stockSignals.size(), c.passes ? 1u : 0u);
        // Cleared after every row, so the expected count of 1 or 0 belongs to that row alone.
        view.sectorSignals.clear();
        view.stockSignals.clear();
    }
    // Empty pushes are ignored.
    client.OnWssEvent(EWWESectorSignal, "");
    view.DrainSignalQueues();
    EXPECT_TRUE(view.sectorSignals.empty());
    // The client holds a pointer to the view, so the view is disconnected before its window is
    // destroyed.
    client.DisconnectWarZoneView(&view);
    view.DestroyWindow();
}

// A reply whose code is not 0 changes nothing, reaches no view and is logged; the sectors
// reply asks for the pushes; a position push merges into the stored list and the view gets
// the whole list.
TEST_F(WarZoneClientTest, RefusedRepliesChangeNothingAndPositionPushesMerge)
{
    LogCapture log;
    PortWnd view;
    ASSERT_TRUE(view.Open());
    client.ConnectWarZoneView(&view);
    T_WarZonePositionParam position;
    position.period = {L"Min60"};
    // Both parameters carry Min60, the period that the three subscriptions checked below must
    // have.
    client.SetPositionParam(position, false, true);
    client.SetSectorsParam(Sectors(L"Min60", L"10:30"), false, true);

    // An accepted sectors reply both stores its record and subscribes to the pushes. Its two
    // zhanqu entries are the state that the refused replies must leave as it is.
    client.OnEvent("ev4", R"({"code":0,"data":{"hangye":[{"code":"BK3001"}],"zhanqu":[{"code":"ZQ01"},{"code":"ZQ02"}]}})");
    EXPECT_TRUE(client.GetSubscriptions().count({EWWESectorSignal, L"Min60"}));
    EXPECT_TRUE(client.GetSubscriptions().count({EWWEStockSignal, L"Min60"}));
    EXPECT_TRUE(client.GetSubscriptions().count({EWWEPositionChange, L"Min60"}));
    client.OnEvent("ev5", R"({"code":0,"data":[{"symbol":"600000.SS"},{"symbol":"000001.SZ"}]})");
    platform::test::Pump();
    // One record and one position list have arrived, which makes the two calls that the loop below
    // expects to stay at two.
    ASSERT_EQ(view.records.size(), 1u);
    ASSERT_EQ(view.positions.size(), 1u);

    // The refusals cover a non-zero code, a missing code and text that is not JSON, over several
    // events. The log has to name the reason and the request path.
    struct Case {
        const char* event;
        const char* reply;
        const char* logged;
    } cases[] = {
        {"ev4", R"({"code":1,"data":{"hangye":[],"zhanqu":[]}})", "code 1"},
        {"ev4", R"({"data":{"hangye":[],"zhanqu":[]}})", "code missing"},
        {"ev3", R"({"code":2,"data":[]})", "code 2"},
        {"ev5", R"({"code":5,"data":[]})", "code 5"},
        {"ev2", R"({"code":1,"data":{"tableFields":[]}})", "code 1"},
        {"ev4", "<html>", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        client.OnEvent(c.event, c.reply);
        platform::test::Pump();
        EXPECT_EQ(view.calls.size(), 2u);
        ASSERT_FALSE(log.Lines().empty());
        // The newest line is the one checked, as earlier rows have already left lines of their
        // own.
        EXPECT_NE(log.Lines().back().find(c.logged), std::string::npos) << log.Lines().back();
        EXPECT_NE(log.Lines().back().find("/api/v2/sc/assess/"), std::string::npos);
    }
    // Several refused replies carried empty lists, so a size of 2 shows that none of them replaced
    // the stored data.
    EXPECT_EQ(client.GetWarZoneRecord().zhanqu.size(), 2u);
    EXPECT_EQ(client.GetStrategyRecord().size(), 2u);

    // New symbols go in front of the two stored ones, the last pushed first. 601318 therefore ends
    // up at index 0, and 000001, last before the push, stays last at index 3.
    client.OnWssEvent(EWWEPositionChange, R"({"data":[{"symbol":"600036.SS"},{"symbol":"601318.SS"}]})");
    platform::test::Pump();
    ASSERT_EQ(view.positions.size(), 2u);
    const T_WarZoneStrategyRecord& merged = view.positions.back();
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_EQ(merged[0].symbol, L"601318.SS");
    EXPECT_EQ(merged[3].symbol, L"000001.SZ");
    EXPECT_EQ(client.GetStrategyRecord().size(), 4u);

    // A warning push goes to the view with its tag 0.
    client.OnWssEvent(EWWEPositionWarn, R"({"data":{"symbol":"600000.SS","position":2}})");
    platform::test::Pump();
    EXPECT_EQ(view.calls.back(), "warn");
    client.DisconnectWarZoneView(&view);
    // The last view is gone, so no pushes are asked for any longer.
    EXPECT_TRUE(client.GetSubscriptions().empty());
    view.DestroyWindow();
}

// Every connected view is served; closing one leaves the other served and the pushes asked
// for; a disconnect waits for the callbacks that use its view, so a push thread running all
// along never reaches a destroyed view.
TEST_F(WarZoneClientTest, TwoViewsOneClosed)
{
    client.SetSectorsParam(Sectors(L"Min60", L"10:30"), false, true);
    // Held by pointer, so the first view can be freed in the middle of the test while the second
    // lives on.
    auto first = std::make_unique<PortWnd>();
    auto second = std::make_unique<PortWnd>();
    ASSERT_TRUE(first->Open(L"一"));
    ASSERT_TRUE(second->Open(L"二"));
    client.ConnectWarZoneView(first.get());
    client.ConnectWarZoneView(second.get());
    // Connecting the same view again must not add it twice; the count stays at 2, and the reply
    // below reaches it once.
    client.ConnectWarZoneView(second.get());
    EXPECT_EQ(client.GetWarZoneViewCount(), 2);

    // Besides serving both views, this reply sets up the subscriptions that must outlast the first
    // view.
    client.OnEvent("ev4", R"({"code":0,"data":{"hangye":[{"code":"BK3001"}],"zhanqu":[]}})");
    platform::test::Pump();
    EXPECT_EQ(first->records.size(), 1u);
    EXPECT_EQ(second->records.size(), 1u);

    // Both are atomic because the pusher thread and the test thread use them at the same time.
    std::atomic<bool> stop{false};
    std::atomic<int> pushes{0};
    std::thread pusher([&] {
        // Date, time and period match the current parameters, so the push filter lets the signal
        // through to the views.
        const std::string signal =
            R"({"data":{"code":"ZQ01","tradeDate":"2026-12-17 10:30","period":"Min60","strategyCode":""}})";
        // Each round uses both ways to a view, the signal queue and a stocks reply, so the
        // disconnect below meets either kind of callback.
        while (!stop) {
            client.OnWssEvent(EWWESectorSignal, signal);
            client.OnEvent("ev3", R"({"code":0,"data":[{"symbol":"600000.SS"}]})");
            ++pushes;
        }
    });
    // Waiting for more than 50 rounds makes sure the pusher is really at work when the first view
    // is disconnected.
    ASSERT_TRUE(PumpUntil([&] { return pushes > 50; }));
    // The order matters: disconnect returns once no callback uses the view, and then its window
    // and its memory can go.
    client.DisconnectWarZoneView(first.get());
    first->DestroyWindow();
    first.reset();  // gone while the pusher goes on
    // More than 50 further rounds run after the view is freed, so a callback still aimed at it
    // would have the chance to show.
    const int after = pushes;
    ASSERT_TRUE(PumpUntil([&] { return pushes > after + 50; }));
    stop = true;
    // The thread refers to locals of this test, so it is joined before they go out of scope.
    pusher.join();
    EXPECT_EQ(client.GetWarZoneViewCount(), 1);
    EXPECT_TRUE(client.GetSubscriptions().count({EWWESectorSignal, L"Min60"})) << "the other view still listens";
    second->DrainSignalQueues();
    ASSERT_FALSE(second->sectorSignals.empty());
    EXPECT_TRUE(second->sectorSignals.back().second);
    // The stocks replies are handed over by message, so the queue is run before the calls are
    // counted.
    platform::test::Pump();
    EXPECT_NE(std::count(second->calls.begin(), second->calls.end(), "stocks"), 0);

    client.DisconnectWarZoneView(second.get());
    EXPECT_EQ(client.GetWarZoneViewCount(), 0);
    EXPECT_TRUE(client.GetSubscriptions().empty());
    second->DestroyWindow();
}

// Without an address the embedded service answers from the market of the center manager: the
// configuration, the four war zones with their blocks, the stocks of a chosen war zone; the
// blocks' codes are those the block configuration finds.
TEST_F(WarZoneClientTest, TheEmbeddedServiceFeedsAView)
{
    // The address decides who answers. One left behind by another test would send the requests to
    // a server instead of the embedded service.
    ASSERT_TRUE(CCloudClient::GetServiceAddress().IsEmpty());
    CWarZoneClient::SetEmbeddedMarket(GetEmbeddedMarket(center));
    ASSERT_TRUE(CWarZoneClient::HasEmbeddedService());
    ConnectClient(&client);
    PortWnd view;
    ASSERT_TRUE(view.Open());
    client.ConnectWarZoneView(&view);

    // Asked for first, because the first call the view records must be the configuration.
    client.RequestSectorsConfig();
    T_WarZoneSectorsParam param = Sectors(L"Min60", L"10:30");
    // One war zone is chosen, so every stock returned later can be checked against its code.
    param.sectorCodes = {L"ZQ02"};
    client.SetSectorsParam(param, false, true);
    client.RequestSectors();
    ASSERT_TRUE(PumpUntil([&] { return view.records.size() == 1; }));
    EXPECT_EQ(view.calls.front(), "config");
    EXPECT_FALSE(client.GetPublicConfig().tableFields.empty());
    EXPECT_FALSE(client.GetPublicConfig().sortableFields.empty());
    const T_WarZoneRecord& record = view.records[0];
    ASSERT_EQ(record.zhanqu.size(), 4u);
    ASSERT_FALSE(record.hangye.empty());
    // Finding the code is not enough: the block's name must equal the title the service sent, so
    // both sides mean the same block.
    for (const T_WarZoneSector& s : record.hangye) {
        const CBlockInfo* info = CBlockConfig::Instance()->FindCloudBlockInfo(s.code);
        ASSERT_NE(info, nullptr) << CW2A(s.code, CP_UTF8);
        EXPECT_EQ(info->m_StrBlockName, s.title);
    }
    EXPECT_TRUE(client.GetSubscriptions().count({EWWESectorSignal, L"Min60"}));

    client.RequestSectorsStocks();
    // Exactly one stocks call is awaited, so an earlier or a doubled one would fail the test.
    ASSERT_TRUE(PumpUntil([&] { return std::count(view.calls.begin(), view.calls.end(), "stocks") == 1; }));
    const T_WarZoneSectorsResult stocks = client.GetSectorsResult();
    ASSERT_FALSE(stocks.empty());
    for (const T_WarZoneSectorStock& s : stocks)
        EXPECT_EQ(s.zhanqu.code, L"ZQ02");

    client.DisconnectWarZoneView(&view);
    view.DestroyWindow();
    // The embedded market belongs to this test's center, so the static pointer is cleared before
    // TearDown releases that center.
    CWarZoneClient::SetEmbeddedMarket(nullptr);
}
