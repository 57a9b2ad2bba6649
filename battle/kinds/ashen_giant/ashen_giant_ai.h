#pragma once
// The catapult giant's AI: the bowmen's aiming, drawing and release with a lower aim point,
// a lighter gravity in its aim, targets kept at least 1.5 units away, no volley, castle or
// command behaviour, and, after a wasted throw in a match, a short random run to a new spot.
// Also drives a FESTER_DEAD, which never makes that run.
#include <cstdint>

#include "battle/ai/ranged_ai.h"

namespace ardenfall {

class Archer;

class AshenGiantAi : public RangedAi {
public:
    static constexpr float PROJECTILE_SPEED = 15.0f;
    static constexpr float MATCH_GRAVITY = -9.81f;
    static constexpr std::int32_t MATCH_FALLBACK_RANDOMNESS = 2047;
    // Candidates this near in x (Q12, 1.5 units) are never taken.
    static constexpr std::int64_t MIN_TARGET_DISTANCE = 6144;
    // The reposition run lasts 3 s (Q12).
    static constexpr std::int64_t RUN_TIME = 0x3000;

    explicit AshenGiantAi(Unit* unit);
    explicit AshenGiantAi(const Ai& plain);

    // The reposition run: under way, its end (match time) and its run powers.
    bool shouldRun = false;
    float runTime = 0.0f;
    std::int32_t runx = 0;
    std::int32_t runy = 0;

    void Update() override;
    void UpdateTarget() override;
    AiPoint GetTargetAttackSpot() override;
    bool InAgroRange(const Unit* target, const Unit* u) override;
    bool CanAttack(const Unit* target, const Unit* u) override;
    // The launch angle (minus the elevation in degrees) for a throw over `distance` at speed v,
    // aimed from the giant's own launch point; able is false when out of reach.
    virtual float AimAngle(float distance, bool& isAbleToHitTarget, float v, const Unit* target, const Unit* source,
                           float currentShotRandomness);

    void GenerateNextShotRandomness();
    bool ShouldAim(const Unit* target, const Unit* u);
    bool ShouldKite();
    float GetRange() const;

    // The gravity of the aim in Q12: half the match's, 0.8 of the engine's offline.
    static std::int64_t AimGravityQ12();

    // While the side's centre tower stands between two fronts on a short field, the giant
    // holds. Each test names its own three fronts (x values): true when a < b (along the
    // side's direction), a at or behind the tower and c at or past it.
    bool TowerStandoff(float a, float b, float c) const;

protected:
    float ShotAngle(float distance, bool& able) override;
    // The giant lowers its throw before it walks back.
    void LeavingForPost() override;

private:
    Archer* AsArcher() const;
};

}  // namespace ardenfall
