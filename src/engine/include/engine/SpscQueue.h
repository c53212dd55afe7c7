// A bounded queue between exactly one producer thread and one consumer thread, without locks: the
// game thread pushes audio commands, the audio callback pops them. Capacity is fixed at construction
// (rounded up to a power of two); a push into a full queue fails and changes nothing, so neither side
// ever waits for the other or allocates after construction.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace engine {

template <class T>
class SpscQueue {
  public:
    static_assert(std::atomic<size_t>::is_always_lock_free, "the queue's indices must be lock-free");

    explicit SpscQueue(size_t capacity) {
        size_t size = 2;
        while (size < capacity) size *= 2;
        _mask = size - 1;
        _slots = std::make_unique<T[]>(size);
    }

    // Producer side. False when the queue is full.
    bool Push(const T& value) {
        const size_t tail = _tail.load(std::memory_order_relaxed);
        if (tail - _head.load(std::memory_order_acquire) > _mask) return false;
        _slots[tail & _mask] = value;
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer side. False when the queue is empty.
    bool Pop(T& out) {
        const size_t head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire)) return false;
        out = _slots[head & _mask];
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

    size_t Capacity() const { return _mask + 1; }
    // Either side; exact only when the other side is idle.
    size_t Size() const {
        return _tail.load(std::memory_order_acquire) - _head.load(std::memory_order_acquire);
    }

  private:
    std::unique_ptr<T[]> _slots;
    size_t _mask = 0;
    // Each index on its own cache line, so the two threads do not share one.
    alignas(64) std::atomic<size_t> _head{0};  // next slot to pop; written by the consumer only
    alignas(64) std::atomic<size_t> _tail{0};  // next slot to push; written by the producer only
};

}  // namespace engine
