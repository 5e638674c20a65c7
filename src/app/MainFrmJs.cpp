// The frame's page commands: its table of the web bridge, the rows that answer pages at
// once, the rows that hand the call to the frame (0xBD3), and the frame's workers that
// answer pages with data (realtime prices, K-line bars, user blocks) or act on their calls.
// UI thread: the bridge hands page messages to it.
#include "app/MainFrm.h"

#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrmMsgs.h"
#include "app/PlexarApp.h"
#include "cefclient/CefFunctionCall.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/QuoteJson.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/Components.h"
#include "centerhub/TradeCalendar.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewMerchNews.h"
#include "ioview/panels/IoViewNews.h"
#include "ioview/panels/IoViewRadar.h"
#include "ioview/panels/IoViewWebCapitalFlow.h"
#include "ioview/warzone/WarZoneCloudClient.h"
#include "commonlib/FileUtil.h"
#include "commonlib/PathFactory.h"
#include "dialog/statistics/trade/DlgTradeDownload.h"
#include "dialog/statistics/trade/TradeItem.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"
#include "stores/JsonHelper.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each OnJs row either writes its answer into strResult or fills a T_CefFunctionCall and posts it,
// and a DoJs worker then acts on that record. The record has to carry whatever the worker needs,
// since the page's call is over by then. Requests for prices and bars wait in two maps, keyed by a
// request id, until the data listener reports that id; an answer then reaches the page as a script
// call. The maps, the views and the listener are used without locks, so the order of calls on the
// one thread is what keeps them consistent.
constexpr int kViewKLine = 33352;

// The copy goes through c_str(), so it ends at the first zero character in the text.
CString WideOf(const std::string& s)
{
    return CString(Utf8ToUnicode(s).c_str());
}

// The way back from WideOf: text for a JSON answer has to be UTF-8 before it is put into a
// Json::Value, as the writer passes the bytes on.
std::string Utf8Of(const CString& s)
{
    return UnicodeToUtf8(s.GetString());
}

std::string WriteCompact(const Json::Value& v)
{
    // FastWriter puts the value on one line and ends it with a line feed unless told otherwise;
    // the reply text goes out without it.
    Json::FastWriter w;
    w.omitEndingLineFeed();
    return w.write(v);
}

// A text member when it is there and a string, else the default.
CString OptText(const Json::Value& o, const char* pszKey, const CString& StrDefault = CString())
{
    // The isObject test has to come first: jsoncpp accepts isMember and a text key in [] only on
    // objects and null, and fails on a number, a text or an array.
    return o.isObject() && o.isMember(pszKey) && o[pszKey].isString() ? WideOf(o[pszKey].asString()) : StrDefault;
}

int OptInt(const Json::Value& o, const char* pszKey, int iDefault)
{
    // Only a JSON number that fits an int counts: 5 gives 5, while the text "5" or the number 5.5
    // gives the default. Callers pass a default such as -1 to recognise a value the page did not
    // send.
    return o.isObject() && o.isMember(pszKey) && o[pszKey].isInt() ? o[pszKey].asInt() : iDefault;
}

// The elements of a "list" array that carry "merchCode" (its text, or empty when not a string).
std::vector<T_JsMerchArg> MerchCodeList(const Json::Value& Root)
{
    std::vector<T_JsMerchArg> aList;
    // A missing list, or one that is no array, is not an error: the caller gets an empty vector
    // and goes on as for a call without a list.
    if (!Root.isObject() || !Root.isMember("list") || !Root["list"].isArray())
        return aList;
    for (const Json::Value& e : Root["list"])
        if (e.isObject() && e.isMember("merchCode")) {
            T_JsMerchArg Arg;
            Arg.m_StrCode = OptText(e, "merchCode");
            aList.push_back(Arg);
        }
    return aList;
}

// The frame's data listener: realtime prices and K-line bars the pages wait for.
class CJsDataWaiter : public CViewDataListner {
public:
    // The frame owns this object through m_pJsDataListener, so the raw pointer back to the frame
    // is not deleted here and must not be used beyond the frame's life.
    explicit CJsDataWaiter(CMainFrame* pFrame) : m_pFrame(pFrame) {}
    void OnRealtimePriceGroup(CMerch*, int iCommunicationId, const CArray<CMerch*, CMerch*>&) override
    {
        // The id is enough: the delivered group is not kept, because the reply is built later from
        // merchandise looked up again by code.
        m_pFrame->OnJsRealtimeAnswered(iCommunicationId);
    }
    void OnDataRespMerchKLine(int iCommunicationId, const CMmiRespMerchKLine* pResp) override
    {
        // The bars exist only in pResp, so the page is answered inside this call; nothing keeps
        // the response for later, unlike the price case, which is posted.
        m_pFrame->OnJsKLineAnswered(iCommunicationId, pResp);
    }

private:
    CMainFrame* m_pFrame;
};

// The rows whose page must be served from a configured service host.
bool IsGuardedRow(const std::string& strContent)
{
    // The names are compared as plain text with the content of the call, so each has to match its
    // row in RegisterMainFrameJsCommands letter for letter, odd spellings included. A row renamed
    // there and not here would drop out of the host check in IsJsRowAllowed.
    static const char* const kRows[] = {"GetUser", "GetUserBlocks", "GetUserDefalutMerchs", "QueryUserBlockInfo",
                                        "RefreshUser", "Relogin", "ExitApp", "HttpDownload", "UpdateCheckVerison",
                                        "TradeAppDownload", "SwitchSysApi", "AddUserStock", "DeleteUserStock",
                                        "AddUserMerchs", "DelUserMerchs"};
    return std::any_of(std::begin(kRows), std::end(kRows), [&](const char* p) { return strContent == p; });
}

}  // namespace

// ---- the table ------------------------------------------------------------------------------

void RegisterMainFrameJsCommands(CMainFrame* pFrame)
{
    CJsBridgeRegistry* pRegistry = CJsBridgeRegistry::Instance();
    // A null frame is passed on to the registry too; the function stops only after that, before
    // the frame is used.
    pRegistry->SetMainFrame(pFrame);
    if (!pFrame)
        return;
    auto* pEntry = new CJsWindowEntry(pRegistry);
    // Binding takes the window handle as it is now, so the function has to run after the frame's
    // window was created; before that GetSafeHwnd gives null.
    pEntry->Bind(pFrame->GetSafeHwnd(), CJsBridgeRegistry::kCallMessage);
    using F = CMainFrame;
    // One signature for all rows lets the table hold plain member pointers: browser id, command,
    // content, params, result. The command is "msg" for each of them, so the content text alone
    // picks the row, and a name must not occur twice.
    const struct {
        const char* pszContent;
        bool (F::*pfn)(int, const std::string&, const std::string&, const std::string&, std::string&);
    } kRows[] = {
        {"GetUser", &F::OnJsGetUser},
        {"Relogin", &F::OnJsRelogin},
        {"ShowWebDlg", &F::OnJsShowWebDlg},
        {"OpenExplorer", &F::OnJsOpenExplorer},
        {"NativeOpenCfm", &F::OnJsNativeOpenCfm},
        {"OpenTrendCfm", &F::OnJsOpenTrendCfm},
        {"AddUserStock", &F::OnJsAddUserStock},
        {"DeleteUserStock", &F::OnJsDeleteUserStock},
        {"ChangeStockModle", &F::OnJsChangeStockModle},
        {"OpenWebCfm", &F::OnJsOpenWebCfm},
        {"ChangeStockDecision", &F::OnJsChangeStockDecision},
        {"ChangeQuantitative", &F::OnJsChangeQuantitative},
        {"RefreshUser", &F::OnJsRefreshUser},
        {"BrowerIdentifier", &F::OnJsBrowerIdentifier},
        {"QueryUserBlockInfo", &F::OnJsQueryUserBlockInfo},
        {"QueryMerchIndustry", &F::OnJsQueryMerchIndustry},
        {"ShowNewspaper", &F::OnJsShowNewspaper},
        {"CloseCefCell", &F::OnJsCloseCefCell},
        {"TradeAppDownload", &F::OnJsTradeAppDownload},
        {"SkinFaceConfig", &F::OnJsSkinFaceConfig},
        {"HttpDownload", &F::OnJsHttpDownload},
        {"H5Mounted", &F::OnJsH5Mounted},
        {"GetMerchOfReading", &F::OnJsGetMerchOfReading},
        {"ExitApp", &F::OnJsExitApp},
        {"SwitchKline", &F::OnJsSwitchKline},
        {"SwitchFixUrl", &F::OnJsSwitchFixUrl},
        {"SwitchSysApi", &F::OnJsSwitchSysApi},
        {"MerchRealtimeprice", &F::OnJsMerchRealtimeprice},
        {"UpdateCheckVerison", &F::OnJsUpdateCheckVerison},
        {"GetVerisonInfo", &F::OnJsGetVerisonInfo},
        {"MerchsHistoryKLine", &F::OnJsMerchsHistoryKLine},
        {"HotRadar", &F::OnJsHotRadar},
        {"HotRadarOpenTrendCfm", &F::OnJsHotRadarOpenTrendCfm},
        {"AddUserMerchs", &F::OnJsAddUserMerchs},
        {"DelUserMerchs", &F::OnJsDelUserMerchs},
        {"GetUserBlocks", &F::OnJsGetUserBlocks},
        {"GetUserDefalutMerchs", &F::OnJsGetUserDefalutMerchs},
        {"VeltaPickFollow", &F::OnJsVeltaPickFollow},
        {"KeyBoard", &F::OnJsKeyBoard},
    };
    for (const auto& Row : kRows)
        pEntry->AddCommand("msg", Row.pszContent, pFrame, Row.pfn);
    // The lambda keeps the raw frame pointer, so the entry must not be asked any more once the
    // frame is gone.
    pEntry->SetRowCheck([pFrame](int iBrowserId, const std::string& strContent, std::string& strResult) {
        return pFrame->IsJsRowAllowed(iBrowserId, strContent, strResult);
    });
    pRegistry->RegisterWindow(pFrame, pEntry);
}

