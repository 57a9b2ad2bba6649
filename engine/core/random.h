#pragma once
// The engine's random generator (xorshift128). Offline battles draw from the world's
// generator; tests seed it to replay a run exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    struct State {
        std::uint32_t s[4];
        bool operator==(const State&) const = default;
    };

    explicit Random(std::uint32_t seed = 0x2545F491u) { setSeed(seed); }

    void setSeed(std::uint32_t seed);
    State state() const { return state_; }
    void setState(const State& state) { state_ = state; }

    std::uint32_t nextUInt();
    // [min, max): max itself never comes; max <= min gives min.
    int range(int min, int max);
    // [min, max], both ends included; min > max is swapped.
    float range(float min, float max);
    // [0, 1] inclusive.
    float value();

private:
    State state_{};
};

}  // namespace engine
