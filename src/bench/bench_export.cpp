// The runner of the export benchmarks (bench_export_*.cpp): the exports and the live workbook
// need the UI thread's message loop, so the benchmarks run inside the application's
// initialisation, offscreen, with a home folder of their own.
#include "bench_support.h"

namespace {

benchsupport::CBenchApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "export", true);
}
