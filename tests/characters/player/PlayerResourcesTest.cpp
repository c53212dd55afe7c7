// The player's hands under the physics engine's overlap reports: paying into pay zones and collecting at
// the cash box on the payment clock, the hand capacity with items in flight, deliveries to table places,
// throws into the bin, picking children up and handing them to rooms, and the carry animation.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>

#include "characters/player/HandsWorld.h"
#include "items/MoneyItem.h"
#include "items/ResourceReleaseContainer.h"
#include "rooms/CashBox.h"
#include "rooms/SlotPayZone.h"

namespace {

using namespace hands_test;
using LevelEnvironment::GameItems::ResourceReleaseContainer;
using LevelEnvironment::Room::CashBox;
using LevelEnvironment::Room::SlotPayZone;

// The waits in frames: the player's payment delay (0.25 s), the move delay (0.1 s), a coin's or an item's
// jump (0.3 s).
const engine::Ticks PAYMENT = engine::Time::TicksFor(0.25f);
const engine::Ticks MOVE = engine::Time::TicksFor(0.1f);
const engine::Ticks JUMP = engine::Time::TicksFor(0.3f);

// ---------------------------------------------------------------- coins

struct PayCase {
    int balance, cost;
};

// HandsWorld is already a test fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PayZoneTest : public HandsWorld, public ::testing::WithParamInterface<PayCase> {};

// Moves one step at a time and compares the cost and the number of notices before and after, so
// each launch and each notice gets the frame in which it happened.
TEST_P(PayZoneTest, PaysTheSmallerOfBalanceAndCostOneCoinPerPaymentDelay) {
    const auto [balance, cost] = GetParam();
    const int paid = std::min(balance, cost);
    auto& zoneObject = Reachable("zone", {1.5f, 0.0f, 0.0f}, 1.2f);
    auto& zone = zoneObject.AddComponent<SlotPayZone>();
    zone.Init(cost);
    int purchased = 0;
    zone.SlotPurchasedEvent.Subscribe(this, [&purchased] { ++purchased; });
    StartPlayer(balance);
    ASSERT_EQ(balances, std::vector<int>{balance}) << "the loaded balance is shown at Init";

    std::vector<engine::Ticks> launches;  // frame of the step in which the zone counted each coin
    std::vector<engine::Ticks> notices;   // ... and in which each later balance notice came
    // The loop runs well past the last expected coin, so a coin too many would be recorded as
    // well.
    for (int i = 0; i < 150; ++i) {
        const int cost0 = zone.Cost(), balance0 = player->GetBalance();
        const size_t notices0 = balances.size();
        Steps(1);
        const engine::Ticks frame = Tick();
        if (zone.Cost() != cost0) {
            ASSERT_EQ(zone.Cost(), cost0 - 1);
            EXPECT_EQ(player->GetBalance(), balance0 - 1) << "deducted at launch";
            launches.push_back(frame);
        }
        // Checked apart from the launch because a coin's notice comes later. The jump (0.3 s) is
        // longer than the payment delay (0.25 s), so a second coin may be launched before the
        // first has landed.
        if (balances.size() != notices0) notices.push_back(frame);
    }
    ASSERT_EQ(static_cast<int>(launches.size()), paid);
    // Fatal on purpose of the indexing below: the loop reads notices[k] for every launch.
    ASSERT_EQ(notices.size(), launches.size()) << "one notice per coin";
    for (size_t k = 0; k < launches.size(); ++k) {
        if (k == 0)
            EXPECT_EQ(launches[k], StepFrameFrom(2)) << "the first coin at the first report";
        else
            EXPECT_EQ(launches[k], StepFrameFrom(launches[k - 1] + PAYMENT))
                << "coin " << k << ": at the first report once the payment delay has passed";
        EXPECT_EQ(notices[k], launches[k] + JUMP) << "coin " << k << ": the notice comes with the landing";
    }
    EXPECT_EQ(zone.Cost(), cost - paid);
    // The purchase is announced once, when the cost reaches zero. A balance that runs out first
    // leaves the zone partly paid and silent.
    EXPECT_EQ(purchased, cost <= balance ? 1 : 0);
    EXPECT_EQ(balances.back(), balance - paid) << "the last notice shows the balance left";
    EXPECT_EQ(factory.GetPool().FreeCount(), factory.GetPool().Size())
        << "every paid coin went back to the factory";
    // The handler writes to a local counter, while the zone lives on in the fixture's world after
    // the test body ends.
    zone.SlotPurchasedEvent.Unsubscribe(this);
}

// With 5 against 3, three coins are paid, 2 remain and the slot is purchased. With 2 against 4,
// the balance runs out and the cost stops at 2. With 0 against 2, no coin is launched and the
// notice from Init stays the last one.
INSTANTIATE_TEST_SUITE_P(Hands, PayZoneTest, ::testing::Values(PayCase{5, 3}, PayCase{2, 4}, PayCase{0, 2}),
                         [](const auto& info) {
                             // Test names may contain only letters, digits and underscores, so the
                             // values are joined without separators, as in balance5cost3.
                             return "balance" + std::to_string(info.param.balance) + "cost" +
                                    std::to_string(info.param.cost);
                         });

class CashBoxHandsTest : public HandsWorld {
  protected:
    // A cash box at `position` holding `coins` landed coins; its volume switched off until Open().
    CashBox& FilledBox(engine::GameObject& object, int coins) {
        // Disabled at once, so the player cannot collect while the box is still being filled.
        object.AddComponent<engine::BoxCollider>(glm::vec3(1.0f)).SetEnabled(false);
        auto& box = object.AddComponent<CashBox>();
        box.Init(factory);
        for (int i = 0; i < coins; ++i) {
            auto* coin = factory.Get();
            // The coin starts two units above the object and counts in MoneyAmount only once it
            // has landed, so tests must step before they rely on the amount.
            coin->SetPosition(object.GetTransform().Position() + glm::vec3(0, 2, 0), 0.0f, nullptr);
            box.ReceiveMoney(*coin, 0.0f);
        }
        return box;
    }
    // Enables all colliders of the object, including those a test added and disabled itself, not
    // just the one from FilledBox.
    static void Open(engine::GameObject& object) {
        for (auto* c : object.GetComponents<engine::Collider>()) c->SetEnabled(true);
    }
};

TEST_F(CashBoxHandsTest, AfterPayingTheBoxWaitsThePaymentDelayThenGivesOneCoinPerStep) {
    auto& zoneObject = Reachable("zone", {1.5f, 0.0f, 0.0f}, 1.2f);
    auto& zone = zoneObject.AddComponent<SlotPayZone>();
    zone.Init(5);
    // The box has a second collider: it is still one object, reported once a step.
    auto& boxObject = Make("box", {-1.5f, 0.0f, 0.0f});
    auto& sphere = boxObject.AddComponent<engine::SphereCollider>(0.5f);
    sphere.SetTrigger(true);
    sphere.SetEnabled(false);
    CashBox& box = FilledBox(boxObject, 3);
    // Otherwise the player's only coin could be paid while the box is still filling, and the
    // payment delay would run out before the box is opened.
    zoneObject.SetActive(false);  // the player reaches the zone once the box's coins have landed
    StartPlayer(1);
    ASSERT_TRUE(StepUntil([&] { return box.MoneyAmount() == 3; })) << "the coins have landed in the box";
    zoneObject.SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return zone.Cost() == 4; })) << "the one coin is paid";
    const engine::Ticks paidAt = Tick();
    // The delay counts from the frame of the launch, not from the landing of the coin.
    EXPECT_EQ(player->Stats()->PaymentDelayEnd(), paidAt + PAYMENT);
    zoneObject.SetActive(false);  // the player has left the zone
    Open(boxObject);

    std::vector<int> amounts;
    std::vector<engine::Ticks> at;
    // The limit of 100 steps ends the loop if the box never empties; the checks below then fail
    // instead of the test hanging.
    while (box.MoneyAmount() > 0 && amounts.size() < 100) {
        Steps(1);
        amounts.push_back(box.MoneyAmount());
        at.push_back(Tick());
    }
    // Nothing until the payment delay since the coin paid, then one coin at each step.
    const auto first = std::find(amounts.begin(), amounts.end(), 2) - amounts.begin();
    // If the amount 2 was never seen, first equals the size, and at[first] would read past the
    // end.
    ASSERT_LT(first, static_cast<long>(amounts.size()));
    EXPECT_EQ(at[first], StepFrameFrom(paidAt + PAYMENT)) << "the first report once the delay has passed";
    for (long k = 0; k < first; ++k) EXPECT_EQ(amounts[k], 3) << "step " << k;
    // Every step after the first collected coin must take exactly one more: the payment delay
    // holds back the start of collecting, not each coin.
    EXPECT_EQ(std::vector<int>(amounts.begin() + first, amounts.end()), (std::vector<int>{2, 1, 0}));

    EXPECT_EQ(player->GetBalance(), 0) << "collected coins count when they land";
    Steps(20);
    EXPECT_EQ(player->GetBalance(), 3);
    // The 1 is shown at Init and the 0 follows the paid coin; then each collected coin gives its
    // own notice as it lands.
    EXPECT_EQ(balances, (std::vector<int>{1, 0, 1, 2, 3}));
    EXPECT_TRUE(hands->HeldItems().empty()) << "coins are never held";
    EXPECT_FALSE(Carrying());
}

