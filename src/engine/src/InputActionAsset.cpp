/*
 * Turns the JSON text of an input action asset into linked maps, actions and bindings, then
 * answers lookups and enable requests on the result. FromJson parses the text and hands the tree
 * to InputAssetLoader, which builds one map at a time: bindings first, then actions, then the
 * links between them. The first fault stops the load, so a caller gets either a complete asset or
 * one error with the place it was found. Afterwards the asset mostly forwards to its maps, and
 * BindingActive applies the asset-wide binding mask and device list.
 */
#include "engine/InputActionAsset.h"

#include "engine/JsonDocument.h"

#include "engine/InputSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

// Reads the document; a fault throws Failure, which FromJson turns into the error value.
class InputAssetLoader {
  public:
    // Thrown from any depth of the loader. path is the JSON pointer of the faulty value, such as
    // "/maps/0/name", and is empty when the root itself is wrong.
    struct Failure {
        std::string path;
        std::string message;
    };

    // Fills asset in place, so after a Failure it may hold the maps loaded so far and must be
    // dropped, as FromJson does. "maps" has to be present but may be an empty array;
    // "controlSchemes" may be left out.
    static void Load(const json& root, InputActionAsset& asset) {
        Expect(root, json::value_t::object, "", "an object");
        asset._name = String(root, "name", "", false);
        const json& maps = Array(root, "maps", "", true);
        for (size_t i = 0; i < maps.size(); ++i) LoadMap(maps[i], Index("/maps", i), asset);
        if (root.contains("controlSchemes")) {
            const json& schemes = Array(root, "controlSchemes", "", true);
            for (size_t i = 0; i < schemes.size(); ++i)
                asset._controlSchemes.push_back(LoadScheme(schemes[i], Index("/controlSchemes", i)));
        }
    }

  private:
    // JSON pointers, as every loader's errors give them.
    static std::string Member(const std::string& path, std::string_view key) {
        // Escapes the key, so Member("/maps/0", "a/b") gives "/maps/0/a~1b" and the slash in the
        // key isn't taken for another level.
        std::string out = path;
        AppendJsonPointer(out, key);
        return out;
    }
    static std::string Index(const std::string& path, size_t i) { return fmt::format("{}/{}", path, i); }

    static const char* TypeName(const json& value) {
        if (value.is_number()) return "a number";
        if (value.is_boolean()) return "a boolean";
        return value.type_name();  // "null", "object", "array", "string"
    }
    // Compares the exact type tag. The library has separate tags for signed, unsigned and floating
    // numbers, so passing one of those here would reject the other two.
    static void Expect(const json& value, json::value_t type, const std::string& path, const char* what) {
        const bool ok = type == json::value_t::boolean ? value.is_boolean() : value.type() == type;
        if (!ok) throw Failure{path, fmt::format("expected {}, got {}", what, TypeName(value))};
    }

