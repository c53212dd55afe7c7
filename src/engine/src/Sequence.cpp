/*
 * Runs coroutines as sequences owned by components. Each entry holds a stack of coroutine handles
 * with the innermost nested sequence last, and only that one is resumed. Start runs the first step
 * inside the call; after that, Step resumes the entries whose wait is over. A co_await records its
 * wait in the promise, which Due reads later. While any step runs, _stepDepth is above zero and
 * entries are only marked as stopped; frames are destroyed and entries erased once it is back at
 * zero.
 */
#include "engine/Sequence.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

using Wait = Sequence::promise_type::Wait;

void detail::SequenceWait::await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.condition = std::move(condition);
    // The deadline is fixed when the sequence suspends: at tick 100 with a wait worth 30 ticks, it
    // is due from tick 130.
    if (kind == Wait::Seconds) p.waitUntilTick = Time::Tick() + Time::TicksFor(seconds);
}

detail::SequenceWait NextFrame() {
    return {Wait::Frame, 0.0, {}};
}
detail::SequenceWait WaitSeconds(double seconds) {
    return {Wait::Seconds, seconds, {}};
}
detail::SequenceWait WaitUntilTrue(std::function<bool()> condition) {
    return {Wait::Condition, 0.0, std::move(condition)};
}
detail::SequenceWait WaitWhile(std::function<bool()> condition) {
    return {Wait::Condition, 0.0, [c = std::move(condition)] { return !c(); }};
}

bool SequenceHandle::IsRunning() const {
    // A handle carries only an id, so it can outlive both its sequence and the engine; it then
    // simply reports false.
    Engine* e = Engine::TryCurrent();
    return _id != 0 && e && e->Sequences().IsRunning(_id);
}

void SequenceHandle::Stop() {
    if (_id == 0) return;
    if (Engine* e = Engine::TryCurrent()) e->Sequences().Stop(_id);
}

SequenceRunner::~SequenceRunner() {
    for (auto& e : _entries) DestroyEntry(e);
}

void SequenceRunner::DestroyEntry(Entry& e) {
    // Innermost first, since a nested coroutine may refer to locals in the frame of the one
    // awaiting it.
    for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) it->destroy();
    e.stack.clear();
}

// An empty sequence or an inactive owner gives an empty handle. A sequence that ends within its
// first step still gives a handle with its id, but IsRunning is false for it.
SequenceHandle SequenceRunner::Start(Component& owner, Sequence sequence) {
    if (!sequence) return {};
    if (!owner.GetGameObject().ActiveInHierarchy()) {
        log::Warning("Sequence not started: '{}' is inactive", owner.GetGameObject().Path());
        return {};
    }
    const std::uint64_t id = _nextId++;
    _entries.push_back({id, &owner, {sequence.Release()}});
    // The first step runs now, inside the start call.
    const size_t index = _entries.size() - 1;
    ++_stepDepth;
    const bool alive = Advance(_entries[index]);
    --_stepDepth;
    // The index still fits after the step: meanwhile nothing in front of this entry is erased, as
    // Stop and StopAll only mark and a nested Start removes only its own, later entry.
    if (!alive || _entries[index].stopped) {
        DestroyEntry(_entries[index]);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
        return SequenceHandle(id);
    }
    return SequenceHandle(id);
}

