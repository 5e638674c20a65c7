// The hot-radar view: what reaches its page ("HotRadar" with its "cmd") and when — price
// answers of the page's list and of block lists, the market's opening and closing, the
// war-zone cloud client's radar answers — its layout element, and its picture without a page.
#include "ioview/panels/IoViewRadar.h"

#include "analysis_test_support.h"
#include "app/AppServices.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cloudsvc/CloudClient.h"
#include "commonlib/Json.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/warzone/WarZoneCloudClient.h"
#include "platform_test.h"
#include "platform_test_http.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Market.h"
#include "quotemodel/MmiComm.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace pt = platform::test;
using zvq_cloudengine::CWarZoneCloudClient;

std::string HrU8(const CString& s)
{
    // The converter's buffer lives until the end of this statement, so the text is copied into the
    // string before it goes.
    return std::string(CW2A(s, CP_UTF8));
}

Json::Value HrParse(const std::string& s)
{
    // The parse result is not reported, so this is for texts known to be valid JSON; the last
    // argument leaves comments out.
    Json::Value v;
    Json::Reader().parse(s, v, false);
    return v;
}

// 2026-12-17 (a Thursday) at a market time.
CGmtTime HrAt(int hhmm)
{
    // The clock is written as a plain number: 1030 gives 10 and 30. Write 900 without a leading
    // zero, which would make the literal octal.
    return GmtTimeFromMarketTime(2026, 12, 17, hhmm / 100, hhmm % 100, 0);
}

// A page that keeps the functions called in it and their parameters.
struct HrPage : CJsBridgePage {
    std::vector<std::pair<std::string, Json::Value>> calls;
    void CallJsFunction(const CString& StrFunction, const Json::Value& Value) override
    {
        calls.emplace_back(HrU8(StrFunction), Value);
    }
    // Returns the parameters of one function's calls in order, but empties the whole record, calls
    // of other names included. Each Take therefore starts a new step, and a second Take for
    // another name right after it finds nothing.
    std::vector<Json::Value> Take(const std::string& name = "HotRadar")
    {
        std::vector<Json::Value> r;
        for (const auto& c : calls)
            if (c.first == name)
                r.push_back(c.second);
        calls.clear();
        return r;
    }
};

// The market clock and the price requests the view sends.
class HrCenter : public analysistest::CRecordingCenter {
public:
    // Before the first session, so the view that SetUp opens starts in the closed state.
    CGmtTime now = HrAt(900);
    std::vector<CMmiReqRealtimePrice> prices;
    CGmtTime GetServerTime() const override { return now; }
    using CAbsCenterManager::RequestData;
    // Keeps a copy of each price request and still hands every request to the base class, whose
    // own recording goes on working.
    int RequestData(const CMmiCommBase& Req, int a, int b) override
    {
        if (const auto* p = dynamic_cast<const CMmiReqRealtimePrice*>(&Req))
            prices.push_back(*p);
        return analysistest::CRecordingCenter::RequestData(Req, a, b);
    }
    // Market 1001 trades 09:30-11:30 and 13:00-15:00 on weekdays.
    CMerch* AddWatched(const wchar_t* pszCode, const wchar_t* pszName)
    {
        CBreed* pBreed = manager.AddBreed(1, L"深圳");
        CMarket* pMarket = nullptr;
        // The market is added on the first call only; later merchandise joins the one already
        // found.
        if (!manager.FindMarket(1001, pMarket)) {
            CMarketInfo Info;
            Info.m_iMarketId = 1001;
            Info.m_eMarketReportType = ERTStockCn;
            // The times are minutes, 480 less than on the market's own clock: 90 stands for 09:30
            // (570 - 480), 210 for 11:30, 300 for 13:00 and 420 for 15:00.
            Info.m_OpenCloseTimes.Add(T_OpenCloseTime(90, 210));
            Info.m_OpenCloseTimes.Add(T_OpenCloseTime(300, 420));
            pMarket = manager.AddMarket(*pBreed, Info);
        }
        CMerchInfo mi;
        mi.m_iMarketId = 1001;
        mi.m_StrMerchCode = pszCode;
        mi.m_StrMerchCnName = pszName;
        return manager.AddMerch(*pMarket, mi);
    }
};

// Replaces the browser id with one from the bridge registry, so what the view sends to its page
// lands in an HrPage and no real browser is needed. Until Open sets it, the id is -1.
class TestRadarView : public CIoViewRadar {
public:
    int pageId = -1;
    int GetPageBrowserId() const override { return pageId; }
};

