// Tweens: handles are slot + generation into one record table; sequences own their steps' records.
//
//   handles                     the Tween / TweenSequence calls, forwarded to the running manager
//   manager: records            slots, generations, pins (an awaiting task keeps an outcome readable)
//   manager: making tweens      one line per public maker
//   manager: handle operations  kill, ease, delay, completion, appending to sequences
//   the tween phase             Update, Advance, sequences
//   the kinds                   one table row per kind: read the start, write the value
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MathUtil.h"
#include "engine/Transform.h"

namespace engine {

// Clamps the progress to 0..1 and bends it; the curves all run from 0 to 1. InOutQuad joins two
// parabolas at t = 0.5, where both give 0.5: at t = 0.75, u is 0.5 and the result is 1 - 0.5 *
// 0.25 = 0.875.
float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            const float u = 2.0f - 2.0f * t;
            return 1.0f - 0.5f * u * u;
        }
        case Ease::InOutSine:
            // Returned directly so that the end is exactly 1 and does not depend on how the cosine
            // of a rounded pi comes out.
            if (t >= 1.0f) return 1.0f;
            return 0.5f * (1.0f - std::cos(glm::pi<float>() * t));
    }
    // A value that matches no case above behaves as linear.
    return t;
}

// ------------------------------------------------------------------ handles

bool Tween::IsActive() const {
    // Without a current engine that has its tweens running there is no manager, and the handle
    // reads as neither active nor complete.
    const TweenManager* m = TweenManager::TryCurrent();
    return m && m->IsActive(*this);
}
bool Tween::IsComplete() const {
    const TweenManager* m = TweenManager::TryCurrent();
    return m && m->IsComplete(*this);
}
void Tween::Kill() {
    if (TweenManager* m = TweenManager::TryCurrent()) m->Kill(*this);
}
// The setters return the handle even when nothing was changed, so a chain of calls on an ended
// tween simply has no effect.
Tween& Tween::SetEase(Ease ease) {
    if (TweenManager* m = TweenManager::TryCurrent()) m->SetEase(*this, ease);
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (TweenManager* m = TweenManager::TryCurrent()) m->SetDelay(*this, seconds);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenManager* m = TweenManager::TryCurrent()) m->SetOnComplete(*this, std::move(callback));
    return *this;
}

detail::TweenAwaiter Tween::operator co_await() const {
    return detail::TweenAwaiter(*this);
}

namespace {
// The handle is taken by value, so the coroutine keeps its own copy and the Tween that AsTask was
// called on may go away while the task is still waiting.
Task<bool> AwaitTween(Tween t) {
    co_return co_await t;
}
}  // namespace

Task<bool> Tween::AsTask() const {
    return AwaitTween(*this);
}

TweenSequence& TweenSequence::Append(Tween tween) {
    if (TweenManager* m = TweenManager::TryCurrent()) m->Append(*this, tween);
    return *this;
}
TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (TweenManager* m = TweenManager::TryCurrent()) m->AppendCallback(*this, std::move(callback));
    return *this;
}
TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (TweenManager* m = TweenManager::TryCurrent()) m->AppendInterval(*this, seconds);
    return *this;
}

namespace detail {
// The wait ends as soon as the tween stops being active, whether it completed, was killed, or its
// manager is gone. The condition holds its own copy of the handle and does not refer back to the
// awaiter.
TweenAwaiter::TweenAwaiter(Tween t) : tween(t), wait{Time::Tick(), [t] { return !t.IsActive(); }} {}

TweenAwaiter::~TweenAwaiter() {
    // Only an awaiter that holds a pin gives one back; an extra Unpin could take away the pin of
    // another task awaiting the same tween.
    if (!pinned) return;
    if (TweenManager* m = TweenManager::TryCurrent()) m->Unpin(tween);
}
}  // namespace detail

// ------------------------------------------------------------------ manager: records

