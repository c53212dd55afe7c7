/*
 * Parses --set arguments and plays them into a temporary copy of the assets. ParseAssetOverride
 * checks the form of one argument without opening a file; Apply then edits the named documents in
 * memory, checks them, and makes the copy on disk once no error is left. Both report by text,
 * where empty means success. The copy lives as long as the OverriddenAssets object, whose
 * destructor removes it.
 */
#include "AssetOverrides.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>

#include "engine/JsonDocument.h"
#include "scenes/ScenesDataConfig.h"
#include "settings/GameProcessConfigLoader.h"

namespace {

using ordered_json = nlohmann::ordered_json;

// The whole-number test must come before is_number, which is true for whole numbers as well.
const char* KindName(const ordered_json& v) {
    if (v.is_number_integer()) return "a whole number";
    if (v.is_number()) return "a number";
    if (v.is_boolean()) return "true or false";
    if (v.is_string()) return "text";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return "null";
}

// A whole number may stand where a decimal one was (4 for 4.5); nothing else changes kind.
bool SameKind(const ordered_json& was, const ordered_json& now) {
    if (was.is_number_float()) return now.is_number();
    // Signed and unsigned whole numbers have different type() values, so comparing types would
    // refuse -5 in place of 5.
    if (was.is_number_integer()) return now.is_number_integer();
    // Lists and objects are compared by kind alone, not by length or by what they hold.
    return was.type() == now.type();
}

// The game's own reader of the documents it knows, so that a change it would refuse is refused now
// rather than leaving the run on the built-in configuration.
std::vector<engine::LoadError> CheckDocument(const std::string& asset, const std::string& text) {
    if (asset == "config/GameProcessConfig.json") {
        auto loaded = Services::Data::GameSettings::ParseGameProcessConfig(text, asset);
        if (!loaded) return loaded.Errors();
    } else if (asset == "config/ScenesDataConfig.json") {
        auto document = engine::ParseJson(text, asset);
        if (!document) return document.Errors();
        auto loaded = Services::Data::Scene::ParseScenesDataConfig(document.Value(), asset);
        if (!loaded) return loaded.Errors();
    }
    return {};
}

}  // namespace

std::string ParseAssetOverride(const std::string& text, AssetOverride& out) {
    const size_t hash = text.find('#');
    // The search for '=' starts at '#', so the first one after it ends the pointer and later ones
    // stay in the value: "a.json#/x=b=c" gives "/x" and "b=c".
    const size_t equals = hash == std::string::npos ? std::string::npos : text.find('=', hash);
    if (hash == std::string::npos || equals == std::string::npos)
        return "--set needs ASSET#POINTER=VALUE (for example config/GameProcessConfig.json#/_playerSettings/"
               "_speed=4.5), got '" +
               text + "'";
    out.asset = text.substr(0, hash);
    out.pointer = text.substr(hash + 1, equals - hash - 1);
    const std::string value = text.substr(equals + 1);
    if (out.asset.empty()) return "--set '" + text + "' names no asset before '#'";
    const std::filesystem::path asset(out.asset);
    // Normalising folds the inner steps first, so "config/../../x" becomes "../x" and is refused
    // too.
    if (asset.is_absolute() || asset.lexically_normal().string().starts_with(".."))
        return "--set '" + text + "': the asset must be a path inside the assets folder";
    if (out.pointer.empty() || out.pointer[0] != '/')
        return "--set '" + text + "': the pointer after '#' must start with '/'";
    // The pointer is built here just for its exception, thrown for a bad escape such as "~2".
    // Apply builds it again with no try around it and relies on this check.
    try {
        (void)ordered_json::json_pointer(out.pointer);
    } catch (const nlohmann::json::exception&) {
        return "--set '" + text + "': '" + out.pointer + "' is not a JSON pointer";
    }
    if (value.empty()) return "--set '" + text + "' gives no value after '='";
    engine::Result<ordered_json> parsed = engine::ParseJson<ordered_json>(value, "--set");
    // 4.5 parses as a number, while Level2 is not JSON and becomes text. A list with its bracket
    // missing also becomes text, which SameKind then refuses where the document has a list.
    out.value = parsed ? parsed.Value() : ordered_json(value);
    return {};
}

OverriddenAssets::~OverriddenAssets() {
    // An empty _root means that Apply made no folder, so there is nothing to remove.
    if (_root.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
}

std::string OverriddenAssets::Apply(const std::filesystem::path& assets,
                                    const std::vector<AssetOverride>& changes) {
    namespace fs = std::filesystem;
    // Each document is read once and collects its changes, so a later change to the same pointer
    // is compared with, and replaces, the value the earlier one set.
    std::map<std::string, ordered_json> documents;  // asset -> its text with the changes so far
    std::string errors;
    auto fail = [&errors](const std::string& line) { errors += (errors.empty() ? "" : "\n") + line; };
    for (const AssetOverride& c : changes) {
        auto found = documents.find(c.asset);
        if (found == documents.end()) {
            engine::Result<ordered_json> read = engine::ReadJsonFile<ordered_json>(assets / c.asset, c.asset);
            if (!read) {
                fail(fmt::format("--set {}#{}: {}", c.asset, c.pointer, read.Error().ToString()));
                // Going on to the next change lets one run report every bad one.
                continue;
            }
            found = documents.emplace(c.asset, std::move(read.Value())).first;
        }
        const ordered_json::json_pointer pointer(c.pointer);
        // This has to come before operator[], which would add a missing member instead of failing.
        if (!found->second.contains(pointer)) {
            fail(fmt::format("--set {}#{}: the pointer names nothing in the document", c.asset, c.pointer));
            continue;
        }
        ordered_json& target = found->second[pointer];
        if (!SameKind(target, c.value)) {
            fail(fmt::format("--set {}#{}: expected {} as the document has, got {}", c.asset, c.pointer,
                             KindName(target), KindName(c.value)));
            continue;
        }
        target = c.value;
    }
    // The whole document is checked after all its changes, so values that must fit together can be
    // changed by several --set flags in any order.
    for (const auto& [asset, document] : documents)
        for (const engine::LoadError& e : CheckDocument(asset, document.dump()))
            fail("--set: the changed document does not read: " + e.ToString());
    if (!errors.empty()) return errors;

    std::string pattern = (fs::temp_directory_path() / "kindergarten-assets-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, which is why the pattern is a mutable
    // string.
    if (!mkdtemp(pattern.data()))
        return "--set: cannot make a folder for the changed assets in " + fs::temp_directory_path().string();
    // Set before the copy starts, so that the destructor also removes a copy that failed halfway.
    _root = pattern;
    std::error_code ec;
    fs::copy(assets, _root, fs::copy_options::recursive, ec);
    if (ec) return "--set: cannot copy the assets from " + assets.string() + ": " + ec.message();
    for (const auto& [asset, document] : documents) {
        std::ofstream out(_root / asset, std::ios::binary | std::ios::trunc);
        out << document.dump(2) << "\n";
        // The flush brings out write errors that would otherwise stay in the buffer until the
        // stream closes, where nobody would see them.
        if (!out.flush()) return "--set: cannot write the changed " + asset + " into " + _root.string();
    }
    return {};
}
