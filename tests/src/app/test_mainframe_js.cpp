// The frame's page commands through the bridge, as a page sends them: the rows that post
// their call (the record each fills from its params), the rows that answer at once (their
// JSON), the rows only the service's own pages may run, the data the frame answers later
// (realtime prices sorted by a column, K-line bars, user blocks) and the workers that act
// on K-line charts and web windows.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "cefclient/CefFunctionCall.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/QuoteJson.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/Components.h"
#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"
#include "config/ConfigManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "centerhub/BlockConfig.h"
#include "ioview/panels/IoViewRadar.h"
#include "ioview/price/MerchFieldReader.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/js_frame_support.h"

namespace {

// Each posting row's params become the record's members; a missing or mistyped key posts
// nothing and fails the reply.
TEST_F(JsFixture, PostingRowsFillTheirRecordFromTheParams)
{
    struct Case {
        const char* content;
        const char* params;
        int code;  // the reply's
        std::function<void(const T_CefFunctionCall&)> check;  // null: nothing posted
    };
    const Case cases[] = {
        {"ShowWebDlg", R"({"webUrl":"https://svc.example.com/a","webWidth":800,"webHeight":600})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_StrWebDlgUrl, CString(L"https://svc.example.com/a"));
             EXPECT_EQ(c.m_iWebDlgWidth, 806);
             EXPECT_EQ(c.m_iWebDlgHeight, 633);
         }},
        {"ShowWebDlg", R"({"webUrl":"x","webWidth":"800","webHeight":600})", -1, nullptr},
        {"SwitchFixUrl", R"({"url":"https://svc.example.com/f"})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_StrFixUrl, CString(L"https://svc.example.com/f"));
             EXPECT_EQ(std::vector<int>({c.m_iFixX, c.m_iFixY, c.m_iFixCx, c.m_iFixCy}), std::vector<int>({-1, -1, 0, 0}));
             EXPECT_EQ(c.m_StrFixTitle, CString(L"测试标题"));
         }},
        {"SwitchFixUrl", R"({"title":"t"})", -1, nullptr},
        {"OpenTrendCfm", R"({"merchCode":"600000","list":[{"code":"1"},{"merchCode":5},{"merchCode":"000001"}]})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_TrendMerch.m_StrCode, CString(L"600000"));
             EXPECT_EQ(c.m_TrendMerch.m_iMarketId, -1);
             ASSERT_EQ(c.m_TrendMerch.m_aList.size(), 2u);
             EXPECT_EQ(c.m_TrendMerch.m_aList[0].m_StrCode, CString());
             EXPECT_EQ(c.m_TrendMerch.m_aList[1].m_StrCode, CString(L"000001"));
         }},
        {"SwitchKline", R"({"merchCode":"600000","subIndex":"MACD","klinePeriodType":6,"userperiod":15})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_KLineMerch.m_StrCode, CString(L"600000"));
             EXPECT_EQ(c.m_KLineMerch.m_iMarketId, -1);
             EXPECT_EQ(c.m_StrKLineIndex, CString());
             EXPECT_EQ(c.m_StrKLineSubIndex, CString(L"MACD"));
             EXPECT_EQ(c.m_iKLinePeriodType, 6);
             EXPECT_EQ(c.m_iKLineUserPeriod, 15);
         }},
        {"SwitchKline", R"({"merchCode":"600000"})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_iKLinePeriodType, -1);
             EXPECT_EQ(c.m_iKLineUserPeriod, -1);
         }},
        {"AddUserMerchs", R"({"merchs":[{"codes":["600000",null,"000001"],"gruopId":3},{"codes":"x","gruopId":4}]})", 0,
         [](const T_CefFunctionCall& c) {
             ASSERT_EQ(c.m_aMerchGroups.size(), 1u);
             EXPECT_EQ(c.m_aMerchGroups[0].m_aCodes, (std::vector<CString>{L"600000", L"000001"}));
             EXPECT_EQ(c.m_aMerchGroups[0].m_iGroupId, 3);
         }},
        {"HotRadarOpenTrendCfm", R"({"code":"BK01","list":[{"code":"600000","market":1},{"code":"000001"}]})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_TrendMerch.m_iMarketId, -1);
             ASSERT_EQ(c.m_TrendMerch.m_aList.size(), 1u);
             EXPECT_EQ(c.m_TrendMerch.m_aList[0].m_iMarketId, 1);
         }},
        {"Relogin", R"({"reason":"过期","showReason":true})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_StrReloginReason, CString(L"过期"));
             EXPECT_TRUE(c.m_bShowReloginReason);
         }},
        {"UpdateCheckVerison", R"({})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_iUpdateKind, 0);
             EXPECT_EQ(c.m_StrUpdateUrl, CString());
         }},
        {"MerchsHistoryKLine", R"({"code":"600000"})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_HistoryMerch.m_StrCode, CString(L"600000"));
             EXPECT_EQ(c.m_iHistoryCount, 0);
         }},
        {"NativeOpenCfm", R"({"cfmName":"GeGuZiXun","id":2,"flag":"https://svc.example.com/n"})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_iCfmId, 2);
             EXPECT_EQ(c.m_StrCfmFlag, CString(L"https://svc.example.com/n"));
         }},
        {"ShowNewspaper", R"({"indexID":1,"title":"t","url":"u"})", -1, nullptr},
        // Carried out, though the reply reports failure: the closing page acts on none.
        {"CloseCefCell", R"({"cefFunction":"userRegedit"})", -1,
         [](const T_CefFunctionCall& c) { EXPECT_EQ(c.m_StrJsFunction, CString(L"userRegedit")); }},
        // Carried out, but no trade download page shows this page: the reply says so.
        {"TradeAppDownload", R"({"app":"a b"})", -1,
         [](const T_CefFunctionCall& c) { EXPECT_EQ(c.m_strDownloadArg, R"({"app":"a b"})"); }},
        {"OpenExplorer", R"({"webUrl":"https://svc.example.com/x"})", 0,
         [](const T_CefFunctionCall& c) { EXPECT_EQ(c.m_StrExplorerUrl, CString(L"https://svc.example.com/x")); }},
        {"OpenExplorer", R"({"url":"https://svc.example.com/x"})", -1, nullptr},
        {"AddUserStock", R"({"merchCode":"600000","marketID":1})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_AddUserStock.m_StrCode, CString(L"600000"));
             EXPECT_EQ(c.m_AddUserStock.m_iMarketId, 1);
             EXPECT_TRUE(c.m_DelUserStock.m_StrCode.IsEmpty());
         }},
        {"AddUserStock", R"({"merchCode":"600000","marketID":"1"})", -1, nullptr},
        {"DeleteUserStock", R"({"merchCode":"000001","marketID":0})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_DelUserStock.m_StrCode, CString(L"000001"));
             EXPECT_EQ(c.m_DelUserStock.m_iMarketId, 0);
             EXPECT_TRUE(c.m_AddUserStock.m_StrCode.IsEmpty());
         }},
        {"DeleteUserStock", R"({"merchCode":"000001"})", -1, nullptr},
        {"ChangeStockModle", R"({"stockModleCode":"M7"})", 0,
         [](const T_CefFunctionCall& c) { EXPECT_EQ(c.m_StrStockModelCode, CString(L"M7")); }},
        {"ChangeStockModle", R"({"stockModelCode":"M7"})", -1, nullptr},
        {"OpenWebCfm", R"({"cfmName":"WangYe","webUrl":"https://svc.example.com/w"})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_StrWebCfmName, CString(L"WangYe"));
             EXPECT_EQ(c.m_StrWebCfmUrl, CString(L"https://svc.example.com/w"));
         }},
        {"OpenWebCfm", R"({"cfmName":"WangYe"})", -1, nullptr},
        {"ChangeStockDecision", R"({"stockDecisonCode":"D1"})", 0,
         [](const T_CefFunctionCall& c) { EXPECT_EQ(c.m_StrStockDecisionCode, CString(L"D1")); }},
        {"ChangeStockDecision", R"({"stockDecisionCode":"D1"})", -1, nullptr},
        {"ShowNewspaper", R"({"indexID":9,"title":"要闻","url":"https://svc.example.com/n/9","releaseDate":"2026-12-17"})", 0,
         [](const T_CefFunctionCall& c) {
             EXPECT_EQ(c.m_iNewsIndexId, 9);
             EXPECT_EQ(c.m_StrNewsTitle, CString(L"要闻"));
             EXPECT_EQ(c.m_StrNewsUrl, CString(L"https://svc.example.com/n/9"));
             EXPECT_EQ(c.m_StrNewsDate, CString(L"2026-12-17"));
         }},
        {"RefreshUser", R"({"userId":42})", 0, [](const T_CefFunctionCall& c) { EXPECT_EQ(c.m_iUserId, 42); }},
        {"RefreshUser", R"({"userId":"42"})", -1, nullptr},
        {"DelUserMerchs", R"({"merchs":[{"codes":["600000"],"gruopId":5}]})", 0,
         [](const T_CefFunctionCall& c) {
             ASSERT_EQ(c.m_aMerchGroups.size(), 1u);
             EXPECT_EQ(c.m_aMerchGroups[0].m_aCodes, (std::vector<CString>{L"600000"}));
             EXPECT_EQ(c.m_aMerchGroups[0].m_iGroupId, 5);
         }},
        {"DelUserMerchs", R"({"merchs":[{"codes":["600000"],"groupId":5}]})", 0,
         [](const T_CefFunctionCall& c) { EXPECT_TRUE(c.m_aMerchGroups.empty()); }},
        {"GetUserBlocks", "null", 0, [](const T_CefFunctionCall& c) { EXPECT_EQ(c.m_strParams, "null"); }},
        {"KeyBoard", "null", 0, [](const T_CefFunctionCall&) {}},
        {"H5Mounted", "null", 0, [](const T_CefFunctionCall&) {}},
        // Nothing to write: the page is told.
        {"SwitchSysApi", "{}", -1, [](const T_CefFunctionCall& c) { EXPECT_TRUE(c.m_StrSysApiFile.IsEmpty()); }},
        {"VeltaPickFollow", R"({"cmd":"VletaPickFollow"})", 0,
         [](const T_CefFunctionCall& c) { EXPECT_EQ(c.m_strCommand, "VletaPickFollow"); }},
        {"VeltaPickFollow", R"({"cmd":"other"})", 0, nullptr},
    };
    for (const Case& c : cases) {
        TakePosted();
        const Json::Value r = Send(c.content, c.params);
        EXPECT_EQ(r["code"].asInt(), c.code) << c.content << " " << c.params;
        auto posted = TakePosted();
        ASSERT_EQ(posted.size(), c.check ? 1u : 0u) << c.content << " " << c.params;
        if (!c.check)
            continue;
        EXPECT_EQ(posted[0]->m_strContent, c.content);
        EXPECT_EQ(posted[0]->m_iBrowserId, browser);
        EXPECT_EQ(Parse(posted[0]->m_strParams), Parse(c.params));
        EXPECT_EQ(posted[0]->m_StrPageUrl, kServicePage);
        c.check(*posted[0]);
    }
}

