// The live spreadsheet sync under load: three blocks of 500 merchandise, every one of which
// changes once a second, for ten real seconds. Each second the prices move, the sync view
// turns each push into its row's cells and the worker writes the changed ones. The figure is
// the whole process's processor time per second (UI thread, worker, UNO bridge), as a share
// of one core (target 2 %): with the sync's own work alone (a workbook that takes every write
// at once), with the workbook file of the fallback (saved whole when it changed, spaced by the
// last save's cost), and with a headless LibreOffice (its own processor time is given beside);
// a baseline without blocks gives what the moving prices and the loop cost alone. Between the
// seconds' pushes the UI thread waits in its message loop, as the program's does. The seconds
// are counted from a settled worker: the first writing out of the blocks is not in them.
#include "bench_support.h"

#include "calcuno/CalcSession.h"
#include "commonlib/PathFactory.h"
#include "quotemodel/Market.h"
#include "quotemodel/MerchManager.h"
#include "ioview/export/IoViewSyncExcel.h"
#include "quotemodel/Language.h"

#include <chrono>
#include <set>
#include <sstream>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

namespace pt = platform::test;

constexpr int kSyncBlocks = 3;
constexpr int kSyncBlockSize = 500;
constexpr int kSyncSeconds = 10;
constexpr int kSyncStart = 1717378260;  // 2024-06-03 09:31 Beijing, a trading Monday

double SyncProcessMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

// Processor time of another process (user + system), in microseconds.
double SyncOtherProcessMicros(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    size_t close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; rest >> field; ++i)
        if (i == 14 || i == 15)
            ticks += std::stod(field);
    return ticks * 1e6 / double(sysconf(_SC_CLK_TCK));
}

// A workbook that takes every call at once: what remains is the sync's own work.
class SyncNullDriver : public CSyncWorkbookDriver {
public:
    bool IsLive() const override { return true; }
    HRESULT StartApplication() override { m_bApp = true; return S_OK; }
    bool HasApplication() const override { return m_bApp; }
    HRESULT OpenWorkbook(const CString&, CString&) override { m_bOpen = true; return S_OK; }
    bool HasWorkbook() const override { return m_bOpen; }
    HRESULT SheetCount(int& n) override { n = int(m_Sheets.size()); return S_OK; }
    HRESULT FindSheet(const CString& name, bool add, bool& found, bool& created) override
    {
        found = m_Sheets.count(name) != 0;
        created = !found && add;
        if (created) {
            m_Sheets.insert(name);
            found = true;
        }
        return S_OK;
    }
    HRESULT ActivateSheet(const CString&) override { return S_OK; }
    HRESULT WriteCell(const CString&, int, int, const CString&, bool, bool, DWORD) override { return S_OK; }
    HRESULT ClearRange(const CString&, int, int) override { return S_OK; }
    HRESULT IsVisible(bool& v) override { v = true; return S_OK; }
    HRESULT Show() override { return S_OK; }
    void CloseWorkbook() override { m_bOpen = m_bApp = false; }

private:
    std::set<CString> m_Sheets;
    bool m_bApp = false, m_bOpen = false;
};

struct SyncRun {
    std::string home;
    CAbsCenterManager* center = nullptr;
    CWnd mainWnd;
    std::vector<CMerch*> merchs;
    CIoViewSyncExcel* view = nullptr;
    std::wstring workbook;

