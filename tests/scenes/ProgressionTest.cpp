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

    // The main menu loads the application start scene (the router), which goes to the level after the
    // stored one.
    PressAndArrive<PressMainMenuEvent>("Router");
    ASSERT_TRUE(StepUntilActive("Level2", 6));
    E().StepFrame();
    EXPECT_EQ(Stored(), 1);

    // A restart loads the level again.
    EventBus<PressRestartEvent>::RaiseRegistrationInfo({});
    E().StepFrames(3);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Level2");
    EXPECT_EQ(Stored(), 1);

    EXPECT_EQ(route, (std::vector<std::string>{"Start", "Router", "Level1", "Level2", "Level3", "Level1",
                                               "Router", "Level2", "Level2"}));
    E().Quit();
    EXPECT_EQ(Committed("NextSceneName"), "1");
    EXPECT_EQ(Committed("ShowGameTutorial"), "1");
}
