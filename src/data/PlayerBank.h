// The player's money balance in the preference store ("PlayerBank", int).
//
// A balance stored as anything but a 32-bit int from 0 up (text, a float, a number beyond the int range, a
// negative number, which no rule makes) is never read as money and never thrown away: its text is kept under
// "PlayerBankCorrupt" ("PlayerBankCorrupt.1",
// ... when that key holds another text), with a warning, and the balance starts from the default.
#pragma once

namespace Services::Data::Player {

class PlayerBank {
  public:
    static constexpr const char* PLAYER_BANK_CORRUPT = "PlayerBankCorrupt";

    // The stored balance, or `defaultSum` when none is stored or the stored value is no int from 0 up (then
    // kept, as a pending write, under PLAYER_BANK_CORRUPT).
    int GetAmountMoney(int defaultSum) const;
    // Stores `sum`. Without `flush` the write waits for the store's next Save(), so a teardown can commit it
    // together with the rooms; with it the store is saved now. False only when that save failed (the store
    // logged why and keeps the write pending).
    bool SaveMoney(int sum, bool flush = false);
};

}  // namespace Services::Data::Player
