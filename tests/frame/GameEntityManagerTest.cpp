#include "frame/GameEntityManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Gameplay::Level::GameEntity;

namespace {

std::vector<std::string> calls;

// Implements all three kinds; `onTick` runs inside each call.
struct Everything : ITick, IFixedTick, ITickLate {
    explicit Everything(std::string n) : name(std::move(n)) {}
    void OnUpdate() override { Note("update"); }
    void OnFixedUpdate() override { Note("fixed"); }
    void OnLateUpdate() override { Note("late"); }
    void Note(const char* kind) {
        calls.push_back(name + "." + kind);
        if (onTick) onTick();
    }
    std::string name;
    std::function<void()> onTick;
};

// Like the player: physics and late ticks only.
struct FixedAndLate : IFixedTick, ITickLate {
    void OnFixedUpdate() override { calls.push_back("player.fixed"); }
    void OnLateUpdate() override { calls.push_back("player.late"); }
};

struct Unrelated {
    virtual ~Unrelated() = default;
};

class GameEntityManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        manager.Clear();
        calls.clear();
    }
    void TearDown() override { manager.Clear(); }
    GameEntityManager manager;
};

}  // namespace

TEST_F(GameEntityManagerTest, OneAddRegistersEveryKindTheEntityImplementsAndOneRemoveDropsThemAll) {
    FixedAndLate player;
    Unrelated unrelated;
    GameEntityManager::AddEntity(player, 10);
    GameEntityManager::AddEntity(unrelated, 11);  // implements no kind: nothing is added
    EXPECT_EQ(GameEntityManager::TickCount(), 0u);
    EXPECT_EQ(GameEntityManager::FixedTickCount(), 1u);
    EXPECT_EQ(GameEntityManager::TickLateCount(), 1u);

    manager.OnUpdate();  // no ITick entity: visits nothing
    manager.OnFixedUpdate();
    manager.OnLateUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"player.fixed", "player.late"}));

    GameEntityManager::RemoveEntity(10);
    GameEntityManager::RemoveEntity(99);  // unknown id: ignored
    calls.clear();
    manager.OnFixedUpdate();
    manager.OnLateUpdate();
    EXPECT_TRUE(calls.empty());
}

TEST_F(GameEntityManagerTest, AnIdKeepsItsFirstEntity) {
    Everything first("first"), second("second");
    GameEntityManager::AddEntity(first, 1);
    GameEntityManager::AddEntity(second, 1);
    manager.OnUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"first.update"}));
    EXPECT_EQ(GameEntityManager::TickCount(), 1u);
}

TEST_F(GameEntityManagerTest, MapsAreSharedByEveryInstanceAndClearEmptiesThem) {
    Everything a("a");
    GameEntityManager::AddEntity(a, 1);  // registered before any level runs
    GameEntityManager nextLevel;
    nextLevel.OnLateUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.late"}));

    manager.Clear();  // the old level's teardown clears what the new instance sees too
    calls.clear();
    nextLevel.OnUpdate();
    nextLevel.OnFixedUpdate();
    nextLevel.OnLateUpdate();
    EXPECT_TRUE(calls.empty());
}

TEST_F(GameEntityManagerTest, APassTicksTheEntitiesPresentWhenItBegan) {
    Everything a("a"), b("b"), c("c"), late("late"), reborn("reborn");
    GameEntityManager::AddEntity(a, 1);
    GameEntityManager::AddEntity(b, 2);
    GameEntityManager::AddEntity(c, 3);
    a.onTick = [&] {
        GameEntityManager::RemoveEntity(2);       // removed before its turn: not called
        GameEntityManager::AddEntity(late, 4);    // added during the pass: next pass
        GameEntityManager::RemoveEntity(3);       // removed and re-added under its id:
        GameEntityManager::AddEntity(reborn, 3);  //   the newcomer waits for the next pass
    };
    manager.OnUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.update"}));

    a.onTick = nullptr;
    calls.clear();
    manager.OnUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.update", "reborn.update", "late.update"}));
}

TEST_F(GameEntityManagerTest, AThrowingEntityEndsThePass) {
    Everything a("a"), b("b");
    GameEntityManager::AddEntity(a, 1);
    GameEntityManager::AddEntity(b, 2);
    a.onTick = [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(manager.OnFixedUpdate(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.fixed"}));  // b is not ticked in this tick
}