    bool Open(benchmark::State& state)
    {
        home = benchsupport::BenchHome("export-sync");
        std::filesystem::create_directories(home);
        T_CenterConfig c = benchsupport::BenchCenterConfig(home, 1, kSyncStart);
        c.m_uSyntheticTotal = 3 * kSyncBlocks * kSyncBlockSize;  // about a third of them in market 1
        center = CreateCenterManager(c);
        center->WaitWorkerIdle(INFINITE);
        pt::Pump();
        CMarket* market = center->GetMerchManager()->FindMarket(1);
        if (!market || market->m_MerchsPtr.GetSize() < kSyncBlocks * kSyncBlockSize) {
            state.SkipWithError("the embedded market has too few merchandise");
            return false;
        }
        for (int i = 0; i < kSyncBlocks * kSyncBlockSize; ++i)
            merchs.push_back(market->m_MerchsPtr[i]);
        benchsupport::CreateHostWindow(mainWnd, 400, 300, L"main");
        AfxGetApp()->m_pMainWnd = &mainWnd;
        CSyncExcelThread::SetFlushInterval(1000);
        view = CIoViewSyncExcel::GetInstance();
        view->SetCenterManager(center);
        workbook = (CPathFactory::GetPrivateExcelPath(center->GetUserName()) + LgConvertTS(L"同步到Excel数据") +
                    L".xlsx").GetString();
        std::filesystem::remove(std::string(CW2A(workbook.c_str(), CP_UTF8)));
        return true;
    }
    // The three blocks synchronised and written once.
    bool Sync(benchmark::State& state)
    {
        for (int b = 0; b < kSyncBlocks; ++b) {
            T_Block block;
            block.m_StrName.Format(L"板块%d", b + 1);
            block.m_iHeadType = 0;
            for (int i = 0; i < kSyncBlockSize; ++i)
                block.m_aMerchs.Add(merchs[size_t(b * kSyncBlockSize + i)]);
            view->AddSyncBlock(block);
        }
        for (int i = 0; i < 100 && view->GetSyncBlocks().GetSize() < kSyncBlocks; ++i) {
            pt::Pump();
            if (CSyncExcelThread* t = CSyncExcelThread::PeekSyncThread())
                t->WaitIdle(20000);
            pt::Pump();
        }
        if (view->GetSyncBlocks().GetSize() != kSyncBlocks) {
            state.SkipWithError("the blocks were not synchronised");
            return false;
        }
        Drain();
        // The market's own work for the first requests is over before the seconds are counted.
        center->WaitWorkerIdle(INFINITE);
        pt::Pump();
        return true;
    }
    // Until nothing is pending and the worker has finished the write it took them into (the
    // pending cells leave their map when a write starts, not when it ends).
    void Drain()
    {
        CSyncExcelThread* t = CSyncExcelThread::PeekSyncThread();
        for (int i = 0; t && i < 40 && t->PendingCount() != 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            t->WaitIdle(20000);
        }
        if (t)
            t->WaitIdle(20000);
    }
    // Ten real seconds, every merchandise moved and pushed once in each; processor time per
    // second in microseconds.
    double RunSeconds()
    {
        benchsupport::CBenchRandom random{7};
        const double t0 = SyncProcessMicros();
        const double ui0 = benchsupport::ThreadMicros();
        CSyncExcelThread* worker = CSyncExcelThread::PeekSyncThread();
        const double w0 = worker ? worker->GetWorkerCpuMicros() : 0;
        auto next = std::chrono::steady_clock::now();
        for (int s = 0; s < kSyncSeconds; ++s) {
            for (CMerch* m : merchs) {
                benchsupport::MoveRealtimePrice(m, random, 0.01f, 10.f, 100);
                view->OnVDataRealtimePriceUpdate(m);
            }
            next += std::chrono::seconds(1);
            WaitInMessageLoop(next);
        }
        Drain();
        uiMicros = (benchsupport::ThreadMicros() - ui0) / kSyncSeconds;
        workerMicros = ((worker ? worker->GetWorkerCpuMicros() : 0) - w0) / kSyncSeconds;
        return (SyncProcessMicros() - t0) / kSyncSeconds;
    }
    // Until then the UI thread waits in its message loop as the program's does, handling what
    // comes (the worker's notices among it): blocked until a message, a timer ending the wait.
    void WaitInMessageLoop(std::chrono::steady_clock::time_point until)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        constexpr UINT_PTR kWaitTimer = 0x5C;
        const UINT_PTR id = ::SetTimer(mainWnd.GetSafeHwnd(), kWaitTimer, UINT(left.count()), nullptr);
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (msg.message == WM_TIMER && msg.hwnd == mainWnd.GetSafeHwnd() && msg.wParam == id)
                break;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::KillTimer(mainWnd.GetSafeHwnd(), id);
    }
    double uiMicros = 0, workerMicros = 0;
    void Close()
    {
        CIoViewSyncExcel::DestroyInstance();
        CIoViewSyncExcel::StopSyncThread();
        CSyncExcelThread::SetDriverFactory(nullptr);
        AfxGetApp()->m_pMainWnd = nullptr;
        if (mainWnd.GetSafeHwnd())
            mainWnd.DestroyWindow();
        pt::Pump();
        if (center)
            center->Release();
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
};

