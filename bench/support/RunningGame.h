// The game as the application starts it, for benchmarks of whole frames: an engine on a folder of
// assets and a fresh saved game, started at the scene list's start scene (which makes the two
// singletons and routes a new player on to the first level), stepped in frames of 1/60 s.
//
// A benchmark that needs a bigger crowd than a level's file allows plays a copy of the assets in which
// only that level's navigation settings differ (CopyAssetsWithCrowdCapacity): everything else is the
// game's own files, linked.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "support/TempDir.h"

namespace bench {

// Links every file of `from` into `to`, folder by folder, except `scenes/<level>.json`, which is written
// anew with its navigation crowd capacity set to `capacity`.
inline void CopyAssetsWithCrowdCapacity(const std::filesystem::path& from, const std::filesystem::path& to,
                                        const std::string& level, int capacity) {
    namespace fs = std::filesystem;
    const fs::path changed = fs::path("scenes") / (level + ".json");
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path relative = fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(to / relative);
        } else if (relative != changed) {
            fs::create_symlink(fs::absolute(entry.path()), to / relative);
        }
    }
    std::ifstream in(from / changed);
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
    scene["settings"]["navigation"]["maxCrowdAgents"] = capacity;
    std::ofstream(to / changed) << scene.dump(2);
}

class RunningGame {
  public:
    explicit RunningGame(const std::filesystem::path& assets, std::uint64_t seed = 1) {
        engine::log::SetConsoleEnabled(false);
        engine::EngineOptions o;
        o.seed = seed;
        o.prefsFile = _data.Path() / "prefs.sqlite";
        o.assetRoot = assets;
        _engine = std::make_unique<engine::Engine>(o);
    }
    ~RunningGame() {
        if (_engine) _engine->Quit();
        _engine.reset();
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // Starts at the start scene and steps until `level` is the active scene and has run its first frame;
    // throws when it does not get there within ten seconds of game time.
    void StartAt(const std::string& level) {
        // A player who has done the tutorial: the router sends a new one to the tutorial scene.
        _engine->Prefs().SetInt("ShowGameTutorial", 1);
        if (!_engine->Scenes().LoadStartScene().Succeeded())
            throw std::runtime_error("the start scene did not load");
        for (int frame = 0; frame < 600; ++frame) {
            _engine->StepFrame();
            if (_engine->Scenes().ActiveSceneName() == level) {
                _engine->StepFrame();
                return;
            }
        }
        throw std::runtime_error("the game did not reach " + level + " (at " +
                                 _engine->Scenes().ActiveSceneName() + ")");
    }

    engine::Engine& E() { return *_engine; }

  private:
    testing_support::TempDir _data;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace bench
