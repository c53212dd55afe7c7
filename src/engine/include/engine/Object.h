// Base of everything that lives in the world and can be destroyed while others still point at it.
//
// Every Object owns one slot of a process-wide registry. A Handle (slot + generation) answers "does it
// still exist?" in one call: destroying an object bumps its slot's generation, so old handles fail.
// Slots are reused after destruction, instance ids never are. An object reused for a new life (a pooled
// one handed out again) gets a new generation the same way: handles from its earlier life read as gone.
#pragma once

#include <cstdint>

namespace engine {

class Object;

struct Handle {
    std::uint32_t slot = 0;  // 0 is "none"
    std::uint32_t generation = 0;

    bool IsAlive() const;
    Object* Get() const;  // null when the object no longer exists
    bool operator==(const Handle&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique among all objects ever made in this run (so also among live ones); never 0.
    int InstanceId() const { return _instanceId; }
    Handle GetHandle() const { return _handle; }

  protected:
    friend class Engine;
    // A new generation for the handle (Engine::Reissue): earlier handles read as gone from now on.
    void NewGeneration();

  private:
    Handle _handle;
    int _instanceId;
};

// A non-owning reference that knows when its target is gone.
template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(T* target) : _handle(target ? target->GetHandle() : Handle{}) {}

    T* Get() const { return static_cast<T*>(_handle.Get()); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return _handle.IsAlive(); }
    bool IsAlive() const { return _handle.IsAlive(); }
    void Reset() { _handle = {}; }
    bool operator==(const WeakRef&) const = default;

  private:
    Handle _handle;
};

}  // namespace engine
