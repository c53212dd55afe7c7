/*
 * Places, sizes and shows the stick graphic. Positions arrive in screen pixels, while the
 * rectangle's size is in canvas units, so an offset in pixels is derived from the current scale
 * and subtracted on placement.
 */
#include "input/VirtualStick.h"

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/UiRect.h"

namespace Core::Input {

void VirtualStick::Reflect(engine::ComponentType<VirtualStick>& t) {
    t.Field("_stickImages", &VirtualStick::_stickImages);
}

void VirtualStick::Init(glm::vec2 referenceResolution) {
    _myRectTransform = GetComponent<engine::UiRect>();
    if (!_myRectTransform)
        engine::log::Warning("VirtualStick on '{}' has no UI rectangle", GetGameObject().Path());
    // The resolution is only checked, not stored. The negated test also catches NaN.
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f))
        engine::log::Warning(
            "VirtualStick on '{}': reference resolution {}x{} is not a size; the stick is "
            "placed by the canvas's scale alone",
            GetGameObject().Path(), referenceResolution.x, referenceResolution.y);
    UpdateOffset();
    EnabledImages(true);
}

void VirtualStick::UpdateOffset() {
    if (!_myRectTransform) {
        _offset = glm::vec2(0.0f);
        return;
    }
    // Screen pixels per canvas unit of the rectangle, per axis: the canvas's scale factor times any
    // scale between the canvas and the rectangle (the stick size among them).
    const glm::vec3 scale = GetTransform().LossyScale();
    // At scale 1.5 a 200 unit wide rectangle counts as 300 pixels, multiplied by OFFSET_RANGE.
    _offset = _myRectTransform->Size() * OFFSET_RANGE * glm::abs(glm::vec2(scale.x, scale.y));
}

void VirtualStick::SetScreenPosition(glm::vec2 screenPosition) {
    // Refreshed on each placement, as the canvas scale may have changed since the last one. With
    // an offset of (60, 60), a touch at (500, 300) puts the transform at (440, 240).
    UpdateOffset();
    GetTransform().SetPosition({screenPosition.x - _offset.x, screenPosition.y - _offset.y, 0.0f});
}

void VirtualStick::SetSizeScale(float scale) {
    // Zero, negative and NaN scales are ignored and the present size stays.
    if (!(scale > 0.0f)) return;
    const glm::vec3 local = GetTransform().LocalScale();
    GetTransform().SetLocalScale({scale, scale, local.z});
    // The offset includes the local scale just set, so it must be recomputed after it.
    UpdateOffset();
}

void VirtualStick::EnabledImages(bool isActive) {
    for (engine::Image* image : _stickImages)
        if (image) image->SetEnabled(isActive);
}

}  // namespace Core::Input
