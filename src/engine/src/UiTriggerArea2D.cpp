/*
 * Tests a rectangle in the object's local space against those of UI colliders and lists the
 * colliders held as inside. From OnEnable to OnDisable the area is in UiSystem's list, and _inside
 * is emptied when that ends.
 */
#include "engine/UiTriggerArea2D.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/UiCollider2D.h"
#include "engine/UiSystem.h"

namespace engine {

void UiTriggerArea2D::Reflect(RecordType<UiTriggerArea2D>& t) {
    t.Field("size", &UiTriggerArea2D::_size).Field("offset", &UiTriggerArea2D::_offset);
}

UiBounds UiTriggerArea2D::LocalBounds() const {
    return UiElementBounds(GetGameObject(), _size, _offset);
}

// Corners go from collider space through world space into this area's space, and their upright
// bounding box is tested. A 2 by 2 collider turned 45 degrees to the area therefore counts as
// about 2.83 by 2.83.
bool UiTriggerArea2D::Overlaps(const UiCollider2D& collider) const {
    const UiBounds other = collider.LocalBounds();
    const Transform& from = collider.GetGameObject().GetTransform();
    const Transform& to = GetGameObject().GetTransform();
    const glm::vec3 corners[4] = {{other.min.x, other.min.y, 0.0f},
                                  {other.min.x, other.max.y, 0.0f},
                                  {other.max.x, other.max.y, 0.0f},
                                  {other.max.x, other.min.y, 0.0f}};
    UiBounds carried;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p(to.InverseTransformPoint(from.TransformPoint(corners[i])));
        // The first corner seeds both limits, so the initial value of carried has no effect.
        carried.min = i == 0 ? p : glm::min(carried.min, p);
        carried.max = i == 0 ? p : glm::max(carried.max, p);
    }
    return LocalBounds().Overlaps(carried);
}

std::vector<UiCollider2D*> UiTriggerArea2D::Overlapping() const {
    std::vector<UiCollider2D*> out;
    // Handles that resolve to null are left out.
    for (Handle h : _inside)
        if (auto* c = static_cast<UiCollider2D*>(h.Get())) out.push_back(c);
    return out;
}

void UiTriggerArea2D::OnEnable() {
    GetGameObject().GetEngine().System<UiSystem>()._areas.push_back(this);
}

void UiTriggerArea2D::OnDisable() {
    UiSystem::Remove(GetGameObject().GetEngine().System<UiSystem>()._areas, this);
    _inside.clear();
}

}  // namespace engine