// Rows that read or change the user's record or data, or restart or start programs, answer
// only pages of the service's hosts; a refused row does not run and is logged.
TEST_F(JsFixture, GuardedRowsAnswerOnlyTheServicesPages)
{
    Page outside;
    outside.url = L"https://elsewhere.example.net/p?uid=7&access_token=secret";
    const int other = CJsBridgeRegistry::Instance()->RegisterPage(nullptr, &outside);
    struct Case {
        const char* content;
        const char* params;
    };
    for (const Case& c : {Case{"GetUser", "null"}, Case{"AddUserStock", R"({"merchCode":"600000","marketID":1})"},
                          Case{"ExitApp", "null"}, Case{"GetUserDefalutMerchs", "null"}, Case{"Relogin", R"({"reason":"x","showReason":false})"},
                          Case{"TradeAppDownload", "{}"}, Case{"HotRadar", R"({"cmd":"userBlock"})"}}) {
        TakePosted();
        frame->log.clear();
        const size_t before = outside.Replies().size();
        CJsBridgeRegistry::Instance()->DispatchCommand(
            std::string(R"({"id":"o","payload":{"command":"msg","content":")") + c.content + R"(","params":)" + c.params + "}}",
            other);
        ASSERT_EQ(outside.Replies().size(), before + 1) << c.content;
        const Json::Value r = outside.Replies().back();
        EXPECT_EQ(r["code"].asInt(), -1) << c.content;
        EXPECT_EQ(r["data"].asString().find("uid"), std::string::npos);
        EXPECT_TRUE(TakePosted().empty()) << c.content;
        EXPECT_FALSE(frame->HasExitRequest()) << c.content;
        ASSERT_EQ(frame->log.size(), 1u) << c.content;
        EXPECT_NE(frame->log[0].find("elsewhere.example.net"), std::string::npos);
        EXPECT_EQ(frame->log[0].find("secret"), std::string::npos);
    }
    // The same rows from the service's page run.
    EXPECT_EQ(Send("GetUser", "null")["code"].asInt(), 0);
    EXPECT_EQ(Send("AddUserStock", R"({"merchCode":"600000","marketID":1})")["code"].asInt(), 0);
    EXPECT_EQ(TakePosted().size(), 1u);
    // A frame of another site inside the service's page is judged by its own site: refused,
    // logged by its host; a frame of the service's own site runs the row, and its posted
    // call carries where it came from.
    struct Frame {
        const char* origin;
        int code;
    };
    for (const Frame& f : {Frame{"https://ads.example.net", -1}, Frame{"https://svc.example.com", 0}}) {
        SCOPED_TRACE(f.origin);
        TakePosted();
        frame->log.clear();
        CJsBridgeRegistry::Instance()->DispatchCommand(
            R"({"id":"f","payload":{"command":"msg","content":"AddUserStock","params":{"merchCode":"600000","marketID":1}}})",
            browser, f.origin);
        EXPECT_EQ(page.Replies().back()["code"].asInt(), f.code);
        auto posted = TakePosted();
        ASSERT_EQ(posted.size(), f.code == 0 ? 1u : 0u);
        if (f.code == 0) {
            EXPECT_EQ(posted[0]->m_StrFrameUrl, CString(f.origin));
            EXPECT_TRUE(frame->log.empty());
        } else {
            ASSERT_EQ(frame->log.size(), 1u);
            EXPECT_NE(frame->log[0].find("frame host \"ads.example.net\""), std::string::npos) << frame->log[0];
        }
    }
    EXPECT_TRUE(CJsBridgeRegistry::Instance()->GetCallingFrameUrl().IsEmpty());  // only while a row runs
    // A guarded call posted with a frame of another site does not run.
    frame->log.clear();
    auto* call = new T_CefFunctionCall(frame->MakeJsCall(browser, "msg", "RefreshUser", "{}"));
    call->m_StrFrameUrl = L"https://ads.example.net";
    frame->SendMessage(CJsBridgeRegistry::kCallMessage, 0, LPARAM(call));
    ASSERT_EQ(frame->log.size(), 1u);
    EXPECT_NE(frame->log[0].find("refused"), std::string::npos);

    // Rows that touch nothing of the user's answer any page.
    const size_t before = outside.Replies().size();
    CJsBridgeRegistry::Instance()->DispatchCommand(R"({"id":"s","payload":{"command":"msg","content":"SkinFaceConfig","params":null}})",
                                                   other);
    ASSERT_EQ(outside.Replies().size(), before + 1);
    EXPECT_EQ(outside.Replies().back()["code"].asInt(), 0);
}

// Direct answers: their JSON, null where nothing fills them, the reading merchandise once.
TEST_F(JsFixture, DirectRowsAnswerTheirJson)
{
    // The default block emptied: its answer is the text null.
    T_Block* own = CUserBlockManager::Instance()->GetUserOptionsBlock();
    ASSERT_NE(own, nullptr);
    own->m_aMerchs.RemoveAll();
    Json::Value r = Send("GetUserDefalutMerchs", "null");
    EXPECT_EQ(r["code"].asInt(), 0);
    EXPECT_EQ(r["data"].asString(), "null");
    CMerch* a = Find(L"600000");
    ASSERT_NE(a, nullptr);
    own->m_aMerchs.Add(a);
    EXPECT_EQ(Parse(Send("GetUserDefalutMerchs", "null")["data"].asString()),
              Parse(R"({"merchs":[{"code":"600000","marketId":)" + std::to_string(a->GetMarketId()) + "}]}"));

    // Another user's blocks are refused; the user's own are listed.
    T_UserInfoRecord info;
    frame->GetUserInfo(info);
    EXPECT_EQ(Send("QueryUserBlockInfo", R"({"userId":)" + std::to_string(info.m_iUserId + 1) + "}")["code"].asInt(), -1);
    EXPECT_EQ(Send("QueryUserBlockInfo", "{}")["code"].asInt(), -1);
    r = Send("QueryUserBlockInfo", R"({"userId":)" + std::to_string(info.m_iUserId) + "}");
    EXPECT_EQ(r["code"].asInt(), 0);
    EXPECT_TRUE(Parse(r["data"].asString())["userBlock"].isArray());

    // The merchandise of the last K-line opened for the current one: read once.
    EXPECT_EQ(Send("GetMerchOfReading", "null")["code"].asInt(), -1);
    ASSERT_TRUE(frame->ShowCurrentMerchKLine());
    r = Send("GetMerchOfReading", "null");
    EXPECT_EQ(r["code"].asInt(), 0);
    const Json::Value reading = Parse(r["data"].asString());
    EXPECT_EQ(reading["merchCode"].asString(), U8(frame->GetKLineMerchCode().IsEmpty() ? CString(L"600000") : frame->GetKLineMerchCode()));
    EXPECT_TRUE(reading["marketId"].isInt());
    r = Send("GetMerchOfReading", "null");
    EXPECT_EQ(r["code"].asInt(), -1);
    EXPECT_EQ(r["data"].asString(), "");

    // Industries: an empty list is null; an element without a market is looked up in 0.
    r = Send("QueryMerchIndustry", R"({"Industry":[]})");
    EXPECT_EQ(r["code"].asInt(), 0);
    EXPECT_EQ(r["data"].asString(), "null");
    r = Send("QueryMerchIndustry", R"({"Industry":[{"merchCode":"600000"}]})");
    EXPECT_EQ(Parse(r["data"].asString())["merch"][0]["marketId"].asInt(), 0);
    EXPECT_EQ(Send("QueryMerchIndustry", "{}")["code"].asInt(), -1);

    // User, style, version.
    const Json::Value user = Parse(Send("GetUser", "null")["data"].asString());
    EXPECT_EQ(user["userId"].asInt(), info.m_iUserId);
    EXPECT_FALSE(user["isLogin"].asBool());  // the session is offline
    EXPECT_EQ(user["qq"].asString(), "");
    EXPECT_EQ(Parse(Send("SkinFaceConfig", "null")["data"].asString()), Parse(BuildWebStyleJson()));
    const Json::Value version = Parse(Send("GetVerisonInfo", "null")["data"].asString());
    EXPECT_TRUE(version.isMember("user-agent") && version.isMember("version"));
    EXPECT_EQ(Send("BrowerIdentifier", "null")["data"].asString(), "");

    // Downloads: web addresses only, always done.
    EXPECT_EQ(Send("HttpDownload", R"({"url":""})")["code"].asInt(), 0);
    EXPECT_EQ(Send("HttpDownload", R"({"url":"file:///etc/passwd"})")["code"].asInt(), 0);
    EXPECT_EQ(Send("HttpDownload", R"({"url":"https://svc.example.com/app.zip"})")["code"].asInt(), 0);
    EXPECT_EQ(frame->shell, std::vector<std::string>{"https://svc.example.com/app.zip"});

    // The radar's questions.
    r = Send("HotRadar", R"({"cmd":"CurrentTime"})");
    EXPECT_EQ(Parse(r["data"].asString())["time"].asString().size(), 19u);
    r = Send("HotRadar", R"({"cmd":"IsTradingDay","data":{"date":"2026/12/19"}})");  // a Saturday
    EXPECT_EQ(Parse(r["data"].asString())["data"].asString(), "0");
    EXPECT_EQ(Send("HotRadar", R"({"cmd":"IsTradingDay"})")["data"].asString(), "");
    EXPECT_EQ(Send("HotRadar", R"("text")")["data"].asString(), "");
}

// Direct answers, exactly as the page gets them: compact, the keys in order.
TEST_F(JsFixture, DirectAnswersAreTheirExactJson)
{
    auto Q = [](const CString& s) { return Json::valueToQuotedString(U8(s).c_str()); };
    T_UserInfoRecord info;
    frame->GetUserInfo(info);
    CMarket* market = center->GetMerchManager()->FindMarket(1001);
    ASSERT_NE(market, nullptr);

    // The user's blocks emptied for the while: their merchandise list is null.
    CUserBlockManager* blocks = CUserBlockManager::Instance();
    std::vector<CArray<CMerch*, CMerch*>> kept;
    for (int i = 0; i < blocks->GetBlockCount(); ++i) {
        kept.emplace_back();
        kept.back().Copy(blocks->GetBlock(i)->m_aMerchs);
        blocks->GetBlock(i)->m_aMerchs.RemoveAll();
    }
    std::string userBlocks = "[";
    CBlockArray all;
    blocks->GetBlocks(all);
    for (INT_PTR i = 0; i < all.GetSize(); ++i)
        userBlocks += std::string(i ? "," : "") + R"({"coloer":")" + std::to_string(all[i].m_clrBlock) + R"(","name":)" +
                      Q(all[i].m_StrName) + "}";
    userBlocks += "]";

    struct Case {
        const char* content;
        std::string params;
        int code;
        std::string data;
    };
    const Case cases[] = {
        {"GetUser", "null", 0,
         R"({"faceImg":)" + Q(info.m_StrFaceImg) + R"(,"hotline":"","isLogin":false,"loginName":)" + Q(info.m_StrLoginName) +
             R"(,"mobile":)" + Q(info.m_StrMobile) + R"(,"nickName":)" + Q(info.m_StrNickName) + R"(,"orgCode":)" +
             Q(info.m_StrOrgCode) + R"(,"qq":"","sessionCode":)" + Q(info.m_StrSessionCode) +
             R"(,"userId":)" + std::to_string(info.m_iUserId) + R"(,"weChat":""})"},
        {"QueryUserBlockInfo", R"({"userId":)" + std::to_string(info.m_iUserId) + "}", 0, R"({"userBlock":null})"},
        {"QueryMerchIndustry", R"({"Industry":[{"marketId":1,"merchCode":"600000"}]})", 0,
         R"({"merch":[{"industryName":)" + Q(L"银行") + R"(,"marketId":1,"merchCode":"600000"}]})"},
        {"GetVerisonInfo", "null", 0,
         R"({"user-agent":)" + Q(GetBrowserUserAgent()) + R"(,"version":)" + Q(CConfigManager::Instance()->GetVersionName()) +
             "}"},
        {"HotRadar", R"({"cmd":"userBlock"})", 0, R"({"cmd":"userBlock","data":)" + userBlocks + "}"},
        {"HotRadar", R"({"cmd":"IsTradingTime"})", 0,
         R"({"cmd":"IsTradingTime","data":")" + std::string(market->IsInOpenCloseDuring(center->GetServerTime()) ? "1" : "0") +
             R"("})"},
        {"HotRadar", R"({"cmd":"GetMarketOpenOrClose"})", 0,
         R"({"cmd":"GetMarketOpenOrClose","data":")" + std::to_string(market->GetMarketOpenOrClose(center->GetServerTime())) +
             R"("})"},
        {"HotRadar", R"({"cmd":"IsTradingDay","data":{"date":"2026/12/17"}})", 0,
         R"({"cmd":"IsTradingDay","data":"1"})"},  // a Thursday
        {"HotRadar", R"({"cmd":"IsTradingDay","data":{"date":"2026/12/19"}})", 0,
         R"({"cmd":"IsTradingDay","data":"0"})"},
        {"BrowerIdentifier", "null", 0, ""},
        {"HotRadar", R"({"cmd":"unknown"})", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.content) + " " + c.params);
        const Json::Value r = Send(c.content, c.params);
        EXPECT_EQ(r["code"].asInt(), c.code);
        EXPECT_EQ(r["data"].asString(), c.data);
    }
    for (int i = 0; i < blocks->GetBlockCount(); ++i)
        blocks->GetBlock(i)->m_aMerchs.Copy(kept[size_t(i)]);

    // The time of the server, to the second.
    const std::string time = Send("HotRadar", R"({"cmd":"CurrentTime"})")["data"].asString();
    const CTime now(center->GetServerTime().GetTime());
    CString expected;
    expected.Format(L"{\"cmd\":\"CurrentTime\",\"time\":\"%04d-%02d-%02d %02d:%02d:", now.GetYear(), now.GetMonth(),
                    now.GetDay(), now.GetHour(), now.GetMinute());
    EXPECT_EQ(time.rfind(U8(expected), 0), 0u) << time;
    EXPECT_EQ(time.size(), U8(expected).size() + 4);

    // Without the center manager (so without market 1001) the market questions answer so.
    frame->noCenter = true;
    EXPECT_EQ(Send("HotRadar", R"({"cmd":"IsTradingTime"})")["data"].asString(), R"({"cmd":"IsTradingTime","data":"0"})");
    EXPECT_EQ(Send("HotRadar", R"({"cmd":"GetMarketOpenOrClose"})")["data"].asString(),
              R"({"cmd":"GetMarketOpenOrClose","data":"-1"})");
    EXPECT_EQ(Send("HotRadar", R"({"cmd":"CurrentTime"})")["data"].asString(), "");
    frame->noCenter = false;
}

