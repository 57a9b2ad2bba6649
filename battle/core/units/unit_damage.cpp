// The damage pipeline: every loss of health of a unit goes through Unit::Damage, which
// turns a raw amount into the amount taken, shows it, applies the attacker's skin effects,
// removes the health and starts the death when it runs out.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_fix.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/core/units/voltaic_charge.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "startup/aa.h"
#include "startup/cache/memory_manager.h"
#include "startup/cache/pools.h"
#include "startup/effects/blood.h"
#include "startup/effects/effect_markers.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

using unit_tracks::AnimState;
using unit_fix::Fix;
using unit_fix::Fix64;
using unit_fix::Seconds;

// trunc(x × 2^24) in 64 bits: a share of a Q12 value kept in Q12.
std::int64_t Fix64Q24(float x) {
    // The factor is 4096 × 4096, so dividing the result by a Q12 value leaves a Q12 share. Taking
    // 30 from 120 gives 503316480 / 491520 = 1024, or 0.25.
    const double v = static_cast<double>(x) * 16777216.0;
    // The test is written as a negation so that NaN fails it too; converting NaN or an
    // out-of-range double to an integer is undefined in C++.
    if (!(v > -9223372036854775808.0 && v < 9223372036854775807.0)) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}
// c × m / d toward zero, held within 64 bits: absurd amounts or multipliers saturate
// instead of wrapping into a heal.
std::int64_t MulDiv(std::int64_t c, std::int64_t m, std::int64_t d) {
    // The product needs 128 bits before the division brings it back down. With c = 40960 (10.0), m
    // = 3 and d = 10 the result is 12288 (3.0). The divisor must not be 0; callers here pass
    // constants.
    const __int128 r = static_cast<__int128>(c) * m / d;
    if (r > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
    if (r < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}
std::int32_t Trunc(float x) { return FixedPoint::TruncToInt32(static_cast<double>(x)); }

bool SkinsApply() { return MatchManager::instance().CanUseSkin(1, 1); }
// Asks for the unit's own side and player, where SkinsApply asks with a fixed pair. A unit without
// a team asks with side 0.
bool SkinsApplyFor(const Unit& unit) {
    return MatchManager::instance().CanUseSkin(unit.team ? unit.team->direction : 0, unit.teamPlayerId);
}

// The selected unit of its own team player, steered by the player's stick.
bool PlayerControlled(const Unit& unit) {
    if (!unit.team) return false;
    // A team has two selection slots: player 1 uses the first, and any other player id the second.
    const Unit* selected = unit.teamPlayerId == 1 ? unit.team->unitSelected : unit.team->unitSelected2;
    return selected == &unit && !unit.isInCommandSelectTarget && !unit._shouldTeamController;
}

// Null without a battle. Callers compare it with the team of a unit that has one, so a missing
// battle simply matches nobody.
Team* LocalSide() {
    Battle* gc = Battle::Controlled();
    if (!gc) return nullptr;
    return MatchManager::instance().teamId == 1 ? gc->FriendlyTeam : gc->EnemyTeam;
}

MemoryManager* Memory() {
    Battle* gc = Battle::Controlled();
    return gc ? gc->memoryManager.get() : nullptr;
}

void PlayBattleSound(const std::string& sound, engine::Vec3 at, float volume, int priority) {
    SoundManager::PlayRandomSound(sound, at, volume, false, priority, SoundManager::MIXER_GROUP::DUCK2);
}


// Depth of a structure's picture: its first renderer's.
float RendererZ(const Unit& unit) {
    if (const auto* renderer = unit.gameObject().getComponentInChildren<engine::Renderer>()) {
        return renderer->gameObject().transform().position().z;
    }
    return unit.Position().z;
}

// The chips' counts come from a generator of their own, never from the match source.
engine::Random& ChipRandom() {
    // Drawing chips from the match source would shift its later draws just on those devices that
    // show chips, and their matches would drift apart.
    static engine::Random random;
    return random;
}

void Unlock(BattleAchievement achievement) { Hooks().UnlockAchievement(achievement); }

constexpr const char* kSwordUpgrade = "zazevovaro_sword";  // the sword fighter's sword upgrade key
// One step above 2 × 4096, because the test is "less than": a gap of exactly 8192 still stays
// silent.
constexpr std::int64_t kPainSoundGap = 8193;     // more than 2 s
// 5 × 4096 + 1 for the same reason: a unit hit exactly 5 s ago, 20480, still counts.
constexpr std::int32_t kHurricaneWindow = 20481;  // 5 s
// About 1.3: an amount of 10.0 (40960) becomes 53240, just under 13.0.
constexpr std::int32_t kZombieBonus = 5324;       // BONUS_TO_ZOMBIE_RATIO in Q12

}  // namespace

// ---------------------------------------------------------------- entry points

void Unit::Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                  DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                  bool canApplyDamageToback) {
    // The parameters live for this call alone, so the crit flag or damage type that the pipeline
    // changes does not reach the caller. The overload taking a reference does show its caller
    // those changes.
    DamageParameters parameters;
    parameters.isCrit = isCrit;
    parameters.isBlockable = isBlockable;
    parameters.isHeadshot = isHeadShot;
    parameters.canApplyDamageToBack = canApplyDamageToback;
    parameters.arrowHitLocation = arrowHitLocation;
    parameters.direction = direction;
    parameters.damageType = damageType;
    Damage(amount, inflictor, parameters);
}

