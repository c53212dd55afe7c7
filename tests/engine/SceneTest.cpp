// Scene and template files on a real Engine: errors, links, instantiation, load order and unloading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Task.h"
#include "engine/Tween.h"

namespace scenetest {

// Global because scene files create the components by type name, so a test cannot hand them an
// object to report to. The order of entries is part of what the tests compare.
std::vector<std::string> g_journal;  // "create A", "destroy A", ...
// SetUp() resets it to zero. A value above zero after an unload means that something outlived its
// scene.
int g_resumed = 0;                   // tasks and sequences that ran after their wait

// Writes its label to the journal on creation and destruction. OnCreate already sees the label
// from the file, so the entries also show that fields are filled in before the hook runs.
class Probe : public engine::Component {
  public:
    // Binds the key used under "fields" in the JSON to the member. Without that key the default
    // label stays.
    static void Reflect(engine::ComponentType<Probe>& t) { t.Field("_label", &Probe::_label); }
    std::string _label = "probe";

  protected:
    void OnCreate() override { g_journal.push_back("create " + _label); }
    void OnDestroy() override { g_journal.push_back("destroy " + _label); }
};

// A plain record, not a component. As the element type of a list in Linker it shows that
// references are also resolved inside nested values.
struct Stop {
    engine::Transform* _point = nullptr;
    float _wait = 1.0f;
    static void Reflect(engine::RecordType<Stop>& t) {
        t.Field("_point", &Stop::_point).Field("_wait", &Stop::_wait);
    }
};

// Has one field for each form a reference can take: object, transform, component, list of
// components, template, and records in a list. It has no hooks, and its pointers do not own what
// they point to.
class Linker : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<Linker>& t) {
        t.Field("_object", &Linker::_object)
            .Field("_transform", &Linker::_transform)
            .Field("_probe", &Linker::_probe)
            .Field("_probes", &Linker::_probes)
            .Field("_template", &Linker::_template)
            .Field("_stops", &Linker::_stops);
    }
    engine::GameObject* _object = nullptr;
    engine::Transform* _transform = nullptr;
    Probe* _probe = nullptr;
    std::vector<Probe*> _probes;
    engine::ObjectTemplate _template;
    std::vector<Stop> _stops;
};

// Waits in a task and in a sequence; neither may resume once its scene is gone.
class Waiter : public engine::Component {
  public:
    // A member, so a wait that resumed after the unload would write into a destroyed component.
    int _count = 0;

  protected:
    void OnCreate() override {
        // Forget() leaves nobody holding the task, so unloading the scene has to cancel it without
        // help from this component.
        WaitAsync().Forget();
        // This wait ends in a plain callback instead of a coroutine, and must be dropped with the
        // scene all the same.
        GetGameObject().GetEngine().Tweens().Move(GetTransform(), {5.0f, 0.0f, 0.0f}, 0.5f).OnComplete([] {
            ++g_resumed;
        });
        AwaitTweenAsync().Forget();
    }
    // Together with the three waits begun in OnCreate this makes four for each component, and each
    // would raise g_resumed once if it were allowed to finish.
    void OnEnable() override { StartSequence(WaitThenCount()); }

  private:
    engine::Task<> WaitAsync() {
        // The string lives in the coroutine frame across the wait. At 64 characters it is too long
        // for the usual in-place storage, so its heap memory is released only if the frame is
        // destroyed.
        std::string local(64, 'x');  // freed with the frame
        co_await engine::Delay(500);
        ++_count;
        ++g_resumed;
    }
    engine::Task<> AwaitTweenAsync() {
        // Here a task depends on a tween, so ending the tween at unload must not wake the task.
        co_await GetGameObject().GetEngine().Tweens().Jump(GetTransform(), {0.0f, 0.0f, 5.0f}, 1.0f, 1, 0.5f);
        ++g_resumed;
    }
    engine::Sequence WaitThenCount() {
        co_await engine::WaitSeconds(0.5);
        ++_count;
        ++g_resumed;
    }
};

// Asks for a load from inside a frame (its frame hook), once.
class Requester : public engine::Component {
  public:
    // An empty name means that there is no request. The test sets it between frames, and the next
    // OnFrame() picks it up.
    std::string scene;
    bool async = true;
    int requestFrame = -1;
    // Kept as a member so the test can follow the load after the frame in which it was requested.
    engine::SceneLoadOperation op;

