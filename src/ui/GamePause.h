// The pause button's pause: a press of the in-game pause button (PressPauseEvent) stops game time and
// shows the pause block panel (through ChangeGamePauseEvent, which the screens answer); a second press,
// the panel's resume button or the back key resumes on the next frame with every timer where it stood.
// While the comfort settings hold the game paused, the pause button does nothing: one pause at a time.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "frame/GameEvents.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
namespace Core::Input {
class VirtualGamepadInputManager;
}

namespace Gameplay::Level::UI {

class GamePause : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<GamePause>& t);

    bool IsPaused() const { return _isPaused; }
    void Pause();
    void Resume();

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void OnPressPause(const Services::Events::PressPauseEvent&);
    void OnClickResume();

    engine::Button* _resumeButton = nullptr;  // designer-set; on the pause view
    engine::GameObject* _pauseView =
        nullptr;  // designer-set: "Paused" and the resume button, shown while paused
    Core::Input::VirtualGamepadInputManager* _virtualGamepad = nullptr;  // designer-set; may be none
    engine::WeakRef<engine::Button> _subscribedResume;
    engine::WeakRef<Core::Input::VirtualGamepadInputManager> _gamepad;
    bool _isPaused = false;
    bool _reactivateStick = false;
    float _savedTimeScale = 1.0f;
};

}  // namespace Gameplay::Level::UI
