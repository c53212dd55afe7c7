// The main of every benchmark: the game's components are registered once, as the application registers
// them, then the benchmarks run.
#include <benchmark/benchmark.h>

#include "engine/ComponentRegistry.h"
#include "frame/GameComponents.h"

int main(int argc, char** argv) {
    Gameplay::RegisterGameComponents(engine::ComponentRegistry::Instance());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
