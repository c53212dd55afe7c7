/*
 * Reads and writes one helper count per scene, under a key built from the scene's name. Load
 * accepts an int from 0 up; any other stored value is copied to a second key and counts as no
 * helpers. Neither function commits the store.
 */
#include "data/HiredHelpers.h"

#include <fmt/format.h>

#include <variant>

#include "data/PreferenceAccess.h"
#include "engine/Log.h"

namespace Services::Data::Player {

std::string HiredHelpers::KeyOf(std::string_view sceneName) {
    return fmt::format("Helpers{}", sceneName);
}

int HiredHelpers::Load(std::string_view sceneName) {
    const std::string key = KeyOf(sceneName);
    const auto value = CurrentStore().GetValue(key);
    if (!value) return 0;
    if (const int* count = std::get_if<int>(&*value); count && *count >= 0) return *count;
    const int* count = std::get_if<int>(&*value);
    const float* number = std::get_if<float>(&*value);
    // A non-null count here is a negative int, such as -3; what is neither int nor float must be
    // text.
    const std::string text = count    ? fmt::format("{}", *count)
                             : number ? fmt::format("{}", *number)
                                      : std::get<std::string>(*value);
    const std::string copy = KeepTextUnder(key + "Corrupt", text);
    engine::log::Warning(
        "[HELPERS] the saved count under \"{}\" is not a whole number from 0 (\"{}\"); it is kept under "
        "\"{}\" and "
        "the level starts without helpers",
        key, text.size() > 40 ? text.substr(0, 40) + "..." : text, copy);
    return 0;
}

void HiredHelpers::Save(std::string_view sceneName, int count) {
    const std::string key = KeyOf(sceneName);
    // A 0 is still written over an existing key, otherwise the old count would come back on the
    // next load.
    if (count > 0 || CurrentStore().HasKey(key)) CurrentStore().SetInt(key, count);
}

}  // namespace Services::Data::Player
