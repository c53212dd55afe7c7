// The camera the front-end renders the world with: it looks along its transform's forward (+z) with
// y up. The CameraDirector writes its position, rotation and field of view from the live virtual
// camera; without any virtual camera it stays where it is.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

template <class T>
class RecordType;

class MainCamera : public Component {
  public:
    static void Reflect(RecordType<MainCamera>& t);

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearPlane() const { return _near; }
    float FarPlane() const { return _far; }
    const glm::vec4& BackgroundColor() const { return _backgroundColor; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float _fieldOfView = 60.0f;                             // degrees across the window's shorter side
    float _near = 0.1f;                                     // world units
    float _far = 500.0f;                                    // world units
    glm::vec4 _backgroundColor{0.53f, 0.75f, 0.92f, 1.0f};  // RGBA, 0..1
};

}  // namespace engine
