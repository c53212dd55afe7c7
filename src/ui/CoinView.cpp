#include "ui/CoinView.h"

namespace Gameplay::Level::UI {

ENGINE_REGISTER_COMPONENT(CoinView, "CoinView");

}  // namespace Gameplay::Level::UI
