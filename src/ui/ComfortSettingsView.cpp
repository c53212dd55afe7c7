/*
 * Turns button clicks into changes of the stored settings and runs the panel's pause. A settings
 * click reads ComfortSettings from the preference store, changes one field, writes it back and
 * refreshes the labels; stick and audio changes are also passed on at once. Open saves the clock's
 * speed and whether the stick was active, Close puts both back, and _isOpen keeps either from
 * running twice in a row. Buttons and the back key are subscribed in OnCreate and released in
 * OnDestroy.
 */
#include "ui/ComfortSettingsView.h"

#include <fmt/format.h>

#include "audio/GameSounds.h"
#include "data/ComfortSettings.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/UiSystem.h"
#include "frame/EventBus.h"
#include "frame/GameEvents.h"
#include "input/VirtualGamepadInputManager.h"
#include "ui/GamePause.h"

namespace Gameplay::Level::UI {

using Services::Data::Player::ComfortSettings;
using Services::Events::ChangeGamePauseEvent;
using Services::Events::EventBus;

void ComfortSettingsView::Reflect(engine::ComponentType<ComfortSettingsView>& t) {
    t.Field("_panel", &ComfortSettingsView::_panel)
        .Field("_openButton", &ComfortSettingsView::_openButton)
        .Field("_hapticsButton", &ComfortSettingsView::_hapticsButton)
        .Field("_stickSizeButton", &ComfortSettingsView::_stickSizeButton)
        .Field("_stickModeButton", &ComfortSettingsView::_stickModeButton)
        .Field("_soundButton", &ComfortSettingsView::_soundButton)
        .Field("_musicButton", &ComfortSettingsView::_musicButton)
        .Field("_muteButton", &ComfortSettingsView::_muteButton)
        .Field("_resumeButton", &ComfortSettingsView::_resumeButton)
        .Field("_quitButton", &ComfortSettingsView::_quitButton)
        .Field("_virtualGamepad", &ComfortSettingsView::_virtualGamepad);
}

void ComfortSettingsView::OnCreate() {
    // Taken before RefreshLabels, which asks the stick for its mode through this reference.
    _gamepadRef = _virtualGamepad;
    Subscribe(true);
    RefreshLabels();
}

void ComfortSettingsView::OnDestroy() {
    Subscribe(false);
    // Gives back only the clock: the stick and the panel are left alone and no
    // ChangeGamePauseEvent goes out, unlike in Close.
    if (_isOpen) engine::Time::SetTimeScale(_savedTimeScale);
    _isOpen = false;
}

void ComfortSettingsView::Subscribe(bool subscribe) {
    using Handler = void (ComfortSettingsView::*)();
    // buttons, handlers and _subscribed go by the same index, so a new button needs the same
    // position in both lists and a higher BUTTON_COUNT.
    engine::Button* const buttons[BUTTON_COUNT] = {_openButton,      _hapticsButton, _stickSizeButton,
                                                   _stickModeButton, _soundButton,   _musicButton,
                                                   _muteButton,      _resumeButton,  _quitButton};
    const Handler handlers[BUTTON_COUNT] = {
        &ComfortSettingsView::OnClickOpen,      &ComfortSettingsView::OnClickHaptics,
        &ComfortSettingsView::OnClickStickSize, &ComfortSettingsView::OnClickStickMode,
        &ComfortSettingsView::OnClickSound,     &ComfortSettingsView::OnClickMusic,
        &ComfortSettingsView::OnClickMute,      &ComfortSettingsView::OnClickResume,
        &ComfortSettingsView::OnClickQuit};
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        if (subscribe) {
            if (!buttons[i]) continue;
            buttons[i]->ClickEvent.Subscribe(this, handlers[i]);
            // Unsubscribing goes by this weak reference, not by the designer-set pointer, so a
            // button destroyed before the panel is skipped.
            _subscribed[i] = buttons[i];
        } else if (engine::Button* b = _subscribed[i].Get()) {
            b->ClickEvent.Unsubscribe(this, handlers[i]);
            _subscribed[i].Reset();
        }
    }
    auto* ui = GetGameObject().GetEngine().FindSystem<engine::UiSystem>();
    if (subscribe && ui) {
        ui->CancelEvent.Subscribe(this, &ComfortSettingsView::OnCancelHandler);
        // Set only after a real subscription, so OnDestroy does not unsubscribe from a UiSystem
        // that was not there in OnCreate.
        _listensToCancel = true;
    } else if (!subscribe && ui && _listensToCancel) {
        ui->CancelEvent.Unsubscribe(this, &ComfortSettingsView::OnCancelHandler);
        _listensToCancel = false;
    }
}

void ComfortSettingsView::Open() {
    if (_isOpen) return;
    _isOpen = true;
    if (_panel) _panel->SetActive(true);
    // Must be read before the clock is stopped: at speed 1.0 this keeps 1.0 and Close restores it,
    // while the other order would keep 0 and leave the game standing still.
    _savedTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    auto* gamepad = _gamepadRef.Get();
    // Remembers whether this panel is the one that turns the stick off; a stick already inactive
    // stays inactive after Close.
    _reactivateStick = gamepad && gamepad->IsActive();
    if (_reactivateStick) gamepad->Deactivate();
    RefreshLabels();
    EventBus<ChangeGamePauseEvent>::RaiseRegistrationInfo(ChangeGamePauseEvent{true});
}

