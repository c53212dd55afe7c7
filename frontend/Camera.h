// The perspective camera: view and projection matrices from a ViewPose, and projection of world points
// to window pixels (for labels and tests).
//
// The engine's world has +x right, +y up and +z forward, which is left-handed; OpenGL's eye space is
// right-handed and looks along -z. The view matrix therefore maps the camera's local forward (+z) to -z
// by flipping z after the inverse pose: local +x stays +x, so +x appears to the right when looking along
// +z and the picture is not mirrored. The flip reverses triangle winding; Renderer takes clockwise
// triangles as front faces for that reason.
#pragma once

#include <glm/glm.hpp>

#include "DrawList.h"

namespace frontend {

glm::mat4 ViewMatrix(const ViewPose& pose);
// aspect = width / height (> 0).
glm::mat4 ProjectionMatrix(const ViewPose& pose, float aspect);

// A camera's field of view is given across the window's shorter side (the engine's MainCamera): the
// height of a landscape window, the width of a portrait one, so a phone held upright still sees a room's
// width. The vertical angle for a window of width / height `aspect`, degrees.
float VerticalFov(float shortSideFov, float aspect);

struct ScreenPoint {
    glm::vec2 pixel{0.0f};  // window pixels, origin top-left, y down
    float depth = 0.0f;     // metres along the camera's forward axis
    bool visible = false;   // in front of the near plane
};
ScreenPoint WorldToScreen(const ViewPose& pose, glm::ivec2 screenSize, const glm::vec3& world);

}  // namespace frontend
