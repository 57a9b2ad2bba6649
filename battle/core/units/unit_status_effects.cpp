// Burn, slow, freeze, poison, stun, stone, electrified and the voltaic charge's chain
// lightning. Each effect is a flag or a time window on the unit; nothing is queued.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/charge_gauge.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_fix.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/core/units/voltaic_charge.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/wait.h"
#include "engine/physics/rigidbody_2d.h"
#include "startup/cache/pools.h"
#include "startup/effects/lightning.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

using unit_tracks::AnimState;


// The stone look and the side colours are two palette colours of the figure's shader.
void SetPalette(Unit& unit, Color replace, Color with) {
    // The skeleton renderer is preferred and the skeleton animation is the fallback; with neither
    // there is nothing to colour.
    engine::Renderer* renderer = unit.skeletonRenderer ? unit.skeletonRenderer : unit.skeletonAnimation;
    if (!renderer) return;
    renderer->properties.setColor("_ColorToReplace", engine::Color{replace.r, replace.g, replace.b, replace.a});
    renderer->properties.setColor("_ColorBlackIsReplacedWith", engine::Color{with.r, with.g, with.b, with.a});
}

using unit_fix::Fix;
using unit_fix::Fix64;
using unit_fix::Seconds;

// Match time in 4096ths of a second, the unit of the windows below.
std::int64_t Now() { return Fix(MatchHandle::time()); }

bool SkinsApply() { return MatchManager::instance().CanUseSkin(1, 1); }

constexpr std::int64_t kBurnPeriod = 53248;     // 13 s
// 4 s is 16384, so one more makes a gap of exactly 4 s still too short for UpdateBurn's "less
// than" test.
constexpr std::int64_t kBurnTickGap = 16385;    // more than 4 s
constexpr std::int64_t kFreezePeriod = 5324;    // 1.3 s
// 8 s is 32768; with the "less than" test in IsInElectric, exactly 8 s still counts as inside the
// window.
constexpr std::int32_t kElectricWindow = 32769; // 8 s
constexpr float kArcReach = 4.0f;

// Every layer of the match timeline runs at the skeleton's speed.
void TimelineTakes(Unit& unit, float timeScale) {
    if (!unit.unitStatus) return;
    for (auto& layer : unit.unitStatus->states) {
        if (layer) layer->timeScale = timeScale;
    }
}

}  // namespace

// ---------------------------------------------------------------- burn

void Unit::Burn(float burnAmount) {
    // A new burn replaces the amount and restarts the 13 s; amounts do not add up. burnLastBurn
    // stays as it was, so burning again cannot bring the next tick forward.
    _currentBurnDamagePerSecond = burnAmount;
    burnStartTime = MatchHandle::time();
}

bool Unit::IsBurnt() const { return Now() - Fix(burnStartTime) < kBurnPeriod; }

void Unit::UpdateBurn() {
    if (!IsBurnt()) return;
    if (Now() - Fix(burnLastBurn) < kBurnTickGap) return;
    // The whole amount lands on each tick and is not multiplied by the seconds since the last one.
    // If no tick was recent, the first comes at the next update and the others a little over 4 s
    // apart, so one 13 s burn gives at most four.
    const float tick = Seconds(Fix(_currentBurnDamagePerSecond));
    const float direction = team ? static_cast<float>(-team->direction) : 0.0f;
    Damage(tick, direction, nullptr, false, false, DamageType::FIRE, false, std::nullopt, true);
    // Stamped with the current time, not the time the tick was due, so a late update shifts the
    // following ticks and never causes a burst to catch up.
    burnLastBurn = MatchHandle::time();
}

// ---------------------------------------------------------------- slow

void Unit::Slow(bool showEffect, float timeToSlowFor) {
    // The end time is overwritten, so a short slow applied during a long one ends it sooner.
    timeSlowStops = Seconds(Fix64(MatchHandle::time()) + Fix64(timeToSlowFor));
    slowStartTime = MatchHandle::time();
    // The flag is tested here and set only afterwards, so renewing a running slow does not spawn
    // another flake.
    if (MatchManager::instance().shouldUseEffect && showEffect && !hasBeenSlowed) {
        if (engine::Object* flake = Pools::GetEffect("SnowFlake")) {
            flake->transform().setPosition(Position() + engine::Vec3{0, 1, 0});
        }
    }
    hasBeenSlowed = true;
}

