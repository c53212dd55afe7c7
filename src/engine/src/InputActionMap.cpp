/*
 * Owns the actions of one map, finds them by name or id, and passes enabling and disabling on to
 * them. The map keeps no enabled flag of its own; its state is read from the actions.
 */
#include "engine/InputActionMap.h"

#include <fmt/format.h>

namespace engine {

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : _asset(&asset), _name(std::move(name)), _id(std::move(id)) {}

// Same matching rule as the asset's map lookup; the first action added wins.
InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& action : _actions)
        if (EqualsIgnoreCase(action->Name(), nameOrId) || (!action->Id().empty() && action->Id() == nameOrId))
            return action.get();
    if (throwIfNotFound)
        throw InputLookupError(fmt::format("Cannot find action '{}' in map '{}'", nameOrId, _name));
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& action : _actions) action->Enable();
}

void InputActionMap::Disable() {
    for (const auto& action : _actions) action->Disable();
}

bool InputActionMap::Enabled() const {
    for (const auto& action : _actions)
        if (action->Enabled()) return true;
    return false;
}

// Doesn't check for duplicates; the loader does that before calling. The returned reference stays
// good when the list grows, because the actions live on the heap.
InputAction& InputActionMap::AddAction(std::unique_ptr<InputAction> action) {
    _actions.push_back(std::move(action));
    return *_actions.back();
}

}  // namespace engine
