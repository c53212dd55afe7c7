/*
 * Helpers shared by the tutorial states: aiming the marker and arrow, announcing a step on the
 * event bus and polling a condition.
 */
#include "tutorial/TutorialState.h"

#include "engine/Transform.h"
#include "frame/EventBus.h"
#include "frame/GameEvents.h"
#include "tutorial/ArrowPointer.h"
#include "tutorial/NavigationArrow.h"

namespace Gameplay::Tutorial::FSM {

void TutorialState::PointAt(engine::Transform* target) {
    // A null target changes nothing: an earlier target stays marked until StopPointing.
    if (!target) return;
    // The marker gets the position of this moment, while the arrow keeps the transform and follows
    // it when it moves.
    if (auto* pointer = _controller.ArrowPointer()) pointer->ShowInPosition(target->Position());
    if (auto* arrow = _controller.NavigationArrow()) arrow->TrackingPoint(*target);
}

void TutorialState::StopPointing() {
    if (auto* pointer = _controller.ArrowPointer()) pointer->Hide();
    if (auto* arrow = _controller.NavigationArrow()) arrow->StopTracking();
}

void TutorialState::Say(const std::string& step) {
    Services::Events::EventBus<Services::Events::TutorialStepEvent>::RaiseRegistrationInfo(
        Services::Events::TutorialStepEvent{step});
}

engine::Task<bool> TutorialState::WaitUntilAsync(std::function<bool()> condition,
                                                 engine::CancellationToken token) {
    while (true) {
        if (token.IsCancellationRequested()) co_return false;
        // Checked before the first delay, so a condition that already holds ends the wait at once.
        if (condition()) co_return true;
        co_await engine::Delay(1);
    }
}

}  // namespace Gameplay::Tutorial::FSM
