// Builds staged game objects from object entries of the scene format (docs/scene-format.md): scene files,
// template files and templates instantiated at run time all go through here.
//
// A build has one id space (the file's), creates every object staged (no hooks), reads component fields
// as it goes and collects references; ResolveReferences then links them once every object of the file
// exists. On any error the caller discards what was built, so a broken file leaves nothing behind.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/LoadError.h"
#include "engine/ObjectTemplate.h"

namespace engine {

class Engine;

namespace detail {
struct TemplateAsset {
    std::string name;     // asset name, "Coin"
    std::string file;     // for messages, "templates/Coin.json"
    nlohmann::json root;  // one object entry
};
}  // namespace detail

class SceneBuilder {
  public:
    // An object's place in its hierarchy (1: a root) may not be deeper than this: no level needs more,
    // and the cost of a hierarchy grows with its depth.
    static constexpr int MAX_OBJECT_DEPTH = 64;

    SceneBuilder(Engine& engine, std::string file, int sceneId);

    // Builds one entry with its children under `parent` (null: a root); null on error. The object is
    // listed in Roots() as soon as it exists, so a failed build can still be discarded.
    GameObject* Build(const nlohmann::json& entry, Transform* parent);
    // Links every reference read so far; false on error.
    bool ResolveReferences();
    // Deletes everything built, without hooks.
    void Discard();

    bool Failed() const { return _reader.Failed(); }
    const LoadError& Error() const { return _reader.Error(); }
    FieldReader& Reader() { return _reader; }
    const std::vector<GameObject*>& Roots() const { return _roots; }

    // A staged copy of a template, with its own id space; on error nothing is left staged.
    static Result<GameObject*> BuildTemplate(Engine& engine, const detail::TemplateAsset& asset,
                                             Transform* parent, int sceneId);
    static Result<GameObject*> BuildTemplate(Engine& engine, const ObjectTemplate& t, Transform* parent,
                                             int sceneId) {
        return BuildTemplate(engine, *t._asset, parent, sceneId);
    }

  private:
    struct Target {
        GameObject* object = nullptr;
        Component* component = nullptr;
    };
    // `top`: the object is listed in Roots() as soon as it exists.
    GameObject* BuildEntry(const nlohmann::json& entry, Transform* parent, bool top, int depth);
    bool BuildComponent(GameObject& object, const nlohmann::json& entry);
    bool ApplyOverrides(GameObject& object, const nlohmann::json& overrides);
    bool RegisterId(const nlohmann::json& id, Target target);

    Engine& _engine;
    FieldReader _reader;
    int _sceneId;
    std::unordered_map<std::string, Target> _ids;
    std::vector<GameObject*> _roots;
};

}  // namespace engine
