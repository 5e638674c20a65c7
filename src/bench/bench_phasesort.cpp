// The phase ranking of a large block: 5 000 merchandise with seven years of day bars each,
// ranked over a 30-day range. Targets: the worker at most 2 s on one core; the UI thread never
// busy over 50 ms at once.
//
// BM_PhaseSortWorker: the worker alone over bars held in memory (its inputs all given, so it
//   asks nothing), start to end.
// BM_PhaseSortLocalFiles: the same worker over the stored day files (CSV, seven years each) of
//   500 merchandise; ten times its time is that of 5 000.
// BM_PhaseSortView: the ranking list of the 5 000 (no quote to refresh): StartPhaseSort, the
//   worker's messages and questions, the end and the sort, each message handled on this thread
//   timed; the counter ui_max_ms is the longest.
#include "ioview/panels/IoViewPhaseSort.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "stores/LocalKLineSource.h"
#include "stores/PhaseSortCalc.h"

#include "bench_support.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMerchs = 5000;
constexpr int kFileMerchs = 500;
constexpr int kYears = 7;

// Midnight UTC, the same stamp the bars carry, so days and bars compare exactly.
CGmtTime BenchDay(int y, int m, int d) { return CGmtTime(y, m, d, 0, 0, 0); }

// Seven years of trading days (weekdays) ending on Friday 2026-12-18.
std::vector<CKLine> SevenYears(double p0, uint64_t seed)
{
    // The same p0 and seed give the same bars on every run, so timings of different runs rest on
    // equal data.
    std::vector<CKLine> v;
    const CGmtTime end = BenchDay(2026, 12, 18);
    // The 2 covers the leap days of 2020 and 2024: 2 557 days back from 2026-12-18 is Wednesday
    // 2019-12-18. With weekends dropped that leaves 365 * 5 + 3 = 1 828 bars.
    CGmtTime t = end - CGmtTimeSpan(365 * kYears + 2, 0, 0, 0);
    double close = p0;
    uint64_t s = seed;
    auto rnd = [&] {
        // Unsigned arithmetic wraps at 64 bits, which this generator relies on. Sixteen of the
        // upper bits are scaled to 0..1, both ends included.
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return double((s >> 33) & 0xFFFF) / 65535.0;
    };
    for (; t <= end; t += CGmtTimeSpan(1, 0, 0, 0)) {
        const int wd = CTime(t.GetTime()).GetDayOfWeek();  // 1 Sunday .. 7 Saturday (UTC midnight, local 08:00)
        if (wd == 1 || wd == 7)
            continue;
        CKLine k;
        k.m_TimeCurrent = t;
        // Each day opens at the previous close, so the series has no gaps. The calls of rnd below
        // follow a fixed order; moving one changes every later bar.
        const double open = close;
        // A day moves by at most 2.5 % either way, and the floor of 1.0 keeps a long fall from
        // reaching zero.
        close = std::max(1.0, close * (1 + (rnd() - 0.5) * 0.05));
        k.m_fPriceOpen = float(open);
        k.m_fPriceClose = float(close);
        // High starts from the larger of open and close and low from the smaller, so a bar always
        // encloses both.
        k.m_fPriceHigh = float(std::max(open, close) * (1 + rnd() * 0.02));
        k.m_fPriceLow = float(std::min(open, close) * (1 - rnd() * 0.02));
        k.m_fVolume = float(1e6 * (0.5 + rnd()));
        k.m_fAmount = float(k.m_fVolume * close);
        v.push_back(k);
    }
    return v;
}

