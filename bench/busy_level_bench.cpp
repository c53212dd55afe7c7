// A busy level: Level1 with its spawner, reception and return area, in benchmark copies of the level
// and the configuration sized so that 100, 500, 1,000 or 2,000 characters (the game's ChildBoy, ChildGirl,
// ParentMother and ParentFather with their components, colliders and triggers) walk their states at
// once. The reception asks for all its families at once (single spawn), ten spawn points feed them in,
// and the floor runs on south of the entrance so that every family is still on its way while the
// frames are measured.
//
// BM_BusyLevelCrowdOnly calls Detour's dtCrowd::update alone for the same agents with the same
// parameters (the crowd the level built; nobody arrives while measured). BM_BusyLevelFrame steps
// WARM_UP_FRAMES, then measures whole engine frames (input, physics, game ticks, tasks, sequences,
// tweens, navigation), then times dtCrowd::update alone on the same level, so that each row stands
// alone (in a fresh process too). It reports frame_ms and crowd_ms, frame_over_crowd (goal: at most
// 1.2; with repetitions take the ratio of the two medians), engine_us_per_character ((frame - crowd)
// / characters; goal: flat across the sizes), and the same split by Detour's update as the frames ran
// it: frame_crowd_ms, frame_crowd_over_crowd and own_us_per_character ((frame - frame's crowd) /
// characters: the engine's and the game's own cost), all in this thread's processor time;
// allocs_per_frame (a counting allocator; goal 0) and game_s_per_s, the headless speed.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "characters/children/ChildController.h"
#include "characters/parents/CharacterSpawner.h"
#include "characters/parents/ParentController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NavCrowd.h"
#include "engine/Navigation.h"
#include "engine/PhysicsWorld.h"
#include "engine/SceneManager.h"
#include "support/CountingAllocator.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

constexpr int SPAWN_POINTS = 10;

ordered_json Read(const fs::path& file) {
    std::ifstream in(file);
    return ordered_json::parse(in);
}

