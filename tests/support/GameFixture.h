// A running engine on the game's real assets with a fresh saved game, for tests of the frame and the scene
// progression. The two singletons come from a small boot scene (as the start scene makes them) with
// assets of the test's choosing; levels load through the real scene manager.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "support/TempDir.h"

namespace testing_support {

// What a committed key holds in a store file, read with a connection of its own (so only what was
// committed is seen). `file` may not exist yet.
inline std::optional<std::string> CommittedValue(const std::filesystem::path& file, const std::string& key) {
    if (!std::filesystem::exists(file)) return std::nullopt;
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return out;
}

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override { StartEngine(); }
    void TearDown() override { _engine.reset(); }

    // A new engine on the saved game in `prefsName` (a file in the test's folder).
    void StartEngine(const std::string& prefsName = "prefs.sqlite") {
        _engine.reset();
        _prefsFile = _dir / prefsName;
        engine::EngineOptions o;
        o.prefsFile = _prefsFile;
        o.assetRoot = KG_ASSET_DIR;
        o.seed = 5;
        _engine = std::make_unique<engine::Engine>(o);
    }
    engine::Engine& E() { return *_engine; }
    engine::SceneManager& Scenes() { return _engine->Scenes(); }
    engine::PreferenceStore& Store() { return _engine->Prefs(); }
    const std::filesystem::path& PrefsFile() const { return _prefsFile; }
    std::optional<std::string> Committed(const std::string& key) const {
        return CommittedValue(PrefsFile(), key);
    }

    // Writes a file into the test's folder and returns its absolute path (an asset field given an
    // absolute path reads it from there).
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(_dir / name, std::ios::binary) << text;
        return (_dir / name).string();
    }

    // The two singletons, from a boot scene as the start scene has them.
    void MakeSingletons(const std::string& configAsset = "config/GameProcessConfig.json",
                        const std::string& scenesAsset = "config/ScenesDataConfig.json") {
        nlohmann::json boot = {
            {"objects",
             {{{"name", "GameSettings"},
               {"components",
                {{{"type", "GameSettings"}, {"fields", {{"gameProcessConfig", configAsset}}}}}}},
              {{"name", "SceneDataManager"},
               {"components",
                {{{"type", "SceneDataManager"}, {"fields", {{"_scenesDataConfig", scenesAsset}}}}}}}}}};
        ASSERT_TRUE(Scenes().LoadSceneFromJson("Boot", boot).Succeeded());
    }

    // Loads a scene at once and steps one frame, so that its start-up (first enable) has run.
    void Enter(const std::string& scene) {
        ASSERT_TRUE(Scenes().LoadScene(scene).Succeeded()) << scene;
        E().StepFrame();
    }
    void EnterJson(const std::string& name, nlohmann::json scene) {
        ASSERT_TRUE(Scenes().LoadSceneFromJson(name, std::move(scene)).Succeeded()) << name;
        E().StepFrame();
    }
    // Steps frames until `scene` is the active scene (at most `frames`).
    bool StepUntilActive(const std::string& scene, int frames = 10) {
        for (int i = 0; i < frames && Scenes().ActiveSceneName() != scene; ++i) E().StepFrame();
        return Scenes().ActiveSceneName() == scene;
    }
    // Unloads the active level by loading an empty scene: the level's teardown runs.
    void LeaveLevel() {
        ASSERT_TRUE(Scenes().LoadSceneFromJson("Empty", {{"objects", nlohmann::json::array()}}).Succeeded());
    }

    TempDir _dir;
    std::filesystem::path _prefsFile;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testing_support
