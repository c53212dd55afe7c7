/*
 * Keeps a tree of transforms in which local position, rotation and scale are the source and the
 * world values are a cache. Local setters and tree changes mark a transform and what hangs below
 * it stale. World getters refresh first, and a refresh brings the parent up to date before
 * composing. World setters convert through the parent and store the result as local values.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MathUtil.h"

namespace engine {
namespace {
// Divides per axis and gives 0 where the divisor is nearly zero, so a flattened parent axis yields
// no infinity or NaN: (2, 3, 4) by (2, 0, 4) gives (1, 0, 1).
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    auto d = [](float x, float y) { return std::abs(y) < 1e-12f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return true;
    // Refuses a parent from this transform's own subtree, itself included, because the loop would
    // make the upward walks endless.
    if (parent && parent->IsChildOf(*this)) return false;
    // The world pose has to be read before detaching; afterwards the getters would compute it
    // without the old parent.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    DetachFromParent();
    AttachTo(parent);
    if (worldPositionStays) {
        SetPositionAndRotation(worldPos, worldRot);
        // World scale 6 under a parent of scale 2 becomes local 3. Writing the field directly is
        // enough because SetRotation has just left this transform stale and only the parent is
        // refreshed here.
        _localScale = parent ? SafeDivide(worldScale, parent->LossyScale()) : worldScale;
    }
    _gameObject->OnParentChanged();
    return true;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    MarkStale();
}

void Transform::AttachTo(Transform* parent) {
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    MarkStale();
    _gameObject->GetEngine().NoteStructureChange();
}

// Stale stops at a stale transform: its subtree is stale already (a refresh cleans a transform only after
// its parent, so a clean transform never has a stale ancestor).
void Transform::MarkSubtreeStale() {
    _stale = true;
    ++_worldVersion;
    for (Transform* child : _children) child->MarkStale();
}

void Transform::RefreshWorld() const {
    if (_parent) {
        _parent->Refresh();
        const Transform& p = *_parent;
        // The offset is scaled, then rotated, then moved: local (1, 0, 0) under an unrotated
        // parent at (5, 0, 0) with scale 2 lands at (7, 0, 0).
        _worldPosition = p._worldPosition + p._worldRotation * (p._worldScale * _localPosition);
        // Normalizing stops rounding errors from growing along a deep chain.
        _worldRotation = glm::normalize(p._worldRotation * _localRotation);
        _worldScale = p._worldScale * _localScale;
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _stale = false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

glm::vec3 Transform::LocalEulerAngles() const {
    return math::ToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    _localRotation = math::FromEuler(d);
    MarkStale();
}

glm::vec3 Transform::Position() const {
    Refresh();
    return _worldPosition;
}

glm::quat Transform::Rotation() const {
    Refresh();
    return _worldRotation;
}

glm::vec3 Transform::LossyScale() const {
    Refresh();
    return _worldScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    MarkStale();
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * q) : glm::normalize(q);
    MarkStale();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::EulerAngles() const {
    return math::ToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(math::FromEuler(d));
}

glm::vec3 Transform::Forward() const {
    return Rotation() * math::FORWARD;
}
glm::vec3 Transform::Right() const {
    return Rotation() * math::RIGHT;
}
glm::vec3 Transform::Up() const {
    return Rotation() * math::UP;
}

void Transform::LookAt(const glm::vec3& worldPoint) {
    const glm::vec3 d = worldPoint - Position();
    // A point at the transform's own position gives no direction, so the rotation is then left as
    // it is.
    if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    Refresh();
    return _worldPosition + _worldRotation * (_worldScale * local);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // Undoes TransformPoint in reverse order: translation, rotation, then scale. An axis with zero
    // world scale comes back as 0.
    return SafeDivide(glm::inverse(Rotation()) * (world - Position()), LossyScale());
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 m = glm::mat4_cast(Rotation());
    const glm::vec3 s = LossyScale();
    // Scaling the rotation's columns gives translation * rotation * scale, the same mapping as
    // TransformPoint.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(Position(), 1.0f);
    return m;
}

}  // namespace engine
