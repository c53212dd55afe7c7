// The parent's state machine as its states see it: switching to another state by its type.
#pragma once

#include <typeinfo>

namespace Gameplay::Characters::FSM::Parent {

class BaseParentState;

class IParentContextSwitcher {
  public:
    virtual ~IParentContextSwitcher() = default;

    // Switches to the first state of type T in the machine's list (none when no state matches).
    template <class T>
    void SwitchState() {
        SwitchState(typeid(T));
    }

  protected:
    virtual void SwitchState(const std::type_info& stateType) = 0;
};

}  // namespace Gameplay::Characters::FSM::Parent
