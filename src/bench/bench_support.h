// The harness the program's benchmarks share: the application that runs them on the UI thread,
// a center manager over the embedded market on the test clock, the host window of a view, and
// the UI thread's processor time.
#pragma once

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/IoViewListner.h"
#include "commonlib/PathFactory.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace benchsupport {

// The processor time of the calling thread, in microseconds.
inline double ThreadMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

// The same in seconds.
inline double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline double Median(std::vector<double> a)
{
    std::sort(a.begin(), a.end());
    return a.empty() ? 0 : a[a.size() / 2];
}

// The benchmarks' own repeatable sequence of draws (0 to 32 767).
struct CBenchRandom {
    uint32_t seed;
    uint32_t Next()
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    }
};

// A deal of iLot x 1..20 at a price two ticks below to two above the last one (fPrevClose where
// there is none), the day's totals, high and low and the best bid and ask moved with it.
inline CRealtimePrice* MoveRealtimePrice(CMerch* m, CBenchRandom& random, float fTick, float fPrevClose, int iLot)
{
    CRealtimePrice* p = m->GetOrCreateRealtimePrice();
    if (p->m_fPricePrevClose <= 0)
        p->m_fPricePrevClose = fPrevClose;
    if (p->m_fPriceNew <= 0)
        p->m_fPriceNew = p->m_fPricePrevClose;
    const int steps = int(random.Next() % 5) - 2;
    p->m_fPriceNew = std::max(fTick, p->m_fPriceNew + float(steps) * fTick);
    const float volume = float(iLot * int(1 + random.Next() % 20));
    p->m_fVolumeCur = volume;
    p->m_fVolumeTotal += volume;
    p->m_fAmountTotal += volume * p->m_fPriceNew;
    p->m_fPriceHigh = std::max(p->m_fPriceHigh, p->m_fPriceNew);
    p->m_fPriceLow = p->m_fPriceLow > 0 ? std::min(p->m_fPriceLow, p->m_fPriceNew) : p->m_fPriceNew;
    p->m_astBuyPrices[0].m_fPrice = p->m_fPriceNew - fTick;
    p->m_astSellPrices[0].m_fPrice = p->m_fPriceNew;
    return p;
}

// The calling thread's processor time over the benchmark's iterations of fn, in microseconds.
template <class TFn>
double ThreadMicrosOfIterations(benchmark::State& state, TFn&& fn)
{
    double micros = 0;
    for (auto _ : state) {
        const double t0 = ThreadMicros();
        fn();
        micros += ThreadMicros() - t0;
    }
    return micros;
}

// The median over iRounds of the calling thread's processor time of one of iCalls calls of fn,
// in microseconds.
template <class TFn>
double MedianThreadMicros(int iRounds, int iCalls, TFn&& fn)
{
    std::vector<double> a;
    for (int round = 0; round < iRounds; ++round) {
        const double t0 = ThreadMicros();
        for (int k = 0; k < iCalls; ++k)
            fn();
        a.push_back((ThreadMicros() - t0) / iCalls);
    }
    return Median(a);
}

