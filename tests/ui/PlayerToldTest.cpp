// What the screen tells the player beside the rules: the pause button's pause (game time and every timer
// stop, resume continues where it stood), the tutorial arrow leading along the walkable path, and the
// progress strip's count of bought slots and next price on a real level.
#include <gtest/gtest.h>

#include "engine/Transform.h"
#include "lobby/HelperHire.h"
#include "rooms/UpgradeStation.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

#include "autopilot/Autopilot.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Navigation.h"
#include "engine/Task.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/UiSystem.h"
#include "frame/GameProcess.h"
#include "rooms/InteractionRoom.h"
#include "rooms/SlotPayZone.h"
#include "support/GameFixture.h"
#include "tutorial/NavigationArrow.h"
#include "ui/ComfortSettingsView.h"
#include "ui/GamePause.h"
#include "ui/LevelProgressView.h"

namespace {

using Gameplay::Level::UI::ComfortSettingsView;
using Gameplay::Level::UI::GamePause;
using Gameplay::Level::UI::LevelProgressView;

engine::Task<> WaitTenthOfASecond(int* doneAtFrame) {
    co_await engine::Delay(100);
    *doneAtFrame = engine::Time::FrameCount();
}

class PlayerToldTest : public testing_support::GameFixture {
  protected:
    void LoadScreens() {
        E().System<engine::UiSystem>().SetScreenSize(540, 960);
        ASSERT_TRUE(
            Scenes().LoadSceneFromJson("Screens", {{"objects", {{{"template", "Screens"}}}}}).Succeeded());
        E().StepFrame();
        pause = E().FindObjectOfType<GamePause>();
        ASSERT_NE(pause, nullptr);
    }
    engine::Button& ButtonOf(const std::string& name) {
        return *E().FindObject(name)->GetComponent<engine::Button>();
    }
    bool PanelShown() {
        for (engine::GameObject* root : E().RootObjects(E().ActiveSceneId()))
            for (engine::Transform* child : root->GetTransform().Children())
                if (child->GetGameObject().Name() == "PauseBlockPanel")
                    return child->GetGameObject().ActiveInHierarchy();
        return false;
    }
    // Frames from starting a 0.1 s wait to its end, with `pausedFrames` of pause after the second frame.
    int FramesOfATenthWith(int pausedFrames, const std::string& resumeWith) {
        int done = -1;
        const int start = engine::Time::FrameCount();
        WaitTenthOfASecond(&done).Forget();
        E().StepFrames(2);
        if (pausedFrames > 0) {
            ButtonOf("PauseButton").Click();
            EXPECT_TRUE(pause->IsPaused());
            EXPECT_TRUE(PanelShown());
            const double frozen = engine::Time::Now();
            E().StepFrames(pausedFrames);
            EXPECT_EQ(engine::Time::Now(), frozen) << "game time stands";
            EXPECT_EQ(done, -1) << "no timer ends while paused";
            ButtonOf(resumeWith).Click();
            EXPECT_FALSE(pause->IsPaused());
            EXPECT_FALSE(PanelShown());
        }
        for (int i = 0; i < 60 && done < 0; ++i) E().StepFrame();
        return done - start;
    }
    GamePause* pause = nullptr;
};

// A slot's pay zone, not the upgrade station's or the helper desk's.
bool SellsASlot(const LevelEnvironment::Room::SlotPayZone& zone) {
    const engine::Transform* parent = zone.GetTransform().Parent();
    return !parent || (!parent->GetGameObject().GetComponent<LevelEnvironment::Room::UpgradeStation>() &&
                       !parent->GetGameObject().GetComponent<LevelEnvironment::Room::Lobby::HelperHire>());
}

TEST_F(PlayerToldTest, ThePauseButtonStopsEveryTimerAndResumeGoesOnWhereItStood) {
    LoadScreens();
    const int unpaused = FramesOfATenthWith(0, "");
    ASSERT_GT(unpaused, 0);
    EXPECT_EQ(FramesOfATenthWith(30, "PauseButton"), unpaused + 30) << "a second press resumes";
    EXPECT_EQ(FramesOfATenthWith(45, "PauseResumeButton"), unpaused + 45) << "the panel's button resumes";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // The comfort settings hold their own pause: the pause button leaves it to them.
    auto* comfort = E().FindObjectOfType<ComfortSettingsView>();
    ASSERT_NE(comfort, nullptr);
    comfort->Open();
    ButtonOf("PauseButton").Click();
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(E().FindObject("PauseResumeButton"), nullptr)
        << "the comfort settings' pause has no resume button";
    comfort->Close();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // The autopilot, finding the game paused, presses resume as a person would.
    ButtonOf("PauseButton").Click();
    ASSERT_TRUE(pause->IsPaused());
    Autopilot::Autopilot autopilot;
    autopilot.Update(E());
    EXPECT_FALSE(pause->IsPaused());
}

// Two rooms split at z = 0 by a wall with a 4 m door at x in [-2, 2]; the arrow stands in the south room
// and its target in the north one, straight behind the wall.
TEST_F(PlayerToldTest, TheArrowPointsAtThePathsNextCornerNotThroughTheWall) {
    using nlohmann::json;
    auto wall = [](float x) {
        return json{{"name", "Wall"},
                    {"position", {x, 0, 0}},
                    {"components", {{{"type", "NavMeshObstacle"}, {"fields", {{"size", {8, 2, 0.4}}}}}}}};
    };
    EnterJson(
        "Walls",
        {{"objects",
          {{{"name", "Floor"},
            {"components", {{{"type", "NavMeshFloor"}, {"fields", {{"size", {20, 0.2, 20}}}}}}}},
           wall(-6.0f),
           wall(6.0f),
           {{"name", "Arrow"}, {"position", {-6, 0, -5}}, {"components", {{{"type", "NavigationArrow"}}}}},
           {{"name", "Target"}, {"position", {-6, 0, 5}}}}}});
    ASSERT_NE(E().FindSystem<engine::NavigationSystem>()->Mesh(), nullptr);
    auto* arrow = E().FindObject("Arrow")->GetComponent<Gameplay::Tutorial::NavigationArrow>();
    arrow->Init();
    arrow->TrackingPoint(E().FindObject("Target")->GetTransform());
    E().StepFrame();
    const glm::vec3 forward = arrow->GetTransform().Forward();
    // Toward the door's near post (about (-2, 0) less the agent's margin), not along +z into the wall.
    const glm::vec2 toDoor = glm::normalize(glm::vec2(-2.0f - -6.0f, 0.0f - -5.0f));
    EXPECT_GT(glm::dot(glm::vec2(forward.x, forward.z), toDoor), 0.98f)
        << "forward (" << forward.x << ", " << forward.z << ")";
    // Through the door, the target is in sight: the arrow points straight at it.
    arrow->GetTransform().SetPosition({-6.0f, 0.0f, 2.0f});
    E().StepFrame();
    EXPECT_NEAR(arrow->GetTransform().Forward().x, 0.0f, 1e-3f);
    EXPECT_GT(arrow->GetTransform().Forward().z, 0.99f);
}

TEST_F(PlayerToldTest, TheProgressStripCountsBoughtSlotsAndShowsTheNextPrice) {
    EXPECT_EQ(Gameplay::Level::UI::LevelDisplayName("Level1"), "Level 1");
    EXPECT_EQ(Gameplay::Level::UI::LevelDisplayName("Level12"), "Level 12");
    EXPECT_EQ(Gameplay::Level::UI::LevelDisplayName("GameTutorial"), "Tutorial");
    EXPECT_EQ(Gameplay::Level::UI::LevelDisplayName("Lobby"), "Lobby");

    MakeSingletons();
    Enter("Level1");
    E().StepFrame();
    auto* view = E().FindObjectOfType<LevelProgressView>();
    auto* process = E().FindObjectOfType<Gameplay::GameProcess>();
    ASSERT_TRUE(view && process);
    auto text = [&](const char* name) {
        return E().FindObject(name)->GetComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(text("LevelName"), "Level 1");
    // A new kindergarten: the first slot of each room works, the second of each is for sale at 3.
    int total = 0;
    for (auto* room : process->Rooms()) total += static_cast<int>(room->InteractionSlots().size());
    EXPECT_EQ(view->Shown().bought, 4);
    EXPECT_EQ(view->Shown().total, total);
    EXPECT_EQ(text("ProgressCount"), "4/" + std::to_string(total));
    EXPECT_EQ(text("NextPrice"), "3$");

    // Each purchase counts at once; a partly paid zone shows what it still misses.
    for (int bought = 5; bought <= 6; ++bought) {
        LevelEnvironment::Room::SlotPayZone* zone = nullptr;
        for (auto* z : E().FindObjectsOfType<LevelEnvironment::Room::SlotPayZone>())
            if (z->GetGameObject().ActiveInHierarchy() && z->Cost() > 0 && SellsASlot(*z)) zone = z;
        ASSERT_NE(zone, nullptr);
        zone->TryAddMoney(zone->Cost());
        E().StepFrame();
        EXPECT_EQ(view->Shown().bought, bought);
        EXPECT_EQ(text("ProgressCount"), std::to_string(bought) + "/" + std::to_string(total));
    }
    for (auto* z : E().FindObjectsOfType<LevelEnvironment::Room::SlotPayZone>())
        if (z->GetGameObject().ActiveInHierarchy() && z->Cost() == 3) {
            z->TryAddMoney(2);
            break;
        }
    E().StepFrame();
    EXPECT_EQ(text("NextPrice"), "1$");
}

TEST_F(PlayerToldTest, TheWinScreenNamesTheLevelAndItsButtonGoesOnAtOnce) {
    MakeSingletons();
    Enter("Level1");
    auto* process = E().FindObjectOfType<Gameplay::GameProcess>();
    ASSERT_NE(process, nullptr);
    process->LevelCompleted();
    E().StepFrame();
    engine::GameObject* name = E().FindObject("WinLevelName");
    engine::GameObject* next = E().FindObject("NextLevelButton");
    ASSERT_TRUE(name && next) << "both show on the win screen";
    EXPECT_EQ(name->GetComponent<engine::Text>()->GetText(), "Level 1");
    engine::Button& button = *next->GetComponent<engine::Button>();
    button.Click();
    EXPECT_FALSE(button.Interactable()) << "one press";
    // The next level comes at once, well before the count-up's own end (about two seconds).
    EXPECT_TRUE(StepUntilActive("Level2", 20));
}

}  // namespace
