// Turns its object about a local axis at a steady rate: pickups, markers, the engine demo scene.
#pragma once

#include <glm/glm.hpp>

#include "engine/ComponentRegistry.h"

namespace engine {

class Spinner : public Component {
  public:
    static void Reflect(ComponentType<Spinner>& t) {
        t.Field("_axis", &Spinner::_axis).Field("_degreesPerSecond", &Spinner::_degreesPerSecond);
    }
    float DegreesPerSecond() const { return _degreesPerSecond; }

  protected:
    void OnFrame() override;

  private:
    glm::vec3 _axis{0.0f, 1.0f, 0.0f};  // local axis; need not be unit length, zero stops it
    float _degreesPerSecond = 90.0f;    // degrees of game time per second; negative turns the other way
};

}  // namespace engine
