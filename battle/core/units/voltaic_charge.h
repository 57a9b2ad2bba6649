#pragma once
// The charges a voltaic skin builds up with its wearer's hits, released as chain
// lightning: a strike on the unit hit and arcs to its side's units around it. Added to the
// wearer's object the first time it damages something.
#include <cstdint>

#include "battle/core/fwd.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace ardenfall {

class VoltaicCharge : public engine::Component {
public:
    static constexpr std::int32_t BASE_DAMAGE = 30;
    static constexpr std::int32_t MAX_CHARGES = 10;
    static constexpr float FRACTION_ARC_DAMAGE = 0.2f;

    std::int32_t _numCharges = 0;

    void AddCharge();
    void ResetCharge();
    std::int32_t GetCharge() const { return _numCharges; }
    std::int32_t GetMaxCharge() const { return MAX_CHARGES; }

    // Spends every charge on a strike at unit; keeps them without an inflictor.
    void SummonChargedLightning(Unit* unit, Unit* inflictor);
    // The strike at once (the match path).
    static void MatchSummonLightning(Unit* unit, Unit* inflictor, float damage, std::int32_t numJumps);
    // The strike as a routine, the arcs a moment after the bolt (the offline path).
    static engine::Routine SummonLightning(Unit* unit, Unit* inflictor, float damage, std::int32_t numJumps);
    // Arcs one fifth of damage to up to numJumps units of unit's side within 4 world units.
    static void HitUnitsAround(Unit* unit, float damage, std::int32_t numJumps);

private:
    void RefreshGauge();
};

}  // namespace ardenfall
