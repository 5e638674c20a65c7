// Condition screening of the embedded market's A shares with a moving-average cross
// ("MA5 crosses above MA10 in the last 5 bars") over their day history kept in the local
// store, against formula_index alone on the same bars. Target: the engine at most 1.3 times
// the anchor.
//
// BM_ScreeningEngine: one run of the screening engine, start to end (the store's files read,
//   the bars adjusted, the formula computed, the window walked) on its worker.
// BM_FormulaIndexAnchor: formula_index over the same bars held in memory, one merchandise after
//   the other on this thread.
// BM_ScreeningAgainstAnchor: the two in turns, round after round; the ratio of their medians.
// BM_FormulaIndexOnFreshThread: the anchor's work on a thread started for each run, as the engine
//   runs: what a worker of its own costs before the engine does anything else.
#include "dialog/screening/SelectStockCenter.h"

#include "bench_support.h"

#include "centerhub/AbsCenterManager.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

double g_fEngineMs = 0, g_fAnchorMs = 0;
double g_fTurnEngineMs = 0, g_fTurnAnchorMs = 0;  // medians of the rounds taken in turns
double g_fFreshThreadMs = 0;

struct ScreeningData {
    CAbsCenterManager* pCenter = nullptr;
    std::vector<CMerch*> aMerchs;
    std::vector<CKLineArray> aBars;  // the same bars the engine reads, in merchandise order
    std::unique_ptr<CFormularContent> pCross;
    size_t nBars = 0;
    bool bReady = false;
};

class ScreeningNotify : public COffLineDataNotify {
public:
    void OnOffLineDataStep(const T_OffLineDataItem*, int) override {}
    void OnOffLineDataFinish() override { bDone = true; }
    void OnOffLineDataError(const CString&) override { bDone = bFailed = true; }
    bool bDone = false, bFailed = false;
};

ScreeningData& Data()
{
    static ScreeningData d;
    if (d.pCenter)
        return d;
    const std::string home = benchsupport::BenchHome("screening");
    // 15:30 of 2026-12-17 (a Thursday): the day's bar is complete.
    d.pCenter = CreateCenterManager(
        benchsupport::BenchCenterConfig(home, 7, CGmtTime(2026, 12, 17, 7, 30, 0).GetTime()));
    CString StrError;
    d.pCenter->EnterOfflineMode(1);
    if (!d.pCenter->OfflineLogin(L"bench", StrError))
        return d;
    for (int iMarket : {1, 1001})
        if (CMarket* pMarket = d.pCenter->GetMerchManager()->FindMarket(iMarket))
            for (INT_PTR i = 0; i < pMarket->m_MerchsPtr.GetSize(); ++i)
                d.aMerchs.push_back(pMarket->m_MerchsPtr[i]);

    // A year of day bars into the local store, as the screening's download keeps them.
    ScreeningNotify notify;
    d.pCenter->SetOffLineDataNotify(&notify);
    T_OffLineDataReq Req;
    Req.eReqType = EOLRTKLine;
    Req.eKLineType = EKTBDay;
    for (CMerch* p : d.aMerchs)
        Req.aMerchs.Add(p);
    Req.TimeEnd = CGmtTime(2026, 12, 17, 0, 0, 0);
    Req.TimeStart = Req.TimeEnd - CGmtTimeSpan(365, 0, 0, 0);
    if (!d.pCenter->ReqOffLineKLineData(Req))
        return d;
    for (int i = 0; i < 100000 && !notify.bDone; ++i) {
        d.pCenter->WaitWorkerIdle(60000);
        platform::test::Pump();
    }
    d.pCenter->SetOffLineDataNotify(nullptr);
    if (notify.bFailed || !notify.bDone)
        return d;

    // The engine tests the merchandise in its set order; the anchor follows it.
    CSelectMerchSet aOrdered(d.aMerchs.begin(), d.aMerchs.end());
    d.aMerchs.assign(aOrdered.begin(), aOrdered.end());
    for (CMerch* p : d.aMerchs) {
        CKLineArray a;
        d.pCenter->ReadOffLineKLines(p->GetMarketId(), p->GetCode(), EKTBDay, 2, CGmtTime(0), -1, 0, a);
        d.nBars += size_t(a.GetSize());
        d.aBars.push_back(CKLineArray());
        d.aBars.back().Copy(a);
    }
    d.pCross = std::make_unique<CFormularContent>();
    d.pCross->InitNew();
    d.pCross->name = L"MACROSS";
    d.pCross->formular = L"X:CROSS(MA(C,5),MA(C,10));";
    d.pCross->m_eFormularType = EFTCdtChose;
    d.bReady = d.nBars > 0;
    return d;
}

T_FormulaSelectRequest ScreeningRequest(const ScreeningData& d)
{
    T_FormulaSelectRequest Req;
    Req.m_aMerchs.insert(d.aMerchs.begin(), d.aMerchs.end());
    Req.m_aFormulas.insert(d.pCross.get());
    Req.m_iRecentBars = 5;
    Req.m_iUseDateRange = 0;
    Req.m_iCycle = ENTIDay;
    return Req;
}

