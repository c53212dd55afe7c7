// A character with a waiting bubble (children and parents).
#pragma once

#include "settings/EmotionType.h"

namespace Gameplay::Characters {

class ICharacterEmotion {
  public:
    virtual ~ICharacterEmotion() = default;

    virtual float ActiveEmotionTime() const = 0;  // seconds of waiting before the bubble shows
    virtual void ActiveEmotion(UI::EmotionType type) = 0;
    virtual void HideEmotion() = 0;
};

}  // namespace Gameplay::Characters