TEST_F(CashBoxHandsTest, AnObjectThatIsPayZoneAndCashBoxGetsBothInListOrder) {
    auto& both = Reachable("zone and box", {1.5f, 0.0f, 0.0f}, 1.2f);
    // Keeps the zone out of reach while the box's coins land. Open later enables this collider and
    // the box's together, so both are first met in the same step.
    both.GetComponent<engine::SphereCollider>()->SetEnabled(false);
    // Added before the cash box, which puts the zone first in the object's component order; the
    // expectations after the first step depend on this.
    auto& zone = both.AddComponent<SlotPayZone>();
    zone.Init(2);
    CashBox& box = FilledBox(both, 2);
    StartPlayer(5);
    Steps(20);
    ASSERT_EQ(box.MoneyAmount(), 2);
    Open(both);
    Steps(1);
    // The zone comes first: its coin is paid, so the box waits for the payment delay.
    EXPECT_EQ(zone.Cost(), 1);
    EXPECT_EQ(box.MoneyAmount(), 2);
    EXPECT_EQ(player->GetBalance(), 4);
    // The zone's second coin restarts the payment delay, so the box is put off twice and gives its
    // coins only when the zone has nothing left to ask for.
    ASSERT_TRUE(StepUntil([&] { return box.MoneyAmount() == 0; }));
    EXPECT_EQ(zone.Cost(), 0);
    Steps(20);
    // Two coins paid and two collected: 5 - 2 + 2 = 5.
    EXPECT_EQ(player->GetBalance(), 5);
}

