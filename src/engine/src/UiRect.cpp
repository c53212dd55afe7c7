/*
 * Places a rectangle relative to its parent's, which is a screen-space root canvas or another
 * UiRect. The anchors pick a point in the parent, and the layout writes that point plus the
 * anchored position into the transform's local x and y. It remembers what it wrote, so a direct
 * move of the transform is later taken into the anchored position. Without such a parent the rect
 * is free and the transform's own position counts. Changes of size, pivot or anchors are passed
 * down the subtree.
 */
#include "engine/UiRect.h"

#include <cmath>

#include "engine/Canvas.h"
#include "engine/ComponentRegistry.h"

namespace engine {

void UiRect::Reflect(RecordType<UiRect>& t) {
    t.Field("anchorMin", &UiRect::_anchorMin)
        .Field("anchorMax", &UiRect::_anchorMax)
        .Field("anchoredPosition", &UiRect::_anchoredPosition)
        .Field("size", &UiRect::_sizeDelta)
        .Field("pivot", &UiRect::_pivot);
}

bool UiRect::IsCanvasRoot() const {
    const auto* canvas = GetComponent<Canvas>();
    return canvas && canvas->IsScreenSpace() && canvas->IsRootCanvas();
}

std::optional<UiRect::ParentRect> UiRect::GetParentRect() const {
    if (IsCanvasRoot()) return std::nullopt;
    const Transform* parent = GetGameObject().GetTransform().Parent();
    if (!parent) return std::nullopt;
    const GameObject& p = parent->GetGameObject();
    // The canvas comes before a UiRect on the same object, and its pivot always counts as the
    // centre.
    if (const auto* canvas = p.GetComponent<Canvas>();
        canvas && canvas->IsScreenSpace() && canvas->IsRootCanvas())
        return ParentRect{canvas->Size(), glm::vec2(0.5f)};
    if (const auto* rect = p.GetComponent<UiRect>()) return ParentRect{rect->Size(), rect->Pivot()};
    return std::nullopt;
}

bool UiRect::IsFree() const {
    return !GetParentRect().has_value();
}

glm::vec2 UiRect::Size() const {
    if (IsCanvasRoot()) return GetComponent<Canvas>()->Size();
    const auto parent = GetParentRect();
    if (!parent) return _sizeDelta;
    // Spread anchors stretch the rect with its parent: anchors 0 to 1 in a parent 800 wide with a
    // delta of -20 give 780. Equal anchors leave the delta alone.
    return parent->size * (_anchorMax - _anchorMin) + _sizeDelta;
}

glm::vec2 UiRect::AnchorPoint(const ParentRect& parent) const {
    // Local positions count from the parent's pivot. For a width of 800 and pivot 0.5 the lower
    // edge is at -400, and both anchors at 1 give +400, the far edge.
    const glm::vec2 parentMin = -parent.pivot * parent.size;
    return parentMin + parent.size * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

glm::vec2 UiRect::AnchoredPosition() const {
    const glm::vec2 local(GetGameObject().GetTransform().LocalPosition());
    const auto parent = GetParentRect();
    if (!parent) return local;
    // Adds whatever moved the transform since the last layout: anchored 20, written at 100 and now
    // found at 130 gives 50.
    if (_written) return _anchoredPosition + (local - _lastWritten);
    // NaN means that no anchored position was given, so it is derived from where the object stands
    // now.
    return std::isnan(_anchoredPosition.x) ? local - AnchorPoint(*parent) : _anchoredPosition;
}

void UiRect::ApplyLayout() {
    Transform& t = GetGameObject().GetTransform();
    const auto parent = GetParentRect();
    if (!parent) {
        _anchoredPosition = glm::vec2(t.LocalPosition());
        _written = false;
        return;
    }
    // Must be read before the transform and _lastWritten change, as it compares the two.
    _anchoredPosition = AnchoredPosition();
    const glm::vec2 local = AnchorPoint(*parent) + _anchoredPosition;
    t.SetLocalPosition({local.x, local.y, t.LocalPosition().z});
    _lastWritten = local;
    _written = true;
}

void UiRect::ApplyLayoutTree() {
    ApplyLayout();
    // An object without a UiRect breaks the chain: whatever is below it does not depend on this one.
    for (Transform* child : GetGameObject().GetTransform().Children())
        if (auto* rect = child->GetGameObject().GetComponent<UiRect>()) rect->ApplyLayoutTree();
}

void UiRect::SetAnchoredPosition(const glm::vec2& p) {
    Transform& t = GetGameObject().GetTransform();
    if (!GetParentRect()) {
        t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
        _anchoredPosition = p;
        return;
    }
    _anchoredPosition = p;
    // Otherwise ApplyLayout would add the transform's moves since the last layout to p.
    _written = false;
    ApplyLayout();
}

void UiRect::SetSizeDelta(const glm::vec2& s) {
    _sizeDelta = s;
    ApplyLayoutTree();
}

void UiRect::SetSize(const glm::vec2& size) {
    const auto parent = GetParentRect();
    // The inverse of Size: asking for 780 in an 800 wide parent with anchors 0 to 1 stores -20.
    SetSizeDelta(parent ? size - parent->size * (_anchorMax - _anchorMin) : size);
}

void UiRect::SetPivot(const glm::vec2& pivot) {
    _pivot = pivot;
    ApplyLayoutTree();
}

void UiRect::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    _anchorMin = min;
    _anchorMax = max;
    ApplyLayoutTree();
}

UiBounds UiRect::LocalRect() const {
    const glm::vec2 size = Size();
    const glm::vec2 pivot = IsCanvasRoot() ? glm::vec2(0.5f) : _pivot;
    return {-pivot * size, (glm::vec2(1.0f) - pivot) * size};
}

std::array<glm::vec3, 4> UiRect::WorldCorners() const {
    const UiBounds r = LocalRect();
    const Transform& t = GetGameObject().GetTransform();
    return {t.TransformPoint({r.min.x, r.min.y, 0.0f}), t.TransformPoint({r.min.x, r.max.y, 0.0f}),
            t.TransformPoint({r.max.x, r.max.y, 0.0f}), t.TransformPoint({r.max.x, r.min.y, 0.0f})};
}

UiBounds UiRect::ScreenRect() const {
    const auto corners = WorldCorners();
    UiBounds b{glm::vec2(corners[0]), glm::vec2(corners[0])};
    // Taking all four corners gives the enclosing upright box when the rect is rotated.
    for (const glm::vec3& c : corners) {
        b.min = glm::min(b.min, glm::vec2(c));
        b.max = glm::max(b.max, glm::vec2(c));
    }
    return b;
}

Canvas* UiRect::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

void UiRect::OnEnable() {
    ApplyLayout();
}

// An explicit size wins, with its sign ignored and centred on the offset. If both parts are zero
// the object's UiRect is used, and without one the bounds shrink to a point.
UiBounds UiElementBounds(const GameObject& object, const glm::vec2& size, const glm::vec2& offset) {
    if (size.x != 0.0f || size.y != 0.0f) {
        const glm::vec2 half = glm::abs(size) * 0.5f;
        return {offset - half, offset + half};
    }
    if (const auto* rect = object.GetComponent<UiRect>()) {
        UiBounds b = rect->LocalRect();
        return {b.min + offset, b.max + offset};
    }
    return {offset, offset};
}

}  // namespace engine
