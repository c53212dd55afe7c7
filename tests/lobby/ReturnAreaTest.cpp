// The return area's serving cycle: the release delay, the line, the payment into the cash box.
#include "lobby/ChildrenReturnArea.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ObjectTemplate.h"
#include "engine/Transform.h"
#include "items/MoneyFactory.h"
#include "lobby/GatheringPoint.h"
#include "rooms/CashBox.h"
#include "support/FakeChild.h"
#include "support/FakeParent.h"
#include "support/ItemWorld.h"

namespace {

using LevelEnvironment::GameItems::Money::MoneyFactory;
using LevelEnvironment::Room::CashBox;
using LevelEnvironment::Room::Lobby::ChildrenReturnArea;
using testing_support::FakeChild;
using testing_support::FakeParent;

// The fixture builds one return area per test and acts as its game process: an area does nothing
// by itself here, so time has to pass through RunUntil or Run, which step the engine and then
// update the area. Parents and children are fakes that record what they were told, and the tests
// read those records.
class ReturnAreaTest : public testing_support::ItemWorld {
  protected:
    // The area as a level holds it: line head at (6, 0, -2) facing -x (the line runs back along +x),
    // receipt point at (0, 0, 1), gathering point and cash box beside it.
    ReturnAreaTest() {
        // The ids under "children" are what the "_..." fields above them refer to, so an id and
        // its field have to be renamed together.
        nlohmann::json root = {
            {"name", "ReturnArea"},
            {"components",
             {{{"type", "SphereCollider"}, {"fields", {{"radius", 3.0}}}},
              {{"type", "ChildrenReturnArea"},
               {"fields",
                {{"_parentQueueOrigin", "queue"},
                 {"_parentReceiptPoint", "receipt"},
                 {"_childGatheringPoint", "point"},
                 {"_cashBox", "box"}}}}}},
            {"children",
             {{{"name", "QueueOrigin"}, {"id", "queue"}, {"position", {6, 0, -2}}, {"rotation", {0, -90, 0}}},
              {{"name", "ReceiptPoint"}, {"id", "receipt"}, {"position", {0, 0, 1}}},
              {{"name", "Gathering"},
               {"id", "point"},
               {"position", {-2, 0, 2}},
               {"components", {{{"type", "GatheringPoint"}}}}},
              {{"name", "CashBox"},
               {"id", "box"},
               {"position", {4, 0, 3}},
               {"components",
                {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}}, {{"type", "CashBox"}}}}}}}};
        auto t = engine::ObjectTemplate::FromJson("ReturnArea", root);
        EXPECT_TRUE(t) << (t ? "" : t.Error().ToString());
        area = engine::Instantiate(t.Value())->GetComponent<ChildrenReturnArea>();
        // The fixture owns the factory, so it outlasts every frame a test steps. It has to exist
        // before Init, which is handed the object itself.
        coins = std::make_unique<MoneyFactory>(Template("Coin"), Make("Coins").GetTransform());
        area->Init(*coins);
        box = area->GetCashBox();
        area->ReceiveChildEvent.Subscribe(this, [this](ChildrenReturnArea&) { ++received; });
    }
    FakeChild& Child() { return Make("Child").AddComponent<FakeChild>(); }
    FakeParent& Parent() { return Make("Parent").AddComponent<FakeParent>(); }
    // Steps frames as the game process drives the area, until `until` holds (at most `seconds`).
    template <class F>
    bool RunUntil(F until, double seconds = 20.0) {
        // The condition is tested before each frame, so one that already holds steps no frame at
        // all. The default 20 s allow at most 1200 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !until(); ++i) {
            E().StepFrame();
            // The update follows the frame's step and the condition is tested right after it, so
            // Tick() read on return is the very frame on which the area acted. The exact frame
            // counts below depend on this order.
            area->OnUpdate();
        }
        // Asked once more, so that a condition first met on the last permitted frame still counts.
        return until();
    }
    void Run(double seconds) {
        // A condition that never holds makes the loop run its full length: 1.0 s is 60 frames.
        RunUntil([] { return false; }, seconds);
    }
    static bool Served(const FakeParent& p) { return p.takenChild != nullptr; }

    ChildrenReturnArea* area = nullptr;
    CashBox* box = nullptr;
    std::unique_ptr<MoneyFactory> coins;
    int received = 0;
};

