// The last step: the second camera shows the first parents arriving while the player is held for
// WAIT_SHOW_CAMERA_TIME, then the player is led through a fixed line of targets - the reception, each
// room's entrance and exit in room order (in the dining room the food point and the table between the
// two), and the return area. The tutorial is completed when the first child is brought into the return
// area. The counters that only grow (EnterRoomCount, TakenChildCount, FoodDeliveredCount) let a step pass
// at once when the player was ahead; the current values (children carried, children at an exit, food
// carried) must hold when the step checks them.
#pragma once

#include <optional>

#include "tutorial/TutorialState.h"

namespace LevelEnvironment::Room::Lobby {
class ChildrenReturnArea;
}

namespace Gameplay::Tutorial::FSM::States {

class TutorialChildrenVisitRoomState final : public TutorialState {
  public:
    static constexpr int WAIT_SHOW_CAMERA_TIME = 3500;  // milliseconds of the parents' arrival shot

    using TutorialState::TutorialState;
    ~TutorialChildrenVisitRoomState() override;

    void OnStart() override;
    void OnStop() override;

    // What the player is being asked now, for tests and the window's overlay.
    enum class Step {
        NONE,
        SHOW_RECEPTION,
        TAKE_CHILDREN,
        ENTER_ROOM,
        EXIT_ROOM,
        FOOD,
        RETURN_AREA,
        COMPLETED
    };
    Step CurrentStep() const { return _step; }
    int CurrentRoomIndex() const { return _roomIndex; }

  private:
    engine::Task<> ShowSpawnCharacterAsync(engine::CancellationToken token);
    engine::Task<> ShowReceptionPoint(engine::CancellationToken token);
    engine::Task<> TakeChildren(engine::CancellationToken token);
    engine::Task<> ChildrenVisitRoom(engine::CancellationToken token,
                                     LevelEnvironment::Room::IRoomInfo* room);
    engine::Task<> ExitRoom(engine::CancellationToken token, LevelEnvironment::Room::IRoomInfo* room);
    engine::Task<> ShowFoodTutorial(engine::CancellationToken token,
                                    LevelEnvironment::Room::IRoomInfo* dinnerRoom);
    void WaitCompletedTutorial();
    void OnChildReceiveHandler(LevelEnvironment::Room::Lobby::ChildrenReturnArea& area);
    void UnsubscribeReturnArea();
    LevelEnvironment::Room::IRoomInfo* Room(size_t index) const;

    std::optional<engine::CancellationTokenSource> _cts;  // of the step sequence
    Step _step = Step::NONE;
    int _roomIndex = -1;  // the room of the current enter, exit or food step
    LevelEnvironment::Room::Lobby::ChildrenReturnArea* _subscribedArea = nullptr;
};

}  // namespace Gameplay::Tutorial::FSM::States
