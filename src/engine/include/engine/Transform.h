// Position, rotation and scale of a game object, local to its parent, and the hierarchy itself.
// Every GameObject owns exactly one Transform; it lives and dies with its object.
//
// World values are cached. A change of local values or of the parent marks the transform and its whole
// subtree stale (a stale transform's children are always stale too, so marking stops at one that already
// is); a read of a stale transform recomputes it from its parent's (recomputing the parent first) and
// keeps the result. Reads of a clean transform cost nothing beyond the copy. The cache is single-threaded
// like the rest of the engine.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
class Collider;

class Transform {
  public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *_gameObject; }

    // ---- hierarchy
    Transform* Parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local values are.
    // A parent inside this transform's own subtree is refused (returns false). The object moves to the
    // parent's scene.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return _children; }
    Transform& Root();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    int SiblingIndex() const;

    // ---- local space
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p) {
        _localPosition = p;
        MarkStale();
    }
    void SetLocalRotation(const glm::quat& q) {
        _localRotation = glm::normalize(q);
        MarkStale();
    }
    void SetLocalScale(const glm::vec3& s) {
        _localScale = s;
        MarkStale();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // ---- world space
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void LookAt(const glm::vec3& worldPoint);

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::mat4 LocalToWorldMatrix() const;

  private:
    friend class GameObject;
    friend class Engine;
    friend class Collider;
    void DetachFromParent();
    void AttachTo(Transform* parent);  // sets the parent link without touching local values
    // Marks this subtree's cached world values stale.
    void MarkStale() {
        if (!_stale) MarkSubtreeStale();
    }
    void MarkSubtreeStale();
    void Refresh() const {
        if (_stale) RefreshWorld();
    }
    void RefreshWorld() const;
    // Changes whenever the world pose may have changed (each time the transform turns stale); equal
    // values mean an unchanged world position, rotation and scale.
    std::uint32_t WorldVersion() const { return _worldVersion; }

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};

    // World values as of the last refresh; meaningful while !_stale.
    mutable glm::vec3 _worldPosition{0.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _worldScale{1.0f};
    mutable bool _stale = true;
    std::uint32_t _worldVersion = 0;
};

}  // namespace engine
