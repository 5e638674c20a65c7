// The frame's workers of posted page calls that reach other parts of the program: the
// settings file in the user's private folder, the re-login notice, the tracer and the hot
// radar's K-line pages, the radar requests of the war-zone cloud client and the trade
// download page.
#include "app/js_frame_support.h"

#include "centerhub/BlockConfig.h"
#include "cloudsvc/CloudClient.h"
#include "commonlib/FileUtil.h"
#include "cefclient/QuoteJson.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "dialog/statistics/trade/DlgTradeDownload.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/kline/KLineStrategy.h"
#include "ioview/panels/IoViewMerchNews.h"
#include "ioview/panels/IoViewWebCapitalFlow.h"
#include "ioview/warzone/WarZoneCloudClient.h"
#include "platform_test_http.h"

#include <filesystem>

using zvq_cloudengine::CWarZoneCloudClient;
using zvq_cloudengine::T_WarZoneRadarParam;

namespace {

struct JsWorkers : JsFixture {
    void TearDown() override
    {
        CWarZoneCloudClient::GetInstance()->SetRadarParam(T_WarZoneRadarParam(), false, true);
        JsFixture::TearDown();
    }
    T_CefFunctionCall Call(const char* content)
    {
        return frame->MakeJsCall(browser, "msg", content, "{}");
    }
    // The K-line view of the active page; null when it has none.
    CIoViewKLine* ActiveKLine()
    {
        return dynamic_cast<CIoViewKLine*>(frame->FindIoViewInFrame(33352, frame->GetActivePage(), false));
    }
};

// A page's settings file: a plain name in the user's private folder, rewritten or extended;
// a name that leaves the folder, a drive or an empty name writes nothing.
TEST_F(JsWorkers, SettingsFileIsWrittenOnlyAsAPlainFileOfThePrivateFolder)
{
    const CString folder = CPathFactory::GetPrivatePath() + CPathFactory::SafeFolderName(center->GetUserName()) + L"/";
    auto Read = [](const CString& path) {
        std::string text;
        return ReadFileToString(path.GetString(), text) ? text : std::string("(none)");
    };
    struct Case {
        const wchar_t* file;
        const wchar_t* text;
        bool overwrite;
        const char* content;  // of folder + file afterwards
    } cases[] = {
        {L"web.json", L"{\"a\":1}", true, "{\"a\":1}"},
        {L"web.json", L"，追加", false, "{\"a\":1}，追加"},
        {L"web.json", L"new", true, "new"},
    };
    for (const Case& c : cases) {
        T_CefFunctionCall call = Call("SwitchSysApi");
        call.m_StrSysApiFile = c.file;
        call.m_StrSysApiText = c.text;
        call.m_bSysApiOverwrite = c.overwrite;
        frame->Run(call);
        EXPECT_EQ(Read(folder + c.file), c.content) << U8(CString(c.text));
    }
    for (const wchar_t* bad : {L"../escape.txt", L"sub/escape.txt", L"sub\\escape.txt", L"C:escape.txt", L".."}) {
        SCOPED_TRACE(U8(CString(bad)));
        frame->log.clear();
        T_CefFunctionCall call = Call("SwitchSysApi");
        call.m_StrSysApiFile = bad;
        call.m_StrSysApiText = L"x";
        call.m_bSysApiOverwrite = true;
        frame->Run(call);
        EXPECT_EQ(Read(folder + L"escape.txt"), "(none)");
        EXPECT_EQ(Read(CPathFactory::GetPrivatePath() + L"escape.txt"), "(none)");
        EXPECT_EQ(Read(folder + L"sub/escape.txt"), "(none)");
        EXPECT_EQ(frame->log.size(), 1u);
    }
    // What the row posts: no file named, nothing written, nothing logged.
    frame->log.clear();
    const auto before = std::distance(std::filesystem::directory_iterator(std::string(CW2A(folder, CP_UTF8))),
                                      std::filesystem::directory_iterator());
    EXPECT_EQ(Send("SwitchSysApi", "{}")["code"].asInt(), -1);
    platform::test::Pump();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::string(CW2A(folder, CP_UTF8))),
                            std::filesystem::directory_iterator()),
              before);
    EXPECT_TRUE(frame->log.empty());
}

