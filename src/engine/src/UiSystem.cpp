/*
 * Holds the canvases, colliders and trigger areas and does the per-frame UI work on them.
 * Screen-space root canvases are centred, scaled and laid out first; then each trigger area is
 * compared with the colliders under the same root canvas, and the changes are raised as enter and
 * exit events. Picking goes through the same canvas and drawing order backwards, so the object
 * drawn last is found first, and a click goes to the button on it or on an ancestor. UiCollider2D
 * adds and removes itself in the collider list as it is enabled and disabled.
 */
#include "engine/UiSystem.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/UiCollider2D.h"
#include "engine/UiRect.h"
#include "engine/UiTriggerArea2D.h"

namespace engine {

namespace {

Canvas* RootCanvasOf(const GameObject& o) {
    Canvas* c = o.GetComponentInParent<Canvas>();
    return c ? c->RootCanvas() : nullptr;
}

// Objects of the subtree in drawing order: an object before its children, siblings in order.
void CollectDrawOrder(GameObject& o, std::vector<GameObject*>& out) {
    // An inactive object leaves out its whole subtree.
    if (!o.ActiveInHierarchy()) return;
    out.push_back(&o);
    for (Transform* child : o.GetTransform().Children()) CollectDrawOrder(child->GetGameObject(), out);
}

bool Contains(const std::vector<Handle>& list, Handle h) {
    return std::find(list.begin(), list.end(), h) != list.end();
}

}  // namespace

void UiSystem::SetScreenSize(int width, int height) {
    // Kept at 1 or more, so that a screen size of zero never reaches the scale and layout
    // calculations.
    _width = std::max(1, width);
    _height = std::max(1, height);
    LayoutCanvases();
}

glm::vec2 UiSystem::CanvasToScreen(const Canvas& canvas, const glm::vec2& canvasPoint) const {
    const Canvas* root = const_cast<Canvas&>(canvas).RootCanvas();
    if (!root->IsScreenSpace()) return canvasPoint;
    // Canvas points count from the screen's centre: on an 800 by 600 screen at scale 2, (100, 50)
    // becomes (600, 400). ScreenToCanvas is the exact reverse.
    return glm::vec2(_width, _height) * 0.5f + canvasPoint * root->ScaleFactor();
}

glm::vec2 UiSystem::ScreenToCanvas(const Canvas& canvas, const glm::vec2& screenPoint) const {
    const Canvas* root = const_cast<Canvas&>(canvas).RootCanvas();
    if (!root->IsScreenSpace()) return screenPoint;
    return (screenPoint - glm::vec2(_width, _height) * 0.5f) / root->ScaleFactor();
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<const CanvasEntry*> roots;
    for (const CanvasEntry& e : _canvases)
        if (e.canvas->IsRootCanvas()) roots.push_back(&e);
    std::stable_sort(roots.begin(), roots.end(), [](const CanvasEntry* a, const CanvasEntry* b) {
        if (a->canvas->SortOrder() != b->canvas->SortOrder())
            return a->canvas->SortOrder() < b->canvas->SortOrder();
        // For equal sort orders the canvas added earlier comes first, so the later one is on top.
        return a->stamp < b->stamp;
    });
    std::vector<Canvas*> out;
    for (const CanvasEntry* e : roots) out.push_back(e->canvas);
    return out;
}

std::vector<GameObject*> UiSystem::DrawOrder(Canvas& canvas) {
    std::vector<GameObject*> order;
    CollectDrawOrder(canvas.GetGameObject(), order);
    return order;
}

// The topmost target decides alone. If its nearest button cannot be clicked, or it has none, the
// result is null and nothing underneath is tried.
Button* UiSystem::ButtonAt(const glm::vec2& screenPoint) const {
    GameObject* target = RaycastTargetAt(screenPoint);
    Button* taker = target ? target->GetComponentInParent<Button>() : nullptr;
    return taker && taker->CanClick() ? taker : nullptr;
}

GameObject* UiSystem::RaycastTargetAt(const glm::vec2& screenPoint) const {
    const std::vector<Canvas*> canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (!(*it)->IsScreenSpace()) continue;
        const std::vector<GameObject*> order = DrawOrder(**it);
        for (auto o = order.rbegin(); o != order.rend(); ++o) {
            const auto* rect = (*o)->GetComponent<UiRect>();
            if (!rect) continue;
            const auto* image = (*o)->GetComponent<Image>();
            const auto* button = (*o)->GetComponent<Button>();
            // An image that takes raycasts blocks what lies below it even without a button, and an
            // enabled button is a target even without an image.
            const bool target =
                (image && image->Enabled() && image->RaycastTarget()) || (button && button->Enabled());
            if (!target || !rect->ScreenRect().Contains(screenPoint)) continue;
            return *o;
        }
    }
    return nullptr;
}

bool UiSystem::ClickAt(const glm::vec2& screenPoint) {
    Button* b = ButtonAt(screenPoint);
    return b && b->Click();
}