// The views and the center manager need the UI thread's message loop: the benchmarks run inside
// the application's initialisation, then the program's own summary lines, if any.
class CBenchApp : public CWinApp {
public:
    explicit CBenchApp(void (*pfnAfter)() = nullptr) : m_pfnAfter(pfnAfter) {}
    BOOL InitInstance() override
    {
        benchmark::Initialize(&s_iArgc, s_ppArgv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        if (m_pfnAfter)
            m_pfnAfter();
        return FALSE;
    }
    static inline int s_iArgc = 0;
    static inline char** s_ppArgv = nullptr;

private:
    void (*m_pfnAfter)();
};

// The program's main: offscreen (at 1920 x 1080 with bFullHdScreen), per-user folders in
// /tmp/vexa-bench-<pszName>-home-<pid> so the user's own settings stay out of it.
inline int RunBenchMain(int argc, char** argv, const char* pszName, bool bFullHdScreen)
{
    CBenchApp::s_iArgc = argc;
    CBenchApp::s_ppArgv = argv;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (bFullHdScreen && !std::getenv("QT_QPA_OFFSCREEN_SCREEN_SIZE"))
        setenv("QT_QPA_OFFSCREEN_SCREEN_SIZE", "1920x1080", 0);
    const std::string home = std::string("/tmp/vexa-bench-") + pszName + "-home-" + std::to_string(getpid());
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const std::string dir = home + "/" + var;
        std::filesystem::create_directories(dir);
        setenv(var, dir.c_str(), 1);
    }
    AfxWinMain(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}

// /tmp/vexa-bench-<pszName>-<pid>: the folder of one run's market files and user data.
inline std::string BenchHome(const char* pszName)
{
    return std::string("/tmp/vexa-bench-") + pszName + "-" + std::to_string(getpid());
}

// The embedded market's files in dir, universe.csv with the lines writeMore adds.
inline bool WriteBenchMarket(const std::filesystem::path& dir, const std::function<void(std::ostream&)>& writeMore)
{
    const std::filesystem::path src = std::filesystem::path(std::string(CW2A(CPathFactory::GetResourcePath(), CP_UTF8))) / "market";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::copy_file(src / "markets.csv", dir / "markets.csv", std::filesystem::copy_options::overwrite_existing, ec))
        return false;
    std::ifstream in(src / "universe.csv");
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    std::ofstream out(dir / "universe.csv");
    out << text.str();
    if (!text.str().empty() && text.str().back() != '\n')
        out << '\n';
    writeMore(out);
    return bool(out);
}

// A center on the test clock from iStartTime, its user data under home.
inline T_CenterConfig BenchCenterConfig(const std::string& home, unsigned uSeed, int64_t iStartTime)
{
    T_CenterConfig c;
    c.m_uSeed = uSeed;
    c.m_bManualClock = true;
    c.m_iStartTime = iStartTime;
    c.m_StrPrivateRoot = CString((home + "/users").c_str());
    c.m_StrAccountFile = CString((home + "/accounts.ini").c_str());
    return c;
}

// Every merchandise of a market attended, as a second view of the whole market would.
// A center whose market iMarketId holds at least uSize merchandise, nullptr when it cannot.
// The synthetic total counts the whole universe (other markets' merchandise too) and synthetic
// ones alternate between Shanghai and Shenzhen: it grows by what the market still lacks.
inline CAbsCenterManager* CreateCenterWithMarket(T_CenterConfig c, int iMarketId, size_t uSize, CMarket*& pMarket)
{
    c.m_uSyntheticTotal = std::max(c.m_uSyntheticTotal, 2 * uSize + 400);
    for (int attempt = 0; attempt < 4; ++attempt) {
        CAbsCenterManager* center = CreateCenterManager(c);
        pMarket = center->GetMerchManager()->FindMarket(iMarketId);
        const size_t have = pMarket ? size_t(pMarket->m_MerchsPtr.GetSize()) : 0;
        if (pMarket && have >= uSize)
            return center;
        center->Release();
        if (!pMarket)
            break;
        c.m_uSyntheticTotal += 2 * (uSize - have) + 2;
    }
    pMarket = nullptr;
    return nullptr;
}

class CWholeMarketListener : public CIoViewListner {
public:
    CSmartAttendMerchArray m_aAttends;
    void GetSmartAttendArray(CSmartAttendMerchArray& a) override { a.Append(m_aAttends); }
};

