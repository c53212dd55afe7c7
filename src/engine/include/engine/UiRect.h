// The rectangle of a UI element, laid out against its parent's rectangle.
//
// Anchors are fractions of the parent rectangle (0,0 lower left, 1,1 upper right); equal anchorMin and
// anchorMax pin the element to one point of the parent, different ones stretch it with the parent. The
// size is parentSize * (anchorMax - anchorMin) + sizeDelta (so with pinned anchors, sizeDelta is the
// size). The pivot (fractions of the element's own rectangle) is the point the element's transform
// stands on, and anchoredPosition is where the pivot stands relative to the anchor point. All in canvas
// units.
//
// The parent rectangle is the parent object's UiRect, or a screen-space root canvas (its whole area,
// pivot at the centre). Without one the element is free: its transform is the truth, anchoredPosition
// is just its local x, y.
//
// Layout writes the transform's local x, y (z is left alone) when the element is enabled, when one of
// the setters below changes it or an element above it, and when the screen size changes. In between,
// anything may move the transform (tweens, SetPosition): the move is taken into anchoredPosition, so a
// later layout keeps it. At the first layout, an anchoredPosition given in the scene file (or set in
// code) places the element, replacing the transform's x, y; without one, the transform's x, y (from the
// file, or from Instantiate at a position) stand and anchoredPosition is derived from them.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <limits>
#include <optional>

#include "engine/Component.h"

namespace engine {

template <class T>
class RecordType;
class Canvas;

// An axis-aligned rectangle, min inclusive, max inclusive.
struct UiBounds {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool Overlaps(const UiBounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

class UiRect : public Component {
  public:
    static void Reflect(RecordType<UiRect>& t);

    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& p);
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const glm::vec2& s);
    // The element's size in canvas units.
    glm::vec2 Size() const;
    void SetSize(const glm::vec2& size);  // changes sizeDelta so that Size() becomes `size`
    const glm::vec2& Pivot() const { return _pivot; }
    void SetPivot(const glm::vec2& pivot);
    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);

    // The rectangle in the element's own local space (the pivot at the origin).
    UiBounds LocalRect() const;
    // World corners: lower left, upper left, upper right, lower right. On a screen-space canvas their
    // x, y are screen pixels.
    std::array<glm::vec3, 4> WorldCorners() const;
    // The x, y bounds of the world corners: the element's pixels on a screen-space canvas.
    UiBounds ScreenRect() const;
    // The nearest canvas on this object or above it; null when there is none.
    Canvas* GetCanvas() const;
    bool IsFree() const;  // no parent rectangle

    // Writes the transform from the layout (see the note at the top).
    void ApplyLayout();
    // ApplyLayout for this element and every element below it.
    void ApplyLayoutTree();

  protected:
    void OnEnable() override;

  private:
    struct ParentRect {
        glm::vec2 size;
        glm::vec2 pivot;
    };
    std::optional<ParentRect> GetParentRect() const;
    glm::vec2 AnchorPoint(const ParentRect& parent) const;  // parent-local point anchoredPosition is from
    bool IsCanvasRoot() const;  // on a screen-space root canvas: placed by the UiSystem

    glm::vec2 _anchorMin{0.5f};  // fractions of the parent rectangle
    glm::vec2 _anchorMax{0.5f};
    // Canvas units; NaN until given: the first layout then takes it from the transform.
    glm::vec2 _anchoredPosition{std::numeric_limits<float>::quiet_NaN()};
    glm::vec2 _sizeDelta{100.0f};  // canvas units
    glm::vec2 _pivot{0.5f};        // fractions of the own rectangle
    glm::vec2 _lastWritten{0.0f};  // local x, y written by the last layout
    bool _written = false;
};

// The local-space bounds of a 2D collider or trigger area on `object`: a rectangle of `size` centred on
// `offset` when size is not zero, else the object's UiRect moved by `offset`, else the point `offset`.
UiBounds UiElementBounds(const GameObject& object, const glm::vec2& size, const glm::vec2& offset);

}  // namespace engine
