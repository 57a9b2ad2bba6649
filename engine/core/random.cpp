#include "engine/core/random.h"

#include <utility>

namespace engine {

void Random::setSeed(std::uint32_t seed) {
    // Spread the seed over the state the usual way for xorshift128 (Knuth's multiplier).
    state_.s[0] = seed;
    state_.s[1] = state_.s[0] * 1812433253u + 1u;
    state_.s[2] = state_.s[1] * 1812433253u + 1u;
    state_.s[3] = state_.s[2] * 1812433253u + 1u;
    if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;
}

std::uint32_t Random::nextUInt() {
    // Marsaglia's xorshift128 with the shifts (11, 8, 19), each applied once.
    std::uint32_t t = state_.s[0];
    t ^= t << 11;
    state_.s[0] = state_.s[1];
    state_.s[1] = state_.s[2];
    state_.s[2] = state_.s[3];
    std::uint32_t w = state_.s[3];
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    state_.s[3] = w;
    return w;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(nextUInt() % span));
}

float Random::value() {
    // 23 bits over [0, 1] with both ends reachable.
    return static_cast<float>(nextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::range(float min, float max) {
    if (min > max) std::swap(min, max);
    float v = min + (max - min) * value();
    return v > max ? max : v;
}

}  // namespace engine
