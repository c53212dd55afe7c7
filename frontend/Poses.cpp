#include "Poses.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"

namespace frontend {
namespace {

constexpr float WALK_THRESHOLD = 0.05f;  // MOVE_SPEED above this walks
constexpr float THROW_SECONDS = 0.6f;    // how long the pay throw shows
constexpr float BREATH = 0.02f;          // idle scale bob, share of the height
constexpr float BREATH_RATE = 2.2f;      // radians per second

// Trigger index -> the activity it starts (0, MOVE, ends one).
constexpr Activity STARTED_BY[8] = {Activity::Walk, Activity::Bathe, Activity::Slide, Activity::Jump,
                                    Activity::Eat,  Activity::Sleep, Activity::Throw, Activity::Idle};

int ProgressIndex(Activity a) {
    switch (a) {
        case Activity::Bathe:
            return 1;
        case Activity::Slide:
            return 2;
        case Activity::Jump:
            return 3;
        case Activity::Eat:
            return 4;
        case Activity::Sleep:
            return 5;
        default:
            return -1;
    }
}

}  // namespace

const char* ToString(Activity activity) {
    switch (activity) {
        case Activity::Idle:
            return "idle";
        case Activity::Walk:
            return "walk";
        case Activity::Carried:
            return "carried";
        case Activity::Bathe:
            return "bathe";
        case Activity::Slide:
            return "slide";
        case Activity::Jump:
            return "jump";
        case Activity::Eat:
            return "eat";
        case Activity::Sleep:
            return "sleep";
        case Activity::Throw:
            return "throw";
    }
    return "?";
}

PoseInput ReadAnimator(const engine::Animator& a) {
    PoseInput in;
    in.moveSpeed = a.GetFloat("MOVE_SPEED");
    in.carrying = a.GetBool("CARRY");
    in.foodInHands = a.GetBool("FOOD_EXIST");
    static constexpr const char* TRIGGERS[8] = {"MOVE", "BATHE", "SLIDE", "JUMP_ON_TRAMPOLINE",
                                                "EAT",  "SLEEP", "THROW", "INTERACTION_SLOT_IDLE"};
    static constexpr const char* PROGRESS[7] = {
        "", "BATHE_PROGRESS", "SLIDE_PROGRESS", "TRAMPOLINE_PROGRESS", "EATING_PROGRESS", "SLEEP_PROGRESS",
        ""};
    for (int i = 0; i < 8; ++i)
        if (a.HasParameter(TRIGGERS[i])) in.fired[i] = a.TriggerCount(TRIGGERS[i]);
    for (int i = 0; i < 7; ++i) {
        if (*PROGRESS[i] && a.HasParameter(PROGRESS[i])) in.progress[i] = a.GetFloat(PROGRESS[i]);
    }
    return in;
}

Pose PoseTracker::Update(const PoseInput& in, float time) {
    if (!_started) {
        // What fired before the character was first seen is history, not news.
        _seen = in.fired;
        _started = true;
        _since = time;
    }
    Activity next = _activity == Activity::Carried ? Activity::Idle : _activity;
    for (int i = 0; i < 8; ++i)
        if (in.fired[i] != _seen[i]) next = STARTED_BY[i];
    _seen = in.fired;
    if (next == Activity::Throw && _activity == Activity::Throw && time - _since > THROW_SECONDS)
        next = Activity::Idle;
    // A task holds until MOVE fires (the child walks off); only between tasks does the speed decide.
    if (next == Activity::Idle || next == Activity::Walk)
        next = in.moveSpeed > WALK_THRESHOLD ? Activity::Walk : Activity::Idle;
    if (in.carried) next = Activity::Carried;
    if (next != _activity) {
        _activity = next;
        _since = time;
    }
    return ShapePose(_activity, in, time, _since);
}

Pose ShapePose(Activity activity, const PoseInput& in, float time, float since) {
    Pose p;
    p.activity = activity;
    const int index = ProgressIndex(activity);
    p.progress = index >= 0 ? std::clamp(in.progress[index], 0.0f, 1.0f) : 0.0f;
    p.showProgress = index >= 0 && p.progress > 0.0f && p.progress < 1.0f;
    const float pi = glm::pi<float>();
    const float t = time - since;
    p.breath = 1.0f + BREATH * std::sin(time * BREATH_RATE);
    switch (activity) {
        case Activity::Idle:
            break;
        case Activity::Walk: {
            const float phase = time * (6.0f + 6.0f * std::clamp(in.moveSpeed, 0.0f, 1.0f));
            p.legSwing = 0.6f * std::sin(phase);
            p.armSwing = -0.5f * std::sin(phase);
            p.lift = 0.03f * std::abs(std::cos(phase));
            p.breath = 1.0f;
            break;
        }
        case Activity::Carried:
            // Sitting on the stack, legs forward, swaying a little with the walk.
            p.legsForward = 0.5f * pi;
            p.armRaise = 0.35f + 0.1f * std::sin(time * 5.0f);
            p.lean = 0.12f * std::sin(time * 4.0f);
            break;
        case Activity::Bathe:
            // Sitting in the water up to the chest, splashing now and then.
            p.legsForward = 0.5f * pi;
            p.sink = 0.2f;
            p.armRaise = 1.2f + 0.5f * std::sin(time * 6.0f);
            break;
        case Activity::Slide: {
            // Down the chute again and again: arms up, legs forward, a hop at the foot.
            p.legsForward = 0.45f * pi;
            p.armRaise = 2.6f;
            p.lean = 0.35f;
            p.lift = 0.12f * std::abs(std::sin(t * 3.0f));
            break;
        }
        case Activity::Jump: {
            const float bounce = std::abs(std::sin(t * 4.0f));
            p.lift = 0.7f * bounce;
            p.armRaise = 1.6f + 1.0f * bounce;
            p.legSwing = 0.2f * (1.0f - bounce);
            p.breath = 1.0f;
            break;
        }
        case Activity::Eat:
            p.legsForward = 0.5f * pi;
            p.armRaise = 0.9f;
            p.rightArmExtra = in.foodInHands ? 0.6f + 0.5f * std::max(0.0f, std::sin(time * 5.0f)) : 0.0f;
            break;
        case Activity::Sleep:
            // On the back, lowered so the back rests on the mattress at the slot's origin.
            p.lean = 0.5f * pi;
            p.sink = 0.1f;
            p.eyesClosed = true;
            p.breath = 1.0f + 2.0f * BREATH * std::sin(time * 1.4f);
            break;
        case Activity::Throw:
            p.rightArmExtra = 2.4f * std::sin(std::min(t / THROW_SECONDS, 1.0f) * pi);
            break;
    }
    if (in.carrying && (activity == Activity::Idle || activity == Activity::Walk)) {
        // Holding food or a pile in both hands in front.
        p.armRaise = 1.35f;
        p.armSwing *= 0.2f;
    }
    return p;
}

}  // namespace frontend
