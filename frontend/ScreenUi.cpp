/*
 * Turns pointer phases over a stored list of elements into at most one button click per press.
 * Began stores a button's id rather than a pointer, and Ended looks that id up again, so the list
 * may be replaced in between. HeldButton reads the same id and the last pointer position without
 * changing them.
 */
#include "ScreenUi.h"

namespace frontend {

const UiElement* ScreenUi::ButtonAt(glm::vec2 pixel) const {
    for (auto it = _elements.rbegin(); it != _elements.rend(); ++it)
        if (it->kind == UiKind::Button && Contains(*it, pixel)) return &*it;
    return nullptr;
}

const UiElement* ScreenUi::FindButton(std::uint64_t id) const {
    for (auto it = _elements.rbegin(); it != _elements.rend(); ++it)
        if (it->kind == UiKind::Button && it->id == id) return &*it;
    return nullptr;
}

std::optional<std::uint64_t> ScreenUi::Pointer(engine::TouchPhase phase, glm::vec2 pixel) {
    _pointer = pixel;
    switch (phase) {
        case engine::TouchPhase::Began: {
            // A non-interactable button on top is still found, so it blocks an enabled one beneath
            // it.
            const UiElement* b = ButtonAt(pixel);
            _pressed.reset();
            if (b && b->interactable) _pressed = b->id;
            return std::nullopt;
        }
        case engine::TouchPhase::Moved:
            return std::nullopt;
        case engine::TouchPhase::Ended: {
            // Copied before the reset, so a release ends the press even when it makes no click.
            const auto pressed = _pressed;
            _pressed.reset();
            if (!pressed) return std::nullopt;
            const UiElement* b = FindButton(*pressed);
            if (b && b->interactable && Contains(*b, pixel)) return pressed;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> ScreenUi::HeldButton() const {
    if (!_pressed) return std::nullopt;
    const UiElement* b = FindButton(*_pressed);
    if (b && Contains(*b, _pointer)) return _pressed;
    return std::nullopt;
}

}  // namespace frontend
