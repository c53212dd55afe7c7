// The player's ticks (one physics tick: engine step and animation; one late tick) next to a whole fixed
// step of the engine with the player in it, and 100 walking characters on the navigation engine (a
// whole frame, MoveTo for every arrived walker) next to the crowd update alone on the same scene.
//
// The crowd baseline is dtCrowd::update called directly for the same agents with the same parameters
// (support/DetourAlone.h), not the engine's crowd. Figures: bench/README.md.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "characters/movement/NavMeshMoveEngine.h"
#include "characters/player/PlayerController.h"
#include "data/PlayerBank.h"
#include "engine/Engine.h"
#include "engine/Navigation.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "frame/GameEntityManager.h"
#include "input/TouchControls.h"
#include "input/VirtualGamepadInputManager.h"
#include "support/DetourAlone.h"

namespace {

engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.prefsFile = std::filesystem::temp_directory_path() / "kg-playerbench-prefs.sqlite";
    o.assetRoot = KG_ASSET_DIR;
    return o;
}

// The player and input canvas templates of the game on an open floor, initialised as the game process
// does, with the stick held half way.
struct PlayerScene {
    engine::Engine engine{Options()};
    Gameplay::Characters::Player::PlayerController* player = nullptr;
    Core::Input::VirtualGamepadInputManager* input = nullptr;
    Services::Data::Player::PlayerBank bank;

    PlayerScene() {
        nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
            {"template": "Player", "id": "player"}, {"template": "InputCanvas", "id": "input"}]})");
        engine.Scenes().LoadSceneFromJson("Bench", scene);
        player = engine.FindObject("Player")->GetComponent<Gameplay::Characters::Player::PlayerController>();
        input = engine.FindObject("InputCanvas")->GetComponent<Core::Input::VirtualGamepadInputManager>();
        input->Init(std::make_shared<Core::Input::TouchControls>());
        Services::Data::GameSettings::PlayerSettings settings;
        player->Init(input, settings, nullptr, bank);
        input->Activate();
        input->StickInputEvent.Raise({0.3f, 0.4f});
    }
    ~PlayerScene() { Gameplay::Level::GameEntity::GameEntityManager().Clear(); }
};

void BM_PlayerPhysicsTick(benchmark::State& state) {
    PlayerScene s;
    for (auto _ : state) s.player->OnFixedUpdate();
}

void BM_PlayerLateTick(benchmark::State& state) {
    PlayerScene s;
    for (auto _ : state) s.player->OnLateUpdate();
}

// A whole engine frame (five in six run a fixed step) with the player ticked by the registry.
void BM_PlayerFixedStepFrame(benchmark::State& state) {
    PlayerScene s;
    Gameplay::Level::GameEntity::GameEntityManager registry;
    struct Forward : engine::Component {
        Gameplay::Level::GameEntity::GameEntityManager* registry = nullptr;
        void OnPhysicsTick() override { registry->OnFixedUpdate(); }
        void OnLateFrame() override { registry->OnLateUpdate(); }
    };
    s.engine.CreateObject("process").AddComponent<Forward>().registry = &registry;
    for (auto _ : state) s.engine.StepFrame();
}

// 100 walkers on a 40 x 50 m floor with interior walls, each sent to a new random point on arrival.
struct WalkerScene {
    engine::Engine engine{Options()};
    std::vector<Gameplay::Characters::Movement::NavMeshMoveEngine*> walkers;

    explicit WalkerScene(int count) {
        engine.CreateObject("floor").AddComponent<engine::NavMeshFloor>().size = {40.0f, 0.2f, 50.0f};
        for (int i = 0; i < 6; ++i) {
            auto& w = engine.CreateObject("wall");
            w.GetTransform().SetPosition({i % 2 ? 11.0f : -11.0f, 0.0f, -10.0f + 10.0f * (i / 2)});
            w.AddComponent<engine::NavMeshObstacle>().size = {18.0f, 2.0f, 0.4f};
        }
        engine::NavMeshBuildSettings settings;
        settings.maxCrowdAgents = count + 8;
        engine::NavigationSystem::Get().Build(settings);
        engine::Random& r = engine.GetRandom();
        for (int i = 0; i < count; ++i) {
            auto& go = engine.CreateObject("walker");
            go.GetTransform().SetPosition({r.Range(-18.0f, 18.0f), 0.0f, r.Range(-23.0f, 23.0f)});
            go.AddComponent<engine::NavMeshAgent>().stoppingDistance = 0.3f;
            auto& e = go.AddComponent<Gameplay::Characters::Movement::NavMeshMoveEngine>();
            e.Init(3.0f, 360.0f);
            walkers.push_back(&e);
        }
        for (int i = 0; i < 120; ++i) Frame();
    }
    void Retarget() {
        engine::Random& r = engine.GetRandom();
        for (auto* w : walkers) {
            auto* agent = w->GetComponent<engine::NavMeshAgent>();
            if (!agent->HasDestination() || agent->Arrived())
                w->MoveTo({r.Range(-18.0f, 18.0f), 0.0f, r.Range(-23.0f, 23.0f)});
        }
    }
    void Frame() {
        Retarget();
        engine.StepFrame();
    }
};

void BM_WalkersFrame(benchmark::State& state) {
    WalkerScene s(static_cast<int>(state.range(0)));
    for (auto _ : state) s.Frame();
}

// dtCrowd::update alone for the same agents with the same parameters (support/DetourAlone.h).
void BM_WalkersDetourCrowdUpdateAlone(benchmark::State& state) {
    WalkerScene s(static_cast<int>(state.range(0)));
    engine::Random& r = s.engine.GetRandom();
    bench::DetourAlone alone(
        *engine::NavigationSystem::Get().Crowd()->Detour(), *engine::NavigationSystem::Get().Mesh(),
        [&] { return glm::vec3(r.Range(-18.0f, 18.0f), 0.0f, r.Range(-23.0f, 23.0f)); }, 0.3f);
    for (auto _ : state) alone.Step(1.0f / 60.0f);
}

BENCHMARK(BM_PlayerPhysicsTick)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PlayerLateTick)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PlayerFixedStepFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkersFrame)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkersDetourCrowdUpdateAlone)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
