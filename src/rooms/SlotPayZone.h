// A pay zone: the spot in front of a slot that is open for purchase, with a floating label showing the
// money still missing. The player pays into it coin by coin; when nothing is missing any more it
// announces the purchase, once. The remaining cost lives in memory only.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"

namespace engine {
class Text;
}

namespace LevelEnvironment::Room {

class SlotPayZone final : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<SlotPayZone>& t);

    // Makes the zone's sphere collider a trigger volume; the cost is the price (a negative one counts
    // as 0: a zone that cannot be bought).
    void Init(int price);
    // Lowers the cost by `paySum`. Reaching 0 from above raises SlotPurchasedEvent (synchronously, the
    // label still showing the old cost); the label is refreshed afterwards in every case.
    void TryAddMoney(int paySum);

    int Cost() const { return _cost; }  // money still missing, >= 0
    engine::Event<> SlotPurchasedEvent;

  private:
    void UpdateMoneyView();

    int _cost = 0;                       // >= 0
    engine::Text* _moneyText = nullptr;  // designer-set label; may be none
};

}  // namespace LevelEnvironment::Room
