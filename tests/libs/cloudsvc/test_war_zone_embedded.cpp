// The embedded assessment service: its answers come from the market alone (same seed and
// clock, same answers), the industry blocks and their four war zones, the stocks of the asked
// sectors, sell signals, and pushes as the clock runs; the transport uses it without a
// service address, and speaks WebSocket to a configured service's push channel.
#include "cloudsvc/CloudClient.h"
#include "cloudsvc/WarZoneClient.h"
#include "cloudsvc/WarZoneEmbedded.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <marketsim/calendar.h>
#include <marketsim/engine.h>

#include <QCoreApplication>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>

#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

using namespace zvq_cloudengine;

namespace {

// The last argument tells the reader not to keep comments from the text, so a parsed value holds
// data alone and two values can be compared directly.
Json::Value Parse(const std::string& s)
{
    Json::Value v;
    Json::Reader().parse(s, v, false);
    return v;
}

// Writes one line without a line end. Members come out sorted by key, so equal values give equal
// texts, which the set comparison in the WebSocket test relies on.
std::string Write(const Json::Value& v)
{
    Json::FastWriter w;
    w.omitEndingLineFeed();
    return w.write(v);
}

// Runs this thread's Qt events for up to 5 ms per round, because Qt objects that live in this
// thread get their signals only while its events are processed.
bool WaitUntil(const std::function<bool()>& done, int maxMs = 15000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The seed is fixed at 7, so two markets made for the same day and time are separate engines with
// the same course. The day is written as one number, such as 20261217.
std::shared_ptr<marketsim::Engine> Market(marketsim::Date day, int hour, int minute)
{
    marketsim::EngineConfig c;
    c.seed = 7;
    c.startTime = marketsim::BeijingTime(day, hour, minute);
    return std::make_shared<marketsim::Engine>(c);
}

const std::string kBase = "/api/v2/sc/assess";

// Asks about a fixed moment, 2026-12-17 at 10:30, ten minutes before the 10:40 clock that several
// tests start from. Tests that need another moment parse the body and replace the fields.
std::string SectorsBody(const char* period, const char* mode, std::vector<std::string> codes = {})
{
    Json::Value b;
    b["date"] = "2026-12-17";
    b["period"] = period;
    b["mode"] = mode;
    b["fq"] = "re";
    b["time"] = "10:30";
    // Set even when no codes are given, so the member is present as an empty list and not missing.
    b["sectorCodes"] = Json::Value(Json::arrayValue);
    for (const std::string& c : codes)
        b["sectorCodes"].append(c);
    return Write(b);
}

class RecordingClient : public CWarZoneClient {
public:
    // Stops the worker before the lists and the lock go, since replies and pushes are written into
    // them from outside the test's thread.
    ~RecordingClient() override { StopRequests(); }
    std::vector<std::pair<std::string, std::string>> Replies()
    {
        std::lock_guard g(m_lock);
        return m_replies;
    }
    std::vector<std::pair<int, std::string>> Pushes()
    {
        std::lock_guard g(m_lock);
        return m_pushes;
    }

protected:
    void OnEvent(const std::string& strEvent, const std::string& strReply) override
    {
        std::lock_guard g(m_lock);
        m_replies.emplace_back(strEvent, strReply);
    }
    void OnWssEvent(int eKind, const std::string& strText) override
    {
        std::lock_guard g(m_lock);
        m_pushes.emplace_back(eKind, strText);
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<std::string, std::string>> m_replies;
    std::vector<std::pair<int, std::string>> m_pushes;
};

struct EmbeddedScope {
    // The market is set for the whole class, not for one client, so it stays in force for each
    // client made while the scope lives, and the destructor takes it out again.
    explicit EmbeddedScope(std::shared_ptr<const marketsim::Engine> e) { CWarZoneClient::SetEmbeddedMarket(std::move(e)); }
    ~EmbeddedScope() { CWarZoneClient::SetEmbeddedMarket(nullptr); }
};

}  // namespace

// The same market time gives the same answers, whatever the engine; another time other ones.
TEST(WarZoneEmbedded, SameSeedAndClockSameAnswers)
{
    // Two engines and two services, so equal answers cannot come from shared state.
    auto a = Market(20261217, 10, 40);
    auto b = Market(20261217, 10, 40);
    CWarZoneEmbedded first(a), second(b);
    const std::pair<std::string, std::string> requests[] = {
        {"/sectors/config", ""},
        {"/sectors", SectorsBody("Min60", "rotate")},
        {"/sectors", SectorsBody("Day1", "indicator")},
        {"/sectors/stocks", SectorsBody("Min60", "rotate", {"ZQ02"})},
        {"/position/stocks", R"({"period":"Min60","periodAlert":["Day1"],"symbols":["600000.SS","000001.SZ"]})"},
        {"/radars", R"({"date":"2026-12-17","period":"Day1"})"},
    };
    for (const auto& [path, body] : requests) {
        SCOPED_TRACE(path);
        const std::string reply = first.Answer(kBase + path, body);
        EXPECT_EQ(Parse(reply)["code"].asInt(), 0);
        // Compares the raw texts, so the order of members and the form of the numbers have to
        // agree as well as the values.
        EXPECT_EQ(reply, second.Answer(kBase + path, body));
    }
    // Three hours on, the live bars (a request without a date) have moved; the asked moment
    // has not.
    b->Advance(3 * 3600);
    // An empty date makes the request a live one. After the advance b stands at 13:40 and a still
    // at 10:40, so the live answers differ, while the dated request below keeps matching.
    Json::Value live = Parse(SectorsBody("Min60", "rotate"));
    live["date"] = "";
    EXPECT_NE(first.Answer(kBase + "/sectors", Write(live)), second.Answer(kBase + "/sectors", Write(live)));
    EXPECT_EQ(first.Answer(kBase + "/sectors", SectorsBody("Min60", "rotate")),
              second.Answer(kBase + "/sectors", SectorsBody("Min60", "rotate")));
    // An unknown path still gets a JSON answer, with 404 in its "code".
    EXPECT_EQ(Parse(first.Answer(kBase + "/nothing", ""))["code"].asInt(), 404);
}

// A request about an earlier moment is answered from the bars up to it: the same on a later
// market clock, and not the answer about today.
TEST(WarZoneEmbedded, AnEarlierMomentIsAnsweredFromItsOwnBars)
{
    // The same questions go to two clocks a day apart; both lie after the asked moments, so both
    // services have those bars.
    CWarZoneEmbedded thursday(Market(20261217, 10, 40)), friday(Market(20261218, 14, 10));
    struct Case {
        const char* period;
        const char* date;
        const char* time;
    } cases[] = {{"Day1", "2026-12-15", ""}, {"Min60", "2026-12-16", "11:30"}, {"Min60", "2026-12-16", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.period) + " " + c.date + " " + c.time);
        Json::Value body = Parse(SectorsBody(c.period, "rotate", {"BK3001", "BK3002"}));
        body["date"] = c.date;
        body["time"] = c.time;
        const Json::Value a = Parse(thursday.Answer(kBase + "/sectors", Write(body)))["data"]["hangye"];
        const Json::Value b = Parse(friday.Answer(kBase + "/sectors", Write(body)))["data"]["hangye"];
        // Compared as parsed values, so only the contents count here.
        EXPECT_EQ(a, b);
        EXPECT_EQ(Parse(thursday.Answer(kBase + "/sectors/stocks", Write(body))),
                  Parse(friday.Answer(kBase + "/sectors/stocks", Write(body))));
        // The counter-check: with its own day as the date, Friday's service must answer
        // differently. Without it, a service that ignored the date could pass the comparisons
        // above.
        body["date"] = "2026-12-18";
        EXPECT_NE(Parse(friday.Answer(kBase + "/sectors", Write(body)))["data"]["hangye"], b);
    }
}

// Every industry block is a sector of one of four war zones; each carries its rotation,
// decision and activity states in the words the tables show.
TEST(WarZoneEmbedded, SectorsAndWarZones)
{
    CWarZoneEmbedded service(Market(20261217, 10, 40));
    // The allowed state words. A state outside these sets fails the test, so a changed word has to
    // be changed here too.
    const std::set<std::string> rotation = {"开始轮动", "轮动中", "轮空", "未轮动"};
    const std::set<std::string> decision = {"开仓", "持仓", "平仓", "空仓"};
    struct Case {
        const char* period;
        const char* mode;
        const char* rotateCode;
    } cases[] = {{"Min60", "rotate", "rotate_10"}, {"Day1", "rotate", "rotate_10"}, {"Day1", "indicator", "rotate_20"}};
    // The mode, not the period, picks the first score: "rotate" gives rotate_10 for both periods,
    // "indicator" gives rotate_20.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.period) + " " + c.mode);
        const Json::Value data = Parse(service.Answer(kBase + "/sectors", SectorsBody(c.period, c.mode)))["data"];
        ASSERT_EQ(data["zhanqu"].size(), 4u);
        ASSERT_GE(data["hangye"].size(), 20u);
        std::set<std::string> codes;
        int rotating = 0;
        // Blocks and war zones have the same shape, so one loop checks both lists and gathers
        // their codes together.
        for (const Json::Value* list : {&data["hangye"], &data["zhanqu"]})
            for (const Json::Value& s : *list) {
                codes.insert(s["code"].asString());
                // Scores are read by position: 0 is the rotation, 1 the decision, 2 the activity.
                // The test stops on another count, since the positions would then mean nothing.
                ASSERT_EQ(s["indicatorScores"].size(), 3u) << s["code"].asString();
                const Json::Value& r = s["indicatorScores"][0];
                EXPECT_EQ(r["code"].asString(), c.rotateCode);
                EXPECT_TRUE(rotation.count(r["scoreTips"].asString())) << r["scoreTips"].asString();
                // Adds one for a sector that is rotating or has just begun; the comparison counts
                // as 0 or 1.
                rotating += r["scoreTips"].asString() == "轮动中" || r["scoreTips"].asString() == "开始轮动";
                EXPECT_EQ(s["indicatorScores"][1]["code"].asString(), "i_mmzs");
                EXPECT_TRUE(decision.count(s["indicatorScores"][1]["scoreTips"].asString()));
                EXPECT_EQ(s["indicatorScores"][2]["code"].asString(), "i_gjhy");
                EXPECT_TRUE(s["indicatorScores"][2]["score"].isDouble());
            }
        // A set drops repeats, so its size equals the blocks plus the four zones only if no code
        // occurs twice, within a list or across both. Thirty blocks, for example, would need 34
        // codes.
        EXPECT_EQ(codes.size(), data["hangye"].size() + 4) << "codes are unique";
        EXPECT_TRUE(codes.count("BK3001"));
        EXPECT_TRUE(codes.count("ZQ01") && codes.count("ZQ04"));
        EXPECT_GT(rotating, 0) << "some blocks rotate";
        // Together with the check above, this rules out a service that gives each sector the same
        // state.
        EXPECT_LT(rotating, int(codes.size())) << "not all of them";
    }
    EXPECT_EQ(CWarZoneEmbedded::SectorCode(3001), "BK3001");
}

