#pragma once
// The gold miner kind.
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

class Miner : public Unit {
public:
    Miner() { type = Type::MINER; prefabType = Type::MINER; }

    float bagSize = 10.0f;
    float miningRate = 1.0f;

    // Multiplies bag size and mining rate in fixed point; a factor of 0 leaves a value as it is.
    void SetMiningOverrides(float minerBagSizeMultiplier, float minerMiningRateMultiplier) override {
        bagSize = Scaled(bagSize, minerBagSizeMultiplier);
        miningRate = Scaled(miningRate, minerMiningRateMultiplier);
    }

private:
    static float Scaled(float value, float factor) {
        if (factor == 0.0f) return value;
        const std::int64_t p = static_cast<std::int64_t>(FixedPoint::FloatToQ12(value)) * FixedPoint::FloatToQ12(factor);
        return FixedPoint::Q12ToFloat(p / 4096);
    }
};

}  // namespace ardenfall
