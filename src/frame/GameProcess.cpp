#include "frame/GameProcess.h"

#include "settings/GameSettings.h"

#include <algorithm>
#include <stdexcept>

#include "characters/helper/HelperController.h"
#include "characters/parents/CharacterSpawner.h"
#include "characters/player/PlayerController.h"
#include "data/HiredHelpers.h"
#include "data/PreferenceAccess.h"
#include "data/RoomDataProvider.h"
#include "data/WallClock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "frame/EventBus.h"
#include "input/TouchControls.h"
#include "input/VirtualGamepadInputManager.h"
#include "items/ConfiguredTemplate.h"
#include "items/FoodDistributionController.h"
#include "items/MoneyFactory.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"
#include "lobby/HelperHire.h"
#include "rooms/CashBox.h"
#include "rooms/HierarchicalInteractionSlot.h"
#include "rooms/UpgradeStation.h"
#include "scenes/LevelEconomy.h"
#include "scenes/SceneDataManager.h"
#include "settings/ConstPrm.h"

namespace Gameplay {

using LevelEnvironment::Room::InteractionRoom;
using LevelEnvironment::Room::VisitRoomType;
using Services::Data::Player::RoomDataParseError;
using Services::Data::Player::RoomDataProvider;
using Services::Data::Player::RoomSlotData;
using Services::Data::Player::RoomInfo::InteractionSlotData;

GameProcess::GameProcess() = default;
GameProcess::~GameProcess() = default;

void GameProcess::Reflect(engine::ComponentType<GameProcess>& t) {
    t.Field("_player", &GameProcess::_player)
        .Field("_virtualGamepad", &GameProcess::_virtualGamepad)
        .Field("_characterSpawner", &GameProcess::_characterSpawner)
        .Field("_receptionArea", &GameProcess::_receptionArea)
        .Field("_returnArea", &GameProcess::_returnArea)
        .Field("_rooms", &GameProcess::_rooms)
        .Field("_foodController", &GameProcess::_foodController)
        .Field("_upgradeStation", &GameProcess::_upgradeStation)
        .Field("_helperHire", &GameProcess::_helperHire);
}

bool GameProcess::IsLinked(const void* collaborator, std::string_view name) const {
    if (collaborator) return true;
    engine::log::Warning("[GameProcess] '{}' links no {}: its initialisation is skipped",
                         GetGameObject().Path(), name);
    return false;
}

// ------------------------------------------------------------------ initialisation

void GameProcess::Init(const Services::Data::GameSettings::GameProcessConfig& config,
                       const Services::Data::Scene::LevelSettings& levelSettings,
                       Services::Data::DataManager& dataManager) {
    // 1. Stopped; keep the configuration and the data manager.
    _isGameRun = false;
    _config = config;
    _dataManager = &dataManager;
    _initializedRooms.clear();
    _isPlayerInitialized = false;
    _isUpgradesLoaded = false;
    _isHelpersLoaded = false;
    _sceneName = GetGameObject().GetEngine().Scenes().ActiveSceneName();
    _isLevelCompleted = false;

    // 2. The level's economy in the current round; its price rule of default slots, before any room loads.
    {
        const SceneDataManager* scenes = SceneDataManager::Instance();
        _economy =
            Services::Data::Scene::EconomyOf(_config, levelSettings, scenes ? scenes->CurrentRound() : 0,
                                             scenes ? scenes->RoundPriceFactor() : 1.0);
    }
    _dataManager->RoomDataProvider.SetConfig(_economy.prices.MinSlotPrice(),
                                             _economy.prices.SlotPriceMultiplier());

    // 3. The tick registry.
    _entityManager = std::make_unique<Gameplay::Level::GameEntity::GameEntityManager>();

    // 4. The action maps and the virtual stick: a new TouchControls to _virtualGamepad->Init.
    if (IsLinked(_virtualGamepad, "VirtualGamepadInputManager")) {
        _virtualGamepad->Init(std::make_shared<Core::Input::TouchControls>());
    }

    // 5. The character spawner (subscribes to the reception's requests before the reception starts).
    if (IsLinked(_characterSpawner, "CharacterSpawner"))
        _characterSpawner->Init(_config.CharacterSettings(), _receptionArea, _returnArea);

    // 6. The money factory, from the configured coin template, its pool under this object.
    _moneyFactory = std::make_unique<LevelEnvironment::GameItems::Money::MoneyFactory>(
        Services::Pooling::LoadConfiguredTemplate(_config.GameItemSettings().MoneyItemPrefab()),
        GetTransform());

    // 7. The reception area (after the spawner has subscribed to its requests).
    if (IsLinked(_receptionArea, "ChildrenReceptionArea")) _receptionArea->Init(_economy.reception);

    // 8. The return area, which also initialises its cash box.
    if (IsLinked(_returnArea, "ChildrenReturnArea")) _returnArea->Init(*_moneyFactory);

    // 9. The food point.
    if (IsLinked(_foodController, "FoodDistributionController"))
        _foodController->Init(_config.FoodDistributionSettings());

    // 10. The rooms, then the character pools sized for the places the level has for children.
    InitRooms();
    if (_characterSpawner) _characterSpawner->ReserveFamilies(ChildPlaces());

    // 11. The player.
    InitPlayer(_config, _moneyFactory.get());

    // 12. The player's upgrades.
    if (UsesUpgrades()) {
        InitUpgrades();
        InitHelpers();
    }

    // 13. Start the spawner.
    PostInit();

    // 14. Initialised.
    if (_onInitializeEvent.HasSubscribers()) _onInitializeEvent.Raise();

    // 15. The earnings while away, once the screens know the level runs.
    if (UsesUpgrades()) InitAwayEarnings();
}

int GameProcess::ChildPlaces() const {
    size_t places = static_cast<size_t>(std::max(_economy.reception.MaxChildrenCount(), 0));
    for (const InteractionRoom* room : _rooms) {
        if (!room) continue;
        for (const auto* slot : room->InteractionSlots()) {
            const auto* table =
                dynamic_cast<const LevelEnvironment::Room::HierarchicalInteractionSlot*>(slot);
            places += table ? table->Places().size() : 1;
        }
    }
    return static_cast<int>(std::min(places, MAX_RESERVED_FAMILIES));
}

void GameProcess::InitRooms() {
    if (_rooms.empty()) {
        IsLinked(nullptr, "InteractionRoom");
        return;
    }
    for (InteractionRoom* room : _rooms) {
        if (!room) {
            engine::log::Warning("[GameProcess] '{}': an entry of _rooms is empty and is skipped",
                                 GetGameObject().Path());
            continue;
        }
        room->Init(_dataManager->RoomDataProvider.FitToSlots(LoadRoomRecords(room->RoomType()),
                                                             room->InteractionSlots().size()));
        _initializedRooms.emplace_back(room);
        // A normal level completes with the purchase that makes its last slot work, after the room's
        // OpenSlotEvent.
        room->PurchaseSettledEvent.Unsubscribe(this, &GameProcess::OnPurchaseSettledHandler);
        room->PurchaseSettledEvent.Subscribe(this, &GameProcess::OnPurchaseSettledHandler);
    }
}

void GameProcess::OnPurchaseSettledHandler(InteractionRoom&) {
    if (_isLevelCompleted || _initializedRooms.size() != _rooms.size()) return;
    for (const auto& ref : _initializedRooms) {
        const InteractionRoom* room = ref.Get();
        if (!room || !room->IsAllSlotsWork()) return;
    }
    _isLevelCompleted = true;
    LevelCompleted();
}

std::vector<InteractionSlotData> GameProcess::LoadRoomRecords(VisitRoomType roomType) {
    RoomDataProvider& provider = _dataManager->RoomDataProvider;
    try {
        return provider.Load(roomType);
    } catch (const std::invalid_argument& e) {
        engine::log::Error(
            "[GameProcess] the saved records of room type {} cannot be loaded ({}); the room "
            "starts from the default records",
            static_cast<int>(roomType), e.what());
    } catch (const RoomDataParseError& e) {
        engine::log::Error(
            "[GameProcess] the saved records of room type {} cannot be loaded ({}); the room "
            "starts from the default records",
            static_cast<int>(roomType), e.what());
    }
    return provider.GetDefaultData(RoomDataProvider::SLOT_DEFAULT_COUNT);
}

void GameProcess::InitPlayer(const Services::Data::GameSettings::GameProcessConfig& config,
                             LevelEnvironment::GameItems::Money::MoneyFactory* moneyFactory) {
    // The player reads its starting balance from the bank; only an initialised player's balance is saved.
    if (IsLinked(_player, "PlayerController")) {
        _player->Init(_virtualGamepad, config.PlayerSettings(), moneyFactory, _dataManager->Bank);
        _isPlayerInitialized = _player->IsInitialized();
    }
}

void GameProcess::InitUpgrades() {
    _upgrades = Services::Data::Player::PlayerUpgrades(_config.UpgradeSettings());
    _upgrades.Load();
    _isUpgradesLoaded = true;
    if (_isPlayerInitialized)
        _player->ApplyUpgrades(_upgrades.ExtraChildren(), _upgrades.ExtraHand(), _upgrades.ExtraSpeed());
    if (_upgradeStation) _upgradeStation->Init(_upgrades, _isPlayerInitialized ? _player : nullptr);
}

void GameProcess::InitHelpers() {
    if (!_helperHire) return;
    _helperHire->Init(_config.HelperSettings(), Services::Data::Player::HiredHelpers::Load(_sceneName),
                      _rooms, _receptionArea, _returnArea);
    _isHelpersLoaded = true;
}

void GameProcess::InitAwayEarnings() {
    const auto& away = _config.AwaySettings();
    _income = Services::Data::Player::IncomeMeter(static_cast<double>(away.RateWindowMinutes()) * 60.0);
    _income.Start(engine::Time::Now());
    _lastCashBox = -1;
    _awayCollected = 0;
    _awayOffer = Services::Data::Player::AwayEarnings::Offer(away, _sceneName,
                                                             Services::Data::WallClock::NowSeconds());
    _isAwayStarted = true;
    if (!_isListeningToCollect) {
        Services::Events::EventBus<Services::Events::PressCollectAwayEarningsEvent>::AddListener(
            {this, &GameProcess::OnCollectAwayEarnings}, false);
        _isListeningToCollect = true;
    }
    if (_awayOffer.coins > 0) {
        engine::log::Info("[AWAY] {} coins for {} s away", _awayOffer.coins, _awayOffer.awaySeconds);
        Services::Events::EventBus<Services::Events::AwayEarningsOfferEvent>::RaiseRegistrationInfo(
            {_awayOffer.coins, static_cast<long long>(_awayOffer.awaySeconds)});
    }
}

void GameProcess::OnCollectAwayEarnings(const Services::Events::PressCollectAwayEarningsEvent&) {
    if (_awayOffer.coins <= 0 || !_isPlayerInitialized) return;
    _player->AddCoins(_awayOffer.coins);
    _awayCollected += _awayOffer.coins;
    _awayOffer.coins = 0;
}

double GameProcess::IncomeRate() const {
    return _income.RatePerMinute(engine::Time::Now());
}

void GameProcess::OnDestroy() {
    if (_isListeningToCollect) {
        Services::Events::EventBus<Services::Events::PressCollectAwayEarningsEvent>::RemoveListener(
            {this, &GameProcess::OnCollectAwayEarnings});
        _isListeningToCollect = false;
    }
}

void GameProcess::PostInit() {
    if (_characterSpawner) _characterSpawner->SpawnRun();
}

// ------------------------------------------------------------------ running

void GameProcess::StartGame() {
    if (_virtualGamepad) _virtualGamepad->Activate();
    _isGameRun = true;
}

void GameProcess::StopGame() {
    _isGameRun = false;
    // Helpers stop where they are (their ticks stop with the run flag).
    if (_helperHire)
        for (auto* helper : _helperHire->Helpers()) helper->Stop();
}

void GameProcess::LevelCompleted() {
    _isLevelCompleted = true;
    if (_onLevelCompletedEvent.HasSubscribers()) _onLevelCompletedEvent.Raise();
}

void GameProcess::OnFrame() {
    if (!_isGameRun) return;
    if (_entityManager) _entityManager->OnUpdate();
    for (InteractionRoom* room : _rooms)
        if (room) room->OnUpdate();
    if (_returnArea) _returnArea->OnUpdate();
    // The income: what parents pay into the cash box (the player only takes coins out).
    if (_isAwayStarted && _returnArea && _returnArea->GetCashBox()) {
        const int box = _returnArea->GetCashBox()->MoneyAmount();
        if (_lastCashBox >= 0 && box > _lastCashBox) _income.Add(box - _lastCashBox, engine::Time::Now());
        _lastCashBox = box;
    }
}

void GameProcess::OnPhysicsTick() {
    if (!_isGameRun) return;
    if (_entityManager) _entityManager->OnFixedUpdate();
}

void GameProcess::OnLateFrame() {
    if (!_isGameRun) return;
    if (_entityManager) _entityManager->OnLateUpdate();
}

// ------------------------------------------------------------------ teardown

void GameProcess::Clear() {
    // 1. Save.
    SaveRoomData();

    // 2. Stop what runs on its own, then drop the registered tick entities.
    if (_characterSpawner) _characterSpawner->Clear();
    if (_receptionArea) _receptionArea->Clear();
    if (_returnArea) _returnArea->Clear();
    if (_entityManager) _entityManager->Clear();
}

void GameProcess::SaveRoomData() {
    RoomSlotData rooms;
    for (const auto& ref : _initializedRooms) {
        InteractionRoom* room = ref.Get();
        if (room) room->PurchaseSettledEvent.Unsubscribe(this, &GameProcess::OnPurchaseSettledHandler);
        if (!room) {
            engine::log::Warning(
                "[GameProcess] '{}': a room was destroyed before the level's teardown; its records are not "
                "saved",
                GetGameObject().Path());
            continue;
        }
        auto it = std::find_if(rooms.begin(), rooms.end(),
                               [&](const auto& entry) { return entry.first == room->RoomType(); });
        if (it != rooms.end())
            it->second = room->GetRoomData();
        else
            rooms.emplace_back(room->RoomType(), room->GetRoomData());
    }
    if (!_dataManager) return;
    // A level that ran on the built-in configuration (the asset did not load) saves nothing: its prices
    // and balance are not the designer's and would stay in the player's save for good.
    if (const auto* settings = Services::Data::GameSettings::GameSettings::Instance();
        settings && !settings->LoadErrors().empty()) {
        engine::log::Error(
            "[GameProcess] '{}': the configuration did not load; the level's rooms and money are not saved",
            GetGameObject().Path());
        return;
    }

    // A completed level hands the next one a fresh kindergarten: every room type starts again from the
    // default records (first slot working, the second for sale), as a new location does.
    // The records are priced by the next level's rule, in the round it is played in.
    if (_isLevelCompleted) {
        rooms.clear();
        if (const SceneDataManager* scenes = SceneDataManager::Instance();
            scenes && scenes->IsConfigLoaded()) {
            const auto next = Services::Data::Scene::EconomyOfScene(_config, scenes->GetLastSaveScene());
            _dataManager->RoomDataProvider.SetConfig(next.prices.MinSlotPrice(),
                                                     next.prices.SlotPriceMultiplier());
        }
        for (VisitRoomType type : {VisitRoomType::BATHROOM, VisitRoomType::PLAYGROUND,
                                   VisitRoomType::DINING_ROOM, VisitRoomType::BEDROOM})
            rooms.emplace_back(
                type, _dataManager->RoomDataProvider.GetDefaultData(RoomDataProvider::SLOT_DEFAULT_COUNT));
    }
    if (!rooms.empty()) SaveRooms(rooms);
    // The balance, once the player was initialised.
    if (_isPlayerInitialized && _player) _dataManager->Bank.SaveMoney(_player->GetBalance(), false);
    if (_isUpgradesLoaded) _upgrades.Save();
    // The time of the save and the level's income for the next start's earnings while away; a level
    // played less than a minute keeps the rate saved before.
    if (_isAwayStarted) {
        Services::Data::Player::AwayEarnings::SaveTime(Services::Data::WallClock::NowSeconds());
        if (_income.IsMeasured(engine::Time::Now()))
            Services::Data::Player::AwayEarnings::SaveRate(_sceneName, IncomeRate());
    }
    // A completed level's helpers go home with its rooms.
    if (_isHelpersLoaded && _helperHire)
        Services::Data::Player::HiredHelpers::Save(_sceneName, _isLevelCompleted ? 0 : _helperHire->Hired());
    Services::Data::CurrentStore().Save();
}

void GameProcess::SaveRooms(const RoomSlotData& rooms) {
    RoomDataProvider& provider = _dataManager->RoomDataProvider;
    try {
        provider.Save(rooms, false);
    } catch (const RoomDataParseError& e) {
        engine::log::Error("[GameProcess] {}; a new room document is written", e.what());
        Services::Data::CurrentStore().DeleteKey(ConstPrm::PrefsKey::ROOM_DATA);
        provider.Save(rooms, false);
    }
}

}  // namespace Gameplay
