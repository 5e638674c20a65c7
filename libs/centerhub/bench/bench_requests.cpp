// Cost of answering requests in the embedded market: 5 000 merchandise, per simulated second
// one sort request over all of them and one level-2 record (the broker queues behind the order
// book) per merchandise. "core%" is the share of one core spent per simulated second.
//
// BM_SortAndLevel2PerSecond: the clock moves one second, the sort request is answered (a page
//   of 50 of the 5 000 ranked by a plug-in signal) and every merchandise's level-2 record is
//   built from its quote.
// BM_SortRequest, BM_Level2Records: the two parts alone (the clock moves as well).
#include "feed.h"

#include "quotemodel/RealtimeLevel2.h"

#include <marketsim/calendar.h>
#include <marketsim/engine.h>

#include <benchmark/benchmark.h>

#include <chrono>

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

struct Market {
    marketsim::Engine engine{marketsim::EngineConfig{.seed = 1, .syntheticTotal = kTotal}};
    Feed feed{engine};
    CMmiReqMerchSort sort;
    Market()
    {
        engine.SetTime(marketsim::BeijingTime(kDay, 9, 31));
        sort.m_iMarketKey = -1;
        sort.m_iSortKey = EPSKSignal1;
        sort.m_iStart = 0;
        sort.m_iCount = 50;
    }
    size_t Sort()
    {
        Reply r = feed.ServePlugin(sort);
        const auto* resp = PluginCast<CMmiRespMerchSort>(r.pluginResps.front().get());
        return resp ? size_t(resp->m_iTotalCount) : 0;
    }
    // Each merchandise's level-2 record, refreshed in place as the merchandise keeps it.
    std::vector<CRealtimeLevel2> level2 = std::vector<CRealtimeLevel2>(kTotal);
    size_t Level2()
    {
        const auto& merchs = engine.GetUniverse().Merchs();
        size_t entries = 0;
        marketsim::Quote q;
        for (std::uint32_t i = 0; i < merchs.size() && i < level2.size(); ++i) {
            if (!engine.GetQuote(i, q))
                continue;
            CRealtimeLevel2& l2 = level2[i];
            BrokerQueues(q, merchs[i], l2);
            entries += size_t(l2.m_aBuyDetails.GetSize() + l2.m_aSellDetails.GetSize());
        }
        return entries;
    }
};

void BM_SortAndLevel2PerSecond(benchmark::State& state)
{
    Market m;
    size_t ranked = 0, entries = 0;
    CoreShare share;
    for (auto _ : state) {
        m.engine.Advance(1);
        ranked += m.Sort();
        entries += m.Level2();
    }
    share.Report(state);
    state.counters["ranked"] = double(ranked) / double(state.iterations());
    state.counters["l2entries/s"] = double(entries) / double(state.iterations());
}
// 600 one-second steps inside the morning session.
BENCHMARK(BM_SortAndLevel2PerSecond)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_SortRequest(benchmark::State& state)
{
    Market m;
    size_t ranked = 0;
    CoreShare share;
    for (auto _ : state) {
        m.engine.Advance(1);
        ranked += m.Sort();
    }
    share.Report(state);
    state.counters["ranked"] = double(ranked) / double(state.iterations());
}
BENCHMARK(BM_SortRequest)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_Level2Records(benchmark::State& state)
{
    Market m;
    size_t entries = 0;
    CoreShare share;
    for (auto _ : state) {
        m.engine.Advance(1);
        entries += m.Level2();
    }
    share.Report(state);
    state.counters["l2entries/s"] = double(entries) / double(state.iterations());
}
BENCHMARK(BM_Level2Records)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
