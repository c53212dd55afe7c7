// A panel of text over the picture: a title, a table whose columns line up, and a footer line, in a
// translucent box at the window's left edge, below the screen UI's top bar. The application fills it (a
// bottleneck view of the level); the front-end only lays it out.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "DrawList.h"
#include "Fonts.h"

namespace frontend {

struct InfoPanel {
    std::string title;
    std::vector<std::vector<std::string>> rows;  // the first row is the header, drawn dimmer
    std::string footer;
    bool Empty() const { return title.empty() && rows.empty() && footer.empty(); }
};

// Draws into the current ImGui frame's foreground list, above the game's own UI, starting `top` pixels
// down; a panel wider than the window shrinks its text to fit.
void DrawInfoPanel(const InfoPanel& panel, glm::ivec2 screenSize, float top, const Fonts& fonts);

// Pixels from the top below which nothing of the screen UI's top bar lies: the lowest bottom edge of
// the elements that lie wholly in the top fifth of the screen (a full-screen panel does not count).
float BelowTopBar(const std::vector<UiElement>& elements, glm::ivec2 screenSize);

}  // namespace frontend
