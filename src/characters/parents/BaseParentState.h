// A state of the parent's machine. A state subscribes to the agent's events in OnStart and removes them
// in OnStop; one that walks, waits or polls runs one task with its own cancellation source, created in
// OnStart and cancelled in OnStop. Delays are not cancellable: a task tests its token after every wait,
// before it touches the state or the parent, and ends quietly once cancelled (the parent may be gone).
#pragma once

#include <optional>

#include "characters/parents/IParentAgent.h"
#include "characters/parents/IParentContextSwitcher.h"
#include "engine/Task.h"

namespace Gameplay::Characters::FSM::Parent {

class BaseParentState {
  public:
    BaseParentState(IParentContextSwitcher& context, IParentAgent& agent)
        : _context(context), _agent(agent) {}
    virtual ~BaseParentState() = default;
    BaseParentState(const BaseParentState&) = delete;
    BaseParentState& operator=(const BaseParentState&) = delete;

    virtual void OnStart() = 0;
    virtual void OnStop() = 0;

  protected:
    // A new source in `cts`; its token.
    static engine::CancellationToken StartToken(std::optional<engine::CancellationTokenSource>& cts) {
        cts.emplace();
        return cts->Token();
    }
    // Cancels, releases and clears `cts`.
    static void StopToken(std::optional<engine::CancellationTokenSource>& cts) {
        if (!cts) return;
        cts->Cancel();
        cts->Dispose();
        cts.reset();
    }
    // The squared ground distance from the parent to `point`.
    float SqrDistanceTo(glm::vec3 point) const;

    IParentContextSwitcher& _context;
    IParentAgent& _agent;
};

}  // namespace Gameplay::Characters::FSM::Parent
