// The root of a piece of UI. A screen-space canvas covers the screen: the UiSystem keeps its transform at
// the screen's centre (in pixels) with a uniform scale of the scale factor, so the world x, y of anything
// on it are screen pixels (origin lower left, y up) and its children's local units are canvas units. A
// world-space canvas is an ordinary object placed in the scene; its size is its UiRect's.
//
// Only a root canvas (no Canvas above it) is placed by the system; a canvas inside another is part of it.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

template <class T>
class RecordType;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
  public:
    static void Reflect(RecordType<Canvas>& t);

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    bool IsScreenSpace() const { return _renderMode == CanvasRenderMode::ScreenSpace; }
    // Drawing order among canvases: higher on top; equal orders draw in activation order.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    // A world-space canvas the player must always be able to read (a room's sign): the front-end keeps it
    // inside the view and off the screen UI's top bar.
    bool KeepOnScreen() const { return _keepOnScreen; }
    void SetKeepOnScreen(bool keep) { _keepOnScreen = keep; }

    bool IsRootCanvas() const;
    Canvas* RootCanvas();  // this one or the outermost canvas above it
    // Pixels per canvas unit: the CanvasScaler's for a screen-space root canvas, else 1.
    float ScaleFactor() const;
    // Size in canvas units: screen size / scale factor for a screen-space root canvas, else its UiRect's
    // size (0 without one).
    glm::vec2 Size() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpace;
    int _sortOrder = 0;
    bool _keepOnScreen = false;
};

}  // namespace engine
