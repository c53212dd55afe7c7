// The screen UI's pointer logic: which button a press landed on and whether its release makes a click.
// A click is a press and a release inside the same interactable button; the topmost button under the
// press (the last one in the list) takes it. Drawing is in Overlay.h.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

#include "DrawList.h"
#include "engine/InputDevices.h"

namespace frontend {

class ScreenUi {
  public:
    // The elements now on screen (the list last drawn); a press in progress keeps its button by id.
    void SetElements(const std::vector<UiElement>& elements) { _elements = elements; }
    const std::vector<UiElement>& Elements() const { return _elements; }

    // The pointer in window pixels (origin top-left). Returns the id of the button clicked by an Ended.
    std::optional<std::uint64_t> Pointer(engine::TouchPhase phase, glm::vec2 pixel);

    // The button held down right now (pressed and the pointer still inside), for drawing.
    std::optional<std::uint64_t> HeldButton() const;

  private:
    const UiElement* ButtonAt(glm::vec2 pixel) const;
    const UiElement* FindButton(std::uint64_t id) const;

    std::vector<UiElement> _elements;
    std::optional<std::uint64_t> _pressed;
    glm::vec2 _pointer{0.0f};
};

inline bool Contains(const UiElement& e, glm::vec2 p) {
    return p.x >= e.min.x && p.x < e.max.x && p.y >= e.min.y && p.y < e.max.y;
}

}  // namespace frontend