// The K-line worker on a K-line page: its merchandise, period and indicators.
TEST_F(JsFixture, SwitchKlineSetsMerchandisePeriodAndIndicators)
{
    CMerch* merch = Find(L"000001");
    ASSERT_NE(merch, nullptr);
    ASSERT_TRUE(frame->ShowMerchChartByMerch(33352, Find(L"600000"), 0));
    platform::test::Pump();
    auto* kline = dynamic_cast<CIoViewKLine*>(frame->FindIoViewInFrame(33352, frame->GetActivePage(), false));
    ASSERT_NE(kline, nullptr);

    struct Case {
        int period, user;
        E_NodeTimeInterval expected;  // the view's period after the call
    };
    // 6 with 15: fifteen-minute bars of the user's own length; 4 (command 32794) thirty
    // minutes; 14 and -1 leave the period as it was.
    const Case cases[] = {{6, 15, ENTIMinuteUser}, {4, -1, ENTIMinute30}, {14, -1, ENTIMinute30}, {-1, -1, ENTIMinute30},
                          {1, -1, ENTIDay}};
    for (const Case& c : cases) {
        T_CefFunctionCall call = frame->MakeJsCall(browser, "msg", "SwitchKline", "{}");
        call.m_KLineMerch.m_StrCode = L"000001";
        call.m_iKLinePeriodType = c.period;
        call.m_iKLineUserPeriod = c.user;
        frame->Run(call);
        platform::test::Pump();
        EXPECT_EQ(kline->GetMerchXml(), merch) << c.period;
        EXPECT_EQ(kline->GetTimeInterval(), c.expected) << c.period;
    }
    // An unknown code changes nothing.
    T_CefFunctionCall none = frame->MakeJsCall(browser, "msg", "SwitchKline", "{}");
    none.m_KLineMerch.m_StrCode = L"NOSUCH";
    none.m_iKLinePeriodType = 4;
    frame->Run(none);
    EXPECT_EQ(kline->GetTimeInterval(), ENTIDay);
}