  protected:
    void OnFrame() override {
        if (scene.empty()) return;
        auto& scenes = GetGameObject().GetEngine().Scenes();
        op = async ? scenes.LoadSceneAsync(scene) : scenes.LoadScene(scene);
        requestFrame = engine::Time::FrameCount();
        // Clearing the name makes the request happen once. Otherwise every later frame would ask
        // for the scene again.
        scene.clear();
    }
};

}  // namespace scenetest

// These names are what "type" in a scene or template file refers to. Requester is not registered
// because the test adds it directly in code.
ENGINE_REGISTER_COMPONENT(scenetest::Probe, "SceneTestProbe");
ENGINE_REGISTER_COMPONENT(scenetest::Linker, "SceneTestLinker");
ENGINE_REGISTER_COMPONENT(scenetest::Waiter, "SceneTestWaiter");

using namespace scenetest;

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_journal.clear();
        g_resumed = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run in parallel processes out of each
        // other's folders.
        _root = std::filesystem::temp_directory_path() /
                ("scene-test-" + std::to_string(getpid()) + "-" + info->name());
        // An interrupted run may have left a folder of the same name, so the test starts from an
        // empty one.
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "scenes");
        std::filesystem::create_directories(_root / "templates");
        // The position in the list is the build index: First is 0, Second is 1, Broken is 2.
        // Broken has no file yet; the test for faulty files writes it.
        Write("scenes/scene-list.json",
              R"({"startScene": "First", "scenes": ["First", "Second", "Broken"]})");
        Write("scenes/First.json", R"({"objects": [{"name": "A", "components": [
                                         {"type": "SceneTestProbe", "fields": {"_label": "first"}}]}]})");
        Write("scenes/Second.json", R"({"settings": {"nav": 1}, "objects": [{"name": "B", "components": [
                                          {"type": "SceneTestProbe", "fields": {"_label": "second"}}]}]})");
        engine::EngineOptions o;
        o.prefsFile = _root / "prefs.db";
        o.assetRoot = _root;
        _engine = std::make_unique<engine::Engine>(o);
    }
    void TearDown() override {
        // The engine has to go before the folder, since its preference file and assets lie in
        // there.
        _engine.reset();
        std::filesystem::remove_all(_root);
    }
    void Write(const std::string& relative, const std::string& text) {
        // Replaces earlier content and closes the file within the statement, so a test can rewrite
        // a scene and load it straight away.
        std::ofstream(_root / relative) << text;
    }
    engine::SceneManager& Scenes() { return _engine->Scenes(); }

    std::filesystem::path _root;
    std::unique_ptr<engine::Engine> _engine;
};

