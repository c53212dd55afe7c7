// How the application starts, shared by the window and the headless runner: the engine's options from
// the command line, and the first scene (the scene list's start scene, or --scene after making the two
// singletons the start scene would have made).
#pragma once

#include "CommandLine.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"

// The saved game's folder under the user's data folder (engine::PreferenceStore::DefaultFolder).
inline constexpr const char* DATA_FOLDER_NAME = "kindergarten";

// The assets folder of the build (the source tree's assets/), used without --assets.
std::filesystem::path DefaultAssetFolder();

engine::EngineOptions MakeEngineOptions(const AppOptions& options);
engine::SceneLoadOperation LoadFirstScene(engine::Engine& engine, const AppOptions& options);