// Bars held in memory: eight series shared by the 5 000 (a read copies what it is asked for,
// as a read from a file would produce it).
class MemorySource : public IKLineDataSource {
public:
    MemorySource()
    {
        for (int i = 0; i < 8; ++i)
            series.push_back(SevenYears(5 + i * 3, 1000 + uint64_t(i)));
    }
    const std::vector<CKLine>& Of(const CString& StrCode) const
    {
        // The last character picks the series by its character code: '0' is 48 and gives 0, '7'
        // gives 7, '8' gives 0 again and '9' gives 1. An empty code takes series 0. The reference
        // points into this source and must not outlive it.
        return series[size_t(StrCode.IsEmpty() ? 0 : StrCode[StrCode.GetLength() - 1] % 8)];
    }
    bool ReadKLines(int, const CString& StrCode, int, int, const CGmtTime& End, int iCount, CKLineArray& a) override
    {
        const std::vector<CKLine>& v = Of(StrCode);
        CGmtTime EndDay = End;
        SaveDay(EndDay);
        size_t last = v.size();
        // Searches back from the newest bar, so last becomes the number of bars not later than
        // EndDay, and 0 if all are later.
        while (last > 0 && v[last - 1].m_TimeCurrent > EndDay)
            --last;
        // A negative iCount asks for that many bars up to the end: with last 1 828 and iCount -30,
        // first is 1 798. A count of zero or more, or one exceeding what exists, starts at the
        // oldest bar.
        const size_t first = iCount < 0 && last > size_t(-iCount) ? last - size_t(-iCount) : 0;
        // Empties the array and, as in MFC, makes the number of bars its growth step, so that
        // adding them does not reallocate time after time.
        a.SetSize(0, INT_PTR(last - first));
        for (size_t i = first; i < last; ++i)
            a.Add(v[i]);
        return !a.IsEmpty();
    }
    // Ignores any range and hands over the whole series.
    bool ReadReferKLines(int, const CString& StrCode, int, int, CKLineArray& a) override
    {
        const std::vector<CKLine>& v = Of(StrCode);
        a.SetSize(0, INT_PTR(v.size()));
        for (const CKLine& k : v)
            a.Add(k);
        return true;
    }
    std::vector<std::vector<CKLine>> series;
};

// A market of n merchandise with codes from 600000 up; 5 000 of them end at 604999. The last
// digits run evenly, so all eight series are in use.
struct BenchMarket {
    explicit BenchMarket(int n)
    {
        CBreed* breed = manager.AddBreed(0, L"上海");
        CMarketInfo info;
        info.m_iMarketId = 1;
        CMarket* market = manager.AddMarket(*breed, info);
        for (int i = 0; i < n; ++i) {
            CMerchInfo mi;
            mi.m_iMarketId = 1;
            mi.m_StrMerchCode.Format(L"%06d", 600000 + i);
            mi.m_StrMerchCnName.Format(L"股票%d", i);
            CMerch* m = manager.AddMerch(*market, mi);
            m->m_pFinanceData = new CFinanceDataNew;
            m->m_pFinanceData->SetWord(CFinanceDataNew::EFWTotalShares, 2e8f);
            m->m_pFinanceData->SetWord(CFinanceDataNew::EFWCircShares, 1e8f);
            merchs.Add(m);
        }
    }
    CMerchManager manager;
    CArray<CMerch*, CMerch*> merchs;
};

// 07:00 UTC is 15:00 at UTC+8, so the range ends after the stamp of the last day's bar. With
// kStart it spans 30 calendar days and holds 23 weekday bars.
const CGmtTime kEnd = BenchDay(2026, 12, 18) + CGmtTimeSpan(0, 7, 0, 0);
const CGmtTime kStart = BenchDay(2026, 11, 18);

void RunWorker(benchmark::State& state, IKLineDataSource& source, const CArray<CMerch*, CMerch*>& merchs)
{
    for (auto _ : state) {
        // A fresh parameter block for each iteration, as the worker writes its status and results
        // there. Filling it falls within the measured time.
        T_PhaseSortCalcParam param;
        param.m_pDataSource = &source;
        param.m_TimeBegin = kStart;
        param.m_TimeEnd = kEnd;
        param.m_iAskWindow = 0;
        param.m_aMerchs.Copy(merchs);
        param.m_aRequestData.SetSize(merchs.GetSize());
        // Entry i describes merchandise i. Shares and market amount are given in advance because
        // there is no window to answer a question.
        for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
            param.m_aRequestData[i].m_pMerch = merchs[i];
            param.m_aRequestData[i].m_fCircStock = 1e8f;
            param.m_aRequestData[i].m_fMarketAmount = 5e11f;
        }
        if (!StartPhaseSortCalc(&param)) {
            state.SkipWithError("worker not started");
            return;
        }
        // The sleep leaves the core to the worker; the end is noticed about 200 microseconds late,
        // little against a target of 2 s.
        while (param.m_iStatus == T_PhaseSortCalcParam::kStatusRunning)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Must come before param leaves scope, since the worker was given its address.
        StopPhaseSortCalc(&param);
        if (param.m_iStatus != T_PhaseSortCalcParam::kStatusDone || param.m_aResults[0].m_fClose <= 0)
            state.SkipWithError("ranking not complete");
    }
    state.counters["merchs"] = double(merchs.GetSize());
}