// A re-login with its reason shown: one topmost box captioned 退出 before the restart; without
// the reason, the restart alone.
TEST_F(JsWorkers, ReloginShowsItsReasonInABoxBeforeTheRestart)
{
    struct Box {
        std::wstring text, caption;
        int type;
    };
    std::vector<Box> boxes;
    auto old = app_services::SetTipsBoxSink([&](HWND, std::wstring t, std::wstring c, int type, bool, std::wstring) {
        boxes.push_back({t, c, type});
        return IDOK;
    });
    struct Case {
        bool show;
        size_t boxes;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show);
        boxes.clear();
        frame->ForgetExit();
        app.m_bRestartOnExit = 0;
        T_CefFunctionCall call = Call("Relogin");
        call.m_StrReloginReason = L"登录已过期，请重新登录";
        call.m_bShowReloginReason = c.show;
        frame->Run(call);
        ASSERT_EQ(boxes.size(), c.boxes);
        if (c.show) {
            EXPECT_EQ(boxes[0].text, L"登录已过期，请重新登录");
            EXPECT_EQ(boxes[0].caption, L"退出");
            EXPECT_EQ(boxes[0].type & (MB_ICONINFORMATION | MB_TOPMOST), MB_ICONINFORMATION | MB_TOPMOST);
        }
        EXPECT_TRUE(frame->HasExitRequest());
        EXPECT_EQ(app.m_bRestartOnExit, 1);
    }
    // An exit already under way shows nothing more.
    boxes.clear();
    T_CefFunctionCall again = Call("Relogin");
    again.m_StrReloginReason = L"again";
    again.m_bShowReloginReason = true;
    frame->Run(again);
    EXPECT_TRUE(boxes.empty());
    app_services::SetTipsBoxSink(old);
    frame->ForgetExit();
    MSG m;
    while (::PeekMessageW(&m, hFrame, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
    }
}

// The tracer: the merchandise in the K-line chart with the tracking indicator on daily bars;
// a code that finds nothing opens nothing.
TEST_F(JsWorkers, TracerShowsTheMerchandiseWithTheTrackingIndicator)
{
    const CString rotation = T_StrategyNames::RotationFormula(), rotationIndex = T_StrategyNames::RotationIndex(),
                  tracking = T_StrategyNames::TrackingIndex();
    T_StrategyNames::Set(rotation, rotationIndex, L"BOLL");  // an indicator the library has
    frame->NewBlankChildFrame();
    platform::test::Pump();
    T_CefFunctionCall none = Call("VeltaPickFollow");
    none.m_TrendMerch.m_StrCode = L"NOSUCH";
    none.m_TrendMerch.m_iMarketId = 1;
    frame->Run(none);
    platform::test::Pump();
    EXPECT_EQ(ActiveKLine(), nullptr);

    T_CefFunctionCall call = Call("VeltaPickFollow");
    call.m_TrendMerch.m_StrCode = L"600000";
    call.m_TrendMerch.m_iMarketId = 1;
    frame->Run(call);
    platform::test::Pump();
    CIoViewKLine* kline = ActiveKLine();
    ASSERT_NE(kline, nullptr);
    EXPECT_EQ(kline->GetMerchXml(), Find(L"600000"));
    EXPECT_EQ(kline->GetTimeInterval(), ENTIDay);
    EXPECT_EQ(kline->CheckIndexExist(L"BOLL"), 1);
    T_StrategyNames::Set(rotation, rotationIndex, tracking);
}

