// Pool: scene objects made from one object template, handed out and taken back instead of being created
// and destroyed one by one during play.
//
// Design note
// - Instances are made in batches: the start size at creation, and the same step whenever every
//   instance is in use. A new instance is built under the container and deactivated at once.
// - GetElement hands out the oldest free instance (creation order), activated, as a new life: the
//   engine reissues its handles first, so a handle kept from an earlier hand-out reads as gone (its
//   instance id stays the same, its address too: neither tells two lives apart). ReturnToPool
//   deactivates it (where it stands: it is not moved back under the container), then shrinks the pool
//   by one step, destroying the earliest free instances, when more than a step is free and the pool is
//   above its start size. The size therefore stays a multiple of the start size, never below it.
// - A pool made with PoolShrink::Never keeps what it grew to: the game's characters and items come and go
//   in waves, and a pool that shrank after each wave built the next wave's instances again (each one a
//   template instantiated, allocations and all). Once such a pool has met the most the level needs at
//   once, handing out and taking back allocate nothing.
// - A pool whose creation failed (no template, or a template without a T on its root) has no
//   elements: GetElement logs an error and returns none, ReturnToPool logs its warning and does
//   nothing.
// - Pointers: an instance handed out stays valid until the pool destroys it, which only a shrink does,
//   and only to free instances. Instances destroyed by someone else (their scene unloading) are
//   dropped from the list when next met. The pool destroys nothing when it is itself destroyed: its
//   instances belong to the scene, under the container or wherever they were taken.
#pragma once

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ObjectTemplate.h"
#include "engine/Transform.h"

namespace Services::Pooling {

// The full C++ name of a type, namespace included ("LevelEnvironment::GameItems::Money::MoneyItem").
std::string FullTypeName(const std::type_info& type);
// A new object "[Pool] - {full type name}" under `parent`, at its local origin: a factory's container.
engine::GameObject& CreatePoolContainer(const std::type_info& pooledType, engine::Transform& parent);

enum class PoolShrink { ToStartSize, Never };

template <class T>
class Pool {
  public:
    struct PoolElement {
        T* RealGO = nullptr;
        bool Used = false;
        engine::WeakRef<T> Ref;  // tells whether RealGO still exists
    };

    // `container` may be none (instances become roots of the active scene); a start size below 1 is 1.
    Pool(const engine::ObjectTemplate& objectTemplate, engine::Transform* container, int startSize,
         PoolShrink shrink = PoolShrink::ToStartSize)
        : _shrink(shrink) {
        if (!objectTemplate) {
            engine::log::Error("Template is NULL");
            return;
        }
        _container = container;
        _template = objectTemplate;
        _startSize = std::max(startSize, 1);
        _additionalSize = _startSize;
        // Whether the template carries a T shows on its first instance, which is kept as element 0.
        const Spawned spawned = SpawnElements(_startSize);
        if (spawned != Spawned::All) {
            // A template that cannot be built at all was reported by Instantiate.
            if (spawned == Spawned::NoComponent)
                engine::log::Error("Template must contain {} component.", FullTypeName(typeid(T)));
            for (PoolElement& e : _pool)
                if (T* c = e.Ref.Get()) c->GetGameObject().GetEngine().Destroy(c->GetGameObject());
            _template = {};
            _pool.clear();
            return;
        }
        _isCreated = true;
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // An instance, active and marked used; none when the pool could not be created.
    T* GetElement() {
        if (!_isCreated) {
            engine::log::Error("Pool of {} has no template: no element to give.", FullTypeName(typeid(T)));
            return nullptr;
        }
        for (;;) {
            for (size_t i = 0; i < _pool.size(); ++i) {
                PoolElement& e = _pool[i];
                if (e.Used) continue;
                if (!e.Ref.IsAlive()) {
                    _pool.erase(_pool.begin() + static_cast<std::ptrdiff_t>(i--));
                    continue;
                }
                e.Used = true;
                engine::GameObject& go = e.RealGO->GetGameObject();
                go.GetEngine().Reissue(go);
                e.Ref = engine::WeakRef<T>(e.RealGO);
                go.SetActive(true);
                return e.RealGO;
            }
            if (SpawnElements(_additionalSize) != Spawned::All && FreeCount() == 0) return nullptr;
        }
    }

    void ReturnToPool(T* element) {
        auto it = std::find_if(_pool.begin(), _pool.end(), [&](const PoolElement& e) {
            return element != nullptr && e.RealGO == element && e.Ref.IsAlive();
        });
        if (it == _pool.end()) {
            engine::log::Warning("Object is not element of pool.");
            return;
        }
        it->Used = false;
        it->RealGO->GetGameObject().SetActive(false);
        CheckPoolSize();
    }

    // Builds free instances until the pool holds `count` (a level sizing its pools up front, so play does
    // not build them); never fewer than it has.
    void Reserve(size_t count) {
        while (_isCreated && _pool.size() < count)
            if (SpawnElements(1) != Spawned::All) break;
    }

    // ---- for diagnostics and tests
    bool IsCreated() const { return _isCreated; }
    int StartSize() const { return _startSize; }
    size_t Size() const { return _pool.size(); }
    size_t FreeCount() const {
        return static_cast<size_t>(
            std::count_if(_pool.begin(), _pool.end(), [](auto& e) { return !e.Used; }));
    }
    const std::vector<PoolElement>& Elements() const { return _pool; }
    engine::Transform* Container() const { return _container; }

  private:
    enum class Spawned { All, BuildFailed, NoComponent };
    // Stops at the first instance that cannot be built or carries no T (that one is destroyed).
    Spawned SpawnElements(int count) {
        for (int n = 0; n < count; ++n) {
            engine::GameObject* go = engine::Instantiate(_template, _container);
            if (!go) return Spawned::BuildFailed;
            T* component = go->GetComponent<T>();
            if (!component) {
                go->GetEngine().Destroy(*go);
                return Spawned::NoComponent;
            }
            go->SetActive(false);
            _pool.push_back(PoolElement{component, false, engine::WeakRef<T>(component)});
        }
        return Spawned::All;
    }

    void CheckPoolSize() {
        if (_shrink == PoolShrink::Never || _pool.size() <= static_cast<size_t>(_startSize)) return;
        if (FreeCount() <= static_cast<size_t>(_additionalSize)) return;
        int toRemove = _additionalSize;
        for (size_t i = 0; i < _pool.size() && toRemove > 0;) {
            PoolElement& e = _pool[i];
            if (e.Used) {
                ++i;
                continue;
            }
            if (T* c = e.Ref.Get()) c->GetGameObject().GetEngine().Destroy(c->GetGameObject());
            _pool.erase(_pool.begin() + static_cast<std::ptrdiff_t>(i));
            --toRemove;
        }
        _pool.shrink_to_fit();
    }

    engine::Transform* _container = nullptr;
    engine::ObjectTemplate _template;
    int _startSize = 0;
    int _additionalSize = 0;
    std::vector<PoolElement> _pool;
    PoolShrink _shrink = PoolShrink::ToStartSize;
    bool _isCreated = false;
};

}  // namespace Services::Pooling
