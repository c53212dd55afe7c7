// A picture on a UI element: a sprite (by asset name, drawn over the element's UiRect) tinted by a colour,
// or a plain coloured rectangle without a sprite. Shown while the component is enabled and its object
// active. A raycast target takes pointer clicks: it hands them to a Button on its object or above it,
// or swallows them (a blocking panel).
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/Component.h"

namespace engine {

template <class T>
class RecordType;

class Image : public Component {
  public:
    static void Reflect(RecordType<Image>& t);

    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& rgba) { _color = rgba; }
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string name) { _sprite = std::move(name); }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

  private:
    glm::vec4 _color{1.0f};  // RGBA, 0..1
    std::string _sprite;     // sprite asset name; "" = plain rectangle
    bool _raycastTarget = true;
};

}  // namespace engine
