#pragma once
// The flying archer's AI. It shoots the way the archers' AI does (the body height its shots
// aim at, the ballistic aim with lead, drawing and keeping to range) but flies alone: no
// castle posts, no led volleys, no per-unit stances and no team-controlled commands. It
// lets go as soon as the bow is fully drawn, without waiting for the bow to reach the wanted
// elevation, and it kites a pro opponent only while reloading.
#include <cstdint>

#include "battle/ai/ranged_ai.h"

namespace ardenfall {

class Archer;

class NoktarisAi : public RangedAi {
public:
    explicit NoktarisAi(Unit* unit);
    // Takes over the AI the unit had (its place and goal), then draws the first randomness.
    explicit NoktarisAi(const Ai& previous);

    void Update() override;
    AiPoint GetTargetAttackSpot() override;
    bool InAgroRange(const Unit* target, const Unit* u) override;
    bool CanAttack(const Unit* target, const Unit* u) override;

    // The same draws as the archers' AI, offline and in a match.
    void GenerateNextShotRandomness();
    // As the archers' launch angle, with the flyer's own launch height: a Noktaris shoots
    // from its hand up in the air, any other source from 0.6 of its height. Without a target
    // or a source the height term is 0.
    static float AimAngle(float distance, bool& isAbleToHitTarget, float v, const Unit* target, const Unit* source,
                          float currentShotRandomness);
    bool ShouldAim(const Unit* target, const Unit* u);
    bool ShouldKite();
    float GetRange() const;
    bool AttackLargeTarget() const;
    float PushApartTolerance() const;
    float MissingArrowsTolerance() const;

    // Which range test asks the tower standoff: each compares other fronts.
    enum class Standoff { Aim, Agro, Attack, Kite };
    // While the side's centre tower stands between the compared fronts on a short field, the
    // flyer holds its fire.
    bool TowerStandoff(Standoff test, const Unit* target) const;

protected:
    float ShotAngle(float distance, bool& able) override;

private:
    Archer* AsArcher() const;
};

}  // namespace ardenfall
