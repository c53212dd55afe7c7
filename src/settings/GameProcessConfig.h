// The game's configuration asset: every tuning number and the object templates of characters and
// items. Read-only for the game; the game process passes each sub-record to the component that needs it.
//
// Value records (PlayerSettings, FoodDistributionSettings, GameItemSettings, SlotPriceSettings) are
// copied by whoever keeps them; the shared records (CharacterSettings, ReceptionAreaSettings,
// VfxSettings, and the MovingSettings inside player and character settings) are owned by the
// configuration and shared by every copy of it. A default-made configuration holds the creation-time
// values; designer-set values start at zero, false or empty.
#pragma once

#include <memory>
#include <utility>

#include "settings/AwaySettings.h"
#include "settings/CharacterSettings.h"
#include "settings/FoodDistributionSettings.h"
#include "settings/GameItemSettings.h"
#include "settings/HelperSettings.h"
#include "settings/PlayerSettings.h"
#include "settings/ReceptionAreaSettings.h"
#include "settings/SlotPriceSettings.h"
#include "settings/UpgradeSettings.h"
#include "settings/VfxSettings.h"

namespace Services::Data::GameSettings {

class GameProcessConfig {
  public:
    GameProcessConfig() = default;
    // Null shared records stand for fresh default ones.
    GameProcessConfig(float controlTimeScale,
                      std::shared_ptr<const ::Services::Data::GameSettings::VfxSettings> vfx,
                      ::Services::Data::GameSettings::PlayerSettings player,
                      std::shared_ptr<const ::Services::Data::GameSettings::CharacterSettings> characters,
                      std::shared_ptr<const ReceptionAreaSettings> reception,
                      ::Services::Data::GameSettings::FoodDistributionSettings food,
                      ::Services::Data::GameSettings::GameItemSettings items,
                      ::Services::Data::GameSettings::SlotPriceSettings prices, bool isShowTutorial,
                      bool isShowDebugUI)
        : _controlTimeScale(controlTimeScale),
          _vfxSettings(OrDefault(std::move(vfx))),
          playerSettings(std::move(player)),
          characterSettings(OrDefault(std::move(characters))),
          _receptionSettings(OrDefault(std::move(reception))),
          _foodDistributionSettings(std::move(food)),
          _gameItemSettings(std::move(items)),
          _slotPriceSettings(prices),
          _isShowTutorial(isShowTutorial),
          _isShowDebugUI(isShowDebugUI) {}

    float ControlTimeScale() const { return _controlTimeScale; }
    const ::Services::Data::GameSettings::VfxSettings& VfxSettings() const { return *_vfxSettings; }
    const ::Services::Data::GameSettings::PlayerSettings& PlayerSettings() const { return playerSettings; }
    const ::Services::Data::GameSettings::CharacterSettings& CharacterSettings() const {
        return *characterSettings;
    }
    const ReceptionAreaSettings& ReceptionSettings() const { return *_receptionSettings; }
    const ::Services::Data::GameSettings::FoodDistributionSettings& FoodDistributionSettings() const {
        return _foodDistributionSettings;
    }
    const ::Services::Data::GameSettings::GameItemSettings& GameItemSettings() const {
        return _gameItemSettings;
    }
    const ::Services::Data::GameSettings::SlotPriceSettings& SlotPriceSettings() const {
        return _slotPriceSettings;
    }
    const ::Services::Data::GameSettings::UpgradeSettings& UpgradeSettings() const {
        return _upgradeSettings;
    }
    void SetUpgradeSettings(const ::Services::Data::GameSettings::UpgradeSettings& upgrades) {
        _upgradeSettings = upgrades;
    }
    const ::Services::Data::GameSettings::HelperSettings& HelperSettings() const { return _helperSettings; }
    void SetHelperSettings(const ::Services::Data::GameSettings::HelperSettings& helpers) {
        _helperSettings = helpers;
    }
    const ::Services::Data::GameSettings::AwaySettings& AwaySettings() const { return _awaySettings; }
    void SetAwaySettings(const ::Services::Data::GameSettings::AwaySettings& away) { _awaySettings = away; }
    bool IsShowTutorial() const { return _isShowTutorial; }
    bool IsShowDebugUI() const { return _isShowDebugUI; }

