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
#include "engine/Object.h"
#include "engine/Task.h"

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
    // Walking characters report when their speed changes (clamped to 0..1; 0 at a Stop): MOVE fires at
    // every report that finds the character not moving. A report above 0 sets MOVE_SPEED's target; the
    // controller damps toward it by itself, one step a frame until it is there, so sparse reports give
    // the same glide as a report every frame.
    virtual void OnChangeSpeedHandler(float speed);

    // Damping time of MOVE_SPEED, seconds.
    static constexpr float MOVE_SPEED_DAMP_TIME = 0.01f;

    engine::Animator* _animator = nullptr;  // the character's animator; designer-set, may be none

  private:
    // One damping step toward _targetSpeed; false once MOVE_SPEED is there (or the target is 0).
    bool StepSpeed();
    static engine::Task<> DampSpeedAsync(engine::WeakRef<CharacterAnimationController> self);

    // Below this difference MOVE_SPEED has reached its target and the damping stops.
    static constexpr float SPEED_REACHED = 1e-4f;

    Gameplay::Characters::Movement::IChangeSpeed* _engine = nullptr;  // set by Init
    bool _isMoved = false;                                            // the last report was above 0
    bool _damping = false;      // DampSpeedAsync runs for this controller
    float _targetSpeed = 0.0f;  // MOVE_SPEED's target, 0..1: the last report
};

}  // namespace Characters::Animations
