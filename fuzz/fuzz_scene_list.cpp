// libFuzzer harness: the scene list (scenes/scene-list.json) on any text, read by a fresh scene manager as
// the game's start would read it: the list, its start scene, every listed name's index, and requests the
// list cannot serve (refused with an error, never loaded).
#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"

namespace {

engine::Engine* g_engine = nullptr;  // for the whole process, never destroyed

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::EngineOptions options;
    options.assetRoot = fuzz::ScratchFolder() / "assets";
    options.prefsFile = fuzz::ScratchFolder() / "prefs.sqlite";
    g_engine = new engine::Engine(options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteFile(fuzz::ScratchFolder() / "assets" / engine::SceneManager::SCENE_LIST_FILE,
                    fuzz::Text(data, size));
    engine::SceneManager scenes(*g_engine);
    const std::vector<std::string> names = scenes.SceneNames();
    (void)scenes.StartSceneName();
    for (const std::string& name : names) (void)scenes.BuildIndexOf(name);
    (void)scenes.BuildIndexOf("");
    (void)scenes.LoadScene(static_cast<int>(names.size()));  // beyond the list
    (void)scenes.LoadScene(-1);
    return 0;
}
