/*
 * Runs business centers against a local HTTP server and checks what comes back to the caller. A
 * request is posted with an owner and two of its member functions; a center's worker sends it, and
 * the outcome returns as a window message that FutureWndProc hands to DispatchPostedFuture. No
 * handler can run unless the test pumps its message queue, which is what PumpUntil is for. The
 * fixture sets the receiving window and starts center 1 before each test. That center lives in a
 * process-wide map and is not terminated in TearDown, so settings changed by one test last until
 * SetUp or the test puts them back.
 */
#include "business/BusinessCenter.h"

#include "commonlib/Json.h"
#include "platform_test.h"
#include "platform_test_http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace zvq_bussiness;
using testhttp::LocalHttpServer;
using testhttp::Reply;
using testhttp::Request;

namespace {

// A service reply: code, message and result; text that is not such JSON is refused.
struct T_ServiceReply {
    // The constructor leaves this at -1; the tests expect the request's tag here by the time the
    // handler runs.
    int m_iTag = -1;
    int iCode = -1;
    std::string strMessage;
    std::string strRaw;
    explicit T_ServiceReply(const std::string& strReply) : strRaw(strReply)
    {
        Json::Value root;
        Json::Reader reader;
        // isMember is asked only once root is known to be an object. The throw is what makes a
        // reply with status 200 but unusable text end in the failure handler, as the /bad and
        // /nojson cases expect.
        if (!reader.parse(strReply, root) || !root.isObject() || !root.isMember("code"))
            throw std::runtime_error("not a service reply");
        iCode = root["code"].asInt();
        strMessage = root["message"].asString();
    }
};

// Any reply text.
struct T_RawReply {
    int m_iTag = -1;
    std::string strRaw;
    explicit T_RawReply(const std::string& strReply) : strRaw(strReply) {}
};

// What one handler call saw. code has two meanings: the service's own code after a success, but
// the request's tag after a failure, when tag itself stays -1. status is filled by the failure
// handler only.
struct Outcome {
    bool done = false;
    bool ok = false;
    int tag = -1;
    int code = -1;
    long status = -1;
    std::string what;
    std::string text;
    std::thread::id thread;
};

// Records handler calls in the order they come. Requests are given its address, so a test has to
// see the outstanding ones finished or cancelled before its Owner goes out of scope. There is no
// lock, since the handlers are expected on the thread that pumps.
class Owner {
public:
    std::vector<Outcome> outcomes;
    std::function<void()> onHandler;  // runs inside each handler

    bool OnReply(T_ServiceReply* p)
    {
        Outcome o;
        o.done = o.ok = true;
        o.tag = p->m_iTag;
        o.code = p->iCode;
        o.text = p->strMessage;
        o.thread = std::this_thread::get_id();
        outcomes.push_back(o);
        // Called after the outcome is stored, so the hook already finds it in outcomes.
        if (onHandler)
            onHandler();
        return true;
    }
    bool OnRaw(T_RawReply* p)
    {
        Outcome o;
        o.done = o.ok = true;
        o.tag = p->m_iTag;
        o.text = p->strRaw;
        o.thread = std::this_thread::get_id();
        outcomes.push_back(o);
        if (onHandler)
            onHandler();
        return true;
    }
    bool OnError(httpError* e)
    {
        Outcome o;
        o.done = true;
        // The failure carries the request's tag in code; it is the only way to tell which request
        // failed.
        o.code = e->code;
        o.status = e->GetHttpStatus();
        o.what = e->what();
        o.thread = std::this_thread::get_id();
        outcomes.push_back(o);
        if (onHandler)
            onHandler();
        return false;
    }
};

LRESULT CALLBACK FutureWndProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // The handler runs inside this call, on the thread that owns the window. lParam identifies the
    // future to complete.
    if (m == WM_BUSINESS_FUTURE) {
        DispatchPostedFuture(l);
        return 0;
    }
    return ::DefWindowProcW(h, m, w, l);
}

