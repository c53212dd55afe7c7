/*
 * Drives the level's food points from one timed loop. Init gives the surviving points their
 * templates and starts the sequence, which waits and then asks them to spawn; a point still
 * holding a portion ignores the request. Later passes use the weak references taken in Init, so
 * points destroyed meanwhile are skipped.
 */
#include "items/FoodDistributionController.h"

#include "engine/Log.h"
#include "items/ConfiguredTemplate.h"
#include "items/FoodFactory.h"

namespace LevelEnvironment::GameItems::Food {

void FoodDistributionController::Reflect(engine::ComponentType<FoodDistributionController>& t) {
    t.Field("_distributionPoints", &FoodDistributionController::_distributionPoints);
}

void FoodDistributionController::Init(
    const Services::Data::GameSettings::FoodDistributionSettings& settings) {
    const auto& prefabs = settings.FoodPrefabs();
    _pointRefs.clear();
    for (FoodFactory* point : _distributionPoints) _pointRefs.emplace_back(point);
    // Points left without a pool here ignore the loop's ticks, so the loop can start regardless.
    if (prefabs.empty()) {
        engine::log::Error("Food distribution on '{}' has no food template: no food is made.",
                           GetGameObject().Path());
    } else {
        std::vector<engine::ObjectTemplate> templates;
        for (const auto& ref : prefabs) templates.push_back(Services::Pooling::LoadConfiguredTemplate(ref));
        // With 2 templates, points 0, 2 and 4 serve template 0, points 1 and 3 template 1.
        for (size_t i = 0; i < _distributionPoints.size(); ++i)
            if (FoodFactory* point = _pointRefs[i].Get()) point->Init(templates[i % templates.size()]);
    }
    _waitTime = settings.SpawnDelay();
    _isSpawnProcess = true;
    _spawnLoop.Stop();  // a second Init restarts the loop rather than running two
    _spawnLoop = StartSequence(SpawnFoodItem());
}

engine::Sequence FoodDistributionController::SpawnFoodItem() {
    while (_isSpawnProcess) {
        co_await engine::WaitSeconds(_waitTime);
        for (const auto& ref : _pointRefs)
            if (FoodFactory* point = ref.Get()) point->TrySpawnItem();
    }
}

// A portion counts from the moment it is made, so a point may be returned one pass before its food
// shows.
engine::Transform* FoodDistributionController::FoodPoint() const {
    for (const auto& ref : _pointRefs)
        if (FoodFactory* point = ref.Get(); point && point->ItemAmount() > 0) return &point->GetTransform();
    return nullptr;
}

void FoodDistributionController::OnDestroy() {
    _isSpawnProcess = false;
    for (const auto& ref : _pointRefs)
        if (FoodFactory* point = ref.Get()) point->Clear();
}

}  // namespace LevelEnvironment::GameItems::Food
