// Food templates and the food points' spawn delay. The points take the templates in turn.
#pragma once

#include <utility>
#include <vector>

#include "engine/Time.h"
#include "settings/ConfigFields.h"
#include "settings/TemplateRef.h"

namespace Services::Data::GameSettings {

class FoodDistributionSettings {
  public:
    FoodDistributionSettings() = default;
    FoodDistributionSettings(float spawnDelay, std::vector<TemplateRef> foodPrefabs)
        : _spawnDelay(spawnDelay), _foodPrefabs(std::move(foodPrefabs)) {}

    float SpawnDelay() const { return _spawnDelay; }
    const std::vector<TemplateRef>& FoodPrefabs() const { return _foodPrefabs; }

    friend bool operator==(const FoodDistributionSettings&, const FoodDistributionSettings&) = default;

    static void Reflect(engine::RecordType<FoodDistributionSettings>& t) {
        t.Field("_spawnDelay", &FoodDistributionSettings::_spawnDelay)
            .Min(0.0f)
            .Max(engine::Time::MAX_DELAY_SECONDS)
            .Field("_foodPrefabs", &FoodDistributionSettings::_foodPrefabs)
            .Check(AtLeastOne("food template"));
    }

  private:
    float _spawnDelay = 0.0f;               // seconds between two food spawns, 0..86400
    std::vector<TemplateRef> _foodPrefabs;  // templates carrying a FoodItem; at least one
};

}  // namespace Services::Data::GameSettings
