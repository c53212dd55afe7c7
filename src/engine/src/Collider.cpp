/*
 * Turns sphere, box and capsule components into world-space shapes for physics queries. A shape is
 * built on demand and cached; it is rebuilt when the transform's world version changes or the
 * cached shape is no longer valid. Bounds, closest point and overlap all go through that cache.
 * Enabling a collider adds it to the physics world if there is one, and disabling or destroying it
 * removes it.
 */
#include "engine/Collider.h"

#include <algorithm>
#include <cmath>

#include "PhysicsGeometry.h"
#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"

namespace engine {
namespace {

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

}  // namespace

void Collider::Reflect(ComponentType<Collider>& t) {
    t.Field("isTrigger", &Collider::_isTrigger).Field("center", &Collider::_center);
}
void SphereCollider::Reflect(ComponentType<SphereCollider>& t) {
    t.Base<Collider>().Field("radius", &SphereCollider::_radius);
}
void BoxCollider::Reflect(ComponentType<BoxCollider>& t) {
    t.Base<Collider>().Field("size", &BoxCollider::_size);
}
void CapsuleCollider::Reflect(ComponentType<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height)
        .Field("direction", &CapsuleCollider::_direction);
}

Collider::Collider(ColliderShape shape)
    : _shape(shape), _worldShape(std::make_unique<detail::WorldShape>()) {}

Collider::~Collider() {
    // A collider can be destroyed while still registered; the world must not keep a pointer to it.
    if (_world) _world->Remove(*this);
}

// Builds at most once per transform version, so repeated queries on a still object cost only a
// comparison. The returned reference points to the collider's own shape, which a later call may
// overwrite in place. The optional rebuilt flag tells the caller whether this call did the work.
const detail::WorldShape& Collider::CurrentShape(bool* rebuilt) const {
    const std::uint32_t version = GetTransform().WorldVersion();
    const bool build = !_shapeValid || version != _shapeTransformVersion;
    if (build) {
        BuildShape(*_worldShape);
        _shapeTransformVersion = version;
        _shapeValid = true;
    }
    if (rebuilt) *rebuilt = build;
    return *_worldShape;
}

void Collider::OnEnable() {
    // Without a physics world the collider stays unregistered, but its own queries still work, as
    // they need only the transform.
    if (auto* world = GetGameObject().GetEngine().FindSystem<PhysicsWorld>()) world->Add(*this);
}

void Collider::OnDisable() {
    if (_world) _world->Remove(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetGameObject().GetComponentInParent<Rigidbody>();
}

Bounds Collider::GetBounds() const {
    return CurrentShape().bounds;
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    return detail::ClosestPoint(CurrentShape(), point);
}

bool Collider::Overlaps(const Collider& other) const {
    return detail::Overlap(CurrentShape(), other.CurrentShape());
}

// ---------------------------------------------------------------- sphere

SphereCollider::SphereCollider(float radius, glm::vec3 center) : Collider(ColliderShape::Sphere) {
    SetRadius(radius);
    SetCenter(center);
}

void SphereCollider::SetRadius(float radius) {
    _radius = std::max(0.0f, radius);
    // A setter that changes the geometry has to call this: the transform version does not change
    // with the radius, so the cached shape would otherwise stay in use.
    ShapeChanged();
}

void SphereCollider::BuildShape(detail::WorldShape& out) const {
    const Transform& t = GetTransform();
    const glm::vec3 s = t.LossyScale();
    out.kind = ColliderShape::Sphere;
    out.p0 = out.p1 = t.TransformPoint(Center());
    // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 with scale
    // (1, -3, 2) gives 1.5. The radius is clamped again because Reflect exposes the field
    // directly, past SetRadius.
    out.radius = std::max(0.0f, _radius) * std::max(MaxAbs(s.x, s.y), std::abs(s.z));
    out.ComputeBounds();
}

// ---------------------------------------------------------------- box

BoxCollider::BoxCollider(glm::vec3 size, glm::vec3 center) : Collider(ColliderShape::Box) {
    SetSize(size);
    SetCenter(center);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = glm::abs(size);
    ShapeChanged();
}

void BoxCollider::BuildShape(detail::WorldShape& out) const {
    const Transform& t = GetTransform();
    const glm::quat q = t.Rotation();
    out.kind = ColliderShape::Box;
    out.p0 = out.p1 = t.TransformPoint(Center());
    // The scale goes into the half extents and the axes carry rotation only, so they stay unit
    // length. Size (2, 4, 2) with scale (1, -0.5, 3) gives (1, 1, 3); mirroring has no effect on
    // the extents.
    out.half = glm::abs(_size) * 0.5f * glm::abs(t.LossyScale());
    out.axis[0] = q * glm::vec3(1, 0, 0);
    out.axis[1] = q * glm::vec3(0, 1, 0);
    out.axis[2] = q * glm::vec3(0, 0, 1);
    out.ComputeBounds();
}

// ---------------------------------------------------------------- capsule

CapsuleCollider::CapsuleCollider(float radius, float height, Axis direction, glm::vec3 center)
    : Collider(ColliderShape::Capsule), _direction(direction) {
    SetRadius(radius);
    SetHeight(height);
    SetCenter(center);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = std::max(0.0f, radius);
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    _height = std::max(0.0f, height);
    ShapeChanged();
}

void CapsuleCollider::BuildShape(detail::WorldShape& out) const {
    const Transform& t = GetTransform();
    const glm::vec3 s = glm::abs(t.LossyScale());
    // Used as a vector index below, so an out-of-range direction value is forced into 0..2.
    const int a = std::clamp(static_cast<int>(_direction), 0, 2);
    glm::vec3 local{0.0f};
    local[a] = 1.0f;
    const glm::vec3 dir = t.Rotation() * local;
    out.kind = ColliderShape::Capsule;
    // The radius follows the larger scale of the two axes across the capsule: for direction 1
    // those are 2 and 0.
    out.radius = std::max(0.0f, _radius) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    // The height includes both round ends: height 2 and radius 0.5 at scale 1 leave a half segment
    // of 0.5. When the height is no more than twice the radius this is 0, both end points coincide
    // and the capsule acts as a sphere.
    const float halfSegment = std::max(0.0f, _height * s[a] * 0.5f - out.radius);
    const glm::vec3 c = t.TransformPoint(Center());
    out.p0 = c - dir * halfSegment;
    out.p1 = c + dir * halfSegment;
    out.ComputeBounds();
}

}  // namespace engine
