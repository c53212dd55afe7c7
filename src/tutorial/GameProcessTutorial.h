// The game process of the tutorial scene: the same level as a normal one, with one slot per room and the
// guided state machine on top.
//
// Differences from a normal level:
// - every room starts from the tutorial's single record (slot 0 for sale at the minimum price);
// - a new player starts with no money: the stored balance is set to 0 before the player reads it;
// - the character spawner is not started by initialisation: the tutorial starts it when the children's
//   step comes; a money spawner fills the cash box for the first step instead;
// - the tutorial's end (the first child brought into the return area) stores the completion flag and
//   completes the level;
// - the teardown saves no room and stores the configured start balance whatever the player held, so the
//   first level starts as a new player's would; quitting midway stores the balance but not the flag, and
//   the next run starts the tutorial again.
#pragma once

#include <memory>

#include "frame/GameProcess.h"
#include "tutorial/GameTutorialController.h"
#include "tutorial/TutorialCameraController.h"

namespace LevelEnvironment::Room {
class CashBox;
}

namespace Gameplay {

class GameProcessTutorial : public GameProcess {
  public:
    GameProcessTutorial();
    ~GameProcessTutorial() override;

    void Clear() override;

    Tutorial::GameTutorialController* TutorialController() const { return _tutorialController.get(); }
    LevelEnvironment::GameItems::Money::MoneySpawner* MoneySpawner() const { return _moneySpawner.get(); }
    Tutorial::TutorialCameraController& CameraController() { return _tutorialCameraController; }

    static void Reflect(engine::ComponentType<GameProcessTutorial>& t);

  protected:
    void PostInit() override;
    void InitPlayer(const Services::Data::GameSettings::GameProcessConfig& config,
                    LevelEnvironment::GameItems::Money::MoneyFactory* moneyFactory) override;
    void InitRooms() override;
    void SaveRoomData() override;
    // The tutorial teaches the loop as it is: no upgrades are read, applied or sold.
    bool UsesUpgrades() const override { return false; }

  private:
    void OnTutorialCompletedHandler();

    LevelEnvironment::Room::CashBox* _cashBox = nullptr;    // designer-set; filled by the money spawner
    Tutorial::NavigationArrow* _navigationArrow = nullptr;  // designer-set
    Tutorial::ArrowPointer* _arrowPointer = nullptr;        // designer-set
    Tutorial::TutorialCameraController _tutorialCameraController;  // designer-set record
    // Made by PostInit. The spawner is declared first so that the controller, whose states listen to it,
    // goes first.
    std::unique_ptr<LevelEnvironment::GameItems::Money::MoneySpawner> _moneySpawner;
    std::unique_ptr<Tutorial::GameTutorialController> _tutorialController;
};

}  // namespace Gameplay
