/*
 * Loads scenes and templates by name or from JSON and keeps track of the one active scene. Every
 * load request becomes a shared state that the returned operation also holds. Enqueue either
 * completes it on the spot or leaves it for CompletePendingLoads, and both ways end in Complete.
 * Complete builds the new scene fully staged before it unloads the old one, so a scene that fails
 * to build leaves the current one running. Templates are read once, checked by a trial build and
 * cached by name, failures included.
 */
#include "engine/SceneManager.h"

#include <fmt/format.h>

#include "SceneBuilder.h"
#include "engine/Engine.h"
#include "engine/JsonDocument.h"
#include "engine/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Reads and parses assets/<relative>; errors name the file relative to the asset root.
Result<json> ReadAsset(const std::filesystem::path& root, const std::string& relative) {
    return engine::ReadJsonFile<json>(root / relative, relative);
}

// Names become part of a path below the asset root. Empty names, a leading slash, backslashes and
// ".." anywhere are refused, so "a..b" fails too, while a slash inside a name, as in "caves/one",
// is accepted.
bool IsSafeAssetName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.front() != '/';
}

}  // namespace

const std::string& SceneLoadOperation::SceneName() const {
    // The function returns a reference, so an operation without a state needs a string that
    // outlives the call.
    static const std::string none;
    return _state ? _state->name : none;
}

SceneManager::SceneManager(Engine& engine) : _engine(engine) {}

SceneManager::~SceneManager() = default;

// ------------------------------------------------------------------ the scene list

void SceneManager::LoadList() {
    if (_listLoaded) return;
    // Set before reading, so a list that cannot be loaded is reported once and not read again on
    // each request. The names then stay empty, and requests by name or index are refused.
    _listLoaded = true;
    Result<json> doc = ReadAsset(_engine.Options().assetRoot, SCENE_LIST_FILE);
    if (!doc) {
        log::Error("Scene list not loaded: {}", doc.Error().ToString());
        return;
    }
    FieldReader r(SCENE_LIST_FILE);
    const json& j = doc.Value();
    std::vector<std::string> names;
    std::string start;
    if (!j.is_object()) {
        r.Expected("an object with \"scenes\"", j);
    } else {
        for (auto it = j.begin(); it != j.end() && !r.Failed(); ++it) {
            auto scope = r.Enter(it.key());
            if (it.key() == "scenes") {
                if (detail::ReadValue(it.value(), names, r))
                    for (size_t i = 0; i < names.size() && !r.Failed(); ++i) {
                        auto s = r.Enter(i);
                        if (!IsSafeAssetName(names[i]))
                            r.Fail(fmt::format("'{}' is not a usable scene name", names[i]));
                        else if (std::find(names.begin(), names.begin() + static_cast<long>(i), names[i]) !=
                                 names.begin() + static_cast<long>(i))
                            r.Fail(fmt::format("scene '{}' is listed twice", names[i]));
                    }
            } else if (it.key() == "startScene") {
                detail::ReadValue(it.value(), start, r);
            } else if (it.key() != "comment") {
                r.Fail(fmt::format("unknown key '{}' (keys: scenes, startScene, comment)", it.key()));
            }
        }
        // An empty startScene counts as not given. The check waits until the loop is over because
        // "startScene" may be visited before or after "scenes".
        if (!r.Failed() && !start.empty() && std::find(names.begin(), names.end(), start) == names.end()) {
            auto scope = r.Enter("startScene");
            r.Fail(fmt::format("start scene '{}' is not in the list", start));
        }
    }
    if (r.Failed()) {
        log::Error("Scene list not loaded: {}", r.Error().ToString());
        return;
    }
    // Stored only after the whole document has passed, so a faulty list is never half in effect.
    _sceneNames = std::move(names);
    _startScene = std::move(start);
}

const std::vector<std::string>& SceneManager::SceneNames() {
    LoadList();
    return _sceneNames;
}

// Returns the position in the scene list, or -1 for a name that is not there.
int SceneManager::BuildIndexOf(std::string_view name) {
    LoadList();
    auto it = std::find(_sceneNames.begin(), _sceneNames.end(), name);
    return it == _sceneNames.end() ? -1 : static_cast<int>(it - _sceneNames.begin());
}