// A center over the embedded market from iStart on the frozen test clock, market iMarketId
// holding at least uSize merchandise, all of it attended. Step moves the
// market and the clock a second on and lets the center's work reach the UI thread.
struct WholeMarketRun {
    WholeMarketRun(const char* pszName, int iMarketId, size_t uSize, int64_t iStart)
        : name(pszName), marketId(iMarketId), size(uSize), start(iStart)
    {
    }
    bool Open(benchmark::State& state)
    {
        home = BenchHome(name);
        std::filesystem::create_directories(home);
        T_CenterConfig c = BenchCenterConfig(home, 1, start);
        center = CreateCenterWithMarket(c, marketId, size, market);
        if (!center) {
            state.SkipWithError("the embedded market has no 5 000-merchandise market");
            return false;
        }
        platform::test::FreezeClock(true);
        for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i)
            whole.m_aAttends.Add(CSmartAttendMerch(market->m_MerchsPtr[i], EDSTPrice));
        center->AddViewListner(&whole);
        center->OnAttendChanged();
        return true;
    }
    void Step()
    {
        center->AdvanceMarketTime(1);
        platform::test::AdvanceClock(1000);
        center->WaitWorkerIdle(INFINITE);
        platform::test::Pump();
    }
    void Close()
    {
        if (center) {
            center->DelViewListner(&whole);
            center->Release();
        }
        platform::test::FreezeClock(false);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    const char* name;
    int marketId;
    size_t size;
    int64_t start;
    std::string home;
    CAbsCenterManager* center = nullptr;
    CMarket* market = nullptr;
    CWholeMarketListener whole;
};

// The popup window a view under test is the child of, and the view in it, both iWidth x iHeight.
inline void CreateHostWindow(CWnd& parent, int iWidth, int iHeight, const wchar_t* pszTitle = L"P")
{
    parent.CreateEx(0, AfxRegisterWndClass(0), pszTitle, WS_POPUP | WS_VISIBLE, 0, 0, iWidth, iHeight, nullptr, nullptr);
}
template <class TView>
void CreateHostedView(TView& view, CWnd& parent, int iWidth, int iHeight, UINT nId = 1)
{
    view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, iWidth, iHeight), &parent, nId);
}

// The main frame the views ask for the center manager.
class CBenchFrame : public CMainFrame {
public:
    CAbsCenterManager* center = nullptr;
    CAbsCenterManager* GetCenterManager() const override { return center; }
};

// One view's surroundings: its folder, the center manager, the main frame if it needs one and
// the popup window it is the child of.
struct CBenchSession {
    std::string home;
    CAbsCenterManager* center = nullptr;
    CBenchFrame* frame = nullptr;
    CWnd parent;

    // The center, given up to 20 s for its market to be ready (the caller checks what it needs).
    CAbsCenterManager* OpenCenter(const T_CenterConfig& c)
    {
        center = CreateCenterManager(c);
        for (int i = 0; center && i < 200 && !center->IsMarketReady(); ++i)
            center->WaitWorkerIdle(100);
        return center;
    }
    void InstallFrame()
    {
        frame = new CBenchFrame;
        frame->center = center;
        AfxGetApp()->m_pMainWnd = frame;
    }
    // Freezes the clock and opens the popup host of iWidth x iHeight.
    void OpenHost(int iWidth, int iHeight)
    {
        platform::test::FreezeClock(true);
        CreateHostWindow(parent, iWidth, iHeight);
    }
    template <class TView>
    void CreateChild(TView& view, int iWidth, int iHeight)
    {
        CreateHostedView(view, parent, iWidth, iHeight);
    }
    // The worker's answers handled (iRounds times), then two seconds on.
    void Settle(int iRounds)
    {
        for (int i = 0; i < iRounds; ++i) {
            center->WaitWorkerIdle(60000);
            platform::test::Pump();
        }
        platform::test::AdvanceClock(2000);
        platform::test::Pump();
    }
    // One simulated second in four steps of 250 ms, the loop run after each.
    static void StepSecond()
    {
        for (int q = 0; q < 4; ++q) {
            platform::test::AdvanceClock(250);
            platform::test::Pump();
        }
    }
    template <class TView>
    void CloseView(TView*& view)
    {
        if (view) {
            view->DestroyWindow();
            parent.DestroyWindow();
            platform::test::Pump();
            view->SetCenterManager(nullptr);
            delete view;
            view = nullptr;
        }
    }
    // The frame, the center, the frozen clock and the folder, after the view is closed.
    void Close()
    {
        if (frame) {
            AfxGetApp()->m_pMainWnd = nullptr;
            delete frame;
            frame = nullptr;
        }
        if (center)
            center->Release();
        center = nullptr;
        platform::test::FreezeClock(false);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
};

}  // namespace benchsupport
