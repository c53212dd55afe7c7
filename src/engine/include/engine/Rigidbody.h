// A body the physics step moves: its object's transform and every collider on it and below it.
//
// At each physics step, while enabled:
//   1. the next rotation and next position given since the last step (MoveRotation, MovePosition) are
//      applied, for kinematic and dynamic bodies alike, whatever the freeze flags;
//   2. a dynamic (non-kinematic) body gains gravity (if UseGravity), loses speed to drag, and moves by
//      its velocity and turns by its angular velocity, except along frozen axes;
//   3. a dynamic body is kept above the floor and pushed out of solid colliders in the ground plane.
// A kinematic body goes exactly where it is told; it still pushes dynamic bodies out of its way.
// Scene fields: "useGravity", "isKinematic", "freezeRotation" (all three axes), "constraints" (the
// RigidbodyConstraints flags as one integer), "mass", "drag".
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace engine {

class PhysicsWorld;

// Freeze flags: axes along which the step does not move (position) or turn (rotation) the body.
enum RigidbodyConstraints : std::uint8_t {
    FREEZE_NONE = 0,
    FREEZE_POSITION_X = 1 << 0,
    FREEZE_POSITION_Y = 1 << 1,
    FREEZE_POSITION_Z = 1 << 2,
    FREEZE_ROTATION_X = 1 << 3,
    FREEZE_ROTATION_Y = 1 << 4,
    FREEZE_ROTATION_Z = 1 << 5,
    FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z,
    FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z,
    FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION,
};

class Rigidbody final : public Component {
  public:
    Rigidbody() = default;
    ~Rigidbody() override;

    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity) { _useGravity = useGravity; }
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool isKinematic) { _isKinematic = isKinematic; }

    std::uint8_t Constraints() const { return _constraints | (_freezeRotation ? FREEZE_ROTATION : 0); }
    void SetConstraints(std::uint8_t flags);
    // All three rotation axes frozen or free; position flags are kept.
    bool FreezeRotation() const { return (Constraints() & FREEZE_ROTATION) == FREEZE_ROTATION; }
    void SetFreezeRotation(bool freeze);

    float Mass() const { return _mass; }
    void SetMass(float mass);  // kilograms, > 0; the solver does not use it yet
    float Drag() const { return _drag; }
    void SetDrag(float drag);  // per second, >= 0: velocity is divided by (1 + drag * dt) each step

    const glm::vec3& Velocity() const { return _velocity; }  // units per second
    void SetVelocity(const glm::vec3& v) { _velocity = v; }
    const glm::vec3& AngularVelocity() const { return _angularVelocity; }  // world axis, radians per second
    void SetAngularVelocity(const glm::vec3& w) { _angularVelocity = w; }

    // The body's world pose now (its transform's).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Where the body goes at the next physics step; a later call before that step replaces the earlier.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    bool HasNextPosition() const { return _hasNextPosition; }
    bool HasNextRotation() const { return _hasNextRotation; }

    static void Reflect(ComponentType<Rigidbody>& t);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;

    bool _useGravity = true;
    bool _isKinematic = false;
    std::uint8_t _constraints = FREEZE_NONE;  // RigidbodyConstraints flags
    bool _freezeRotation = false;             // every rotation axis, besides the flags
    float _mass = 1.0f;
    float _drag = 0.0f;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    glm::vec3 _nextPosition{0.0f};
    glm::quat _nextRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _hasNextPosition = false;
    bool _hasNextRotation = false;

    PhysicsWorld* _world = nullptr;  // set while registered
    int _worldIndex = -1;            // slot in the world's body list
    int _stepIndex = -1;             // index among the bodies of the running step, -1 outside it
};

}  // namespace engine
