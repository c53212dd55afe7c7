// A pay zone: the spot in front of a slot that is open for purchase, with a floating label showing the
// money still missing and a ring on the floor that fills as the coins go in. The player pays into it coin by
// coin; when nothing is missing any more it announces the purchase, once. The remaining cost lives in memory
// only.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"

namespace engine {
class ModelRenderer;
class Text;
}  // namespace engine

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

    int Cost() const { return _cost; }    // money still missing, >= 0
    int Price() const { return _price; }  // the price given to Init, >= 0
    // How much of the price is paid, 0..1 (0 for a free zone, which can never be bought).
    float PaidShare() const;
    engine::Event<> SlotPurchasedEvent;

  private:
    void UpdateMoneyView();

    int _cost = 0;                       // >= 0
    int _price = 0;                      // >= 0, as given to Init
    engine::Text* _moneyText = nullptr;  // designer-set label; may be none
    // Designer-set: the zone's ring, filled (its amount) with the paid share; may be none.
    engine::ModelRenderer* _fillView = nullptr;
};

}  // namespace LevelEnvironment::Room