class BusyLevel {
  public:
    explicit BusyLevel(int characters)
        : _dir(fs::temp_directory_path() / ("kg-busy-bench-" + std::to_string(getpid()))) {
        fs::create_directories(_dir);
        const int families = characters / 2;
        const fs::path assets = KG_ASSET_DIR;

        // The configuration: room at the reception for every family, ten templates of each kind.
        ordered_json config = Read(assets / "config/GameProcessConfig.json");
        auto& process = config["GameProcessConfig"];
        process["_receptionSettings"]["_maxChildrenCount"] = families;
        auto& characterSettings = process["characterSettings"];
        characterSettings["_parentPrefabs"] = ordered_json::array();
        characterSettings["_childPrefabs"] = ordered_json::array();
        for (int i = 0; i < SPAWN_POINTS; ++i) {
            characterSettings["_parentPrefabs"].push_back(i % 2 ? "ParentFather" : "ParentMother");
            characterSettings["_childPrefabs"].push_back(i % 2 ? "ChildGirl" : "ChildBoy");
        }
        std::ofstream(_dir / "config.json") << config.dump();
        // A level's own reception (the scene list's economy) comes before the configuration's: the same
        // room there.
        ordered_json scenes = Read(assets / "config/ScenesDataConfig.json");
        for (auto& scene : scenes["_scenes"])
            if (scene["_levelSettings"].contains("_receptionSettings"))
                scene["_levelSettings"]["_receptionSettings"]["_maxChildrenCount"] = families;
        std::ofstream(_dir / "scenes.json") << scenes.dump();

        // The level: a crowd big enough, single spawn, a long approach from the south.
        ordered_json level = Read(assets / "scenes/Level1.json");
        level["settings"]["navigation"]["maxCrowdAgents"] = characters + 64;
        for (auto& object : level["objects"]) {
            if (object.value("name", "") == "Environment")
                for (auto& part : object["children"])
                    if (part.value("name", "") == "Floor")
                        for (auto& c : part["components"])
                            if (c["type"] == "NavMeshFloor" || c["type"] == "ShapeRenderer") {
                                c["fields"]["size"] = {48, 0.2, 130};
                                c["fields"][c["type"] == "NavMeshFloor" ? "center" : "offset"] = {0, -0.1,
                                                                                                  -34};
                            }
            if (object.value("name", "") == "Lobby")
                for (auto& part : object["children"]) {
                    if (part.value("name", "") == "SpawnPoints") {
                        part["position"] = {-18, 0, -90};
                        for (auto& c : part["components"])
                            if (c["type"] == "CharacterSpawner") c["fields"]["_spawnPositionStep"] = 4;
                    }
                    if (part.value("name", "") == "Reception")
                        for (auto& c : part["components"])
                            if (c["type"] == "ChildrenReceptionArea") c["fields"]["_isSingleSpawn"] = true;
                }
        }

        engine::EngineOptions o;
        o.prefsFile = _dir / "prefs.sqlite";
        o.assetRoot = assets;
        _engine = std::make_unique<engine::Engine>(o);
        nlohmann::json boot = {
            {"objects",
             {{{"name", "GameSettings"},
               {"components",
                {{{"type", "GameSettings"},
                  {"fields", {{"gameProcessConfig", (_dir / "config.json").string()}}}}}}},
              {{"name", "SceneDataManager"},
               {"components",
                {{{"type", "SceneDataManager"},
                  {"fields", {{"_scenesDataConfig", (_dir / "scenes.json").string()}}}}}}}}}};
        _engine->Scenes().LoadSceneFromJson("Boot", boot);
        _engine->Scenes().LoadSceneFromJson("Level1", nlohmann::json::parse(level.dump()));
        _engine->StepFrame();
        _spawner = _engine->FindObjectOfType<LevelEnvironment::CharacterFactory::CharacterSpawner>();

        // Until every family is out and walking.
        for (int frame = 0;
             frame < 60 * 20 && (!_spawner || _spawner->SpawnCount() > 0 || Walking() < characters * 9 / 10);
             ++frame)
            _engine->StepFrame();
    }
    ~BusyLevel() {
        _engine.reset();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    engine::Engine& E() { return *_engine; }
    // Characters whose agent is walking to a destination.
    int Walking() const {
        int n = 0;
        for (auto* agent : _engine->FindObjectsOfType<engine::NavMeshAgent>())
            if (agent->Enabled() && agent->HasDestination() && !agent->Arrived()) ++n;
        return n;
    }

  private:
    fs::path _dir;
    std::unique_ptr<engine::Engine> _engine;
    LevelEnvironment::CharacterFactory::CharacterSpawner* _spawner = nullptr;
};

// This thread's processor time, seconds: on a loaded machine a pinned core is shared with other
// processes, and wall time would count their share into both sides of the ratio unevenly.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int MEASURED_FRAMES = 240;  // four game seconds, all families still on their way in

void BM_BusyLevelCrowdOnly(benchmark::State& state) {
    BusyLevel level(static_cast<int>(state.range(0)));
    dtCrowd* crowd = engine::NavigationSystem::Get().Crowd()->Detour();
    state.counters["walking_before"] = level.Walking();
    const double start = ThreadSeconds();
    for (auto _ : state) crowd->update(1.0f / 60.0f, nullptr);
    const double seconds = ThreadSeconds() - start;
    state.counters["crowd_ms"] = seconds / static_cast<double>(state.iterations()) * 1e3;
    std::vector<dtCrowdAgent*> active(static_cast<size_t>(crowd->getAgentCount()));
    state.counters["active_agents"] = crowd->getActiveAgents(active.data(), static_cast<int>(active.size()));
}

constexpr int WARM_UP_FRAMES =
    300;  // 5 s: the first food portion (3 s spawn delay), the task pool, the physics lists

// Seconds per dtCrowd::update alone on `level`'s crowd, over MEASURED_FRAMES updates.
double CrowdUpdateSeconds(BusyLevel& level) {
    dtCrowd* crowd = engine::NavigationSystem::Get().Crowd()->Detour();
    const double start = ThreadSeconds();
    for (int i = 0; i < MEASURED_FRAMES; ++i) crowd->update(1.0f / 60.0f, nullptr);
    return (ThreadSeconds() - start) / MEASURED_FRAMES;
}

void BM_BusyLevelFrame(benchmark::State& state) {
    const int characters = static_cast<int>(state.range(0));
    BusyLevel level(characters);
    const engine::PhysicsWorld& physics = level.E().System<engine::PhysicsWorld>();
    for (int i = 0; i < WARM_UP_FRAMES; ++i) level.E().StepFrame();
    const int walkingBefore = level.Walking();
    const long long allocs0 = bench::Allocations();
    engine::NavCrowd& navCrowd = *engine::NavigationSystem::Get().Crowd();
    navCrowd.SetDetourClock(&ThreadSeconds);
    const double detour0 = navCrowd.DetourSeconds();
    const double start = ThreadSeconds();
    bench::TraceAllocations(true);
    for (auto _ : state) level.E().StepFrame();
    const double seconds = ThreadSeconds() - start;
    bench::TraceAllocations(false);
    const double inFrameDetourSeconds = navCrowd.DetourSeconds() - detour0;
    navCrowd.SetDetourClock(nullptr);
    bench::PrintAllocationTraces();
    const double allocs = static_cast<double>(bench::Allocations() - allocs0);
    const double frames = static_cast<double>(state.iterations());
    const int walkingAfter = level.Walking();
    // The crowd alone on this very level, right after its frames (the benchmark's timer has stopped with
    // the loop): the ratio needs no other row.
    const double crowdSeconds = CrowdUpdateSeconds(level);
    const double frameSeconds = seconds / frames;
    state.counters["allocs_per_frame"] = allocs / frames;
    state.counters["walking_before"] = walkingBefore;
    state.counters["walking_after"] = walkingAfter;
    state.counters["colliders"] = physics.LastStepStats().colliders;
    state.counters["game_s_per_s"] = frames / 60.0 / seconds;
    state.counters["frame_ms"] = frameSeconds * 1e3;
    state.counters["crowd_ms"] = crowdSeconds * 1e3;
    state.counters["frame_over_crowd"] = frameSeconds / crowdSeconds;
    state.counters["engine_us_per_character"] = (frameSeconds - crowdSeconds) * 1e6 / characters;
    // Detour's update as the frames ran it (the walkers' requests make it do more, or less, than the
    // update timed alone afterwards), and what is left of the frame without it: the engine's and the
    // game's own cost.
    const double frameDetour = inFrameDetourSeconds / frames;
    state.counters["frame_crowd_ms"] = frameDetour * 1e3;
    state.counters["frame_crowd_over_crowd"] = frameDetour / crowdSeconds;
    state.counters["own_us_per_character"] = (frameSeconds - frameDetour) * 1e6 / characters;
}

// The crowd alone as a row of its own; each frame row times the crowd on its own level too.
BENCHMARK(BM_BusyLevelCrowdOnly)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(MEASURED_FRAMES)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyLevelFrame)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(MEASURED_FRAMES)
    ->Unit(benchmark::kMillisecond);

}  // namespace
