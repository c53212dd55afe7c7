#include "HeadlessRunner.h"

#include "AppStart.h"
#include "StopSignals.h"
#include "autopilot/Autopilot.h"
#include "stats/EconomyReport.h"
#include "stats/PlayStatistics.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace {

class Digest {
  public:
    void Add(std::string_view text) {
        for (unsigned char c : text) {
            _hash ^= c;
            _hash *= 1099511628211ull;
        }
        _hash ^= 0xff;  // separator
        _hash *= 1099511628211ull;
    }
    std::uint64_t Value() const { return _hash; }

  private:
    std::uint64_t _hash = 14695981039346656037ull;
};

void AddTree(Digest& digest, engine::GameObject& object, size_t& count) {
    const glm::vec3 p = object.GetTransform().Position();
    auto mm = [](float v) { return static_cast<long long>(std::llround(static_cast<double>(v) * 1000.0)); };
    digest.Add(fmt::format("{}{}@{},{},{}", object.ActiveInHierarchy() ? "" : "-", object.Path(), mm(p.x),
                           mm(p.y), mm(p.z)));
    ++count;
    for (engine::Transform* child : object.GetTransform().Children())
        AddTree(digest, child->GetGameObject(), count);
}

}  // namespace

int RunHeadless(const AppOptions& options) {
    if (options.quiet) engine::log::SetConsoleLevel(engine::LogLevel::Warning);

    const engine::EngineOptions engineOptions = MakeEngineOptions(options);

    // Before the engine opens the saved game: a signal from here on ends the run with a save.
    app::StopSignals signals;
    engine::Engine engine(engineOptions);
    engine::SceneManager& scenes = engine.Scenes();

    std::vector<std::string> visited;
    scenes.SceneLoadedEvent.Subscribe(&visited,
                                      [&visited](const engine::SceneInfo& s) { visited.push_back(s.name); });

    // Started before the first scene, so the file begins with the game's first frame.
    auto& audio = engine.System<engine::Audio>();
    std::string audioError;
    if (!options.audioOut.empty() && !audio.StartCapture(options.audioOut, audioError)) {
        std::fprintf(stderr, "headless: --audio-out: %s\n", audioError.c_str());
        engine.Quit();
        return 1;
    }
    engine::SceneLoadOperation first = LoadFirstScene(engine, options);
    if (!first.Succeeded()) {
        std::fprintf(stderr, "headless: the first scene did not load: %s\n",
                     first.Error() ? first.Error()->ToString().c_str() : "unknown error");
        scenes.SceneLoadedEvent.Unsubscribe(&visited);
        engine.Quit();
        return 1;
    }

    const long long frames = std::llround(options.seconds / engineOptions.frameStep);
    long long stepped = 0;
    Stats::PlayStatistics statistics;
    std::optional<Autopilot::Autopilot> autopilot;
    if (options.autoplay) autopilot.emplace();
    while (stepped < frames && app::StopSignals::Received() == 0) {
        if (autopilot) autopilot->Update(engine);
        engine.StepFrame();
        audio.CaptureFrame();
        statistics.Sample(engine);
        ++stepped;
    }
    const int stoppedBy = app::StopSignals::Received();

    Digest digest;
    for (const std::string& name : visited) digest.Add(name);
    size_t objects = 0;
    for (int scene : {0, scenes.ActiveScene().id})
        for (engine::GameObject* root : engine.RootObjects(scene)) AddTree(digest, *root, objects);
    const double gameSeconds = engine.GetClock().time;

    scenes.SceneLoadedEvent.Unsubscribe(&visited);
    const bool audioWritten = audio.FinishCapture(audioError);
    engine.Quit();

    std::string route;
    for (const std::string& name : visited) route += (route.empty() ? "" : " -> ") + name;
    std::printf("scenes: %s\n", route.c_str());
    std::printf("frames: %lld\n", stepped);
    std::printf("game seconds: %.3f\n", gameSeconds);
    std::printf("objects: %zu\n", objects);
    std::printf("digest: %016llx\n", static_cast<unsigned long long>(digest.Value()));
    for (const Stats::LevelCompletion& c : statistics.Completions())
        std::printf("completed: %s at %.1f game seconds (%.1f game minutes after it began)\n",
                    c.level.c_str(), c.time, (c.time - c.started) / 60.0);
    if (stoppedBy != 0)
        std::printf("stopped: %s after %lld frames\n", app::StopSignals::Name(stoppedBy), stepped);
    std::fflush(stdout);
    if (!audioWritten) {
        std::fprintf(stderr, "headless: --audio-out: %s\n", audioError.c_str());
        return 1;
    }
    if (!options.audioOut.empty()) std::printf("audio: %s\n", options.audioOut.c_str());
    if (!options.report.empty()) {
        std::string error;
        if (!Stats::WriteReport(statistics, options.report, error)) {
            std::fprintf(stderr, "headless: %s\n", error.c_str());
            return 1;
        }
        std::printf("report: %s and %s\n", options.report.c_str(), Stats::HtmlPathFor(options.report).c_str());
    }
    return 0;
}
