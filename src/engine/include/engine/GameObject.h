// A named node of the scene graph: one Transform, any number of components, an active flag.
// Game objects are made and destroyed only through the Engine (CreateObject, Instantiate, Destroy);
// destruction waits for the end of the frame, so pointers stay valid until then. Hold a
// WeakRef<GameObject> to ask later whether it still exists.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Component;
class Engine;

namespace detail {
// Whether components of each dynamic type are T's, learnt at the first cast of that type: a search for
// a T over a level's objects meets mostly components that are not, and a dynamic_cast that fails walks
// the class's bases comparing type names. Main thread only, like the objects themselves.
// Made at first use and never destroyed: objects torn down at exit still search their components.
template <class T>
std::unordered_map<const std::type_info*, bool>& ComponentKinds() {
    static auto* isT = new std::unordered_map<const std::type_info*, bool>();
    return *isT;
}

template <class T, class C>
T* ComponentCast(C* component) {
    auto& kinds = ComponentKinds<T>();
    const std::type_info* type = &typeid(*component);
    if (auto it = kinds.find(type); it != kinds.end())
        return it->second ? dynamic_cast<T*>(component) : nullptr;
    T* cast = dynamic_cast<T*>(component);
    kinds.emplace(type, cast != nullptr);
    return cast;
}
}  // namespace detail

class GameObject final : public Object {
  public:
    GameObject(Engine& engine, std::string name, int sceneId);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // "Parent/Child/Name", for messages.
    std::string Path() const;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Engine& GetEngine() const { return *_engine; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // The scene the object belongs to; 0 for objects that survive scene loads.
    int SceneId() const { return _sceneId; }
    bool IsDestroyPending() const { return _destroyPending; }

    // Adds a component; on an active object its OnCreate and OnEnable run before this returns.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = detail::ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // The same into `out` (cleared first), for a caller that keeps its list between calls.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : _components)
            if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (T* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
        for (Transform* child : _transform.Children())
            child->GetGameObject().CollectInChildren(out, includeInactive);
    }
    void OnParentChanged();
    // Recomputes activeInHierarchy for this subtree and runs the enable/disable hooks that follow.
    void RefreshActive();
    void SetSceneRecursive(int sceneId);

    Engine* _engine;
    std::string _name;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    int _sceneId;
    size_t _engineIndex = 0;  // position in the engine's object list
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _staged = false;  // being built by a load or instantiation: no hooks yet
    bool _destroyPending = false;
};

}  // namespace engine