void UiSystem::AddCanvas(Canvas& c) {
    // No laid-out canvas has a negative size, so the first size comparison cannot match by chance.
    _canvases.push_back(CanvasEntry{&c, _nextStamp++, glm::vec2(-1.0f)});
    PlaceCanvas(_canvases.back(), true);
}

void UiSystem::RemoveCanvas(Canvas& c) {
    for (size_t i = 0; i < _canvases.size(); ++i)
        if (_canvases[i].canvas == &c) {
            _canvases.erase(_canvases.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// Runs every frame for every canvas: it searches the hierarchy only when it changed, and writes the
// transform only when the pose differs (a write marks the whole canvas's world values stale).
void UiSystem::PlaceCanvas(CanvasEntry& entry, bool force) {
    Canvas& c = *entry.canvas;
    if (!c.IsScreenSpace()) return;
    // The structure version tells when the cached root flag and scaler may be out of date.
    if (force || entry.structure != _engine.StructureVersion()) {
        entry.structure = _engine.StructureVersion();
        entry.root = c.IsRootCanvas();
        entry.scaler = c.GetComponent<CanvasScaler>();
    }
    if (!entry.root) return;
    const glm::vec2 screen(static_cast<float>(_width), static_cast<float>(_height));
    const float scale = entry.scaler ? entry.scaler->ScaleFactorFor(screen) : 1.0f;  // Canvas::ScaleFactor
    Transform& t = c.GetTransform();
    const glm::vec3 centre{_width * 0.5f, _height * 0.5f, 0.0f};
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    if (t.Position() != centre || t.Rotation() != upright) t.SetPositionAndRotation(centre, upright);
    if (t.LocalScale() != glm::vec3(scale, scale, 1.0f)) t.SetLocalScale({scale, scale, 1.0f});
    // A screen of 1920 by 1080 at scale 1.5 gives a canvas of 1280 by 720.
    const glm::vec2 size = screen / scale;  // Canvas::Size of a screen-space root
    // Children depend on the canvas's size, so an unchanged size needs no new layout unless it is
    // forced.
    if (!force && size == entry.laidOutSize) return;
    entry.laidOutSize = size;
    for (Transform* child : t.Children())
        if (auto* rect = child->GetGameObject().GetComponent<UiRect>()) rect->ApplyLayoutTree();
}

void UiSystem::LayoutCanvases() {
    for (size_t i = 0; i < _canvases.size(); ++i) PlaceCanvas(_canvases[i], false);
}

void UiSystem::UpdateTriggerAreas() {
    struct Report {
        Handle area;
        Handle collider;
        bool enter;
    };
    // Changes are collected for all areas before any event is raised, so handlers that destroy or
    // disable objects cannot disturb the comparison. Handles are stored because those objects may
    // be gone by the time their report comes up.
    std::vector<Report> reports;
    const std::vector<UiTriggerArea2D*> areas = _areas;
    for (UiTriggerArea2D* area : areas) {
        const Canvas* root = RootCanvasOf(area->GetGameObject());
        std::vector<Handle> now;
        for (UiCollider2D* c : _colliders) {
            if (&c->GetGameObject() == &area->GetGameObject()) continue;
            // Objects outside any canvas share a null root, so they are tested against each other.
            if (RootCanvasOf(c->GetGameObject()) != root) continue;
            if (area->Overlaps(*c)) now.push_back(c->GetHandle());
        }
        for (Handle h : now)
            if (!Contains(area->_inside, h)) reports.push_back({area->GetHandle(), h, true});
        // A destroyed collider drops out of the list without an exit event; one that was only
        // disabled still gets its exit.
        for (Handle h : area->_inside)
            if (!Contains(now, h) && h.IsAlive()) reports.push_back({area->GetHandle(), h, false});
        area->_inside = std::move(now);
    }
    for (const Report& r : reports) {
        auto* area = static_cast<UiTriggerArea2D*>(r.area.Get());
        auto* collider = static_cast<UiCollider2D*>(r.collider.Get());
        // An earlier handler may have destroyed either object or disabled the area, and the report
        // is then dropped.
        if (!area || !collider || !area->IsActiveAndEnabled()) continue;
        if (r.enter) {
            if (!collider->IsActiveAndEnabled()) {  // gone before its turn: it never entered
                std::erase(area->_inside, r.collider);
                continue;
            }
            area->EnterEvent.Raise(*collider);
        } else {
            area->ExitEvent.Raise(*collider);
        }
    }
}

void UiSystem::OnAfterFrameHooks(float) {
    // Layout goes first, so that the areas are tested against this frame's positions.
    LayoutCanvases();
    UpdateTriggerAreas();
}

// Returns whether anyone was subscribed, not whether a handler acted on the event.
bool UiSystem::Cancel() {
    if (!CancelEvent.HasSubscribers()) return false;
    CancelEvent.Raise();
    return true;
}

}  // namespace engine
