// Draws the 2D layers over the 3D picture into the current ImGui frame: world labels (projected, on the
// background list, so any ImGui window stays above them) and then the screen UI (foreground list).
#pragma once

#include <glm/glm.hpp>

#include "DrawList.h"
#include "Fonts.h"
#include "ScreenUi.h"

namespace frontend {

void DrawOverlay(const FrameDrawList& list, glm::ivec2 screenSize, const Fonts& fonts, const ScreenUi& ui);

}  // namespace frontend