TweenManager::TweenManager(Engine& engine) : _engine(engine) {
    // Find refuses slot 0, and a parent of 0 therefore means that a tween stands on its own.
    _records.emplace_back();  // slot 0 names no tween
    // Records made up front: a level's tweens come and go without allocating until more than these run
    // at once.
    for (std::uint32_t slot = 1; slot <= RESERVED_RECORDS; ++slot) {
        _records.emplace_back();
        _freeSlots.push_back(slot);
    }
    _order.reserve(RESERVED_RECORDS);
}

TweenManager::~TweenManager() = default;

// The current engine's: tween handles of one engine never reach another's records.
TweenManager* TweenManager::TryCurrent() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->TweensIfRunning() : nullptr;
}

// Resolves a handle to its record, or null when the slot was taken again by a later tween. An
// ended record can still be found until then, because Free keeps its outcome, so callers that
// change a tween also check for Running.
TweenManager::Record* TweenManager::Find(Tween t) {
    if (t._slot == 0 || t._slot >= _records.size()) return nullptr;
    Record& r = _records[t._slot];
    return r.generation == t._generation && r.state != State::Free ? &r : nullptr;
}

const TweenManager::Record* TweenManager::Find(Tween t) const {
    return const_cast<TweenManager*>(this)->Find(t);
}

// Takes a record for a new tween and lines it up in _order. Free slots are used oldest first, so
// the outcome of an ended tween stays readable for as long as possible. Raising the generation
// makes earlier handles to the slot stale.
Tween TweenManager::Make(Kind kind, Transform* transform, float duration) {
    std::uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.front();
        _freeSlots.pop_front();
    } else {
        slot = static_cast<std::uint32_t>(_records.size());
        _records.emplace_back();
    }
    Record& r = _records[slot];
    // Read before Reset, which clears the whole record, generation included.
    const std::uint32_t generation = r.generation + 1;
    Reset(r);
    r.generation = generation;
    r.state = State::Running;
    r.kind = kind;
    r.duration = Time::TicksFor(duration);
    // Update skips a tween made in the current frame, so its first advance comes in a later one.
    r.frameMade = _engine.GetClock().frameCount;
    // Kept so that callbacks run later in the context the tween was made in.
    r.context = _engine.CurrentContext();
    if (transform) {
        r.bound = true;
        // The object's handle is stored, not the Transform pointer, so that Target can tell when
        // the object is gone.
        r.target = transform->GetGameObject().GetHandle();
    }
    _order.push_back(slot);
    return Tween(slot, generation);
}

// Puts the slot back on the free list, once at most: the released flag stops a second push, which
// would hand the same record to two tweens. While a task pins the record the release only gets
// noted, and the last Unpin carries it out.
void TweenManager::Free(std::uint32_t slot) {
    Record& r = _records[slot];
    if (r.released) return;
    if (r.pins > 0) {
        r.releasePending = true;
        return;
    }
    // Generation and outcome are saved across the Reset, so that a handle to the ended tween still
    // matches and IsComplete can answer.
    const std::uint32_t generation = r.generation;
    const State outcome = r.state;
    Reset(r);
    r.generation = generation;
    r.state = outcome == State::Running ? State::Killed : outcome;  // keeps the outcome for stale handles
    r.released = true;
    _freeSlots.push_back(slot);
}

// A record taken again or given back keeps the storage of its steps, so that sequences made again and
// again allocate nothing once warm.
void TweenManager::Reset(Record& r) {
    // Clearing a vector keeps its capacity. Assigning a fresh Record without moving the vector out
    // first would throw that storage away.
    std::vector<Step> steps = std::move(r.steps);
    steps.clear();
    r = Record{};
    r.steps = std::move(steps);
}

// Steps are released before their sequence, because Free resets the record and with it the list
// that names them.
void TweenManager::Release(std::uint32_t slot) {
    // A sequence owns its steps' records: they go with it (freeing one touches no other record).
    for (const Step& s : _records[slot].steps)
        if (s.type == Step::Type::Tween) Release(s.slot);
    Free(slot);
}

