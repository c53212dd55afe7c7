// The coin template from which the money factory makes every coin.
#pragma once

#include <utility>

#include "settings/ConfigFields.h"
#include "settings/TemplateRef.h"

namespace Services::Data::GameSettings {

class GameItemSettings {
  public:
    GameItemSettings() = default;
    explicit GameItemSettings(TemplateRef moneyItenPrefab) : _moneyItenPrefab(std::move(moneyItenPrefab)) {}

    const TemplateRef& MoneyItemPrefab() const { return _moneyItenPrefab; }

    friend bool operator==(const GameItemSettings&, const GameItemSettings&) = default;

    static void Reflect(engine::RecordType<GameItemSettings>& t) {
        t.Field("_moneyItenPrefab", &GameItemSettings::_moneyItenPrefab).Check(Required("a money template"));
    }

  private:
    TemplateRef _moneyItenPrefab;  // template carrying a MoneyItem; required (the field is spelled so)
};

}  // namespace Services::Data::GameSettings
