// The win screen's celebration: when the level is won it throws the configured win effect
// (`_vfxSettings._winVfxPrefab`, "WinConfetti" as shipped) over the player, and counts the level's
// bought slots up on its text ("Slots 20/20"), one every `_slotStep` seconds of real time, while the
// money count-up runs beside it (the jingle is GameSounds'). The next level follows the money count-up
// as before.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "frame/GameEvents.h"

namespace engine {
class Text;
}

namespace Gameplay::Level::UI {

class WinCelebration : public engine::Component {
  public:
    static constexpr float CONFETTI_HEIGHT = 7.0f;  // metres over the player

    static void Reflect(engine::ComponentType<WinCelebration>& t);

    int SlotsShown() const { return _shown; }
    int SlotsBought() const { return _bought; }
    int SlotsTotal() const { return _total; }

  protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

  private:
    void OnCompleted(const Services::Events::GameCompletedEvent& e);
    void ShowCount();

    engine::Text* _slotsText = nullptr;  // designer-set; may be none
    float _slotStep = 0.08f;             // seconds a slot

    bool _counting = false;
    float _clock = 0.0f;
    int _shown = 0, _bought = 0, _total = 0;
};

}  // namespace Gameplay::Level::UI
