// The engine: objects and their lifecycle, the frame, scenes and the application's end.
//
//   objects                 creation, staging, destruction, lookup
//   component lifecycle     creation, enabling, first enable, destruction hooks
//   the frame               the phases of one frame, in order
//   scenes and application end
//   time facade
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Task.h"
#include "engine/Tween.h"

namespace engine {
namespace {

// Not owned. The Engine constructor, Engine::Scope and the destructor set it and put the earlier
// value back.
Engine* g_current = nullptr;

// The services of ENGINE_REGISTER_SYSTEM (tools and tests), filled before main.
std::vector<SystemRegistration>& RegisteredSystems() {
    // Built at the first call, so registrars in other source files can add to it during static
    // initialisation, whichever of them runs first.
    static std::vector<SystemRegistration> regs;
    return regs;
}

constexpr int MAX_TICKS_PER_FRAME = 8;  // a time scale above 8 runs at 8

}  // namespace

SystemRegistrar::SystemRegistrar(int order, std::function<std::unique_ptr<EngineSystem>(Engine&)> make) {
    RegisteredSystems().push_back({order, std::move(make)});
}

const char* ToString(FramePhase phase) {
    switch (phase) {
        case FramePhase::Idle:
            return "idle";
        case FramePhase::Clock:
            return "clock";
        case FramePhase::Input:
            return "input";
        case FramePhase::PhysicsTick:
            return "physics tick";
        case FramePhase::PhysicsStep:
            return "physics step";
        case FramePhase::FrameHooks:
            return "frame hooks";
        case FramePhase::Navigation:
            return "navigation";
        case FramePhase::Tasks:
            return "tasks";
        case FramePhase::Sequences:
            return "sequences";
        case FramePhase::Tweens:
            return "tweens";
        case FramePhase::LateHooks:
            return "late hooks";
        case FramePhase::Destruction:
            return "destruction";
        case FramePhase::SceneLoad:
            return "scene load";
    }
    return "?";
}

// _random is seeded from _options after the move, so _options must be declared before _random in
// the class.
Engine::Engine(EngineOptions options) : _options(std::move(options)), _random(_options.seed) {
    // Current while it is made; the first engine of the process stays current.
    Engine* const previous = g_current;
    PreferenceStore* const previousStore = PreferenceStore::Current();
    g_current = this;
    _components = std::make_unique<ComponentRegistry>(ComponentRegistry::Instance());
    // A negative start tick becomes 0.
    _clock.tick = std::max<Ticks>(_options.startTick, 0);
    _tasks = std::make_unique<TaskScheduler>(*this);
    _sequences = std::make_unique<SequenceRunner>(*this);
    _tweens = std::make_unique<TweenManager>(*this);
    const auto prefsFile =
        _options.prefsFile.empty()
            ? PreferenceStore::DefaultFolder(_options.dataFolderName) / PreferenceStore::FILE_NAME
            : _options.prefsFile;
    _prefs = std::make_unique<PreferenceStore>(prefsFile);
    PreferenceStore::SetCurrent(_prefs.get());
    _scenes = std::make_unique<SceneManager>(*this);

    // Three sources are joined: the engine's own, those registered before main, then those in the
    // options. The stable sort keeps that sequence among equal orders, so an options system with
    // order 100 is made after PhysicsWorld, which also has 100.
    std::vector<SystemRegistration> regs = EngineSystems();
    regs.insert(regs.end(), RegisteredSystems().begin(), RegisteredSystems().end());
    regs.insert(regs.end(), _options.systems.begin(), _options.systems.end());
    std::stable_sort(regs.begin(), regs.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    // This vector's order is also the order in which the systems are called in each phase. A make
    // function can use the services created above, but not the systems that sort after it.
    for (const SystemRegistration& r : regs) _systems.push_back(r.make(*this));
    if (previous) {
        g_current = previous;
        PreferenceStore::SetCurrent(previousStore);
    }
}

// The counter belongs to the process and not to one engine, so a key handed out once is never
// given to a second caller, whichever engine is current. The first key is 0.
size_t Engine::NextLocalKey() {
    static size_t next = 0;
    return next++;
}

Engine::Scope::Scope(Engine& engine) : _previous(g_current), _previousStore(PreferenceStore::Current()) {
    // The same engine again (a frame of the one engine) changes nothing, so a store a test made current
    // stays current.
    if (_previous == &engine) return;
    g_current = &engine;
    PreferenceStore::SetCurrent(engine._prefs.get());
}

Engine::Scope::~Scope() {
    // Equal when the constructor returned early; the preference store is then left as it is.
    if (g_current == _previous) return;
    g_current = _previous;
    PreferenceStore::SetCurrent(_previousStore);
}

size_t Engine::NextSystemKey() {
    static size_t next = 0;
    return next++;
}

Engine::~Engine() {
    // Current while it ends; afterwards the engine that was current before, none if that was this one.
    Engine* const previous = g_current == this ? nullptr : g_current;
    PreferenceStore* const previousStore = previous ? PreferenceStore::Current() : nullptr;
    g_current = this;
    if (previous) PreferenceStore::SetCurrent(_prefs.get());
    // Every object is torn down with its hooks while the services still exist; nothing is saved. Roots
    // go in creation order, as a scene unload takes them (an object listed first in its scene ends while
    // the rest of the scene still exists), whatever order earlier removals left the object list in.
    _phase = FramePhase::Idle;
    std::vector<GameObject*> rootObjects;
    for (const auto& o : _objects)
        if (!o->GetTransform().Parent()) rootObjects.push_back(o.get());
    std::sort(rootObjects.begin(), rootObjects.end(),
              [](auto* a, auto* b) { return a->InstanceId() < b->InstanceId(); });
    // Roots are kept as handles because the hooks of one root may destroy a later one, whose
    // handle then gives null.
    std::vector<Handle> roots;
    for (GameObject* o : rootObjects) roots.push_back(o->GetHandle());
    for (Handle h : roots)
        if (auto* o = static_cast<GameObject*>(h.Get())) TearDown(*o);
    while (!_objects.empty()) DeleteTree(_objects.back()->GetTransform().Root().GetGameObject());
    // The services end only after the objects, since TearDown and DeleteTree both call
    // _sequences->StopAll.
    _scenes.reset();
    _tasks.reset();
    _sequences.reset();
    _tweens.reset();
    _systemCache.clear();
    _systems.clear();
    _locals.clear();
    // Cleared before the store is freed, so that PreferenceStore::Current() is not left pointing
    // at it.
    if (PreferenceStore::Current() == _prefs.get()) PreferenceStore::SetCurrent(nullptr);
    _prefs.reset();
    g_current = previous;
    if (previous) PreferenceStore::SetCurrent(previousStore);
}

// For callers that cannot work without an engine. TryCurrent returns null instead, which the
// default template loader of FieldReader relies on.
Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no Engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

// ------------------------------------------------------------------ objects

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    // A child belongs to its parent's scene; the active scene counts for roots only.
    const int scene = parent ? parent->GetGameObject().SceneId() : _activeSceneId;
    auto owned = std::make_unique<GameObject>(*this, std::move(name), scene);
    GameObject& o = *owned;
    // The object remembers its slot in _objects, which lets RemoveObject take it out without a
    // search. Whatever moves an entry must update this index.
    o._engineIndex = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) {
        o._transform._parent = parent;
        parent->_children.push_back(&o._transform);
    }
    // There are no components yet, so no hook runs. This settles whether the object is active,
    // which decides whether AddComponent creates and enables a component at once.
    o.RefreshActive();
    return o;
}

