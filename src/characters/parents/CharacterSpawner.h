// Brings new families into the level: whenever the reception reports free places, a parent and a child
// are taken from pooled factories at a spawn point and the parent brings the child in; when the parent
// is home again it is told to come back for a child at the return area.
//
// Requests accumulate in _spawnCount from Init on, whether the loop runs yet or not; the loop (SpawnRun
// to Clear) sends one pair per pass, a pass per frame. Spawn point i is the spawner's position plus
// i * _spawnPositionStep along world x, shared by child factory i and parent factory i.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "characters/parents/ChildrenFactory.h"
#include "characters/parents/ParentFactory.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "settings/CharacterSettings.h"
#include "settings/ContractTypes.h"

namespace LevelEnvironment::CharacterFactory {

class CharacterSpawner final : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<CharacterSpawner>& t);

    // One factory per template, then the subscription to the reception's requests (before the
    // reception's own Init, which may already ask).
    void Init(const Services::Data::GameSettings::CharacterSettings& characterSettings,
              Room::Lobby::ChildrenReceptionArea* receptionArea, Room::Lobby::ChildrenReturnArea* returnArea);
    // Starts the spawn loop; its first pass runs inside this call.
    void SpawnRun();
    // `amount` more pairs to send.
    void StartSpawnProcess(int amount);
    // Sizes the pools up front for `families` children with their parents in the level at once: each
    // template's pool holds its share (every family picks its templates at random, so a share rounded
    // up; a busier moment still grows a pool as before).
    void ReserveFamilies(int families);
    // Stops listening and ends the loop.
    void Clear();

    glm::vec3 GetSpawnPoint(int index) const;

    // ---- for tests and tools
    int SpawnCount() const { return _spawnCount; }
    const std::vector<std::unique_ptr<ChildrenFactory>>& ChildrenFactories() const {
        return _childrenFactories;
    }
    const std::vector<std::unique_ptr<ParentFactory>>& ParentFactories() const { return _parentFactories; }

  protected:
    void OnDestroy() override;

  private:
    static engine::Task<> RunSpawnUnitAsync(engine::WeakRef<CharacterSpawner> self,
                                            engine::CancellationToken token);
    void SpawnUnit();
    void OnTookChildHandler(Gameplay::Characters::Children::IParent& parent);

    float _returnForChildDelay = 2.0f;  // seconds a parent stands at home before it comes back, 0..86400
    float _spawnPositionStep = 5.0f;    // metres between neighbouring spawn points (designer-set)
    std::vector<std::unique_ptr<ChildrenFactory>> _childrenFactories;
    std::vector<std::unique_ptr<ParentFactory>> _parentFactories;
    Room::Lobby::ChildrenReceptionArea* _receptionArea = nullptr;
    engine::WeakRef<Room::Lobby::ChildrenReceptionArea> _receptionRef;  // it may go first at teardown
    Room::Lobby::ChildrenReturnArea* _returnArea = nullptr;
    int _spawnCount = 0;                                  // pairs still to send
    std::optional<engine::CancellationTokenSource> _cts;  // of the spawn loop
};

}  // namespace LevelEnvironment::CharacterFactory
