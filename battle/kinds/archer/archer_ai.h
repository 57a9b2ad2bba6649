#pragma once
// The bowmen's AI: when to aim, the ballistic launch angle that leads a moving target and
// hits a random height of its body, drawing and releasing, keeping to range, the volley of
// archers led by a selected general, the archers on the castle wall, and the kiting of a
// pro opponent's steered archer. In a match every choice is on Q12 integers and every draw
// comes from the match random source, so all devices shoot alike.
#include <cstdint>

#include "battle/ai/ranged_ai.h"

namespace ardenfall {

class Archer;

class ArcherAi : public RangedAi {
public:
    // The speed and gravity a shot is aimed with.
    static constexpr float PROJECTILE_SPEED = 15.0f;
    static constexpr float MATCH_GRAVITY = -9.81f;
    // A match draw outside [204, 3891] aims here (mid-body).
    static constexpr std::int32_t MATCH_FALLBACK_RANDOMNESS = 2047;

    explicit ArcherAi(Unit* unit);
    // Takes over the plain AI a unit was initialised with, then draws the first randomness.
    explicit ArcherAi(const Ai& plain);

    void Update() override;
    void GenerateNextShotRandomness();

    // The bow's launch angle for a shot over horizontal distance `distance` at speed v: minus
    // the elevation of the low arc in degrees; able is false (and 0 returned) when the target
    // is out of reach. Also offline the angle is found on integers.
    static float AimAngle(float distance, bool& isAbleToHitTarget, float v, const Unit* target, const Unit* source,
                          float currentShotRandomness);
    // The gravity AimAngle uses: the match's constant; offline the physics scene's, or on a
    // flat field the pull an arrow in flight gives itself.
    static float AimGravity();

    bool ShouldAim(const Unit* target, const Unit* u);
    bool InAgroRange(const Unit* target, const Unit* u) override;
    bool CanAttack(const Unit* target, const Unit* u) override;
    bool ShouldKite();
    AiPoint GetTargetAttackSpot() override;
    void RunToTargetCastleArcher(Unit* u, AiPoint p, bool adjustYEarly);
    bool NeedsToRunAway() override;
    AiPoint AdjustXSoWeDontRunToBehindWall(AiPoint p) override;
    // While the side's centre tower stands between the two fronts on a short field, field
    // archers hold their fire.
    bool TowerStandoff() const;

    // Offline normal draw (polar method on the engine's generator).
    static float NextGaussian();
    // The match's draw, strictly between -64 and 64.
    static std::int32_t NextGaussianMatch();

protected:
    float ShotAngle(float distance, bool& able) override;

private:
    Archer* AsArcher() const;
    // A general in command-target mode steered by the side, or a unit led by one.
    bool InTeamCommand() const;
};

}  // namespace ardenfall
