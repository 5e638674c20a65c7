// Cost of the analysis panels on the UI thread.
//
// The chip profile for a new cursor bar: the chip view computes the distribution over the 600
// bars that end at the bar under the cross cursor (600 price buckets, the seven long-term
// periods 0, 5, 10, 20, 30, 60 and 100) and repaints (offscreen). The target is 3 ms.
//
// BM_ChouMaCalculation: the long-term distribution alone (CalcChouMaDistribution).
// BM_ChouMaRecentCalculation: the recent one (CalcChouMaRecentDistribution).
// BM_ChouMaNewCursorBar: the view's recalculation for a new bar and its repaint.
#include "ioview/chart/ChipDistribution.h"
#include "ioview/chart/IoViewChouMa.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include "bench_support.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr int kBars = 700;
const std::vector<int> kPeriods = {0, 5, 10, 20, 30, 60, 100};

// Daily bars of a random walk around 12 yuan, a turnover of about 1 % a day of 1e8 shares.
std::vector<CKLine> Bars()
{
    std::vector<CKLine> a;
    double close = 12.0;
    uint64_t s = 4242;
    auto rnd = [&] {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return double((s >> 33) & 0xFFFF) / 65535.0;
    };
    const int64_t t0 = 1672704000;  // 2023-01-03
    for (int i = 0; i < kBars; ++i) {
        CKLine k;
        k.m_TimeCurrent = CGmtTime(t0 + int64_t(i) * 86400);
        const double open = close;
        close = std::max(1.0, close * (1 + (rnd() - 0.5) * 0.06));
        k.m_fPriceOpen = float(open);
        k.m_fPriceClose = float(close);
        k.m_fPriceHigh = float(std::max(open, close) * (1 + rnd() * 0.02));
        k.m_fPriceLow = float(std::min(open, close) * (1 - rnd() * 0.02));
        k.m_fVolume = float(1e6 * (0.5 + rnd()));
        a.push_back(k);
    }
    return a;
}

T_ChipCalcParam Param()
{
    T_ChipCalcParam p;
    p.fDefaultTradeRate = 0.003f;
    p.uiDivide = 600;
    return p;
}

void BM_ChouMaCalculation(benchmark::State& state)
{
    const std::vector<CKLine> aBars = Bars();
    const T_ChipCalcParam p = Param();
    ChipDistributionMap out;
    for (auto _ : state) {
        CalcChouMaDistribution(aBars.data() + kBars - 600, 600, 1e8f, kPeriods, &p, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ChouMaCalculation)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_ChouMaRecentCalculation(benchmark::State& state)
{
    const std::vector<CKLine> aBars = Bars();
    const T_ChipCalcParam p = Param();
    ChipDistributionMap out;
    for (auto _ : state) {
        CalcChouMaRecentDistribution(aBars.data() + kBars - 600, 600, 1e8f, kPeriods, &p, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ChouMaRecentCalculation)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_ChouMaNewCursorBar(benchmark::State& state)
{
    CMerchManager Merchs;
    CBreed* pBreed = Merchs.AddBreed(0, L"上海");
    CMarketInfo MarketInfo;
    MarketInfo.m_iMarketId = 1;
    MarketInfo.m_eMarketReportType = ERTStockCn;
    CMarket* pMarket = Merchs.AddMarket(*pBreed, MarketInfo);
    CMerchInfo Info;
    Info.m_iMarketId = 1;
    Info.m_StrMerchCode = L"600001";
    Info.m_StrMerchCnName = L"测试股份";
    CMerch* pMerch = Merchs.AddMerch(*pMarket, Info);

    CWnd parent;
    benchsupport::CreateHostWindow(parent, 300, 640);
    auto* pView = new CIoViewChouMa;
    benchsupport::CreateHostedView(*pView, parent, 300, 640);
    pView->OnVDataMerchChanged(1, L"600001", pMerch);
    const std::vector<CKLine> aBars = Bars();
    float fMin = FLT_MAX, fMax = -FLT_MAX;
    for (const CKLine& k : aBars)
        fMin = std::min(fMin, k.m_fPriceLow), fMax = std::max(fMax, k.m_fPriceHigh);
    pView->SetPriceRange(fMin, fMax, CRect(0, 30, 300, 500));
    pView->SetKLines(aBars);
    pt::Pump();
    for (auto _ : state) {
        pView->CalcChouMa();
        pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    state.counters["bars"] = pView->GetWindowCount();
    state.counters["periods"] = double(pView->GetDistributions().size());
    pView->DestroyWindow();
    delete pView;
    parent.DestroyWindow();
}
BENCHMARK(BM_ChouMaNewCursorBar)->Iterations(200)->Unit(benchmark::kMicrosecond);

benchsupport::CBenchApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "chouma", true);
}
