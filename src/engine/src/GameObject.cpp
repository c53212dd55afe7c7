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
    if (_activeInHierarchy) {
        _engine->CreateComponent(c);
        if (c._enabled && _activeInHierarchy) _engine->ActivateComponent(c);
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
    // Hooks may add components or change the hierarchy: walk by index and re-check the state.
    if (now) {
        for (size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
            Component& c = *_components[i];
            _engine->CreateComponent(c);
            if (c._enabled && _activeInHierarchy) _engine->ActivateComponent(c);
        }
    } else {
        for (size_t i = 0; i < _components.size() && !_activeInHierarchy; ++i) {
            Component& c = *_components[i];
            _engine->Sequences().StopAll(c);
            _engine->DeactivateComponent(c);
        }
    }
    const std::vector<Transform*> children = _transform.Children();
    for (Transform* child : children)
        if (child->Parent() == &_transform) child->GetGameObject().RefreshActive();
}

}  // namespace engine