// Decides whether a page may use a row. A row outside IsGuardedRow's list passes at once; a
// guarded one needs the page, and the calling sub-frame if there is one, to be on the configured
// hosts. On refusal strResult holds the reason for the page. OnJsHotRadar asks here as well, under
// the name GetUserBlocks, so its userBlock answer follows the same rule as that row.
bool CMainFrame::IsJsRowAllowed(int iBrowserId, const std::string& strContent, std::string& strResult)
{
    if (!IsGuardedRow(strContent))
        return true;
    const CString StrUrl = CJsBridgeRegistry::Instance()->GetPageUrl(iBrowserId);
    // A sub-frame's call is judged by that frame's own site as well.
    const CString StrFrame = CJsBridgeRegistry::Instance()->GetCallingFrameUrl();
    CConfigManager* pConfig = CConfigManager::Instance();
    const bool bPageTrusted = pConfig->IsTrustedPageUrl(StrUrl);
    // Both addresses have to pass: a frame from another host inside a listed page is refused,
    // although calls of the page itself are accepted. An empty frame address adds no condition.
    if (bPageTrusted && (StrFrame.IsEmpty() || pConfig->IsTrustedPageUrl(StrFrame)))
        return true;
    // Picks the address to report: the page when it is not listed, otherwise the frame. When both
    // fail, the log names the page.
    const CString StrRefused = bPageTrusted ? StrFrame : StrUrl;
    UrlParser Url;
    // An address that is empty, cannot be parsed or is an alias is logged with an empty host, so
    // the line is still written.
    const CString StrHost =
        !StrRefused.IsEmpty() && Url.Parser(StrRefused.GetString()) && !Url.IsAlias() ? Url.GetHost() : CString();
    // Only the host goes to the log: page addresses carry the user's id and token.
    WriteLog(L"page command \"" + WideOf(strContent) + L"\" refused: " + (bPageTrusted ? L"frame" : L"page") +
             L" host \"" + StrHost + L"\" is not on the service's host list");
    strResult = "refused: the page is not served by the program's service";
    return false;
}

// Both addresses are taken at the time of the call. The worker runs later from the message queue,
// when the bridge may be serving another page, so a check such as the one in DoJsTradeAppDownload
// has to use these stored values.
T_CefFunctionCall CMainFrame::MakeJsCall(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                         const std::string& strParams) const
{
    T_CefFunctionCall Call;
    Call.m_iBrowserId = iBrowserId;
    Call.m_strCommand = strCommand;
    Call.m_strContent = strContent;
    Call.m_strParams = strParams;
    Call.m_StrPageUrl = CJsBridgeRegistry::Instance()->GetPageUrl(iBrowserId);
    Call.m_StrFrameUrl = CJsBridgeRegistry::Instance()->GetCallingFrameUrl();
    return Call;
}

// ---- rows that post the call -------------------------------------------------------------

// Parses the params, lets fill() complete the record and posts it to the frame. A parameter
// error (the reader's text goes to the result) posts nothing and fails the row.
#define JS_POSTING_ROW(Name, Body)                                                                               \
    bool CMainFrame::OnJs##Name(int iBrowserId, const std::string& strCommand, const std::string& strContent,   \
                                const std::string& strParams, std::string& strResult)                           \
    {                                                                                                            \
        try {                                                                                                    \
            CJsonHelper Json;                                                                                    \
            Json.Parse(strParams);                                                                               \
            T_CefFunctionCall Call = MakeJsCall(iBrowserId, strCommand, strContent, strParams);                 \
            Body;                                                                                                \
            CJsBridgeRegistry::Instance()->PostCallToWindow(this, Call);                                         \
        } catch (const std::string& strError) {                                                                  \
            strResult = strError;                                                                                \
            return false;                                                                                        \
        } catch (const std::exception& e) {                                                                      \
            strResult = e.what();                                                                                \
            return false;                                                                                        \
        }                                                                                                        \
        return true;                                                                                             \
    }

// The body is one macro argument, so a comma outside round brackets, as in "int a, b;", would
// split it and not compile. It works on the Json reader and the Call record of the macro. Whatever
// throws in the body leaves before the post, so the frame never gets a half-filled record; members
// read with OptText and OptInt may be missing, and the worker then sees their defaults.
JS_POSTING_ROW(Relogin, {
    Call.m_StrReloginReason = Json.GetWString("reason").c_str();
    Call.m_bShowReloginReason = Json.GetBool("showReason");
})
JS_POSTING_ROW(ShowWebDlg, {
    const CString StrUrl = Json.GetWString("webUrl").c_str();
    const int iWidth = Json.GetInt("webWidth");
    Call.SetWebDialog(StrUrl, iWidth, Json.GetInt("webHeight"));
})
JS_POSTING_ROW(OpenExplorer, {
    Call.m_StrExplorerUrl = Json.GetWString("webUrl").c_str();
    Call.m_bAfterUserInput = CJsBridgeRegistry::Instance()->TakeUserInput(iBrowserId, frame_msgs::kPageInputSeconds);
})
JS_POSTING_ROW(NativeOpenCfm, {
    Call.m_StrCfmName = Json.GetWString("cfmName").c_str();
    Call.m_iCfmId = Json.GetInt("id");
    Call.m_StrCfmFlag = Json.GetWString("flag").c_str();
})
JS_POSTING_ROW(OpenTrendCfm, {
    Call.m_TrendMerch.m_StrCode = Json.GetWString("merchCode").c_str();
    Call.m_TrendMerch.m_aList = MerchCodeList(Json.GetValue());
})
JS_POSTING_ROW(AddUserStock, {
    Call.m_AddUserStock.m_StrCode = Json.GetWString("merchCode").c_str();
    Call.m_AddUserStock.m_iMarketId = Json.GetInt("marketID");
})
JS_POSTING_ROW(DeleteUserStock, {
    Call.m_DelUserStock.m_StrCode = Json.GetWString("merchCode").c_str();
    Call.m_DelUserStock.m_iMarketId = Json.GetInt("marketID");
})
JS_POSTING_ROW(ChangeStockModle, { Call.m_StrStockModelCode = Json.GetWString("stockModleCode").c_str(); })
JS_POSTING_ROW(OpenWebCfm, {
    Call.m_StrWebCfmName = Json.GetWString("cfmName").c_str();
    Call.m_StrWebCfmUrl = Json.GetWString("webUrl").c_str();
})
JS_POSTING_ROW(ChangeStockDecision, { Call.m_StrStockDecisionCode = Json.GetWString("stockDecisonCode").c_str(); })
JS_POSTING_ROW(ChangeQuantitative, { Call.m_StrQuantitativeCode = Json.GetWString("quantitativeCode").c_str(); })
JS_POSTING_ROW(RefreshUser, { Call.m_iUserId = Json.GetInt("userId"); })
JS_POSTING_ROW(ShowNewspaper, {
    Call.m_iNewsIndexId = Json.GetInt("indexID");
    Call.m_StrNewsTitle = Json.GetWString("title").c_str();
    Call.m_StrNewsUrl = Json.GetWString("url").c_str();
    Call.m_StrNewsDate = Json.GetWString("releaseDate").c_str();
})
JS_POSTING_ROW(SwitchKline, {
    const Json::Value& v = Json.GetValue();
    Call.m_KLineMerch.m_StrCode = Json.GetWString("merchCode").c_str();
    Call.m_iKLinePeriodType = OptInt(v, "klinePeriodType", -1);
    Call.m_iKLineUserPeriod = OptInt(v, "userperiod", -1);
    Call.m_StrKLineIndex = OptText(v, "index");
    Call.m_StrKLineSubIndex = OptText(v, "subIndex");
    Call.m_aKLineMerchs = MerchCodeList(v);
})
JS_POSTING_ROW(SwitchFixUrl, {
    const Json::Value& v = Json.GetValue();
    Call.m_StrFixUrl = Json.GetWString("url").c_str();
    Call.m_StrFixTitle = OptText(v, "title", L"测试标题");
    Call.m_iFixX = OptInt(v, "x", -1);
    Call.m_iFixY = OptInt(v, "y", -1);
    Call.m_iFixCx = OptInt(v, "cx", 0);
    Call.m_iFixCy = OptInt(v, "cy", 0);
})
JS_POSTING_ROW(UpdateCheckVerison, {
    const Json::Value& v = Json.GetValue();
    Call.m_StrUpdateUrl = OptText(v, "Url");
    Call.m_iUpdateKind = OptInt(v, "Handle", 0);
})
JS_POSTING_ROW(MerchsHistoryKLine, {
    const Json::Value& v = Json.GetValue();
    Call.m_HistoryMerch.m_StrCode = OptText(v, "code");
    Call.m_iHistoryCount = OptInt(v, "count", 0);
})
JS_POSTING_ROW(HotRadarOpenTrendCfm, {
    const Json::Value& v = Json.GetValue();
    Call.m_TrendMerch.m_StrCode = Json.GetWString("code").c_str();
    Call.m_TrendMerch.m_iMarketId = OptInt(v, "market", -1);
    if (v.isMember("list") && v["list"].isArray())
        for (const Json::Value& e : v["list"])
            if (e.isObject() && e.isMember("market") && e.isMember("code")) {
                // Unlike in MerchCodeList, an element needs a market key as well as a code,
                // because FindListed later looks these up by the pair. A market that is no int is
                // stored as -1.
                T_JsMerchArg Arg;
                Arg.m_StrCode = OptText(e, "code");
                Arg.m_iMarketId = OptInt(e, "market", -1);
                Call.m_TrendMerch.m_aList.push_back(Arg);
            }
})
JS_POSTING_ROW(AddUserMerchs, {
    const Json::Value& v = Json.GetValue();
    if (v.isMember("merchs") && v["merchs"].isArray())
        for (const Json::Value& g : v["merchs"])
            if (g.isObject() && g.isMember("codes") && g["codes"].isArray() && g.isMember("gruopId")) {
                // An element without a codes array or without the key gruopId is passed over and
                // gets no record; the key has to be read in this spelling. Codes that are not text
                // are left out of the group.
                T_JsMerchGroup Group;
                for (const Json::Value& c : g["codes"])
                    if (c.isString())
                        Group.m_aCodes.push_back(WideOf(c.asString()));
                // isInt is asked first because asInt throws on text, and the exception would fail
                // the whole row and drop the other groups with it.
                Group.m_iGroupId = g["gruopId"].isInt() ? g["gruopId"].asInt() : 0;
                Call.m_aMerchGroups.push_back(Group);
            }
})
JS_POSTING_ROW(GetUserBlocks, {})
JS_POSTING_ROW(KeyBoard, {})