// Runs the whole pipeline in a fixed order. The modifiers come first because they may turn the
// blow into a crit, which the number and the blood then show. What is shown and reflected is
// handled while health still has its old value; the death follows once it is removed.
void Unit::Damage(float amount, Unit* inflictor, DamageParameters& damageParameters) {
    if (Fix(health) <= 0) return;  // already dead: one death per life
    if (std::isnan(amount)) return;  // no amount at all: nothing to take
    ApplySound(inflictor, &damageParameters);
    const bool back = ItHitToBack(inflictor, &damageParameters);
    const float taken = ApplyDamageModifiersBeforeHealthTick(amount, inflictor, &damageParameters);
    CreateHealthTick(taken, inflictor, &damageParameters);
    CreateParticleDamageEffects(taken, inflictor, &damageParameters);
    // The attacker may die from this while the present blow is still being worked through, and the
    // steps below go on using its pointer.
    ApplyDamageReflect(taken, inflictor, &damageParameters);

    const std::int64_t maxQ12 = Fix64(MaxHealth());
    // A maximum of 0 gives a share of 0 instead of a division by zero.
    const float share = maxQ12 == 0 ? 0.0f : Seconds(Fix64Q24(taken) / maxQ12);
    ApplyHitAnimation(share, back, damageParameters.isHeadshot);

    ApplyBurn(inflictor, &damageParameters);
    // Slow comes after burn on purpose of effect: burning clears a slow, so in the other order a
    // blow that does both would lose its slow.
    ApplySlow(inflictor);
    ApplyFreeze(inflictor);
    RemoveHealth(taken);
    ApplyLifeSteal(taken, inflictor);
    if (Fix(health) <= 0) KillAfterTakingDamage(inflictor, &damageParameters);
    if (inflictor) inflictor->DamagedATarget();
    // Comes after the possible death, so lightning summoned here starts from a unit whose health
    // is already settled.
    ApplyCharge(inflictor, &damageParameters);
}

void Unit::DamagedATarget() { _lastTimeDamagedATarget = MatchHandle::time(); }

// ---------------------------------------------------------------- amount taken

bool Unit::IsHitToBack(float direction, const Unit* inflictor) const {
    // A blow travelling the way the unit faces comes from behind: facing 1 and direction 1 mean
    // the attacker struck from the left. Without an inflictor there is no back hit.
    return inflictor != nullptr && directionFacing == direction;
}

bool Unit::ItHitToBack(Unit* inflictor, const DamageParameters* damageParameters) const {
    // True implies that both pointers are set, and ApplyDamageModifiersBeforeHealthTick relies on
    // that when it uses them unchecked.
    return damageParameters && damageParameters->canApplyDamageToBack &&
           IsHitToBack(damageParameters->direction, inflictor) && type != Type::STATUE &&
           !damageParameters->isHeadshot;
}

bool Unit::IsInHurricanTornado() const {
    // 64-bit, so "long ago" (-524288 s) stays long ago instead of wrapping round.
    return Fix64(MatchHandle::time()) - Fix64(lastHurricanTime) < kHurricaneWindow;
}