// The stocks of the asked sectors: a war zone stands for its blocks; ranks count within each
// block; the strategy "i_mmzs" keeps the stocks it holds.
TEST(WarZoneEmbedded, StocksOfTheChosenSectors)
{
    CWarZoneEmbedded service(Market(20261217, 10, 40));
    const Json::Value sectors = Parse(service.Answer(kBase + "/sectors", SectorsBody("Day1", "rotate")))["data"];
    const Json::Value zone = Parse(service.Answer(kBase + "/sectors/stocks", SectorsBody("Day1", "rotate", {"ZQ01"})))["data"];
    ASSERT_GT(zone.size(), 10u);
    // A block seen for the first time starts at 0, so its first stock must have rank 1 and the
    // next rank 2. Blocks may be mixed in the list, but within a block the stocks must come in
    // rank order.
    std::map<std::string, int> lastRank;
    for (const Json::Value& s : zone) {
        EXPECT_EQ(s["zhanqu"]["code"].asString(), "ZQ01");
        const std::string block = s["hangye"]["code"].asString();
        EXPECT_EQ(s["industryRank"].asInt(), lastRank[block] + 1) << block;
        lastRank[block] = s["industryRank"].asInt();
        const std::string symbol = s["symbol"].asString();
        // Nine characters: a six-character code, a dot and the two-letter market, as in
        // "600000.SS".
        EXPECT_TRUE(symbol.size() == 9 && (symbol.substr(6) == ".SS" || symbol.substr(6) == ".SZ")) << symbol;
        ASSERT_EQ(s["scores"].size(), 3u);
    }
    // The 银行 block alone.
    std::string bank;
    // Finds the block by its title, so the test does not depend on the code the service gives it.
    for (const Json::Value& s : sectors["hangye"])
        if (s["title"].asString() == "银行")
            bank = s["code"].asString();
    ASSERT_FALSE(bank.empty());
    const Json::Value one = Parse(service.Answer(kBase + "/sectors/stocks", SectorsBody("Day1", "rotate", {bank})))["data"];
    ASSERT_GE(one.size(), 10u);
    for (const Json::Value& s : one)
        EXPECT_EQ(s["hangye"]["title"].asString(), "银行");
    // One block must give fewer stocks than a whole war zone.
    EXPECT_LT(one.size(), zone.size());

    // The same request as for the zone, with a strategy added; it narrows the list and leaves the
    // shape of its entries unchanged.
    Json::Value body = Parse(SectorsBody("Day1", "rotate", {"ZQ01"}));
    body["strategyCode"] = "i_mmzs";
    const Json::Value held = Parse(service.Answer(kBase + "/sectors/stocks", Write(body)))["data"];
    EXPECT_LT(held.size(), zone.size());
    for (const Json::Value& s : held) {
        // Score 1 carries the decision, and holding or just opening are the two states that pass
        // the strategy.
        const std::string tips = s["scores"][1]["scoreTips"].asString();
        EXPECT_TRUE(tips == "持仓" || tips == "开仓") << tips;
    }
    // No sector codes means no stocks, not the stocks of the whole market.
    EXPECT_EQ(Parse(service.Answer(kBase + "/sectors/stocks", SectorsBody("Day1", "rotate")))["data"].size(), 0u);
}

