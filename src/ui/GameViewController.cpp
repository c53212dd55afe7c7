/*
 * Connects the level's buttons and screens through the event bus. Clicks go out as press events
 * for others to act on, while incoming game events switch the screens: Init leaves the in-game
 * screen, and a win or a loss replaces it. After a win, SaveMoneyEvent starts the count-up of
 * MoneyView, whose callback raises the same PressContinueEvent as the continue button. Listeners
 * are added in OnCreate and removed in OnDestroy, in matching pairs.
 */
#include "ui/GameViewController.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "frame/EventBus.h"
#include "scenes/SceneDataManager.h"
#include "ui/MoneyView.h"
#include "ui/TutorialController.h"

namespace Gameplay::Level::UI {

using namespace Services::Events;

void GameViewController::Reflect(engine::ComponentType<GameViewController>& t) {
    t.Field("_inGameMoneyText", &GameViewController::_inGameMoneyText)
        .Field("_continueButton", &GameViewController::_continueButton)
        .Field("_restartButton", &GameViewController::_restartButton)
        .Field("_mainMenuButton", &GameViewController::_mainMenuButton)
        .Field("_gamePause", &GameViewController::_gamePause)
        .Field("_winScreen", &GameViewController::_winScreen)
        .Field("_loseScreen", &GameViewController::_loseScreen)
        .Field("_inGameScreen", &GameViewController::_inGameScreen)
        .Field("_mainMenuScreen", &GameViewController::_mainMenuScreen)
        .Field("_pauseBlockPanel", &GameViewController::_pauseBlockPanel)
        .Field("_moneyView", &GameViewController::_moneyView)
        .Field("_tutorialController", &GameViewController::_tutorialController)
        .Field("_inGameLevelText", &GameViewController::_inGameLevelText);
}

void GameViewController::OnCreate() {
    ListenToButtons(true);
    EventBus<GameInitCompleteEvent>::AddListener({this, &GameViewController::Init}, false);
    EventBus<StartGameEvent>::AddListener({this, &GameViewController::HideTutorialScreen}, false);
    EventBus<GameLoseEvent>::AddListener({this, &GameViewController::ShowLoseScreen}, false);
    EventBus<GameCompletedEvent>::AddListener({this, &GameViewController::ShowWinScreen}, false);
    EventBus<SaveMoneyEvent>::AddListener({this, &GameViewController::ShowWinScreenButton}, false);
    EventBus<ShowTutorialEvent>::AddListener({this, &GameViewController::ShowTutorialHandler}, false);
    EventBus<ChangeGamePauseEvent>::AddListener({this, &GameViewController::OnChangeGamePauseHandler}, false);
    EventBus<PlayerUpdateBalanceEvent>::AddListener({this, &GameViewController::UpdateInGameMoneyText},
                                                    false);
}

void GameViewController::OnDestroy() {
    ListenToButtons(false);
    // Each listener added in OnCreate needs its counterpart here, with the same method; one left
    // behind would still name this object after it is gone.
    EventBus<GameInitCompleteEvent>::RemoveListener({this, &GameViewController::Init});
    EventBus<StartGameEvent>::RemoveListener({this, &GameViewController::HideTutorialScreen});
    EventBus<GameLoseEvent>::RemoveListener({this, &GameViewController::ShowLoseScreen});
    EventBus<GameCompletedEvent>::RemoveListener({this, &GameViewController::ShowWinScreen});
    EventBus<SaveMoneyEvent>::RemoveListener({this, &GameViewController::ShowWinScreenButton});
    EventBus<ShowTutorialEvent>::RemoveListener({this, &GameViewController::ShowTutorialHandler});
    EventBus<ChangeGamePauseEvent>::RemoveListener({this, &GameViewController::OnChangeGamePauseHandler});
    EventBus<PlayerUpdateBalanceEvent>::RemoveListener({this, &GameViewController::UpdateInGameMoneyText});
}

void GameViewController::ListenToButtons(bool listen) {
    using Handler = void (GameViewController::*)();
    // Buttons, handlers and _subscribedButtons belong together by index: entry 3, for example, is
    // the pause button with OnClickPause.
    engine::Button* const buttons[4] = {_continueButton, _restartButton, _mainMenuButton, _gamePause};
    const Handler handlers[4] = {&GameViewController::OnClickContinue, &GameViewController::OnClickRestart,
                                 &GameViewController::OnClickMainMenu, &GameViewController::OnClickPause};
    for (int i = 0; i < 4; ++i) {
        if (listen) {
            if (!buttons[i]) continue;
            buttons[i]->ClickEvent.Subscribe(this, handlers[i]);
            // Records what was really subscribed, so the release skips buttons that were never
            // linked or have been destroyed since.
            _subscribedButtons[i] = buttons[i];
        } else if (engine::Button* b = _subscribedButtons[i].Get()) {
            b->ClickEvent.Unsubscribe(this, handlers[i]);
            _subscribedButtons[i].Reset();
        }
    }
}

void GameViewController::OnClickContinue() {
    EventBus<PressContinueEvent>::RaiseRegistrationInfo(PressContinueEvent{});
    // Locked after one click, so a second click can't raise the event again. The pointer needs no
    // check, since this handler is subscribed only on a linked button.
    _continueButton->SetInteractable(false);
}

void GameViewController::OnClickRestart() {
    EventBus<PressRestartEvent>::RaiseRegistrationInfo(PressRestartEvent{});
    _restartButton->SetInteractable(false);
}

void GameViewController::OnClickMainMenu() {
    EventBus<PressMainMenuEvent>::RaiseRegistrationInfo(PressMainMenuEvent{});
    _mainMenuButton->SetInteractable(false);
}

void GameViewController::OnClickPause() {
    // Unlike the other buttons this one stays interactable, because the next press has to end the
    // pause.
    EventBus<PressPauseEvent>::RaiseRegistrationInfo(PressPauseEvent{});
}

void GameViewController::Init(const GameInitCompleteEvent& evt) {
    // An empty caption is set too, so a scene outside the list clears any text the label held.
    if (_inGameLevelText) _inGameLevelText->SetText(LevelCaption(evt.SceneName));
    // Sets all four screens explicitly, so the start does not depend on which of them the scene
    // had active.
    EnableInGameScreen(true);
    EnableWinScreen(false);
    EnableLoseScreen(false);
    EnablePauseBlockPanel(false);
}

std::string GameViewController::LevelCaption(std::string_view sceneName) {
    const SceneDataManager* scenes = SceneDataManager::Instance();
    // The tutorial (a scene outside the level list) shows nothing.
    if (!scenes) return {};
    const auto& list = scenes->ScenesDataConfig().Scenes();
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.SceneName() == sceneName; });
    if (it == list.end()) return {};
    // The list entry only decides whether there is a caption; the number comes from CurrentRound,
    // raised by one: 0 gives "Round 1", 4 gives "Round 5".
    return fmt::format("Round {}", scenes->CurrentRound() + 1);
}

