// Cost of a live bar on the K-line view's UI thread: 10 000 daily bars of 600000 of the embedded
// market with five indicators (MA in the main region; VOL, MACD, KDJ and RSI in four sub
// regions), and one push that changes only the newest bar, followed by the view's repaint
// (offscreen). The target is 1 ms per push with its repaint.
//
// BM_KLinePushLastBar: the newest bar's close and volume change, the view takes the answer
//   (OnVDataMerchKLineUpdate) and repaints as it does for a push (its redraw timer, then the
//   paint it asks for).
// BM_KLinePushLastBarNoIndicators: the same push without indicators: the view's own part.
// BM_KLineRepaintOnly: a repaint of the whole view, for comparison.
#include "bench_kline_setup.h"

#include <benchmark/benchmark.h>

namespace {

using klinebench::Setup;

void BM_KLinePushLastBar(benchmark::State& state)
{
    Setup s;
    if (!s.Start()) {
        state.SkipWithError("no 600000 in the embedded market");
        s.Stop();
        return;
    }
    int i = 0;
    for (auto _ : state)
        s.Push(++i);
    state.counters["bars"] = double(s.view->GetMainData()->m_aKLinesFull.GetSize());
    state.counters["shown"] = double(s.view->GetMainData()->m_iShowCountInFullList);
    state.counters["indicators"] = double(s.indexes);
    state.counters["strip_builds"] = double(s.view->StripBuilds());
    s.Stop();
}
BENCHMARK(BM_KLinePushLastBar)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_KLinePushLastBarNoIndicators(benchmark::State& state)
{
    Setup s;
    if (!s.Start(false)) {
        state.SkipWithError("no 600000 in the embedded market");
        s.Stop();
        return;
    }
    int i = 0;
    for (auto _ : state)
        s.Push(++i);
    s.Stop();
}
BENCHMARK(BM_KLinePushLastBarNoIndicators)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_KLineRepaintOnly(benchmark::State& state)
{
    Setup s;
    if (!s.Start()) {
        state.SkipWithError("no 600000 in the embedded market");
        s.Stop();
        return;
    }
    for (auto _ : state)
        s.Repaint();
    s.Stop();
}
BENCHMARK(BM_KLineRepaintOnly)->Iterations(200)->Unit(benchmark::kMicrosecond);

benchsupport::CBenchApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "kline", true);
}