// One view with its recording page on a visible host window, and three merchandises: a with
// prices, b without, and c in the watched market 1001. Tests that need another view call Open
// again.
struct HotRadarFixture : ::testing::Test {
    void SetUp() override
    {
        a = center.Add(0, 1, L"600000", L"浦发银行");
        b = center.Add(0, 1, L"600036", L"招商银行");
        c = center.AddWatched(L"000001", L"平安银行");
        CRealtimePrice* p = a->GetOrCreateRealtimePrice();
        p->m_fPriceNew = 10.5f;
        p->m_fPricePrevClose = 10.0f;
        ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), L"top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 480, 320),
                                 nullptr, 0));
        Open(view, page);
    }
    void TearDown() override
    {
        // The registry holds raw pointers to these pages, which end with the fixture, so both are
        // taken out here. The second page is registered by one test only, and that test also
        // removes it itself.
        for (HrPage* p : {&page, &second})
            CJsBridgeRegistry::Instance()->UnregisterPage(p);
        if (::IsWindow(top.GetSafeHwnd()))
            top.DestroyWindow();
    }
    // Creates a view under the host window and ties a page to it. A failed ASSERT leaves only this
    // function, not the test that called it.
    void Open(TestRadarView& v, HrPage& p)
    {
        // The center manager goes in before the window is made, because the view takes its opening
        // state from the market clock at creation.
        v.SetCenterManager(&center);
        // The comparison adds 1 for the fixture's own view, giving it child id 11 and any other
        // view 10, so two views under one host differ.
        ASSERT_TRUE(v.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 320), &top,
                               10 + int(&v == &view)));
        // The registry hands out an id for a window, so each page gets a small hidden child of its
        // view. Keeping pointers lets the list grow without moving a CWnd that is attached to a
        // window.
        pageWnds.emplace_back(std::make_unique<CWnd>());
        ASSERT_TRUE(pageWnds.back()->Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 5, 5), &v, 1));
        v.pageId = CJsBridgeRegistry::Instance()->RegisterPage(pageWnds.back()->GetSafeHwnd(), &p);
    }
    static CArray<CMerch*, CMerch*> List(std::initializer_list<CMerch*> l)
    {
        CArray<CMerch*, CMerch*> r;
        for (CMerch* m : l)
            r.Add(m);
        return r;
    }

    HrCenter center;
    CMerch* a = nullptr;
    CMerch* b = nullptr;
    CMerch* c = nullptr;
    CWnd top;
    TestRadarView view;
    HrPage page, second;
    std::vector<std::unique_ptr<CWnd>> pageWnds;
};

// Before the page says it is mounted nothing reaches it; afterwards each kind of news does.
TEST_F(HotRadarFixture, NothingReachesThePageBeforeItIsMounted)
{
    // The clock moves to trading time only after the view was created at 09:00, so the view still
    // holds the closed state and the opening notice is a real change.
    center.now = HrAt(1000);
    const struct {
        const char* what;
        std::function<void()> act;
        const char* cmd;
    } acts[] = {
        {"list prices", [&] {
             // The list is set again on every run because an answer uses up its request id;
             // without a new request the second round's prices would be dropped.
             view.SetListMerchs({a});
             view.OnRealtimePriceGroup(a, view.GetListRequestId(), List({a}));
         }, "RealtimePrice"},
        {"market open", [&] { view.OnBreedOpen(0, 0); }, "BreedOpen"},
        {"radar answer", [&] { view.OnRadarData(R"({"x":1})"); }, "home"},
        {"radar stocks", [&] { view.OnRadarStocks(R"([1,2])"); }, "stocks"},
        {"radar push", [&] { view.OnRadarPush(R"({"p":"Min60"})"); }, "wss"},
    };
    ASSERT_FALSE(view.IsBreedOpen()) << "created before the market opened";
    for (const auto& act : acts) {
        SCOPED_TRACE(act.what);
        act.act();
        EXPECT_TRUE(page.Take().empty());
        view.UiNotifyUpdate();
        EXPECT_TRUE(page.Take("updateUserConfig").empty());
    }
    view.MarkPageReady();
    // The same actions run a second time, and the market opening must still be sent: the notice
    // that found no ready page does not count as told.
    for (const auto& act : acts) {
        SCOPED_TRACE(act.what);
        act.act();
        const auto got = page.Take();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]["cmd"].asString(), act.cmd);
    }
    view.SkinNotifyUpdate(E_SkinFaceUpdate(3));
    Json::Value style;
    // Both sides are compared as parsed values, so spacing and key order do not matter.
    ASSERT_TRUE(Json::Reader().parse(BuildWebStyleJson(), style));
    const auto configs = page.Take("updateUserConfig");
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_EQ(configs[0], style);
}

