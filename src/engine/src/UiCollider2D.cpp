/*
 * Keeps the collider in the UI system's list while it is enabled, so that trigger areas can test
 * it; its bounds come from its own size, or from the object's UiRect when that is zero.
 */
#include "engine/UiCollider2D.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/UiSystem.h"

namespace engine {

void UiCollider2D::Reflect(RecordType<UiCollider2D>& t) {
    t.Field("size", &UiCollider2D::_size).Field("offset", &UiCollider2D::_offset);
}

UiBounds UiCollider2D::LocalBounds() const {
    return UiElementBounds(GetGameObject(), _size, _offset);
}

void UiCollider2D::OnEnable() {
    GetGameObject().GetEngine().System<UiSystem>()._colliders.push_back(this);
}

void UiCollider2D::OnDisable() {
    UiSystem::Remove(GetGameObject().GetEngine().System<UiSystem>()._colliders, this);
}

}  // namespace engine