void Unit::UpdateSlow() {
    if (!hasBeenSlowed) return;
    platform::AnimationState* state = AnimState(*this);
    // Once the time is up the speed goes back to 1 a single time; clearing the flag stops later
    // updates from overwriting it.
    if (Fix(timeSlowStops) < Now()) {
        if (state) state->timeScale = 1.0f;
        hasBeenSlowed = false;
        return;
    }
    // Written again on each update while the slow lasts, except during a fall, whose animation
    // keeps its own speed.
    if (!IsFalling() && state) state->timeScale = GetSlowTimeScale();
}

// A tornado only hides the slow from callers: the flag and the timer go on, and UpdateSlow still
// runs on them.
bool Unit::IsSlowed() const { return hasBeenSlowed && !IsInHurricanTornado(); }

// ---------------------------------------------------------------- freeze

void Unit::Freeze() {
    if (!CanBeFrozen()) return;
    // A new freeze restarts the 1.3 s without restarting the thaw.
    if (!hasBeenFrozen) _freezeTimeScale = 1.0f;
    freezeStartTime = MatchHandle::time();
    hasBeenFrozen = true;
}

void Unit::UpdateFreeze() {
    if (!hasBeenFrozen) return;
    platform::AnimationState* state = AnimState(*this);
    // Thawing needs strictly more than 1.3 s since the latest Freeze, and puts the speed back to 1
    // whatever it was before.
    if (Now() - Fix(freezeStartTime) > kFreezePeriod) {
        if (state) state->timeScale = 1.0f;
        hasBeenFrozen = false;
    } else if (!IsFalling() && state) {
        // Nearly stopped counts as stopped: the body's velocity is cleared as well, so a frozen
        // unit does not slide on.
        if (state->timeScale < 0.1f) {
            if (MatchManager::instance().isOnMatch) {
                if (analogPhysics) analogPhysics->Velocity(FixedPoint::VInt2{0, 0});
            } else {
                if (rigidbody2d) rigidbody2d->setVelocity({0.0f, 0.0f});
            }
            state->timeScale = 0.0f;
        } else {
            // In a match the speed drops to 0 at once, and the next update that finds it there
            // takes the branch above and clears the velocity.
            float scale = 0.0f;
            if (!MatchManager::instance().isOnMatch) {
                // Offline the figure slows to a stop over a few frames.
                float t = static_cast<float>(Fix(MatchHandle::deltaTime()) * 4) / 4096.0f;
                // Four times the frame time is the share of the remaining gap closed in this
                // frame: 0.125 s gives 0.5, half the way to FREEZE_TIMESCALE. Frames of 0.25 s or
                // more are capped at 1 so the scale cannot overshoot.
                t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
                scale = _freezeTimeScale + (FREEZE_TIMESCALE - _freezeTimeScale) * t;
            }
            _freezeTimeScale = scale;
            state->timeScale = scale;
        }
    }
    // Runs after thawing too, so the match timeline gets its normal speed back together with the
    // skeleton.
    TimelineTakes(*this, state ? state->timeScale : 1.0f);
}

// ---------------------------------------------------------------- poison

void Unit::Poison(std::int32_t amount) {
    if (SkinsApply()) {
        const Skin* skin = GetCurrentSkin();
        // A resistant skin turns away the new dose only; poison already at work is left as it is.
        if (skin && skin->isResistantToPoison) return;
    }
    InGameTips::ShowTipOnce("tip_poison");
    // A second dose replaces the first, and lastPoisonTime is kept, so the rhythm of the damage
    // does not restart.
    poisonPerPeriod = amount;
}

void Unit::PoisonFixedUpdate() {
    // Poison has no end time: it goes on for as long as poisonPerPeriod is above zero.
    if (poisonPerPeriod <= 0) return;
    if (Now() - Fix(lastPoisonTime) <= Fix(poisonTimePeriod)) return;
    Damage(static_cast<float>(poisonPerPeriod), 0.0f, nullptr, false, false, DamageType::POISON, false, std::nullopt,
           true);
    lastPoisonTime = MatchHandle::time();
}

