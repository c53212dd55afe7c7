// The one seedable random source of a run: the same seed gives the same game.
// Uniform mappings are written here (not std:: distributions) so results do not depend on the library.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t Next();  // 64 random bits

    float Value();  // [0, 1]
    float Range(float minInclusive, float maxInclusive);
    int Range(int minInclusive, int maxExclusive);  // min when the range is empty
    glm::vec3 InsideUnitSphere();
    glm::vec2 InsideUnitCircle();

    // The running engine's source.
    static Random& Global();

  private:
    std::uint64_t _state[4];
};

}  // namespace engine
