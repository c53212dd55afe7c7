// Hired helpers: what hiring one costs (the first, the second, ...), how many children a helper carries
// and how it walks, and the template it is made from. A value record (its movement record stays shared).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "settings/ConfigFields.h"
#include "settings/MovingSettings.h"
#include "settings/TemplateRef.h"

namespace Services::Data::GameSettings {

class HelperSettings {
  public:
    HelperSettings() = default;
    HelperSettings(std::vector<int> hirePrices, int childrenCapacity, MovingSettingsPtr moving,
                   TemplateRef prefab)
        : _hirePrices(std::move(hirePrices)),
          _childrenCapacity(childrenCapacity),
          _moving(moving ? std::move(moving) : MakeMovingSettings()),
          _helperPrefab(std::move(prefab)) {}

    // The price of the n-th helper (from 0); as many helpers can be hired as there are prices.
    const std::vector<int>& HirePrices() const { return _hirePrices; }
    int MaxHelpers() const { return static_cast<int>(_hirePrices.size()); }
    int ChildrenCapacity() const { return _childrenCapacity; }
    const MovingSettings& Moving() const { return *_moving; }
    const TemplateRef& HelperPrefab() const { return _helperPrefab; }

    friend bool operator==(const HelperSettings& a, const HelperSettings& b) {
        return a._hirePrices == b._hirePrices && a._childrenCapacity == b._childrenCapacity &&
               *a._moving == *b._moving && a._helperPrefab == b._helperPrefab;
    }

    static void Reflect(engine::RecordType<HelperSettings>& t) {
        t.Field("_hirePrices", &HelperSettings::_hirePrices)
            .Check([](const std::vector<int>& prices, engine::FieldReader& r, bool) {
                if (prices.size() > MAX_HELPERS)
                    return r.Fail("at most " + std::to_string(MAX_HELPERS) + " helpers can be for hire");
                for (int price : prices)
                    if (price < 0)
                        return r.Fail("a hire price must not be negative, got " + std::to_string(price));
                return true;
            })
            .Field("_childrenCapacity", &HelperSettings::_childrenCapacity)
            .Min(1)
            .Field("_moving", &HelperSettings::_moving, ReadMoving)
            .Field("_helperPrefab", &HelperSettings::_helperPrefab);
    }

    static constexpr size_t MAX_HELPERS = 8;

  private:
    std::vector<int> _hirePrices;                      // coins of each helper in turn, >= 0; none: no helpers
    int _childrenCapacity = 1;                         // children a helper carries at most, >= 1
    MovingSettingsPtr _moving = MakeMovingSettings();  // shared with other settings, never null
    TemplateRef _helperPrefab;                         // a template carrying a HelperController
};

}  // namespace Services::Data::GameSettings
