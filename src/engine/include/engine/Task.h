// Awaitable tasks on C++20 coroutines.
//
// A function returning Task<T> starts at once and runs synchronously up to its first suspension. If the
// caller co_awaits it, the caller resumes when it completes; if the caller drops it, it runs on by itself
// (fire and forget) and frees itself at the end. Delay(ms) and Yield() suspend until the task phase of a
// later frame; a task never resumes outside that phase except when a task it awaits completes.
//
// Every task remembers the execution context it started in (the scene and object whose hook was
// running). When that scene unloads, its suspended tasks are destroyed without resuming: their locals
// are destroyed, nothing after the co_await runs.
//
// An exception escaping a fire-and-forget task is logged with the task's origin; the loop goes on.
// Delays are not cancellable: a task tests its CancellationToken after each wait.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include "engine/Coroutine.h"

#include "engine/Engine.h"

namespace engine {

namespace detail {

// Blocks from free lists by size class (64-byte classes up to 2 KiB; larger ones from the heap), for
// what tasks and state machines make and drop during play: coroutine frames and cancellation states.
// A block goes back to its list with the size it was asked for. Main thread only; the sanitize build
// takes every block from the global heap to see misuse.
void* PooledAllocate(std::size_t size);
void PooledFree(void* block, std::size_t size) noexcept;

template <class T>
struct PooledAllocator {
    using value_type = T;
    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(PooledAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { PooledFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PooledAllocator<U>&) const noexcept {
        return true;
    }
};

struct TaskPromiseBase {
    std::coroutine_handle<> self;
    std::coroutine_handle<> continuation;  // the awaiting coroutine, if any
    TaskPromiseBase* parent = nullptr;     // the awaiting task's promise, if it is a task
    bool detached = false;                 // the Task object is gone: the frame frees itself
    bool exceptionObserved = false;
    std::exception_ptr exception;
    ExecutionContext context;
    std::uint64_t waitId = 0;  // the scheduler entry this task is suspended on, 0 when none

