// Cost of the A/H comparison on the UI thread: 100 generated pairs (the embedded market's data
// files with 100 more Hong Kong stocks, each paired with one of 100 more A shares), the pair
// list from the market, the view 1 460 x 1 000 offscreen on the test clock, every share of
// every pair (200) pushed once a simulated second.
//
// BM_AHReportSecond: one simulated second: the 200 pushes taken by the view (a new last price a
//   step or two on, a deal's volume), a rate push every fourth second, then the clock moved on
//   in four steps of 250 ms with the loop run (the grid paints the changed cells).
//   "ui_ms/sim_s" is the UI thread's processor time per simulated second (10 ms is 1 % of a
//   core); "cells/s" the cells painted.
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ioview/hk/IoViewAHReport.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include "bench_support.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace pt = platform::test;

constexpr int kAHPairs = 100;
constexpr int kAHWidth = 1460;
constexpr int kAHHeight = 1000;
constexpr int64_t kAHStart = 1717381800;  // 2024-06-03 10:30 Beijing, both markets trading

// The embedded market's files with 100 more Hong Kong stocks, each paired with a new A share.
bool WriteAHBenchUniverse(const std::filesystem::path& dir)
{
    return benchsupport::WriteBenchMarket(dir, [&](std::ostream& out) {
        for (int i = 0; i < kAHPairs; ++i) {
            char line[200];
            std::snprintf(line, sizeof line, "1,6980%02d,对照样本%02d,DZYB,stock,100000,100000,%d.00,综合,上海,,\n", i, i, 6 + i % 30);
            out << line;
            std::snprintf(line, sizeof line,
                          "2002,0%04d,对照样本%02d股份,DZYBGF,stock,100000,100000,%d.00,综合,香港,港股通,lot=500;ashare=1:6980%02d\n",
                          6100 + i, i, 5 + i % 30, i);
            out << line;
        }
    });
}

class CBenchAHReport : public CIoViewAHReport {
public:
    unsigned long Drawn() { return m_GridCtrl.GetDrawnCellCount(); }
};

struct AHSetup : benchsupport::CBenchSession {
    CBenchAHReport* view = nullptr;
    std::vector<CMerch*> shares;
    int second = 0;
    benchsupport::CBenchRandom random{4321};

    bool Start()
    {
        home = benchsupport::BenchHome("ah");
        if (!WriteAHBenchUniverse(std::filesystem::path(home) / "market"))
            return false;
        T_CenterConfig c = benchsupport::BenchCenterConfig(home, 3, kAHStart);
        c.m_StrMarketDataDir = CString((home + "/market").c_str());
        OpenCenter(c);
        CString StrError;
        if (!center || !center->IsMarketReady() || !center->OfflineLogin(L"benchah", StrError)) {
            std::fprintf(stderr, "A/H bench: %s\n", !center ? "no market" : center->IsMarketReady() ? "no login" : "market not ready");
            return false;
        }
        OpenHost(kAHWidth, kAHHeight);
        view = new CBenchAHReport;
        view->SetCenterManager(center);
        CreateChild(*view, kAHWidth, kAHHeight);
        for (int i = 0; i < 100 && view->GetLines().GetSize() < kAHPairs; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        for (INT_PTR i = 0; i < view->GetLines().GetSize(); ++i) {
            const CIoViewAHReport::T_AHLine& line = view->GetLines()[i];
            for (CMerch* m : {line.m_pMerchH, line.m_pMerchA})
                if (m)
                    shares.push_back(m);
        }
        if (view->GetLines().GetSize() < kAHPairs || !view->GetRateMerch()) {
            std::fprintf(stderr, "A/H bench: %d pairs, rate %s\n", int(view->GetLines().GetSize()),
                         view->GetRateMerch() ? "found" : "missing");
            return false;
        }
        Settle(5);
        return true;
    }
    void Push(CMerch* m)
    {
        CRealtimePrice* p = m->GetOrCreateRealtimePrice();
        const float tick = m->m_MerchInfo.m_fPriceTick > 0 ? m->m_MerchInfo.m_fPriceTick : 0.01f;
        if (p->m_fPricePrevClose <= 0)
            p->m_fPricePrevClose = 10;
        if (p->m_fPriceNew <= 0)
            p->m_fPriceNew = p->m_fPricePrevClose;
        p->m_fPriceNew = std::max(tick, p->m_fPriceNew + float(int(random.Next() % 5) - 2) * tick);
        p->m_fVolumeCur = float(500 * (1 + random.Next() % 20));
        p->m_fVolumeTotal += p->m_fVolumeCur;
        view->OnVDataRealtimePriceUpdate(m);
    }
    void Second()
    {
        for (CMerch* m : shares)
            Push(m);
        if (++second % 4 == 0)
            Push(view->GetRateMerch());
        StepSecond();
    }
    void Stop()
    {
        CloseView(view);
        Close();
    }
};

void BM_AHReportSecond(benchmark::State& state)
{
    AHSetup s;
    if (!s.Start()) {
        state.SkipWithError("no A/H list of 100 pairs");
        s.Stop();
        return;
    }
    const unsigned long cells = s.view->Drawn();
    const double ui = benchsupport::ThreadMicrosOfIterations(state, [&s] { s.Second(); });
    state.counters["ui_ms/sim_s"] = ui / 1000.0 / double(state.iterations());
    state.counters["cells/s"] = double(s.view->Drawn() - cells) / double(state.iterations());
    s.Stop();
}
BENCHMARK(BM_AHReportSecond)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
