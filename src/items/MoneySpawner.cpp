/*
 * Feeds coins into a cash box and passes on the box's signal that it is empty. Spawn starts a
 * sequence on the box that draws coins from the factory, while the subscription made in the
 * constructor relays the zero balance as TakeAllMoneyEvent until Clear. The box is held weakly, so
 * its existence is checked at each use.
 */
#include "items/MoneySpawner.h"

#include "engine/Sequence.h"
#include "items/MoneyFactory.h"
#include "items/MoneyItem.h"

namespace LevelEnvironment::GameItems::Money {

namespace {
// Free of the spawner: it runs on the box and may outlive the spawner (the factory lives for the level).
engine::Sequence SpawnSequence(MoneyFactory& factory, Room::CashBox& cashBox, int moneyCount) {
    for (int i = 0; i < moneyCount; ++i) {
        MoneyItem* coin = factory.Get();
        // Without a coin the whole run ends, not just this round.
        if (!coin) co_return;
        coin->SetPosition(cashBox.MoneyOrigin().Position(), 0.0f, nullptr);
        cashBox.ReceiveMoney(*coin, 0.0f);
        co_await engine::NextFrame();
    }
}
}  // namespace

MoneySpawner::MoneySpawner(MoneyFactory& factory, Room::CashBox& cashBox)
    : _factory(factory), _cashBox(&cashBox) {
    cashBox.BalanceZeroEvent.Subscribe(this, &MoneySpawner::OnBalanceZeroHandler);
    _subscribed = true;
}

MoneySpawner::~MoneySpawner() {
    Clear();
}

void MoneySpawner::Clear() {
    // The flag makes Clear repeatable: the destructor calls it again after an explicit Clear.
    if (!_subscribed) return;
    _subscribed = false;
    if (Room::CashBox* box = _cashBox.Get())
        box->BalanceZeroEvent.Unsubscribe(this, &MoneySpawner::OnBalanceZeroHandler);
}

void MoneySpawner::Spawn(int moneyCount) {
    Room::CashBox* box = _cashBox.Get();
    if (!box || moneyCount <= 0) return;
    box->StartSequence(SpawnSequence(_factory, *box, moneyCount));
}

engine::Transform* MoneySpawner::MoneyStack() const {
    Room::CashBox* box = _cashBox.Get();
    return box ? &box->MoneyOrigin() : nullptr;
}

void MoneySpawner::OnBalanceZeroHandler() {
    if (TakeAllMoneyEvent.HasSubscribers()) TakeAllMoneyEvent.Raise();
}

}  // namespace LevelEnvironment::GameItems::Money
