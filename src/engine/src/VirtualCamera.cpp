#include "engine/VirtualCamera.h"

#include "engine/CameraDirector.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/MathUtil.h"

namespace engine {

void VirtualCamera::Reflect(RecordType<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::_priority)
        .Field("follow", &VirtualCamera::_follow)
        .Field("followOffset", &VirtualCamera::_followOffset)
        .Field("lookAt", &VirtualCamera::_lookAt)
        .Field("fieldOfView", &VirtualCamera::_fieldOfView);
}

Transform* VirtualCamera::Follow() const {
    return _followObject ? _follow : nullptr;
}

void VirtualCamera::SetFollow(Transform* target) {
    _follow = target;
    _followObject = target ? &target->GetGameObject() : nullptr;
}

Transform* VirtualCamera::LookAt() const {
    return _lookAtObject ? _lookAt : nullptr;
}

void VirtualCamera::SetLookAt(Transform* target) {
    _lookAt = target;
    _lookAtObject = target ? &target->GetGameObject() : nullptr;
}

CameraPose VirtualCamera::ComputePose() const {
    const Transform& own = GetGameObject().GetTransform();
    CameraPose pose{own.Position(), own.Rotation(), _fieldOfView};
    if (const Transform* f = Follow()) pose.position = f->Position() + _followOffset;
    if (const Transform* l = LookAt()) {
        const glm::vec3 d = l->Position() - pose.position;
        if (glm::length(d) > 1e-5f) pose.rotation = math::LookRotation(d);
    }
    return pose;
}

void VirtualCamera::OnCreate() {
    // Targets set from a scene file arrive as plain pointers: remember whose they are.
    SetFollow(_follow);
    SetLookAt(_lookAt);
}

void VirtualCamera::OnEnable() {
    auto& director = GetGameObject().GetEngine().System<CameraDirector>();
    _activationStamp = director._nextStamp++;
    director._cameras.push_back(this);
}

void VirtualCamera::OnDisable() {
    auto& list = GetGameObject().GetEngine().System<CameraDirector>()._cameras;
    std::erase(list, this);
}

}  // namespace engine
