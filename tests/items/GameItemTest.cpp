// Coins and food portions: flights, amounts, showing and hiding, going home; and the release container.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Collider.h"
#include "engine/Transform.h"
#include "items/FoodItem.h"
#include "items/IFactoryStorage.h"
#include "items/MoneyFactory.h"
#include "items/MoneyItem.h"
#include "items/ResourceReleaseContainer.h"
#include "support/ItemWorld.h"

namespace {

using LevelEnvironment::GameItems::IGameItem;
using LevelEnvironment::GameItems::ResourceReleaseContainer;
using LevelEnvironment::GameItems::Food::FoodItem;
using LevelEnvironment::GameItems::Money::MoneyFactory;
using LevelEnvironment::GameItems::Money::MoneyItem;

constexpr double FRAME = 1.0 / 60.0;

class GameItemTest : public testing_support::ItemWorld {
  protected:
    // Members are initialised in the order they are declared, so process must stay above factory,
    // whose initialiser uses its transform.
    engine::GameObject& process = Make("process");
    MoneyFactory factory{Template("Coin"), process.GetTransform()};
};

// The requested height and duration are ignored: asking for 100 or for 0 gives the same jump, 3
// high and 0.3 s long.
TEST_F(GameItemTest, EveryJumpIsTheStandardJumpWhateverHeightAndDurationAreAsked) {
    struct Case {
        bool local;
        float height, duration;
    } cases[] = {{false, 100.0f, 100.0f}, {false, 0.0f, 0.0f}, {true, 100.0f, 100.0f}, {true, 0.5f, 5.0f}};
    for (const Case& c : cases) {
        MoneyItem* coin = factory.Get();
        coin->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        // The same target is expected as a world position in the local cases too, which relies on
        // the coin's parents sitting at the world origin.
        const glm::vec3 target{6.0f, 0.0f, 0.0f};
        int calls = 0;
        const engine::Ticks start = Tick();
        if (c.local)
            coin->LocalJumpToPosition(target, c.height, c.duration, [&] { ++calls; });
        else
            coin->JumpToPosition(target, c.height, c.duration, [&] { ++calls; });
        float peak = 0.0f;
        // Gives up after 60 frames. A jump that really took the requested 100 s would leave calls
        // at 0 and fail below.
        while (calls == 0 && Tick() - start < 60) {
            Frames(1);
            // The height is sampled once per frame, so the peak is compared with a small
            // tolerance.
            peak = std::max(peak, coin->GetTransform().Position().y);
        }
        EXPECT_EQ(calls, 1);
        // 0.3 s at 60 frames a second is 18 frames.
        EXPECT_EQ(Tick() - start, 18) << "0.3 s: on the 18th frame, local " << c.local;
        EXPECT_NEAR(peak, 3.0f, 0.05f) << "jump power 3";
        EXPECT_EQ(coin->GetTransform().Position(), target);
        coin->DestroyItem();
    }
}

TEST_F(GameItemTest, ZeroDurationMovesCallBackInsideTheCallPositiveOnesOnALaterFrame) {
    MoneyItem* coin = factory.Get();
    int calls = 0;
    // Without a positive duration there is no tween: the item is moved and the callback has run by
    // the time the call returns. Callers must be ready for it to run that early.
    coin->SetPosition({1.0f, 2.0f, 3.0f}, 0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(coin->MyPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    // A negative duration counts as zero.
    coin->SetLocalPosition({4.0f, 0.0f, 0.0f}, -1.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    coin->SetPosition({0.0f, 0.0f, 0.0f}, 0.0f, nullptr);  // no callback: nothing to call

    // With 0.2 s to go, the callback is still outstanding at 0.1 s and has run by 0.25 s.
    coin->SetPosition({9.0f, 0.0f, 0.0f}, 0.2f, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    Seconds(0.1);
    EXPECT_EQ(calls, 2);
    Seconds(0.15);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(coin->MyPosition(), glm::vec3(9.0f, 0.0f, 0.0f));

    // A rotation is a tween even when it takes no time.
    coin->Rotate(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)), 0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 3);
    Frames(1);
    EXPECT_EQ(calls, 4);
}

TEST_F(GameItemTest, TakeKeepsTheWorldPositionThenGlidesToTheParentOriginAlongsideAJump) {
    MoneyItem* coin = factory.Get();
    coin->GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    engine::GameObject& hand = Make("hand", {0.0f, 1.0f, 0.0f});
    // Reparenting alone does not move the coin. It stays at x = 4 in the world, and the glide then
    // brings its local position to zero, so it ends up at the hand.
    coin->Take(hand.GetTransform());
    EXPECT_EQ(coin->GetTransform().Parent(), &hand.GetTransform());
    EXPECT_EQ(coin->MyPosition(), glm::vec3(4.0f, 0.0f, 0.0f));
    Seconds(0.2);
    // The glide is still under way at 0.2 s and has finished by 0.35 s.
    EXPECT_GT(glm::length(coin->GetTransform().LocalPosition()), 0.01f);
    Seconds(0.15);
    EXPECT_EQ(coin->GetTransform().LocalPosition(), glm::vec3(0.0f));

    // Take, then at once a jump elsewhere: both tweens run on the same transform; the later-made jump
    // writes last and lands where it was sent.
    engine::GameObject& box = Make("box", {-5.0f, 0.0f, 0.0f});
    int landed = 0;
    coin->Take(box.GetTransform());
    // The two tweens pull apart: the glide aims at the box's origin, with z = 0, and the jump at z
    // = 3. The requested 1 s is ignored, so 0.32 s is enough for it to land.
    coin->JumpToPosition({-5.0f, 0.0f, 3.0f}, 1.0f, 1.0f, [&] { ++landed; });
    Seconds(0.32);
    EXPECT_EQ(landed, 1);
    EXPECT_NEAR(coin->MyPosition().z, 3.0f, 1e-4f);
    // Drop removes the parent but leaves the coin where it is in the world.
    coin->Drop();
    EXPECT_EQ(coin->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(coin->MyPosition().z, 3.0f, 1e-4f);
}

TEST_F(GameItemTest, SpendNeverGoesBelowZeroAndReturnsOneAndInitResetsTheAmount) {
    MoneyItem* coin = factory.Get();
    EXPECT_EQ(coin->Amount(), 1);
    EXPECT_EQ(coin->Spend(), 1);
    EXPECT_EQ(coin->Amount(), 0);
    // The return value is 1 even when nothing was left to spend, so it cannot tell a caller that
    // the item is empty; Amount can.
    EXPECT_EQ(coin->Spend(), 1);
    EXPECT_EQ(coin->Amount(), 0);
    coin->DestroyItem();
    // The returned coin comes first in the pool's list, so the next request gets it again, with
    // its amount back at 1 instead of the 0 it was returned with.
    MoneyItem* again = factory.Get();
    ASSERT_EQ(again, coin) << "the oldest free coin is handed out again";
    EXPECT_EQ(again->Amount(), 1);
}

TEST_F(GameItemTest, CoinsLeaveTheFactoryHiddenAndDestroyItemHidesAndReturnsThem) {
    MoneyItem* coin = factory.Get();
    ASSERT_NE(coin->View(), nullptr);
    // Two separate switches: the object is active as soon as it leaves the pool, while its view
    // stays off until Show.
    EXPECT_TRUE(coin->GetGameObject().ActiveSelf());
    EXPECT_FALSE(coin->View()->ActiveSelf());
    EXPECT_EQ(coin->Type(), LevelEnvironment::GameItems::GameItemType::MONEY);
    coin->Show();
    EXPECT_TRUE(coin->View()->ActiveSelf());
    const size_t free = factory.GetPool().FreeCount();
    // No frame passes before the checks: a coin goes back to its pool inside the call, unlike a
    // food portion, which first glides home.
    coin->DestroyItem();
    EXPECT_FALSE(coin->View()->ActiveSelf());
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    EXPECT_EQ(factory.GetPool().FreeCount(), free + 1);
}

// A stand-in factory that records what comes back.
struct Storage : Services::Pooling::IFactoryStorage<FoodItem> {
    // Returned items are just noted and not touched, so a test can still look at the state in
    // which they came back.
    std::vector<FoodItem*> returned;
    void ReturnToStorage(FoodItem* go) override { returned.push_back(go); }
};

TEST_F(GameItemTest, ThrownItemIsHiddenAndDestroyedOnlyWhenItsJumpLands) {
    engine::GameObject& bin = Make("bin", {3.0f, 0.0f, 0.0f});
    auto& volume = bin.AddComponent<engine::SphereCollider>(1.0f);
    auto* container = &bin.AddComponent<ResourceReleaseContainer>();
    EXPECT_TRUE(volume.IsTrigger()) << "made a trigger volume on creation";
    engine::GameObject* portion = engine::Instantiate(Template("FoodChicken"));
    ASSERT_NE(portion, nullptr);
    auto* food = portion->GetComponent<FoodItem>();
    Storage storage;
    // This portion was instantiated directly and not by a pool, so it has to be told here where to
    // return.
    food->Init(storage);
    food->Spend();
    food->Show();

    container->AddResource(*food);
    // The jump takes 0.3 s. At 0.25 s the portion is still visible and unreturned, and at 0.35 s
    // it has landed and been handed back once.
    Seconds(0.25);
    EXPECT_TRUE(food->View()->ActiveSelf());
    EXPECT_TRUE(storage.returned.empty());
    Seconds(0.1);
    EXPECT_FALSE(food->View()->ActiveSelf());
    ASSERT_EQ(storage.returned.size(), 1u);
    EXPECT_EQ(storage.returned[0], food);
    // The container takes the item as its child, and this storage does not move it away again.
    EXPECT_EQ(food->GetTransform().Parent(), &bin.GetTransform());
}

TEST_F(GameItemTest, ACoinThrownIntoABinThatIsGoneBeforeItLandsStillGoesBackToItsFactory) {
    engine::GameObject& bin = Make("bin", {3.0f, 0.0f, 0.0f});
    bin.AddComponent<engine::SphereCollider>(1.0f);
    auto& container = bin.AddComponent<ResourceReleaseContainer>();
    MoneyItem* coin = factory.Get();
    // Counted after the coin was taken, so one more at the end means this coin.
    const size_t free = factory.GetPool().FreeCount();
    container.AddResource(*coin);
    // Two frames put the coin in mid-jump when the bin is destroyed. Neither the coin nor its way
    // home may depend on the bin still being there at the landing.
    Frames(2);
    E().Destroy(bin);
    Seconds(0.4);
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    EXPECT_EQ(factory.GetPool().FreeCount(), free + 1);
}

}  // namespace
