// Standing idle at a gathering point (status WAIT): the only state from which a parent can lead the child
// away or the player can pick it up. After the child's emotion wait time (whole seconds: 2.7 s waits
// 2000 ms; below one second the bubble shows at once) the bubble shows the room the child needs next,
// read when the wait ends. Leaving the state hides the bubble; every entry starts a fresh wait.
#pragma once

#include <map>
#include <optional>

#include "characters/children/fsm/BaseChildState.h"
#include "engine/Task.h"
#include "settings/EmotionType.h"

namespace Gameplay::Characters {
class ICharacterEmotion;
}
namespace Gameplay::Characters::Movement {
class IMovable;
}
namespace Gameplay::Characters::Children {
class ChildrenStats;
}

namespace Gameplay::Characters::FSM::Children {

class ChildWaitState final : public BaseChildState {
  public:
    ChildWaitState(IChildContextSwitcher& context, IChildAgent& agent, Movement::IMovable& engine,
                   ICharacterEmotion& emotion, Characters::Children::ChildrenStats& childrenStats);

    void OnStart() override;
    void OnStop() override;

    // The bubble for the child's current room.
    UI::EmotionType GetChildrenEmotionState() const;

  private:
    engine::Task<> ActiveAngryEmotionWithDelayAsync(double seconds, engine::CancellationToken token);
    void OnFollowLeaderHandler();
    void OnSetDestinationHandler();
    void OnTakeInHandHandler();

    Movement::IMovable& _engine;
    ICharacterEmotion& _emotion;
    Characters::Children::ChildrenStats& _childrenStats;
    std::map<LevelEnvironment::Room::VisitRoomType, UI::EmotionType> _emotionColection;
    std::optional<engine::CancellationTokenSource> _cts;  // of the bubble timer while the state runs
};

}  // namespace Gameplay::Characters::FSM::Children
