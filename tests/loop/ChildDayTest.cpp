// One child's whole day on the real first level, played as a player plays it: the player is steered
// only through the gamepad's injected left stick. A parent brings a child; the player carries it from
// the reception through every room of its list (serving its table in the dining room with food fetched
// at the food point), picking it up again at each room's exit, and finally to the return area; a parent
// takes it and pays three coins into the cash box, which the player collects and pays into a pay zone.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/children/ChildController.h"
#include "characters/player/PlayerController.h"
#include "characters/player/PlayerResourcesController.h"
#include "data/PlayerBank.h"
#include "engine/InputSystem.h"
#include "engine/Object.h"
#include "frame/EventBus.h"
#include "frame/GameEvents.h"
#include "frame/GameProcess.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"
#include "lobby/GatheringPoint.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/CashBox.h"
#include "rooms/HierarchicalInteractionSlot.h"
#include "rooms/InnerInteractionSlot.h"
#include "rooms/InteractionRoom.h"
#include "rooms/SlotPayZone.h"
#include "rooms/TablePlace.h"
#include "support/LevelOnePlayer.h"

namespace {

using engine::InputSystem;
using Gameplay::Characters::Children::ChildController;
using Gameplay::Characters::Children::ChildStatus;
using Gameplay::Characters::Children::IChild;
using Gameplay::Characters::Player::PlayerController;
using LevelEnvironment::GatheringPoint;
using LevelEnvironment::Room::CashBox;
using LevelEnvironment::Room::InteractionRoom;
using LevelEnvironment::Room::SlotPayZone;
using LevelEnvironment::Room::VisitRoomType;
using LevelEnvironment::Room::Lobby::ChildrenReturnArea;

class ChildDayTest : public testing_support::LevelOnePlayer {
  protected:
    InteractionRoom* Room(VisitRoomType type) const {
        for (InteractionRoom* r : process->Rooms())
            if (r->RoomType() == type) return r;
        return nullptr;
    }
    bool Held() const { return child->GetTransform().IsChildOf(player->GetTransform()); }
    static bool Has(const GatheringPoint* point, const IChild* c) {
        if (!point) return false;
        for (const IChild* other : point->Children())
            if (other == c) return true;
        return false;
    }
    // The child is somewhere in `room`: in its queue or at one of its slots (a table's places included).
    bool InRoom(const InteractionRoom& room) const {
        for (const IChild* c : room.ChildrenQueue())
            if (c == child) return true;
        return SlotOf(room) != nullptr;
    }
    LevelEnvironment::Room::AbstractRoomInteractionSlot* SlotOf(const InteractionRoom& room) const {
        for (auto* slot : room.InteractionSlots()) {
            if (slot->CurrentChild() == child) return slot;
            if (auto* table = dynamic_cast<LevelEnvironment::Room::HierarchicalInteractionSlot*>(slot))
                for (auto* place : table->Places())
                    if (place->CurrentChild() == child) return place;
        }
        return nullptr;
    }
    // From a room's door (or the hall) to another room's door along the hall: out through the door
    // first, since a room's exit lies inside its walls.
    static std::vector<glm::vec2> HallTo(glm::vec2 fromDoor, glm::vec2 door) {
        return {fromDoor, {fromDoor.x, HALL_Z}, {door.x, HALL_Z}, door};
    }

    // Carries the child (on the player's back) into `room` and waits until it has done its task there
    // and waits at the room's exit; then picks it up again there.
    void VisitRoom(InteractionRoom& room, glm::vec2 fromDoor) {
        const std::string name = room.GetGameObject().Name();
        ASSERT_TRUE(Held()) << name;
        ASSERT_EQ(child->CurrentNeedVisitRoom(), room.RoomType()) << name;
        ASSERT_TRUE(WalkThrough(HallTo(fromDoor, Ground(room.EnterPoint())), [&] { return !Held(); }));
        ASSERT_FALSE(Held()) << "put into the " << name;
        E().StepFrame();
        EXPECT_TRUE(InRoom(room)) << "in the " << name << "'s queue or at a slot";
        if (room.RoomType() == VisitRoomType::DINING_ROOM) ServeTable(room);
        ASSERT_TRUE(StepUntil([&] { return child->CurrentNeedVisitRoom() != room.RoomType(); }, 60 * FPS))
            << "the child's task in the " << name << " is done";
        ASSERT_TRUE(StepUntil(
            [&] { return child->Status() == ChildStatus::WAIT && Has(room.GetGatheringPoint(), child); },
            30 * FPS))
            << "the child waits at the " << name << "'s exit";
        ASSERT_TRUE(WalkThrough({Ground(child->GetTransform())}, [&] { return Held(); }));
        ASSERT_TRUE(StepUntil([&] { return Held(); }, FPS)) << "picked up at the " << name << "'s exit";
    }