// SwitchFixUrl hands its size and place to the comment window; ShowWebDlg the page's size
// with the dialog's borders; a quantitative strategy opens its page.
TEST_F(JsFixture, WebWindowCommandsOpenTheCommentWindow)
{
    Send("ChangeQuantitative", R"({"quantitativeCode":"Q 7"})");
    platform::test::Pump();
    ASSERT_EQ(frame->urlPages.size(), 1u);
    EXPECT_EQ(frame->urlPages[0].rfind("量化策略 ", 0), 0u) << frame->urlPages[0];

    Send("SwitchFixUrl", R"({"url":"https://svc.example.com/f","cx":5,"cy":400,"x":10,"y":20,"title":"标题"})");
    Send("SwitchFixUrl", R"({"url":"","cx":300,"cy":200})");
    Send("ShowWebDlg", R"({"webUrl":"https://svc.example.com/d","webWidth":800,"webHeight":600})");
    platform::test::Pump();
    EXPECT_EQ(frame->comments, (std::vector<std::string>{"https://svc.example.com/f 5x400 10,20 '标题'",
                                                         "https://svc.example.com/d 806x633 -1,-1 ''"}));
}

// Realtime prices: the page's reply comes first, the prices after the center manager
// answered, sorted by the column asked for, each code with its own name.
TEST_F(JsFixture, RealtimePricesArriveSortedAfterTheReply)
{
    const std::vector<CMerch*> merchs = PricedMerchs(3);
    ASSERT_EQ(merchs.size(), 3u);
    std::string list;
    for (CMerch* m : merchs)
        list += (list.empty() ? "" : ",") + std::string(R"({"code":")") + U8(m->GetCode()) + R"("})";
    const Json::Value r = Send("MerchRealtimeprice", R"({"Merchs":[)" + list + R"(,{"code":"NOSUCH"}],"sortFiled":"ChangePercent","order":"desc"})");
    EXPECT_EQ(r["code"].asInt(), 0);
    EXPECT_TRUE(page.Native("MerchRealtimeprice").empty());
    ASSERT_TRUE(PumpUntil([&] { return !page.Native("MerchRealtimeprice").empty(); }));
    // The reply to the command went first.
    EXPECT_EQ(page.calls[0].first, "executeJSCallback");
    const Json::Value prices = page.Native("MerchRealtimeprice")[0];
    ASSERT_EQ(prices["Merchs"].size(), 3u);
    float last = 1e30f;
    for (const Json::Value& p : prices["Merchs"]) {
        CMerch* m = Find(CString(Utf8ToUnicode(p["code"].asString()).c_str()));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(p["name"].asString(), U8(m->m_MerchInfo.m_StrMerchCnName));
        EXPECT_EQ(p["MerchCode"].asString(), p["code"].asString());
        float change = 0;
        GetMerchFieldFloat(m, 15, &change);
        EXPECT_LE(change, last);
        last = change;
    }
    EXPECT_EQ(frame->GetWaitingJsCallCount(), 0u);

    // Ascending by the latest price.
    page.calls.clear();
    Send("MerchRealtimeprice", R"({"Merchs":[)" + list + R"(],"sortFiled":"PriceNew","order":"asce"})");
    ASSERT_TRUE(PumpUntil([&] { return !page.Native("MerchRealtimeprice").empty(); }));
    double prev = -1;
    for (const Json::Value& p : page.Native("MerchRealtimeprice")[0]["Merchs"]) {
        EXPECT_GE(p["PriceNew"].asDouble(), prev);
        prev = p["PriceNew"].asDouble();
    }

    // A request replaced by the next one of the same page is answered with null; the new
    // one with prices; nothing is left waiting. Codes that find nothing answer null.
    page.calls.clear();
    Send("MerchRealtimeprice", R"({"Merchs":[)" + list + "]}");
    Send("MerchRealtimeprice", R"({"Merchs":[{"code":"NOSUCH"}]})");
    ASSERT_TRUE(PumpUntil([&] { return page.Native("MerchRealtimeprice").size() >= 2; }));
    const auto answers = page.Native("MerchRealtimeprice");
    EXPECT_TRUE(answers[0].isNull());
    EXPECT_TRUE(answers[1].isNull());
    EXPECT_EQ(frame->GetWaitingJsCallCount(), 0u);
    EXPECT_EQ(Send("MerchRealtimeprice", R"({"merchs":[]})")["code"].asInt(), -1);
}

// K-line bars and the user's blocks are answered to the page that asked.
TEST_F(JsFixture, HistoryBarsAndUserBlocksReachThePage)
{
    Send("MerchsHistoryKLine", R"({"code":"600000","count":3})");
    ASSERT_TRUE(PumpUntil([&] { return !page.Native("MerchsHistoryKLine").empty(); }));
    const Json::Value bars = page.Native("MerchsHistoryKLine")[0]["KLine"];
    ASSERT_TRUE(bars.isArray());
    ASSERT_GE(bars.size(), 1u);
    for (const Json::Value& b : bars) {
        const std::string date = b["Date"].asString();
        EXPECT_EQ(std::count(date.begin(), date.end(), '-'), 2) << date;
        EXPECT_NE(date.find("-0"), 0u);
        EXPECT_GT(b["PriceClose"].asDouble(), 0);
    }
    // An unknown code is answered with null at once.
    Send("MerchsHistoryKLine", R"({"code":"NOSUCH"})");
    platform::test::Pump();
    EXPECT_TRUE(page.Native("MerchsHistoryKLine").back().isNull());

    Send("GetUserBlocks", "null");
    platform::test::Pump();
    ASSERT_EQ(page.Native("GetUserBlocks").size(), 1u);
    const Json::Value groups = page.Native("GetUserBlocks")[0]["groups"];
    CBlockArray blocks;
    CUserBlockManager::Instance()->GetBlocks(blocks);
    ASSERT_EQ(groups.size(), Json::ArrayIndex(blocks.GetSize()));
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        EXPECT_EQ(groups[Json::ArrayIndex(i)]["groupName"].asString(), U8(blocks[i].m_StrName));
}

// The realtime record as JSON: empty without one, the levels and last prices in order.
TEST_F(JsFixture, RealtimePriceRecordAsJson)
{
    EXPECT_EQ(RealtimePriceToJson(nullptr), "");
    CMerch* m = PricedMerchs(1)[0];
    CRealtimePrice* own = m->m_pRealtimePrice;
    m->m_pRealtimePrice = nullptr;
    EXPECT_EQ(RealtimePriceToJson(m), "");
    m->m_pRealtimePrice = own;

    CRealtimePrice saved;
    const bool had = m->m_pRealtimePrice != nullptr;
    if (!had)
        m->m_pRealtimePrice = new CRealtimePrice;
    saved = *m->m_pRealtimePrice;
    CRealtimePrice& r = *m->m_pRealtimePrice;
    r.m_StrMerchCode = L"6000'0\"";
    for (int i = 0; i < 5; ++i)
        r.m_fPriceLast[i] = 10.5f + i;
    for (int i = 0; i < kRealtimeLevels; ++i) {
        r.m_astBuyPrices[i] = {9.0f - 0.01f * i, float(100 + i)};
        r.m_astSellPrices[i] = {9.5f + 0.01f * i, float(200 + i)};
    }
    r.m_fPriceNew = 0.1f;
    r.m_fIndicativePrice = 9.25f;  // the Hong Kong pre-open figures
    r.m_fIndicativeVolume = 4000.f;
    const std::string text = RealtimePriceToJson(m);
    EXPECT_NE(text.find('\n'), std::string::npos);  // the indented form
    const Json::Value v = Parse(text);
    EXPECT_EQ(v["MerchCode"].asString(), "6000'0\"");
    EXPECT_EQ(v["PriceNew"].asDouble(), double(0.1f));
    EXPECT_EQ(v["OpenPrice"].asDouble(), 9.25);
    EXPECT_EQ(v["OpenVol"].asDouble(), 4000.0);
    ASSERT_EQ(v["PriceLast"].size(), 5u);
    EXPECT_EQ(v["PriceLast"][4].asDouble(), 14.5);
    ASSERT_EQ(v["BuyPrices"].size(), 12u);
    ASSERT_EQ(v["SellPrices"].size(), 12u);
    EXPECT_EQ(v["BuyPrices"][11]["Volume"].asDouble(), 111.0);
    EXPECT_EQ(v["SellPrices"][0]["Price"].asDouble(), 9.5);
    EXPECT_TRUE(v["BuyPrices"][0]["BrokerCounts"].isInt());
    EXPECT_TRUE(v["Season"].isUInt());
    *m->m_pRealtimePrice = saved;
    if (!had) {
        delete m->m_pRealtimePrice;
        m->m_pRealtimePrice = nullptr;
    }
}

} // namespace

namespace {

// A page adds merchandise to one of the user's blocks by its id and removes them again;
// a group of no block changes nothing.
TEST_F(JsFixture, UserMerchsGoToTheBlockOfTheGroupOnly)
{
    T_Block* own = CUserBlockManager::Instance()->GetUserOptionsBlock();
    ASSERT_NE(own, nullptr);
    own->m_aMerchs.RemoveAll();
    CMerch* a = Find(L"600000");
    ASSERT_NE(a, nullptr);
    const std::string id = std::to_string(own->m_iServerId);
    auto Blocked = [&] { return own->FindMerch(a) >= 0; };

    // No block has this id: nothing is sent, nothing changes.
    EXPECT_EQ(Send("AddUserMerchs", R"({"merchs":[{"codes":["600000"],"gruopId":)" + std::to_string(own->m_iServerId + 777) + "}]}")["code"].asInt(), 0);
    EXPECT_FALSE(PumpUntil(Blocked, 300));

    Send("AddUserMerchs", R"({"merchs":[{"codes":["600000","NOSUCH"],"gruopId":)" + id + R"(},{"codes":["000001"],"gruopId":)" + id + "}]}");
    ASSERT_TRUE(PumpUntil(Blocked));
    EXPECT_LT(own->FindMerch(Find(L"000001")), 0);  // only the first group
    EXPECT_FALSE(page.Native("UpdateOptional").empty());

    Send("DelUserMerchs", R"({"merchs":[{"codes":["600000"],"gruopId":)" + id + "}]}");
    EXPECT_TRUE(PumpUntil([&] { return !Blocked(); }));
}

} // namespace

namespace {

// The login state cleared for a new login drops every table; the next login's start-up
// registers the frame's table again, so pages are answered again.
TEST_F(JsFixture, TheFramesTableComesBackWithTheNextLogin)
{
    EXPECT_EQ(Send("BrowerIdentifier", "null")["code"].asInt(), 0);
    ResetJsBridgeRegistry();
    browser = CJsBridgeRegistry::Instance()->RegisterPage(nullptr, &page);
    EXPECT_EQ(Send("BrowerIdentifier", "null"), Json::Value("no reply"));
    frame->StartLoggedInServices();
    EXPECT_EQ(Send("BrowerIdentifier", "null")["code"].asInt(), 0);
    // A second start-up keeps one table: one reply per call.
    frame->StartLoggedInServices();
    const size_t before = page.Replies().size();
    Send("BrowerIdentifier", "null");
    EXPECT_EQ(page.Replies().size(), before + 1);
}

} // namespace

namespace {

// A view that hosts a page and records its data requests.
class HostView : public CIoViewBase {
public:
    IOVIEW_PLAIN_OPERATIONS()
    int requests = 0;
    void RequestViewData() override { ++requests; }
};

// OpenTrendCfm opens the merchandise's intraday chart on a page without views; H5Mounted
// tells the view that hosts the calling page to ask for its data.
TEST_F(JsFixture, TrendAndPageReadyWorkersReachTheirViews)
{
    frame->NewBlankChildFrame();
    platform::test::Pump();
    ASSERT_NE(frame->GetActivePage(), nullptr);
    CMerch* merch = Find(L"600000");
    ASSERT_NE(merch, nullptr);
    T_CefFunctionCall trend = frame->MakeJsCall(browser, "msg", "OpenTrendCfm", "{}");
    trend.m_TrendMerch.m_StrCode = L"600000";
    frame->Run(trend);
    platform::test::Pump();
    CIoViewBase* chart = frame->FindIoViewInFrame(33351, frame->GetActivePage(), false);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetMerchXml(), merch);
    trend.m_TrendMerch.m_StrCode = L"NOSUCH";
    frame->Run(trend);
    EXPECT_EQ(frame->FindIoViewInFrame(33351, frame->GetActivePage(), false)->GetMerchXml(), merch);

    HostView view;
    ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 50, 50), frame, 4711));
    CWnd pageWnd;
    ASSERT_TRUE(pageWnd.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &view, 1));
    Page hosted;
    const int id = CJsBridgeRegistry::Instance()->RegisterPage(pageWnd.GetSafeHwnd(), &hosted);
    Send("H5Mounted", "null", id);
    platform::test::Pump();
    EXPECT_EQ(view.requests, 1);
    Send("H5Mounted", "null");  // a page no view hosts
    platform::test::Pump();
    EXPECT_EQ(view.requests, 1);
    CJsBridgeRegistry::Instance()->UnregisterPage(&hosted);
    pageWnd.DestroyWindow();
    view.DestroyWindow();
}

