// Named string constants: preference-store keys, the analytics key and animator parameter names.
#pragma once

#include <string_view>

namespace ConstPrm {

namespace PrefsKey {
inline constexpr std::string_view PLAYER_BANK = "PlayerBank";
inline constexpr std::string_view NEXT_LEVEL_SCENE_NAME = "NextSceneName";
inline constexpr std::string_view SAVE_ROOM_DATA_EXIST_KEY = "SaveRoomDataExist";
inline constexpr std::string_view ROOM_DATA = "RoomData";
inline constexpr std::string_view SHOW_GAME_TUTORIAL = "ShowGameTutorial";
inline constexpr std::string_view GAME_TUTORIAL_STARTED = "GameTutorialStarted";
inline constexpr std::string_view LEVEL_ROUND = "LevelRound";
}  // namespace PrefsKey

// Spelled so: the group name is part of the game's vocabulary.
namespace Analitycs {
inline constexpr std::string_view GAME_DATA = "AnalyticsGameData";
}  // namespace Analitycs

// Parameter names that character and slot animators define; each equals its own name.
namespace Animation {
inline constexpr std::string_view MOVE_SPEED = "MOVE_SPEED";
inline constexpr std::string_view MOVE = "MOVE";
inline constexpr std::string_view CARRY = "CARRY";
inline constexpr std::string_view DEFEAT = "DEFEAT";
inline constexpr std::string_view VICTORY = "VICTORY";
inline constexpr std::string_view THROW = "THROW";
inline constexpr std::string_view INTERACTION_SLOT_IDLE = "INTERACTION_SLOT_IDLE";
inline constexpr std::string_view BATHE = "BATHE";
inline constexpr std::string_view BATHE_PROGRESS = "BATHE_PROGRESS";
inline constexpr std::string_view SLIDE = "SLIDE";
inline constexpr std::string_view SLIDE_PROGRESS = "SLIDE_PROGRESS";
inline constexpr std::string_view JUMP_ON_TRAMPOLINE = "JUMP_ON_TRAMPOLINE";
inline constexpr std::string_view TRAMPOLINE_PROGRESS = "TRAMPOLINE_PROGRESS";
inline constexpr std::string_view SLEEP = "SLEEP";
inline constexpr std::string_view SLEEP_PROGRESS = "SLEEP_PROGRESS";
inline constexpr std::string_view EAT = "EAT";
inline constexpr std::string_view EATING_PROGRESS = "EATING_PROGRESS";
inline constexpr std::string_view FOOD_EXIST = "FOOD_EXIST";
}  // namespace Animation

}  // namespace ConstPrm