// The hot radar's K-line page: the radar's period becomes the view's strategy period, the
// list its following merchandise; a cloud block opens the block's own merchandise.
TEST_F(JsWorkers, HotRadarOpensTheKLineWithTheRadarsPeriodAndList)
{
    T_WarZoneRadarParam radar;
    radar.date = L"2026-12-17";
    radar.period = L"Min60";
    CWarZoneCloudClient::GetInstance()->SetRadarParam(radar, false, true);
    // The K-line page open and laid out already: the radar's page shows in its view.
    ASSERT_TRUE(frame->ShowMerchChartByMerch(33352, Find(L"000001"), 0));
    ASSERT_TRUE(PumpUntil([&] { return ActiveKLine() && ActiveKLine()->IsXmlApplied(); }));
    T_CefFunctionCall call = Call("HotRadarOpenTrendCfm");
    call.m_TrendMerch.m_StrCode = L"600000";
    call.m_TrendMerch.m_iMarketId = 1;
    call.m_TrendMerch.m_aList = {T_JsMerchArg{L"000001", Find(L"000001")->GetMarketId(), {}}, T_JsMerchArg{L"NOSUCH", 1, {}}};
    frame->Run(call);
    platform::test::Pump();
    CIoViewKLine* kline = ActiveKLine();
    ASSERT_NE(kline, nullptr);
    EXPECT_EQ(kline->GetMerchXml(), Find(L"600000"));
    ASSERT_TRUE(kline->IsXmlApplied());
    EXPECT_EQ(kline->GetStrategyBar().m_iPeriodSel, 1);
    EXPECT_GE(kline->IndexInNextMerchs(Find(L"000001")), 0);
    EXPECT_EQ(T_ComposeStrategy::Instance().m_iMarketId, -1);  // cleared after the opening

    // A cloud block: the sector's own merchandise.
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
    CBlockConfig::Instance()->GetBlocksByMerch(1, L"600036", blocks);
    CBlockInfo* sector = nullptr;
    for (INT_PTR i = 0; i < blocks.GetSize() && !sector; ++i)
        if (blocks[i]->m_blockInfo.m_iType == CBlockInfo::EBTNormal)
            sector = &blocks[i]->m_blockInfo;
    ASSERT_NE(sector, nullptr);
    const CString oldCode = sector->m_StrBlockCode;
    sector->m_StrBlockCode = L"BK0475";
    sector->m_pIndexMerch = Find(L"600036");
    T_CefFunctionCall block = Call("HotRadarOpenTrendCfm");
    block.m_TrendMerch.m_StrCode = L"BK0475";
    frame->Run(block);
    platform::test::Pump();
    ASSERT_NE(ActiveKLine(), nullptr);
    EXPECT_EQ(ActiveKLine()->GetMerchXml(), Find(L"600036"));
    sector->m_StrBlockCode = oldCode;
    sector->m_pIndexMerch = nullptr;
    block.m_TrendMerch.m_StrCode = L"BK0475";
    frame->Run(block);  // no such block any more: nothing changes
    platform::test::Pump();
    EXPECT_EQ(ActiveKLine()->GetMerchXml(), Find(L"600036"));
}

// The radar page's conditions ("home", "wss") become the radar request, sent at once; its
// stocks ("stocks") replace the list and ask for the radar stocks.
TEST_F(JsWorkers, RadarPageConditionsAndStocksGoToTheCloudClient)
{
    testhttp::LocalHttpServer server([](const testhttp::Request&) { return testhttp::Reply{}; });
    const CString oldAddress = zvq_cloudengine::CCloudClient::GetServiceAddress();
    zvq_cloudengine::CCloudClient::SetServiceAddress(CString(server.WUrl("").c_str()));
    CWarZoneCloudClient* client = CWarZoneCloudClient::GetInstance();
    frame->StartLoggedInServices();  // attaches the cloud clients
    ASSERT_TRUE(client->IsAttached());
    T_WarZoneRadarParam earlier;
    earlier.date = L"2026-12-01";
    earlier.period = L"Day1";
    earlier.radarCodes = {L"600000"};
    client->SetRadarParam(earlier, false, true);

    // No data: every condition empty, and the (empty) request goes all the same.
    EXPECT_EQ(Send("HotRadar", R"({"cmd":"home"})")["code"].asInt(), 0);
    EXPECT_EQ(client->GetRadarParam(), T_WarZoneRadarParam());
    ASSERT_TRUE(PumpUntil([&] { return server.Count() == 1; }));
    EXPECT_EQ(server.Requests()[0].path, "/api/v2/sc/assess/radars");
    EXPECT_EQ(server.Requests()[0].body, "null");

    Send("HotRadar", R"({"cmd":"wss","data":{"period":"Min60","date":"2026-12-17","time":"10:30",
                        "radarBlockCode":"B1","radarSensCode":7,"radarCodes":["600000","",3,"000001"]}})");
    T_WarZoneRadarParam asked = client->GetRadarParam();
    EXPECT_EQ(asked.period, CString(L"Min60"));
    EXPECT_EQ(asked.date, CString(L"2026-12-17"));
    EXPECT_EQ(asked.time, CString(L"10:30"));
    EXPECT_EQ(asked.radarBlockCode, CString(L"B1"));
    EXPECT_EQ(asked.radarSensCode, CString());
    EXPECT_EQ(asked.radarCodes, (std::vector<CString>{L"600000", L"000001"}));
    ASSERT_TRUE(PumpUntil([&] { return server.Count() == 2; }));
    EXPECT_EQ(Parse(server.Requests()[1].body)["period"].asString(), "Min60");

    Send("HotRadar", R"({"cmd":"stocks","code":["300750","601318"],"BlockCode":"B9","SensCode":"S2"})");
    ASSERT_TRUE(PumpUntil([&] { return server.Count() == 4; }));
    asked = client->GetRadarParam();
    EXPECT_EQ(asked.radarCodes, (std::vector<CString>{L"300750", L"601318"}));
    EXPECT_EQ(asked.radarBlockCode, CString(L"B9"));
    EXPECT_EQ(asked.radarSensCode, CString(L"S2"));
    EXPECT_EQ(asked.period, CString(L"Min60"));  // the conditions stay
    const auto requests = server.Requests();
    EXPECT_EQ(requests[2].path, "/api/v2/sc/assess/radars");
    EXPECT_EQ(requests[3].path, "/api/v2/sc/assess/radars/stocks");
    EXPECT_EQ(Parse(requests[3].body)["radarCodes"], Parse(R"(["300750","601318"])"));
    ASSERT_TRUE(PumpUntil([&] { return client->GetPendingCount() == 0; }));
    zvq_cloudengine::CCloudClient::SetServiceAddress(oldAddress);
}

