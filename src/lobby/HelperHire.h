// The helper desk in the lobby: a pay zone that hires a helper (the first at the first hire price, the
// next at the next, as many as the configuration prices), a sign saying so ("Helper 0/2") and the post
// where hired helpers wait when they have no work. A purchase makes the helper at once, from the
// configured template, beside the post; a level made with helpers already hired (saved) makes them at
// its start. When every helper is hired the zone hides and the sign says "MAX".
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "settings/HelperSettings.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine
namespace Gameplay::Characters::Helper {
class HelperController;
}
namespace LevelEnvironment::Room {
class InteractionRoom;
class SlotPayZone;
}  // namespace LevelEnvironment::Room

namespace LevelEnvironment::Room::Lobby {

class ChildrenReceptionArea;
class ChildrenReturnArea;

class HelperHire final : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<HelperHire>& t);

    // Makes `hired` helpers (at most the configured number) and puts the next one up for hire. The rooms,
    // reception and return area are the level's and outlive the desk.
    void Init(const Services::Data::GameSettings::HelperSettings& settings, int hired,
              std::vector<InteractionRoom*> rooms, ChildrenReceptionArea* reception,
              ChildrenReturnArea* returnArea);

    int Hired() const { return static_cast<int>(_helpers.size()); }
    std::vector<Gameplay::Characters::Helper::HelperController*> Helpers() const;
    SlotPayZone* PayZone() const { return _payZone; }
    // Raised after a helper was hired and made.
    engine::Event<> HelperHiredEvent;

  protected:
    void OnDestroy() override;

  private:
    void OnPurchased();
    void MakeHelper();
    void Refresh();

    SlotPayZone* _payZone = nullptr;     // designer-set; none: nobody can be hired
    engine::Text* _sign = nullptr;       // designer-set; may be none
    engine::Transform* _post = nullptr;  // designer-set; none: the desk itself

    Services::Data::GameSettings::HelperSettings _settings;
    std::vector<InteractionRoom*> _rooms;
    ChildrenReceptionArea* _reception = nullptr;
    ChildrenReturnArea* _returnArea = nullptr;
    std::vector<engine::WeakRef<Gameplay::Characters::Helper::HelperController>> _helpers;
    engine::WeakRef<SlotPayZone> _listened;
};

}  // namespace LevelEnvironment::Room::Lobby
