/*
 * Shows an emotion by enabling images: SetEmotion turns the cloud on, then sets each linked
 * picture according to whether its type is the wanted one.
 */
#include "ui/CharacterEmotionView.h"

#include "engine/Image.h"

namespace Gameplay::Characters::UI {

void CharacterEmotionView::EmotionView::Reflect(engine::RecordType<EmotionView>& t) {
    t.Field("Type", &EmotionView::Type).Field("View", &EmotionView::View);
}

void CharacterEmotionView::Reflect(engine::ComponentType<CharacterEmotionView>& t) {
    t.Field("_rootEmotionCloud", &CharacterEmotionView::_rootEmotionCloud)
        .Field("_emotionCollection", &CharacterEmotionView::_emotionCollection);
}

void CharacterEmotionView::SetEmotion(EmotionType type) {
    EnableRoot(true);
    // No early exit at a match: the same pass turns off the picture shown before.
    for (const EmotionView& entry : _emotionCollection)
        if (entry.View) entry.View->SetEnabled(entry.Type == type);
}

void CharacterEmotionView::EnableRoot(bool isActive) {
    if (_rootEmotionCloud) _rootEmotionCloud->SetEnabled(isActive);
}

}  // namespace Gameplay::Characters::UI