// ---------------------------------------------------------------- stun

bool Unit::IsStunned() const { return Now() < Fix(timeStunnedTill); }

bool Unit::CanFall() const { return !_isBoss && !fallAnimations.empty(); }

void Unit::Stun(float t, bool shouldFall) {
    // Stuns neither stack nor extend: one that arrives during another, or during stone, is dropped
    // entirely.
    if (IsStunned() || IsInStone() || canNotBeStunned) return;
    if (SkinsApply()) {
        const Skin* skin = GetCurrentSkin();
        // Cuts the stun to a fifth: 5 s is 20480, and 20480 / 5 = 4096, or 1 s. The shortened
        // value also feeds the knockdown test below, so a 2 s stun becomes about 0.4 s and plays
        // no knockdown.
        if (skin && skin->hasStunReduction) t = Seconds(Fix(t) / 5);
    }
    timeStunnedTill = Seconds(Fix64(MatchHandle::time()) + Fix64(t));
    if (MatchManager::instance().isOnMatch) {
        if (analogPhysics) analogPhysics->linearDrag = FixedPoint::TruncToInt32(static_cast<double>(runningDrag));
    } else {
        if (rigidbody2d) rigidbody2d->setDrag(runningDrag);
    }
    // The stun time is already set here, so bosses and units without fall animations are stunned
    // all the same; they only skip the animations below, knockdown included.
    if (Fix(health) <= 0 || _isBoss || fallAnimations.empty()) return;

    platform::AnimationState* state = AnimState(*this);
    if (shouldFall) {
        if (!state) return;
        // Track 1 plays over track 0 and would cover parts of the fall.
        state->clearTrack(1);
        const std::string& play = fallAnimations[static_cast<std::size_t>(
            MatchHandle::Range(0, static_cast<std::int32_t>(fallAnimations.size())))];
        platform::TrackEntry* entry = state->setAnimation(0, play, false);
        const std::string& timed = fallAnimations[static_cast<std::size_t>(
            MatchHandle::Range(0, static_cast<std::int32_t>(fallAnimations.size())))];
        if (unitStatus) {
            // The timeline's fall state lasts nine tenths of the clip: a 1 s clip gives 4096 * 9 /
            // 10 = 3686. With no track entry the length is 0.
            const std::int32_t length = entry ? Fix(entry->duration()) * 9 / 10 : 0;
            unitStatus->SetState(UnitStatus::FALL, timed, length, 0, false);
        }
        return;
    }
    // A knockdown needs a stun of at least 1 s, measured after any reduction.
    if (Fix(t) < 4096 || knockdownAnimations.empty() || !state) return;
    state->clearTrack(1);
    const std::string& play = knockdownAnimations[static_cast<std::size_t>(
        MatchHandle::Range(0, static_cast<std::int32_t>(knockdownAnimations.size())))];
    platform::TrackEntry* entry = state->setAnimation(0, play, false);
    // A short blend, so that the knockdown takes over from the previous pose almost at once.
    if (entry) entry->mixDuration = 0.05f;
    const std::string& timed = knockdownAnimations[static_cast<std::size_t>(
        MatchHandle::Range(0, static_cast<std::int32_t>(knockdownAnimations.size())))];
    if (unitStatus) {
        const std::int32_t length = entry ? Fix(entry->duration()) : 0;
        unitStatus->SetState(UnitStatus::KNOCK_DOWN, timed, length, 0, true);
    }
}

// ---------------------------------------------------------------- stone

