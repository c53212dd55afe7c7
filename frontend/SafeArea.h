// The part of the window where world UI that must stay readable (a room's sign) may be drawn: the window
// minus a margin and minus the screen UI's top bar (the money panel and the buttons along the top edge).
// KeepOnScreen moves each keep-on-screen group of the world UI (UiElement::keepOnScreen) the least
// distance that puts it inside that area, so a sign at the edge of the view slides in instead of being
// cut ("athroom") and one just under the money panel slides below it. A group that would have to move
// more than its width, or one and a half times its height, is dropped (its door is out of view or under
// the bar: moved that far it would name another place), and of two that end up on top of each other the
// one that moved more is dropped.
#pragma once

#include <glm/glm.hpp>

#include "DrawList.h"

namespace frontend {

struct ScreenRect {
    glm::vec2 min{0.0f};  // window pixels, origin top-left, y down
    glm::vec2 max{0.0f};
    bool Overlaps(const ScreenRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Pixels kept free along the window's edges.
inline constexpr float SAFE_MARGIN = 8.0f;

// The screen UI's top bar: the union of the screen UI elements that start in the top 15% of the window
// and are shorter than a quarter of it (full-screen panels are not a bar), and of such elements that start
// within 3% of the window's height under what is already the bar. Empty (max.y 0) without one.
ScreenRect TopBar(const std::vector<UiElement>& screenUi, glm::ivec2 screenSize);
// The window minus the margin and the top bar.
ScreenRect SafeArea(const std::vector<UiElement>& screenUi, glm::ivec2 screenSize);
// The bounds of every keep-on-screen group, after KeepOnScreen: what the player can read.
std::vector<ScreenRect> KeptGroupBounds(const std::vector<UiElement>& worldUi);

void KeepOnScreen(FrameDrawList& list, glm::ivec2 screenSize);

}  // namespace frontend
