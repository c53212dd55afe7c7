// libFuzzer harness: the configuration readers on any text, as the two configuration files
// (config/GameProcessConfig.json and config/ScenesDataConfig.json).
#include "FuzzSupport.h"
#include "engine/ComponentRegistry.h"
#include "frame/GameComponents.h"
#include "scenes/ScenesDataConfig.h"
#include "settings/GameProcessConfigLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    // Done here because libFuzzer calls this function once, before the first input, so the inputs
    // do not register the components again.
    Gameplay::RegisterGameComponents(engine::ComponentRegistry::Instance());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const auto file = fuzz::ScratchFolder() / "config.json";
    fuzz::WriteFile(file, text);
    // Both loaders get the same file, so one input exercises both. Neither call sits in a try
    // block: an exception leaving either one ends the run.
    auto process = Services::Data::GameSettings::LoadGameProcessConfig(file);
    auto scenes = Services::Data::Scene::LoadScenesDataConfig(file, "ScenesDataConfig.json");
    (void)process;
    (void)scenes;
    return 0;
}
