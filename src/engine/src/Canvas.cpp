/*
 * Connects a canvas to the UI system and answers questions about its place, scale and size. It
 * registers while enabled and is taken out when disabled. Only a screen-space canvas with no
 * canvas above it takes its size from the screen; the others use their own rectangle.
 */
#include "engine/Canvas.h"

#include "engine/CanvasScaler.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/UiRect.h"
#include "engine/UiSystem.h"

namespace engine {

ENGINE_ENUM_NAMES(CanvasRenderMode, {"screenSpace", CanvasRenderMode::ScreenSpace},
                  {"worldSpace", CanvasRenderMode::WorldSpace})

void Canvas::Reflect(RecordType<Canvas>& t) {
    t.Field("renderMode", &Canvas::_renderMode)
        .Field("sortOrder", &Canvas::_sortOrder)
        .Field("keepOnScreen", &Canvas::_keepOnScreen);
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    if (mode == _renderMode) return;
    _renderMode = mode;
    // A disabled or inactive canvas is not registered, so for it storing the mode is enough;
    // OnEnable adds it later.
    if (Enabled() && GetGameObject().ActiveInHierarchy()) {  // placed again under the new mode
        auto& ui = GetGameObject().GetEngine().System<UiSystem>();
        ui.RemoveCanvas(*this);
        ui.AddCanvas(*this);
    }
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetGameObject().GetTransform().Parent();
    // The search starts at the parent, as starting at this object could find this canvas itself.
    return !parent || !parent->GetGameObject().GetComponentInParent<Canvas>();
}

// Walks all the way up and keeps the last canvas found, which is the outermost; with none above,
// this canvas is its own root.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Transform* t = GetGameObject().GetTransform().Parent(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::ScaleFactor() const {
    if (!IsScreenSpace() || !IsRootCanvas()) return 1.0f;
    const auto* scaler = GetComponent<CanvasScaler>();
    if (!scaler) return 1.0f;
    const glm::ivec2 screen = GetGameObject().GetEngine().System<UiSystem>().ScreenSize();
    return scaler->ScaleFactorFor(glm::vec2(screen));
}

glm::vec2 Canvas::Size() const {
    if (IsScreenSpace() && IsRootCanvas()) {
        const glm::ivec2 screen = GetGameObject().GetEngine().System<UiSystem>().ScreenSize();
        // In canvas units, not pixels: a 1920x1080 screen at scale factor 2 gives 960x540.
        return glm::vec2(screen) / ScaleFactor();
    }
    const auto* rect = GetComponent<UiRect>();
    return rect ? rect->Size() : glm::vec2(0.0f);
}

void Canvas::OnEnable() {
    GetGameObject().GetEngine().System<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    GetGameObject().GetEngine().System<UiSystem>().RemoveCanvas(*this);
}

}  // namespace engine
