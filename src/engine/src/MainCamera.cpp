/*
 * Keeps the CameraDirector's list of main cameras in step with which ones are enabled, and
 * reflects the camera settings.
 */
#include "engine/MainCamera.h"

#include "engine/CameraDirector.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"

namespace engine {

void MainCamera::Reflect(RecordType<MainCamera>& t) {
    t.Field("fieldOfView", &MainCamera::_fieldOfView)
        .Field("near", &MainCamera::_near)
        .Field("far", &MainCamera::_far)
        .Field("backgroundColor", &MainCamera::_backgroundColor);
}

void MainCamera::OnEnable() {
    // The list holds this camera's address, so OnDisable must take it out again.
    GetGameObject().GetEngine().System<CameraDirector>()._mains.push_back(this);
}

void MainCamera::OnDisable() {
    std::erase(GetGameObject().GetEngine().System<CameraDirector>()._mains, this);
}

}  // namespace engine
