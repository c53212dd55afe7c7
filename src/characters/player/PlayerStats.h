// The player's money balance, the wait after the last coin spent, and the capacity and timing settings
// that the player's resource interactions consult. The balance lives here during a level; the game
// process writes it to the bank at teardown.
#pragma once

#include <limits>

#include "data/PlayerBank.h"
#include "engine/Cooldown.h"
#include "settings/PlayerSettings.h"

namespace Gameplay::Characters::Player {

class PlayerStats {
  public:
    // The balance is the saved one, or the configured start balance when nothing is saved.
    PlayerStats(const Services::Data::GameSettings::PlayerSettings::Stats& settings,
                const Services::Data::Player::PlayerBank& playerBank);

    int MoneyBalance() const { return _moneyBalance; }
    // The payment delay since the last coin spent has passed (true before the first coin).
    bool PaymentDelayPassed() const { return _paymentWait.IsOver(); }
    // The game tick from which it has (the last coin's tick + the delay's ticks).
    engine::Ticks PaymentDelayEnd() const { return _paymentWait.EndTick(); }

    float PaymentDelay() const { return _settings.PaymentDelay(); }
    float MaxHandCapacity() const { return static_cast<float>(_settings.MaxHandCapacity() + _extraHand); }
    float ItemJumpHeight() const { return _settings.ItemJumpHeight(); }
    float ItemMoveDuration() const { return _settings.ItemMoveDuration(); }
    int MaxChildrenCapacity() const { return _settings.MaxChildrenCapacity() + _extraChildren; }
    // What bought upgrades add to the configured capacities (>= 0 each).
    void SetExtraCapacity(int children, int hand) {
        _extraChildren = children < 0 ? 0 : children;
        _extraHand = hand < 0 ? 0 : hand;
    }

    // 1 when a coin was spent (the balance drops by one, the payment delay starts), 0 on an empty balance.
    int SpendMoney();
    // One coin more; a balance at the int's top stays there (a coin then lands in no balance, which no
    // level comes near: it makes a few hundred coins).
    void AddMoney() {
        if (_moneyBalance < std::numeric_limits<int>::max()) ++_moneyBalance;
    }
    // Many coins at once (kept within an int).
    void AddMoney(int coins) {
        if (coins > 0)
            _moneyBalance = coins > std::numeric_limits<int>::max() - _moneyBalance
                                ? std::numeric_limits<int>::max()
                                : _moneyBalance + coins;
    }

  private:
    int _moneyBalance = 0;          // coins
    engine::Cooldown _paymentWait;  // PaymentDelay from the last coin spent
    int _extraChildren = 0;         // children carried beyond the configured capacity
    int _extraHand = 0;             // portions carried beyond the configured capacity
    Services::Data::GameSettings::PlayerSettings::Stats _settings;
};

}  // namespace Gameplay::Characters::Player
