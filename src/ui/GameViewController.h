// The level's screen layer: shows and hides the in-game, win, lose, main-menu and pause-block screens as
// game notices arrive on the event bus, turns button clicks into bus notices for the scene entry, keeps
// the in-game money text on the player's balance, and on a win runs the money count-up, whose end
// continues to the next level.
//
// Every registration is made on creation and removed, with the same pairs, on destruction; bus
// listeners are added without instant notification. The screens keep their designer-set visibility
// until GameInitCompleteEvent; a balance update that arrives before it (the player's initialisation
// raises one) already sets the money text. The level text shows the round the levels are played in
// ("Round 1", "Round 2" once they came round again); nothing for a scene outside the level list (the
// tutorial). The continue, restart and main-menu buttons take one press
// each (they turn non-interactive); the pause button stays interactive.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "frame/GameEvents.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Gameplay::UI::Tutorial {
class TutorialController;
}

namespace Gameplay::Level::UI {

class MoneyView;

class GameViewController : public engine::Component {
  public:
    void EnableInGameScreen(bool isActive) { SetShown(_inGameScreen, isActive); }
    void EnableWinScreen(bool isActive) { SetShown(_winScreen, isActive); }
    void EnableLoseScreen(bool isActive) { SetShown(_loseScreen, isActive); }
    void EnablePauseBlockPanel(bool isActive) { SetShown(_pauseBlockPanel, isActive); }

    static void Reflect(engine::ComponentType<GameViewController>& t);

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    // Buttons.
    void OnClickContinue();
    void OnClickRestart();
    void OnClickMainMenu();
    void OnClickPause();
    // Bus notices.
    void Init(const Services::Events::GameInitCompleteEvent&);
    void HideTutorialScreen(const Services::Events::StartGameEvent&);
    void ShowLoseScreen(const Services::Events::GameLoseEvent&);
    void ShowWinScreen(const Services::Events::GameCompletedEvent&);
    void ShowWinScreenButton(const Services::Events::SaveMoneyEvent& evt);
    void ShowTutorialHandler(const Services::Events::ShowTutorialEvent&);
    void OnChangeGamePauseHandler(const Services::Events::ChangeGamePauseEvent& evt);
    void UpdateInGameMoneyText(const Services::Events::PlayerUpdateBalanceEvent& evt);

    void SetShown(engine::GameObject* screen, bool isActive);
    static std::string LevelCaption(std::string_view sceneName);
    void ListenToButtons(bool listen);

    engine::Text* _inGameMoneyText = nullptr;
    engine::Text* _inGameLevelText = nullptr;  // designer-set; may be none
    engine::Button* _continueButton = nullptr;
    engine::Button* _restartButton = nullptr;
    engine::Button* _mainMenuButton = nullptr;
    engine::Button* _gamePause = nullptr;
    engine::GameObject* _winScreen = nullptr;
    engine::GameObject* _loseScreen = nullptr;
    engine::GameObject* _inGameScreen = nullptr;
    engine::GameObject* _mainMenuScreen = nullptr;
    engine::GameObject* _pauseBlockPanel = nullptr;  // covers the play area while the game is paused
    MoneyView* _moneyView = nullptr;
    Gameplay::UI::Tutorial::TutorialController* _tutorialController = nullptr;  // designer-set; may be none

    // The buttons as subscribed, to unsubscribe only from those that still exist at destruction.
    engine::WeakRef<engine::Button> _subscribedButtons[4];
};

}  // namespace Gameplay::Level::UI
