// A food portion: a game item holding a number of bites that a table place spends one by one; it goes
// back to the food point that made it when it is eaten up or thrown away.
#pragma once

#include "items/AbstractGameItem.h"
#include "items/IFactoryStorage.h"

namespace LevelEnvironment::GameItems::Food {

class FoodItem final : public AbstractGameItem {
  public:
    static void Reflect(engine::ComponentType<FoodItem>& t) {
        t.Base<AbstractGameItem>()
            .Field("_foodType", &FoodItem::_foodType)
            .Field("_startAmount", &FoodItem::_startAmount);
    }

    FoodResource FoodType() const { return _foodType; }

    // Amount = the start amount, handed back to `storage` by DestroyItem.
    void Init(Services::Pooling::IFactoryStorage<FoodItem>& storage);
    void DestroyItem() override;

  private:
    FoodResource _foodType = FoodResource::CHICKEN;                    // designer-set
    int _startAmount = 30;                                             // bites
    Services::Pooling::IFactoryStorage<FoodItem>* _storage = nullptr;  // the point that made it
};

}  // namespace LevelEnvironment::GameItems::Food