// Counts one more reader of the outcome. Pins add up, so several tasks can await the same tween,
// and each needs its own Unpin.
void TweenManager::Pin(Tween t) {
    if (t._slot == 0 || t._slot >= _records.size() || _records[t._slot].generation != t._generation) return;
    ++_records[t._slot].pins;
}

void TweenManager::Unpin(Tween t) {
    if (t._slot == 0 || t._slot >= _records.size()) return;
    Record& r = _records[t._slot];
    if (r.generation != t._generation || r.pins == 0) return;
    // The record goes back only if Free was already asked for it; otherwise the tween is still in
    // use and the sweep in Update returns it later.
    if (--r.pins == 0 && r.releasePending) {
        r.releasePending = false;
        Free(t._slot);
    }
}

// ------------------------------------------------------------------ manager: making tweens

Tween TweenManager::MakeTo(Kind kind, Transform& t, const glm::vec3& to, float duration) {
    Tween h = Make(kind, &t, duration);
    _records[h._slot].to = to;
    return h;
}

Tween TweenManager::MakeTo(Kind kind, Transform& t, const glm::quat& to, float duration) {
    Tween h = Make(kind, &t, duration);
    // Normalised so that the rotation blends towards, and lands on, a unit quaternion.
    _records[h._slot].qTo = glm::normalize(to);
    return h;
}

Tween TweenManager::MakeJump(Kind kind, Transform& t, const glm::vec3& to, float power, int jumps,
                             float duration) {
    Tween h = MakeTo(kind, t, to, duration);
    _records[h._slot].power = power;
    // With zero jumps the phase in JumpAt would stay at 0 and the path would be flat, so at least
    // one arc is made.
    _records[h._slot].jumps = std::max(jumps, 1);
    return h;
}

Tween TweenManager::Move(Transform& t, const glm::vec3& target, float duration) {
    return MakeTo(Kind::Move, t, target, duration);
}
Tween TweenManager::LocalMove(Transform& t, const glm::vec3& target, float duration) {
    return MakeTo(Kind::LocalMove, t, target, duration);
}
Tween TweenManager::Jump(Transform& t, const glm::vec3& target, float power, int jumps, float duration) {
    return MakeJump(Kind::Jump, t, target, power, jumps, duration);
}
Tween TweenManager::LocalJump(Transform& t, const glm::vec3& target, float power, int jumps, float duration) {
    return MakeJump(Kind::LocalJump, t, target, power, jumps, duration);
}
Tween TweenManager::Rotate(Transform& t, const glm::quat& target, float duration) {
    return MakeTo(Kind::Rotate, t, target, duration);
}
Tween TweenManager::LocalRotate(Transform& t, const glm::quat& target, float duration) {
    return MakeTo(Kind::LocalRotate, t, target, duration);
}
Tween TweenManager::RotateEuler(Transform& t, const glm::vec3& degrees, float duration) {
    return MakeTo(Kind::RotateEuler, t, degrees, duration);
}
Tween TweenManager::LocalRotateEuler(Transform& t, const glm::vec3& degrees, float duration) {
    return MakeTo(Kind::LocalRotateEuler, t, degrees, duration);
}
Tween TweenManager::Scale(Transform& t, const glm::vec3& target, float duration) {
    return MakeTo(Kind::Scale, t, target, duration);
}

// Makes a tween that passes numbers to a setter instead of moving a transform. With an owner it
// ends when that object goes; without one it stays unbound and no object is checked.
Tween TweenManager::Value(float from, float to, float duration, std::function<void(float)> setter,
                          const Object* owner) {
    Tween h = Make(Kind::Value, nullptr, duration);
    Record& r = _records[h._slot];
    r.from.x = from;
    r.to.x = to;
    r.setter = std::move(setter);
    // The start value is given here, so the first advance must not try to capture one.
    r.started = true;
    if (owner) {
        r.bound = true;
        r.target = owner->GetHandle();
    }
    return h;
}

