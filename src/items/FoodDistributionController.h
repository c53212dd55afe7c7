// The level's food points and their spawn loop: every spawn delay each empty point makes one portion.
// The points take the configured food templates in turn (point i serves template i mod count).
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "items/IFoodDistributionInfo.h"
#include "settings/FoodDistributionSettings.h"

namespace LevelEnvironment::GameItems::Food {

class FoodFactory;

class FoodDistributionController final : public engine::Component, public IFoodDistributionInfo {
  public:
    static void Reflect(engine::ComponentType<FoodDistributionController>& t);

    // Initialises every point with its template and starts the loop; the first portion is ready one
    // spawn delay later.
    void Init(const Services::Data::GameSettings::FoodDistributionSettings& settings);
    engine::Transform* FoodPoint() const override;

    const std::vector<FoodFactory*>& DistributionPoints() const { return _distributionPoints; }

  protected:
    void OnDestroy() override;

  private:
    engine::Sequence SpawnFoodItem();

    std::vector<FoodFactory*> _distributionPoints;  // designer-set, in the designer's order
    bool _isSpawnProcess = false;                   // the spawn loop runs while true
    float _waitTime = 0.0f;                         // seconds between two spawn ticks, set in Init
    std::vector<engine::WeakRef<FoodFactory>>
        _pointRefs;  // the points as at Init, to know if they still exist
    engine::SequenceHandle _spawnLoop;
};

}  // namespace LevelEnvironment::GameItems::Food