// Builds an object that stays inert: while _staged is set RefreshActive keeps it inactive, so
// components can be added without running OnCreate or OnEnable, and RootObjects leaves it out. It
// ends in CommitStaged or DiscardStaged.
GameObject& Engine::CreateStagedObject(std::string name, Transform* parent, int sceneId) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name), sceneId);
    GameObject& o = *owned;
    o._staged = true;
    o._engineIndex = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) {
        o._transform._parent = parent;
        parent->_children.push_back(&o._transform);
    }
    return o;
}

namespace {
// Only gathers the object and its descendants, parents first; the flags themselves are cleared by
// CommitStaged.
void ClearStaged(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.GetTransform().Children()) ClearStaged(c->GetGameObject(), out);
}
}  // namespace

// Flags are cleared on every tree before the first RefreshActive. Hooks run during activation, and
// one in the first tree may activate an object in the second, which would stay inactive if it were
// still staged.
void Engine::CommitStaged(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* r : roots) ClearStaged(*r, all);
    for (GameObject* o : all) o->_staged = false;
    // Handles are taken before any hook runs, since activating one root may destroy another.
    std::vector<Handle> handles;
    for (GameObject* r : roots) handles.push_back(r->GetHandle());
    for (Handle h : handles)
        if (auto* r = static_cast<GameObject*>(h.Get())) r->RefreshActive();
}

