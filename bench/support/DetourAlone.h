// Detour's crowd update alone, the baseline of the navigation benchmarks: dtCrowd::update called
// directly on a crowd, with the agents' arrivals handled by hand exactly as NavCrowd handles them, so
// that the agents walk with the same parameters as under the engine:
//   - an agent within the arrival distance (max(stopping distance, arriveTolerance), ground plane) of its
//     target has arrived and gets the next target at once;
//   - within stopping distance + radius of its target it walks without separation and avoidance (the
//     final approach), and with them again for its next target.
// Agents are the crowd's active ones when the baseline is made; each starts toward a fresh target.
#pragma once

#include <DetourCrowd.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/NavMesh.h"

namespace bench {

class DetourAlone {
  public:
    // `next`: the next point to walk to (snapped to the mesh here); `stopping`: metres.
    DetourAlone(dtCrowd& crowd, const engine::NavMesh& mesh, std::function<glm::vec3()> next, float stopping)
        : _crowd(crowd),
          _mesh(mesh),
          _next(std::move(next)),
          _stopping(stopping),
          _arrive(std::max(stopping, mesh.Settings().arriveTolerance)) {
        for (int i = 0; i < crowd.getAgentCount(); ++i)
            if (crowd.getAgent(i)->active) _walkers.push_back({i, glm::vec3(0.0f), true});
        for (Walker& w : _walkers) {
            SetFinalApproach(w, false);
            Retarget(w);
        }
    }

    void Step(float dt) {
        _crowd.update(dt, nullptr);
        for (Walker& w : _walkers) {
            const dtCrowdAgent* a = _crowd.getAgent(w.slot);
            const float distance = std::hypot(a->npos[0] - w.target.x, a->npos[2] - w.target.z);
            if (distance <= _arrive) {
                SetFinalApproach(w, false);
                Retarget(w);
                ++arrivals;
            } else {
                SetFinalApproach(w, distance <= _stopping + a->params.radius);
            }
        }
    }

    size_t Agents() const { return _walkers.size(); }
    long long arrivals = 0;

  private:
    struct Walker {
        int slot;
        glm::vec3 target;
        bool finalApproach;
    };
    void Retarget(Walker& w) {
        for (int tries = 0; tries < 8; ++tries)
            if (const auto p = _mesh.FindNearest(_next())) {
                _crowd.requestMoveTarget(w.slot, p->polygon, &p->position.x);
                w.target = p->position;
                return;
            }
    }
    void SetFinalApproach(Walker& w, bool on) {
        if (w.finalApproach == on) return;
        w.finalApproach = on;
        dtCrowdAgentParams params = _crowd.getAgent(w.slot)->params;
        const unsigned char steering = DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
        params.updateFlags = static_cast<unsigned char>(on ? (params.updateFlags & ~steering)
                                                           : (params.updateFlags | steering));
        _crowd.updateAgentParameters(w.slot, &params);
    }

    dtCrowd& _crowd;
    const engine::NavMesh& _mesh;
    std::function<glm::vec3()> _next;
    float _stopping;
    float _arrive;
    std::vector<Walker> _walkers;
};

}  // namespace bench
