// The game process of a normal level: holds the level's gameplay components (linked by the designer on
// the scene object), initialises them in a fixed order, forwards the engine's frame, physics and late
// ticks to them while the run flag is set, and saves rooms and money when the level is torn down.
//
// Initialisation order (Init), one block per step in GameProcess.cpp:
//    1. run flag cleared, configuration and data manager kept
//    2. the level's economy (its price rule and reception, else the configuration's, prices raised by the
//       round); the room data provider gets its slot price rule (before any room loads)
//    3. a new tick registry
//    4. the action maps and the virtual stick        8. the return area
//    5. the character spawner                         9. the food point
//    6. the money factory                            10. the rooms (InitRooms)
//    7. the reception area                           11. the player (InitPlayer)
//   12. the upgrades, the helpers and the earnings while away (InitUpgrades, InitHelpers,
//       InitAwayEarnings; not in the tutorial)
//   13. PostInit (the spawner starts)                14. OnInitializeEvent
// A collaborator that the scene does not link is skipped, with one warning naming it.
//
// Rooms whose saved records cannot be loaded (the saved flag is set but the document is missing, or it
// does not parse) start from the default records, with an error in the log; the provider has kept a
// document that does not parse under "RoomDataCorrupt" before anything can overwrite it.
//
// Teardown (Clear) saves only what was initialised: the rooms whose Init ran and the player's balance
// once the player was initialised, so a level whose initialisation stopped early leaves the saved
// records of the rest alone. Rooms, saved flag and balance (and the resume point, pending since the
// level's start or completion) are committed to the preference store in one transaction.
//
// A normal level is completed when every slot of every room works: the purchase of the last one calls
// LevelCompleted. The teardown of a completed level saves the default records of every room type (and
// the balance), so the next level starts like a new location; a level left before its completion saves
// its rooms as they are.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/AwayEarnings.h"
#include "data/DataManager.h"
#include "data/InteractionSlotData.h"
#include "data/PlayerUpgrades.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "frame/GameEntityManager.h"
#include "frame/GameEvents.h"
#include "frame/IGameProcess.h"
#include "rooms/InteractionRoom.h"
#include "scenes/LevelEconomy.h"
#include "scenes/LevelSettings.h"
#include "settings/GameProcessConfig.h"

// The collaborators below arrive with their own subsystems; until then the game process only knows
// their names and skips their steps.
namespace Gameplay::Characters::Player {
class PlayerController;
}
namespace Core::Input {
class VirtualGamepadInputManager;
}
namespace LevelEnvironment::CharacterFactory {
class CharacterSpawner;
}
namespace LevelEnvironment::Room::Lobby {
class ChildrenReceptionArea;
class ChildrenReturnArea;
}  // namespace LevelEnvironment::Room::Lobby
namespace LevelEnvironment::GameItems::Food {
class FoodDistributionController;
}
namespace LevelEnvironment::GameItems::Money {
class MoneyFactory;
}
namespace LevelEnvironment::Room {
class UpgradeStation;
}
namespace LevelEnvironment::Room::Lobby {
class HelperHire;
}

namespace Gameplay {

class GameProcess : public engine::Component, public IGameProcess {
  public:
    GameProcess();
    ~GameProcess() override;

    engine::Event<>& OnInitializeEvent() override { return _onInitializeEvent; }
    engine::Event<>& OnLevelCompletedEvent() override { return _onLevelCompletedEvent; }
    engine::Event<>& OnLevelFailureEvent() override { return _onLevelFailureEvent; }

    // Activates the virtual stick, then sets the run flag.
    void StartGame() override;
    // Clears the run flag; input stays active.
    void StopGame() override;
    void Init(const Services::Data::GameSettings::GameProcessConfig& config,
              const Services::Data::Scene::LevelSettings& levelSettings,
              Services::Data::DataManager& dataManager) override;
    void Clear() override;

    // Raises OnLevelCompletedEvent if it has subscribers. A normal level calls it once, from the purchase
    // that makes the last slot of its rooms work, after that room's OpenSlotEvent.
    void LevelCompleted();
    bool IsLevelCompleted() const { return _isLevelCompleted; }
    // Saves the level as its end does (the rooms and the balance, committed), while it runs on: for an
    // application sent to the background, which may be closed from there without its end running.
    void SaveNow() { SaveRoomData(); }

    bool IsGameRun() const { return _isGameRun; }
    // The level's coin source, made by Init; none before.
    LevelEnvironment::GameItems::Money::MoneyFactory* GetMoneyFactory() const { return _moneyFactory.get(); }
    const std::vector<LevelEnvironment::Room::InteractionRoom*>& Rooms() const { return _rooms; }
    // The coins offered for the time away at this level's start (0: none), and whether they were collected.
    const Services::Data::Player::AwayOffer& AwayOffer() const { return _awayOffer; }
    int AwayCollected() const { return _awayCollected; }
    // Coins a minute the level earned recently (the rate its teardown saves).
    double IncomeRate() const;
    // What hiring the first, second, ... helper costs.
    const std::vector<int>& HelperPrices() const { return _config.HelperSettings().HirePrices(); }
    // The upgrade station; may be none.
    LevelEnvironment::Room::UpgradeStation* Station() const { return _upgradeStation; }
    // The helper desk; may be none.
    LevelEnvironment::Room::Lobby::HelperHire* HelperDesk() const { return _helperHire; }
    // The player's bought upgrades (loaded by Init in a level that sells them).
    const Services::Data::Player::PlayerUpgrades& Upgrades() const { return _upgrades; }
    // What the level plays with (its price rule, its reception, the round), set by Init.
    const Services::Data::Scene::LevelEconomy& Economy() const { return _economy; }