    // An optional key that is absent reads as "", but one that is present must be a string, so an
    // explicit null fails. A required key must also be non-empty. Callers check first that obj is
    // an object, since find on anything else would just report the key as missing.
    static std::string String(const json& obj, const char* key, const std::string& path, bool required) {
        const std::string at = Member(path, key);
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) throw Failure{at, "missing; expected a string"};
            return {};
        }
        Expect(*it, json::value_t::string, at, "a string");
        std::string value = it->get<std::string>();
        if (required && value.empty()) throw Failure{at, "expected a non-empty string"};
        return value;
    }
    static bool Bool(const json& obj, const char* key, const std::string& path) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        Expect(*it, json::value_t::boolean, Member(path, key), "true or false");
        return it->get<bool>();
    }
    // Returns a reference into the document, or to the shared empty array when an optional key is
    // absent. The static keeps that fallback alive after the return, so callers can loop over the
    // result without a special case.
    static const json& Array(const json& obj, const char* key, const std::string& path, bool required) {
        static const json empty = json::array();
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) throw Failure{Member(path, key), "missing; expected an array"};
            return empty;
        }
        Expect(*it, json::value_t::array, Member(path, key), "an array");
        return *it;
    }

    // An absent or empty "interactions" passes and leaves the default interaction. A parse error
    // is reported at the key of the object that holds it, so this serves both actions and
    // bindings.
    static InputInteraction Interaction(const json& obj, const std::string& path) {
        InputInteraction interaction;
        std::string error;
        if (!ParseInteraction(String(obj, "interactions", path, false), interaction, error))
            throw Failure{Member(path, "interactions"), error};
        return interaction;
    }
    // Rejects a non-empty "processors" instead of ignoring it, so an asset that relies on one
    // fails at load and doesn't run with unprocessed values.
    static void NoProcessors(const json& obj, const std::string& path) {
        std::string processors = String(obj, "processors", path, false);
        if (!processors.empty())
            throw Failure{Member(path, "processors"),
                          fmt::format("processors are not supported, expected \"\", got \"{}\"", processors)};
    }

    // Builds one map completely before the asset gets it. A Failure on the way destroys the
    // unfinished map with its unique_ptr.
    static void LoadMap(const json& node, const std::string& path, InputActionAsset& asset) {
        Expect(node, json::value_t::object, path, "an object");
        std::string name = String(node, "name", path, true);
        // Only earlier maps are in the asset at this point, so a hit is a real duplicate. The
        // lookup ignores case and also matches ids: "player" after "Player" is refused, and so is
        // a name equal to an earlier map's id.
        if (asset.FindActionMap(name))
            throw Failure{Member(path, "name"), fmt::format("duplicate map name \"{}\"", name)};
        auto map = std::make_unique<InputActionMap>(asset, name, String(node, "id", path, false));

        // Bindings first: the actions keep pointers into the finished list.
        const json& bindingNodes = Array(node, "bindings", path, false);
        // The two lists run in parallel: entry i of both comes from binding node i. The link loop
        // below depends on that, so neither may skip an entry.
        std::vector<InputBinding> bindings;
        std::vector<InputInteraction> bindingInteractions;
        for (size_t i = 0; i < bindingNodes.size(); ++i) {
            const std::string at = Index(Member(path, "bindings"), i);
            bindings.push_back(LoadBinding(bindingNodes[i], at));
            bindingInteractions.push_back(Interaction(bindingNodes[i], at));
        }
        map->SetBindings(std::move(bindings));

        const json& actions = Array(node, "actions", path, true);
        for (size_t i = 0; i < actions.size(); ++i)
            LoadAction(actions[i], Index(Member(path, "actions"), i), *map);

        // Walks the map's own list because the local one has been moved from. This has to follow
        // the action loop, as a binding names its action and FindAction sees only the actions
        // already added.
        for (size_t i = 0; i < map->Bindings().size(); ++i) {
            const InputBinding& binding = map->Bindings()[i];
            // A binding without an action stays in the map's list but is linked to none of its
            // actions.
            if (binding.action.empty()) continue;
            InputAction* action = map->FindAction(binding.action);
            if (!action)
                throw Failure{Member(Index(Member(path, "bindings"), i), "action"),
                              fmt::format("expected the name or id of an action of map \"{}\", got \"{}\"",
                                          map->Name(), binding.action)};
            // Passes the element inside the map's list, not a copy, so that list must not be
            // resized or replaced while actions use it.
            action->AddBinding(binding, bindingInteractions[i]);
        }
        asset._maps.push_back(std::move(map));
    }

    // Adds one action to map. The name is checked against the actions added before it, by the same
    // rule as map names: case is ignored and an earlier action's id also counts as taken.
    static void LoadAction(const json& node, const std::string& path, InputActionMap& map) {
        Expect(node, json::value_t::object, path, "an object");
        std::string name = String(node, "name", path, true);
        if (map.FindAction(name))
            throw Failure{Member(path, "name"), fmt::format("duplicate action name \"{}\"", name)};

        // Value applies only when "type" is absent. A "type" that is present must match one of the
        // three words exactly, so "" and "button" both fail.
        InputActionType type = InputActionType::Value;
        if (node.contains("type")) {
            std::string text = String(node, "type", path, false);
            if (text == "Button")
                type = InputActionType::Button;
            else if (text == "PassThrough")
                type = InputActionType::PassThrough;
            else if (text != "Value")
                throw Failure{
                    Member(path, "type"),
                    fmt::format("expected \"Button\", \"Value\" or \"PassThrough\", got \"{}\"", text)};
        }
        std::string controlType = String(node, "expectedControlType", path, false);
        // Also compared with case, unlike names and control paths. An absent or empty value is
        // accepted and stored as "".
        if (!controlType.empty() && controlType != "Button" && controlType != "Vector2")
            throw Failure{Member(path, "expectedControlType"),
                          fmt::format("expected \"\", \"Button\" or \"Vector2\", got \"{}\"", controlType)};
        NoProcessors(node, path);
        // The action's own interaction, kept apart from those of its bindings, which reach it
        // later through AddBinding.
        InputInteraction interaction = Interaction(node, path);
        map.AddAction(std::make_unique<InputAction>(map, std::move(name), type,
                                                    String(node, "id", path, false), std::move(controlType),
                                                    interaction));
    }

    // Reads one binding and resolves its control path. The interactions text is only copied here;
    // LoadMap parses it through Interaction right after this returns.
    static InputBinding LoadBinding(const json& node, const std::string& path) {
        Expect(node, json::value_t::object, path, "an object");
        InputBinding b;
        b.name = String(node, "name", path, false);
        b.id = String(node, "id", path, false);
        b.path = String(node, "path", path, false);
        b.interactions = String(node, "interactions", path, false);
        b.processors = String(node, "processors", path, false);
        b.groups = String(node, "groups", path, false);
        b.action = String(node, "action", path, false);
        b.isComposite = Bool(node, "isComposite", path);
        b.isPartOfComposite = Bool(node, "isPartOfComposite", path);
        // Both flags may be present as long as they are false. If both are true, the error points
        // at "isComposite".
        if (b.isComposite || b.isPartOfComposite)
            throw Failure{Member(path, b.isComposite ? "isComposite" : "isPartOfComposite"),
                          "composite bindings are not supported, expected false"};
        NoProcessors(node, path);
        // An empty path is allowed and skips the lookup, so such a binding has no control from
        // here. A path that is given must resolve, which turns a typing mistake into a load error.
        if (!b.path.empty()) {
            // The result points into the input system's process-wide devices. The binding doesn't
            // own it, and resetting the devices keeps it valid because their controls are changed
            // in place.
            b.control = InputSystem::FindControl(b.path);
            if (!b.control)
                throw Failure{
                    Member(path, "path"),
                    fmt::format("expected a control path such as \"<Touchscreen>/primaryTouch/position\", "
                                "\"<Touchscreen>/touch0/press\" or \"<Gamepad>/leftStick\", got \"{}\"",
                                b.path)};
        }
        return b;
    }

    // Device paths must be non-empty strings but aren't matched against the known devices, so a
    // scheme may list a device that FindControl has no controls for.
    static InputControlScheme LoadScheme(const json& node, const std::string& path) {
        Expect(node, json::value_t::object, path, "an object");
        InputControlScheme scheme;
        scheme.name = String(node, "name", path, true);
        scheme.bindingGroup = String(node, "bindingGroup", path, false);
        const json& devices = Array(node, "devices", path, false);
        for (size_t i = 0; i < devices.size(); ++i) {
            const std::string at = Index(Member(path, "devices"), i);
            Expect(devices[i], json::value_t::object, at, "an object");
            scheme.devices.push_back(String(devices[i], "devicePath", at, true));
        }
        return scheme;
    }
};

