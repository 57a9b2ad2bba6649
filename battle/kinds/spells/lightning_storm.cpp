/*
 * Turns one cast into a series of strikes on the enemy side, each carrying its own copy of the
 * unit's identity, the damage settings and the bolt template. A strike passes through a check of
 * its unit, the thunder, and then the bolt with damage and burn. In a match these run together in
 * one queued action, while offline a routine puts a lag between thunder and bolt. The static
 * helpers at the end draw the same kind of bolt without doing damage.
 */
#include "battle/kinds/spells/lightning_storm.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/engine_clock.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/wait.h"
#include "startup/cache/pools.h"
#include "startup/effects/lightning.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

using FixedPoint::FloatToQ12;

constexpr float kBoltHeight = 15.0f;
// Effects take their z from the unit's y plus this lift, so depth follows the height on the field.
constexpr float kDepthLift = 0.05f;

bool OnMatch() { return MatchManager::instance().isOnMatch; }

// The storm's bolt settings, also given to the bolts of other lightning.
void Brighten(Lightning& bolt) {
    bolt.ProbabilityAdditionalLightning = 0.5f;
    bolt.MaxTimeLifeSubLightning = 0.5f;
}

// From high above the unit (c to the side) down to it (g to the side, f below).
void AimFromAbove(Lightning& bolt, engine::Vec3 p, float c, float f, float g) {
    Brighten(bolt);
    // For a unit at (10, 2) with c = 3, f = 0.1 and g = -0.2, the bolt runs from (13, 17) to (9.8,
    // 1.9), both ends at depth 2.05.
    bolt.Create({p.x + c, p.y + kBoltHeight, p.y + kDepthLift}, {p.x + g, p.y - f, p.y + kDepthLift});
}

}  // namespace

// The token comes first because the unit may only be read while it holds; the id guards against a
// pooled object that now serves another unit.
bool LightningStorm::Strike::There() const {
    return alive && *alive && unit->id == id && unit->gameObject().activeSelf();
}

bool LightningStorm::Strike::Struckable() const { return There() && unit->type != UnitType::STATUE && !unit->IsDead(); }

// The index counts from 0: strike 0 waits 3276 (0.8 s), strike 10 about 2048 (0.5 s), and from 20
// on the wait is 819 (0.2 s).
std::int32_t LightningStorm::MatchStep(std::int32_t i) {
    return FixedPoint::IntMath::Lerp(3276, 819, std::min(i, 20), 20);
}

// Computed in 1/16777216 units: health and burn are scaled to that directly, and the product of
// two Q12 values has the same scale. With health and maximum 100, percent 0.5 and burn 2, the
// strike takes 100 - 24 - 50 = 26. At health 60 the sum is negative and the strike takes nothing.
float LightningStorm::StrikeDamage(float health, float maxHealth, float percent, float burn) {
    const std::int64_t h = FixedPoint::TruncToInt64(static_cast<double>(health) * 16777216.0);
    const std::int64_t b = FixedPoint::TruncToInt64(static_cast<double>(burn) * 16777216.0);
    const std::int64_t m = FixedPoint::FloatToFix64(maxHealth);
    const std::int64_t p = FixedPoint::FloatToFix64(percent);
    const std::int64_t amount = std::max<std::int64_t>(0, h - 12 * b - m * p);
    return static_cast<float>(static_cast<double>(amount) / 16777216.0);
}

void LightningStorm::awake() {
    // A team set beforehand is kept; the controlled battle's friendly side is only the fallback.
    if (team) return;
    if (const Battle* gc = Battle::Controlled()) team = gc->FriendlyTeam;
}

// Both must hold: the cooldown alone could end the spell while offline strikes are still waiting
// in its routines.
bool LightningStorm::IsFinishedCasting() const {
    return MatchHandle::time() >= _timeOfLastLightning && GetCooldownRatioRemaining() <= 0.0f;
}

bool LightningStorm::AiShouldCast(Team* side) const {
    if (!side || !side->enemyTeam || side->enemyTeam->stance != Team::Stance::ATTACK || !side->statue) return false;
    const std::int64_t army = FloatToQ12(side->enemyTeam->averageMilitaryPositionX);
    const std::int64_t statue = FloatToQ12(side->statue->transform().position().x);
    // 122880 is 30 units in Q12, so an attacking army averaging 25 units from the statue brings on
    // the storm and one at exactly 30 does not.
    return std::abs(army - statue) < 122880;
}

// Thunder, bolt and damage come in one call with no lag, and the spell's time of last lightning is
// left alone.
void LightningStorm::StrikeNow(Unit& unit) const {
    const Strike strike{&unit, unit.id, unit.lifeToken(), team, percentHealthToReduceToOnStrike, burnDamagePerSecond,
                        lightningPrefab};
    if (!strike.Struckable()) return;
    Thunder(strike);
    BoltAndDamage(strike);
}

