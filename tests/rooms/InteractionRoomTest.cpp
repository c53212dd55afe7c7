// A room on its shipped template: setting slots up from saved records, purchases in slot order, the
// queue and its head, and what the room reports.
#include "rooms/InteractionRoom.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "lobby/GatheringPoint.h"
#include "rooms/InteractionSlot.h"
#include "rooms/RoomWorld.h"

namespace {

using namespace rooms_test;
using LevelEnvironment::Room::InteractionSlot;

class InteractionRoomTest : public RoomWorld {};

std::vector<SlotState> States(const InteractionRoom& room) {
    std::vector<SlotState> states;
    for (const auto& r : room.GetRoomData()) states.push_back(r.CurrentState);
    return states;
}

}  // namespace

TEST_F(InteractionRoomTest, DefaultDataSellsTheSlotsInIndexOrderAndEveryPurchaseIsAnnouncedOnce) {
    InteractionRoom& room = MakeRoom("BathroomRoom", Defaults());
    int opened = 0;
    room.OpenSlotEvent().Subscribe(this, [&](InteractionRoom& r) {
        EXPECT_EQ(&r, &room);
        ++opened;
    });
    const auto& slots = room.InteractionSlots();
    ASSERT_EQ(slots.size(), 6u);
    const SlotState W = SlotState::WORK, B = SlotState::CAN_BUY, C = SlotState::CLOSE;
    EXPECT_EQ(States(room), (std::vector<SlotState>{W, B, C, C, C, C}));
    // A working slot shows its furniture, one for sale its pay zone, a closed one neither.
    struct Look {
        size_t slot;
        bool view, payZone;
    } looks[] = {{0, true, false}, {1, false, true}, {2, false, false}};
    for (const Look& l : looks) {
        auto* slot = dynamic_cast<InteractionSlot*>(slots[l.slot]);
        EXPECT_EQ(slot->View()->ActiveSelf(), l.view) << l.slot;
        EXPECT_EQ(slot->PayZone()->GetGameObject().ActiveSelf(), l.payZone) << l.slot;
    }
    EXPECT_EQ(room.OpenedSlot(), &slots[0]->GetTransform());
    EXPECT_EQ(room.NextPurchasedSlot(), &slots[1]->GetTransform());

    Buy(room, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(
        room.GetRoomData(),
        (std::vector<InteractionSlotData>{
            {0, 0, 25, W}, {0, 1, 25, W}, {0, 2, 50, B}, {0, 3, 75, C}, {0, 4, 100, C}, {0, 5, 125, C}}));
    EXPECT_EQ(room.NextPurchasedSlot(), &slots[2]->GetTransform());
    EXPECT_TRUE(dynamic_cast<InteractionSlot*>(slots[1])->View()->ActiveSelf());
    EXPECT_FALSE(dynamic_cast<InteractionSlot*>(slots[1])->PayZone()->GetGameObject().ActiveSelf());

    for (size_t i = 2; i < 6; ++i) Buy(room, i);
    EXPECT_EQ(opened, 5) << "the last purchase opens nothing and is still announced";
    EXPECT_EQ(States(room), (std::vector<SlotState>(6, W)));
    EXPECT_TRUE(room.IsAllSlotsWork());
    EXPECT_EQ(room.NextPurchasedSlot(), nullptr);
    EXPECT_EQ(room.GetRoomData()[5], (InteractionSlotData{0, 5, 125, W})) << "the full price, level 0";

    // The tutorial hides and shows every slot object; no state changes.
    room.SetActiveInteractionSlots(false);
    for (auto* slot : slots) EXPECT_FALSE(slot->GetGameObject().ActiveSelf());
    room.SetActiveInteractionSlots(true);
    for (auto* slot : slots) EXPECT_TRUE(slot->GetGameObject().ActiveSelf());
    EXPECT_EQ(States(room), (std::vector<SlotState>(6, W)));
}

TEST_F(InteractionRoomTest, RecordsSetUpTheirSlotsOnlyAndExtraRecordsAreReported) {
    // The tutorial's one record: the first slot is for sale, the rest stay as the scene built them and
    // are not put up for sale after the purchase (they have no price).
    {
        InteractionRoom& room = MakeRoom("BedroomRoom", {{0, 0, 25, SlotState::CAN_BUY}});
        Buy(room, 0);
        EXPECT_EQ(room.GetRoomData()[0].CurrentState, SlotState::WORK);
        for (size_t i = 1; i < 6; ++i) {
            EXPECT_EQ(room.GetRoomData()[i],
                      (InteractionSlotData{0, static_cast<int>(i), 0, SlotState::CLOSE}));
            EXPECT_FALSE(room.InteractionSlots()[i]->IsAvailable());
        }
    }
    // Seven records for six slots.
    engine::LogCapture log;
    auto records = Defaults();
    records.push_back({0, 6, 150, SlotState::CLOSE});
    InteractionRoom& room = MakeRoom("BathroomRoom", records);
    EXPECT_EQ(room.GetRoomData().size(), 6u);
    EXPECT_EQ(room.GetRoomData()[5].Price, 125);
    EXPECT_TRUE(log.Contains("Room 'Bathroom' was given 7 slot records but has 6 slots"));
}

TEST_F(InteractionRoomTest, AHeadStillWalkingHoldsTheQueueThenEachFreeSlotTakesOneChildInIndexOrder) {
    InteractionRoom& room = MakeRoom("BedroomRoom", Defaults());
    Buy(room, 1);  // slots 0 and 1 work, slot 2 is for sale
    ProgressChild& head = MakeChild(ChildStatus::WAIT);
    ProgressChild& second = MakeChild();
    ProgressChild& third = MakeChild();
    for (ProgressChild* c : {&head, &second, &third}) room.AddChild(*c);
    EXPECT_EQ(room.EnterRoomCount(), 3);

    // Each child scatters around the point one unit behind the queue origin, the radius growing with the
    // queue: 0.5 x (n + 1) for the n-th child.
    const engine::Transform& origin = room.QueueOrigin();
    const glm::vec3 centre = origin.Position() - origin.Forward();
    int n = 0;
    for (ProgressChild* c : {&head, &second, &third}) {
        ++n;
        ASSERT_EQ(c->queuePositions.size(), 1u);
        const glm::vec3 d = c->queuePositions[0] - centre;
        EXPECT_LE(glm::length(glm::vec2(d.x, d.z)), 0.5f * (n + 1) + 1e-4f);
    }

    Frames(3);
    for (ProgressChild* c : {&head, &second, &third}) EXPECT_EQ(c->visitedSlot, nullptr);

    head.status = ChildStatus::IN_QUEUE;
    Frames(1);
    EXPECT_EQ(head.visitedSlot, dynamic_cast<InteractionSlot*>(room.InteractionSlots()[0]));
    EXPECT_EQ(second.visitedSlot, dynamic_cast<InteractionSlot*>(room.InteractionSlots()[1]));
    EXPECT_EQ(third.visitedSlot, nullptr);
    ASSERT_EQ(room.ChildrenQueue().size(), 1u);

    // Laid out as a line, the one left waiting stands at the head.
    room.RefreshPositionInQueue();
    ASSERT_EQ(third.queuePositions.size(), 2u);
    EXPECT_LT(glm::length(third.queuePositions[1] - origin.Position()), 1e-4f);
    EXPECT_LT(glm::length(room.GetQueuePosition(2) - (origin.Position() - origin.Forward() * 3.0f)), 1e-4f);
}
