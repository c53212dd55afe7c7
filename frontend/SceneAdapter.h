// The engine's scene as the front-end's picture, and the window's pointer and size back to the engine.
//
// Gathered each frame:
//   shapes     every ShapeRenderer enabled on an active object, at its transform moved by its offset
//   labels     every TextLabel likewise, drawn facing the camera (also those that lie in their plane)
//   focus      shapes of the live virtual camera's follow target and below it are marked focus; shapes
//              on an object with a NavMeshObstacle (the walls) are marked occluder
//   camera     the first active MainCamera, after the camera director placed it; its background colour
//   screen UI  the UiSystem's screen-space root canvases in drawing order: enabled Images as filled
//              rectangles (a sprite shows as its tint; an Image whose Button is not interactable is
//              dimmed) and enabled Texts
//   world UI   world-space canvases the same way, projected to the window
// Fed back: a press and a release on the same button (the UiSystem's ButtonAt, so its blocking rules
// hold) clicks it; a press on any raycast target is the UI's, not the play area's; the back key goes to
// the UiSystem's cancel notice; the window's size goes to the UiSystem before every step; haptic pulses rumble the
// game controllers while the adapter exists.
#pragma once

#include <glm/glm.hpp>

#include "FrameSource.h"
#include "engine/Button.h"
#include "engine/Object.h"

namespace engine {
class Engine;
class GameObject;
class Canvas;
}  // namespace engine

namespace frontend {

class SceneAdapter : public FrameSource {
  public:
    explicit SceneAdapter(engine::Engine& engine);
    ~SceneAdapter() override;
    SceneAdapter(const SceneAdapter&) = delete;
    SceneAdapter& operator=(const SceneAdapter&) = delete;

    void BeforeStep(glm::ivec2 screenSize) override;
    void Gather(glm::ivec2 screenSize, FrameDrawList& out) override;
    bool HandlesPointer() const override { return true; }
    bool OnPointer(engine::TouchPhase phase, glm::vec2 windowPixel) override;
    bool OnCancel() override;

  private:
    // `focus`: the object is the live camera's follow target or below it.
    void GatherObject(engine::GameObject& object, FrameDrawList& out, bool focus = false) const;
    void GatherCanvas(engine::Canvas& canvas, glm::ivec2 screenSize, FrameDrawList& out) const;

    engine::Engine& _engine;
    engine::WeakRef<engine::Button> _pressed;
    const engine::Transform* _focus = nullptr;  // this frame's follow target (Gather), may be none
    mutable int _keepGroups = 0;               // keep-on-screen canvases numbered so far this frame  // the button under the pointer when it went down
};

}  // namespace frontend
