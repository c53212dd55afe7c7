// Rooms built from the shipped room templates, driven every frame as the game process drives them, with
// stand-in children that fill their task and report its completion at their maximum.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/RoomDataProvider.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/HierarchicalInteractionSlot.h"
#include "rooms/InteractionRoom.h"
#include "rooms/InteractionSlot.h"
#include "rooms/SlotPayZone.h"
#include "support/FakeChild.h"
#include "support/ItemWorld.h"

namespace rooms_test {

using Gameplay::Characters::Children::ChildStatus;
using LevelEnvironment::Room::AbstractRoomInteractionSlot;
using LevelEnvironment::Room::InteractionRoom;
using LevelEnvironment::Room::SlotPayZone;
using LevelEnvironment::Room::VisitRoomType;
using Services::Data::Player::RoomInfo::InteractionSlotData;
using Services::Data::Player::RoomInfo::SlotState;

// A child whose task of one room type completes when its progress reaches `maxProgress`, once.
class ProgressChild : public testing_support::FakeChild {
  public:
    void TaskPerform(VisitRoomType roomType, LevelEnvironment::Room::IChildrenInteractableSlot& slot,
                     float performValue) override {
        FakeChild::TaskPerform(roomType, slot, performValue);
        performTimes.push_back(engine::Time::Now());
        performValues.push_back(performValue);
        if (completedAt < 0 && performed >= maxProgress) {
            completedAt = engine::Time::Now();
            taskCompleted.Raise(roomType);
        }
    }
    float maxProgress = 5.0f;
    double completedAt = -1.0;
    std::vector<double> performTimes;
    std::vector<float> performValues;
};

// Calls the room's OnUpdate in the frame phase, as the game process does.
class RoomDriver : public engine::Component {
  public:
    InteractionRoom* room = nullptr;

  protected:
    void OnFrame() override {
        if (room) room->OnUpdate();
    }
};

class RoomWorld : public testing_support::ItemWorld {
  protected:
    // A room from its shipped template, initialised with `records` and driven every frame from now on.
    InteractionRoom& MakeRoom(const std::string& roomTemplate, std::vector<InteractionSlotData> records) {
        engine::GameObject* o = engine::Instantiate(Template(roomTemplate));
        EXPECT_NE(o, nullptr);
        auto* room = o->GetComponent<InteractionRoom>();
        EXPECT_NE(room, nullptr);
        room->Init(std::move(records));
        Make("Driver").AddComponent<RoomDriver>().room = room;
        return *room;
    }
    // The six default records of the creation-time price rule (25, 25, 50, 75, 100, 125).
    static std::vector<InteractionSlotData> Defaults() {
        return Services::Data::Player::RoomDataProvider().GetDefaultData(
            Services::Data::Player::RoomDataProvider::SLOT_DEFAULT_COUNT);
    }
    static SlotPayZone* PayZoneOf(AbstractRoomInteractionSlot* slot) {
        if (auto* single = dynamic_cast<LevelEnvironment::Room::InteractionSlot*>(slot))
            return single->PayZone();
        if (auto* table = dynamic_cast<LevelEnvironment::Room::HierarchicalInteractionSlot*>(slot))
            return table->PayZone();
        return nullptr;
    }
    // Pays the slot's whole cost into its pay zone, as the player's coins would.
    static void Buy(InteractionRoom& room, size_t index) {
        SlotPayZone* zone = PayZoneOf(room.InteractionSlots()[index]);
        ASSERT_NE(zone, nullptr);
        zone->TryAddMoney(zone->Cost());
    }
    ProgressChild& MakeChild(ChildStatus status = ChildStatus::IN_QUEUE, float maxProgress = 5.0f) {
        auto& child = Make("Child").AddComponent<ProgressChild>();
        child.status = status;
        child.maxProgress = maxProgress;
        return child;
    }
    // Steps frames until `done` holds (at most `seconds` of game time); false if it never did.
    template <class F>
    bool StepUntil(F done, double seconds = 30.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i) Frames(1);
        return done();
    }
    // Brings the child through its slot: it is called, arrives, performs and is released.
    void RunThrough(InteractionRoom& room, ProgressChild& child) {
        room.AddChild(child);
        ASSERT_TRUE(StepUntil([&] { return child.visitedSlot != nullptr; }));
        child.visitedSlot->StartProcess(child);
        ASSERT_TRUE(StepUntil([&] { return !child.destinations.empty(); })) << "released to the exit";
    }
};

}  // namespace rooms_test
