/*
 * Keeps a transform turned toward a target and toggles a view object by distance. TrackingPoint
 * stores the target and launches a coroutine that calls Track on each pass until its token is
 * cancelled or the target or the arrow itself is gone. Track asks NextCorner where to aim and
 * derives the yaw from that. _myTransform must be set before the first Track, which is why
 * TrackingPoint fills it in when Init has not run.
 */
#include "tutorial/NavigationArrow.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NavMesh.h"
#include "engine/Navigation.h"
#include "engine/Transform.h"
#include "items/Vector3Math.h"

namespace Gameplay::Tutorial {

namespace {
constexpr float RAD_TO_DEG = 57.29578f;
// Metres: a corner of the path this close to the arrow counts as reached, and the next one is shown.
constexpr float CORNER_REACHED = 0.4f;
}  // namespace

void NavigationArrow::Reflect(engine::ComponentType<NavigationArrow>& t) {
    t.Field("_minDistanceToPoint", &NavigationArrow::_minDistanceToPoint)
        .Min(0)
        .Field("_arrowView", &NavigationArrow::_arrowView);
}

void NavigationArrow::Init() {
    _myTransform = &GetTransform();
    ViewEnable(false);
}

void NavigationArrow::TrackingPoint(engine::Transform& target) {
    if (!_myTransform) _myTransform = &GetTransform();
    _target = &target;
    // _target is a raw pointer and cannot tell that its object died; Target() checks this
    // reference before handing it out.
    _targetObject = engine::WeakRef<engine::GameObject>(&target.GetGameObject());
    ViewEnable(true);
    // The old source is cancelled before a new one is made, so the earlier task ends at its next
    // check instead of turning the same transform alongside the new one.
    CancelTracking();
    _cts.emplace();
    RunTrackingProcessAsync(engine::WeakRef<NavigationArrow>(this), _cts->Token()).Forget();
}

void NavigationArrow::StopTracking() {
    _target = nullptr;
    _targetObject.Reset();
    CancelTracking();
    ViewEnable(false);
}

void NavigationArrow::CancelTracking() {
    if (!_cts) return;
    _cts->Cancel();
    _cts->Dispose();
    _cts.reset();
}

void NavigationArrow::OnDestroy() {
    CancelTracking();
}

engine::Task<> NavigationArrow::RunTrackingProcessAsync(engine::WeakRef<NavigationArrow> self,
                                                        engine::CancellationToken token) {
    if (NavigationArrow* arrow = self.Get()) ++arrow->_runningTaskCount;
    while (true) {
        // The arrow may be destroyed while the task is suspended, so the weak reference is
        // resolved again after every yield and no pointer is carried across it.
        NavigationArrow* arrow = self.Get();
        if (!arrow) co_return;
        engine::Transform* target = arrow->Target();
        if (token.IsCancellationRequested() || !target) {
            --arrow->_runningTaskCount;
            co_return;
        }
        arrow->Track(*target);
        co_await engine::Yield();
    }
}

glm::vec3 NavigationArrow::NextCorner(const glm::vec3& from, const glm::vec3& target) {
    auto* navigation = GetGameObject().GetEngine().FindSystem<engine::NavigationSystem>();
    const engine::NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
    if (!mesh) return target;
    // The target may stand on furniture or in a wall's margin: the path leads to the ground nearest it.
    glm::vec3 end = target;
    if (auto nearest = mesh->FindNearest(target)) end = nearest->position;
    if (mesh->FindPath(from, end, &_corners) == engine::NavPathStatus::None || _corners.empty())
        return target;
    // Corners at 0, 0.3 and 2 metres from the arrow yield the third, the first beyond 0.4. The
    // last corner is left out because it is the snapped end, not the target.
    for (size_t i = 0; i + 1 < _corners.size(); ++i)
        if (Core::Helpers::Vector3Math::GetDistanceXZ(_corners[i], from) > CORNER_REACHED) return _corners[i];
    return target;  // in sight: the last leg points at the target itself
}

void NavigationArrow::Track(const engine::Transform& target) {
    const glm::vec3 targetPosition = target.Position();
    const glm::vec3 myPosition = _myTransform->Position();
    const glm::vec3 aim = NextCorner(myPosition, targetPosition);
    const float dx = aim.x - myPosition.x;
    const float dz = aim.z - myPosition.z;
    // With x as the first argument the angle is measured from +Z toward +X: dx 0, dz 1 gives 0
    // degrees, dx 1, dz 0 gives 90.
    const float yaw = std::atan2(dx, dz) * RAD_TO_DEG;
    _myTransform->SetEulerAngles({0.0f, yaw, 0.0f});
    // Measured to the target, not to the corner aimed at, so passing close to a corner does not
    // hide the view.
    const float distance = Core::Helpers::Vector3Math::GetDistanceXZ(targetPosition, myPosition);
    ViewEnable(distance > _minDistanceToPoint);
}

void NavigationArrow::ViewEnable(bool isActive) {
    if (_arrowView) _arrowView->SetActive(isActive);
}

}  // namespace Gameplay::Tutorial
