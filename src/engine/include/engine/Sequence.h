// Timed sequences: coroutines that belong to a component and are stepped by the engine once per frame
// (frame phase 7) or after a wait.
//
//   Sequence Blink() { for (;;) { Toggle(); co_await WaitSeconds(0.5f); } }
//   _blink = StartSequence(Blink());   // the first step runs inside StartSequence
//
// Inside a sequence: co_await NextFrame(), co_await WaitSeconds(s) (resumes in the first frame whose game
// time is at or after start + s), co_await WaitWhile/Until(pred), or co_await another Sequence (runs as a
// nested step, the outer one resumes when it ends). A sequence stops when its handle is stopped, when
// its component's object is deactivated or destroyed; a stopped sequence's frame is destroyed (locals
// run their destructors) and never resumes.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>
#include "engine/Coroutine.h"

#include "engine/Time.h"

namespace engine {

class Component;
class Engine;

class Sequence {
  public:
    struct promise_type {
        enum class Wait { None, Frame, Seconds, Condition, Nested };
        Wait wait = Wait::None;
        Ticks waitUntilTick = 0;          // Wait::Seconds: the game tick it resumes at
        std::function<bool()> condition;  // resumes when it returns true
        std::coroutine_handle<promise_type> nested;
        std::exception_ptr exception;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : _h(h) {}
    Sequence(Sequence&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Sequence() {
        if (_h) _h.destroy();
    }
    Handle Release() { return std::exchange(_h, {}); }
    explicit operator bool() const { return static_cast<bool>(_h); }

    // Awaiting a sequence from a sequence runs it nested.
    bool await_ready() const noexcept { return !_h; }
    void await_suspend(Handle outer) noexcept {
        outer.promise().wait = promise_type::Wait::Nested;
        outer.promise().nested = Release();
    }
    void await_resume() const noexcept {}

  private:
    Handle _h;
};

namespace detail {
struct SequenceWait {
    Sequence::promise_type::Wait kind;
    double seconds = 0.0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::SequenceWait NextFrame();
detail::SequenceWait WaitSeconds(double seconds);
detail::SequenceWait WaitUntilTrue(std::function<bool()> condition);
detail::SequenceWait WaitWhile(std::function<bool()> condition);

// Names one running sequence. Copyable; stopping a finished or stopped sequence does nothing.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::uint64_t id) : _id(id) {}
    bool IsRunning() const;
    void Stop();
    std::uint64_t Id() const { return _id; }
    explicit operator bool() const { return _id != 0; }

  private:
    std::uint64_t _id = 0;
};

class SequenceRunner {
  public:
    explicit SequenceRunner(Engine& engine) : _engine(engine) {}
    ~SequenceRunner();

    SequenceHandle Start(Component& owner, Sequence sequence);
    void Stop(std::uint64_t id);
    bool IsRunning(std::uint64_t id) const;
    void StopAll(const Component& owner);
    // Frame phase 7.
    void Step();
    size_t RunningCount() const;

  private:
    struct Entry {
        std::uint64_t id;
        Component* owner;
        std::vector<Sequence::Handle> stack;  // outermost first
        bool stopped = false;
        bool running = false;
    };
    // Steps the innermost coroutine until it waits; false when the whole entry ended.
    bool Advance(Entry& e);
    bool Due(const Sequence::promise_type& p) const;
    void DestroyEntry(Entry& e);

    Engine& _engine;
    std::vector<Entry> _entries;
    std::vector<std::uint64_t> _stepIds;  // scratch of Step()
    std::uint64_t _nextId = 1;
    int _stepDepth = 0;
};

}  // namespace engine
