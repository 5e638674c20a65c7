// The market-profile benchmarks' program (the cases are in bench_marketprofile*.cpp).
#include "bench_support.h"

namespace {
benchsupport::CBenchApp theApp;
}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunBenchMain(argc, argv, "marketprofile", false);
}
