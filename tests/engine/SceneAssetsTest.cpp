// The shipped scene list: every listed scene loads without error; the engine demo scene turns.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/SceneManager.h"

TEST(SceneAssets, EveryListedSceneLoadsAndTheDemoTurns) {
    engine::EngineOptions o;
    o.prefsFile =
        std::filesystem::temp_directory_path() / ("scene-assets-test-" + std::to_string(getpid()) + ".db");
    o.assetRoot = KG_ASSET_DIR;
    {
        engine::Engine e(o);
        auto& scenes = e.Scenes();
        ASSERT_FALSE(scenes.SceneNames().empty());
        for (const std::string& name : scenes.SceneNames()) {
            engine::SceneLoadOperation op = scenes.LoadScene(name);
            EXPECT_TRUE(op.Succeeded()) << (op.Error() ? op.Error()->ToString() : name);
        }

        ASSERT_TRUE(scenes.LoadScene("EngineDemo").Succeeded());
        engine::GameObject* marker = e.FindObject("Marker");
        ASSERT_NE(marker, nullptr);
        e.StepSeconds(2.0);  // the turntable turns 45 degrees a second: the marker goes from +x to +z
        const glm::vec3 p = marker->GetTransform().Position();
        EXPECT_NEAR(p.x, 0.0f, 1e-3f);
        EXPECT_NEAR(p.z, -2.0f, 1e-3f);
    }
    std::filesystem::remove(o.prefsFile);
}
