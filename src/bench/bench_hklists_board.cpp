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

double HotThreadMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

class HotBenchFrame : public CMainFrame {
public:
    CAbsCenterManager* center = nullptr;
    CAbsCenterManager* GetCenterManager() const override { return center; }
};

struct HotSetup {
    std::string home;
    CAbsCenterManager* center = nullptr;
    HotBenchFrame* frame = nullptr;
    CWnd parent;
    CIoViewHongKongHot* view = nullptr;
    std::vector<CMerch*> listed;
    uint32_t seed = 4711;

    bool Start()
    {
        home = std::string("/tmp/vexa-bench-hklists-") + std::to_string(getpid());
        T_CenterConfig c;
        c.m_uSeed = 3;
        c.m_bManualClock = true;
        c.m_iStartTime = kHotStart;
        c.m_StrPrivateRoot = CString((home + "/users").c_str());
        c.m_StrAccountFile = CString((home + "/accounts.ini").c_str());
        center = CreateCenterManager(c);
        for (int i = 0; center && i < 200 && !center->IsMarketReady(); ++i)
            center->WaitWorkerIdle(100);
        CMarket* market = center ? center->GetMerchManager()->FindMarket(1) : nullptr;
        if (!market || market->m_MerchsPtr.GetSize() < 90)
            return false;
        frame = new HotBenchFrame;
        frame->center = center;
        AfxGetApp()->m_pMainWnd = frame;
        pt::FreezeClock(true);
        parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, kHotWidth, kHotHeight, nullptr, nullptr);
        view = new CIoViewHongKongHot;
        view->SetCenterManager(center);
        view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, kHotWidth, kHotHeight), &parent, 1);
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
        for (int i = 0; i < 20; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        pt::AdvanceClock(2000);
        pt::Pump();
        for (CMerch* m : listed)
            if (!view->IsAttended(m))
                return false;
        return listed.size() == 90;
    }
    uint32_t Next()
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    }
    void Push(CMerch* m)
    {
        CRealtimePrice* p = m->GetOrCreateRealtimePrice();
        const float tick = 0.01f;
        if (p->m_fPricePrevClose <= 0)
            p->m_fPricePrevClose = 10;
        if (p->m_fPriceNew <= 0)
            p->m_fPriceNew = p->m_fPricePrevClose;
        p->m_fPriceNew = std::max(tick, p->m_fPriceNew + float(int(Next() % 5) - 2) * tick);
        const float volume = float(100 * (1 + Next() % 20));
        p->m_fVolumeCur = volume;
        p->m_fVolumeTotal += volume;
        p->m_fAmountTotal += volume * p->m_fPriceNew;
        p->m_fPriceHigh = std::max(p->m_fPriceHigh, p->m_fPriceNew);
        p->m_fPriceLow = p->m_fPriceLow > 0 ? std::min(p->m_fPriceLow, p->m_fPriceNew) : p->m_fPriceNew;
        p->m_astBuyPrices[0].m_fPrice = p->m_fPriceNew - tick;
        p->m_astSellPrices[0].m_fPrice = p->m_fPriceNew;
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
        for (int q = 0; q < 4; ++q) {
            pt::AdvanceClock(250);
            pt::Pump();
        }
    }
    void Stop()
    {
        if (view) {
            view->DestroyWindow();
            parent.DestroyWindow();
            pt::Pump();
            view->SetCenterManager(nullptr);
            delete view;
            view = nullptr;
        }
        if (frame) {
            AfxGetApp()->m_pMainWnd = nullptr;
            delete frame;
            frame = nullptr;
        }
        if (center)
            center->Release();
        center = nullptr;
        pt::FreezeClock(false);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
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
    double ui = 0;
    for (auto _ : state) {
        const double t0 = HotThreadMicros();
        s.Second();
        ui += HotThreadMicros() - t0;
    }
    state.counters["ui_ms/sim_s"] = ui / 1000.0 / double(state.iterations());
    state.counters["merchandise"] = double(s.listed.size());
    s.Stop();
}
BENCHMARK(BM_HotBoardSecond)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
