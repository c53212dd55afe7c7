// The scene loaders and the router, on the real scene list.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/AnalyticsClient.h"
#include "engine/Log.h"
#include "scenes/NextSceneLoader.h"
#include "support/GameFixture.h"

using Services::Scenes::NextSceneLoader;
using json = nlohmann::json;

namespace {

class LoaderTest : public testing_support::GameFixture {
  protected:
    // Enters a scene named "Here" with one object carrying the loader and returns that component.
    // The scene owns it, so use the reference only while "Here" is loaded; each call enters the
    // scene afresh and gives another loader.
    NextSceneLoader& Loader() {
        EnterJson("Here",
                  {{"objects", {{{"name", "Loader"}, {"components", {{{"type", "NextSceneLoader"}}}}}}}});
        NextSceneLoader* loader = E().FindObjectOfType<NextSceneLoader>();
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a function returning a reference.
        EXPECT_NE(loader, nullptr);
        return *loader;
    }
};

}  // namespace

TEST_F(LoaderTest, ALoaderTakesOnlyTheFirstRequestAndTheNoticeIsHeardAfterItsSceneIsGone) {
    MakeSingletons();
    NextSceneLoader& loader = Loader();
    EXPECT_EQ(loader.CurrentScene(), "Here");
    // Capturing starts after the scene has been entered, so the counts below cover the three
    // requests and what follows from them.
    engine::LogCapture log;
    loader.LoadSceneAsync("EngineDemo");
    loader.LoadSceneAsync("Level1");  // ignored
    loader.LoadScene("Level2");       // ignored
    EXPECT_TRUE(loader.IsStartLoadScene());
    // One line for three requests: the two ignored ones never got as far as starting a load.
    EXPECT_EQ(log.Count("Start load next scene..."), 1u);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Here");  // asynchronous: never in the requesting frame
    EXPECT_TRUE(StepUntilActive("EngineDemo", 3));
    EXPECT_EQ(log.Count("Load scene EngineDemo completed!!!"), 1u);
    // Extra frames give a wrongly queued Level1 or Level2 load time to show itself as a change of
    // the active scene.
    E().StepFrames(3);
    EXPECT_EQ(Scenes().ActiveSceneName(), "EngineDemo");
    EXPECT_EQ(log.Count("Load scene"), 1u);  // the listener went with its one notice
}

TEST_F(LoaderTest, LoadsByBuildIndexAndAtOnce) {
    MakeSingletons();
    engine::LogCapture log;
    // The index is looked up by name, so reordering the build list does not break the test.
    Loader().LoadSceneAsync(Scenes().BuildIndexOf("EngineDemo"));
    EXPECT_TRUE(StepUntilActive("EngineDemo", 3));
    EXPECT_TRUE(log.Contains("Load scene EngineDemo completed!!!"));

    // Loader() enters "Here" again first, so EngineDemo is no longer active and the next check can
    // only pass through this load.
    Loader().LoadScene("EngineDemo");  // outside a frame: at once
    EXPECT_EQ(Scenes().ActiveSceneName(), "EngineDemo");
    EXPECT_TRUE(log.Contains("Load next scene..."));
}

TEST_F(LoaderTest, ARequestThatFailsFreesTheLoaderForTheNext) {
    MakeSingletons();
    NextSceneLoader& loader = Loader();
    engine::LogCapture log;
    // No frame is stepped before the two checks below: the failure is reported, and the loader
    // freed, within the call itself.
    loader.LoadSceneAsync("NoSuchScene");
    EXPECT_TRUE(log.Contains("Scene 'NoSuchScene' was not loaded; the loader takes the next request"));
    EXPECT_FALSE(loader.IsStartLoadScene());
    loader.LoadSceneAsync("EngineDemo");
    EXPECT_TRUE(StepUntilActive("EngineDemo", 3));
    // The failure message does not contain "Load scene ", so this counts completion notices: one
    // for EngineDemo and none left over from the failed request.
    EXPECT_EQ(log.Count("Load scene "), 1u);
}

TEST_F(LoaderTest, TheStartSceneSetsTheFramePacingAndLoadsTheAppStartScene) {
    engine::LogCapture log;
    // Establishes the starting state, so that the later check proves the start scene initialised
    // analytics.
    ASSERT_FALSE(E().System<engine::AnalyticsClient>().IsInitialised());
    ASSERT_TRUE(Scenes().LoadStartScene().Succeeded());
    EXPECT_TRUE(E().System<engine::AnalyticsClient>().IsInitialised()) << "the start scene starts analytics";
    EXPECT_EQ(Scenes().TargetFrameRate(), 60);
    EXPECT_EQ(Scenes().VSyncCount(), 0);
    EXPECT_EQ(log.Count("targetFrameRate 60 vSyncCount 0 "), 1u);
    EXPECT_TRUE(StepUntilActive("Router", 3));  // the configured application start scene
    EXPECT_TRUE(log.Contains("Load scene Router completed!!!"));
}

// Each case sets the tutorial flag in the configuration and the two stored values, enters the
// router and checks both the destination and what is stored afterwards. Stored indices count from
// 0, so 1 resumes Level2.
TEST_F(LoaderTest, TheRouterSendsANewPlayerToTheTutorialAndEveryoneElseToTheStoredLevel) {
    struct Case {
        const char* name;
        bool isShowTutorial;
        bool tutorialCompleted;
        std::optional<int> storedIndex;
        const char* destination;
        int tutorialFlagAfter;           // "ShowGameTutorial", 0 when absent
        std::optional<int> storedAfter;  // the resume point once the destination has started
    };
    const Case cases[] = {
        {"new player", true, false, std::nullopt, "GameTutorial", 0, std::nullopt},
        {"tutorial done, nothing stored", true, true, std::nullopt, "Level1", 1, 0},
        {"returning to level 2", true, true, 1, "Level2", 1, 1},
        {"returning to the last level", true, true, 2, "Level3", 1, 2},
        {"tutorial switched off", false, false, std::nullopt, "Level1", 1, 0},
    };
    std::ifstream in(std::string(KG_ASSET_DIR) + "/config/GameProcessConfig.json");
    json config = json::parse(in);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A store file of its own for each case keeps flags and indices from leaking into the next
        // one.
        StartEngine("case" + std::to_string(++n) + ".sqlite");
        // The json object is reused across the cases, so the flag is written every time, not just
        // when it differs.
        config["GameProcessConfig"]["_isShowTutorial"] = c.isShowTutorial;
        MakeSingletons(WriteFile("config.json", config.dump()));
        // The stored values must be in place before the router scene is entered, because they
        // decide where it goes.
        if (c.tutorialCompleted) Store().SetInt("ShowGameTutorial", 1);
        if (c.storedIndex) Store().SetInt("NextSceneName", *c.storedIndex);

        Enter("Router");
        EXPECT_TRUE(StepUntilActive(c.destination, 3)) << Scenes().ActiveSceneName();
        E().StepFrame();  // the destination's start-up (the tutorial stores no resume point)
        EXPECT_EQ(Store().GetInt("ShowGameTutorial", 0), c.tutorialFlagAfter);
        // HasKey separates "nothing stored" from a stored 0, which a default value could not do.
        EXPECT_EQ(Store().HasKey("NextSceneName") ? std::optional<int>(Store().GetInt("NextSceneName"))
                                                  : std::nullopt,
                  c.storedAfter);
    }
}
