#include "characters/player/PlayerController.h"

#include "characters/animation/PlayerAnimationController.h"
#include "characters/movement/PhysicsMoveEngine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "frame/GameEntityManager.h"
#include "input/VirtualGamepadInputManager.h"

namespace Gameplay::Characters::Player {

using Level::GameEntity::GameEntityManager;

void PlayerController::Reflect(engine::ComponentType<PlayerController>&) {
    // GAP: "_resourcesController" (the PlayerResourcesController of the player's object) joins the
    // designer-set fields with the resource interactions.
}
ENGINE_REGISTER_COMPONENT(PlayerController, "PlayerController");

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
    _engine->Init(settings.MovingSettings().Speed(), settings.MovingSettings().RotationSpeed());

    _animationController = GetComponent<::Characters::Animations::PlayerAnimationController>();
    if (_animationController)
        _animationController->Init(*_engine);
    else
        engine::log::Warning("PlayerController on '{}': no PlayerAnimationController",
                             GetGameObject().Path());

    _stats = std::make_unique<PlayerStats>(settings.StatsSettings(), playerBank);
    _moneyFactory = moneyFactory;

    // GAP: the resource interactions: _resourcesController->Init(*_stats, *_engine, *this,
    // *_animationController, _moneyFactory), then OnTakeChildHandler subscribed to its OnTakeChildEvent.

    _input = virtualGamepad;
    if (virtualGamepad)
        virtualGamepad->StickInputEvent.Subscribe(this, &PlayerController::OnStickInputHandler);

    _registeredId = GetGameObject().InstanceId();
    GameEntityManager::AddEntity(*this, _registeredId);
    _isInit = true;
}

void PlayerController::OnStickInputHandler(glm::vec2 direction) {
    _currentDirection = {direction.x, 0.0f, direction.y};
}

void PlayerController::OnFixedUpdate() {
    if (_engine) _engine->SetDirection(_currentDirection);
}

void PlayerController::OnLateUpdate() {
    // GAP: _resourcesController->OnLateUpdate() (item pile layout and the carry animation).
}

void PlayerController::StopMove() {
    if (_engine) _engine->SetDirection(glm::vec3(0.0f));
}

glm::vec3 PlayerController::GetFollowPosition(Children::IChild& child) {
    auto it = _childrenFollowPositions.find(&child);
    if (it == _childrenFollowPositions.end()) {
        const float n = static_cast<float>(_childrenFollowPositions.size());
        const glm::vec3 offset = engine::Random::Global().InsideUnitSphere() * (n + 1.0f) *
                                 _followSettings.GroupRadiusMultiplier();
        it = _childrenFollowPositions.emplace(&child, offset).first;
    }
    const engine::Transform& t = LeaderTransform();
    return t.Position() - t.Forward() * _followSettings.BackOffsetDistance() + it->second;
}

engine::Transform& PlayerController::LeaderTransform() const {
    return _myTransform ? *_myTransform : GetTransform();
}

void PlayerController::OnTakeChildHandler(Children::IChild& child) {
    _childrenFollowPositions.erase(&child);
}

int PlayerController::GetBalance() const {
    return _stats ? _stats->MoneyBalance() : 0;
}

int PlayerController::ChildrenInHandCount() const {
    return 0;
}  // GAP: the resource controller's stack
bool PlayerController::IsFoodExist() const {
    return false;
}  // GAP: the resource controller's
int PlayerController::FoodDeliveredCount() const {
    return 0;
}  // GAP: the resource controller's

void PlayerController::OnDestroy() {
    if (!_isInit) return;
    GameEntityManager::RemoveEntity(_registeredId);
    _registeredId = 0;
    if (auto* input = _input.Get())
        input->StickInputEvent.Unsubscribe(this, &PlayerController::OnStickInputHandler);
    // GAP: unsubscribe OnTakeChildHandler from the resource controller's OnTakeChildEvent.
    if (_animationController) _animationController->Clear();
    _isInit = false;
}

}  // namespace Gameplay::Characters::Player