    // Compares values, not the identity of shared records.
    friend bool operator==(const GameProcessConfig& a, const GameProcessConfig& b) {
        return a._controlTimeScale == b._controlTimeScale && *a._vfxSettings == *b._vfxSettings &&
               a.playerSettings == b.playerSettings && *a.characterSettings == *b.characterSettings &&
               *a._receptionSettings == *b._receptionSettings &&
               a._foodDistributionSettings == b._foodDistributionSettings &&
               a._gameItemSettings == b._gameItemSettings && a._slotPriceSettings == b._slotPriceSettings &&
               a._upgradeSettings == b._upgradeSettings && a._helperSettings == b._helperSettings &&
               a._awaySettings == b._awaySettings && a._isShowTutorial == b._isShowTutorial &&
               a._isShowDebugUI == b._isShowDebugUI;
    }

    // The document's "GameProcessConfig" record, one line per field.
    static void Reflect(engine::RecordType<GameProcessConfig>& t) {
        using C = GameProcessConfig;
        t.Field("_controlTimeScale", &C::_controlTimeScale)
            .Min(0.0f)
            .Field("_vfxSettings", &C::_vfxSettings)
            .Field("playerSettings", &C::playerSettings)
            .Field("characterSettings", &C::characterSettings)
            .Field("_receptionSettings", &C::_receptionSettings)
            .Field("_foodDistributionSettings", &C::_foodDistributionSettings)
            .Field("_gameItemSettings", &C::_gameItemSettings)
            .Field("_slotPriceSettings", &C::_slotPriceSettings)
            .Field("_upgradeSettings", &C::_upgradeSettings)
            .Field("_helperSettings", &C::_helperSettings)
            .Field("_awaySettings", &C::_awaySettings)
            .Field("_isShowTutorial", &C::_isShowTutorial)
            .Field("_isShowDebugUI", &C::_isShowDebugUI);
    }

  private:
    template <class R>
    static std::shared_ptr<const R> OrDefault(std::shared_ptr<const R> record) {
        return record ? std::move(record) : std::make_shared<const R>();
    }

    float _controlTimeScale = 0.2f;  // time-scale factor; not read by the game, >= 0
    std::shared_ptr<const ::Services::Data::GameSettings::VfxSettings> _vfxSettings =
        std::make_shared<const ::Services::Data::GameSettings::VfxSettings>();
    ::Services::Data::GameSettings::PlayerSettings playerSettings;
    std::shared_ptr<const ::Services::Data::GameSettings::CharacterSettings> characterSettings =
        std::make_shared<const ::Services::Data::GameSettings::CharacterSettings>();
    std::shared_ptr<const ReceptionAreaSettings> _receptionSettings =
        std::make_shared<const ReceptionAreaSettings>();
    ::Services::Data::GameSettings::FoodDistributionSettings _foodDistributionSettings;
    ::Services::Data::GameSettings::GameItemSettings _gameItemSettings;
    ::Services::Data::GameSettings::SlotPriceSettings _slotPriceSettings;
    ::Services::Data::GameSettings::UpgradeSettings _upgradeSettings;  // none for sale when left out
    ::Services::Data::GameSettings::HelperSettings _helperSettings;    // none for hire when left out
    ::Services::Data::GameSettings::AwaySettings _awaySettings;        // nothing paid when left out
    bool _isShowTutorial = false;  // offer the tutorial scene to a player who has not completed it
    bool _isShowDebugUI = false;   // show the debug overlay
};

}  // namespace Services::Data::GameSettings
