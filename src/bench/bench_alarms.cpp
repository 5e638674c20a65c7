// Cost of the condition alarms on the UI thread: 5 000 merchandise of the embedded market's
// Shanghai market change once a simulated second (another listener attends the whole market),
// 500 of them carry price alarms (an upper and a lower break 1 % off their price, a rise and
// a fall of 2 %), 50 carry a drawn alarm line on their 5-minute chart, and a 5-minute formula
// alarm watches a user block of 300 of them (its minute bars asked for by the centre, merged
// and computed at each bar close), all checked on every push by the alarm centre, whose fired
// alarms go into a condition alarm list. "core%" is the UI thread's CPU time per simulated second as a share
// of one core.
//
// BM_AlarmsEveryMerchPushed: the alarms over the pushed market (target: at most 1 core%).
// BM_QuoteListEveryMerchPushed: the quote list over the same market with the whole market
//   attended, as bench_report measures it; the ratio of the two is printed last (target: at
//   most 2x).
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockManager.h"
#include "ctrlpack/GridCtrlSys.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/DlgAlarmNew.h"
#include "dialog/alarm/DrawAlarmManager.h"
#include "indicalc/FormulaLib.h"
#include "ioview/report/IoViewReport.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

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

constexpr int kAlarmsMarket = 1;
constexpr size_t kAlarmsMarketSize = 5000;
constexpr size_t kAlarmsCount = 500;
constexpr size_t kAlarmsLines = 50;
constexpr size_t kAlarmsBlockSize = 300;
constexpr int kAlarmsStart = 1717378260;  // 2024-06-03 09:31 Beijing, a trading Monday

// The user block the formula alarm watches.
class AlarmsBenchBlocks : public CBlockManager {
public:
    void Add(const wchar_t* pszName, const std::vector<CMerch*>& aMerchs)
    {
        T_Block b;
        b.m_StrName = pszName;
        for (CMerch* p : aMerchs)
            b.m_aMerchs.Add(p);
        m_aBlocks.Add(b);
    }
};

// The sound is the sound card's business, not the UI thread's.
class AlarmsQuietCentre : public CAlarmCenterNew {
protected:
    void PlayAlarmSound() override {}
};

std::vector<double> g_aAlarms, g_aAlarmsReport;

