/*
 * Runs the offer of earnings made while away, from the bus event through a timed count-up to the
 * collect press. _startedAt is the switch the handlers share: OnOffer sets it to start the count,
 * and OnFrame or OnCollect makes it negative to end it.
 */
#include "ui/WelcomeBackView.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Button.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "frame/EventBus.h"

namespace Gameplay::Level::UI {

using namespace Services::Events;

void WelcomeBackView::Reflect(engine::ComponentType<WelcomeBackView>& t) {
    t.Field("_panel", &WelcomeBackView::_panel)
        .Field("_amountText", &WelcomeBackView::_amountText)
        .Field("_collectButton", &WelcomeBackView::_collectButton);
}

void WelcomeBackView::OnCreate() {
    EventBus<AwayEarningsOfferEvent>::AddListener({this, &WelcomeBackView::OnOffer}, false);
    if (_collectButton) {
        _collectButton->ClickEvent.Subscribe(this, &WelcomeBackView::OnCollect);
        // Held weakly, since the button may be destroyed before this view; OnDestroy then gets
        // null and skips the unsubscribe.
        _listened = _collectButton;
    }
}

void WelcomeBackView::OnDestroy() {
    EventBus<AwayEarningsOfferEvent>::RemoveListener({this, &WelcomeBackView::OnOffer});
    if (engine::Button* button = _listened.Get())
        button->ClickEvent.Unsubscribe(this, &WelcomeBackView::OnCollect);
}

void WelcomeBackView::ShowAmount(int coins) {
    _shown = coins;
    if (_amountText) _amountText->SetText(fmt::format("+{}", coins));
}

void WelcomeBackView::OnOffer(const AwayEarningsOfferEvent& evt) {
    if (evt.Coins <= 0 || !_panel) return;
    _coins = evt.Coins;
    _startedAt = engine::Time::Now();
    ShowAmount(0);
    _panel->SetActive(true);
}

void WelcomeBackView::OnFrame() {
    if (_startedAt < 0.0) return;
    const double share = std::clamp((engine::Time::Now() - _startedAt) / COUNT_SECONDS, 0.0, 1.0);
    // The cast drops the fraction: of 25 coins, 0.75 s gives a share of 0.5 and shows +12. The
    // clamp makes the last share exactly 1, so the count ends on the full amount.
    ShowAmount(static_cast<int>(share * _coins));
    if (share >= 1.0) _startedAt = -1.0;
}

void WelcomeBackView::OnCollect() {
    // A shown panel also means _panel is not null below, and a second press finds it hidden and
    // raises nothing.
    if (!IsShown()) return;
    _startedAt = -1.0;
    ShowAmount(_coins);
    _panel->SetActive(false);
    EventBus<PressCollectAwayEarningsEvent>::RaiseRegistrationInfo(PressCollectAwayEarningsEvent{});
}

}  // namespace Gameplay::Level::UI