// A trade download asked for by the page of the trade download page reaches that page (and
// the reply says so); asked for by another page it reaches nothing and the reply says that.
TEST_F(JsWorkers, TradeDownloadReachesTheTradeDownloadPageOnly)
{
    // The service page is the trade service's own.
    CUrlConfig::Instance()->SetUrl(L"tradeSet", L"https://svc.example.com/trade/brokers.html");
    CDlgTradeDownload dlg(frame);
    ASSERT_TRUE(dlg.Create(CDlgTradeDownload::IDD, frame));
    CWnd pageWnd;
    ASSERT_TRUE(pageWnd.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &dlg, 1));
    Page hosted;
    hosted.url = kServicePage;
    const int id = CJsBridgeRegistry::Instance()->RegisterPage(pageWnd.GetSafeHwnd(), &hosted);
    const std::string request = R"({"StrBrokerName":"券商","StrUrl":"https://svc.example.com/t.zip"})";
    const auto before = hosted.Replies().size();
    CJsBridgeRegistry::Instance()->DispatchCommand(
        R"({"id":"d","payload":{"command":"msg","content":"TradeAppDownload","params":)" + request + "}}", id);
    ASSERT_EQ(hosted.Replies().size(), before + 1);
    EXPECT_EQ(hosted.Replies().back()["code"].asInt(), -1) << "the dialog answers the page, not the bridge";
    platform::test::Pump();
    EXPECT_EQ(Parse(dlg.GetLastRequest()), Parse(request));

    // The frame's own page: no download page shows it.
    EXPECT_EQ(Send("TradeAppDownload", R"({"StrAppName":"x"})")["code"].asInt(), -1);
    platform::test::Pump();
    EXPECT_EQ(Parse(dlg.GetLastRequest()), Parse(request));
    CJsBridgeRegistry::Instance()->UnregisterPage(&hosted);
    pageWnd.DestroyWindow();
    dlg.DestroyWindow();
    CUrlConfig::Instance()->SetUrl(L"tradeSet", L"");
}

