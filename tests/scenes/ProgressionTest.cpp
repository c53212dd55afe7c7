// The resume point through a whole run on the real scenes: start scene, router, levels completed and
// continued, the wrap after the last level, the main menu and a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/EventBus.h"
#include "frame/GameEvents.h"
#include "frame/GameProcess.h"
#include "support/GameFixture.h"

using namespace Services::Events;

namespace {

class ProgressionTest : public testing_support::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Scenes().SceneLoadedEvent.Subscribe(this,
                                            [this](const engine::SceneInfo& s) { route.push_back(s.name); });
    }
    void TearDown() override {
        Scenes().SceneLoadedEvent.Unsubscribe(this);
        GameFixture::TearDown();
    }
    int Stored() { return Store().GetInt("NextSceneName", -1); }
    // Completes the running level; the next level is stored before any load starts.
    void Complete() {
        auto* process = E().FindObjectOfType<Gameplay::GameProcess>();
        ASSERT_NE(process, nullptr);
        process->LevelCompleted();
        EXPECT_FALSE(Scenes().IsLoading());
    }
    template <class Press>
    void PressAndArrive(const std::string& scene) {
        EventBus<Press>::RaiseRegistrationInfo({});
        ASSERT_TRUE(StepUntilActive(scene, 6)) << Scenes().ActiveSceneName();
        E().StepFrame();  // its start-up
    }

    std::vector<std::string> route;
};

}  // namespace

TEST_F(ProgressionTest, TheResumePointMovesWithStartUpCompletionTheWrapAndTheRouter) {
    Store().SetInt("ShowGameTutorial", 1);  // a player who has done the tutorial
    ASSERT_TRUE(Scenes().LoadStartScene().Succeeded());
    ASSERT_TRUE(StepUntilActive("Level1", 6));
    E().StepFrame();
    EXPECT_EQ(Stored(), 0);  // nothing was stored: the router's first level, then its own start-up

    Complete();
    EXPECT_EQ(Stored(), 1);
    PressAndArrive<PressContinueEvent>("Level2");
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(Committed("NextSceneName"), "1");  // Level1's teardown committed it

    Complete();
    EXPECT_EQ(Stored(), 2);
    PressAndArrive<PressContinueEvent>("Level3");
    EXPECT_EQ(Stored(), 2);

    Complete();
    EXPECT_EQ(Stored(), 0);  // after the last level: the first
    PressAndArrive<PressContinueEvent>("Level1");
    EXPECT_EQ(Stored(), 0);

    // The main menu loads the application start scene (the router), which resumes the stored level.
    PressAndArrive<PressMainMenuEvent>("Router");
    ASSERT_TRUE(StepUntilActive("Level1", 6));
    E().StepFrame();
    EXPECT_EQ(Stored(), 0);

    // A restart loads the level again.
    EventBus<PressRestartEvent>::RaiseRegistrationInfo({});
    E().StepFrames(3);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Level1");
    EXPECT_EQ(Stored(), 0);

    EXPECT_EQ(route, (std::vector<std::string>{"Start", "Router", "Level1", "Level2", "Level3", "Level1",
                                               "Router", "Level1", "Level1"}));
    E().Quit();
    EXPECT_EQ(Committed("NextSceneName"), "0");
    EXPECT_EQ(Committed("ShowGameTutorial"), "1");
}

TEST_F(ProgressionTest, ARelaunchResumesTheStoredLevelAndOnlyACompletionMovesItOn) {
    struct Launch {
        const char* name;
        bool completeBefore;  // the previous run completed its level before the game was closed
        const char* level;
    };
    const Launch launches[] = {
        {"first run after the tutorial", false, "Level1"}, {"relaunch without completing", false, "Level1"},
        {"completion, then relaunch", true, "Level2"},     {"the next completion", true, "Level3"},
        {"after the last level", true, "Level1"},
    };
    Store().SetInt("ShowGameTutorial", 1);  // a player who has done the tutorial
    Store().Save();
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.name);
        if (l.completeBefore) Complete();
        E().Quit();
        StartEngine();  // the same saved game
        ASSERT_TRUE(Scenes().LoadStartScene().Succeeded());
        for (int i = 0; i < 10 && Scenes().ActiveSceneName().rfind("Level", 0) != 0; ++i) E().StepFrame();
        EXPECT_EQ(Scenes().ActiveSceneName(), l.level);
        E().StepFrame();  // its start-up
    }
}