// Each case overwrites the same listed scene, loads it, and checks the file, path and message of
// the error. It then confirms that the scene loaded before is untouched.
TEST_F(SceneTest, BrokenFilesNameTheFieldAndLoadNothing) {
    // Good is a usable template for the cases whose fault lies in the instance. BadTemplate gives
    // a number to a string field, so the fault lies in the template itself.
    Write("templates/Good.json", R"({"name": "G", "components": [{"type": "SceneTestProbe"}]})");
    Write("templates/BadTemplate.json",
          R"({"name": "T", "components": [{"type": "SceneTestProbe", "fields": {"_label": 3}}]})");
    // 40 levels of objects in a template, made 30 levels down in the scene: 70 levels in all.
    auto nested = [](int depth, const std::string& leaf) {
        // Wraps the leaf in depth objects. A depth of 2 with leaf {} gives {"children":
        // [{"children": [{}]}]}.
        std::string text;
        for (int i = 0; i < depth; ++i) text += R"({"children": [)";
        text += leaf;
        for (int i = 0; i < depth; ++i) text += "]}";
        return text;
    };
    Write("templates/Deep.json", nested(40, "{}"));
    // Neither file passes the limit of 64 alone. Only a check that adds the depth of the instance
    // to that of the template can refuse this scene.
    const std::string tooDeep = R"({"objects": [)" + nested(30, R"({"template": "Deep"})") + "]}";
    // The expected path ends at the "template" key of the instance in the scene, 30 children down,
    // and not at a place inside the template.
    std::string deepPath = "/objects/0";
    for (int i = 0; i < 30; ++i) deepPath += "/children/0";
    deepPath += "/template";
    struct Case {
        // Only pointers are stored, so the strings behind tooDeep and deepPath must stay alive and
        // unchanged while the cases are used.
        const char* text;
        const char* path;
        const char* message;  // part of it
    };
    // An empty path stands for the whole document, as with unparsable text or a missing "objects".
    // Some values are chosen closely: 1e39 is a valid double but above the largest float, about
    // 3.4e38, and the ids 1 and "1" count as the same id. When a template is at fault, the path
    // still points to the place in the scene that names it, and the message carries the template's
    // own file and path.
    const Case cases[] = {
        {R"({"objects": [)", "", "invalid JSON"},
        {R"({"objects": [], "objects": []})", "/objects", "key given twice"},
        {R"({"objects": [{"position": [0, 1e39, 0]}]})", "/objects/0/position/1", "number out of range"},
        {tooDeep.c_str(), deepPath.c_str(), "objects nest deeper than 64 levels"},
        {R"({"objects": {}})", "/objects", "expected an array of objects, got an object"},
        {R"({"settings": {}})", "", "a scene needs \"objects\""},
        {R"({"objects": [], "setting": {}})", "/setting", "unknown key 'setting'"},
        {R"({"objects": [{"name": "A", "posiiton": [0, 0, 0]}]})", "/objects/0/posiiton",
         "unknown key 'posiiton'"},
        {R"({"objects": [{"name": "A", "position": [0, 0]}]})", "/objects/0/position", "array of 3 numbers"},
        {R"({"objects": [{"name": 5}]})", "/objects/0/name", "expected a string, got an integer"},
        {R"({"objects": [{}, {"components": [{"type": "Nope"}]}]})", "/objects/1/components/0/type",
         "unknown component type 'Nope'"},
        {R"({"objects": [{"children": [{"components": [{"type": "SceneTestProbe"},
             {"type": "SceneTestProbe", "fields": {"_lable": "x"}}]}]}]})",
         "/objects/0/children/0/components/1/fields/_lable", "SceneTestProbe has no field '_lable'"},
        {R"({"objects": [{"components": [{"type": "SceneTestProbe", "fields": {"_label": true}}]}]})",
         "/objects/0/components/0/fields/_label", "expected a string, got a boolean"},
        {R"({"objects": [{"components": [{"type": "SceneTestLinker", "fields": {"_probe": 99}}]}]})",
         "/objects/0/components/0/fields/_probe", "no object or component with id 99"},
        {R"({"objects": [{"id": 1, "name": "Empty"},
             {"components": [{"type": "SceneTestLinker", "fields": {"_probes": [1]}}]}]})",
         "/objects/1/components/0/fields/_probes/0", "object 'Empty' has no SceneTestProbe"},
        {R"({"objects": [{"id": 1, "components": [{"type": "SceneTestLinker", "id": 2}]},
             {"components": [{"type": "SceneTestLinker", "fields": {"_probe": 2}}]}]})",
         "/objects/1/components/0/fields/_probe", "is not a SceneTestProbe"},
        {R"({"objects": [{"id": 1}, {"id": "1"}]})", "/objects/1/id", "id 1 is used twice"},
        {R"({"objects": [{"template": "Missing"}]})", "/objects/0/template",
         "template 'Missing' cannot be used"},
        {R"({"objects": [{"components": [{"type": "SceneTestLinker", "fields": {"_template": "BadTemplate"}}]}]})",
         "/objects/0/components/0/fields/_template",
         "templates/BadTemplate.json /components/0/fields/_label"},
        {R"({"objects": [{"name": "A", "overrides": {}}]})", "/objects/0/overrides", "only to an instance"},
        {R"({"objects": [{"template": "Good", "name": 3}]})", "/objects/0/name", "expected a string"},
        {R"({"objects": [{"template": "Good", "overrides": {"SceneTestLinker": {}}}]})",
         "/objects/0/overrides/SceneTestLinker", "root object has no component 'SceneTestLinker'"},
    };
    // A working scene comes first, so that every failing load has something it could wrongly tear
    // down.
    ASSERT_TRUE(Scenes().LoadScene("First").Succeeded());
    const size_t objects = _engine->ObjectCount();
    for (const Case& k : cases) {
        Write("scenes/Broken.json", k.text);
        // Cleared for each case, so any entry found below comes from this load alone.
        g_journal.clear();
        engine::LogCapture log;
        engine::SceneLoadOperation op = Scenes().LoadScene("Broken");
        ASSERT_TRUE(op.IsDone());
        // An ASSERT, because the checks that follow dereference the error.
        ASSERT_NE(op.Error(), nullptr) << k.text;
        EXPECT_EQ(op.Error()->file, "scenes/Broken.json");
        EXPECT_EQ(op.Error()->path, k.path) << k.text;
        EXPECT_NE(op.Error()->message.find(k.message), std::string::npos)
            << k.text << "\n -> " << op.Error()->message;
        EXPECT_TRUE(log.Contains(op.Error()->ToString()));
        // Nothing was built or torn down: the previous scene stays as it was.
        EXPECT_EQ(_engine->ObjectCount(), objects);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty journal.
        EXPECT_TRUE(g_journal.empty()) << g_journal.front();
        EXPECT_EQ(Scenes().ActiveSceneName(), "First");
    }
}

