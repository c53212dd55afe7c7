// The running game world: objects, the clock, the frame loop and the services.
//
// One frame, in this order (Engine::StepFrame is the only place that runs it):
//   1. clock        frame count, the frame's game ticks (one a frame at time scale 1, none paused)
//   2. input        devices apply queued events, actions notify
//   3. fixed steps  0..n times (0 or 1 a tick): first-enable hooks due, physics-tick hooks, physics step,
//                   overlap reports
//   4. frame hooks  first-enable hooks due, then every enabled component's OnFrame
//   5. navigation   the crowd moves agents and writes their transforms
//   6. tasks        awaitable tasks whose delay or yield is due
//   7. sequences    timed sequences whose wait is over
//   8. tweens       running tweens advance; completion callbacks
//   9. late hooks   OnLateFrame
//  10. destruction  objects destroyed during the frame are torn down
//  11. scene load   a requested scene load completes
// Only one Engine exists at a time; Engine::Current() is it.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace engine {

class Component;
class TaskScheduler;
class SequenceRunner;
class TweenManager;
class SceneManager;
class PreferenceStore;
class ComponentRegistry;

enum class FramePhase {
    Idle,
    Clock,
    Input,
    PhysicsTick,
    PhysicsStep,
    FrameHooks,
    Navigation,
    Tasks,
    Sequences,
    Tweens,
    LateHooks,
    Destruction,
    SceneLoad,
};
const char* ToString(FramePhase phase);

struct EngineOptions {
    // Game ticks already elapsed when the engine starts: a test of a long run starts its clock there
    // instead of stepping every frame up to it.
    Ticks startTick = 0;
    std::uint64_t seed = 1;           // the random source
    std::filesystem::path prefsFile;  // empty: the user's data folder
    std::filesystem::path assetRoot;  // folder with scenes/, templates/, config/
    // The name of the user's data folder the saved game goes to when `prefsFile` is empty
    // ($XDG_DATA_HOME/NAME, else ~/.local/share/NAME).
    std::string dataFolderName = "engine";
    // Services of the program's own, made after and beside the engine's (EngineSystems), by order.
    std::vector<SystemRegistration> systems;
};

