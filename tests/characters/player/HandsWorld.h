// A world for the player's hands: the real Player template initialised as the game process does it (no
// stick: the player stands still at the origin), the registry's ticks forwarded, a money factory, the
// balance notices recorded, and small stand-ins for the things the player reaches: rooms, food points
// and table places. Every frame is one physics step.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/player/PlayerController.h"
#include "characters/player/PlayerResourcesController.h"
#include "characters/player/PlayerWorld.h"
#include "engine/Animator.h"
#include "engine/Collider.h"
#include "engine/ObjectTemplate.h"
#include "engine/Time.h"
#include "frame/EventBus.h"
#include "frame/GameEntityManager.h"
#include "frame/GameEvents.h"
#include "items/FoodItem.h"
#include "items/ICollectionPoint.h"
#include "items/IFactoryStorage.h"
#include "items/IGameItemReceiver.h"
#include "items/MoneyFactory.h"
#include "settings/IRoom.h"
#include "support/FakeChild.h"
#include "support/ItemWorld.h"

namespace hands_test {

using Gameplay::Characters::Children::ChildStatus;
using Gameplay::Characters::Children::IChild;
using LevelEnvironment::GameItems::GameItemType;
using LevelEnvironment::GameItems::IGameItem;
using LevelEnvironment::GameItems::Food::FoodItem;
using LevelEnvironment::Room::VisitRoomType;

// A room that records the children handed to it; a fake child handed over queues (no longer waits), as
// a real room's queue makes it.
class FakeRoom : public engine::Component, public LevelEnvironment::Room::IRoom {
  public:
    VisitRoomType RoomType() const override { return type; }
    void AddChild(IChild& child) override {
        added.push_back(&child);
        if (auto* fake = dynamic_cast<testing_support::FakeChild*>(&child))
            fake->status = ChildStatus::IN_QUEUE;
    }
    VisitRoomType type = VisitRoomType::BATHROOM;
    std::vector<IChild*> added;
};

// A food point with a queue of ready portions; portions thrown away or eaten come back to it.
class FakeFoodPoint : public engine::Component,
                      public LevelEnvironment::GameItems::ICollectionPoint,
                      public Services::Pooling::IFactoryStorage<FoodItem> {
  public:
    int ItemAmount() const override { return static_cast<int>(ready.size()); }
    IGameItem* GetItem() override {
        if (ready.empty()) return nullptr;
        FoodItem* f = ready.front();
        ready.pop_front();
        return f;
    }
    void ReturnToStorage(FoodItem* item) override { returned.push_back(item); }
    std::deque<FoodItem*> ready;
    std::vector<FoodItem*> returned;
};

// A table place: takes one item of its type while active and empty, recording when.
class FakeReceiver : public engine::Component, public LevelEnvironment::GameItems::IGameItemReceiver {
  public:
    glm::vec3 MyPosition() const override { return GetTransform().Position(); }
    GameItemType Type() const override { return type; }
    IGameItem* Item() const override { return item; }
    bool IsReceiverActive() const override { return active; }
    void Add(IGameItem& given) override {
        item = &given;
        times.push_back(engine::Time::Tick());
    }
    GameItemType type = GameItemType::FOOD;
    bool active = true;
    IGameItem* item = nullptr;
    std::vector<engine::Ticks> times;  // game tick of each Add
};

class HandsWorld : public testing_support::ItemWorld {
  protected:
    static constexpr float PAYMENT_DELAY = 0.25f;  // seconds
    static constexpr int HAND_CAPACITY = 3;
    static constexpr int CHILDREN_CAPACITY = 2;

    HandsWorld() {
        process.AddComponent<player_test::TickForwarder>();
        Services::Events::EventBus<Services::Events::PlayerUpdateBalanceEvent>::AddListener(
            {this, &HandsWorld::OnBalanceHandler}, false);
    }
    ~HandsWorld() override {
        Services::Events::EventBus<Services::Events::PlayerUpdateBalanceEvent>::RemoveListener(
            {this, &HandsWorld::OnBalanceHandler});
        _engine.reset();
        Gameplay::Level::GameEntity::GameEntityManager().Clear();
    }

    // The Player template at the origin, initialised with `balance` coins.
    void StartPlayer(int balance) {
        settings = Services::Data::GameSettings::PlayerSettings{
            {PAYMENT_DELAY, HAND_CAPACITY, CHILDREN_CAPACITY, balance, 1.0f, 0.3f},
            std::make_shared<const Services::Data::GameSettings::MovingSettings>(5.0f, 720.0f),
            {1.5f, 0.4f}};
        engine::GameObject* object = engine::Instantiate(Template("Player"));
        ASSERT_NE(object, nullptr);
        player = object->GetComponent<Gameplay::Characters::Player::PlayerController>();
        player->Init(nullptr, settings, &factory, bank);
        hands = player->ResourcesController();
        ASSERT_NE(hands, nullptr);
        ASSERT_TRUE(hands->IsInitialized());
        animator = object->GetComponent<engine::Animator>();
    }

    // An object at `position` with a trigger sphere the player's sphere reaches from the origin.
    engine::GameObject& Reachable(const std::string& name, const glm::vec3& position, float radius = 0.3f) {
        engine::GameObject& o = Make(name, position);
        o.AddComponent<engine::SphereCollider>(radius).SetTrigger(true);
        return o;
    }
    testing_support::FakeChild& Child(const glm::vec3& position, ChildStatus status, VisitRoomType need) {
        auto& c = Reachable("child", position).AddComponent<testing_support::FakeChild>();
        c.status = status;
        c.needRoom = need;
        return c;
    }
    // `count` burger portions ready at a food point at `position`.
    FakeFoodPoint& FoodPoint(const glm::vec3& position, int count) {
        auto& point = Reachable("food point", position).AddComponent<FakeFoodPoint>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* o =
                engine::Instantiate(Template("FoodBurger"), position, glm::quat(1, 0, 0, 0));
            auto* food = o->GetComponent<FoodItem>();
            food->Init(point);
            food->Hide();
            point.ready.push_back(food);
        }
        return point;
    }

    // Frames until `n` more physics steps have run: each call ends on a frame with overlap reports.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            for (const engine::Ticks s = engine::Time::FixedStepCount(); engine::Time::FixedStepCount() == s;)
                E().StepFrame();
    }
    static engine::Ticks Tick() { return engine::Time::Tick(); }
    // The first frame at or after tick `t` that runs a physics step: 50 steps a second against 60
    // frames, every frame but the first of each six (counted from the clock's start at 0).
    static engine::Ticks StepFrameFrom(engine::Ticks t) { return t % 6 == 1 ? t + 1 : t; }
    // Steps until `done` (at most `limit` steps); false when it never was.
    template <class F>
    bool StepUntil(F done, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Steps(1);
        }
        return done();
    }
    bool Carrying() const { return animator->GetBool("CARRY"); }

    void OnBalanceHandler(const Services::Events::PlayerUpdateBalanceEvent& e) { balances.push_back(e.Sum); }

    engine::GameObject& process = Make("process");
    LevelEnvironment::GameItems::Money::MoneyFactory factory{Template("Coin"), process.GetTransform()};
    Services::Data::Player::PlayerBank bank;
    Services::Data::GameSettings::PlayerSettings settings;
    Gameplay::Characters::Player::PlayerController* player = nullptr;
    Gameplay::Characters::Player::PlayerResourcesController* hands = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<int> balances;  // every balance notice, in order
};

}  // namespace hands_test
