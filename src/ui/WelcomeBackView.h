// The "Welcome back" panel: when a level starts with earnings while away (AwayEarningsOfferEvent) it
// shows the panel, counts the amount up from 0 over COUNT_SECONDS of game time and offers its collect
// button, whose press raises PressCollectAwayEarningsEvent (the game process pays the coins into the
// balance) and hides the panel. The count-up jumps to the end when the button is pressed early. The
// panel keeps its designer-set visibility until an offer arrives.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "frame/GameEvents.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Gameplay::Level::UI {

class WelcomeBackView : public engine::Component {
  public:
    static constexpr double COUNT_SECONDS = 1.5;

    bool IsShown() const { return _panel && _panel->ActiveSelf(); }
    int Offered() const { return _coins; }
    // The amount the text shows now.
    int Shown() const { return _shown; }

    static void Reflect(engine::ComponentType<WelcomeBackView>& t);

  protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

  private:
    void OnOffer(const Services::Events::AwayEarningsOfferEvent& evt);
    void OnCollect();
    void ShowAmount(int coins);

    engine::GameObject* _panel = nullptr;      // designer-set
    engine::Text* _amountText = nullptr;       // designer-set; may be none
    engine::Button* _collectButton = nullptr;  // designer-set
    engine::WeakRef<engine::Button> _listened;
    int _coins = 0;
    int _shown = 0;
    double _startedAt = -1.0;  // game seconds; < 0: not counting
};

}  // namespace Gameplay::Level::UI
