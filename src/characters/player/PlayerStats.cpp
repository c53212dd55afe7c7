/*
 * The balance is read from the bank once at construction, then spent coin by coin in memory, so
 * nothing here writes to the store.
 */
#include "characters/player/PlayerStats.h"

#include "engine/Time.h"

namespace Gameplay::Characters::Player {

PlayerStats::PlayerStats(const Services::Data::GameSettings::PlayerSettings::Stats& settings,
                         const Services::Data::Player::PlayerBank& playerBank)
    : _settings(settings) {
    _moneyBalance = playerBank.GetAmountMoney(settings.StartMoneyBalance());
}

int PlayerStats::SpendMoney() {
    if (_moneyBalance <= 0) return 0;
    --_moneyBalance;
    // Restarts the wait that PaymentDelayPassed and PaymentDelayEnd report.
    _paymentWait.Start(PaymentDelay());
    return 1;
}

}  // namespace Gameplay::Characters::Player
