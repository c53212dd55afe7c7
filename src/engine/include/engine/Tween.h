// Tweens: values driven from a start to a target over time, advanced in frame phase 8 ("tweens").
//
//   tween::LocalJump(item, origin, 3.0f, 1, 0.3f).SetEase(Ease::InOutSine).OnComplete([this] { Land(); });
//   tween::NewSequence().Append(tween::Move(t, place, 0.8f)).Append(tween::Rotate(t, look,
//   0.8f)).OnComplete(cb); bool done = co_await tween::Move(t, p, 1.0f);   // inside an engine::Task
//
// Design notes
// - A tween is a record of the TweenManager; what callers hold is a Tween handle (slot + generation),
//   small and copyable. A handle whose tween has ended and whose record was reused answers
//   IsActive() == IsComplete() == false; every call on such a stale or empty handle does nothing.
// - Timing. A tween advances only in tween phases of frames that began after it was made, so one made
//   at game tick n completes in the tween phase of tick n + TicksFor(delay) + TicksFor(duration), each
//   rounded to whole ticks on its own (made inside phase 8 itself, e.g. in a completion callback, it
//   starts with the next frame).
//   A zero duration lands on the target in the next tween phase. Nothing lands or calls back inside
//   the call that makes the tween.
// - Start values (the transform's position, rotation, Euler angles or scale) are read when the tween
//   first advances after its delay; inside a sequence, when its step begins. At completion the value
//   is set to the target exactly (world targets under a rotated or scaled parent: to float rounding).
// - Completion callbacks run in the tween phase, in the order the tweens complete, with the execution
//   context (scene, object) that made the tween; an exception is logged and the phase goes on.
// - Lifetime. A transform tween is dropped without calling back once its object is destroyed or
//   marked for destruction; an inactive object's tweens keep running. A value tween with an owner is
//   dropped the same way when the owner goes; one without an owner always runs to its end.
// - Kill() ends a tween at once without calling back. Tweens on the same transform run side by side;
//   the last one to write in a phase wins.
// - Sequences run their steps one after another; the time left over when a step ends flows into the
//   next, so a sequence lasts exactly the sum of its steps. A tween appended to a sequence belongs to
//   it: it no longer runs by itself, its own OnComplete still fires when its step ends, and killing it
//   kills the whole sequence (as does a nested tween being dropped).
// - Awaiting (co_await tween, or AsTask()) resumes the task in the task phase of the frame after the
//   tween ended, whether it completed (the result is true) or was killed or dropped (false). Like every
//   task wait, a task of a scene that unloads is destroyed without resuming.
//
// Pointers: the manager keeps its records in a deque; nothing outside it holds a record pointer.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Task.h"

namespace engine {

class Transform;

// ---- easing

enum class Ease : std::uint8_t { Linear, InQuad, OutQuad, InOutQuad, InOutSine };
// The ease of a tween that was given none.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;
// Eased progress for linear progress t (clamped to [0, 1]); 0 maps to 0 and 1 to 1 for every ease.
float EaseValue(Ease ease, float t);

namespace detail {
struct TweenAwaiter;
}

// ---- handles

class Tween {
  public:
    Tween() = default;

    // Still to run or running (also while waiting out its delay); false once completed, killed or dropped.
    bool IsActive() const;
    // Reached its end (its completion callback has been or is being called).
    bool IsComplete() const;
    // Ends it now without calling back; a tween inside a sequence ends the whole sequence.
    void Kill();

    // Chainable setters; each does nothing on a finished or empty handle.
    Tween& SetEase(Ease ease);  // ignored by sequences: each step keeps its own ease
    // Seconds to wait before the tween starts (before its start values are read). Only before it
    // first advances.
    Tween& SetDelay(float seconds);
    // Replaces the completion callback.
    Tween& OnComplete(std::function<void()> callback);

    // co_await resumes with true when the tween completed, false when it was killed or dropped.
    detail::TweenAwaiter operator co_await() const;
    Task<bool> AsTask() const;

    explicit operator bool() const { return _slot != 0; }
    bool operator==(const Tween&) const = default;

  protected:
    friend class TweenManager;
    Tween(std::uint32_t slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}

    std::uint32_t _slot = 0;  // 0: no tween
    std::uint32_t _generation = 0;
};

class TweenSequence : public Tween {
  public:
    TweenSequence() = default;

    // Runs `tween` after the steps before it. Refused with a warning when the tween has already begun
    // to advance by itself, belongs to a sequence, has ended, or is this sequence.
    TweenSequence& Append(Tween tween);
    // Calls `callback` when the steps before it have ended (in the tween phase).
    TweenSequence& AppendCallback(std::function<void()> callback);
    // Waits `seconds` of game time.
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    TweenSequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }

  private:
    friend class TweenManager;
    TweenSequence(std::uint32_t slot, std::uint32_t generation) : Tween(slot, generation) {}
};

