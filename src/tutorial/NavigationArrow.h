// The arrow that rides on the player (the tutorial process parents it to the player's transform) and turns
// each frame toward the current target, showing its view only while the target is farther than
// _minDistanceToPoint on the ground plane. On a level with a navigation mesh it points the way a player
// can walk: at the next corner of the path to the target, so following it never meets a wall (straight at
// the target once it is in sight, or where there is no mesh). One tracking task at a time: a new
// TrackingPoint replaces the old target and task at once.
#pragma once

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "settings/ContractTypes.h"

namespace Gameplay::Tutorial {

class NavigationArrow : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<NavigationArrow>& t);

    // Takes the own transform and hides the view.
    void Init();
    // Shows the view and starts turning toward `target` every frame (the previous tracking stops).
    void TrackingPoint(engine::Transform& target);
    // Drops the target, stops the tracking task and hides the view.
    void StopTracking();

    bool IsTracking() const { return _cts.has_value(); }
    engine::Transform* Target() const { return _targetObject.Get() ? _target : nullptr; }
    // Tracking tasks started and not yet ended (at most one).
    int RunningTaskCount() const { return _runningTaskCount; }

  protected:
    void OnDestroy() override;

  private:
    static engine::Task<> RunTrackingProcessAsync(engine::WeakRef<NavigationArrow> self,
                                                  engine::CancellationToken token);
    // One step of the tracking: the yaw toward the target and the view's visibility.
    void Track(const engine::Transform& target);
    // Where to point from `from`: the first corner of the mesh path to `target` farther than a step.
    glm::vec3 NextCorner(const glm::vec3& from, const glm::vec3& target);
    void ViewEnable(bool isActive);
    void CancelTracking();

    float _minDistanceToPoint = 1.5f;           // ground distance, metres; at or below it the view hides
    engine::GameObject* _arrowView = nullptr;   // designer-set; the visible arrow, may be none
    engine::Transform* _myTransform = nullptr;  // set by Init
    std::vector<glm::vec3> _corners;            // the last path's corners, kept to plan without allocating
    engine::Transform* _target = nullptr;       // may be none
    engine::WeakRef<engine::GameObject> _targetObject;    // whether _target still exists
    std::optional<engine::CancellationTokenSource> _cts;  // of the tracking task
    int _runningTaskCount = 0;
};

}  // namespace Gameplay::Tutorial
