// What a level's start costs: the configuration with its template check (as GameSettings loads it), the
// scene list, a level scene (file, objects, navigation mesh) and its start-up frame, and the teardown save.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "scenes/SceneDataManager.h"
#include "scenes/ScenesDataConfig.h"
#include "settings/GameProcessConfigLoader.h"
#include "settings/GameSettings.h"

namespace {

struct BenchEngine {
    BenchEngine() {
        engine::log::SetConsoleEnabled(false);
        dir = std::filesystem::temp_directory_path() / ("kg-level-start-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine::EngineOptions o;
        o.prefsFile = dir / "prefs.sqlite";
        o.assetRoot = KG_ASSET_DIR;
        e = std::make_unique<engine::Engine>(o);
    }
    ~BenchEngine() {
        e.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> e;
};

const nlohmann::json EMPTY = {{"objects", nlohmann::json::array()}};

}  // namespace

static void BM_LoadConfigWithTemplateCheck(benchmark::State& state) {
    BenchEngine b;
    const auto file = std::filesystem::path(KG_ASSET_DIR) / "config/GameProcessConfig.json";
    const auto check = Services::Data::GameSettings::EngineTemplateCheck(*b.e);
    for (auto _ : state) {
        auto result = Services::Data::GameSettings::LoadGameProcessConfig(file, check);
        if (!result.Ok()) state.SkipWithError(result.ErrorText().c_str());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LoadConfigWithTemplateCheck)->Unit(benchmark::kMicrosecond);

static void BM_LoadScenesDataConfig(benchmark::State& state) {
    const auto file = std::filesystem::path(KG_ASSET_DIR) / "config/ScenesDataConfig.json";
    for (auto _ : state) {
        auto result = Services::Data::Scene::LoadScenesDataConfig(file, "config/ScenesDataConfig.json");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LoadScenesDataConfig)->Unit(benchmark::kMicrosecond);

// Level1 loaded at once (file, 40 objects, navigation mesh of the floor and 17 walls), then unloaded.
static void BM_LoadLevelScene(benchmark::State& state) {
    BenchEngine b;
    auto& scenes = b.e->Scenes();
    for (auto _ : state) {
        if (!scenes.LoadScene("Level1").Succeeded()) state.SkipWithError("Level1 did not load");
        state.PauseTiming();
        scenes.LoadSceneFromJson("Empty", EMPTY);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMillisecond);

// The same with the singletons present: the load, the start-up frame (initialisation of the rooms from
// the saved game) and the teardown that commits rooms and resume point.
static void BM_LevelStartAndTeardown(benchmark::State& state) {
    BenchEngine b;
    auto& scenes = b.e->Scenes();
    b.e->CreateObject("GameSettings").AddComponent<Services::Data::GameSettings::GameSettings>();
    b.e->CreateObject("SceneDataManager").AddComponent<SceneDataManager>();
    for (auto _ : state) {
        scenes.LoadScene("Level1");
        b.e->StepFrame();
        scenes.LoadSceneFromJson("Empty", EMPTY);
    }
}
BENCHMARK(BM_LevelStartAndTeardown)->Unit(benchmark::kMillisecond);
