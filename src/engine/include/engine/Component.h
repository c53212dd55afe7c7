// Behaviour attached to a game object. The engine calls the hooks below; a component overrides those
// it needs. Hook order for one component:
//   OnCreate      once, the first time its object is active in the hierarchy (even if disabled)
//   OnEnable      each time it becomes enabled while its object is active
//   OnStart       once, before its first frame hook, after every component of the same load is enabled
//   OnPhysicsTick every fixed step, OnFrame every frame, OnLateFrame after the frame (while enabled)
//   OnTriggerOverlap  once per physics step for every collider a trigger volume of its object overlaps
//   OnDisable     each time it stops being enabled-and-active (also before destruction)
//   OnDestroy     once, at destruction, if OnCreate ran
// Components that leave OnFrame/OnPhysicsTick/OnLateFrame alone cost nothing per frame after the first.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Sequence;
class SequenceHandle;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Timed sequences: the first step runs inside this call; later steps run in the sequence phase of
    // the frame. A sequence stops when its handle is stopped, or when this component's object is
    // deactivated or destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    void StopAllSequences();

    // The registered type name (scene files), or "" for a type made only in code.
    std::string_view TypeName() const { return _typeName; }

  protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnFrame();
    virtual void OnPhysicsTick();
    virtual void OnLateFrame();
    virtual void OnTriggerOverlap(Collider& other);

  private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;
    friend class PhysicsWorld;

    enum Hook : std::uint8_t { HOOK_FRAME = 0, HOOK_PHYSICS = 1, HOOK_LATE = 2, HOOK_COUNT = 3 };

    GameObject* _gameObject = nullptr;
    std::string_view _typeName;
    bool _enabled = true;
    bool _created = false;          // OnCreate ran
    bool _enabledNow = false;       // OnEnable ran and OnDisable has not since
    bool _started = false;          // OnStart ran or is queued
    std::uint8_t _unusedHooks = 0;  // bit per Hook: the base implementation was reached
    bool _ignoresOverlaps = false;  // the base OnTriggerOverlap was reached: reports skip it
    int _hookIndex[HOOK_COUNT] = {-1, -1, -1};
};

}  // namespace engine

#include "engine/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
