// The parent stands still and waits for what comes next: a child to bring, the call to come back, a
// place to walk to, or (when the return area's release finds it already at the receipt point) the child
// to collect. After the emotion wait time (whole seconds; the fraction is dropped) it shows the angry
// bubble.
#pragma once

#include <optional>

#include "characters/parents/BaseParentState.h"

namespace Gameplay::Characters {
class ICharacterEmotion;
}
namespace Gameplay::Characters::Movement {
class IMovable;
}

namespace Gameplay::Characters::FSM::Parent {

class ParentWaitState final : public BaseParentState {
  public:
    ParentWaitState(IParentContextSwitcher& context, IParentAgent& agent, Movement::IMovable& engine,
                    ICharacterEmotion& emotion)
        : BaseParentState(context, agent), _engine(engine), _emotion(emotion) {}

    void OnStart() override;
    void OnStop() override;

  private:
    void OnTakingChildHandler();
    void OnReturnForChildHandler();
    void OnMoveToPositionHandler();
    void OnBackToHomeChildHandler();
    engine::Task<> ActiveAngryEmotionWithDelayAsync(double seconds, engine::CancellationToken token);

    Movement::IMovable& _engine;
    ICharacterEmotion& _emotion;
    std::optional<engine::CancellationTokenSource> _cts;  // of the bubble timer
};

}  // namespace Gameplay::Characters::FSM::Parent
