#include "ui/CanvasRotatedToCamera.h"

#include "engine/CameraDirector.h"
#include "engine/Engine.h"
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

void CanvasRotatedToCamera::OnLateUpdate() {
    engine::GameObject* me = _myTransform.Get();
    engine::GameObject* camera = _mainCameraTransform.Get();
    if (!me || !camera) return;
    engine::Transform& t = me->GetTransform();
    t.LookAt(t.Position() + camera->GetTransform().Forward());
}

}  // namespace Gameplay::Level::UI