TEST_F(SceneTest, ReferencesResolveToObjectsComponentsAndLists) {
    Write("templates/Item.json", R"({"name": "Item"})");
    // The document is passed in already parsed, under a name that is not in the scene list.
    // Several references point to objects that come later in the text, such as id 3, so links can
    // be resolved only once the whole tree exists.
    ASSERT_TRUE(Scenes()
                    .LoadSceneFromJson("Links", nlohmann::json::parse(R"({"objects": [
        {"name": "A", "id": 1, "components": [{"type": "SceneTestProbe", "id": "probeA", "fields": {"_label": "a"}}]},
        {"name": "B", "id": 2, "position": [1, 2, 3], "components": [
            {"type": "SceneTestLinker", "fields": {
                "_object": "probeA", "_transform": 3, "_probe": 1, "_probes": [3, "probeA", null],
                "_template": "Item", "_stops": [{"_point": 1}, {"_point": 3, "_wait": 2}]}}],
         "children": [{"name": "C", "id": 3, "active": false, "components": [
             {"type": "SceneTestProbe", "fields": {"_label": "c"}}]}]}]})"))
                    .Succeeded());
    engine::GameObject* a = _engine->FindObject("A");
    engine::GameObject* b = _engine->FindObject("B");
    ASSERT_TRUE(a && b);
    auto* linker = b->GetComponent<Linker>();
    // C is reached through its parent, as the first child of B.
    engine::GameObject& c = b->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(linker->_object, a);                        // a component id given to an object field
    EXPECT_EQ(linker->_transform, &c.GetTransform());     // an inactive object is still linked
    EXPECT_EQ(linker->_probe, a->GetComponent<Probe>());  // an object id given to a component field
    // The null entry keeps its place in the list, so there are three elements and not two.
    ASSERT_EQ(linker->_probes.size(), 3u);
    EXPECT_EQ(linker->_probes[0], c.GetComponent<Probe>());
    EXPECT_EQ(linker->_probes[1], a->GetComponent<Probe>());
    EXPECT_EQ(linker->_probes[2], nullptr);
    EXPECT_EQ(linker->_template.Name(), "Item");
    ASSERT_EQ(linker->_stops.size(), 2u);  // references inside records inside a list
    EXPECT_EQ(linker->_stops[0]._point, &a->GetTransform());
    EXPECT_EQ(linker->_stops[1]._point, &c.GetTransform());
    EXPECT_FLOAT_EQ(linker->_stops[1]._wait, 2.0f);
    EXPECT_EQ(b->GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(g_journal, (std::vector<std::string>{"create a"}));  // C is inactive: no hooks yet
}

