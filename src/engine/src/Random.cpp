/*
 * Produces the engine's random numbers from a four-word state that Seed fills from one 64-bit
 * number. Floats, ranges and points all draw on Next, so a sequence repeats only with the same
 * seed and the same order of calls.
 */
#include "engine/Random.h"

#include "engine/Engine.h"

namespace engine {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    for (auto& s : _state) s = SplitMix(seed);
}

// xoshiro256**
std::uint64_t Random::Next() {
    const std::uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
}

// The top 24 bits, which a float holds exactly, are divided by 16777215, so both 0 and 1 can
// occur.
float Random::Value() {
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

// The upper end is excluded: (-2, 3) has span 5 and gives -2 to 2. The 64-bit difference cannot
// overflow.
int Random::Range(int a, int b) {
    if (b <= a) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(Next() % span));
}

glm::vec3 Random::InsideUnitSphere() {
    // Redraws points outside the sphere, so the number of Next calls varies.
    for (;;) {
        glm::vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Random& Random::Global() {
    return Engine::Current().GetRandom();
}

}  // namespace engine
