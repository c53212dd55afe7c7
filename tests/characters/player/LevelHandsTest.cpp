// End to end on the real first level, the player steered only through the gamepad's injected left stick.
// A player with no money picks up a child its parent left at the reception, carries it into the room it
// needs, collects at the cash box the coins parents paid, and buys that room's next slot with them. And
// in the dining room it fetches food at the food point, serves a seated child and bins the rest.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

#include "characters/children/ChildController.h"
#include "characters/player/PlayerController.h"
#include "characters/player/PlayerResourcesController.h"
#include "data/PlayerBank.h"
#include "engine/Animator.h"
#include "engine/InputSystem.h"
#include "engine/ObjectTemplate.h"
#include "frame/EventBus.h"
#include "frame/GameEvents.h"
#include "frame/GameProcess.h"
#include "items/IFactoryStorage.h"
#include "items/MoneyFactory.h"
#include "items/MoneyItem.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/GatheringPoint.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/CashBox.h"
#include "rooms/InteractionRoom.h"
#include "rooms/SlotPayZone.h"
#include "rooms/Table.h"
#include "rooms/TablePlace.h"
#include "settings/GameSettings.h"
#include "support/LevelOnePlayer.h"

namespace {

using engine::InputSystem;
using Gameplay::Characters::Children::ChildController;
using Gameplay::Characters::Children::ChildStatus;
using Gameplay::Characters::Player::PlayerController;
using LevelEnvironment::Room::CashBox;
using LevelEnvironment::Room::InteractionRoom;
using LevelEnvironment::Room::SlotPayZone;

class LevelHandsTest : public testing_support::LevelOnePlayer {
  protected:
    int HeldCount() const { return static_cast<int>(player->ResourcesController()->HeldItems().size()); }
    int ShownBalance() const {
        const auto* shown =
            Services::Events::EventBus<Services::Events::PlayerUpdateBalanceEvent>::CurrentInfoState();
        return shown ? shown->Sum : -1;
    }
};

TEST_F(LevelHandsTest, ThePlayerCarriesAChildToItsRoomAndBuysASlotThereWithCollectedCoins) {
    ASSERT_EQ(player->GetBalance(), 0);
    EXPECT_EQ(ShownBalance(), 0) << "the loaded balance is shown at once";

    // Parents bring their children to the reception; wait for one to stand at its place there.
    auto* gathering = reception->GetGatheringPoint();
    ChildController* child = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (auto* c : gathering->Children())
                if (c->Status() == ChildStatus::WAIT) child = dynamic_cast<ChildController*>(c);
            return child != nullptr;
        },
        40 * FPS))
        << "a child waits at the reception";

    // The room it needs, as its bubble tells.
    InteractionRoom* room = nullptr;
    for (InteractionRoom* r : process->Rooms())
        if (r->RoomType() == child->CurrentNeedVisitRoom()) room = r;
    ASSERT_NE(room, nullptr);
    const glm::vec2 roomAt = Ground(room->EnterPoint());

    // Down the corridor and toward the child until it is on the player's back.
    const glm::vec2 childAt = Ground(child->GetTransform());
    ASSERT_TRUE(WalkThrough({{0.0f, LOBBY_Z}, childAt},
                            [&] { return child->GetTransform().IsChildOf(player->GetTransform()); }));
    ASSERT_TRUE(child->GetTransform().IsChildOf(player->GetTransform())) << "picked up";
    const int carried = player->ChildrenInHandCount();  // others waiting beside it may have come along
    EXPECT_NE(child->Status(), ChildStatus::WAIT);
    EXPECT_TRUE(player->GetComponent<engine::Animator>()->GetBool("CARRY"));

    // Back up the corridor, along the hall and through the room's door.
    ASSERT_TRUE(WalkThrough({{0.0f, LOBBY_Z}, {0.0f, HALL_Z}, {roomAt.x, HALL_Z}, roomAt},
                            [&] { return player->ChildrenInHandCount() == 0; }));
    ASSERT_EQ(player->ChildrenInHandCount(), 0) << "handed to the room";
    EXPECT_EQ(room->EnterRoomCount(), carried) << "every child starts with the same room";
    EXPECT_EQ(child->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(child->GetTransform().Position().y, player->GetTransform().Position().y, 0.01f) << "set down";
    auto seated = [&] {
        for (auto* slot : room->InteractionSlots())
            if (slot->CurrentChild()) return true;
        return false;
    };
    EXPECT_TRUE(StepUntil(seated, 15 * FPS)) << "the children queue and the working slot calls the first";

    // The room's next slot is for sale, at more than the player holds.
    engine::Transform* forSale = room->NextPurchasedSlot();
    ASSERT_NE(forSale, nullptr);
    auto* zone = forSale->GetGameObject().GetComponentInChildren<SlotPayZone>();
    ASSERT_NE(zone, nullptr);
    const int price = zone->Cost();
    ASSERT_GT(price, 0);

    // Parents have paid the price into the cash box (as the return area does) ...
    auto& factory = *process->GetMoneyFactory();
    const int paidIn = price;
    for (int i = 0; i < paidIn; ++i) {
        auto* coin = factory.Get();
        coin->SetPosition(box->MoneyOrigin().Position() + glm::vec3(0, 2, 0), 0.0f, nullptr);
        box->ReceiveMoney(*coin, 0.0f);
    }
    E().StepSeconds(0.5);
    ASSERT_EQ(box->MoneyAmount(), paidIn) << "no parent has paid yet: no child has done all its rooms";

    // ... which the player collects standing beside the box.
    ASSERT_TRUE(WalkThrough({{roomAt.x, HALL_Z}, {0.0f, HALL_Z}, {0.0f, LOBBY_Z}, {11.0f, LOBBY_Z}}));
    ASSERT_TRUE(StepUntil([&] { return player->GetBalance() == paidIn; }, 3 * FPS));
    EXPECT_EQ(box->MoneyAmount(), 0);
    EXPECT_EQ(ShownBalance(), paidIn);

    // Back into the room and onto the pay zone: one coin per payment delay until the slot is bought.
    const glm::vec2 zoneAt = Ground(zone->GetTransform());
    ASSERT_TRUE(WalkThrough({{0.0f, LOBBY_Z}, {0.0f, HALL_Z}, {roomAt.x, HALL_Z}, roomAt, zoneAt},
                            [&] { return zone->Cost() == 0; }));
    ASSERT_TRUE(StepUntil([&] { return zone->Cost() == 0; }, 5 * FPS));
    E().StepSeconds(0.5);
    EXPECT_EQ(player->GetBalance(), 0) << "every collected coin went into the slot";
    EXPECT_EQ(ShownBalance(), 0);
    bool bought = false;
    for (auto* slot : room->InteractionSlots())
        if (&slot->GetTransform() == forSale)
            bought = slot->State() == Services::Data::Player::RoomInfo::SlotState::WORK;
    EXPECT_TRUE(bought) << "the slot works";
    EXPECT_NE(room->NextPurchasedSlot(), forSale) << "and the next one is for sale";
}

