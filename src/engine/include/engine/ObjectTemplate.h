// Object templates: an object subtree kept as data (a template file, assets/templates/NAME.json, whose
// top level is one object entry of the scene format, see docs/scene-format.md), from which Instantiate
// builds fresh copies. Links between objects and components inside a template resolve within each copy.
//
// A template is parsed and checked once, the first time it is named, and cached by the engine's
// SceneManager for the rest of the run; an ObjectTemplate is a cheap, copyable handle to that data and
// stays valid after the engine is gone (instantiating then needs a running engine again).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/LoadError.h"

namespace engine {

class GameObject;
class Transform;

namespace detail {
struct TemplateAsset;
}

class ObjectTemplate {
  public:
    ObjectTemplate() = default;

    bool IsValid() const { return _asset != nullptr; }
    explicit operator bool() const { return IsValid(); }
    // The asset name ("Coin" for assets/templates/Coin.json); "" for none.
    const std::string& Name() const;
    bool operator==(const ObjectTemplate& o) const { return _asset == o._asset; }

    // A template from data rather than a file (tests, tools); checked like a template file.
    // Needs a running engine.
    static Result<ObjectTemplate> FromJson(std::string name, nlohmann::json root);

  private:
    friend class SceneManager;
    friend class SceneBuilder;
    explicit ObjectTemplate(std::shared_ptr<const detail::TemplateAsset> asset) : _asset(std::move(asset)) {}
    std::shared_ptr<const detail::TemplateAsset> _asset;
};

// Builds a copy of the template under `parent` (local position, rotation and scale as in the template),
// or as a root of the active scene. Its hooks run before this returns, as for a loaded scene: OnCreate
// and OnEnable in hierarchy order if the copy is active in the hierarchy, OnStart before its first frame
// hook. Returns the copy's root, or null (logged) for an empty handle or a template that cannot be built.
GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);
// The same, then places the root at a world position and rotation.
GameObject* Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);

}  // namespace engine