std::string SceneManager::StartSceneName() {
    LoadList();
    // Without an explicit start scene the first listed one is used; an empty result means that
    // there is none.
    if (!_startScene.empty()) return _startScene;
    return _sceneNames.empty() ? std::string() : _sceneNames.front();
}

// ------------------------------------------------------------------ requests

SceneLoadOperation SceneManager::LoadScene(std::string_view name) {
    return Request(name, -1, false);
}
SceneLoadOperation SceneManager::LoadScene(int buildIndex) {
    return Request({}, buildIndex, false);
}
SceneLoadOperation SceneManager::LoadSceneAsync(std::string_view name) {
    return Request(name, -1, true);
}
SceneLoadOperation SceneManager::LoadSceneAsync(int buildIndex) {
    return Request({}, buildIndex, true);
}

SceneLoadOperation SceneManager::LoadStartScene() {
    const std::string start = StartSceneName();
    if (start.empty()) return Refuse("", "no start scene: the scene list is empty");
    return LoadScene(start);
}

// Skips the scene list, so the name need not be listed; it serves for messages and for the scene's
// info.
SceneLoadOperation SceneManager::LoadSceneFromJson(std::string name, json document) {
    auto s = std::make_shared<detail::SceneLoadState>();
    s->name = std::move(name);
    s->document = std::move(document);
    return Enqueue(std::move(s));
}

SceneLoadOperation SceneManager::Request(std::string_view name, int buildIndex, bool async) {
    LoadList();
    auto s = std::make_shared<detail::SceneLoadState>();
    s->async = async;
    // The callers pass either a name or an index, with an empty name or -1 for the other. An empty
    // name together with a negative index falls to the else branch, where the lookup fails because
    // the list cannot hold an empty name, and the message reports the index.
    if (name.empty() && buildIndex >= 0) {
        if (buildIndex >= static_cast<int>(_sceneNames.size()))
            return Refuse("", fmt::format("no scene with build index {} (the scene list holds {})",
                                          buildIndex, _sceneNames.size()));
        s->name = _sceneNames[static_cast<size_t>(buildIndex)];
        s->buildIndex = buildIndex;
    } else {
        s->buildIndex = BuildIndexOf(name);
        if (s->buildIndex < 0)
            return Refuse(std::string(name), name.empty()
                                                 ? fmt::format("no scene with build index {}", buildIndex)
                                                 : fmt::format("scene '{}' is not in the scene list", name));
        s->name = std::string(name);
    }
    return Enqueue(std::move(s));
}

SceneLoadOperation SceneManager::Enqueue(std::shared_ptr<detail::SceneLoadState> s) {
    s->requestFrame = _engine.GetClock().frameCount;
    // Completes at once only between frames and outside another load. Within a frame, or when a
    // hook or handler asks during a load, swapping scenes here would pull objects away from code
    // that is still running, so the request waits.
    if (!s->async && !_engine.InFrame() && !_completing)
        Complete(*s);
    else
        _pending.push_back(s);
    return SceneLoadOperation(std::move(s));
}

// The refusal never enters the queue. The failure event is raised before the caller has the
// operation, which comes back already done and with its error set.
SceneLoadOperation SceneManager::Refuse(std::string name, std::string message) {
    log::Error("Scene not loaded: {}", message);
    auto s = std::make_shared<detail::SceneLoadState>();
    s->name = std::move(name);
    s->done = true;
    s->error = LoadError{SCENE_LIST_FILE, "", std::move(message)};
    SceneLoadFailedEvent.Raise(s->name, *s->error);
    return SceneLoadOperation(std::move(s));
}

// ------------------------------------------------------------------ completing a load

void SceneManager::CompletePendingLoads() {
    // A call made from within a load returns here, so loads do not nest.
    if (_pending.empty() || _completing) return;
    const int frame = _engine.GetClock().frameCount;
    std::vector<std::shared_ptr<detail::SceneLoadState>> due;
    std::deque<std::shared_ptr<detail::SceneLoadState>> later;
    for (auto& s : _pending) {
        // For requests made in frame 10, a plain one is due at the next call in frame 10 and an
        // async one not before frame 11.
        if (s->async ? frame > s->requestFrame : frame >= s->requestFrame)
            due.push_back(std::move(s));
        else
            later.push_back(std::move(s));
    }
    // The queue is replaced before any load runs, so requests made by hooks during these loads
    // land in the new queue and wait for a later call.
    _pending = std::move(later);
    for (auto& s : due) Complete(*s);
}

