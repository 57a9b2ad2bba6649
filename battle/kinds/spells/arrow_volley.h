#pragma once
// The arrow volley (RODURIVU_RAIN): while it is active, arrows rain down on random points
// between the two walls, from an eighth of its duration on.
//
// A match runs one volley step per logic frame. Offline the steps are driven by battle time
// at the same rate (one per logic-frame length), so the number of arrows does not follow the
// display's frame rate and a paused battle gets none.
#include <cstdint>

#include "battle/kinds/spells/cast_step.h"

namespace ardenfall {

class Arrow;

class ArrowVolley : public CastStep {
public:
    // Chance of one arrow per volley step.
    float arrowSpawnChancePerFixedUpdate = 0.1f;
    // Chance that an arrow burns (flame effect).
    float arrowEffectChance = 0.33f;
    // Damage of one arrow; offline 0.6 of it for the computer opponent's side.
    float damage = 10.0f;

    // No arrow while more of the duration than this remains (Q12 share, about 88 %).
    static constexpr std::int32_t kQuietShare = 3603;
    // The offline volley step: one match logic frame, 204/4096 s.
    static constexpr float kOfflineStep = 204.0f / 4096.0f;

    // The spawn chance in Q12, doubled with the side's rain bonus.
    float ArrowSpawnChancePerFixedUpdate() const;
    float Cooldown() const override;
    bool AiShouldCast(Team* side) const override;
    void LateUpdateLogic() override;

    // One volley step: perhaps one arrow.
    void VolleyStep();
    // One arrow now; null when the pool has none.
    Arrow* SpawnArrow();

    // Arrows this volley has launched.
    std::int32_t ArrowsLaunched() const { return launched_; }

    static void registerComponents();

protected:
    void Cast() override;

private:
    float offlineClock_ = 0.0f;
    std::int32_t launched_ = 0;
};

}  // namespace ardenfall