bool CMainFrame::OnJsDelUserMerchs(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                   const std::string& strParams, std::string& strResult)
{
    // The posted record still carries strContent, so the frame can tell an addition from a removal
    // although both were filled by the same code.
    return OnJsAddUserMerchs(iBrowserId, strCommand, strContent, strParams, strResult);  // the same params
}

bool CMainFrame::OnJsCloseCefCell(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                  const std::string& strParams, std::string& strResult)
{
    try {
        CJsonHelper Json;
        Json.Parse(strParams);
        T_CefFunctionCall Call = MakeJsCall(iBrowserId, strCommand, strContent, strParams);
        // The name is not used for the closing itself; DoJsCloseCefCell compares it with
        // "userRegedit" to decide whether the program has to exit as well.
        Call.m_StrJsFunction = Json.GetWString("cefFunction").c_str();
        // The window closes with its page, so no page acts on the reply: it reports failure
        // as the pages expect, the close is carried out all the same.
        CJsBridgeRegistry::Instance()->PostCallToWindow(this, Call);
        // Both outcomes return false, and the text tells them apart: "closing" means that the call
        // was posted, the text of an exception that nothing was.
        strResult = "closing";
        return false;
    } catch (const std::string& strError) {
        strResult = strError;
        return false;
    } catch (const std::exception& e) {  // a value of another type than asked for
        strResult = e.what();
        return false;
    }
}

bool CMainFrame::OnJsTradeAppDownload(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                      const std::string& strParams, std::string& strResult)
{
    // The params are not parsed here: the raw text becomes the download argument, and the dialog
    // receives it unchanged from DoJsTradeAppDownload.
    T_CefFunctionCall Call = MakeJsCall(iBrowserId, strCommand, strContent, strParams);
    Call.m_strDownloadArg = strParams;
    // The download dialog answers the page itself: the bridge's reply always reports failure,
    // the download is passed on all the same.
    const bool bPosted = CJsBridgeRegistry::Instance()->PostCallToWindow(this, Call);
    // Three outcomes: the post failed, it succeeded and a download dialog hosts the page now, or
    // it succeeded and there is none. The text describes this moment only; the worker looks for
    // the dialog again, as it may have closed in between.
    strResult = !bPosted ? "not passed on" : FindJsTradeDownloadDlg(iBrowserId) ? "passed on"
                                                                              : "no trade download page shows this page";
    return false;
}

bool CMainFrame::OnJsH5Mounted(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                               const std::string& strParams, std::string&)
{
    // The page only tells it is ready: it is answered yes whether or not the frame took the note.
    CJsBridgeRegistry::Instance()->PostCallToWindow(this, MakeJsCall(iBrowserId, strCommand, strContent, strParams));
    return true;
}

bool CMainFrame::OnJsSwitchSysApi(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                  const std::string& strParams, std::string& strResult)
{
    // The page sends no file, text or flag the frame could write (their params are not
    // settled): the call reaches the frame empty and the reply says nothing was written.
    CJsBridgeRegistry::Instance()->PostCallToWindow(this, MakeJsCall(iBrowserId, strCommand, strContent, strParams));
    strResult = "nothing written";
    return false;
}

// Posts the call under the cmd found in the params instead of the bridge's own command. The cmd
// has to read "VletaPickFollow" exactly, which is spelled differently from the row's name. Params
// that cannot be parsed or hold another cmd post nothing, and the page gets success all the same.
bool CMainFrame::OnJsVeltaPickFollow(int iBrowserId, const std::string&, const std::string& strContent,
                                     const std::string& strParams, std::string&)
{
    Json::Value v;
    if (Json::Reader().parse(strParams, v, false) && v.isObject() && v.isMember("cmd") && v["cmd"].isString() &&
        v["cmd"].asString() == "VletaPickFollow") {
        T_CefFunctionCall Call = MakeJsCall(iBrowserId, v["cmd"].asString(), strContent, strParams);
        CJsBridgeRegistry::Instance()->PostCallToWindow(this, Call);
    }
    return true;
}

// Turns the page's codes into one price request and returns true as soon as that is under way; the
// prices reach the page later as a MerchRealtimeprice script call. The active news view is offered
// the request first if it hosts the page, otherwise WaitForJsData files it for the frame. Only
// params without a Merchs key fail the row; a Merchs that is no array counts as an empty list.
bool CMainFrame::OnJsMerchRealtimeprice(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                                        const std::string& strParams, std::string& strResult)
{
    Json::Value v;
    if (!Json::Reader().parse(strParams, v, false) || !v.isObject() || !v.isMember("Merchs")) {
        strResult = "key:Merchs no exsit!";
        return false;
    }
    T_CefFunctionCall Call = MakeJsCall(iBrowserId, strCommand, strContent, strParams);
    // The key is read as sortFiled, so a page that writes sortField gets no sort field. Neither
    // sort text is checked here.
    Call.m_StrRealtimeSortField = OptText(v, "sortFiled");
    Call.m_StrRealtimeSortOrder = OptText(v, "order");
    CMmiReqRealtimePrice Req;
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    bool bFirst = true;
    if (v["Merchs"].isArray())
        for (const Json::Value& e : v["Merchs"]) {
            if (!e.isObject() || !e.isMember("code"))
                continue;
            T_JsMerchArg Arg;
            Arg.m_StrCode = OptText(e, "code");
            // Each element with a code key is recorded, found or not, while only known merchandise
            // goes into the request. DoJsMerchRealtimeprice works from this record.
            Call.m_aRealtimeMerchs.push_back(Arg);
            CMerch* pMerch = nullptr;
            if (pMerchs && pMerchs->FindMerch(Arg.m_StrCode, pMerch) && pMerch) {
                // The request holds one merchandise in its main fields and the others in
                // m_aMerchMore. For the codes X, A, B with X unknown, A goes to the main fields
                // and B to the array. The flag falls on the first hit and not on the first
                // element, because WaitForJsData takes an empty main code as a request for
                // nothing.
                if (bFirst) {
                    Req.m_iMarketId = pMerch->GetMarketId();
                    Req.m_StrMerchCode = pMerch->GetCode();
                    bFirst = false;
                } else {
                    Req.m_aMerchMore.Add(pMerch->GetKey());
                }
            }
        }
    // The main code and the array are joined into one list of keys for the view, which may be
    // empty when no code was found. If the view does not take the request, the frame waits for the
    // data itself as for any other page.
    if (CIoViewNews* pNews = FindActiveJsNewsView(iBrowserId)) {
        std::vector<CMerchKey> aKeys;
        if (!Req.m_StrMerchCode.IsEmpty())
            aKeys.push_back(CMerchKey(Req.m_iMarketId, Req.m_StrMerchCode));
        for (INT_PTR i = 0; i < Req.m_aMerchMore.GetSize(); ++i)
            aKeys.push_back(Req.m_aMerchMore[i]);
        if (pNews->RequestRealtimePrices(aKeys, iBrowserId, Call.m_StrRealtimeSortField, Call.m_StrRealtimeSortOrder))
            return true;
    }
    WaitForJsData(Call, Req, false);
    return true;
}

// ---- waiting for data ------------------------------------------------------------------------

void CMainFrame::EnsureJsDataListener()
{
    CAbsCenterManager* pCenter = GetCenterManager();
    // One listener object serves for the life of the frame and is registered once per centre. If
    // the centre has changed since, ReleaseJsDataListener first lets go of the old one and drops
    // its waiting calls; then the same object is registered with the new centre. With no centre
    // the pointer is stored as null and nothing is registered.
    if (m_pJsDataListener && m_pJsListenerCenter == pCenter)
        return;
    if (!m_pJsDataListener)
        m_pJsDataListener = std::make_unique<CJsDataWaiter>(this);
    else if (m_pJsListenerCenter)
        ReleaseJsDataListener();
    m_pJsListenerCenter = pCenter;
    if (pCenter)
        pCenter->AddDataListner(m_pJsDataListener.get());
}

void CMainFrame::ReleaseJsDataListener()
{
    // The stored pointer is followed only if it is still the current centre. A centre that has
    // been replaced may be destroyed already, so its pointer is good for the comparison but not
    // for a call.
    if (m_pJsDataListener && m_pJsListenerCenter && m_pJsListenerCenter == GetCenterManager())
        m_pJsListenerCenter->DelDataListner(m_pJsDataListener.get());
    m_pJsListenerCenter = nullptr;
    // The ids in both maps belong to requests of the centre being given up, so no later answer may
    // be matched with them.
    m_mapPendingJsCalls.clear();
    m_mapWaitingKLineCalls.clear();
}

void CMainFrame::ReplyJsNull(const T_CefFunctionCall& Call)
{
    // A default Json::Value is written as null. The content of the call names the script function,
    // so the null arrives where the page expects the real answer.
    CJsBridgeRegistry::Instance()->ExecuteJs(WideOf(Call.m_strContent), Json::Value(), Call.m_iBrowserId);
}

