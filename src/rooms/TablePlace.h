// A place at a dining table: the child eats portion by portion from the food the player puts on the
// place, not with time. The seated child gets 0.1 of progress at once, then one unit per portion, a
// portion every SPEND_DELAY seconds while a landed item is on the place. An item that still has
// portions when the child leaves stays for the next child; the player can put food only on an empty
// place whose child is eating.
#pragma once

#include "engine/Cooldown.h"
#include "items/IGameItemReceiver.h"
#include "rooms/InnerInteractionSlot.h"

namespace LevelEnvironment::Room::DiningRoom {

class TablePlace final : public InnerInteractionSlot, public GameItems::IGameItemReceiver {
  public:
    static constexpr float SPEND_DELAY = 2.0f;  // seconds between two portions

    static void Reflect(engine::ComponentType<TablePlace>& t);

    // Makes the place's sphere collider a trigger volume (the player delivers food through it).
    void Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price) override;
    void Perform() override;

    glm::vec3 MyPosition() const override;
    GameItems::GameItemType Type() const override { return _gameItemType; }
    GameItems::IGameItem* Item() const override { return _currentResource; }
    bool IsReceiverActive() const override { return _isProcessRun; }
    void Add(GameItems::IGameItem& item) override;

    bool IsItemReady() const { return _isItemReady; }

  protected:
    void StopExecute() override { _isPerformProgressStarted = false; }

  private:
    GameItems::GameItemType _gameItemType = GameItems::GameItemType::FOOD;  // designer-set
    engine::Transform* _itemOrigin = nullptr;          // designer-set; none: the place itself
    GameItems::IGameItem* _currentResource = nullptr;  // the item on the place, or none
    bool _isItemReady = false;                         // the item has landed
    engine::Cooldown _spendWait;                       // SPEND_DELAY from the last portion
    bool _isPerformProgressStarted = false;
};

}  // namespace LevelEnvironment::Room::DiningRoom
