// The war-zone cloud client's radar requests: their body, when a change of the parameters
// sends them, and the radar push the request asks for; against a local service.
#include "cloudsvc/CloudClient.h"
#include "ioview/warzone/WarZoneCloudClient.h"
#include "platform_test_http.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace zvq_cloudengine;

namespace {

// Checks the radar parameters' JSON and equality, then drives the shared client against a local
// HTTP server. The client test points the process-wide service address at the server, connects,
// and walks through parameter changes while counting the requests that arrive. Requests are
// answered off the test thread, so each step waits with WaitUntil before looking. Client and
// address outlive the test, so it empties the parameters at both ends and puts the old address
// back.
bool WaitUntil(const std::function<bool()>& done, int maxMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    // The condition is tested before the deadline, so one that already holds costs no sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Bodies are compared as parsed values, so key order and white space do not matter.
Json::Value Parse(const std::string& s)
{
    Json::Value v;
    Json::Reader().parse(s, v, false);
    return v;
}

T_WarZoneRadarParam Radar(const wchar_t* date, const wchar_t* period)
{
    T_WarZoneRadarParam p;
    p.date = date;
    p.period = period;
    p.time = L"10:30";
    p.radarBlockCode = L"B1";
    p.radarSensCode = L"S1";
    p.radarCodes = {L"600000", L"000001"};
    return p;
}

}  // namespace

TEST(WarZoneRadarParam, BodyIsNullUntilDateAndPeriodAreSet)
{
    std::string body;
    T_WarZoneRadarParam p;
    p.ToJson(body);
    EXPECT_EQ(body, "null");
    p.date = L"2026-12-17";
    p.ToJson(body);
    EXPECT_EQ(body, "null");  // no period
    p = Radar(L"2026-12-17", L"Min60");
    p.ToJson(body);
    EXPECT_EQ(Parse(body), Parse(R"({"date":"2026-12-17","period":"Min60","time":"10:30","radarBlockCode":"B1",
                                      "radarSensCode":"S1","radarCodes":["600000","000001"]})"));
    // An emptied code list must still be written as an empty array, not as null or a missing key.
    p.radarCodes.clear();
    p.ToJson(body);
    EXPECT_TRUE(Parse(body)["radarCodes"].isArray());
    EXPECT_EQ(Parse(body)["radarCodes"].size(), 0u);
    T_WarZoneRadarParam q = Radar(L"2026-12-17", L"Min60");
    EXPECT_NE(p, q);
    p.radarCodes = q.radarCodes;
    EXPECT_EQ(p, q);
}

TEST(WarZoneCloudClient, ARadarChangeIsSentOnceAndAnUnchangedOneOnlyWhenForced)
{
    testhttp::LocalHttpServer server([](const testhttp::Request&) { return testhttp::Reply{}; });
    const CString oldAddress = CCloudClient::GetServiceAddress();
    CCloudClient::SetServiceAddress(CString(server.WUrl("").c_str()));
    CWarZoneCloudClient* client = CWarZoneCloudClient::GetInstance();
    ConnectClient(client);
    // The instance is shared, so parameters left by earlier use are cleared without sending.
    client->SetRadarParam(T_WarZoneRadarParam(), false, true);

    // The steps build on each other: the first stores Day1, so the second finds nothing changed,
    // the third is forced (1 request) and the fourth differs (2 in all).
    struct Case {
        const char* what;
        T_WarZoneRadarParam param;
        bool send, force;
        size_t requests;  // to "/radars", in all so far
    } cases[] = {
        {"stored only", Radar(L"2026-12-17", L"Day1"), false, false, 0},
        {"unchanged", Radar(L"2026-12-17", L"Day1"), true, false, 0},
        {"unchanged, forced", Radar(L"2026-12-17", L"Day1"), true, true, 1},
        {"changed", Radar(L"2026-12-18", L"Min60"), true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client->SetRadarParam(c.param, c.send, c.force);
        EXPECT_EQ(client->GetRadarParam(), c.param);
        // The pending count must be zero too; otherwise a step expecting no request could pass
        // while one is still on its way.
        ASSERT_TRUE(WaitUntil([&] { return server.Count() == c.requests && client->GetPendingCount() == 0; }));
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/api/v2/sc/assess/radars");
    EXPECT_EQ(Parse(requests[1].body)["period"].asString(), "Min60");
    // The request asks for the pushes of its period.
    EXPECT_TRUE(client->GetSubscriptions().count({EWWERadar, L"Min60"}));

    // It takes no arguments: the body uses the stored parameters, hence the date 2026-12-18 of the
    // last step.
    client->RequestRadarStocks();
    ASSERT_TRUE(WaitUntil([&] { return server.Count() == 3; }));
    EXPECT_EQ(server.Requests()[2].path, "/api/v2/sc/assess/radars/stocks");
    EXPECT_EQ(Parse(server.Requests()[2].body)["date"].asString(), "2026-12-18");

    ASSERT_TRUE(WaitUntil([&] { return client->GetPendingCount() == 0; }));
    client->SetRadarParam(T_WarZoneRadarParam(), false, true);
    CCloudClient::SetServiceAddress(oldAddress);
}