// Scales the raw amount step by step in Q12 and returns what health will lose. For a 10.0 blow
// (40960) with a damageMultiplier of 1.5 the value goes to 61440; a block leaves 18432, and a back
// hit doubles that to 36864, so 9.0 is returned. It also changes damageParameters and stamps the
// time and source of the damage.
float Unit::ApplyDamageModifiersBeforeHealthTick(float amount, Unit* inflictor, DamageParameters* damageParameters) {
    auto& match = MatchManager::instance();
    Battle* gc = Battle::Controlled();
    // Applied to amount itself and not to c, so the damage types returned early below carry the
    // difficulty factor too.
    if (!match.isOnMatch && gc && team && team == gc->FriendlyTeam && Battle::CurrentLevel()) {
        amount *= Battle::CurrentLevel()->difficultyModifiers.damage;
    }
    std::int64_t c = Fix64(amount);
    if (inflictor) {
        // The larger divisor halves the blow of an attacker still within the hurricane window.
        c = MulDiv(c, Fix64(inflictor->damageMultiplier), inflictor->IsInHurricanTornado() ? 8192 : 4096);
    }
    // Three tenths of the blow get through. The block time is stamped even for damage types whose
    // amount is returned uncut below.
    if (CanBlockAttack()) {
        BlockAttack();
        c = MulDiv(c, 3, 10);
    }
    if (ItHitToBack(inflictor, damageParameters)) {
        // The crit flag is set here for the display steps that follow; the doubling itself is the
        // next line.
        damageParameters->isCrit = true;
        c = MulDiv(c, 2, 1);
        if (PlayerControlled(*inflictor) && inflictor->team == LocalSide()) {
            Unlock(BattleAchievement::DAMAGE_FROM_BEHIND);
        }
    }
    // Steered attackers use a multiplier of their own on top of damageMultiplier, except against
    // barricades.
    if (type != Type::BARRICADE && inflictor && PlayerControlled(*inflictor)) {
        c = MulDiv(c, Fix64(inflictor->userControlledDamageMultiplier), 4096);
    }
    // Stamped before the early return, so burns and poison count as damage as well. Damage without
    // a source sets lastInflictor to null.
    lastDamagedTime = MatchHandle::time();
    lastInflictor = inflictor;

    // Damage without an inflictor skips this block and keeps its scaled value, whatever its type.
    // With one, a type other than NORMAL discards c.
    if (damageParameters && inflictor) {
        // Burns, poison, chain lightning and critical hits keep their amount.
        if (damageParameters->damageType != DamageType::NORMAL) return amount;
        // The type changes to CRIT after the test for NORMAL above, so this blow keeps its scaled
        // amount while the later steps treat it as a crit.
        if (SkinsApply() && isZombie) {
            const Skin* skin = inflictor->GetCurrentSkin();
            if (skin && skin->hasBonusToZombie) {
                damageParameters->damageType = DamageType::CRIT;
                c = MulDiv(c, kZombieBonus, 4096);
            }
        }
    }

    // k is a percentage, applied when the position matches the tower's x exactly. With k = 20 a
    // 10.0 blow becomes 8.0 if this unit's own king holds the tower and 12.0 if the enemy's king
    // does.
    if (team && team->tower) {
        const Tower& tower = *team->tower;
        const float towerX = tower.Position().x;
        const std::int64_t k = tower.kingDamageCoefficient;
        if (team->king && tower.captrue == team->king && lastPosition() == towerX) {
            c = MulDiv(c, 100 - k, 100);
        } else if (Team* enemy = team->enemyTeam;
                   enemy && enemy->king && tower.captrue == enemy->king && enemy->lastPosition == towerX) {
            c = MulDiv(c, 100 + k, 100);
        }
    }
    // ProtectPower is the part that still gets through, so a smaller value protects more: 0.25
    // (1024) turns 10.0 into 2.5.
    if (Fix(MatchHandle::time()) < Fix(ProtectEndTime)) c = MulDiv(c, Fix(ProtectPower), 4096);
    // Seconds just turns Q12 into a float; here the value is an amount, not a time.
    return Seconds(c);
}

// ---------------------------------------------------------------- what the hit shows

