// The child's state machine as its states drive it: SwitchState<T>() stops the current state and starts
// the first state of type T (exactly T, in the controller's list order).
#pragma once

#include <type_traits>
#include <typeinfo>

namespace Gameplay::Characters::FSM::Children {

class BaseChildState;

class IChildContextSwitcher {
  public:
    virtual ~IChildContextSwitcher() = default;

    template <class T>
    void SwitchState() {
        static_assert(std::is_base_of_v<BaseChildState, T>, "a child's states derive from BaseChildState");
        SwitchStateByType(typeid(T));
    }

  protected:
    // The state type is matched by its dynamic type; none matching leaves the machine without a state.
    virtual void SwitchStateByType(const std::type_info& stateType) = 0;
};

}  // namespace Gameplay::Characters::FSM::Children
