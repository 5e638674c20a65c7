// Cost of the main warrants list on the UI thread, per simulated second.
//
// BM_MainWarrantsSecond: a 50-row page of the main warrants list (1 400 x 1 520 offscreen, the
//   embedded market grown by 60 Hong Kong shares with one warrant each, on the test clock); one
//   simulated second: each of the 50 merchandise shown pushed once (a new last price a step or
//   two on, a deal, the best bid and ask), then the clock moved on in four steps of 250 ms with
//   the loop run (the grid repaints the changed rows; the 5 s realtime renewal runs as it falls).
//   The counter ui_core_pct is the UI thread's processor time per simulated second as a share of
//   one core (target: at most 1 %).
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ioview/hk/IoViewMainWarrantsReport.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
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

constexpr int kMwWidth = 1400;
constexpr int kMwHeight = 1520;  // 50 rows of 28 pixels under the header
constexpr int64_t kMwStart = 1717381800;  // 2024-06-03 10:30 Beijing, Hong Kong trading

double MwThreadMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

class MwBenchFrame : public CMainFrame {
public:
    CAbsCenterManager* center = nullptr;
    CAbsCenterManager* GetCenterManager() const override { return center; }
};

bool WriteMainWarrantsUniverse(const std::filesystem::path& dir, int iCount)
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
    for (int i = 1; i <= iCount; ++i) {
        char line[320];
        std::snprintf(line, sizeof line,
                      "2002,%05d,主板样本%d,ZBYB,stock,10000,10000,%.2f,综合企业,香港,,lot=1000\n"
                      "2003,%05d,样本购%d,YBG,warrant,,,0.300,,,,under=%05d;cp=C;strike=13;expiry=20270630;vol=1e7;"
                      "ratio=10;issued=1e8\n",
                      8000 + i, i, 8.0 + 0.1 * i, 28000 + i, i, 8000 + i);
        out << line;
    }
    return bool(out);
}

struct MwSetup {
    std::string home;
    CAbsCenterManager* center = nullptr;
    MwBenchFrame* frame = nullptr;
    CWnd parent;
    CIoViewMainWarrantsReport* view = nullptr;
    std::vector<CMerch*> shown;
    uint32_t seed = 4321;

    bool Start()
    {
        home = std::string("/tmp/vexa-bench-hklists-warrants-") + std::to_string(getpid());
        if (!WriteMainWarrantsUniverse(std::filesystem::path(home) / "market", 60))
            return false;
        T_CenterConfig c;
        c.m_uSeed = 3;
        c.m_bManualClock = true;
        c.m_iStartTime = kMwStart;
        c.m_StrMarketDataDir = CString((home + "/market").c_str());
        c.m_StrPrivateRoot = CString((home + "/users").c_str());
        c.m_StrAccountFile = CString((home + "/accounts.ini").c_str());
        center = CreateCenterManager(c);
        for (int i = 0; center && i < 200 && !center->IsMarketReady(); ++i)
            center->WaitWorkerIdle(100);
        if (!center || !center->IsMarketReady())
            return false;
        frame = new MwBenchFrame;
        frame->center = center;
        AfxGetApp()->m_pMainWnd = frame;
        pt::FreezeClock(true);
        parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, kMwWidth, kMwHeight, nullptr, nullptr);
        view = new CIoViewMainWarrantsReport;
        view->SetCenterManager(center);
        view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, kMwWidth, kMwHeight), &parent, 1);
        for (int i = 0; i < 100 && view->GetPage().aEntries.GetSize() < 50; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        for (int r = 1; r <= 50; ++r)
            if (CMerch* m = view->GetRowMerch(r))
                shown.push_back(m);
        if (shown.size() != 50)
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
        const float tick = 0.01f;
        if (p->m_fPricePrevClose <= 0)
            p->m_fPricePrevClose = 10.f;
        if (p->m_fPriceNew <= 0)
            p->m_fPriceNew = p->m_fPricePrevClose;
        const int steps = int(Next() % 5) - 2;
        p->m_fPriceNew = std::max(tick, p->m_fPriceNew + float(steps) * tick);
        const float volume = float(1000 * (1 + Next() % 20));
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
        for (CMerch* m : shown)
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

void BM_MainWarrantsSecond(benchmark::State& state)
{
    MwSetup s;
    if (!s.Start()) {
        state.SkipWithError("no 50-row page of main merchandise");
        s.Stop();
        return;
    }
    const double t0 = MwThreadMicros();
    int64_t seconds = 0;
    for (auto _ : state) {
        s.Second();
        ++seconds;
    }
    // Per simulated second, in per cent of one core: micros / 1e6 s * 100.
    state.counters["ui_core_pct"] = seconds ? (MwThreadMicros() - t0) / double(seconds) / 1e4 : 0;
    s.Stop();
}
BENCHMARK(BM_MainWarrantsSecond)->Iterations(60)->Unit(benchmark::kMicrosecond);

}  // namespace
