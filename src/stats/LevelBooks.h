// The books of the level now running, checked while it plays (the headless runner's --check-books, the
// soak run, the autopilot's tests):
//   places  every child the children's pools have handed out is in exactly one place: with a parent, at the
//           reception, on the player, in a room's queue or slot, at a room's exit, at the return area; a
//           child in its pool is in none;
//   coins   every coin the rules made (what the player and the cash box held when the level's game began,
//           the parents' payments since) is in the player's balance, the cash box, a slot bought or a pay
//           zone's part payment, or in flight (a few coins, see InFlight), none made from nothing;
//   bounds  the pools, live objects, pending tasks and running sequences stay below fixed bounds.
// Every level is checked from the moment its game runs until it completes (the win screen's count-up is
// not), the tutorial too but for its coins: its script puts coins into the cash box that no counter shows.
//
// Pointers: the level's parts are held by weak references, looked up again when the scene changes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/Object.h"

namespace engine {
class Engine;
}
namespace Gameplay {
class GameProcess;
}
namespace Gameplay::Characters::Player {
class PlayerController;
}
namespace LevelEnvironment::Room::Lobby {
class ChildrenReturnArea;
class ChildrenReceptionArea;
}  // namespace LevelEnvironment::Room::Lobby
namespace LevelEnvironment::CharacterFactory {
class CharacterSpawner;
}

namespace Stats {

class PlayStatistics;

// A book that does not balance: where and what.
struct BrokenBook {
    long long frame = 0;  // the engine's frame count when it was found
    std::string level;    // the scene
    std::string object;   // the object's path ("Level1/.../ChildBoy(3)"), or what is counted ("cash box")
    std::string book;     // "places", "coins" or "bounds"
    std::string detail;   // what is wrong, with the figures

    // "frame 1234, Level1, book places, object X: detail"
    std::string ToString() const;
};

class LevelBooks {
  public:
    static constexpr std::size_t MAX_OBJECTS = 4000;
    static constexpr std::size_t MAX_PENDING_TASKS = 2000;
    static constexpr std::size_t MAX_RUNNING_SEQUENCES = 1000;
    static constexpr std::size_t MAX_POOL_SIZE = 200;  // children or parents of one template

    // Call every frame after the statistics sampled it: notes what a level starts with. Returns whether a
    // level's game is running (and not yet completed), so that Check has something to look at.
    bool Watch(engine::Engine& engine, const PlayStatistics& stats);
    // Checks the level now (when Watch said it runs); the first book that does not balance, none when all do.
    std::optional<BrokenBook> Check(const PlayStatistics& stats);

    int Checks() const { return _checks; }              // checks of places and bounds
    int BookedChecks() const { return _bookedChecks; }  // of them, those that checked the coins too
    std::size_t MaxObjects() const { return _maxObjects; }

  private:
    struct Parts {
        engine::WeakRef<Gameplay::GameProcess> process;
        engine::WeakRef<LevelEnvironment::Room::Lobby::ChildrenReturnArea> exit;
        engine::WeakRef<LevelEnvironment::Room::Lobby::ChildrenReceptionArea> reception;
        engine::WeakRef<Gameplay::Characters::Player::PlayerController> player;
        engine::WeakRef<LevelEnvironment::CharacterFactory::CharacterSpawner> spawner;
        bool Alive() const;
    };
    Parts Find() const;
    std::optional<BrokenBook> CheckPlaces();
    std::optional<BrokenBook> CheckCoins(const PlayStatistics& stats);
    std::optional<BrokenBook> CheckBounds();
    BrokenBook Broken(std::string object, std::string book, std::string detail) const;

    engine::Engine* _engine = nullptr;
    Parts _parts;
    long long _lookedAt = -1;  // frame of the last lookup
    int _scene = -1;
    int _baseline = -1;  // the player's balance and the cash box's coins when the level's game began
    int _inFlight = 0;   // coins that may be on their way, counted nowhere
    std::string _level;
    double _levelSince = 0.0;  // play-statistics seconds when the level's game began
    std::size_t _completions = 0;
    int _checks = 0;
    int _bookedChecks = 0;
    std::size_t _maxObjects = 0;
};

}  // namespace Stats
