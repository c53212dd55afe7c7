/*
 * Turns JSON object entries into staged game objects. Build works out the depth and hands over to
 * BuildEntry, which makes the object (plain or from a template), applies its keys and recurses
 * into its children. All steps report through one FieldReader, whose Enter scopes give an error
 * its path and whose failure ends the build. Ids go into _ids while the entries are read, and
 * ResolveReferences must come after the last Build, because a reference may name an object further
 * down. After a failure the caller reads Error and calls Discard.
 */
#include "SceneBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/Engine.h"
#include "engine/SceneManager.h"

namespace engine {
namespace {

using nlohmann::json;

// A key that BuildEntry reads must also be listed here, or CheckKeys rejects the entry before it
// is looked at. "comment" is accepted and otherwise ignored.
constexpr std::array<std::string_view, 11> OBJECT_KEYS = {"name",       "id",       "active",   "position",
                                                          "rotation",   "scale",    "template", "overrides",
                                                          "components", "children", "comment"};
constexpr std::array<std::string_view, 5> COMPONENT_KEYS = {"type", "id", "enabled", "fields", "comment"};

// Stops at the first key outside the list and fails with the path of that key, so a misspelt key
// is an error and not a silently missing setting. The caller has already made sure that the entry
// is an object.
template <size_t N>
bool CheckKeys(const json& entry, const std::array<std::string_view, N>& allowed, const char* what,
               FieldReader& r) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        std::string list;
        for (std::string_view k : allowed) list += fmt::format("{}{}", list.empty() ? "" : ", ", k);
        auto scope = r.Enter(it.key());
        return r.Fail(fmt::format("unknown key '{}' of {} (keys: {})", it.key(), what, list));
    }
    return true;
}

// Templates being built right now, innermost last: a template that contains itself is an error, not a
// endless recursion.
std::vector<const detail::TemplateAsset*>& BuildStack() {
    // One stack shared by all builders: each template level is built by a SceneBuilder of its own,
    // which knows nothing of the levels around it.
    static std::vector<const detail::TemplateAsset*> stack;
    return stack;
}

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string file, int sceneId)
    : _engine(engine), _reader(std::move(file)), _sceneId(sceneId) {
    // Captures the engine by reference, so the engine must outlive the builder.
    _reader.templates = [&engine](std::string_view name) { return engine.Scenes().LoadTemplate(name); };
}

GameObject* SceneBuilder::Build(const json& entry, Transform* parent) {
    // Counts the levels above the new object: under a parent that is itself a child of a root,
    // depth is 3. The walk stops once depth reaches 65, which is already enough for BuildEntry to
    // refuse. Since a template build also comes through here with its real parent, nesting through
    // templates counts as well.
    int depth = 1;
    for (Transform* p = parent; p && depth <= MAX_OBJECT_DEPTH; p = p->Parent()) ++depth;
    GameObject* root = BuildEntry(entry, parent, true, depth);
    return Failed() ? nullptr : root;
}

