// What a person playing the level sees, gathered once for the autopilot's next decision: the children
// waiting at gathering points and the room each one's bubble asks for, every room's door, queue and free
// slots, the pay zones with their prices, the cash box's coins, the food point, the table places whose
// child waits for food, and the player's position, balance and load. Read-only: building it changes
// nothing in the level, and nothing in the game knows it is built.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "settings/VisitRoomType.h"

namespace engine {
class Engine;
}
namespace LevelEnvironment::GameItems::Food {
class FoodFactory;
}
namespace LevelEnvironment::Room::DiningRoom {
class TablePlace;
}
namespace LevelEnvironment::Room {
class UpgradeStation;
}
namespace LevelEnvironment::Room::Lobby {
class HelperHire;
}

namespace Autopilot {

using LevelEnvironment::Room::VisitRoomType;

struct WaitingChild {
    glm::vec3 position{0.0f};
    VisitRoomType need = VisitRoomType::EXIT;
};

struct RoomView {
    VisitRoomType type = VisitRoomType::EXIT;
    glm::vec3 door{0.0f};  // where a carried child is handed over
    int queueLength = 0;
    int workingSlots = 0;  // bought slots
    int freeSlots = 0;     // bought slots with no child
    int slotCount = 0;
};

// What a pay zone sells: a room's slot, an upgrade of the player, a helper.
enum class PayKind { SLOT, UPGRADE, HELPER };

struct PayZoneView {
    glm::vec3 position{0.0f};
    int cost = 0;                              // money still missing
    VisitRoomType room = VisitRoomType::EXIT;  // the room whose slot it sells (the zone stands in it)
    PayKind kind = PayKind::SLOT;
};

struct PlayerView {
    glm::vec3 position{0.0f};
    int balance = 0;
    std::vector<VisitRoomType> carried;  // the bubbles of the children on the player's back
    int childCapacity = 0;
    int food = 0;  // portions in hand
    int handCapacity = 0;
};

struct LevelView {
    bool inLevel = false;  // a level with a player is running
    PlayerView player;
    std::vector<WaitingChild> waiting;
    std::vector<RoomView> rooms;  // the return area is the room of type EXIT
    std::vector<PayZoneView> payZones;
    glm::vec3 cashBox{0.0f};
    int cashBoxCoins = 0;
    bool hasFoodPoint = false;
    glm::vec3 foodPoint{0.0f};
    int foodReady = 0;
    std::vector<glm::vec3> hungryPlaces;  // table places whose child waits for food
    bool hasFoodBin = false;
    glm::vec3 foodBin{0.0f};

    const RoomView* Room(VisitRoomType type) const {
        for (const RoomView& r : rooms)
            if (r.type == type) return &r;
        return nullptr;
    }

    // The engine queries' result lists, kept here between looks so that a view looked at again and
    // again allocates nothing once its lists have their size.
    std::vector<LevelEnvironment::GameItems::Food::FoodFactory*> foodPointsScratch;
    std::vector<LevelEnvironment::Room::DiningRoom::TablePlace*> tablePlacesScratch;
    std::vector<LevelEnvironment::Room::UpgradeStation*> upgradeStationsScratch;
    std::vector<LevelEnvironment::Room::Lobby::HelperHire*> helperDesksScratch;
};

// What the active scene shows now. `inLevel` is false outside a level (menus, loading, the win screen's
// scene before the continue).
LevelView Observe(const engine::Engine& engine);
// The same into `view`, whose lists are refilled in place (their storage kept).
void Observe(const engine::Engine& engine, LevelView& view);

}  // namespace Autopilot