// ---------------------------------------------------------------- food

TEST_F(HandsWorld, TheHandHoldsAtMostItsCapacityItemsInFlightIncluded) {
    FakeFoodPoint& point = FoodPoint({1.5f, 0.0f, 0.0f}, 5);
    StartPlayer(0);
    ASSERT_TRUE(StepUntil([&] { return !hands->HeldItems().empty(); }));
    EXPECT_EQ(Tick(), StepFrameFrom(2)) << "the first pick-up at the first report: no move delay before it";
    // There are two more steps than the hand has places, so a hand that counted only landed items
    // would already have taken too many.
    Steps(HAND_CAPACITY + 2);
    EXPECT_EQ(hands->HeldItems().size(), static_cast<size_t>(HAND_CAPACITY)) << "while all are flying";
    EXPECT_EQ(point.ItemAmount(), 5 - HAND_CAPACITY);
    EXPECT_TRUE(Carrying());
    EXPECT_TRUE(player->IsFoodExist());

    Steps(60);
    EXPECT_EQ(hands->HeldItems().size(), static_cast<size_t>(HAND_CAPACITY)) << "a full hand takes nothing";
    EXPECT_EQ(point.ItemAmount(), 5 - HAND_CAPACITY);
    // The pile: one sort step per item above the hand origin, the children's stack on top of it.
    const engine::Transform& origin = *hands->ItemOrigin();
    // Heights start at zero: item 0 sits on the hand origin, item 1 at 0.3 and item 2 at 0.6.
    for (int i = 0; i < HAND_CAPACITY; ++i) {
        auto* item = dynamic_cast<FoodItem*>(hands->HeldItems()[static_cast<size_t>(i)]);
        EXPECT_EQ(item->GetTransform().Parent(), &origin);
        EXPECT_NEAR(glm::distance(item->GetTransform().LocalPosition(), glm::vec3(0, 0.3f * i, 0)), 0.0f,
                    1e-3f)
            << "item " << i;
    }
    // The stack origin sits one sort step above the topmost item. Comparing local positions is
    // valid only as long as both origins share a parent.
    EXPECT_NEAR(glm::distance(hands->ChildrenStackOrigin()->LocalPosition(),
                              origin.LocalPosition() + glm::vec3(0, 0.3f * HAND_CAPACITY, 0)),
                0.0f, 1e-4f);
}

