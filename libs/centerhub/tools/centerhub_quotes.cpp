// Prints a quote table of the embedded market through the center manager: the sorted page
// of a market (or block) as a view would get it.
//
//   centerhub-quotes [--market ID | --block ID] [--count N] [--sort change|volume|amount|price|code]
//                    [--asc] [--time "YYYY-MM-DD HH:MM"] [--seed N]
// or any request by its kind name (--kinds lists them) and every reply, field by field:
//   centerhub-quotes --request NAME|NUMBER [--market ID] [--merch MARKET:CODE] [--block ID] [--scope ID]
//                    [--key N] [--count N] [--asc] [--set FIELD=VALUE ...] [--time ...] [--seed N]
// --set names a field of the request (m_iStart=10, m_aBrokers=1000,2877, m_TimeSpecify="2024-06-03 10:30").
#include "centerhub/centerhub.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Merch.h"

#include "afxwin.h"

#include <marketsim/calendar.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

// InitInstance takes no parameters, so main leaves the command line here for it.
int g_argc = 0;
char** g_argv = nullptr;

// Columns are padded by display width: CJK characters take two cells.
std::string Pad(const CString& s, int width, bool right)
{
    // Counted on the wide string, because the converted text's length in bytes says nothing about
    // cells. A two-character Chinese heading counts 4, so a width of 14 adds 10 spaces. Text wider
    // than the column is not cut and pushes the rest of the row to the right.
    int w = 0;
    for (int i = 0; i < s.GetLength(); ++i)
        w += s[i] >= 0x1100 ? 2 : 1;
    std::string text = CStringA(s).GetString();
    std::string pad(size_t(width > w ? width - w : 0), ' ');
    return right ? pad + text : text + pad;
}

class ReportView : public CIoViewListner {
public:
    // The page last received, in the order the manager sorted it. The array holds pointers, not
    // the merchandise itself, so the table is printed before the manager is released.
    CMerchPtrArray merchs;
    // Ends the wait in InitInstance; set even by an empty page, which is an answer too.
    bool done = false;
    void OnVDataReportUpdate(int, E_MerchReportField, DWORD, long, long, const CMerchPtrArray& a) override
    {
        merchs.Copy(a);
        done = true;
    }
    void OnVDataReportInBlockUpdate(int, E_MerchReportField, DWORD, long, long, const CMerchPtrArray& a) override
    {
        merchs.Copy(a);
        done = true;
    }
};

// Every reply of a request, in the order they came (realtime prices as records of their own).
class ReplyListener : public CViewDataListner {
public:
    // Clones of the frames: the callbacks only lend a pointer, and printing happens after they
    // have returned.
    std::vector<std::unique_ptr<CMmiCommBase>> replies;
    std::vector<std::unique_ptr<CMmiQuotePluginBase>> pluginReplies;
    std::vector<CRealtimePrice> prices;
    // Replies with another id are dropped. RunRequest sets it from the request's return value
    // before it pumps messages; -1 stands for no request yet.
    int id = -1;

    void OnRealtimePrice(const CRealtimePrice& p, long iId, long, bool bPush) override
    {
        // Pushed prices are left out, as they are not the reply to the request even if the id
        // fits.
        if (!bPush && iId == id)
            prices.push_back(p);
    }
    void OnDataRespMerchKLine(int i, const CMmiRespMerchKLine* p) override { Keep(i, p); }
    void OnDataRespMerchTimeSales(int i, const CMmiRespMerchTimeSales* p) override { Keep(i, p); }
    void OnRealtimeTick(const CMmiRespRealtimeTick* p, int i) override { Keep(i, p); }
    void OnDataRespPublicFile(int i, const CMmiRespPublicFile* p) override { Keep(i, p); }
    void OnDataRespReport(int i, const CMmiCommBase* p) override { Keep(i, p); }
    void OnDataRespError(int i, const CMmiRespError* p) override { Keep(i, p); }
    void OnDataCommResponse(int i, const CMmiCommBase* p) override { Keep(i, p); }
    void OnDataRespPlugin(int i, const CMmiQuotePluginBase* p) override
    {
        if (i == id)
            pluginReplies.push_back(p->CloneUnique());
    }
    // Stops the waiting in RunRequest at the first reply of any of the three sorts.
    bool Any() const { return !replies.empty() || !pluginReplies.empty() || !prices.empty(); }

private:
    void Keep(int i, const CMmiCommBase* p)
    {
        if (i == id)
            replies.push_back(p->CloneUnique());
    }
};

