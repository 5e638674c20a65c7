// Cost of the Hong Kong derivative lists on the UI thread, per simulated second.
//
// BM_CbbcSecond/N: the bull/bear report of HSI over a market of N generated contracts on HSI
//   (the embedded market's data files and N more lines, in a folder of their own), 1 400 x 900
//   offscreen on the test clock, sorted by 涨幅%; one simulated second: every contract's price
//   pushed once (a new last price a few steps on, a deal, the best bid and ask), then the clock
//   moved on in four steps of 250 ms with the loop run (the grid repaints the changed cells; a
//   list under 500 rows re-sorts five seconds after an update). N = 500 (501 grid rows: no
//   re-sort) and 499 (re-sorted every five seconds).
//
// The line at the end gives the processor time of the UI thread per simulated second and its
// share of one core, the median of rounds of ten seconds.
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ioview/hk/IoViewCBBCReport.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr int kWidth = 1400;
constexpr int kHeight = 900;
constexpr int64_t kStart = 1717381800;  // 2024-06-03 10:30 Beijing, Hong Kong trading

double DerivThreadMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

class DerivBenchFrame : public CMainFrame {
public:
    CAbsCenterManager* center = nullptr;
    CAbsCenterManager* GetCenterManager() const override { return center; }
};

// The embedded market's files with iCount more bull/bear contracts on HSI.
bool WriteCbbcUniverse(const std::filesystem::path& dir, int iCount)
{
    const std::filesystem::path src = std::filesystem::path(std::string(CW2A(CPathFactory::GetResourcePath(), CP_UTF8))) / "market";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::copy_file(src / "markets.csv", dir / "markets.csv", std::filesystem::copy_options::overwrite_existing, ec))
        return false;
    std::ifstream in(src / "universe.csv");
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    std::ofstream out(dir / "universe.csv");
    out << text.str();
    if (!text.str().empty() && text.str().back() != '\n')
        out << '\n';
    for (int i = 0; i < iCount; ++i) {
        const bool bull = i % 2 == 0;
        char line[256];
        std::snprintf(line, sizeof line,
                      "2004,7%04d,恒指样本%03d%sA,HZYB,cbbc,,,%.3f,,,,under=HSI;cp=%s;strike=%d;expiry=2027%02d28;vol=3e7;"
                      "ratio=%d;issued=1e8\n",
                      i, i, bull ? "牛" : "熊", 0.2 + 0.001 * (i % 300), bull ? "C" : "P",
                      bull ? 17000 + 10 * (i % 100) : 21000 + 10 * (i % 100), 1 + i % 12, 3000 + i % 1000);
        out << line;
    }
    return bool(out);
}

struct CbbcSetup {
    int count = 500;
    std::string home;
    CAbsCenterManager* center = nullptr;
    DerivBenchFrame* frame = nullptr;
    CWnd parent;
    CIoViewCBBCReport* view = nullptr;
    std::vector<CMerch*> contracts;
    uint32_t seed = 12345;