// A sell signal per stock and period, at its bar's close and time.
TEST(WarZoneEmbedded, SellSignalsPerPeriod)
{
    CWarZoneEmbedded service(Market(20261217, 10, 40));
    // The list names 999999.SS as well, for which no signal may come back; the other symbols are
    // still answered.
    const Json::Value data = Parse(service.Answer(
        kBase + "/position/stocks",
        R"({"period":"Min60","periodAlert":["Day1"],"symbols":["600000.SS","000001.SZ","600036.SS","601318.SS","999999.SS"]})"))["data"];
    ASSERT_GT(data.size(), 0u);
    std::set<std::string> periods;
    for (const Json::Value& p : data) {
        periods.insert(p["period"].asString());
        EXPECT_GT(p["posPrice"].asDouble(), 0);
        EXPECT_EQ(p["positionTitle"].asString(), "卖出");
        EXPECT_NE(p["symbol"].asString(), "999999.SS");
        const std::string time = p["posTime"].asString();
        // An hourly signal has a date and a time, 16 characters as in "2026-12-17 10:30"; a daily
        // one has the date alone, 10 characters.
        EXPECT_EQ(time.size(), p["period"].asString() == "Min60" ? 16u : 10u) << time;
    }
    // Both the request's own period, Min60, and the one in "periodAlert", Day1, must bring
    // signals.
    EXPECT_EQ(periods.size(), 2u);
}