// A view's page that reports itself ready: the capital-flow and merchandise-news views take
// their page-ready flags, then ask for their data.
TEST_F(JsWorkers, PageReadyFlagsOfTheWebViews)
{
    struct Flow : CIoViewWebCapitalFlow {
        int requests = 0;
        void RequestViewData() override { ++requests; }
    };
    struct News : CIoViewMerchNews {
        int requests = 0;
        void RequestViewData() override { ++requests; }
    };
    Flow flow;
    News news;
    ASSERT_TRUE(flow.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 50, 50), frame, 4721));
    ASSERT_TRUE(news.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 50, 50), frame, 4722));
    CWnd flowPage, newsPage;
    ASSERT_TRUE(flowPage.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &flow, 1));
    ASSERT_TRUE(newsPage.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &news, 1));
    Page p1, p2;
    const int idFlow = CJsBridgeRegistry::Instance()->RegisterPage(flowPage.GetSafeHwnd(), &p1);
    const int idNews = CJsBridgeRegistry::Instance()->RegisterPage(newsPage.GetSafeHwnd(), &p2);
    EXPECT_FALSE(flow.IsPageReady());
    EXPECT_FALSE(news.IsPageReady());
    Send("H5Mounted", "null", idFlow);
    platform::test::Pump();
    EXPECT_TRUE(flow.IsPageReady());
    EXPECT_EQ(flow.requests, 1);
    EXPECT_FALSE(news.IsPageReady());
    Send("H5Mounted", "null", idNews);
    platform::test::Pump();
    EXPECT_TRUE(news.IsPageReady());
    EXPECT_EQ(news.requests, 1);
    EXPECT_EQ(flow.requests, 1);
    CJsBridgeRegistry::Instance()->UnregisterPage(&p1);
    CJsBridgeRegistry::Instance()->UnregisterPage(&p2);
    flowPage.DestroyWindow();
    newsPage.DestroyWindow();
    flow.DestroyWindow();
    news.DestroyWindow();
}

// CloseCefCell closes the window that hosts the calling page; after a registration
// ("userRegedit") the program restarts for a new login, only for the service's own page and
// only once every market is there (login state 6).
TEST_F(JsWorkers, CloseCefCellClosesTheHostAndRestartsOnlyAfterARegistration)
{
    struct Case {
        const char* function;
        const wchar_t* url;
        int loginState;
        bool restart;
    } cases[] = {
        {"userRegedit", L"https://svc.example.com/reg", 6, true},
        {"userRegedit", L"https://elsewhere.example.net/reg", 6, false},
        {"userRegedit", L"https://svc.example.com/reg", 2, false},
        {"other", L"https://svc.example.com/reg", 6, false},
    };
    const int oldState = center->GetLoginState();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.function << " " << U8(CString(c.url)) << " " << c.loginState);
        frame->ForgetExit();
        center->SetLoginState(c.loginState);
        CWnd host, pageWnd;
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
        ASSERT_TRUE(pageWnd.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &host, 1));
        Page hosted;
        hosted.url = c.url;
        const int id = CJsBridgeRegistry::Instance()->RegisterPage(pageWnd.GetSafeHwnd(), &hosted);
        T_CefFunctionCall call = frame->MakeJsCall(id, "msg", "CloseCefCell", "{}");
        call.m_StrJsFunction = CString(CA2W(c.function, CP_UTF8));
        frame->Run(call);
        EXPECT_EQ(frame->HasExitRequest(), c.restart);
        MSG m;  // the frame's own close stays unhandled: the next case starts afresh
        while (::PeekMessageW(&m, hFrame, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
        }
        platform::test::Pump();
        EXPECT_FALSE(::IsWindow(host.m_hWnd));
        CJsBridgeRegistry::Instance()->UnregisterPage(&hosted);
        if (::IsWindow(host.m_hWnd))
            host.DestroyWindow();
        else
            host.Detach();
    }
    center->SetLoginState(oldState);
    frame->ForgetExit();
    MSG m;
    while (::PeekMessageW(&m, hFrame, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
    }
}

