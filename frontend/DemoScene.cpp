/*
 * Builds the same picture from constants each time, with only the window size as input. The camera
 * is set first because the speech bubble is projected through it to pixels, while shapes and the
 * label stay in world space for the renderer to project. Elements are appended in drawing order,
 * so text follows the panel it sits on.
 */
#include "DemoScene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>

#include "Camera.h"
#include "engine/MathUtil.h"

namespace frontend {
namespace {

DrawItem Item(Shape shape, glm::vec3 position, glm::vec3 size, glm::vec4 color, float yawDegrees = 0.0f) {
    DrawItem item;
    item.shape = shape;
    // Rotation applies before translation, so an item turns about its own centre. The size stays
    // out of the matrix and travels separately in the item.
    item.model = glm::translate(glm::mat4(1.0f), position) *
                 glm::mat4_cast(engine::math::FromEuler({0.0f, yawDegrees, 0.0f}));
    item.size = size;
    item.color = color;
    return item;
}

}  // namespace

FrameDrawList DemoScene::Build(glm::ivec2 screenSize) {
    FrameDrawList list;
    list.camera.position = {0.0f, 5.0f, -8.0f};
    // The view direction is target minus position, (0, -4.2, 10), so the camera looks forward and
    // down.
    list.camera.rotation = engine::math::LookRotation(glm::vec3(0.0f, 0.8f, 2.0f) - list.camera.position);
    list.camera.verticalFov = 60.0f;

    list.items.push_back(Item(Shape::Plane, {0, 0, 0}, {80, 0, 80}, FLOOR_COLOR));
    // Shapes are centred on their position, so y is half the height to rest them on the floor:
    // 0.75 for this 1.5 m box, 1.0 for the 2 m capsule.
    list.items.push_back(Item(Shape::Box, {0, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, RED, 20.0f));
    list.items.push_back(Item(Shape::Box, {-3.5f, 0.5f, 1.5f}, {1, 1, 1}, BLUE));
    list.items.push_back(Item(Shape::Capsule, {3.5f, 1.0f, 1.5f}, {0.8f, 2.0f, 0.8f}, YELLOW));
    list.items.push_back(
        Item(Shape::Capsule, {-1.8f, 0.6f, -2.5f}, {0.5f, 1.2f, 0.5f}, {0.95f, 0.55f, 0.70f, 1}));
    list.items.push_back(
        Item(Shape::Sphere, {1.8f, 0.4f, -2.5f}, {0.8f, 0.8f, 0.8f}, {0.95f, 0.95f, 0.95f, 1}));
    list.items.push_back(
        Item(Shape::Cylinder, {0.0f, 0.25f, 4.0f}, {2.0f, 0.5f, 2.0f}, {0.60f, 0.45f, 0.30f, 1}));
    // Alpha 0.5 makes this the one item that takes the blended path, after the opaque ones.
    list.items.push_back(Item(Shape::Box, {6.0f, 0.3f, 6.0f}, {2, 0.6f, 2}, {0.3f, 0.8f, 0.9f, 0.5f}));

    WorldLabel label;
    label.position = {0.0f, 2.1f, 0.0f};
    label.text = "3$";
    label.worldHeight = 0.6f;
    list.labels.push_back(label);

    // A speech bubble in the world over the pink capsule, projected like world-space UI.
    const glm::vec3 bubble{-1.8f, 1.7f, -2.5f};
    // Listed in order around the quad, as UiElement::corners requires; a crossed order would fold
    // the shape.
    const glm::vec3 corners[4] = {bubble + glm::vec3(-0.3f, -0.2f, 0), bubble + glm::vec3(-0.3f, 0.2f, 0),
                                  bubble + glm::vec3(0.3f, 0.2f, 0), bubble + glm::vec3(0.3f, -0.2f, 0)};
    UiElement cloud;
    cloud.kind = UiKind::Image;
    cloud.color = {1, 1, 1, 0.9f};
    cloud.corners.emplace();
    // Starts with inverted bounds so that the first projected corner replaces both.
    cloud.min = glm::vec2(1e9f);
    cloud.max = glm::vec2(-1e9f);
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = WorldToScreen(list.camera, screenSize, corners[i]).pixel;
        (*cloud.corners)[i] = p;
        cloud.min = glm::min(cloud.min, p);
        cloud.max = glm::max(cloud.max, p);
    }
    list.worldUi.push_back(cloud);
    // Copied only once the bounds are final, since the text is placed and sized by them. The
    // corners are dropped because they apply to Rect and Image only.
    UiElement mark = cloud;
    mark.kind = UiKind::Text;
    mark.corners.reset();
    mark.text = "!";
    mark.textColor = {0.9f, 0.1f, 0.1f, 1};
    mark.fontSize = 0.8f * (cloud.max.y - cloud.min.y);
    list.worldUi.push_back(mark);

    const float w = float(screenSize.x), h = float(screenSize.y);
    UiElement bar;
    bar.kind = UiKind::Rect;
    bar.min = {0, 0};
    bar.max = {w, 56};
    bar.color = {0, 0, 0, 0.35f};
    list.ui.push_back(bar);
    UiElement money;
    money.kind = UiKind::Text;
    money.min = {16, 0};
    money.max = {w * 0.5f, 56};
    money.text = "Money: 42$";
    money.textColor = {1, 1, 1, 1};
    money.fontSize = 28;
    money.align = TextAlign::Left;
    list.ui.push_back(money);
    UiElement button;
    button.kind = UiKind::Button;
    // Anchored to the bottom-right corner: in a 1280 x 720 window it spans (1080, 640) to (1260,
    // 700).
    button.min = {w - 200, h - 80};
    button.max = {w - 20, h - 20};
    button.color = {0.98f, 0.65f, 0.15f, 1};
    button.text = "Continue";
    button.textColor = {1, 1, 1, 1};
    button.fontSize = 28;
    button.rounding = 12;
    button.id = BUTTON_ID;
    list.ui.push_back(button);
    return list;
}

// Replaces the whole list, camera and colours included, so nothing from the previous frame
// remains.
void DemoScene::Gather(glm::ivec2 screenSize, FrameDrawList& out) {
    out = Build(screenSize);
}

}  // namespace frontend