// Goes straight to DeleteTree, so staged components get neither OnDisable nor OnDestroy; they
// never had OnCreate either.
void Engine::DiscardStaged(const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) {
        r->_transform.DetachFromParent();
        DeleteTree(*r);
    }
}

// During a frame the object is only marked and queued, so code still working with it keeps a valid
// object until FlushDestroyed. Outside a frame it is torn down before this returns. A repeated
// call stops at the flag.
void Engine::Destroy(GameObject& object) {
    if (object._destroyPending) return;
    if (!InFrame()) {
        DestroyImmediate(object);
        return;
    }
    object._destroyPending = true;
    _destroyQueue.push_back(object.GetHandle());
}

// Does not look at _destroyPending first, so UnloadScene also takes objects that are already
// queued. Their queued handles then give null in FlushDestroyed and are skipped.
void Engine::DestroyImmediate(GameObject& object) {
    object._destroyPending = true;
    TearDown(object);
}

// Moves the whole tree up to its root, not just the given object, into scene 0. Quit unloads that
// scene separately, after all the others.
void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.GetTransform().Root().GetGameObject();
    root.SetSceneRecursive(0);
}

std::vector<GameObject*> Engine::RootObjects(int sceneId) const {
    std::vector<GameObject*> out;
    for (const auto& o : _objects)
        if (!o->GetTransform().Parent() && o->SceneId() == sceneId && !o->_staged) out.push_back(o.get());
    // RemoveObject fills gaps with the last object, so the order of _objects says nothing about
    // age; sorting by id gives a stable result.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->InstanceId() < b->InstanceId(); });
    return out;
}

// Among active objects of the same name the lowest instance id wins, whatever their order in
// _objects. Inactive and staged objects are not found. This scans all objects on each call.
GameObject* Engine::FindObject(std::string_view name) const {
    GameObject* best = nullptr;
    for (const auto& o : _objects)
        if (o->ActiveInHierarchy() && o->Name() == name && (!best || o->InstanceId() < best->InstanceId()))
            best = o.get();
    return best;
}

namespace {
// Parents come before their children, so TearDown runs its hooks from the root downwards.
void CollectSubtree(GameObject& o, std::vector<Handle>& out) {
    out.push_back(o.GetHandle());
    for (Transform* c : o.GetTransform().Children()) CollectSubtree(c->GetGameObject(), out);
}
}  // namespace

// A subtree's handle list from the kept lists, one per nesting level (a teardown's hooks may tear down
// other subtrees at once), handed back when the walk ends: objects handed out from pools and destroyed
// during play allocate no list once the lists have their size.
class Engine::SubtreeList {
  public:
    // The depth picks the list: an outer teardown uses list 0, and one started from its hooks uses
    // list 1, leaving the outer walk untouched. A list is added only when a depth is reached for
    // the first time.
    SubtreeList(Engine& engine, GameObject& root) : _engine(engine) {
        if (_engine._subtreeLists.size() <= _engine._subtreeDepth) _engine._subtreeLists.emplace_back();
        _list = &_engine._subtreeLists[_engine._subtreeDepth++];
        _list->clear();
        CollectSubtree(root, *_list);
    }
    // Depth works as a stack, so these objects must end in the reverse order of their creation;
    // local variables do.
    ~SubtreeList() { --_engine._subtreeDepth; }
    SubtreeList(const SubtreeList&) = delete;
    SubtreeList& operator=(const SubtreeList&) = delete;
    const std::vector<Handle>& Handles() const { return *_list; }

  private:
    Engine& _engine;
    std::vector<Handle>* _list;  // stable: the lists live in a deque
};