// Files a call under a fresh id and sends Req; the answer returns through CJsDataWaiter with the
// same id. bKLine picks the map: bars need only the browser id, since the answer carries the data,
// while prices need the whole call to build the reply from. If nothing can be sent, a bar request
// is answered with null and a price call is posted to the frame at once.
void CMainFrame::WaitForJsData(const T_CefFunctionCall& Call, const CMmiMerchCommBase& Req, bool bKLine)
{
    // One waiting request per browser and kind: a newer one replaces it, and the page that
    // sent the older one is told there is nothing (null) rather than left waiting.
    if (bKLine) {
        for (auto it = m_mapWaitingKLineCalls.begin(); it != m_mapWaitingKLineCalls.end();)
            if (it->second.m_iBrowserId == Call.m_iBrowserId) {
                // The bar map keeps no call, only the browser id, so the new call stands in for
                // the old one. ReplyJsNull reads just the content and the browser id, and these
                // are the same in both.
                T_CefFunctionCall Old = Call;
                it = m_mapWaitingKLineCalls.erase(it);
                ReplyJsNull(Old);
            } else {
                ++it;
            }
    } else {
        // Prices are compared by content as well as browser, so only an earlier call of the same
        // row is replaced.
        for (auto it = m_mapPendingJsCalls.begin(); it != m_mapPendingJsCalls.end();)
            if (it->second.m_pCall && it->second.m_pCall->m_iBrowserId == Call.m_iBrowserId &&
                it->second.m_pCall->m_strContent == Call.m_strContent) {
                // The shared pointer is copied before erase destroys the map entry that holds it,
                // because the old call is still needed for the reply.
                const auto pOld = it->second.m_pCall;
                it = m_mapPendingJsCalls.erase(it);
                ReplyJsNull(*pOld);
            } else {
                ++it;
            }
    }
    CAbsCenterManager* pCenter = GetCenterManager();
    // A number is used up even if no request goes out. The gap does no harm, while a number taken
    // again could match a late answer with the wrong call.
    const int iId = m_iNextJsRequestId++;
    // A request for no merchandise is never answered: nothing to wait for.
    if (pCenter && !Req.m_StrMerchCode.IsEmpty()) {
        // This has to come before the entry is stored: if the centre has changed, the release
        // inside it clears both maps and would take the new entry with it.
        EnsureJsDataListener();
        // Stored before the request goes out, so an answer can never find it missing.
        if (bKLine)
            m_mapWaitingKLineCalls[iId].m_iBrowserId = Call.m_iBrowserId;
        else
            m_mapPendingJsCalls[WPARAM(iId)].m_pCall = std::make_shared<T_CefFunctionCall>(Call);
        if (pCenter->RequestData(Req, iId) != -1)
            return;
        // A return of -1 means that no answer will come. Only one of the maps holds the id, and
        // erasing a key that is absent does nothing, so both are tried without asking bKLine.
        // Control then falls through to the immediate reply below.
        m_mapWaitingKLineCalls.erase(iId);
        m_mapPendingJsCalls.erase(WPARAM(iId));
    }
    // No request could be sent: the page is answered at once with what there is.
    if (bKLine)
        ReplyJsNull(Call);
    else
        CJsBridgeRegistry::Instance()->PostCallToWindow(this, Call);
}

// An id that is not in the map belongs to some other request and is ignored. For a known one only
// a message is posted, so the reply is not built inside the centre's callback; the map entry stays
// in place for the handler of that message.
void CMainFrame::OnJsRealtimeAnswered(int iRequestId)
{
    if (m_mapPendingJsCalls.count(WPARAM(iRequestId)))
        PostMessage(0x61B, WPARAM(iRequestId), 0);
}

void CMainFrame::OnJsKLineAnswered(int iRequestId, const CMmiRespMerchKLine* pResp)
{
    auto it = m_mapWaitingKLineCalls.find(iRequestId);
    if (it == m_mapWaitingKLineCalls.end())
        return;
    // The browser id is copied out because erase invalidates the iterator. With the entry gone
    // before the reply, a second response with the same id finds nothing, and the page is answered
    // once per request.
    const int iBrowserId = it->second.m_iBrowserId;
    m_mapWaitingKLineCalls.erase(it);
    ReplyMerchsHistoryKLine(pResp, iBrowserId);
}

// ---- rows that answer at once -------------------------------------------------------------

bool CMainFrame::OnJsGetUser(int, const std::string&, const std::string&, const std::string&, std::string& strResult)
{
    T_UserInfoRecord Info;
    GetUserInfo(Info);
    Json::Value v(Json::objectValue);
    v["userId"] = Info.m_iUserId;
    v["mobile"] = Utf8Of(Info.m_StrMobile);
    v["orgCode"] = Utf8Of(Info.m_StrOrgCode);
    // The session code leaves the program with this answer, so GetUser has to stay in
    // IsGuardedRow's list.
    v["sessionCode"] = Utf8Of(Info.m_StrSessionCode);
    v["loginName"] = Utf8Of(Info.m_StrLoginName);
    v["nickName"] = Utf8Of(Info.m_StrNickName);
    v["faceImg"] = Utf8Of(Info.m_StrFaceImg);
    v["qq"] = "";
    v["weChat"] = "";
    v["isLogin"] = !IsOfflineLogin();
    v["hotline"] = Utf8Of(GetAuthHotline());
    strResult = WriteCompact(v);
    return true;
}

bool CMainFrame::OnJsBrowerIdentifier(int, const std::string&, const std::string&, const std::string&, std::string&)
{
    return true;
}

bool CMainFrame::OnJsQueryUserBlockInfo(int, const std::string&, const std::string&, const std::string& strParams,
                                        std::string& strResult)
{
    try {
        CJsonHelper Json;
        Json.Parse(strParams);
        T_UserInfoRecord Info;
        GetUserInfo(Info);
        // The page has to name the user who is logged in. For another id the row fails before any
        // block is read, and without a text in strResult, unlike a parameter error.
        if (Json.GetInt("userId") != Info.m_iUserId)
            return false;
    } catch (const std::string& strError) {
        strResult = strError;
        return false;
    } catch (const std::exception& e) {  // a value of another type than asked for
        strResult = e.what();
        return false;
    }
    // The bridge runs on the frame's thread: the user's blocks are read directly.
    Json::Value v;
    if (CUserBlockManager* pBlocks = CUserBlockManager::Instance()) {
        CArray<CMerch*, CMerch*> aMerchs;
        pBlocks->GetMerchs(aMerchs);
        for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
            Json::Value Item(Json::objectValue);
            Item["marketId"] = aMerchs[i]->GetMarketId();
            Item["merchCode"] = Utf8Of(aMerchs[i]->GetCode());
            // The value starts as null: the first [] with a key turns it into an object and append
            // turns the member into an array. It stays null when there is no merchandise.
            v["userBlock"].append(Item);
        }
    }
    // Without merchandise the answer is {"userBlock":null} and not a bare null, so the page can
    // read the key in either case.
    if (v.isNull())
        v["userBlock"] = Json::Value();
    strResult = WriteCompact(v);
    return true;
}

// Answers with one entry for each element of Industry, in the same order, so a page can match them
// by position. An element without a usable code, or one that is in no industry block, is not
// dropped: it gets an empty industryName. If Industry is no array, the answer is the text null.
bool CMainFrame::OnJsQueryMerchIndustry(int, const std::string&, const std::string&, const std::string& strParams,
                                        std::string& strResult)
{
    Json::Value v;
    try {
        CJsonHelper Json;
        Json.Parse(strParams);
        // Json is the local reader and also the jsoncpp namespace. In front of :: the compiler
        // looks only for namespaces and types, so both uses work side by side.
        const Json::Value& Industry = Json.GetMember("Industry");
        if (Industry.isArray())
            for (const Json::Value& e : Industry) {
                const int iMarket = OptInt(e, "marketId", 0);
                const CString StrCode = OptText(e, "merchCode");
                CString StrIndustry;
                if (CBlockConfig* pConfig = CBlockConfig::PureInstance()) {
                    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
                    pConfig->GetBlocksByMerch(iMarket, StrCode, aBlocks);
                    // A merchandise can be in many blocks of several collections. The first block
                    // whose collection has exactly the name compared here gives the industry and
                    // ends the search; null entries are skipped.
                    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
                        if (aBlocks[i] && pConfig->GetCollectionName(aBlocks[i]->m_blockInfo.m_iCollectionId) == L"行业板块") {
                            StrIndustry = aBlocks[i]->m_blockInfo.m_StrBlockName;
                            break;
                        }
                }
                Json::Value Item(Json::objectValue);
                Item["marketId"] = iMarket;
                Item["merchCode"] = Utf8Of(StrCode);
                Item["industryName"] = Utf8Of(StrIndustry);
                v["merch"].append(Item);
            }
    } catch (const std::string& strError) {
        strResult = strError;
        return false;
    } catch (const std::exception& e) {  // a value of another type than asked for
        strResult = e.what();
        return false;
    }
    strResult = WriteCompact(v);
    // The answer is complete: the reply says so (a failure here would hide the industries
    // from pages that check the code).
    return true;
}

bool CMainFrame::OnJsSkinFaceConfig(int, const std::string&, const std::string&, const std::string&, std::string& strResult)
{
    strResult = BuildWebStyleJson();
    return true;
}

