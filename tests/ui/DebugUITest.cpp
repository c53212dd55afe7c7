// The debug overlay: hidden from its first frame unless the configuration shows it; its restart
// reloads the active scene.
#include "ui/DebugUI.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "support/GameFixture.h"

namespace {

// Each test loads a scene holding one DebugUI, or adds the component to a running scene, then
// steps a frame so that its start-up runs before anything is checked. What differs is the setup:
// settings made from an edited configuration, no settings at all, or a loaded scene to restart.
class DebugUITest : public testing_support::GameFixture {
  protected:
    // The game's configuration with `_isShowDebugUI` set as given.
    std::string Config(bool show) {
        // Starts from the game's own configuration and overrides one flag, so the other settings
        // stay as they are.
        std::ifstream in(std::string(KG_ASSET_DIR) + "/config/GameProcessConfig.json");
        std::stringstream text;
        text << in.rdbuf();
        auto doc = nlohmann::ordered_json::parse(text.str());
        doc["GameProcessConfig"]["_isShowDebugUI"] = show;
        return WriteFile("config.json", doc.dump());
    }
    static nlohmann::json Overlay() {
        return nlohmann::json::parse(
            R"({"objects": [{"name": "Debug", "components": [{"type": "DebugUI"}]}]})");
    }
};

}  // namespace

TEST_F(DebugUITest, ShownOnlyWhenTheConfigurationSaysSo) {
    for (bool show : {false, true}) {
        // A new engine and store for each pass, so the second reads its own configuration.
        StartEngine(show ? "shown.sqlite" : "hidden.sqlite");
        MakeSingletons(Config(show));
        ASSERT_TRUE(Scenes().LoadSceneFromJson("Overlay", Overlay()).Succeeded());
        // Taken before the step: once hidden, the object is not found by name.
        engine::GameObject* debug = E().FindObject("Debug");
        ASSERT_NE(debug, nullptr);
        E().StepFrame();
        EXPECT_EQ(debug->ActiveSelf(), show) << "decided before the first frame";
    }
}

TEST_F(DebugUITest, WithoutSettingsTheOverlayStaysHidden) {
    // Capturing starts before the load so that messages from start-up are caught too.
    engine::LogCapture cap;
    ASSERT_TRUE(Scenes().LoadSceneFromJson("Overlay", Overlay()).Succeeded());
    engine::GameObject* debug = E().FindObject("Debug");
    E().StepFrame();
    EXPECT_FALSE(debug->ActiveSelf());
    EXPECT_TRUE(cap.Contains("no GameSettings"));
}

TEST_F(DebugUITest, RestartReloadsTheActiveScene) {
    Enter("EngineDemo");
    auto& marker = E().CreateObject("added after the load");
    auto& overlay = marker.AddComponent<Core::Helpers::DebugUI>();
    E().StepFrame();
    // The name is the same before and after a reload, so the id is kept to tell the copies apart.
    const engine::SceneInfo before = Scenes().ActiveScene();
    overlay.RestartCurrentScene();
    E().StepFrame();
    EXPECT_EQ(Scenes().ActiveSceneName(), "EngineDemo");
    EXPECT_NE(Scenes().ActiveScene().id, before.id) << "a fresh copy of the scene";
    EXPECT_EQ(E().FindObject("added after the load"), nullptr);
}
