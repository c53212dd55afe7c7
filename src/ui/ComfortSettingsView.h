// The comfort-settings panel of a level: opened by its gear button or the platform's back key
// (Escape), it pauses the game (time stands still, the stick stops steering, ChangeGamePauseEvent shows
// the pause block panel) and offers haptics on or off, the stick size, a floating or fixed stick, the
// sound and music volumes, mute, resume and quit. Each change is written to the preference store at once
// (committed with the next save) and applied to the level's stick and the mixer; the back key closes the
// panel again.
//
// A panel torn down while open (the level unloads) gives the clock its speed back.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Button;
}
namespace Core::Input {
class VirtualGamepadInputManager;
}

namespace Gameplay::Level::UI {

class ComfortSettingsView : public engine::Component {
  public:
    void Open();
    void Close();
    bool IsOpen() const { return _isOpen; }

    static void Reflect(engine::ComponentType<ComfortSettingsView>& t);

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void OnClickOpen() { Open(); }
    void OnClickHaptics();
    void OnClickStickSize();
    void OnClickStickMode();
    void OnClickSound();
    void OnClickMusic();
    void OnClickMute();
    void ApplyAudio();
    void OnClickResume() { Close(); }
    void OnClickQuit();
    void OnCancelHandler();
    void Subscribe(bool subscribe);
    void RefreshLabels();

    engine::GameObject* _panel = nullptr;      // designer-set: the panel, hidden while closed
    engine::Button* _openButton = nullptr;     // the gear button
    engine::Button* _hapticsButton = nullptr;  // labels: the Text on each button's object
    engine::Button* _stickSizeButton = nullptr;
    engine::Button* _stickModeButton = nullptr;
    engine::Button* _soundButton = nullptr;  // may be none (older screens)
    engine::Button* _musicButton = nullptr;
    engine::Button* _muteButton = nullptr;
    engine::Button* _resumeButton = nullptr;
    engine::Button* _quitButton = nullptr;
    Core::Input::VirtualGamepadInputManager* _virtualGamepad = nullptr;  // the level's stick; may be none

    bool _isOpen = false;
    float _savedTimeScale = 1.0f;  // the clock's speed before the panel opened
    bool _reactivateStick = false;
    static constexpr int BUTTON_COUNT = 9;
    engine::WeakRef<engine::Button> _subscribed[BUTTON_COUNT];
    engine::WeakRef<Core::Input::VirtualGamepadInputManager> _gamepadRef;
    bool _listensToCancel = false;
};

}  // namespace Gameplay::Level::UI