// A sequence has no duration of its own: it completes when its steps have run out.
TweenSequence TweenManager::NewSequence() {
    Tween h = Make(Kind::Sequence, nullptr, 0.0f);
    return TweenSequence(h._slot, h._generation);
}

// ------------------------------------------------------------------ manager: handle operations

bool TweenManager::IsActive(Tween t) const {
    const Record* r = Find(t);
    return r && r->state == State::Running;
}

// Reads the record without Find, but still needs a matching generation. A killed tween answers
// false, and a completed one answers true until its slot is taken again.
bool TweenManager::IsComplete(Tween t) const {
    if (t._slot == 0 || t._slot >= _records.size()) return false;
    const Record& r = _records[t._slot];
    return r.generation == t._generation && r.state == State::Completed;
}

// Killing a step kills the whole sequence: the loop climbs to the outermost parent and the kill
// runs down from there. No completion callback is called.
void TweenManager::Kill(Tween t) {
    Record* r = Find(t);
    if (!r || r->state != State::Running) return;
    std::uint32_t root = t._slot;
    while (_records[root].parent != 0) root = _records[root].parent;
    KillTree(root);
}

// Only marks the states; the records are given back by the sweep at the end of Update. Steps that
// already completed keep that outcome.
void TweenManager::KillTree(std::uint32_t slot) {
    Record& r = _records[slot];
    if (r.state == State::Running) r.state = State::Killed;
    for (const Step& s : r.steps)
        if (s.type == Step::Type::Tween) KillTree(s.slot);
}

// The ease is read just before Apply, which a sequence never reaches, so setting it on a sequence
// does not change the timing of its steps.
void TweenManager::SetEase(Tween t, Ease ease) {
    if (Record* r = Find(t); r && r->state == State::Running) r->ease = ease;
}

// Refused once the tween has advanced, because the delay is subtracted from the total elapsed time
// and a late change would make the progress jump.
void TweenManager::SetDelay(Tween t, float seconds) {
    if (Record* r = Find(t); r && r->state == State::Running && !r->advanced)
        r->delay = Time::TicksFor(seconds);
}

// Replaces an earlier callback; a tween holds one at a time.
void TweenManager::SetOnComplete(Tween t, std::function<void()> callback) {
    if (Record* r = Find(t); r && r->state == State::Running) r->onComplete = std::move(callback);
}

// Hands a tween over to a sequence. Appending to a sequence that has ended fails silently, while
// an unsuitable tween also logs the reason. The check for a missing record comes first because the
// later ones read through it.
bool TweenManager::Append(TweenSequence s, Tween t) {
    Record* seq = Find(s);
    Record* part = Find(t);
    if (!seq || seq->state != State::Running || seq->kind != Kind::Sequence) return false;
    const char* why = nullptr;
    if (!part || part->state != State::Running)
        why = "it has ended";
    else if (t == s)
        why = "it is the sequence itself";
    else if (part->parent != 0)
        why = "it already belongs to a sequence";
    else if (part->advanced)
        why = "it is already running by itself";
    if (why) {
        log::Warning("Tween sequence: a tween was not appended because {}", why);
        return false;
    }
    // The slot stays in _order until the next sweep, but from here on Update passes over it and
    // its time comes from the sequence.
    part->parent = s._slot;
    Step step;
    step.type = Step::Type::Tween;
    step.slot = t._slot;
    seq->steps.push_back(std::move(step));
    return true;
}

void TweenManager::AppendCallback(TweenSequence s, std::function<void()> callback) {
    Record* seq = Find(s);
    if (!seq || seq->state != State::Running || seq->kind != Kind::Sequence) return;
    Step step;
    step.type = Step::Type::Callback;
    step.callback = std::move(callback);
    seq->steps.push_back(std::move(step));
}

void TweenManager::AppendInterval(TweenSequence s, float seconds) {
    Record* seq = Find(s);
    if (!seq || seq->state != State::Running || seq->kind != Kind::Sequence) return;
    Step step;
    step.type = Step::Type::Interval;
    step.ticks = Time::TicksFor(seconds);
    seq->steps.push_back(std::move(step));
}

