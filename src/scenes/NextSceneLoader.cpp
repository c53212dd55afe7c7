/*
 * Lets one scene change through at a time: a request returns at once if _isStartLoadScene is set,
 * otherwise it sets the flag and goes on. Both LoadSceneAsync overloads wrap their target in a
 * callable for StartAsync, which subscribes to the loaded notice and runs the load as a sequence,
 * while LoadScene asks the scene manager directly and subscribes nothing. A reported failure ends
 * in LoadFailed, which clears the flag; after a successful load it stays set.
 */
#include "scenes/NextSceneLoader.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenes/SceneLoading.h"

namespace Services::Scenes {

std::string NextSceneLoader::CurrentScene() const {
    return GetGameObject().GetEngine().Scenes().ActiveSceneName();
}

void NextSceneLoader::HandleSceneLoaded(const engine::SceneInfo& scene) {
    engine::log::Info("Load scene {} completed!!!", scene.name);
}

void NextSceneLoader::StartAsync(std::function<engine::SceneLoadOperation()> begin) {
    if (_isStartLoadScene) return;
    _isStartLoadScene = true;
    engine::SceneManager& scenes = GetGameObject().GetEngine().Scenes();
    // Subscribed before the sequence starts, so the notice cannot come ahead of its listener; the
    // key is kept for LoadFailed.
    _loadedListener = detail::SubscribeLoadedOnce(scenes, &NextSceneLoader::HandleSceneLoaded);
    StartSequence(detail::LoadAsyncRoutine(std::move(begin),
                                           [this](const engine::SceneLoadOperation& op) { LoadFailed(op); }));
    engine::log::Info("Start load next scene...");
}

void NextSceneLoader::LoadSceneAsync(std::string_view sceneName) {
    // The name is copied because the callable runs inside the sequence, when the caller's text may
    // already be gone.
    StartAsync([&scenes = GetGameObject().GetEngine().Scenes(), name = std::string(sceneName)] {
        return scenes.LoadSceneAsync(name);
    });
}

void NextSceneLoader::LoadSceneAsync(int sceneIndex) {
    StartAsync([&scenes = GetGameObject().GetEngine().Scenes(), sceneIndex] {
        return scenes.LoadSceneAsync(sceneIndex);
    });
}

void NextSceneLoader::LoadScene(std::string_view sceneName) {
    if (_isStartLoadScene) return;
    _isStartLoadScene = true;
    engine::SceneLoadOperation op = GetGameObject().GetEngine().Scenes().LoadScene(sceneName);
    engine::log::Info("Load next scene...");
    if (op.IsDone() && !op.Succeeded()) LoadFailed(op);
}

void NextSceneLoader::LoadFailed(const engine::SceneLoadOperation& operation) {
    engine::log::Error("Scene '{}' was not loaded; the loader takes the next request", operation.SceneName());
    detail::UnsubscribeLoaded(GetGameObject().GetEngine().Scenes(), _loadedListener);
    _loadedListener = nullptr;
    _isStartLoadScene = false;
}

void NextSceneLoader::OnDestroy() {
    // The listener stays: it hears the notice of the load that is destroying this scene.
    _loadedListener = nullptr;
}

}  // namespace Services::Scenes
