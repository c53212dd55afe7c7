// Two games in one process: each engine owns its input, its objects and their ids, its component types, its
// saved game and the game's singletons and notice channels, so two engines stepped frame by frame in turn
// play exactly the runs they play alone.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "support/TempDir.h"

namespace {

// A game from a fresh saved game, the autopilot playing; the digest is the headless runner's: the scenes
// loaded, then every object's path, whether it is active and its position in millimetres.
class Game {
  public:
    explicit Game(std::uint64_t seed) {
        engine::EngineOptions o;
        o.prefsFile = _dir / "prefs.sqlite";
        o.assetRoot = KG_ASSET_DIR;
        o.seed = seed;
        _engine = std::make_unique<engine::Engine>(o);
        const engine::Engine::Scope current(*_engine);
        _engine->Scenes().SceneLoadedEvent.Subscribe(
            &_visited, [this](const engine::SceneInfo& s) { _visited.push_back(s.name); });
        EXPECT_TRUE(_engine->Scenes().LoadStartScene().Succeeded());
        _autopilot.emplace();
    }
    ~Game() {
        {
            const engine::Engine::Scope current(*_engine);
            _engine->Scenes().SceneLoadedEvent.Unsubscribe(&_visited);
            _autopilot.reset();
            _engine->Quit();
        }
        _engine.reset();
    }

    void Step() {
        const engine::Engine::Scope current(*_engine);
        _autopilot->Update(*_engine);
        _engine->StepFrame();
    }

    std::uint64_t Digest() {
        const engine::Engine::Scope current(*_engine);
        std::uint64_t hash = 14695981039346656037ull;
        auto add = [&hash](const std::string& text) {
            for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
            hash = (hash ^ 0xff) * 1099511628211ull;
        };
        for (const std::string& name : _visited) add(name);
        for (int scene : {0, _engine->Scenes().ActiveScene().id})
            for (engine::GameObject* root : _engine->RootObjects(scene)) AddTree(add, *root);
        return hash;
    }
    const std::vector<std::string>& Visited() const { return _visited; }

  private:
    template <class Add>
    static void AddTree(Add& add, engine::GameObject& object) {
        const glm::vec3 p = object.GetTransform().Position();
        auto mm = [](float v) {
            return static_cast<long long>(std::llround(static_cast<double>(v) * 1000.0));
        };
        add(fmt::format("{}{}@{},{},{}", object.ActiveInHierarchy() ? "" : "-", object.Path(), mm(p.x),
                        mm(p.y), mm(p.z)));
        for (engine::Transform* child : object.GetTransform().Children())
            AddTree(add, child->GetGameObject());
    }

    testing_support::TempDir _tmp;
    const std::filesystem::path& _dir = _tmp.Path();
    std::unique_ptr<engine::Engine> _engine;
    std::optional<Autopilot::Autopilot> _autopilot;
    std::vector<std::string> _visited;
};

constexpr int FRAMES = 60 * 40;  // 40 game seconds: the tutorial's first purchases and the first families

std::uint64_t AloneDigest(std::uint64_t seed) {
    Game game(seed);
    for (int i = 0; i < FRAMES; ++i) game.Step();
    return game.Digest();
}

}  // namespace

TEST(TwoEngines, SteppedInTurnTheyPlayTheRunsTheyPlayAlone) {
    const std::uint64_t alone1 = AloneDigest(1), alone2 = AloneDigest(2);
    ASSERT_NE(alone1, alone2) << "the seeds must give two different runs for the test to tell them apart";

    Game first(1), second(2);
    for (int i = 0; i < FRAMES; ++i) {
        first.Step();
        second.Step();
    }
    EXPECT_EQ(first.Digest(), alone1);
    EXPECT_EQ(second.Digest(), alone2);
    EXPECT_EQ(first.Visited(), second.Visited()) << "both play the same route";
}
