// An action asset: the action maps of one action-map document (JSON), with their actions, bindings and
// control schemes.
//
// The document: {"name", "maps": [{"name", "id", "actions": [{"name", "type", "id",
// "expectedControlType", "processors", "interactions"}], "bindings": [{"name", "id", "path",
// "interactions", "processors", "groups", "action", "isComposite", "isPartOfComposite"}]}],
// "controlSchemes": [{"name", "bindingGroup", "devices": [{"devicePath"}]}]}. Map and action names are
// required; other keys may be left out (defaults: type "Value", empty strings, false). Types: "Button",
// "Value", "PassThrough"; expected control types: "", "Button", "Vector2". A binding's "path" names a
// device control (InputDevices.h) or is empty (binds nothing); its "action" names an action of the same
// map by name or id, or is empty. Not supported, and reported as errors: processors, composite bindings,
// more than one interaction. Unknown keys are ignored.
//
// Loading never throws: a broken document gives an error naming the JSON path ("/maps/0/bindings/2/path")
// and what was expected, and no asset.
#pragma once

#include "engine/InputActionMap.h"
#include "engine/LoadError.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
    std::vector<std::string> devices;  // device paths, e.g. "<Touchscreen>"
};

class InputActionAsset {
  public:
    // The asset, or the error: the document (`source`), the JSON pointer of the faulty value (empty when
    // the text is not JSON at all) and what was expected.
    using LoadResult = Result<std::unique_ptr<InputActionAsset>>;
    // `source` only names the document in error messages.
    static LoadResult FromJson(std::string_view text, std::string_view source = {});

    ~InputActionAsset();  // its actions leave the input system without notifications
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& Name() const { return _name; }
    std::span<const std::unique_ptr<InputActionMap>> Maps() const { return _maps; }
    const std::vector<InputControlScheme>& ControlSchemes() const { return _controlSchemes; }

    // By name (case-insensitive) or id. Missing: null, or with `throwIfNotFound` an InputLookupError
    // "Cannot find action map 'X' in 'TouchControls'".
    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // "Map/Action", or an action name or id looked up in every map (the first match in document order).
    InputAction* FindAction(std::string_view nameOrPath, bool throwIfNotFound = false) const;

    // Every action of every map, in document order.
    std::vector<InputAction*> Actions() const;
    bool Contains(const InputAction* action) const;

    // Every map.
    void Enable();
    void Disable();
    bool Enabled() const;  // any map enabled

    // Binding mask: when set, only bindings in that group react and give values. Devices: when set, only
    // bindings to those devices. Both unset at load (every binding active).
    void SetBindingMask(std::optional<std::string> group) { _bindingMask = std::move(group); }
    const std::optional<std::string>& BindingMask() const { return _bindingMask; }
    void SetDevices(std::optional<std::vector<InputDeviceKind>> devices) { _devices = std::move(devices); }
    const std::optional<std::vector<InputDeviceKind>>& Devices() const { return _devices; }
    bool BindingActive(const InputBinding& binding) const;

  private:
    InputActionAsset() = default;
    friend class InputAssetLoader;

    std::string _name;
    std::vector<std::unique_ptr<InputActionMap>> _maps;
    std::vector<InputControlScheme> _controlSchemes;
    std::optional<std::string> _bindingMask;
    std::optional<std::vector<InputDeviceKind>> _devices;
};

}  // namespace engine