// Pushes follow the clock: the first tick notes the states, later ones tell what changed,
// and two services on the same market tell the same.
TEST(WarZoneEmbedded, PushesAsTheClockRuns)
{
    auto a = Market(20261216, 9, 35);
    auto b = Market(20261216, 9, 35);
    CWarZoneEmbedded first(a), second(b);
    // Each pair is a kind and its period, the same form that the client's GetSubscriptions gives.
    const std::set<std::pair<int, std::wstring>> subs = {{1, L"Day1"}, {2, L"Min60"}, {3, L"Min60"}, {4, L"Min60"}};
    // Tick receives kinds and periods but no symbols; the sectors and positions of interest are
    // named to both services here, before the first tick.
    first.Answer(kBase + "/sectors/stocks", SectorsBody("Min60", "rotate", {"ZQ02"}));
    second.Answer(kBase + "/sectors/stocks", SectorsBody("Min60", "rotate", {"ZQ02"}));
    const char* positions = R"({"period":"Min60","periodAlert":["Min60"],"symbols":["600000.SS","000001.SZ","600036.SS"]})";
    first.Answer(kBase + "/position/stocks", positions);
    second.Answer(kBase + "/position/stocks", positions);
    EXPECT_TRUE(first.Tick(subs).empty());
    EXPECT_TRUE(second.Tick(subs).empty());
    std::map<int, int> kinds;
    // Thirty steps of an hour lead from 09:35 to 15:35 on the next day, so the run crosses a night
    // and reaches into a second trading day.
    for (int hour = 0; hour < 30; ++hour) {
        a->Advance(3600);
        b->Advance(3600);
        // Tick moves the service's own state on, so each service is ticked once per step and the
        // result is kept; a second call at the same clock would bring nothing.
        const auto got = first.Tick(subs);
        ASSERT_EQ(got, second.Tick(subs));
        for (const auto& [kind, text] : got) {
            ++kinds[kind];
            const Json::Value v = Parse(text);
            if (kind == 2) {
                const Json::Value& d = v["data"];
                EXPECT_EQ(d["period"].asString(), "Min60");
                EXPECT_EQ(d["tradeDate"].asString().size(), 16u);
                const std::string code = d["code"].asString();
                // rfind with position 0 tests the beginning only: a code has to start with BK for
                // a block or ZQ for a war zone.
                EXPECT_TRUE(code.rfind("BK", 0) == 0 || code.rfind("ZQ", 0) == 0) << code;
            }
        }
    }
    EXPECT_GT(kinds[1], 0);
    EXPECT_GT(kinds[2], 0);
    EXPECT_GT(kinds[3], 0);
    // No minute passed: nothing new.
    EXPECT_TRUE(first.Tick(subs).empty());
}