// A sequence counts as one, since its steps have a parent and are left out.
size_t TweenManager::RunningCount() const {
    return static_cast<size_t>(std::count_if(_order.begin(), _order.end(), [this](std::uint32_t slot) {
        const Record& r = _records[slot];
        return r.parent == 0 && r.state == State::Running;
    }));
}

// ------------------------------------------------------------------ the tween phase

void TweenManager::Update(int dt) {
    // A callback that calls Update again gets nothing: a nested pass would advance tweens twice
    // and shrink _order under the outer loop.
    if (_updating) return;
    _updating = true;
    const int frame = _engine.GetClock().frameCount;
    const size_t count = _order.size();  // tweens made during the pass wait for the next frame
    // Walked by index because callbacks may append to _order, and growth would invalidate
    // iterators.
    for (size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = _order[i];
        const Record& r = _records[slot];
        if (r.state != State::Running || r.parent != 0 || r.frameMade >= frame) continue;
        // Time left after a top-level tween ends is dropped; only sequences carry it on to the
        // next step.
        Ticks leftover = 0;
        Advance(slot, dt, leftover);
    }
    _updating = false;

    // Ended top-level tweens give their records back; appended ones now belong to their sequence. A
    // sequence that ended in the frame its steps were appended has already given their records back.
    size_t j = 0;
    for (const std::uint32_t slot : _order) {
        const Record& r = _records[slot];
        if (r.parent != 0 || r.released) continue;
        if (r.state != State::Running) {
            // A pinned record leaves _order here as well; its last Unpin then frees it.
            Release(slot);
            continue;
        }
        // Survivors are packed towards the front in their old order; j never passes the reading
        // position, so nothing unread is overwritten.
        _order[j++] = slot;
    }
    _order.resize(j);
}

// Finds what the tween writes to and reports whether its object is gone, which includes one
// waiting to be destroyed. A Value tween gets no transform in either case, as its setter does the
// writing; its owner may be a GameObject or a Component, and a component counts as gone along with
// its object.
Transform* TweenManager::Target(Record& r, bool& gone) {
    Object* o = r.target.Get();
    GameObject* go = nullptr;
    if (r.kind != Kind::Value) {
        go = static_cast<GameObject*>(o);  // transform tweens hold their object's handle
    } else if (o) {
        go = dynamic_cast<GameObject*>(o);
        if (auto* c = dynamic_cast<Component*>(o)) go = &c->GetGameObject();
    }
    gone = !o || (go && go->IsDestroyPending());
    return r.kind == Kind::Value || gone ? nullptr : &go->GetTransform();
}

// Moves one tween on by dt ticks and returns true only when it completed in this call, with the
// unused ticks in leftover. With a duration of 10, no delay, 8 ticks elapsed and dt 5, active
// becomes 13, the tween lands and 3 ticks are left over.
bool TweenManager::Advance(std::uint32_t slot, Ticks dt, Ticks& leftover) {
    Record& r = _records[slot];  // deque: stays valid while callbacks add records
    if (r.state != State::Running) return false;
    Transform* t = nullptr;
    if (r.bound) {
        bool gone = false;
        t = Target(r, gone);
        if (gone) {
            // Its object is gone: the tween, and the sequence it belongs to, end without calling back.
            std::uint32_t root = slot;
            while (_records[root].parent != 0) root = _records[root].parent;
            KillTree(root);
            return false;
        }
    }
    // From now on SetDelay and Append refuse this tween.
    r.advanced = true;
    r.elapsed += dt;
    // Negative while the delay still runs: 5 ticks elapsed of a delay of 8 give -3, and nothing is
    // written yet.
    const Ticks active = r.elapsed - r.delay;
    if (active < 0) return false;

    // Only the time after the delay reaches the steps. With a delay of 8 and elapsed going from 5
    // to 10, active is 2, so the steps get 2 ticks and not 5.
    if (r.kind == Kind::Sequence) return AdvanceSequence(slot, std::min(dt, active), leftover);

    // The start is read at the first active tick, not when the tween is made, so a step in a
    // sequence begins where the steps before it left the object.
    if (!r.started) {
        Capture(r, t);
        r.started = true;
    }
    // A tween of zero duration never enters this branch: it lands on its first active tick, and
    // the division is not reached with a zero divisor.
    if (active < r.duration) {
        Apply(r, t, EaseValue(r.ease, static_cast<float>(double(active) / double(r.duration))));
        return false;
    }
    // The end value is written before Complete, so the completion callback already sees it.
    Land(r, t);
    leftover = active - r.duration;
    Complete(slot);
    return true;
}

