// The upgrade station: three pay zones in a row, one per upgrade of the player (one more child carried,
// one more food portion, a faster walk), each with a sign saying what it sells and how far it has gone
// ("Carry +1  1/3"). The player pays into a zone coin by coin like into a slot's; the purchase that completes
// it buys the level, applies it to the player at once and puts the next level up at its price, or hides
// the zone when the track is at its maximum (its sign then says "MAX"). A zone the scene does not link, or a
// track whose maximum is 0, sells nothing.
//
// The levels live in the game process's PlayerUpgrades, which the level's teardown saves.
#pragma once

#include <array>

#include "data/PlayerUpgrades.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"

namespace engine {
class Text;
}
namespace Gameplay::Characters::Player {
class PlayerController;
}

namespace LevelEnvironment::Room {

class SlotPayZone;

class UpgradeStation final : public engine::Component {
  public:
    using UpgradeKind = Services::Data::Player::UpgradeKind;

    static void Reflect(engine::ComponentType<UpgradeStation>& t);

    // Shows each zone at its next price (or hides it); purchases change `upgrades` and, when given, the
    // player. Both must outlive the station's level.
    void Init(Services::Data::Player::PlayerUpgrades& upgrades,
              Gameplay::Characters::Player::PlayerController* player);

    // The zone selling `kind`; may be none.
    SlotPayZone* Zone(UpgradeKind kind) const { return Zones()[static_cast<int>(kind)]; }
    // Raised after a level was bought and applied.
    engine::Event<UpgradeKind> UpgradeBoughtEvent;

  protected:
    void OnDestroy() override;

  private:
    void Refresh(UpgradeKind kind);
    void OnBought(UpgradeKind kind);
    void OnChildrenBought() { OnBought(UpgradeKind::CHILDREN_CAPACITY); }
    void OnHandBought() { OnBought(UpgradeKind::HAND_CAPACITY); }
    void OnSpeedBought() { OnBought(UpgradeKind::SPEED); }
    void Listen(bool listen);

    std::array<SlotPayZone*, 3> Zones() const { return {_childrenZone, _handZone, _speedZone}; }
    std::array<engine::Text*, 3> Signs() const { return {_childrenSign, _handSign, _speedSign}; }

    // Designer-set; each may be none.
    SlotPayZone* _childrenZone = nullptr;
    SlotPayZone* _handZone = nullptr;
    SlotPayZone* _speedZone = nullptr;
    engine::Text* _childrenSign = nullptr;
    engine::Text* _handSign = nullptr;
    engine::Text* _speedSign = nullptr;
    Services::Data::Player::PlayerUpgrades* _upgrades = nullptr;
    Gameplay::Characters::Player::PlayerController* _player = nullptr;
    std::array<engine::WeakRef<SlotPayZone>, 3> _listened;  // the zones subscribed to
};

}  // namespace LevelEnvironment::Room
