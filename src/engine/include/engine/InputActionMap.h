// An action map: a named group of actions with their bindings, one entry of an action asset's "maps".
// Maps, actions and bindings are built once by the asset's loader and never move: pointers to them stay
// valid as long as the asset.
#pragma once

#include "engine/InputAction.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputActionAsset;

// Thrown by a lookup asked to throw when the name is missing.
class InputLookupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class InputActionMap {
  public:
    InputActionMap(InputActionAsset& asset, std::string name, std::string id);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }
    InputActionAsset& Asset() const { return *_asset; }

    // In document order.
    std::span<const std::unique_ptr<InputAction>> Actions() const { return _actions; }
    const std::vector<InputBinding>& Bindings() const { return _bindings; }

    // By name (case-insensitive) or id. Missing: null, or with `throwIfNotFound` an InputLookupError
    // "Cannot find action 'X' in map 'Touch'".
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

    // Every action of the map, in document order.
    void Enable();
    void Disable();
    bool Enabled() const;  // any of its actions enabled

    // Loader use: the bindings first (they must not move afterwards), then the actions.
    void SetBindings(std::vector<InputBinding> bindings) { _bindings = std::move(bindings); }
    InputAction& AddAction(std::unique_ptr<InputAction> action);

  private:
    InputActionAsset* _asset;
    std::string _name;
    std::string _id;
    std::vector<std::unique_ptr<InputAction>> _actions;
    std::vector<InputBinding> _bindings;
};

}  // namespace engine