// Resumes the innermost coroutine until it suspends on a real wait, which gives true. False means
// finished, failed or stopped, and the caller then has to remove the entry.
bool SequenceRunner::Advance(Entry& e) {
    // `e` may move when a step starts another sequence: keep the id and look it up again.
    const std::uint64_t id = e.id;
    auto find = [&]() -> Entry* {
        for (auto& x : _entries)
            if (x.id == id) return &x;
        return nullptr;
    };
    for (;;) {
        Entry* cur = find();
        if (!cur || cur->stopped) return false;
        Sequence::Handle h = cur->stack.back();
        h.promise().wait = Wait::None;
        cur->running = true;
        GameObject& owner = cur->owner->GetGameObject();
        _engine.RunAs({owner.SceneId(), owner.GetHandle()}, [h] { h.resume(); });
        // The step may have started or stopped sequences, so the old pointer may no longer be
        // valid.
        cur = find();
        if (!cur) return false;
        cur->running = false;
        if (cur->stopped) return false;
        auto& p = h.promise();
        // An exception in a nested sequence ends the whole entry; it is logged and not passed on
        // to the outer sequence.
        if (p.exception) {
            try {
                std::rethrow_exception(p.exception);
            } catch (const std::exception& ex) {
                log::Error("Sequence on '{}' failed: {}", cur->owner->GetGameObject().Path(), ex.what());
            } catch (...) {
                log::Error("Sequence on '{}' failed", cur->owner->GetGameObject().Path());
            }
            return false;
        }
        if (h.done()) {
            // With outer and inner on the stack, a finished inner is popped and destroyed and
            // outer resumes in the next round. Popping first keeps the stack free of destroyed
            // handles.
            cur->stack.pop_back();
            h.destroy();
            if (cur->stack.empty()) return false;
            continue;  // the outer sequence resumes at once
        }
        if (p.wait == Wait::Nested) {
            cur->stack.push_back(p.nested);
            // The stack now owns the nested coroutine, so the promise must let go of it.
            p.nested = {};
            continue;  // the nested sequence's first step runs at once
        }
        return true;
    }
}

bool SequenceRunner::Due(const Sequence::promise_type& p) const {
    switch (p.wait) {
        case Wait::Frame:
        case Wait::None:
            return true;
        case Wait::Seconds:
            // Compares with >=, so a wait also ends when the clock has passed the exact tick.
            return _engine.GetClock().tick >= p.waitUntilTick;
        case Wait::Condition:
            return !p.condition || p.condition();
        case Wait::Nested:
            return false;
    }
    return true;
}

void SequenceRunner::Step() {
    std::vector<std::uint64_t>& ids = _stepIds;  // kept between frames: no allocation once warm
    ids.clear();
    // Steps a snapshot of ids, because _entries may grow or move meanwhile. Sequences started
    // during this pass have already had their first step and are not stepped again.
    for (const auto& e : _entries) ids.push_back(e.id);
    ++_stepDepth;
    for (std::uint64_t id : ids) {
        auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.id == id; });
        if (it == _entries.end() || it->stopped) continue;
        if (!Due(it->stack.back().promise())) continue;
        if (!Advance(*it)) {
            auto again =
                std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.id == id; });
            if (again != _entries.end()) again->stopped = true;
        }
    }
    --_stepDepth;
    if (_stepDepth == 0) {
        for (auto& e : _entries)
            if (e.stopped) DestroyEntry(e);
        std::erase_if(_entries, [](const Entry& e) { return e.stopped; });
    }
}

void SequenceRunner::Stop(std::uint64_t id) {
    for (auto& e : _entries)
        if (e.id == id && !e.stopped) {
            // A coroutine that stops itself is still executing in its frame, so here it is only
            // marked; the frame goes after the step.
            e.stopped = true;
            if (!e.running && _stepDepth == 0) DestroyEntry(e);
        }
    if (_stepDepth == 0) std::erase_if(_entries, [](const Entry& e) { return e.stopped; });
}

bool SequenceRunner::IsRunning(std::uint64_t id) const {
    // An entry marked as stopped counts as ended even while it waits to be erased.
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.id == id && !e.stopped; });
}

void SequenceRunner::StopAll(const Component& owner) {
    bool any = false;
    for (auto& e : _entries)
        if (e.owner == &owner && !e.stopped) {
            e.stopped = true;
            any = true;
            if (!e.running && _stepDepth == 0) DestroyEntry(e);
        }
    if (any && _stepDepth == 0) std::erase_if(_entries, [](const Entry& e) { return e.stopped; });
}

size_t SequenceRunner::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace engine
