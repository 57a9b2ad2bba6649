#pragma once
// The lightning storm (LIGHTNING_STORM): strikes every ungarrisoned enemy unit once, one
// after another, cutting it down to half its maximum health (plus a margin for the burn) and
// setting it on fire.
//
// Offline the strikes are routines of the spell object: the thunder sounds when a strike is
// due and the bolt and damage follow 0.95 s of battle time later, so a pause holds them
// back; the spell lives until its last strike has landed. In a match the strikes are
// match-timed actions, 0.8 s falling to 0.2 s apart, and run even after the spell ends.
//
// The two bolt helpers also draw the lightning of other strikes (the voltaic charge).
#include <cstdint>
#include <memory>

#include "battle/kinds/spells/cast_step.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/core/vec3.h"

namespace ardenfall {

class Lightning;
class Unit;

class LightningStorm : public CastStep {
public:
    // Share of the maximum health a struck unit is cut down to.
    float percentHealthToReduceToOnStrike = 0.5f;
    // Burn of a strike; twelve times it is kept above the cut.
    float burnDamagePerSecond = 2.0f;
    // The bolt made for each strike (carries a Lightning).
    engine::TemplateRef lightningPrefab;
    // When the last strike is due (offline: when it lands).
    float _timeOfLastLightning = 0.0f;

    // Offline, between the thunder of a strike and its bolt and damage (battle time).
    static constexpr float kStrikeLag = 0.95f;

    // The match's pause before the i-th strike in Q12: 0.8 s falling evenly to 0.2 s at the
    // 20th and staying there.
    static std::int32_t MatchStep(std::int32_t i);
    // What a strike takes from a unit of `health` out of `maxHealth`: all above the cut.
    static float StrikeDamage(float health, float maxHealth, float percent, float burn);

    // A match strike on the unit at once (nothing for a statue, a dead or a gone unit).
    void StrikeNow(Unit& unit) const;

    bool IsFinishedCasting() const override;
    bool AiShouldCast(Team* side) const override;

    // Aims an existing bolt at a unit from above, with the scorch and spark at the unit;
    // visual only (engine random). Nothing when either is missing.
    static void SetupLightning(Lightning* bolt, const Unit* unit);
    // Aims an existing bolt from one unit's half height to another's. Nothing when any is missing.
    static void SetupLightningArc(Lightning* bolt, const Unit* from, const Unit* to);

    void awake() override;

    static void registerComponents();

protected:
    void Cast() override;

private:
    // What a strike needs once the spell may be gone.
    struct Strike {
        Unit* unit = nullptr;
        std::int32_t id = 0;
        std::shared_ptr<bool> alive;
        Team* side = nullptr;
        float percent = 0.5f;
        float burn = 2.0f;
        engine::TemplateRef bolt;
        bool There() const;
        bool Struckable() const;
    };

    engine::Routine StrikeLater(Strike strike, float delay);
    static void Thunder(const Strike& strike);
    static void BoltAndDamage(const Strike& strike);
    static void SpawnLightning(const engine::TemplateRef& prefab, engine::Vec3 at);
    static void ScorchAndSpark(engine::Vec3 at);
};

}  // namespace ardenfall