// Pumps the UI queue until done() holds (a liveness bound, no speed target).
bool PumpUntil(const std::function<bool()>& done, int maxMs = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    // The condition is tested before the clock, so one that already holds succeeds whatever the
    // limit. The short sleep leaves time to the worker and the server thread between two pumps.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        platform::test::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Used both as the center's id and as the task id, because center 1 accepts task id 1 from the
// start.
constexpr int kCenter = 1;

class BusinessFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same class is registered again for each test. Win32 refuses a repeated name and
        // keeps the first registration, so the result is not looked at; the window check below
        // shows whether the class can be used.
        WNDCLASSW wc{};
        wc.lpfnWndProc = FutureWndProc;
        wc.lpszClassName = L"BusinessFutureTestWnd";
        ::RegisterClassW(&wc);
        hWnd = ::CreateWindowExW(0, L"BusinessFutureTestWnd", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_TRUE(::IsWindow(hWnd));
        CBusinessCenterMap::Instance().SetFutureWindow(hWnd);
        CBusinessCenterMap::Instance().StartCenter(kCenter);
        // Set anew each time because the center outlives the test: the 200 ms of
        // ATimedOutRequestFails would otherwise apply to the tests after it. GetCenter throws for
        // an unknown id, so StartCenter has to come first.
        CBusinessCenterMap::Instance().GetCenter(kCenter)->SetRequestTimeout(30000);
    }
    void TearDown() override
    {
        // The window is withdrawn from the map before it is destroyed, so the map is not left with
        // a dead handle.
        CBusinessCenterMap::Instance().SetFutureWindow(nullptr);
        ::DestroyWindow(hWnd);
    }

    // method uses the numbers of GetHttpMethodName, so the default 1 is a GET. tag comes back with
    // the outcome and links it to its request.
    HttpRequestParam Param(const LocalHttpServer& server, const std::string& path, int method = 1, int tag = 0)
    {
        HttpRequestParam p;
        p.m_iCenterId = kCenter;
        p.m_iTaskId = kCenter;
        p.m_StrUrl = server.WUrl(path).c_str();
        p.m_iMethod = method;
        p.m_iTag = tag;
        return p;
    }

    HWND hWnd = nullptr;
};

}  // namespace

TEST(BusinessMethods, NumbersNameTheirVerbsAndEverythingElseIsPost)
{
    // Besides the named verbs, the table has a gap inside the range (7), the first number past its
    // end (14) and a negative one; these fall back to POST just as 0 does.
    const struct {
        int number;
        const wchar_t* verb;
    } table[] = {{0, L"POST"},   {1, L"GET"},     {2, L"PUT"},      {3, L"PATCH"}, {4, L"DELETE"},
                 {5, L"HEAD"},   {6, L"LINK"},    {7, L"POST"},     {8, L"UNLINK"}, {9, L"PURGE"},
                 {10, L"LOCK"},  {11, L"UNLOCK"}, {12, L"PROPFIND"}, {13, L"VIEW"}, {14, L"POST"},
                 {-1, L"POST"}};
    for (const auto& row : table)
        EXPECT_EQ(GetHttpMethodName(row.number), CString(row.verb)) << row.number;
}

