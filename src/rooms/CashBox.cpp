/*
 * Counts paid coins in a balance and shows as many as fit on a grid of places worked out at Init.
 * A received coin passes through a jump and a turn, each started by the other's callback, before
 * it changes the balance. Taking pops the top coin or, above the grid's size, draws one from the
 * factory. The balance also selects the place of the next coin, so balance and stack have to
 * change together.
 */
#include "rooms/CashBox.h"

#include <algorithm>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "items/MoneyFactory.h"
#include "items/MoneyItem.h"

namespace LevelEnvironment::Room {

using GameItems::Money::MoneyItem;

void CashBox::Reflect(engine::ComponentType<CashBox>& t) {
    t.Field("_capacity", &CashBox::_capacity).Field("_itemOffsetDistance", &CashBox::_itemOffsetDistance);
}

void CashBox::Init(GameItems::Money::MoneyFactory& moneyFactory) {
    if (auto* volume = GetComponent<engine::BoxCollider>())
        volume->SetTrigger(true);
    else
        engine::log::Warning("Cash box '{}' has no box collider: the player cannot collect from it.",
                             GetGameObject().Path());
    _myTransform = &GetTransform();
    _moneyFactory = &moneyFactory;
    _moneyViewStack.clear();
    InitMoneyViewPositions();
    // Room for a full grid now, so stacking never allocates during play.
    _moneyViewStack.reserve(_moneyViePosition.size());
}

void CashBox::InitMoneyViewPositions() {
    // A zero or negative size gives an empty grid, and every landed coin then counts as overflow.
    const int x = std::max(_capacity.x, 0), y = std::max(_capacity.y, 0), z = std::max(_capacity.z, 0);
    _moneyViePosition.assign(static_cast<size_t>(x * y * z), glm::vec3(0.0f));
    const glm::vec3 origin = _myTransform->Position();
    const glm::vec3 right = _myTransform->Right(), forward = _myTransform->Forward(), up = _myTransform->Up();
    size_t index = 0;
    // With the default 3 x 5 x 6 grid, index 20 is layer 1, row 0, column 2: 1.72 to the right and
    // 0.3 up.
    for (int i = 0; i < y; ++i)
        for (int j = 0; j < z; ++j)
            for (int k = 0; k < x; ++k)
                _moneyViePosition[index++] = origin +
                                             right * (static_cast<float>(k) * _itemOffsetDistance.x) -
                                             forward * (static_cast<float>(j) * _itemOffsetDistance.z) +
                                             up * (static_cast<float>(i) * _itemOffsetDistance.y);
}

void CashBox::SetMoneyAmount(int value) {
    _myBalance = value;
    if (value <= 0) BalanceZeroEvent.Raise();
}

void CashBox::ReceiveMoney(MoneyItem& item, float) {
    engine::Transform& box = MoneyOrigin();
    item.Take(box);
    item.Show();
    MoneyItem* coin = &item;
    // The callbacks keep raw pointers, so box and coin must outlive the flight.
    item.JumpToPosition(box.Position(), 0.0f, 0.0f, [this, coin] {
        coin->Rotate(MoneyOrigin().Rotation(), RECEIVE_ROTATE_DURATION,
                     [this, coin] { OnCoinLanded(*coin); });
    });
}

void CashBox::OnCoinLanded(MoneyItem& item) {
    // Counting comes first because GetItemPosition reads place balance - 1: the first coin gets
    // place 0.
    SetMoneyAmount(_myBalance + 1);
    if (_myBalance > MaxViewCapacity()) {
        item.Hide();
        item.DestroyItem();
        return;
    }
    item.SetPosition(GetItemPosition(), 0.0f, nullptr);
    _moneyViewStack.push_back(&item);
}

MoneyItem* CashBox::GetMoney() {
    if (_myBalance <= 0) return nullptr;
    MoneyItem* coin = nullptr;
    if (_myBalance > MaxViewCapacity()) {
        if (!_moneyFactory || !(coin = _moneyFactory->Get())) return nullptr;
        engine::Transform& t = coin->GetTransform();
        t.SetParent(&MoneyOrigin(), true);
        const int layerSize = std::max(_capacity.x * _capacity.z, 1);
        // At balance 91 with 18 coins a layer, 91 / 18 = 5, so the coin sits 1.5 up, one layer
        // above the top one at 1.2.
        t.SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f) *
                           (_itemOffsetDistance.y * static_cast<float>(_myBalance / layerSize)));
    } else {
        if (_moneyViewStack.empty()) return nullptr;
        coin = _moneyViewStack.back();
        _moneyViewStack.pop_back();
    }
    // The balance drops only once a coin is in hand, so a failed attempt costs nothing.
    SetMoneyAmount(_myBalance - 1);
    return coin;
}

}  // namespace LevelEnvironment::Room