TEST_F(SceneTest, InstantiatedCopiesAreIndependentAndLinkInsideThemselves) {
    // The root's linker refers to id 2, a child described further down in the same template. Each
    // copy must link to its own child, not to that of another copy.
    Write("templates/Pair.json", R"({"name": "Pair", "components": [
            {"type": "SceneTestProbe", "fields": {"_label": "root"}},
            {"type": "SceneTestLinker", "fields": {"_transform": 2, "_probe": 2}}],
        "children": [{"name": "Part", "id": 2, "position": [0, 1, 0], "components": [
            {"type": "SceneTestProbe", "fields": {"_label": "part"}}]}]})");
    Write("templates/Sleeper.json", R"({"name": "Sleeper", "active": false, "components": [
            {"type": "SceneTestProbe", "fields": {"_label": "sleeper"}}]})");
    auto pair = Scenes().LoadTemplate("Pair");
    ASSERT_TRUE(pair) << pair.Error().ToString();
    std::filesystem::remove(_root / "templates/Pair.json");  // parsed once: the cache answers from now on
    // With the file gone, this call can succeed only from the cache.
    ASSERT_TRUE(Scenes().LoadTemplate("Pair"));

    engine::GameObject& holder = _engine->CreateObject("Holder");
    holder.GetTransform().SetPosition({10, 0, 0});
    // With a parent, the copy sits at its local position below it: holder (10, 0, 0) plus part (0,
    // 1, 0) puts the part at (10, 1, 0).
    engine::GameObject* one = engine::Instantiate(pair.Value(), &holder.GetTransform());
    // glm::quat takes w first, so this is the identity rotation and the part ends up at (0, 1, 5).
    engine::GameObject* two = engine::Instantiate(pair.Value(), glm::vec3(0, 0, 5), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(one && two);
    ASSERT_NE(one, two);
    for (engine::GameObject* copy : {one, two}) {
        Linker* l = copy->GetComponent<Linker>();
        engine::Transform& part = *copy->GetTransform().GetChild(0);
        EXPECT_EQ(l->_transform, &part);
        EXPECT_EQ(l->_probe, part.GetGameObject().GetComponent<Probe>());
    }
    EXPECT_EQ(one->GetTransform().GetChild(0)->Position(), glm::vec3(10, 1, 0));
    EXPECT_EQ(two->GetTransform().GetChild(0)->Position(), glm::vec3(0, 1, 5));
    // Changing one copy must reach neither the other copy nor the shared template data.
    one->GetComponent<Probe>()->_label = "changed";
    EXPECT_EQ(two->GetComponent<Probe>()->_label, "root");
    // Hooks run copy by copy, and within a copy the root comes before its child.
    EXPECT_EQ(g_journal,
              (std::vector<std::string>{"create root", "create part", "create root", "create part"}));

    // An inactive template root: no hooks until it is activated.
    g_journal.clear();
    auto sleeper = Scenes().LoadTemplate("Sleeper");
    ASSERT_TRUE(sleeper);
    engine::GameObject* s = engine::Instantiate(sleeper.Value());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(g_journal.empty());
    // Activation makes up for the creation hook that was held back when the copy was made.
    s->SetActive(true);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"create sleeper"}));
}

TEST_F(SceneTest, TemplateInstancesInSceneTakeOverridesAndSceneLinks) {
    // The child uses id 7, and so does an object in the scene below. The clash is deliberate, to
    // show that ids are looked up within their own file.
    Write("templates/Slot.json", R"({"name": "Slot", "components": [
            {"type": "SceneTestProbe", "fields": {"_label": "slot"}},
            {"type": "SceneTestLinker", "fields": {"_transform": 7}}],
        "children": [{"name": "Seat", "id": 7}]})");
    // Overrides are grouped by the type name of a component on the instance's root. The second
    // instance has no name and no overrides, so it keeps what the template says.
    ASSERT_TRUE(Scenes()
                    .LoadSceneFromJson("Room", nlohmann::json::parse(R"({"objects": [
        {"name": "Target", "id": 7},
        {"template": "Slot", "id": 1, "name": "Slot 1", "position": [2, 0, 0],
         "overrides": {"SceneTestProbe": {"_label": "first slot"}, "SceneTestLinker": {"_object": 7}}},
        {"template": "Slot", "id": 2}]})"))
                    .Succeeded());
    engine::GameObject* first = _engine->FindObject("Slot 1");
    engine::GameObject* second = _engine->FindObject("Slot");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetTransform().Position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(first->GetComponent<Probe>()->_label, "first slot");
    // The first instance's override must not have changed the template that the second is made
    // from.
    EXPECT_EQ(second->GetComponent<Probe>()->_label, "slot");
    // Id 7 means the template's own child inside the template, the scene's Target in the scene file.
    EXPECT_EQ(first->GetComponent<Linker>()->_transform, first->GetTransform().GetChild(0));
    EXPECT_EQ(first->GetComponent<Linker>()->_object, _engine->FindObject("Target"));
}

