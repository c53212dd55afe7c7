// The switch shared by the game's state machines (children, parents, the tutorial): each owns its states,
// made once, and switching to a state type picks the first state of that type in list order; the old
// state's OnStop runs before the new state's OnStart. A type with no state leaves none current.
#pragma once

#include <memory>
#include <typeindex>
#include <vector>

namespace Gameplay {

template <class State>
void SwitchToStateOfType(const std::vector<std::unique_ptr<State>>& states, State*& current,
                         std::type_index stateType) {
    State* next = nullptr;
    for (const auto& state : states) {
        if (std::type_index(typeid(*state)) == stateType) {
            next = state.get();
            break;
        }
    }
    if (current) current->OnStop();
    current = next;
    // Nothing may follow OnStart: it can switch again before it returns.
    if (current) current->OnStart();
}

}  // namespace Gameplay
