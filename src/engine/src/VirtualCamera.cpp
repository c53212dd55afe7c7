/*
 * Works out the pose a camera asks for from its own transform, an optional target to follow and an
 * optional target to look at. StepFollow moves the smoothed point _trail, and ComputePose only
 * reads it, so lag shows only if StepFollow runs between poses. While enabled, the camera is in
 * CameraDirector's list.
 */
#include "engine/VirtualCamera.h"

#include "engine/CameraDirector.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {

void VirtualCamera::Reflect(RecordType<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::_priority)
        .Field("follow", &VirtualCamera::_follow)
        .Field("followOffset", &VirtualCamera::_followOffset)
        .Field("followLag", &VirtualCamera::_followLag)
        .Field("lookAt", &VirtualCamera::_lookAt)
        .Field("fieldOfView", &VirtualCamera::_fieldOfView);
}

// The raw pointer is handed out only while the owner reference beside it tests true, so callers
// must handle null.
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
    const Transform* f = Follow();
    const bool trail = f && _trailing && _followLag > 0.0f;
    if (f) pose.position = (trail ? _trail : f->Position()) + _followOffset;
    if (const Transform* l = LookAt()) {
        // When both targets are the same, aiming also uses the trailed point: d is then exactly
        // minus _followOffset, and lag does not swing the view.
        const glm::vec3 d = (trail && l == f ? _trail : l->Position()) - pose.position;
        if (glm::length(d) > 1e-5f) pose.rotation = math::LookRotation(d);
    }
    return pose;
}

void VirtualCamera::StepFollow(float dt) {
    const Transform* f = Follow();
    if (!f) {
        _trailing = false;
        return;
    }
    const glm::vec3 target = f->Position();
    constexpr float CUT_DISTANCE = 8.0f;  // metres: further than a frame's walk, so a jump
    // The first step, a lag of zero or less and a jump over 8 metres all snap to the target;
    // returning here also keeps the division below from a zero lag.
    if (!_trailing || _followLag <= 0.0f || glm::length(target - _trail) > CUT_DISTANCE) {
        _trail = target;
        _trailing = true;
        return;
    }
    // Exponential easing: with dt 0.1 and lag 0.1 the trail covers about 63% of the gap, and for a
    // still target two half steps equal one whole step.
    _trail += (target - _trail) * (1.0f - std::exp(-std::max(dt, 0.0f) / _followLag));
}

void VirtualCamera::OnCreate() {
    // Targets set from a scene file arrive as plain pointers: remember whose they are.
    SetFollow(_follow);
    SetLookAt(_lookAt);
}

void VirtualCamera::OnEnable() {
    auto& director = GetGameObject().GetEngine().System<CameraDirector>();
    _activationStamp = director._nextStamp++;
    // Makes the next StepFollow snap rather than glide from where the trail was before disabling.
    _trailing = false;
    director._cameras.push_back(this);
}

void VirtualCamera::OnDisable() {
    auto& list = GetGameObject().GetEngine().System<CameraDirector>()._cameras;
    std::erase(list, this);
}

}  // namespace engine
