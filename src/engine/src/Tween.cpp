#include "engine/Tween.h"

namespace engine {
TweenManager::~TweenManager() = default;
void TweenManager::Update(float) {}
}  // namespace engine