void BM_AlarmsEveryMerchPushed(benchmark::State& state)
{
    benchsupport::WholeMarketRun run("alarms", kAlarmsMarket, kAlarmsMarketSize, kAlarmsStart);
    if (!run.Open(state)) {
        run.Close();
        return;
    }
    for (int i = 0; i < 3; ++i)
        run.Step();  // every merchandise has its price
    CWnd parent;
    benchsupport::CreateHostWindow(parent, 1280, 900);
    auto* list = new CDlgAlarmNew();  // deletes itself with its window
    list->Create(&parent);
    AlarmsQuietCentre centre;
    centre.SetAlarmFlag(1);
    centre.SetAlarmType(kAlarmTypeNoSound);
    centre.AddNotify(list);
    centre.SetCenterManager(run.center);
    for (size_t i = 0; i < kAlarmsCount; ++i) {
        CMerch* m = run.market->m_MerchsPtr[INT_PTR(i * (kAlarmsMarketSize / kAlarmsCount))];
        const float f = m->m_pRealtimePrice ? m->m_pRealtimePrice->m_fPriceNew : 10.f;
        CAlarmConditions c;
        c.m_aValues[0] = f * 1.01f;
        c.m_aValues[1] = f * 0.99f;
        c.m_aValues[3] = 2;
        c.m_aValues[4] = 2;
        centre.AddMerchAlarms(m, c);
    }
    // Drawn lines 5 % above the price on 5-minute charts, spanning the run.
    CDrawAlarmManager* pLines = CDrawAlarmManager::Instance();
    pLines->Clear();
    for (size_t i = 0; i < kAlarmsLines; ++i) {
        CMerch* m = run.market->m_MerchsPtr[INT_PTR(5 + i * (kAlarmsMarketSize / kAlarmsLines))];
        const float f = m->m_pRealtimePrice ? m->m_pRealtimePrice->m_fPriceNew : 10.f;
        _DrawAlarmCurve Line;
        Line.m_iId = 1;
        Line.m_aTime[0] = kAlarmsStart - 3600;
        Line.m_aTime[1] = kAlarmsStart;
        Line.m_aPrice[0] = Line.m_aPrice[1] = f * 1.05f;
        Line.m_Condition.m_iMarketId = m->GetMarketId();
        Line.m_Condition.m_StrCode = m->GetCode();
        Line.m_Condition.m_iPeriod = EAP5Min;
        pLines->AddAlarmCurve(Line);
    }
    // A 5-minute formula alarm on a block of 300.
    AlarmsBenchBlocks blocks;
    std::vector<CMerch*> aBlock;
    for (size_t i = 0; i < kAlarmsBlockSize; ++i)
        aBlock.push_back(run.market->m_MerchsPtr[INT_PTR(3 + i * (kAlarmsMarketSize / kAlarmsBlockSize))]);
    blocks.Add(L"自选股", aBlock);
    centre.SetBlockManager(&blocks);
    CFormularContent Formula;
    Formula.InitNew();
    Formula.name = L"CROSSMA";
    Formula.formular = L"X:CROSS(C,MA(C,5));";
    Formula.m_eFormularType = EFTCdtChose;
    T_AlarmFormularCdts Cdts;
    Cdts.m_iEnable = 1;
    Cdts.m_iPeriod = EAP5Min;
    Cdts.ToggleFormula(&Formula);
    centre.AddFormularAlarms(L"自选股", Cdts);
    for (int i = 0; i < 10; ++i)
        run.Step();
    const int iRowsBefore = list->GetGrid().GetRowCount();
    const double fCpu = benchsupport::ThreadCpuSeconds();
    for (auto _ : state)
        run.Step();
    const double fUsed = benchsupport::ThreadCpuSeconds() - fCpu;
    const double n = double(state.iterations());
    state.counters["core%"] = 100.0 * fUsed / n;
    state.counters["rows"] = double(list->GetGrid().GetRowCount() - iRowsBefore);
    std::vector<CMerch*> aAttend;
    centre.GetAttendMerchs(aAttend);
    state.counters["attended"] = double(aAttend.size());
    int nFormula = 0;  // rows of the formula alarm: the bars did reach it
    for (int r = 0; r < list->GetGrid().GetRowCount(); ++r)
        nFormula += CString(list->GetGrid().GetItemText(r, 6)).Find(L"CROSSMA") >= 0 ? 1 : 0;
    state.counters["formula"] = double(nFormula);
    g_aAlarms.push_back(100.0 * fUsed / n);
    centre.SetCenterManager(nullptr);
    centre.DelAllFormularAlarms();
    pLines->Clear();
    centre.DelNotify(list);
    list->DestroyWindow();
    parent.DestroyWindow();
    pt::Pump();
    run.Close();
}
BENCHMARK(BM_AlarmsEveryMerchPushed)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_QuoteListEveryMerchPushed(benchmark::State& state)
{
    benchsupport::WholeMarketRun run("alarms", kAlarmsMarket, kAlarmsMarketSize, kAlarmsStart);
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
    desc.m_iId = kAlarmsMarket;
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
    g_aAlarmsReport.push_back(100.0 * fUsed / n);
    report->DestroyWindow();
    parent.DestroyWindow();
    pt::Pump();
    report->SetCenterManager(nullptr);
    delete report;
    run.Close();
}
BENCHMARK(BM_QuoteListEveryMerchPushed)->Iterations(300)->Unit(benchmark::kMicrosecond);

void PrintAlarmsRatio()
{
    if (!g_aAlarms.empty() && !g_aAlarmsReport.empty()) {
        const double fAlarms = benchsupport::Median(g_aAlarms), fReport = benchsupport::Median(g_aAlarmsReport);
        std::printf("ratio: alarms %.3f core%% / quote list %.3f core%% = %.2fx (targets: 1 core%%, 2x)\n", fAlarms,
                    fReport, fReport > 0 ? fAlarms / fReport : 0.0);
    }
}

benchsupport::CBenchApp theApp(PrintAlarmsRatio);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "alarms", true);
}
