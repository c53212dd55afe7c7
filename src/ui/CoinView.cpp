#include "ui/CoinView.h"

namespace Gameplay::Level::UI {}  // namespace Gameplay::Level::UI