    // Fetches food at the food point and brings it to the child's place until its meal is done; what is
    // left in the hands goes into the bin.
    void ServeTable(InteractionRoom& dining) {
        LevelEnvironment::Room::DiningRoom::TablePlace* place = nullptr;
        ASSERT_TRUE(StepUntil(
            [&] {
                place = dynamic_cast<LevelEnvironment::Room::DiningRoom::TablePlace*>(SlotOf(dining));
                return place && place->IsReceiverActive();
            },
            30 * FPS))
            << "seated at a table place, waiting for food";
        const glm::vec2 foodPoint = Ground(E().FindObject("FoodPoint")->GetTransform());
        const glm::vec2 inside = Ground(dining.EnterPoint()) + glm::vec2(0.0f, 1.5f);
        for (int trip = 0; trip < 4 && child->CurrentNeedVisitRoom() == VisitRoomType::DINING_ROOM; ++trip) {
            ASSERT_TRUE(WalkThrough({inside, foodPoint - glm::vec2(2.0f, 2.0f)}, [] { return false; }));
            ASSERT_TRUE(StepUntil([&] { return player->IsFoodExist(); }, 15 * FPS)) << "food fetched";
            const int delivered = player->FoodDeliveredCount();
            ASSERT_TRUE(WalkThrough({Ground(place->GetTransform())},
                                    [&] { return player->FoodDeliveredCount() > delivered; }));
            ASSERT_TRUE(StepUntil([&] { return player->FoodDeliveredCount() > delivered; }, 2 * FPS))
                << "the child's place takes a portion";
            StepUntil([&] { return child->CurrentNeedVisitRoom() != VisitRoomType::DINING_ROOM; }, 10 * FPS);
        }
        if (player->IsFoodExist()) {
            const glm::vec2 bin = Ground(E().FindObject("FoodBin")->GetTransform());
            ASSERT_TRUE(WalkThrough({bin - glm::vec2(1.5f, 0.0f)}, [&] { return !player->IsFoodExist(); }));
            ASSERT_TRUE(StepUntil([&] { return !player->IsFoodExist(); }, 2 * FPS)) << "leftovers binned";
        }
    }

