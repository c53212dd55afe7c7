#include "data/PlayerBank.h"

#include "data/PreferenceAccess.h"
#include "settings/ConstPrm.h"

namespace Services::Data::Player {
namespace {
using ConstPrm::PrefsKey::PLAYER_BANK;
}

int PlayerBank::GetAmountMoney(int defaultSum) const {
    return CurrentStore().GetInt(PLAYER_BANK, defaultSum);
}

bool PlayerBank::SaveMoney(int sum, bool flush) {
    CurrentStore().SetInt(PLAYER_BANK, sum);
    return !flush || CurrentStore().Save();
}

}  // namespace Services::Data::Player
