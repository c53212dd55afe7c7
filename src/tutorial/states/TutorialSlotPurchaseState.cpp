/*
 * Has the player buy a slot in one room after another, pairing a polling coroutine with an event
 * handler. PurchaseSlotTutorialAsync prepares the current room, and OpenSlotHandler only advances
 * _roomIndex or sets _isTutorCompleted. The coroutine sees that change on a later pass and
 * prepares the next room or switches state.
 */
#include "tutorial/states/TutorialSlotPurchaseState.h"

#include "rooms/IRoomInfo.h"
#include "rooms/InteractionRoom.h"
#include "tutorial/TutorialSteps.h"
#include "tutorial/states/TutorialChildrenVisitRoomState.h"

namespace Gameplay::Tutorial::FSM::States {

using LevelEnvironment::Room::InteractionRoom;
using LevelEnvironment::Room::IRoomInfo;

// The rooms may be gone by now: OnStop has let go of them.
TutorialSlotPurchaseState::~TutorialSlotPurchaseState() = default;

void TutorialSlotPurchaseState::OnStart() {
    _cts.emplace();
    PurchaseSlotTutorialAsync(_controller.InteractionRooms(), _cts->Token()).Forget();
}

engine::Task<> TutorialSlotPurchaseState::PurchaseSlotTutorialAsync(std::vector<IRoomInfo*> interactionRooms,
                                                                    engine::CancellationToken token) {
    while (!token.IsCancellationRequested() && !_isTutorCompleted) {
        // True once per index, so a room is activated, subscribed to and announced a single time,
        // not on every pass.
        if (_roomIndex != _previousRoomIndex) {
            _previousRoomIndex = _roomIndex;
            _currentTargetRoom = static_cast<size_t>(_roomIndex) < interactionRooms.size()
                                     ? interactionRooms[static_cast<size_t>(_roomIndex)]
                                     : nullptr;
            if (_currentTargetRoom) {
                _currentTargetRoom->SetActiveInteractionSlots(true);
                // Drops a subscription still held on another room, as _subscribedRoom can remember
                // just one.
                UnsubscribeRoom();
                _currentTargetRoom->OpenSlotEvent().Subscribe(this,
                                                              &TutorialSlotPurchaseState::OpenSlotHandler);
                _subscribedRoom = _currentTargetRoom;
                PointAt(_currentTargetRoom->NextPurchasedSlot());
                Say(RoomStep(Steps::BUY_SLOT, static_cast<size_t>(_roomIndex)));
            }
        }
        co_await engine::Yield();
    }
    // Reached by cancellation too, where OnStop has already ended this state and a switch must not
    // follow.
    if (!token.IsCancellationRequested()) _context.SwitchState<TutorialChildrenVisitRoomState>();
}

void TutorialSlotPurchaseState::OpenSlotHandler(InteractionRoom& room) {
    room.OpenSlotEvent().Unsubscribe(this, &TutorialSlotPurchaseState::OpenSlotHandler);
    // The upcast lets the concrete room be compared with the stored interface pointer.
    if (_subscribedRoom == static_cast<IRoomInfo*>(&room)) _subscribedRoom = nullptr;
    const int roomCount = static_cast<int>(_controller.InteractionRooms().size());
    // With four rooms, purchases at index 0, 1 and 2 move on to the next room, and the one at
    // index 3 completes the state.
    if (_roomIndex < roomCount - 1)
        ++_roomIndex;
    else
        _isTutorCompleted = true;
}

void TutorialSlotPurchaseState::UnsubscribeRoom() {
    if (!_subscribedRoom) return;
    _subscribedRoom->OpenSlotEvent().Unsubscribe(this, &TutorialSlotPurchaseState::OpenSlotHandler);
    _subscribedRoom = nullptr;
}

void TutorialSlotPurchaseState::OnStop() {
    StopPointing();
    UnsubscribeRoom();
    if (_cts) {
        _cts->Cancel();
        _cts->Dispose();
        _cts.reset();
    }
}

}  // namespace Gameplay::Tutorial::FSM::States