void BM_PhaseSortWorker(benchmark::State& state)
{
    static MemorySource source;
    static BenchMarket market(kMerchs);
    RunWorker(state, source, market.merchs);
}
// The work runs on another thread while this one sleeps, so wall time is the measure; this
// thread's CPU time would miss it.
BENCHMARK(BM_PhaseSortWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PhaseSortLocalFiles(benchmark::State& state)
{
    static BenchMarket market(kFileMerchs);
    // The process id keeps runs at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench-phasesort-" + std::to_string(getpid())) / "kline" / "day";
    std::filesystem::create_directories(dir);
    MemorySource memory;
    for (INT_PTR i = 0; i < market.merchs.GetSize(); ++i) {
        const CString code = market.merchs[i]->GetCode();
        std::ofstream out(dir / ("1_" + std::string(CW2A(code, CP_UTF8)) + ".csv"));
        out << "date,open,high,low,close,volume,amount\n";
        char line[160];
        for (const CKLine& k : memory.Of(code)) {
            // Prices are rounded to three decimals, so bars read back differ slightly from those
            // in memory.
            std::snprintf(line, sizeof line, "%s,%.3f,%.3f,%.3f,%.3f,%.0f,%.0f\n",
                          std::string(CW2A(k.m_TimeCurrent.Format(L"%Y%m%d"), CP_UTF8)).c_str(), k.m_fPriceOpen,
                          k.m_fPriceHigh, k.m_fPriceLow, k.m_fPriceClose, k.m_fVolume, k.m_fAmount);
            out << line;
        }
    }
    CLocalKLineSource source(CString(dir.string().c_str()));
    RunWorker(state, source, market.merchs);
    // Two levels up from "day" is the folder with the process id, so the whole tree goes.
    std::filesystem::remove_all(dir.parent_path().parent_path());
}
BENCHMARK(BM_PhaseSortLocalFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The list with every message it handles timed.
class TimedPhaseView : public CIoViewPhaseSort {
public:
    double maxMs = 0;
    int ends = 0;
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const auto t0 = std::chrono::steady_clock::now();
        const LRESULT r = CIoViewPhaseSort::WindowProc(message, wParam, lParam);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // Only the ranking's own messages count; painting and other window traffic stay out of
        // maxMs. The end is counted after the base class has handled it, so its sort is already
        // timed when the waiting loop sees ends change.
        if (message >= kMsgStartCalc && message <= kMsgCalcBase + 3) {
            maxMs = std::max(maxMs, ms);
            if (message == kMsgCalcBase + 2)
                ++ends;
        }
        return r;
    }
    // Answers at once, so no modal dialog holds up the start.
    int RunWaitDialog(const CString&, const CString&) override { return IDOK; }
};

void BM_PhaseSortView(benchmark::State& state)
{
    static MemorySource source;
    static BenchMarket market(kMerchs);
    T_Block block;
    block.m_StrName = L"基准";
    block.m_iServerId = 1;
    block.m_aMerchs.Copy(market.merchs);
    CWnd parent;
    benchsupport::CreateHostWindow(parent, 1000, 600);
    TimedPhaseView view;
    view.SetDataSource(&source);
    benchsupport::CreateHostedView(view, parent, 1000, 600);
    platform::test::Pump();
    double startMs = 0;
    T_PhaseSortParam p;
    p.m_TimeStart = kStart;
    p.m_TimeEnd = kEnd;
    p.m_bPreWeight = 0;
    for (auto _ : state) {
        // The count before the start tells this ranking's end from earlier ones: with 1 here, the
        // loop below waits for 2.
        const int ends = view.ends;
        const auto t0 = std::chrono::steady_clock::now();
        // This direct call does not pass through WindowProc, so it is timed here and joined with
        // maxMs in ui_max_ms.
        view.StartPhaseSortByUserBlock(p, true, block);
        startMs = std::max(startMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        while (view.ends == ends) {
            // The worker's messages are handled only while this thread pumps; without it ends
            // would never change and the loop would not finish.
            platform::test::Pump();
            std::this_thread::yield();
        }
    }
    state.counters["ui_max_ms"] = std::max(view.maxMs, startMs);
    state.counters["start_ms"] = startMs;
    // Both windows go while their C++ objects still exist, the child first; the last pump then
    // handles what is still queued.
    view.DestroyWindow();
    parent.DestroyWindow();
    platform::test::Pump();
}
BENCHMARK(BM_PhaseSortView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

benchsupport::CBenchApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "phasesort", false);
}
