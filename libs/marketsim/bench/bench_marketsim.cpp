// Cost of the simulated market. The figure that matters: one second of market time for 5 000
// merchandise, advancing the clock and collecting the changed quotes, as a push layer would once
// a second (BM_AdvanceOneSecondAndCollect/5000; "cpu ms" = processor time per simulated second,
// "core %" = its share of one core at one update per second). BM_AdvanceOneSecondOnly is the
// clock's advance alone, without the collecting.
#include <marketsim/engine.h>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace marketsim;

namespace {

constexpr Date kDay = 20261216;

std::unique_ptr<Engine> MakeEngine(size_t total, UtcSeconds t) {
    auto e = std::make_unique<Engine>(EngineConfig{.seed = 1, .syntheticTotal = total});
    e->SetTime(t);
    return e;
}

// Share of one core spent per simulated second: the thread's processor time over the loop, so
// that a busy machine's waits do not count.
class CoreShare {
public:
    CoreShare() : start_(ThreadSeconds()) {}
    void Report(benchmark::State& state) const {
        const double secs = ThreadSeconds() - start_;
        state.counters["core%"] = 100.0 * secs / double(state.iterations());
        state.counters["cpu ms"] = 1000.0 * secs / double(state.iterations());
    }

private:
    static double ThreadSeconds() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    }
    double start_;
};

void BM_AdvanceOneSecondAndCollect(benchmark::State& state) {
    const size_t total = size_t(state.range(0));
    auto e = MakeEngine(total, BeijingTime(kDay, 9, 31));
    std::uint64_t seq = e->Sequence();
    size_t changed = 0;
    CoreShare share;
    for (auto _ : state) {
        e->Advance(1);
        std::uint64_t cur = 0;
        auto quotes = e->ChangedQuotesSince(seq, &cur);
        seq = cur;
        changed += quotes.size();
        benchmark::DoNotOptimize(quotes.data());
    }
    share.Report(state);
    state.counters["merchandise"] = double(e->GetUniverse().Merchs().size());
    state.counters["changed/s"] = double(changed) / double(state.iterations());
}
// 3 600 one-second steps stay inside the morning session (09:31 to 10:31).
BENCHMARK(BM_AdvanceOneSecondAndCollect)->Arg(5000)->Arg(322)->Iterations(3600)->Unit(benchmark::kMicrosecond);

void BM_AdvanceOneSecondOnly(benchmark::State& state) {
    auto e = MakeEngine(5000, BeijingTime(kDay, 9, 31));
    CoreShare share;
    for (auto _ : state) e->Advance(1);
    share.Report(state);
}
BENCHMARK(BM_AdvanceOneSecondOnly)->Iterations(3600)->Unit(benchmark::kMicrosecond);

// One-time cost: building the engine and bringing 5 000 merchandise to 14:00 (history walk and
// the day's ticks so far).
void BM_StartAt1400(benchmark::State& state) {
    for (auto _ : state) {
        auto e = MakeEngine(size_t(state.range(0)), BeijingTime(kDay, 14, 0));
        benchmark::DoNotOptimize(e.get());
    }
}
BENCHMARK(BM_StartAt1400)->Arg(5000)->Arg(322)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DayBarsWholeHistory(benchmark::State& state) {
    auto e = MakeEngine(0, BeijingTime(kDay, 14, 0));
    const MerchKey k{1, "600519"};
    for (auto _ : state) benchmark::DoNotOptimize(e->DayBars(k, 0, 99991231));
}
BENCHMARK(BM_DayBarsWholeHistory)->Unit(benchmark::kMicrosecond);

void BM_MinuteBarsOfAPastDay(benchmark::State& state) {
    auto e = MakeEngine(0, BeijingTime(kDay, 14, 0));
    const MerchKey k{1, "600519"};
    for (auto _ : state) benchmark::DoNotOptimize(e->MinuteBars(k, 20261209));
}
BENCHMARK(BM_MinuteBarsOfAPastDay)->Unit(benchmark::kMicrosecond);

void BM_TicksOfToday(benchmark::State& state) {
    auto e = MakeEngine(0, BeijingTime(kDay, 14, 0));
    const MerchKey k{1, "600519"};
    for (auto _ : state) benchmark::DoNotOptimize(e->Ticks(k, 0, 100000));
}
BENCHMARK(BM_TicksOfToday)->Unit(benchmark::kMicrosecond);

void BM_RankAll(benchmark::State& state) {
    auto e = MakeEngine(5000, BeijingTime(kDay, 14, 0));
    RankQuery q;
    q.field = SortField::ChangePercent;
    q.count = 50;
    for (auto _ : state) benchmark::DoNotOptimize(e->Rank(q));
}
BENCHMARK(BM_RankAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
