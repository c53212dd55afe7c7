// A text on a UI element, laid out inside its UiRect.
#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/Component.h"

namespace engine {

// Declaring the template is enough here because Reflect takes it by reference; code that uses its
// members needs the full definition.
template <class T>
class RecordType;

enum class TextAlignment { Left, Center, Right };

class Text : public Component {
  public:
    static void Reflect(RecordType<Text>& t);

    // Refers to the stored string, so a later SetText changes what the caller sees; copy it to
    // keep the old text.
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    const glm::vec4& Color() const { return _color; }
    // Stored as given: components outside 0..1 are not clamped here.
    void SetColor(const glm::vec4& rgba) { _color = rgba; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }

  private:
    std::string _text;                         // UTF-8
    float _fontSize = 36.0f;                   // canvas units, line height
    glm::vec4 _color{0.2f, 0.2f, 0.2f, 1.0f};  // RGBA, 0..1
    TextAlignment _alignment = TextAlignment::Center;
};

}  // namespace engine
