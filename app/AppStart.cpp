/*
 * Turns the parsed command line into the engine's options, then into a loaded first scene.
 * MakeEngineOptions needs no engine and comes first; LoadFirstScene works on the engine built from
 * its result.
 */
#include "AppStart.h"

#include "engine/PreferenceStore.h"
#include "scenes/SceneDataManager.h"
#include "settings/GameSettings.h"

#ifndef KG_DEFAULT_ASSET_DIR
#define KG_DEFAULT_ASSET_DIR "assets"
#endif

std::filesystem::path DefaultAssetFolder() {
    return KG_DEFAULT_ASSET_DIR;
}

engine::EngineOptions MakeEngineOptions(const AppOptions& options) {
    engine::EngineOptions o;
    o.dataFolderName = DATA_FOLDER_NAME;
    o.seed = options.seed;
    // The folder is chosen first and the file name joined to whichever one won, so --data /tmp/a
    // puts the store directly inside /tmp/a.
    o.prefsFile = (options.dataDir.empty() ? engine::PreferenceStore::DefaultFolder(DATA_FOLDER_NAME)
                                           : options.dataDir) /
                  engine::PreferenceStore::FILE_NAME;
    o.assetRoot = options.assetDir.empty() ? DefaultAssetFolder() : options.assetDir;
    return o;
}

engine::SceneLoadOperation LoadFirstScene(engine::Engine& engine, const AppOptions& options) {
    engine::SceneManager& scenes = engine.Scenes();
    // Naming the start scene outright takes the same path as naming none, so the two objects below
    // are not made twice.
    if (options.scene.empty() || options.scene == scenes.StartSceneName()) return scenes.LoadStartScene();
    // The two objects the start scene makes, with the same assets.
    engine.CreateObject("GameSettings").AddComponent<Services::Data::GameSettings::GameSettings>();
    engine.CreateObject("SceneDataManager").AddComponent<SceneDataManager>();
    return scenes.LoadScene(options.scene);
}