TEST_F(SceneTest, LoadsReplaceTheSceneInOrderAndKeepSurvivors) {
    engine::GameObject& keeper = _engine->CreateObject("Keeper");  // made before any load: survives loads
    // The reference stays valid through all the loads below because its object is never unloaded.
    auto& requester = keeper.AddComponent<Requester>();
    std::vector<engine::SceneInfo> loaded;
    // The address of the vector serves as the key of the subscription, and the same key removes it
    // at the end of the test.
    Scenes().SceneLoadedEvent.Subscribe(&loaded, [&](const engine::SceneInfo& s) { loaded.push_back(s); });

    ASSERT_TRUE(Scenes().LoadStartScene().Succeeded());  // outside a frame: at once
    EXPECT_EQ(Scenes().ActiveSceneName(), "First");
    ASSERT_EQ(loaded.size(), 1u);

    // Asynchronous, asked inside frame 1: not done in that frame, done in phase 11 of frame 2.
    requester.scene = "Second";
    // The frame hook of the requester makes the request during this step.
    _engine->StepFrame();
    EXPECT_EQ(requester.requestFrame, 1);
    EXPECT_FALSE(requester.op.IsDone());
    EXPECT_EQ(Scenes().ActiveSceneName(), "First");
    _engine->StepFrame();
    ASSERT_TRUE(requester.op.Succeeded());
    EXPECT_EQ(Scenes().ActiveSceneName(), "Second");
    EXPECT_EQ(Scenes().ActiveSceneBuildIndex(), 1);
    // The fallback of 0 differs from the 1 in the file, so a lost setting would be noticed.
    EXPECT_EQ(Scenes().ActiveSceneSettings().value("nav", 0), 1);
    // The old scene is destroyed before the new one is created, so the two never exist side by
    // side.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"create first", "destroy first", "create second"}));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].name, "Second");
    EXPECT_EQ(loaded[1].buildIndex, 1);
    EXPECT_EQ(_engine->FindObject("Keeper"), &keeper);
    EXPECT_EQ(_engine->FindObject("A"), nullptr);

    // Immediate, asked inside a frame: done at the end of that same frame. By build index too.
    requester.scene = "First";
    requester.async = false;
    _engine->StepFrame();
    EXPECT_TRUE(requester.op.Succeeded());
    EXPECT_EQ(Scenes().ActiveSceneName(), "First");
    // Called between frames, so the load is complete when the call returns.
    EXPECT_TRUE(Scenes().LoadScene(1).Succeeded());
    EXPECT_EQ(Scenes().ActiveSceneName(), "Second");

    // Unknown names and indices are logged and change nothing.
    g_journal.clear();
    engine::LogCapture log;
    EXPECT_FALSE(Scenes().LoadSceneAsync("Nowhere").Succeeded());
    // The list has three scenes, so the valid indices are 0 to 2.
    EXPECT_FALSE(Scenes().LoadScene(7).Succeeded());
    // Succeeded() is false for a load that is still waiting, too. Two more frames show that
    // nothing arrives late.
    _engine->StepFrames(2);
    EXPECT_TRUE(log.Contains("scene 'Nowhere' is not in the scene list"));
    EXPECT_TRUE(log.Contains("no scene with build index 7"));
    EXPECT_EQ(Scenes().ActiveSceneName(), "Second");
    EXPECT_TRUE(g_journal.empty());

    // Application end destroys the active scene with its hooks.
    _engine->Quit();
    // One entry only: the journal was cleared after Second had been loaded, and the surviving
    // Keeper has no probe.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"destroy second"}));
    // The engine lives until TearDown(), after the local vector is gone, so the handler that
    // refers to it has to be removed here.
    Scenes().SceneLoadedEvent.Unsubscribe(&loaded);
}

TEST_F(SceneTest, UnloadedSceneResumesNoTaskSequenceOrTween) {
    // Replaces the fixture's First scene. Two waiters make sure that unloading cancels the waits
    // of more than one object.
    Write("scenes/First.json", R"({"objects": [{"name": "W", "components": [{"type": "SceneTestWaiter"}]},
                                             {"name": "W2", "components": [{"type": "SceneTestWaiter"}]}]})");
    ASSERT_TRUE(Scenes().LoadScene("First").Succeeded());
    _engine->StepFrames(3);
    // Shows that waits really are under way. Without this, the zeros at the end would prove
    // nothing.
    EXPECT_GT(_engine->Tasks().PendingCount(), 0u);
    EXPECT_GT(_engine->Sequences().RunningCount(), 0u);
    // Even outside a frame, an asynchronous load is not finished when the call returns.
    EXPECT_TRUE(Scenes().LoadSceneAsync("Second").IsDone() == false);
    // Longer than the half second of the tweens and sequences, so any that survived the unload
    // would have finished and raised the counter.
    _engine->StepSeconds(1.0);
    EXPECT_EQ(Scenes().ActiveSceneName(), "Second");
    EXPECT_EQ(g_resumed, 0);
    // The counts must fall to zero as well: work that merely stalled would leave g_resumed at 0
    // but still be listed here.
    EXPECT_EQ(_engine->Tasks().PendingCount(), 0u);
    EXPECT_EQ(_engine->Sequences().RunningCount(), 0u);
    EXPECT_EQ(_engine->Tweens().RunningCount(), 0u);
}
