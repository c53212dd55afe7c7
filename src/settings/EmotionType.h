// The pictures an emotion bubble can show.
//
// The bubble view (Gameplay::Characters::UI::CharacterEmotionView) publishes this enumeration as its
// nested type with `using EmotionType = ::Gameplay::Characters::UI::EmotionType;`, so that
// CharacterEmotionView::EmotionType and UI::EmotionType are one type. It is declared here, at namespace
// level, so that the contracts (ICharacterEmotion) can use it without the view.
#pragma once

#include <cstdint>

namespace Gameplay::Characters::UI {

enum class EmotionType : std::int32_t {
    HAPPY = 0,
    ANGRY = 1,
    HOME = 2,
    EAT = 3,
    SLEEP = 4,
    BATH = 5,
    PLAY = 6,
};

}  // namespace Gameplay::Characters::UI
