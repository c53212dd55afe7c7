// The target of the win screen's count-up: a text that rises by each coin's share as the coin's 2D
// collider enters the counter's 2D trigger area (a UiTriggerArea2D on the same object), and a callback
// 0.1 s after the last expected coin has arrived.
//
// Objects that carry no CoinView are ignored. The arrived sum is never reset, so a second count-up on the
// same counter starts from what the first one reached on top of its own start sum.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Sequence.h"

namespace engine {
class Text;
class UiCollider2D;
class UiTriggerArea2D;
}  // namespace engine

namespace Gameplay::Level::UI {

class MoneyCounter : public engine::Component {
  public:
    static constexpr double CALLBACK_DELAY = 0.1;  // seconds after the last coin

    // Stores the three values, then ShowSum().
    void Init(int startSum, int parts, std::function<void()> callback);
    // The text becomes _startSum + _enterAmount ("{0}").
    void ShowSum();

    int Parts() const { return _parts; }
    int EnterAmount() const { return _enterAmount; }

    static void Reflect(engine::ComponentType<MoneyCounter>& t);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnCoinEnterHandler(engine::UiCollider2D& other);
    engine::Sequence CallbackAfterDelay(std::function<void()> callback);

    engine::Text* _moneyText = nullptr;  // designer-set; may be none
    int _startSum = 0;
    int _enterAmount = 0;  // sum of the coins that have arrived; never reset
    int _parts = 0;        // coins still expected
    std::function<void()> _callback;
    engine::UiTriggerArea2D* _area = nullptr;  // on this object, subscribed while enabled
};

}  // namespace Gameplay::Level::UI
