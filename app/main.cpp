#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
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
#include "stats/EconomyReport.h"
#include "stats/PlayStatistics.h"
#include "stats/StationTable.h"
#include "engine/PreferenceStore.h"

#ifdef KG_HAVE_FRONTEND
#include "RunWindow.h"
#endif

namespace {

int RunGameWindow(const AppOptions& options) {
#ifdef KG_HAVE_FRONTEND
    app::StopSignals signals;  // before the engine opens the saved game
    engine::Engine engine(MakeEngineOptions(options));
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
    Autopilot::Autopilot autopilot;
    Stats::PlayStatistics stats;
    bool autoplay = options.autoplay;
    bool stations = options.stations;
    w.onKeyDown = [&](int key) {
        if (key == 'p') {
            autoplay = !autoplay;
            if (!autoplay) autopilot.Release();
            std::printf("autopilot %s\n", autoplay ? "on" : "off");
        } else if (key == 'b') {
            stations = !stations;
        }
    };
    w.beforeStep = [&] {
        if (autoplay) autopilot.Update(engine);
    };
    w.panel = [&](frontend::InfoPanel& panel) {
        stats.Sample(engine);
        if (!stations) return;
        panel.title = fmt::format("Stations, {:.1f} game min", stats.Seconds() / 60.0);
        panel.rows = Stats::StationTable(stats);
        panel.footer = std::string("B hides, P autopilot (") + (autoplay ? "playing" : "off") + ")";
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
    return RunHeadless(options);
#endif
}

}  // namespace

int main(int argc, char** argv) {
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
    if (pathError.empty() && !options.dataDir.empty()) check(MakeDataFolder("--data", options.dataDir));
    if (!pathError.empty()) {
        std::fprintf(stderr, "%s\n%s", pathError.c_str(), Usage().c_str());
        return 2;
    }
    // --set: the run plays on a copy of the assets with the changes made, checked first.
    OverriddenAssets overridden;
    if (!options.overrides.empty()) {
        const std::filesystem::path assets = options.assetDir.empty() ? DefaultAssetFolder() : options.assetDir;
        if (std::string error = overridden.Apply(assets, options.overrides); !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        options.assetDir = overridden.Root();
    }
    // One run at a time on a saved game, held until the process ends.
    const std::filesystem::path dataFolder =
        options.dataDir.empty() ? engine::PreferenceStore::DefaultFolder() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);  // the default one; --data's is made above
    const app::DataFolderLock lock(dataFolder);
    if (!lock.Refused().empty()) {
        std::fprintf(stderr, "kindergarten: %s\n", lock.Refused().c_str());
        return 3;
    }
    return options.headless ? RunHeadless(options) : RunGameWindow(options);
}
