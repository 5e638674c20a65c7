// The chart repaint benchmark: a 1600 x 900 chart (2 000 daily candles with three averages,
// a volume region, a MACD region, axes, grid and labels) drawn by plotcore, fully and after
// the newest bar changed, and the same chart drawn by QCustomPlot as we draw it into an image
// of the same size. 15 runs of each in random turns; prints the ratios of the medians last.
//   bench_plotcore [--png DIR] [benchmark options]
#include "bench_chart.h"

#include <benchmark/benchmark.h>

#ifdef PLOTCORE_WITH_QCUSTOMPLOT
#include "bench_qcp.h"
#endif
#include <cmath>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

const int kWidth = 1600, kHeight = 900, kBars = 2000;

const T_BenchBars& Bars()
{
    static const T_BenchBars s_bars = MakeBenchBars(kBars);
    return s_bars;
}

void BM_FullRepaint(benchmark::State& state)
{
    CBenchChart chart(kWidth, kHeight, Bars(), false);
    for (auto _ : state)
        chart.FullRepaint();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_LastBarRepaint(benchmark::State& state)
{
    CBenchChart chart(kWidth, kHeight, Bars(), false);
    chart.FullRepaint();
    const CKLine& k = Bars().aBars.back();
    int i = 0;
    for (auto _ : state) {
        // A new price inside the bar's range, as most ticks are.
        chart.ChangeLastBar(k.m_fPriceLow + (k.m_fPriceHigh - k.m_fPriceLow) * float(i % 10) / 10.0f);
        chart.LastBarRepaint();
        ++i;
    }
}
BENCHMARK(BM_LastBarRepaint)->Unit(benchmark::kMillisecond);

#ifdef PLOTCORE_WITH_QCUSTOMPLOT
QcpInput MakeQcpInput()
{
    const T_BenchBars& b = Bars();
    QcpInput in;
    in.iWidth = kWidth, in.iHeight = kHeight;
    CBenchChart chart(kWidth, kHeight, b, false);  // its layout
    auto rect = [](const CRect& rc) { return QcpRect{rc.left, rc.top, rc.right, rc.bottom}; };
    const CChartRegion* aRegions[3] = {chart.m_pMain.get(), chart.m_pVol.get(), chart.m_pMacd.get()};
    for (int r = 0; r < 3; ++r) {
        in.aRegion[r] = rect(aRegions[r]->GetRectView());
        in.aTopSkip[r] = aRegions[r]->GetTopSkip();
    }
    in.rcTimeAxis = rect(chart.m_pXAxis->GetRectView());
    for (size_t i = 0; i < b.aBars.size(); ++i) {
        const CKLine& k = b.aBars[i];
        in.aTime.push_back(double(k.m_TimeCurrent.GetTime()));
        in.aOpen.push_back(k.m_fPriceOpen);
        in.aHigh.push_back(k.m_fPriceHigh);
        in.aLow.push_back(k.m_fPriceLow);
        in.aClose.push_back(k.m_fPriceClose);
        in.aVolume.push_back(k.m_fVolume);
        for (int m = 0; m < 3; ++m)
            in.aMa[m].push_back(IsValidNodeValue(b.aMa[m][i]) ? b.aMa[m][i] : std::nan(""));
        in.aDif.push_back(b.aDif[i]);
        in.aDea.push_back(b.aDea[i]);
        in.aMacd.push_back(b.aMacd[i]);
    }
    return in;
}

void BM_QcpFullRepaint(benchmark::State& state)
{
    QcpChart* p = QcpCreate(MakeQcpInput());
    for (auto _ : state)
        QcpRender(p);
    QcpDestroy(p);
}
BENCHMARK(BM_QcpFullRepaint)->Unit(benchmark::kMillisecond);
#endif

// Prints the runs as the console does, then the ratios of the medians (or of the single runs).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_medians[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                m_times[name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, t] : m_medians)
            m_times[name] = t;
        auto ratio = [this](const char* a, const char* b, const char* what) {
            auto ia = m_times.find(a), ib = m_times.find(b);
            if (ia != m_times.end() && ib != m_times.end() && ib->second > 0)
                std::printf("  %-18s %.3fx of %s (%.3f ms / %.3f ms)\n", a, ia->second / ib->second, what, ia->second,
                            ib->second);
        };
        std::printf("measured in this run:\n");
        ratio("BM_FullRepaint", "BM_QcpFullRepaint", "QCustomPlot's full repaint (target <= 0.3x)");
        ratio("BM_LastBarRepaint", "BM_FullRepaint", "our full repaint (target <= 0.02x)");
    }

private:
    std::map<std::string, double> m_times, m_medians;
};

int g_argc = 0;
char** g_argv = nullptr;
std::string g_pngDir;

void WritePngs()
{
    for (bool bWhite : {false, true}) {
        CBenchChart chart(kWidth, kHeight, Bars(), bWhite);
        chart.FullRepaint();
        std::string path = g_pngDir + (bWhite ? "/bench_plotcore_white.png" : "/bench_plotcore_black.png");
        chart.SavePng(std::wstring(path.begin(), path.end()));
        std::printf("wrote %s\n", path.c_str());
    }
#ifdef PLOTCORE_WITH_QCUSTOMPLOT
    QcpChart* q = QcpCreate(MakeQcpInput());
    QcpRender(q);
    std::string path = g_pngDir + "/bench_qcustomplot.png";
    QcpSave(q, path);
    QcpDestroy(q);
    std::printf("wrote %s\n", path.c_str());
#endif
}

// Windows need the application object: the benchmarks run inside its initialisation.
class CBenchApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        if (!g_pngDir.empty())
            WritePngs();
        benchmark::Initialize(&g_argc, g_argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        return FALSE;
    }
};
CBenchApp theApp;

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            g_pngDir = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }
    // Unless told otherwise: 15 short runs of each, in random turns, so that a busy spell of
    // a shared machine falls on all of them alike, and their medians.
    static char kRepetitions[] = "--benchmark_repetitions=15", kMinTime[] = "--benchmark_min_time=0.1",
                kInterleave[] = "--benchmark_enable_random_interleaving=true",
                kAggregates[] = "--benchmark_report_aggregates_only=true";
    for (char* flag : {kRepetitions, kMinTime, kInterleave, kAggregates}) {
        const size_t n = std::strchr(flag, '=') - flag;
        bool given = false;
        for (size_t i = 1; i < args.size(); ++i)
            given |= std::strncmp(args[i], flag, n) == 0;
        if (!given)
            args.push_back(flag);
    }
    g_argc = int(args.size());
    g_argv = args.data();
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string home = "/tmp/vexa-bench-plotcore-" + std::to_string(getpid());
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        std::string dir = home + "/" + var;
        std::filesystem::create_directories(dir);
        setenv(var, dir.c_str(), 1);
    }
    AfxWinMain(g_argc, g_argv);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