// The request kinds by name (a kind number is taken as well: above 30000 a plug-in kind).
struct T_KindName {
    const char* name;
    int kind;
    // Chooses the factory in RunRequest: CreatePluginComm when set, CreateMmiComm otherwise. It
    // must fit the kind, or the number is looked up in the wrong family.
    bool plugin;
};
// Serves both the lookup and the --kinds list. Names must stay unique: the lookup runs through to
// the end, so the last of two equal names would win.
const T_KindName kKindNames[] = {
    {"price", ECTReqRealtimePrice, false},
    {"tick", ECTReqRealtimeTick, false},
    {"kline", ECTReqMerchKLine, false},
    {"period-kline", ECTReqSpecificPeriodMerchKLine, false},
    {"timesales", ECTReqMerchTimeSales, false},
    {"file", ECTReqPublicFile, false},
    {"report", ECTReqReport, false},
    {"block-report", ECTReqBlockReport, false},
    {"landmine", ECTReqNewsLandMine, false},
    {"snapshot", ECTReqMarketSnapshot, false},
    {"level2", ECTReqRealtimeLevel2, false},
    {"summary", ECTReqMerchSummary, false},
    {"markets-report", ECTReqNoSingleMarketReport, false},
    {"five-rise", ECTReqFiveRiseReport, false},
    {"markets-five-rise", ECTReqNoSingleMarketFiveRiseReport, false},
    {"broker", ECTReqBroker, false},
    {"broker-buysell", ECTReqBrokerBuySell, false},
    {"broker-inout", ECTReqBrokerInOut, false},
    {"oddlot", ECTReqOddLot, false},
    {"spread", ECTReqSpreatTable, false},
    {"ah", ECTReqAHsym, false},
    {"link", ECTReqLinkMerch, false},
    {"link-main", ECTReqLinkMainMerch, false},
    {"origin", ECTReqOriginMerchByWarrant, false},
    {"condition-warrant", ECTReqConditionWarrantNX, false},
    {"freetext", ECTReqFreeText, false},
    // plug-in kinds
    {"index", EPCTReqMerchIndex, true},
    {"sort", EPCTReqMerchSort, true},
    {"tickex", EPCTReqTickEx, true},
    {"history", EPCTReqHistoryTickEx, true},
    {"market-state", EPCTReqDapanState, true},
    {"period-sort", EPCTReqPeriodMerchSort, true},
    {"block-sort", EPCTReqBlockSort, true},
    {"dk-money", EPCTReqDKMoney, true},
    {"main-monitor", EPCTReqMainMonitor, true},
    {"short-monitor", EPCTReqShortMonitor, true},
    {"main-masukura", EPCTReqMainMasukura, true},
    {"period-tickex", EPCTReqPeriodTickEx, true},
    {"custom-sort", EPCTReqCustomMerchSort, true},
    {"sort-by-date", EPCTReqMerchSortByDate, true},
    {"logic-block", EPCTReqLogicBlock, true},
    {"trend-index", EPCTReqMerchTrendIndex, true},
    {"push-trend-index", EPCTReqAddPushMerchTrendIndex, true},
    {"general-finance", EPCTReqGeneralFinance, true},
    {"general-normal", EPCTReqGeneralNormal, true},
    {"general-normal-index", EPCTReqGeneralNormalByIndex, true},
    {"push-general-normal", EPCTReqAddPushGeneralNormal, true},
    {"auction", EPCTReqMerchAution, true},
    {"fund-hold", EPCTReqFundHold, true},
    {"bss", EPCTReqMerchBss, true},
    {"choose-stock", EPCTReqChooseStock, true},
    {"push-choose-stock", EPCTReqAddPushChooseStock, true},
    {"choose-stock-status", EPCTReqChooseStockStatus, true},
    {"push-plugin", EPCTReqPushPlugInMerchData, true},
    {"remove-push-plugin", EPCTReqRemovePushPlugInMerchData, true},
};

