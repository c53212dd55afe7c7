// Coins and food going round in a shipped level, headless: the game process makes the money factory and
// starts the food point, the return area its cash box; the test plays the payments and the player's
// collecting and throwing away with the calls those parts make.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "frame/GameProcess.h"
#include "items/FoodDistributionController.h"
#include "items/FoodFactory.h"
#include "items/MoneyFactory.h"
#include "items/MoneyItem.h"
#include "items/ResourceReleaseContainer.h"
#include "rooms/CashBox.h"
#include "support/GameFixture.h"

namespace {

using Gameplay::GameProcess;
using LevelEnvironment::GameItems::IGameItem;
using LevelEnvironment::GameItems::ResourceReleaseContainer;
using LevelEnvironment::GameItems::Food::FoodDistributionController;
using LevelEnvironment::GameItems::Food::FoodFactory;
using LevelEnvironment::GameItems::Money::MoneyFactory;
using LevelEnvironment::GameItems::Money::MoneyItem;
using LevelEnvironment::Room::CashBox;

class LevelCirculationTest : public testing_support::GameFixture {};

TEST_F(LevelCirculationTest, CoinsAndFoodAreSpawnedFlownCountedAndReturnedInLevelOne) {
    MakeSingletons();
    Enter("Level1");
    auto* process = E().FindObjectOfType<GameProcess>();
    auto* box = E().FindObjectOfType<CashBox>();
    auto* food = E().FindObjectOfType<FoodDistributionController>();
    auto* bin = E().FindObjectOfType<ResourceReleaseContainer>();
    ASSERT_TRUE(process && box && food && bin);
    MoneyFactory* factory = process->GetMoneyFactory();
    ASSERT_NE(factory, nullptr) << "the game process makes the money factory";
    ASSERT_EQ(factory->GetPool().Size(), 10u);
    EXPECT_EQ(factory->GetPool().Container()->Parent(), &process->GetTransform());
    ASSERT_EQ(food->DistributionPoints().size(), 1u);
    FoodFactory& point = *food->DistributionPoints()[0];
    ASSERT_NE(point.GetPool(), nullptr) << "the game process initialised the food point";

    ASSERT_EQ(box->MaxViewCapacity(), 3 * 5 * 6) << "the return area initialised its cash box";
    engine::Transform& hand = E().CreateObject("hand").GetTransform();
    hand.SetPosition(box->MoneyOrigin().Position() + glm::vec3(0.0f, 1.2f, 2.0f));

    int collected = 0, portionsThrown = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        // A parent pays three coins every three seconds, a quarter of a second apart.
        if (frame % 180 == 0 || frame % 180 == 15 || frame % 180 == 30) {
            MoneyItem* coin = factory->Get();
            coin->SetPosition(box->MoneyOrigin().Position() + glm::vec3(-4.0f, 0.0f, -3.0f), 0.0f, nullptr);
            box->ReceiveMoney(*coin, 0.01f);
        }
        // The player collects one coin every few frames.
        if (frame % 4 == 0 && box->MoneyAmount() > 0) {
            MoneyItem* coin = box->GetMoney();
            coin->Show();
            coin->Take(hand);
            coin->JumpToPosition(hand.Position(), 1.0f, 0.3f, [&collected, coin] {
                ++collected;
                coin->DestroyItem();
            });
        }
        // ... and throws every portion it takes straight into the bin.
        if (point.ItemAmount() > 0) {
            IGameItem* portion = point.GetItem();
            portion->Show();
            portion->Take(hand);
            bin->AddResource(*portion);
            ++portionsThrown;
        }
        E().StepFrame();
    }
    E().StepSeconds(1.0);

    EXPECT_EQ(collected, 3 * 14) << "every paid coin landed in the box, was counted and collected";
    EXPECT_EQ(box->MoneyAmount(), 0);
    EXPECT_EQ(box->ShownCoinCount(), 0u);
    EXPECT_EQ(factory->GetPool().Size(), 10u);
    EXPECT_EQ(factory->GetPool().FreeCount(), 10u) << "every coin went back to the pool";
    EXPECT_EQ(portionsThrown, 13) << "a portion every spawn delay (3 s) over 40 s";
    EXPECT_EQ(point.GetPool()->Size(), 16u);
    EXPECT_EQ(point.GetPool()->FreeCount(), 16u) << "every portion went back to its point";
}

}  // namespace