void Unit::Stone(float time) {
    const std::int64_t end = Fix64(MatchHandle::time()) + Fix64(time);
    // While petrified the tracks already stand at 0: saving their scales again would keep
    // the figure frozen for good once the stone ends. A new petrification only extends it.
    // (IsInStone ends one whose time is up first, restoring the scales.)
    if (IsInStone()) {
        // The later end wins: stone until 15 s, hit at 12 s for 2 s, still ends at 15 s.
        if (end > Fix64(stoneEndTime)) stoneEndTime = Seconds(end);
        _shouldTeamController = true;
        return;
    }
    stoneEndTime = Seconds(end);
    if (platform::AnimationState* state = AnimState(*this)) {
        // Walks the tracks from 0 and stops at the first empty one, so a track above a gap keeps
        // running.
        for (int track = 0; state->getCurrent(track) != nullptr; ++track) {
            platform::TrackEntry* entry = state->getCurrent(track);
            const auto index = static_cast<std::size_t>(track);
            if (index < originAniTimeScale.size()) {
                // Each scale must be saved before it is zeroed below; SendStoneTimescale reads it
                // back by the same track index.
                originAniTimeScale[index] = entry->timeScale;
            } else {
                originAniTimeScale.push_back(entry->timeScale);
            }
            entry->timeScale = 0.0f;
        }
    }
    SetPalette(*this, replaceColor, Color{0.2264151f, 0.2222121f, 0.1738697f, 1.0f});
    _shouldTeamController = true;  // a statue cannot be steered
    isInStone = true;
}

// Undoes Stone: gives the tracks their saved speeds and the figure its side's colours.
void Unit::SendStoneTimescale() {
    if (platform::AnimationState* state = AnimState(*this)) {
        for (int track = 0; static_cast<std::size_t>(track) < originAniTimeScale.size(); ++track) {
            platform::TrackEntry* entry = state->getCurrent(track);
            // A track may have ended while the unit was stone; the restore stops at the first one
            // that is gone.
            if (!entry) break;
            entry->timeScale = originAniTimeScale[static_cast<std::size_t>(track)];
        }
    }
    // The side is local when the team's direction equals the match's teamId; a unit without a team
    // gets the enemy colour.
    const bool localSide = team && team->direction == MatchManager::instance().teamId;
    SetPalette(*this, replaceColor, localSide ? friendlyColor : enemyColor);
    _shouldTeamController = true;
}

// ---------------------------------------------------------------- electric

void Unit::Electric() {
    // Counted before the time is stamped, because IsInElectric reads lastElectricTime; stamped
    // first, the count would never return to 1. Hits at 0, 5 and 14 s count 1, 2 and then 1 again,
    // since 9 s have passed.
    electricTimes = IsInElectric() ? electricTimes + 1 : 1;
    lastElectricTime = MatchHandle::time();
}

bool Unit::IsInElectric() const {
    // The difference wraps in 32 bits, as the rule was written.
    const auto d = static_cast<std::int32_t>(static_cast<std::uint32_t>(Fix(MatchHandle::time())) -
                                             static_cast<std::uint32_t>(Fix(lastElectricTime)));
    return d < kElectricWindow;
}

// ---------------------------------------------------------------- voltaic charge

void VoltaicCharge::AddCharge() {
    // Stops at MAX_CHARGES; further charges are dropped, though the gauge is still refreshed.
    _numCharges = _numCharges + 1 < MAX_CHARGES ? _numCharges + 1 : MAX_CHARGES;
    RefreshGauge();
}

void VoltaicCharge::ResetCharge() {
    _numCharges = 0;
    RefreshGauge();
}

void VoltaicCharge::RefreshGauge() {
    // The gauge is template data of the voltaic skins; a unit without one shows nothing.
    if (auto* gauge = gameObject().getComponentInChildren<ChargeGauge>(true)) gauge->Setup();
}

void VoltaicCharge::SummonChargedLightning(Unit* unit, Unit* inflictor) {
    // Without an inflictor nothing is cast and the charges are kept.
    if (!inflictor) return;
    const std::int32_t n = _numCharges;
    // Each charge adds 2 damage and 2 jumps: three charges give BASE_DAMAGE + 6 and up to 6 arcs.
    // Without charges only the direct strike lands.
    const float damage = static_cast<float>(BASE_DAMAGE + 2 * n);
    const std::int32_t numJumps = 2 * n < 0 ? -2 * n : 2 * n;
    if (MatchManager::instance().isOnMatch) {
        MatchSummonLightning(unit, inflictor, damage, numJumps);
    } else {
        // Damage and jumps are passed by value, so the reset below cannot weaken a strike that is
        // still waiting in its routine.
        inflictor->startRoutine(SummonLightning(unit, inflictor, damage, numJumps));
    }
    ResetCharge();
}

