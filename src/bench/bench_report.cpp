// Cost of the quote list on the UI thread: a list over the 5 000-merchandise Shanghai market
// of the embedded market, sorted on the service by change %, while every merchandise of the
// market changes once a simulated second. "core%" is the UI thread's CPU time per simulated
// second as a share of one core (the market's own worker thread is not counted): the center
// manager storing the pushes it hands over, the list's cell fills, its repaint, its timers
// and the answers to its requests. "fills/s" counts the rows the list refilled.
//
// BM_QuoteListLive: the list alone; the center pushes only what the list attends (its
//   visible rows).
// BM_QuoteListEveryMerchPushed: another listener attends the whole market as well, so every
//   merchandise's push reaches the UI thread each second; the list still refills only its
//   own rows.
// BM_QuoteListMarked / BM_QuoteListUnmarked: the list alone with 1 000 merchandise of the
//   market marked (every fifth: numbered and text marks) and without; run in turns, the
//   ratio of the medians is printed last (target: at most 1.05).
#include "centerhub/AbsCenterManager.h"
#include "dialog/blocks/MarkManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/report/IoViewReport.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include "bench_support.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace pt = platform::test;

namespace {

constexpr int kMarket = 1;
constexpr size_t kMarketSize = 5000;
constexpr int kStart = 1717378260;  // 2024-06-03 09:31 Beijing, a trading Monday

std::vector<double> g_aMarked, g_aUnmarked;  // core% of each run

void RunList(benchmark::State& state, bool bEveryMerch, int nMarks = 0)
{
    const std::string home = benchsupport::BenchHome("report");
    std::filesystem::create_directories(home);
    T_CenterConfig c = benchsupport::BenchCenterConfig(home, 1, kStart);
    CMarket* market = nullptr;
    CAbsCenterManager* center = benchsupport::CreateCenterWithMarket(c, kMarket, kMarketSize, market);
    if (!center) {
        state.SkipWithError("the embedded market has no 5 000-merchandise market");
        return;
    }

    CMarkManager::Instance().ResetForTest();
    for (int i = 0; i < nMarks && i * 5 < int(market->m_MerchsPtr.GetSize()); ++i) {
        const CMerch* pMerch = market->m_MerchsPtr[i * 5];
        CMarkManager::Instance().SetMark(pMerch->GetMarketId(), pMerch->GetCode(),
                                         i % 7 == 0 ? T_MarkData(EMT_Text, L"关注") : T_MarkData(E_MarkType(1 + i % 6)));
    }

    pt::FreezeClock(true);
    CWnd parent;
    benchsupport::CreateHostWindow(parent, 1280, 900);
    auto* report = new CIoViewReport;
    benchsupport::CreateHostedView(*report, parent, 1280, 900);
    report->SetCenterManager(center);
    T_BlockDesc desc;
    desc.m_eType = T_BlockDesc::EBTMarket;
    desc.m_iId = kMarket;
    desc.m_pMarket = market;
    desc.m_StrBlockName = L"上证A股";
    report->OpenBlock(desc, 0);
    pt::Pump();
    // Sorted on the service by change % (the column of type 15).
    CGridCtrlSys* grid = report->GetGrid();
    for (int col = 0; grid && col < grid->GetColumnCount(); ++col)
        if (CString(grid->GetItemText(0, col)) == L"涨幅%") {
            report->OnHeaderClick(CCellID(0, col));
            break;
        }

    benchsupport::CWholeMarketListener whole;
    if (bEveryMerch) {
        for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i)
            whole.m_aAttends.Add(CSmartAttendMerch(market->m_MerchsPtr[i], EDSTPrice));
        center->AddViewListner(&whole);
        center->OnAttendChanged();
    }

    auto step = [&] {
        center->AdvanceMarketTime(1);
        pt::AdvanceClock(1000);
        center->WaitWorkerIdle(INFINITE);
        pt::Pump();
    };
    for (int i = 0; i < 10; ++i)  // the first page, its prices and the first pushes
        step();

    const int iFills = report->GetRowFillCount();
    const double fCpu = benchsupport::ThreadCpuSeconds();
    for (auto _ : state)
        step();
    const double fUsed = benchsupport::ThreadCpuSeconds() - fCpu;
    const double n = double(state.iterations());
    state.counters["core%"] = 100.0 * fUsed / n;
    state.counters["fills/s"] = double(report->GetRowFillCount() - iFills) / n;
    state.counters["rows"] = double(grid ? grid->GetRowCount() - 1 : 0);
    state.counters["market"] = double(market->m_MerchsPtr.GetSize());
    state.counters["marks"] = double(nMarks);
    if (nMarks > 0)
        g_aMarked.push_back(100.0 * fUsed / n);
    else if (!bEveryMerch)
        g_aUnmarked.push_back(100.0 * fUsed / n);
    CMarkManager::Instance().ResetForTest();

    if (bEveryMerch)
        center->DelViewListner(&whole);
    report->DestroyWindow();
    parent.DestroyWindow();
    pt::Pump();
    report->SetCenterManager(nullptr);
    delete report;
    center->Release();
    pt::FreezeClock(false);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

void BM_QuoteListLive(benchmark::State& state)
{
    RunList(state, false);
}
// 600 one-second steps stay inside the morning session.
BENCHMARK(BM_QuoteListLive)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_QuoteListEveryMerchPushed(benchmark::State& state)
{
    RunList(state, true);
}
BENCHMARK(BM_QuoteListEveryMerchPushed)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Marked and unmarked lists in turns, so a busy spell of the machine falls on both alike.
void BM_QuoteListMarkedPair(benchmark::State& state)
{
    if (state.range(0) == 1)
        RunList(state, false, 1000);
    else
        RunList(state, false, 0);
}
BENCHMARK(BM_QuoteListMarkedPair)
    ->ArgName("marked")
    ->Args({0})->Args({1})->Args({0})->Args({1})->Args({0})->Args({1})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

void PrintMarkedRatio()
{
    if (!g_aMarked.empty() && !g_aUnmarked.empty()) {
        const double fMarked = benchsupport::Median(g_aMarked), fUnmarked = benchsupport::Median(g_aUnmarked);
        std::printf("ratio: 1 000 marked merchandise %.3f core%% / none %.3f core%% = %.3fx (target 1.05x)\n",
                    fMarked, fUnmarked, fUnmarked > 0 ? fMarked / fUnmarked : 0.0);
    }
}

benchsupport::CBenchApp theApp(PrintMarkedRatio);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "report", true);
}
