// Turns a character's speed reports into the animator's locomotion parameters. Children and parents use
// this base behaviour; the player and the children add their own (PlayerAnimationController,
// ChildAnimationController, ParentAnimationController).
//
// The subscribed speed handler is the virtual one, so a subclass's override receives the reports.
#pragma once

#include "characters/movement/IChangeSpeed.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace Characters::Animations {

class CharacterAnimationController : public engine::Component {
  public:
    // Subscribes to the engine's speed reports. Once, by the owning character's first initialisation.
    virtual void Init(Gameplay::Characters::Movement::IChangeSpeed& engine);
    // Unsubscribes from the engine given to Init; when the owning character is destroyed.
    void Clear();

    engine::Animator* GetAnimator() const { return _animator; }

    static void Reflect(engine::ComponentType<CharacterAnimationController>& t) {
        t.Field("_animator", &CharacterAnimationController::_animator);
    }

  protected:
    // Walking characters report only at MoveTo (speed clamped to 0..1) and Stop (0): MOVE fires at every
    // report that finds the character not moving, also a Stop after a Stop.
    virtual void OnChangeSpeedHandler(float speed);

    // Damping time of MOVE_SPEED, seconds.
    static constexpr float MOVE_SPEED_DAMP_TIME = 0.01f;

    engine::Animator* _animator = nullptr;  // the character's animator; designer-set, may be none

  private:
    Gameplay::Characters::Movement::IChangeSpeed* _engine = nullptr;  // set by Init
    bool _isMoved = false;                                            // the last report was above 0
};

}  // namespace Characters::Animations
