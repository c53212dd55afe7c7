// The engine's scene as the front-end's picture, and the window's pointer and size back to the engine.
//
// Gathered each frame:
//   shapes     every ShapeRenderer enabled on an active object, at its transform moved by its offset
//   models     every ModelRenderer likewise, built by the model library (Models.h); a character is posed
//              from its object's animator (Poses.h; carried when it rides under another character)
//              and shows a progress ring over its head while a task runs
//   labels     every TextLabel likewise, drawn facing the camera (also those that lie in their plane)
//   focus      shapes of the live virtual camera's follow target and below it are marked focus; shapes
//              on an object with a NavMeshObstacle (the walls) are marked occluder
//   camera     the first active MainCamera, after the camera director placed it; its background colour
//   screen UI  the UiSystem's screen-space root canvases in drawing order: enabled Images as filled
//              rectangles or drawn sprites (Sprites.h; an unknown sprite shows as its tint, a button's
//              Image without one as a rounded panel; an Image whose Button is not interactable is
//              dimmed) and enabled Texts
//   world UI   world-space canvases the same way, projected to the window
// Fed back: a press and a release on the same button (the UiSystem's ButtonAt, so its blocking rules
// hold) clicks it; a press on any raycast target is the UI's, not the play area's; the back key goes to
// the UiSystem's cancel notice; the window's size goes to the UiSystem before every step; haptic pulses
// rumble the game controllers while the adapter exists.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "FrameSource.h"
#include "Models.h"
#include "Poses.h"
#include "engine/Button.h"
#include "engine/Object.h"

namespace engine {
class Engine;
class GameObject;
class Canvas;
class ModelRenderer;
}  // namespace engine

namespace frontend {

class SceneAdapter : public FrameSource {
  public:
    static constexpr int STILL_FRAMES = 30;  // frames an object stands where it is before it counts as still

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
    // A ModelRenderer's items: the model posed from its object's animator.
    void GatherModel(const engine::ModelRenderer& renderer, FrameDrawList& out, bool focus) const;

    engine::WeakRef<engine::Button> _pressed;   // the button under the pointer when it went down
    const engine::Transform* _focus = nullptr;  // this frame's follow target (Gather), may be none
    mutable int _keepGroups = 0;                // keep-on-screen canvases numbered so far this frame
    mutable ModelLibrary _models;
    struct Tracked {
        PoseTracker tracker;
        int seenFrame = 0;
    };
    mutable std::unordered_map<int, Tracked> _poses;  // by object instance id
    struct Placement {
        glm::mat4 world{1.0f};
        int sinceFrame = 0;  // the Gather call since which it has stood there
        int seenFrame = 0;
    };
    // Where each drawn object stood, by instance id: items of an object that has not moved for
    // STILL_FRAMES and has no animator are marked still.
    mutable std::unordered_map<int, Placement> _placements;
    mutable int _frame = 0;                                  // Gather calls so far
    mutable int _floors = 0;                                 // Floor models drawn this frame
    glm::ivec2 _screenSize{0};                               // of this frame's Gather
    mutable std::unordered_set<std::string> _unknownModels;  // warned about once
};

}  // namespace frontend
