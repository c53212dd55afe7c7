#include "engine/Task.h"

#include <algorithm>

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

TaskScheduler::~TaskScheduler() {
    // Destroy the chains still waiting; their promises unregister (RemoveWait) as they go.
    _resuming = true;
    for (size_t i = 0; i < _waits.size(); ++i) {
        if (_waits[i].dead) continue;
        _waits[i].dead = true;
        detail::TaskPromiseBase* p = _waits[i].promise;
        if (!p) {
            _waits[i].handle.destroy();
            continue;
        }
        p->waitId = 0;  // the waiting promise, not its root: the scheduler is going, it must not be asked
        while (p->parent) p = p->parent;
        if (p->detached) p->self.destroy();
    }
}

std::uint64_t TaskScheduler::AddWait(detail::TaskPromiseBase* promise, std::coroutine_handle<> h, Ticks due,
                                     std::function<bool()> until) {
    const std::uint64_t id = _nextId++;
    _waits.push_back({id, promise, h, due, _engine.GetClock().frameCount, std::move(until)});
    return id;
}

void TaskScheduler::RemoveWait(std::uint64_t id) {
    // Ids grow with every wait added and removal keeps the order, so the list is sorted by id: a state
    // switch that drops a waiting task finds its entry without walking every wait of a large crowd.
    auto it = std::lower_bound(_waits.begin(), _waits.end(), id,
                               [](const Wait& w, std::uint64_t key) { return w.id < key; });
    if (it != _waits.end() && it->id == id) it->dead = true;
}

size_t TaskScheduler::PendingCount() const {
    return static_cast<size_t>(
        std::count_if(_waits.begin(), _waits.end(), [](const Wait& w) { return !w.dead; }));
}

void TaskScheduler::ResumeDue() {
    const size_t count = _waits.size();
    const Ticks now = _engine.GetClock().tick;
    const int frame = _engine.GetClock().frameCount;
    _resuming = true;
    for (size_t i = 0; i < count; ++i) {
        Wait& w = _waits[i];
        if (w.dead || w.frameAdded >= frame) continue;
        if (now < w.due) continue;
        if (w.until && !w.until()) continue;
        Wait& live = _waits[i];  // `until` may not add waits; the reference is still good here
        live.dead = true;
        std::coroutine_handle<> h = live.handle;
        ExecutionContext ctx;
        if (live.promise) {
            live.promise->waitId = 0;
            ctx = live.promise->context;
        }
        _engine.RunAs(ctx, [h] { h.resume(); });
    }
    _resuming = false;
    std::erase_if(_waits, [](const Wait& w) { return w.dead; });
}

void TaskScheduler::DestroySceneTasks(int sceneId) {
    for (size_t i = 0; i < _waits.size(); ++i) {
        Wait& w = _waits[i];
        if (w.dead || !w.promise) continue;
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
            w.dead = true;
            root->waitId = 0;
        }
        while (root->parent) root = root->parent;
        // A detached chain owns itself: destroying its root destroys every awaited child with it.
        // A chain whose root Task object is held elsewhere stays suspended until that object goes.
        if (root->detached) root->self.destroy();
    }
    if (!_resuming) std::erase_if(_waits, [](const Wait& w) { return w.dead; });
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
