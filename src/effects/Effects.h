// The game's little moments of motion: particle effects made from their templates at a point (each
// template a ParticleEffect that ends by itself when done: its object is then kept, inactive, and plays
// again at the next call for the same effect), and the pop of newly bought furniture.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace Gameplay::Effects {

inline constexpr const char* CHILD_PUFF = "ChildPuff";  // a child set down
inline constexpr const char* COIN_BURST = "CoinBurst";  // coins and stars over a bought slot

inline constexpr float POP_OVERSHOOT = 1.15f;       // the pop's peak, times the rest scale
inline constexpr float POP_GROW_SECONDS = 0.22f;    // 0 -> peak
inline constexpr float POP_SETTLE_SECONDS = 0.13f;  // peak -> rest

// An instance of the effect template `name` at `position` in the active scene (a finished one again, or
// a new one); null when there is no running level or the template cannot be made (said once in the log).
engine::GameObject* PlayAt(const char* name, const glm::vec3& position);
// Scales `view` from 0 up past its rest scale and back (0 -> 1.15 -> 1 in 0.35 s).
void PopIn(engine::GameObject& view);
// A slot bought: its sound, the coin burst over it and the pop of its furniture (`view`, may be none).
void PurchaseMoment(engine::GameObject* view, const glm::vec3& position);

}  // namespace Gameplay::Effects