    ChildController* child = nullptr;
};

TEST_F(ChildDayTest, AChildsWholeDayFromItsParentThroughEveryRoomBackToItsParentWhoPays) {
    ASSERT_EQ(player->GetBalance(), 0);

    // A parent brings a child to the reception, where it waits at the gathering point.
    ASSERT_TRUE(StepUntil(
        [&] {
            for (IChild* c : reception->GetGatheringPoint()->Children())
                if (c->Status() == ChildStatus::WAIT) child = dynamic_cast<ChildController*>(c);
            return child != nullptr;
        },
        40 * FPS))
        << "a child waits at the reception";
    EXPECT_EQ(child->CurrentNeedVisitRoom(), VisitRoomType::BATHROOM);

    // Down the corridor to the child until it is on the player's back.
    // Others waiting beside it may fill the player's arms first: then the day is followed for one of them.
    ASSERT_TRUE(WalkThrough({{0.0f, LOBBY_Z}, Ground(child->GetTransform())}, [&] { return Held(); }));
    StepUntil([&] { return Held(); }, FPS);
    if (!Held())
        for (ChildController* c : E().FindObjectsOfType<ChildController>())
            if (c->GetTransform().IsChildOf(player->GetTransform())) child = c;
    ASSERT_TRUE(Held()) << "picked up at the reception";
    EXPECT_NE(child->Status(), ChildStatus::WAIT);

    // Every room of its day, in order.
    glm::vec2 door{0.0f, HALL_Z};
    ASSERT_TRUE(WalkThrough({{0.0f, LOBBY_Z}, door}, [] { return false; }));
    for (VisitRoomType type : {VisitRoomType::BATHROOM, VisitRoomType::PLAYGROUND, VisitRoomType::DINING_ROOM,
                               VisitRoomType::BEDROOM}) {
        InteractionRoom* room = Room(type);
        ASSERT_NE(room, nullptr);
        VisitRoom(*room, door);
        if (HasFatalFailure()) return;
        door = Ground(room->EnterPoint());
    }
    EXPECT_EQ(child->CurrentNeedVisitRoom(), VisitRoomType::EXIT);
    EXPECT_TRUE(child->IsAllVisitCompleted());

    // Down to the return area, where it is set down to wait for a parent (with any others carried along).
    const int handedIn = player->ChildrenInHandCount();
    const glm::vec2 returnAt = Ground(exitArea->GetTransform());
    ASSERT_TRUE(WalkThrough({door, {door.x, HALL_Z}, {0.0f, HALL_Z}, {0.0f, LOBBY_Z}, {returnAt.x, LOBBY_Z}},
                            [&] { return !Held(); }));
    ASSERT_FALSE(Held()) << "handed to the return area";
    EXPECT_TRUE(child->IsChildCompletedLoop());
    EXPECT_EQ(exitArea->ChildrenCount(), handedIn);
    ASSERT_EQ(box->MoneyAmount(), 0);

    // A parent comes back, takes a child and pays three coins into the cash box; then the next parent,
    // no sooner than the release delay, until every child handed in has gone home.
    ASSERT_TRUE(StepUntil([&] { return box->MoneyAmount() == 3; }, 60 * FPS))
        << "paid: " << box->MoneyAmount();
    EXPECT_EQ(exitArea->ChildrenCount(), handedIn - 1) << "one child went with its parent";
    const int earned = 3 * handedIn;
    ASSERT_TRUE(StepUntil([&] { return box->MoneyAmount() == earned; }, handedIn * 10 * FPS))
        << "paid: " << box->MoneyAmount() << " for " << handedIn;
    EXPECT_EQ(exitArea->ChildrenCount(), 0);
    // Back in its pool the child is put away, or destroyed when the pool shrinks its surplus.
    const engine::WeakRef<ChildController> ref(child);
    EXPECT_TRUE(
        StepUntil([&] { return !ref.IsAlive() || !ref.Get()->GetGameObject().ActiveSelf(); }, 60 * FPS))
        << "the child walked home with its parent and went back to its pool";

    // The player collects the coins standing in the cash box's volume.
    const glm::vec2 boxAt = Ground(box->GetTransform()) + glm::vec2(0.86f, -1.5f);
    ASSERT_TRUE(WalkThrough({{At().x, LOBBY_Z}, boxAt}, [&] { return player->GetBalance() == earned; }));
    ASSERT_TRUE(StepUntil([&] { return player->GetBalance() == earned; }, 5 * FPS)) << player->GetBalance();
    EXPECT_EQ(box->MoneyAmount(), 0);
    const auto* shown =
        Services::Events::EventBus<Services::Events::PlayerUpdateBalanceEvent>::CurrentInfoState();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Sum, earned);

    // And pays them into the playground's pay zone, one coin at a time.
    InteractionRoom* playground = Room(VisitRoomType::PLAYGROUND);
    engine::Transform* forSale = playground->NextPurchasedSlot();
    ASSERT_NE(forSale, nullptr);
    auto* zone = forSale->GetGameObject().GetComponentInChildren<SlotPayZone>();
    ASSERT_NE(zone, nullptr);
    const int cost = zone->Cost();
    ASSERT_GT(cost, 0);
    const glm::vec2 playgroundDoor = Ground(playground->EnterPoint());
    ASSERT_TRUE(WalkThrough({{At().x, LOBBY_Z},
                             {0.0f, LOBBY_Z},
                             {0.0f, HALL_Z},
                             {playgroundDoor.x, HALL_Z},
                             playgroundDoor,
                             Ground(zone->GetTransform())},
                            [&] { return zone->Cost() == 0 || player->GetBalance() == 0; }));
    const int paid = std::min(cost, earned);
    ASSERT_TRUE(StepUntil([&] { return player->GetBalance() == earned - paid; }, 5 * FPS))
        << player->GetBalance();
    E().StepSeconds(0.5);
    EXPECT_EQ(zone->Cost(), cost - paid);
    // Where the purchase ended the player may stand in the zone of the next slot too, which opens beside
    // it: what is left goes there, coin by coin, and nowhere else.
    int paidNext = 0;
    for (LevelEnvironment::Room::AbstractRoomInteractionSlot* slot : playground->InteractionSlots())
        if (slot && slot->State() == Services::Data::Player::RoomInfo::SlotState::CAN_BUY)
            if (auto* next = slot->GetGameObject().GetComponentInChildren<SlotPayZone>())
                paidNext = slot->Price() - next->Cost();
    EXPECT_EQ(player->GetBalance(), earned - paid - paidNext);
    EXPECT_EQ(shown->Sum, earned - paid - paidNext);
}

}  // namespace
