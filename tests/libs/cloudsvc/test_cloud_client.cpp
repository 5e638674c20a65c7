// The cloud indicator client against a local test service: the request it sends, the
// graphics it reads, malformed answers, HTTP errors and refused connections, and the engine
// that answers on the UI thread without holding it.
#include "cloudsvc/CloudClient.h"

#include "platform_test.h"
#include "platform_test_http.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

using namespace zvq_cloudengine;

namespace {

// Checks the condition before the deadline, so one that already holds returns true without
// pumping. Between checks it pumps the calling thread's queue, because answers posted to this
// thread can run only inside Pump; a plain sleep here would leave the engine's callbacks waiting
// until the timeout.
bool PumpUntil(const std::function<bool()>& done, int maxMs = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        platform::test::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Builds a fresh request on each call, so a test can change one field without touching another
// request. The five texts come back in the posted JSON and in the log line, where this one reads
// "SH600000 i_qstz(2) Day1 re".
T_PostCloudIndexInfo Request()
{
    T_PostCloudIndexInfo i;
    i.m_StrMerchCode = L"SH600000";
    i.m_StrFormulaName = L"i_qstz";
    i.m_StrParam = L"2";
    i.m_StrPeriod = L"Day1";
    i.m_StrRights = L"re";
    return i;
}

// The order matters: EveryGraphicKindIsRead picks graphics by index, from 0 for "icons" to 8 for
// "glow". A graphic inserted in the middle shifts the later indexes, and "count" has to follow the
// length of the list.
const char kAnswer[] = R"({"code":0,"message":"","result":{"count":9,"graphics":[
 {"type":"icons","entries":[{"time":86400,"value":10.5,"pos":7,"icon":1,"text":"买"}]},
 {"type":"iconsMulti","entries":[{"time":86400,"value":9,"pos":0,"icons":[1,2],"texts":["a","b","c"]}]},
 {"type":"tips","entries":[{"time":172800,"number1":1,"number2":2,"texts1":["t1"],"texts2":["u1","u2"]}]},
 {"type":"arrow","starts":[{"time":86400,"value":10,"ends":[{"time":259200,"value":12}]}]},
 {"type":"bars","entries":[{"time":86400,"values":[3,1,255]}]},
 {"type":"band","numbers":[1,2],"texts":["上轨","A","B"],"entries":[{"time":86400,"value1":11,"value2":9}]},
 {"type":"texts","color1":255,"color2":65280,"icon":3,"entries":[{"time":86400,"texts":["x","y"]}]},
 {"type":"curve","virtual":false,"line":true,"numbers":[1.5],"text":"趋势","points":[{"time":86400,"value":10},{"time":259200,"value":11}]},
 {"type":"glow"}
]}})";

// Collects the client's log lines while it lives. The sink belongs to the class and not to an
// instance, so a second capture made meanwhile would take the lines away from the first.
class CLogCapture {
public:
    CLogCapture()
    {
        // The sink keeps a pointer to this object, so the object has to stay where it is while
        // installed. The lock lets a line logged on another thread be added while the test reads.
        CCloudClient::SetLogSink([this](const CString& s) {
            std::lock_guard g(m_lock);
            m_lines.push_back(s);
        });
    }
    // Takes the sink out before the members go; a line logged later would otherwise be written
    // into a destroyed vector.
    ~CLogCapture() { CCloudClient::SetLogSink(nullptr); }
    // Returns a copy made under the lock, so the caller can walk the lines while new ones arrive.
    std::vector<CString> Lines()
    {
        std::lock_guard g(m_lock);
        return m_lines;
    }

private:
    std::mutex m_lock;
    std::vector<CString> m_lines;
};

}  // namespace

