// The second step: one room at a time, in room order, its slots appear and the player is shown the slot
// for sale; buying it moves the tutorial to the next room the frame after, and buying in the last room
// ends the step. A purchase in another room than the one shown does not count.
#pragma once

#include <optional>

#include "tutorial/TutorialState.h"

namespace LevelEnvironment::Room {
class InteractionRoom;
}

namespace Gameplay::Tutorial::FSM::States {

class TutorialSlotPurchaseState final : public TutorialState {
  public:
    using TutorialState::TutorialState;
    ~TutorialSlotPurchaseState() override;

    void OnStart() override;
    void OnStop() override;

    int RoomIndex() const { return _roomIndex; }
    bool IsTutorCompleted() const { return _isTutorCompleted; }

  private:
    engine::Task<> PurchaseSlotTutorialAsync(std::vector<LevelEnvironment::Room::IRoomInfo*> interactionRooms,
                                             engine::CancellationToken token);
    void OpenSlotHandler(LevelEnvironment::Room::InteractionRoom& room);
    void UnsubscribeRoom();

    int _roomIndex = 0;           // the room whose slot is to be bought now
    int _previousRoomIndex = -1;  // the index last set up
    bool _isTutorCompleted = false;
    std::optional<engine::CancellationTokenSource> _cts;
    LevelEnvironment::Room::IRoomInfo* _currentTargetRoom = nullptr;  // the room set up last; may be none
    LevelEnvironment::Room::IRoomInfo* _subscribedRoom = nullptr;     // whose OpenSlotEvent is listened to
};

}  // namespace Gameplay::Tutorial::FSM::States
