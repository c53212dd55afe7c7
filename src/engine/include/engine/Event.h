// Per-object multicast events.
//
//   Event<int> ChangedEvent;
//   ChangedEvent.Subscribe(this, &Hud::OnChangedHandler);
//   ChangedEvent.Unsubscribe(this, &Hud::OnChangedHandler);   // the same (object, handler) pair
//   ChangedEvent.Raise(5);
//
// A subscription is identified by its (object, member function) pair, so a handler named again from the
// same pair removes the registered one. A free callable can be subscribed with a key of the caller's
// choosing. Raise works on the subscriber list taken when it began: handlers added during a raise are
// called from the next raise on, handlers removed during a raise are still called in this one.
// Subscribing the same pair twice adds it twice; Unsubscribe removes the last one added.
//
// Changing the list allocates nothing once it has grown to its size: a member handler is kept as its
// (object, member) pair and a plain function that calls it, not as a std::function; the list is changed
// in place (a raise reads only the entries present when it began, removals during a raise leave a mark
// that the outermost raise clears when it ends). Only free callables are kept as std::function, on the
// heap, so that a raise may call one while the list grows.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    template <class O, class R>
    void Subscribe(O* object, R (O::*handler)(Args...)) {
        Add({MakeKey(object, handler), &CallMember<O, R>, nullptr});
    }
    template <class O, class R>
    void Unsubscribe(O* object, R (O::*handler)(Args...)) {
        Remove(MakeKey(object, handler));
    }
    // Free callables, identified by `key` (for example the subscribing object's address).
    void Subscribe(const void* key, std::function<void(Args...)> fn) {
        Add({Key{key, {}, typeid(void)}, nullptr,
             std::make_shared<std::function<void(Args...)>>(std::move(fn))});
    }
    void Unsubscribe(const void* key) { Remove(Key{key, {}, typeid(void)}); }
    // Room for `count` listeners, taken now rather than at a subscription during play.
    void Reserve(size_t count) { _entries.reserve(count); }

    void Raise(Args... args) const {
        const size_t count = _entries.size();
        if (count == 0) return;
        ++_raising;
        for (size_t i = 0; i < count; ++i) {
            // Copies: a handler may subscribe and grow the list while it runs.
            if (const auto call = _entries[i].call) {
                const Key key = _entries[i].key;
                call(key, args...);
            } else if (const std::shared_ptr<std::function<void(Args...)>> fn = _entries[i].fn) {
                (*fn)(args...);
            }
        }
        if (--_raising == 0 && _removed > 0) Compact();
    }
    bool HasSubscribers() const { return SubscriberCount() > 0; }
    size_t SubscriberCount() const { return _entries.size() - _removed; }
    void Clear() {
        if (_raising > 0) {
            for (Entry& e : _entries) Mark(e);
        } else {
            _entries.clear();
            _removed = 0;
        }
    }

  private:
    struct Key {
        const void* object;
        unsigned char member[2 * sizeof(void*)];
        std::type_index type;
        bool operator==(const Key& o) const {
            return object == o.object && type == o.type && std::memcmp(member, o.member, sizeof member) == 0;
        }
    };
    struct Entry {
        Key key;
        void (*call)(const Key&, Args...);                 // a member handler; none for a free callable
        std::shared_ptr<std::function<void(Args...)>> fn;  // a free callable
        bool removed = false;                              // unsubscribed during a raise
    };

    template <class O, class R>
    static Key MakeKey(O* object, R (O::*handler)(Args...)) {
        Key k{object, {}, typeid(handler)};
        static_assert(sizeof(handler) <= sizeof(k.member));
        std::memcpy(k.member, &handler, sizeof(handler));
        return k;
    }
    template <class O, class R>
    static void CallMember(const Key& key, Args... args) {
        R (O::*handler)(Args...);
        std::memcpy(&handler, key.member, sizeof(handler));
        (static_cast<O*>(const_cast<void*>(key.object))->*handler)(args...);
    }
    void Add(Entry entry) { _entries.push_back(std::move(entry)); }
    void Remove(const Key& key) {
        for (size_t i = _entries.size(); i-- > 0;) {
            Entry& e = _entries[i];
            if (e.removed || !(e.key == key)) continue;
            if (_raising > 0)
                Mark(e);  // still called by the raise under way, which took it
            else
                _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    void Mark(Entry& e) const {
        if (e.removed) return;
        e.removed = true;
        ++_removed;
    }
    void Compact() const {
        size_t kept = 0;
        for (size_t i = 0; i < _entries.size(); ++i)
            if (!_entries[i].removed) {
                if (kept != i) _entries[kept] = std::move(_entries[i]);
                ++kept;
            }
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(kept), _entries.end());
        _removed = 0;
    }

    mutable std::vector<Entry> _entries;
    mutable int _raising = 0;     // raises under way (a handler may raise again)
    mutable size_t _removed = 0;  // entries marked removed, cleared when the outermost raise ends
};

}  // namespace engine