TEST_F(BusinessFixture, VerbsBodiesAndHeadersReachTheServer)
{
    // Echoes the method and body in the message, so the outcome's text shows what the server
    // received.
    LocalHttpServer server([](const Request& rq) {
        Json::Value root;
        root["code"] = 0;
        root["message"] = rq.method + " " + rq.body;
        root["result"] = Json::Value(Json::arrayValue);
        Reply r;
        r.body = Json::FastWriter().write(root);
        return r;
    });
    Owner owner;
    const int methods[] = {0, 1, 2, 3, 4, 12, 7};
    const char* const verbs[] = {"POST", "GET", "PUT", "PATCH", "DELETE", "PROPFIND", "POST"};  // as the server saw them
    for (int m : methods) {
        // The tag is derived from the method, so method 12 must come back as tag 112.
        HttpRequestParam p = Param(server, "/svc", m, 100 + m);
        p.m_strBody = "{\"n\":" + std::to_string(m) + "}";
        CBusinessCenterMap::Instance().PostHttpRequest(p, &owner, &Owner::OnReply, &Owner::OnError);
    }
    ASSERT_TRUE(PumpUntil([&] { return owner.outcomes.size() == std::size(methods); }));
    const std::vector<Request> seen = server.Requests();
    // An assertion that ends the test, since the loop below indexes both lists with the same i.
    // That pairing holds because one request is finished before the next is sent.
    ASSERT_EQ(seen.size(), std::size(methods));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].method, verbs[i]);
        EXPECT_EQ(seen[i].path, "/svc");
        const Outcome& o = owner.outcomes[i];
        EXPECT_TRUE(o.ok) << seen[i].method;
        EXPECT_EQ(o.tag, 100 + methods[i]);
        EXPECT_EQ(o.code, 0);
        // Requests run in the order posted; GET sends no body.
        EXPECT_EQ(o.text, seen[i].method + " " + seen[i].body);
        if (methods[i] != 1) {
            EXPECT_EQ(seen[i].body, "{\"n\":" + std::to_string(methods[i]) + "}");
        }
        // The other headers and their order are left open; this one must match as a whole line,
        // including the semicolon at its end.
        bool json = false;
        for (const std::string& h : seen[i].headers)
            json = json || h == "Content-Type: application/json;charset:utf-8;";
        EXPECT_TRUE(json) << seen[i].method;
    }
}

