// The look of a visible object: a plain coloured primitive that the front-end draws at the object's
// transform (scaled by it), moved by `offset` in the object's local space. Headless it is data. Shown
// while the component is enabled and its object active.
//
// Size per shape, in local units: box: full extents x, y, z; sphere: diameter x; capsule and cylinder:
// diameter x, total height y (along local y); plane: x by z, facing local +y (y unused).
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

template <class T>
class RecordType;

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane };
const char* ToString(ShapeKind shape);

class ShapeRenderer : public Component {
  public:
    static void Reflect(RecordType<ShapeRenderer>& t);

    ShapeKind Shape() const { return _shape; }
    void SetShape(ShapeKind shape) { _shape = shape; }
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size) { _size = size; }
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& rgba) { _color = rgba; }
    const glm::vec3& Offset() const { return _offset; }
    void SetOffset(const glm::vec3& offset) { _offset = offset; }

  private:
    ShapeKind _shape = ShapeKind::Box;
    glm::vec3 _size{1.0f};    // local units, see above
    glm::vec4 _color{1.0f};   // RGBA, 0..1
    glm::vec3 _offset{0.0f};  // local units
};

}  // namespace engine
