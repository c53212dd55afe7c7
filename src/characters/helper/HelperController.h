// A hired helper: a character of its own that carries children the way the player does (a stack on its
// back, the same ChildrenStorage and its rules), from the gathering points (the reception's, the rooms'
// exits) to the room each child needs next and, once a child has done every room, to the return area.
// It collects no coins, pays for nothing and serves no food: the player keeps those jobs.
//
// Its body is a solid capsule on a dynamic body moved by a PhysicsMoveEngine, like the player's; it walks
// the level's navigation mesh along the routes of the autopilot's RoutePlanner, which also replans a
// route that stops making progress. It chooses a job DECIDE_SECONDS apart (sooner once a job is done):
//   1. children aboard: to the room the first of them needs (picking up a waiting child within
//      PICK_ON_THE_WAY on the way while its back has room);
//   2. else the nearest waiting child whose room can take it (its queue shorter than twice its working
//      slots; the return area always can);
//   3. else back to its post (where it was hired), to wait there.
// Within REACH of a waiting child it takes it (up to its capacity); within REACH of the room's door it
// hands over the children who need that room. It ticks through the level's tick registry, so it stops
// with the level (at its completion and while the game is stopped).
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "autopilot/RoutePlanner.h"
#include "characters/player/ChildrenStorage.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Cooldown.h"
#include "frame/TickInterfaces.h"
#include "settings/HelperSettings.h"
#include "settings/IChild.h"
#include "settings/IRoom.h"
#include "settings/VisitRoomType.h"

namespace engine {
class Transform;
}
namespace LevelEnvironment::Room {
class InteractionRoom;
}
namespace Gameplay::Characters::Movement {
class PhysicsMoveEngine;
}
namespace LevelEnvironment::Room::Lobby {
class ChildrenReceptionArea;
class ChildrenReturnArea;
}  // namespace LevelEnvironment::Room::Lobby

namespace Gameplay::Characters::Helper {

class HelperController final : public engine::Component,
                               public Gameplay::Level::GameEntity::ITick,
                               public Gameplay::Level::GameEntity::IFixedTick {
  public:
    static constexpr float REACH = 1.6f;            // metres (ground) to take a child or reach a door
    static constexpr float PICK_ON_THE_WAY = 4.0f;  // metres: a waiting child this close joins the stack
    static constexpr double DECIDE_SECONDS = 0.25;  // game seconds between two choices of a job

    enum class Job { NONE, PICK, DELIVER, POST };

    // `post`: where it waits without work. The rooms, the reception and the return area are the level's;
    // none of them may be null, and all must outlive the helper.
    void Init(const Services::Data::GameSettings::HelperSettings& settings,
              std::vector<LevelEnvironment::Room::InteractionRoom*> rooms,
              LevelEnvironment::Room::Lobby::ChildrenReceptionArea* reception,
              LevelEnvironment::Room::Lobby::ChildrenReturnArea* returnArea, const glm::vec3& post);

    void OnUpdate() override;
    void OnFixedUpdate() override;
    // Stands still from now on until its next tick (the level stopped).
    void Stop();

    bool IsInitialized() const { return _isInit; }
    int ChildrenCount() const { return _storage ? _storage->ChildrenCount() : 0; }
    int Capacity() const { return _capacity; }
    const std::vector<Gameplay::Characters::Children::IChild*>& Children() const;
    Job CurrentJob() const { return _job; }
    const glm::vec3& Goal() const { return _goal; }
    const glm::vec3& Post() const { return _post; }
    // Children handed to rooms (the return area included) since Init.
    int Delivered() const { return _delivered; }

    static void Reflect(engine::ComponentType<HelperController>& t);

  protected:
    void OnDestroy() override;

  private:
    struct Waiting {
        Gameplay::Characters::Children::IChild* child;
        glm::vec3 position;
    };
    std::vector<Waiting> WaitingChildren() const;
    // The room (or the return area) that takes children needing `need`; null when the level has none.
    LevelEnvironment::Room::IRoom* RoomFor(LevelEnvironment::Room::VisitRoomType need, glm::vec3& door) const;
    bool CanTake(LevelEnvironment::Room::VisitRoomType need) const;
    void Decide();
    void Act();
    void OnTakeChildHandler(Gameplay::Characters::Children::IChild&) { ++_delivered; }

    engine::Transform* _stackOrigin = nullptr;  // designer-set: where carried children lie
    float _childHeightStep = 0.6f;              // metres between two carried children

    std::unique_ptr<Gameplay::Characters::Player::ChildrenStorage> _storage;
    Gameplay::Characters::Movement::PhysicsMoveEngine* _engine = nullptr;
    std::vector<LevelEnvironment::Room::InteractionRoom*> _rooms;
    LevelEnvironment::Room::Lobby::ChildrenReceptionArea* _reception = nullptr;
    LevelEnvironment::Room::Lobby::ChildrenReturnArea* _returnArea = nullptr;
    Autopilot::RoutePlanner _route;
    glm::vec3 _direction{0.0f};
    glm::vec3 _post{0.0f};
    glm::vec3 _goal{0.0f};
    Job _job = Job::NONE;
    Gameplay::Characters::Children::IChild* _target = nullptr;  // the child a PICK goes for
    engine::Cooldown _nextDecision;                             // over: choose the next job now
    int _capacity = 1;
    int _delivered = 0;
    int _registeredId = 0;
    bool _isInit = false;
};

}  // namespace Gameplay::Characters::Helper
