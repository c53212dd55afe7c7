/*
 * Makes templates from JSON through the scene manager and turns them into live objects. Both
 * Instantiate forms go through InstantiateAt, which builds a staged copy, places it and then
 * commits it. Failures are logged and give null.
 */
#include "engine/ObjectTemplate.h"

#include "SceneBuilder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace engine {

const std::string& ObjectTemplate::Name() const {
    static const std::string none;
    return _asset ? _asset->name : none;
}

Result<ObjectTemplate> ObjectTemplate::FromJson(std::string name, nlohmann::json root) {
    return Engine::Current().Scenes().MakeTemplate(std::move(name), std::move(root));
}

namespace {

GameObject* InstantiateAt(const ObjectTemplate& t, Transform* parent, const glm::vec3* position,
                          const glm::quat* rotation) {
    Engine& engine = Engine::Current();
    if (!t) {
        log::Error("Instantiate: the template is empty");
        return nullptr;
    }
    // A copy joins its parent's scene; without a parent it goes to the active one.
    const int scene = parent ? parent->GetGameObject().SceneId() : engine.ActiveSceneId();
    Result<GameObject*> built = SceneBuilder::BuildTemplate(engine, t, parent, scene);
    if (!built) {
        log::Error("Instantiate '{}': {}", t.Name(), built.Error().ToString());
        return nullptr;
    }
    GameObject* root = built.Value();
    // Placed before the commit, so hooks run by it already see the final position and rotation,
    // both set in world space even under a parent.
    if (position) root->GetTransform().SetPosition(*position);
    if (rotation) root->GetTransform().SetRotation(*rotation);
    // Taken before the commit, since root may dangle afterwards and could not be asked for its
    // handle.
    const Handle handle = root->GetHandle();
    engine.CommitStaged({root});
    // A hook may have destroyed the copy at once.
    return handle.IsAlive() ? root : nullptr;
}

}  // namespace

GameObject* Instantiate(const ObjectTemplate& t, Transform* parent) {
    return InstantiateAt(t, parent, nullptr, nullptr);
}

GameObject* Instantiate(const ObjectTemplate& t, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return InstantiateAt(t, parent, &position, &rotation);
}

}  // namespace engine
