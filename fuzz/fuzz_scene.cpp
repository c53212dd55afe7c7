// libFuzzer harness: the scene reader on any text, as the file of a listed scene, loaded through the
// scene manager and run for two frames (so its components' hooks see what they were built from); and the
// object-template reader on the same text.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "frame/GameComponents.h"

namespace {

// Lives until the process ends and is never destroyed: the engine's own statics go first at exit.
engine::Engine* g_engine = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    Gameplay::RegisterGameComponents(engine::ComponentRegistry::Instance());
    const auto assets = fuzz::ScratchFolder() / "assets";
    std::filesystem::create_directories(assets);
    for (const char* folder : {"templates", "config"})
        std::filesystem::copy(std::filesystem::path(KG_ASSET_DIR) / folder, assets / folder,
                              std::filesystem::copy_options::recursive);
    fuzz::WriteFile(assets / "scenes" / "scene-list.json", R"({"startScene":"Fuzz","scenes":["Fuzz"]})");
    engine::EngineOptions options;
    options.assetRoot = assets;
    options.prefsFile = fuzz::ScratchFolder() / "prefs.sqlite";
    g_engine = new engine::Engine(options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    fuzz::WriteFile(fuzz::ScratchFolder() / "assets" / "scenes" / "Fuzz.json", text);
    engine::Engine& e = *g_engine;
    e.Scenes().LoadScene("Fuzz");
    e.StepFrame();
    e.StepFrame();

    nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!document.is_discarded()) {
        auto made = e.Scenes().MakeTemplate("FuzzTemplate", std::move(document));
        (void)made;
    }
    return 0;
}