TEST_F(HandsWorld, TablePlacesOfFoodTakeTheOldestFoodOneDeliveryPerMoveDelay) {
    FakeFoodPoint& point = FoodPoint({1.5f, 0.0f, 0.0f}, 2);
    StartPlayer(0);
    Steps(40);
    ASSERT_EQ(hands->HeldItems().size(), 2u);
    const IGameItem* oldest = hands->HeldItems()[0];
    const IGameItem* newest = hands->HeldItems()[1];
    // With the point still reachable, the hand would refill after each delivery and never become
    // empty.
    point.GetComponent<engine::Collider>()->SetEnabled(false);

    FakeReceiver& first = Reachable("first place", {0.0f, 0.0f, 1.5f}).AddComponent<FakeReceiver>();
    FakeReceiver& second = Reachable("second place", {0.0f, 0.0f, -1.5f}).AddComponent<FakeReceiver>();
    FakeReceiver& inactive = Reachable("inactive place", {-1.5f, 0.0f, 0.0f}).AddComponent<FakeReceiver>();
    // This place and the next two must each be refused for one reason alone: not active, already
    // holding an item, or asking for a different item type.
    inactive.active = false;
    FakeReceiver& taken = Reachable("taken place", {1.0f, 0.0f, 1.0f}).AddComponent<FakeReceiver>();
    taken.item = FoodPoint({50.0f, 0.0f, 50.0f}, 1).ready.front();  // from a point out of reach
    FakeReceiver& money = Reachable("money place", {-1.0f, 0.0f, -1.0f}).AddComponent<FakeReceiver>();
    money.type = GameItemType::MONEY;

    ASSERT_TRUE(StepUntil([&] { return hands->HeldItems().empty(); }, 100));
    EXPECT_EQ(first.item, oldest) << "the first place in report order takes the oldest food";
    EXPECT_EQ(second.item, newest);
    // Fatal because times[0] is read below; it also shows that a place is served once and not
    // again after it has its item.
    ASSERT_EQ(first.times.size(), 1u);
    ASSERT_EQ(second.times.size(), 1u);
    EXPECT_EQ(second.times[0], StepFrameFrom(first.times[0] + MOVE)) << "deliveries one move delay apart";
    EXPECT_TRUE(inactive.times.empty());
    EXPECT_TRUE(taken.times.empty()) << "a place holding an item";
    EXPECT_TRUE(money.times.empty());
    EXPECT_EQ(player->FoodDeliveredCount(), 2);
    EXPECT_FALSE(player->IsFoodExist());
    // With no items left, the children's stack comes back down to the height of the hand itself.
    EXPECT_EQ(hands->ChildrenStackOrigin()->LocalPosition(), hands->ItemOrigin()->LocalPosition());
    Steps(1);
    EXPECT_FALSE(Carrying()) << "empty hands, no children";
}

TEST_F(HandsWorld, TheBinTakesItemsOnlyAfterTheyLandedOneThrowPerMoveDelay) {
    FakeFoodPoint& point = FoodPoint({1.5f, 0.0f, 0.0f}, 3);
    Reachable("bin", {-1.5f, 0.0f, 0.0f}, 0.5f).AddComponent<ResourceReleaseContainer>();
    StartPlayer(0);
    std::vector<engine::Ticks> picks, throws;  // frame of each change of the held list
    size_t held = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        const engine::Ticks frame = Tick();
        const size_t now = hands->HeldItems().size();
        // One entry is added per item, not per step, so two items moved in one step give two equal
        // frames and fail the count or the spacing checks.
        for (; held < now; ++held) picks.push_back(frame);
        for (; held > now; --held) throws.push_back(frame);
    }
    ASSERT_EQ(picks.size(), 3u);
    ASSERT_EQ(throws.size(), 3u);
    // Picked in three steps in a row; each lands one jump (0.3 s) later.
    const engine::Ticks lastLanding = picks.back() + JUMP;
    // The last of the three landings decides, even for the first throw: the items picked earlier
    // wait until the whole pile is at rest and a move delay has passed.
    EXPECT_EQ(throws[0], StepFrameFrom(lastLanding + MOVE)) << "nothing is thrown from mid-air";
    for (size_t k = 1; k < throws.size(); ++k)
        EXPECT_EQ(throws[k], StepFrameFrom(throws[k - 1] + MOVE)) << "throw " << k;
    EXPECT_EQ(point.returned.size(), 3u) << "every thrown portion went back to its point";
    EXPECT_EQ(hands->ChildrenStackOrigin()->LocalPosition(), hands->ItemOrigin()->LocalPosition());
}