// Runs one load from reading to notices. Up to the point where the outgoing scene is unloaded,
// every error leaves through fail with the active scene untouched.
void SceneManager::Complete(detail::SceneLoadState& s) {
    _completing = true;
    // Clears the flag on every way out, early returns included. It goes off only after the events
    // below have been raised, so a handler that requests a load gets it queued.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_completing};
    auto fail = [&](LoadError error) {
        log::Error("Scene '{}' not loaded: {}", s.name, error.ToString());
        s.error = std::move(error);
        s.done = true;
        SceneLoadFailedEvent.Raise(s.name, *s.error);
    };

    // Doubles as the path below the asset root and as the name in messages; for a scene given as
    // data it is only a label.
    const std::string file =
        s.document ? fmt::format("<scene data '{}'>", s.name) : "scenes/" + s.name + ".json";
    json doc;
    if (s.document) {
        doc = std::move(*s.document);
        s.document.reset();
    } else {
        Result<json> read = ReadAsset(_engine.Options().assetRoot, file);
        if (!read) return fail(read.Error());
        doc = std::move(read.Value());
    }

    // 1. build everything staged
    const int sceneId = _engine.NewSceneId();
    SceneBuilder b(_engine, file, sceneId);
    FieldReader& r = b.Reader();
    // A scene without "settings" is checked and loaded with an empty object.
    json settings = json::object();
    if (!doc.is_object()) {
        r.Expected("an object with \"objects\" and \"settings\"", doc);
    } else {
        // Unknown keys are looked for first, so a misspelt key fails before any object is built.
        for (auto it = doc.begin(); it != doc.end() && !r.Failed(); ++it)
            if (it.key() != "objects" && it.key() != "settings" && it.key() != "comment") {
                auto scope = r.Enter(it.key());
                r.Fail(
                    fmt::format("unknown key '{}' of a scene (keys: objects, settings, comment)", it.key()));
            }
        if (auto it = doc.find("settings"); !r.Failed() && it != doc.end()) {
            auto scope = r.Enter("settings");
            if (it->is_object())
                settings = *it;
            else
                r.Expected("an object", *it);
        }
        auto objects = doc.find("objects");
        if (!r.Failed() && objects == doc.end()) r.Fail("a scene needs \"objects\"");
        if (!r.Failed()) {
            auto scope = r.Enter("objects");
            if (!objects->is_array()) r.Expected("an array of objects", *objects);
            for (size_t i = 0; !r.Failed() && i < objects->size(); ++i) {
                auto s2 = r.Enter(i);
                b.Build((*objects)[i], nullptr);
            }
        }
    }
    // Waits for the last object, so that an entry can refer to one listed after it.
    if (!r.Failed()) b.ResolveReferences();
    // Settings are checked while everything is still staged, so a bad setting can still be undone
    // by Discard.
    if (!r.Failed())
        for (const LoadError& e : _engine.CheckSceneSettings(settings, file)) r.FailAt(e.path, e.message);
    if (b.Failed()) {
        LoadError error = b.Error();
        b.Discard();
        return fail(std::move(error));
    }

    // 2. the outgoing scene goes, with its hooks and tasks. Its teardown may make new root objects in it
    // (an OnDestroy that instantiates): those go too.
    const int outgoing = _active.id;
    // Id 0 means that no scene is active. After the first unload there are at most four more, so a
    // teardown that keeps making new objects cannot hold up the load forever.
    if (outgoing != 0) {
        _engine.UnloadScene(outgoing);
        for (int pass = 0; pass < 4 && !_engine.RootObjects(outgoing).empty(); ++pass)
            _engine.UnloadScene(outgoing);
    }

    // 3. the incoming scene is the active one, its objects wake up
    _active = SceneInfo{s.name, s.buildIndex, sceneId};
    _activeSettings = std::move(settings);
    _engine.SetActiveSceneId(sceneId);
    _engine.CommitStaged(b.Roots());

    // 4. notices
    s.done = true;
    _engine.NotifySceneLoaded(sceneId, _activeSettings);
    // A copy, so handlers keep a steady value even if _active changes while the event is raised.
    const SceneInfo loaded = _active;
    SceneLoadedEvent.Raise(loaded);
}

