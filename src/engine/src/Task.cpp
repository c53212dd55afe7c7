#include "engine/Task.h"

#include <algorithm>
#include <iterator>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {
namespace detail {

namespace {
constexpr std::size_t FRAME_CLASS = 64;    // bytes per size class
constexpr std::size_t FRAME_CLASSES = 32;  // frames up to 2 KiB are pooled

struct FreeFrame {
    FreeFrame* next;
};
[[maybe_unused]] FreeFrame* g_freeFrames[FRAME_CLASSES] = {};  // unused when the sanitizers watch every block
}  // namespace

void* PooledAllocate(std::size_t size) {
#ifndef KG_SANITIZE
    const std::size_t c = (size + FRAME_CLASS - 1) / FRAME_CLASS;
    if (c < FRAME_CLASSES) {
        if (FreeFrame* f = g_freeFrames[c]) {
            g_freeFrames[c] = f->next;
            return f;
        }
        return ::operator new(c* FRAME_CLASS);
    }
#endif
    return ::operator new(size);
}

void PooledFree(void* block, std::size_t size) noexcept {
#ifndef KG_SANITIZE
    const std::size_t c = (size + FRAME_CLASS - 1) / FRAME_CLASS;
    if (c < FRAME_CLASSES) {
        auto* f = static_cast<FreeFrame*>(block);
        f->next = g_freeFrames[c];
        g_freeFrames[c] = f;
        return;
    }
#endif
    ::operator delete(block);
}

void* TaskPromiseBase::operator new(std::size_t size) {
    return PooledAllocate(size);
}

void TaskPromiseBase::operator delete(void* frame, std::size_t size) noexcept {
    PooledFree(frame, size);
}

TaskPromiseBase::TaskPromiseBase() {
    if (Engine* e = Engine::TryCurrent()) context = e->CurrentContext();
}

TaskPromiseBase::~TaskPromiseBase() {
    if (waitId != 0)
        if (Engine* e = Engine::TryCurrent()) e->Tasks().RemoveWait(waitId);
}

void TaskPromiseBase::unhandled_exception() noexcept {
    exception = std::current_exception();
}

std::coroutine_handle<> TaskPromiseBase::OnFinalSuspend() noexcept {
    if (continuation) return continuation;
    if (detached) {
        if (exception) LogException();
        self.destroy();  // frees this promise: touch nothing after
    }
    return std::noop_coroutine();
}

void TaskPromiseBase::LogException() noexcept {
    exceptionObserved = true;
    std::string origin = "engine code";
    if (auto* o = static_cast<GameObject*>(context.object.Get()))
        origin = "'" + o->Path() + "'";
    else if (context.sceneId >= 0)
        origin = "a destroyed object of scene " + std::to_string(context.sceneId);
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        log::Error("Task started by {} failed: {}", origin, e.what());
    } catch (...) {
        log::Error("Task started by {} failed with an unknown exception", origin);
    }
}

}  // namespace detail

namespace {
// The heap's order: the earliest due tick on top, registration order among equals.
bool Later(std::uint64_t aOrder, Ticks aDue, std::uint64_t bOrder, Ticks bDue) {
    return aDue != bDue ? aDue > bDue : aOrder > bOrder;
}
// Few delays are dropped before their time; once more than this many dead entries make up half the
// heap, it is rebuilt without them.
constexpr size_t DEAD_TIMED_COMPACT = 64;
}  // namespace

TaskScheduler::~TaskScheduler() {
    // Destroy the chains still waiting, oldest first; their promises unregister (RemoveWait) as they go.
    std::vector<Ref> live;
    GatherLive(live);
    for (const Ref& r : live) {
        if (!Holds(r)) continue;
        Wait& w = _slots[r.slot];
        detail::TaskPromiseBase* p = w.promise;
        if (!p) {
            const std::coroutine_handle<> h = w.handle;
            Release(r.slot, true);
            h.destroy();
            continue;
        }
        p->waitId = 0;  // the waiting promise, not its root: the scheduler is going, it must not be asked
        Release(r.slot, true);
        while (p->parent) p = p->parent;
        if (p->detached) p->self.destroy();
    }
}

std::uint64_t TaskScheduler::AddWait(detail::TaskPromiseBase* promise, std::coroutine_handle<> h, Ticks due,
                                     std::function<bool()> until) {
    std::uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Wait& w = _slots[slot];
    w.order = _nextOrder++;
    w.promise = promise;
    w.handle = h;
    w.due = due;
    w.frameAdded = _engine.GetClock().frameCount;
    w.until = std::move(until);
    w.live = true;
    const Ref ref{w.order, due, slot, w.generation};
    if (w.until) {
        w.queue = Queue::Polled;
        _polled.push_back(ref);
    } else if (due <= _engine.GetClock().tick) {
        w.queue = Queue::NextFrame;
        _nextFrame.push_back(ref);
    } else {
        w.queue = Queue::Timed;
        _timed.push_back(ref);
        std::push_heap(_timed.begin(), _timed.end(),
                       [](const Ref& a, const Ref& b) { return Later(a.order, a.due, b.order, b.due); });
    }
    ++_live;
    return (std::uint64_t(w.generation) << 32) | slot;
}

void TaskScheduler::RemoveWait(std::uint64_t id) {
    const auto slot = static_cast<std::uint32_t>(id & 0xffffffffu);
    const auto generation = static_cast<std::uint32_t>(id >> 32);
    if (slot < _slots.size() && _slots[slot].live && _slots[slot].generation == generation)
        Release(slot, true);
}

