#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AppStart.h"
#include "AssetOverrides.h"
#include "CommandLine.h"
#include "DataFolderLock.h"
#include "HeadlessRunner.h"
#include "RunPaths.h"
#include "StopSignals.h"
#include "autopilot/Autopilot.h"
#include "autopilot/AutopilotView.h"
#include "engine/ComponentRegistry.h"
#include "engine/PreferenceStore.h"
#include "frame/GameComponents.h"
#include "stats/EconomyReport.h"
#include "stats/PlayStatistics.h"
#include "stats/StationTable.h"

#ifdef KG_HAVE_FRONTEND
#include "RunWindow.h"
#endif

namespace {

#ifdef KG_HAVE_FRONTEND
// What the window game holds for its whole run, on the heap: in the browser its frames run after main has
// handed the page back to the browser.
struct WindowGame {
    explicit WindowGame(const AppOptions& o)
        : options(o), engine(MakeEngineOptions(o)), autoplay(o.autoplay), stations(o.stations) {}
    const AppOptions options;
    app::StopSignals signals;  // before the engine opens the saved game
    engine::Engine engine;
    Autopilot::Autopilot autopilot;
    Stats::PlayStatistics stats;
    bool autoplay;
    bool stations;
};
#endif

int RunGameWindow(const AppOptions& appOptions) {
#ifdef KG_HAVE_FRONTEND
    // Leaves the game alive when the browser's main loop never returns here.
    auto* game = new WindowGame(appOptions);
    const std::unique_ptr<WindowGame> owner(game);
    const AppOptions& options = game->options;
    engine::Engine& engine = game->engine;
    const engine::SceneLoadOperation first = LoadFirstScene(engine, options);
    if (!first.Succeeded()) {
        std::fprintf(stderr, "kindergarten: the first scene did not load: %s\n",
                     first.Error() ? first.Error()->ToString().c_str() : "unknown error");
        engine.Quit();
        return 1;
    }
    frontend::WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    // A scripted run (a screenshot, a timed close) steps one tick per drawn frame, as the headless runner
    // does: the picture shows the first game second and the close comes after N game seconds, however
    // long the machine takes to draw them.
    constexpr double FRAME_STEP = engine::Clock::TICK_SECONDS;
    w.screenshot = options.screenshot;
    w.screenshotFrame = static_cast<int>(std::lround(1.0 / FRAME_STEP));
    if (options.windowSeconds > 0.0)
        w.quitAfterFrames = static_cast<int>(std::clamp(std::round(options.windowSeconds / FRAME_STEP), 1.0,
                                                        double(std::numeric_limits<int>::max())));
    // With both, the picture shows the last frame: a look at the level after N seconds of play.
    if (!w.screenshot.empty() && w.quitAfterFrames > 0) w.screenshotFrame = w.quitAfterFrames;
    if (!w.screenshot.empty() || w.quitAfterFrames > 0) w.ticksPerFrame = 1;
    w.stopRequested = [] { return app::StopSignals::Received() != 0; };
    w.printFps = options.printFps;
    // P hands the stick to the autopilot and back (it starts on with --autoplay); B shows the stations'
    // figures over the level, from the same statistics as the headless report.
    w.onKeyDown = [game](int key) {
        if (key == 'p') {
            game->autoplay = !game->autoplay;
            if (!game->autoplay) game->autopilot.Release();
            std::printf("autopilot %s\n", game->autoplay ? "on" : "off");
        } else if (key == 'b') {
            game->stations = !game->stations;
        }
    };
    w.beforeStep = [game] {
        if (game->autoplay) game->autopilot.Update(game->engine);
    };
    w.panel = [game](frontend::InfoPanel& panel) {
        game->stats.Sample(game->engine);
        if (!game->stations) return;
        panel.title = fmt::format("Stations, {:.1f} game min", game->stats.Seconds() / 60.0);
        panel.rows = Stats::StationTable(game->stats);
        panel.footer = std::string("B hides, P autopilot (") + (game->autoplay ? "playing" : "off") + ")";
    };
    // A scripted run says where it ended, for whoever checks it (the browser page's check compares it with
    // what the next run resumes).
    if (options.autoplay || options.windowSeconds > 0.0)
        w.onClose = [game] {
            const Autopilot::LevelView view = Autopilot::Observe(game->engine);
            int slots = 0;
            for (const Autopilot::RoomView& room : view.rooms) slots += room.workingSlots;
            if (view.inLevel)
                std::printf("closed in a level: balance %d slots %d\n", view.player.balance, slots);
            std::fflush(stdout);
        };
    const int rc = frontend::RunWindow(engine, w);  // ends with Engine::Quit: the game saves
    if (rc != 0) {
        std::fputs("kindergarten: the window could not run; `kindergarten --headless` plays without one.\n",
                   stderr);
        return rc;
    }
    const engine::PreferenceStore& store = engine.Prefs();
    if (store.HasPendingWrites() && !store.IsReadOnly()) {
        std::fprintf(stderr, "kindergarten: FAILED: %s\n", store.LastSaveError().c_str());
        return 1;
    }
    return 0;
#else
    std::puts("This build has no window (SDL2/OpenGL were not found): running headless on the start scene.");
    return RunHeadless(appOptions);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // The game's components, by the names its scene and template files give them.
    Gameplay::RegisterGameComponents(engine::ComponentRegistry::Instance());
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    AppOptions options = *parsed.options;
    if (options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    // The folders the run reads and saves in exist, and what it writes at its end is writable, before it
    // begins. (Without --data the saved game's default folder is the store's own business: a run there
    // that cannot save says so and plays on.)
    std::string pathError;
    auto check = [&pathError](std::string error) {
        if (pathError.empty()) pathError = std::move(error);
    };
    if (!options.assetDir.empty()) check(CheckInputFolder("--assets", options.assetDir));
    if (!options.report.empty()) {
        check(Stats::CheckReportName(options.report));
        check(CheckOutputFile("--report", options.report));
        check(CheckOutputFile("--report", Stats::HtmlPathFor(options.report)));
    }
    if (!options.screenshot.empty()) check(CheckOutputFile("--screenshot", options.screenshot));
    if (!options.audioOut.empty()) check(CheckOutputFile("--audio-out", options.audioOut));
    if (pathError.empty() && !options.dataDir.empty()) check(MakeDataFolder("--data", options.dataDir));
    if (!pathError.empty()) {
        std::fprintf(stderr, "%s\n%s", pathError.c_str(), Usage().c_str());
        return 2;
    }
    // --set: the run plays on a copy of the assets with the changes made, checked first.
    OverriddenAssets overridden;
    if (!options.overrides.empty()) {
        const std::filesystem::path assets =
            options.assetDir.empty() ? DefaultAssetFolder() : options.assetDir;
        if (std::string error = overridden.Apply(assets, options.overrides); !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        options.assetDir = overridden.Root();
    }
    // One run at a time on a saved game, held until the process ends.
    const std::filesystem::path dataFolder =
        options.dataDir.empty() ? engine::PreferenceStore::DefaultFolder(DATA_FOLDER_NAME) : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);  // the default one; --data's is made above
    const app::DataFolderLock lock(dataFolder);
    if (!lock.Refused().empty()) {
        std::fprintf(stderr, "kindergarten: %s\n", lock.Refused().c_str());
        return 3;
    }
    return options.headless ? RunHeadless(options) : RunGameWindow(options);
}