void SceneManager::UnloadAll() {
    // Marks waiting loads as done with an error, so code holding their operations does not wait
    // forever. No failure event is raised for them.
    for (auto& s : _pending) {
        s->done = true;
        s->error = LoadError{"", "", "the application ended before the load"};
    }
    _pending.clear();
    if (_active.id != 0) _engine.UnloadScene(_active.id);
    _active = SceneInfo{};
    _activeSettings = json::object();
    _engine.SetActiveSceneId(0);
}

// ------------------------------------------------------------------ templates

Result<ObjectTemplate> SceneManager::LoadTemplate(std::string_view name) {
    const std::string key(name);
    if (auto it = _templates.find(key); it != _templates.end()) return ObjectTemplate(it->second);
    // A template that failed once gives the same error again without another read, so correcting
    // its file has no effect on this manager.
    if (auto it = _templateErrors.find(key); it != _templateErrors.end()) return it->second;
    const std::string file = "templates/" + key + ".json";
    if (!IsSafeAssetName(name))
        return LoadError{file, "", fmt::format("'{}' is not a usable template name", name)};
    Result<json> doc = ReadAsset(_engine.Options().assetRoot, file);
    if (!doc) {
        _templateErrors.emplace(key, doc.Error());
        return doc.Error();
    }
    auto asset =
        std::make_shared<detail::TemplateAsset>(detail::TemplateAsset{key, file, std::move(doc.Value())});
    // Listed before it is checked, so a template that names itself in a field finds itself.
    _templates.emplace(key, asset);
    // The trial build may come back here for the templates that this one uses, so they are loaded
    // and cached along the way.
    Result<ObjectTemplate> checked = CheckTemplate(asset);
    if (!checked) {
        _templates.erase(key);
        _templateErrors.emplace(key, checked.Error());
    }
    return checked;
}

// Checked like a template from a file, but not listed by name: it lives only as long as someone
// holds it, and LoadTemplate does not find it.
Result<ObjectTemplate> SceneManager::MakeTemplate(std::string name, json root) {
    std::string file = fmt::format("<template data '{}'>", name);
    return CheckTemplate(std::make_shared<detail::TemplateAsset>(
        detail::TemplateAsset{std::move(name), std::move(file), std::move(root)}));
}

// Looks for the component type in the template's own root entry, then in the template that this
// root is an instance of, and so on down the chain. Children are not searched, and a template that
// does not load gives false.
bool SceneManager::TemplateRootCarries(std::string_view name, std::string_view typeName) {
    Result<ObjectTemplate> t = LoadTemplate(name);
    // A template that loads has been built once, so its chain of instances ends (a template that
    // contains itself does not load); the bound only keeps the loop finite on principle.
    for (int depth = 0; t && depth < SceneBuilder::MAX_OBJECT_DEPTH; ++depth) {
        const json& root = t.Value()._asset->root;
        if (auto components = root.find("components"); components != root.end() && components->is_array())
            for (const json& c : *components)
                if (c.is_object() && c.value("type", "") == typeName) return true;
        auto base = root.find("template");
        if (base == root.end() || !base->is_string()) return false;
        t = LoadTemplate(base->get_ref<const std::string&>());
    }
    return false;
}

Result<ObjectTemplate> SceneManager::CheckTemplate(std::shared_ptr<detail::TemplateAsset> asset) {
    // A trial build: every field read, every link resolved, then deleted without hooks.
    Result<GameObject*> trial = SceneBuilder::BuildTemplate(_engine, *asset, nullptr, 0);
    if (!trial) return trial.Error();
    // Only the fact that it could be built matters; instances are built afresh from the JSON.
    _engine.DiscardStaged({trial.Value()});
    return ObjectTemplate(std::move(asset));
}

}  // namespace engine
