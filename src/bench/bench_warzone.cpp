// Cost of the war-zone view on the UI thread: the view, offscreen over the embedded market,
// shows 300 sector stocks, a sector status table of 30 rows beside the four war zones and 100
// sell rows; every merchandise of the market pushes once a simulated second (another listener
// attends the whole market) and, in the signal run, 300 stock signals arrive at once each
// simulated minute and drain through the view's queue. "core%" is the UI thread's processor
// time per simulated second as a share of one core (target: at most 1).
#include "centerhub/AbsCenterManager.h"
#include "ioview/warzone/IoViewWarZone.h"
#include "ioview/warzone/WarZonePanels.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include "bench_support.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace pt = platform::test;
using namespace zvq_cloudengine;

namespace {

constexpr int kMarket = 1;                  // Shanghai A shares
constexpr int kStart = 1717378260;          // 2024-06-03 09:31 Beijing, a trading Monday
// Serves as the number of stock rows, the number of signals in one burst and the least size the
// market must have.
constexpr size_t kStocks = 300;

// The view fed by hand, asking no service.
class BenchWarZoneView : public CIoViewWarZone {
protected:
    // Arms the two timers and sends no request, so the view's timer work runs as each step moves
    // the clock on and pumps messages.
    void StartWarZone() override
    {
        SetTimer(kTimerDrain, kTimerDrainMs, nullptr);
        SetTimer(kTimerSecond, kTimerSecondMs, nullptr);
    }
    bool IsActiveWarZone() override { return false; }
    void SendRefresh(bool) override {}
};

// RunWarZone fills the list once and this hands out copies of it. The object lives on that
// function's stack, so it has to leave the center before the function ends.
class WholeMarket : public CIoViewListner {
public:
    CSmartAttendMerchArray m_aAttends;
    void GetSmartAttendArray(CSmartAttendMerchArray& a) override { a.Copy(m_aAttends); }
    BOOL IsNeedRealtimePricePushNotify() override { return TRUE; }
};

// Rows, positions and signals all take their symbol from here, so a signal names exactly the text
// its row carries. A code of 600000 gives "600000.SS"; the suffix is fixed and fits the Shanghai
// market only.
std::string Symbol(const CMerch* p)
{
    return std::string(CW2A(p->GetCode(), CP_UTF8)) + ".SS";
}

T_WarZoneSector MakeSector(const CString& code, const CString& title, const wchar_t* tips)
{
    T_WarZoneSector s;
    s.code = code;
    s.title = title;
    T_WarZoneIndicatorScore r;
    r.code = L"rotate_20";
    r.scoreTips = tips;
    r.colorHex = L"#E83A3A";
    s.indicatorScores = {r};
    return s;
}

// One share of a core, in percent, for each completed run; a skipped run adds nothing. Summary
// takes the medians.
std::vector<double> g_aPlain, g_aSignals;

// Opens a center and a view, fills the view by calling its result handlers directly, then lets
// simulated seconds pass and measures this thread's time. Both benchmarks share it, so bSignals is
// the only difference between their figures.
void RunWarZone(benchmark::State& state, bool bSignals)
{
    benchsupport::CBenchSession session;
    session.home = benchsupport::BenchHome("warzone");
    std::filesystem::create_directories(session.home);
    T_CenterConfig c = benchsupport::BenchCenterConfig(session.home, 1, kStart);
    c.m_uSyntheticTotal = 2 * 1000 + 400;
    CAbsCenterManager* center = session.OpenCenter(c);
    CMarket* market = center ? center->GetMerchManager()->FindMarket(kMarket) : nullptr;
    if (!market || size_t(market->m_MerchsPtr.GetSize()) < kStocks) {
        // The two numbers tell the causes apart: "0 -1" means no center opened, "1 -1" that it
        // lacks the market, and "1 250" that the market holds only 250 merchandise.
        state.SkipWithError(("the embedded market has no 300 Shanghai merchandise: " + std::to_string(center ? 1 : 0) + " " + std::to_string(market ? market->m_MerchsPtr.GetSize() : -1)).c_str());
        session.Close();
        return;
    }
    session.InstallFrame();
    session.OpenHost(1600, 1000);
    auto* view = new BenchWarZoneView;
    session.CreateChild(*view, 1600, 1000);
    view->SetCenterManager(center);
    view->DoInitNoXml();

    T_WarZonePublicConfig config;
    for (const wchar_t* f : {L"symbol", L"title", L"rotate_90", L"i_gjhy", L"reason"}) {
        T_WarZoneTableField t;
        t.code = f;
        t.title = f;
        // Wrapping f in a CString compares the text; two bare pointers would compare addresses.
        t.checkbox = CString(f) == L"rotate_90";
        config.tableFields.push_back(t);
    }
    view->m_SectorsParam.date = L"2024-06-03";
    T_WarZoneRecord record;
    for (int i = 0; i < 4; ++i)
        record.zhanqu.push_back(MakeSector(CString(L"Z") + CString(std::to_wstring(i).c_str()), L"战区", L"轮动中"));
    // i % 3 is zero for 0, 3 and so on up to 27, so 10 of the 30 sectors get the last text and 20
    // the one before it.
    for (int i = 0; i < 30; ++i)
        record.hangye.push_back(MakeSector(CString(L"B") + CString(std::to_wstring(i).c_str()), L"板块", i % 3 ? L"轮空" : L"开始轮动"));
    T_WarZoneSectorsResult stocks;
    T_WarZoneStrategyRecord positions;
    for (size_t i = 0; i < kStocks; ++i) {
        // The rows are the market's first 300 entries, the same ones the signal burst walks, so
        // each signal has a row to land on.
        const CMerch* p = market->m_MerchsPtr[INT_PTR(i)];
        T_WarZoneSectorStock s;
        s.symbol = CString(Symbol(p).c_str());
        s.reason = L"放量";
        T_WarZoneScoreDetail d;
        d.code = L"i_gjhy";
        d.scoreTips = L"60.5";
        s.scores = {d};
        stocks.push_back(s);
        // The first 100 stocks become sell rows too, so their symbols stand in both lists.
        if (i < 100) {
            T_WarZonePosition pos;
            pos.symbol = s.symbol;
            pos.posPrice = 10;
            pos.posTime = L"2024-06-03 09:30";
            pos.reason = L"小时卖出";
            positions.push_back(pos);
        }
    }
    view->OnPublicConfig(&config);
    view->OnWarZoneRecord(&record);
    view->OnSectorsResult(&stocks);
    view->OnStrategyRecordResult(&positions);

    WholeMarket whole;
    // Takes in the whole market and not just the 300 shown, so pushes also come for merchandise
    // the view has no row for.
    for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i)
        whole.m_aAttends.Add(CSmartAttendMerch(market->m_MerchsPtr[i], EDSTPrice));
    center->AddViewListner(&whole);
    center->OnAttendChanged();