HealthTick::DisplayType Unit::DisplayTypeFromDamageType(DamageType damageType) {
    // There is no default case, so a compiler that checks enum switches can point out a damage
    // type added later.
    switch (damageType) {
        case DamageType::FIRE: return HealthTick::DisplayType::FIRE;
        case DamageType::CRIT: return HealthTick::DisplayType::CRIT;
        case DamageType::POISON: return HealthTick::DisplayType::POISON;
        case DamageType::VOLTAIC: return HealthTick::DisplayType::VOLTAIC;
        case DamageType::NORMAL: break;
    }
    return HealthTick::DisplayType::NORMAL;
}

void Unit::CreateHealthTick(float amount, Unit* inflictor, const DamageParameters* damageParameters) {
    if (!damageParameters || !inflictor || !MatchManager::instance().shouldUseEffect) return;
    // Both tests must hold to drop the number: with healthTicks at 15 a sixteenth active one is
    // still let through and the next refused, while below 15 there is no limit here.
    if (const MemoryManager* memory = Memory();
        memory && memory->healthTicks >= 15 && memory->healthTickActives >= memory->healthTicks + 1) {
        return;
    }
    engine::Object* effect = Pools::GetEffect("HealthTick");
    if (!effect) return;
    HealthTick* tick = effect->getComponentInChildren<HealthTick>(true);
    if (!tick) return;

    engine::Vec3 at = Position();
    if (engine::Renderer* renderer = gameObject().getComponentInChildren<engine::Renderer>()) {
        const engine::Bounds b = renderer->worldBounds();
        if (!b.empty()) {
            const engine::Vec2 centre = b.center();
            at = {centre.x, centre.y, renderer->gameObject().transform().position().z};
            // Lifts the number from the centre by half the height over 1.8: a picture 3.6 high
            // gives 1.0, which is 0.8 below its top.
            if (type != Type::BARRICADE) at.y += b.size().y * 0.5f / 1.8f;
        }
    }
    // A barricade's number appears at the attacker's height, and slightly off its depth, because
    // the wall's own centre may be far from the blow.
    if (type == Type::BARRICADE) {
        const engine::Vec3 from = inflictor->Position();
        at = {at.x, from.y, from.z - 0.2f};
    } else if (skeletonAnimation) {
        const engine::Vec3 local = skeletonAnimation->gameObject().transform().localPosition();
        at.x += local.x;
        at.y += local.y;
    }
    // The number shown drops its fraction, so 12.9 reads 12, while the share of maximum health
    // uses the full amount.
    tick->init(Trunc(damageParameters->direction), at, std::to_string(Trunc(amount)),
               DisplayTypeFromDamageType(damageParameters->damageType), damageParameters->isCrit,
               amount / MaxHealth());
}

void Unit::CreateParticleDamageEffects(float amount, Unit* inflictor, const DamageParameters* damageParameters) {
    if (type != Type::BARRICADE && type != Type::STATUE) {
        CreateBloodSplat(amount, inflictor, damageParameters);
        return;
    }
    // Chips are only a look: nothing here may touch the match state, since a device without
    // the emitter (a server, a replay, a level without one) skips all of it.
    StoneParticleSystem* stone = StoneParticleSystem::instance;
    if (!stone) return;
    // The wait runs on the battle clock: in a match the engine clock stands still.
    const float now = MatchHandle::time();
    // The emitter is shared, so chips from one structure hold back those of another for 0.3 s.
    if (now - stone->lastDamagedTime < 0.3f) return;
    // Tested before the time is stamped, so damage without a source does not use up the wait.
    if (!inflictor) return;
    stone->lastDamagedTime = now;
    const engine::Vec3 at = Position();
    engine::Transform& emitter = stone->gameObject().transform();
    engine::ParticleSystem* particles = stone->particleSystem;
    // The chips leave along a line across the hit point: our emitter's circle spans it.
    auto shapeLength = [particles](float length) {
        if (particles) particles->settings.shapeRadius = length * 0.5f;
    };
    std::int32_t count = 0;
    if (type == Type::STATUE) {
        shapeLength(2.0f);
        emitter.setPosition({at.x, at.y, RendererZ(*this)});
        // An arrow chips a narrower spot, 0.4 instead of 2.0 across, at the place it struck.
        if (damageParameters && damageParameters->arrowHitLocation) {
            shapeLength(0.4f);
            emitter.setPosition(*damageParameters->arrowHitLocation);
        }
        count = 2 + ChipRandom().range(0, 3);
    } else {
        emitter.setPosition({at.x, at.y, RendererZ(*this)});
        count = 1 + ChipRandom().range(0, 2);
    }
    if (particles) particles->emit(count);
}