TEST(CloudIndexAnswer, EveryGraphicKindIsRead)
{
    const T_CloudResult r = ParseCloudIndexAnswer(kAnswer);
    ASSERT_TRUE(r.m_StrError.IsEmpty()) << CStringA(r.m_StrError).GetString();
    EXPECT_EQ(r.GetVirtualGraphic(), 9);
    std::vector<zvq_any::Any> g;
    r.GetVirtualGraphic(g);
    // Stops the test on a wrong size, because g[0] to g[8] are read below without a range check.
    ASSERT_EQ(g.size(), 9u);

    const auto* icons = g[0].Get<T_CloudIcons>();
    ASSERT_NE(icons, nullptr);
    // Entries are keyed by their "time" from the JSON. at() throws on a missing key, so a lost
    // entry fails the test.
    EXPECT_EQ(icons->entries.at(86400).posKind, 7);
    EXPECT_EQ(icons->entries.at(86400).text, L"买");
    // Asking for a type that the graphic does not hold gives a null pointer. That is how a caller
    // finds out the kind, and why each Get below is checked before it is used.
    EXPECT_EQ(g[0].Get<T_CloudTips>(), nullptr);

    const auto* multi = g[1].Get<T_CloudIconsMulti>();
    ASSERT_NE(multi, nullptr);
    // Two icons and three texts arrive in one entry, and both lists keep their own length; neither
    // is cut or padded to match the other.
    EXPECT_EQ(multi->entries.at(86400).icons.size(), 2u);
    EXPECT_EQ(multi->entries.at(86400).texts.size(), 3u);

    const auto* tips = g[2].Get<T_CloudTips>();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->entries.at(172800).texts2.size(), 2u);

    const auto* arrow = g[3].Get<T_CloudArrow>();
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(arrow->starts.at(86400).ends.size(), 1u);
    EXPECT_EQ(arrow->starts.at(86400).ends[0].time, 259200);

    const auto* bars = g[4].Get<T_CloudBars>();
    ASSERT_NE(bars, nullptr);
    EXPECT_FLOAT_EQ(bars->entries.at(86400).values[2], 255);

    const auto* band = g[5].Get<T_CloudBands::T_Band>();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->texts[0], L"上轨");
    EXPECT_FLOAT_EQ(band->entries.at(86400).value2, 9);

    const auto* texts = g[6].Get<T_CloudTexts>();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->color2, COLORREF(65280));
    EXPECT_EQ(texts->entries.at(86400).texts[1], L"y");
    // The entry sends two texts, "x" and "y", yet a third slot can be read and is empty.
    EXPECT_TRUE(texts->entries.at(86400).texts[2].IsEmpty());

    const auto* curve = g[7].Get<T_CloudCurves::T_Curve>();
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->bLine);
    EXPECT_FALSE(curve->bVirtual);
    // A curve keeps its points twice: as a list in the order sent, and as values looked up by
    // time, where 259200 gives 11.
    ASSERT_EQ(curve->points.size(), 2u);
    EXPECT_FLOAT_EQ(curve->values.at(259200), 11);

    const auto* other = g[8].Get<T_CloudOther>();
    // A kind the reader does not know is no error. It is kept under its type name, so the graphics
    // around it keep their places.
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->type, L"glow");
}

