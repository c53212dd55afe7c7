// What a character's body does this frame, from the parameters its animator already carries: the
// front-end's animation graph. Gameplay sets triggers and progress values (BATHE and BATHE_PROGRESS,
// MOVE and MOVE_SPEED, CARRY, THROW, ...); a PoseTracker per character reads them without consuming
// anything (the game's state is left as it is), decides the activity, and Shape turns the activity into
// joint angles the character model applies.
//
// The activity: riding on another character (carried) wins; a trigger fired since the last frame
// starts its activity (MOVE ends one); a task (bathing, sliding, ...) holds until then; otherwise the
// character walks while MOVE_SPEED is above a small threshold and stands idle below it.
#pragma once

#include <array>

namespace engine {
class Animator;
}

namespace frontend {

enum class Activity { Idle, Walk, Carried, Bathe, Slide, Jump, Eat, Sleep, Throw };
const char* ToString(Activity activity);

// The animator's parameters a pose needs, read once per frame.
struct PoseInput {
    float moveSpeed = 0.0f;    // 0..1
    bool carrying = false;     // CARRY: holds something (the player)
    bool carried = false;      // rides on another character (a stack)
    bool foodInHands = false;  // FOOD_EXIST
    // Trigger firings so far: MOVE, BATHE, SLIDE, JUMP_ON_TRAMPOLINE, EAT, SLEEP, THROW and
    // INTERACTION_SLOT_IDLE (a slot's own animator: its play ends).
    std::array<int, 8> fired{};
    // Task progress 0..1 of BATHE, SLIDE, TRAMPOLINE, EATING, SLEEP (the same order from index 1).
    std::array<float, 7> progress{};
};
PoseInput ReadAnimator(const engine::Animator& animator);

// Joint values for the character models, radians and metres.
struct Pose {
    Activity activity = Activity::Idle;
    float progress = 0.0f;       // of the activity's task, 0..1 (0 when it has none)
    float legSwing = 0.0f;       // forward swing of the left leg (the right one opposite)
    float armSwing = 0.0f;       // forward swing of the left arm (the right one opposite)
    float armRaise = 0.0f;       // both arms forward/up from hanging (pi/2: straight forward)
    float rightArmExtra = 0.0f;  // the right arm's own raise on top (eating, throwing)
    float legsForward = 0.0f;    // both legs raised forward (sitting: pi/2)
    float lift = 0.0f;           // the whole body up, metres
    float sink = 0.0f;           // the whole body down (into a tub), metres
    float lean = 0.0f;           // the body pitched back (lying: pi/2 onto the back)
    float breath = 1.0f;         // vertical scale of the body, about 1 +- 2%
    bool eyesClosed = false;
    bool showProgress = false;  // a task in progress: its ring shows
};

class PoseTracker {
  public:
    // `time`: game seconds (animation speeds follow the game clock, paused with it).
    Pose Update(const PoseInput& input, float time);
    Activity Current() const { return _activity; }

  private:
    std::array<int, 8> _seen{};
    bool _started = false;
    Activity _activity = Activity::Idle;
    float _since = 0.0f;  // game time the activity began
};

// The joint values of an activity at a moment (pure).
Pose ShapePose(Activity activity, const PoseInput& input, float time, float since);

}  // namespace frontend
