// Walks its object's NavMeshAgent from point to point, waiting at each: idle crowds, demo scenes,
// ambient characters. The points are visited in order and the walk starts over after the last.
#pragma once

#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Cooldown.h"

namespace engine {

class NavMeshAgent;

class Patrol : public Component {
  public:
    static void Reflect(ComponentType<Patrol>& t) {
        t.Field("_points", &Patrol::_points)
            .Field("_wait", &Patrol::_wait)
            .Min(0.0f)
            .Max(Time::MAX_DELAY_SECONDS);
    }
    int ArrivalCount() const { return _arrivals; }

  protected:
    void OnFrame() override;

  private:
    std::vector<Transform*> _points;  // may be empty: the agent stays
    float _wait = 0.5f;               // seconds at each point, 0..86400
    size_t _next = 0;
    Cooldown _stay;  // the wait at the point reached
    bool _walking = false;
    int _arrivals = 0;
};

}  // namespace engine
