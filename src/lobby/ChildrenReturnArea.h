// The return area: where a child's day ends. The player brings children whose last task is EXIT into the
// area's trigger volume; they wait at its gathering point. Parents that come back for a child line up
// in front of the area. At most once per CHILD_RELEASE_DELAY seconds (counted from the last release or
// the last child brought in) the first parent of the line is sent to the receipt point and given the
// child that has waited longest; when the child is beside it, the parent pays: three coins fly from the
// receipt point into the cash box, a quarter of a second apart. Then the next parent may be served.
//
// Serving cycle: idle -> serving (a parent released, _currentPayingParent set) -> paying (the coin
// sequence) -> idle. A served parent that never pays holds the area; the parents' own states make sure
// that does not happen (a parent collects its child whichever state the release finds it in).
//
// Pointers: the line and the parent being served are pooled parents, which stay alive while they are in
// play; the area forgets each one as it is served.
#pragma once

#include <glm/vec3.hpp>

#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Cooldown.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "lobby/FloorLine.h"
#include "settings/IRoom.h"
#include "settings/VisitRoomType.h"

namespace engine {
class Transform;
}
namespace LevelEnvironment {
class GatheringPoint;
}
namespace LevelEnvironment::Room {
class CashBox;
}
namespace LevelEnvironment::GameItems::Money {
class MoneyFactory;
}

namespace LevelEnvironment::Room::Lobby {

class ChildrenReturnArea final : public engine::Component, public IRoom {
  public:
    static constexpr float CHILD_RELEASE_DELAY = 4.0f;  // seconds between two releases, or after a reception
    static constexpr int PAYMENT_SUM = 3;               // coins per served child

    static void Reflect(engine::ComponentType<ChildrenReturnArea>& t);

    void Init(GameItems::Money::MoneyFactory& moneyFactory);
    // Every frame while the game runs, after the rooms: serves the next parent when it may.
    void OnUpdate();
    // A finished child, put down by the player: it is marked as done and walks to its waiting place.
    void AddChild(Gameplay::Characters::Children::IChild& child) override;
    // A parent that has come back to the line's head joins the line.
    void AddToParentQueue(Gameplay::Characters::Children::IParent& parent);
    // Nothing to stop: the payment in progress ends with the scene.
    void Clear() {}

    VisitRoomType RoomType() const override { return _roomType; }
    int ChildrenCount() const;
    // The head of the parents' line (a parent coming back walks there first); none when not linked.
    engine::Transform* QueueOrigin() const { return _parentQueueOrigin; }
    engine::Transform* ReceiptPoint() const { return _parentReceiptPoint; }
    // Place `positionIndex` of the line: the origin for 0 (and below), then backwards against its forward
    // axis, `_queueOffsetDistance` apart. On a level with a navigation mesh the line stays on the floor
    // and inside the walls (FloorLine): at a wall it turns aside (away from the receipt point) and comes
    // back, rows as long as the first; when no further row fits it goes on over the free floor.
    glm::vec3 GetQueuePosition(int positionIndex) const;

    // ---- for tests and tools
    const std::vector<Gameplay::Characters::Children::IParent*>& Parents() const { return _parents; }
    Gameplay::Characters::Children::IParent* CurrentPayingParent() const { return _currentPayingParent; }
    // The game tick from which the next release may come (the last release or reception + the delay).
    engine::Ticks ReleaseAllowedAt() const { return _releaseWait.EndTick(); }
    GatheringPoint* ChildGatheringPoint() const { return _childGatheringPoint; }
    CashBox* GetCashBox() const { return _cashBox; }
    bool IsInitialized() const { return _isInit; }

    // A child has been brought in; carries the area.
    engine::Event<ChildrenReturnArea&> ReceiveChildEvent;

  protected:
    void OnDestroy() override;

  private:
    void RefreshParentPositionInQueue();
    void OnPayForChildHandler(Gameplay::Characters::Children::IParent& parent);
    engine::Sequence PaymentProcess(int paymentSum);

    VisitRoomType _roomType = VisitRoomType::EXIT;     // designer-set
    engine::Transform* _parentQueueOrigin = nullptr;   // designer-set; head of the line, facing the area
    engine::Transform* _parentReceiptPoint = nullptr;  // designer-set; where the served parent stands
    GatheringPoint* _childGatheringPoint = nullptr;    // designer-set; where received children wait
    float _queueOffsetDistance = 1.5f;                 // spacing of the line, metres (designer-set)
    CashBox* _cashBox = nullptr;                       // designer-set; receives the payments
    float _paymentDelay = 0.25f;                       // seconds between two coins of a payment, 0..86400
    double _waitMoneySpawnDelay = 0.0;                 // the wait between coins, seconds; set by Init
    GameItems::Money::MoneyFactory* _moneyFactory = nullptr;
    std::vector<Gameplay::Characters::Children::IParent*> _parents;           // the line, first in line first
    Gameplay::Characters::Children::IParent* _currentPayingParent = nullptr;  // from release to last coin
    engine::WeakRef<engine::Component> _payingParentObject;                   // its object, until it has paid
    engine::Cooldown _releaseWait;      // CHILD_RELEASE_DELAY from the last release or reception
    mutable FloorLine _line;            // the line's places; laid out again after Init
    mutable bool _lineLaidOut = false;  // _line was reset for this level's origin and mesh
    bool _isInit = false;
};

}  // namespace LevelEnvironment::Room::Lobby
