// The tutorial's steps as the hint view knows them: a key a state says when the step begins, and the
// designer's words for it in the tutorial scene (TutorialStepHints). Room steps end in the room's index
// in the game process's order (0 bathroom, 1 playground, 2 dining room, 3 bedroom as shipped).
#pragma once

#include <string>
#include <string_view>

namespace Gameplay::Tutorial {

namespace Steps {
inline constexpr std::string_view TAKE_MONEY = "TAKE_MONEY";          // empty the cash box
inline constexpr std::string_view BUY_SLOT = "BUY_SLOT_";             // + room: buy its slot
inline constexpr std::string_view SHOW_RECEPTION = "SHOW_RECEPTION";  // the camera shows the parents
inline constexpr std::string_view TAKE_CHILDREN = "TAKE_CHILDREN";    // pick up a waiting child
inline constexpr std::string_view ENTER_ROOM = "ENTER_ROOM_";         // + room: carry the child in
inline constexpr std::string_view WAIT_ROOM = "WAIT_ROOM_";           // + room: the child is busy there
inline constexpr std::string_view EXIT_ROOM = "EXIT_ROOM_";           // + room: pick it up at the exit
inline constexpr std::string_view TAKE_FOOD = "TAKE_FOOD";            // fetch food at the food point
inline constexpr std::string_view SERVE_FOOD = "SERVE_FOOD";          // put it on the table place
inline constexpr std::string_view RETURN_CHILD = "RETURN_CHILD";      // bring the child to its parent
inline constexpr std::string_view COMPLETED = "COMPLETED";            // what comes next
}  // namespace Steps

inline std::string RoomStep(std::string_view step, size_t room) {
    return std::string(step) + std::to_string(room);
}

// Whether `key` names a step (rooms 0 to 7).
bool IsTutorialStep(std::string_view key);

}  // namespace Gameplay::Tutorial
