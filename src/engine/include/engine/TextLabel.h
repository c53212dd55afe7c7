// A text floating in the world (not on a canvas), drawn by the front-end centred on the object's position
// + offset (local units). A billboard label turns to face the camera; otherwise it lies in its
// transform's x-y plane and reads correctly when looked at along the transform's forward. Shown while
// the component is enabled and its object active.
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/Component.h"

namespace engine {

template <class T>
class RecordType;

class TextLabel : public Component {
  public:
    static void Reflect(RecordType<TextLabel>& t);

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float Size() const { return _size; }
    void SetSize(float size) { _size = size; }
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& rgba) { _color = rgba; }
    const glm::vec3& Offset() const { return _offset; }
    void SetOffset(const glm::vec3& offset) { _offset = offset; }
    bool Billboard() const { return _billboard; }
    void SetBillboard(bool on) { _billboard = on; }

  private:
    std::string _text;        // UTF-8
    float _size = 0.5f;       // world units, line height
    glm::vec4 _color{1.0f};   // RGBA, 0..1
    glm::vec3 _offset{0.0f};  // local units
    bool _billboard = true;
};

}  // namespace engine
