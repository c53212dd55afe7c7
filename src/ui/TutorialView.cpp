/*
 * Makes the hint's gesture kind settable by a designer under "_type".
 */
#include "ui/TutorialView.h"

namespace Gameplay::UI::Tutorial {

void TutorialView::Reflect(engine::ComponentType<TutorialView>& t) {
    t.Field("_type", &TutorialView::_type);
}

}  // namespace Gameplay::UI::Tutorial
