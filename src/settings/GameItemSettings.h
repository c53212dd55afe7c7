// The coin template from which the money factory makes every coin.
#pragma once

#include <utility>

#include "settings/TemplateRef.h"

namespace Services::Data::GameSettings {

class GameItemSettings {
  public:
    GameItemSettings() = default;
    explicit GameItemSettings(TemplateRef moneyItenPrefab) : _moneyItenPrefab(std::move(moneyItenPrefab)) {}

    const TemplateRef& MoneyItemPrefab() const { return _moneyItenPrefab; }

    friend bool operator==(const GameItemSettings&, const GameItemSettings&) = default;

  private:
    TemplateRef _moneyItenPrefab;  // template carrying a MoneyItem; required (the field is spelled so)
};

}  // namespace Services::Data::GameSettings
