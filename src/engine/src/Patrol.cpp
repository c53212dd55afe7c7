/*
 * Sends the object's NavMeshAgent round a looping list of points, pausing after each arrival
 * before choosing the next.
 */
#include "engine/Patrol.h"

#include "engine/Navigation.h"
#include "engine/Time.h"

namespace engine {

void Patrol::OnFrame() {
    auto* agent = GetComponent<NavMeshAgent>();
    if (!agent || _points.empty() || !agent->IsActiveAndEnabled()) return;
    if (_walking) {
        if (!agent->Arrived()) return;
        _walking = false;
        ++_arrivals;
        _stay.Start(_wait);
    }
    if (!_stay.IsOver()) return;
    Transform* target = _points[_next % _points.size()];
    _next = (_next + 1) % _points.size();
    // After a null point or refused destination, the next frame tries the following point.
    if (target && agent->SetDestination(target->Position())) _walking = true;
}

}  // namespace engine