bool CMainFrame::OnJsHttpDownload(int, const std::string&, const std::string&, const std::string& strParams,
                                  std::string& strResult)
{
    try {
        CJsonHelper Json;
        Json.Parse(strParams);
        const CString StrUrl = Json.GetWString("url").c_str();
        // An address that does not pass IsWebAddress is not opened, yet the row still succeeds;
        // only params that cannot be read make it fail. The download itself is left to whatever
        // program the shell starts.
        if (frame_msgs::IsWebAddress(StrUrl))
            OpenWebAddressInShell(StrUrl);
    } catch (const std::string& strError) {
        strResult = strError;
        return false;
    } catch (const std::exception& e) {  // a value of another type than asked for
        strResult = e.what();
        return false;
    }
    return true;
}

bool CMainFrame::OnJsGetMerchOfReading(int, const std::string&, const std::string&, const std::string&,
                                       std::string& strResult)
{
    // Read once: the page asking after the K-line was opened gets it, a later ask gets nothing.
    if (m_StrKLineMerchCode.IsEmpty())
        return false;
    Json::Value v(Json::objectValue);
    v["marketId"] = m_iKLineMerchMarketId;
    v["merchCode"] = Utf8Of(m_StrKLineMerchCode);
    // The code is emptied after it was copied into the answer, and an empty code is the mark for
    // "nothing to read". The market id stays behind but has no meaning without a code.
    m_StrKLineMerchCode.Empty();
    strResult = WriteCompact(v);
    return true;
}

bool CMainFrame::OnJsExitApp(int, const std::string&, const std::string&, const std::string&, std::string&)
{
    ExitApplication(true);
    return true;
}

bool CMainFrame::OnJsGetVerisonInfo(int, const std::string&, const std::string&, const std::string&, std::string& strResult)
{
    Json::Value v(Json::objectValue);
    v["version"] = Utf8Of(CConfigManager::Instance()->GetVersionName());
    v["user-agent"] = Utf8Of(GetBrowserUserAgent());
    strResult = WriteCompact(v);
    return true;
}

bool CMainFrame::OnJsGetUserDefalutMerchs(int, const std::string&, const std::string&, const std::string&,
                                          std::string& strResult)
{
    Json::Value v;
    if (CUserBlockManager* pBlocks = CUserBlockManager::Instance()) {
        CArray<CMerch*, CMerch*> aMerchs;
        // Only the default block is read here, while QueryUserBlockInfo takes what GetMerchs
        // returns. The keys differ as well: merchs with code here, userBlock with merchCode there.
        // With no merchandise the value stays null and the answer is the text null.
        pBlocks->GetMerchsInBlock(CUserBlockManager::GetDefaultUserOptionsBlockName(), aMerchs);
        for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
            Json::Value Item(Json::objectValue);
            Item["code"] = Utf8Of(aMerchs[i]->GetCode());
            Item["marketId"] = aMerchs[i]->GetMarketId();
            v["merchs"].append(Item);
        }
    }
    strResult = WriteCompact(v);
    return true;
}

// One row for several radar commands, chosen by cmd in the params. Five of them are posted for
// DoJsHotRadar, home and wss change the radar parameters at once, and the others are answered
// through strResult. A cmd that is missing or unknown counts as success without a text. Only
// params that cannot be parsed and a refused userBlock make the row fail.
bool CMainFrame::OnJsHotRadar(int iBrowserId, const std::string& strCommand, const std::string& strContent,
                              const std::string& strParams, std::string& strResult)
{
    Json::Value v;
    if (!Json::Reader().parse(strParams, v, false)) {
        strResult = "json parse failed! json string->" + strParams;
        return false;
    }
    if (!v.isObject() || !v.isMember("cmd") || !v["cmd"].isString())
        return true;
    (void)strCommand;
    const std::string strCmd = v["cmd"].asString();
    if (strCmd == "stocks" || strCmd == "warZone" || strCmd == "RealtimePrice" || strCmd == "block" ||
        strCmd == "RButtonDown") {
        // The cmd takes the place of the bridge's command in the record. DoJsHotRadar does not
        // rely on that and reads cmd from the params again.
        T_CefFunctionCall Call = MakeJsCall(iBrowserId, strCmd, strContent, strParams);
        CJsBridgeRegistry::Instance()->PostCallToWindow(this, Call);
        return true;
    }
    Json::Value Answer;
    if (strCmd == "IsTradingDay") {
        // On a value that is not const, [] adds a null member when data is missing; the isObject
        // test then turns it away, so no separate check for the key is needed.
        const Json::Value& d = v["data"];
        if (!d.isObject() || !d.isMember("date") || !d["date"].isString())
            return true;
        // Splits the date at its slashes: "2024/5/17" gives 2024, 5 and 17, the last part running
        // to the end of the text. "2024/5" leaves the day at 0. "2024-05-17" has no slash, so atoi
        // reads 2024 from it and month and day stay 0. In both cases the test below fails and the
        // answer is "0".
        int aParts[3] = {0, 0, 0};
        std::string strDate = d["date"].asString();
        for (int i = 0, iPos = 0; i < 3 && iPos <= int(strDate.size()); ++i) {
            const size_t iEnd = strDate.find('/', iPos);
            aParts[i] = std::atoi(strDate.substr(iPos, iEnd == std::string::npos ? std::string::npos : iEnd - iPos).c_str());
            if (iEnd == std::string::npos)
                break;
            iPos = int(iEnd) + 1;
        }
        bool bTrading = false;
        // The calendar is asked only when each part is above zero, so CGmtTime is not built from a
        // missing month or day. Such a date is answered like a day without trading.
        if (aParts[0] > 0 && aParts[1] > 0 && aParts[2] > 0)
            bTrading = CTradeCalendar::Instance()->IsInTradeDay(1001, CGmtTime(aParts[0], aParts[1], aParts[2], 0, 0, 0));
        Answer["cmd"] = strCmd;
        Answer["data"] = bTrading ? "1" : "0";
    } else if (strCmd == "CurrentTime") {
        CAbsCenterManager* pCenter = GetCenterManager();
        // Without a centre there is no server time, and the page gets success without a text; the
        // machine's own clock is not used in its place.
        if (!pCenter)
            return true;
        const CTime t(pCenter->GetServerTime().GetTime());
        CString StrTime;
        StrTime.Format(L"%04d-%02d-%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(),
                       t.GetMinute(), t.GetSecond());
        Answer["cmd"] = strCmd;
        Answer["time"] = Utf8Of(StrTime);
    } else if (strCmd == "IsTradingTime" || strCmd == "GetMarketOpenOrClose") {
        CAbsCenterManager* pCenter = GetCenterManager();
        // A market is found only if centre and manager exist, so the lines below may use pCenter
        // as soon as pMarket is not null. Without a market the answer is "0" for IsTradingTime and
        // "-1" for the other command; both are sent as text, not as numbers.
        CMarket* pMarket = pCenter && pCenter->GetMerchManager() ? pCenter->GetMerchManager()->FindMarket(1001) : nullptr;
        Answer["cmd"] = strCmd;
        if (strCmd == "IsTradingTime")
            Answer["data"] = pMarket && pMarket->IsInOpenCloseDuring(pCenter->GetServerTime()) ? "1" : "0";
        else
            Answer["data"] = pMarket ? std::to_string(pMarket->GetMarketOpenOrClose(pCenter->GetServerTime())) : "-1";
    } else if (strCmd == "userBlock") {
        // The user's blocks: only for the service's own pages.
        if (!IsJsRowAllowed(iBrowserId, "GetUserBlocks", strResult))
            return false;
        Answer["cmd"] = strCmd;
        // Set to an empty array before the loop, so a user without blocks gets [] and not null.
        Answer["data"] = Json::Value(Json::arrayValue);
        if (CUserBlockManager* pBlocks = CUserBlockManager::Instance()) {
            CBlockArray aBlocks;
            pBlocks->GetBlocks(aBlocks);
            for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
                Json::Value Item(Json::objectValue);
                Item["coloer"] = std::to_string(aBlocks[i].m_clrBlock);
                Item["name"] = Utf8Of(aBlocks[i].m_StrName);
                Answer["data"].append(Item);
            }
        }
    } else if (strCmd == "home" || strCmd == "wss") {
        // The radar page's conditions become the radar requests' parameters, sent at once.
        const Json::Value& d = v["data"];
        auto* pClient = zvq_cloudengine::CWarZoneCloudClient::GetInstance();
        // The present parameters are copied, changed and set again, so fields that are not named
        // here keep their values. Those that are named are overwritten even if data lacks them: a
        // page that sends only period clears date, time, both codes and the list.
        zvq_cloudengine::T_WarZoneRadarParam Param = pClient->GetRadarParam();
        Param.period = OptText(d, "period");
        Param.date = OptText(d, "date");
        Param.time = OptText(d, "time");
        Param.radarBlockCode = OptText(d, "radarBlockCode");
        Param.radarSensCode = OptText(d, "radarSensCode");
        Param.radarCodes.clear();
        // d is const here, so a missing key gives jsoncpp's shared null value and adds nothing.
        // isObject has to come first, since [] with a key fails on a text or a number. Empty codes
        // and values that are not text are left out.
        if (d.isObject() && d["radarCodes"].isArray())
            for (const Json::Value& c : d["radarCodes"])
                if (c.isString() && !c.asString().empty())
                    Param.radarCodes.push_back(WideOf(c.asString()));
        pClient->SetRadarParam(Param, true, true);
        return true;
    } else {
        return true;  // nothing to answer
    }
    strResult = WriteCompact(Answer);
    return true;
}

// ---- workers of posted calls ---------------------------------------------------------------

void CMainFrame::DoJsRelogin(const T_CefFunctionCall& Call)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    // Without a logged-in user there is no login to renew, so neither the reason is shown nor the
    // program closed.
    if (!pCenter || !pCenter->GetCurrentUser())
        return;
    if (HasExitRequest())
        return;  // an exit is under way already
    // The frame closes next: the reason waits in a box until the user has read it.
    if (Call.m_bShowReloginReason && !Call.m_StrReloginReason.IsEmpty())
        TipsMessageBox(Call.m_StrReloginReason, L"退出", MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    ExitApplication(true);
}

