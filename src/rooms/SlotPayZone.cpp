/*
 * Keeps a running cost that payments lower to 0, and redraws the label and the ring from it after
 * each change.
 */
#include "rooms/SlotPayZone.h"

#include <fmt/format.h>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ModelRenderer.h"
#include "engine/Text.h"

namespace LevelEnvironment::Room {

void SlotPayZone::Reflect(engine::ComponentType<SlotPayZone>& t) {
    t.Field("_moneyText", &SlotPayZone::_moneyText).Field("_fillView", &SlotPayZone::_fillView);
}

void SlotPayZone::Init(int price) {
    if (auto* volume = GetComponent<engine::SphereCollider>())
        volume->SetTrigger(true);
    else
        engine::log::Warning("Pay zone '{}' has no sphere collider: the player cannot pay into it.",
                             GetGameObject().Path());
    _cost = price < 0 ? 0 : price;
    _price = _cost;
    UpdateMoneyView();
}

void SlotPayZone::TryAddMoney(int paySum) {
    const bool wasOpen = _cost > 0;
    _cost -= paySum;
    if (_cost <= 0) {
        // Set before the raise: a handler may call Init for the next sale, and a later reset would
        // wipe the new cost. An overpayment is dropped: 5 paid on a cost of 3 gives -2, stored as
        // 0.
        _cost = 0;
        // Only the payment that completes the purchase announces it: a bought zone stays bought.
        if (wasOpen) SlotPurchasedEvent.Raise();
    }
    UpdateMoneyView();
}

float SlotPayZone::PaidShare() const {
    // With price 50 and cost 20 this is 30/50 = 0.6; a price of 0 must not reach the division.
    return _price > 0 ? float(_price - _cost) / float(_price) : 0.0f;
}

void SlotPayZone::UpdateMoneyView() {
    if (_moneyText) _moneyText->SetText(fmt::format("{}$", _cost));
    if (_fillView) _fillView->SetAmount(PaidShare());
}

}  // namespace LevelEnvironment::Room
