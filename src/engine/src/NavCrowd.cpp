/*
 * Runs walking agents on a navigation mesh through a Detour crowd, under handles that go stale
 * when an agent is removed. Each live agent pairs a Detour slot with its own record of
 * destination, arrival and progress. SetDestination snaps a point to the mesh and requests it at
 * once or leaves it pending; Update steps the crowd, then handles lost agents, arrival, the final
 * approach, pending targets and stuck agents. If the constructor fails, AddAgent refuses and
 * Update does nothing.
 */
#include "engine/NavCrowd.h"

#include "engine/Log.h"
#include "engine/NavMesh.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int MAX_CAPACITY = 65535;  // the crowd's neighbour grid stores agent indices in 16 bits

glm::vec3 ToVec(const float* p) {
    return {p[0], p[1], p[2]};
}

float GroundDistance(const glm::vec3& a, const glm::vec3& b) {
    // Measured in the xz plane, with height ignored: (0, 0, 0) and (3, 9, 4) are 5 apart.
    return std::hypot(a.x - b.x, a.z - b.z);
}

float NonNegative(float v) {
    // NaN and infinities become 0, as negative values do.
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

NavAgentParams Sanitized(NavAgentParams p) {
    // Radius and height have lower bounds, so zero or invalid input still gives Detour a body with
    // some size. A speed of 0 is kept, and Update treats it as a halt.
    p.radius = std::max(0.05f, NonNegative(p.radius));
    p.height = std::max(0.1f, NonNegative(p.height));
    p.speed = NonNegative(p.speed);
    p.acceleration = NonNegative(p.acceleration);
    p.stoppingDistance = NonNegative(p.stoppingDistance);
    if (p.avoidance > NavAvoidance::High) p.avoidance = NavAvoidance::High;
    return p;
}

dtCrowdAgentParams ToDetour(const NavAgentParams& p, bool finalApproach) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = p.speed;
    // Ranges as multiples of the radius, as Detour suggests: neighbours and walls within 12 radii are
    // seen, paths are shortcut within 30.
    d.collisionQueryRange = p.radius * 12.0f;
    d.pathOptimizationRange = p.radius * 30.0f;
    d.separationWeight = 2.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (!finalApproach) {
        d.updateFlags |= DT_CROWD_SEPARATION;
        if (p.avoidance != NavAvoidance::None) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    // The levels after None map to Detour's parameter sets from 0 up, the ones SetAvoidanceLevels
    // fills. With None the avoidance flag is off, so the 0 has no effect.
    d.obstacleAvoidanceType =
        p.avoidance == NavAvoidance::None ? 0 : static_cast<unsigned char>(p.avoidance) - 1;
    d.queryFilterType = 0;
    d.userData = nullptr;
    return d;
}

// Velocity sampling per avoidance level: (bias, divisions, rings, depth) of the adaptive sampler.
void SetAvoidanceLevels(dtCrowd& crowd) {
    struct Level {
        float velBias;
        unsigned char divs, rings, depth;
    };
    static constexpr Level levels[4] = {{0.5f, 5, 2, 1}, {0.5f, 5, 2, 2}, {0.5f, 7, 2, 3}, {0.5f, 7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        // Starts from the crowd's current set so that fields not listed in the table keep Detour's
        // values.
        dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(i);
        p.velBias = levels[i].velBias;
        p.adaptiveDivs = levels[i].divs;
        p.adaptiveRings = levels[i].rings;
        p.adaptiveDepth = levels[i].depth;
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh) : _mesh(mesh) {
    const NavMeshBuildSettings& s = mesh.Settings();
    if (s.maxCrowdAgents < 1 || s.maxCrowdAgents > MAX_CAPACITY) {
        log::Error("Navigation crowd not created: maxCrowdAgents {} is outside 1..{}", s.maxCrowdAgents,
                   MAX_CAPACITY);
        return;
    }
    // Written as a negation so that NaN is refused too.
    if (!(s.crowdMaxAgentRadius > 0)) {
        log::Error("Navigation crowd not created: crowdMaxAgentRadius {} must be > 0", s.crowdMaxAgentRadius);
        return;
    }
    dtCrowd* crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(s.maxCrowdAgents, s.crowdMaxAgentRadius, mesh.Detour())) {
        log::Error("Navigation crowd not created: dtCrowd::init failed for {} agents", s.maxCrowdAgents);
        // dtFreeCrowd accepts null, so this covers a failed allocation as well as a failed init.
        dtFreeCrowd(crowd);
        return;
    }
    SetAvoidanceLevels(*crowd);
    *crowd->getEditableFilter(0) = mesh.Filter();
    // Set only after init has succeeded, so a non-null _crowd means a usable one.
    _crowd = crowd;
    _agents.resize(static_cast<size_t>(s.maxCrowdAgents));
    _freeIndices.reserve(_agents.size());
    // Pushed from high to low, so that taking from the back hands out index 0 first.
    for (size_t i = _agents.size(); i-- > 0;) _freeIndices.push_back(static_cast<uint32_t>(i));
}

NavCrowd::~NavCrowd() {
    dtFreeCrowd(_crowd);
}

NavCrowd::Agent* NavCrowd::Find(NavAgentHandle handle) {
    if (handle.IsNull() || handle.index >= _agents.size()) return nullptr;
    Agent& a = _agents[handle.index];
    // The generation test keeps a handle held after removal from reaching the agent that now uses
    // the same index.
    return a.live && a.generation == handle.generation ? &a : nullptr;
}

const NavCrowd::Agent* NavCrowd::Find(NavAgentHandle handle) const {
    // The cast lets both overloads share one lookup; the non-const Find itself modifies nothing.
    return const_cast<NavCrowd*>(this)->Find(handle);
}

NavAgentHandle NavCrowd::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    if (!_crowd) {
        log::Error("Navigation agent not added: the crowd was not created");
        return {};
    }
    if (_freeIndices.empty()) {
        log::Error("Navigation agent not added at ({:.2f}, {:.2f}, {:.2f}): the crowd is full ({} agents)",
                   position.x, position.y, position.z, Capacity());
        return {};
    }
    const auto start = _mesh.FindNearest(position);
    if (!start) {
        const glm::vec3& box = _mesh.Settings().snapHalfExtents;
        log::Error(
            "Navigation agent not added at ({:.2f}, {:.2f}, {:.2f}): no navigation mesh within ({}, {}, {}) "
            "m",
            position.x, position.y, position.z, box.x, box.y, box.z);
        return {};
    }
    const NavAgentParams p = Sanitized(params);
    if (p.radius > _mesh.Settings().crowdMaxAgentRadius)
        log::Warning("Navigation agent radius {} exceeds the crowd's crowdMaxAgentRadius {}", p.radius,
                     _mesh.Settings().crowdMaxAgentRadius);
    const dtCrowdAgentParams dp = ToDetour(p, false);
    // Detour reads three consecutive floats from the address of x. No index is taken from the free
    // list until this has succeeded, so a failure leaves nothing to undo.
    const int slot = _crowd->addAgent(&start->position.x, &dp);
    if (slot < 0) {
        log::Error("Navigation agent not added: dtCrowd::addAgent found no free slot");
        return {};
    }

    const uint32_t index = _freeIndices.back();
    _freeIndices.pop_back();
    Agent& a = _agents[index];
    // Read before the entry is reset below, because each reuse of an index needs a new generation.
    // When the increment wraps to 0, 1 is used instead, so a live agent does not have generation
    // 0.
    const uint32_t generation = a.generation + 1 == 0 ? 1 : a.generation + 1;
    a = Agent{};
    a.generation = generation;
    a.live = true;
    a.slot = slot;
    a.params = p;
    a.progressAnchor = start->position;
    ++_liveCount;
    Hold(a);
    return {index, generation};
}

bool NavCrowd::RemoveAgent(NavAgentHandle handle) {
    Agent* a = Find(handle);
    if (!a) return false;
    _crowd->removeAgent(a->slot);
    // The generation stays as it is: live refuses the old handle now, and AddAgent raises the
    // generation when the index is reused.
    a->live = false;
    a->slot = -1;
    _freeIndices.push_back(handle.index);
    --_liveCount;
    return true;
}

bool NavCrowd::SetDestination(NavAgentHandle handle, const glm::vec3& point) {
    Agent* a = Find(handle);
    if (!a) return false;
    const auto target = _mesh.FindNearest(point);
    if (!target) return false;
    // Must be computed before the flags below are overwritten. Only a walk under way can defer a
    // new target; an arrived or idle agent is on hold and needs a request to start moving.
    const bool walking = a->hasDestination && !a->arrived;
    a->hasDestination = true;
    a->arrived = false;
    a->destination = target->position;
    a->destinationPolygon = target->polygon;
    a->stuckRetries = 0;
    // Compared with the target Detour was last given, not with the previous destination, so small
    // moves add up. With a retargetDistance of 1, steps of 0.4 in one direction are deferred at
    // 0.4 and 0.8, and the third, at 1.2, is sent at once.
    const glm::vec3 moved = target->position - a->requested;
    const float retarget = _mesh.Settings().retargetDistance;
    if (walking && glm::dot(moved, moved) <= retarget * retarget) {
        a->retargetPending = true;  // sent by Update when the walk nears the target Detour has
        return true;
    }
    SetFinalApproach(*a, false);
    RequestTarget(*a);
    return true;
}

bool NavCrowd::ClearDestination(NavAgentHandle handle) {
    Agent* a = Find(handle);
    if (!a) return false;
    a->hasDestination = false;
    a->arrived = false;
    SetFinalApproach(*a, false);
    // A pending retarget may stay set here: Update skips agents without a destination, and the
    // next SetDestination clears it through RequestTarget.
    Hold(*a);
    return true;
}

bool NavCrowd::Place(NavAgentHandle handle, const glm::vec3& point) {
    Agent* a = Find(handle);
    if (!a) return false;
    const auto at = _mesh.FindNearest(point);
    if (!at) return false;
    // The destination survives the move: an unfinished walk is requested again from the new place,
    // while an agent that had arrived still counts as arrived and is held there.
    return Reinsert(*a, at->position);
}

bool NavCrowd::SetParams(NavAgentHandle handle, const NavAgentParams& params) {
    Agent* a = Find(handle);
    if (!a) return false;
    const NavAgentParams p = Sanitized(params);
    if (p == a->params) return true;  // speeds are set again every frame by walkers' controllers
    a->params = p;
    ApplyParams(*a);
    return true;
}

bool NavCrowd::SetSpeed(NavAgentHandle handle, float speed) {
    const Agent* a = Find(handle);
    if (!a) return false;
    NavAgentParams p = a->params;
    p.speed = speed;
    // Going through SetParams sanitizes the value, so a negative or NaN speed becomes 0, and an
    // unchanged one costs no call to Detour.
    return SetParams(handle, p);
}

bool NavCrowd::SetAcceleration(NavAgentHandle handle, float acceleration) {
    const Agent* a = Find(handle);
    if (!a) return false;
    NavAgentParams p = a->params;
    p.acceleration = acceleration;
    return SetParams(handle, p);
}

bool NavCrowd::SetStoppingDistance(NavAgentHandle handle, float distance) {
    const Agent* a = Find(handle);
    if (!a) return false;
    NavAgentParams p = a->params;
    p.stoppingDistance = distance;
    return SetParams(handle, p);
}

void NavCrowd::Update(float dt) {
    // Zero, negative and NaN steps are all ignored.
    if (!_crowd || !(dt > 0)) return;
    // With a clock set, only the Detour step is timed and added to the total, not the loop over
    // the agents below.
    if (_detourClock) {
        const double start = _detourClock();
        _crowd->update(dt, nullptr);
        _detourSeconds += _detourClock() - start;
    } else {
        _crowd->update(dt, nullptr);
    }

    const NavMeshBuildSettings& s = _mesh.Settings();
    for (Agent& a : _agents) {
        if (!a.live) continue;
        const dtCrowdAgent* ag = _crowd->getAgent(a.slot);
        const glm::vec3 position = ToVec(ag->npos);

        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
            // Lost the mesh under it: put it back on the nearest point now and then.
            a.sinceProgressCheck += dt;
            // The stuck timer doubles as the wait between attempts, so the mesh is searched once
            // per stuckTime rather than on each update. If no point is near, the agent waits for
            // the next turn.
            if (a.sinceProgressCheck >= s.stuckTime) {
                a.sinceProgressCheck = 0;
                if (const auto at = _mesh.FindNearest(position)) Reinsert(a, at->position);
            }
            continue;
        }
        if (!a.hasDestination || a.arrived) continue;

        const float distance = GroundDistance(position, a.destination);
        // The larger limit counts, so an agent with a stoppingDistance of 0 still arrives within
        // arriveTolerance.
        if (distance <= std::max(a.params.stoppingDistance, s.arriveTolerance)) {
            a.arrived = true;
            // Avoidance and separation return for the standing agent, so it can give way to
            // neighbours while held.
            SetFinalApproach(a, false);
            Hold(a);
            continue;
        }
        // Switches both ways: with a stoppingDistance of 0.5 and a radius of 0.3 it is on at 0.8
        // or nearer, and off again if the agent is pushed farther out.
        SetFinalApproach(a, distance <= a.params.stoppingDistance + a.params.radius);
        // A destination that moved a little goes to Detour before the walk to the old one slows down.
        if (a.retargetPending && GroundDistance(position, a.requested) <=
                                     s.retargetDistance +
                                         std::max(a.params.stoppingDistance, s.arriveTolerance) +
                                         2 * a.params.radius)
            RequestTarget(a);
        if (a.params.speed <= 0) {
            // Halted on purpose: not stuck.
            a.sinceProgressCheck = 0;
            a.progressAnchor = position;
            continue;
        }
        a.sinceProgressCheck += dt;
        if (a.sinceProgressCheck < s.stuckTime) continue;
        // Judged by the ground covered since the anchor, not by speed, so an agent jostling in
        // place counts as stuck. RequestTarget restarts the timer and the anchor, so the next
        // retry is at least another stuckTime away.
        if (GroundDistance(position, a.progressAnchor) < s.stuckDistance) {
            ++a.stuckRetries;
            RequestTarget(a);
        } else {
            a.sinceProgressCheck = 0;
            a.progressAnchor = position;
        }
    }
}

