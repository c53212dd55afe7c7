/*
 * Steps the engine without a window and prints a summary that scripts can compare. RunHeadless
 * fixes the order: signals, engine, event handlers, sound capture, first scene, then the frame
 * loop. The digest is taken while the scene still stands, Engine::Quit follows, and the store is
 * asked for a failed save after that. Each kind of failure has its own text, and those still set
 * at the end are joined into one line and exit status 1.
 */
#include "HeadlessRunner.h"

#include "AppStart.h"
#include "StopSignals.h"
#include "autopilot/Autopilot.h"
#include "stats/EconomyReport.h"
#include "stats/LevelBooks.h"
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
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace {

// A running hash in which order counts. The separator after each text keeps "ab", "c" apart from
// "a", "bc".
class Digest {
  public:
    void Add(std::string_view text) {
        // Read as unsigned char, since a negative char would widen to 64 bits with its high bits
        // set and change the hash.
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

// Adds an object before its children, depth first, so the order of siblings is part of the digest.
// Inactive objects are counted as well and marked with a leading "-".
void AddTree(Digest& digest, engine::GameObject& object, size_t& count) {
    const glm::vec3 p = object.GetTransform().Position();
    // Rounding to whole thousandths hides tiny differences: 0.0004 and -0.0002 both become 0, with
    // no "-0" in the text.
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
    // Held so that it can go before the run's last line: its store logs what it could not save at close.
    std::optional<engine::Engine> engineHolder;
    // This reference, like scenes and audio below, points into engineHolder and is dead after its
    // reset, so whatever the summary needs from the engine must be read before then.
    engine::Engine& engine = engineHolder.emplace(engineOptions);
    engine::SceneManager& scenes = engine.Scenes();

    std::vector<std::string> visited;
    // The address of the local serves as the subscription's key; Unsubscribe is given the same
    // one.
    scenes.SceneLoadedEvent.Subscribe(&visited,
                                      [&visited](const engine::SceneInfo& s) { visited.push_back(s.name); });
    // A scene the game asks for later (the router's level, the next level) that does not load ends the
    // run: the game would only idle in the scene it left.
    std::string sceneError;
    scenes.SceneLoadFailedEvent.Subscribe(
        &sceneError, [&sceneError](const std::string& name, const engine::LoadError& error) {
            if (sceneError.empty()) sceneError = "the scene '" + name + "' did not load: " + error.ToString();
        });

    // Started before the first scene, so the file begins with the game's first frame.
    auto& audio = engine.System<engine::Audio>();
    std::string audioError;
    // This way out and the next one do the same teardown: handlers off, Quit, the engine
    // destroyed, and the error printed last.
    if (!options.audioOut.empty() && !audio.StartCapture(options.audioOut, audioError)) {
        scenes.SceneLoadedEvent.Unsubscribe(&visited);
        scenes.SceneLoadFailedEvent.Unsubscribe(&sceneError);
        engine.Quit();
        engineHolder.reset();
        std::fprintf(stderr, "headless: FAILED: --audio-out: %s\n", audioError.c_str());
        return 1;
    }
    engine::SceneLoadOperation first = LoadFirstScene(engine, options);
    if (!first.Succeeded()) {
        const std::string error = first.Error() ? first.Error()->ToString() : "unknown error";
        scenes.SceneLoadedEvent.Unsubscribe(&visited);
        scenes.SceneLoadFailedEvent.Unsubscribe(&sceneError);
        engine.Quit();
        engineHolder.reset();
        std::fprintf(stderr, "headless: FAILED: the first scene did not load: %s\n", error.c_str());
        return 1;
    }
    // A text left over from loading the first scene would stop the loop before its first frame.
    sceneError.clear();

    // At 1/60 s a frame, 10 seconds make 600 frames.
    const long long frames = engine::Time::TicksFor(options.seconds);
    long long stepped = 0;
    Stats::PlayStatistics statistics;
    std::optional<Autopilot::Autopilot> autopilot;
    if (options.autoplay) autopilot.emplace();
    std::optional<Stats::LevelBooks> books;
    if (options.checkBooks) books.emplace();
    std::string booksError;
    // The stop conditions are looked at between frames, so a frame once begun is finished, sampled
    // and counted.
    while (stepped < frames && app::StopSignals::Received() == 0 && sceneError.empty() &&
           booksError.empty()) {
        // The autopilot acts before the step, so that its input belongs to this frame; sound and
        // statistics are taken after it.
        if (autopilot) autopilot->Update(engine);
        engine.StepFrame();
        audio.CaptureFrame();
        statistics.Sample(engine);
        ++stepped;
        // Watch sees every frame and decides whether there is something to check; a broken book
        // ends the loop at the next test.
        if (books && books->Watch(engine, statistics))
            if (const auto broken = books->Check(statistics))
                booksError = "a book broke: " + broken->ToString();
    }
    // Read once, so that a signal arriving during the teardown does not alter the summary.
    const int stoppedBy = app::StopSignals::Received();

    Digest digest;
    for (const std::string& name : visited) digest.Add(name);
    size_t objects = 0;
    // Scene 0 goes in before the active scene; swapping them would change the digest of an
    // identical run.
    for (int scene : {0, scenes.ActiveScene().id})
        for (engine::GameObject* root : engine.RootObjects(scene)) AddTree(digest, *root, objects);
    const double gameSeconds = engine::Time::Now();

    scenes.SceneLoadedEvent.Unsubscribe(&visited);
    scenes.SceneLoadFailedEvent.Unsubscribe(&sceneError);
    // Called with or without --audio-out, so a run without a capture counts on it returning true.
    if (!audio.FinishCapture(audioError)) audioError = "--audio-out: " + audioError;
    engine.Quit();
    // The last save failed when writes are still pending in a store that was meant to write them.
    const engine::PreferenceStore& store = engine.Prefs();
    // A read-only store may have writes pending without that being a failure.
    const std::string saveError =
        store.HasPendingWrites() && !store.IsReadOnly() ? store.LastSaveError() : std::string();

    std::string route;
    for (const std::string& name : visited) route += (route.empty() ? "" : " -> ") + name;
    std::printf("scenes: %s\n", route.c_str());
    std::printf("frames: %lld\n", stepped);
    std::printf("game seconds: %.3f\n", gameSeconds);
    std::printf("objects: %zu\n", objects);
    std::printf("digest: %016llx\n", static_cast<unsigned long long>(digest.Value()));
    // A level begun at 60 s and completed at 1260 s prints 1260.0 game seconds and 20.0 minutes.
    for (const Stats::LevelCompletion& c : statistics.Completions())
        std::printf("completed: %s at %.1f game seconds (%.1f game minutes after it began)\n",
                    c.level.c_str(), c.time, (c.time - c.started) / 60.0);
    if (stoppedBy != 0)
        std::printf("stopped: %s after %lld frames\n", app::StopSignals::Name(stoppedBy), stepped);
    if (books)
        std::printf("books: %d checks, %d of them with the coins, %s; at most %zu objects\n", books->Checks(),
                    books->BookedChecks(), booksError.empty() ? "all balanced" : "the last one broken",
                    books->MaxObjects());
    std::fflush(stdout);
    if (!options.audioOut.empty() && audioError.empty()) std::printf("audio: %s\n", options.audioOut.c_str());
    std::string reportError;
    if (!options.report.empty()) {
        if (Stats::WriteReport(statistics, options.report, reportError))
            std::printf("report: %s and %s\n", options.report.c_str(),
                        Stats::HtmlPathFor(options.report).c_str());
    }
    // Flushed before anything goes to stderr, so that the two streams keep their order when they
    // share one output.
    std::fflush(stdout);
    // A failed run says so last, after the summary, so a script's `tail -1` shows why.
    std::string failure;
    // The texts are joined in this fixed order with "; ", so a run with two failures still ends in
    // a single line.
    for (const std::string& error : {sceneError, booksError, audioError, reportError, saveError})
        if (!error.empty()) failure += (failure.empty() ? "" : "; ") + error;
    // The autopilot goes before the engine it was driving.
    autopilot.reset();
    engineHolder.reset();
    if (!failure.empty()) {
        std::fprintf(stderr, "headless: FAILED: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}
