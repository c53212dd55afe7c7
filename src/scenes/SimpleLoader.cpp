/*
 * Takes the application from the start scene to its first real one. OnCreate sets the frame
 * pacing, then OnStart gets a scene name from SceneDataManager and runs the load as a sequence
 * with a one-shot loaded listener. It depends on the manager having registered itself in its own
 * OnCreate; with no instance it logs an error and loads nothing.
 */
#include "scenes/SimpleLoader.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenes/SceneDataManager.h"
#include "scenes/SceneLoading.h"

namespace Services::Scenes {

void SimpleLoader::OnCreate() {
    engine::SceneManager& scenes = GetGameObject().GetEngine().Scenes();
    scenes.SetTargetFrameRate(TARGET_FRAME_RATE);
    scenes.SetVSyncCount(VSYNC_COUNT);
    engine::log::Info("targetFrameRate {} vSyncCount {} ", scenes.TargetFrameRate(), scenes.VSyncCount());
}

void SimpleLoader::HandleSceneLoaded(const engine::SceneInfo& scene) {
    engine::log::Info("Load scene {} completed!!!", scene.name);
}

void SimpleLoader::OnStart() {
    SceneDataManager* data = SceneDataManager::Instance();
    if (!data) {
        engine::log::Error("SimpleLoader: no SceneDataManager in the start scene; nothing is loaded");
        return;
    }
    const std::string scene = data->GetAppStartScene();
    engine::SceneManager& scenes = GetGameObject().GetEngine().Scenes();
    const void* listener = detail::SubscribeLoadedOnce(scenes, &SimpleLoader::HandleSceneLoaded);
    // Both callables own what they need, the name and the listener's key, because the sequence can
    // outlast this method's locals. On failure the key removes the listener, which would otherwise
    // wait for some later load's notice.
    StartSequence(detail::LoadAsyncRoutine([&scenes, scene] { return scenes.LoadSceneAsync(scene); },
                                           [&scenes, listener](const engine::SceneLoadOperation& op) {
                                               engine::log::Error("Start scene '{}' was not loaded",
                                                                  op.SceneName());
                                               detail::UnsubscribeLoaded(scenes, listener);
                                           }));
}

}  // namespace Services::Scenes
