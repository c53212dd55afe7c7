// Keeps a world-space canvas (a pay zone's price, a character's bubble) facing the way the camera looks:
// after every frame of a running level (the tick registry's late pass) it turns to look at its own
// position + the camera's forward, with the world's up. Registered with the tick registry while enabled,
// under its object's instance id.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "frame/TickInterfaces.h"

namespace Gameplay::Level::UI {

class CanvasRotatedToCamera : public engine::Component, public Gameplay::Level::GameEntity::ITickLate {
  public:
    void OnLateUpdate() override;

    static void Reflect(engine::ComponentType<CanvasRotatedToCamera>&) {}

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Taken when enabled; held weakly, since the camera and this object may go in either order.
    engine::WeakRef<engine::GameObject> _mainCameraTransform;
    engine::WeakRef<engine::GameObject> _myTransform;
    int _registeredId = 0;  // instance id registered with the tick registry; 0: none
};

}  // namespace Gameplay::Level::UI
