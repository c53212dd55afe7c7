#include "ui/CanvasRotatedToCamera.h"

#include "engine/CameraDirector.h"
#include "engine/Engine.h"
#include "engine/MathUtil.h"
#include "engine/Transform.h"
#include "frame/GameEntityManager.h"

namespace Gameplay::Level::UI {

using Gameplay::Level::GameEntity::GameEntityManager;

void CanvasRotatedToCamera::OnEnable() {
    if (auto* director = GetGameObject().GetEngine().FindSystem<engine::CameraDirector>())
        _mainCameraTransform = &director->MainCameraTransform().GetGameObject();
    _myTransform = &GetGameObject();
    _registeredId = GetGameObject().InstanceId();
    GameEntityManager::AddEntity(*this, _registeredId);
}

void CanvasRotatedToCamera::OnDisable() {
    if (_registeredId != 0) GameEntityManager::RemoveEntity(_registeredId);
    _registeredId = 0;
}

namespace {
// Every canvas faces the same way, the camera's forward: the turn is worked out once per new forward and
// shared, not once per canvas and frame.
struct Facing {
    glm::vec3 forward{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool known = false;
};
Facing g_facing;
}  // namespace

void CanvasRotatedToCamera::OnLateUpdate() {
    engine::GameObject* me = _myTransform.Get();
    engine::GameObject* camera = _mainCameraTransform.Get();
    if (!me || !camera) return;
    const glm::vec3 forward = camera->GetTransform().Forward();
    if (glm::length(forward) <= 1e-6f) return;
    if (!g_facing.known || forward != g_facing.forward)
        g_facing = {forward, engine::math::LookRotation(forward), true};
    me->GetTransform().SetRotation(g_facing.rotation);
}

}  // namespace Gameplay::Level::UI