// The page's list and a block list: each answer is labelled with its own "cmd" and carries
// every merchandise in order; a second answer to the same request, or another view's, is dropped.
TEST_F(HotRadarFixture, EachPriceAnswerIsLabelledAndPassedOnOnce)
{
    view.MarkPageReady();
    // The null entry is skipped and the rest go out as one request: a leads it, b and c follow as
    // the two further ones, so index 1 there is c of market 1001.
    view.SetListMerchs({a, nullptr, b, c});
    ASSERT_EQ(center.prices.size(), 1u);
    EXPECT_EQ(HrU8(center.prices[0].m_StrMerchCode), "600000");
    ASSERT_EQ(center.prices[0].m_aMerchMore.GetSize(), 2);
    EXPECT_EQ(HrU8(center.prices[0].m_aMerchMore[1].m_StrMerchCode), "000001");
    EXPECT_EQ(center.prices[0].m_aMerchMore[1].m_iMarketId, 1001);
    CSmartAttendMerchArray attended;
    view.GetSmartAttendArray(attended);
    ASSERT_EQ(attended.GetSize(), 3);
    EXPECT_EQ(attended[2].m_pMerch, c);
    const int listId = view.GetListRequestId();
    view.RequestBlockPrices({b});
    const int blockId = view.GetBlockRequestId();
    // Both requests are open at once, and only the id tells their answers apart.
    ASSERT_NE(listId, blockId);

    // The order of the rows matters. The block's answer comes before the list's, though asked for
    // later, and the empty answer must not use up the list's id, since the full one after it is
    // still accepted. Each repeat is dropped because the first answer spent the id.
    const struct {
        const char* what;
        int id;
        std::vector<CMerch*> merchs;
        const char* cmd;  // null: dropped
    } answers[] = {
        {"another view's", 9999, {a}, nullptr},
        {"the block's", blockId, {b}, "block"},
        {"the block's again", blockId, {b}, nullptr},
        {"an empty one", listId, {}, nullptr},
        {"the list's", listId, {a, b, c}, "RealtimePrice"},
        {"the list's again", listId, {a, b, c}, nullptr},
    };
    for (const auto& ans : answers) {
        SCOPED_TRACE(ans.what);
        CArray<CMerch*, CMerch*> merchs;
        for (CMerch* m : ans.merchs)
            merchs.Add(m);
        // The leading merchandise is null on purpose: the label depends on the request id and the
        // entries on the array.
        view.OnRealtimePriceGroup(nullptr, ans.id, merchs);
        const auto got = page.Take();
        if (!ans.cmd) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]["cmd"].asString(), ans.cmd);
        ASSERT_EQ(got[0]["data"].size(), Json::ArrayIndex(ans.merchs.size()));
        for (Json::ArrayIndex i = 0; i < got[0]["data"].size(); ++i)
            EXPECT_EQ(got[0]["data"][i]["code"].asString(), HrU8(ans.merchs[i]->GetCode()));
    }
    // Once answered, both ids are back at -1, the state with no request open.
    EXPECT_EQ(view.GetListRequestId(), -1);
    EXPECT_EQ(view.GetBlockRequestId(), -1);

    // One entry in full: names, the symbol and the fields as three-decimal texts.
    view.SetListMerchs({a});
    view.OnRealtimePriceGroup(nullptr, view.GetListRequestId(), List({a}));
    const auto got = page.Take();
    ASSERT_EQ(got.size(), 1u);
    const Json::Value& item = got[0]["data"][0];
    EXPECT_EQ(item["market"], Json::Value(1));
    EXPECT_EQ(item["name"].asString(), "浦发银行");
    EXPECT_EQ(item["symbol"].asString(), HrU8(CMerchManager::GeneratorHSCode(a)));
    EXPECT_EQ(item["PriceNew"].asString(), "10.500");
    EXPECT_EQ(item["PricePrevClose"].asString(), "10.000");
    for (const char* key : {"Rise", "VolumeTotal", "AmountTotal", "ChangeRate", "Swing", "PriceOpen", "RiseFall",
                            "VolumeRate", "Rate"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(item[key].isString());
        const std::string text = item[key].asString();
        // Checked first because size() is unsigned: for a shorter text, size() - 4 would wrap
        // round to a huge index. In "0.000" the index is 1, the point before three decimals.
        ASSERT_GE(text.size(), 4u);
        EXPECT_EQ(text[text.size() - 4], '.');
    }
}

