// Cost of the Hong Kong derivative lists on the UI thread, per simulated second.
//
// BM_CbbcSecond/N: the bull/bear report of HSI over a market of N generated contracts on HSI
//   (the embedded market's data files and N more lines, in a folder of their own), 1 400 x 900
//   offscreen on the test clock, sorted by 涨幅%; one simulated second: every contract's price
//   pushed once (a new last price a few steps on, a deal, the best bid and ask), then the clock
//   moved on in four steps of 250 ms with the loop run (the grid repaints the changed cells; a
//   list under 500 rows re-sorts five seconds after an update). N = 500 (501 grid rows: no
//   re-sort) and 499 (re-sorted every five seconds).
//
// The line at the end gives the processor time of the UI thread per simulated second and its
// share of one core, the median of rounds of ten seconds.
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ioview/hk/IoViewCBBCReport.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include "bench_support.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr int kWidth = 1400;
constexpr int kHeight = 900;
constexpr int64_t kStart = 1717381800;  // 2024-06-03 10:30 Beijing, Hong Kong trading

// The embedded market's files with iCount more bull/bear contracts on HSI.
bool WriteCbbcUniverse(const std::filesystem::path& dir, int iCount)
{
    return benchsupport::WriteBenchMarket(dir, [iCount](std::ostream& out) {
        for (int i = 0; i < iCount; ++i) {
            const bool bull = i % 2 == 0;
            char line[256];
            std::snprintf(line, sizeof line,
                          "2004,7%04d,恒指样本%03d%sA,HZYB,cbbc,,,%.3f,,,,under=HSI;cp=%s;strike=%d;expiry=2027%02d28;vol=3e7;"
                          "ratio=%d;issued=1e8\n",
                          i, i, bull ? "牛" : "熊", 0.2 + 0.001 * (i % 300), bull ? "C" : "P",
                          bull ? 17000 + 10 * (i % 100) : 21000 + 10 * (i % 100), 1 + i % 12, 3000 + i % 1000);
            out << line;
        }
    });
}

struct CbbcSetup : benchsupport::CBenchSession {
    int count = 500;
    CIoViewCBBCReport* view = nullptr;
    std::vector<CMerch*> contracts;
    benchsupport::CBenchRandom random{12345};

    bool Start()
    {
        home = benchsupport::BenchHome("derivlists");
        if (!WriteCbbcUniverse(std::filesystem::path(home) / "market", count - 3))  // HSI has 3 of its own
            return false;
        T_CenterConfig c = benchsupport::BenchCenterConfig(home, 3, kStart);
        c.m_StrMarketDataDir = CString((home + "/market").c_str());
        OpenCenter(c);
        CMerch* hsi = center ? center->GetMerchManager()->FindMerch(L"HSI", 2005) : nullptr;
        if (!hsi)
            return false;
        InstallFrame();
        OpenHost(kWidth, kHeight);
        view = new CIoViewCBBCReport;
        view->SetCenterManager(center);
        CreateChild(*view, kWidth, kHeight);
        view->RequestLinkedContracts(hsi);
        for (int i = 0; i < 100 && view->GetList().aAll.GetSize() < count; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        const auto& list = view->GetList();
        if (list.aAll.GetSize() != count)
            return false;
        for (INT_PTR i = 0; i < list.aAll.GetSize(); ++i)
            contracts.push_back(list.aAll[i]);
        CArray<T_HeadInfo, const T_HeadInfo&> heads;
        int fixed = 0;
        CReportScheme::Instance()->GetReportHeadInfoList(ERTBullBear, heads, fixed);
        for (int col = 0; col < heads.GetSize(); ++col)
            if (heads[col].m_eReportHeader == 15) {
                CCellID cell(0, col);
                view->OnFixedRowClickCB(cell);
            }
        if (!view->GetList().IsSorted())
            return false;
        Settle(20);
        return true;
    }
    void Push(CMerch* m)
    {
        benchsupport::MoveRealtimePrice(m, random, 0.001f, 0.3f, 10000);
        view->OnVDataRealtimePriceUpdate(m);
    }
    void Second()
    {
        for (CMerch* m : contracts)
            Push(m);
        StepSecond();
    }
    void Stop()
    {
        CloseView(view);
        Close();
    }
};

void BM_CbbcSecond(benchmark::State& state)
{
    CbbcSetup s;
    s.count = int(state.range(0));
    if (!s.Start()) {
        state.SkipWithError("no bull/bear report of the generated contracts");
        s.Stop();
        return;
    }
    for (auto _ : state)
        s.Second();
    s.Stop();
}
BENCHMARK(BM_CbbcSecond)->Arg(500)->Arg(499)->Iterations(60)->Unit(benchmark::kMicrosecond);

void PrintCbbcLine(int count)
{
    CbbcSetup s;
    s.count = count;
    if (!s.Start()) {
        std::printf("bull/bear report: no list of %d contracts\n", count);
        s.Stop();
        return;
    }
    const double sec = benchsupport::MedianThreadMicros(9, 10, [&s] { s.Second(); });
    std::printf("bull/bear report of %d contracts sorted by change %%, each pushed once a simulated second: "
                "%.2f ms UI-thread time per simulated second (%.2f %% of a core)\n",
                count, sec / 1000, sec / 10000);
    s.Stop();
}

void PrintCbbcLines()
{
    PrintCbbcLine(500);
    PrintCbbcLine(499);
}

benchsupport::CBenchApp theApp(PrintCbbcLines);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "derivlists", true);
}
