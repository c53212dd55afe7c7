// libFuzzer harness: the input action-map document (assets/input/*.json) on any text, loaded as the game
// loads it, then looked through as the game's input code does (every map and action by name and by path,
// enabled and disabled).
#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/InputAction.h"
#include "engine/InputActionAsset.h"
#include "engine/InputActionMap.h"

namespace {

engine::Engine* g_engine = nullptr;  // for the whole process, never destroyed: the input system lives in it

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::EngineOptions options;
    options.assetRoot = fuzz::ScratchFolder();
    options.prefsFile = fuzz::ScratchFolder() / "prefs.sqlite";
    g_engine = new engine::Engine(options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto loaded = engine::InputActionAsset::FromJson(fuzz::Text(data, size), "input/Fuzz.json");
    if (!loaded) return 0;
    engine::InputActionAsset& asset = *loaded.Value();
    for (const auto& map : asset.Maps()) {
        (void)asset.FindActionMap(map->Name());
        for (const engine::InputAction* action : asset.Actions()) {
            (void)asset.FindAction(action->Name());
            (void)asset.FindAction(map->Name() + "/" + action->Name());
        }
    }
    asset.Enable();
    g_engine->StepFrame();
    asset.Disable();
    return 0;
}
