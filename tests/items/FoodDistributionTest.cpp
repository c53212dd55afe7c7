// Food points and their controller: template rotation, the spawn timeline, taking and going home.
#include "items/FoodDistributionController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Transform.h"
#include "items/FoodFactory.h"
#include "items/FoodItem.h"
#include "items/ResourceReleaseContainer.h"
#include "settings/FoodDistributionSettings.h"
#include "support/ItemWorld.h"

namespace {

using LevelEnvironment::GameItems::FoodResource;
using LevelEnvironment::GameItems::IGameItem;
using LevelEnvironment::GameItems::ResourceReleaseContainer;
using LevelEnvironment::GameItems::Food::FoodDistributionController;
using LevelEnvironment::GameItems::Food::FoodFactory;
using LevelEnvironment::GameItems::Food::FoodItem;
using Services::Data::GameSettings::FoodDistributionSettings;
using Services::Data::GameSettings::TemplateRef;

// In seconds. At 60 frames a second this is 180 frames, and the waits below are written relative
// to it.
constexpr float SPAWN_DELAY = 3.0f;

class FoodDistributionTest : public testing_support::ItemWorld {
  protected:
    // A controller with `count` points 4 apart along x, linked as a designer would link them.
    FoodDistributionController& MakeController(int count) {
        // Children and ids are filled side by side, so the order of the id list is the order of
        // the points along x: point 2 is "p2" at x = 8.
        nlohmann::json children = nlohmann::json::array(), ids = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            const std::string id = "p" + std::to_string(i);
            children.push_back(
                {{"name", "Point" + std::to_string(i)},
                 {"id", id},
                 {"position", {4.0f * static_cast<float>(i), 0.0f, 0.0f}},
                 {"components",
                  {{{"type", "SphereCollider"}, {"fields", {{"radius", 1.5}}}}, {{"type", "FoodFactory"}}}}});
            ids.push_back(id);
        }
        // The controller refers to its points by id. Both have to be in the same template so that
        // the references can be resolved when it is instantiated.
        nlohmann::json root = {
            {"name", "Food"},
            {"components",
             {{{"type", "FoodDistributionController"}, {"fields", {{"_distributionPoints", ids}}}}}},
            {"children", children}};
        auto t = engine::ObjectTemplate::FromJson("FoodPoints", root);
        // A non-fatal check, because the ASSERT macros return without a value and cannot be used
        // in a function that returns a reference.
        EXPECT_TRUE(t) << (t ? "" : t.Error().ToString());
        engine::GameObject* o = engine::Instantiate(t.Value());
        return *o->GetComponent<FoodDistributionController>();
    }
    FoodDistributionSettings Settings() const {
        // The order matters: points take these templates in turn, chicken first.
        return FoodDistributionSettings(SPAWN_DELAY, {TemplateRef{"FoodChicken"}, TemplateRef{"FoodBurger"}});
    }
    FoodFactory& Point(FoodDistributionController& c, size_t i) { return *c.DistributionPoints()[i]; }
};

// With two templates, point i gets template i modulo 2, so the third point starts over with
// chicken.
TEST_F(FoodDistributionTest, PointsTakeTheTemplatesInTurn) {
    struct Case {
        int points;
        std::vector<FoodResource> served;
    } cases[] = {
        {1, {FoodResource::CHICKEN}},
        {2, {FoodResource::CHICKEN, FoodResource::BURGER}},
        {3, {FoodResource::CHICKEN, FoodResource::BURGER, FoodResource::CHICKEN}},
    };
    for (const Case& c : cases) {
        FoodDistributionController& controller = MakeController(c.points);
        controller.Init(Settings());
        for (size_t i = 0; i < c.served.size(); ++i) {
            const auto* pool = Point(controller, i).GetPool();
            ASSERT_NE(pool, nullptr);
            ASSERT_EQ(pool->Size(), 16u);
            // The first element stands for the whole pool, since a pool is built from a single
            // template.
            EXPECT_EQ(pool->Elements()[0].RealGO->FoodType(), c.served[i])
                << c.points << " points, point " << i;
            EXPECT_EQ(pool->Container()->GetGameObject().Name(),
                      "[Pool] - LevelEnvironment::GameItems::Food::FoodItem");
            EXPECT_EQ(pool->Container()->Parent(), &Point(controller, i).GetTransform());
            // The template gave the collider nothing but a radius, so being a trigger is something
            // the point sets up itself.
            EXPECT_TRUE(Point(controller, i).GetComponent<engine::SphereCollider>()->IsTrigger());
        }
        // Removes the controller together with its points before the next case builds a new set
        // under the same ids.
        E().Destroy(controller.GetGameObject());
    }
}