void Unit::CreateBloodSplat(float amount, Unit* inflictor, const DamageParameters* damageParameters) {
    if (!MatchManager::instance().shouldUseEffect) return;
    if (const MemoryManager* memory = Memory(); memory && memory->directionalBloodActives >= 15 &&
                                                memory->directionalBloodActives >= memory->directionalBloods) {
        return;
    }
    static const std::string kBlood = "DirectionalBlood";  // too long to fit a string's own buffer
    engine::Object* effect = Pools::GetEffect(kBlood);
    if (!effect) return;
    const engine::Vec3 at = Position();
    effect->transform().setPosition(at);

    // Later choices override earlier ones: poison colour wins over the enemy side's colour, which
    // wins over the unit's own.
    Color colour = bloodColor;
    if (Battle::Controlled() && team && team == Battle::Controlled()->EnemyTeam) colour = enemyBloodColor;
    if (damageParameters && damageParameters->damageType == DamageType::POISON) colour = poisonDamageColor;

    // The share test runs in 64 bits: a 32-bit product wraps for blows of 128 and more.
    const std::int64_t maxQ12 = Fix(MaxHealth());
    const bool bigShare = maxQ12 > 0 && Fix64Q24(amount) / maxQ12 > 2048;
    // health still holds its value from before the blow, so the last test asks whether this amount
    // takes it below zero. A blow that leaves exactly 0 needs one of the other two reasons.
    const bool strong = bigShare || (damageParameters && damageParameters->isCrit) || health - amount < 0.0f;
    float hitHeight = 0.0f;
    if (damageParameters && damageParameters->arrowHitLocation) {
        // Height above the unit's position, taken in Q12: an arrow at 2.5 on a unit at 1.0 gives
        // 1.5. Without an arrow it stays 0.
        hitHeight = Seconds(static_cast<std::int64_t>(Fix(damageParameters->arrowHitLocation->y)) - Fix(at.y));
    }
    if (DirectionalBlood* blood = effect->getComponentInChildren<DirectionalBlood>(true)) {
        blood->Setup(strong, engine::Color{colour.r, colour.g, colour.b, colour.a}, hitHeight,
                     Trunc(damageParameters ? damageParameters->direction : 0.0f));
    }
    float s = 0.0f;
    if (inflictor) {
        s = inflictor->Position().x >= at.x ? -1.0f : 1.0f;
    } else {
        s = team ? static_cast<float>(-team->direction) : -1.0f;
    }
    // Mirrors the effect by the attacker's side, or by team direction when there is no attacker. A
    // pooled object may still carry the scale of its last use, so it is set on each splat.
    effect->transform().setLocalScale({s, 1.0f, 1.0f});
}

// ---------------------------------------------------------------- skin effects of the attacker

void Unit::ApplyDamageReflect(float amount, Unit* inflictor, const DamageParameters* damageParameters) {
    // The skin belongs to the unit that was hit, so its own side and player decide whether the
    // skin applies.
    if (!currentSkin || !SkinsApplyFor(*this)) return;
    const Skin* skin = GetCurrentSkin();
    if (!skin || !skin->hasDamageReflect || !inflictor || !inflictor->CanReceiveReflectDamage()) return;
    // No inflictor on the way back: it is never reflected again, shows no number, sets no burn.
    const float reflected = Seconds(static_cast<std::int64_t>(Fix(amount)) / 5);
    inflictor->Damage(reflected, damageParameters ? damageParameters->direction : 0.0f, nullptr, false, false,
                      DamageType::FIRE, false, std::nullopt, true);
}

