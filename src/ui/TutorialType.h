// The kinds of on-screen hint of the tutorial.
#pragma once

#include "engine/ComponentRegistry.h"

namespace Gameplay::UI::Tutorial {

enum class TutorialType : int { NONE = 0, TAP = 1, SWIPE = 2 };

ENGINE_ENUM_NAMES(TutorialType, {"NONE", TutorialType::NONE}, {"TAP", TutorialType::TAP},
                  {"SWIPE", TutorialType::SWIPE})

}  // namespace Gameplay::UI::Tutorial
