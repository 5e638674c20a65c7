// Prints a quote table of the embedded market through the center manager: the sorted page
// of a market (or block) as a view would get it.
//
//   centerhub-quotes [--market ID | --block ID] [--count N] [--sort change|volume|amount|price|code]
//                    [--asc] [--time "YYYY-MM-DD HH:MM"] [--seed N]
#include "centerhub/centerhub.h"
#include "quotemodel/Merch.h"

#include "afxwin.h"

#include <marketsim/calendar.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

class CQuotesApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        int market = 1, block = -1, count = 20;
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
                                     "[--sort change|volume|amount|price|code] [--asc] [--time \"YYYY-MM-DD HH:MM\"] [--seed N]\n");
                return FALSE;
            }
        }
        CAbsCenterManager* m = CreateCenterManager(config);
        if (!m) {
            std::fprintf(stderr, "cannot start the center manager\n");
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