TEST_F(BusinessFixture, HandlersRunOnTheUiThreadAndTheNextRequestWaitsForThem)
{
    LocalHttpServer server([](const Request&) {
        Reply r;
        r.body = "{\"code\":0,\"message\":\"m\",\"result\":1}";
        return r;
    });
    Owner owner;
    std::vector<size_t> seenWhenHandled;
    // Counts the arrived requests at the start and at the end of each handler, with a pause
    // between in which a worker that did not wait would send the next one.
    owner.onHandler = [&] {
        seenWhenHandled.push_back(server.Count());
        // The worker waits for the handler: nothing else arrives meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        seenWhenHandled.push_back(server.Count());
    };
    for (int i = 0; i < 3; ++i)
        CBusinessCenterMap::Instance().PostHttpRequest(Param(server, "/o", 0, i), &owner, &Owner::OnReply,
                                                       &Owner::OnError);
    ASSERT_TRUE(PumpUntil([&] { return owner.outcomes.size() == 3; }));
    // The first handler must see 1 request before and after its pause, the second 2 and the third
    // 3. A worker that ran ahead would give 1, 2 for the first pair.
    EXPECT_EQ(seenWhenHandled, (std::vector<size_t>{1, 1, 2, 2, 3, 3}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(owner.outcomes[size_t(i)].tag, i);
        EXPECT_EQ(owner.outcomes[size_t(i)].thread, std::this_thread::get_id());
    }
}

TEST_F(BusinessFixture, FailuresReachTheFailureHandlerWithTheTagAndStatus)
{
    // The /404 body is a reply that T_ServiceReply would accept, so only the HTTP status can make
    // that request fail.
    LocalHttpServer server([](const Request& rq) {
        Reply r;
        if (rq.path == "/404")
            r.status = 404, r.body = "{\"code\":0,\"message\":\"\",\"result\":1}";
        else if (rq.path == "/500")
            r.status = 500, r.body = "oops";
        else if (rq.path == "/drop")
            r.dropConnection = true;
        else if (rq.path == "/bad")
            r.body = "{\"code\":0,\"message\":";  // malformed JSON
        else if (rq.path == "/nojson")
            r.body = "<html>";
        return r;
    });
    struct Case {
        std::wstring url;
        long status;
    };
    // The status is kept only where HTTP itself reported the error. It is 0 when no reply came
    // (/drop, the refused port, the ftp scheme) and also for /bad and /nojson, where the server
    // sent 200 but the entity could not be built.
    const Case cases[] = {
        {server.WUrl("/404"), 404},
        {server.WUrl("/500"), 500},
        {server.WUrl("/drop"), 0},
        {server.WUrl("/bad"), 0},
        {server.WUrl("/nojson"), 0},
        {L"http://127.0.0.1:1/refused", 0},
        {L"ftp://127.0.0.1/notallowed", 0},
    };
    Owner owner;
    // Tags count up from 5, so case i fails with code 5 + i: 5 for /404 up to 11 for the ftp
    // address.
    int tag = 5;
    for (const Case& c : cases) {
        HttpRequestParam p = Param(server, "/", 0, tag++);
        p.m_StrUrl = c.url.c_str();
        CBusinessCenterMap::Instance().PostHttpRequest(p, &owner, &Owner::OnReply, &Owner::OnError);
    }
    ASSERT_TRUE(PumpUntil([&] { return owner.outcomes.size() == std::size(cases); }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Outcome& o = owner.outcomes[i];
        EXPECT_FALSE(o.ok) << i;  // never an empty success
        EXPECT_EQ(o.code, int(5 + i));
        EXPECT_EQ(o.what, "http error");
        EXPECT_EQ(o.status, cases[i].status) << i;
        EXPECT_EQ(o.thread, std::this_thread::get_id());
    }
}

TEST_F(BusinessFixture, EmptyReplyIsASuccessWithAnEntityOfTheEmptyText)
{
    LocalHttpServer server([](const Request& rq) {
        Reply r;
        // The explicit length 5 keeps the zero byte in the string; without it the text would end
        // at "ab" before it was even sent, and the check for the cut would prove nothing.
        r.body = rq.path == "/empty" ? std::string() : std::string("ab\0cd", 5);
        return r;
    });
    Owner owner;
    CBusinessCenterMap::Instance().PostHttpRequest(Param(server, "/empty", 1, 3), &owner, &Owner::OnRaw,
                                                   &Owner::OnError);
    CBusinessCenterMap::Instance().PostHttpRequest(Param(server, "/zero", 1, 4), &owner, &Owner::OnRaw,
                                                   &Owner::OnError);
    ASSERT_TRUE(PumpUntil([&] { return owner.outcomes.size() == 2; }));
    EXPECT_TRUE(owner.outcomes[0].ok);
    EXPECT_EQ(owner.outcomes[0].tag, 3);
    EXPECT_EQ(owner.outcomes[0].text, "");
    EXPECT_EQ(owner.outcomes[1].text, "ab");  // the reply ends at its first zero byte
}

TEST_F(BusinessFixture, RequestsForMissingCentersOrRefusedTaskIdsAreDropped)
{
    LocalHttpServer server([](const Request&) {
        Reply r;
        r.body = "x";
        return r;
    });
    Owner owner;
    // The two requests that must vanish are posted before the good one. The center works in
    // posting order, so once /ok has completed, a refused request that had been queued would have
    // shown up at the server first.
    HttpRequestParam other = Param(server, "/center2");
    other.m_iCenterId = 2;  // never started
    CBusinessCenterMap::Instance().PostHttpRequest(other, &owner, &Owner::OnRaw, &Owner::OnError);
    HttpRequestParam refused = Param(server, "/task2");
    refused.m_iTaskId = 2;  // center 1 accepts task id 1 only
    CBusinessCenterMap::Instance().PostHttpRequest(refused, &owner, &Owner::OnRaw, &Owner::OnError);
    CBusinessCenterMap::Instance().PostHttpRequest(Param(server, "/ok", 1, 9), &owner, &Owner::OnRaw,
                                                   &Owner::OnError);
    ASSERT_TRUE(PumpUntil([&] { return owner.outcomes.size() == 1; }));
    // One more pump lets a message that should not exist be handled before the outcomes are
    // counted.
    platform::test::Pump();
    EXPECT_EQ(owner.outcomes.size(), 1u);
    EXPECT_EQ(owner.outcomes[0].tag, 9);
    ASSERT_EQ(server.Count(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/ok");

    CBusinessCenter* center = CBusinessCenterMap::Instance().GetCenter(kCenter);
    // The very same request now gets through, so it was the task id alone that kept it out before.
    center->AcceptTaskId(2);
    CBusinessCenterMap::Instance().PostHttpRequest(refused, &owner, &Owner::OnRaw, &Owner::OnError);
    ASSERT_TRUE(PumpUntil([&] { return owner.outcomes.size() == 2; }));
    EXPECT_EQ(server.Requests().back().path, "/task2");
    // Takes the id back, because later tests use the same center and expect task id 2 to be
    // refused.
    center->RefuseTaskId(2);
    EXPECT_FALSE(center->IsTaskIdAccepted(2));
}

TEST_F(BusinessFixture, CenterMapLookups)
{
    CBusinessCenterMap& map = CBusinessCenterMap::Instance();
    CBusinessCenter* first = map.GetCenter(kCenter);
    // A start of a running center must not replace it, or pointers from an earlier GetCenter would
    // no longer refer to the center in the map.
    map.StartCenter(kCenter);  // again: the same center, still running
    EXPECT_EQ(map.GetCenter(kCenter), first);
    EXPECT_TRUE(first->IsRunning());
    EXPECT_FALSE(map.TerminateCenter(77));
    // The exception is caught by hand because its text is checked too; ADD_FAILURE is reached only
    // when GetCenter returns for an unknown id.
    try {
        map.GetCenter(77);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "map no value");
    }
}

TEST_F(BusinessFixture, ATimedOutRequestFails)
{
    LocalHttpServer server([](const Request&) {
        Reply r;
        // A hundred times the 200 ms timeout set below, so the reply cannot arrive before the
        // client gives up.
        r.holdMs = 20000;
        r.body = "{\"code\":0,\"message\":\"late\",\"result\":1}";
        return r;
    });
    CBusinessCenterMap::Instance().GetCenter(kCenter)->SetRequestTimeout(200);
    Owner owner;
    CBusinessCenterMap::Instance().PostHttpRequest(Param(server, "/slow", 1, 12), &owner, &Owner::OnReply,
                                                   &Owner::OnError);
    ASSERT_TRUE(PumpUntil([&] { return owner.outcomes.size() == 1; }));
    EXPECT_FALSE(owner.outcomes[0].ok);
    EXPECT_EQ(owner.outcomes[0].code, 12);
    // Shows that the timeout also closes the connection. If it stayed open, the hold would run out
    // after 20 s without being counted, and this wait would fail.
    ASSERT_TRUE(PumpUntil([&] { return server.ClientsGone() == 1; }));  // the client hung up
}

TEST_F(BusinessFixture, ClosingACenterCancelsTheExchangeInHandAndCompletesNothing)
{
    // Atomic because the server thread counts in it. Declared before the server, so it still
    // exists while the server's destructor joins that thread.
    std::atomic<int> calls{0};
    LocalHttpServer server([&](const Request&) {
        Reply r;
        if (calls++ == 0)
            r.holdMs = 20000;  // only the first reply is held back
        r.body = "{\"code\":0,\"message\":\"m\",\"result\":1}";
        return r;
    });
    Owner owner;
    for (int i = 0; i < 3; ++i)
        CBusinessCenterMap::Instance().PostHttpRequest(Param(server, "/held", 1, i), &owner, &Owner::OnReply,
                                                       &Owner::OnError);
    // Requests are recorded before their reply is held, so from here on the first one is in the
    // worker's hands and the other two are still queued.
    ASSERT_TRUE(PumpUntil([&] { return server.Count() == 1; }));
    // The pointer is used after TerminateCenter as well: terminating stops the center but leaves
    // it in the map with its queue.
    CBusinessCenter* center = CBusinessCenterMap::Instance().GetCenter(kCenter);
    EXPECT_TRUE(CBusinessCenterMap::Instance().TerminateCenter(kCenter));
    EXPECT_TRUE(center->Join());  // without a limit: the exchange in hand was given up
    EXPECT_TRUE(PumpUntil([&] { return server.ClientsGone() == 1; }));
    platform::test::Pump();
    // A cancelled exchange calls neither handler, not even the one for failures.
    EXPECT_TRUE(owner.outcomes.empty());
    EXPECT_EQ(center->GetQueuedCount(), 2u);  // the queue stays for a new start
    EXPECT_EQ(server.Count(), 1u);

    // Started again, the center goes on with what was queued.
    CBusinessCenterMap::Instance().StartCenter(kCenter);
    // Of tags 0, 1 and 2, only the two that were still queued complete. Request 0 was in hand when
    // the center closed and is not sent again.
    ASSERT_TRUE(PumpUntil([&] { return owner.outcomes.size() == 2; }));
    EXPECT_EQ(owner.outcomes[0].tag, 1);
    EXPECT_EQ(owner.outcomes[1].tag, 2);
    EXPECT_TRUE(owner.outcomes[1].ok);
}

TEST_F(BusinessFixture, ADestroyedCenterFreesWhatItHeldWithoutRunningIt)
{
    LocalHttpServer server([](const Request&) {
        Reply r;
        r.holdMs = 20000;
        return r;
    });
    Owner owner;
    // A weak pointer watches the queued future without keeping it alive, so it expires only when
    // its last owner has let go.
    std::weak_ptr<HttpFuture<int>> queued;
    {
        // A center of its own, outside the map, so that its destructor can run within the test. It
        // has to accept task id 1 itself.
        CBusinessCenter center;
        center.AcceptTaskId(1);
        ASSERT_TRUE(center.Start(false));
        for (int i = 0; i < 2; ++i) {
            auto* future = new HttpEntityFuture<Owner, T_RawReply, bool>(&owner, &Owner::OnRaw, &Owner::OnError, i);
            HttpTask<long> task(1, future);
            task.SetRequest(server.WUrl("/held").c_str(), L"");
            task.SetMethod(1);
            task.SetTarget(hWnd);
            // Only the second future is watched: the first is being sent, while this one is still
            // in the queue when the center is destroyed. The local task ends with each pass, which
            // leaves the center's copy.
            if (i == 1)
                queued = task.GetFuture();
            center.PushTask(task);
        }
        ASSERT_TRUE(PumpUntil([&] { return server.Count() == 1; }));
    }  // the destructor cancels, waits for the worker and frees the queue
    EXPECT_TRUE(PumpUntil([&] { return server.ClientsGone() == 1; }));
    // The queued future was freed although its request was never sent; the empty outcomes below
    // show that freeing it called no handler.
    EXPECT_TRUE(queued.expired());
    platform::test::Pump();
    EXPECT_TRUE(owner.outcomes.empty());
}

TEST_F(BusinessFixture, AFutureWhoseWindowIsGoneIsNotDispatched)
{
    LocalHttpServer server([](const Request&) {
        Reply r;
        r.body = "{\"code\":0,\"message\":\"m\",\"result\":1}";
        return r;
    });
    Owner owner;
    // A second window of the same class, so the one from the fixture stays usable. Nothing pumps
    // between the post and DestroyWindow, so the handler cannot run in time.
    const HWND gone = ::CreateWindowExW(0, L"BusinessFutureTestWnd", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        nullptr, nullptr);
    CBusinessCenterMap::Instance().SetFutureWindow(gone);
    CBusinessCenterMap::Instance().PostHttpRequest(Param(server, "/a", 1, 1), &owner, &Owner::OnReply,
                                                   &Owner::OnError);
    ::DestroyWindow(gone);  // before its message could be handled
    CBusinessCenterMap::Instance().SetFutureWindow(hWnd);
    CBusinessCenterMap::Instance().PostHttpRequest(Param(server, "/b", 1, 2), &owner, &Owner::OnReply,
                                                   &Owner::OnError);
    // The worker waits for the handler of the request in hand. If a vanished window did not end
    // that wait, the second request would never be sent and this would time out.
    ASSERT_TRUE(PumpUntil([&] { return owner.outcomes.size() == 1; }));
    EXPECT_EQ(owner.outcomes[0].tag, 2);  // the first was withdrawn; the queue went on
    // Both requests reached the server; only the delivery of the first outcome was dropped.
    EXPECT_EQ(server.Count(), 2u);
    // 0 stands for no future, so there is nothing to run and the call reports false.
    EXPECT_FALSE(DispatchPostedFuture(0));
}
