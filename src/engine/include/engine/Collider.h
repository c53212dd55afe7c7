// Collision shapes attached to game objects: sphere, box and capsule.
//
// A collider is solid or a trigger volume (SetTrigger, may change at any time, read at every physics
// step). It takes part in the physics world while it is enabled and its object is active. Its shape
// lives in its object's space: `center` is an offset in local units, sizes are scaled by the object's
// world scale (a sphere by the largest axis, a capsule's radius by the largest cross axis).
// A collider belongs to the rigid body on its own object or the nearest parent (AttachedRigidbody);
// colliders without one are static for the solver, though they may be moved by their transform.
// The world shape is kept between uses and built again only when the object (or one above it) moved or
// a shape setter ran; scene fields are read once, at creation, so set them through the setters later.
// Scene fields: "isTrigger", "center"; "radius" (sphere); "size" (box); "radius", "height",
// "direction" (capsule). A negative radius counts as zero, a negative box size by its magnitude.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct WorldShape;
}

enum class ColliderShape { Sphere, Box, Capsule };
// Local axis of a capsule; scene files give 0, 1, 2 or "X", "Y", "Z".
enum class Axis { X = 0, Y = 1, Z = 2 };
ENGINE_ENUM_NAMES(Axis, {"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z})

// World-space axis-aligned box.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

class Collider : public Component {
  public:
    ~Collider() override;

    ColliderShape Shape() const { return _shape; }
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger) { _isTrigger = isTrigger; }
    const glm::vec3& Center() const { return _center; }  // local units
    void SetCenter(const glm::vec3& center) {
        _center = center;
        ShapeChanged();
    }

    // The rigid body on this object or the nearest parent that has one (enabled or not); null if none.
    Rigidbody* AttachedRigidbody() const;

    // World-space queries on the shape as it stands now.
    Bounds GetBounds() const;
    // The point of the shape nearest to `point`; `point` itself when it is inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    bool Overlaps(const Collider& other) const;

    static void Reflect(ComponentType<Collider>& t);

  protected:
    explicit Collider(ColliderShape shape);
    void OnEnable() override;
    void OnDisable() override;
    // A shape field changed: the kept world shape is built again at its next use.
    void ShapeChanged() { _shapeValid = false; }

  private:
    friend class PhysicsWorld;
    virtual void BuildShape(detail::WorldShape& out) const = 0;
    // The world shape as the collider stands now, built again only when needed; `rebuilt` tells whether
    // it was. The reference stays valid until the next call.
    const detail::WorldShape& CurrentShape(bool* rebuilt = nullptr) const;

    ColliderShape _shape;
    glm::vec3 _center{0.0f};
    bool _isTrigger = false;
    PhysicsWorld* _world = nullptr;  // set while registered
    int _worldIndex = -1;            // slot in the world's collider list

    std::unique_ptr<detail::WorldShape> _worldShape;   // kept world shape, made with the collider
    mutable std::uint32_t _shapeTransformVersion = 0;  // the transform's WorldVersion it was built at
    mutable bool _shapeValid = false;
    long long _movedAtStep = -(1LL << 40);  // the world's step count when the shape last changed
};

class SphereCollider final : public Collider {
  public:
    static void Reflect(ComponentType<SphereCollider>& t);
    explicit SphereCollider(float radius = 0.5f, glm::vec3 center = glm::vec3(0.0f));
    float Radius() const { return _radius; }
    void SetRadius(float radius);  // local units, >= 0

  private:
    void BuildShape(detail::WorldShape& out) const override;
    float _radius;
};

class BoxCollider final : public Collider {
  public:
    static void Reflect(ComponentType<BoxCollider>& t);
    explicit BoxCollider(glm::vec3 size = glm::vec3(1.0f), glm::vec3 center = glm::vec3(0.0f));
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);  // full edge lengths, local units, each >= 0

  private:
    void BuildShape(detail::WorldShape& out) const override;
    glm::vec3 _size;
};

class CapsuleCollider final : public Collider {
  public:
    static void Reflect(ComponentType<CapsuleCollider>& t);
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, Axis direction = Axis::Y,
                             glm::vec3 center = glm::vec3(0.0f));
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    Axis Direction() const { return _direction; }
    void SetRadius(float radius);  // local units, >= 0
    void SetHeight(float height);  // end to end including both caps, local units; below 2 * radius: a sphere
    void SetDirection(Axis direction) {
        _direction = direction;
        ShapeChanged();
    }

  private:
    void BuildShape(detail::WorldShape& out) const override;
    float _radius;
    float _height;
    Axis _direction;
};

}  // namespace engine
