/*
 * Tests a string against the fixed step keys and the room step prefixes.
 */
#include "tutorial/TutorialSteps.h"

namespace Gameplay::Tutorial {

bool IsTutorialStep(std::string_view key) {
    for (std::string_view plain :
         {Steps::TAKE_MONEY, Steps::SHOW_RECEPTION, Steps::TAKE_CHILDREN, Steps::TAKE_FOOD, Steps::SERVE_FOOD,
          Steps::RETURN_CHILD, Steps::COMPLETED})
        if (key == plain) return true;
    // Exactly one digit must follow the prefix: BUY_SLOT_3 passes, while BUY_SLOT_, BUY_SLOT_8 and
    // BUY_SLOT_12 do not.
    for (std::string_view room : {Steps::BUY_SLOT, Steps::ENTER_ROOM, Steps::WAIT_ROOM, Steps::EXIT_ROOM})
        if (key.size() == room.size() + 1 && key.starts_with(room) && key.back() >= '0' && key.back() <= '7')
            return true;
    return false;
}

}  // namespace Gameplay::Tutorial