void Unit::ApplyBurn(Unit* inflictor, const DamageParameters* damageParameters) {
    if (!inflictor) return;
    const bool fire = damageParameters && damageParameters->damageType == DamageType::FIRE;
    float rate = 0.0f;
    if (fire) {
        rate = 5.0f;
    } else {
        const Skin* skin = inflictor->GetCurrentSkin();
        // Without fire damage, a burn needs a steered attacker whose skin carries it.
        if (!skin || !skin->hasUserControlledBurn || !SkinsApplyFor(*inflictor) || !PlayerControlled(*inflictor)) {
            return;
        }
        rate = 8.0f;
    }
    hasBeenSlowed = false;  // fire thaws a slow
    Burn(rate);
}

void Unit::ApplySlow(Unit* inflictor) {
    if (!inflictor) return;
    const Skin* skin = inflictor->GetCurrentSkin();
    if (!skin || !skin->hasSlowWhenDamageEnemy || !SkinsApplyFor(*inflictor)) return;
    // The skin is recognised by the letters "Ice" in its name, so renaming one changes whether its
    // slow also ends a burn.
    if (skin->Name().find("Ice") != std::string::npos) {
        // 14 s ago: older than the 13 s a burn lasts, so ice puts it out.
        burnStartTime = Seconds(static_cast<std::int64_t>(Fix(MatchHandle::time())) - 57344);
    }
    Slow(true, 1.0f);
}

void Unit::ApplyFreeze(Unit* inflictor) {
    if (!inflictor) return;
    const Skin* skin = inflictor->GetCurrentSkin();
    if (!skin || !skin->hasUserControlledFreeze || !SkinsApplyFor(*inflictor) || !PlayerControlled(*inflictor)) return;
    Freeze();
}

void Unit::RemoveHealth(float amount) {
    // Subtracts as unsigned because signed overflow is undefined. The result is not held at 0: 3.0
    // less 5.0 gives 12288 - 20480 = -8192, or -2.0, and the death test accepts that.
    const auto left = static_cast<std::int32_t>(static_cast<std::uint32_t>(Fix(health)) -
                                                static_cast<std::uint32_t>(Fix(amount)));
    health = Seconds(left);
    lastHealthChange = MatchHandle::time();
    if (team) {
        team->lastTeamDamagedTime = MatchHandle::time();
        // Hits on units that attack regardless do not mark the team as provoked.
        if (!doesAlwaysAttack()) team->lastTeamAgroedTime = MatchHandle::time();
    }
}

void Unit::ApplyLifeSteal(float amount, Unit* inflictor) {
    if (!inflictor || !SkinsApply()) return;
    const Skin* skin = inflictor->GetCurrentSkin();
    if (!skin || !skin->hasLifeSteal || !(inflictor->health < inflictor->MaxHealth())) return;
    // One point for every full 5.0 of damage, since 20480 is 5 × 4096: a blow of 12 gives 49152 /
    // 20480 = 2. The remainder is dropped with each blow, so blows under 5.0 give nothing.
    inflictor->lifeStealed += static_cast<std::int32_t>(static_cast<std::int64_t>(Fix(amount)) / 20480);
    if (AA::DebugFlag) {
        auto* world = engine::World::currentOrNull();
        engine::logger("battle")->info("{} ApplyLifeSteal ", world ? world->time().unscaledTime() : 0.0f);
    }
}

// Pays out the points gathered by the other overload in one heal and then empties the store, so no
// point is healed twice.
void Unit::ApplyLifeSteal() {
    if (lifeStealed <= 0) return;
    Heal(lifeStealed, false, false);
    lifeStealed = 0;
}

void Unit::ApplyCharge(Unit* inflictor, const DamageParameters* damageParameters) {
    // Voltaic damage is left out so that the lightning cannot charge its own source.
    if (!damageParameters || !inflictor || damageParameters->damageType == DamageType::VOLTAIC) return;
    if (!SkinsApply()) return;
    const Skin* skin = inflictor->GetCurrentSkin();
    if (!skin || !skin->hasVoltaicCharge) return;
    // The component is added with the first charging blow, so the template does not need one.
    auto* charge = inflictor->gameObject().getComponent<VoltaicCharge>();
    if (!charge) charge = &inflictor->gameObject().addComponent<VoltaicCharge>();

    bool spend = false;
    if (Team* side = inflictor->team) {
        const Unit* selected = inflictor->teamPlayerId == 1 ? side->unitSelected : side->unitSelected2;
        // A steered attacker may spend from two charges on, while an enemy unit offline waits for
        // the full charge. An attacker without a team just keeps adding.
        const bool steered = selected == inflictor && !inflictor->_shouldTeamController && charge->GetCharge() >= 2;
        Battle* gc = Battle::Controlled();
        const bool enemyFull = !MatchManager::instance().isOnMatch && gc && side == gc->EnemyTeam &&
                               charge->GetCharge() == charge->GetMaxCharge();
        spend = steered || enemyFull;
    }
    if (spend) {
        charge->SummonChargedLightning(this, inflictor);
    } else {
        charge->AddCharge();
    }
}

