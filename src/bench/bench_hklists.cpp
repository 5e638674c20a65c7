// The runner of the Hong Kong list benchmarks (bench_hklists_*.cpp): the views and the center
// manager need the UI thread's message loop, so the benchmarks run inside the application's
// initialisation, offscreen, with a home folder of their own.
#include "bench_support.h"

namespace {

benchsupport::CBenchApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "hklists", true);
}