// The minute timer follows market 1001: the first look only records, a change to open sends
// "BreedOpen" once, a change to closed "BreedClose"; notices that repeat the state send nothing.
TEST_F(HotRadarFixture, TheMarketsOpeningAndClosingAreToldOnceEach)
{
    view.MarkPageReady();
    ASSERT_FALSE(view.IsBreedOpen());
    // Walks one day through both sessions. 12:00 falls between 11:30 and 13:00 and so counts as
    // closed; 14:00 opens the market a second time, which shows that an opening is told once per
    // change, not once per day.
    const struct {
        const char* what;
        int hhmm;        // the market clock; 0: a notice of the center manager instead of a tick
        bool notice;     // with hhmm 0: open (true) or close
        const char* cmd; // null: nothing sent
    } steps[] = {
        {"first tick, closed", 900, false, nullptr},
        {"opens", 1000, false, "BreedOpen"},
        {"still open", 1001, false, nullptr},
        {"an open notice while open", 0, true, nullptr},
        {"lunch", 1200, false, "BreedClose"},
        {"a close notice while closed", 0, false, nullptr},
        {"afternoon", 1400, false, "BreedOpen"},
        {"evening", 1600, false, "BreedClose"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.hhmm) {
            center.now = HrAt(s.hhmm);
            // The timer message is sent directly, so no minute has to pass, and it is handled
            // before SendMessage returns; the page can be read at once.
            view.SendMessage(WM_TIMER, CIoViewRadar::kTimerMarket, 0);
        } else if (s.notice) {
            view.OnBreedOpen(1, 1001);
        } else {
            view.OnBreedClose(1, 1001);
        }
        const auto got = page.Take();
        if (!s.cmd) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
        // A change seen by the timer is sent with zeros for both numbers, though the market
        // followed is 1001. The key is spelled "Bread" and is compared literally.
        EXPECT_EQ(got[0], HrParse(std::string(R"({"cmd":")") + s.cmd + R"(","Bread":0,"Market":0})"));
    }
    // A view made while the market is open starts in the open state: no "BreedOpen" then.
    center.now = HrAt(1030);
    TestRadarView late;
    HrPage latePage;
    Open(late, latePage);
    EXPECT_TRUE(late.IsBreedOpen());
    late.MarkPageReady();
    // The repeated opening sends nothing, while the closing after it does; so the view's silence
    // comes from its state and not from a page that was never reached.
    late.OnBreedOpen(0, 1);
    EXPECT_TRUE(latePage.Take().empty());
    late.OnBreedClose(0, 1);
    EXPECT_EQ(latePage.Take().size(), 1u);
    // The page is a local that TearDown does not know, so it must leave the registry before it
    // goes out of scope.
    CJsBridgeRegistry::Instance()->UnregisterPage(&latePage);
    late.DestroyWindow();
}

// Runs this thread's messages until the condition holds, or gives false after maxMs. Sleeping
// alone would not do, as posted answers are handled only when this thread pumps. The condition is
// tested before the time, so one already met succeeds at once.
bool HrPumpUntil(const std::function<bool()>& done, int maxMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        pt::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The cloud client's radar answers go to the newest radar view only, as posted messages; a
// text that is not JSON, or no view, ends there.
TEST_F(HotRadarFixture, TheCloudClientsRadarAnswersGoToTheNewestViewOnly)
{
    CWarZoneCloudClient* client = CWarZoneCloudClient::GetInstance();
    // Creating the fixture's view was enough to connect it; its page is not marked ready yet.
    ASSERT_TRUE(client->HasRadarView());
    TestRadarView newer;
    Open(newer, second);
    // Both pages are made ready, so silence on the older one can only mean that it gets no
    // answers, not that they were held back.
    view.MarkPageReady();
    newer.MarkPageReady();
    // The event name picks the command: "ev" gives "home", "ev6" gives "stocks" and an empty name
    // gives "wss". The returned value tells only whether the event is known: "not json" under "ev"
    // is taken, yet never reaches the page.
    const struct {
        const char* event;
        const char* text;
        bool taken;
        const char* cmd;  // what the newer view's page gets; null: nothing
    } cases[] = {
        {"ev", R"({"sectors":[{"name":"半导体","score":3}]})", true, "home"},
        {"ev6", R"([{"code":"600000"}])", true, "stocks"},
        {"", R"({"period":"Min60"})", true, "wss"},
        {"ev", "not json", true, nullptr},
        {"ev9", R"({"x":1})", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event + std::string(" ") + c.text);
        EXPECT_EQ(client->ForwardRadarData(c.event, c.text), c.taken);
        // The answer is waiting as a posted message; without this pump neither page would have
        // received anything.
        pt::Pump();
        EXPECT_TRUE(page.Take().empty()) << "the older view is not connected";
        const auto got = second.Take();
        if (!c.cmd) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]["cmd"].asString(), c.cmd);
        // The data arrives as a JSON value and not as a quoted text.
        EXPECT_EQ(got[0]["data"], HrParse(c.text));
    }
    // A closed radar view leaves no connection behind, whichever it was.
    view.DestroyWindow();
    // Closing the older view ends the connection even though the newer one is still open, so "ev",
    // taken a moment ago, is now refused.
    EXPECT_FALSE(client->HasRadarView());
    EXPECT_FALSE(client->ForwardRadarData("ev", "{}"));
    CJsBridgeRegistry::Instance()->UnregisterPage(&second);
    newer.DestroyWindow();
}

