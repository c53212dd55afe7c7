// Scene loading: a 1,000-object scene file read, parsed, built, linked and activated (the previous copy
// unloaded each time), and a template of 10 objects instantiated.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneManager.h"

namespace {

// One field of each kind: number, string, vector, a reference to another object's transform and a
// list of references to other parts. Loading it covers both value conversion and the linking of
// ids to pointers.
class BenchPart : public engine::Component {
  public:
    // The strings are the keys MakeObjects writes under "fields", so a renamed field has to change
    // in both places.
    static void Reflect(engine::ComponentType<BenchPart>& t) {
        t.Field("_speed", &BenchPart::_speed)
            .Field("_label", &BenchPart::_label)
            .Field("_offset", &BenchPart::_offset)
            .Field("_next", &BenchPart::_next)
            .Field("_peers", &BenchPart::_peers);
    }

  private:
    float _speed = 1.0f;
    std::string _label;
    glm::vec3 _offset{0.0f};
    engine::Transform* _next = nullptr;
    std::vector<BenchPart*> _peers;
};

// `count` objects in groups of ten (a root and nine children), each with a BenchPart linked to others.
nlohmann::json MakeObjects(int count) {
    nlohmann::json objects = nlohmann::json::array();
    // A remainder is dropped: a count of 25 gives two groups, 20 objects.
    for (int g = 0; g < count / 10; ++g) {
        nlohmann::json root = {
            {"name", "Group " + std::to_string(g)}, {"id", g * 10}, {"position", {g, 0, 0}}};
        root["children"] = nlohmann::json::array();
        for (int i = 0; i < 10; ++i) {
            const int id = g * 10 + i;
            // For g = 3 and i = 9 the object is 39 and its part 100039; _next wraps round to 30,
            // the root, and _peers names parts 100030 and 100039, the group's first and last. The
            // offset of 100000 keeps part ids clear of object ids, which end at 999 for 1000
            // objects.
            nlohmann::json part = {{"type", "BenchPart"},
                                   {"id", 100000 + id},
                                   {"fields",
                                    {{"_speed", 1.5},
                                     {"_label", "part"},
                                     {"_offset", {0, 1, 0}},
                                     {"_next", g * 10 + (i + 1) % 10},
                                     {"_peers", {100000 + g * 10, 100000 + g * 10 + 9}}}}};
            if (i == 0) {
                root["components"] = {part};
            } else {
                root["children"].push_back(
                    {{"name", "Part"}, {"id", id}, {"position", {0, i, 0}}, {"components", {part}}});
            }
        }
        objects.push_back(root);
    }
    return objects;
}

// The process id keeps simultaneous runs in separate folders, but fixtures within one process
// share a path, so one must be gone before the next is made.
struct Fixture {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("scene-bench-" + std::to_string(getpid()));
    std::unique_ptr<engine::Engine> engine;
    Fixture() {
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
        // Each temporary stream closes at the end of its statement, so the files are complete
        // before the engine is constructed on the folder.
        std::ofstream(root / "scenes/scene-list.json") << R"({"scenes": ["Big"]})";
        std::ofstream(root / "scenes/Big.json") << nlohmann::json{{"objects", MakeObjects(1000)}}.dump(1);
        std::ofstream(root / "templates/Group.json") << MakeObjects(10)[0].dump(1);
        engine::EngineOptions o;
        o.prefsFile = root / "prefs.db";
        o.assetRoot = root;
        engine = std::make_unique<engine::Engine>(o);
    }
    ~Fixture() {
        // The engine goes first because its preference file lies in the folder removed next.
        engine.reset();
        std::filesystem::remove_all(root);
    }
};

void BM_LoadScene1000Objects(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        engine::SceneLoadOperation op = f.engine->Scenes().LoadScene("Big");
        if (!op.Succeeded()) state.SkipWithError("load failed");
    }
    // Read after the loop, so a figure that grew with the iterations would show earlier copies
    // staying alive.
    state.counters["objects"] = static_cast<double>(f.engine->ObjectCount());
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

// The JSON parse alone, for the share of the load above that is spent in the JSON library.
void BM_ParseScene1000ObjectsJsonOnly(benchmark::State& state) {
    Fixture f;
    std::ifstream in(f.root / "scenes/Big.json");
    // Read into memory before the loop to keep file access out of the timing.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseScene1000ObjectsJsonOnly)->Unit(benchmark::kMillisecond);

void BM_Instantiate10ObjectTemplate(benchmark::State& state) {
    Fixture f;
    auto t = f.engine->Scenes().LoadTemplate("Group");
    if (!t) {
        state.SkipWithError("template failed");
        return;
    }
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(t.Value());
        // Destroying the copy is not timed, but it is done each round so that copies do not pile
        // up.
        state.PauseTiming();
        f.engine->DestroyImmediate(*copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate10ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

// The name has to match the "type" that MakeObjects writes.
ENGINE_REGISTER_COMPONENT(BenchPart, "BenchPart");