bool NavCrowd::IsWalking(NavAgentHandle handle) const {
    const Agent* a = Find(handle);
    return a && a->hasDestination && !a->arrived;
}

std::optional<NavAgentState> NavCrowd::State(NavAgentHandle handle) const {
    const Agent* a = Find(handle);
    if (!a) return std::nullopt;
    const dtCrowdAgent* ag = _crowd->getAgent(a->slot);
    NavAgentState st;
    st.position = ToVec(ag->npos);
    st.velocity = ToVec(ag->vel);
    st.desiredVelocity = ToVec(ag->dvel);
    st.hasDestination = a->hasDestination;
    st.destination = a->destination;
    st.arrived = a->arrived;
    st.onMesh = ag->state != DT_CROWDAGENT_STATE_INVALID;
    st.stuckRetries = a->stuckRetries;
    st.params = a->params;
    return st;
}

bool NavCrowd::Motion(NavAgentHandle handle, glm::vec3& position, glm::vec3& velocity) const {
    // With a stale handle the two outputs are left untouched.
    const Agent* a = Find(handle);
    if (!a) return false;
    const dtCrowdAgent* ag = _crowd->getAgent(a->slot);
    position = ToVec(ag->npos);
    velocity = ToVec(ag->vel);
    return true;
}

void NavCrowd::ApplyParams(const Agent& agent) {
    // Passing finalApproach along means that a parameter change during the last stretch does not
    // switch avoidance back on.
    const dtCrowdAgentParams dp = ToDetour(agent.params, agent.finalApproach);
    _crowd->updateAgentParameters(agent.slot, &dp);
}