void PrintKindNames()
{
    std::printf("request kinds (--request NAME or a kind number):\n");
    for (const auto& k : kKindNames)
        std::printf("  %-18s %d%s\n", k.name, k.kind, k.plugin ? " (plug-in)" : "");
}

struct T_RequestOptions {
    // For market, count, asc and block, InitInstance puts its own values over these defaults
    // before the request runs; the other fields are set directly while the arguments are parsed.
    int market = 1;
    int merchMarket = 1;
    CString merchCode = L"600000";
    int count = 20;
    bool asc = false;
    // Negative means not given, and the request's own block field is then left alone.
    int block = -1;
    int scope = 2000;
    int key = EPSKSignal1;
    // Tells a typed key from the default, which kinds other than the merchandise sort must not
    // receive unasked.
    bool keyGiven = false;
    // Repeating a field keeps its last value, since the map holds one entry per name.
    std::map<std::string, std::string> sets;  // --set name=value
};

// The fields the common options stand for; those the request has not are left aside.
template <class Obj>
bool SetFields(Obj& req, const T_RequestOptions& o, bool sortKind)
{
    // A request about one merchandise takes --merch, the others --market.
    CMmiFiller probe(std::map<std::string, std::string>{{"m_StrMerchCode", CStringA(o.merchCode).GetString()}});
    // Finds out whether the request has a merchandise code by trying to set one: if the name comes
    // back unused, there is no such field. If there is one, the code has been filled in for good
    // by the same call.
    req.FillFields(probe);
    const bool merchKind = probe.Unused().empty();
    // With --market 5 --merch 1:600000, a request about one merchandise gets market 1 and any
    // other gets 5. The sort direction appears under two names because requests differ in which
    // they use.
    std::map<std::string, std::string> values = {
        {"m_iMarketId", std::to_string(merchKind ? o.merchMarket : o.market)},
        {"m_iCount", std::to_string(o.count)},
        {"m_bDescSort", o.asc ? "0" : "1"},
        {"m_iSortDirection", o.asc ? "0" : "1"},
    };
    if (o.block >= 0)
        values["m_iBlockId"] = std::to_string(o.block);
    // The merchandise sort always gets a scope and a key, falling back to the defaults. Other
    // kinds get a key only if one was typed, so their own default survives.
    if (sortKind) {
        values["m_iMarketKey"] = std::to_string(o.scope);
        values["m_iSortKey"] = std::to_string(o.key);
    } else if (o.keyGiven) {
        values["m_iSortKey"] = std::to_string(o.key);
    }
    CMmiFiller common(values);
    req.FillFields(common);
    // Runs after the common values so that --set has the last word: --count 20 --set m_iCount=5
    // asks for 5. Only these names are checked for being unused or bad, as the common set is
    // expected to miss some fields.
    CMmiFiller given(o.sets);
    req.FillFields(given);
    bool ok = true;
    // The comma keeps both expressions in the loop body. All wrong names are reported before the
    // function returns false, not just the first.
    for (const auto& name : given.Unused())
        std::fprintf(stderr, "no field %s in this request\n", name.c_str()), ok = false;
    for (const auto& name : given.Bad())
        std::fprintf(stderr, "bad value for %s\n", name.c_str()), ok = false;
    return ok;
}