    TaskPromiseBase();
    ~TaskPromiseBase();
    // Coroutine frames come from the pooled blocks, so tasks started during play stop allocating once
    // warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            return h.promise().OnFinalSuspend();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept;
    std::coroutine_handle<> OnFinalSuspend() noexcept;
    void LogException() noexcept;
};

template <class T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    void return_void() noexcept {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard("drop it explicitly with .Forget() to run fire-and-forget")]] Task {
  public:
    struct promise_type : detail::TaskPromise<T> {
        Task get_return_object() {
            auto h = std::coroutine_handle<promise_type>::from_promise(*this);
            this->self = h;
            return Task(h);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _h(h) {}
    Task(Task && o) noexcept : _h(std::exchange(o._h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Task() {
        Release();
    }

    bool IsCompleted() const {
        return !_h || _h.done();
    }
    // Lets the task run on by itself.
    void Forget() {
        Release();
    }

    bool await_ready() const noexcept {
        return !_h || _h.done();
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        _h.promise().continuation = awaiting;
        if constexpr (std::is_base_of_v<detail::TaskPromiseBase, P>)
            _h.promise().parent = &awaiting.promise();
    }
    T await_resume() {
        auto& p = _h.promise();
        if (p.exception) {
            p.exceptionObserved = true;
            std::rethrow_exception(p.exception);
        }
        if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }

  private:
    void Release() {
        if (!_h) return;
        auto& p = _h.promise();
        if (_h.done()) {
            if (p.exception && !p.exceptionObserved && !p.continuation) p.LogException();
            _h.destroy();
        } else if (p.continuation) {
            // The awaiting frame is being destroyed (it owns this Task): its child goes with it.
            _h.destroy();
        } else {
            p.detached = true;
        }
        _h = {};
    }
    Handle _h;
};

// ---- cancellation

namespace detail {
struct CancelState {
    bool cancelled = false;
    bool disposed = false;
};
}  // namespace detail

class CancellationToken {
  public:
    CancellationToken() = default;
    bool IsCancellationRequested() const { return _state && _state->cancelled; }
    bool CanBeCanceled() const { return _state != nullptr; }
    static CancellationToken None() { return {}; }

  private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : _state(std::move(s)) {}
    std::shared_ptr<detail::CancelState> _state;
};

// Tokens share the source's state, so a token stays readable after its source is disposed or gone.
class CancellationTokenSource {
  public:
    // The shared state is a pooled block: a state machine that makes a source for every state it enters
    // allocates nothing once warm.
    CancellationTokenSource()
        : _state(std::allocate_shared<detail::CancelState>(detail::PooledAllocator<detail::CancelState>())) {}
    CancellationToken Token() const { return CancellationToken(_state); }
    // Cancelling a disposed source does nothing.
    void Cancel() {
        if (!_state->disposed) _state->cancelled = true;
    }
    void Dispose() { _state->disposed = true; }
    bool IsCancellationRequested() const { return _state->cancelled; }
    bool IsDisposed() const { return _state->disposed; }

  private:
    std::shared_ptr<detail::CancelState> _state;
};

// ---- the scheduler behind Delay, Yield and WaitUntil

// A frame's cost follows the waits that are due in it, not the waits that exist: yields (due at once)
// sit in a list for the next frame, delays in a heap on their due tick, conditions in a list polled every
// frame. The waits due in a frame resume in the order they were registered, whichever list held them.
class TaskScheduler {
  public:
    explicit TaskScheduler(Engine& engine) : _engine(engine) {}
    ~TaskScheduler();

    // Frame phase 6: resumes every wait that was registered before this frame and is due.
    void ResumeDue();
    // Destroys, without resuming, every suspended task chain started in `sceneId`.
    void DestroySceneTasks(int sceneId);
    size_t PendingCount() const { return _live; }

    // Used by the awaiters. The id is never 0; a removed or resumed wait's id is never given again to
    // the same entry's next wait.
    std::uint64_t AddWait(detail::TaskPromiseBase* promise, std::coroutine_handle<> h, Ticks due,
                          std::function<bool()> until);
    void RemoveWait(std::uint64_t id);

  private:
    enum class Queue : std::uint8_t { NextFrame, Timed, Polled };
    struct Wait {
        std::uint64_t order = 0;                     // registration order, for resuming in it
        detail::TaskPromiseBase* promise = nullptr;  // null when the awaiting coroutine is not a Task
        std::coroutine_handle<> handle;
        Ticks due = 0;                 // game tick; resumes at the first frame at or after it
        int frameAdded = 0;            // never resumes in the frame it was registered in
        std::function<bool()> until;   // optional condition, polled once per frame
        std::uint32_t generation = 1;  // bumped at each release, so a stale id finds nothing
        bool live = false;
        Queue queue = Queue::NextFrame;
    };
    // An entry of one of the lists: the slot and the generation it was registered under.
    struct Ref {
        std::uint64_t order;
        Ticks due;
        std::uint32_t slot;
        std::uint32_t generation;
    };
    bool Holds(const Ref& r) const {
        return _slots[r.slot].live && _slots[r.slot].generation == r.generation;
    }
    // Frees the slot; `stillQueued` when a list still holds its entry (not one being resumed).
    void Release(std::uint32_t slot, bool stillQueued);
    // Every live wait, in registration order (teardown and scene unloads only).
    void GatherLive(std::vector<Ref>& out) const;
    void DropDeadTimed();

    Engine& _engine;
    std::vector<Wait> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<Ref> _nextFrame;  // yields and zero delays: due in the next frame
    std::vector<Ref> _timed;      // a min-heap on (due, order)
    std::vector<Ref> _polled;     // waits with a condition
    std::vector<Ref> _due;        // scratch: this frame's candidates
    std::vector<Ref> _keep;       // scratch: what stays in a list
    std::vector<Ref> _gathered;   // scratch: the live waits of a scene unload
    std::vector<Ref> _merged;     // scratch: the candidates in registration order
    size_t _live = 0;
    size_t _deadTimed = 0;  // released waits still in the heap
    std::uint64_t _nextOrder = 1;
};

namespace detail {
struct WaitAwaiter {
    Ticks due;
    std::function<bool()> until;
    bool await_ready() const noexcept { return until && until(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        TaskPromiseBase* p = nullptr;
        if constexpr (std::is_base_of_v<TaskPromiseBase, P>) p = &h.promise();
        const std::uint64_t id = Engine::Current().Tasks().AddWait(p, h, due, std::move(until));
        if (p) p->waitId = id;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes at the frame of game tick now + Time::TicksFor(ms / 1000) (never the current frame: a wait
// shorter than half a tick resumes in the next one).
detail::WaitAwaiter Delay(int milliseconds);
// The same for a delay in seconds (a designer's field): no conversion to milliseconds on the way.
detail::WaitAwaiter DelaySeconds(double seconds);
// Resumes in the next frame.
detail::WaitAwaiter Yield();
// Resumes in the first frame (from the next one) in which `condition` holds; at once if it holds now.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace engine