// The whole way of a radar answer: the request goes to the service, its answer comes back on
// the client's worker and reaches the page on the view's thread.
TEST_F(HotRadarFixture, ARadarAnswerFromTheServiceReachesThePage)
{
    testhttp::LocalHttpServer server([](const testhttp::Request& r) {
        testhttp::Reply reply;
        reply.contentType = "application/json; charset=utf-8";
        // Only the radar path gets the answer to look for; any other request of the client gets an
        // empty object, which is still valid JSON.
        reply.body = r.path == "/api/v2/sc/assess/radars" ? R"({"hot":["电力","券商"]})" : "{}";
        return reply;
    });
    // The address is shared by the whole process, so the old one is kept here and put back at the
    // end.
    const CString oldAddress = zvq_cloudengine::CCloudClient::GetServiceAddress();
    zvq_cloudengine::CCloudClient::SetServiceAddress(CString(server.WUrl("").c_str()));
    CWarZoneCloudClient* client = CWarZoneCloudClient::GetInstance();
    zvq_cloudengine::ConnectClient(client);
    view.MarkPageReady();
    zvq_cloudengine::T_WarZoneRadarParam param;
    param.date = L"2026-12-17";
    param.period = L"Day1";
    client->SetRadarParam(param, true, true);
    // Looks into the calls directly, because Take would empty the record on every round.
    EXPECT_TRUE(HrPumpUntil([&] {
        for (const auto& call : page.calls)
            if (call.first == "HotRadar" && call.second["cmd"] == "home")
                return true;
        return false;
    }));
    const auto got = page.Take();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back()["data"], HrParse(R"({"hot":["电力","券商"]})"));
    // Requests still under way are waited for before the local server goes out of scope and the
    // address changes back.
    ASSERT_TRUE(HrPumpUntil([&] { return client->GetPendingCount() == 0; }));
    // The client is a single shared instance, so it is given empty parameters again for the tests
    // that follow.
    client->SetRadarParam(zvq_cloudengine::T_WarZoneRadarParam(), false, true);
    zvq_cloudengine::CCloudClient::SetServiceAddress(oldAddress);
}

