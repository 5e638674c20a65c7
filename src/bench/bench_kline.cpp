// Cost of a live bar on the K-line view's UI thread: 1 000, 10 000 and 100 000 daily bars of
// 600000 of the embedded market (the benchmark's argument) with five indicators (MA in the main
// region; VOL, MACD, KDJ and RSI in four sub regions), and one push that changes only the newest
// bar, followed by the view's repaint (offscreen). The target is 0.5 ms per push with its repaint
// at every size: a push costs the same whatever the history.
//
// BM_KLinePushLastBar: the newest bar's close and volume change, the view takes the answer
//   (OnVDataMerchKLineUpdate) and repaints as it does for a push (its redraw timer, then the
//   paint it asks for).
// BM_KLinePushLastBarNoIndicators: the same push without indicators: the view's own part.
// BM_KLineRepaintOnly: a repaint of the whole view, for comparison.
#include "bench_kline_setup.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using klinebench::Setup;

// The UI thread's processor time per iteration of each benchmark, by number of bars.
std::map<int, std::map<std::string, double>> g_figures;

template <class TFn>
void TimeIterations(benchmark::State& state, const char* what, TFn&& fn)
{
    const double micros = benchsupport::ThreadMicrosOfIterations(state, fn);
    g_figures[int(state.range(0))][what] = micros / double(state.iterations());
    state.counters["cpu_us"] = micros / double(state.iterations());
}

void BM_KLinePushLastBar(benchmark::State& state)
{
    Setup s;
    if (!s.Start(true, int(state.range(0)))) {
        state.SkipWithError("no 600000 in the embedded market");
        s.Stop();
        return;
    }
    int i = 0;
    TimeIterations(state, "with_indicators", [&] { s.Push(++i); });
    state.counters["bars"] = double(s.view->GetMainData()->m_aKLinesFull.GetSize());
    state.counters["shown"] = double(s.view->GetMainData()->m_iShowCountInFullList);
    state.counters["indicators"] = double(s.indexes);
    state.counters["strip_builds"] = double(s.view->StripBuilds());
    state.counters["newest_only"] = double(s.view->NewestOnly());
    s.Stop();
}
BENCHMARK(BM_KLinePushLastBar)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_KLinePushLastBarNoIndicators(benchmark::State& state)
{
    Setup s;
    if (!s.Start(false, int(state.range(0)))) {
        state.SkipWithError("no 600000 in the embedded market");
        s.Stop();
        return;
    }
    int i = 0;
    TimeIterations(state, "without_indicators", [&] { s.Push(++i); });
    s.Stop();
}
BENCHMARK(BM_KLinePushLastBarNoIndicators)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_KLineRepaintOnly(benchmark::State& state)
{
    Setup s;
    if (!s.Start(true, int(state.range(0)))) {
        state.SkipWithError("no 600000 in the embedded market");
        s.Stop();
        return;
    }
    TimeIterations(state, "full_repaint", [&] { s.Repaint(); });
    s.Stop();
}
BENCHMARK(BM_KLineRepaintOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(200)->Unit(benchmark::kMicrosecond);

// Every size's figures at the end, with the push against the target and the full repaint.
void PrintPushes()
{
    for (const auto& [bars, figures] : g_figures) {
        auto at = [&](const char* what) {
            auto it = figures.find(what);
            return it == figures.end() ? 0.0 : it->second;
        };
        const double push = at("with_indicators"), bare = at("without_indicators"), full = at("full_repaint");
        std::printf("K-line push, %d bars: with its repaint %.3f ms (target 0.5 ms), without indicators %.3f ms, "
                    "a full repaint %.3f ms: the push is %.2fx the full repaint\n",
                    bars, push / 1000, bare / 1000, full / 1000, full > 0 ? push / full : 0.0);
    }
}

benchsupport::CBenchApp theApp(PrintPushes);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "kline", true);
}