void GameViewController::HideTutorialScreen(const StartGameEvent&) {
    SetShown(_mainMenuScreen, false);
}

void GameViewController::ShowLoseScreen(const GameLoseEvent&) {
    EnableInGameScreen(false);
    EnableLoseScreen(true);
}

void GameViewController::ShowWinScreen(const GameCompletedEvent&) {
    EnableInGameScreen(false);
    EnableWinScreen(true);
    // The win screen moves on by itself when the count-up ends, so the buttons that could leave it
    // earlier are taken away.
    if (_continueButton) _continueButton->GetGameObject().SetActive(false);
    if (_mainMenuButton) _mainMenuButton->GetGameObject().SetActive(false);
}

void GameViewController::ShowWinScreenButton(const SaveMoneyEvent& evt) {
    // ShowWinScreen has hidden the continue button, so the count-up's callback is what raises
    // PressContinueEvent here; that is why a missing MoneyView is logged as an error and not
    // passed over.
    if (!_moneyView) {
        engine::log::Error("GameViewController on '{}' links no MoneyView: the win count-up cannot run",
                           GetGameObject().Path());
        return;
    }
    // The callback captures nothing, so it does not need this controller to be alive when the
    // animation ends.
    _moneyView->ShowMoneyWithAnimation(evt.CurrentSum, evt.AddedSum, [] {
        EventBus<PressContinueEvent>::RaiseRegistrationInfo(PressContinueEvent{});
    });
}

void GameViewController::ShowTutorialHandler(const ShowTutorialEvent&) {
    if (_tutorialController) _tutorialController->Init();
}

void GameViewController::OnChangeGamePauseHandler(const ChangeGamePauseEvent& evt) {
    // Follows the event whoever raised it: GamePause and ComfortSettingsView both show and hide
    // the panel this way.
    EnablePauseBlockPanel(evt.IsPaused);
}

void GameViewController::UpdateInGameMoneyText(const PlayerUpdateBalanceEvent& evt) {
    if (_inGameMoneyText) _inGameMoneyText->SetText(fmt::format("{0}", evt.Sum));
}

void GameViewController::SetShown(engine::GameObject* screen, bool isActive) {
    // A screen that is not linked is skipped, so callers can pass their pointers unchecked.
    if (screen) screen->SetActive(isActive);
}

}  // namespace Gameplay::Level::UI
