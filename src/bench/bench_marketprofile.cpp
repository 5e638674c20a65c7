// Market profiles on their worker. Targets: the tick profile of a day of 100 000 deals computed
// in full at most 0.1 s on one core; 100 new deals after it at most 0.01 times that.
//
// BM_TickProfileFull: one worker step over the whole day (the deals handed over, the profile
//   computed from the first deal, the rows filled for the view).
// BM_TickProfileNewDeals: the step for 100 deals pushed after the full day; the counter
//   ratio_to_full is its time over the full step's, measured in the same run.
//
// The program's main and the hourglass's cases are in bench_marketprofile_*.cpp.
#include "ioview/chart/MarketProfileGrid.h"
#include "ioview/panels/MarketProfileTicks.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kBenchDeals = 100000;
constexpr int kBenchNewDeals = 100;

// A busy day: deals every 0 to 2 seconds from 09:30 on (the sessions' minutes are not skipped:
// the letters run past the afternoon), prices wandering by cents around 10.00, odd lots now
// and then.
CTickArray BenchDay(int n)
{
    CTickArray a;
    a.SetSize(n);
    uint32_t seed = 17;
    const auto Next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    int64_t t = GmtTimeFromMarketTime(2026, 12, 17, 9, 30).GetTime();
    int cents = 1000;
    for (int i = 0; i < n; ++i) {
        t += Next() % 3;
        cents += int(Next() % 5) - 2;
        if (cents < 700)
            cents = 700;
        CTick& d = a[i];
        d.m_TimeCurrent = CMsTime(CGmtTime(t), int(Next() % 1000));
        d.m_fPrice = float(cents) / 100.f;
        d.m_fVolume = Next() % 23 == 0 ? 150.f : float(100 * (1 + Next() % 40));
        d.m_fAmount = d.m_fPrice * d.m_fVolume;
    }
    return a;
}

T_TickProfileJob BenchJob(const CTickArray& aTicks, int iFrom, int iCount, bool bReset)
{
    T_TickProfileJob job;
    job.m_bReset = bReset;
    job.m_aTicks.SetSize(iCount);
    for (int i = 0; i < iCount; ++i)
        job.m_aTicks[i] = aTicks[iFrom + i];
    job.m_Input.m_fInterval = 0.02f;
    job.m_Input.m_iPeriod = 15;
    job.m_Input.m_iLotSize = 100;
    job.m_Input.m_iDecimals = 2;
    job.m_Input.m_bHasOpenTime = true;
    job.m_Input.m_TimeFirstOpen = GmtTimeFromMarketTime(2026, 12, 17, 9, 30);
    if (bReset)
        mprofile::InitPeriodLetters(job.m_aLetters, false);
    return job;
}

double g_fFullSeconds = 0;

void BM_TickProfileFull(benchmark::State& state)
{
    const CTickArray aDay = BenchDay(kBenchDeals);
    double fTotal = 0;
    int64_t iRuns = 0;
    size_t nRows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        T_TickProfileJob job = BenchJob(aDay, 0, kBenchDeals, true);
        CTickProfileWork work;
        T_TickProfileResult out;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(work.Step(job, out, nullptr));
        fTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++iRuns;
        nRows = out.m_mapCells.size();
    }
    g_fFullSeconds = iRuns ? fTotal / double(iRuns) : 0;
    state.counters["rows"] = double(nRows);
}
BENCHMARK(BM_TickProfileFull)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TickProfileNewDeals(benchmark::State& state)
{
    const CTickArray aDay = BenchDay(kBenchDeals + kBenchNewDeals);
    double fTotal = 0;
    int64_t iRuns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The same 100 deals again each time: a fresh worker state over the full day.
        CTickProfileWork again;
        T_TickProfileJob reset = BenchJob(aDay, 0, kBenchDeals, true);
        T_TickProfileResult ignored;
        again.Step(reset, ignored, nullptr);
        T_TickProfileJob job = BenchJob(aDay, kBenchDeals, kBenchNewDeals, false);
        T_TickProfileResult out;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(again.Step(job, out, nullptr));
        fTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++iRuns;
    }
    if (g_fFullSeconds > 0 && iRuns)
        state.counters["ratio_to_full"] = fTotal / double(iRuns) / g_fFullSeconds;
}
BENCHMARK(BM_TickProfileNewDeals)->Unit(benchmark::kMicrosecond)->Iterations(10);

}  // namespace
