/*
 * Switches the view by rewriting the priorities of both cameras on each call, so the previously
 * active one need not be remembered.
 */
#include "tutorial/TutorialCameraController.h"

#include "engine/VirtualCamera.h"

namespace Gameplay::Tutorial {

void TutorialCameraController::Reflect(engine::RecordType<TutorialCameraController>& t) {
    t.Field("_playerCamera", &TutorialCameraController::_playerCamera)
        .Field("_secondCamera", &TutorialCameraController::_secondCamera)
        .Field("_maxCameraPriority", &TutorialCameraController::_maxCameraPriority);
}

void TutorialCameraController::ActiveCamera(CameraType type) {
    // With the default 20, SECOND gives the player camera 0 and the second camera 20.
    if (_playerCamera) _playerCamera->SetPriority(type == CameraType::PLAYER ? _maxCameraPriority : 0);
    if (_secondCamera) _secondCamera->SetPriority(type == CameraType::SECOND ? _maxCameraPriority : 0);
}

}  // namespace Gameplay::Tutorial