    bool Start()
    {
        home = std::string("/tmp/vexa-bench-derivlists-") + std::to_string(getpid());
        if (!WriteCbbcUniverse(std::filesystem::path(home) / "market", count - 3))  // HSI has 3 of its own
            return false;
        T_CenterConfig c;
        c.m_uSeed = 3;
        c.m_bManualClock = true;
        c.m_iStartTime = kStart;
        c.m_StrMarketDataDir = CString((home + "/market").c_str());
        c.m_StrPrivateRoot = CString((home + "/users").c_str());
        c.m_StrAccountFile = CString((home + "/accounts.ini").c_str());
        center = CreateCenterManager(c);
        for (int i = 0; center && i < 200 && !center->IsMarketReady(); ++i)
            center->WaitWorkerIdle(100);
        CMerch* hsi = center ? center->GetMerchManager()->FindMerch(L"HSI", 2005) : nullptr;
        if (!hsi)
            return false;
        frame = new DerivBenchFrame;
        frame->center = center;
        AfxGetApp()->m_pMainWnd = frame;
        pt::FreezeClock(true);
        parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
        view = new CIoViewCBBCReport;
        view->SetCenterManager(center);
        view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &parent, 1);
        view->SetLinkMerch(hsi);
        for (int i = 0; i < 100 && view->GetList().aAll.GetSize() < count; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        const auto& list = view->GetList();
        if (list.aAll.GetSize() != count)
            return false;
        for (INT_PTR i = 0; i < list.aAll.GetSize(); ++i)
            contracts.push_back(list.aAll[i]);
        CArray<T_HeadInfo, const T_HeadInfo&> heads;
        int fixed = 0;
        CReportScheme::Instance()->GetReportHeadInfoList(ERTBullBear, heads, fixed);
        for (int col = 0; col < heads.GetSize(); ++col)
            if (heads[col].m_eReportHeader == 15) {
                CCellID cell(0, col);
                view->OnFixedRowClickCB(cell);
            }
        if (!view->GetList().IsSorted())
            return false;
        for (int i = 0; i < 20; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        pt::AdvanceClock(2000);
        pt::Pump();
        return true;
    }
    uint32_t Next()
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    }
    void Push(CMerch* m)
    {
        CRealtimePrice* p = m->GetOrCreateRealtimePrice();
        const float tick = 0.001f;
        if (p->m_fPricePrevClose <= 0)
            p->m_fPricePrevClose = 0.3f;
        if (p->m_fPriceNew <= 0)
            p->m_fPriceNew = p->m_fPricePrevClose;
        const int steps = int(Next() % 5) - 2;
        p->m_fPriceNew = std::max(tick, p->m_fPriceNew + float(steps) * tick);
        const float volume = float(10000 * (1 + Next() % 20));
        p->m_fVolumeCur = volume;
        p->m_fVolumeTotal += volume;
        p->m_fAmountTotal += volume * p->m_fPriceNew;
        p->m_fPriceHigh = std::max(p->m_fPriceHigh, p->m_fPriceNew);
        p->m_fPriceLow = p->m_fPriceLow > 0 ? std::min(p->m_fPriceLow, p->m_fPriceNew) : p->m_fPriceNew;
        p->m_astBuyPrices[0].m_fPrice = p->m_fPriceNew - tick;
        p->m_astSellPrices[0].m_fPrice = p->m_fPriceNew;
        view->OnVDataRealtimePriceUpdate(m);
    }
    void Second()
    {
        for (CMerch* m : contracts)
            Push(m);
        for (int q = 0; q < 4; ++q) {
            pt::AdvanceClock(250);
            pt::Pump();
        }
    }
    void Stop()
    {
        if (view) {
            view->DestroyWindow();
            parent.DestroyWindow();
            pt::Pump();
            view->SetCenterManager(nullptr);
            delete view;
            view = nullptr;
        }
        if (frame) {
            AfxGetApp()->m_pMainWnd = nullptr;
            delete frame;
            frame = nullptr;
        }
        if (center)
            center->Release();
        center = nullptr;
        pt::FreezeClock(false);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
};

void BM_CbbcSecond(benchmark::State& state)
{
    CbbcSetup s;
    s.count = int(state.range(0));
    if (!s.Start()) {
        state.SkipWithError("no bull/bear report of the generated contracts");
        s.Stop();
        return;
    }
    for (auto _ : state)
        s.Second();
    s.Stop();
}
BENCHMARK(BM_CbbcSecond)->Arg(500)->Arg(499)->Iterations(60)->Unit(benchmark::kMicrosecond);

double DerivMedian(std::vector<double> a)
{
    std::sort(a.begin(), a.end());
    return a.empty() ? 0 : a[a.size() / 2];
}

void PrintCbbcLine(int count)
{
    CbbcSetup s;
    s.count = count;
    if (!s.Start()) {
        std::printf("bull/bear report: no list of %d contracts\n", count);
        s.Stop();
        return;
    }
    std::vector<double> seconds;
    for (int round = 0; round < 9; ++round) {
        const double t0 = DerivThreadMicros();
        for (int k = 0; k < 10; ++k)
            s.Second();
        seconds.push_back((DerivThreadMicros() - t0) / 10);
    }
    const double sec = DerivMedian(seconds);
    std::printf("bull/bear report of %d contracts sorted by change %%, each pushed once a simulated second: "
                "%.2f ms UI-thread time per simulated second (%.2f %% of a core)\n",
                count, sec / 1000, sec / 10000);
    s.Stop();
}

int g_argc = 0;
char** g_argv = nullptr;

// The views and the center manager need the UI thread's message loop: the benchmarks run
// inside the application's initialisation.
class CDerivBenchApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        benchmark::Initialize(&g_argc, g_argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        PrintCbbcLine(500);
        PrintCbbcLine(499);
        return FALSE;
    }
};
CDerivBenchApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    g_argc = argc;
    g_argv = argv;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("QT_QPA_OFFSCREEN_SCREEN_SIZE"))
        setenv("QT_QPA_OFFSCREEN_SCREEN_SIZE", "1920x1080", 0);
    const std::string home = "/tmp/vexa-bench-derivlists-home-" + std::to_string(getpid());
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const std::string dir = home + "/" + var;
        std::filesystem::create_directories(dir);
        setenv(var, dir.c_str(), 1);
    }
    AfxWinMain(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
