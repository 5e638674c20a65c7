// Cost of the center manager's push path: 5 000 attended merchandise, one push a second.
// "core%" is the share of one core spent per simulated second (wall time of the loop).
//
// BM_PushPath: the clock moves one second, the changed attended quotes are gathered, stored in
//   the merchandise with their changed-field flags, and handed to a listener (one thread).
// BM_PushPathThroughTheCenterManager: the same through the running center manager: the
//   worker thread moves the clock and gathers, the hidden window hands the batch to the UI
//   thread, which stores and tells the listener; each step waits for both.
#include "centerhub/centerhub.h"
#include "counting_view.h"
#include "dispatch.h"
#include "feed.h"
#include "market_model.h"

#include "quotemodel/Merch.h"

#include "afxwin.h"

#include <marketsim/calendar.h>
#include <marketsim/engine.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

using namespace centerhub::detail;

namespace {

constexpr marketsim::Date kDay = 20240604;
constexpr size_t kTotal = 5000;

class CoreShare {
public:
    CoreShare() : m_start(std::chrono::steady_clock::now()) {}
    void Report(benchmark::State& state) const
    {
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        state.counters["core%"] = 100.0 * secs / double(state.iterations());
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

void BM_PushPath(benchmark::State& state)
{
    marketsim::Engine engine(marketsim::EngineConfig{.seed = 1, .syntheticTotal = kTotal});
    engine.SetTime(marketsim::BeijingTime(kDay, 9, 31));
    MarketModel model;
    model.Build(engine.GetUniverse());
    Feed feed(engine);
    AttendList attends;
    for (std::uint32_t i = 0; i < model.Count(); ++i)
        attends.emplace_back(i, EDSTPrice);
    feed.SetAttends(attends);
    CountingView view;
    ListenerList<CIoViewListner> views;
    ListenerList<CViewDataListner> datas;
    views.Add(&view);
    // The first pass stores every merchandise's first record.
    engine.Advance(1);
    PushBatch first = feed.PushPass();
    ApplyPushBatch(model, first, views, datas);
    view.prices = 0;

    CoreShare share;
    for (auto _ : state) {
        engine.Advance(1);
        PushBatch batch = feed.PushPass();
        ApplyPushBatch(model, batch, views, datas);
    }
    share.Report(state);
    state.counters["attended"] = double(model.Count());
    state.counters["pushed/s"] = double(view.prices) / double(state.iterations());
}
// 3 600 one-second steps stay inside the morning session (09:32 to 10:32).
BENCHMARK(BM_PushPath)->Iterations(3600)->Unit(benchmark::kMicrosecond);

void BM_PushPathThroughTheCenterManager(benchmark::State& state)
{
    T_CenterConfig c;
    c.m_uSeed = 1;
    c.m_uSyntheticTotal = kTotal;
    c.m_bManualClock = true;
    c.m_iStartTime = marketsim::BeijingTime(kDay, 9, 31);
    CAbsCenterManager* m = CreateCenterManager(c);
    CountingView view;
    view.AttendAll(m);
    auto step = [&] {
        m->AdvanceMarketTime(1);
        m->WaitWorkerIdle(INFINITE);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    };
    step();
    view.prices = 0;

    CoreShare share;
    for (auto _ : state)
        step();
    share.Report(state);
    state.counters["attended"] = double(view.attends.size());
    state.counters["pushed/s"] = double(view.prices) / double(state.iterations());
    m->DelViewListner(&view);
    m->Release();
}
BENCHMARK(BM_PushPathThroughTheCenterManager)->Iterations(3600)->Unit(benchmark::kMicrosecond);

int g_argc = 0;
char** g_argv = nullptr;

// The center manager needs the UI thread's message loop: the benchmarks run inside the
// application's initialisation.
class CBenchApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        benchmark::Initialize(&g_argc, g_argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return FALSE;
    }
};
CBenchApp theApp;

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