// ---- the manager (one per engine: Engine::Current().Tweens())

class TweenManager {
  public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The running engine's manager; null while none exists.
    static TweenManager* TryCurrent();

    // Durations are seconds of game time (negative counts as 0).
    Tween Move(Transform& transform, const glm::vec3& target, float duration);
    Tween LocalMove(Transform& transform, const glm::vec3& target, float duration);
    // Eased progress from the start to `target`, plus an arc of height `power` along the up axis of the
    // tween's space per jump (`jumps` below 1 counts as 1).
    Tween Jump(Transform& transform, const glm::vec3& target, float power, int jumps, float duration);
    Tween LocalJump(Transform& transform, const glm::vec3& target, float power, int jumps, float duration);
    // Shortest-path spherical interpolation to `target`.
    Tween Rotate(Transform& transform, const glm::quat& target, float duration);
    Tween LocalRotate(Transform& transform, const glm::quat& target, float duration);
    // Straight Euler mode ("beyond 360"): the Euler angles themselves (degrees) are interpolated from the
    // current ones (each in [0, 360)) to `degrees`, so (0, 720, 0) from (0, 0, 0) turns twice.
    Tween RotateEuler(Transform& transform, const glm::vec3& degrees, float duration);
    Tween LocalRotateEuler(Transform& transform, const glm::vec3& degrees, float duration);
    Tween Scale(Transform& transform, const glm::vec3& target, float duration);
    // Calls `setter` with the value from `from` to `to` each time the tween advances (with `to` exactly at
    // the end). With an owner it is dropped when the owner is destroyed.
    Tween Value(float from, float to, float duration, std::function<void(float)> setter,
                const Object* owner = nullptr);
    TweenSequence NewSequence();

    // Frame phase 8: advances every running tween by the frame's game ticks and delivers completions.
    void Update(int ticks);
    // Tweens running by themselves (not counting the steps inside sequences).
    size_t RunningCount() const;

    // Used by the handles.
    bool IsActive(Tween t) const;
    bool IsComplete(Tween t) const;
    void Kill(Tween t);
    void SetEase(Tween t, Ease ease);
    void SetDelay(Tween t, float seconds);
    void SetOnComplete(Tween t, std::function<void()> callback);
    bool Append(TweenSequence s, Tween t);
    void AppendCallback(TweenSequence s, std::function<void()> callback);
    void AppendInterval(TweenSequence s, float seconds);
    // An awaiting task keeps the tween's record (and so its outcome) until it resumes or is destroyed.
    void Pin(Tween t);
    void Unpin(Tween t);

  private:
    enum class Kind : std::uint8_t {
        Move,
        LocalMove,
        Jump,
        LocalJump,
        Rotate,
        LocalRotate,
        RotateEuler,
        LocalRotateEuler,
        Scale,
        Value,
        Sequence,
    };
    enum class State : std::uint8_t { Free, Running, Completed, Killed };
    struct Step {
        enum class Type : std::uint8_t { Tween, Callback, Interval };
        Type type = Type::Tween;
        std::uint32_t slot = 0;  // Tween
        Ticks ticks = 0;         // Interval
        std::function<void()> callback;
    };
    struct Record {
        std::uint32_t generation = 0;
        State state = State::Free;
        Kind kind = Kind::Move;
        Ease ease = DEFAULT_EASE;
        bool bound = false;     // has a target object (transform tweens, value tweens with an owner)
        bool started = false;   // start values read
        bool advanced = false;  // has advanced at least once
        bool releasePending = false;
        // Given back to the free slots: a record is freed once, not once per owner.
        bool released = false;
        std::uint32_t parent = 0;  // the sequence it belongs to, 0 when it runs by itself
        std::uint32_t pins = 0;
        int frameMade = 0;
        int jumps = 1;
        float power = 0.0f;  // jump height, world units of the tween's space
        Ticks duration = 0;  // game ticks
        Ticks delay = 0;     // game ticks
        Ticks elapsed = 0;   // game ticks, delay included
        Handle target;       // the transform's object, or the value tween's owner
        glm::vec3 from{0.0f}, to{0.0f};
        glm::quat qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
        std::function<void()> onComplete;
        std::function<void(float)> setter;
        std::vector<Step> steps;   // Sequence
        size_t step = 0;           // Sequence: index of the running step
        Ticks stepElapsed = 0;     // Sequence: ticks into an interval step
        ExecutionContext context;  // who made it; callbacks run as it
    };

    // What differs between the kinds: reading the start value, writing the value at progress p (1: the end).
    struct KindOps {
        void (*capture)(Record& r, Transform& t);         // null: nothing to read
        void (*apply)(Record& r, Transform* t, float p);  // null: nothing to write
    };
    static const KindOps& Ops(Kind kind);

