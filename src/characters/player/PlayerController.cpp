/*
 * Wires the player's parts together once, then passes work between them: a stick report becomes a
 * stored direction, the physics tick hands it to the movement engine, and the late tick goes on to
 * the resource interactions. Init has to succeed first, since it creates the stats and sets the
 * flag that upgrades, coins and teardown check. Follow offsets are created when a child first asks
 * for its position and dropped when that child is handed to a room.
 */
#include "characters/player/PlayerController.h"

#include "characters/animation/PlayerAnimationController.h"
#include "characters/movement/PhysicsMoveEngine.h"
#include "characters/player/PlayerResourcesController.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "frame/EventBus.h"
#include "frame/GameEntityManager.h"
#include "frame/GameEvents.h"
#include "input/VirtualGamepadInputManager.h"

namespace Gameplay::Characters::Player {

using Level::GameEntity::GameEntityManager;

void PlayerController::Reflect(engine::ComponentType<PlayerController>& t) {
    t.Field("_resourcesController", &PlayerController::_resourcesController);
}

// A missing movement engine ends Init early: no stats are created, nothing is subscribed or
// registered, and _isInit stays false. A missing animation or resources controller only logs a
// warning and Init carries on.
void PlayerController::Init(Core::Input::VirtualGamepadInputManager* virtualGamepad,
                            const Services::Data::GameSettings::PlayerSettings& settings,
                            LevelEnvironment::GameItems::Money::MoneyFactory* moneyFactory,
                            const Services::Data::Player::PlayerBank& playerBank) {
    _myTransform = &GetTransform();
    _followSettings = settings.FollowSettings();

    _engine = GetComponent<Movement::PhysicsMoveEngine>();
    if (!_engine) {
        engine::log::Error(
            "PlayerController on '{}': no PhysicsMoveEngine on the object, the player stays put",
            GetGameObject().Path());
        return;
    }
    // The configured speed is kept apart from the engine's current one, so that ApplyUpgrades has
    // an unchanged base to add to.
    _baseSpeed = settings.MovingSettings().Speed();
    _engine->Init(_baseSpeed, settings.MovingSettings().RotationSpeed());

    _animationController = GetComponent<::Characters::Animations::PlayerAnimationController>();
    if (_animationController)
        _animationController->Init(*_engine);
    else
        engine::log::Warning("PlayerController on '{}': no PlayerAnimationController",
                             GetGameObject().Path());

    // The stats must exist before the resources controller is initialised below, because it keeps
    // a pointer to them.
    _stats = std::make_unique<PlayerStats>(settings.StatsSettings(), playerBank);
    _moneyFactory = moneyFactory;

    if (_resourcesController) {
        _resourcesController->Init(*_stats, _animationController, _moneyFactory);
        _resourcesController->OnTakeChildEvent.Subscribe(this, &PlayerController::OnTakeChildHandler);
    } else {
        engine::log::Warning("PlayerController on '{}': no _resourcesController, the player carries nothing",
                             GetGameObject().Path());
    }

    _input = virtualGamepad;
    if (virtualGamepad)
        virtualGamepad->StickInputEvent.Subscribe(this, &PlayerController::OnStickInputHandler);

    // The id is kept so that OnDestroy removes the same entry that is added here.
    _registeredId = GetGameObject().InstanceId();
    GameEntityManager::AddEntity(*this, _registeredId);
    _isInit = true;
}

// The extra speed is a total, not an increment: with a base of 5, calls with 1 and then 2 give 6
// and then 7, not 8. A negative extra speed counts as zero.
void PlayerController::ApplyUpgrades(int extraChildren, int extraHand, float extraSpeed) {
    if (!_isInit) return;
    _stats->SetExtraCapacity(extraChildren, extraHand);
    _engine->SetSpeed(_baseSpeed + (extraSpeed > 0.0f ? extraSpeed : 0.0f));
}

void PlayerController::AddCoins(int coins) {
    if (!_isInit) return;
    _stats->AddMoney(coins);
    Services::Events::EventBus<Services::Events::PlayerUpdateBalanceEvent>::RaiseRegistrationInfo(
        Services::Events::PlayerUpdateBalanceEvent{_stats->MoneyBalance()});
}

float PlayerController::WalkingSpeed() const {
    return _engine && _isInit ? _engine->Speed() : 0.0f;
}

void PlayerController::OnStickInputHandler(glm::vec2 direction) {
    // The old state has to be read before the direction is overwritten. Only a change between zero
    // and non-zero is announced: moving from (0.2, 0) to (0.9, 0) raises nothing, going on to (0,
    // 0) announces standing.
    const bool wasWalking = _currentDirection != glm::vec3(0.0f);
    _currentDirection = {direction.x, 0.0f, direction.y};
    const bool walking = _currentDirection != glm::vec3(0.0f);
    // The screens' hints go once the player has found out how to walk.
    if (walking != wasWalking)
        Services::Events::EventBus<Services::Events::ChangePlayerStateEvent>::RaiseRegistrationInfo(
            {walking ? std::type_index(typeid(PlayerWalking)) : std::type_index(typeid(PlayerStanding))});
}

void PlayerController::OnFixedUpdate() {
    // A zero direction is passed on as well, which is how releasing the stick reaches the engine.
    if (_engine) _engine->SetDirection(_currentDirection);
}

void PlayerController::OnLateUpdate() {
    if (_resourcesController) _resourcesController->OnLateUpdate();
}

void PlayerController::StopMove() {
    if (_engine) _engine->SetDirection(glm::vec3(0.0f));
}

glm::vec3 PlayerController::GetFollowPosition(Children::IChild& child) {
    auto it = _childrenFollowPositions.find(&child);
    if (it == _childrenFollowPositions.end()) {
        // The count is taken before the insert: with two offsets stored and a multiplier of 0.5,
        // the new child lands within 1.5 units. Hand-overs shrink the map, so a later child can
        // draw from a smaller radius again.
        const float n = static_cast<float>(_childrenFollowPositions.size());
        const glm::vec3 offset = engine::Random::Global().InsideUnitSphere() * (n + 1.0f) *
                                 _followSettings.GroupRadiusMultiplier();
        it = _childrenFollowPositions.emplace(&child, offset).first;
    }
    // The base point follows the leader's current pose on each call, while the stored offset stays
    // fixed in world axes and does not turn with the player.
    const engine::Transform& t = LeaderTransform();
    return t.Position() - t.Forward() * _followSettings.BackOffsetDistance() + it->second;
}

engine::Transform& PlayerController::LeaderTransform() const {
    return _myTransform ? *_myTransform : GetTransform();
}

void PlayerController::OnTakeChildHandler(Children::IChild& child) {
    // Erasing a child that never asked for a follow position does nothing. If the same child
    // object follows again later, it draws a new offset.
    _childrenFollowPositions.erase(&child);
}

int PlayerController::GetBalance() const {
    return _stats ? _stats->MoneyBalance() : 0;
}

int PlayerController::ChildrenInHandCount() const {
    return _resourcesController ? _resourcesController->ChildrenInHandCount() : 0;
}
bool PlayerController::IsFoodExist() const {
    return _resourcesController && _resourcesController->IsFoodExist();
}
int PlayerController::FoodDeliveredCount() const {
    return _resourcesController ? _resourcesController->FoodDeliveredCount() : 0;
}

void PlayerController::OnDestroy() {
    if (!_isInit) return;
    GameEntityManager::RemoveEntity(_registeredId);
    _registeredId = 0;
    // The input is held by a weak reference and may be gone before the player, so it is fetched
    // and tested here.
    if (auto* input = _input.Get())
        input->StickInputEvent.Unsubscribe(this, &PlayerController::OnStickInputHandler);
    if (_resourcesController)
        _resourcesController->OnTakeChildEvent.Unsubscribe(this, &PlayerController::OnTakeChildHandler);
    if (_animationController) _animationController->Clear();
    _isInit = false;
}

}  // namespace Gameplay::Characters::Player
