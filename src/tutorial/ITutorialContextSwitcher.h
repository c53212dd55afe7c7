// How a tutorial state hands over to the next one.
#pragma once

#include <typeindex>
#include <typeinfo>

namespace Gameplay::Tutorial::FSM {

class TutorialState;

class ITutorialContextSwitcher {
  public:
    virtual ~ITutorialContextSwitcher() = default;

    // Stops the current state and starts the first state of type T (none when no state is of that type).
    template <class T>
    void SwitchState() {
        SwitchState(std::type_index(typeid(T)));
    }
    virtual void SwitchState(std::type_index stateType) = 0;
};

}  // namespace Gameplay::Tutorial::FSM