// Without an address the embedded service answers on the client's worker and pushes once a
// second while pushes are asked for; no push comes for a kind nobody asked.
TEST(WarZoneEmbedded, TheTransportUsesItWithoutAnAddress)
{
    auto market = Market(20261216, 9, 35);
    // Declared before the client, so the client is destroyed first and its worker has ended when
    // the market is taken out.
    EmbeddedScope scope(market);
    // The embedded service answers only while no address is set, so an address left over from
    // elsewhere would make the rest of the test meaningless.
    ASSERT_TRUE(CCloudClient::GetServiceAddress().IsEmpty());
    RecordingClient client;
    ConnectClient(&client);
    client.SendEvent("ev2", L"/api/v2/sc/assess/sectors/config", "", L"GET");
    client.SendEvent("ev4", L"/api/v2/sc/assess/sectors", SectorsBody("Min60", "rotate"), L"POST");
    ASSERT_TRUE(WaitUntil([&] { return client.Replies().size() == 2; }));
    // Replies come in the order sent, so the index is enough to tell them apart.
    EXPECT_EQ(client.Replies()[0].first, "ev2");
    EXPECT_FALSE(Parse(client.Replies()[0].second)["data"]["tableFields"].empty());
    EXPECT_EQ(Parse(client.Replies()[1].second)["data"]["zhanqu"].size(), 4u);

    client.SendWssEvent(EWWERadar, L"Day1", true);
    // Longer than the one-second push interval, so the starting states are noted before the market
    // moves. If the market were advanced first, the change would be part of those states and no
    // push would follow.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the first tick notes
    market->Advance(120);
    ASSERT_TRUE(WaitUntil([&] { return !client.Pushes().empty(); }));
    for (const auto& [kind, text] : client.Pushes())
        EXPECT_EQ(kind, EWWERadar);
    client.SendWssEvent(EWWERadar, L"Day1", false);
    EXPECT_TRUE(client.GetSubscriptions().empty());
}

