#pragma once
// The crawler: a low beast that moves in lunges. Mid-way through each run cycle its drag
// rises sharply, so it surges and stops every stride. Its health grows with an upgrade.
#include "battle/core/units/unit.h"

namespace ardenfall {

class Crawler : public Unit {
public:
    // Extra running drag in the still part of a stride.
    static constexpr float LUNGE_DRAG = 40.0f;

    Crawler() { type = Type::CRAWLER; prefabType = Type::CRAWLER; }

    static void registerComponents();

    float originalMaxHealth = 0.0f;

    // The maximum health for a template health and upgrade level: in a match + 0.2 per level
    // on the 1/2^24 grid, cut to whole points; offline + 20 % per level, rounded down.
    static float UpgradedHealth(float health, std::int32_t level, bool onMatch);
    // Its run animation is in the still part of a stride (between 40 % and 60 % of it).
    bool IsInStrideStill() const;

    void Init(Team* team) override;
    void UpdateDrag() override;
};

}  // namespace ardenfall
