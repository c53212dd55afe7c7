/*
 * Turns the object about its own local axis every frame, scaled by frame time.
 */
#include "engine/Spinner.h"

#include "engine/Time.h"

namespace engine {

void Spinner::OnFrame() {
    const float length = glm::length(_axis);
    // A near-zero axis cannot be normalised below.
    if (length < 1e-6f) return;
    const glm::quat step =
        glm::angleAxis(glm::radians(_degreesPerSecond * Time::DeltaTime()), _axis / length);
    GetTransform().SetLocalRotation(GetTransform().LocalRotation() * step);
}

}  // namespace engine