// ---------------------------------------------------------------- hit reaction

void Unit::ApplyHitAnimation(float damagePercentOfHealth, bool isFront, bool isHead) {
    if (!CanApplyHitAnimation()) return;
    // Picked before the track is examined, so the random draw does not depend on whether the
    // reaction can be shown.
    const std::string& name = SelectHitAnimation(damagePercentOfHealth, isFront, isHead);
    if (name.empty()) return;
    platform::AnimationState* state = AnimState(*this);
    if (!state) return;
    // The remembered reaction counts only while it still plays on its track.
    if (currentHitAnimation && state->getCurrent(3) == currentHitAnimation && currentHitAnimation->trackTime() <= 0.3f) {
        return;
    }
    // Track 3 is emptied at once, so the new reaction blends in from nothing over 0.05 s. The
    // empty animation queued at the end fades it out again over 0.1 s.
    state->setEmptyAnimation(3, 0.0f);
    platform::TrackEntry* entry = state->setAnimation(3, name, false);
    if (!entry) {
        currentHitAnimation = nullptr;
        return;
    }
    currentHitAnimation = entry;
    entry->mixDuration = 0.05f;
    HitAnimationAlphaUpdate(entry);
    state->addEmptyAnimation(3, 0.1f, entry->duration());
}

const std::string& Unit::SelectHitAnimation(float damagePercentOfHealth, bool isFront, bool isHead) {
    // Exactly half of the maximum health still counts as small.
    const bool small = damagePercentOfHealth <= 0.5f;
    const std::vector<std::string>* list = nullptr;
    if (isHead) {
        if (isFront) list = small ? &hitFrontHeadSmall : &hitFrontHeadBig;
        else list = small ? &hitBackHeadSmall : &hitBackHeadBig;
    } else {
        if (isFront) list = small ? &hitFrontMidSmall : &hitFrontMidBig;
        else list = small ? &hitBackMidSmall : &hitBackMidBig;
    }
    return PickAnimationFromArray(*list);
}

const std::string& Unit::PickAnimationFromArray(const std::vector<std::string>& anims) const {
    static const std::string none;
    if (anims.empty()) return none;
    // The upper bound has to be exclusive, as the result is used as an index; an empty list has
    // returned before any draw is made.
    return anims[static_cast<std::size_t>(MatchHandle::Range(0, static_cast<std::int32_t>(anims.size())))];
}

void Unit::HitAnimationAlphaUpdate(TrackEntry* trackEntry) {
    if (!trackEntry) return;
    float t = trackEntry->trackTime();
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    // Strongest at the start and gone after 1 s. With hitAnimationAlpha 1.0 the value begins at
    // 0.9, and at 0.5 s it is 0.9 × (1 - 0.875) = 0.1125.
    trackEntry->alpha = hitAnimationAlpha * 0.9f * (1.0f - EaseOutCubic(t));
}

// Works out 1 - (1 - x)³ in Q12, dividing between the products to keep the scale. For x = 0.5, a
// is 2048, the cube comes to 512, and 3584 / 4096 gives 0.875. The caller holds x within 0 to 1.
float Unit::EaseOutCubic(float x) {
    const std::int64_t a = 4096 - Fix(x);
    return Seconds(4096 - a * (a * a / 4096) / 4096);
}

// ---------------------------------------------------------------- death

bool Unit::HasBeenKilled(float health) { return health <= 0.0f; }

