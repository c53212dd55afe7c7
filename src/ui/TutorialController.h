// The screens' tutorial hints: a set of hint views, one shown at a time by type, all hidden when the
// player's state changes while the hints are active. The game screens initialise it on ShowTutorialEvent.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "frame/GameEvents.h"
#include "ui/TutorialType.h"

namespace Gameplay::UI::Tutorial {

class TutorialView;

class TutorialController : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<TutorialController>& t);

    // Shows the swipe hint (the tutorial has begun); the first change of the player's state hides it.
    void Init();
    // Activates the first view of `type`; nothing when there is none.
    void Show(TutorialType type);
    // Deactivates every view, in array order.
    void HideAll();
    void OnChangePlayerState(const Services::Events::ChangePlayerStateEvent& evt);

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    std::vector<TutorialView*> _tutorialViews;  // designer-set
    bool _isCompleted = false;
    bool _isActive = false;  // designer-set: whether a player state change hides the hints
};

}  // namespace Gameplay::UI::Tutorial
