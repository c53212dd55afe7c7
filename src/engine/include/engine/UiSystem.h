// The UI model's world service: the screen size, the screen-space canvases placed on it, the conversion
// between screen pixels and canvas units, picking buttons under a pointer, and the 2D trigger areas.
//
// Screen pixels have their origin at the lower-left corner of the screen and y up, like the touch
// positions of the input devices. The front-end sets the screen size (window size in pixels); headless
// it is DEFAULT_WIDTH x DEFAULT_HEIGHT.
//
// Per frame (after the frame hooks): root screen-space canvases are placed at the screen's centre with
// their scale factor, and laid out again when their size in canvas units changed (screen size or
// scaler); then the trigger areas are checked.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Event.h"

namespace engine {

class Engine;
class GameObject;
class Button;
class Canvas;
class CanvasScaler;
class UiCollider2D;
class UiRect;
class UiTriggerArea2D;

class UiSystem final : public EngineSystem {
  public:
    static constexpr int DEFAULT_WIDTH = 1280;  // pixels
    static constexpr int DEFAULT_HEIGHT = 720;  // pixels

    explicit UiSystem(Engine& engine) : _engine(engine) {}

    // Pixels; each value is clamped to at least 1. Lays the screen-space canvases out at once.
    void SetScreenSize(int width, int height);
    glm::ivec2 ScreenSize() const { return {_width, _height}; }
    int ScreenWidth() const { return _width; }
    int ScreenHeight() const { return _height; }

    // Canvas units (local to the root canvas, origin at its centre) <-> screen pixels, through the root
    // canvas of `canvas`. Only screen-space canvases have a screen mapping headless: for a world-space
    // canvas both return the point unchanged.
    glm::vec2 CanvasToScreen(const Canvas& canvas, const glm::vec2& canvasPoint) const;
    glm::vec2 ScreenToCanvas(const Canvas& canvas, const glm::vec2& screenPoint) const;

    // Enabled root canvases in drawing order (first drawn first): by sort order, then activation order.
    std::vector<Canvas*> Canvases() const;
    // The active objects of a canvas in drawing order: an object before its children, siblings in order
    // (what is drawn later is on top).
    static std::vector<GameObject*> DrawOrder(Canvas& canvas);
    // The button a pointer press at `screenPoint` reaches on the screen-space canvases: the topmost
    // element under the point that is a raycast target (an enabled Image with RaycastTarget, or a Button)
    // hands it to the Button on its object or above it if that button can be clicked; a target without
    // one (or with a button that cannot be clicked) blocks the press. Within a canvas, later siblings
    // and children are on top. Null when nothing takes it.
    Button* ButtonAt(const glm::vec2& screenPoint) const;
    // The topmost raycast target under `screenPoint` on the screen-space canvases (what ButtonAt starts
    // from), or null: a press there lands on the UI, not on the play area.
    GameObject* RaycastTargetAt(const glm::vec2& screenPoint) const;
    // Clicks ButtonAt(screenPoint); returns whether a button was clicked.
    bool ClickAt(const glm::vec2& screenPoint);

    // The platform's back / cancel key (Escape on the desktop, the back button on a phone), raised between
    // frames. Cancel() returns whether anything listens; without a listener the front-end does what the
    // key does without a game (the window closes).
    Event<> CancelEvent;
    // Any button's click, after the button's own ClickEvent (a click sound, whatever the button does).
    Event<Button&> AnyClickEvent;
    bool Cancel();

    // Places and lays out the screen-space canvases now (done every frame).
    void LayoutCanvases();
    // Checks the trigger areas now and delivers their reports (done every frame).
    void UpdateTriggerAreas();

    void OnAfterFrameHooks(float dt) override;

  private:
    friend class Canvas;
    friend class UiCollider2D;
    friend class UiTriggerArea2D;

    struct CanvasEntry {
        Canvas* canvas;
        unsigned long long stamp;  // activation order
        glm::vec2 laidOutSize;     // canvas units at the last layout; negative: never laid out
        // What placing needs to know of the hierarchy, as of Engine::StructureVersion() == structure.
        std::uint64_t structure = 0;
        bool root = false;
        const CanvasScaler* scaler = nullptr;
    };
    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);
    void PlaceCanvas(CanvasEntry& entry, bool force);
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    Engine& _engine;
    int _width = DEFAULT_WIDTH;
    int _height = DEFAULT_HEIGHT;
    unsigned long long _nextStamp = 1;
    std::vector<CanvasEntry> _canvases;  // enabled canvases, root or not
    std::vector<UiCollider2D*> _colliders;
    std::vector<UiTriggerArea2D*> _areas;
};

}  // namespace engine