// Reports faults as a value: syntax errors come from ParseJson, and faults of content arrive as a
// Failure. Other exceptions, such as running out of memory, pass through to the caller.
InputActionAsset::LoadResult InputActionAsset::FromJson(std::string_view text, std::string_view source) {
    const std::string file(source);
    Result<json> parsed = ParseJson(text, file);
    if (!parsed) {
        LoadError e = parsed.Error();
        e.message = "expected a JSON document: " + e.message;
        return e;
    }
    // Owned from the start, so the partly filled asset is freed when the catch below returns an
    // error.
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    try {
        InputAssetLoader::Load(parsed.Value(), *asset);
    } catch (const InputAssetLoader::Failure& f) {
        return LoadError{file, f.path, f.message};
    }
    return LoadResult(std::move(asset));
}

InputActionAsset::~InputActionAsset() = default;

// Names match without regard to case, ids exactly, and the first match in load order wins. The
// empty-id test keeps a lookup of "" from matching a map that has no id.
InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& map : _maps)
        if (EqualsIgnoreCase(map->Name(), nameOrId) || (!map->Id().empty() && map->Id() == nameOrId))
            return map.get();
    if (throwIfNotFound)
        throw InputLookupError(fmt::format("Cannot find action map '{}' in '{}'", nameOrId, _name));
    return nullptr;
}

// Splits at the first slash: "Player/Fire" looks for "Fire" in map "Player" alone, and "A/B/C"
// looks for "B/C" in "A". Without a slash the maps are searched in load order, so an action name
// used in two maps gives the one in the earlier map.
InputAction* InputActionAsset::FindAction(std::string_view nameOrPath, bool throwIfNotFound) const {
    InputAction* found = nullptr;
    if (size_t slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        if (InputActionMap* map = FindActionMap(nameOrPath.substr(0, slash)))
            found = map->FindAction(nameOrPath.substr(slash + 1));
    } else {
        for (const auto& map : _maps)
            if ((found = map->FindAction(nameOrPath))) break;
    }
    if (!found && throwIfNotFound)
        throw InputLookupError(fmt::format("Cannot find action '{}' in '{}'", nameOrPath, _name));
    return found;
}

// Builds a new list on each call. The pointers still belong to the maps and are valid only as long
// as those actions exist.
std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> all;
    for (const auto& map : _maps)
        for (const auto& action : map->Actions()) all.push_back(action.get());
    return all;
}

// Follows the action's back references to its map and asset, so no search is needed. Null gives
// false.
bool InputActionAsset::Contains(const InputAction* action) const {
    return action && &action->Map().Asset() == this;
}

void InputActionAsset::Enable() {
    for (const auto& map : _maps) map->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& map : _maps) map->Disable();
}

// One enabled action in one map is enough, so true doesn't mean that Enable was called on the
// whole asset. An asset without maps is never enabled.
bool InputActionAsset::Enabled() const {
    return std::any_of(_maps.begin(), _maps.end(), [](const auto& map) { return map->Enabled(); });
}

// Tells whether a binding passes both filters; a filter that isn't set lets everything through. A
// device list that is set but empty is different: it turns off every binding that has a control. A
// binding without a control is not held back by the device list.
bool InputActionAsset::BindingActive(const InputBinding& binding) const {
    if (_bindingMask && !binding.InGroup(*_bindingMask)) return false;
    if (_devices && binding.control &&
        std::find(_devices->begin(), _devices->end(), binding.control->Device()) == _devices->end())
        return false;
    return true;
}

}  // namespace engine
