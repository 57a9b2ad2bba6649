#pragma once
// The spear fighters' AI: the base melee step, with a head butt in about one attack of twenty,
// a spear throw when the side's madness spell allows one, the shield held against arrows, and
// the DERAROV's rally block (stand in), in which it holds its place and the front column throws.
#include <cstdint>
#include <memory>

#include "battle/ai/melee_ai.h"

namespace ardenfall {

class Raruzeze;

class RaruzezeAi : public MeleeAi {
public:
    // A throw or a rally throw needs the target just over 3 and under 8 units away in x...
    static constexpr std::int32_t THROW_MIN_X = 12289;
    static constexpr std::int32_t THROW_MAX_X = 32767;
    // ...and less than half a unit apart in height.
    static constexpr std::int32_t THROW_MAX_DY = 2048;
    // The share of attacks that become head butts.
    static constexpr float HEAD_BUTT_CHANCE = 0.05f;
    // Enemy arrows seen this recently still raise the shield.
    static constexpr std::int64_t ARROW_THREAT_WINDOW = 122880;  // 30 s

    explicit RaruzezeAi(Unit* unit);

    bool canThrowASpear = false;
    float _lastArrowThreatTime = -30.0f;

    // The madness spell's gift: one throw at the next target in range.
    void EnableASingleSpearThrow() { canThrowASpear = true; }

    void Update() override;
    // One draw: below HEAD_BUTT_CHANCE a head butt replaces the attack.
    bool Attack() override;
    bool AlwaysAttacks() override;
    bool ShouldRunToTarget() override;
    void UpdateBlock() override;
    // Enemy arrows in flight now or within the last 30 s.
    bool IsAnyArrowThreat();

    // The AI the spear kinds describe; none for a unit that is not a spear fighter.
    static std::unique_ptr<Ai> Make(Unit& unit);

private:
    Raruzeze* AsRaruzeze() const;
    // The target lies in the throwing band.
    bool TargetInThrowBand() const;
    // Holds the rally block; true when the step ends there.
    bool HoldStandIn(Raruzeze& r);
};

}  // namespace ardenfall
