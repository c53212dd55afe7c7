// One coin of the win screen's count-up: a screen element that carries its share of the money won.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace Gameplay::Level::UI {

class CoinView : public engine::Component {
  public:
    void Init(int sum) { _sum = sum; }
    int GetSum() const { return _sum; }

    static void Reflect(engine::ComponentType<CoinView>&) {}

  private:
    int _sum = 0;  // coins this image stands for
};

}  // namespace Gameplay::Level::UI
