// The main of the game folders' benchmarks: they run in the game as the app wires it.
#include <benchmark/benchmark.h>

#include "app/root/game_wiring.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ardenfall::InstallGameWiring();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
