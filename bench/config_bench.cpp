// Loading the configuration asset: from disk (as the start scene does) and from text already in memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "settings/GameProcessConfigLoader.h"

using namespace Services::Data::GameSettings;

namespace {
// The file benchmark loads this path and the two text benchmarks read it into memory, so all three
// timings refer to the same document.
const std::string ASSET = std::string(KG_ASSET_DIR) + "/config/GameProcessConfig.json";
}

static void BM_LoadGameProcessConfigFile(benchmark::State& state) {
    for (auto _ : state) {
        auto result = LoadGameProcessConfig(ASSET);
        // A failed load marks the run as an error, so the time of a failure path is not reported
        // as a loading time.
        if (!result.Ok()) state.SkipWithError(result.ErrorText().c_str());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LoadGameProcessConfigFile)->Unit(benchmark::kMicrosecond);

static void BM_ParseGameProcessConfigText(benchmark::State& state) {
    // The text is read before the timed loop, which keeps disk access out of the parse time.
    std::ifstream in(ASSET);
    std::stringstream text;
    text << in.rdbuf();
    const std::string document = text.str();
    for (auto _ : state) {
        auto result = ParseGameProcessConfig(document, "GameProcessConfig.json");
        benchmark::DoNotOptimize(result);
    }
    // Total bytes give a throughput: a 2,000-byte document parsed 1,000 times counts as 2,000,000
    // bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document.size()));
}
BENCHMARK(BM_ParseGameProcessConfigText)->Unit(benchmark::kMicrosecond);

// The bare JSON parse of the same text, for comparison.
static void BM_ParseJsonOnly(benchmark::State& state) {
    std::ifstream in(ASSET);
    std::stringstream text;
    text << in.rdbuf();
    const std::string document = text.str();
    for (auto _ : state) {
        // Comparing this time with the text benchmark's shows what building the settings costs
        // beyond a bare parse.
        auto parsed = nlohmann::json::parse(document);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_ParseJsonOnly)->Unit(benchmark::kMicrosecond);
