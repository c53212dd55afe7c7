// Fills a cash box with a number of coins, one per frame, and reports each time the box is emptied.
// The tutorial uses it to hand the player a pile of coins to collect.
#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "rooms/CashBox.h"

namespace engine {
class Transform;
}

namespace LevelEnvironment::GameItems::Money {

class MoneyFactory;

class MoneySpawner {
  public:
    // Subscribes to the box's BalanceZeroEvent until Clear (or destruction).
    MoneySpawner(MoneyFactory& factory, Room::CashBox& cashBox);
    ~MoneySpawner();
    MoneySpawner(const MoneySpawner&) = delete;
    MoneySpawner& operator=(const MoneySpawner&) = delete;

    // Starts a timed sequence on the cash box (it stops with the box's object): one coin per frame, the
    // first at once, each snapped to the box and handed to it. A count of 0 or less spawns nothing.
    // Several spawns may run side by side.
    void Spawn(int moneyCount);
    void Clear();

    // The cash box's transform; none once the box is gone.
    engine::Transform* MoneyStack() const;

    engine::Event<> TakeAllMoneyEvent;

  private:
    void OnBalanceZeroHandler();

    MoneyFactory& _factory;
    engine::WeakRef<Room::CashBox> _cashBox;
    bool _subscribed = false;
};

}  // namespace LevelEnvironment::GameItems::Money
