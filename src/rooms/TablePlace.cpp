/*
 * Feeds a seated child from an item lying on the place. Add starts the item's jump and the landing
 * callback marks it ready; Perform, called repeatedly, spends a portion whenever the item is ready
 * and _spendWait is over. Child and item are tracked apart, so a half-eaten item outlasts its
 * child.
 */
#include "rooms/TablePlace.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "settings/IChild.h"

namespace LevelEnvironment::Room::DiningRoom {

void TablePlace::Reflect(engine::ComponentType<TablePlace>& t) {
    t.Base<InnerInteractionSlot>()
        .Field("_gameItemType", &TablePlace::_gameItemType)
        .Field("_itemOrigin", &TablePlace::_itemOrigin);
}

void TablePlace::Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price) {
    if (auto* volume = GetComponent<engine::SphereCollider>())
        volume->SetTrigger(true);
    else
        engine::log::Warning("Table place '{}' has no sphere collider: the player cannot serve it food.",
                             GetGameObject().Path());
    InnerInteractionSlot::Init(roomType, gatheringPoint, price);
}

glm::vec3 TablePlace::MyPosition() const {
    return (_itemOrigin ? *_itemOrigin : GetTransform()).Position();
}

void TablePlace::Perform() {
    if (!_currentChild || !_isProcessRun) return;
    // Once per child: StopExecute clears the flag, so the next child again gets the 0.1 and the
    // turn.
    if (!_isPerformProgressStarted) {
        _currentChild->TaskPerform(_roomType, *this, 0.1f);
        engine::tween::Rotate(_currentChild->MyTransform(), Origin().Rotation(), 0.1f);
        _isPerformProgressStarted = true;
    }
    if (!_currentResource || !_isItemReady) return;
    if (!_spendWait.IsOver()) return;

    GameItems::IGameItem* item = _currentResource;
    _currentChild->TaskPerform(_roomType, *this, static_cast<float>(item->Spend()));
    RunExecute();
    // Three portions are thus eaten about 0, 2 and 4 seconds in. The wait belongs to the place, so
    // a new item also sits out what is left of it.
    _spendWait.Start(SPEND_DELAY);
    if (item->Amount() <= 0) {
        item->DestroyItem();
        _currentResource = nullptr;
        _isItemReady = false;
    }
}

void TablePlace::Add(GameItems::IGameItem& item) {
    _currentResource = &item;
    _isItemReady = false;
    item.Show();
    engine::WeakRef<TablePlace> self(this);
    GameItems::IGameItem* added = &item;
    item.JumpToPosition(MyPosition(), 100.0f, 100.0f, [self, added] {
        TablePlace* place = self.Get();
        // By the time the jump ends the place may be gone or hold another item, which this landing
        // must not mark as ready.
        if (!place || place->_currentResource != added) return;
        added->Take(place->_itemOrigin ? *place->_itemOrigin : place->GetTransform());
        place->_isItemReady = true;
    });
}

}  // namespace LevelEnvironment::Room::DiningRoom
