/*
 * Separates the end of a scene load from the component that asked for it: the notice goes to a
 * plain function, and the waiting is done in a sequence.
 */
#include "scenes/SceneLoading.h"

#include <memory>

namespace Services::Scenes::detail {

const void* SubscribeLoadedOnce(engine::SceneManager& scenes, void (*handler)(const engine::SceneInfo&)) {
    auto token = std::make_shared<char>(0);  // a key unique for as long as the subscription lives
    const void* key = token.get();
    // The closure shares ownership of the token, so its address cannot be reused as another key
    // while the subscription exists.
    scenes.SceneLoadedEvent.Subscribe(key, [token, handler, &scenes](const engine::SceneInfo& scene) {
        handler(scene);
        scenes.SceneLoadedEvent.Unsubscribe(token.get());
    });
    return key;
}

void UnsubscribeLoaded(engine::SceneManager& scenes, const void* key) {
    if (key) scenes.SceneLoadedEvent.Unsubscribe(key);
}

engine::Sequence LoadAsyncRoutine(std::function<engine::SceneLoadOperation()> begin,
                                  std::function<void(const engine::SceneLoadOperation&)> failed) {
    engine::SceneLoadOperation operation = begin();
    while (!operation.IsDone()) co_await engine::NextFrame();
    // An empty `failed` is allowed, and the failure then passes silently.
    if (!operation.Succeeded() && failed) failed(operation);
}

}  // namespace Services::Scenes::detail