// Returns null on any error and leaves the half-built object where it is; it hangs below an object
// in _roots, so Discard reaches it. The order matters: the object must exist before its id is
// registered, and a template's overrides come before the entry's own components.
GameObject* SceneBuilder::BuildEntry(const json& entry, Transform* parent, bool top, int depth) {
    FieldReader& r = _reader;
    if (!entry.is_object()) return r.Expected("an object entry", entry), nullptr;
    if (depth > MAX_OBJECT_DEPTH)
        return r.Fail(fmt::format("objects nest deeper than {} levels (children, templates and the parent "
                                  "they are made under)",
                                  MAX_OBJECT_DEPTH)),
               nullptr;
    if (!CheckKeys(entry, OBJECT_KEYS, "an object", r)) return nullptr;

    // An absent key gives the fallback; nullopt means that the value was there but not a string,
    // and the error is already recorded.
    auto string = [&](const char* key, std::string fallback) -> std::optional<std::string> {
        auto it = entry.find(key);
        if (it == entry.end()) return fallback;
        auto scope = r.Enter(key);
        if (!it->is_string()) return r.Expected("a string", *it), std::nullopt;
        return it->get<std::string>();
    };

    GameObject* object = nullptr;
    if (auto t = entry.find("template"); t != entry.end()) {
        {
            // The extra block ends this scope before the name is read, so a bad "name" is not
            // reported under "template".
            auto scope = r.Enter("template");
            if (!t->is_string()) return r.Expected("the name of a template asset", *t), nullptr;
            const std::string& name = t->get_ref<const std::string&>();
            Result<ObjectTemplate> tmpl = r.templates(name);
            if (!tmpl)
                return r.Fail(fmt::format("template '{}' cannot be used: {}", name, tmpl.Error().ToString())),
                       nullptr;
            // The instance arrives with its own references already linked. Its ids stay in the
            // inner builder, so two instances of one template do not clash, and this file cannot
            // refer to ids inside it.
            Result<GameObject*> built = BuildTemplate(_engine, tmpl.Value(), parent, _sceneId);
            if (!built)
                return r.Fail(fmt::format("template '{}': {}", name, built.Error().ToString())), nullptr;
            object = built.Value();
        }
        if (top) _roots.push_back(object);  // listed before anything else can fail
        // Without a "name" key the instance keeps the name that the template gave it.
        auto name = string("name", object->Name());
        if (!name) return nullptr;
        object->SetName(std::move(*name));
    } else {
        if (entry.contains("overrides")) {
            auto scope = r.Enter("overrides");
            return r.Fail("overrides apply only to an instance of a template"), nullptr;
        }
        auto name = string("name", "GameObject");
        if (!name) return nullptr;
        object = &_engine.CreateStagedObject(std::move(*name), parent, _sceneId);
        if (top) _roots.push_back(object);
    }

    if (auto it = entry.find("id"); it != entry.end()) {
        auto scope = r.Enter("id");
        // A target holds either an object or a component, with the other pointer null.
        if (!RegisterId(*it, {object, nullptr})) return nullptr;
    }
    if (auto it = entry.find("active"); it != entry.end()) {
        auto scope = r.Enter("active");
        bool active = true;
        if (!detail::ReadValue(*it, active, r)) return nullptr;
        object->SetActive(active);
    }
    // Only keys that are present are written, so an instance of a template keeps the template's
    // position, rotation and scale unless the entry names them.
    Transform& t = object->GetTransform();
    if (auto it = entry.find("position"); it != entry.end()) {
        auto scope = r.Enter("position");
        glm::vec3 v{0.0f};
        if (!detail::ReadValue(*it, v, r)) return nullptr;
        t.SetLocalPosition(v);
    }
    if (auto it = entry.find("rotation"); it != entry.end()) {
        auto scope = r.Enter("rotation");
        glm::vec3 v{0.0f};
        if (!detail::ReadValue(*it, v, r)) return nullptr;
        t.SetLocalEulerAngles(v);
    }
    if (auto it = entry.find("scale"); it != entry.end()) {
        auto scope = r.Enter("scale");
        glm::vec3 v{1.0f};
        if (!detail::ReadValue(*it, v, r)) return nullptr;
        t.SetLocalScale(v);
    }
    if (auto it = entry.find("overrides"); it != entry.end()) {
        auto scope = r.Enter("overrides");
        // Runs before this entry's components are added, so an override can only reach a component
        // that came with the template.
        if (!ApplyOverrides(*object, *it)) return nullptr;
    }
    if (auto it = entry.find("components"); it != entry.end()) {
        auto scope = r.Enter("components");
        if (!it->is_array()) return r.Expected("an array of components", *it), nullptr;
        for (size_t i = 0; i < it->size(); ++i) {
            auto s = r.Enter(i);
            if (!BuildComponent(*object, (*it)[i])) return nullptr;
        }
    }
    if (auto it = entry.find("children"); it != entry.end()) {
        auto scope = r.Enter("children");
        if (!it->is_array()) return r.Expected("an array of objects", *it), nullptr;
        for (size_t i = 0; i < it->size(); ++i) {
            auto s = r.Enter(i);
            if (!BuildEntry((*it)[i], &t, false, depth + 1)) return nullptr;
        }
    }
    return object;
}