// Gives the objects and components of a subtree new handles without rebuilding them: handles held
// elsewhere go stale, while the engine's own queues are rewritten to the new ones. Without that
// rewrite a queued OnStart or destruction would be silently dropped.
void Engine::Reissue(GameObject& root) {
    const SubtreeList list(*this, root);
    const std::vector<Handle>& subtree = list.Handles();
    for (Handle old : subtree) {
        auto* o = static_cast<GameObject*>(old.Get());
        if (!o) continue;
        auto renew = [this](Object& target) {
            // Must be read before NewGeneration, as it is the value to look for in the queues.
            const Handle before = target.GetHandle();
            target.NewGeneration();
            // The two due lists are included because this may be called from a hook while
            // RunStarts or FlushDestroyed is still walking them.
            for (auto* list : {&_pendingStarts, &_destroyQueue, &_startsDue, &_destroyDue})
                for (Handle& h : *list)
                    if (h == before) h = target.GetHandle();
        };
        renew(*o);
        for (const auto& c : o->_components) renew(*c);
    }
}

// Works in three steps: disable every component of the subtree, then run OnDestroy on every
// created one, then free the tree. By the time the first OnDestroy runs, the whole subtree has
// been through OnDisable.
void Engine::TearDown(GameObject& root) {
    // Hooks may tear down other objects at once (outside a frame), this subtree's ancestors included:
    // everything is reached through handles and checked after each hook.
    const Handle rootHandle = root.GetHandle();
    const SubtreeList list(*this, root);
    const std::vector<Handle>& subtree = list.Handles();
    for (Handle h : subtree) {
        auto* o = static_cast<GameObject*>(h.Get());
        if (!o) continue;
        // With the flag set RefreshActive cannot make the object active again, and with the active
        // state off a component added by a hook is neither created nor enabled.
        o->_destroyPending = true;
        o->_activeInHierarchy = false;
        // The handle is tested before o is touched, because a hook may have freed the object. The
        // size is read anew each round, because a hook may have added components.
        for (size_t i = 0; h.IsAlive() && i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            _sequences->StopAll(c);
            DeactivateComponent(c);  // only components enabled now get OnDisable
        }
    }
    for (Handle h : subtree) {
        auto* o = static_cast<GameObject*>(h.Get());
        if (!o) continue;
        for (size_t i = 0; h.IsAlive() && i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            // Components whose object was never active had no OnCreate and so get no OnDestroy.
            // The flag is cleared before the call, so a teardown nested in the hook cannot run it
            // twice.
            if (c._created) {
                c._created = false;
                CallHook(c, &Component::OnDestroy);
            }
        }
    }
    // A hook may have torn down the root or one of its ancestors; root would then refer to freed
    // memory.
    if (!rootHandle.IsAlive()) return;
    root._transform.DetachFromParent();
    DeleteTree(root);
}

// Frees a tree without calling component hooks, children before their parent. Each child is
// unlinked from both sides before the recursion, so the loop shrinks the list itself and the child
// no longer has a parent to detach from.
void Engine::DeleteTree(GameObject& object) {
    while (!object._transform._children.empty()) {
        Transform* child = object._transform._children.back();
        object._transform._children.pop_back();
        child->_parent = nullptr;
        DeleteTree(child->GetGameObject());
    }
    object._transform.DetachFromParent();
    for (auto& c : object._components) {
        // _hooks holds raw component pointers, so an entry left behind would point at freed
        // memory. For a component that is already disabled this does nothing.
        for (int h = 0; h < Component::HOOK_COUNT; ++h) Unregister(*c, h);
        _sequences->StopAll(*c);
    }
    RemoveObject(object);
}

// Removes in constant time by moving the last object into the gap: with five objects, removing
// index 1 puts the one from index 4 there and updates its _engineIndex. When the object is itself
// the last, nothing is moved.
void Engine::RemoveObject(GameObject& object) {
    const size_t index = object._engineIndex;
    std::unique_ptr<GameObject> owned = std::move(_objects[index]);
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_engineIndex = index;
    }
    _objects.pop_back();
    // Destroyed only now, when the list and its indexes are consistent again, in case a destructor
    // reaches the engine.
    owned.reset();
}

// ------------------------------------------------------------------ component lifecycle

