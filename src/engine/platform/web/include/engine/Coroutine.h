// The coroutine machinery the engine's tasks and sequences are built on, for the wasm toolchain: its
// standard library has only the pre-standard <experimental/coroutine> (whose resume() is not const, so a
// handle captured by value cannot be resumed). The compiler's coroutine builtins are what the standard
// header is made of, so the few names the engine uses are declared here on them, with the standard's
// meaning; the compiler finds std::coroutine_traits first.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace std {

template <class R, class... Args>
struct coroutine_traits {
    using promise_type = typename R::promise_type;
};

template <class Promise = void>
struct coroutine_handle;

template <>
struct coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(std::nullptr_t) noexcept {}
    static coroutine_handle from_address(void* address) noexcept {
        coroutine_handle h;
        h._frame = address;
        return h;
    }
    constexpr void* address() const noexcept { return _frame; }
    constexpr explicit operator bool() const noexcept { return _frame != nullptr; }
    bool done() const noexcept { return __builtin_coro_done(_frame); }
    void operator()() const { resume(); }
    void resume() const { __builtin_coro_resume(_frame); }
    void destroy() const { __builtin_coro_destroy(_frame); }
    friend bool operator==(coroutine_handle a, coroutine_handle b) noexcept { return a._frame == b._frame; }

  protected:
    void* _frame = nullptr;
};

template <class Promise>
struct coroutine_handle : coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(std::nullptr_t) noexcept {}
    static coroutine_handle from_address(void* address) noexcept {
        coroutine_handle h;
        h._frame = address;
        return h;
    }
    static coroutine_handle from_promise(Promise& promise) noexcept {
        coroutine_handle h;
        h._frame = __builtin_coro_promise(std::addressof(promise), alignof(Promise), true);
        return h;
    }
    Promise& promise() const {
        return *static_cast<Promise*>(__builtin_coro_promise(_frame, alignof(Promise), false));
    }
};

// A coroutine that does nothing when resumed and is never done: what an awaiter hands back to mean
// "return to whoever resumed me".
struct noop_coroutine_promise {};

template <>
struct coroutine_handle<noop_coroutine_promise> : coroutine_handle<void> {
    static coroutine_handle Make() noexcept {
        coroutine_handle h;
        h._frame = __builtin_coro_noop();
        return h;
    }
    constexpr bool done() const noexcept { return false; }
    void resume() const noexcept {}
    void destroy() const noexcept {}
};
using noop_coroutine_handle = coroutine_handle<noop_coroutine_promise>;
inline noop_coroutine_handle noop_coroutine() noexcept {
    return noop_coroutine_handle::Make();
}

struct suspend_never {
    constexpr bool await_ready() const noexcept { return true; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};
struct suspend_always {
    constexpr bool await_ready() const noexcept { return false; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

template <class Promise>
struct hash<coroutine_handle<Promise>> {
    size_t operator()(const coroutine_handle<Promise>& h) const noexcept {
        return hash<void*>()(h.address());
    }
};

}  // namespace std
