/*
 * Adds up the coins that enter a trigger area and starts a delayed callback when the expected
 * number has come in. Init sets the start sum, the number of coins and the callback, and the enter
 * handler then works them off. The area is subscribed to only between OnEnable and OnDisable, so
 * coins are not counted while the component is disabled.
 */
#include "ui/MoneyCounter.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/UiCollider2D.h"
#include "engine/UiTriggerArea2D.h"
#include "ui/CoinView.h"

namespace Gameplay::Level::UI {

void MoneyCounter::Reflect(engine::ComponentType<MoneyCounter>& t) {
    t.Field("_moneyText", &MoneyCounter::_moneyText);
}

void MoneyCounter::OnEnable() {
    _area = GetComponent<engine::UiTriggerArea2D>();
    if (_area)
        _area->EnterEvent.Subscribe(this, &MoneyCounter::OnCoinEnterHandler);
    else
        engine::log::Warning("MoneyCounter on '{}' has no UiTriggerArea2D: no coin can arrive",
                             GetGameObject().Path());
}

void MoneyCounter::OnDisable() {
    if (_area) _area->EnterEvent.Unsubscribe(this, &MoneyCounter::OnCoinEnterHandler);
    _area = nullptr;
}

void MoneyCounter::Init(int startSum, int parts, std::function<void()> callback) {
    _startSum = startSum;
    _parts = parts;
    _callback = std::move(callback);
    ShowSum();
}

void MoneyCounter::ShowSum() {
    if (_moneyText) _moneyText->SetText(fmt::format("{0}", _startSum + _enterAmount));
}

void MoneyCounter::OnCoinEnterHandler(engine::UiCollider2D& other) {
    engine::GameObject& object = other.GetGameObject();
    const CoinView* coin = object.GetComponent<CoinView>();
    if (!coin) return;
    --_parts;
    _enterAmount += coin->GetSum();
    // The counted coin is only hidden here, not destroyed.
    object.SetActive(false);
    ShowSum();
    if (_parts <= 0) StartSequence(CallbackAfterDelay(_callback));
}

// The callback is taken by value, so the waiting sequence owns its copy and a later Init cannot
// swap it. An empty callback is allowed and does nothing.
engine::Sequence MoneyCounter::CallbackAfterDelay(std::function<void()> callback) {
    co_await engine::WaitSeconds(CALLBACK_DELAY);
    if (callback) callback();
}

}  // namespace Gameplay::Level::UI