void CMainFrame::DoJsCloseCefCell(const T_CefFunctionCall& Call)
{
    // The window that hosts the calling browser: the page's window's parent.
    const HWND hPage = CJsBridgeRegistry::Instance()->FindPageWindow(Call.m_iBrowserId);
    const HWND hHost = hPage && ::IsWindow(hPage) ? ::GetParent(hPage) : nullptr;
    // WM_CLOSE is posted, so the host closes after this worker has returned and not in the middle
    // of it. The frame itself is left out: a page that sits directly on the main window must not
    // close the program this way.
    if (hHost && ::IsWindow(hHost) && hHost != m_hWnd)
        ::PostMessageW(hHost, WM_CLOSE, 0, 0);
    // The restart for a new login after a registration: only the service's own pages.
    CAbsCenterManager* pCenter = GetCenterManager();
    // All three conditions have to hold for the exit; otherwise only the window closes.
    // CloseCefCell is not in IsGuardedRow's list, so the host check for the exit has to be made
    // here.
    if (Call.m_StrJsFunction == L"userRegedit" && pCenter && pCenter->GetLoginState() == 6 &&
        IsJsCallFromService(Call))
        ExitApplication(true);
}

void CMainFrame::DoJsNativeOpenCfm(const T_CefFunctionCall& Call)
{
    if (!m_pNewWndTB)
        return;
    // This page is the only one that gets the flag from the call passed on; the others are opened
    // by name alone.
    if (Call.m_StrCfmName == L"GeGuZiXun")
        ShowUrlInPage(Call.m_StrCfmName, Call.m_StrCfmFlag, CString(), 0);
    else
        OpenCfmPage(Call.m_StrCfmName);
}

// Shows the merchandise in the K-line view of the active page, opens such a view if there is none,
// and then applies period, indicators and list in this order. Each of these is optional: the row
// fills in -1 or an empty text for what the page left out, and the view then keeps what it has. An
// unknown code changes nothing at all.
void CMainFrame::DoJsSwitchKline(const T_CefFunctionCall& Call)
{
    CMerch* pMerch = FindMerchByCode(Call.m_KLineMerch.m_StrCode);
    if (!pMerch || !GetActivePage())
        return;
    CIoViewBase* pView = FindIoViewInFrame(kViewKLine, GetActivePage(), false);
    if (!pView) {
        ShowMerchChartByMerch(kViewKLine, pMerch, 0);
        // Opening the chart can make another page active, so GetActivePage is asked again instead
        // of using an earlier result.
        pView = FindIoViewInFrame(kViewKLine, GetActivePage(), false);
    }
    // The cast gives null both for a missing view and for a view of another class, so one test
    // covers the two.
    auto* pKLine = dynamic_cast<CIoViewKLine*>(pView);
    if (!pKLine)
        return;
    OnGroupMerchChanged(pKLine->GetIoViewGroupId(), pMerch, pKLine);
    // The two user periods need a length and are tested first, so they reach OnUserCircleChanged
    // whatever their numbers are. The periods 0 to 13 are sent as menu commands that follow each
    // other in the same order: period 5 becomes 32795 and the last one 32803. Other numbers are
    // ignored.
    const int p = Call.m_iKLinePeriodType;
    if (p == ENTIMinuteUser || p == ENTIDayUser)
        pKLine->OnUserCircleChanged(E_NodeTimeInterval(p), Call.m_iKLineUserPeriod);
    else if (p >= 0 && p <= 13)
        pKLine->SendMessage(WM_COMMAND, WPARAM(32790 + p), 0);
    if (!Call.m_StrKLineIndex.IsEmpty())
        pKLine->AddShowIndex(LgConvertTS(Call.m_StrKLineIndex), 0, 0, 0);
    if (!Call.m_StrKLineSubIndex.IsEmpty())
        pKLine->AddSubRegionByName(LgConvertTS(Call.m_StrKLineSubIndex), 1, 1, 0, 0);
    if (!Call.m_aKLineMerchs.empty()) {
        // Codes that find nothing are dropped. If none is left, the view is not called and keeps
        // its present list instead of getting an empty one.
        CArray<CMerch*, CMerch*> aNext;
        for (const T_JsMerchArg& Arg : Call.m_aKLineMerchs)
            if (CMerch* pNext = FindMerchByCode(Arg.m_StrCode))
                aNext.Add(pNext);
        if (aNext.GetSize() > 0)
            pKLine->SetNextMerchs(aNext);
    }
}

void CMainFrame::DoJsSwitchFixUrl(const T_CefFunctionCall& Call)
{
    if (Call.m_StrFixUrl.IsEmpty())
        return;
    // The call takes the size first and the position after it, the reverse of the order in which
    // the row reads them.
    OpenCommentWeb(Call.m_StrFixUrl, Call.m_iFixCx, Call.m_iFixCy, Call.m_iFixX, Call.m_iFixY, Call.m_StrFixTitle);
}

void CMainFrame::DoJsUpdateCheckVerison(const T_CefFunctionCall& Call)
{
    // Kind 0 starts the update program, and the row also gives 0 when Handle is missing or no int.
    // An address sent along with kind 0 is therefore not used.
    if (Call.m_iUpdateKind == 0) {
        StartProgram(GetUpdateProgramPath(), CString(), CString());
        return;
    }
    // An address from the page wins. Only kinds 1 and 2 have an alias to fall back on, which
    // UrlParser resolves; another kind without an address leaves the text empty.
    CString StrUrl = Call.m_StrUpdateUrl;
    if (StrUrl.IsEmpty() && (Call.m_iUpdateKind == 1 || Call.m_iUpdateKind == 2)) {
        UrlParser Parser(Call.m_iUpdateKind == 1 ? L"alias://download" : L"alias://officialWebsite");
        StrUrl = Parser.GetUrl();
    }
    OpenWebAddressInShell(StrUrl);  // web addresses only
}

void CMainFrame::DoJsMerchRealtimeprice(const T_CefFunctionCall& Call)
{
    if (Call.m_aRealtimeMerchs.empty())
        return;
    std::vector<CString> aCodes;
    for (const T_JsMerchArg& Arg : Call.m_aRealtimeMerchs)
        aCodes.push_back(Arg.m_StrCode);
    ReplyMerchRealtimeprice(aCodes, Call.m_StrRealtimeSortField, Call.m_StrRealtimeSortOrder, Call.m_iBrowserId);
}

// Looks the codes up again and has the reply built from the merchandise found; unknown codes are
// left out. Each entry keeps the code as the page wrote it beside the merchandise. The script call
// is made even if nothing was found, so the page is not left without a reply.
void CMainFrame::ReplyMerchRealtimeprice(const std::vector<CString>& aCodes, const CString& StrSortField,
                                         const CString& StrOrder, int iBrowserId)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    std::vector<T_AskedMerch> aAsked;
    for (const CString& StrCode : aCodes) {
        CMerch* pMerch = nullptr;
        if (pMerchs && pMerchs->FindMerch(StrCode, pMerch) && pMerch)
            aAsked.emplace_back(pMerch, StrCode);
    }
    CJsBridgeRegistry::Instance()->ExecuteJsText(L"MerchRealtimeprice",
                                                 BuildRealtimePriceReplyText(aAsked, StrSortField, StrOrder), iBrowserId);
}

void CMainFrame::DoJsMerchsHistoryKLine(const T_CefFunctionCall& Call)
{
    if (Call.m_HistoryMerch.m_StrCode.IsEmpty())
        return;
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerch* pMerch = nullptr;
    if (!pCenter || !pCenter->GetMerchManager() || !pCenter->GetMerchManager()->FindMerch(Call.m_HistoryMerch.m_StrCode, pMerch) ||
        !pMerch) {
        ReplyJsNull(Call);  // nothing to wait for
        return;
    }
    // A page of the active news view: the view asks and hands the answer back.
    if (CIoViewNews* pNews = FindActiveJsNewsView(Call.m_iBrowserId))
        if (pNews->RequestHistoryKLine(pMerch->GetKey(), Call.m_iHistoryCount, Call.m_iBrowserId))
            return;
    CMmiReqMerchKLine Req;
    Req.m_iMarketId = pMerch->GetMarketId();
    Req.m_StrMerchCode = pMerch->GetCode();
    Req.m_eKLineTypeBase = EKTBDay;
    Req.m_eReqTimeType = ERTYFrontCount;
    Req.m_TimeSpecify = pCenter->GetServerTime();
    // The count from the page is used if it is positive: 30 asks for 30 bars. A missing, zero or
    // negative count asks for one, so the request is never for nothing.
    Req.m_iFrontCount = Call.m_iHistoryCount > 0 ? Call.m_iHistoryCount : 1;
    Req.m_byteKeepUpdate = 0;
    WaitForJsData(Call, Req, true);
}

void CMainFrame::ReplyMerchsHistoryKLine(const CMmiRespMerchKLine* pResp, int iBrowserId)
{
    CJsBridgeRegistry::Instance()->ExecuteJs(L"MerchsHistoryKLine", BuildHistoryKLineReply(pResp), iBrowserId);
}

void CMainFrame::DoJsGetUserBlocks(const T_CefFunctionCall& Call)
{
    Json::Value v;
    if (CUserBlockManager* pBlocks = CUserBlockManager::Instance()) {
        CBlockArray aBlocks;
        pBlocks->GetBlocks(aBlocks);
        for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
            Json::Value Item(Json::objectValue);
            Item["groupName"] = Utf8Of(aBlocks[i].m_StrName);
            // This is the number that a page sends back as gruopId in AddUserMerchs and
            // DelUserMerchs; SyncJsUserMerchs finds the block by it, not by its name.
            Item["groupId"] = aBlocks[i].m_iServerId;
            v["groups"].append(Item);
        }
    }
    CJsBridgeRegistry::Instance()->ExecuteJs(L"GetUserBlocks", v, Call.m_iBrowserId);
}