namespace {

// The strike's bolt: from high above the unit down to it.
void ShowStrike(const Unit& unit) {
    engine::Object* effect = Pools::GetEffect("LightningSpellStrike");
    if (!effect) return;
    const engine::Vec3 at = unit.Position();
    effect->transform().setPosition(at);
    // The bolt starts 12 units above the target and ends at its position.
    if (Lightning* bolt = effect->getComponentInChildren<Lightning>(true)) bolt->Create(at + engine::Vec3{0, 12, 0}, at);
}

// An arc between the half-heights of two units.
void ShowArc(const Unit& from, const Unit& to) {
    engine::Object* effect = Pools::GetEffect("LightningSpellStrike");
    if (!effect) return;
    const engine::Vec3 start = from.Position() + engine::Vec3{0, from.GetHeight() * 0.5f, 0};
    effect->transform().setPosition(start);
    if (Lightning* bolt = effect->getComponentInChildren<Lightning>(true)) {
        bolt->Create(start, to.Position() + engine::Vec3{0, to.GetHeight() * 0.5f, 0});
    }
}

void StrikeUnit(Unit& unit, Unit* inflictor, float damage) {
    unit.Damage(damage, 0.0f, inflictor, false, false, DamageType::VOLTAIC, false, std::nullopt, false);
    SoundManager::PlayRandomSound("quick-lightning", unit.Position(), 0.4f, true, 50,
                                  SoundManager::MIXER_GROUP::DUCK2);
}

}  // namespace

// The match version does everything in one call, without the pause that SummonLightning makes
// between damage and bolt.
void VoltaicCharge::MatchSummonLightning(Unit* unit, Unit* inflictor, float damage, std::int32_t numJumps) {
    if (!unit) return;
    StrikeUnit(*unit, inflictor, damage);
    ShowStrike(*unit);
    HitUnitsAround(unit, damage, numJumps);
}

engine::Routine VoltaicCharge::SummonLightning(Unit* unit, Unit* inflictor, float damage, std::int32_t numJumps) {
    if (!unit) co_return;
    StrikeUnit(*unit, inflictor, damage);
    // The token is shared, so it can still be read after the unit is gone; reading the unit itself
    // to find out would touch freed memory. It has to be taken before the wait.
    const std::shared_ptr<bool> struck = unit->lifeToken();
    co_await engine::WaitRealSeconds{0.05f};
    if (!*struck) co_return;  // the struck unit was destroyed meanwhile (the battle ended)
    ShowStrike(*unit);
    HitUnitsAround(unit, damage, numJumps);
    co_await engine::WaitFrame{};
}

void VoltaicCharge::HitUnitsAround(Unit* unit, float damage, std::int32_t numJumps) {
    // Arcs hit the struck unit's own team, so a unit without one passes nothing on.
    if (!unit || !unit->team || numJumps < 1 || unit->team->units.empty()) return;
    // Collected first: the damage below may take units out of the list.
    std::vector<Unit*> struck;
    const engine::Vec3 at = unit->Position();
    for (Unit* other : unit->team->units) {
        // The limit is filled in list order, not by distance: with two jumps, the first two units
        // in reach are taken even if a later one is closer.
        if (static_cast<std::int32_t>(struck.size()) >= numJumps) break;
        if (!other) continue;
        const engine::Vec3 d = other->Position() - at;
        if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < kArcReach) struck.push_back(other);
    }
    // An arc carries a fifth of the strike: 10 damage is 40960, and 40960 / 5 = 8192, or 2. All
    // arcs start from the struck unit and do not spread further.
    const float arcDamage = Seconds(Fix(damage) / 5);
    for (Unit* other : struck) {
        other->Damage(arcDamage, 0.0f, unit, false, false, DamageType::VOLTAIC, false, std::nullopt, false);
        ShowArc(*unit, *other);
    }
}

}  // namespace ardenfall
