/*
 * Switches a bath's foam object: hidden by Init, shown and hidden again through the slot's effect
 * hooks. Without a foam object, switching does nothing and IsFoamShown returns false.
 */
#include "rooms/Bath.h"

#include "engine/GameObject.h"

namespace LevelEnvironment::Room::Bathroom {

void Bath::Reflect(engine::ComponentType<Bath>& t) {
    t.Base<InteractionSlot>().Field("_foam", &Bath::_foam);
}

void Bath::Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price) {
    InteractionSlot::Init(roomType, gatheringPoint, price);
    EnabledFoam(false);
}

void Bath::EnabledFoam(bool isActive) {
    if (_foam) _foam->SetActive(isActive);
}

bool Bath::IsFoamShown() const {
    return _foam && _foam->ActiveSelf();
}

}  // namespace LevelEnvironment::Room::Bathroom
