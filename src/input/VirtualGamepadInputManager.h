// The steering input: while active it reads the stick action of the touch controls once per frame and
// raises StickInputEvent with the raw 2D value (no dead zone, no normalisation). In its across-screen
// mode the stick graphic floats to each touch-down point and hides at lift, but only while active: a
// touch that begins or ends while the manager is inactive leaves the graphic as it is.
//
// Activate reports the current value in the same call (the reporting sequence's first step runs inside
// it); Deactivate stops reporting and reports one zero, so a listener that keeps the last value stops.
//
// The player's comfort settings (stick size; floating or fixed, when they chose one) are read at Init
// and can be applied again later (the settings panel does): a stored stick mode replaces the level's.
#pragma once

#include <glm/vec2.hpp>

#include <memory>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"
#include "engine/Sequence.h"

namespace engine {
class InputCallbackContext;
}

namespace Services::Data::Player {
struct ComfortSettings;
}

namespace Core::Input {

class TouchControls;
class VirtualStick;

class VirtualGamepadInputManager : public engine::Component {
  public:
    // Once per level, before anything else. Initialises the stick against the reference resolution of
    // the canvas scaler on this object, enables the whole asset and listens to the touch press. The
    // manager keeps the controls alive until it is destroyed, when it stops listening and disables them.
    void Init(std::shared_ptr<TouchControls> touchControls);
    void Activate();
    void Deactivate();

    // Stick value reports.
    engine::Event<glm::vec2> StickInputEvent;

    bool IsActive() const { return _isCheckedInput; }
    bool IsUseAcrossScreen() const { return _isUseAcrossScreen; }

    // Applies `settings` to the stick: its size, and its mode when one is given (a floating stick hides
    // until the next touch, a fixed one shows where the scene placed it).
    void ApplyComfortSettings(const Services::Data::Player::ComfortSettings& settings);

    static void Reflect(engine::ComponentType<VirtualGamepadInputManager>& t);

  protected:
    void OnDestroy() override;

  private:
    engine::Sequence CheckedInput();
    void OnTouchDownHandler(const engine::InputCallbackContext& context);
    void OnTouchUpHandler(const engine::InputCallbackContext& context);

    VirtualStick* _stick = nullptr;              // the stick graphic; designer-set
    bool _isUseAcrossScreen = false;             // designer-set: float to touches, visible only while touched
    engine::SequenceHandle _updateInputRoutine;  // the reporting sequence; none before the first Activate
    std::shared_ptr<TouchControls> _touchControls;  // set by Init
    bool _isCheckedInput = false;                   // active flag
    glm::vec2 _stickHome{0.0f};  // the fixed stick's anchored position (canvas units), taken at Init
};

}  // namespace Core::Input