void CMainFrame::SyncJsUserMerchs(const T_CefFunctionCall& Call, bool bAdd)
{
    CUserBlockManager* pBlocks = CUserBlockManager::Instance();
    if (!pBlocks || Call.m_aMerchGroups.empty())
        return;
    // Only the first group of the call is carried out; further ones in the record are not looked
    // at.
    const T_JsMerchGroup& Group = Call.m_aMerchGroups.front();
    CBlockArray aBlocks;
    pBlocks->GetBlocks(aBlocks);
    CString StrBlock;
    // The page knows the block by its server id while the request needs its name, so the id is
    // translated here. The loop ends at the first match that has a name.
    for (INT_PTR i = 0; i < aBlocks.GetSize() && StrBlock.IsEmpty(); ++i)
        if (aBlocks[i].m_iServerId == Group.m_iGroupId)
            StrBlock = aBlocks[i].m_StrName;
    // A block the user does not have: nothing is sent (the server would be asked to change
    // a block without a name).
    if (StrBlock.IsEmpty())
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    // Codes without known merchandise are left out, the others keep the page's order.
    for (const CString& StrCode : Group.m_aCodes)
        if (CMerch* pMerch = FindMerchByCode(StrCode))
            aMerchs.Add(pMerch);
    RequestUserBlockMerchs(aMerchs, StrBlock, bAdd);
}

void CMainFrame::DoJsAddUserMerchs(const T_CefFunctionCall& Call)
{
    SyncJsUserMerchs(Call, true);
}

void CMainFrame::DoJsDelUserMerchs(const T_CefFunctionCall& Call)
{
    SyncJsUserMerchs(Call, false);
}

namespace {

// The merchandise of the codes found, in order (codes that find nothing are left out).
CArray<CMerch*, CMerch*> FindListed(CMainFrame& Frame, const std::vector<T_JsMerchArg>& aList, bool bWithMarket)
{
    CArray<CMerch*, CMerch*> aFound;
    CAbsCenterManager* pCenter = Frame.GetCenterManager();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    for (const T_JsMerchArg& Arg : aList) {
        CMerch* pMerch = nullptr;
        if (!pMerchs)
            break;
        // With a market, code and market have to match together; this is for the radar's lists,
        // which carry both. Otherwise the code alone decides, looked up in the same way as in
        // FindJsTrendMerch. In both branches pMerch stays or becomes null when nothing is found.
        if (bWithMarket)
            pMerch = pMerchs->FindMerch(Arg.m_StrCode, Arg.m_iMarketId);
        else
            pMerchs->FindMerch(Arg.m_StrCode, pMerch, 1);
        if (pMerch)
            aFound.Add(pMerch);
    }
    return aFound;
}

}  // namespace

void CMainFrame::DoJsOpenTrendCfm(const T_CefFunctionCall& Call)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    CMPIChildFrame* pPage = GetActivePage();
    if (!pPage || !pCenter || !pCenter->GetMerchManager())
        return;
    CMerch* pMerch = nullptr;
    if (!pCenter->GetMerchManager()->FindMerch(Call.m_TrendMerch.m_StrCode, pMerch, 1) || !pMerch)
        return;
    // A page that has a view keeps it, and the merchandise is passed to that view's group. Only a
    // page without views gets a chart opened, and the view is then looked for in the page that was
    // opened, not in pPage.
    CIoViewBase* pView = FindFirstIoViewInFrame(pPage, nullptr);
    if (pView) {
        OnGroupMerchChanged(pView->GetIoViewGroupId(), pMerch, nullptr);
    } else if (CMPIChildFrame* pOpened = ShowMerchChartByMerch(33351, pMerch, 0)) {
        pView = FindFirstIoViewInFrame(pOpened, nullptr);
    }
    // A first view that is no chart has taken the merchandise by now but cannot take the list, so
    // the worker ends here. The same test covers a chart that could not be opened.
    auto* pChart = dynamic_cast<CIoViewChart*>(pView);
    if (!pChart || Call.m_TrendMerch.m_aList.empty())
        return;
    CArray<CMerch*, CMerch*> aNext = FindListed(*this, Call.m_TrendMerch.m_aList, false);
    if (aNext.GetSize() > 0)
        pChart->SetNextMerchs(aNext);
}

void CMainFrame::DoJsChangeStockDecision(const T_CefFunctionCall& Call)
{
    CMPIChildFrame* pPage = CCfmManager::Instance().OpenCfm(L"GeGuJueCe");
    if (!pPage)
        return;
    // The page is open by now in any case; without a K-line view in it the code is simply not
    // used.
    if (auto* pKLine = dynamic_cast<CIoViewKLine*>(FindIoViewInFrame(kViewKLine, pPage, false)))
        pKLine->AddIndexGroup(Call.m_StrStockDecisionCode);
}

void CMainFrame::DoJsH5Mounted(const T_CefFunctionCall& Call)
{
    // The view that hosts the calling browser's window is told its page is ready: it asks
    // for the data the page shows.
    CIoViewBase* pView = FindJsHostView(Call.m_iBrowserId);
    if (!pView)
        return;
    // The mark is set before RequestViewData at the end, so data that comes back finds the page
    // ready. A view that is none of these classes is asked for its data as well; only the news
    // view returns earlier.
    if (auto* pFlow = dynamic_cast<CIoViewWebCapitalFlow*>(pView))
        pFlow->SetPageReady();
    else if (auto* pNews = dynamic_cast<CIoViewMerchNews*>(pView))
        pNews->MarkPageReady();
    else if (auto* pRadar = dynamic_cast<CIoViewRadar*>(pView))
        pRadar->MarkPageReady();
    // A news page is told to refresh, not reloaded: a reloaded page reports itself again.
    if (auto* pNews = dynamic_cast<CIoViewNews*>(pView)) {
        pNews->OnPageMounted();
        return;
    }
    pView->RequestViewData();
}

// Two things have to hold: the active view is a news view, and it is the one that hosts this
// browser. For a news page in the background the result is null, and the callers then wait for the
// data through the frame.
CIoViewNews* CMainFrame::FindActiveJsNewsView(int iBrowserId) const
{
    auto* pNews = dynamic_cast<CIoViewNews*>(GetActiveIoView());
    return pNews && FindJsHostView(iBrowserId) == pNews ? pNews : nullptr;
}

// Climbs from the parent of the page's window towards the frame and returns the nearest window
// that is a view; the frame ends the climb and is not tested itself. FromHandlePermanent gives
// null for windows without a lasting CWnd object, so the browser's own windows in between are
// passed over and no temporary objects are made for them. MFC keeps this table per thread, so the
// search works only on the thread that made the views.
CIoViewBase* CMainFrame::FindJsHostView(int iBrowserId) const
{
    const HWND hPage = CJsBridgeRegistry::Instance()->FindPageWindow(iBrowserId);
    for (HWND h = hPage && ::IsWindow(hPage) ? ::GetParent(hPage) : nullptr; h && h != m_hWnd; h = ::GetParent(h))
        if (auto* pView = dynamic_cast<CIoViewBase*>(CWnd::FromHandlePermanent(h)))
            return pView;
    return nullptr;
}

void CMainFrame::DoJsRefreshUser(const T_CefFunctionCall& Call)
{
    // Only the logged-in user's own data is fetched again.
    CAuthClientHolder* pAuth = GetAuthClient();
    if (!pAuth || !pAuth->IsLoaded())
        return;
    T_UserInfoRecord Info;
    GetUserInfo(Info);
    // A call with another user's id is dropped without a word to the page, which got its success
    // when the row posted the call.
    if (Call.m_iUserId == Info.m_iUserId)
        pAuth->RefreshUser();
}

void CMainFrame::DoJsHotRadar(const T_CefFunctionCall& Call)
{
    // The params are the page's UTF-8 text as it came.
    Json::Value v;
    // The params were checked in the row, but only their text travels in the record, so it is
    // parsed and tested again before cmd is used.
    if (!Json::Reader().parse(Call.m_strParams, v, false) || !v.isObject() || !v["cmd"].isString())
        return;
    const std::string strCmd = v["cmd"].asString();
    if (strCmd == "warZone") {
        CCfmManager::Instance().OpenCfm(L"HotWarZone");
        return;
    }
    if (strCmd == "stocks") {
        // The page's stocks (and their block and sensitivity) for the radar stock request.
        if (!v.isMember("code"))
            return;
        // Codes, block and sensitivity are replaced as a set, so nothing of an earlier choice is
        // mixed in; the other fields, such as period and date, stay as they were. An empty code
        // array is valid and leaves the request without codes, while a missing code key has
        // already ended the worker.
        auto* pClient = zvq_cloudengine::CWarZoneCloudClient::GetInstance();
        zvq_cloudengine::T_WarZoneRadarParam Param = pClient->GetRadarParam();
        Param.radarCodes.clear();
        Param.radarBlockCode.Empty();
        Param.radarSensCode.Empty();
        if (v["code"].isArray())
            for (const Json::Value& c : v["code"])
                if (c.isString())
                    Param.radarCodes.push_back(WideOf(c.asString()));
        Param.radarBlockCode = OptText(v, "BlockCode");
        Param.radarSensCode = OptText(v, "SensCode");
        // RequestRadarStocks takes no arguments, so the parameters have to be set before it is
        // called.
        pClient->SetRadarParam(Param, true, false);
        pClient->RequestRadarStocks();
        return;
    }
    // The remaining commands act on the radar view that hosts the page. warZone and stocks do not
    // need one, so they are handled before this search can end the worker.
    auto* pRadar = dynamic_cast<CIoViewRadar*>(FindJsHostView(Call.m_iBrowserId));
    if (!pRadar)
        return;
    if (strCmd == "RealtimePrice" || strCmd == "block") {
        CAbsCenterManager* pCenter = GetCenterManager();
        CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
        std::vector<CMerch*> aMerchs;
        // Symbols that are no text or find nothing are skipped. The view is called even if the
        // list ends up empty, so a page can clear what it asked for earlier with SetListMerchs.
        if (pMerchs && v["symbol"].isArray())
            for (const Json::Value& Symbol : v["symbol"]) {
                CMerch* pMerch = nullptr;
                if (Symbol.isString() && pMerchs->FindMerch(WideOf(Symbol.asString()), pMerch, 1) && pMerch)
                    aMerchs.push_back(pMerch);
            }
        if (strCmd == "RealtimePrice")
            pRadar->SetListMerchs(aMerchs);
        else
            pRadar->RequestBlockPrices(aMerchs);
    } else if (strCmd == "RButtonDown") {
        auto* pArg = new T_RadarMenuArg;
        const Json::Value& Symbol = v["symbol"];
        // A field that is missing or has another type keeps the default of T_RadarMenuArg, so the
        // menu message is posted even without a usable symbol.
        if (Symbol.isObject()) {
            if (Symbol["code"].isString())
                pArg->m_StrCode = WideOf(Symbol["code"].asString());
            if (Symbol["market"].isInt())
                pArg->m_iMarketId = Symbol["market"].asInt();
            if (Symbol["addUserBlock"].isInt())
                pArg->m_iAddUserBlock = Symbol["addUserBlock"].asInt();
        }
        // Once the message is posted, the argument belongs to the receiver of kCmdRightButton,
        // which has to free it, and it must not be touched here any more. If posting fails, nobody
        // will receive it, so it is deleted at once.
        if (!pRadar->PostMessage(WM_COMMAND, CIoViewRadar::kCmdRightButton, LPARAM(pArg)))
            delete pArg;
    }
}

