// Cost of the composite ranking board on the UI thread, per simulated second.
//
// BM_HotBoardSecond: the board (1 400 x 900 offscreen, on the test clock) with its nine grids
//   listing 90 different Shanghai shares (each ranking's answer given ten of its own); one
//   simulated second: every one of the 90 pushed once (a new last price a few steps on, a deal,
//   the best bid and ask, with the push flags of those fields), then the clock moved on in four
//   steps of 250 ms with the loop run (the grids repaint the changed cells). The 30-second
//   re-ranking is left out (its period is set to an hour): it asks nine rankings and refills
//   90 rows twice a minute.
//
// The counter ui_ms/sim_s is the processor time of the UI thread per simulated second (target
// 1 % of a core: 10 ms).
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/IoViewListner.h"
#include "ioview/hk/IoViewHongKongHot.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include "bench_support.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr int kHotWidth = 1400;
constexpr int kHotHeight = 900;
constexpr int64_t kHotStart = 1717381800;  // 2024-06-03 10:30 Beijing

struct HotSetup : benchsupport::CBenchSession {
    CIoViewHongKongHot* view = nullptr;
    std::vector<CMerch*> listed;
    benchsupport::CBenchRandom random{4711};

    bool Start()
    {
        home = benchsupport::BenchHome("hklists");
        T_CenterConfig c = benchsupport::BenchCenterConfig(home, 3, kHotStart);
        OpenCenter(c);
        CMarket* market = center ? center->GetMerchManager()->FindMarket(1) : nullptr;
        if (!market || market->m_MerchsPtr.GetSize() < 90)
            return false;
        InstallFrame();
        OpenHost(kHotWidth, kHotHeight);
        view = new CIoViewHongKongHot;
        view->SetCenterManager(center);
        CreateChild(*view, kHotWidth, kHotHeight);
        TiXmlDocument doc;
        doc.Parse(R"(<IoView IoViewType="IoViewHongKongHot" PeriodUpdate="60" />)");
        if (!view->FromXml(doc.RootElement()))
            return false;
        view->SendMessage(WM_SIZE, 0, MAKELPARAM(kHotWidth, kHotHeight));
        view->RequestViewData();
        if (view->GetPendingCount() != 9)
            return false;
        // Each ranking answers ten shares of its own.
        const std::map<int, CIoViewHongKongHot::_GridUnit*> pending = view->GetPending();
        int k = 0;
        for (const auto& entry : pending) {
            CArray<CMerch*, CMerch*> ten;
            for (int i = 0; i < 10; ++i, ++k) {
                ten.Add(market->m_MerchsPtr[k]);
                listed.push_back(market->m_MerchsPtr[k]);
            }
            view->OnReportData(entry.first, ten);
        }
        // Whatever the market itself answers comes to nothing now.
        Settle(20);
        for (CMerch* m : listed)
            if (!view->IsAttended(m))
                return false;
        return listed.size() == 90;
    }
    void Push(CMerch* m)
    {
        benchsupport::MoveRealtimePrice(m, random, 0.01f, 10.f, 100);
        T_QuotePushFlag flags;
        for (int bit : {EQPFPriceNew, EQPFPriceHigh, EQPFPriceLow, EQPFVolumeCur, EQPFVolumeTotal, EQPFAmountTotal,
                        EQPFBuyPrice0, EQPFSellPrice0, EQPFBuyPrice1, EQPFSellPrice1})
            flags.SetBit(bit);
        view->OnVDataRealtimePricePush(m, &flags);
    }
    void Second()
    {
        for (CMerch* m : listed)
            Push(m);
        StepSecond();
    }
    void Stop()
    {
        CloseView(view);
        Close();
    }
};

void BM_HotBoardSecond(benchmark::State& state)
{
    HotSetup s;
    if (!s.Start()) {
        state.SkipWithError("no composite board of 90 shares");
        s.Stop();
        return;
    }
    const double ui = benchsupport::ThreadMicrosOfIterations(state, [&s] { s.Second(); });
    state.counters["ui_ms/sim_s"] = ui / 1000.0 / double(state.iterations());
    state.counters["merchandise"] = double(s.listed.size());
    s.Stop();
}
BENCHMARK(BM_HotBoardSecond)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
