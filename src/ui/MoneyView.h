// The win screen's money count-up: prepares the counter for PARTS_COUNT coins, has the emitter make a
// burst and, once it is made, fly it into the counter, whose text climbs coin by coin and which calls
// back 0.1 s after the last coin.
//
// Layout: every flight ends at the counter's position, so the counter's trigger area must contain that
// point; the coins' scatter square around the emitter must stay clear of the area, or a coin would be
// counted on its way out (still once).
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/ObjectTemplate.h"

namespace Gameplay::Level::UI {

class MoneyEmiter;
class MoneyCounter;

class MoneyView : public engine::Component {
  public:
    static constexpr int PARTS_COUNT = 10;  // coins of one count-up

    void ShowMoneyWithAnimation(int startSum, int addedSum, std::function<void()> callback);

    static void Reflect(engine::ComponentType<MoneyView>& t);

  protected:
    void OnDestroy() override;

  private:
    void OnEmitCoinsHandler();

    MoneyEmiter* _moneyEmiter = nullptr;    // designer-set
    MoneyCounter* _moneyCounter = nullptr;  // designer-set
    engine::ObjectTemplate _coinPrefab;     // designer-set: a screen object with a CoinView and a 2D collider
    bool _waitingForBurst = false;          // subscribed to the emitter's notice
    engine::WeakRef<MoneyEmiter> _subscribedEmiter;
};

}  // namespace Gameplay::Level::UI
