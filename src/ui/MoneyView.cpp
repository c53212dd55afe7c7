/*
 * Joins the emitter and the counter into one count-up. ShowMoneyWithAnimation prepares the counter
 * and orders the burst, and the emitter's notice then triggers the launch towards the counter.
 * _waitingForBurst is true exactly while the subscription to that notice is held.
 */
#include "ui/MoneyView.h"

#include "engine/Log.h"
#include "ui/MoneyCounter.h"
#include "ui/MoneyEmiter.h"

namespace Gameplay::Level::UI {

void MoneyView::Reflect(engine::ComponentType<MoneyView>& t) {
    t.Field("_moneyEmiter", &MoneyView::_moneyEmiter)
        .Field("_moneyCounter", &MoneyView::_moneyCounter)
        .Field("_coinPrefab", &MoneyView::_coinPrefab);
}

void MoneyView::ShowMoneyWithAnimation(int startSum, int addedSum, std::function<void()> callback) {
    // With either link missing nothing starts, and the callback is not called.
    if (!_moneyEmiter || !_moneyCounter) {
        engine::log::Error("MoneyView on '{}' links no {}: the count-up cannot run", GetGameObject().Path(),
                           !_moneyEmiter ? "MoneyEmiter" : "MoneyCounter");
        return;
    }
    // The counter and the emitter get the same PARTS_COUNT, because the counter calls back only
    // after as many coins as it was told to expect.
    _moneyCounter->Init(startSum, PARTS_COUNT, std::move(callback));
    // A second call before the burst is ready must not subscribe again, or the handler would be
    // registered twice.
    if (!_waitingForBurst) _moneyEmiter->OnEmitCoinsEvent.Subscribe(this, &MoneyView::OnEmitCoinsHandler);
    _waitingForBurst = true;
    _subscribedEmiter = _moneyEmiter;
    _moneyEmiter->Emit(_coinPrefab, addedSum, PARTS_COUNT);
}

void MoneyView::OnEmitCoinsHandler() {
    _moneyEmiter->OnEmitCoinsEvent.Unsubscribe(this, &MoneyView::OnEmitCoinsHandler);
    _waitingForBurst = false;
    _moneyEmiter->Push(_moneyCounter->GetTransform());
}

void MoneyView::OnDestroy() {
    // The emitter may have gone first in the same teardown; its event went with it.
    if (_waitingForBurst)
        if (MoneyEmiter* emiter = _subscribedEmiter.Get())
            emiter->OnEmitCoinsEvent.Unsubscribe(this, &MoneyView::OnEmitCoinsHandler);
    _waitingForBurst = false;
}

}  // namespace Gameplay::Level::UI
