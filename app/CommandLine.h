// The game's command line: flags shared by the window and the headless runner.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AssetOverrides.h"

struct AppOptions {
    bool headless = false;
    bool help = false;
    bool quiet = false;       // headless: only the summary, no log lines below warnings
    bool autoplay = false;    // the autopilot plays (src/autopilot); in the window P toggles it
    bool checkBooks = false;  // headless: check the level's books every frame, stop at the first broken one
    std::string scene;        // empty: the scene list's start scene
    double seconds = 60.0;    // headless: game seconds to run
    std::uint64_t seed = 1;
    std::filesystem::path report;      // headless: write the economy report here (JSON, and .html beside it)
    std::filesystem::path audioOut;    // headless: write what the mixer plays here (WAV)
    std::filesystem::path dataDir;     // empty: the user's data folder
    std::filesystem::path assetDir;    // empty: the assets folder of the build
    int width = 540, height = 960;     // window size: portrait, like a phone
    std::filesystem::path screenshot;  // window: write a PNG of the first frames here, then quit
    double windowSeconds = 0.0;        // window: quit after this many seconds (0: run until closed)
    bool printFps = false;             // window: print the frame rate once a second
    bool stations = false;             // window: the stations overlay starts shown (B toggles it)
    std::vector<AssetOverride> overrides;  // --set: asset values changed for this run, in order
};

struct ParseResult {
    std::optional<AppOptions> options;
    std::string error;  // set when options is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();
