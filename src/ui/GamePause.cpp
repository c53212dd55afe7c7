/*
 * Stops and restarts game time for the pause button. Pause and Resume mirror each other over the
 * clock, the stick, the pause view and ChangeGamePauseEvent, and _isPaused lets each take effect
 * only after the other.
 */
#include "ui/GamePause.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "frame/EventBus.h"
#include "input/VirtualGamepadInputManager.h"

namespace Gameplay::Level::UI {

using Services::Events::ChangeGamePauseEvent;
using Services::Events::EventBus;
using Services::Events::PressPauseEvent;

void GamePause::Reflect(engine::ComponentType<GamePause>& t) {
    t.Field("_resumeButton", &GamePause::_resumeButton)
        .Field("_pauseView", &GamePause::_pauseView)
        .Field("_virtualGamepad", &GamePause::_virtualGamepad);
}

void GamePause::OnCreate() {
    EventBus<PressPauseEvent>::AddListener({this, &GamePause::OnPressPause}, false);
    if (_resumeButton) {
        _resumeButton->ClickEvent.Subscribe(this, &GamePause::OnClickResume);
        // Kept weakly, so OnDestroy can tell whether the button still exists.
        _subscribedResume = _resumeButton;
    }
    _gamepad = _virtualGamepad;
}

void GamePause::OnDestroy() {
    EventBus<PressPauseEvent>::RemoveListener({this, &GamePause::OnPressPause});
    if (engine::Button* b = _subscribedResume.Get())
        b->ClickEvent.Unsubscribe(this, &GamePause::OnClickResume);
    _subscribedResume.Reset();
    // The clock outlives this component, so a teardown during a pause must not leave it at 0.
    if (_isPaused) engine::Time::SetTimeScale(_savedTimeScale);
    _isPaused = false;
}

void GamePause::OnPressPause(const PressPauseEvent&) {
    if (_isPaused)
        Resume();
    else
        Pause();
}

void GamePause::OnClickResume() {
    Resume();
}

void GamePause::Pause() {
    // Already stopped by someone else (the comfort settings): theirs to resume.
    if (_isPaused || engine::Time::TimeScale() == 0.0f) return;
    _isPaused = true;
    // Never 0, thanks to the check above, so Resume really sets time going again.
    _savedTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    auto* gamepad = _gamepad.Get();
    // True only if this pause turns the stick off; one found inactive is not activated by Resume.
    _reactivateStick = gamepad && gamepad->IsActive();
    if (_reactivateStick) gamepad->Deactivate();
    if (_pauseView) _pauseView->SetActive(true);
    EventBus<ChangeGamePauseEvent>::RaiseRegistrationInfo(ChangeGamePauseEvent{true});
}

void GamePause::Resume() {
    if (!_isPaused) return;
    // Cleared before the event is raised, so a listener that asks IsPaused already gets the new
    // state.
    _isPaused = false;
    engine::Time::SetTimeScale(_savedTimeScale);
    if (auto* gamepad = _gamepad.Get(); gamepad && _reactivateStick) gamepad->Activate();
    _reactivateStick = false;
    if (_pauseView) _pauseView->SetActive(false);
    EventBus<ChangeGamePauseEvent>::RaiseRegistrationInfo(ChangeGamePauseEvent{false});
}

}  // namespace Gameplay::Level::UI
