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
        Add(MakeKey(object, handler), [object, handler](Args... a) { (object->*handler)(a...); });
    }
    template <class O, class R>
    void Unsubscribe(O* object, R (O::*handler)(Args...)) {
        Remove(MakeKey(object, handler));
    }
    // Free callables, identified by `key` (for example the subscribing object's address).
    void Subscribe(const void* key, std::function<void(Args...)> fn) {
        Add(Key{key, {}, typeid(void)}, std::move(fn));
    }
    void Unsubscribe(const void* key) { Remove(Key{key, {}, typeid(void)}); }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = _list;
        if (!snapshot) return;
        for (const auto& e : *snapshot) e.fn(args...);
    }
    bool HasSubscribers() const { return _list && !_list->empty(); }
    size_t SubscriberCount() const { return _list ? _list->size() : 0; }
    void Clear() { _list.reset(); }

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
        std::function<void(Args...)> fn;
    };
    using List = std::vector<Entry>;

    template <class O, class R>
    static Key MakeKey(O* object, R (O::*handler)(Args...)) {
        Key k{object, {}, typeid(handler)};
        static_assert(sizeof(handler) <= sizeof(k.member));
        std::memcpy(k.member, &handler, sizeof(handler));
        return k;
    }
    void Add(Key key, std::function<void(Args...)> fn) {
        auto next = _list ? std::make_shared<List>(*_list) : std::make_shared<List>();
        next->push_back({key, std::move(fn)});
        _list = std::move(next);
    }
    void Remove(const Key& key) {
        if (!_list) return;
        for (size_t i = _list->size(); i-- > 0;) {
            if ((*_list)[i].key == key) {
                auto next = std::make_shared<List>(*_list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _list = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const List> _list;
};

}  // namespace engine
