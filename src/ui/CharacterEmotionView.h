// The emotion bubble of a waiting child or parent: a cloud image with one picture per emotion kind.
// A character shows an emotion by activating the view's object and calling SetEmotion, and hides it by
// deactivating the object; enabling the view hides the cloud until the next SetEmotion.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "settings/EmotionType.h"

namespace engine {
class Image;
}

namespace Gameplay::Characters::UI {

// Scene files may name the kinds ("ANGRY") instead of their numbers.
ENGINE_ENUM_NAMES(EmotionType, {"HAPPY", EmotionType::HAPPY}, {"ANGRY", EmotionType::ANGRY},
                  {"HOME", EmotionType::HOME}, {"EAT", EmotionType::EAT}, {"SLEEP", EmotionType::SLEEP},
                  {"BATH", EmotionType::BATH}, {"PLAY", EmotionType::PLAY})

class CharacterEmotionView : public engine::Component {
  public:
    using EmotionType = ::Gameplay::Characters::UI::EmotionType;

    // One picture of the bubble.
    struct EmotionView {
        EmotionType Type = EmotionType::HAPPY;
        engine::Image* View = nullptr;  // the picture; may be none
        static void Reflect(engine::RecordType<EmotionView>& t);
    };

    // Shows the cloud and, of the pictures, exactly those of `type` (none for a type without an entry).
    void SetEmotion(EmotionType type);
    // Shows or hides the cloud.
    void EnableRoot(bool isActive);

    static void Reflect(engine::ComponentType<CharacterEmotionView>& t);

  protected:
    void OnEnable() override { EnableRoot(false); }

  private:
    engine::Image* _rootEmotionCloud = nullptr;   // the cloud behind the picture; designer-set
    std::vector<EmotionView> _emotionCollection;  // at most one entry per kind; designer-set
};

}  // namespace Gameplay::Characters::UI
