// Scenes by name or build index, the scene list, the scene-loaded notice and the template cache.
//
// The scene list (assets/scenes/scene-list.json) names the scenes that can be loaded; a scene's build
// index is its position there: {"startScene": "Start", "scenes": ["Start", "Level1"]}.
// A scene is the file assets/scenes/NAME.json (docs/scene-format.md has the full format):
//   {"settings": {...},                                  passed to the engine systems at load
//    "objects": [{"name": "Player", "id": 1, "active": true,
//                 "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//                 "components": [{"type": "Mover", "id": 10, "enabled": true, "fields": {"_speed": 3}}],
//                 "children": [ ...object entries... ]},
//                {"template": "Coin", "id": 2, "position": [...], "overrides": {"Mover": {"_speed": 1}}}]}
// Ids (integers or strings) link objects and components of one file; field types are listed in
// ComponentRegistry.h. A template file (assets/templates/NAME.json) is one object entry.
//
// Loading one scene replaces the active one, in this order:
//   1. the file is read and every object built staged (constructors and field values only, no hooks);
//      any error stops here: the staged objects are deleted, the active scene stays, nothing ran;
//   2. the outgoing scene is unloaded: its objects are destroyed with their hooks (OnDisable, OnDestroy)
//      and its tasks are dropped without resuming (Engine::UnloadScene); objects that survive loads
//      (scene id 0) stay;
//   3. the incoming scene becomes the active one and its objects are activated: OnCreate and OnEnable in
//      file order (OnStart comes before their first frame hook);
//   4. engine systems hear of it with the file's "settings" object (Engine::NotifySceneLoaded), then
//      SceneLoadedEvent is raised.
// When: LoadScene completes at once outside a frame, at the end of the current frame (phase 11) inside
// one. LoadSceneAsync completes in phase 11 of a later frame than the request, never in the requesting
// frame. Loads requested while a load is completing wait for the next frame's phase 11. Several pending
// loads complete in the order they were asked for.
#pragma once

#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/LoadError.h"
#include "engine/ObjectTemplate.h"

namespace engine {

class Engine;

struct SceneInfo {
    std::string name;     // "" while no scene is loaded
    int buildIndex = -1;  // position in the scene list; -1 when none or not listed
    int id = 0;           // the engine's scene id of its objects; 0 while none
};

namespace detail {
struct SceneLoadState {
    std::string name;
    int buildIndex = -1;
    bool async = false;
    int requestFrame = 0;
    std::optional<nlohmann::json> document;  // a load from data rather than a file
    bool done = false;
    std::optional<LoadError> error;
};
}  // namespace detail

// The progress of one load request. Copyable; an empty operation reports done and failed.
class SceneLoadOperation {
  public:
    SceneLoadOperation() = default;
    explicit SceneLoadOperation(std::shared_ptr<const detail::SceneLoadState> s) : _state(std::move(s)) {}

    bool IsDone() const { return !_state || _state->done; }
    float Progress() const { return IsDone() ? 1.0f : 0.0f; }  // 0 until done, then 1
    bool Succeeded() const { return _state && _state->done && !_state->error; }
    const LoadError* Error() const { return _state && _state->error ? &*_state->error : nullptr; }
    const std::string& SceneName() const;

  private:
    std::shared_ptr<const detail::SceneLoadState> _state;
};

class SceneManager {
  public:
    static constexpr const char* SCENE_LIST_FILE = "scenes/scene-list.json";

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // ---- the scene list, read on first use; a missing or broken list is logged and holds no scene
    const std::vector<std::string>& SceneNames();
    int BuildIndexOf(std::string_view name);  // -1 when not listed
    // The list's "startScene", else its first scene, else "".
    std::string StartSceneName();

    // ---- the active scene
    const SceneInfo& ActiveScene() const { return _active; }
    const std::string& ActiveSceneName() const { return _active.name; }
    int ActiveSceneBuildIndex() const { return _active.buildIndex; }
    const nlohmann::json& ActiveSceneSettings() const { return _activeSettings; }

    // ---- loading (see the top of this file). An unknown name or index is logged and loads nothing: the
    // operation is done and failed at once. Errors of the file itself are logged when the load runs.
    SceneLoadOperation LoadScene(std::string_view name);
    SceneLoadOperation LoadScene(int buildIndex);
    SceneLoadOperation LoadSceneAsync(std::string_view name);
    SceneLoadOperation LoadSceneAsync(int buildIndex);
    SceneLoadOperation LoadStartScene();
    // A scene given as data (tests, tools), loaded like LoadScene; `name` need not be listed.
    SceneLoadOperation LoadSceneFromJson(std::string name, nlohmann::json document);
    bool IsLoading() const { return !_pending.empty(); }

    // Raised after every completed load, with the new active scene. Subscribers may load again (the
    // new load waits for the next frame's phase 11).
    Event<const SceneInfo&> SceneLoadedEvent;
    // Raised for every load that failed (the scene's name, possibly empty, and the error, also logged), at
    // once for a refused request, else when the load would have completed; the active scene stays.
    Event<const std::string&, const LoadError&> SceneLoadFailedEvent;

    // ---- frame pacing, stored for the front-end (the headless runner steps frames on its own)
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const { return _targetFrameRate; }  // -1: the platform's default
    void SetVSyncCount(int count) { _vSyncCount = count < 0 ? 0 : count; }
    int VSyncCount() const { return _vSyncCount; }  // 0: pace by the frame-rate target; n: every n-th refresh

    // ---- object templates: assets/templates/NAME.json, parsed and checked once, then cached (errors too)
    Result<ObjectTemplate> LoadTemplate(std::string_view name);
    // Checks a template given as data; not cached by name.
    Result<ObjectTemplate> MakeTemplate(std::string name, nlohmann::json root);
    // Whether the root object of a copy of template `name` carries a component of type `typeName`: the
    // template's root entry lists one, or the template that entry is an instance of does (and so on).
    // False for a template that does not load.
    bool TemplateRootCarries(std::string_view name, std::string_view typeName);

    // Frame phase 11: completes the loads that are due.
    void CompletePendingLoads();
    // Application end: pending loads are dropped, the active scene's objects destroyed with their hooks.
    void UnloadAll();

  private:
    SceneLoadOperation Request(std::string_view name, int buildIndex, bool async);
    SceneLoadOperation Enqueue(std::shared_ptr<detail::SceneLoadState> state);
    SceneLoadOperation Refuse(std::string name, std::string message);
    void Complete(detail::SceneLoadState& state);
    void LoadList();
    Result<ObjectTemplate> CheckTemplate(std::shared_ptr<detail::TemplateAsset> asset);

    Engine& _engine;
    bool _listLoaded = false;
    std::vector<std::string> _sceneNames;
    std::string _startScene;
    SceneInfo _active;
    nlohmann::json _activeSettings = nlohmann::json::object();
    std::deque<std::shared_ptr<detail::SceneLoadState>> _pending;
    bool _completing = false;
    int _targetFrameRate = -1;
    int _vSyncCount = 1;
    std::unordered_map<std::string, std::shared_ptr<detail::TemplateAsset>> _templates;
    std::unordered_map<std::string, LoadError> _templateErrors;
};

}  // namespace engine
