#include "input/VirtualStick.h"

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/UiRect.h"
#include "engine/UiSystem.h"

namespace Core::Input {

void VirtualStick::Reflect(engine::ComponentType<VirtualStick>& t) {
    t.Field("_stickImages", &VirtualStick::_stickImages);
}
ENGINE_REGISTER_COMPONENT(VirtualStick, "VirtualStick");

void VirtualStick::Init(glm::vec2 referenceResolution) {
    _myRectTransform = GetComponent<engine::UiRect>();
    const glm::vec2 size = _myRectTransform ? _myRectTransform->Size() : glm::vec2(0.0f);
    if (!_myRectTransform)
        engine::log::Warning("VirtualStick on '{}' has no UI rectangle", GetGameObject().Path());
    const auto& ui = engine::Engine::Current().System<engine::UiSystem>();
    _offset.x = size.x * OFFSET_RANGE * (static_cast<float>(ui.ScreenWidth()) / referenceResolution.x);
    _offset.y = size.y * OFFSET_RANGE * (static_cast<float>(ui.ScreenHeight()) / referenceResolution.y);
    EnabledImages(true);
}

void VirtualStick::SetScreenPosition(glm::vec2 screenPosition) {
    GetTransform().SetPosition({screenPosition.x - _offset.x, screenPosition.y - _offset.y, 0.0f});
}

void VirtualStick::EnabledImages(bool isActive) {
    for (engine::Image* image : _stickImages)
        if (image) image->SetEnabled(isActive);
}

}  // namespace Core::Input