    Record* Find(Tween t);
    const Record* Find(Tween t) const;
    Tween Make(Kind kind, Transform* transform, float duration);
    Tween MakeTo(Kind kind, Transform& t, const glm::vec3& to, float duration);
    Tween MakeTo(Kind kind, Transform& t, const glm::quat& to, float duration);
    Tween MakeJump(Kind kind, Transform& t, const glm::vec3& to, float power, int jumps, float duration);
    // Advances by dt ticks; true when it completed in this call, with the unused part of dt in `leftover`.
    bool Advance(std::uint32_t slot, Ticks dt, Ticks& leftover);
    bool AdvanceSequence(std::uint32_t slot, Ticks dt, Ticks& leftover);
    // The transform a transform tween drives (null for value tweens); `gone` when the target object was
    // destroyed or is marked for destruction.
    Transform* Target(Record& r, bool& gone);
    void Capture(Record& r, Transform* t);
    void Apply(Record& r, Transform* t, float p);
    void Land(Record& r, Transform* t);
    void Complete(std::uint32_t slot);
    void KillTree(std::uint32_t slot);
    void Release(std::uint32_t slot);
    void Free(std::uint32_t slot);
    static void Reset(Record& r);
    void Call(const ExecutionContext& context, const std::function<void()>& fn);

    static constexpr std::uint32_t RESERVED_RECORDS = 256;  // records free from the start

    Engine& _engine;
    std::deque<Record> _records;  // slot 0 unused
    // First in, first out on a ring buffer (a deque allocates as it moves along).
    struct SlotQueue {
        std::vector<std::uint32_t> ring;
        size_t head = 0, count = 0;
        bool empty() const { return count == 0; }
        std::uint32_t front() const { return ring[head]; }
        void pop_front() {
            head = (head + 1) % ring.size();
            --count;
        }
        void push_back(std::uint32_t v) {
            if (count == ring.size()) {
                std::vector<std::uint32_t> grown(std::max<size_t>(16, ring.size() * 2));
                for (size_t i = 0; i < count; ++i) grown[i] = ring[(head + i) % ring.size()];
                ring.swap(grown);
                head = 0;
            }
            ring[(head + count++) % ring.size()] = v;
        }
    };
    SlotQueue _freeSlots;               // oldest first, so an ended tween's outcome stays readable long
    std::vector<std::uint32_t> _order;  // top-level tweens in the order they were made
    bool _updating = false;
};

namespace detail {
struct TweenAwaiter {
    Tween tween;
    WaitAwaiter wait;
    bool pinned = false;

    explicit TweenAwaiter(Tween t);
    TweenAwaiter(const TweenAwaiter&) = delete;
    TweenAwaiter& operator=(const TweenAwaiter&) = delete;
    ~TweenAwaiter();
    bool await_ready() const { return !tween.IsActive(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        if (TweenManager* m = TweenManager::TryCurrent()) {
            m->Pin(tween);
            pinned = true;
        }
        wait.await_suspend(h);
    }
    bool await_resume() const { return tween.IsComplete(); }
};
}  // namespace detail

// ---- shorthands on the running engine's manager

namespace tween {
inline Tween Move(Transform& t, const glm::vec3& target, float duration) {
    return Engine::Current().Tweens().Move(t, target, duration);
}
inline Tween LocalMove(Transform& t, const glm::vec3& target, float duration) {
    return Engine::Current().Tweens().LocalMove(t, target, duration);
}
inline Tween Jump(Transform& t, const glm::vec3& target, float power, int jumps, float duration) {
    return Engine::Current().Tweens().Jump(t, target, power, jumps, duration);
}
inline Tween LocalJump(Transform& t, const glm::vec3& target, float power, int jumps, float duration) {
    return Engine::Current().Tweens().LocalJump(t, target, power, jumps, duration);
}
inline Tween Rotate(Transform& t, const glm::quat& target, float duration) {
    return Engine::Current().Tweens().Rotate(t, target, duration);
}
inline Tween LocalRotate(Transform& t, const glm::quat& target, float duration) {
    return Engine::Current().Tweens().LocalRotate(t, target, duration);
}
inline Tween RotateEuler(Transform& t, const glm::vec3& degrees, float duration) {
    return Engine::Current().Tweens().RotateEuler(t, degrees, duration);
}
inline Tween LocalRotateEuler(Transform& t, const glm::vec3& degrees, float duration) {
    return Engine::Current().Tweens().LocalRotateEuler(t, degrees, duration);
}
inline Tween Scale(Transform& t, const glm::vec3& target, float duration) {
    return Engine::Current().Tweens().Scale(t, target, duration);
}
inline Tween Value(float from, float to, float duration, std::function<void(float)> setter,
                   const Object* owner = nullptr) {
    return Engine::Current().Tweens().Value(from, to, duration, std::move(setter), owner);
}
inline TweenSequence NewSequence() {
    return Engine::Current().Tweens().NewSequence();
}
}  // namespace tween

}  // namespace engine