TEST(CloudIndexAnswer, MalformedAnswersGiveNothingAndSayWhy)
{
    struct Case {
        const char* name;
        std::string body;
        const wchar_t* why;  // a part of the error
    };
    // The cases go from the outside in: the whole body, the code, the list, then a single graphic.
    // In "time as text" graphic 0 is good and graphic 1 is bad; the error names index 1, and the
    // good graphic is dropped with the rest.
    const Case cases[] = {
        {"not JSON", "<html>busy</html>", L"not a JSON object"},
        {"JSON list", "[1,2]", L"not a JSON object"},
        {"no code", R"({"result":{}})", L"no code"},
        {"refused", R"({"code":7,"message":"无权限"})", L"code 7, 无权限"},
        {"no graphics list", R"({"code":0,"result":{"count":1}})", L"no graphics list"},
        {"graphic without type", R"({"code":0,"result":{"count":1,"graphics":[{"entries":[]}]}})",
         L"graphic 0 is malformed"},
        {"time as text",
         R"({"code":0,"result":{"count":2,"graphics":[{"type":"glow"},{"type":"icons","entries":[{"time":"x","value":1,"pos":0,"icon":1}]}]}})",
         L"graphic 1 is malformed: missing or not an integer: \"time\""},
        {"two values for a bar", R"({"code":0,"result":{"count":1,"graphics":[{"type":"bars","entries":[{"time":1,"values":[1,2]}]}]}})",
         L"wrong number of values"},
        {"flag as text", R"({"code":0,"result":{"count":1,"graphics":[{"type":"curve","virtual":"yes","points":[]}]}})",
         L"not a flag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const T_CloudResult r = ParseCloudIndexAnswer(c.body);
        EXPECT_TRUE(r.IsEmpty());
        EXPECT_EQ(r.GetVirtualGraphic(), 0);
        // Looks for a part of the error only, so the wording around it may change. Find gives -1
        // when the part is absent.
        EXPECT_NE(r.m_StrError.Find(c.why), -1) << CStringA(r.m_StrError).GetString();
    }
}

TEST(CloudClient, SendsTheRequestAndReadsTheAnswer)
{
    testhttp::LocalHttpServer server([](const testhttp::Request&) {
        testhttp::Reply r;
        r.body = kAnswer;
        return r;
    });
    // The client adds "/index" to the address, so "/cloud" is asked as "/cloud/index", which is
    // checked below.
    ASSERT_TRUE(CCloudClient::SetServiceAddress(CString(server.WUrl("/cloud").c_str())));
    const T_CloudResult r = CCloudClient::SyncGetResult(Request());
    EXPECT_EQ(r.GetVirtualGraphic(), 9);
    // Exactly one exchange is expected, and the test must stop otherwise, since the first recorded
    // request is read next.
    ASSERT_EQ(server.Count(), 1u);
    const testhttp::Request rq = server.Requests()[0];
    EXPECT_EQ(rq.method, "POST");
    EXPECT_EQ(rq.path, "/cloud/index");
    Json::Value body;
    ASSERT_TRUE(Json::Reader().parse(rq.body, body));
    EXPECT_EQ(body["code"].asString(), "SH600000");
    EXPECT_EQ(body["formula"].asString(), "i_qstz");
    EXPECT_EQ(body["param"].asString(), "2");
    EXPECT_EQ(body["period"].asString(), "Day1");
    EXPECT_EQ(body["rights"].asString(), "re");
    // The address is shared by the whole class; left set, it would reach the tests that run later
    // in the same process.
    CCloudClient::SetServiceAddress(L"");
}

TEST(CloudClient, FailedExchangesGiveNothingAndAreLogged)
{
    CLogCapture log;
    // One server plays three failures, chosen by path: an HTTP status, a well-formed JSON answer
    // whose only graphic is the number 7, and a connection closed without an answer.
    testhttp::LocalHttpServer server([](const testhttp::Request& rq) {
        testhttp::Reply r;
        if (rq.path == "/broken/index")
            r.status = 503;
        else if (rq.path == "/bad/index")
            r.body = R"({"code":0,"result":{"count":1,"graphics":[7]}})";
        else
            r.dropConnection = true;
        return r;
    });
    // A port nobody listens on: bound, then closed.
    int refusedPort = 0;
    {
        testhttp::LocalHttpServer gone([](const testhttp::Request&) { return testhttp::Reply(); });
        refusedPort = gone.Port();
    }
    struct Case {
        const char* name;
        CString address;
        const wchar_t* why;
    };
    CString refused;
    refused.Format(L"http://127.0.0.1:%d/", refusedPort);
    // An empty address is accepted when set and fails only at the exchange. A dropped connection
    // and a refused one share one reason, while an HTTP error carries its status.
    const Case cases[] = {
        {"no address", L"", L"no cloud service address"},
        {"HTTP error", CString(server.WUrl("/broken").c_str()), L"HTTP 503"},
        {"malformed", CString(server.WUrl("/bad").c_str()), L"graphic 0 is malformed"},
        {"dropped", CString(server.WUrl("/drop").c_str()), L"no answer from the service"},
        {"refused", refused, L"no answer from the service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CCloudClient::SetServiceAddress(c.address));
        // The log grows over the cases, so the count taken here shows that one failure writes
        // exactly one line.
        const size_t before = log.Lines().size();
        const T_CloudResult r = CCloudClient::SyncGetResult(Request());
        EXPECT_TRUE(r.IsEmpty());
        EXPECT_NE(r.m_StrError.Find(c.why), -1) << CStringA(r.m_StrError).GetString();
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_NE(lines.back().Find(c.why), -1);
        // The log line names the request as code, formula with its parameter in brackets, period
        // and rights, so a failure can be matched to what was asked.
        EXPECT_NE(lines.back().Find(L"SH600000 i_qstz(2) Day1 re"), -1) << CStringA(lines.back()).GetString();
    }
    EXPECT_FALSE(CCloudClient::SetServiceAddress(L"file:///etc/passwd"));
    EXPECT_FALSE(CCloudClient::SetServiceAddress(L"ftp://host/"));
    CCloudClient::SetServiceAddress(L"");
}

TEST(CloudEngine, AnswersArriveOnTheUiThreadWithoutHoldingIt)
{
    // The text "SLOW" in the posted code makes the service hold its answer for 400 ms; other
    // requests are answered at once.
    testhttp::LocalHttpServer server([](const testhttp::Request& rq) {
        testhttp::Reply r;
        r.body = kAnswer;
        if (rq.body.find("SLOW") != std::string::npos)
            r.holdMs = 400;
        return r;
    });
    CCloudClient::SetServiceAddress(CString(server.WUrl("/").c_str()));
    CCloudEngine engine;
    const std::thread::id ui = std::this_thread::get_id();

    T_PostCloudIndexInfo slow = Request();
    slow.m_StrMerchCode = L"SLOW";
    std::vector<CString> answered;
    bool onUi = true;
    // Meant to run inside Pump on the test's own thread, which is why the list has no lock. One
    // call on another thread turns onUi false, and it stays false.
    auto record = [&](const T_PostCloudIndexInfo& info, const T_CloudResult& r) {
        onUi = onUi && std::this_thread::get_id() == ui;
        answered.push_back(info.m_StrMerchCode);
        EXPECT_EQ(r.GetVirtualGraphic(), 9);
    };
    const unsigned a = engine.Post(slow, record);
    const unsigned b = engine.Post(Request(), record);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, a);
    // Posting returned while the service still holds the first answer.
    EXPECT_TRUE(answered.empty());
    // Both requests count as pending, the one being exchanged and the one behind it.
    EXPECT_EQ(engine.Pending(), 2);
    ASSERT_TRUE(PumpUntil([&] { return answered.size() == 2; }));
    // The first answer is held for 400 ms and the second is not, yet they arrive in the order
    // posted: a quick request does not overtake a slow one.
    EXPECT_EQ(answered, (std::vector<CString>{L"SLOW", L"SH600000"}));
    EXPECT_TRUE(onUi);
    EXPECT_EQ(engine.Pending(), 0);

    // A cancelled request's callback never runs.
    answered.clear();
    const unsigned c = engine.Post(slow, record);
    engine.Post(Request(), record);
    // Nothing is pumped between Post and Cancel, so the callback cannot have run yet, however far
    // the exchange has come.
    engine.Cancel(c);
    // Because answers keep their order, the slow one would have come first. Seeing SH600000 as the
    // first entry therefore shows that the cancelled callback was dropped.
    ASSERT_TRUE(PumpUntil([&] { return answered.size() == 1; }));
    EXPECT_EQ(answered[0], L"SH600000");

    // Stopping with an exchange in hand gives it up and delivers nothing later.
    answered.clear();
    const size_t served = server.Count();
    engine.Post(slow, record);
    // Waits until the service has counted the new request, so that Stop meets an exchange under
    // way and not one still queued.
    ASSERT_TRUE(PumpUntil([&] { return server.Count() > served; }));
    engine.Stop();
    EXPECT_FALSE(engine.IsStarted());
    EXPECT_EQ(engine.Pending(), 0);
    // Pumps once more after Stop, so that a delivery already queued to this thread would show up
    // in the list.
    platform::test::Pump();
    EXPECT_TRUE(answered.empty());
    CCloudClient::SetServiceAddress(L"");
}

TEST(CloudEngine, AFailedAnswerStillReachesTheCaller)
{
    CLogCapture log;
    testhttp::LocalHttpServer server([](const testhttp::Request&) {
        testhttp::Reply r;
        r.body = "not json";
        return r;
    });
    CCloudClient::SetServiceAddress(CString(server.WUrl("/").c_str()));
    CCloudEngine engine;
    bool done = false;
    CString error;
    // The error text is copied out so that it can be checked after the callback has ended. A
    // failure comes through the same callback as a good answer, with an empty result.
    engine.Post(Request(), [&](const T_PostCloudIndexInfo&, const T_CloudResult& r) {
        done = true;
        error = r.m_StrError;
        EXPECT_TRUE(r.IsEmpty());
    });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_NE(error.Find(L"not a JSON object"), -1);
    ASSERT_EQ(log.Lines().size(), 1u);
    CCloudClient::SetServiceAddress(L"");
}

TEST(CloudIndexRequest, RequestsOrderByTheirTextsNotTheirStorage)
{
    // Separately built requests with equal texts are one key; the fields order in turn.
    std::map<T_PostCloudIndexInfo, int> m;
    // The map uses only the less-than operator: two keys are one when neither is less than the
    // other. Each Request() call builds new strings, so the lookup depends on comparing their
    // contents.
    m[Request()] = 1;
    EXPECT_EQ(m.count(Request()), 1u);
    T_PostCloudIndexInfo a = Request(), b = Request();
    EXPECT_TRUE(a == b);
    b.m_StrRights = L"ex";
    EXPECT_FALSE(a == b);
    // Exactly one of the two orders must hold. If both were false, the map would take requests
    // with different rights for the same key.
    EXPECT_NE(a < b, b < a);
    // The two fields pull in opposite ways: "SZ000001" sorts after "SH600000", but "0" sorts
    // before "re". Comparing the rights first would turn the result round.
    b = Request();
    b.m_StrMerchCode = L"SZ000001";
    b.m_StrRights = L"0";
    EXPECT_TRUE(a < b);  // the code decides before the rights
    EXPECT_FALSE(b < a);
}
