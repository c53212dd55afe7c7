// A level's scene loader: the screens and the scene entry ask it for the next scene. It accepts only the
// first request made through it; later ones are ignored, so a double press cannot start two loads. A
// request that fails (no such scene, a broken file) is logged and frees the loader for another request.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/SceneManager.h"

namespace Services::Scenes {

class NextSceneLoader : public engine::Component {
  public:
    // The name of the active scene.
    std::string CurrentScene() const;

    // Asynchronous loads, completed on a later frame, replacing the current scene.
    void LoadSceneAsync(std::string_view sceneName);
    void LoadSceneAsync(int sceneIndex);
    // Loads at once (at the end of the current frame when asked inside one).
    void LoadScene(std::string_view sceneName);

    bool IsStartLoadScene() const { return _isStartLoadScene; }

    static void Reflect(engine::ComponentType<NextSceneLoader>&) {}

  protected:
    void OnDestroy() override;

  private:
    void StartAsync(std::function<engine::SceneLoadOperation()> begin);
    void LoadFailed(const engine::SceneLoadOperation& operation);
    static void HandleSceneLoaded(const engine::SceneInfo& scene);

    bool _isStartLoadScene = false;  // set by the first load request
    const void* _loadedListener = nullptr;
};

}  // namespace Services::Scenes