// One run of the engine, as a dialog starts it; the number selected.
size_t RunScreening(const ScreeningData& d, const T_FormulaSelectRequest& Req)
{
    CSelectStockCenter engine(nullptr, d.pCenter);
    engine.SetFormulaRequest(Req);
    engine.Start();
    engine.Wait();
    CSelectMerchSet aResult;
    engine.GetResult(aResult);
    return aResult.size();
}

// formula_index over every merchandise's bars; the number whose last bar signals.
size_t RunAnchor(const ScreeningData& d)
{
    size_t nSignals = 0;
    for (const CKLineArray& a : d.aBars) {
        std::unique_ptr<T_IndexOutArray> pOut(formula_index(d.pCross.get(), a.GetData(), int(a.GetSize())));
        if (pOut && pOut->iIndexNum == 1 && pOut->index[0].iPointNum > 0)
            nSignals += pOut->index[0].pPoint[pOut->index[0].iPointNum - 1] >= 1.0f ? 1 : 0;
    }
    return nSignals;
}

void BM_ScreeningEngine(benchmark::State& state)
{
    ScreeningData& d = Data();
    if (!d.bReady) {
        state.SkipWithError("the local store could not be filled");
        return;
    }
    const T_FormulaSelectRequest Req = ScreeningRequest(d);
    size_t nSelected = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        nSelected = RunScreening(d, Req);
    g_fEngineMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
                  double(state.iterations());
    state.counters["merchs"] = double(d.aMerchs.size());
    state.counters["bars"] = double(d.nBars);
    state.counters["selected"] = double(nSelected);
}

void BM_FormulaIndexAnchor(benchmark::State& state)
{
    ScreeningData& d = Data();
    if (!d.bReady) {
        state.SkipWithError("the local store could not be filled");
        return;
    }
    size_t nSignals = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        nSignals = RunAnchor(d);
        benchmark::DoNotOptimize(nSignals);
    }
    g_fAnchorMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
                  double(state.iterations());
    state.counters["merchs"] = double(d.aBars.size());
}

void BM_FormulaIndexOnFreshThread(benchmark::State& state)
{
    ScreeningData& d = Data();
    if (!d.bReady) {
        state.SkipWithError("the local store could not be filled");
        return;
    }
    size_t nSignals = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::thread worker([&] { nSignals = RunAnchor(d); });
        worker.join();
        benchmark::DoNotOptimize(nSignals);
    }
    g_fFreshThreadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
                       double(state.iterations());
}

// The engine and the anchor taken in turns, one after the other in each round: both see the
// machine as it is at that moment, so a busy spell weighs on both alike. The medians of the
// rounds give the ratio.
void BM_ScreeningAgainstAnchor(benchmark::State& state)
{
    ScreeningData& d = Data();
    if (!d.bReady) {
        state.SkipWithError("the local store could not be filled");
        return;
    }
    const T_FormulaSelectRequest Req = ScreeningRequest(d);
    std::vector<double> aEngine, aAnchor;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(RunScreening(d, Req));
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(RunAnchor(d));
        const auto t2 = std::chrono::steady_clock::now();
        aEngine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        aAnchor.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    auto Median = [](std::vector<double>& a) {
        std::nth_element(a.begin(), a.begin() + long(a.size() / 2), a.end());
        return a.empty() ? 0.0 : a[a.size() / 2];
    };
    g_fTurnEngineMs = Median(aEngine);
    g_fTurnAnchorMs = Median(aAnchor);
    state.counters["engine_ms"] = g_fTurnEngineMs;
    state.counters["anchor_ms"] = g_fTurnAnchorMs;
    state.counters["ratio"] = g_fTurnAnchorMs > 0 ? g_fTurnEngineMs / g_fTurnAnchorMs : 0;
}

BENCHMARK(BM_ScreeningEngine)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FormulaIndexAnchor)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ScreeningAgainstAnchor)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_FormulaIndexOnFreshThread)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void PrintScreeningRatio()
{
    if (g_fEngineMs > 0 && g_fAnchorMs > 0)
        std::printf("ratio: engine %.2f ms / formula_index %.2f ms = %.2fx (target 1.3x)\n", g_fEngineMs, g_fAnchorMs,
                    g_fEngineMs / g_fAnchorMs);
    if (g_fTurnEngineMs > 0 && g_fTurnAnchorMs > 0)
        std::printf("in turns (medians): engine %.2f ms / formula_index %.2f ms = %.2fx (target 1.3x)\n",
                    g_fTurnEngineMs, g_fTurnAnchorMs, g_fTurnEngineMs / g_fTurnAnchorMs);
    if (g_fFreshThreadMs > 0 && g_fAnchorMs > 0)
        std::printf("formula_index on a fresh thread per run: %.2f ms = %.2fx the anchor\n", g_fFreshThreadMs,
                    g_fFreshThreadMs / g_fAnchorMs);
    if (ScreeningData& d = Data(); d.pCenter) {
        d.pCenter->Release();
        d.pCenter = nullptr;
    }
}

benchsupport::CBenchApp theApp(PrintScreeningRatio);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "screening", false);
}