// Shares of one core per second: the UI thread and the worker (the sync's own threads), and
// the whole process (with the UNO bridge's threads and whatever else ran).
void SyncReport(benchmark::State& state, const SyncRun& run, double processMicros)
{
    state.counters["sync_pct"] = (run.uiMicros + run.workerMicros) / 1e4;
    state.counters["ui_pct"] = run.uiMicros / 1e4;
    state.counters["worker_pct"] = run.workerMicros / 1e4;
    state.counters["process_pct"] = processMicros / 1e4;
}

// The same seconds without any block synchronised: the prices moved and the loop run, which the
// sync cases' UI-thread figures include.
void BM_SyncBaseline(benchmark::State& state)
{
    SyncRun run;
    CSyncExcelThread::SetDriverFactory([] { return std::make_unique<SyncNullDriver>(); });
    if (run.Open(state))
        for (auto _ : state)
            SyncReport(state, run, run.RunSeconds());
    run.Close();
}
BENCHMARK(BM_SyncBaseline)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SyncOwnWork(benchmark::State& state)
{
    SyncRun run;
    CSyncExcelThread::SetDriverFactory([] { return std::make_unique<SyncNullDriver>(); });
    if (run.Open(state) && run.Sync(state))
        for (auto _ : state)
            SyncReport(state, run, run.RunSeconds());
    run.Close();
}
BENCHMARK(BM_SyncOwnWork)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SyncWorkbookFile(benchmark::State& state)
{
    setenv("VEXA_SYNC_OFFICE", "0", 1);
    SyncRun run;
    if (run.Open(state) && run.Sync(state))
        for (auto _ : state)
            SyncReport(state, run, run.RunSeconds());
    run.Close();
    unsetenv("VEXA_SYNC_OFFICE");
}
BENCHMARK(BM_SyncWorkbookFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SyncHeadlessLibreOffice(benchmark::State& state)
{
    if (calcuno::CalcSession::OfficeProgram().empty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    const std::string profile = benchsupport::BenchHome("export-sync-office");
    const std::string connect = "pipe,name=vexa-bench-sync-" + std::to_string(getpid());
    setenv("VEXA_CALC_CONNECT", connect.c_str(), 1);
    auto office = std::make_unique<calcuno::CalcSession>();
    if (office->Connect(connect, true, true, 60000, "file://" + profile) != calcuno::Status::Ok) {
        state.SkipWithError("headless LibreOffice did not start");
        return;
    }
    SyncRun run;
    if (run.Open(state) && run.Sync(state)) {
        // The office's processes: the ones whose command line names our pipe.
        std::vector<pid_t> pids;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::ifstream cmd(entry.path() / "cmdline");
            std::string text((std::istreambuf_iterator<char>(cmd)), std::istreambuf_iterator<char>());
            if (text.find(connect) != std::string::npos && entry.path().filename().string() != std::to_string(getpid()))
                pids.push_back(pid_t(std::stoi(entry.path().filename().string())));
        }
        auto officeMicros = [&] {
            double sum = 0;
            for (pid_t p : pids)
                sum += SyncOtherProcessMicros(p);
            return sum;
        };
        for (auto _ : state) {
            const double o0 = officeMicros();
            SyncReport(state, run, run.RunSeconds());
            state.counters["office_core_pct"] = (officeMicros() - o0) / kSyncSeconds / 1e4;
        }
    }
    run.Close();
    office.reset();
    unsetenv("VEXA_CALC_CONNECT");
    std::error_code ignored;
    std::filesystem::remove_all(profile, ignored);
}
BENCHMARK(BM_SyncHeadlessLibreOffice)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
