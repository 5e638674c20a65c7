// The runner of the Hong Kong list benchmarks (bench_hklists_*.cpp): the views and the center
// manager need the UI thread's message loop, so the benchmarks run inside the application's
// initialisation, offscreen, with a home folder of their own.
#include "afxwin.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

int g_iHkListsArgc = 0;
char** g_ppHkListsArgv = nullptr;

class CHkListsBenchApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        benchmark::Initialize(&g_iHkListsArgc, g_ppHkListsArgv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return FALSE;
    }
};
CHkListsBenchApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    g_iHkListsArgc = argc;
    g_ppHkListsArgv = argv;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("QT_QPA_OFFSCREEN_SCREEN_SIZE"))
        setenv("QT_QPA_OFFSCREEN_SCREEN_SIZE", "1920x1080", 0);
    const std::string home = "/tmp/vexa-bench-hklists-home-" + std::to_string(getpid());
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
