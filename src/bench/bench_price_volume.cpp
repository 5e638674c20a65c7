// Cost of the price-volume table on the UI thread over a busy day: 20 000 deals of 600000 in
// the morning session (one every 0.36 s, prices wandering by cents), the view 1 600 x 900
// (offscreen).
//
// BM_PriceVolumeRebuild: the day aggregated afresh (every deal, the grid's layout and its
//   invalidation), as an answer that brings new deals does.
// BM_PriceVolumeNewTick: one realtime deal arrives and the view takes it (the same layout and
//   invalidation); the target is at most 2 % of the rebuild.
// BM_PriceVolumeRepaint: the repaint of the visible page that either leaves to the next paint.
//
// The ratio line at the end times both sides in turns (medians of short runs), so a busy spell
// of the machine falls on both alike.
#include "centerhub/AbsCenterManager.h"
#include "ioview/panels/IoViewFenJiaBiao.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include "bench_support.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr int kTicks = 20000;

CGmtTime At(int hhmm)
{
    return GmtTimeFromMarketTime(2024, 6, 3, hhmm / 100, hhmm % 100);  // a trading Monday
}

struct Setup : benchsupport::CBenchSession {
    CMerch* merch = nullptr;
    CIoViewFenJiaBiao* view = nullptr;
    int64_t nextMs = 0;
    int cents = 1000;
    benchsupport::CBenchRandom random{12345};

    CTick MakeDeal()
    {
        CTick t;
        nextMs += 360;
        t.m_TimeCurrent = CMsTime(CGmtTime(At(930).GetTime() + nextMs / 1000), int(nextMs % 1000));
        cents = std::clamp(cents + int(random.Next() % 5) - 2, 900, 1100);
        t.m_fPrice = float(cents) / 100.f;
        t.m_fVolume = float(100 * (1 + random.Next() % 50));
        t.m_fAmount = t.m_fPrice * t.m_fVolume;
        t.m_eTradeKind = random.Next() % 3;
        return t;
    }

    bool Start()
    {
        home = benchsupport::BenchHome("pv");
        std::filesystem::create_directories(home);
        T_CenterConfig c = benchsupport::BenchCenterConfig(home, 1, At(1400).GetTime());
        OpenCenter(c);
        merch = center ? center->GetMerchManager()->FindMerch(L"600000", 1) : nullptr;
        if (!merch)
            return false;
        OpenHost(1600, 900);
        view = new CIoViewFenJiaBiao;
        CreateChild(*view, 1600, 900);
        view->SetCenterManager(center);
        pt::Pump();
        merch->GetOrCreateRealtimePrice()->m_fPricePrevClose = 10.f;
        CTickArray& a = merch->GetOrCreateTimeSales()->m_Ticks;
        a.RemoveAll();
        for (int i = 0; i < kTicks; ++i)
            a.Add(MakeDeal());
        view->OnVDataMerchChanged(1, L"600000", merch);
        pt::Pump();
        return view->GetTickCopy().GetSize() == kTicks && view->GetStatistics().GetSize() > 0;
    }
    void Rebuild() { view->RebuildStatistics(); }
    void NewTick()
    {
        merch->m_pMerchTimeSales->m_Ticks.Add(MakeDeal());
        view->OnVDataRealtimeTickUpdate(merch);
    }
    void Repaint()
    {
        view->GetGrid().Invalidate();
        view->GetGrid().UpdateWindow();
    }
    void Stop()
    {
        CloseView(view);
        Close();
    }
};

void BM_PriceVolumeRebuild(benchmark::State& state)
{
    Setup s;
    if (!s.Start()) {
        state.SkipWithError("no day of deals for 600000");
        s.Stop();
        return;
    }
    for (auto _ : state)
        s.Rebuild();
    state.counters["deals"] = double(s.view->GetTickCopy().GetSize());
    state.counters["levels"] = double(s.view->GetStatistics().GetSize());
    s.Stop();
}
BENCHMARK(BM_PriceVolumeRebuild)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_PriceVolumeNewTick(benchmark::State& state)
{
    Setup s;
    if (!s.Start()) {
        state.SkipWithError("no day of deals for 600000");
        s.Stop();
        return;
    }
    for (auto _ : state)
        s.NewTick();
    state.counters["deals"] = double(s.view->GetTickCopy().GetSize());
    s.Stop();
}
BENCHMARK(BM_PriceVolumeNewTick)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_PriceVolumeRepaint(benchmark::State& state)
{
    Setup s;
    if (!s.Start()) {
        state.SkipWithError("no day of deals for 600000");
        s.Stop();
        return;
    }
    for (auto _ : state)
        s.Repaint();
    s.Stop();
}
BENCHMARK(BM_PriceVolumeRepaint)->Iterations(100)->Unit(benchmark::kMicrosecond);

// Both sides in turns: medians of 15 rounds of 5 rebuilds and 200 new deals.
void PrintRatio()
{
    Setup s;
    if (!s.Start()) {
        s.Stop();
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> rebuild, tick;
    for (int round = 0; round < 15; ++round) {
        auto t0 = Clock::now();
        for (int i = 0; i < 5; ++i)
            s.Rebuild();
        auto t1 = Clock::now();
        for (int i = 0; i < 200; ++i)
            s.NewTick();
        auto t2 = Clock::now();
        rebuild.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / 5);
        tick.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / 200);
    }
    std::sort(rebuild.begin(), rebuild.end());
    std::sort(tick.begin(), tick.end());
    const double r = rebuild[rebuild.size() / 2], t = tick[tick.size() / 2];
    std::printf("price-volume table, %d deals, %d levels: rebuild %.1f us, one new deal %.2f us: %.2f %% "
                "of the rebuild (target 2 %%)\n",
                int(s.view->GetTickCopy().GetSize()), int(s.view->GetStatistics().GetSize()), r, t, 100.0 * t / r);
    s.Stop();
}

benchsupport::CBenchApp theApp(PrintRatio);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "pv", true);
}
