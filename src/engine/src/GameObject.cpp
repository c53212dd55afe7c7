#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Sequence.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name, int sceneId)
    : _engine(&engine), _name(std::move(name)), _transform(*this), _sceneId(sceneId) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
    std::string path = _name;
    for (const Transform* t = _transform.Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive();
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    _engine->NoteStructureChange();
    if (_activeInHierarchy) {
        const Handle self = GetHandle();
        _engine->CreateComponent(c);
        if (self.IsAlive() && c._enabled && _activeInHierarchy) _engine->ActivateComponent(c);
    }
    return c;
}

void GameObject::OnParentChanged() {
    if (const Transform* p = _transform.Parent()) SetSceneRecursive(p->GetGameObject().SceneId());
    RefreshActive();
}

void GameObject::SetSceneRecursive(int sceneId) {
    _sceneId = sceneId;
    for (Transform* c : _transform.Children()) c->GetGameObject().SetSceneRecursive(sceneId);
}

void GameObject::RefreshActive() {
    const Transform* parent = _transform.Parent();
    const bool parentActive = parent ? parent->GetGameObject()._activeInHierarchy : true;
    const bool now = !_staged && !_destroyPending && _activeSelf && parentActive;
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Hooks may add components, change the hierarchy or, outside a frame, destroy objects at once (this
    // one included): walk by index, re-check the state and whether this object is still there.
    const Handle self = GetHandle();
    if (now) {
        for (size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
            Component& c = *_components[i];
            _engine->CreateComponent(c);
            if (!self.IsAlive()) return;
            if (c._enabled && _activeInHierarchy) _engine->ActivateComponent(c);
            if (!self.IsAlive()) return;
        }
    } else {
        for (size_t i = 0; i < _components.size() && !_activeInHierarchy; ++i) {
            Component& c = *_components[i];
            _engine->Sequences().StopAll(c);
            _engine->DeactivateComponent(c);
            if (!self.IsAlive()) return;
        }
    }
    // Hooks may re-parent or destroy children: walk a copy of handles, kept on one shared stack so that
    // activating and deactivating pooled objects does not allocate once the stack has grown.
    static std::vector<Handle> stack;
    const size_t base = stack.size();
    for (Transform* child : _transform.Children()) stack.push_back(child->GetGameObject().GetHandle());
    const size_t end = stack.size();
    for (size_t i = base; i < end && self.IsAlive(); ++i) {
        auto* child = static_cast<GameObject*>(stack[i].Get());
        if (child && child->_transform.Parent() == &_transform) child->RefreshActive();
    }
    stack.resize(base);
}

}  // namespace engine
