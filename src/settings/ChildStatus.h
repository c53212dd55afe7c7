// What a child is doing, as the lobby, the player and the rooms need to know it.
#pragma once

#include <cstdint>

namespace Gameplay::Characters::Children {

enum class ChildStatus : std::int32_t {
    WAIT = 0,       // idle at a gathering point; the only status in which the player picks a child up
    IN_QUEUE = 1,   // standing at its place in a room queue; only a queue head in this status gets a slot
    KEEP_BUSY = 2,  // anything else: walking, following, carried, visiting a slot, just done with a task
};

}  // namespace Gameplay::Characters::Children
