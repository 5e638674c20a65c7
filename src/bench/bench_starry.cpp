// Cost of the scatter chart on the UI thread: a block of 5 000 merchandise of the embedded
// market's Shanghai market, every one of which changes once a simulated second and reaches
// the chart (another listener attends the whole market, and the chart takes every arrival).
// "core%" is the UI thread's CPU time per simulated second as a share of one core.
//
// BM_StarryEveryMerchPushed: the scatter chart over the block (target: at most 2 core%).
// BM_QuoteListEveryMerchPushed: the quote list over the same market with the whole market
//   attended, as bench_report measures it; the ratio of the two is printed last (target: at
//   most 3x).
// BM_StarryMouseMove: one mouse move over the plot: the star under it, the side panel, the
//   overlay copied from the chart image and the cross-hair with its value boxes drawn, shown
//   (target: at most 1 ms). BM_StarryOverlay: the overlay part alone.
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/chart/IoViewStarry.h"
#include "ioview/report/IoViewReport.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include "bench_support.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr int kStarryMarket = 1;
constexpr size_t kStarryBlockSize = 5000;
constexpr int kStarryStart = 1717378260;  // 2024-06-03 09:31 Beijing, a trading Monday

std::vector<double> g_aStarry, g_aReport;

CIoViewStarry* OpenStarry(benchsupport::WholeMarketRun& run, CWnd& parent)
{
    benchsupport::CreateHostWindow(parent, 1280, 900);
    auto* view = new CIoViewStarry;
    view->SetCenterManager(run.center);
    benchsupport::CreateHostedView(*view, parent, 1280, 900);
    T_Block block;
    block.m_StrName = L"五千";
    for (size_t i = 0; i < kStarryBlockSize; ++i)
        block.m_aMerchs.Add(run.market->m_MerchsPtr[INT_PTR(i)]);
    view->LoadBlock(block, true);
    pt::Pump();
    return view;
}

void CloseView(CIoViewBase* view, CWnd& parent)
{
    view->DestroyWindow();
    parent.DestroyWindow();
    pt::Pump();
    view->SetCenterManager(nullptr);
    delete view;
}

void BM_StarryEveryMerchPushed(benchmark::State& state)
{
    benchsupport::WholeMarketRun run("starry", kStarryMarket, kStarryBlockSize, kStarryStart);
    if (!run.Open(state)) {
        run.Close();
        return;
    }
    CWnd parent;
    CIoViewStarry* view = OpenStarry(run, parent);
    for (int i = 0; i < 10; ++i)
        run.Step();
    const double fCpu = benchsupport::ThreadCpuSeconds();
    for (auto _ : state)
        run.Step();
    const double fUsed = benchsupport::ThreadCpuSeconds() - fCpu;
    const double n = double(state.iterations());
    state.counters["core%"] = 100.0 * fUsed / n;
    state.counters["stars"] = double(view->GetStars().size());
    g_aStarry.push_back(100.0 * fUsed / n);
    CloseView(view, parent);
    run.Close();
}
BENCHMARK(BM_StarryEveryMerchPushed)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_QuoteListEveryMerchPushed(benchmark::State& state)
{
    benchsupport::WholeMarketRun run("starry", kStarryMarket, kStarryBlockSize, kStarryStart);
    if (!run.Open(state)) {
        run.Close();
        return;
    }
    CWnd parent;
    benchsupport::CreateHostWindow(parent, 1280, 900);
    auto* report = new CIoViewReport;
    benchsupport::CreateHostedView(*report, parent, 1280, 900);
    report->SetCenterManager(run.center);
    T_BlockDesc desc;
    desc.m_eType = T_BlockDesc::EBTMarket;
    desc.m_iId = kStarryMarket;
    desc.m_pMarket = run.market;
    desc.m_StrBlockName = L"上证A股";
    report->OpenBlock(desc, 0);
    pt::Pump();
    CGridCtrlSys* grid = report->GetGrid();
    for (int col = 0; grid && col < grid->GetColumnCount(); ++col)
        if (CString(grid->GetItemText(0, col)) == L"涨幅%") {
            report->OnHeaderClick(CCellID(0, col));
            break;
        }
    for (int i = 0; i < 10; ++i)
        run.Step();
    const double fCpu = benchsupport::ThreadCpuSeconds();
    for (auto _ : state)
        run.Step();
    const double fUsed = benchsupport::ThreadCpuSeconds() - fCpu;
    const double n = double(state.iterations());
    state.counters["core%"] = 100.0 * fUsed / n;
    g_aReport.push_back(100.0 * fUsed / n);
    CloseView(report, parent);
    run.Close();
}
BENCHMARK(BM_QuoteListEveryMerchPushed)->Iterations(300)->Unit(benchmark::kMicrosecond);

void StarryMouseRun(benchmark::State& state, bool bWholeMove)
{
    benchsupport::WholeMarketRun run("starry", kStarryMarket, kStarryBlockSize, kStarryStart);
    if (!run.Open(state)) {
        run.Close();
        return;
    }
    CWnd parent;
    CIoViewStarry* view = OpenStarry(run, parent);
    for (int i = 0; i < 5; ++i)
        run.Step();
    view->CalcRanges(true);
    view->RedrawWindow();
    pt::Pump();
    const CRect plot = view->GetPlotRect();
    int i = 0;
    for (auto _ : state) {
        const int x = plot.left + 1 + (i * 37) % std::max(1, plot.Width() - 2);
        const int y = plot.top + 1 + (i * 23) % std::max(1, plot.Height() - 2);
        if (bWholeMove)
            view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        else
            view->DrawOverlay(x, y);
        ++i;
    }
    state.counters["stars"] = double(view->GetStars().size());
    CloseView(view, parent);
    run.Close();
}
void BM_StarryMouseMove(benchmark::State& state) { StarryMouseRun(state, true); }
BENCHMARK(BM_StarryMouseMove)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The overlay alone: the copy of the chart image and the cross-hair with its boxes.
void BM_StarryOverlay(benchmark::State& state) { StarryMouseRun(state, false); }
BENCHMARK(BM_StarryOverlay)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void PrintStarryRatio()
{
    if (!g_aStarry.empty() && !g_aReport.empty()) {
        const double fStarry = benchsupport::Median(g_aStarry), fReport = benchsupport::Median(g_aReport);
        std::printf("ratio: scatter chart %.3f core%% / quote list %.3f core%% = %.2fx (targets: 2 core%%, 3x)\n", fStarry,
                    fReport, fReport > 0 ? fStarry / fReport : 0.0);
    }
}

benchsupport::CBenchApp theApp(PrintStarryRatio);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "starry", true);
}
