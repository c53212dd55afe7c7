// How many helpers the player has hired in a level, saved per level under "Helpers<scene name>" (an int,
// e.g. "HelpersLevel2"). A level's helpers belong to that level's kindergarten: they stay while the level
// is played again before its completion and go home with its completion, as its rooms start afresh.
//
// A saved count that is not a whole number or is negative is kept unchanged under "<key>Corrupt" (".1",
// ... when taken), with a warning, and reads as 0. Writes wait for the store's next commit.
#pragma once

#include <string>
#include <string_view>

namespace Services::Data::Player {

class HiredHelpers {
  public:
    static std::string KeyOf(std::string_view sceneName);
    static int Load(std::string_view sceneName);
    // Writes `count` unless it is 0 and nothing is stored (a level that never hired keeps no key).
    static void Save(std::string_view sceneName, int count);
};

}  // namespace Services::Data::Player
