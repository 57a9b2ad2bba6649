#pragma once
// The heal (HEAL): heals every unit of the casting side, one after another.
//
// Offline each unit gets a repeating heal (beams of 100 every 0.1 to 0.5 s until it is full
// or 5 s of pauses have passed), run by the spell object and ended with it. In a match each
// unit is healed once by 100 by a match-timed action, which runs even after the spell ends.
#include <cstdint>
#include <memory>

#include "battle/kinds/spells/cast_step.h"
#include "engine/core/routine.h"

namespace ardenfall {

class Unit;

class HealSpell : public CastStep {
public:
    static constexpr std::int32_t kBeamAmount = 100;
    static constexpr float kBeamDelay = 0.5f;
    static constexpr float kMaxPauses = 5.0f;

    float Cooldown() const override;

    // Heal beams started so far offline.
    std::int32_t BeamsStarted() const { return beams_; }

    // The match's delay of the i-th unit in Q12 (drawn from the match random source).
    static std::int32_t MatchDelay(std::int32_t i);

    static void registerComponents();

protected:
    void Cast() override;

private:
    // The unit as it was at the cast: gone once its object is, once it is put back in its
    // pool, or once its pooled object serves another unit.
    struct Target {
        Unit* unit = nullptr;
        std::int32_t id = 0;
        std::shared_ptr<bool> alive;
        bool There() const;
    };

    engine::Routine RepeatingHeal(Target target, float delay);
    engine::Routine HealBeam(Target target, std::int32_t amount);
    static void SingleHeal(const Target& target);
    // The "HealGlobal" effect kept on the unit.
    static void ShowHeal(Unit& unit);

    std::int32_t beams_ = 0;
};

}  // namespace ardenfall