// Null means that nothing was found, and both callers then open no chart. HotRadarOpenTrendCfm
// fills in -1 when the page sends no market, so a code without one is looked up as a cloud block
// and not as a stock.
CMerch* CMainFrame::FindJsTrendMerch(const CString& StrCode, int iMarketId)
{
    // Market -1: a cloud block; any other market: the code alone (stocks first).
    if (iMarketId == -1)
        return FindCloudBlockMerch(StrCode);
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerch* pMerch = nullptr;
    if (pCenter && pCenter->GetMerchManager())
        pCenter->GetMerchManager()->FindMerch(StrCode, pMerch, 1);
    return pMerch;
}

// A block is charted through its index merchandise. The result is null without a configuration,
// for an unknown code, and for a block whose index pointer is not set.
CMerch* CMainFrame::FindCloudBlockMerch(const CString& StrCode)
{
    CBlockConfig* pConfig = CBlockConfig::PureInstance();
    const CBlockInfo* pInfo = pConfig ? pConfig->FindCloudBlockInfo(StrCode) : nullptr;
    return pInfo ? pInfo->m_pIndexMerch : nullptr;
}

void CMainFrame::DoJsHotRadarOpenTrendCfm(const T_CefFunctionCall& Call)
{
    if (!GetActivePage())
        return;
    CMerch* pMerch = FindJsTrendMerch(Call.m_TrendMerch.m_StrCode, Call.m_TrendMerch.m_iMarketId);
    if (!pMerch)
        return;
    // The radar's period: 1 hourly, 0 daily, 2 neither.
    const CString StrPeriod = zvq_cloudengine::CWarZoneCloudClient::GetInstance()->GetRadarParam().period;
    const int iPeriod = StrPeriod == L"Min60" ? 1 : StrPeriod == L"Day1" ? 0 : 2;
    // A K-line view made for the page takes the strategy of the radar's period.
    T_ComposeStrategy::Instance().GloabSet(pMerch->GetMarketId(), pMerch->GetCode(), 2, iPeriod, CString());
    CMPIChildFrame* pOpened = ShowMerchChartByMerch(kViewKLine, pMerch, 0);
    // The strategy is a global setting that should reach only the chart opened in the line above.
    // It is cleared before the result is tested, so a failed opening does not leave it in force
    // for the next chart.
    T_ComposeStrategy::Instance().GloabClear();
    if (!pOpened)
        return;
    CArray<CMerch*, CMerch*> aNext;
    if (!Call.m_TrendMerch.m_aList.empty())
        aNext = FindListed(*this, Call.m_TrendMerch.m_aList, true);
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    // The loop walks a copy, so the indexes stay right even if SetNextMerchs leads to views being
    // added to or taken from m_aIoViews.
    aViews.Copy(m_aIoViews);
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
        auto* pChart = dynamic_cast<CIoViewChart*>(aViews[i]);
        // Each chart on the opened page gets the list, while charts on other pages keep theirs.
        // With nothing found the list is not touched at all.
        if (pChart && pChart->GetParentFrame() == pOpened && aNext.GetSize() > 0)
            pChart->SetNextMerchs(aNext);
    }
    // The page's chart takes the rotation once it has laid the page out.
    CIoViewKLine::RotateWhenPageReady(pOpened, iPeriod, CString());
}

void CMainFrame::DoJsVeltaPickFollow(const CString& StrCode, int iMarketId)
{
    if (!GetActivePage())
        return;
    CMerch* pMerch = FindJsTrendMerch(StrCode, iMarketId);
    if (!pMerch)
        return;
    CMPIChildFrame* pOpened = ShowMerchChartByMerch(kViewKLine, pMerch, 0);
    if (!pOpened)
        return;
    // The first K-line view on the opened page gets the indicator. The worker returns right after
    // it, so the member list can be walked without a copy.
    for (INT_PTR i = 0; i < m_aIoViews.GetSize(); ++i) {
        auto* pKLine = dynamic_cast<CIoViewKLine*>(m_aIoViews[i]);
        if (pKLine && pKLine->GetParentFrame() == pOpened) {
            pKLine->AddTrackingIndex();  // the tracer's indicator on daily bars
            return;
        }
    }
}

namespace {

// A file a page may write: a plain name, without a folder, a drive or "..".
bool IsPlainFileName(const CString& StrName)
{
    // Two dots in a row refuse the name wherever they stand: "a..txt" fails, while "a.b.txt"
    // passes.
    if (StrName.IsEmpty() || StrName.Find(L"..") >= 0)
        return false;
    for (int i = 0; i < StrName.GetLength(); ++i) {
        const wchar_t c = StrName[i];
        // A slash of either kind would lead into another folder, and a colon names a drive or a
        // stream of a file on Windows. Characters below 0x20 are not allowed in Windows file
        // names.
        if (c == L'/' || c == L'\\' || c == L':' || c < 0x20)
            return false;
    }
    return true;
}

}  // namespace

void CMainFrame::DoJsSwitchSysApi(const T_CefFunctionCall& Call)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!pCenter || Call.m_StrSysApiFile.IsEmpty())
        return;
    // The file stays inside the user's private folder.
    if (!IsPlainFileName(Call.m_StrSysApiFile)) {
        // At most 64 characters of the name go to the log, because its length is not limited
        // before this point.
        WriteLog(L"page settings file refused: \"" + Call.m_StrSysApiFile.Left(64) + L"\" is not a plain file name");
        return;
    }
    // The user's name gives the folder, so without one nothing is written, instead of a file
    // landing directly in the private folder.
    const CString StrUser = pCenter->GetUserName();
    if (StrUser.IsEmpty())
        return;
    const CString StrPath =
        CPathFactory::GetPrivatePath() + CPathFactory::SafeFolderName(StrUser) + L"/" + Call.m_StrSysApiFile;
    const std::string strText = Utf8Of(Call.m_StrSysApiText);
    if (!SaveToFile(StrPath.GetString(), strText.data(), strText.size(), !Call.m_bSysApiOverwrite))
        WriteLog(L"page settings file \"" + Call.m_StrSysApiFile + L"\" could not be written");
}

void CMainFrame::DoJsTradeAppDownload(const T_CefFunctionCall& Call)
{
    // Programs are downloaded only for the trade service's own pages (and frames).
    if (!trade_prog::IsTradeServiceUrl(Call.m_StrPageUrl) ||
        (!Call.m_StrFrameUrl.IsEmpty() && !trade_prog::IsTradeServiceUrl(Call.m_StrFrameUrl))) {
        // Page and frame are judged by the addresses stored when the page called. One of them
        // outside the trade service is enough to refuse, and an empty frame address adds no
        // condition. This is a narrower test than the host list that IsJsRowAllowed has already
        // applied to the row.
        WriteLog(L"trade program download refused: the page is not served by the trade service");
        return;
    }
    // Sent, not posted: the text lives for the call only.
    if (CDlgTradeDownload* pDlg = FindJsTradeDownloadDlg(Call.m_iBrowserId))
        pDlg->SendMessage(CDlgTradeDownload::kMsgTradeAppDownload, WPARAM(Call.m_strDownloadArg.c_str()), 0);
}

// Looks exactly one level up: the dialog has to be the direct parent of the page's window, whereas
// FindJsHostView climbs as far as the frame. The row uses the result for its reply text and the
// worker uses it to deliver the download, so both judge by the same rule.
CDlgTradeDownload* CMainFrame::FindJsTradeDownloadDlg(int iBrowserId) const
{
    const HWND hPage = CJsBridgeRegistry::Instance()->FindPageWindow(iBrowserId);
    const HWND hHost = hPage && ::IsWindow(hPage) ? ::GetParent(hPage) : nullptr;
    return hHost ? dynamic_cast<CDlgTradeDownload*>(CWnd::FromHandlePermanent(hHost)) : nullptr;
}

void CMainFrame::DoJsChangeQuantitative(const T_CefFunctionCall& Call)
{
    OpenQuantStrategyPage(Call.m_StrQuantitativeCode);
}
