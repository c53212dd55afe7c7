// The shipped scene list: every listed scene loads without error; the engine demo scene runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/Navigation.h"
#include "engine/Patrol.h"
#include "engine/PhysicsWorld.h"
#include "engine/SceneManager.h"

TEST(SceneAssets, EveryListedSceneLoadsAndTheDemoRuns) {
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

        // The demo: agents patrol through the door between two rooms, a kinematic body's trigger sweeps
        // round and reports what it overlaps.
        ASSERT_TRUE(scenes.LoadScene("EngineDemo").Succeeded());
        ASSERT_NE(engine::NavigationSystem::Get().Mesh(), nullptr);
        auto& physics = e.System<engine::PhysicsWorld>();
        int reports = 0;
        for (int i = 0; i < 60 * 20; ++i) {
            e.StepFrame();
            reports += physics.LastStepStats().delivered;
        }
        const auto patrols = e.FindObjectsOfType<engine::Patrol>();
        ASSERT_EQ(patrols.size(), 3u);
        for (engine::Patrol* p : patrols) EXPECT_GE(p->ArrivalCount(), 2) << p->GetGameObject().Name();
        EXPECT_GT(reports, 0);
    }
    std::filesystem::remove(o.prefsFile);
}
