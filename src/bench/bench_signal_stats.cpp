// Cost of the signal statistics panel on the UI thread: its three cycles (5 and 60 minutes,
// day) over 3000 bars of each base series of 600000 of the embedded market. A push that
// changes only the last bar of each series against a full recomputation (the first bar
// changed, so every cycle computes its history and its list again). The push is meant to
// cost at most a tenth of the full recomputation.
//
// BM_SignalStatsPushLastBar: the last bar of every series changes; the panel takes the update.
// BM_SignalStatsFullRecompute: the first bar changes; the panel takes the update.
#include "centerhub/AbsCenterManager.h"
#include "ioview/panels/IoViewDetail.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"

#include "bench_support.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace pt = platform::test;

namespace {

constexpr int kStart = 1717381800;  // 2024-06-03 10:30 Beijing, a trading Monday
constexpr int kBars = 3000;

struct Setup : benchsupport::CBenchSession {
    CMerch* merch = nullptr;
    CIoViewDetail* view = nullptr;

    void Series(E_KLineTypeBase eType, int64_t iStep)
    {
        CMerchKLineNode* pNode = merch->GetOrCreateMerchKLineNode(eType);
        pNode->m_KLines.RemoveAll();
        double close = 12.0;
        uint64_t s = 777;
        auto rnd = [&] {
            s = s * 6364136223846793005ULL + 1442695040888963407ULL;
            return double(s >> 11) / double(1ULL << 53);
        };
        const int64_t iFirst = int64_t(kStart) - int64_t(kBars) * iStep;
        for (int i = 0; i < kBars; ++i) {
            CKLine k;
            k.m_TimeCurrent = CGmtTime(iFirst + int64_t(i) * iStep);
            close *= 1 + (rnd() - 0.5) * 0.04;
            k.m_fPriceOpen = k.m_fPriceHigh = k.m_fPriceLow = k.m_fPriceClose = float(close);
            k.m_fVolume = float(1e6 * (0.3 + rnd()));
            pNode->m_KLines.Add(k);
        }
    }

    bool Start()
    {
        home = benchsupport::BenchHome("stats");
        std::filesystem::create_directories(home);
        T_CenterConfig c = benchsupport::BenchCenterConfig(home, 1, kStart);
        OpenCenter(c);
        merch = center ? center->GetMerchManager()->FindMerch(L"600000", 1) : nullptr;
        if (!merch)
            return false;
        OpenHost(360, 600);
        view = new CIoViewDetail;
        view->SetCenterManager(center);
        CreateChild(*view, 360, 600);
        pt::Pump();
        view->OnVDataMerchChanged(1, L"600000", merch);
        Series(EKTB5Min, 300);
        Series(EKTBHour, 3600);
        Series(EKTBDay, 86400);
        view->OnVDataMerchKLineUpdate(merch);
        return view->GetCycle(0).m_aNodes.GetSize() > 0;
    }
    void Change(bool bFirst, int i)
    {
        for (E_KLineTypeBase e : {EKTB5Min, EKTBHour, EKTBDay}) {
            CMerchKLineNode* pNode = merch->FindMerchKLineNode(e);
            CKLine& k = pNode->m_KLines[bFirst ? 0 : pNode->m_KLines.GetSize() - 1];
            k.m_fPriceClose += (i & 1) ? 0.01f : -0.01f;
        }
        view->OnVDataMerchKLineUpdate(merch);
    }
    void Stop()
    {
        CloseView(view);
        Close();
    }
};

void Run(benchmark::State& state, bool bFirst)
{
    Setup s;
    if (!s.Start()) {
        state.SkipWithError("no 600000 in the embedded market");
        s.Stop();
        return;
    }
    int i = 0;
    for (auto _ : state)
        s.Change(bFirst, ++i);
    state.counters["bars"] = double(s.view->GetCycle(0).m_aKLines.GetSize());
    state.counters["rows"] = double(s.view->GetGrid().GetRowCount());
    s.Stop();
}

void BM_SignalStatsPushLastBar(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_SignalStatsPushLastBar)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_SignalStatsFullRecompute(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_SignalStatsFullRecompute)->Iterations(100)->Unit(benchmark::kMicrosecond);

benchsupport::CBenchApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "stats", false);
}
