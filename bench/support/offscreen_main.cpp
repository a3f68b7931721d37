// The main() of the window benchmarks: the offscreen platform unless one is chosen,
// the windowing layer, then the benchmarks.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/ui/application.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    plat::StartApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