void Engine::CallHook(Component& c, void (Component::*hook)()) {
    // Hooks nest, for example when an OnFrame activates another object, so the caller's context is
    // put back afterwards. An exception is logged and ends here; the other components still get
    // their turn.
    const ExecutionContext saved = _context;
    _context = {c._gameObject->SceneId(), c._gameObject->GetHandle()};
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        log::Error("Exception in {} on '{}': {}", c.TypeName().empty() ? "component" : c.TypeName(),
                   c._gameObject->Path(), e.what());
    } catch (...) {
        log::Error("Unknown exception in a component on '{}'", c._gameObject->Path());
    }
    _context = saved;
}

void Engine::CreateComponent(Component& c) {
    if (c._created) return;
    // Set before the call, so a hook that activates its own object again does not get a second
    // OnCreate.
    c._created = true;
    CallHook(c, &Component::OnCreate);
}

void Engine::ActivateComponent(Component& c) {
    if (c._enabledNow) return;
    c._enabledNow = true;
    // Registered before OnEnable runs, so if that hook disables the component, DeactivateComponent
    // finds the entries and removes them.
    for (int h = 0; h < Component::HOOK_COUNT; ++h) Register(c, h);
    const Handle alive = c.GetHandle();
    CallHook(c, &Component::OnEnable);
    if (!alive.IsAlive()) return;  // its object was destroyed at once by the hook
    // OnEnable may have disabled the component again; it is then not queued, and the next enabling
    // does it. _started means that OnStart is queued or done, and RunStarts takes it back if the
    // component is disabled by then.
    if (!c._started && c._enabledNow) {
        c._started = true;
        _pendingStarts.push_back(c.GetHandle());
    }
}

void Engine::DeactivateComponent(Component& c) {
    if (!c._enabledNow) return;
    // Cleared first, so disabling again from within OnDisable returns at once.
    c._enabledNow = false;
    for (int h = 0; h < Component::HOOK_COUNT; ++h) Unregister(c, h);
    CallHook(c, &Component::OnDisable);
}

void Engine::Register(Component& c, int hook) {
    // Skips a hook that is already listed or marked as unused. The mask has one bit per hook, so
    // hook 2 tests the value 4.
    if (c._hookIndex[hook] >= 0 || (c._unusedHooks & (1u << hook))) return;
    c._hookIndex[hook] = static_cast<int>(_hooks[hook].size());
    _hooks[hook].push_back(&c);
}

// Leaves a null in the slot instead of erasing it, because RunHook may be walking this list by
// index and other components remember their positions in it. RunHook closes the gaps at its end.
void Engine::Unregister(Component& c, int hook) {
    const int i = c._hookIndex[hook];
    if (i < 0) return;
    _hooks[hook][static_cast<size_t>(i)] = nullptr;
    c._hookIndex[hook] = -1;
    _hooksDirty[hook] = true;
}

void Engine::RunHook(int hook) {
    // Indexed by the Component::HOOK_ constants, so the order here must match their values.
    static constexpr void (Component::*HOOKS[])() = {&Component::OnFrame, &Component::OnPhysicsTick,
                                                     &Component::OnLateFrame};
    auto& list = _hooks[hook];
    // Fixed before the loop: components enabled by these hooks are appended and wait for the next
    // run. Access goes by index because appending may move the list's storage.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        CallHook(*c, HOOKS[hook]);
        // Once a hook is marked as unused it is taken off the list, and Register does not put it
        // back, so it costs no further calls.
        if (c->_unusedHooks & (1u << hook)) Unregister(*c, hook);
    }
    if (_hooksDirty[hook]) {
        // Closes the gaps while keeping the call order: A, null, B, null becomes A, B, and B's
        // stored index goes from 2 to 1.
        size_t j = 0;
        for (Component* c : list)
            if (c) {
                c->_hookIndex[hook] = static_cast<int>(j);
                list[j++] = c;
            }
        list.resize(j);
        _hooksDirty[hook] = false;
    }
}

void Engine::RunStarts() {
    // Starts made by these OnStart calls go on the emptied list and run in the next round. The two lists
    // trade places, so both keep their storage between frames.
    while (!_pendingStarts.empty()) {
        std::vector<Handle>& due = _startsDue;
        due.clear();
        due.swap(_pendingStarts);
        for (Handle h : due) {
            auto* c = static_cast<Component*>(h.Get());
            if (!c) continue;
            if (!c->_enabledNow) {  // disabled before its first frame: starts when enabled again
                c->_started = false;
                continue;
            }
            CallHook(*c, &Component::OnStart);
        }
    }
}