void Pump(CAbsCenterManager* m)
{
    // Waiting first lets the worker finish, so that what it queued is dispatched in this round.
    // The peek loop ends when the queue is empty instead of blocking.
    m->WaitWorkerIdle(INFINITE);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

// Sends the named request with the options and prints it and every reply; false for an
// unknown name.
bool RunRequest(CAbsCenterManager* m, const std::string& name, const T_RequestOptions& o)
{
    // 0 means that no name matched, which lets the text be tried as a number.
    int kind = 0;
    bool plugin = false;
    for (const auto& k : kKindNames)
        if (name == k.name)
            kind = k.kind, plugin = k.plugin;
    // Text starting with a digit is read as a kind: 30001 is taken as a plug-in kind, 30000 is
    // not. The cast is needed because isdigit is undefined for negative char values.
    if (!kind && !name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
        kind = std::atoi(name.c_str());
        plugin = kind > 30000;
    }
    std::unique_ptr<CMmiCommBase> req = plugin ? nullptr : CreateMmiComm(kind);
    std::unique_ptr<CMmiQuotePluginBase> preq = plugin ? CreatePluginComm(kind) : nullptr;
    // A number may also stand for something that is not a request, such as a reply; it is turned
    // down like an unknown name.
    if ((!req && !preq) || (req && !IsRequestCommType(req->GetCommType())) || (preq && !IsPluginRequestType(preq->GetCommType())))
        return false;
    // SetFields has already printed what was wrong. Returning true keeps the caller from adding
    // "unknown request" and the list of kinds.
    if (req ? !SetFields(*req, o, false) : !SetFields(*preq, o, kind == EPCTReqMerchSort))
        return true;

    ReplyListener listener;
    // Registered before the request goes out, so that no reply can come too early to be heard.
    m->AddDataListner(&listener);
    CMmiPrinter shown;
    if (req) {
        listener.id = m->RequestData(*req);
        // The id is known only after sending; it is written back so that the printed request shows
        // the one its replies carry.
        req->m_iCommunicationId = listener.id;
        req->PrintFields(shown);
    } else {
        listener.id = m->RequestPluginData(preq.get());
        preq->m_iCommunicationId = listener.id;
        preq->PrintFields(shown);
    }
    std::printf("%s  (Beijing time)\nrequest %s, kind %d\n%s", CStringA(FormatMarketTime(m->GetServerTime(), L"%Y-%m-%d %H:%M:%S")).GetString(),
                name.c_str(), kind, shown.Text().c_str());
    // A negative id means nothing was accepted, so there is nothing to wait for.
    if (listener.id < 0) {
        std::printf("request refused\n");
    } else {
        // At most 100 rounds, ending with the first reply. The limit keeps a request that is never
        // answered from hanging the tool.
        for (int round = 0; round < 100 && !listener.Any(); ++round)
            Pump(m);
        Pump(m);  // replies that come in several parts
        if (!listener.Any())
            std::printf("no reply\n");
        for (const auto& p : listener.prices) {
            CMmiPrinter pr;
            MmiPrint(pr, p);
            std::printf("realtime price\n%s", pr.Text().c_str());
        }
        for (const auto& r : listener.replies) {
            CMmiPrinter pr;
            r->PrintFields(pr);
            std::printf("reply kind %d\n%s", int(r->GetCommType()), pr.Text().c_str());
        }
        for (const auto& r : listener.pluginReplies) {
            CMmiPrinter pr;
            r->PrintFields(pr);
            std::printf("reply kind %d\n%s", r->GetCommType(), pr.Text().c_str());
        }
    }
    // The listener lives on this stack frame and must be removed before the function returns.
    m->DelDataListner(&listener);
    return true;
}

// The whole program runs inside InitInstance. Each path returns FALSE, so the framework does not
// go on to a message loop; messages are dispatched by hand where replies are awaited.
class CQuotesApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        int market = 1, block = -1, count = 20;
        std::string plugin;
        bool asc = false;
        T_RequestOptions o;
        E_MerchReportField field = EMRFRisePercent;
        T_CenterConfig config;
        config.m_bManualClock = true;
        for (int i = 1; i < g_argc; ++i) {
            const std::string a = g_argv[i];
            // An option at the very end gets an empty value, which atoi turns into 0. Options with
            // a value take the next argument whatever it looks like, even another option.
            const char* v = i + 1 < g_argc ? g_argv[i + 1] : "";
            if (a == "--market") market = std::atoi(v), ++i;
            else if (a == "--block") block = std::atoi(v), ++i;
            else if (a == "--count") count = std::atoi(v), ++i;
            else if (a == "--seed") config.m_uSeed = std::strtoull(v, nullptr, 10), ++i;
            else if (a == "--asc") asc = true;
            else if (a == "--request") plugin = v, ++i;
            else if (a == "--kinds") {
                PrintKindNames();
                return FALSE;
            }
            else if (a == "--scope") o.scope = std::atoi(v), ++i;
            else if (a == "--key") o.key = std::atoi(v), o.keyGiven = true, ++i;
            else if (a == "--set") {
                // Split at the first '=', so the value may contain more of them. An argument
                // without one is passed over silently.
                const char* eq = std::strchr(v, '=');
                if (eq)
                    o.sets[std::string(v, eq)] = eq + 1;
                ++i;
            }
            else if (a == "--merch") {
                // atoi stops at the colon by itself: 1:600000 gives market 1 and code 600000.
                // Without a colon, both defaults stay.
                const char* colon = std::strchr(v, ':');
                if (colon) {
                    o.merchMarket = std::atoi(v);
                    o.merchCode = CString(colon + 1);
                }
                ++i;
            }
            else if (a == "--time") {
                int y = 0, mo = 0, d = 0, h = 0, mi = 0;
                // Three fields are enough, so a bare date means midnight. "2024-06-03 10:30"
                // becomes 20240603, 10 and 30; with fewer fields the start time is left unset.
                if (std::sscanf(v, "%d-%d-%d %d:%d", &y, &mo, &d, &h, &mi) >= 3)
                    config.m_iStartTime = marketsim::BeijingTime(y * 10000 + mo * 100 + d, h, mi);
                ++i;
            } else if (a == "--sort") {
                const std::string s = v;
                // "change" has no test of its own: it and any unknown word end at the rise
                // percentage. Sorting by code is asked for as EMRFNone.
                field = s == "volume" ? EMRFVolumeTotal : s == "amount" ? EMRFAmountTotal : s == "price" ? EMRFPriceNew
                      : s == "code" ? EMRFNone : EMRFRisePercent;
                ++i;
            } else {
                std::fprintf(stderr, "usage: centerhub-quotes [--market ID | --block ID] [--count N] "
                                     "[--sort change|volume|amount|price|code] [--asc] [--time \"YYYY-MM-DD HH:MM\"] [--seed N]\n"
                                     "       centerhub-quotes --request NAME|NUMBER [--market ID] [--merch MARKET:CODE] [--block ID] "
                                     "[--scope ID] [--key N] [--count N] [--asc] [--set FIELD=VALUE ...] [--time ...] [--seed N]\n"
                                     "       centerhub-quotes --kinds\n");
                return FALSE;
            }
        }
        CAbsCenterManager* m = CreateCenterManager(config);
        if (!m) {
            std::fprintf(stderr, "cannot start the center manager\n");
            return FALSE;
        }
        if (!plugin.empty()) {
            // Copied only now, because the options may come in any order and --request may stand
            // before them.
            o.market = market;
            o.block = block;
            o.count = count;
            o.asc = asc;
            if (!RunRequest(m, plugin, o)) {
                std::fprintf(stderr, "unknown request: %s\n", plugin.c_str());
                PrintKindNames();
            }
            m->Release();
            return FALSE;
        }
        ReportView view;
        // As with the data listener, registration comes before the request that it waits for.
        m->AddViewListner(&view);
        // A block, if given, takes precedence over the market. The two requests are answered
        // through different callbacks of the view, and both set done.
        if (block >= 0) {
            CMmiReqBlockReport r;
            r.m_iBlockId = block;
            r.m_eMerchReportField = field;
            r.m_bDescSort = !asc;
            r.m_iCount = count;
            m->RequestData(r);
        } else {
            CMmiReqReport r;
            r.m_iMarketId = market;
            r.m_eMerchReportField = field;
            r.m_bDescSort = !asc;
            r.m_iCount = count;
            m->RequestData(r);
        }
        // The same bounded wait as in RunRequest, but ended by the view's flag. If nothing
        // arrives, the heading is printed with no rows.
        for (int round = 0; round < 100 && !view.done; ++round) {
            m->WaitWorkerIdle(INFINITE);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
        }
        const CGmtTime now = m->GetServerTime();
        std::printf("%s  (Beijing time; seed %llu)\n", CStringA(FormatMarketTime(now, L"%Y-%m-%d %H:%M:%S")).GetString(),
                    (unsigned long long)config.m_uSeed);
        std::printf("%s%s%s%s%s%s%s\n", Pad(L"代码", 8, false).c_str(), Pad(L"名称", 14, false).c_str(),
                    Pad(L"最新", 10, true).c_str(), Pad(L"涨跌", 9, true).c_str(), Pad(L"涨幅%", 8, true).c_str(),
                    Pad(L"总量", 14, true).c_str(), Pad(L"金额", 16, true).c_str());
        for (INT_PTR i = 0; i < view.merchs.GetSize(); ++i) {
            CMerch* merch = view.merchs[i];
            const CRealtimePrice* p = merch->m_pRealtimePrice;
            // Merchandise without a price record gets no row, so the table can be shorter than
            // --count.
            if (!p)
                continue;
            const float refer = p->GetReferPrice(IsFuturesReportType(merch->GetReportType()));
            // Before the first trade the change is shown as 0; with no price yet and a reference
            // of 10, the subtraction would give -10.
            const float change = p->m_fVolumeTotal > 0 ? p->m_fPriceNew - refer : 0.f;
            CString last, chg, pct, vol, amount;
            last.Format(L"%.*f", merch->m_MerchInfo.m_iSaveDec, p->m_fPriceNew);
            chg.Format(L"%+.*f", merch->m_MerchInfo.m_iSaveDec, change);
            // The test avoids dividing by a missing reference. A price of 10.5 against 10 prints
            // +0.50 in the change column, given two decimals, and +5.00 here.
            pct.Format(L"%+.2f", refer > 0 ? change * 100.f / refer : 0.f);
            vol.Format(L"%.0f", p->m_fVolumeTotal);
            amount.Format(L"%.0f", p->m_fAmountTotal);
            std::printf("%s%s%s%s%s%s%s\n", Pad(merch->GetCode(), 8, false).c_str(),
                        Pad(merch->m_MerchInfo.m_StrMerchCnName, 14, false).c_str(), Pad(last, 10, true).c_str(),
                        Pad(chg, 9, true).c_str(), Pad(pct, 8, true).c_str(), Pad(vol, 14, true).c_str(),
                        Pad(amount, 16, true).c_str());
            // Before the Hong Kong open: the auction's indicative figures under the row.
            if (p->m_fIndicativePrice > 0) {
                CString iep, iev;
                iep.Format(L"%.*f", merch->m_MerchInfo.m_iSaveDec, p->m_fIndicativePrice);
                iev.Format(L"%.0f", p->m_fIndicativeVolume);
                // The widths keep the figures under their columns: the price fills the 10 cells of
                // the latest price, and the 17-cell label spans change and percentage (9 + 8),
                // which leaves the volume under the total volume.
                std::printf("%s%s%s%s%s\n", Pad(L"", 8, false).c_str(), Pad(L"参考平衡价", 14, false).c_str(),
                            Pad(iep, 10, true).c_str(), Pad(L"  参考成交量", 17, false).c_str(), Pad(iev, 14, true).c_str());
            }
        }
        // The view is a local object, so it is taken off the manager's list while both still
        // exist.
        m->DelViewListner(&view);
        m->Release();
        return FALSE;  // nothing to run: the table is printed
    }
};

// Not used by name below: AfxWinMain finds the application object through the framework, so it has
// to exist before main runs.
CQuotesApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    // Must happen before AfxWinMain, which leads to InitInstance and its reading of the arguments.
    g_argc = argc;
    g_argv = argv;
    // Lets the tool run without a display. A platform chosen in the environment is respected, and
    // the variable has to be set before the framework starts up.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    AfxWinMain(argc, argv);
    return 0;
}
