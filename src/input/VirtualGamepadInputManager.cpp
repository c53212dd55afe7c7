/*
 * Turns touch controls into stick reports and moves the stick graphic to match. Init wires the
 * controls and the graphic; Activate then starts a sequence that raises the stick value each frame
 * until Deactivate. The touch handlers only move, show or hide the graphic and do not affect the
 * reported value. The active flag is shared by the sequence and the handlers, so both go quiet
 * together.
 */
#include "input/VirtualGamepadInputManager.h"

#include "data/ComfortSettings.h"
#include "engine/CanvasScaler.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InputAction.h"
#include "engine/Log.h"
#include "engine/UiRect.h"
#include "input/TouchControls.h"
#include "input/VirtualStick.h"

namespace Core::Input {

void VirtualGamepadInputManager::Reflect(engine::ComponentType<VirtualGamepadInputManager>& t) {
    t.Field("_stick", &VirtualGamepadInputManager::_stick)
        .Field("_isUseAcrossScreen", &VirtualGamepadInputManager::_isUseAcrossScreen);
}

void VirtualGamepadInputManager::Init(std::shared_ptr<TouchControls> touchControls) {
    _touchControls = std::move(touchControls);
    // Without controls the stick is left uninitialised; a later Activate still runs its sequence,
    // but that reports nothing.
    if (!_touchControls) {
        engine::log::Error("VirtualGamepadInputManager on '{}': Init without touch controls",
                           GetGameObject().Path());
        return;
    }
    glm::vec2 referenceResolution{800.0f, 600.0f};
    if (auto* scaler = GetComponent<engine::CanvasScaler>())
        referenceResolution = scaler->ReferenceResolution();
    else
        engine::log::Warning(
            "VirtualGamepadInputManager on '{}' has no canvas scaler: reference resolution {}x{}",
            GetGameObject().Path(), referenceResolution.x, referenceResolution.y);
    if (_stick) {
        _stick->Init(referenceResolution);
        // The home position must be read before a touch moves the stick, since returning to fixed
        // mode restores it.
        if (auto* rect = _stick->GetComponent<engine::UiRect>()) _stickHome = rect->AnchoredPosition();
        ApplyComfortSettings(
            Services::Data::Player::ComfortSettings::Read(GetGameObject().GetEngine().Prefs()));
        // Needed even after the settings are applied: they return early when the stored mode is
        // absent or equals the level's, and the stick's own Init has just shown its images.
        if (_isUseAcrossScreen) _stick->Hide();
    } else {
        engine::log::Warning("VirtualGamepadInputManager on '{}' has no stick", GetGameObject().Path());
    }
    _touchControls->Enable();
    auto touch = _touchControls->Touch();
    touch.TouchPress().StartedEvent.Add(this, &VirtualGamepadInputManager::OnTouchDownHandler);
    touch.TouchPress().CanceledEvent.Add(this, &VirtualGamepadInputManager::OnTouchUpHandler);
}

void VirtualGamepadInputManager::ApplyComfortSettings(
    const Services::Data::Player::ComfortSettings& settings) {
    if (!_stick) return;
    _stick->SetSizeScale(settings.StickSize);
    // Size is applied on every call, the mode only when it changes, so reapplying the same
    // settings does not hide a floating stick that is in use.
    if (!settings.FloatingStick || *settings.FloatingStick == _isUseAcrossScreen) return;
    _isUseAcrossScreen = *settings.FloatingStick;
    if (_isUseAcrossScreen) {
        _stick->Hide();
    } else {
        // Floating touches may have left the stick elsewhere, so it goes home before it is shown.
        if (auto* rect = _stick->GetComponent<engine::UiRect>()) rect->SetAnchoredPosition(_stickHome);
        _stick->Show();
    }
}

void VirtualGamepadInputManager::Activate() {
    _isCheckedInput = true;
    // Stops the earlier sequence, otherwise a second Activate would leave two of them reporting in
    // each frame.
    if (_updateInputRoutine) _updateInputRoutine.Stop();
    _updateInputRoutine = StartSequence(CheckedInput());
}

void VirtualGamepadInputManager::Deactivate() {
    _isCheckedInput = false;
    // The sequence is stopped before the zero is raised, so that no later stick value follows it.
    if (_updateInputRoutine) _updateInputRoutine.Stop();
    if (StickInputEvent.HasSubscribers()) StickInputEvent.Raise(glm::vec2(0.0f));
}

engine::Sequence VirtualGamepadInputManager::CheckedInput() {
    for (;;) {
        if (!_isCheckedInput) co_return;
        if (StickInputEvent.HasSubscribers() && _touchControls)
            StickInputEvent.Raise(_touchControls->Gamepad().MoveStick().ReadValue<glm::vec2>());
        co_await engine::NextFrame();
    }
}

void VirtualGamepadInputManager::OnTouchDownHandler(const engine::InputCallbackContext&) {
    // The controls need no null check here: Init attaches this handler only after checking them.
    if (!_isUseAcrossScreen || !_isCheckedInput || !_stick) return;
    _stick->SetScreenPosition(_touchControls->Touch().TouchPosition().ReadValue<glm::vec2>());
    _stick->Show();
}

void VirtualGamepadInputManager::OnTouchUpHandler(const engine::InputCallbackContext&) {
    if (!_isUseAcrossScreen || !_isCheckedInput || !_stick) return;
    _stick->Hide();
}

void VirtualGamepadInputManager::OnDestroy() {
    if (!_touchControls) return;
    // After Dispose the actions are gone with the asset, so there is nothing to detach from.
    // Otherwise the handlers must be removed by hand, because the controls are shared and may
    // outlive this object.
    if (_touchControls->asset) {
        auto touch = _touchControls->Touch();
        touch.TouchPress().StartedEvent.Remove(this, &VirtualGamepadInputManager::OnTouchDownHandler);
        touch.TouchPress().CanceledEvent.Remove(this, &VirtualGamepadInputManager::OnTouchUpHandler);
        _touchControls->Disable();
    }
    _isCheckedInput = false;
}

}  // namespace Core::Input
