// Receivers of the three ticks that the game process forwards through the GameEntityManager.
// An object may implement any combination of them.
#pragma once

namespace Gameplay::Level::GameEntity {

// Frame tick, once per rendered frame.
class ITick {
  public:
    virtual ~ITick() = default;
    virtual void OnUpdate() = 0;
};

// Physics tick, once per fixed physics step (0.02 s).
class IFixedTick {
  public:
    virtual ~IFixedTick() = default;
    virtual void OnFixedUpdate() = 0;
};

// Late tick, once after every frame.
class ITickLate {
  public:
    virtual ~ITickLate() = default;
    virtual void OnLateUpdate() = 0;
};

}  // namespace Gameplay::Level::GameEntity
