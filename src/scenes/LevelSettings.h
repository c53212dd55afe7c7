// Per-level settings handed to the game process at initialisation. Shared: the scene list owns it and
// every caller gets a reference to the one record.
//
// A level's economy: a level that gives `_slotPriceSettings` or `_receptionSettings` plays with them in
// place of the configuration's (a record given replaces the whole record: fields it leaves out take the
// record's creation-time values, not the configuration's); a level that leaves them out plays with the
// configuration's.
#pragma once

#include <memory>

#include "engine/ComponentRegistry.h"
#include "settings/ReceptionAreaSettings.h"
#include "settings/SlotPriceSettings.h"

namespace Services::Data::Scene {

class LevelSettings {
  public:
    using SlotPriceSettings = ::Services::Data::GameSettings::SlotPriceSettings;
    using ReceptionAreaSettings = ::Services::Data::GameSettings::ReceptionAreaSettings;

    LevelSettings() = default;
    explicit LevelSettings(bool isShowTutorial) : _isShowTutorial(isShowTutorial) {}
    LevelSettings(bool isShowTutorial, std::shared_ptr<const SlotPriceSettings> prices,
                  std::shared_ptr<const ReceptionAreaSettings> reception)
        : _isShowTutorial(isShowTutorial),
          _slotPriceSettings(std::move(prices)),
          _receptionSettings(std::move(reception)) {}

    bool IsShowTutorial() const { return _isShowTutorial; }
    // The level's own records, or null: the configuration's.
    const SlotPriceSettings* SlotPrices() const { return _slotPriceSettings.get(); }
    const ReceptionAreaSettings* Reception() const { return _receptionSettings.get(); }

    // The level's record, or `fallback` when it gives none.
    const SlotPriceSettings& SlotPricesOr(const SlotPriceSettings& fallback) const {
        return _slotPriceSettings ? *_slotPriceSettings : fallback;
    }
    const ReceptionAreaSettings& ReceptionOr(const ReceptionAreaSettings& fallback) const {
        return _receptionSettings ? *_receptionSettings : fallback;
    }

    static void Reflect(engine::RecordType<LevelSettings>& t) {
        t.Field("_isShowTutorial", &LevelSettings::_isShowTutorial)
            .Field("_slotPriceSettings", &LevelSettings::_slotPriceSettings)
            .Field("_receptionSettings", &LevelSettings::_receptionSettings);
    }
    friend bool operator==(const LevelSettings& a, const LevelSettings& b) {
        auto same = [](const auto& x, const auto& y) { return x == y || (x && y && *x == *y); };
        return a._isShowTutorial == b._isShowTutorial && same(a._slotPriceSettings, b._slotPriceSettings) &&
               same(a._receptionSettings, b._receptionSettings);
    }

  private:
    bool _isShowTutorial = false;                                     // not read by the game process
    std::shared_ptr<const SlotPriceSettings> _slotPriceSettings;      // null: the configuration's
    std::shared_ptr<const ReceptionAreaSettings> _receptionSettings;  // null: the configuration's
};

}  // namespace Services::Data::Scene