    static void Reflect(engine::ComponentType<GameProcess>& t);

  protected:
    // Base: starts the spawner.
    virtual void PostInit();
    // Base: the player gets the stick, its settings, the money factory and the bank.
    virtual void InitPlayer(const Services::Data::GameSettings::GameProcessConfig& config,
                            LevelEnvironment::GameItems::Money::MoneyFactory* moneyFactory);
    // Base: every room, in array order, from its saved slot records (or the defaults); the game process
    // listens to each room's purchases for the level's completion.
    virtual void InitRooms();
    // The places the level has for children at once: the reception's and every room's (each of a
    // table's places), at most MAX_RESERVED_FAMILIES.
    int ChildPlaces() const;
    static constexpr size_t MAX_RESERVED_FAMILIES = 200;  // a designer's "no limit" builds no more
    // Base: the slot records of every initialised room by room type (a later room of a type replaces an
    // earlier one), or after a completion the default records of every room type, then the player's
    // balance, committed together.
    virtual void SaveRoomData();

    // Base: true, the player's upgrades are read, applied and sold at the upgrade station, and helpers are
    // hired at the helper desk. The tutorial has neither.
    virtual bool UsesUpgrades() const { return true; }
    // Reads the upgrades, applies them to the player and initialises the station.
    void InitUpgrades();
    // Makes the level's saved helpers and opens the helper desk.
    void InitHelpers();
    // Offers the earnings while away (AwayEarningsOfferEvent) and starts measuring the income.
    void InitAwayEarnings();

    // The tick forwarding, while the run flag is set.
    void OnFrame() override;
    void OnPhysicsTick() override;
    void OnLateFrame() override;

    // The saved records of `roomType`, or the default records (logged) when they cannot be loaded.
    std::vector<Services::Data::Player::RoomInfo::InteractionSlotData> LoadRoomRecords(
        LevelEnvironment::Room::VisitRoomType roomType);
    // Writes the room map into the store without committing; a stored document that does not parse is
    // replaced by a new one (its text was kept under "RoomDataCorrupt").
    void SaveRooms(const Services::Data::Player::RoomSlotData& rooms);
    // False, with one warning naming the collaborator, when the scene does not link it.
    bool IsLinked(const void* collaborator, std::string_view name) const;

    // Designer-set collaborators (null: not linked). The classes that are only named above join the
    // scene-file fields in Reflect as they land.
    Gameplay::Characters::Player::PlayerController* _player = nullptr;
    Core::Input::VirtualGamepadInputManager* _virtualGamepad = nullptr;
    LevelEnvironment::CharacterFactory::CharacterSpawner* _characterSpawner = nullptr;
    LevelEnvironment::Room::Lobby::ChildrenReceptionArea* _receptionArea = nullptr;
    LevelEnvironment::Room::Lobby::ChildrenReturnArea* _returnArea = nullptr;
    std::vector<LevelEnvironment::Room::InteractionRoom*> _rooms;  // in the designer's order
    LevelEnvironment::GameItems::Food::FoodDistributionController* _foodController = nullptr;
    LevelEnvironment::Room::UpgradeStation* _upgradeStation = nullptr;  // may be none: nothing to buy
    LevelEnvironment::Room::Lobby::HelperHire* _helperHire = nullptr;   // may be none: nobody to hire

    Services::Data::GameSettings::GameProcessConfig _config;  // given to Init
    Services::Data::Scene::LevelEconomy _economy;             // the level's settings over the configuration
    Services::Data::DataManager* _dataManager = nullptr;      // given to Init; owned by the scene entry
    std::unique_ptr<LevelEnvironment::GameItems::Money::MoneyFactory> _moneyFactory;  // made by Init
    std::unique_ptr<Gameplay::Level::GameEntity::GameEntityManager> _entityManager;   // made by Init
    bool _isGameRun = false;

    // What Init reached, so that the teardown saves only that.
    std::vector<engine::WeakRef<LevelEnvironment::Room::InteractionRoom>> _initializedRooms;
    bool _isPlayerInitialized = false;
    Services::Data::Player::PlayerUpgrades _upgrades;
    bool _isUpgradesLoaded = false;  // InitUpgrades read them: the teardown saves them
    std::string _sceneName;          // the level's scene, whose helpers are saved under its name
    bool _isHelpersLoaded = false;   // InitHelpers ran: the teardown saves the count
    Services::Data::Player::IncomeMeter _income;
    Services::Data::Player::AwayOffer _awayOffer;
    int _awayCollected = 0;
    int _lastCashBox = -1;           // the cash box's coins at the last frame
    bool _isAwayStarted = false;     // InitAwayEarnings ran: the teardown saves the time and the rate
    bool _isLevelCompleted = false;  // LevelCompleted ran (the last slot was bought)

  private:
    void OnPurchaseSettledHandler(LevelEnvironment::Room::InteractionRoom& room);
    void OnCollectAwayEarnings(const Services::Events::PressCollectAwayEarningsEvent&);
    void OnDestroy() override;
    bool _isListeningToCollect = false;

    engine::Event<> _onInitializeEvent;
    engine::Event<> _onLevelCompletedEvent;
    engine::Event<> _onLevelFailureEvent;
};

}  // namespace Gameplay
