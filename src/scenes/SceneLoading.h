// What the scene loaders share: the one-shot listener of the scene-loaded notice and the timed sequence
// that begins an asynchronous load and waits for it frame by frame.
//
// The listener touches nothing of the component that subscribed it: loading the next scene destroys the
// loader's own scene before the notice is raised, so the notice must be heard without the loader.
#pragma once

#include <functional>

#include "engine/SceneManager.h"
#include "engine/Sequence.h"

namespace Services::Scenes::detail {

// Subscribes `handler` to the next scene-loaded notice; it is removed right after it ran once. Returns
// the subscription's key for UnsubscribeLoaded.
const void* SubscribeLoadedOnce(engine::SceneManager& scenes, void (*handler)(const engine::SceneInfo&));
void UnsubscribeLoaded(engine::SceneManager& scenes, const void* key);

// Begins the load (`begin` runs in the sequence's first step), then waits a frame at a time until it
// reports done. `failed` runs when the load ended without loading (the requester's scene is still there).
engine::Sequence LoadAsyncRoutine(std::function<engine::SceneLoadOperation()> begin,
                                  std::function<void(const engine::SceneLoadOperation&)> failed);

}  // namespace Services::Scenes::detail
