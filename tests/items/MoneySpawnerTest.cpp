// The money spawner: one coin per frame into the cash box, and the notice of every empty box.
#include "items/MoneySpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Collider.h"
#include "items/MoneyFactory.h"
#include "items/MoneyItem.h"
#include "rooms/CashBox.h"
#include "support/ItemWorld.h"

namespace {

using LevelEnvironment::GameItems::Money::MoneyFactory;
using LevelEnvironment::GameItems::Money::MoneySpawner;
using LevelEnvironment::Room::CashBox;

// Feeds coins from a factory through a MoneySpawner into a CashBox and checks the pace, the
// balance and the notice of an emptied box. The members depend on each other in declaration order:
// process object, factory, a box initialised with that factory, then the spawner that joins the
// two. A coin is out of the pool as soon as it is spawned, but the box counts it only after its
// jump, so the tests watch both numbers.
class MoneySpawnerTest : public testing_support::ItemWorld {
  protected:
    MoneySpawnerTest() {
        spawner.TakeAllMoneyEvent.Subscribe(this, [this] { ++emptied; });
    }
    CashBox* MakeBox() {
        engine::GameObject& o = Make("cash box", {2.0f, 0.0f, 2.0f});
        o.AddComponent<engine::BoxCollider>();
        auto& b = o.AddComponent<CashBox>();
        b.Init(factory);
        return &b;
    }
    size_t CoinsOut() const { return factory.GetPool().Size() - factory.GetPool().FreeCount(); }

    engine::GameObject& process = Make("process");
    MoneyFactory factory{Template("Coin"), process.GetTransform()};
    CashBox* box = MakeBox();
    MoneySpawner spawner{factory, *box};
    int emptied = 0;
};

TEST_F(MoneySpawnerTest, HundredCoinsOverHundredFramesEachCountedAJumpAfterItsSpawn) {
    spawner.Spawn(100);
    EXPECT_EQ(CoinsOut(), 1u) << "the first coin goes in inside the call";
    std::vector<int> balances;
    for (int frame = 1; frame <= 130; ++frame) {
        Frames(1);
        // Until the first landing, frame n leaves n + 1 coins out, the extra one being the coin
        // spawned inside the call: 6 after frame 5.
        if (box->MoneyAmount() == 0) {
            EXPECT_EQ(CoinsOut(), static_cast<size_t>(frame + 1)) << "one per frame";
        }
        balances.push_back(box->MoneyAmount());
    }
    // The first coin counts once its 0.3 s jump (and the turn after it) is over; from then on one a frame.
    const auto first = std::find_if(balances.begin(), balances.end(), [](int b) { return b > 0; });
    ASSERT_NE(first, balances.end());
    // Index 0 holds the balance after frame 1, hence the + 1. The 0.3 s jump takes 18 frames, and
    // the upper bound leaves two more for the turn.
    const int lag = static_cast<int>(first - balances.begin()) + 1;  // frames after the Spawn call
    EXPECT_GE(lag, 18);
    EXPECT_LE(lag, 20);
    // With a lag of 19 the balance is 1 at frame 19 and 100 at frame 118, where the cap takes
    // over; 130 frames are enough for the largest lag allowed.
    for (int frame = lag; frame <= 130; ++frame)
        EXPECT_EQ(balances[static_cast<size_t>(frame - 1)], std::min(frame - lag + 1, 100))
            << "frame " << frame;
    EXPECT_EQ(box->MoneyAmount(), 100);
    EXPECT_EQ(box->ShownCoinCount(), 90u);
    EXPECT_EQ(emptied, 0);
}

TEST_F(MoneySpawnerTest, NothingOrLessSpawnsNothing) {
    spawner.Spawn(0);
    spawner.Spawn(-4);
    Frames(30);
    EXPECT_EQ(CoinsOut(), 0u);
    EXPECT_EQ(box->MoneyAmount(), 0);
}

TEST_F(MoneySpawnerTest, EveryEmptyBoxIsAnnouncedAlsoWhileASpawnStillFeedsIt) {
    spawner.Spawn(10);
    int taken = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        // Emptying the box after each frame makes every coin land in an empty one, so ten coins
        // give ten notices and not one at the end.
        while (box->MoneyAmount() > 0) {
            box->GetMoney()->DestroyItem();
            ++taken;
        }
    }
    EXPECT_EQ(taken, 10);
    EXPECT_EQ(emptied, 10) << "the player took each coin as it landed";

    spawner.Clear();
    // Clear silences the notice but does not stop later spawns: this coin still lands within 0.5 s
    // and can be taken.
    spawner.Spawn(1);
    Seconds(0.5);
    box->GetMoney()->DestroyItem();
    EXPECT_EQ(emptied, 10) << "a cleared spawner reports nothing";
}

}  // namespace