TEST_F(LevelHandsTest, ThePlayerFetchesFoodServesASeatedChildAndBinsTheRest) {
    // A child brought into the dining room sits down at the working table's first place.
    InteractionRoom* dining = nullptr;
    for (InteractionRoom* r : process->Rooms())
        if (r->RoomType() == LevelEnvironment::Room::VisitRoomType::DINING_ROOM) dining = r;
    ASSERT_NE(dining, nullptr);
    auto boy = Scenes().LoadTemplate("ChildBoy");
    ASSERT_TRUE(boy) << boy.Error().ToString();
    struct : Services::Pooling::IFactoryStorage<ChildController> {
        void ReturnToStorage(ChildController*) override {}
    } storage;
    auto* child = engine::Instantiate(boy.Value(), dining->EnterPoint().Position(), glm::quat(1, 0, 0, 0))
                      ->GetComponent<ChildController>();
    const auto& config = Services::Data::GameSettings::GameSettings::Instance()->GameProcessConfig();
    child->Init(config.CharacterSettings().ChildrenSettings(), storage,
                {{LevelEnvironment::Room::VisitRoomType::DINING_ROOM, 1},
                 {LevelEnvironment::Room::VisitRoomType::EXIT, 1}});
    child->TakingInHands();
    E().StepFrame();
    dining->AddChild(*child);
    auto* table = dynamic_cast<LevelEnvironment::Room::DiningRoom::Table*>(dining->InteractionSlots()[0]);
    ASSERT_NE(table, nullptr);
    auto* place = dynamic_cast<LevelEnvironment::Room::DiningRoom::TablePlace*>(table->Places()[0]);
    ASSERT_TRUE(StepUntil([&] { return place->IsReceiverActive(); }, 20 * FPS)) << "seated, waiting for food";

    // Into the dining room and up to the food point until two portions are in the hands.
    const glm::vec2 doorway{10.0f, HALL_Z};
    const glm::vec2 foodPoint = Ground(E().FindObject("FoodPoint")->GetTransform());
    ASSERT_TRUE(WalkThrough({doorway, {10.0f, 18.0f}, foodPoint - glm::vec2(2.0f, 2.0f)}));
    ASSERT_TRUE(StepUntil([&] { return HeldCount() == 2; }, 15 * FPS)) << "two portions fetched";

    // To the seated child's place: it takes one portion.
    ASSERT_TRUE(
        WalkThrough({Ground(place->GetTransform())}, [&] { return player->FoodDeliveredCount() == 1; }));
    ASSERT_TRUE(StepUntil([&] { return player->FoodDeliveredCount() == 1; }, 2 * FPS));
    EXPECT_NE(place->Item(), nullptr) << "the place holds the portion";
    EXPECT_EQ(HeldCount(), 1);

    // And to the bin with the other.
    const glm::vec2 bin = Ground(E().FindObject("FoodBin")->GetTransform());
    ASSERT_TRUE(WalkThrough({bin - glm::vec2(1.5f, 0.0f)}, [&] { return !player->IsFoodExist(); }));
    ASSERT_TRUE(StepUntil([&] { return !player->IsFoodExist(); }, 2 * FPS)) << "thrown away";
    E().StepSeconds(0.5);
    EXPECT_FALSE(player->GetComponent<engine::Animator>()->GetBool("CARRY")) << "empty hands";
    EXPECT_EQ(player->FoodDeliveredCount(), 1);
}

}  // namespace
