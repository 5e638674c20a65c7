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

#include "bench_support.h"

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

bool WriteMainWarrantsUniverse(const std::filesystem::path& dir, int iCount)
{
    return benchsupport::WriteBenchMarket(dir, [&](std::ostream& out) {
        for (int i = 1; i <= iCount; ++i) {
            char line[320];
            std::snprintf(line, sizeof line,
                          "2002,%05d,主板样本%d,ZBYB,stock,10000,10000,%.2f,综合企业,香港,,lot=1000\n"
                          "2003,%05d,样本购%d,YBG,warrant,,,0.300,,,,under=%05d;cp=C;strike=13;expiry=20270630;vol=1e7;"
                          "ratio=10;issued=1e8\n",
                          8000 + i, i, 8.0 + 0.1 * i, 28000 + i, i, 8000 + i);
            out << line;
        }
    });
}

struct MwSetup : benchsupport::CBenchSession {
    CIoViewMainWarrantsReport* view = nullptr;
    std::vector<CMerch*> shown;
    benchsupport::CBenchRandom random{4321};

    bool Start()
    {
        home = benchsupport::BenchHome("hklists-warrants");
        if (!WriteMainWarrantsUniverse(std::filesystem::path(home) / "market", 60))
            return false;
        T_CenterConfig c = benchsupport::BenchCenterConfig(home, 3, kMwStart);
        c.m_StrMarketDataDir = CString((home + "/market").c_str());
        OpenCenter(c);
        if (!center || !center->IsMarketReady())
            return false;
        InstallFrame();
        OpenHost(kMwWidth, kMwHeight);
        view = new CIoViewMainWarrantsReport;
        view->SetCenterManager(center);
        CreateChild(*view, kMwWidth, kMwHeight);
        for (int i = 0; i < 100 && view->GetPage().aEntries.GetSize() < 50; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        for (int r = 1; r <= 50; ++r)
            if (CMerch* m = view->GetRowMerch(r))
                shown.push_back(m);
        if (shown.size() != 50)
            return false;
        Settle(20);
        return true;
    }
    void Push(CMerch* m)
    {
        benchsupport::MoveRealtimePrice(m, random, 0.01f, 10.f, 1000);
        view->OnVDataRealtimePriceUpdate(m);
    }
    void Second()
    {
        for (CMerch* m : shown)
            Push(m);
        StepSecond();
    }
    void Stop()
    {
        CloseView(view);
        Close();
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
    const double t0 = benchsupport::ThreadMicros();
    int64_t seconds = 0;
    for (auto _ : state) {
        s.Second();
        ++seconds;
    }
    // Per simulated second, in per cent of one core: micros / 1e6 s * 100.
    state.counters["ui_core_pct"] = seconds ? (benchsupport::ThreadMicros() - t0) / double(seconds) / 1e4 : 0;
    s.Stop();
}
BENCHMARK(BM_MainWarrantsSecond)->Iterations(60)->Unit(benchmark::kMicrosecond);

}  // namespace
