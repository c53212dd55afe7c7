// A 2D collider of a UI element: what a UiTriggerArea2D notices entering it. Its shape is a rectangle in
// the element's local space (see UiElementBounds): `size` centred on `offset`, or the element's UiRect
// when size is zero, or the single point `offset` without either.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/UiRect.h"

namespace engine {

template <class T>
class RecordType;

class UiCollider2D : public Component {
  public:
    static void Reflect(RecordType<UiCollider2D>& t);

    const glm::vec2& Size() const { return _size; }
    void SetSize(const glm::vec2& size) { _size = size; }
    const glm::vec2& Offset() const { return _offset; }
    void SetOffset(const glm::vec2& offset) { _offset = offset; }
    UiBounds LocalBounds() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    glm::vec2 _size{0.0f};    // canvas units; 0 = the UiRect
    glm::vec2 _offset{0.0f};  // canvas units, local
};

}  // namespace engine
