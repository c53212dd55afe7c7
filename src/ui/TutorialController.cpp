/*
 * Switches tutorial hint views on and off through their game objects. Init shows the swipe hint,
 * and a ChangePlayerStateEvent from the bus hides every view, provided _isActive is set. The
 * listener is added on creation and removed with the same pair on destruction.
 */
#include "ui/TutorialController.h"

#include "engine/GameObject.h"
#include "frame/EventBus.h"
#include "ui/TutorialView.h"

namespace Gameplay::UI::Tutorial {

using Services::Events::ChangePlayerStateEvent;
using Services::Events::EventBus;

void TutorialController::Reflect(engine::ComponentType<TutorialController>& t) {
    t.Field("_tutorialViews", &TutorialController::_tutorialViews)
        .Field("_isActive", &TutorialController::_isActive);
}

void TutorialController::OnCreate() {
    EventBus<ChangePlayerStateEvent>::AddListener({this, &TutorialController::OnChangePlayerState}, false);
}

void TutorialController::OnDestroy() {
    EventBus<ChangePlayerStateEvent>::RemoveListener({this, &TutorialController::OnChangePlayerState});
}

void TutorialController::Init() {
    // The tutorial begins: the swipe hint shows until the player first walks.
    Show(TutorialType::SWIPE);
}

// Stops at the first view of the type and leaves the other views as they are. Null entries in the
// array are skipped.
void TutorialController::Show(TutorialType type) {
    for (TutorialView* view : _tutorialViews) {
        if (view && view->Type() == type) {
            view->GetGameObject().SetActive(true);
            return;
        }
    }
}

void TutorialController::HideAll() {
    for (TutorialView* view : _tutorialViews)
        if (view) view->GetGameObject().SetActive(false);
}

// The new state itself is not looked at; the arrival of the notice is enough.
void TutorialController::OnChangePlayerState(const ChangePlayerStateEvent&) {
    if (_isActive) HideAll();
}

}  // namespace Gameplay::UI::Tutorial
