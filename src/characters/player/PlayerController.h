// The player character's root component. Init wires the character's parts together (movement engine,
// animation, stats, resource interactions), registers with the tick registry for the physics and late
// ticks, and listens to the virtual stick.
//
// A stick report only stores the ground-plane direction (x, 0, y); the next physics tick drives the
// engine with it, so of several reports between two ticks only the last one counts. StopMove makes one
// zero step at once but leaves the stored direction, so the next tick moves again unless a zero report
// (the stick being deactivated sends one) came in between.
//
// The resource interactions (PlayerResourcesController, designer-set on the same object) receive the late
// tick from here; the tutorial counts are theirs. A player without one walks but carries nothing.
#pragma once

#include <glm/vec3.hpp>

#include <memory>
#include <unordered_map>

#include "characters/player/ITutorialPlayer.h"
#include "characters/player/PlayerStats.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "frame/TickInterfaces.h"
#include "settings/IChild.h"
#include "settings/ILeader.h"
#include "settings/PlayerSettings.h"

namespace Core::Input {
class VirtualGamepadInputManager;
}
namespace Gameplay::Characters {
// What ChangePlayerStateEvent says when the stick starts or stops moving the player.
struct PlayerWalking {};
struct PlayerStanding {};
}  // namespace Gameplay::Characters
namespace Characters::Animations {
class PlayerAnimationController;
}
namespace Gameplay::Characters::Movement {
class PhysicsMoveEngine;
}
namespace Gameplay::Characters::Player {
class PlayerResourcesController;
}
namespace LevelEnvironment::GameItems::Money {
class MoneyFactory;
}

namespace Gameplay::Characters::Player {

class PlayerController : public engine::Component,
                         public ILeader,
                         public Level::GameEntity::IFixedTick,
                         public Level::GameEntity::ITickLate,
                         public ITutorialPlayer {
  public:
    // Once per level, after the rooms and before the spawner starts. `virtualGamepad` and
    // `moneyFactory` may be none (a scene without them): the player then ignores the stick, or hands
    // no coins on.
    void Init(Core::Input::VirtualGamepadInputManager* virtualGamepad,
              const Services::Data::GameSettings::PlayerSettings& settings,
              LevelEnvironment::GameItems::Money::MoneyFactory* moneyFactory,
              const Services::Data::Player::PlayerBank& playerBank);

    void OnFixedUpdate() override;
    void OnLateUpdate() override;

    // Behind the player, against its facing, plus a random offset drawn once per child: the n-th child
    // (from 0) gets a point of the unit ball times (n + 1) times the group radius multiplier.
    glm::vec3 GetFollowPosition(Children::IChild& child) override;
    engine::Transform& LeaderTransform() const override;

    // The balance held in the stats; 0 before Init.
    int GetBalance() const;
    // One zero-speed step now; the stored direction stays.
    void StopMove();

    int ChildrenInHandCount() const override;
    bool IsFoodExist() const override;
    int FoodDeliveredCount() const override;

    // The take-child handler: a carried child was handed to a room, so its follow offset is dropped.
    void OnTakeChildHandler(Children::IChild& child);

    // Bought upgrades: capacities beyond the configured ones and the walking speed over the configured
    // speed (units per second). Nothing before Init.
    void ApplyUpgrades(int extraChildren, int extraHand, float extraSpeed);
    // Coins into the balance at once (earnings while away), shown on the balance; nothing before Init.
    void AddCoins(int coins);
    // Units per second at full deflection now; 0 before Init.
    float WalkingSpeed() const;

    // Null before Init.
    PlayerStats* Stats() const { return _stats.get(); }
    // The designer-set resource controller; may be none.
    PlayerResourcesController* ResourcesController() const { return _resourcesController; }
    glm::vec3 CurrentDirection() const { return _currentDirection; }
    bool IsInitialized() const { return _isInit; }

    static void Reflect(engine::ComponentType<PlayerController>& t);

  protected:
    void OnDestroy() override;

  private:
    void OnStickInputHandler(glm::vec2 direction);

    PlayerResourcesController* _resourcesController = nullptr;        // designer-set; may be none
    engine::Transform* _myTransform = nullptr;                        // own transform, taken in Init
    engine::WeakRef<Core::Input::VirtualGamepadInputManager> _input;  // the stick; may be none
    Movement::PhysicsMoveEngine* _engine = nullptr;                   // on the same object
    glm::vec3 _currentDirection{0.0f};                                // last stick report, ground plane
    Services::Data::GameSettings::PlayerSettings::FollowGroupSettings _followSettings;
    std::unique_ptr<PlayerStats> _stats;                                                  // created in Init
    ::Characters::Animations::PlayerAnimationController* _animationController = nullptr;  // same object
    LevelEnvironment::GameItems::Money::MoneyFactory* _moneyFactory = nullptr;  // handed to the resources
    std::unordered_map<Children::IChild*, glm::vec3> _childrenFollowPositions;  // world units
    float _baseSpeed = 0.0f;  // the configured walking speed, units per second
    bool _isInit = false;
    int _registeredId = 0;  // the tick registry id, 0 while not registered
};

}  // namespace Gameplay::Characters::Player
