// A state of the tutorial. It reaches the level only through its controller, subscribes in OnStart and
// lets go of everything in OnStop.
#pragma once

#include <functional>
#include <string>

#include "engine/Task.h"
#include "tutorial/ITutorialContextSwitcher.h"
#include "tutorial/ITutorialController.h"

namespace engine {
class Transform;
}

namespace Gameplay::Tutorial::FSM {

class TutorialState {
  public:
    TutorialState(ITutorialContextSwitcher& context, ITutorialController& controller)
        : _context(context), _controller(controller) {}
    virtual ~TutorialState() = default;
    TutorialState(const TutorialState&) = delete;
    TutorialState& operator=(const TutorialState&) = delete;

    virtual void OnStart() = 0;
    virtual void OnStop() = 0;

  protected:
    // The marker over the target and the arrow turning toward it (either may be missing).
    void PointAt(engine::Transform* target);
    void StopPointing();
    // Tells the hint view which step the player is at (a key of TutorialSteps.h).
    static void Say(const std::string& step);

    // Checks `condition`, and while it is false and the token is not cancelled waits a millisecond (at
    // most once per frame) and checks again. False when the token was cancelled: the step ends there.
    // `condition` is only called while the token is not cancelled, so it may use the state.
    static engine::Task<bool> WaitUntilAsync(std::function<bool()> condition,
                                             engine::CancellationToken token);

    ITutorialContextSwitcher& _context;
    ITutorialController& _controller;
};

}  // namespace Gameplay::Tutorial::FSM