void ComfortSettingsView::Close() {
    // Without this check a stray Close would overwrite the clock with an old _savedTimeScale and
    // announce the end of a pause that was not this panel's.
    if (!_isOpen) return;
    _isOpen = false;
    if (_panel) _panel->SetActive(false);
    engine::Time::SetTimeScale(_savedTimeScale);
    if (auto* gamepad = _gamepadRef.Get(); gamepad && _reactivateStick) gamepad->Activate();
    _reactivateStick = false;
    EventBus<ChangeGamePauseEvent>::RaiseRegistrationInfo(ChangeGamePauseEvent{false});
}

void ComfortSettingsView::OnCancelHandler() {
    // The back key first ends a pause of the pause button.
    if (auto* pause = GetGameObject().GetComponent<Gameplay::Level::UI::GamePause>();
        pause && pause->IsPaused()) {
        pause->Resume();
        // The press is used up by the resume; without the return it would go on to open or close
        // the panel as well.
        return;
    }
    if (_isOpen)
        Close();
    else
        Open();
}

void ComfortSettingsView::OnClickHaptics() {
    auto& store = GetGameObject().GetEngine().Prefs();
    ComfortSettings s = ComfortSettings::Read(store);
    s.Haptics = !s.Haptics;
    s.Write(store);
    RefreshLabels();
}

void ComfortSettingsView::OnClickStickSize() {
    auto& store = GetGameObject().GetEngine().Prefs();
    ComfortSettings s = ComfortSettings::Read(store);
    s.StickSize = ComfortSettings::NextStickSize(s.StickSize);
    s.Write(store);
    // The stick gets the changed settings handed over directly; the mixer's handlers go through
    // ApplyAudio instead.
    if (auto* gamepad = _gamepadRef.Get()) gamepad->ApplyComfortSettings(s);
    RefreshLabels();
}

void ComfortSettingsView::OnClickStickMode() {
    auto& store = GetGameObject().GetEngine().Prefs();
    ComfortSettings s = ComfortSettings::Read(store);
    auto* gamepad = _gamepadRef.Get();
    // FloatingStick is empty until the player has chosen. The mode then comes from the stick
    // itself, or counts as floating without a stick. Example: nothing stored and a fixed stick
    // give false here, so the first click stores true.
    const bool floating = s.FloatingStick.value_or(gamepad ? gamepad->IsUseAcrossScreen() : true);
    s.FloatingStick = !floating;
    s.Write(store);
    if (gamepad) gamepad->ApplyComfortSettings(s);
    RefreshLabels();
}

void ComfortSettingsView::OnClickSound() {
    auto& store = GetGameObject().GetEngine().Prefs();
    ComfortSettings s = ComfortSettings::Read(store);
    s.SoundVolume = ComfortSettings::NextVolume(s.SoundVolume);
    s.Write(store);
    ApplyAudio();
}

void ComfortSettingsView::OnClickMusic() {
    auto& store = GetGameObject().GetEngine().Prefs();
    ComfortSettings s = ComfortSettings::Read(store);
    s.MusicVolume = ComfortSettings::NextVolume(s.MusicVolume);
    s.Write(store);
    ApplyAudio();
}

void ComfortSettingsView::OnClickMute() {
    auto& store = GetGameObject().GetEngine().Prefs();
    ComfortSettings s = ComfortSettings::Read(store);
    s.Mute = !s.Mute;
    s.Write(store);
    ApplyAudio();
}

// Shared by sound, music and mute. ApplySettings is passed no values, so the handlers write to the
// store before they call this. The labels are refreshed even when there is no GameSounds system.
void ComfortSettingsView::ApplyAudio() {
    if (auto* sounds = GetGameObject().GetEngine().FindSystem<Services::Audio::GameSounds>())
        sounds->ApplySettings();
    RefreshLabels();
}

void ComfortSettingsView::OnClickQuit() {
    // The panel is not closed first; if it is still open at teardown, OnDestroy gives the clock
    // its speed back.
    GetGameObject().GetEngine().RequestQuit();
}

void ComfortSettingsView::RefreshLabels() {
    // Read afresh from the store on each call, so the labels show what is stored and not what a
    // handler believes it has set.
    const ComfortSettings s = ComfortSettings::Read(GetGameObject().GetEngine().Prefs());
    auto* gamepad = _gamepadRef.Get();
    // Has to be the same fallback as in OnClickStickMode; if the two differed, a first click could
    // switch to the mode the label already names.
    const bool floating = s.FloatingStick.value_or(gamepad ? gamepad->IsUseAcrossScreen() : true);
    // Skips a button that is not linked or has no Text on its object, so the calls below need no
    // checks of their own.
    auto label = [](engine::Button* button, std::string text) {
        if (!button) return;
        if (auto* t = button->GetComponent<engine::Text>()) t->SetText(std::move(text));
    };
    label(_hapticsButton, fmt::format("Haptics: {}", s.Haptics ? "on" : "off"));
    label(_stickSizeButton, fmt::format("Stick size: {}", ComfortSettings::StickSizeName(s.StickSize)));
    label(_stickModeButton, fmt::format("Stick: {}", floating ? "floating" : "fixed"));
    label(_soundButton, fmt::format("Sound: {}", ComfortSettings::VolumeName(s.SoundVolume)));
    label(_musicButton, fmt::format("Music: {}", ComfortSettings::VolumeName(s.MusicVolume)));
    label(_muteButton, fmt::format("Mute: {}", s.Mute ? "on" : "off"));
}

}  // namespace Gameplay::Level::UI
