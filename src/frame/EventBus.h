// The game-wide notice bus: one channel per event record type and engine (engine/Engine.h: a channel is
// state of the current engine's own, so two games in one process hear only their own notices), alive as
// long as the engine; with no engine running, the process's own.
//
// A channel keeps its listeners in registration order (the same listener may be registered twice) and
// the last record raised on it. A raise first stores the record, then calls the listeners by index,
// re-reading the number of listeners before every step:
//   - a listener added during a raise is called later in the same raise;
//   - a listener that removes itself (or any earlier one) during a raise makes the next listener move
//     down one place, so that one is skipped in this raise only;
//   - a listener may raise further records, of this type or another, from inside its call.
// Listener identity is the pair (receiving object, handler): a listener built again from the same pair
// equals the registered one, which is how components remove their listeners.
//
// Main thread only. The bus holds plain pointers to receivers: remove a listener before its receiver is
// destroyed.
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/Engine.h"

namespace Services::Events {

// A callback taking one record of type T, bound to a receiving object and a handler of its class (or a
// free function, receiver none). Equality compares receiver and handler.
template <class T>
class EventListener {
  public:
    template <class C>
    EventListener(C* receiver, void (C::*handler)(const T&))
        : _receiver(receiver), _invoke(handler ? &InvokeMember<C, decltype(handler)> : nullptr) {
        Store(handler);
    }
    template <class C>
    EventListener(const C* receiver, void (C::*handler)(const T&) const)
        : _receiver(receiver), _invoke(handler ? &InvokeMember<const C, decltype(handler)> : nullptr) {
        Store(handler);
    }
    explicit EventListener(void (*handler)(const T&))
        : _receiver(nullptr), _invoke(handler ? &InvokeFree : nullptr) {
        Store(handler);
    }

    // False for a listener built from a null handler; an absent listener is never called.
    bool IsPresent() const { return _invoke != nullptr; }
    void operator()(const T& record) const {
        if (_invoke != nullptr) _invoke(*this, record);
    }
    bool operator==(const EventListener& other) const {
        return _receiver == other._receiver && _invoke == other._invoke &&
               std::memcmp(_handler, other._handler, sizeof(_handler)) == 0;
    }

  private:
    using Invoke = void (*)(const EventListener&, const T&);

    // A pointer to member function is two words in our ABI; Store() checks every handler fits.
    static constexpr size_t HANDLER_SIZE = 2 * sizeof(void*);

    template <class H>
    void Store(H handler) {
        static_assert(sizeof(H) <= HANDLER_SIZE, "handler pointer does not fit the listener");
        std::memset(_handler, 0, sizeof(_handler));
        std::memcpy(_handler, &handler, sizeof(H));
    }
    template <class H>
    H Load() const {
        H handler;
        std::memcpy(&handler, _handler, sizeof(H));
        return handler;
    }
    template <class C, class H>
    static void InvokeMember(const EventListener& self, const T& record) {
        (static_cast<C*>(const_cast<void*>(self._receiver))->*self.template Load<H>())(record);
    }
    static void InvokeFree(const EventListener& self, const T& record) {
        self.template Load<void (*)(const T&)>()(record);
    }

    const void* _receiver;                 // may be none (free function)
    Invoke _invoke;                        // none: absent listener
    unsigned char _handler[HANDLER_SIZE];  // the handler pointer, bytes beyond it zero
};

template <class C, class T>
EventListener(C*, void (C::*)(const T&)) -> EventListener<T>;
template <class C, class T>
EventListener(const C*, void (C::*)(const T&) const) -> EventListener<T>;
template <class T>
EventListener(void (*)(const T&)) -> EventListener<T>;

// The channel of record type T. All operations are shared; there is no instance.
template <class T>
class EventBus {
  public:
    using Listener = EventListener<T>;

    EventBus() = delete;

    // Appends `listener`. With `instantNotify` and a record raised before, calls it at once with the last
    // record.
    static void AddListener(const Listener& listener, bool instantNotify) {
        Channel& channel = Get();
        channel.listeners.push_back(listener);
        if (instantNotify && channel.currentInfoState) {
            const T last = *channel.currentInfoState;  // the call may raise a newer record
            Listener call = listener;
            call(last);
        }
    }

    // Stores `state` as the channel's last record, then calls every listener (see the note above).
    static void RaiseRegistrationInfo(T state) {
        Channel& channel = Get();
        channel.currentInfoState = state;
        for (size_t index = 0; index < channel.listeners.size(); ++index) {
            Listener call = channel.listeners[index];  // copied: the list may change during the call
            call(state);
        }
    }

    // Removes the first entry equal to `listener`; does nothing when none is registered.
    static void RemoveListener(const Listener& listener) {
        auto& listeners = Get().listeners;
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (*it == listener) {
                listeners.erase(it);
                return;
            }
        }
    }

    static size_t ListenerCount() { return Get().listeners.size(); }
    // The last record raised on this channel, or none before the first raise. Never cleared.
    static const T* CurrentInfoState() {
        const auto& last = Get().currentInfoState;
        return last ? &*last : nullptr;
    }

  private:
    struct Channel {
        std::vector<Listener> listeners;
        std::optional<T> currentInfoState;
    };
    // The current engine's, created empty on first use.
    static Channel& Get() {
        if (engine::Engine* e = engine::Engine::TryCurrent()) return e->Local<Channel>();
        static Channel none;
        return none;
    }
};

}  // namespace Services::Events