void TaskScheduler::Release(std::uint32_t slot, bool stillQueued) {
    Wait& w = _slots[slot];
    w.live = false;
    if (++w.generation == 0) w.generation = 1;
    w.promise = nullptr;
    w.handle = {};
    w.until = nullptr;
    --_live;
    _freeSlots.push_back(slot);
    if (stillQueued && w.queue == Queue::Timed) {
        ++_deadTimed;
        if (_deadTimed > DEAD_TIMED_COMPACT && _deadTimed * 2 > _timed.size()) DropDeadTimed();
    }
}

void TaskScheduler::DropDeadTimed() {
    std::erase_if(_timed, [this](const Ref& r) { return !Holds(r); });
    std::make_heap(_timed.begin(), _timed.end(),
                   [](const Ref& a, const Ref& b) { return Later(a.order, a.due, b.order, b.due); });
    _deadTimed = 0;
}

void TaskScheduler::GatherLive(std::vector<Ref>& out) const {
    out.clear();
    for (std::uint32_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].live) out.push_back({_slots[i].order, _slots[i].due, i, _slots[i].generation});
    std::sort(out.begin(), out.end(), [](const Ref& a, const Ref& b) { return a.order < b.order; });
}

void TaskScheduler::ResumeDue() {
    const Ticks now = _engine.GetClock().tick;
    const int frame = _engine.GetClock().frameCount;
    _due.clear();

    // Yields registered in an earlier frame; those of this frame stay for the next.
    _keep.clear();
    for (const Ref& r : _nextFrame) {
        if (!Holds(r)) continue;
        (_slots[r.slot].frameAdded < frame ? _due : _keep).push_back(r);
    }
    _nextFrame.swap(_keep);
    const size_t yields = _due.size();

    // Delays whose tick has come: a delay is due after the tick it was registered at, so never in its
    // own frame.
    const auto later = [](const Ref& a, const Ref& b) { return Later(a.order, a.due, b.order, b.due); };
    while (!_timed.empty() && _timed.front().due <= now) {
        std::pop_heap(_timed.begin(), _timed.end(), later);
        const Ref r = _timed.back();
        _timed.pop_back();
        if (Holds(r))
            _due.push_back(r);
        else
            --_deadTimed;
    }
    const size_t timed = _due.size() - yields;

    // Conditions are asked in their turn below; those not yet due stay.
    _keep.clear();
    for (const Ref& r : _polled) {
        if (!Holds(r)) continue;
        const Wait& w = _slots[r.slot];
        (w.frameAdded < frame && w.due <= now ? _due : _keep).push_back(r);
    }
    _polled.swap(_keep);
    const size_t polled = _due.size() - yields - timed;

    // Each list's part is in registration order already (the heap's too, unless several ticks came due
    // at once): merging the three runs costs what sorting them would not.
    const auto byOrder = [](const Ref& a, const Ref& b) { return a.order < b.order; };
    const auto first = _due.begin();
    const auto timedAt = first + static_cast<std::ptrdiff_t>(yields);
    const auto polledAt = first + static_cast<std::ptrdiff_t>(yields + timed);
    if (!std::is_sorted(timedAt, polledAt, byOrder)) std::sort(timedAt, polledAt, byOrder);
    if (!std::is_sorted(polledAt, _due.end(), byOrder)) std::sort(polledAt, _due.end(), byOrder);
    if (timed + polled > 0) {
        _keep.clear();
        std::merge(first, timedAt, timedAt, polledAt, std::back_inserter(_keep), byOrder);
        _merged.clear();
        std::merge(_keep.begin(), _keep.end(), polledAt, _due.end(), std::back_inserter(_merged), byOrder);
        _due.swap(_merged);
    }
    for (const Ref& r : _due) {
        // A task resumed before may have dropped this one (its slot released, perhaps reused since).
        if (!Holds(r)) continue;
        if (_slots[r.slot].until && !_slots[r.slot].until()) {
            _polled.push_back(r);  // `until` may not add waits: the slot is still this wait's
            continue;
        }
        Wait& w = _slots[r.slot];
        const std::coroutine_handle<> h = w.handle;
        ExecutionContext ctx;
        if (w.promise) {
            w.promise->waitId = 0;
            ctx = w.promise->context;
        }
        Release(r.slot, false);
        _engine.RunAs(ctx, [h] { h.resume(); });
    }
    _due.clear();
}

void TaskScheduler::DestroySceneTasks(int sceneId) {
    GatherLive(_gathered);
    for (const Ref& r : _gathered) {
        if (!Holds(r)) continue;
        Wait& w = _slots[r.slot];
        if (!w.promise) continue;
        detail::TaskPromiseBase* root = w.promise;
        if (w.promise->context.sceneId != sceneId) {
            // A task of the scene may be awaiting a task from elsewhere (started by another scene's
            // object and held there): that one runs on, unlinked, and the scene's part of the chain goes.
            detail::TaskPromiseBase* below = w.promise;
            while (below->parent && below->parent->context.sceneId != sceneId) below = below->parent;
            if (!below->parent) continue;
            root = below->parent;
            below->parent = nullptr;
            below->continuation = {};
        } else {
            root->waitId = 0;
            Release(r.slot, true);
        }
        while (root->parent) root = root->parent;
        // A detached chain owns itself: destroying its root destroys every awaited child with it.
        // A chain whose root Task object is held elsewhere stays suspended until that object goes.
        if (root->detached) root->self.destroy();
    }
    _gathered.clear();
}

detail::WaitAwaiter Delay(int milliseconds) {
    return DelaySeconds(milliseconds / 1000.0);
}

detail::WaitAwaiter DelaySeconds(double seconds) {
    return {Time::Tick() + Time::TicksFor(seconds), {}};
}

detail::WaitAwaiter Yield() {
    return {Time::Tick(), {}};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {Time::Tick(), std::move(condition)};
}

}  // namespace engine
