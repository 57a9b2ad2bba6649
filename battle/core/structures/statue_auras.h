#pragma once
// Statue skin auras working on enemy units near the statue, pulsing on the engine's
// repeated calls (engine time: nothing happens while the time scale is 0).
#include "battle/core/fwd.h"
#include "engine/core/component.h"

namespace ardenfall {

class BurnDamageStatueRadius : public engine::Component {
public:
    static constexpr std::int64_t kRange = 12288;  // 3 units, in 1/4096
    static constexpr float kBurn = 8.0f;

    Team* _team = nullptr;
    void Init(Team* team);
    void ApplyBurn();
};

class GlacialStatueRadius : public engine::Component {
public:
    static constexpr std::int64_t kRange = 28672;  // 7 units, in 1/4096

    float timeBetweenSlows = 10.0f;
    Team* _team = nullptr;
    void Init(Team* team);
    void ApplySlow();
};

}  // namespace ardenfall
