// Dining tables on the shipped template: seating at the first free place, eating portion by portion from
// delivered food, and the food left for the next child.
#include "rooms/Table.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Collider.h"
#include "items/FoodItem.h"
#include "items/IFactoryStorage.h"
#include "rooms/InnerInteractionSlot.h"
#include "rooms/RoomWorld.h"
#include "rooms/TablePlace.h"

namespace {

using namespace rooms_test;
using LevelEnvironment::GameItems::Food::FoodItem;
using LevelEnvironment::Room::DiningRoom::Table;
using LevelEnvironment::Room::DiningRoom::TablePlace;

// Only records the pointers handed back to it, so a test can tell whether a place gave up its
// food.
struct FoodStorage : Services::Pooling::IFactoryStorage<FoodItem> {
    std::vector<FoodItem*> returned;
    void ReturnToStorage(FoodItem* item) override { returned.push_back(item); }
};

class TableTest : public RoomWorld {
  protected:
    TableTest() {
        // The wait is longer than the 2 s between portions, so the first portion in a test is not
        // held back by the clock's start.
        Seconds(2.5);                                    // a place's last portion counts from game time 0
        room = &MakeRoom("DiningRoomRoom", Defaults());  // table 0 works
        table = dynamic_cast<Table*>(room->InteractionSlots()[0]);
    }
    // Looks the place up through the current `table`, so it follows when a test swaps in a new
    // room. The cast gives null for an empty entry.
    TablePlace* Place(size_t i) const { return dynamic_cast<TablePlace*>(table->Places()[i]); }
    // Each call makes a new item. The counts expected below (1 eaten and 29 left, 5 eaten and 25
    // left) rest on it starting with 30 portions.
    FoodItem& Food() {
        auto* food = engine::Instantiate(Template("FoodChicken"))->GetComponent<FoodItem>();
        food->Init(storage);
        return *food;
    }
    // Seats a queued child at its place (it arrives at once) and waits until it performs.
    void Seat(ProgressChild& child) {
        // A failed assertion leaves only this helper, not the calling test; here it keeps the next
        // line from using a null slot.
        ASSERT_TRUE(StepUntil([&] { return child.visitedSlot != nullptr; }));
        child.visitedSlot->StartProcess(child);
        ASSERT_TRUE(StepUntil([&] { return !child.performValues.empty(); }));
    }

    InteractionRoom* room = nullptr;
    Table* table = nullptr;
    FoodStorage storage;
};

}  // namespace

// Seating is one child a frame: after the first frame `b` still has no slot, although places 1 to
// 3 are free.
TEST_F(TableTest, TwoReadyChildrenTakePlaceZeroThenPlaceOneOnTheNextFrame) {
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Places().size(), 4u);
    EXPECT_TRUE(Place(0)->GetComponent<engine::SphereCollider>()->IsTrigger());
    ProgressChild& a = MakeChild();
    ProgressChild& b = MakeChild();
    room->AddChild(a);
    room->AddChild(b);
    Frames(1);
    EXPECT_EQ(a.visitedSlot, Place(0));
    EXPECT_EQ(b.visitedSlot, nullptr);
    Frames(1);
    EXPECT_EQ(b.visitedSlot, Place(1));
    EXPECT_EQ(table->Jobs().size(), 2u);
    // StartProcess was not called for either child, so both places are taken but nobody is eating
    // yet.
    EXPECT_FALSE(Place(0)->IsReceiverActive()) << "food only for a child that is eating";
}

TEST_F(TableTest, AChildEatsAPortionEveryTwoSecondsUntilItsTaskIsFullAndLeavesTheRestForTheNext) {
    struct Case {
        float maxProgress;
        int portions;
        // For a task of 5, the 0.1 reported at seating saves no portion: 0.1 + 4 x 1 = 4.1 is
        // still short, so a fifth is eaten and 30 - 5 = 25 remain.
        int left;
    } cases[] = {{1.0f, 1, 29}, {5.0f, 5, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxProgress);
        room = &MakeRoom("DiningRoomRoom", Defaults());  // a fresh table for each case
        table = dynamic_cast<Table*>(room->InteractionSlots()[0]);
        ProgressChild& child = MakeChild(ChildStatus::IN_QUEUE, c.maxProgress);
        room->AddChild(child);
        Seat(child);
        TablePlace* place = Place(0);
        ASSERT_EQ(child.visitedSlot, place);
        EXPECT_EQ(child.performValues, (std::vector<float>{0.1f})) << "0.1 at once";
        // Longer than the 2 s interval, so a portion would be due by now and only the missing food
        // holds it back.
        Seconds(3.0);
        EXPECT_EQ(child.performValues.size(), 1u) << "no food, no progress";

        ASSERT_TRUE(place->IsReceiverActive());
        ASSERT_EQ(place->Item(), nullptr);
        FoodItem& food = Food();
        place->Add(food);
        EXPECT_EQ(place->Item(), &food);
        ASSERT_TRUE(StepUntil([&] { return child.completedAt >= 0; }));
        Seconds(3.0);  // eating stops exactly at completion; the release runs meanwhile

        // One report from seating plus one for each portion.
        ASSERT_EQ(child.performValues.size(), 1u + c.portions);
        for (size_t k = 1; k < child.performValues.size(); ++k) EXPECT_EQ(child.performValues[k], 1.0f);
        // Starts at the second portion, because the gap before the first includes the 3 s spent
        // without food. Ticks are compared so the 2 s are exactly 120 frames.
        for (size_t k = 2; k < child.performTimes.size(); ++k)
            EXPECT_EQ(engine::Time::TicksFor(child.performTimes[k] - child.performTimes[k - 1]), 120)
                << "a portion every 2 s, on its frame (portion " << k << ")";
        EXPECT_EQ(food.Amount(), c.left);
        EXPECT_EQ(place->Item(), &food) << "what is left stays on the place";
        EXPECT_TRUE(storage.returned.empty());
        EXPECT_FALSE(child.destinations.empty()) << "released to the exit";
        EXPECT_TRUE(table->Jobs().empty());

        // The next child at the place eats from what is left, the first portion at once.
        ProgressChild& next = MakeChild(ChildStatus::IN_QUEUE, 1.0f);
        room->AddChild(next);
        Seat(next);
        ASSERT_EQ(next.visitedSlot, place);
        // Seat returns on the frame of the first report, so both values came in that same frame:
        // the previous portion is already more than 2 s old.
        EXPECT_EQ(next.performValues, (std::vector<float>{0.1f, 1.0f}));
        EXPECT_EQ(food.Amount(), c.left - 1);
    }
}

TEST_F(TableTest, APlaceDestroyedWhileItsChildEatsIsDroppedAndTheTableServesOnWithTheOthers) {
    ProgressChild& child = MakeChild();
    room->AddChild(child);
    Seat(child);
    ASSERT_EQ(table->Jobs().size(), 1u);
    E().Destroy(Place(0)->GetGameObject());
    Frames(2);
    EXPECT_TRUE(table->Jobs().empty());
    // The entry becomes null and is not erased, so the other places keep their indices and
    // Place(1) below is still the second one.
    EXPECT_EQ(table->Places()[0], nullptr);
    ProgressChild& next = MakeChild();
    room->AddChild(next);
    Frames(1);
    EXPECT_EQ(next.visitedSlot, Place(1));
}