void LightningStorm::Cast() {
    // Set before the early return, so a storm without an enemy side has no strike to wait for and
    // ends with its cooldown.
    _timeOfLastLightning = _castTime;
    if (!team || !team->enemyTeam) return;
    std::vector<Strike> strikes;
    for (Unit* u : team->enemyTeam->units) {
        // Only garrisoned units are left out here. A statue or dead unit still takes a place in
        // the series and lengthens the delays after it; its strike is dropped when it falls due.
        if (!u || u->IsGarrisoned()) continue;
        strikes.push_back(Strike{u, u->id, u->lifeToken(), team, percentHealthToReduceToOnStrike,
                                 burnDamagePerSecond, lightningPrefab});
    }
    if (OnMatch()) {
        std::int32_t delay = 0;
        for (std::size_t n = 0; n < strikes.size(); ++n) {
            // Delays add up from the cast, and even the first strike waits a full step: the first
            // is due at 0.8 s, the second at about 1.57 s.
            delay += MatchStep(static_cast<std::int32_t>(n));
            // Runs even after the spell has ended.
            MatchManager::instance().AddInvok(delay, [strike = strikes[n]] {
                if (!strike.Struckable()) return;
                Thunder(strike);
                BoltAndDamage(strike);
            });
        }
    } else {
        float delay = 0.0f;
        for (std::size_t n = 0; n < strikes.size(); ++n) {
            const float share = std::clamp(static_cast<float>(n) / 20.0f, 0.0f, 1.0f);
            // The match's pace in seconds with up to 0.1 s of scatter. The smallest step is 0.2 -
            // 0.1, so the strikes stay in order.
            delay += 0.8f - 0.6f * share + MatchHandle::Range(-0.1f, 0.1f);
            startRoutine(StrikeLater(strikes[n], delay));
        }
        // The spell's routines carry the strikes: it stays until the last one has landed.
        if (!strikes.empty()) _timeOfLastLightning = _castTime + delay + kStrikeLag;
    }
    SoundManager::PlaySoundUserInterface("backgroundthunder", 1.0f);
}

engine::Routine LightningStorm::StrikeLater(Strike strike, float delay) {
    co_await engine::WaitSeconds{delay};
    if (!strike.Struckable()) co_return;
    Thunder(strike);
    // Battle time: a paused battle holds the bolt and the damage back.
    co_await engine::WaitSeconds{kStrikeLag};
    // Weaker than the test before the thunder: a unit that died during the lag still gets its
    // bolt, one that is gone does not.
    if (!strike.There()) co_return;
    BoltAndDamage(strike);
}

void LightningStorm::Thunder(const Strike& strike) {
    SoundManager::PlayRandomSound("lightningspell", strike.unit->Position(), 0.4f, true, 50,
                                  SoundManager::MIXER_GROUP::DUCK2);
}

// The caller must have checked that the unit is there, since it is followed at once. Being static,
// this needs nothing from the spell, which may have ended.
void LightningStorm::BoltAndDamage(const Strike& strike) {
    Unit& unit = *strike.unit;
    const engine::Vec3 p = unit.Position();
    // Drawn every time, shown or not: in a match they are draws of the lockstep source.
    const float c = MatchHandle::Range(-5.0f, 5.0f);
    const float f = MatchHandle::Range(-0.1f, 0.1f);
    const float g = MatchHandle::Range(-0.5f, 0.5f);
    // This switch covers the picture only; damage and burn below don't depend on it.
    if (MatchManager::instance().shouldUseEffect) {
        if (strike.bolt) {
            engine::Object& object = engine::Object::instantiate(*strike.bolt);
            object.transform().setPosition({p.x, p.y, p.y + kDepthLift});
            if (auto* bolt = object.getComponentInChildren<Lightning>(true)) AimFromAbove(*bolt, p, c, f, g);
        }
        ScorchAndSpark(p);
    }
    // Without a side there is no direction for the hit, so the strike stays a mere picture.
    if (!strike.side) return;
    const float amount = StrikeDamage(unit.health, unit.MaxHealth(), strike.percent, strike.burn);
    unit.Damage(amount, static_cast<float>(strike.side->direction), nullptr, false, false, DamageType::NORMAL, false,
                std::nullopt, false);
    // Set even when the strike itself took nothing, so a unit already below the cut still burns.
    unit.Burn(strike.burn);
}

void LightningStorm::ScorchAndSpark(engine::Vec3 at) {
    for (const char* name : {"LightningGroundScorch", "LightningSpark"}) {
        if (engine::Object* effect = Pools::GetEffect(name)) effect->transform().setPosition({at.x, at.y, at.y + kDepthLift});
    }
}

void LightningStorm::SetupLightning(Lightning* bolt, const Unit* unit) {
    if (!bolt || !unit) return;
    const engine::Vec3 p = unit->Position();
    // These draws avoid the match source on purpose: a purely visual bolt must not shift the
    // numbers the battle draws next.
    const float c = engine_clock::RandomRange(-5.0f, 5.0f);
    const float f = engine_clock::RandomRange(-0.1f, 0.1f);
    const float g = engine_clock::RandomRange(-0.5f, 0.5f);
    AimFromAbove(*bolt, p, c, f, g);
    ScorchAndSpark(p);
}

void LightningStorm::SetupLightningArc(Lightning* bolt, const Unit* from, const Unit* to) {
    if (!bolt || !from || !to) return;
    Brighten(*bolt);
    const engine::Vec3 a = from->Position();
    const engine::Vec3 b = to->Position();
    // Unlike the bolt from above, the ends keep the units' own z. Scorch and spark go to the first
    // unit only.
    bolt->Create({a.x, a.y + from->GetHeight() * 0.5f, a.z}, {b.x, b.y + to->GetHeight() * 0.5f, b.z});
    ScorchAndSpark(a);
}

void LightningStorm::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<LightningStorm>("LightningStorm")
        .base<Spell>()
        .field("percentHealthToReduceToOnStrike", &LightningStorm::percentHealthToReduceToOnStrike)
        .field("burnDamagePerSecond", &LightningStorm::burnDamagePerSecond)
        .field("lightningPrefab", &LightningStorm::lightningPrefab)
        .field("_timeOfLastLightning", &LightningStorm::_timeOfLastLightning);
}

}  // namespace ardenfall