TEST_F(FoodDistributionTest, FirstPortionComesOneSpawnDelayAfterInitAndShowsOnePassLater) {
    FoodDistributionController& controller = MakeController(1);
    FoodFactory& point = Point(controller, 0);
    // Read before Init, because the delay is counted from that call.
    const engine::Ticks start = Tick();
    controller.Init(Settings());
    // The limit of 600 frames is 10 s, well past the 3 s delay. If no portion ever comes, the loop
    // ends and the tick comparison below fails instead of the test hanging.
    while (point.ItemAmount() == 0 && Tick() - start < 600) {
        EXPECT_EQ(controller.FoodPoint(), nullptr);
        Frames(1);
    }
    EXPECT_EQ(Tick() - start, engine::Time::TicksFor(SPAWN_DELAY)) << "on the frame the delay ends";
    EXPECT_EQ(controller.FoodPoint(), &point.GetTransform());
    FoodItem* portion = point.CurrentItem();
    ASSERT_NE(portion, nullptr);
    EXPECT_EQ(portion->GetTransform().Parent(), &point.GetTransform());
    EXPECT_EQ(portion->MyPosition(), point.GetTransform().Position());
    EXPECT_EQ(portion->Amount(), 30);
    // A portion spawns in two steps: it is placed and counted on one frame, and its view is
    // switched on during the next. The point therefore already reports food while nothing is
    // visible yet.
    EXPECT_FALSE(portion->View()->ActiveSelf()) << "placed, not yet shown";
    Frames(1);
    EXPECT_TRUE(portion->View()->ActiveSelf());
    // Six more seconds take in two further ticks of the spawn loop. An occupied point has to let
    // them pass without replacing or adding a portion.
    Seconds(SPAWN_DELAY * 2);
    EXPECT_EQ(point.ItemAmount(), 1) << "at most one portion per point";
    EXPECT_EQ(point.CurrentItem(), portion);
}

TEST_F(FoodDistributionTest, ATakenPortionLeavesThePointEmptyUntilTheNextTickAndComesHomeHidden) {
    FoodDistributionController& controller = MakeController(1);
    FoodFactory& point = Point(controller, 0);
    const double start = Now();
    controller.Init(Settings());
    // 3.1 s is just past the first tick, so exactly one portion is waiting.
    Seconds(SPAWN_DELAY + 0.1);
    IGameItem* taken = point.GetItem();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(point.ItemAmount(), 0);
    // Taking the portion empties the point at once, and a second call gives null rather than the
    // same item again.
    EXPECT_EQ(point.GetItem(), nullptr);
    auto* portion = dynamic_cast<FoodItem*>(taken);
    engine::GameObject& hand = Make("hand", {0.0f, 1.0f, 5.0f});
    portion->Take(hand.GetTransform());
    Seconds(0.5);

    // Eaten up: it glides home hidden over 0.1 s, then goes back to the pool.
    portion->DestroyItem();
    // Just the view goes off at first. The object itself stays active and is already back under
    // its point while it glides, and it is switched off when the pool takes it back.
    EXPECT_FALSE(portion->View()->ActiveSelf());
    EXPECT_EQ(portion->GetTransform().Parent(), &point.GetTransform());
    EXPECT_TRUE(portion->GetGameObject().ActiveSelf());
    Seconds(0.12);
    EXPECT_FALSE(portion->GetGameObject().ActiveSelf());
    EXPECT_EQ(point.GetPool()->FreeCount(), 16u);
    EXPECT_EQ(point.ItemAmount(), 0) << "empty until the next tick of the loop";

    // Waits until 5.95 s after the start. The steps so far took 3.1 + 0.5 + 0.12 = 3.72 s, so this
    // waits about 2.23 s. Measuring from the start keeps the check just short of the 6 s tick even
    // if the earlier waits change.
    Seconds(2 * SPAWN_DELAY - 0.05 - (Now() - start));
    EXPECT_EQ(point.ItemAmount(), 0);
    Seconds(0.1);  // just past the second tick
    EXPECT_EQ(point.ItemAmount(), 1);
    EXPECT_EQ(point.CurrentItem(), portion) << "the same instance is handed out again";
    EXPECT_EQ(portion->Amount(), 30);
}