TEST_F(HotRadarFixture, ItsElementKeepsTheMerchandiseAndOnlyItsOwnKindIsRead)
{
    view.OnVDataMerchChanged(1, L"600036", b);
    EXPECT_EQ(view.GetMerchXml(), b);
    view.OnVDataMerchChanged(1, L"", nullptr);
    EXPECT_EQ(view.GetMerchXml(), b) << "no merchandise keeps the one shown";
    // The whole text is compared, down to the spelling "MakretId" and the two blanks before the
    // bracket; the default element has one blank there and names a.
    EXPECT_EQ(HrU8(view.ToXml()), "<IoView IoViewType=\"IoViewRadar\" MerchCode=\"600036\" MakretId=\"1\"  >\n</IoView>\n");
    EXPECT_EQ(HrU8(view.GetDefaultXML()), "<IoView IoViewType=\"IoViewRadar\" MerchCode=\"600000\" MakretId=\"1\" >\n</IoView>\n");
    // The merch column is a pointer to a fixture member, null where no merchandise is expected. An
    // unknown code still counts as read and leaves the view with none, while another view type or
    // element name is refused and b stays.
    const struct {
        std::string xml;
        bool read;
        CMerch* HotRadarFixture::*merch;
    } cases[] = {
        {HrU8(view.GetDefaultXML()), true, &HotRadarFixture::a},
        {R"(<IoView IoViewType="IoViewRadar" MerchCode="000001" MakretId="1001"/>)", true, &HotRadarFixture::c},
        {R"(<IoView IoViewType="IoViewRadar" MerchCode="NOSUCH" MakretId="1"/>)", true, nullptr},
        {R"(<IoView IoViewType="IoViewMerchNews" MerchCode="600000" MakretId="1"/>)", false, &HotRadarFixture::b},
        {R"(<Other IoViewType="IoViewRadar" MerchCode="600000" MakretId="1"/>)", false, &HotRadarFixture::b},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.xml);
        // Every case starts from b, so that "unchanged" and "set by the element" can be told
        // apart.
        view.OnVDataMerchChanged(1, L"600036", b);
        TiXmlDocument Doc;
        Doc.Parse(cs.xml.c_str());
        EXPECT_EQ(view.FromXml(Doc.RootElement()), cs.read);
        EXPECT_EQ(view.GetMerchXml(), cs.merch ? this->*cs.merch : nullptr);
    }
    // A code the XML must escape is written escaped and read back.
    CMerch* hostile = center.Add(0, 1, L"a\"&<b", L"x");
    // The code argument is empty here, so the code in the written element has to come from the
    // merchandise itself.
    view.OnVDataMerchChanged(1, L"", hostile);
    TiXmlDocument Doc;
    Doc.Parse(HrU8(view.ToXml()).c_str());
    // Goes back to b first; otherwise the last check would pass even if reading changed nothing.
    view.OnVDataMerchChanged(1, L"600036", b);
    ASSERT_TRUE(view.FromXml(Doc.RootElement()));
    EXPECT_EQ(view.GetMerchXml(), hostile);
}

// Without a configured radar page the view says so, in both skins.
TEST_F(HotRadarFixture, WithoutAPageAddressTheViewSaysSo)
{
    ASSERT_TRUE(::IsWindow(view.GetBrowser().GetSafeHwnd())) << "made at the first size";
    EXPECT_TRUE(view.GetBrowser().GetUrl().IsEmpty());
    // The browser window exists but stays hidden, so the view's own painting is what shows.
    EXPECT_FALSE(view.GetBrowser().IsWindowVisible());
    // The skin is shared by all windows of the process, so it is remembered here and restored
    // after the loop.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        const std::string name = skin ? "white" : "black";
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        view.SkinNotifyUpdate(E_SkinFaceUpdate(1));
        // RDW_UPDATENOW paints before the call returns, so the pixel read below belongs to the new
        // skin.
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        pt::Pump();
        // The colour is asked from the view after the change, so each round compares with the
        // background of its own skin.
        EXPECT_EQ(pt::RenderedPixel(view.GetSafeHwnd(), 5, 5), view.GetIoViewColor(ESCBackground));
        ASSERT_TRUE(pt::RenderToPng(top.GetSafeHwnd(), pt::OutputPath("hot_radar_no_page_" + name + ".png")));
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

// A view made with no size has no browser window until its first size.
TEST(HotRadarView, TheBrowserComesWithTheFirstSize)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    CIoViewRadar view;
    // Zero width and height: the view's window is made, but its browser has to wait for a real
    // size.
    ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &host, 1));
    EXPECT_EQ(view.GetBrowser().GetSafeHwnd(), nullptr);
    view.MoveWindow(0, 0, 300, 200);
    ASSERT_NE(view.GetBrowser().GetSafeHwnd(), nullptr);
    EXPECT_EQ(view.GetBrowser().GetDlgCtrlID(), int(CIoViewRadar::kBrowserId));
    CRect rc;
    view.GetBrowser().GetWindowRect(&rc);
    // The browser fills the view completely, with no margin left at the edges.
    EXPECT_EQ(rc.Size(), CSize(300, 200));
    // Destroying the host takes the view's window with it as a child, before either local object
    // ends.
    host.DestroyWindow();
}

}  // namespace
