/*
 * Sells player upgrades through one pay zone per kind. Init subscribes to the zones and Refresh
 * prices them; a completed payment reaches OnBought, which buys the level, updates the player and
 * calls Refresh again for the next sale. Zones, signs, handlers and _listened share one index, the
 * numeric value of the kind.
 */
#include "rooms/UpgradeStation.h"

#include <fmt/format.h>

#include "characters/player/PlayerController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "rooms/SlotPayZone.h"

namespace LevelEnvironment::Room {

using Services::Data::Player::UPGRADE_KINDS;

void UpgradeStation::Reflect(engine::ComponentType<UpgradeStation>& t) {
    t.Field("_childrenZone", &UpgradeStation::_childrenZone)
        .Field("_handZone", &UpgradeStation::_handZone)
        .Field("_speedZone", &UpgradeStation::_speedZone)
        .Field("_childrenSign", &UpgradeStation::_childrenSign)
        .Field("_handSign", &UpgradeStation::_handSign)
        .Field("_speedSign", &UpgradeStation::_speedSign);
}

namespace {
const char* Caption(UpgradeStation::UpgradeKind kind) {
    switch (kind) {
        case UpgradeStation::UpgradeKind::CHILDREN_CAPACITY:
            return "Carry +1";
        case UpgradeStation::UpgradeKind::HAND_CAPACITY:
            return "Hands +1";
        case UpgradeStation::UpgradeKind::SPEED:
            return "Faster";
    }
    return "";
}
}  // namespace

void UpgradeStation::Init(Services::Data::Player::PlayerUpgrades& upgrades,
                          Gameplay::Characters::Player::PlayerController* player) {
    _upgrades = &upgrades;
    _player = player;
    // Dropping old subscriptions first keeps a second Init from buying two levels per payment.
    // Subscribing must come before the Refresh loop, which finds the zones through _listened.
    Listen(false);
    Listen(true);
    for (UpgradeKind kind : UPGRADE_KINDS) Refresh(kind);
}

void UpgradeStation::Listen(bool listen) {
    using Handler = void (UpgradeStation::*)();
    // Same order as Zones() and Signs(), and as the values of UpgradeKind: Refresh casts the kind
    // to index the same arrays.
    constexpr Handler handlers[3] = {&UpgradeStation::OnChildrenBought, &UpgradeStation::OnHandBought,
                                     &UpgradeStation::OnSpeedBought};
    const auto zones = Zones();
    for (int i = 0; i < 3; ++i) {
        if (listen) {
            if (!zones[i]) continue;
            zones[i]->SlotPurchasedEvent.Subscribe(this, handlers[i]);
            _listened[i] = zones[i];
        } else if (SlotPayZone* zone = _listened[i].Get()) {
            zone->SlotPurchasedEvent.Unsubscribe(this, handlers[i]);
            _listened[i].Reset();
        }
    }
}

void UpgradeStation::Refresh(UpgradeKind kind) {
    const int i = static_cast<int>(kind);
    const bool forSale = _upgrades && !_upgrades->IsMaxed(kind);
    if (SlotPayZone* zone = _listened[i].Get()) {
        // After a purchase this runs inside the zone's own event: its cost is 0, and Init sets the
        // next price, which the zone's label then shows.
        if (forSale) zone->Init(_upgrades->NextPrice(kind));
        zone->GetGameObject().SetActive(forSale);
    }
    if (engine::Text* sign = Signs()[i]) {
        if (!_upgrades || _upgrades->MaxLevel(kind) == 0)
            sign->SetText("");
        else if (forSale)
            sign->SetText(
                fmt::format("{}  {}/{}", Caption(kind), _upgrades->Level(kind), _upgrades->MaxLevel(kind)));
        else
            sign->SetText(fmt::format("{}  MAX", Caption(kind)));
    }
}

void UpgradeStation::OnBought(UpgradeKind kind) {
    if (!_upgrades || !_upgrades->Buy(kind)) return;
    // All three extras are passed, whichever kind was bought.
    if (_player)
        _player->ApplyUpgrades(_upgrades->ExtraChildren(), _upgrades->ExtraHand(), _upgrades->ExtraSpeed());
    engine::log::Info("[UPGRADES] {} bought: level {} of {}",
                      Services::Data::Player::PlayerUpgrades::KeyOf(kind), _upgrades->Level(kind),
                      _upgrades->MaxLevel(kind));
    // Done before the event, so listeners find the zone and its sign already updated.
    Refresh(kind);
    UpgradeBoughtEvent.Raise(kind);
}

void UpgradeStation::OnDestroy() {
    // Goes through the weak handles, so zones destroyed earlier are skipped.
    Listen(false);
}

}  // namespace LevelEnvironment::Room
