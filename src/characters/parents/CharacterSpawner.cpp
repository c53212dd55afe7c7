/*
 * Turns the reception's requests for families into parent and child pairs taken from pools. Init
 * builds the factories and subscribes to the reception, whose events only raise a counter; the
 * loop started by SpawnRun lowers it, one pair per pass. The two sides meet only in that counter,
 * so requests made before the loop starts are kept. Once a parent reports its child delivered, it
 * is sent to the return area, or to storage when there is none. Clear undoes both the subscription
 * and the loop.
 */
#include "characters/parents/CharacterSpawner.h"

#include "characters/children/ChildController.h"
#include "characters/parents/ParentController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "items/CollectionExtension.h"
#include "items/ConfiguredTemplate.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"

namespace LevelEnvironment::CharacterFactory {

using Core::Helpers::CollectionExtension;
using Gameplay::Characters::Children::IParent;
using Gameplay::Characters::Children::ParentController;

namespace {
constexpr int SPAWN_PASS_DELAY_MS = 1;  // between two passes of the loop: one pass a frame
}

void CharacterSpawner::Reflect(engine::ComponentType<CharacterSpawner>& t) {
    t.Field("_returnForChildDelay", &CharacterSpawner::_returnForChildDelay)
        .Min(0.0f)
        .Max(engine::Time::MAX_DELAY_SECONDS)
        .Field("_spawnPositionStep", &CharacterSpawner::_spawnPositionStep);
}

void CharacterSpawner::Init(const Services::Data::GameSettings::CharacterSettings& characterSettings,
                            Room::Lobby::ChildrenReceptionArea* receptionArea,
                            Room::Lobby::ChildrenReturnArea* returnArea) {
    _receptionArea = receptionArea;
    // The weak reference is what Clear goes through, because the reception may already be
    // destroyed by then and the raw pointer would dangle.
    _receptionRef = receptionArea;
    _returnArea = returnArea;
    _childrenFactories.clear();
    _parentFactories.clear();
    const auto& childPrefabs = characterSettings.ChildPrefabs();
    for (size_t i = 0; i < childPrefabs.size(); ++i)
        _childrenFactories.push_back(std::make_unique<ChildrenFactory>(
            Services::Pooling::LoadConfiguredTemplate(childPrefabs[i]), characterSettings.ChildrenSettings(),
            characterSettings.ChildrenTasks(), GetTransform(), GetSpawnPoint(static_cast<int>(i))));
    const auto& parentPrefabs = characterSettings.ParentPrefabs();
    for (size_t i = 0; i < parentPrefabs.size(); ++i)
        _parentFactories.push_back(std::make_unique<ParentFactory>(
            Services::Pooling::LoadConfiguredTemplate(parentPrefabs[i]), characterSettings.ParentSettings(),
            GetTransform(), GetSpawnPoint(static_cast<int>(i))));
    // One missing kind is enough to stop all families, as SpawnUnit needs both. Init still goes on
    // to subscribe, so requests are counted.
    if (_childrenFactories.empty() || _parentFactories.empty())
        engine::log::Error("Character spawner '{}': the configuration names no {} template: no family comes.",
                           GetGameObject().Path(), _childrenFactories.empty() ? "child" : "parent");
    if (!_receptionArea) {
        engine::log::Error("Character spawner '{}' has no reception area to bring children to.",
                           GetGameObject().Path());
        return;
    }
    _receptionArea->FreeSpaceInReceptionEvent.Subscribe(this, &CharacterSpawner::StartSpawnProcess);
}

glm::vec3 CharacterSpawner::GetSpawnPoint(int index) const {
    // With a step of 5, indices 0, 1 and 2 lie 0, 5 and 10 metres along world x from the spawner,
    // whatever its rotation.
    return GetTransform().Position() +
           glm::vec3(1.0f, 0.0f, 0.0f) * (_spawnPositionStep * static_cast<float>(index));
}

void CharacterSpawner::StartSpawnProcess(int amount) {
    _spawnCount += amount;
}

void CharacterSpawner::ReserveFamilies(int families) {
    if (families <= 0) return;
    // Division rounded up: 10 families over 3 templates give (10 + 2) / 3 = 4 each. The divisor is
    // never zero, because the loops below call this only for a list that has a factory in it.
    const auto share = [families](size_t templates) {
        return (static_cast<size_t>(families) + templates - 1) / templates;
    };
    for (auto& factory : _childrenFactories) factory->Reserve(share(_childrenFactories.size()));
    for (auto& factory : _parentFactories) factory->Reserve(share(_parentFactories.size()));
}

void CharacterSpawner::SpawnRun() {
    if (_cts) _cts->Cancel();  // a second run replaces the first rather than doubling the pace
    _cts.emplace();
    // The loop gets a weak reference rather than `this`, since it can still be suspended in a
    // delay when the component is destroyed.
    RunSpawnUnitAsync(engine::WeakRef<CharacterSpawner>(this), _cts->Token()).Forget();
}

engine::Task<> CharacterSpawner::RunSpawnUnitAsync(engine::WeakRef<CharacterSpawner> self,
                                                   engine::CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        // Looked up anew on every pass: the spawner may have gone during the delay, and a pointer
        // kept across the wait would not show it.
        CharacterSpawner* spawner = self.Get();
        if (!spawner) co_return;
        if (spawner->_spawnCount > 0) spawner->SpawnUnit();
        co_await engine::Delay(SPAWN_PASS_DELAY_MS);
    }
}

void CharacterSpawner::SpawnUnit() {
    // Without both kinds of template or a reception there is no family to send; the requests stay counted.
    if (_childrenFactories.empty() || _parentFactories.empty() || !_receptionArea) return;
    // Each side picks its template independently, so child template 0 may come with parent
    // template 2, each starting from its own factory's spawn point.
    auto* child = CollectionExtension::RandomElement(_childrenFactories)->Get();
    ParentController* parent = CollectionExtension::RandomElement(_parentFactories)->Get();
    // The child was already taken from its pool, so it goes back. The count is left alone, and the
    // next pass tries the same request again.
    if (!parent) {
        if (child) child->ReturnToStorage();
        return;
    }
    // A missing child sends the parent straight back to its pool.
    parent->TakingChildToKindergarten(child, *_receptionArea);
    if (child) parent->TookChildCompletedEvent().Subscribe(this, &CharacterSpawner::OnTookChildHandler);
    --_spawnCount;
}

void CharacterSpawner::OnTookChildHandler(IParent& parent) {
    // Parents are pooled and SpawnUnit subscribes on every trip, so the handler is removed after
    // one use; otherwise a reused parent would carry one more subscription per trip.
    parent.TookChildCompletedEvent().Unsubscribe(this, &CharacterSpawner::OnTookChildHandler);
    if (_returnArea)
        parent.ReturnForChildWithDelay(*_returnArea, _returnForChildDelay);
    else if (auto* controller = dynamic_cast<ParentController*>(&parent))
        controller->ReturnToStorage();  // nowhere to come back to: the parent's trip ends at home
}

void CharacterSpawner::Clear() {
    if (auto* reception = _receptionRef.Get())
        reception->FreeSpaceInReceptionEvent.Unsubscribe(this, &CharacterSpawner::StartSpawnProcess);
    if (_cts) {
        _cts->Cancel();
        // Cancelled before it is released, so that a loop waiting in its delay finds the token
        // cancelled when it resumes.
        _cts->Dispose();
        _cts.reset();
    }
}

void CharacterSpawner::OnDestroy() {
    Clear();
}

}  // namespace LevelEnvironment::CharacterFactory
