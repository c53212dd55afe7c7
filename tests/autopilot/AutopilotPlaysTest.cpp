// The autopilot on the shipped game: from a fresh saved game it plays the first level to completion by
// the stick alone, presses the win screen's Continue and goes on into the second level.
#include <gtest/gtest.h>

#include "autopilot/Autopilot.h"
#include "autopilot/AutopilotView.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "support/GameFixture.h"

namespace {

// Game seconds the tuned economy allows for a level (30 minutes) and a margin for an unlucky run.
constexpr double LEVEL_BUDGET = 30 * 60.0;
constexpr double MARGIN = 5 * 60.0;

class AutopilotPlaysTest : public testing_support::GameFixture {};

TEST_F(AutopilotPlaysTest, CompletesTheFirstLevelAndContinuesIntoTheSecond) {
    ASSERT_TRUE(Scenes().LoadStartScene().Succeeded());
    ASSERT_TRUE(StepUntilActive("Level1", 600));

    Autopilot::Autopilot autopilot;
    const int limit = static_cast<int>((LEVEL_BUDGET + MARGIN) * 60.0);
    int frame = 0;
    for (; frame < limit && Scenes().ActiveSceneName() != "Level2"; ++frame) {
        autopilot.Update(E());
        E().StepFrame();
    }
    ASSERT_EQ(Scenes().ActiveSceneName(), "Level2")
        << "after " << frame / 60.0 << " game seconds, " << autopilot.Replans() << " replans, "
        << autopilot.DroppedTasks() << " dropped tasks";
    EXPECT_EQ(autopilot.ContinuePresses(), 1);

    // Level 2 starts from its default rooms: one working slot and one for sale in each room.
    for (int i = 0; i < 120 && !Autopilot::Observe(E()).inLevel; ++i) E().StepFrame();
    const Autopilot::LevelView view = Autopilot::Observe(E());
    ASSERT_TRUE(view.inLevel);
    for (const Autopilot::RoomView& room : view.rooms) {
        if (room.type == Autopilot::VisitRoomType::EXIT) continue;
        EXPECT_EQ(room.workingSlots, 1) << ToString(room.type);
    }
    EXPECT_EQ(view.payZones.size(), 4u);

    // The store holds the next level and the default rooms.
    EXPECT_EQ(Committed("NextSceneName"), "1");
    const auto rooms = Committed("RoomData");
    ASSERT_TRUE(rooms.has_value());
    EXPECT_EQ(rooms->find(R"("CurrentState":2},{"Level":0,"ID":1)") != std::string::npos, true) << *rooms;
}

}  // namespace
