// Everything the player does with the world by walking near it: picking up waiting children, handing
// carried children to rooms, paying coins into pay zones, collecting coins at the cash box, taking food
// at a food point, giving food to table places and throwing items into a bin.
//
// Design note
// - All of it is driven by the overlap reports of the player's trigger sphere. For each overlapped
//   object the seven checks run in a fixed order (child, room, pay zone, cash box, collection point,
//   item receiver, release container), so an object with several parts gets each matching interaction
//   within one report. The engine reports per collider; an object with two colliders still gets one
//   report per physics step.
// - Held items (food) are kept in pick-up order and laid out as a pile above the hand origin; a picked
//   item counts against the hand capacity from the moment it leaves the point, while still flying.
//   Collected coins fly into the hand and only add to the balance; they are never held.
// - Time gates, on the game clock: pay one coin per payment delay; collect from the cash box (one coin a
//   physics step) only once the payment delay has passed since the last coin paid; pick-ups at least
//   _moveItemDelay after the last one landed; deliveries at least _moveItemDelay apart; a throw into a
//   bin only while no pick-up is flying into the hand, at least _moveItemDelay after the last pick-up
//   landed and after the last throw (so an item is never thrown from mid-air, nor the pile emptied
//   into the bin in one burst).
// - The carried-children stack sits on top of the pile: its origin moves up one sort step per held item.
#pragma once

#include <memory>
#include <vector>

#include "characters/player/ChildrenStorage.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Cooldown.h"
#include "engine/Event.h"
#include "items/IGameItem.h"
#include "settings/IChild.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
namespace Characters::Animations {
class PlayerAnimationController;
}
namespace LevelEnvironment::GameItems {
class ICollectionPoint;
class IGameItemReceiver;
class ResourceReleaseContainer;
}  // namespace LevelEnvironment::GameItems
namespace LevelEnvironment::GameItems::Money {
class MoneyFactory;
}
namespace LevelEnvironment::Room {
class CashBox;
class IRoom;
class SlotPayZone;
}  // namespace LevelEnvironment::Room

namespace Gameplay::Characters::Player {

class PlayerStats;

class PlayerResourcesController final : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<PlayerResourcesController>& t);

    // By the player's Init. Publishes the balance, makes the object's sphere collider the trigger volume
    // and creates the children stack. `animationController` and `moneyFactory` may be none: then no
    // carry animation is set, and coins paid into a zone are counted without a flying coin.
    void Init(PlayerStats& stats, ::Characters::Animations::PlayerAnimationController* animationController,
              LevelEnvironment::GameItems::Money::MoneyFactory* moneyFactory);
    // Every late tick: the periodic pile layout and the carry animation.
    void OnLateUpdate();

    int ChildrenInHandCount() const { return _childrenStorage ? _childrenStorage->ChildrenCount() : 0; }
    bool IsFoodExist() const;
    int FoodDeliveredCount() const { return _foodDeliveredCount; }
    bool IsInitialized() const { return _isInit; }

    // A carried child was handed over to a room.
    engine::Event<Children::IChild&> OnTakeChildEvent;

    // ---- for tests and tools
    // Held items in pick-up order, those still flying into the hand included.
    const std::vector<LevelEnvironment::GameItems::IGameItem*>& HeldItems() const { return _gameItems; }
    // The children carried, in stacking order; none before Init.
    const ChildrenStorage* Storage() const { return _childrenStorage.get(); }
    engine::Transform* ItemOrigin() const { return _itemOrigin; }
    engine::Transform* ChildrenStackOrigin() const { return _childrenStackOrigin; }

  protected:
    void OnTriggerOverlap(engine::Collider& other) override;
    void OnDestroy() override;

  private:
    using IGameItem = LevelEnvironment::GameItems::IGameItem;
    // Coins that may fly through the hand at once, beyond the held items (room kept for them).
    static constexpr int COINS_IN_FLIGHT = 16;

    // The seven checks for one overlapped object, in their fixed order.
    void Interact(engine::GameObject& object);

    void InteractWithChild(Children::IChild& child);
    void InteractWithPayZone(LevelEnvironment::Room::SlotPayZone& zone);
    void InteractWithCashBox(LevelEnvironment::Room::CashBox& box);
    void InteractWithCollectionPoint(LevelEnvironment::GameItems::ICollectionPoint& point);
    void InteractWithReceiver(LevelEnvironment::GameItems::IGameItemReceiver& receiver);
    void InteractWithReleaseContainer(LevelEnvironment::GameItems::ResourceReleaseContainer& container);
    // The first held item of `type`, in pick-up order; the end of the list when there is none.
    std::vector<IGameItem*>::iterator FindItem(LevelEnvironment::GameItems::GameItemType type);

    void UpdateBalanceView() const;
    void UpdateChildrenOriginStackPosition();
    void RefreshItemList();
    void OnTakeChildHandler(Children::IChild& child);

    int _foodDeliveredCount = 0;
    float _triggerRadius = 3.0f;               // world units
    engine::Transform* _itemOrigin = nullptr;  // designer-set hand origin; held items are its children
    float _itemSortStep = 0.3f;                // local units between two held items
    float _itemRefreshDelay = 0.01f;           // seconds between two periodic re-layouts, 0..86400
    float _moveItemDelay = 0.1f;               // seconds between two pick-ups, deliveries or throws, 0..86400
    engine::Transform* _childrenStackOrigin = nullptr;  // designer-set; a sibling of the hand origin
    float _childHeightStep = 1.0f;                      // local units between two carried children
    ::Characters::Animations::PlayerAnimationController* _animationController = nullptr;  // may be none
    engine::Transform* _myTransform = nullptr;                                            // taken in Init
    std::unique_ptr<ChildrenStorage> _childrenStorage;                                    // created in Init
    LevelEnvironment::GameItems::Money::MoneyFactory* _moneyFactory = nullptr;            // may be none
    PlayerStats* _stats = nullptr;       // the player's, set by Init
    std::vector<IGameItem*> _gameItems;  // held items, pick-up order
    engine::Cooldown _refreshWait;       // _itemRefreshDelay from the last periodic re-layout or pick-up
    engine::Cooldown _receiveWait;       // _moveItemDelay from the last picked-up item landing in the hand
    engine::Cooldown _releaseWait;       // _moveItemDelay from the last delivery to a receiver
    engine::Cooldown _throwWait;         // _moveItemDelay from the last throw into a release container
    int _itemsInFlight = 0;              // picked-up items still flying into the hand
    engine::Ticks _reportStep = -1;      // the physics step whose reports are listed below
    std::vector<int> _reportedObjects;   // instance ids reported in that step
    bool _isInit = false;
};

}  // namespace Gameplay::Characters::Player
