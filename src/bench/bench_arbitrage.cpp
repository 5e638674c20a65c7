// Cost of a live bar on the arbitrage K-line chart's UI thread, against the K-line view's own
// newest-bar push in the same run: a two-leg daily model (600000 against 600016 of the
// embedded market, 10 000 bars each) with MACD below, and a push that changes leg A's newest
// bar, followed by the rebuild the 10 ms combine timer runs and the repaint (offscreen). The
// target is at most three times the K-line push.
//
// BM_ArbitragePushLegBar: leg A's newest close changes; the chart takes the answer
//   (OnVDataMerchKLineUpdate), its combine timer recombines the newest spread bar and the
//   indicators' tails, and it repaints the newest bar's strips.
// BM_KLinePushLastBar: the K-line benchmark's push (five indicators), for the ratio.
#include "bench_kline_setup.h"

#include "ioview/chart/IoViewKLineArbitrage.h"
#include "ioview/chart/ArbitrageChartShared.h"

#include <benchmark/benchmark.h>

namespace {

namespace pt = platform::test;

struct ArbSetup : benchsupport::CBenchSession {
    CMerch* legA = nullptr;
    CMerch* legB = nullptr;
    CIoViewKLineArbitrage* view = nullptr;

    bool Start()
    {
        home = benchsupport::BenchHome("arbitrage");
        std::filesystem::create_directories(home);
        T_CenterConfig c = benchsupport::BenchCenterConfig(home, 1, klinebench::kStart);
        OpenCenter(c);
        legA = center ? center->GetMerchManager()->FindMerch(L"600000", 1) : nullptr;
        legB = center ? center->GetMerchManager()->FindMerch(L"600016", 1) : nullptr;
        if (!legA || !legB)
            return false;
        OpenHost(1280, 900);
        view = new CIoViewKLineArbitrage;
        CreateChild(*view, 1280, 900);
        view->SetCenterManager(center);
        pt::Pump();
        view->DoFromXml();
        klinebench::FillDailyBars(legA, 12345, 12.0);
        klinebench::FillDailyBars(legB, 54321, 9.0);
        CArbitrage Arb;
        Arb.m_MerchA.m_pMerch = legA;
        Arb.m_MerchB.m_pMerch = legB;
        Arb.m_eArbitrage = EABTwoLegs;
        Arb.m_eArbPrice = EAPDDifference;
        Arb.m_iSaveDec = 2;
        view->SetArbitrage(Arb);
        // The embedded market's own answers may come meanwhile: the bench bars go in last.
        for (int i = 0; i < 10; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        klinebench::FillDailyBars(legA, 12345, 12.0);
        klinebench::FillDailyBars(legB, 54321, 9.0);
        view->OnVDataMerchKLineUpdate(legA, EKTBDay);
        view->OnVDataMerchKLineUpdate(legB, EKTBDay);
        Rebuild();
        return true;
    }
    void Rebuild()
    {
        // What the combine timer does when it fires, then the paint it asks for.
        view->SendMessage(WM_TIMER, kArbCombineTimerId);
        view->UpdateWindow();
    }
    void Push(int i)
    {
        CMerchKLineNode* pNode = legA->FindMerchKLineNode(EKTBDay);
        CKLine& k = pNode->m_KLines[pNode->m_KLines.GetSize() - 1];
        k.m_fPriceClose += (i & 1) ? 0.01f : -0.01f;
        k.m_fVolume += 100;
        view->OnVDataMerchKLineUpdate(legA, EKTBDay);
        Rebuild();
    }
    void Stop()
    {
        CloseView(view);
        Close();
    }
};

void BM_ArbitragePushLegBar(benchmark::State& state)
{
    ArbSetup s;
    if (!s.Start()) {
        state.SkipWithError("no 600000 or 600016 in the embedded market");
        s.Stop();
        return;
    }
    int i = 0;
    for (auto _ : state)
        s.Push(++i);
    T_MerchNodeUserData* pMain = s.view->GetMainMerchNodeData(false);
    state.counters["bars"] = pMain ? double(pMain->m_aKLinesFull.GetSize()) : 0;
    state.counters["shown"] = pMain ? double(pMain->m_iShowCountInFullList) : 0;
    state.counters["indicators"] = pMain ? double(pMain->GetIndexParamNum()) : 0;
    // 1: the push recombined the newest spread bar and the indicators' tails alone.
    state.counters["rebuild_kind"] = double(s.view->GetLastRebuildKind());
    s.Stop();
}
BENCHMARK(BM_ArbitragePushLegBar)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_KLinePushLastBar(benchmark::State& state)
{
    klinebench::Setup s;
    if (!s.Start()) {
        state.SkipWithError("no 600000 in the embedded market");
        s.Stop();
        return;
    }
    int i = 0;
    for (auto _ : state)
        s.Push(++i);
    state.counters["bars"] = double(s.view->GetMainData()->m_aKLinesFull.GetSize());
    s.Stop();
}
BENCHMARK(BM_KLinePushLastBar)->Iterations(200)->Unit(benchmark::kMicrosecond);

benchsupport::CBenchApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "arbitrage", true);
}
