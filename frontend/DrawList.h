// What the front-end draws in one frame, as plain data: the 3D shapes, the camera, text labels that
// hang in the world, and the screen UI. Whoever owns the scene fills a FrameDrawList each frame
// (SceneAdapter from the engine's components, DemoScene for a fixed test picture); Renderer and
// ScreenUi draw it. Nothing here knows SDL, OpenGL or ImGui.
//
// Coordinates: world space follows the engine (metres, y up, forward +z, right +x). Screen space here is
// window pixels with the origin at the top-left corner and y down (the engine's input and UI count y up
// from the lower-left corner; the adapter flips).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

// Unit meshes, scaled by DrawItem::size:
//   Box      size = edge lengths (x, y, z), centred on the origin
//   Sphere   size = diameters (x, y, z), centred
//   Capsule  size.x = size.z = diameter, size.y = total height (at least the diameter), centred; the
//            caps stay round however tall it is
//   Cylinder size.x, size.z = diameters, size.y = height, centred
//   Plane    size.x by size.z on y = 0, facing +y
enum class Shape : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane };
inline constexpr int SHAPE_COUNT = 5;

struct DrawItem {
    Shape shape = Shape::Box;
    glm::mat4 model{1.0f};  // local to world (the object's transform, scale included)
    glm::vec3 size{1.0f};   // metres before the model matrix, see Shape
    glm::vec4 color{
        1.0f};  // RGBA 0..1, sRGB as authored (lit in linear space); alpha < 1 blends after the opaque items
    // > 0: draw this mesh of SharedMeshes() (Meshes.h) instead of `shape`, its vertices scaled by `size`
    // (no capsule stretch) and their colours multiplied by `color`.
    std::uint32_t mesh = 0;
    // > 0: the mesh drawn into the sun's map in place of `mesh` (a coarser outline, same placement).
    std::uint32_t shadowMesh = 0;
    int objectId = 0;  // the engine object it shows (its instance id), 0 for none
    // A wall: the renderer fades it while it stands between the camera and the focus.
    bool occluder = false;
    // Part of what the camera keeps in view (the player and what it carries); the renderer counts how
    // much of it is visible (Renderer::LastFocusSamples).
    bool focus = false;
    // Has stood still for a while (a wall, bought furniture): the renderer keeps its shadow from frame
    // to frame (it notices when such an item changes after all, and draws the shadows afresh).
    bool still = false;
};

// The camera: a pose in the engine's convention (looks along rotation * +z, up rotation * +y).
struct ViewPose {
    glm::vec3 position{0.0f, 10.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float verticalFov = 60.0f;  // degrees
    float nearPlane = 0.3f;     // metres, > 0
    float farPlane = 1000.0f;   // metres, > nearPlane
};

// Text that hangs at a world point, drawn over the 3D scene and under the screen UI, centred on the
// point's projection; hidden behind the camera.
struct WorldLabel {
    glm::vec3 position{0.0f};
    std::string text;
    glm::vec4 color{1.0f};
    float pixelHeight = 20.0f;  // font height in pixels when worldHeight is 0
    float worldHeight = 0.0f;   // > 0: font height in metres, so it shrinks with distance
};

enum class UiKind : std::uint8_t { Rect, Image, Text, Button };
enum class TextAlign : std::uint8_t { Left, Center, Right };

// One element of the screen UI, drawn in list order (later elements on top).
//   Rect, Image  a filled rectangle in `color` (images are drawn as their tint)
//   Text         `text` inside [min, max], aligned horizontally by `align`, centred vertically
//   Button       a rectangle in `color` with `text` centred on it; a click (press and release inside it)
//                reports `id`; a button that is not interactable is drawn dimmed and does not click
struct UiElement {
    UiKind kind = UiKind::Rect;
    glm::vec2 min{0.0f};    // top-left corner, window pixels
    glm::vec2 max{0.0f};    // bottom-right corner, window pixels
    glm::vec4 color{1.0f};  // fill (Rect, Image, Button)
    std::string text;       // Text, Button
    glm::vec4 textColor{0.0f, 0.0f, 0.0f, 1.0f};
    float fontSize = 0.0f;  // pixels; 0: the default size
    TextAlign align = TextAlign::Center;
    float rounding = 0.0f;     // corner radius, pixels
    bool interactable = true;  // Button
    std::uint64_t id = 0;      // Button: what a click reports
    // Rect, Image: set for a rectangle that is not axis-aligned on screen (a UI element in the world,
    // projected); corners in window pixels, in order around the quad. min and max then bound them.
    std::optional<std::array<glm::vec2, 4>> corners;
    // Rect, Image: a picture drawn in code by this name inside [min, max] instead of the plain rectangle
    // ("" for none; see Sprites.h), tinted by `color`; `fill` 0..1 is how much of it shows (a ring or a
    // bar filling up).
    std::string sprite;
    float fill = 1.0f;
    // World UI only: > 0 for an element kept inside the view and off the screen UI's top bar (a room's
    // sign); the elements of one canvas share the value and move together.
    int keepOnScreen = 0;
};

// One particle: a square (or a disc when `round`) facing the camera, `size` metres across, turned by
// `angle` radians in the screen plane. Drawn blended, all in one batch, after the shapes.
struct ParticleQuad {
    glm::vec3 position{0.0f};
    float size = 0.1f;
    glm::vec4 color{1.0f};  // linear RGBA 0..1
    float angle = 0.0f;
    float round = 0.0f;  // 1: a disc
};

struct FrameDrawList {
    ViewPose camera;
    glm::vec4 clearColor{0.53f, 0.71f, 0.86f, 1.0f};
    bool drawGrid = true;  // a 1 m grid on the ground plane around the camera
    std::vector<DrawItem> items;
    std::vector<WorldLabel> labels;
    // UI placed in the world (already projected to window pixels): drawn after the labels, under the
    // screen UI; its buttons do not click.
    std::vector<UiElement> worldUi;
    std::vector<UiElement> ui;  // screen UI
    std::vector<ParticleQuad> particles;

    void Clear() {
        particles.clear();
        items.clear();
        labels.clear();
        worldUi.clear();
        ui.clear();
    }
};

}  // namespace frontend