TEST_F(ReturnAreaTest, AChildBroughtInIsReleasedFourSecondsLaterAndItsParentPaysThreeCoins) {
    FakeParent& parent = Parent();
    area->AddToParentQueue(parent);
    ASSERT_EQ(parent.positions.size(), 1u);
    EXPECT_LT(glm::distance(parent.positions[0], area->QueueOrigin()->Position()), 1e-4f);

    // The parent stands in line for a second before any child exists, which shows that the delay
    // counts from the child's arrival and not from the parent's.
    Run(1.0);
    FakeChild& child = Child();
    const engine::Ticks broughtIn = Tick();
    area->AddChild(child);
    EXPECT_TRUE(child.IsChildCompletedLoop()) << "marked done: the player never picks it up again";
    EXPECT_EQ(received, 1);
    ASSERT_EQ(child.destinations.size(), 1u) << "sent to its waiting place";

    ASSERT_TRUE(RunUntil([&] { return Served(parent); }));
    EXPECT_EQ(Tick(), broughtIn + 240) << "4 s: on the 240th frame, not the 241st";
    EXPECT_EQ(parent.takenChild, &child);
    ASSERT_EQ(parent.calls.back(), "TakeChild");
    EXPECT_EQ(parent.calls[parent.calls.size() - 2], "MoveToPosition") << "sent to the receipt point first";
    EXPECT_LT(glm::distance(parent.positions.back(), area->ReceiptPoint()->Position()), 1e-4f);
    EXPECT_TRUE(area->Parents().empty());
    EXPECT_EQ(area->ChildrenCount(), 0);

    // Paying is left to the test, since the fake parent does it only when told. The second that
    // follows gives the coins time to reach the box.
    parent.Pay();
    Run(1.0);
    EXPECT_EQ(box->MoneyAmount(), 3);
    EXPECT_EQ(box->ShownCoinCount(), 3u);
    EXPECT_EQ(area->CurrentPayingParent(), nullptr);
    parent.Pay();  // the area listened once
    Run(1.0);
    EXPECT_EQ(box->MoneyAmount(), 3);
}

// Two parents, two children: the second parent moves up at once and is served when both the release
// delay has passed and the first payment's last coin has left.
TEST_F(ReturnAreaTest, TheSecondParentMovesUpAtOnceAndWaitsForTheDelayAndTheFirstPayment) {
    // The second release comes at the later of 4 s and payAfter + 0.75 s, the time the three coins
    // take to leave. Paying at 0.5 gives 1.25, so the delay decides: 4.0. Paying at 3.9 gives 4.65
    // and at 6.0 gives 6.75, so there the payment decides.
    struct Case {
        double payAfter;     // seconds from the first release to the first parent's payment
        double secondAfter;  // expected: seconds from the first release to the second
    };
    // All three cases run on the same area and box, so each has to leave the line empty and the
    // payments finished for the next.
    for (const Case c : {Case{0.5, 4.0}, Case{3.9, 4.65}, Case{6.0, 6.75}}) {
        SCOPED_TRACE(c.payAfter);
        FakeParent& first = Parent();
        FakeParent& second = Parent();
        area->AddToParentQueue(first);
        area->AddToParentQueue(second);
        EXPECT_LT(glm::distance(second.positions.back(), area->GetQueuePosition(1)), 1e-4f);
        // Places are 1.5 apart: with the head at (6, 0, -2), place 1 is at (7.5, 0, -2).
        EXPECT_LT(
            glm::distance(area->GetQueuePosition(1), area->QueueOrigin()->Position() + glm::vec3(1.5f, 0, 0)),
            1e-4f)
            << "the line runs back against the origin's forward axis";
        FakeChild& a = Child();
        FakeChild& b = Child();
        area->AddChild(a);
        area->AddChild(b);
        // The box is not emptied between cases, so the six coins of this one are measured against
        // what it already holds.
        const int balance = box->MoneyAmount();

        ASSERT_TRUE(RunUntil([&] { return Served(first); }));
        const engine::Ticks release = Tick();
        EXPECT_EQ(first.takenChild, &a) << "the first in line takes the child that waited longest";
        EXPECT_LT(glm::distance(second.positions.back(), area->QueueOrigin()->Position()), 1e-4f)
            << "moved up at once";
        Run(c.payAfter);
        first.Pay();
        ASSERT_TRUE(RunUntil([&] { return Served(second); }));
        EXPECT_EQ(Tick() - release, engine::Time::TicksFor(c.secondAfter));
        EXPECT_EQ(second.takenChild, &b);
        second.Pay();
        Run(1.0);
        EXPECT_EQ(box->MoneyAmount(), balance + 6);
        // Longer than the 4 s delay, so no wait from this case runs on into the next.
        Run(5.0);
    }
}

TEST_F(ReturnAreaTest, AChildBroughtInWhileAParentIsServedRestartsTheWait) {
    FakeParent& first = Parent();
    FakeParent& second = Parent();
    area->AddToParentQueue(first);
    area->AddToParentQueue(second);
    // One child for two parents: the second moves up but has nobody to take until the later
    // arrival.
    area->AddChild(Child());
    ASSERT_TRUE(RunUntil([&] { return Served(first); }));
    first.Pay();
    Run(3.0);
    const engine::Ticks late = Tick();
    area->AddChild(Child());
    ASSERT_TRUE(RunUntil([&] { return Served(second); }));
    // The late child comes 180 frames after the first release. A wait still counted from that
    // release would end 60 frames later; the full 240 show that it began anew.
    EXPECT_EQ(Tick() - late, 240);

    // A parent without a child, or a child without a parent, just waits.
    FakeParent& third = Parent();
    area->AddToParentQueue(third);
    Run(10.0);
    EXPECT_FALSE(Served(third));
}

}  // namespace
