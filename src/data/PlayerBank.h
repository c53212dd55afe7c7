// The player's money balance in the preference store ("PlayerBank", int).
#pragma once

namespace Services::Data::Player {

class PlayerBank {
  public:
    // The stored balance, or `defaultSum` when none is stored.
    int GetAmountMoney(int defaultSum) const;
    // Stores `sum`. Without `flush` the write waits for the store's next Save(), so a teardown can commit it
    // together with the rooms; with it the store is saved now. False only when that save failed (the store
    // logged why and keeps the write pending).
    bool SaveMoney(int sum, bool flush = false);
};

}  // namespace Services::Data::Player