// Who is running right now: the scene and object whose hook, task or sequence is executing.
struct ExecutionContext {
    int sceneId = -1;  // -1: no object (engine code, tests)
    Handle object;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine: every static accessor (Time, the input system, the object registry, the
    // preference store, a game's singletons and channels) resolves to it. The first engine made is current
    // from then on; while another engine is made, steps a frame or ends, that one is current, and code
    // that drives one of several engines from outside their frames opens a Scope for it.
    static Engine& Current();
    static Engine* TryCurrent();

    // Makes `engine` current (with its preference store) until the scope ends.
    class Scope {
      public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Engine* _previous;
        PreferenceStore* _previousStore;
    };

    // State of this engine's own behind a static accessor, made (default-constructed) on first use and
    // ended with the engine, after its objects: so that two engines in one process share none of it.
    template <class T>
    T& Local() {
        static const size_t key = NextLocalKey();
        if (key >= _locals.size()) _locals.resize(key + 1);
        if (!_locals[key]) _locals[key] = std::make_shared<T>();
        return *static_cast<T*>(_locals[key].get());
    }
    // The component types this engine's scenes may name: the program's registrations (ComponentRegistry::
    // Instance()) as they were when the engine was made.
    const ComponentRegistry& Components() const { return *_components; }

    // ---- objects
    // A new active object in `parent`'s scene, or in the active scene.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Tears the object and its children down at the end of the frame (at once outside a frame).
    void Destroy(GameObject& object);
    void DestroyImmediate(GameObject& object);
    // A new life for the object, its components and everything under it: handles taken before read as
    // gone, as if it had been destroyed (a pooled object handed out again). Its instance ids stay; a
    // start or a destruction it has pending stays pending.
    void Reissue(GameObject& object);
    // The object (a root) survives scene loads.
    void DontDestroyOnLoad(GameObject& object);
    size_t ObjectCount() const { return _objects.size(); }
    std::vector<GameObject*> RootObjects(int sceneId) const;
    GameObject* FindObject(std::string_view name) const;  // first active object with that name
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : _objects)
            if (o->ActiveInHierarchy())
                if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }

    // Every component of type T on active objects, oldest object first.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        FindObjectsOfType(out);
        return out;
    }
    // The same into `out` (cleared first): a caller that keeps its list between calls allocates nothing
    // once the list and the engine's sorting scratch have their size.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        out.clear();
        _foundScratch.clear();
        for (const auto& o : _objects)
            if (o->ActiveInHierarchy()) {
                int order = 0;  // the component's place on its object: ties keep the object's order
                for (const auto& c : o->Components())
                    if (T* t = detail::ComponentCast<T>(c.get()))
                        _foundScratch.push_back({o->InstanceId(), order++, t});
            }
        std::sort(_foundScratch.begin(), _foundScratch.end(), [](const Found& a, const Found& b) {
            return a.object != b.object ? a.object < b.object : a.order < b.order;
        });
        out.reserve(_foundScratch.size());
        for (const Found& f : _foundScratch) out.push_back(static_cast<T*>(f.component));
    }

    // Objects built by a load or an instantiation are staged: no hooks run until CommitStaged activates
    // them (OnCreate and OnEnable in hierarchy order, then OnStart for all of them).
    GameObject& CreateStagedObject(std::string name, Transform* parent, int sceneId);
    void CommitStaged(const std::vector<GameObject*>& roots);
    // Deletes staged objects without any hook (a failed load).
    void DiscardStaged(const std::vector<GameObject*>& roots);

    // ---- frames: each one tick of 1/60 s of real time (see Time.h)
    void StepFrame();
    void StepFrames(int count);
    void StepSeconds(double seconds);  // Time::TicksFor(seconds) frames
    FramePhase Phase() const { return _phase; }
    bool InFrame() const { return _phase != FramePhase::Idle; }

    // Application end (window closed, end of run, SIGINT/SIGTERM): destroys every scene, so teardown
    // hooks run, then commits the preference store. Idempotent.
    void Quit();
    bool HasQuit() const { return _quit; }
    // Application end asked for from inside the game (a quit button): Quit() runs at the end of the
    // current frame, or of the next one when asked between frames, so no hook is torn down under itself.
    void RequestQuit() { _quitRequested = true; }

    // ---- services
    const Clock& GetClock() const { return _clock; }  // read-only: only the engine advances it
    Random& GetRandom() { return _random; }
    TaskScheduler& Tasks() { return *_tasks; }
    SequenceRunner& Sequences() { return *_sequences; }
    TweenManager& Tweens() { return *_tweens; }
    TweenManager* TweensIfRunning() { return _tweens.get(); }  // none while the engine is made or ends
    SceneManager& Scenes() { return *_scenes; }
    PreferenceStore& Prefs() { return *_prefs; }
    const EngineOptions& Options() const { return _options; }
    template <class T>
    T& System() {
        if (T* t = FindSystem<T>()) return *t;
        throw std::logic_error("engine system not registered");
    }
    // The first lookup of a type searches the systems; later ones read what it found.
    template <class T>
    T* FindSystem() {
        static const size_t key = NextSystemKey();
        if (key < _systemCache.size() && _systemCache[key]) return static_cast<T*>(_systemCache[key]);
        for (auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                if (key >= _systemCache.size()) _systemCache.resize(key + 1, nullptr);
                _systemCache[key] = t;
                return t;
            }
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& Systems() const { return _systems; }

    // Changes whenever an object gets a parent or a component: caches of what sits where (which canvas
    // is a root, which scaler it has) compare it instead of searching again.
    std::uint64_t StructureVersion() const { return _structureVersion; }
    void NoteStructureChange() { ++_structureVersion; }

    ExecutionContext CurrentContext() const { return _context; }
    // Runs `fn` as `context` (tasks and sequences resume with the context they started in).
    template <class F>
    void RunAs(const ExecutionContext& context, F&& fn) {
        const ExecutionContext saved = _context;
        _context = context;
        fn();
        _context = saved;
    }

    // ---- scenes (used by SceneManager)
    int NewSceneId() { return _nextSceneId++; }
    int ActiveSceneId() const { return _activeSceneId; }
    void SetActiveSceneId(int id) { _activeSceneId = id; }
    // Destroys every root object of the scene now, then the scene's tasks.
    void UnloadScene(int sceneId);
    // Every system's complaints about a scene's "settings" (file and path named), before it loads.
    std::vector<LoadError> CheckSceneSettings(const nlohmann::json& settings, const std::string& file) const;
    void NotifySceneLoaded(int sceneId, const nlohmann::json& settings);

  private:
    friend class GameObject;
    friend class Component;
    friend class Time;  // SetTimeScale, the one setting game code may change

    void RunFixedStep();
    void RunHook(int hook);
    void RunStarts();
    void FlushDestroyed();
    void TearDown(GameObject& root);
    void DeleteTree(GameObject& object);
    void RemoveObject(GameObject& object);

    // Lifecycle helpers called by GameObject/Component.
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void CreateComponent(Component& c);
    void CallHook(Component& c, void (Component::*hook)());
    void Register(Component& c, int hook);
    void Unregister(Component& c, int hook);

    EngineOptions _options;
    Clock _clock;
    Random _random;
    FramePhase _phase = FramePhase::Idle;
    ExecutionContext _context;
    bool _quit = false;
    std::uint64_t _structureVersion = 1;
    bool _quitRequested = false;

    std::vector<std::unique_ptr<GameObject>> _objects;
    struct Found {
        int object;       // the owner's instance id
        int order;        // the component's place among the owner's matches
        void* component;  // a T* of the query that found it
    };
    mutable std::vector<Found> _foundScratch;  // FindObjectsOfType's sorting list, kept between queries
    class SubtreeList;
    std::deque<std::vector<Handle>> _subtreeLists;  // Reissue's and TearDown's walks, one per nesting level
    size_t _subtreeDepth = 0;                       // lists in use
    std::vector<Component*> _hooks[3];
    bool _hooksDirty[3] = {false, false, false};
    std::vector<Handle> _pendingStarts;
    std::vector<Handle> _destroyQueue;
    std::vector<Handle> _startsDue, _destroyDue;  // the rounds RunStarts and FlushDestroyed walk

    int _nextSceneId = 1;
    int _activeSceneId = 0;

    std::unique_ptr<TaskScheduler> _tasks;
    std::unique_ptr<SequenceRunner> _sequences;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<PreferenceStore> _prefs;
    std::unique_ptr<SceneManager> _scenes;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    // Systems found by FindSystem, at their type's key (the systems never change after construction).
    std::vector<EngineSystem*> _systemCache;
    static size_t NextSystemKey();
    static size_t NextLocalKey();
    std::unique_ptr<ComponentRegistry> _components;
    std::vector<std::shared_ptr<void>> _locals;  // at their type's key (Local)
};

}  // namespace engine
