// The physics world: every enabled collider and rigid body of the running engine, stepped once per
// fixed step (frame phase 3, after the physics-tick hooks).
//
// One step, in this order:
//   1. bodies move: next rotation/position applied, then gravity, drag and velocity for dynamic bodies;
//   2. dynamic bodies are lifted back onto the floor (the plane y = FloorHeight()): the lowest point of
//      their solid colliders, or their position when they have none;
//   3. dynamic bodies are pushed out of solid colliders that are not their own, in the ground plane
//      (x-z), where the vertical extents of the two overlap; boxes count by their yaw. A solid whose
//      top is at most STEP_HEIGHT above the body's bottom lifts the body onto it instead (a body
//      stands on low boxes, and on a floor box whose top is a little above the floor plane);
//   4. every trigger collider on a body collects every collider it overlaps (triggers too; never the
//      colliders of its own object); a trigger whose object has no component that takes reports (each
//      one left OnTriggerOverlap to the base, which said so at its first report) collects nothing;
//   5. reports are delivered: OnTriggerOverlap(other) on every enabled component of the trigger's
//      object, triggers and, per trigger, the colliders it overlaps in registration (instance id) order.
// A collider is on a body when its object or one above it carries an enabled rigid body (the nearest
// such one); other colliders are static for the solver and hear no reports.
// Nothing changes the world while it is walked: reports are only collected in 4 and delivered in 5.
// Before each delivery the trigger and the other collider are checked again: one disabled, deactivated
// or destroyed by an earlier report is not reported again in that step.
//
// Colliders keep their world shapes between steps and build them again only when their object moved
// (Collider). The broad phase is two uniform grids in the ground plane: one of the static colliders
// that stood still lately, built again only when that set or one of its shapes changes, and one of
// everything that moves (bodies' colliders, and static ones moved in the last SETTLE_STEPS steps), built
// every step (about linear in their number); colliders much larger than a cell sit in a list checked by
// every query. The brute-force mode compares every pair and serves as the reference.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/EngineSystem.h"

namespace engine {

struct Bounds;
class Collider;
class Engine;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
  public:
    static constexpr glm::vec3 DEFAULT_GRAVITY{0.0f, -9.81f, 0.0f};  // units per second squared
    static constexpr float DEFAULT_CELL_SIZE = 4.0f;                 // units
    static constexpr float STEP_HEIGHT = 0.3f;                       // units

    enum class Broadphase { Grid, BruteForce };

    struct StepStats {
        int colliders = 0;     // enabled colliders in the step
        int bodies = 0;        // enabled rigid bodies in the step
        int candidates = 0;    // pairs that passed the broad phase (bounds overlap)
        int reports = 0;       // overlap reports collected
        int delivered = 0;     // reports still valid when their turn came
        int staticBuilds = 0;  // 1 when the static colliders' grid was built again in the step
    };

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    const glm::vec3& Gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& gravity) { _gravity = gravity; }
    float FloorHeight() const { return _floorHeight; }
    void SetFloorHeight(float y) { _floorHeight = y; }
    Broadphase GetBroadphase() const { return _broadphase; }
    void SetBroadphase(Broadphase mode) { _broadphase = mode; }
    float CellSize() const { return _cellSize; }
    void SetCellSize(float size);  // units, > 0

    void OnPhysicsStep(float dt) override;
    const StepStats& LastStepStats() const { return _stats; }

    // Enabled colliders whose shape touches the sphere, in registration order. Walks every collider:
    // meant for occasional queries, not for every object every step.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         bool includeTriggers = true) const;
    size_t ColliderCount() const;
    size_t BodyCount() const;

  private:
    friend class Collider;
    friend class Rigidbody;
    struct Step;

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void Tidy();
    void MoveBodies(float dt);
    void Gather();
    void KeepOnFloor();
    void BuildGrids();
    void BuildMovingGrid();
    void Query(const Bounds& bounds, std::vector<int>& out);
    void ResolveBodies();
    void CollectReports();
    void Deliver();

    Engine& _engine;
    glm::vec3 _gravity = DEFAULT_GRAVITY;
    float _floorHeight = 0.0f;
    float _cellSize = DEFAULT_CELL_SIZE;
    Broadphase _broadphase = Broadphase::Grid;

    // Registration lists; a removed entry is nulled and the list is compacted and sorted by instance id
    // at the start of the next step, so removal during report delivery is safe.
    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    bool _collidersDirty = false;
    bool _bodiesDirty = false;

    std::unique_ptr<Step> _step;  // scratch data of a step, reused
    StepStats _stats;
    long long _stepCount = 0;
};

}  // namespace engine