// Checks the type before creating anything, then attaches the component and only afterwards reads
// its id, enabled flag and fields. A failure in those later steps leaves the component on the
// object, to go when the build is discarded.
bool SceneBuilder::BuildComponent(GameObject& object, const json& entry) {
    FieldReader& r = _reader;
    if (!entry.is_object()) return r.Expected("a component entry", entry);
    if (!CheckKeys(entry, COMPONENT_KEYS, "a component", r)) return false;
    auto type = entry.find("type");
    if (type == entry.end()) return r.Fail("a component needs a \"type\"");
    const ComponentRegistry& registry = _engine.Components();
    const ComponentTypeInfo* info = nullptr;
    {
        auto scope = r.Enter("type");
        if (!type->is_string()) return r.Expected("a component type name", *type);
        info = registry.Find(type->get_ref<const std::string&>());
        if (!info)
            return r.Fail(fmt::format("unknown component type '{}'", type->get_ref<const std::string&>()));
    }
    Component& c = object.AddComponent(registry.Create(*info));
    if (auto it = entry.find("id"); it != entry.end()) {
        auto scope = r.Enter("id");
        if (!RegisterId(*it, {nullptr, &c})) return false;
    }
    if (auto it = entry.find("enabled"); it != entry.end()) {
        auto scope = r.Enter("enabled");
        bool enabled = true;
        if (!detail::ReadValue(*it, enabled, r)) return false;
        c.SetEnabled(enabled);
    }
    if (auto it = entry.find("fields"); it != entry.end()) {
        auto scope = r.Enter("fields");
        if (!registry.ReadFields(*info, c, *it, r)) return false;
    }
    return true;
}

// Each key is a component type name and its value the fields to change; fields not named keep the
// template's values. Only the root object's components are searched, and if it has two of one
// type, the first is changed.
bool SceneBuilder::ApplyOverrides(GameObject& object, const json& overrides) {
    FieldReader& r = _reader;
    if (!overrides.is_object()) return r.Expected("an object of component type names", overrides);
    const ComponentRegistry& registry = _engine.Components();
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        auto scope = r.Enter(it.key());
        const auto& components = object.Components();
        auto c = std::find_if(components.begin(), components.end(),
                              [&](const auto& p) { return p->TypeName() == it.key(); });
        if (c == components.end())
            return r.Fail(fmt::format("the template's root object has no component '{}'", it.key()));
        if (!registry.ReadFields(*registry.Find(it.key()), **c, it.value(), r)) return false;
    }
    return true;
}

// Objects and components share one id space, so an object and a component of the same file cannot
// both use id 7. The first holder stays in the map and the second use is an error.
bool SceneBuilder::RegisterId(const json& id, Target target) {
    std::optional<std::string> key = FieldReader::IdKey(id);
    if (!key) return _reader.Expected("an id (an integer or a non-empty string)", id);
    if (!_ids.emplace(*key, target).second)
        return _reader.Fail(fmt::format("id {} is used twice in this file", *key));
    return true;
}

bool SceneBuilder::ResolveReferences() {
    // After a failed build some ids may never have been registered, so linking would only add
    // misleading errors.
    if (Failed()) return false;
    for (const FieldReader::PendingReference& ref : _reader.references) {
        auto it = _ids.find(ref.id);
        if (it == _ids.end())
            return _reader.FailAt(ref.path,
                                  fmt::format("no object or component with id {} in this file", ref.id));
        std::string error;
        // The slot's resolver gets both pointers of the target, one of them null, and decides
        // whether the target suits the slot; if not, it explains why in error.
        if (!ref.resolve(ref.slot, it->second.object, it->second.component, error))
            return _reader.FailAt(ref.path, fmt::format("id {}: {}", ref.id, error));
    }
    // Emptied so that a second call does not link the same slots again.
    _reader.references.clear();
    return true;
}

void SceneBuilder::Discard() {
    _engine.DiscardStaged(_roots);
    // The lists hold pointers to the objects just deleted, so they go too. The reader's error is
    // not cleared, and Failed still reports it.
    _roots.clear();
    _ids.clear();
    _reader.references.clear();
}

Result<GameObject*> SceneBuilder::BuildTemplate(Engine& engine, const detail::TemplateAsset& asset,
                                                Transform* parent, int sceneId) {
    auto& stack = BuildStack();
    // Compared by address, which works because LoadTemplate hands out the same asset for the same
    // name. If A holds B and B holds A, the stack is A, B when A comes up again, and the build
    // stops there.
    if (std::find(stack.begin(), stack.end(), &asset) != stack.end())
        return LoadError{asset.file, "", fmt::format("template '{}' contains itself", asset.name)};
    stack.push_back(&asset);
    SceneBuilder b(engine, asset.file, sceneId);
    GameObject* root = b.Build(asset.root, parent);
    // Popped on success and failure alike; an asset left on the stack would make its next use look
    // like a template inside itself.
    stack.pop_back();
    if (root && b.ResolveReferences()) return root;
    LoadError error = b.Error();
    b.Discard();
    return error;
}

}  // namespace engine
