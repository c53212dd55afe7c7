// A candidate view for the CameraDirector. The enabled camera with the highest priority drives the main
// camera; among equal priorities the one enabled most recently wins.
//
// Each frame the director poses every enabled virtual camera: with a follow target it stands at the
// target's world position + followOffset (a world-space offset), otherwise where its transform is; with
// a look-at target it turns to face it (forward +z, world up), otherwise it keeps its rotation. With a
// follow lag the followed point trails the target (an exponential ease: after `followLag` seconds it has
// come 63% of the way), and a camera that looks at what it follows looks at that trailing point, so the
// view glides instead of jerking with every step; a jump of more than 8 m (a new level, a teleport) cuts. The
// pose is written into the camera's own transform, so a camera that is not live stays ready to take over.
// Targets are weak: a destroyed target is as good as none.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

template <class T>
class RecordType;

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // degrees across the window's shorter side
};

class VirtualCamera : public Component {
  public:
    static void Reflect(RecordType<VirtualCamera>& t);

    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }

    Transform* Follow() const;  // null when unset or its object is gone
    void SetFollow(Transform* target);
    const glm::vec3& FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const glm::vec3& offset) { _followOffset = offset; }
    Transform* LookAt() const;  // null when unset or its object is gone
    void SetLookAt(Transform* target);
    float FollowLag() const { return _followLag; }
    void SetFollowLag(float seconds) { _followLag = seconds < 0.0f ? 0.0f : seconds; }
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

    // The pose this camera asks for now (also written into its transform by the director).
    CameraPose ComputePose() const;
    // Moves the trailing follow point `dt` seconds on (the director calls it once a frame).
    void StepFollow(float dt);
    // Order of the last enabling; higher is more recent.
    unsigned long long ActivationStamp() const { return _activationStamp; }

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class CameraDirector;

    int _priority = 10;
    Transform* _follow = nullptr;       // may be none
    glm::vec3 _followOffset{0.0f};      // world units, world axes
    Transform* _lookAt = nullptr;       // may be none
    float _followLag = 0.0f;            // seconds, >= 0; 0: the camera sticks to its target
    float _fieldOfView = 60.0f;         // degrees across the window's shorter side
    bool _trailing = false;             // _trail holds a point (the target was seen since enabling)
    glm::vec3 _trail{0.0f};             // the trailing follow point, world metres
    WeakRef<GameObject> _followObject;  // tells whether _follow still exists
    WeakRef<GameObject> _lookAtObject;
    unsigned long long _activationStamp = 0;
};

}  // namespace engine
