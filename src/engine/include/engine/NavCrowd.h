// Crowd of navigation agents on one NavMesh: steering, avoidance, arrival and stuck recovery.
//
// Design note. Detour's crowd identifies agents by slot index, and reuses a slot as soon as its agent is
// removed. Callers get a NavAgentHandle instead: an index into our own agent table plus a generation, so a
// handle of a removed agent never reaches the agent that took its place (every call with it fails
// quietly), and an agent keeps its handle when it is re-placed into another crowd slot.
//
// What Detour leaves to us, done here in Update() after the crowd step:
// - arrival: an agent within its stopping distance of its destination on the ground plane has arrived;
//   it then holds its place (zero desired velocity, still pushed by others) until a new destination;
// - stuck recovery: an agent that moved less than stuckDistance in stuckTime while walking gets its move
//   target requested again (a fresh path search); one that fell off the mesh is put back on it.
// Destinations and start points are snapped to the nearest mesh point inside the mesh's snap box.
//
// Lifetime: the crowd keeps a reference to its NavMesh, which must outlive it. Nothing here is
// thread-safe. Handles stay valid until RemoveAgent or the crowd's destruction.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

class dtCrowd;

namespace engine {

class NavMesh;

struct NavAgentHandle {
    uint32_t index = 0;       // row of the crowd's agent table
    uint32_t generation = 0;  // 0 for the null handle; live agents have >= 1
    bool IsNull() const { return generation == 0; }
    friend bool operator==(const NavAgentHandle&, const NavAgentHandle&) = default;
};

// How hard an agent looks for a velocity that avoids others; cost grows about 2x per step.
enum class NavAvoidance : uint8_t { None, Low, Medium, Good, High };

struct NavAgentParams {
    float radius = 0.35f;           // metres, <= the mesh's crowdMaxAgentRadius
    float height = 1.8f;            // metres
    float speed = 3.5f;             // metres per second, top speed (0 halts the agent)
    float acceleration = 8.0f;      // metres per second squared
    float stoppingDistance = 0.0f;  // metres, ground distance at which the destination counts as reached
    NavAvoidance avoidance = NavAvoidance::Medium;
    friend bool operator==(const NavAgentParams&, const NavAgentParams&) = default;
};

// One agent as the last Update left it.
struct NavAgentState {
    glm::vec3 position{0.0f};         // on the mesh surface
    glm::vec3 velocity{0.0f};         // metres per second, what the agent actually moved with
    glm::vec3 desiredVelocity{0.0f};  // metres per second, along the path before avoidance and acceleration
    bool hasDestination = false;
    glm::vec3 destination{0.0f};  // the snapped destination; meaningful with hasDestination
    bool arrived = false;         // within stopping distance of the destination (ground plane)
    bool onMesh = true;           // false while the agent could not be kept on the mesh
    int stuckRetries = 0;         // move targets re-requested for lack of progress since SetDestination
    NavAgentParams params;
};

class NavCrowd {
  public:
    // Capacity and tuning come from mesh.Settings(). On failure (bad capacity, out of memory) it logs an
    // error and stays empty: Ok() is false and AddAgent returns the null handle.
    explicit NavCrowd(NavMesh& mesh);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool Ok() const { return _crowd != nullptr; }
    int Capacity() const { return static_cast<int>(_agents.size()); }
    int AgentCount() const { return _liveCount; }

    // Places a new agent at the mesh point nearest `position`. Returns the null handle, with an error
    // logged, when the crowd is full or no mesh lies near `position`.
    NavAgentHandle AddAgent(const glm::vec3& position, const NavAgentParams& params = {});
    bool RemoveAgent(NavAgentHandle handle);
    bool IsValid(NavAgentHandle handle) const { return Find(handle) != nullptr; }

    // Walks to the mesh point nearest `point`. False, leaving the agent as it was, when no mesh lies near
    // `point` or the handle is stale. Arrival is judged by the next Update.
    // A walking agent whose new destination lies within the mesh settings' retargetDistance of the target
    // Detour walks it to keeps its path for now: arrival is judged against the new destination at once,
    // and the new target goes to Detour when the walk nears the old one (a request makes Detour plan the
    // path again, which a follower asking every frame for a point that creeps along would pay for at every
    // frame).
    bool SetDestination(NavAgentHandle handle, const glm::vec3& point);
    // Drops the destination; the agent slows down and holds its place.
    bool ClearDestination(NavAgentHandle handle);
    // Moves the agent at once to the mesh point nearest `point` (velocity reset); it goes on toward its
    // destination, if it has one and has not arrived.
    bool Place(NavAgentHandle handle, const glm::vec3& point);

    bool SetParams(NavAgentHandle handle, const NavAgentParams& params);
    bool SetSpeed(NavAgentHandle handle, float speed);
    bool SetAcceleration(NavAgentHandle handle, float acceleration);
    bool SetStoppingDistance(NavAgentHandle handle, float distance);

    // Advances every agent by dt seconds (nothing for dt <= 0).
    void Update(float dt);

    // None for a stale handle.
    std::optional<NavAgentState> State(NavAgentHandle handle) const;
    // State's hasDestination && !arrived alone, without reading Detour's agent (false for a stale handle).
    bool IsWalking(NavAgentHandle handle) const;
    // Position and velocity of State alone, for what reads every agent every frame; false for a stale
    // handle.
    bool Motion(NavAgentHandle handle, glm::vec3& position, glm::vec3& velocity) const;

    dtCrowd* Detour() const { return _crowd; }
    // Benchmarks: a clock (seconds, any origin) to time Detour's own update inside Update with, so the
    // crowd's part of a whole frame is known; the seconds timed so far. No clock, no timing.
    void SetDetourClock(double (*clock)()) { _detourClock = clock; }
    double DetourSeconds() const { return _detourSeconds; }

  private:
    struct Agent {
        uint32_t generation = 0;
        bool live = false;
        int slot = -1;  // Detour crowd slot
        NavAgentParams params;
        bool hasDestination = false;
        bool arrived = false;
        bool finalApproach = false;  // within a radius of the destination: avoidance off
        glm::vec3 destination{0.0f};
        uint32_t destinationPolygon = 0;
        glm::vec3 requested{0.0f};     // the target Detour walks the agent to (the last request)
        bool retargetPending = false;  // destination moved a little since that request
        float sinceProgressCheck = 0;  // seconds
        glm::vec3 progressAnchor{0.0f};
        int stuckRetries = 0;
    };

    Agent* Find(NavAgentHandle handle);
    const Agent* Find(NavAgentHandle handle) const;
    void ApplyParams(const Agent& agent);
    void RequestTarget(Agent& agent);
    void SetFinalApproach(Agent& agent, bool on);
    void Hold(const Agent& agent);
    bool Reinsert(Agent& agent, const glm::vec3& position);

    NavMesh& _mesh;
    dtCrowd* _crowd = nullptr;
    std::vector<Agent> _agents;          // fixed size: the capacity
    std::vector<uint32_t> _freeIndices;  // rows of _agents without a live agent
    int _liveCount = 0;
    double (*_detourClock)() = nullptr;  // set by benchmarks only
    double _detourSeconds = 0.0;         // Detour's update under _detourClock, seconds
};

}  // namespace engine
