// A hired helper in a level: with a short task list (the bathroom, then home) and the player standing
// still, everything that moves children is the helper's. It takes waiting children from the gathering
// points, hands each to the room it needs, takes finished ones to the return area, never holds more than
// its capacity, waits at its post with no work, stops when the level stops; hired helpers are saved per
// level and hired at rising prices.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>

#include "characters/helper/HelperController.h"
#include "characters/parents/CharacterSpawner.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "frame/GameProcess.h"
#include "lobby/ChildrenReturnArea.h"
#include "lobby/GatheringPoint.h"
#include "lobby/HelperHire.h"
#include "rooms/SlotPayZone.h"
#include "settings/IChild.h"
#include "support/GameFixture.h"

namespace {

using Gameplay::Characters::Children::IChild;
using Gameplay::Characters::Helper::HelperController;
using LevelEnvironment::Room::VisitRoomType;

float Ground(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

class HelperTest : public testing_support::GameFixture {
  protected:
    // The shipped configuration with children who need only the bathroom before going home.
    void MakeShortDaySingletons() {
        std::ifstream in(std::string(KG_ASSET_DIR) + "/config/GameProcessConfig.json");
        nlohmann::json config = nlohmann::json::parse(in);
        config["GameProcessConfig"]["characterSettings"]["_childValueTasks"] = nlohmann::json::array(
            {{{"_roomType", "BATHROOM"}, {"_maxProgress", 1}}, {{"_roomType", "EXIT"}, {"_maxProgress", 1}}});
        MakeSingletons(WriteFile("ShortDay.json", config.dump()));
    }
    LevelEnvironment::Room::Lobby::HelperHire& Desk() {
        return *E().FindObjectOfType<LevelEnvironment::Room::Lobby::HelperHire>();
    }
    Gameplay::GameProcess& Process() { return *E().FindObjectOfType<Gameplay::GameProcess>(); }
};

TEST_F(HelperTest, CarriesChildrenToTheRoomTheyNeedAndHomeWithinItsCapacity) {
    Store().SetInt("HelpersLevel1", 1);
    Store().Save();
    MakeShortDaySingletons();
    Enter("Level1");
    ASSERT_EQ(Desk().Hired(), 1);
    HelperController& helper = *Desk().Helpers().at(0);
    ASSERT_TRUE(helper.IsInitialized());

    // What each child needed while on the helper's back, counted when it got off.
    std::map<VisitRoomType, int> handed;
    std::map<IChild*, VisitRoomType> carried;
    int most = 0;
    for (int frame = 0; frame < 240 * 60 && handed[VisitRoomType::EXIT] == 0; ++frame) {
        E().StepFrame();
        const auto& now = helper.Children();
        most = std::max(most, static_cast<int>(now.size()));
        for (auto it = carried.begin(); it != carried.end();)
            if (std::find(now.begin(), now.end(), it->first) == now.end()) {
                ++handed[it->second];
                it = carried.erase(it);
            } else {
                ++it;
            }
        for (IChild* child : now) carried[child] = child->CurrentNeedVisitRoom();
    }
    EXPECT_GT(handed[VisitRoomType::BATHROOM], 0) << "children taken to the room they needed";
    EXPECT_GT(handed[VisitRoomType::EXIT], 0) << "a finished child taken to the return area";
    EXPECT_EQ(handed.size(), 2u) << "nobody handed anywhere else";
    EXPECT_EQ(helper.Delivered(), handed[VisitRoomType::BATHROOM] + handed[VisitRoomType::EXIT]);
    EXPECT_GE(most, 1);
    EXPECT_LE(most, helper.Capacity()) << "never more than its capacity";
    auto* exit = E().FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReturnArea>();
    ASSERT_NE(exit, nullptr);
    EXPECT_GT(exit->ChildGatheringPoint()->Children().size() + exit->ChildGatheringPoint()->TakenChildCount(),
              0u)
        << "a finished child reached the return area with nobody but the helper carrying";
}

TEST_F(HelperTest, WithNoWorkItWaitsAtItsPostAndItStopsWithTheLevel) {
    Store().SetInt("HelpersLevel1", 1);
    Store().Save();
    MakeSingletons();
    Enter("Level1");
    E().FindObjectOfType<LevelEnvironment::CharacterFactory::CharacterSpawner>()->Clear();  // nobody comes
    HelperController& helper = *Desk().Helpers().at(0);
    for (int i = 0; i < 20 * 60; ++i) E().StepFrame();
    EXPECT_EQ(helper.CurrentJob(), HelperController::Job::POST);
    EXPECT_LT(Ground(helper.GetTransform().Position(), helper.Post()), 1.0f);
    EXPECT_EQ(helper.ChildrenCount(), 0);

    // A level that stops (as its completion stops it) stops the helper where it is, whatever it was doing.
    Store().SetInt("HelpersLevel1", 1);
    LeaveLevel();
    MakeSingletons();
    Enter("Level1");
    HelperController& busy = *Desk().Helpers().at(0);
    for (int i = 0; i < 15 * 60 && busy.CurrentJob() != HelperController::Job::PICK; ++i) E().StepFrame();
    ASSERT_EQ(busy.CurrentJob(), HelperController::Job::PICK) << "children arrived";
    for (int i = 0; i < 30; ++i) E().StepFrame();
    Process().StopGame();
    for (int i = 0; i < 10; ++i) E().StepFrame();
    const glm::vec3 stopped = busy.GetTransform().Position();
    for (int i = 0; i < 120; ++i) E().StepFrame();
    EXPECT_LT(Ground(busy.GetTransform().Position(), stopped), 0.05f);
}

TEST_F(HelperTest, HiresAtRisingPricesAreSavedPerLevelAndGoHomeWithTheLevelsCompletion) {
    MakeSingletons();
    Enter("Level1");
    const auto prices = Process().HelperPrices();
    ASSERT_GE(prices.size(), 2u);
    EXPECT_LT(prices[0], prices[1]) << "a second costs more";
    auto* zone = Desk().PayZone();
    EXPECT_EQ(zone->Cost(), prices[0]);
    zone->TryAddMoney(zone->Cost());
    EXPECT_EQ(Desk().Hired(), 1);
    EXPECT_EQ(zone->Cost(), prices[1]);
    LeaveLevel();
    EXPECT_EQ(Committed("HelpersLevel1"), "1");

    MakeSingletons();
    Enter("Level2");
    EXPECT_EQ(Desk().Hired(), 0) << "helpers belong to their level";
    LeaveLevel();
    MakeSingletons();
    Enter("Level1");
    EXPECT_EQ(Desk().Hired(), 1) << "made again when the level is played again";
    Process().LevelCompleted();
    LeaveLevel();
    EXPECT_EQ(Committed("HelpersLevel1"), "0");

    // A broken count is kept and the level starts without helpers.
    Store().SetString("HelpersLevel1", "many");
    MakeSingletons();
    Enter("Level1");
    EXPECT_EQ(Desk().Hired(), 0);
    EXPECT_EQ(Store().GetString("HelpersLevel1Corrupt"), "many");
}

}  // namespace
