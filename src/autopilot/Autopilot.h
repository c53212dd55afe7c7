// The autopilot: a player who plays the level the way a designer expects a reasonable person to.
//
// Each frame (Update, before the engine steps it) it looks at the level only through Observe (what the
// screen shows) and acts only through the engine's injected left stick, and on the win screen through
// a press on the Continue button by the UI's own click path. Its priorities, re-chosen four times a
// second, keep a task it has started while the task still makes sense:
//   1. children on its back go to the room their bubble asks for (the return area for the way home),
//      picking up on the way any child waiting within a few metres while its back has room;
//   2. portions in hand go to table places whose child waits for food;
//   3. the cheapest pay zone it can afford gets its money; when the cash box holds what is missing,
//      it fetches the coins first;
//   4. with children hungry at the tables, it fetches food from the food point;
//   5. a waiting child (nearest first, children whose room has a free slot before others);
//   6. coins in the cash box; else it waits beside the cash box.
// Upgrades and helpers are bought at step 3 like slots, at a ranked price (see Autopilot.cpp). The
// "Welcome back" panel's collect button is pressed as soon as it shows.
// A task that has not finished in TASK_TICKS is dropped and its goal avoided for a while (the route
// planner already replans routes that stop making progress).
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "autopilot/AutopilotView.h"
#include "autopilot/RoutePlanner.h"

#include "engine/Object.h"

namespace engine {
class Engine;
class NavMesh;
}  // namespace engine
namespace Gameplay::Characters::Player {
class PlayerController;
}

namespace Autopilot {

class Autopilot {
  public:
    // Frames, as the engine counts them (pauses included): the autopilot is the player's hand.
    static constexpr engine::Ticks DECIDE_TICKS = 15;     // a look at the level four times a second
    static constexpr engine::Ticks TASK_TICKS = 30 * 60;  // 30 s
    static constexpr engine::Ticks CONTINUE_TICKS = 90;   // 1.5 s a person looks at the win screen

    // One frame of play: queues the stick for the frame the engine steps next.
    void Update(engine::Engine& engine);
    // Stops steering: the stick goes back to rest.
    void Release();

    int ContinuePresses() const { return _continuePresses; }
    int CollectPresses() const { return _collectPresses; }
    int Replans() const { return _route.Replans(); }
    int DroppedTasks() const { return _dropped; }

  private:
    enum class Task { NONE, DELIVER, PICK, FEED, FETCH_FOOD, PAY, COLLECT, WAIT };
    struct Choice {
        Task task = Task::NONE;
        glm::vec3 goal{0.0f};
    };

    bool PressContinue(engine::Engine& engine, engine::Ticks now);
    // Presses the "Welcome back" panel's collect button when it is shown; true when it pressed.
    bool PressCollect(engine::Engine& engine);
    bool PressResume(engine::Engine& engine);
    Choice Decide(const LevelView& view, engine::Ticks now) const;
    bool StillValid(const LevelView& view) const;
    bool Avoided(const glm::vec3& goal, engine::Ticks now) const;

    RoutePlanner _route;
    LevelView _view;  // the last look, its lists kept between looks
    engine::WeakRef<Gameplay::Characters::Player::PlayerController> _player;
    const engine::NavMesh* _mesh = nullptr;  // the level's, found at each decision
    int _scene = -1;
    Choice _current;
    engine::Ticks _taskSince = 0;
    engine::Ticks _lastDecision = -DECIDE_TICKS;
    glm::vec3 _avoid{1e9f};
    engine::Ticks _avoidUntil = -1;
    engine::Ticks _winSeenAt = -1;
    int _continuePresses = 0;
    int _collectPresses = 0;
    int _dropped = 0;
    bool _steering = false;
};

}  // namespace Autopilot
