// The price rule of default slots: the first buyable slot costs the minimum price, slot i >= 2 costs
// i x minimum x multiplier.
#pragma once

#include "settings/ConfigFields.h"

namespace Services::Data::GameSettings {

class SlotPriceSettings {
  public:
    SlotPriceSettings() = default;
    SlotPriceSettings(int minSlotPrice, int slotPriceMultiplier)
        : _minSlotPrice(minSlotPrice), _slotPriceMultiplier(slotPriceMultiplier) {}

    int MinSlotPrice() const { return _minSlotPrice; }
    int SlotPriceMultiplier() const { return _slotPriceMultiplier; }

    friend bool operator==(const SlotPriceSettings&, const SlotPriceSettings&) = default;

    static void Reflect(engine::RecordType<SlotPriceSettings>& t) {
        t.Field("_minSlotPrice", &SlotPriceSettings::_minSlotPrice)
            .Min(0)
            .Field("_slotPriceMultiplier", &SlotPriceSettings::_slotPriceMultiplier)
            .Min(0);
        t.Check(CheckPriceRule);
    }

  private:
    int _minSlotPrice = 0;         // coins, >= 0
    int _slotPriceMultiplier = 0;  // >= 0
};

}  // namespace Services::Data::GameSettings