// Runs steps for as long as time remains. Take a 10-tick tween, a callback and a 6-tick interval
// with dt 12: the tween lands with 2 left, the callback runs at once, and the interval stands at 2
// of 6 until the next frame.
bool TweenManager::AdvanceSequence(std::uint32_t slot, Ticks dt, Ticks& leftover) {
    Ticks remaining = dt;
    for (;;) {
        Record& seq = _records[slot];
        if (seq.state != State::Running) return false;
        // An empty sequence gets here on its first advance and completes at once, with all of its
        // time left over.
        if (seq.step >= seq.steps.size()) break;
        Step& s = seq.steps[seq.step];
        switch (s.type) {
            case Step::Type::Tween: {
                Ticks left = 0;
                // False means that the step needs more time or was killed; either way the sequence
                // stays at this step.
                if (!Advance(s.slot, remaining, left)) return false;
                remaining = left;
                break;
            }
            case Step::Type::Callback: {
                const std::function<void()> fn = s.callback;  // the step list may grow while it runs
                Call(seq.context, fn);
                break;
            }
            case Step::Type::Interval:
                seq.stepElapsed += remaining;
                if (seq.stepElapsed < s.ticks) return false;
                // Only the part beyond the interval goes on: 7 ticks gathered against an interval
                // of 6 leave 1 for the next step.
                remaining = seq.stepElapsed - s.ticks;
                break;
        }
        Record& again = _records[slot];
        // A callback run by the step may have killed this sequence, so the state is checked again
        // before moving on.
        if (again.state != State::Running) return false;
        ++again.step;
        // Each interval counts from zero; time kept from the one before would shorten it.
        again.stepElapsed = 0;
    }
    leftover = remaining;
    Complete(slot);
    return true;
}

// ------------------------------------------------------------------ the kinds

namespace {
// The value at eased progress p; exactly the end at p = 1.
glm::vec3 Mix(const glm::vec3& from, const glm::vec3& to, float p) {
    return p >= 1.0f ? to : glm::mix(from, to, p);
}
glm::quat Mix(const glm::quat& from, const glm::quat& to, float p) {
    return p >= 1.0f ? to : math::Slerp(from, to, p);
}
// One parabola of height `power` per jump over the eased progress, on top of the straight path.
glm::vec3 JumpAt(const glm::vec3& from, const glm::vec3& to, float power, int jumps, float p) {
    if (p >= 1.0f) return to;
    glm::vec3 at = glm::mix(from, to, p);
    // The whole part of the phase is the jump number and the fraction is the place within it. With
    // 2 jumps, p = 0.25 gives phase 0.5, so the added height is 4 * power * 0.25 = power, the top
    // of the first arc.
    const float phase = p * static_cast<float>(jumps);
    const float f = phase - std::floor(phase);
    at.y += 4.0f * power * f * (1.0f - f);
    return at;
}
}  // namespace