// ---------------------------------------------------------------- children

TEST_F(HandsWorld, OnlyWaitingChildrenAreCarriedUpToTheCapacityAndRoomsTakeTheirs) {
    using testing_support::FakeChild;
    // A child is carried only if it waits, has not completed its loop and finds a free place. The
    // rows follow the order in which the children are created, and two of them are expected in the
    // hands, at index 0 and 4.
    struct Case {
        ChildStatus status;
        bool completed;
        bool carried;
        const char* what;
    } cases[] = {
        {ChildStatus::WAIT, false, true, "waiting"},
        {ChildStatus::IN_QUEUE, false, false, "queued"},
        {ChildStatus::KEEP_BUSY, false, false, "busy"},
        {ChildStatus::WAIT, true, false, "completed its loop"},
        {ChildStatus::WAIT, false, true, "waiting too"},
        {ChildStatus::WAIT, false, false, "waiting beyond the capacity"},
    };
    std::vector<FakeChild*> children;
    float x = -2.0f;
    for (const Case& c : cases) {
        FakeChild& child = Child({x, 0.0f, 1.0f}, c.status, VisitRoomType::BEDROOM);
        child.completedLoop = c.completed;
        children.push_back(&child);
        x += 0.8f;
    }
    // Only this child needs the bathroom, so the first room must take exactly one and leave the
    // other in the hands.
    children[0]->needRoom = VisitRoomType::BATHROOM;
    StartPlayer(0);
    Steps(10);
    ASSERT_EQ(player->ChildrenInHandCount(), CHILDREN_CAPACITY);
    for (size_t i = 0; i < children.size(); ++i) {
        // The children stay in reach for all ten steps, so a count above one would mean that a
        // child already carried was picked up again.
        const auto taken = std::count(children[i]->calls.begin(), children[i]->calls.end(), "TakingInHands");
        EXPECT_EQ(taken, cases[i].carried ? 1 : 0) << cases[i].what << ": taken once, or never";
    }
    EXPECT_TRUE(Carrying());

    // Each room takes the children that need it; the carry animation ends with the last.
    std::vector<IChild*> handedOver;
    hands->OnTakeChildEvent.Subscribe(this, [&handedOver](IChild& c) { handedOver.push_back(&c); });
    auto& bathroom = Reachable("bathroom", {0.0f, 0.0f, -2.0f}, 1.0f).AddComponent<FakeRoom>();
    bathroom.type = VisitRoomType::BATHROOM;
    // Within these steps child 0 leaves for the bathroom and child 5 takes the free place, so the
    // number carried is back at the capacity.
    Steps(2);
    EXPECT_EQ(bathroom.added, std::vector<IChild*>{children[0]});
    EXPECT_EQ(handedOver, std::vector<IChild*>{children[0]});
    // The child waiting beyond the capacity is picked up as soon as the stack has room.
    EXPECT_EQ(player->ChildrenInHandCount(), CHILDREN_CAPACITY);
    EXPECT_EQ(std::count(children[5]->calls.begin(), children[5]->calls.end(), "TakingInHands"), 1);
    auto& bedroom = Reachable("bedroom", {0.0f, 0.0f, -2.5f}, 1.0f).AddComponent<FakeRoom>();
    bedroom.type = VisitRoomType::BEDROOM;
    Steps(1);
    // Child 4 was picked up at the start and child 5 only after the first hand-over. One step
    // empties the stack, so rooms do not take children one per delay as places take food.
    EXPECT_EQ(bedroom.added, (std::vector<IChild*>{children[4], children[5]})) << "in pick-up order";
    EXPECT_EQ(player->ChildrenInHandCount(), 0);
    EXPECT_FALSE(Carrying()) << "set at the late tick of the same frame";
    // The handler fills a local vector that ends with the test body, before the fixture's world is
    // destroyed.
    hands->OnTakeChildEvent.Unsubscribe(this);
}

}  // namespace