// Each round takes the portion from the point just reported, so the answer moves on to the next
// one: 0, 1, 2, then null when all are empty.
TEST_F(FoodDistributionTest, FoodPointIsTheFirstPointInDesignerOrderThatHoldsFood) {
    FoodDistributionController& controller = MakeController(3);
    controller.Init(Settings());
    Seconds(SPAWN_DELAY + 0.1);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(controller.FoodPoint(), &Point(controller, i).GetTransform()) << i;
        Point(controller, i).GetItem();
    }
    EXPECT_EQ(controller.FoodPoint(), nullptr);
}

TEST_F(FoodDistributionTest, AThrownPortionGoesBackToThePoolOfThePointThatMadeIt) {
    FoodDistributionController& controller = MakeController(2);
    controller.Init(Settings());
    Seconds(SPAWN_DELAY + 0.1);
    auto* burger = dynamic_cast<FoodItem*>(Point(controller, 1).GetItem());
    ASSERT_NE(burger, nullptr);
    ASSERT_EQ(burger->FoodType(), FoodResource::BURGER);
    // A partly eaten portion has to find its way home just like a full one.
    for (int i = 0; i < 7; ++i) burger->Spend();

    engine::GameObject& binObject = Make("bin", {0.0f, 0.0f, -6.0f});
    // The collider goes on first, since the container turns it into a trigger volume when it is
    // created.
    binObject.AddComponent<engine::SphereCollider>(1.0f);
    auto& bin = binObject.AddComponent<ResourceReleaseContainer>();
    bin.AddResource(*burger);
    Seconds(0.45);  // the 0.3 s jump, then the 0.1 s glide home
    EXPECT_FALSE(burger->GetGameObject().ActiveSelf());
    // Point 1 is back to 16 free portions. Had the burger gone to the wrong pool, this count would
    // have stayed at 15.
    EXPECT_EQ(Point(controller, 1).GetPool()->FreeCount(), 16u);
    EXPECT_EQ(Point(controller, 0).GetPool()->FreeCount(), 15u) << "point 0 still holds its own portion";
}

TEST_F(FoodDistributionTest, ClearedSpawnKeepsItsPortionHidden) {
    FoodDistributionController& controller = MakeController(1);
    FoodFactory& point = Point(controller, 0);
    controller.Init(Settings());
    while (point.ItemAmount() == 0) Frames(1);
    // The loop above stops on the very frame the portion is placed, before its view is shown.
    // Clear has to come in that gap, as a frame later there would be no pending show left to
    // cancel.
    point.Clear();
    // Three frames leave ample time for a show that would normally come after one.
    Frames(3);
    ASSERT_NE(point.CurrentItem(), nullptr);
    EXPECT_FALSE(point.CurrentItem()->View()->ActiveSelf());
    EXPECT_EQ(point.ItemAmount(), 1) << "the portion stays the point's current item";

    // The next spawn after a clear is shown as usual.
    point.GetItem();
    while (point.ItemAmount() == 0) Frames(1);
    Frames(1);
    EXPECT_TRUE(point.CurrentItem()->View()->ActiveSelf());
}

}  // namespace