// An authentication client that counts the refreshes it is asked for.
class CountingAuth : public CAuthClientHolder {
public:
    bool loaded = true;
    int refreshes = 0;
    bool IsLoaded() const override { return loaded; }
    CString GetFailText() const override { return CString(); }
    CLoginUser* GetUser() const override { return nullptr; }
    BOOL Login(const CString&, const CString&) override { return FALSE; }
    void Logout() override {}
    void OnTimerTick() override {}
    bool CheckAuthorization() override { return true; }
    void RefreshUser() override { ++refreshes; }
};

// RefreshUser fetches the logged-in user's data again, and only theirs; the session's own
// client then tells the pages the user's record anew.
TEST_F(JsFixture, RefreshUserRefreshesOnlyTheLoggedInUsersData)
{
    T_UserInfoRecord info;
    frame->GetUserInfo(info);
    CountingAuth auth;
    frame->auth = &auth;
    struct Case {
        int userId;
        bool loaded;
        int refreshes;
    } cases[] = {
        {info.m_iUserId, true, 1},
        {info.m_iUserId + 1, true, 0},
        {info.m_iUserId, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userId);
        auth.refreshes = 0;
        auth.loaded = c.loaded;
        EXPECT_EQ(Send("RefreshUser", R"({"userId":)" + std::to_string(c.userId) + "}")["code"].asInt(), 0);
        platform::test::Pump();
        EXPECT_EQ(auth.refreshes, c.refreshes);
    }
    frame->auth = nullptr;

    // The session's client: the pages get the user's record again.
    ASSERT_NE(frame->GetAuthClient(), nullptr);
    center->SetNotifyWnd(hFrame);
    platform::test::Pump();
    page.calls.clear();
    Send("RefreshUser", R"({"userId":)" + std::to_string(info.m_iUserId) + "}");
    EXPECT_TRUE(PumpUntil([&] { return !page.Native("receivedNativeUserInfoC").empty(); }));
}

