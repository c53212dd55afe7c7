// The reception: decides how many new children the lobby may receive and asks the character spawner for
// them. It keeps the children waiting at its gathering point plus those requested but not delivered yet
// at or below the configured maximum: a start-up burst (one request every 0.5 s up to the maximum), then
// one request per periodic check. In single-spawn mode it asks for the maximum once, at Init, and never
// again.
//
// The spawner must subscribe to FreeSpaceInReceptionEvent before Init: single-spawn mode raises it
// inside Init.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "settings/ContractTypes.h"
#include "settings/ReceptionAreaSettings.h"

namespace LevelEnvironment::Room::Lobby {

class ChildrenReceptionArea final : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<ChildrenReceptionArea>& t);

    void Init(const Services::Data::GameSettings::ReceptionAreaSettings& settings);
    // A parent delivered its child: one requested child arrived; the child goes to the gathering point.
    void AddChild(Gameplay::Characters::Children::IChild& child);
    // Stops the periodic check.
    void Clear();

    int ChildrenReceiveCapacity() const { return _settings.MaxChildrenCount(); }
    // The gathering point's transform; none when the scene links no gathering point.
    engine::Transform* ChildrenGatheringPoint() const;
    // Children waiting at the gathering point plus children requested and not delivered yet.
    int TotalCount() const;
    int RequestCount() const { return _requestCount; }
    GatheringPoint* GetGatheringPoint() const { return _gatheringPoint; }

    // The number of children wanted; the character spawner subscribes.
    engine::Event<int> FreeSpaceInReceptionEvent;

  protected:
    void OnDestroy() override;

  private:
    void StartCountCheckingProcess();
    static engine::Task<> CheckingChildCountAsync(engine::WeakRef<ChildrenReceptionArea> self,
                                                  double checkSeconds, engine::CancellationToken token);
    void TryRequestNewChildren();
    void FirstRequest(int count);

    GatheringPoint* _gatheringPoint = nullptr;  // designer-set; where delivered children wait
    bool _isSingleSpawn = false;                // designer-set
    Services::Data::GameSettings::ReceptionAreaSettings _settings;
    int _requestCount = 0;                                // requested from the spawner, not yet delivered
    std::optional<engine::CancellationTokenSource> _cts;  // of the checking task
};

}  // namespace LevelEnvironment::Room::Lobby
