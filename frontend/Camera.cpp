/*
 * Takes a camera pose to view and projection matrices, which WorldToScreen chains to carry a world
 * point through eye and clip space to a window pixel. Out-of-range angles, planes and aspects are
 * clamped, not rejected.
 */
#include "Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace frontend {

glm::mat4 ViewMatrix(const ViewPose& pose) {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), pose.position) * glm::mat4_cast(pose.rotation);
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(world);
}

glm::mat4 ProjectionMatrix(const ViewPose& pose, float aspect) {
    const float nearPlane = std::max(pose.nearPlane, 1e-4f);
    // Keeps far beyond near, since equal planes would divide by zero in the projection.
    const float farPlane = std::max(pose.farPlane, nearPlane * 2.0f);
    const float fov = std::clamp(pose.verticalFov, 1.0f, 170.0f);
    return glm::perspective(glm::radians(fov), std::max(aspect, 1e-4f), nearPlane, farPlane);
}

float VerticalFov(float shortSideFov, float aspect) {
    const float fov = std::clamp(shortSideFov, 1.0f, 170.0f);
    if (aspect >= 1.0f || aspect <= 0.0f) return fov;
    // A 60 degree angle at aspect 0.5 becomes about 98.2: tan(30) / 0.5 = 1.155, whose arctangent
    // is 49.1, doubled.
    return std::min(glm::degrees(2.0f * std::atan(std::tan(glm::radians(fov) * 0.5f) / aspect)), 170.0f);
}

ScreenPoint WorldToScreen(const ViewPose& pose, glm::ivec2 screenSize, const glm::vec3& world) {
    ScreenPoint out;
    const float aspect = screenSize.y > 0 ? float(screenSize.x) / float(screenSize.y) : 1.0f;
    const glm::vec4 eye = ViewMatrix(pose) * glm::vec4(world, 1.0f);
    out.depth = -eye.z;
    out.visible = out.depth > std::max(pose.nearPlane, 1e-4f);
    const glm::vec4 clip = ProjectionMatrix(pose, aspect) * eye;
    // w equals the depth, so a point level with the camera keeps pixel (0, 0); one behind it gets
    // a mirrored pixel, so check `visible` first.
    if (clip.w == 0.0f) return out;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    out.pixel = {(ndc.x * 0.5f + 0.5f) * float(screenSize.x), (0.5f - ndc.y * 0.5f) * float(screenSize.y)};
    return out;
}

}  // namespace frontend
