// Values of the game's assets changed for one run from the command line (`--set`), for balancing sweeps
// and experiments: "config/GameProcessConfig.json#/MovingSettings/PlayerMoving/_speed=4.5" changes one value
// of one document, by JSON pointer, without touching the assets folder.
//
// The run plays on a copy of the assets (a temporary folder, removed when the run ends) in which the
// named documents carry the new values. A change is refused before the run when its document does not
// exist, its pointer names nothing, the new value is of another kind than the old one (a number for a
// number, a whole number for a whole number, text for text, ...), or the changed configuration or scene
// list no longer reads as one: the same checks, and the same messages, as the game's own loaders.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

struct AssetOverride {
    std::string asset;    // relative to the assets folder, e.g. "config/GameProcessConfig.json"
    std::string pointer;  // JSON pointer into it, e.g. "/MovingSettings/PlayerMoving/_speed"; never empty
    nlohmann::ordered_json value;
};

// "ASSET#POINTER=VALUE": VALUE is JSON ("4.5", "true", "\"Level2\"", "[1,2]"); a word that is not JSON is
// taken as text ("Level2"). Empty error when `text` is well-formed.
std::string ParseAssetOverride(const std::string& text, AssetOverride& out);

// Owns the patched copy of the assets for as long as the run lasts.
class OverriddenAssets {
  public:
    OverriddenAssets() = default;
    ~OverriddenAssets();
    OverriddenAssets(const OverriddenAssets&) = delete;
    OverriddenAssets& operator=(const OverriddenAssets&) = delete;

    // Copies `assets` and applies `changes` in order. Empty on success; else every problem, a line each,
    // each naming the document and the pointer.
    std::string Apply(const std::filesystem::path& assets, const std::vector<AssetOverride>& changes);
    // The folder to play on: the copy.
    const std::filesystem::path& Root() const { return _root; }

  private:
    std::filesystem::path _root;
};
