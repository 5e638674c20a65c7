// Prints a quote table of the embedded market through the center manager: the sorted page
// of a market (or block) as a view would get it.
//
//   centerhub-quotes [--market ID | --block ID] [--count N] [--sort change|volume|amount|price|code]
//                    [--asc] [--time "YYYY-MM-DD HH:MM"] [--seed N]
// or a request and its reply (snapshot, level2, summary: quote requests; the others plug-in requests):
//   centerhub-quotes --request snapshot|level2|summary|index|sort|tickex|history [--market ID] [--merch MARKET:CODE]
//                    [--scope ID] [--key N] [--count N] [--asc] [--time ...] [--seed N]
#include "centerhub/centerhub.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/Merch.h"

#include "afxwin.h"

#include <marketsim/calendar.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ctime>
#include <string>

namespace {

int g_argc = 0;
char** g_argv = nullptr;

// Columns are padded by display width: CJK characters take two cells.
std::string Pad(const CString& s, int width, bool right)
{
    int w = 0;
    for (int i = 0; i < s.GetLength(); ++i)
        w += s[i] >= 0x1100 ? 2 : 1;
    std::string text = CStringA(s).GetString();
    std::string pad(size_t(width > w ? width - w : 0), ' ');
    return right ? pad + text : text + pad;
}

class ReportView : public CIoViewListner {
public:
    CMerchPtrArray merchs;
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

class PluginListener : public CViewDataListner {
public:
    std::unique_ptr<CMmiQuotePluginBase> reply;
    std::unique_ptr<CMmiCommBase> quoteReply;
    void OnDataRespPlugin(int, const CMmiQuotePluginBase* p) override { reply = p->CloneUnique(); }
    void OnDataCommResponse(int, const CMmiCommBase* p) override { quoteReply = p->CloneUnique(); }
    void OnDataRespError(int, const CMmiRespError* p) override { quoteReply = p->CloneUnique(); }
};

void PrintQuoteReply(const CMmiCommBase& r)
{
    std::printf("reply kind %d\n", int(r.GetCommType()));
    if (auto* e = MmiCast<CMmiRespError>(&r)) {
        std::printf("error %d: %s\n", e->m_iErrorCode, CStringA(e->m_StrErrorMsg).GetString());
    } else if (auto* s = MmiCast<CMmiRespMarketSnapshot>(&r)) {
        const CMarketSnapshotInfo& i = s->m_MarketSnapshotInfo;
        std::printf("market %d rising %d falling %d unchanged %d\n", i.m_iMarketId, i.m_iRiseCount, i.m_iFallCount,
                    i.m_iEqualCount);
    } else if (auto* sum = MmiCast<CMmiRespMerchSummary>(&r)) {
        std::printf("%s\n", CStringA(sum->m_StrSummary).GetString());
    } else if (auto* l2 = MmiCast<CMmiRespRealtimeLevel2>(&r)) {
        const CLevel2DetailArray* sides[] = {&l2->m_RealtimeLevel2.m_aBuyDetails, &l2->m_RealtimeLevel2.m_aSellDetails};
        for (int side = 0; side < 2; ++side) {
            std::printf("%s:", side == 0 ? "bid" : "ask");
            for (INT_PTR i = 0; i < sides[side]->GetSize(); ++i) {
                const CLevel2Detail& e = (*sides[side])[i];
                std::printf(" %s", CStringA(e.m_dwFlag ? e.m_StrText : e.m_StrText1).GetString());
            }
            std::printf("\n");
        }
    }
}

// Sends the named quote request and prints its reply; false for an unknown name.
bool RunQuote(CAbsCenterManager* m, const std::string& kind, int market, int merchMarket, const CString& code)
{
    std::unique_ptr<CMmiCommBase> req;
    if (kind == "snapshot") {
        auto r = std::make_unique<CMmiReqMarketSnapshot>();
        r->m_iMarketId = market;
        req = std::move(r);
    } else if (kind == "summary") {
        auto r = std::make_unique<CMmiReqMerchSummary>();
        r->m_iMarketId = merchMarket;
        r->m_StrMerchCode = code;
        req = std::move(r);
    } else if (kind == "level2") {
        auto r = std::make_unique<CMmiReqRealtimeLevel2>();
        r->m_iMarketId = merchMarket;
        r->m_StrMerchCode = code;
        req = std::move(r);
    } else {
        return false;
    }
    PluginListener listener;
    m->AddDataListner(&listener);
    m->RequestData(*req);
    for (int round = 0; round < 100 && !listener.quoteReply; ++round) {
        m->WaitWorkerIdle(INFINITE);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    std::printf("%s  (Beijing time)\n", CStringA(FormatMarketTime(m->GetServerTime(), L"%Y-%m-%d %H:%M:%S")).GetString());
    if (listener.quoteReply)
        PrintQuoteReply(*listener.quoteReply);
    else
        std::printf("no reply\n");
    m->DelDataListner(&listener);
    return true;
}

void PrintTickEx(const T_TickEx& t)
{
    std::printf("%d:%s", t.m_iMarketId, CStringA(t.m_StrMerchCode).GetString());
    for (int k = 1; k <= kTickExValueCount; ++k)
        if (k == 27)
            std::printf(" %d=%d", k, t.IntValue(k));
        else
            std::printf(" %d=%.6g", k, double(t.Value(k)));
    std::printf("\n");
}

void PrintPluginReply(const CMmiQuotePluginBase& r)
{
    std::printf("reply kind %d, error %d\n", r.GetCommType(), r.m_iErrorCode);
    if (auto* idx = PluginCast<CMmiRespMerchIndex>(&r)) {
        for (INT_PTR i = 0; i < idx->m_aItems.GetSize(); ++i) {
            const auto& it = idx->m_aItems[i];
            std::printf("%d:%s", it.m_iMarketId, CStringA(it.m_StrMerchCode).GetString());
            for (float v : it.m_aValues)
                std::printf(" %.6g", double(v));
            std::printf("\n");
        }
    } else if (auto* sort = PluginCast<CMmiRespMerchSort>(&r)) {
        std::printf("scope %d key %d start %d total %d\n", sort->m_iMarketKey, sort->m_iSortKey, sort->m_iStart,
                    sort->m_iTotalCount);
        for (INT_PTR i = 0; i < sort->m_aMerchs.GetSize(); ++i)
            std::printf("%d:%s\n", sort->m_aMerchs[i].m_iMarketId, CStringA(sort->m_aMerchs[i].m_StrMerchCode).GetString());
    } else if (auto* t = PluginCast<CMmiRespTickEx>(&r)) {
        for (INT_PTR i = 0; i < t->m_aTickEx.GetSize(); ++i)
            PrintTickEx(t->m_aTickEx[i]);
    } else if (auto* h = PluginCast<CMmiRespPeriodTickEx>(&r)) {
        for (INT_PTR i = 0; i < h->m_aTickEx.GetSize(); ++i) {
            std::printf("%d ", i < h->m_aDates.GetSize() ? h->m_aDates[i] : 0);
            PrintTickEx(h->m_aTickEx[i]);
        }
    }
}

// Sends the named plug-in request and prints its reply; false for an unknown name.
bool RunPlugin(CAbsCenterManager* m, const std::string& kind, int market, const CString& code, int scope, int key,
               int count, bool asc)
{
    std::unique_ptr<CMmiQuotePluginBase> req;
    if (kind == "index") {
        auto r = std::make_unique<CMmiReqMerchIndex>();
        r->m_iMarketId = market;
        r->m_StrMerchCode = code;
        req = std::move(r);
    } else if (kind == "sort") {
        auto r = std::make_unique<CMmiReqMerchSort>();
        r->m_iMarketKey = scope;
        r->m_iSortKey = key;
        r->m_iCount = count;
        r->m_bDescSort = !asc;
        req = std::move(r);
    } else if (kind == "tickex") {
        auto r = std::make_unique<CMmiReqTickEx>();
        r->m_iMarketId = market;
        r->m_StrMerchCode = code;
        req = std::move(r);
    } else if (kind == "history") {
        auto r = std::make_unique<CMmiReqHistoryTickEx>();
        r->m_iMarketId = market;
        r->m_StrMerchCode = code;
        req = std::move(r);
    } else {
        return false;
    }
    PluginListener listener;
    m->AddDataListner(&listener);
    if (m->RequestPluginData(req.get()) < 0) {
        std::printf("request refused\n");
    } else {
        for (int round = 0; round < 100 && !listener.reply; ++round) {
            m->WaitWorkerIdle(INFINITE);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
        }
        std::printf("%s  (Beijing time)\n", CStringA(FormatMarketTime(m->GetServerTime(), L"%Y-%m-%d %H:%M:%S")).GetString());
        if (listener.reply)
            PrintPluginReply(*listener.reply);
        else
            std::printf("no reply\n");
    }
    m->DelDataListner(&listener);
    return true;
}

class CQuotesApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        int market = 1, block = -1, count = 20, scope = 2000, key = EPSKSignal1;
        std::string plugin;
        int merchMarket = 1;
        CString merchCode = L"600000";
        bool asc = false;
        E_MerchReportField field = EMRFRisePercent;
        T_CenterConfig config;
        config.m_bManualClock = true;
        for (int i = 1; i < g_argc; ++i) {
            const std::string a = g_argv[i];
            const char* v = i + 1 < g_argc ? g_argv[i + 1] : "";
            if (a == "--market") market = std::atoi(v), ++i;
            else if (a == "--block") block = std::atoi(v), ++i;
            else if (a == "--count") count = std::atoi(v), ++i;
            else if (a == "--seed") config.m_uSeed = std::strtoull(v, nullptr, 10), ++i;
            else if (a == "--asc") asc = true;
            else if (a == "--request") plugin = v, ++i;
            else if (a == "--scope") scope = std::atoi(v), ++i;
            else if (a == "--key") key = std::atoi(v), ++i;
            else if (a == "--merch") {
                const char* colon = std::strchr(v, ':');
                if (colon) {
                    merchMarket = std::atoi(v);
                    merchCode = CString(colon + 1);
                }
                ++i;
            }
            else if (a == "--time") {
                int y = 0, mo = 0, d = 0, h = 0, mi = 0;
                if (std::sscanf(v, "%d-%d-%d %d:%d", &y, &mo, &d, &h, &mi) >= 3)
                    config.m_iStartTime = marketsim::BeijingTime(y * 10000 + mo * 100 + d, h, mi);
                ++i;
            } else if (a == "--sort") {
                const std::string s = v;
                field = s == "volume" ? EMRFVolumeTotal : s == "amount" ? EMRFAmountTotal : s == "price" ? EMRFPriceNew
                      : s == "code" ? EMRFNone : EMRFRisePercent;
                ++i;
            } else {
                std::fprintf(stderr, "usage: centerhub-quotes [--market ID | --block ID] [--count N] "
                                     "[--sort change|volume|amount|price|code] [--asc] [--time \"YYYY-MM-DD HH:MM\"] [--seed N]\n"
                                     "       centerhub-quotes --request snapshot|level2|summary|index|sort|tickex|history [--market ID] [--merch MARKET:CODE] "
                                     "[--scope ID] [--key N] [--count N] [--asc] [--time ...] [--seed N]\n");
                return FALSE;
            }
        }
        CAbsCenterManager* m = CreateCenterManager(config);
        if (!m) {
            std::fprintf(stderr, "cannot start the center manager\n");
            return FALSE;
        }
        if (!plugin.empty()) {
            if (!RunQuote(m, plugin, market, merchMarket, merchCode) && !RunPlugin(m, plugin, merchMarket, merchCode, scope, key, count, asc))
                std::fprintf(stderr, "unknown request: %s\n", plugin.c_str());
            m->Release();
            return FALSE;
        }
        ReportView view;
        m->AddViewListner(&view);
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
            if (!p)
                continue;
            const float refer = p->GetReferPrice(IsFuturesReportType(merch->GetReportType()));
            const float change = p->m_fVolumeTotal > 0 ? p->m_fPriceNew - refer : 0.f;
            CString last, chg, pct, vol, amount;
            last.Format(L"%.*f", merch->m_MerchInfo.m_iSaveDec, p->m_fPriceNew);
            chg.Format(L"%+.*f", merch->m_MerchInfo.m_iSaveDec, change);
            pct.Format(L"%+.2f", refer > 0 ? change * 100.f / refer : 0.f);
            vol.Format(L"%.0f", p->m_fVolumeTotal);
            amount.Format(L"%.0f", p->m_fAmountTotal);
            std::printf("%s%s%s%s%s%s%s\n", Pad(merch->GetCode(), 8, false).c_str(),
                        Pad(merch->m_MerchInfo.m_StrMerchCnName, 14, false).c_str(), Pad(last, 10, true).c_str(),
                        Pad(chg, 9, true).c_str(), Pad(pct, 8, true).c_str(), Pad(vol, 14, true).c_str(),
                        Pad(amount, 16, true).c_str());
        }
        m->DelViewListner(&view);
        m->Release();
        return FALSE;  // nothing to run: the table is printed
    }
};

CQuotesApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    g_argc = argc;
    g_argv = argv;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    AfxWinMain(argc, argv);
    return 0;
}
