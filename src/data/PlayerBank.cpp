/*
 * Loads and stores the coin balance under a single key. A usable value is returned at once; an
 * unusable one is turned into text, copied to the corrupt key and replaced by the caller's default
 * for this session. The original key keeps its value until SaveMoney overwrites it.
 */
#include "data/PlayerBank.h"

#include <fmt/format.h>

#include <string>
#include <variant>

#include "data/PreferenceAccess.h"
#include "engine/Log.h"
#include "settings/ConstPrm.h"

namespace Services::Data::Player {
namespace {
using ConstPrm::PrefsKey::PLAYER_BANK;
}

int PlayerBank::GetAmountMoney(int defaultSum) const {
    const std::optional<engine::PreferenceStore::Value> value = CurrentStore().GetValue(PLAYER_BANK);
    if (!value) return defaultSum;
    const int* sum = std::get_if<int>(&*value);
    if (sum && *sum >= 0) return *sum;
    // A negative balance (no rule of the game makes one), a float row, or text (also what the store makes of
    // an int row beyond 32 bits).
    const float* number = std::get_if<float>(&*value);
    // A non-null sum can only be negative at this point, and a value that is neither int nor float
    // is text.
    const std::string text = sum      ? std::to_string(*sum)
                             : number ? fmt::format("{}", *number)
                                      : std::get<std::string>(*value);
    const std::string copy = KeepTextUnder(PLAYER_BANK_CORRUPT, text);
    // The log shows at most 40 characters of the text, while the copy holds all of it.
    engine::log::Warning(
        "[PLAYER BANK] the saved balance under \"{}\" is {} ({} \"{}\"); it is kept under \"{}\" and the "
        "balance starts at {}",
        PLAYER_BANK, sum ? "below zero" : "not a whole number of coins",
        sum      ? "the int"
        : number ? "a float"
                 : "the text",
        text.size() > 40 ? text.substr(0, 40) + "..." : text, copy, defaultSum);
    return defaultSum;
}

bool PlayerBank::SaveMoney(int sum, bool flush) {
    CurrentStore().SetInt(PLAYER_BANK, sum);
    // Without flush the store is not saved and the result is true, which says nothing yet about
    // the commit.
    return !flush || CurrentStore().Save();
}

}  // namespace Services::Data::Player
