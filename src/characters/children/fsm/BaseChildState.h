// A state of the child's machine. It reaches its child only through the agent (data, events, status)
// and the context (switching). A state subscribes its handlers in OnStart and removes them in OnStop; a
// state that waits or polls runs an awaitable task whose cancellation source OnStart creates and OnStop
// cancels, and the task tests the token after every wait, so a stopped state never acts again.
#pragma once

#include "characters/children/fsm/IChildAgent.h"
#include "characters/children/fsm/IChildContextSwitcher.h"

namespace Gameplay::Characters::FSM::Children {

class BaseChildState {
  public:
    BaseChildState(IChildContextSwitcher& context, IChildAgent& agent) : _context(context), _agent(agent) {}
    virtual ~BaseChildState() = default;
    BaseChildState(const BaseChildState&) = delete;
    BaseChildState& operator=(const BaseChildState&) = delete;

    virtual void OnStart() = 0;
    virtual void OnStop() = 0;

  protected:
    IChildContextSwitcher& _context;
    IChildAgent& _agent;
};

}  // namespace Gameplay::Characters::FSM::Children