    int iSecond = 0;
    auto step = [&] {
        // iSecond counts the warm-up as well. The burst at second 0 falls into it, and the 300
        // timed steps cover seconds 10 to 309 with bursts at 60, 120, 180, 240 and 300: five
        // bursts, 1500 signals.
        if (bSignals && iSecond % 60 == 0) {
            for (size_t i = 0; i < kStocks; ++i) {
                std::string text = "{\"data\":{\"symbol\":\"" + Symbol(market->m_MerchsPtr[INT_PTR(i)]) +
                                   "\",\"strategyCode\":\"i_gjhy\",\"scoreTips\":\"61." + std::to_string(i % 10) +
                                   "\",\"colorHex\":\"#E83A3A\"}}";
                view->PushStockSignal({text, std::string()});
            }
        }
        ++iSecond;
        // Market time and the platform clock both move by one second, to stay in step. The worker
        // must be idle before the pump, so that what it posted is handled within this same step
        // and charged to it.
        center->AdvanceMarketTime(1);
        pt::AdvanceClock(1000);
        center->WaitWorkerIdle(INFINITE);
        pt::Pump();
    };
    // Ten untimed steps keep the first fill and the first burst out of the measurement.
    for (int i = 0; i < 10; ++i)
        step();
    const double t0 = benchsupport::ThreadMicros();
    for (auto _ : state)
        step();
    const double used = benchsupport::ThreadMicros() - t0;
    const double n = double(state.iterations());
    // Microseconds of thread time over simulated seconds: 1,500,000 used in 300 steps is 1.5 s in
    // 300 s, or 0.5 percent.
    const double core = 100.0 * used / 1e6 / n;
    state.counters["core%"] = core;
    // These counters show that the run had real work: a low core% means little if no rows,
    // attended merchandise or prices stand behind it.
    state.counters["rows"] = double(view->m_SectorsResult.size());
    state.counters["attended"] = double(view->m_mapAttendMerchs.size());
    if (auto* result = dynamic_cast<CWarZoneResult*>(view->GetCom(CIoViewWarZone::kComResult).get())) {
        int priced = 0;
        const int col = result->ColumnOf(L"newPrice");
        // Row 0 is skipped as the heading, and a negative column ends the loop at once and leaves
        // the count at 0.
        for (int r = 1; col >= 0 && r < result->GetGrid().GetRowCount(); ++r)
            priced += CString(result->GetGrid().GetItemText(r, col)) != L"0.00";
        state.counters["priced"] = priced;
    }
    (bSignals ? g_aSignals : g_aPlain).push_back(core);

    // The listener goes first, while the center is still open and the stack object still exists;
    // then the view, then the session.
    center->DelViewListner(&whole);
    CIoViewWarZone* pView = view;
    session.CloseView(pView);
    session.Close();
}

void BM_WarZoneEveryMerchPushed(benchmark::State& state)
{
    RunWarZone(state, false);
}
// The fixed count makes a run exactly 300 simulated seconds, and three repetitions give the median
// three values.
BENCHMARK(BM_WarZoneEveryMerchPushed)->Iterations(300)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void BM_WarZonePushedWithSignals(benchmark::State& state)
{
    RunWarZone(state, true);
}
BENCHMARK(BM_WarZonePushedWithSignals)->Iterations(300)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void Summary()
{
    std::printf("war zone UI thread, median core%%: pushes %.3f, pushes and 300 signals a minute %.3f (target <= 1)\n",
                benchsupport::Median(g_aPlain), benchsupport::Median(g_aSignals));
}

// Defined after the two vectors, so they are constructed before it and destroyed after it.
benchsupport::CBenchApp theApp(Summary);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "warzone", true);
}