const TweenManager::KindOps& TweenManager::Ops(Kind kind) {
    using R = Record;
    using T = Transform;
    // One row per kind, in the order of Kind: how it reads its start and writes its value.
    static const KindOps table[] = {
        /* Move */ {[](R& r, T& t) { r.from = t.Position(); },
                    [](R& r, T* t, float p) { t->SetPosition(Mix(r.from, r.to, p)); }},
        /* LocalMove */
        {[](R& r, T& t) { r.from = t.LocalPosition(); },
         [](R& r, T* t, float p) { t->SetLocalPosition(Mix(r.from, r.to, p)); }},
        /* Jump */
        {[](R& r, T& t) { r.from = t.Position(); },
         [](R& r, T* t, float p) { t->SetPosition(JumpAt(r.from, r.to, r.power, r.jumps, p)); }},
        /* LocalJump */
        {[](R& r, T& t) { r.from = t.LocalPosition(); },
         [](R& r, T* t, float p) { t->SetLocalPosition(JumpAt(r.from, r.to, r.power, r.jumps, p)); }},
        /* Rotate */
        {[](R& r, T& t) { r.qFrom = t.Rotation(); },
         [](R& r, T* t, float p) { t->SetRotation(Mix(r.qFrom, r.qTo, p)); }},
        /* LocalRotate */
        {[](R& r, T& t) { r.qFrom = t.LocalRotation(); },
         [](R& r, T* t, float p) { t->SetLocalRotation(Mix(r.qFrom, r.qTo, p)); }},
        /* RotateEuler */
        {[](R& r, T& t) { r.from = t.EulerAngles(); },
         [](R& r, T* t, float p) { t->SetEulerAngles(Mix(r.from, r.to, p)); }},
        /* LocalRotateEuler */
        {[](R& r, T& t) { r.from = t.LocalEulerAngles(); },
         [](R& r, T* t, float p) { t->SetLocalEulerAngles(Mix(r.from, r.to, p)); }},
        /* Scale */
        {[](R& r, T& t) { r.from = t.LocalScale(); },
         [](R& r, T* t, float p) { t->SetLocalScale(Mix(r.from, r.to, p)); }},
        /* Value */
        {nullptr,
         [](R& r, T*, float p) {
             // The end value is passed as it is, since the interpolation could miss it by a
             // rounding error.
             if (r.setter) r.setter(p >= 1.0f ? r.to.x : r.from.x + (r.to.x - r.from.x) * p);
         }},
        /* Sequence */ {nullptr, nullptr},
    };
    // This checks the number of rows only. Swapped rows would still compile, so a new Kind needs
    // its row in the matching place, with Sequence kept last.
    static_assert(std::size(table) == static_cast<size_t>(Kind::Sequence) + 1, "a row per kind");
    return table[static_cast<size_t>(kind)];
}

void TweenManager::Capture(Record& r, Transform* t) {
    // Value and Sequence have no capture function, and an unbound tween has no transform to read.
    if (const KindOps& ops = Ops(r.kind); ops.capture && t) ops.capture(r, *t);
}

void TweenManager::Apply(Record& r, Transform* t, float p) {
    if (const KindOps& ops = Ops(r.kind); ops.apply) ops.apply(r, t, p);
}

// Writes progress 1 without going through the ease, so the result is the exact target whatever the
// curve.
void TweenManager::Land(Record& r, Transform* t) {
    if (const KindOps& ops = Ops(r.kind); ops.apply) ops.apply(r, t, 1.0f);
}

// The state changes before the callback runs, so inside it the tween already reads as complete and
// a Kill does nothing.
void TweenManager::Complete(std::uint32_t slot) {
    Record& r = _records[slot];
    r.state = State::Completed;
    if (!r.onComplete) return;
    // Moved into a local so that the function stays alive while it runs and what it captured is
    // released afterwards.
    const std::function<void()> fn = std::move(r.onComplete);
    r.onComplete = nullptr;
    Call(r.context, fn);
}

// Runs a callback in the context its tween was made in. Exceptions are logged here: one that
// escaped through Update would leave _updating set and block the later passes.
void TweenManager::Call(const ExecutionContext& context, const std::function<void()>& fn) {
    if (!fn) return;
    _engine.RunAs(context, [&fn] {
        try {
            fn();
        } catch (const std::exception& e) {
            log::Error("Exception in a tween callback: {}", e.what());
        } catch (...) {
            log::Error("Unknown exception in a tween callback");
        }
    });
}

}  // namespace engine