// ------------------------------------------------------------------ the frame

void Engine::StepFrames(int count) {
    for (int i = 0; i < count && !_quit; ++i) StepFrame();
}

void Engine::StepSeconds(double seconds) {
    // Each frame is one unscaled tick, so this counts real frames and ignores the time scale.
    // Zero, negative and NaN seconds step no frame.
    for (Ticks i = Time::TicksFor(seconds); i > 0 && !_quit; --i) StepFrame();
}

void Engine::StepFrame() {
    // Frames do not nest: a call from within a hook is ignored.
    if (_quit || InFrame()) return;
    const Scope current(*this);

    // 1. clock: whole ticks only; a time scale below 1 owes its part ticks to later frames.
    _phase = FramePhase::Clock;
    ++_clock.frameCount;
    ++_clock.unscaledTick;
    // At a time scale of 0.25 the carry goes 0.25, 0.5, 0.75, 1, so one frame in four gets a tick.
    // At 2.5 the frames get 2 and 3 ticks in turn.
    _clock.scaleCarry += _clock.timeScale;
    const double whole = std::floor(_clock.scaleCarry);
    _clock.scaleCarry -= whole;
    // The carry has already lost the full whole number, so ticks above the limit are dropped and
    // not owed: a scale of 10 gives 8 ticks, and the other 2 never come.
    _clock.ticksThisFrame = static_cast<int>(std::min(whole, double(MAX_TICKS_PER_FRAME)));
    _clock.tick += _clock.ticksThisFrame;
    // 2. input
    _phase = FramePhase::Input;
    for (auto& s : _systems) s->OnInputPhase();

    // 3. fixed steps
    _clock.fixedUnits += _clock.ticksThisFrame * Clock::UNITS_PER_TICK;
    while (_clock.fixedUnits >= Clock::UNITS_PER_FIXED_STEP) {
        _clock.fixedUnits -= Clock::UNITS_PER_FIXED_STEP;
        RunFixedStep();
    }

    // 4. frame hooks
    _phase = FramePhase::FrameHooks;
    // Before the hooks, so that a component waiting here gets OnStart ahead of its first OnFrame.
    // RunFixedStep does the same for OnPhysicsTick.
    RunStarts();
    RunHook(Component::HOOK_FRAME);

    // 5. navigation
    _phase = FramePhase::Navigation;
    for (auto& s : _systems) s->OnAfterFrameHooks(Time::DeltaTime());

    // 6. tasks
    _phase = FramePhase::Tasks;
    _tasks->ResumeDue();

    // 7. sequences
    _phase = FramePhase::Sequences;
    _sequences->Step();

    // 8. tweens
    _phase = FramePhase::Tweens;
    _tweens->Update(_clock.ticksThisFrame);

    // 9. late hooks
    _phase = FramePhase::LateHooks;
    RunHook(Component::HOOK_LATE);

    // 10. destruction
    _phase = FramePhase::Destruction;
    // Placed after the hooks, tasks, sequences and tweens, so an object destroyed earlier in the
    // frame still exists for all of them.
    FlushDestroyed();

    // 11. scene load
    _phase = FramePhase::SceneLoad;
    _scenes->CompletePendingLoads();
    // Takes destructions queued while the loads were completed, which would otherwise wait for the
    // next frame.
    FlushDestroyed();

    _phase = FramePhase::Idle;
    // A requested quit waits until the phase is Idle, when no hook list is being walked.
    if (_quitRequested) Quit();
}

void Engine::RunFixedStep() {
    ++_clock.fixedSteps;
    // While this is set Time::DeltaTime returns the fixed step, for the physics hooks and the
    // systems alike.
    _clock.inFixedStep = true;
    _phase = FramePhase::PhysicsTick;
    RunStarts();
    RunHook(Component::HOOK_PHYSICS);
    _phase = FramePhase::PhysicsStep;
    for (auto& s : _systems) s->OnPhysicsStep(Clock::FIXED_STEP);
    _clock.inFixedStep = false;
}

