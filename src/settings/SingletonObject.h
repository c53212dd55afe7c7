// Destroying the object of a singleton copy that came second, from inside its own creation hook.
//
// Inside a frame the engine defers destruction to the frame's end, which is safe. Outside a frame (a scene
// loaded at once, before the first frame) it would tear the object down in the middle of the hook that
// asks for it, so there the object is switched off at once and destroyed by a task one frame later.
#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Task.h"

namespace Services::Data::GameSettings {

inline void DestroyDuplicateObject(engine::GameObject& object) {
    engine::Engine& e = object.GetEngine();
    if (e.InFrame()) {
        e.Destroy(object);
        return;
    }
    object.SetActive(false);
    [](engine::WeakRef<engine::GameObject> target) -> engine::Task<> {
        co_await engine::Yield();
        if (engine::GameObject* o = target.Get()) o->GetEngine().Destroy(*o);
    }(&object)
                                                          .Forget();
}

}  // namespace Services::Data::GameSettings
