/*
 * Decides which virtual camera drives the main camera and moves the view there. After the frame
 * hooks every virtual camera steps its follow motion, then Apply poses them, picks the live one
 * and either cuts or blends to it. Blends are timed in clock ticks, and the live camera is held by
 * a weak reference, so it may disappear between frames.
 */
#include "engine/CameraDirector.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/MainCamera.h"
#include "engine/MathUtil.h"

namespace engine {

VirtualCamera* CameraDirector::LiveCamera() const {
    return _live.Get();
}

// The highest priority wins, and among equals the one activated last: with priorities 10, 10, 5
// and stamps 3, 7, 9 the second is chosen. Returns null when the list is empty.
VirtualCamera* CameraDirector::ChooseLiveCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : _cameras)
        if (!best || c->_priority > best->_priority ||
            (c->_priority == best->_priority && c->_activationStamp > best->_activationStamp))
            best = c;
    return best;
}

bool CameraDirector::IsBlending() const {
    return _live && _blendDuration > 0 && _engine.GetClock().tick < _blendStart + _blendDuration;
}

// Creates a main camera when there is none, so code that only wants to look should not call it.
MainCamera& CameraDirector::GetMainCamera() {
    if (!_mains.empty()) return *_mains.front();
    GameObject& o = _engine.CreateObject("Main Camera");
    return o.AddComponent<MainCamera>();
}

Transform& CameraDirector::MainCameraTransform() {
    return GetMainCamera().GetTransform();
}

void CameraDirector::Apply() {
    // Posing may enable or disable cameras: the walk goes over the list as it was (a kept copy).
    _posing.assign(_cameras.begin(), _cameras.end());
    for (VirtualCamera* c : _posing) {
        // A camera with neither a follow nor a look-at target keeps the transform it was given.
        if (!c->Follow() && !c->LookAt()) continue;
        const CameraPose pose = c->ComputePose();
        c->GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    }
    VirtualCamera* best = ChooseLiveCamera();
    if (!best) {
        _live.Reset();
        return;
    }
    MainCamera& main = GetMainCamera();
    Transform& view = main.GetTransform();
    const Ticks now = _engine.GetClock().tick;
    if (best != _live.Get()) {
        // A cut for the very first camera (or after a time without any); a blend from wherever the view
        // is otherwise, also when the previous live camera has just gone.
        const bool cut = _live == WeakRef<VirtualCamera>();
        // Taken from the view as it stands now, before it is moved below. A switch in the middle
        // of a blend therefore goes on from the halfway pose without a jump.
        _blendFrom = CameraPose{view.Position(), view.Rotation(), main.FieldOfView()};
        _blendStart = now;
        _blendDuration = cut ? 0 : Time::TicksFor(_blendTime);
        _live = best;
    }
    // Computed afresh on each call, so a blend heads for where the live camera is now, not where
    // it was at the switch.
    const CameraPose target = best->ComputePose();
    CameraPose pose = target;
    if (_blendDuration > 0) {
        const float t =
            std::clamp(static_cast<float>(double(now - _blendStart) / double(_blendDuration)), 0.0f, 1.0f);
        // Smoothstep, which starts and ends with zero speed: 15 ticks into a blend of 60, t is
        // 0.25 and e is 0.0625 * 2.5, about 0.156.
        const float e = t * t * (3.0f - 2.0f * t);
        pose.position = glm::mix(_blendFrom.position, target.position, e);
        pose.rotation = math::Slerp(_blendFrom.rotation, target.rotation, e);
        pose.fieldOfView = glm::mix(_blendFrom.fieldOfView, target.fieldOfView, e);
    }
    view.SetPositionAndRotation(pose.position, pose.rotation);
    main.SetFieldOfView(pose.fieldOfView);
}

void CameraDirector::OnAfterFrameHooks(float dt) {
    for (VirtualCamera* c : _cameras) c->StepFollow(dt);
    Apply();
}

}  // namespace engine
