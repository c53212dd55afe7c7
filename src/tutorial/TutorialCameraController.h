// The tutorial's two views: the camera that follows the player and the camera of the overview shot. The
// active one gets _maxCameraPriority, the other 0; the camera director blends between them.
#pragma once

#include "engine/ComponentRegistry.h"

namespace engine {
class VirtualCamera;
}

namespace Gameplay::Tutorial {

class TutorialCameraController {
  public:
    enum class CameraType : int { PLAYER = 0, SECOND = 1 };

    static void Reflect(engine::RecordType<TutorialCameraController>& t);

    void ActivePlayerCamera() { ActiveCamera(CameraType::PLAYER); }
    void ActiveSecondCamera() { ActiveCamera(CameraType::SECOND); }
    void ActiveCamera(CameraType type);

    engine::VirtualCamera* PlayerCamera() const { return _playerCamera; }
    engine::VirtualCamera* SecondCamera() const { return _secondCamera; }
    int MaxCameraPriority() const { return _maxCameraPriority; }

  private:
    engine::VirtualCamera* _playerCamera = nullptr;  // designer-set; may be none
    engine::VirtualCamera* _secondCamera = nullptr;  // designer-set; may be none
    int _maxCameraPriority = 20;                     // the active camera's priority
};

}  // namespace Gameplay::Tutorial
