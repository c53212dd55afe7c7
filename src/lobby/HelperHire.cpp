/*
 * Sells helpers one at a time through a pay zone. Init makes up the helpers already hired, then
 * Refresh sets the price and sign for the next one; each purchase runs MakeHelper and Refresh
 * again. The number hired is simply the size of _helpers, and it picks the next price, the next
 * standing place and the moment the desk closes.
 */
#include "lobby/HelperHire.h"

#include <fmt/format.h>

#include "characters/helper/HelperController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "items/ConfiguredTemplate.h"
#include "rooms/SlotPayZone.h"

namespace LevelEnvironment::Room::Lobby {

using Gameplay::Characters::Helper::HelperController;

void HelperHire::Reflect(engine::ComponentType<HelperHire>& t) {
    t.Field("_payZone", &HelperHire::_payZone)
        .Field("_sign", &HelperHire::_sign)
        .Field("_post", &HelperHire::_post);
}

void HelperHire::Init(const Services::Data::GameSettings::HelperSettings& settings, int hired,
                      std::vector<InteractionRoom*> rooms, ChildrenReceptionArea* reception,
                      ChildrenReturnArea* returnArea) {
    _settings = settings;
    _rooms = std::move(rooms);
    _reception = reception;
    _returnArea = returnArea;
    // Unsubscribing from the zone of an earlier Init keeps one purchase from being handled twice.
    if (SlotPayZone* old = _listened.Get())
        old->SlotPurchasedEvent.Unsubscribe(this, &HelperHire::OnPurchased);
    if (_payZone) {
        _payZone->SlotPurchasedEvent.Subscribe(this, &HelperHire::OnPurchased);
        _listened = _payZone;
    }
    // The loop below ends because MakeHelper adds an entry even when it fails. Helpers from an
    // earlier Init count too, so only the missing ones are made.
    hired = std::clamp(hired, 0, _settings.MaxHelpers());
    while (Hired() < hired) MakeHelper();
    Refresh();
}

std::vector<HelperController*> HelperHire::Helpers() const {
    std::vector<HelperController*> helpers;
    // Entries without a living helper are skipped, so this list can be shorter than Hired().
    for (const auto& ref : _helpers)
        if (HelperController* h = ref.Get()) helpers.push_back(h);
    return helpers;
}

void HelperHire::MakeHelper() {
    // Hired() does not include the new helper yet: the first stands at the post, the second 1.2 m
    // to its right, the third 2.4 m.
    const engine::Transform& post = _post ? *_post : GetTransform();
    // Side by side at the post, 1.2 m apart.
    const glm::vec3 at = post.Position() + post.Right() * (1.2f * static_cast<float>(Hired()));
    engine::ObjectTemplate made = Services::Pooling::LoadConfiguredTemplate(_settings.HelperPrefab());
    engine::GameObject* object = made ? engine::Instantiate(made, at, post.Rotation()) : nullptr;
    HelperController* helper = object ? object->GetComponent<HelperController>() : nullptr;
    if (!helper) {
        engine::log::Error(
            "Helper desk '{}': the helper template \"{}\" gives no HelperController; nobody is hired",
            GetGameObject().Path(), _settings.HelperPrefab().Name);
        _helpers.emplace_back();  // counted, so the price moves on and the save keeps the hire
        return;
    }
    helper->Init(_settings, _rooms, _reception, _returnArea, at);
    _helpers.emplace_back(helper);
}

void HelperHire::Refresh() {
    const bool forHire = Hired() < _settings.MaxHelpers();
    if (SlotPayZone* zone = _listened.Get()) {
        // With one helper hired this reads price 1, the second one. forHire keeps the index below
        // MaxHelpers.
        if (forHire) zone->Init(_settings.HirePrices()[static_cast<size_t>(Hired())]);
        zone->GetGameObject().SetActive(forHire);
    }
    if (_sign) {
        if (_settings.MaxHelpers() == 0)
            _sign->SetText("");
        else if (forHire)
            _sign->SetText(fmt::format("Helper  {}/{}", Hired(), _settings.MaxHelpers()));
        else
            _sign->SetText("Helper  MAX");
    }
}

void HelperHire::OnPurchased() {
    if (Hired() >= _settings.MaxHelpers()) return;
    MakeHelper();
    engine::log::Info("[HELPERS] helper {} of {} hired", Hired(), _settings.MaxHelpers());
    // The desk is refreshed before the event, so listeners find the new count, price and sign in
    // place.
    Refresh();
    HelperHiredEvent.Raise();
}

void HelperHire::OnDestroy() {
    // The weak reference is used because the zone may be destroyed before the desk.
    if (SlotPayZone* zone = _listened.Get())
        zone->SlotPurchasedEvent.Unsubscribe(this, &HelperHire::OnPurchased);
}

}  // namespace LevelEnvironment::Room::Lobby
