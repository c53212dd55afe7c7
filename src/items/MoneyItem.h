// A coin: a game item worth 1 that goes back to the money factory when it has done its job.
#pragma once

#include "items/AbstractGameItem.h"
#include "items/IFactoryStorage.h"

namespace LevelEnvironment::GameItems::Money {

class MoneyItem final : public AbstractGameItem {
  public:
    static void Reflect(engine::ComponentType<MoneyItem>& t) { t.Base<AbstractGameItem>(); }

    // Amount 1, handed back to `storage` by DestroyItem.
    void Init(Services::Pooling::IFactoryStorage<MoneyItem>& storage);
    void DestroyItem() override;

  private:
    Services::Pooling::IFactoryStorage<MoneyItem>* _storage = nullptr;  // the factory that gave it out
};

}  // namespace LevelEnvironment::GameItems::Money