namespace {

// A local WebSocket service on a thread of its own: what clients send, and pushes to them.
class LocalPushServer {
public:
    // The constructor returns only when the server is listening and its port is known, so Address
    // can be called at once.
    LocalPushServer()
    {
        // Has no parent, because Qt does not move an object with a parent to another thread.
        // Functions invoked on it run in the thread it lives in.
        m_pContext = new QObject();
        m_pContext->moveToThread(&m_thread);
        m_thread.start();
        // The server and its sockets must be created in the thread that runs their events. The
        // call blocks until that is done; made from the server's own thread, it would wait for
        // itself.
        QMetaObject::invokeMethod(
            m_pContext,
            [this] {
                m_pServer = new QWebSocketServer("test", QWebSocketServer::NonSecureMode);
                // Port 0 lets the system choose a free port, so the number can be read only after
                // listening has begun.
                m_pServer->listen(QHostAddress::LocalHost, 0);
                m_port = m_pServer->serverPort();
                // Naming the context as receiver makes the function run in the server's thread and
                // ends the connection when the context is deleted.
                QObject::connect(m_pServer, &QWebSocketServer::newConnection, m_pContext, [this] {
                    QWebSocket* s = m_pServer->nextPendingConnection();
                    {
                        // The path is read from the test's thread, so it is written under the
                        // lock. The block ends before the next connect, which does not need it.
                        std::lock_guard g(m_lock);
                        m_path = s->requestUrl().path().toStdString();
                        m_clients.push_back(s);
                    }
                    QObject::connect(s, &QWebSocket::textMessageReceived, m_pContext, [this](const QString& t) {
                        std::lock_guard g(m_lock);
                        m_received.push_back(t.toStdString());
                    });
                });
            },
            Qt::BlockingQueuedConnection);
    }
    // The Qt objects are deleted in their own thread while its event loop still runs; only then is
    // the loop told to quit and waited for, because a QThread must not be destroyed while running.
    ~LocalPushServer()
    {
        QMetaObject::invokeMethod(
            m_pContext,
            [this] {
                // The sockets go before the server: Qt makes each accepted socket a child of its
                // server, so deleting the server first would leave these pointers dangling.
                for (QWebSocket* s : m_clients)
                    delete s;
                delete m_pServer;
                delete m_pContext;
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    CString Address() const
    {
        CString s;
        s.Format(L"ws://127.0.0.1:%d/pushes", int(m_port));
        return s;
    }
    std::vector<std::string> Received()
    {
        std::lock_guard g(m_lock);
        return m_received;
    }
    std::string Path()
    {
        std::lock_guard g(m_lock);
        return m_path;
    }
    // A socket may be used only in its own thread, so the text is sent from there. The call
    // returns once it has been handed to the sockets, not when a client has read it.
    void Send(const std::string& text)
    {
        QMetaObject::invokeMethod(
            m_pContext,
            [this, text] {
                for (QWebSocket* s : m_clients)
                    s->sendTextMessage(QString::fromStdString(text));
            },
            Qt::BlockingQueuedConnection);
    }

private:
    QThread m_thread;
    QObject* m_pContext = nullptr;
    QWebSocketServer* m_pServer = nullptr;
    // Written before the constructor returns and not changed afterwards, so Address reads it
    // without the lock.
    quint16 m_port = 0;
    std::mutex m_lock;
    std::vector<QWebSocket*> m_clients;
    std::vector<std::string> m_received;
    std::string m_path;
};

}  // namespace

// With an address the pushes come over the service's WebSocket: the subscriptions are told
// to it and each of its messages is one push of its event.
TEST(WarZoneEmbedded, WithAnAddressPushesComeOverTheServicesWebSocket)
{
    LocalPushServer server;
    const CString old = CCloudClient::GetServiceAddress();
    // Setting an address takes the client off the embedded service. No named request is sent in
    // this test, so nothing has to answer there.
    ASSERT_TRUE(CCloudClient::SetServiceAddress(L"http://127.0.0.1:9/"));
    // A push address is refused for the http and file schemes; the ws address of the local server
    // is accepted below.
    EXPECT_FALSE(CWarZoneClient::SetPushAddress(L"http://127.0.0.1:9/"));
    EXPECT_FALSE(CWarZoneClient::SetPushAddress(L"file:///tmp/x"));
    ASSERT_TRUE(CWarZoneClient::SetPushAddress(server.Address()));
    {
        // The inner block destroys the client while the server and both addresses are still in
        // place.
        RecordingClient client;
        // Subscribed before the client is attached: the wish is kept and told to the service once
        // the channel opens, which gives the first message.
        client.SendWssEvent(EWWESectorSignal, L"Min60", true);
        ConnectClient(&client);
        ASSERT_TRUE(WaitUntil([&] { return server.Received().size() == 1; }));
        EXPECT_EQ(server.Path(), "/pushes");
        // Compared after parsing, so spacing and the order of members do not matter.
        EXPECT_EQ(Parse(server.Received()[0]), Parse(R"({"action":"subscribe","event":2,"period":"Min60"})"));
        client.SendWssEvent(EWWEStockSignal, L"Min60", true);
        client.SendWssEvent(EWWESectorSignal, L"Min60", false);
        ASSERT_TRUE(WaitUntil([&] { return server.Received().size() == 3; }));
        // The third message is the unsubscribe, so the changes reach the service in the order they
        // were made.
        EXPECT_EQ(Parse(server.Received()[2]), Parse(R"({"action":"unsubscribe","event":2,"period":"Min60"})"));

        const std::string push = R"({"event":3,"data":{"symbol":"600000.SS","period":"Min60"}})";
        server.Send(push);
        // A text that is not a push of an event must be dropped. It follows the good push on the
        // same connection, so the short sleep below gives it time to arrive before the count is
        // checked.
        server.Send("no event here");
        ASSERT_TRUE(WaitUntil([&] { return !client.Pushes().empty(); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(client.Pushes().size(), 1u);
        // The kind is taken from "event", here 3, and the text is passed on whole, envelope
        // included.
        EXPECT_EQ(client.Pushes()[0], std::make_pair(int(EWWEStockSignal), push));

        // Stopped, the channel comes back with the next subscription and tells all of them.
        client.StopPushes();
        // The service now hears of two subscriptions: the stock signal kept from before and this
        // new one. The sector signal was withdrawn and is not told again, so three earlier
        // messages and two new ones make five.
        client.SendWssEvent(EWWEPositionChange, L"Min60", true);
        ASSERT_TRUE(WaitUntil([&] { return server.Received().size() == 5; }));
        const auto received = server.Received();
        // Compared as sets, since the order in which the two are told is left open; parsing and
        // writing again evens out the spacing.
        const std::set<std::string> again = {Write(Parse(received[3])), Write(Parse(received[4]))};
        const std::set<std::string> expected = {Write(Parse(R"({"action":"subscribe","event":3,"period":"Min60"})")),
                                                Write(Parse(R"({"action":"subscribe","event":4,"period":"Min60"})"))};
        EXPECT_EQ(again, expected);
    }
    // Both addresses outlive the client, so they are put back for the tests that follow.
    CWarZoneClient::SetPushAddress(L"");
    CCloudClient::SetServiceAddress(old);
}
