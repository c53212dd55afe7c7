/*
 * Hides the slots of each room, listens for the spawner's TakeAllMoneyEvent and then spawns the
 * coins; that event switches the tutorial to the purchases. The handler, OnStop and the destructor
 * all end the subscription through Unsubscribe, where _isSubscribed turns a repeated call into a
 * no-op.
 */
#include "tutorial/states/TutorialTakeMoneyState.h"

#include "items/MoneySpawner.h"
#include "rooms/IRoomInfo.h"
#include "tutorial/TutorialSteps.h"
#include "tutorial/states/TutorialSlotPurchaseState.h"

namespace Gameplay::Tutorial::FSM::States {

TutorialTakeMoneyState::~TutorialTakeMoneyState() {
    Unsubscribe();
}

void TutorialTakeMoneyState::OnStart() {
    // No slot is visible until its room's purchase step.
    for (LevelEnvironment::Room::IRoomInfo* room : _controller.InteractionRooms())
        if (room) room->SetActiveInteractionSlots(false);

    auto* spawner = _controller.MoneySpawner();
    if (!spawner) return;
    // Subscribed before Spawn, so the listener is in place by the time the coins exist.
    spawner->TakeAllMoneyEvent.Subscribe(this, &TutorialTakeMoneyState::OnPlayerTakeMoneyHandler);
    _isSubscribed = true;
    spawner->Spawn(MONEY_COUNT);
    PointAt(spawner->MoneyStack());
    Say(std::string(Steps::TAKE_MONEY));
}

void TutorialTakeMoneyState::OnPlayerTakeMoneyHandler() {
    // Dropped before the switch, so a further event can't ask for a second one.
    Unsubscribe();
    _context.SwitchState<TutorialSlotPurchaseState>();
}

void TutorialTakeMoneyState::Unsubscribe() {
    if (!_isSubscribed) return;
    _isSubscribed = false;
    if (auto* spawner = _controller.MoneySpawner())
        spawner->TakeAllMoneyEvent.Unsubscribe(this, &TutorialTakeMoneyState::OnPlayerTakeMoneyHandler);
}

void TutorialTakeMoneyState::OnStop() {
    Unsubscribe();
    StopPointing();
}

}  // namespace Gameplay::Tutorial::FSM::States