// Achievements are counted before Kill runs, while the unit has not yet gone through its death.
// Without parameters neither the kind nor the direction of the death is known, so Kill is not
// called.
void Unit::KillAfterTakingDamage(Unit* inflictor, const DamageParameters* damageParameters) {
    if (inflictor && PlayerControlled(*inflictor)) UpdateAchievementsForUnitControlledKills(inflictor, this);
    if (!damageParameters) return;
    const bool spearHeadShot = damageParameters->isHeadshot && inflictor && inflictor->type == Type::RARUZEZE;
    Kill(damageParameters->isHeadshot, static_cast<float>(Trunc(damageParameters->direction)), spearHeadShot,
         inflictor);
}

void Unit::UpdateAchievementsForUnitControlledKills(Unit* inflictor, Unit* /*target*/) {
    // Kill records belong to the local player's own units only.
    if (!inflictor || !inflictor->team || inflictor->team != LocalSide() ||
        inflictor->teamPlayerId != MatchManager::instance().playerId) {
        return;
    }
    auto& match = MatchManager::instance();
    switch (inflictor->type) {
        case Type::ZAZEVOVARO:
            // This kill counts once the attacker's own player has at least the first level of the
            // sword upgrade.
            if (match.GetUpgradeLevel(kSwordUpgrade, inflictor->team->direction,
                                      inflictor->teamPlayerId) > 0) {
                Unlock(BattleAchievement::FIRST_KILL_AS_ZAZEVOVARO);
            }
            break;
        case Type::ARCHER: {
            Unlock(BattleAchievement::FIRST_KILL_AS_ARCHER);
            // The third campaign level's battle challenge counts the steered archer's kills.
            Battle* gc = Battle::Controlled();
            if (gc && gc->BattleReward && Hooks().CampaignMapLevel() == 3) gc->BattleReward->CurNum += 1;
            break;
        }
        case Type::RARUZEZE: Unlock(BattleAchievement::FIRST_KILL_AS_RARUZEZE); break;
        case Type::DORURURU: Unlock(BattleAchievement::FIRST_KILL_AS_DORURURU); break;
        case Type::GIANT: Unlock(BattleAchievement::FIRST_KILL_AS_GIANT); break;
        default: break;
    }
}

// ---------------------------------------------------------------- sounds

bool Unit::ShouldPlayDamageSounds(const DamageParameters* damageParameters) {
    // Fire hurts silently; this covers reflected damage as well, which arrives as FIRE.
    return damageParameters && damageParameters->damageType != DamageType::FIRE;
}

void Unit::ApplySound(Unit* inflictor, const DamageParameters* damageParameters) {
    if (ShouldPlayDamageSounds(damageParameters)) PlayDamageSound(inflictor);
}

void Unit::PlayDamageSound(Unit* inflictor) {
    if (CanHide()) return;
    PlayPainSound();
    const engine::Vec3 at = Position();
    if (type == Type::STATUE || type == Type::BARRICADE) {
        // Written to the member, so the stone sound replaces the template's own for later hits
        // too. Other units play the flesh sound in addition to their impactSound.
        impactSound = "ImpactStone";
    } else {
        PlayBattleSound("ImpactFlesh", at, 0.3f, 255);
    }
    if (inflictor) {
        std::string strike = inflictor->strikeSound;
        const bool shieldBearer = inflictor->type == Type::RARUZEZE || inflictor->type == Type::RARUZEZE_GOLD ||
                                  inflictor->type == Type::RARUZEZE_ELITE;
        if (shieldBearer) {
            if (const platform::AnimationState* state = AnimState(*inflictor)) {
                const platform::TrackEntry* body = state->getCurrent(0);
                // The shield strike is chosen by the exact name of the animation on the attacker's
                // track 0, so renaming that animation brings back the normal strike sound.
                if (body && body->name() == "Raruzeze-Block-Attack2") strike = "StrikeShield";
            }
        }
        PlayBattleSound(strike, at, 0.3f, 254);
    }
    PlayBattleSound(impactSound, at, 0.4f, 253);
}

void Unit::PlayPainSound() {
    const std::int64_t now = Fix64(MatchHandle::time());
    // Blows in quick succession share one cry; the other impact sounds are not held back by this
    // gap.
    if (now - Fix64(_lastTimePainSound) < kPainSoundGap) return;
    if (!CanHide()) {
        SoundManager::PlayRandomSound(painSound, Position(), 1.5f, false, 200, SoundManager::MIXER_GROUP::DUCK2);
    }
    _lastTimePainSound = MatchHandle::time();
}

}  // namespace ardenfall
