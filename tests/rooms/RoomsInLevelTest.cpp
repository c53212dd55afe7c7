// A real child in a real level: put into the bathroom it queues, is seated at the working bath,
// bathes and waits at the room's exit; carried into the dining room it is seated at a table, eats the
// food brought to its place and waits at that room's exit.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

#include "characters/children/fsm/ChildWaitState.h"

#include "characters/children/ChildController.h"
#include "engine/GameObject.h"
#include "engine/ObjectTemplate.h"
#include "engine/Transform.h"
#include "frame/GameProcess.h"
#include "items/FoodItem.h"
#include "items/IFactoryStorage.h"
#include "lobby/GatheringPoint.h"
#include "rooms/InteractionRoom.h"
#include "rooms/Table.h"
#include "rooms/TablePlace.h"
#include "settings/GameSettings.h"
#include "support/GameFixture.h"

namespace {

using Gameplay::Characters::Children::ChildController;
using Gameplay::Characters::Children::ChildStatus;
using LevelEnvironment::GameItems::Food::FoodItem;
using LevelEnvironment::Room::InteractionRoom;
using LevelEnvironment::Room::VisitRoomType;

template <class T>
struct Storage : Services::Pooling::IFactoryStorage<T> {
    void ReturnToStorage(T* item) override { returned.push_back(item); }
    std::vector<T*> returned;
};

class RoomsInLevelTest : public testing_support::GameFixture {
  protected:
    template <class F>
    bool StepUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i) E().StepFrame();
        return done();
    }
    // A child that walked to `point` waits there (it arrives within one ground unit).
    static bool WaitsAt(const ChildController& child, glm::vec3 point) {
        const glm::vec3 p = child.GetTransform().Position();
        return child.IsInState<Gameplay::Characters::FSM::Children::ChildWaitState>() &&
               glm::length(glm::vec2(p.x - point.x, p.z - point.z)) < 1.0f;
    }

    Storage<ChildController> children;
    Storage<FoodItem> food;
};

}  // namespace

TEST_F(RoomsInLevelTest, AChildQueuesIsSeatedPerformsEatsAndIsReleasedToEachRoomsExit) {
    MakeSingletons();
    Enter("Level1");
    auto* process = E().FindObjectOfType<Gameplay::GameProcess>();
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(process->IsGameRun());
    InteractionRoom* bathroom = process->Rooms()[0];
    InteractionRoom* dining = process->Rooms()[2];
    ASSERT_EQ(dining->RoomType(), VisitRoomType::DINING_ROOM);

    // A child carried to the bathroom's entrance and set down there, as the player's stack does.
    auto boy = Scenes().LoadTemplate("ChildBoy");
    ASSERT_TRUE(boy) << boy.Error().ToString();
    engine::GameObject* o =
        engine::Instantiate(boy.Value(), bathroom->EnterPoint().Position(), glm::quat(1, 0, 0, 0));
    auto* child = o->GetComponent<ChildController>();
    const auto& config = Services::Data::GameSettings::GameSettings::Instance()->GameProcessConfig();
    child->Init(config.CharacterSettings().ChildrenSettings(), children,
                {{VisitRoomType::BATHROOM, 1}, {VisitRoomType::DINING_ROOM, 2}, {VisitRoomType::EXIT, 1}});
    child->TakingInHands();  // carried in by the player
    E().StepFrame();
    bathroom->AddChild(*child);
    EXPECT_EQ(bathroom->EnterRoomCount(), 1);

    ASSERT_TRUE(StepUntil([&] { return child->Status() == ChildStatus::IN_QUEUE; }, 10)) << "queued";
    auto* bath = bathroom->InteractionSlots()[0];
    ASSERT_TRUE(StepUntil([&] { return bath->CurrentChild() == child; }, 1)) << "called by the working bath";
    ASSERT_TRUE(StepUntil([&] { return bath->IsProcessRun(); }, 10)) << "seated";
    EXPECT_LT(glm::length(child->GetTransform().Position() - bath->Origin().Position()), 0.01f)
        << "in the tub";
    ASSERT_TRUE(StepUntil([&] { return bathroom->ExitRoomCount() == 1; }, 5)) << "bathed and released";
    EXPECT_EQ(bath->CurrentChild(), nullptr);
    EXPECT_EQ(child->CurrentNeedVisitRoom(), VisitRoomType::DINING_ROOM);
    ASSERT_TRUE(StepUntil([&] { return WaitsAt(*child, bathroom->ExitPoint()->Position()); }, 10))
        << "walked to the room's exit";

    // The player takes it from the exit and sets it down in the dining room.
    EXPECT_EQ(bathroom->GetGatheringPoint()->GetFirstChild(), child);
    EXPECT_EQ(bathroom->TakenChildCount(), 1);
    child->TakingInHands();
    E().StepFrame();
    child->GetTransform().SetPosition(dining->EnterPoint().Position());
    dining->AddChild(*child);

    auto* table = dynamic_cast<LevelEnvironment::Room::DiningRoom::Table*>(dining->InteractionSlots()[0]);
    ASSERT_NE(table, nullptr);
    auto* place = dynamic_cast<LevelEnvironment::Room::DiningRoom::TablePlace*>(table->Places()[0]);
    ASSERT_TRUE(StepUntil([&] { return place->IsReceiverActive(); }, 15)) << "seated at the first place";
    EXPECT_EQ(place->CurrentChild(), child);

    auto chicken = Scenes().LoadTemplate("FoodChicken");
    auto* portion = engine::Instantiate(chicken.Value())->GetComponent<FoodItem>();
    portion->Init(food);
    place->Add(*portion);
    ASSERT_TRUE(StepUntil([&] { return dining->ExitRoomCount() == 1; }, 10)) << "ate and released";
    EXPECT_EQ(portion->Amount(), 28) << "two portions for a task of 2";
    EXPECT_EQ(place->Item(), portion);
    EXPECT_EQ(child->CurrentNeedVisitRoom(), VisitRoomType::EXIT);
    ASSERT_TRUE(StepUntil([&] { return WaitsAt(*child, dining->ExitPoint()->Position()); }, 15))
        << "walked to the dining room's exit";
}
