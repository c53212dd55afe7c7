// One on-screen hint of the tutorial (a tap or swipe gesture), shown by activating its object.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "ui/TutorialType.h"

namespace Gameplay::UI::Tutorial {

class TutorialView : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<TutorialView>& t);
    TutorialType Type() const { return _type; }

  private:
    TutorialType _type = TutorialType::NONE;  // designer-set
};

}  // namespace Gameplay::UI::Tutorial