// The last radius before the destination is walked without avoidance and separation. Velocity
// sampling shuns the mesh border, so a destination near a wall (a snapped point always is) is circled at
// a few centimetres forever; separation pushes off neighbours up to collisionQueryRange away, which
// balances the slowing pull of the goal short of it. Collisions with neighbours are still resolved.
void NavCrowd::SetFinalApproach(Agent& agent, bool on) {
    // Update calls this for walking agents on each step, so an unchanged state returns before
    // reaching Detour.
    if (agent.finalApproach == on) return;
    agent.finalApproach = on;
    ApplyParams(agent);
}

void NavCrowd::RequestTarget(Agent& agent) {
    _crowd->requestMoveTarget(agent.slot, agent.destinationPolygon, &agent.destination.x);
    // These fields change together with the request: requested must match what Detour is walking
    // to, since SetDestination and Update measure from it, and the fresh timer and anchor give the
    // new path a full stuckTime before it is judged.
    agent.requested = agent.destination;
    agent.retargetPending = false;
    agent.sinceProgressCheck = 0;
    agent.progressAnchor = ToVec(_crowd->getAgent(agent.slot)->npos);
}

// A zero velocity request, not resetMoveTarget: a reset keeps the last desired velocity and the agent
// drifts on, while a velocity request keeps steering (to zero) and separation from neighbours.
void NavCrowd::Hold(const Agent& agent) {
    const float zero[3] = {0, 0, 0};
    _crowd->requestMoveVelocity(agent.slot, zero);
}

// Detour has no teleport: remove and add again. The slot may change; the handle does not.
bool NavCrowd::Reinsert(Agent& agent, const glm::vec3& position) {
    _crowd->removeAgent(agent.slot);
    const dtCrowdAgentParams dp = ToDetour(agent.params, agent.finalApproach);
    agent.slot = _crowd->addAgent(&position.x, &dp);  // the slot just freed is always available
    // The newly added Detour agent knows nothing of the old one's request, so the walk or the hold
    // has to be issued again.
    if (agent.hasDestination && !agent.arrived)
        RequestTarget(agent);
    else
        Hold(agent);
    return true;
}

}  // namespace engine