// NativeOpenCfm: the page "GeGuZiXun" shows its flag as an address, any other page opens by
// its name. UpdateCheckVerison: kind 0 the update program, kinds 1 and 2 an address (the
// configured one when the page gives none); never an address that is not a web address.
TEST_F(JsWorkers, PageOpeningAndUpdateCommandsReachTheirTargets)
{
    frame->recordPrograms = true;
    T_CefFunctionCall news = Call("NativeOpenCfm");
    news.m_StrCfmName = L"GeGuZiXun";
    news.m_StrCfmFlag = L"https://svc.example.com/zixun";
    frame->Run(news);
    T_CefFunctionCall page = Call("NativeOpenCfm");
    page.m_StrCfmName = L"ZhuLiJianKong";
    page.m_StrCfmFlag = L"ignored";
    frame->Run(page);
    EXPECT_EQ(frame->urlPages, std::vector<std::string>{"GeGuZiXun https://svc.example.com/zixun"});
    EXPECT_EQ(frame->namedPages, std::vector<std::string>{"ZhuLiJianKong"});
    // Without the main tool bar no page opens.
    CNewTBWnd* bar = frame->SwapToolBar(nullptr);
    frame->Run(news);
    frame->Run(page);
    frame->SwapToolBar(bar);
    EXPECT_EQ(frame->urlPages.size(), 1u);
    EXPECT_EQ(frame->namedPages.size(), 1u);

    const CString oldDownload = CUrlConfig::Instance()->GetUrl(L"download");
    const CString oldHome = CUrlConfig::Instance()->GetUrl(L"officialWebsite");
    CUrlConfig::Instance()->SetUrl(L"download", L"https://svc.example.com/download");
    CUrlConfig::Instance()->SetUrl(L"officialWebsite", L"https://svc.example.com/home");
    struct Case {
        int kind;
        const wchar_t* url;
        std::vector<std::string> shell;
    } cases[] = {
        {1, L"", {"https://svc.example.com/download"}},
        {2, L"", {"https://svc.example.com/home"}},
        {2, L"https://svc.example.com/other", {"https://svc.example.com/other"}},
        {7, L"https://svc.example.com/seven", {"https://svc.example.com/seven"}},
        {1, L"file:///etc/passwd", {}},
        {3, L"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << U8(CString(c.url)));
        frame->shell.clear();
        T_CefFunctionCall call = Call("UpdateCheckVerison");
        call.m_iUpdateKind = c.kind;
        call.m_StrUpdateUrl = c.url;
        frame->Run(call);
        EXPECT_EQ(frame->shell, c.shell);
    }
    EXPECT_TRUE(frame->started.empty());
    frame->Run(Call("UpdateCheckVerison"));  // kind 0
    EXPECT_EQ(frame->started, std::vector<std::string>{U8(CMainFrame::GetUpdateProgramPath())});
    CUrlConfig::Instance()->SetUrl(L"download", oldDownload);
    CUrlConfig::Instance()->SetUrl(L"officialWebsite", oldHome);
    frame->recordPrograms = false;
}

// K-line bars for a page: a count of 0 asks for one bar, a request replaced by the next one
// of the same page is answered with null, and the bars' dates have no leading zeros.
TEST_F(JsWorkers, HistoryBarsOneForNoCountAndNullForAReplacedRequest)
{
    Send("MerchsHistoryKLine", R"({"code":"600000","count":0})");
    ASSERT_TRUE(PumpUntil([&] { return page.Native("MerchsHistoryKLine").size() == 1; }));
    EXPECT_EQ(page.Native("MerchsHistoryKLine")[0]["KLine"].size(), 1u);

    page.calls.clear();
    Send("MerchsHistoryKLine", R"({"code":"600000","count":5})");
    Send("MerchsHistoryKLine", R"({"code":"000001","count":2})");
    ASSERT_TRUE(PumpUntil([&] { return page.Native("MerchsHistoryKLine").size() == 2; }));
    const auto answers = page.Native("MerchsHistoryKLine");
    EXPECT_TRUE(answers[0].isNull());
    EXPECT_EQ(answers[1]["KLine"].size(), 2u);
    EXPECT_EQ(frame->GetWaitingJsCallCount(), 0u);

    CMmiRespMerchKLine resp;
    EXPECT_TRUE(BuildHistoryKLineReply(nullptr).isNull());
    EXPECT_TRUE(BuildHistoryKLineReply(&resp).isNull());
    CKLine a, b;
    a.m_TimeCurrent = CGmtTime(2024, 3, 5, 0, 0, 0);
    a.m_fPriceClose = 10.5f;
    b.m_TimeCurrent = CGmtTime(2024, 11, 25, 0, 0, 0);
    b.m_fPriceClose = 11.0f;
    resp.m_aKLines.Add(a);
    resp.m_aKLines.Add(b);
    const Json::Value bars = BuildHistoryKLineReply(&resp)["KLine"];
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]["Date"].asString(), "2024-3-5");
    EXPECT_EQ(bars[1]["Date"].asString(), "2024-11-25");
    EXPECT_EQ(bars[1]["PreClose"].asDouble(), 10.5);
}

}  // namespace