// A radar view whose page is a test page and whose menu is recorded.
class TestRadar : public CIoViewRadar {
public:
    int pageId = 0;
    std::vector<std::string> menus;  // "add"/"del" and the view's merchandise then
    int GetPageBrowserId() const override { return pageId; }
    void ShowMerchMenu(bool add) override
    {
        menus.push_back(std::string(add ? "add " : "del ") + (m_pMerchXml ? U8(m_pMerchXml->GetCode()) : "-"));
    }
};

// The radar page's HotRadar commands reach the radar view that hosts it: its list and block
// prices come back as the page call HotRadar once the page is ready, and its right click
// shows the merchandise menu.
TEST_F(JsFixture, RadarPageGetsItsPricesAndItsMenu)
{
    TestRadar radar;
    radar.SetCenterManager(center);
    ASSERT_TRUE(radar.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 50, 50), frame, 4712));
    CWnd pageWnd;
    ASSERT_TRUE(pageWnd.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &radar, 1));
    Page hosted;
    hosted.url = kServicePage;
    radar.pageId = CJsBridgeRegistry::Instance()->RegisterPage(pageWnd.GetSafeHwnd(), &hosted);

    // Not ready yet: the request goes out, its answer is not passed on.
    Send("HotRadar", R"({"cmd":"RealtimePrice","symbol":["600000"]})", radar.pageId);
    platform::test::Pump();
    const int early = radar.GetListRequestId();
    EXPECT_GT(early, 0);
    for (int i = 0; i < 20; ++i) {
        platform::test::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(hosted.Native("HotRadar").empty());
    // Once ready, the list it had asked for is asked again and answered; waiting for that
    // answer keeps it apart from the answers below.
    Send("H5Mounted", "null", radar.pageId);
    ASSERT_TRUE(PumpUntil([&] { return !hosted.Native("HotRadar").empty(); }));
    ASSERT_TRUE(radar.IsPageReady());
    {
        const Json::Value first = hosted.Native("HotRadar").front();
        EXPECT_EQ(first["cmd"].asString(), "RealtimePrice");
        ASSERT_EQ(first["data"].size(), 1u);
        EXPECT_EQ(first["data"][0]["code"].asString(), "600000");
    }

    struct Case {
        const char* params;
        const char* cmd;
        std::vector<std::string> codes;  // in the answer, in order
    } cases[] = {
        {R"({"cmd":"RealtimePrice","symbol":["600036","NOSUCH","000001",7]})", "RealtimePrice", {"600036", "000001"}},
        {R"({"cmd":"block","symbol":["000001","600000"]})", "block", {"000001", "600000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        hosted.calls.clear();
        Send("HotRadar", c.params, radar.pageId);
        ASSERT_TRUE(PumpUntil([&] { return !hosted.Native("HotRadar").empty(); }));
        const Json::Value answer = hosted.Native("HotRadar").front();
        EXPECT_EQ(answer["cmd"].asString(), c.cmd);
        ASSERT_EQ(answer["data"].size(), c.codes.size());
        for (Json::ArrayIndex i = 0; i < answer["data"].size(); ++i) {
            const Json::Value& item = answer["data"][i];
            EXPECT_EQ(item["code"].asString(), c.codes[i]);
            CMerch* merch = nullptr;  // a stock before an index of the same code, as pages mean
            center->GetMerchManager()->FindMerch(CString(CA2W(c.codes[i].c_str(), CP_UTF8)), merch, 1);
            ASSERT_NE(merch, nullptr);
            EXPECT_EQ(item["market"].asInt(), merch->GetMarketId());
            // Prices as the lists show them, three decimals.
            float now = 0;
            GetMerchFieldFloat(merch, 6, &now);
            char text[32];
            std::snprintf(text, sizeof text, "%.3f", double(now));
            EXPECT_EQ(item["PriceNew"].asString(), text);
            EXPECT_GT(now, 0.0f);
        }
    }
    // The page's list is what the view attends.
    EXPECT_EQ(radar.GetListRequestId(), -1);
    EXPECT_EQ(radar.GetBlockRequestId(), -1);

    struct Menu {
        const char* params;
        const char* shown;  // null: no menu
    } menus[] = {
        {R"({"cmd":"RButtonDown","symbol":{"code":"600000","market":1,"addUserBlock":1}})", "add 600000"},
        {R"({"cmd":"RButtonDown","symbol":{"code":"000001","market":1000}})", "del 000001"},
        {R"({"cmd":"RButtonDown","symbol":{"code":"NOSUCH","market":1}})", nullptr},
        {R"({"cmd":"RButtonDown","symbol":{"code":"BK0001","market":-1}})", nullptr},
        {R"({"cmd":"RButtonDown","symbol":"600000"})", nullptr},
    };
    for (const Menu& m : menus) {
        SCOPED_TRACE(m.params);
        radar.menus.clear();
        Send("HotRadar", m.params, radar.pageId);
        for (int i = 0; i < 5; ++i)
            platform::test::Pump();
        EXPECT_EQ(radar.menus, m.shown ? std::vector<std::string>{m.shown} : std::vector<std::string>{});
    }

    // A cloud block (market -1) stands for its index merchandise; with the add flag clear the
    // menu offers the removal.
    {
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
        CBlockConfig::Instance()->GetBlocksByMerch(1, L"600000", blocks);
        CBlockLikeMarket* cloud = nullptr;
        for (INT_PTR i = 0; i < blocks.GetSize() && !cloud; ++i)
            if (blocks[i]->m_blockInfo.m_iType == CBlockInfo::EBTNormal)
                cloud = blocks[i];
        ASSERT_NE(cloud, nullptr);
        const CString oldCode = cloud->m_blockInfo.m_StrBlockCode;
        CMerch* const oldIndex = cloud->m_blockInfo.m_pIndexMerch;
        cloud->m_blockInfo.m_StrBlockCode = L"BKRADAR";
        cloud->m_blockInfo.m_pIndexMerch = Find(L"600036");
        radar.menus.clear();
        Send("HotRadar", R"({"cmd":"RButtonDown","symbol":{"code":"BKRADAR","market":-1,"addUserBlock":0}})", radar.pageId);
        for (int i = 0; i < 5; ++i)
            platform::test::Pump();
        EXPECT_EQ(radar.menus, std::vector<std::string>{"del 600036"});
        cloud->m_blockInfo.m_StrBlockCode = oldCode;
        cloud->m_blockInfo.m_pIndexMerch = oldIndex;
    }

    // A page no radar view hosts: nothing is asked and no menu shows.
    radar.menus.clear();
    Send("HotRadar", R"({"cmd":"RButtonDown","symbol":{"code":"600000","market":1,"addUserBlock":1}})");
    Send("HotRadar", R"({"cmd":"block","symbol":["600000"]})");
    for (int i = 0; i < 5; ++i)
        platform::test::Pump();
    EXPECT_TRUE(radar.menus.empty());
    EXPECT_EQ(radar.GetBlockRequestId(), -1);

    CJsBridgeRegistry::Instance()->UnregisterPage(&hosted);
    pageWnd.DestroyWindow();
    radar.DestroyWindow();
}

} // namespace