void Engine::FlushDestroyed() {
    // As RunStarts: destructions asked for by these teardowns go on the emptied list.
    while (!_destroyQueue.empty()) {
        std::vector<Handle>& due = _destroyDue;
        due.clear();
        due.swap(_destroyQueue);
        for (Handle h : due)
            if (auto* o = static_cast<GameObject*>(h.Get())) TearDown(*o);
    }
}

// ------------------------------------------------------------------ scenes and application end

void Engine::UnloadScene(int sceneId) {
    // Systems are told first, while the scene's objects still exist.
    for (auto& s : _systems) s->OnSceneUnloading(sceneId);
    for (GameObject* root : RootObjects(sceneId)) {
        Handle h = root->GetHandle();
        if (auto* o = static_cast<GameObject*>(h.Get())) DestroyImmediate(*o);
    }
    _tasks->DestroySceneTasks(sceneId);
}

std::vector<LoadError> Engine::CheckSceneSettings(const nlohmann::json& settings,
                                                  const std::string& file) const {
    std::vector<LoadError> errors;
    // Collects the errors of all systems instead of stopping at the first.
    for (const auto& s : _systems)
        for (LoadError& e : s->CheckSceneSettings(settings, file)) errors.push_back(std::move(e));
    return errors;
}

void Engine::NotifySceneLoaded(int sceneId, const nlohmann::json& settings) {
    for (auto& s : _systems) s->OnSceneLoaded(sceneId, settings);
}

void Engine::Quit() {
    if (_quit) return;
    const Scope current(*this);
    const FramePhase saved = _phase;
    // With the phase at Idle, Destroy acts at once. A queued destruction would be left over,
    // because no further frame runs once _quit is set.
    _phase = FramePhase::Idle;
    _scenes->UnloadAll();
    UnloadScene(0);
    // Saved after the teardown, so preferences written by OnDisable or OnDestroy are included. The
    // destructor does not save.
    _prefs->Save();
    _quit = true;
    _phase = saved;
}

// ------------------------------------------------------------------ time facade

Ticks Time::Tick() {
    return Engine::Current().GetClock().tick;
}
double Time::Now() {
    return SecondsOf(Tick());
}
Ticks Time::UnscaledTick() {
    return Engine::Current().GetClock().unscaledTick;
}
double Time::UnscaledTime() {
    return SecondsOf(UnscaledTick());
}
float Time::DeltaTime() {
    const Clock& c = Engine::Current().GetClock();
    if (c.inFixedStep) return Clock::FIXED_STEP;
    // Follows the ticks of this frame, so it is 0 in a frame without a tick, for example while the
    // time scale is 0. Code that divides by it must allow for that.
    return static_cast<float>(SecondsOf(c.ticksThisFrame));
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(Clock::TICK_SECONDS);
}
int Time::FrameTicks() {
    return Engine::Current().GetClock().ticksThisFrame;
}
Ticks Time::FixedStepCount() {
    return Engine::Current().GetClock().fixedSteps;
}
float Time::TimeScale() {
    return Engine::Current().GetClock().timeScale;
}
void Time::SetTimeScale(float s) {
    // Negative, NaN and infinite scales become 0, which stops scaled time; a NaN would otherwise
    // stay in scaleCarry for good.
    Engine::Current()._clock.timeScale = std::isfinite(s) && s > 0.0f ? s : 0.0f;
}
int Time::FrameCount() {
    return Engine::Current().GetClock().frameCount;
}
Ticks Time::TicksFor(double seconds) {
    if (!(seconds > 0.0)) return 0;  // negative and NaN
    // Rounds to the nearest tick, so a positive time shorter than half a tick gives 0.
    const double ticks = std::round(seconds * Clock::TICKS_PER_SECOND);
    // Compared as a double before the cast, because converting a value outside the range of Ticks
    // is undefined. Infinity therefore gives MAX_WAIT_TICKS.
    return ticks >= double(Clock::MAX_WAIT_TICKS) ? Clock::MAX_WAIT_TICKS : static_cast<Ticks>(ticks);
}
bool Time::HasPassed(Ticks start, double seconds) {
    return Tick() >= start + TicksFor(seconds);
}

}  // namespace engine
