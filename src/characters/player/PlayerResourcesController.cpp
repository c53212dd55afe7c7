/*
 * Routes trigger overlaps through Interact to handlers that move children, items and coins between
 * the player and the object touched. The list of held items is the shared state: pick-ups append
 * to it, deliveries and throws erase from it, and its size sets the height of the children stack,
 * so each of these paths ends by updating the stack origin. What depends on a flight, such as
 * crediting a collected coin or starting the pick-up delay, happens in its landing callback. Until
 * Init succeeds, overlaps and late ticks are ignored.
 */
#include "characters/player/PlayerResourcesController.h"
#include "audio/SoundEvents.h"

#include <algorithm>
#include <cmath>

#include "characters/animation/PlayerAnimationController.h"
#include "characters/player/PlayerStats.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frame/EventBus.h"
#include "frame/GameEvents.h"
#include "items/ICollectionPoint.h"
#include "items/IGameItemReceiver.h"
#include "items/MoneyFactory.h"
#include "items/MoneyItem.h"
#include "items/ResourceReleaseContainer.h"
#include "rooms/CashBox.h"
#include "rooms/SlotPayZone.h"
#include "settings/IRoom.h"

namespace Gameplay::Characters::Player {

using Children::ChildStatus;
using Children::IChild;
using LevelEnvironment::GameItems::GameItemType;
using LevelEnvironment::GameItems::ICollectionPoint;
using LevelEnvironment::GameItems::IGameItemReceiver;
using LevelEnvironment::GameItems::ResourceReleaseContainer;
using LevelEnvironment::Room::CashBox;
using LevelEnvironment::Room::IRoom;
using LevelEnvironment::Room::SlotPayZone;
using Services::Events::EventBus;
using Services::Events::PlayerUpdateBalanceEvent;

void PlayerResourcesController::Reflect(engine::ComponentType<PlayerResourcesController>& t) {
    // Min and Max apply to the field named just before them, so only the two delays are bounded.
    t.Field("_triggerRadius", &PlayerResourcesController::_triggerRadius)
        .Field("_itemOrigin", &PlayerResourcesController::_itemOrigin)
        .Field("_itemSortStep", &PlayerResourcesController::_itemSortStep)
        .Field("_itemRefreshDelay", &PlayerResourcesController::_itemRefreshDelay)
        .Min(0.0f)
        .Max(engine::Time::MAX_DELAY_SECONDS)
        .Field("_moveItemDelay", &PlayerResourcesController::_moveItemDelay)
        .Min(0.0f)
        .Max(engine::Time::MAX_DELAY_SECONDS)
        .Field("_childrenStackOrigin", &PlayerResourcesController::_childrenStackOrigin)
        .Field("_childHeightStep", &PlayerResourcesController::_childHeightStep);
}

void PlayerResourcesController::Init(PlayerStats& stats,
                                     ::Characters::Animations::PlayerAnimationController* animationController,
                                     LevelEnvironment::GameItems::Money::MoneyFactory* moneyFactory) {
    // Both origins are dereferenced later without further checks, so this test has to come before
    // anything else. After a failed Init there is no children storage and ChildrenInHandCount
    // gives 0.
    if (!_itemOrigin || !_childrenStackOrigin) {
        engine::log::Error("PlayerResourcesController on '{}': {} not set, the player interacts with nothing",
                           GetGameObject().Path(), !_itemOrigin ? "_itemOrigin" : "_childrenStackOrigin");
        return;
    }
    _myTransform = &GetTransform();
    _animationController = animationController;
    _moneyFactory = moneyFactory;
    _stats = &stats;
    _gameItems.clear();
    // Held items and the coins flying through the hand come and go all level long: room for them now.
    const int handCapacity = static_cast<int>(std::ceil(_stats->MaxHandCapacity()));
    // The capacity can be fractional. A pick-up is allowed while the count is below it, so 2.5
    // still lets a third item in, and rounding up reserves room for all three.
    _gameItems.reserve(static_cast<size_t>(handCapacity));
    _itemOrigin->ReserveChildren(handCapacity + COINS_IN_FLIGHT);

    UpdateBalanceView();

    // The designer-set radius replaces whatever radius the collider had.
    if (auto* volume = GetComponent<engine::SphereCollider>()) {
        volume->SetTrigger(true);
        volume->SetRadius(_triggerRadius);
    } else {
        engine::log::Warning(
            "PlayerResourcesController on '{}': no sphere collider, the player reaches nothing",
            GetGameObject().Path());
    }

    _childrenStorage =
        std::make_unique<ChildrenStorage>(*_myTransform, *_childrenStackOrigin, _childHeightStep);
    _childrenStorage->OnTakeChildEvent.Subscribe(this, &PlayerResourcesController::OnTakeChildHandler);

    // Puts the stack at its height for an empty pile, so the first child is not placed relative to
    // the origin's scene position.
    UpdateChildrenOriginStackPosition();
    _isInit = true;
}

void PlayerResourcesController::OnDestroy() {
    if (_childrenStorage)
        _childrenStorage->OnTakeChildEvent.Unsubscribe(this, &PlayerResourcesController::OnTakeChildHandler);
    // Clearing the flag makes later overlaps and late ticks return at once. The storage itself is
    // kept, so the count of carried children can still be read.
    _isInit = false;
}

// Passes the storage's event on as this component's own, so listeners can subscribe here without
// depending on the storage, which exists only after Init.
void PlayerResourcesController::OnTakeChildHandler(IChild& child) {
    OnTakeChildEvent.Raise(child);
}

// An item still flying into the hand counts too, since it joins the list at take-off.
bool PlayerResourcesController::IsFoodExist() const {
    return std::any_of(_gameItems.begin(), _gameItems.end(),
                       [](const IGameItem* item) { return item->Type() == GameItemType::FOOD; });
}

void PlayerResourcesController::UpdateBalanceView() const {
    EventBus<PlayerUpdateBalanceEvent>::RaiseRegistrationInfo(
        PlayerUpdateBalanceEvent{_stats->MoneyBalance()});
}

// With a sort step of 0.3 and two held items, the stack origin sits 0.6 above the hand origin.
// Adding local positions is right only while both origins share a parent.
void PlayerResourcesController::UpdateChildrenOriginStackPosition() {
    _childrenStackOrigin->SetLocalPosition(
        _itemOrigin->LocalPosition() +
        glm::vec3(0.0f, _itemSortStep * static_cast<float>(_gameItems.size()), 0.0f));
}

// The height comes from the list index, so after an erase the items above the gap move down one
// slot. With a step of 0.3, three items go to 0, 0.3 and 0.6.
void PlayerResourcesController::RefreshItemList() {
    for (size_t i = 0; i < _gameItems.size(); ++i)
        _gameItems[i]->SetLocalPosition({0.0f, static_cast<float>(i) * _itemSortStep, 0.0f}, 0.1f, nullptr);
}

void PlayerResourcesController::OnLateUpdate() {
    if (!_isInit) return;
    if (_refreshWait.IsOver()) {
        RefreshItemList();
        _refreshWait.Start(_itemRefreshDelay);
    }
    // The carry state is worked out afresh on each late tick, so code that changes the items or
    // the children need not touch the animation.
    if (_animationController) _animationController->Carry(!_gameItems.empty() || ChildrenInHandCount() > 0);
}

void PlayerResourcesController::OnTriggerOverlap(engine::Collider& other) {
    if (!_isInit) return;
    // One report per object and physics step, however many colliders it has.
    const engine::Ticks step = engine::Time::FixedStepCount();
    // The list of reported ids is valid for one physics step only. A new step empties it, so an
    // object that stays in range interacts again.
    if (step != _reportStep) {
        _reportStep = step;
        _reportedObjects.clear();
    }
    engine::GameObject& object = other.GetGameObject();
    const int id = object.InstanceId();
    if (std::find(_reportedObjects.begin(), _reportedObjects.end(), id) != _reportedObjects.end()) return;
    _reportedObjects.push_back(id);
    Interact(object);
}

void PlayerResourcesController::Interact(engine::GameObject& object) {
    if (!_isInit) return;
    // Each check looks the part up again: an earlier interaction may have changed the object.
    if (auto* child = object.GetComponent<IChild>()) InteractWithChild(*child);
    if (auto* room = object.GetComponent<IRoom>()) _childrenStorage->TryPutChildInRoom(*room);
    if (auto* zone = object.GetComponent<SlotPayZone>()) InteractWithPayZone(*zone);
    if (auto* box = object.GetComponent<CashBox>()) InteractWithCashBox(*box);
    if (auto* point = object.GetComponent<ICollectionPoint>()) InteractWithCollectionPoint(*point);
    if (auto* receiver = object.GetComponent<IGameItemReceiver>()) InteractWithReceiver(*receiver);
    if (auto* container = object.GetComponent<ResourceReleaseContainer>())
        InteractWithReleaseContainer(*container);
}

void PlayerResourcesController::InteractWithChild(IChild& child) {
    // A child that is refused because the stack is full is left unchanged, so a later overlap can
    // still pick it up.
    if (child.IsChildCompletedLoop() || child.Status() != ChildStatus::WAIT) return;
    if (_childrenStorage->ChildrenCount() < _stats->MaxChildrenCapacity()) _childrenStorage->Add(child);
}

void PlayerResourcesController::InteractWithPayZone(SlotPayZone& zone) {
    // All conditions are tested before a coin is fetched, so a zone without a cost, a running
    // delay or an empty balance uses up nothing.
    if (zone.Cost() <= 0 || !_stats->PaymentDelayPassed() || _stats->MoneyBalance() <= 0) return;
    // A missing factory and a factory that returns no coin both lead to the branch below that pays
    // without a flight.
    if (auto* coin = _moneyFactory ? _moneyFactory->Get() : nullptr) {
        coin->Take(*_myTransform);
        // The coin is shown only from the callback of the move to the player, so it does not
        // appear at its previous position first.
        coin->SetPosition(_myTransform->Position(), 0.0f, [coin] { coin->Show(); });
        coin->JumpToPosition(zone.GetTransform().Position(), _stats->ItemJumpHeight(),
                             _stats->ItemMoveDuration(), [this, coin] {
                                 UpdateBalanceView();
                                 coin->DestroyItem();
                             });
        Services::Audio::RaiseSound(Services::Events::SoundCue::CoinPay, zone.GetTransform().Position());
        // The zone gets the money now, while the coin is still flying. Only the displayed balance
        // waits for the landing.
        zone.TryAddMoney(_stats->SpendMoney());
    } else {
        // No coin to show: the payment still counts, and the balance is shown at once.
        zone.TryAddMoney(_stats->SpendMoney());
        UpdateBalanceView();
    }
}

void PlayerResourcesController::InteractWithCashBox(CashBox& box) {
    if (box.MoneyAmount() <= 0 || !_stats->PaymentDelayPassed()) return;
    auto* coin = box.GetMoney();
    // The box may return no coin even though its amount was positive, so the pointer is tested
    // before use.
    if (!coin) return;
    coin->Show();
    coin->Take(*_itemOrigin);
    coin->JumpToPosition(
        _itemOrigin->Position(), _stats->ItemJumpHeight(), _stats->ItemMoveDuration(), [this, coin] {
            // The balance grows on landing, not when the coin leaves the box. It has to change
            // before UpdateBalanceView, which publishes the value the stats hold at that moment.
            _stats->AddMoney();
            Services::Audio::RaiseSound(Services::Events::SoundCue::CoinPickup, _itemOrigin->Position());
            coin->DestroyItem();
            UpdateBalanceView();
        });
}

void PlayerResourcesController::InteractWithCollectionPoint(ICollectionPoint& point) {
    // Items in flight are already in the list and count here. With a capacity of 2, sizes 0 and 1
    // pass and size 2 is refused.
    if (point.ItemAmount() <= 0 || static_cast<float>(_gameItems.size()) >= _stats->MaxHandCapacity()) return;
    if (!_receiveWait.IsOver()) return;
    IGameItem* item = point.GetItem();
    if (!item) return;
    Services::Audio::RaiseSound(Services::Events::SoundCue::FoodTake, _itemOrigin->Position());
    _gameItems.push_back(item);
    // Raised once per take-off and lowered once per landing. Throws into a container wait until it
    // is back at zero.
    ++_itemsInFlight;
    _refreshWait.Start(_itemRefreshDelay);
    item->Show();
    item->Take(*_itemOrigin);
    // The jump ends at the hand origin, whatever slot the item has. RefreshItemList in the
    // callback then sends it to its place: the third item, with a step of 0.3, goes from 0 to 0.6.
    item->LocalJumpToPosition(glm::vec3(0.0f), _stats->ItemJumpHeight(), _stats->ItemMoveDuration(),
                              [this, item] {
                                  --_itemsInFlight;
                                  item->SetPosition(_itemOrigin->Position(), 0.0f, nullptr);
                                  RefreshItemList();
                                  _receiveWait.Start(_moveItemDelay);
                                  // The item has counted in the list since take-off, but this path
                                  // raises the children stack only once it has landed.
                                  UpdateChildrenOriginStackPosition();
                              });
}

// The iterator is valid only until the list changes, so callers copy the item pointer out before
// they erase.
std::vector<LevelEnvironment::GameItems::IGameItem*>::iterator PlayerResourcesController::FindItem(
    GameItemType type) {
    return std::find_if(_gameItems.begin(), _gameItems.end(),
                        [type](const IGameItem* item) { return item->Type() == type; });
}

void PlayerResourcesController::InteractWithReceiver(IGameItemReceiver& receiver) {
    // A receiver that already holds an item is skipped, so one place never gets a second item from
    // here.
    if (_gameItems.empty() || !receiver.IsReceiverActive() || receiver.Item() != nullptr) return;
    if (!_releaseWait.IsOver()) return;
    const auto it = FindItem(receiver.Type());
    if (it == _gameItems.end()) return;
    IGameItem* item = *it;
    // The item leaves the list before the receiver gets it, so the layout below moves only the
    // items that remain and does not pull the delivered one back to the hand.
    _gameItems.erase(it);
    receiver.Add(*item);
    if (item->Type() == GameItemType::FOOD)
        Services::Audio::RaiseSound(Services::Events::SoundCue::FoodGive, _itemOrigin->Position());
    RefreshItemList();
    _releaseWait.Start(_moveItemDelay);
    // Only food raises the delivered count; other item types are handed over without being
    // counted.
    if (item->Type() == GameItemType::FOOD) ++_foodDeliveredCount;
    UpdateChildrenOriginStackPosition();
}

void PlayerResourcesController::InteractWithReleaseContainer(ResourceReleaseContainer& container) {
    // The counter covers the whole hand: one item in flight also holds back the throw of items
    // that landed long ago.
    if (_itemsInFlight > 0 || !_receiveWait.IsOver() || !_throwWait.IsOver()) return;
    if (_gameItems.empty()) return;
    const auto it = FindItem(container.Type());
    if (it == _gameItems.end()) return;
    IGameItem* item = *it;
    container.AddResource(*item);
    Services::Audio::RaiseSound(Services::Events::SoundCue::BinThrow, _itemOrigin->Position());
    _gameItems.erase(it);
    _throwWait.Start(_moveItemDelay);
    // The stack origin drops at once, for example from 0.9 to 0.6 above the hand with a step of
    // 0.3 and three items before the throw. The remaining items close the gap at the next periodic
    // layout in OnLateUpdate.
    UpdateChildrenOriginStackPosition();
}

}  // namespace Gameplay::Characters::Player
