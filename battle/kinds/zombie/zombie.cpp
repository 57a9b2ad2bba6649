/*
 * Runs the undead kinds in battle: walking, crawling, rising, pouncing, throwing, summoning,
 * converting and the giants' blows. Init resets a pooled unit, and template flags then choose its
 * moves. Attack or PounceAttack starts an animation and, in a match, a timed unitStatus state
 * whose callback is Hit; Hit works out from the current state which move it belongs to. The flags
 * hasHit, hasShot and hasPounceHit are lowered at the start of a move and raised by its blow. A
 * first deadly body blow may turn a walker into a crawler instead of killing it.
 */
#include "battle/kinds/zombie/zombie.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "battle/kinds/archer/archer_ai.h"
#include "battle/kinds/zombie/zombie_ai.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/fpoint.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/engine_clock.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/structures/fog.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/units/conversion_channel.h"
#include "battle/ports/modes_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/wait.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_data.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::VInt2;
using FixedPoint::VInt3;

namespace {

constexpr std::int64_t kQ24 = 16777216;
// Killing the Tul with one's own steered unit.
constexpr auto kKillTulWithUser = BattleAchievement::ENDLESS_DEAD_KILL_TUL_WITH_USER;
// Where the guts leave the hand in a match (the thrower's hand at the throw's hit moment).
constexpr float kMatchHandX = -1.14f;
constexpr float kMatchHandY = 2.02f;
// Where an archer's AI aims from, in a match.
constexpr float kMatchAimHandX = 0.07447547f;
constexpr float kMatchAimHandY = 2.983859f;
// The groan waits at most this long (s); a timer further ahead belongs to an earlier battle.
constexpr std::int64_t kLongestGroanWait = 20 * 4096;

bool OnMatch() { return MatchManager::instance().isOnMatch; }
std::int64_t Q12(float v) { return FixedPoint::FloatToFix64(v); }
float FromQ12(std::int64_t v) { return static_cast<float>(static_cast<double>(v) / 4096.0); }
float FromQ24(std::int64_t v) { return static_cast<float>(static_cast<double>(v) / static_cast<double>(kQ24)); }
std::int64_t Now() { return Q12(MatchHandle::time()); }
// More than `cooldown` seconds have passed since `last`.
bool Passed(float last, float cooldown) { return Now() - Q12(last) > Q12(cooldown); }

bool InList(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Hidden by the fog of the current level; false when there is no level or no fog.
bool FogHides(const Unit& u) {
    const BattleLevel* level = Battle::CurrentLevel();
    if (!level || !level->fogs) return false;
    const engine::Vec3 p = u.Position();
    return level->fogs->CanHide(p.x, p.y);
}

bool InTowerMode() {
    const BattleLevel* level = Battle::CurrentLevel();
    return level && Modes().Rules(level->GetGameType()).towerCapture;
}

UnitStatus::UnitState StateOf(const Unit& u, std::int32_t layer = 0) {
    return u.unitStatus ? u.unitStatus->GetState(layer) : UnitStatus::NONE;
}

// The figure's animation of that name, or none.
std::shared_ptr<const SkeletonAnimationClip> Clip(const Unit& u, const std::string& name) {
    const platform::AnimationState* state = unit_tracks::AnimState(u);
    if (!state || name.empty()) return nullptr;
    const auto& data = state->data().skeletonData();
    return data ? data->findAnimation(name) : nullptr;
}

// trunc(length × 4096) of the named animation; 0 without one.
std::int32_t LengthOf(const Unit& u, const std::string& name) {
    const auto clip = Clip(u, name);
    return clip ? FixedPoint::FloatToQ12(clip->duration) : 0;
}

// A draw of one of `list` by the battle's random source; "" for an empty list.
const std::string& Draw(const std::vector<std::string>& list) {
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    if (list.empty()) return none;
    // The draw is used as an index without a clamp, so it relies on Range leaving out its upper
    // bound.
    return list[static_cast<std::size_t>(MatchHandle::Range(0, static_cast<std::int32_t>(list.size())))];
}

// Shows the figure again 0.1 s after an offline spawn, unless the unit has started a new life.
engine::Routine ShowLater(Zombie& zombie, std::uint32_t life) {
    // Units are pooled: within this 0.1 s the same object may be removed and start another life.
    // The life number taken at the spawn tells the two apart, and a stale routine then does
    // nothing.
    co_await engine::WaitSeconds{0.1f};
    if (zombie.life == life) zombie.EnableRenderer();
}

// One timer for all zombies together, so a horde groans as one and not once per zombie. 0 means
// that no wait has been drawn yet.
float& GroanTimer() {
    static float next = 0.0f;
    return next;
}

}  // namespace

// Called by SpawnArrow with the thrower and its guts, just for a thrower its player has selected.
// It may be empty.
std::function<void(Zombie&, engine::Object&)> Zombie::selectedGutsLaunched;

float& Zombie::nextZombieWalkingNoiseTime() { return GroanTimer(); }

// ---------------------------------------------------------------- registration

void Zombie::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Zombie>("Zombie")
        .base<Unit>()
        .field("transitionToCrawlModeAnimation", &Zombie::transitionToCrawlModeAnimation)
        .field("crawlWalkAnimations", &Zombie::crawlWalkAnimations)
        .field("crawlAttackAnimations", &Zombie::crawlAttackAnimations)
        .field("crawlStandAnimations", &Zombie::crawlStandAnimations)
        .field("crawlDeathAnimations", &Zombie::crawlDeathAnimations)
        .field("normalWalkAnimations", &Zombie::normalWalkAnimations)
        .field("normalAttackAnimations", &Zombie::normalAttackAnimations)
        .field("normalStandAnimations", &Zombie::normalStandAnimations)
        .field("normalDeathAnimations", &Zombie::normalDeathAnimations)
        .field("giantTulSummonAnimation", &Zombie::giantTulSummonAnimation)
        .field("canPounce", &Zombie::canPounce)
        .field("pounceAttackDamage", &Zombie::pounceAttackDamage)
        .field("pounceAttackAnimations", &Zombie::pounceAttackAnimations)
        .field("POUNCE_ATTACK_COOLDOWN", &Zombie::POUNCE_ATTACK_COOLDOWN)
        .field("pouncePower", &Zombie::pouncePower)
        .field("isRiser", &Zombie::isRiser)
        .field("isAlwaysCrawler", &Zombie::isAlwaysCrawler)
        .field("riseAnimation", &Zombie::riseAnimation)
        .field("crawlPower", &Zombie::crawlPower)
        .field("baseWalkPower", &Zombie::baseWalkPower)
        .field("walkPowerVariation", &Zombie::walkPowerVariation)
        .field("runScalingFactor", &Zombie::runScalingFactor)
        .field("crawlScalingFactor", &Zombie::crawlScalingFactor)
        .field("isRangedZombie", &Zombie::isRangedZombie)
        .field("zombieThrowAnimation", &Zombie::zombieThrowAnimation)
        .field("isSummoner", &Zombie::isSummoner)
        .field("isGiantTulSummoner", &Zombie::isGiantTulSummoner)
        .field("summonCooldown", &Zombie::summonCooldown)
        .field("summonMinCooldown", &Zombie::summonMinCooldown)
        .field("numSummonsTillMinCooldown", &Zombie::numSummonsTillMinCooldown)
        .field("isAbleToCrawl", &Zombie::isAbleToCrawl)
        .field("isAbleToConvert", &Zombie::isAbleToConvert)
        .field("convertCooldown", &Zombie::convertCooldown)
        .field("isImmuneToHeadShots", &Zombie::isImmuneToHeadShots)
        .field("hasGiantKnockUpAttack", &Zombie::hasGiantKnockUpAttack)
        .field("knockUpAttackAnimation", &Zombie::knockUpAttackAnimation)
        .field("knockUpAttackCooldown", &Zombie::knockUpAttackCooldown)
        .field("hasEarthQuakeAbility", &Zombie::hasEarthQuakeAbility)
        .field("earthQuakeAnimation", &Zombie::earthQuakeAnimation)
        .field("earthQuakeCooldown", &Zombie::earthQuakeCooldown)
        .field("numberOfUnitsHitAtOnce", &Zombie::numberOfUnitsHitAtOnce)
        .field("crawlHitAnimations", &Zombie::crawlHitAnimations)
        .field("isController", &Zombie::isController);
    using T = UnitType;
    for (T kind : {T::ZOMBIE, T::ZOMBIE_RISER, T::ZOMBIE_TANK, T::ZOMBIE_THROWER, T::ZOMBIE_RUNNER, T::ZOMBIE_RISER_CRAWLER,
                   T::ZOMBIE_TUL, T::ZOMBIE_LEADER, T::ZOMBIE_TANK_LEADER, T::ZOMBIE_TUL_GIANT, T::ZOMBIE_STONE_GIANT})
        Kinds::Describe(kind).templateName = std::string(to_string(kind));
    Kinds::Describe(T::ZOMBIE_RISER).roleName = "地灵僵尸";
    Kinds::Describe(T::ZOMBIE_TANK).roleName = "矛士僵尸";
    Kinds::Describe(T::ZOMBIE_THROWER).roleName = "掷毒僵尸";
    Kinds::Describe(T::ZOMBIE_RUNNER).roleName = "快跳僵尸";
    Kinds::Describe(T::ZOMBIE_TUL).roleName = "图尔骑士";
    Kinds::Describe(T::ZOMBIE_LEADER).roleName = "巨灵僵尸";
    Kinds::Describe(T::ZOMBIE_TANK_LEADER).roleName = "矛僵首领";
    Kinds::Describe(T::ZOMBIE_TUL_GIANT).roleName = "图尔骑士巨人";
    Kinds::Describe(T::ZOMBIE_STONE_GIANT).roleName = "盔甲巨人僵尸";
    // Risers come up by the enemy; runners and the giant Tul walk straight at the enemy wall.
    for (T kind : {T::ZOMBIE, T::ZOMBIE_TANK, T::ZOMBIE_THROWER, T::ZOMBIE_RISER_CRAWLER, T::ZOMBIE_TUL, T::ZOMBIE_LEADER,
                   T::ZOMBIE_TANK_LEADER, T::ZOMBIE_STONE_GIANT})
        Kinds::Describe(kind).With(KindTrait::KeepsFormationWhenQueued);
    Kinds::Describe(T::ZOMBIE_RISER).With(KindTrait::RisesAtEnemy);
    // A steered giant Tul fights from the giants' panel and calls up a riser wave on its
    // secondary button when it can.
    KindDescriptor& tul = Kinds::Describe(T::ZOMBIE_TUL_GIANT);
    // The secondary action checks CanGiantTulSummon on each press, so the button does nothing
    // while the giant cannot summon.
    tul.panel = ControlPanel::Giant;
    tul.actions.secondary = [](Unit& u) {
        if (auto* giant = dynamic_cast<Zombie*>(&u); giant && giant->CanGiantTulSummon()) giant->GiantTulSummon();
    };
}

// ---------------------------------------------------------------- set-up

void Zombie::Init(Team* team_) {
    // The base set-up comes first, because the lines after it overwrite what a previous life may
    // have left behind: a zombie that died crawling still holds the crawl lists and the crawl
    // speed.
    Unit::Init(team_);
    isInCrawlMode = false;
    isZombie = true;
    runAnimations = normalWalkAnimations;
    attackAnimations = normalAttackAnimations;
    standAnimations = normalStandAnimations;
    deathAnimations = normalDeathAnimations;
    if (platform::AnimationState* state = unit_tracks::AnimState(*this)) state->timeScale = 1.0f;
    hasBeenFrozen = hasBeenSlowed = false;
    // Long ago: a new life is neither frozen nor slowed.
    freezeStartTime = slowStartTime = -524288.0f;
    // Counts as a summon just made, so a summoner waits a full cooldown before its first riser.
    lastSummonTime = MatchHandle::time();
    // Raised flags mean that no shot and no pounce is pending. Attack and PounceAttack lower them.
    hasShot = true;
    hasPounceHit = true;
    currentConversionChannel = nullptr;
    targetsToHit.clear();
    targetsHit.clear();
    spawnRiserList.clear();
    // The giant Tul keeps the run power it has and makes no draws here.
    if (prefabType != Type::ZOMBIE_TUL_GIANT) {
        // Spread evenly around the base: the sum of two draws less the variation.
        const float a = MatchHandle::Range(0.0f, walkPowerVariation);
        const float b = MatchHandle::Range(0.0f, walkPowerVariation);
        // With a base of 10 and a variation of 2 the result runs from 8 to 12: draws of 0.5 and
        // 1.5 give 10 - 2 + 0.5 + 1.5 = 10. Two draws make values near the base more frequent than
        // those at the ends.
        runPower = FromQ12(Q12(baseWalkPower) - Q12(walkPowerVariation) + Q12(a) + Q12(b));
    }
    // The kinds that share a figure differ by the attachments their templates name.
    if (skeletonAnimation && skeletonAnimation->hasSkeleton()) {
        Unit::SetSlot(skeletonAnimation, SLOT_HELMET, slot_helm);
        Unit::SetSlot(skeletonAnimation, SLOT_WEAPON, slot_weapon);
        Unit::SetSlot(skeletonAnimation, SLOT_BAG, slot_bag);
    }
    // Takes over the plain AI the base made (its draws, place and goal): no second set of draws.
    ai = ai ? std::unique_ptr<Ai>(std::make_unique<ZombieAi>(*ai)) : std::unique_ptr<Ai>(std::make_unique<ZombieAi>(this));

    // The figure shows once it stands where the spawn put it.
    if (skeletonRenderer) skeletonRenderer->setEnabled(false);
    if (OnMatch()) {
        EnableRenderer();
    } else {
        startRoutine(ShowLater(*this, life));
    }
    // Rise needs the figure and the lists set up above. For a kind that always crawls, the switch
    // below comes last and replaces the walk lists and the run power just drawn.
    Rise();
    waveNumber = 0;
    if (isAlwaysCrawler) SwitchToCrawl();
    // Puts the summon cooldown back to its full length, since SummonCooldownTicks shortens it with
    // this count.
    numberOfSummons = 0;
}

void Zombie::EnableRenderer() {
    if (skeletonRenderer) skeletonRenderer->setEnabled(true);
}

void Zombie::Rise() {
    if (!isRiser) return;
    platform::AnimationState* state = unit_tracks::AnimState(*this);
    if (!state) return;
    state->clearTracks();
    TrackEntry* entry = PlayAnimation(riseAnimation, false, 1.0f, 0, false, true);
    if (unitStatus) {
        // Without a track entry the length comes from the figure's data, so the state still gets
        // its duration.
        const std::int32_t length = entry ? FixedPoint::FloatToQ12(entry->duration()) : LengthOf(*this, riseAnimation);
        // The rise state lasts 90 % of the animation: 2 s gives 8192 * 9 / 10 = 7372, about 1.8 s.
        // While it lasts the zombie cannot be stunned, and IsAttacking is true.
        unitStatus->SetState(UnitStatus::RISE, riseAnimation, static_cast<std::int32_t>(std::int64_t{length} * 9 / 10),
                             0, false);
    }
    // No blend from an earlier pose into the rise.
    if (entry) entry->mixDuration = 0.0f;
    // The first pose of the rise shows at once, not the set-up pose.
    if (skeletonAnimation) skeletonAnimation->step(MatchHandle::deltaTime());
}

// Called by Init for kinds that always crawl and by Kill in place of a first death. Swapping the
// four lists is enough to make the shared run, attack, stand and death code use the crawl
// animations.
void Zombie::SwitchToCrawl() {
    isInCrawlMode = true;
    runAnimations = crawlWalkAnimations;
    attackAnimations = crawlAttackAnimations;
    standAnimations = crawlStandAnimations;
    deathAnimations = crawlDeathAnimations;
    // A quarter of the variation times (1 + 2r) below the crawl power, on the 2^24 grid.
    const std::int32_t r = FixedPoint::FloatToQ12(MatchHandle::Range(0.0f, 1.0f));
    const std::int32_t variation12 = FixedPoint::FloatToQ12(walkPowerVariation);
    // The sum is formed in 32 bits with 24 of them for the fraction, so crawlPower has to stay
    // below 128.
    const auto crawl24 = static_cast<std::int32_t>(FixedPoint::TruncToInt64(static_cast<double>(crawlPower) * kQ24));
    const auto variation24 =
        static_cast<std::int32_t>(FixedPoint::TruncToInt64(static_cast<double>(walkPowerVariation) * kQ24));
    // With a variation of 2 and r = 0.5 (2048) this takes (2 + 2) / 4 = 1 off the crawl power.
    // Over the range of r the cut runs from 0.5 to 1.5.
    const std::int32_t power = crawl24 - (variation24 + 2 * r * variation12) / 4;
    runPower = static_cast<float>(static_cast<double>(power) / static_cast<double>(kQ24));

    platform::AnimationState* state = unit_tracks::AnimState(*this);
    // The lists and the speed are already set, so a zombie without a figure still counts as a
    // crawler; it just has no transition to play.
    if (!state) return;
    state->clearTrack(3);
    currentHitAnimation = nullptr;
    TrackEntry* entry = PlayAnimation(transitionToCrawlModeAnimation, false, 1.0f, 0, false, true);
    if (unitStatus) {
        const std::int32_t length =
            entry ? FixedPoint::FloatToQ12(entry->duration()) : LengthOf(*this, transitionToCrawlModeAnimation);
        unitStatus->SetState(UnitStatus::ZOMBIE_TRANSITION_TO_CRAWL, transitionToCrawlModeAnimation, length, 0, false);
    }
}

// Hits one enemy, the first in the list nearer than 1 unit in x and y, and pushes it away from the
// zombie.
void Zombie::KnockBackAroundRise() {
    Team* enemy = team ? team->enemyTeam : nullptr;
    if (!enemy) return;
    const VInt3 at(Position());
    const VInt2 here(at.x, at.y);
    for (Unit* u : enemy->units) {
        if (!u) continue;
        const VInt3 p(u->Position());
        if ((VInt2(p.x, p.y) - here).magnitude() >= 4096) continue;
        const float dir = p.x >= at.x ? 1.0f : -1.0f;
        u->Damage(attackDamage, dir, this, false, true, DamageType::NORMAL, false, std::nullopt, true);
        u->Stun(1.5f, true);
        // Leaving right after the blow also matters for the loop: Damage may kill and change the
        // enemy list that is being walked.
        return;
    }
}

// ---------------------------------------------------------------- states

std::optional<Zombie::TrackZero> Zombie::CurrentTrackZero() const {
    const TrackEntry* e = unit_tracks::Current(*this, 0);
    if (!e) return std::nullopt;
    return TrackZero{e->name(), e->animationTime(), e->duration()};
}

namespace {
// time < share/4096 of end, on the 1/4096 grid.
bool Before(float time, float end, std::int64_t share) { return Q12(time) * 4096 < Q12(end) * share; }
}  // namespace

bool Zombie::IsRising() const {
    // Here the state set by Rise decides, at 90 % of the animation. Offline the limit is 3973 /
    // 4096, about 97 %.
    if (OnMatch()) return StateOf(*this) == UnitStatus::RISE;
    const auto e = CurrentTrackZero();
    return e && e->name == riseAnimation && Before(e->time, e->end, 3973);
}

bool Zombie::IsInPounceAttack() const {
    if (OnMatch()) return StateOf(*this) == UnitStatus::POUNCE_ATTACK;
    const auto e = CurrentTrackZero();
    // 2457 / 4096 is 60 %, the same share PounceAttack gives the match state.
    return e && InList(pounceAttackAnimations, e->name) && Before(e->time, e->end, 2457);
}

// Tells whether a move is still running that a new one must not cut off. The argument is not used.
// A match goes by the state, offline by the name and progress of the animation on track 0.
bool Zombie::IsAttacking(bool /*checkIfCloseToFinishAttacking*/) const {
    if (OnMatch()) {
        switch (StateOf(*this)) {
            case UnitStatus::ATTACK:
            case UnitStatus::RISE:
            case UnitStatus::ZOMBIE_TUL_SUMMON:
            case UnitStatus::ZOMBIE_TRANSITION_TO_CRAWL:
            case UnitStatus::ZOMBIE_EARTH_QUAKE:
            case UnitStatus::ZOMBIE_KNOCK_UP:
            // A throw in progress is an attack too: a second start would spend a second shot.
            case UnitStatus::ZOMBIE_THROWER: return true;
            // As offline, a pounce in the air is not cut short by a new attack.
            default: return IsInPounceAttack();
        }
    }
    const auto e = CurrentTrackZero();
    if (!e) return false;
    // An ordinary attack is over after 80 % (3276 / 4096), so the next one can start during its
    // tail.
    if (InList(attackAnimations, e->name) && Before(e->time, e->end, 3276)) return true;
    // Moves that hold the zombie for 98 % of their length (4014 / 4096). The emptiness tests keep
    // a kind that lacks a move, and so has no name for it, from matching on an empty name.
    const bool longMove = InList(crawlAttackAnimations, e->name) ||
                          (!giantTulSummonAnimation.empty() && e->name == giantTulSummonAnimation) ||
                          e->name == transitionToCrawlModeAnimation || e->name == riseAnimation ||
                          (!knockUpAttackAnimation.empty() && e->name == knockUpAttackAnimation) ||
                          (!earthQuakeAnimation.empty() && e->name == earthQuakeAnimation) ||
                          (isRangedZombie && e->name == zombieThrowAnimation);
    if (longMove && Before(e->time, e->end, 4014)) return true;
    return IsInPounceAttack();
}

bool Zombie::IsAtEndOfAttackAnimationAndSoCanNotChangeDirections() const {
    if (!unit_tracks::Current(*this, 0)) return false;
    // The push of a pounce follows directionFacing on each step, so a turn in the air would throw
    // the zombie back.
    if (IsInPounceAttack()) return true;
    return Unit::IsAtEndOfAttackAnimationAndSoCanNotChangeDirections();
}

bool Zombie::MustRunAtFullTimeScale() const { return IsDead() || IsFalling() || IsInPounceAttack(); }

float Zombie::GetRunModifier() const {
    const std::int64_t override12 = Q12(runOverrideModifier);
    // The giant Tul uses its runModifier and leaves its run power out. Two 1/4096 factors multiply
    // to 1/2^24, hence the divisor.
    if (type == Type::ZOMBIE_TUL_GIANT) return static_cast<float>(static_cast<double>(Q12(runModifier) * override12) / kQ24);
    // A crawl factor of 0 means not set, and the running factor then serves for crawling too.
    const float f = isInCrawlMode && crawlScalingFactor != 0.0f ? crawlScalingFactor : runScalingFactor;
    // RunPower is already on the 1/4096 grid: 8192 (2.0) with a factor of 0.5 gives 4096, and an
    // override of 1 leaves a result of 1.0.
    const std::int64_t speed = std::int64_t{RunPower()} * Q12(f) / 4096;
    return static_cast<float>(static_cast<double>(speed * override12) / kQ24);
}

const std::string& Zombie::SelectHitAnimation(float damagePercentOfHealth, bool isFront, bool isHead) {
    if (isInCrawlMode) return PickAnimationFromArray(crawlHitAnimations);
    return Unit::SelectHitAnimation(damagePercentOfHealth, isFront, isHead);
}

// Sets the freeze state itself and does not call the base. The giant Tul is immune to freezing,
// slowing and stunning.
void Zombie::Freeze() {
    if (type == Type::ZOMBIE_TUL_GIANT || !CanBeFrozen()) return;
    freezeStartTime = MatchHandle::time();
    hasBeenFrozen = true;
    _freezeTimeScale = 1.0f;
}

void Zombie::Slow(bool showEffect, float timeToSlowFor) {
    if (type == Type::ZOMBIE_TUL_GIANT) return;
    Unit::Slow(showEffect, timeToSlowFor);
}

void Zombie::Stun(float t, bool shouldFall) {
    switch (type) {
        case Type::ZOMBIE_LEADER:
        case Type::ZOMBIE_TANK_LEADER:
        case Type::ZOMBIE_TUL_GIANT:
        case Type::ZOMBIE_STONE_GIANT: return;
        default: break;
    }
    // A stun during the rise would break off the state that brings the zombie out of the ground.
    if (IsRising()) return;
    Unit::Stun(t, shouldFall);
}

// ---------------------------------------------------------------- attacks

bool Zombie::IsControlledByItsPlayer() const {
    // True for the unit in its own player's selection slot. It does not ask shouldTeamController,
    // so a selected unit that the side's AI is moving counts here as well.
    if (!team) return false;
    return (teamPlayerId == 2 ? team->unitSelected2 : team->unitSelected) == this;
}

void Zombie::FaceAiTarget() {
    // A selected unit keeps the direction its player gave it.
    if (!ai || !ai->target || IsControlledByItsPlayer()) return;
    directionFacing = Q12(ai->target->Position().x) >= Q12(Position().x) ? 1.0f : -1.0f;
}

// The cooldown shrinks in a straight line as summons add up. From 20 s down to 8 s over 6 summons,
// the third one gives a share of 2048 and a wait of 20 - 12 / 2 = 14 s. After the sixth it stays
// at 8 s. With numSummonsTillMinCooldown at 0 the division is skipped and the full cooldown holds.
std::int64_t Zombie::SummonCooldownTicks() const {
    const std::int64_t from = Q12(summonCooldown);
    const std::int64_t to = Q12(summonMinCooldown);
    const std::int64_t share =
        numSummonsTillMinCooldown != 0
            ? FixedPoint::IntMath::Clamp01(std::int64_t{numberOfSummons} * 4096 / numSummonsTillMinCooldown)
            : 0;
    return from + (to - from) * share / 4096;
}

bool Zombie::CanAttack() const {
    // A summoner's whole attack waits on its summon cooldown, not just the summoning.
    if (isSummoner && Now() - Q12(lastSummonTime) < SummonCooldownTicks()) return false;
    if (currentConversionChannel) return false;
    // A converter also keeps the base rule: a stunned or petrified one starts nothing.
    if (!Unit::CanAttack()) return false;
    if (!isAbleToConvert) return true;
    // A converter starts nothing without a target it can convert, even one within its reach.
    return Passed(lastConvertEndTime, convertCooldown) && HasConversionTarget();
}

void Zombie::StartKnockUpAttack() {
    TrackEntry* entry = PlayAnimation(knockUpAttackAnimation, false, 1.0f, 0, false, true);
    if (unitStatus) {
        // A kind without this animation gets an empty state instead of a knock-up that would have
        // no length and no blow.
        if (knockUpAttackAnimation.empty()) {
            unitStatus->SetState(UnitStatus::NONE, "", 0, 0);
        } else {
            const std::int64_t end =
                entry ? FixedPoint::FloatToQ12(entry->duration()) : LengthOf(*this, knockUpAttackAnimation);
            // The state ends at 98 % and the blow falls at a fifth: a 2 s animation hits at 1638
            // (0.4 s) and ends at 8028 (1.96 s).
            unitStatus->SetState(UnitStatus::ZOMBIE_KNOCK_UP, knockUpAttackAnimation,
                                 static_cast<std::int32_t>(end * 98 / 100), 0, false,
                                 static_cast<std::int32_t>(end / 5), [this] { Hit(); }, 1.0f);
        }
    }
    FaceAiTarget();
    _lastKnockUpAttack = MatchHandle::time();
}

void Zombie::StartEarthQuake() {
    TrackEntry* entry = PlayAnimation(earthQuakeAnimation, false, 1.0f, 0, false, true);
    if (unitStatus) {
        const std::int64_t end = entry ? FixedPoint::FloatToQ12(entry->duration()) : LengthOf(*this, earthQuakeAnimation);
        // The quake lands late, at three quarters: for a 2 s animation at 6144, which is 1.5 s.
        unitStatus->SetState(UnitStatus::ZOMBIE_EARTH_QUAKE, earthQuakeAnimation,
                             static_cast<std::int32_t>(end * 98 / 100), 0, false, static_cast<std::int32_t>(end / 4 * 3),
                             [this] { Hit(); }, 1.0f);
    }
    FaceAiTarget();
    _lastEarthQuake = MatchHandle::time();
}

// Starts one move, tried in the order earthquake, knock-up, then swing or throw. The first two
// have cooldowns of their own, so a giant falls back to plain swings in between.
void Zombie::Attack() {
    if (!CanAttack()) return;
    if (CanDoEarthQuakeAttack()) {
        StartEarthQuake();
        return;
    }
    if (CanDoKnockUpAttack()) {
        StartKnockUpAttack();
        return;
    }
    // The facing is taken from where the target stands before the move starts.
    const bool steered = IsControlledByItsPlayer();
    const float facing = ai && ai->target && !steered
                             ? (Q12(ai->target->Position().x) >= Q12(Position().x) ? 1.0f : -1.0f)
                             : directionFacing;
    // A thrower that has been knocked down to crawl swings like the others, and Hit makes the same
    // test so that start and blow agree.
    if (!isRangedZombie || isInCrawlMode) {
        const std::string& animation = Draw(attackAnimations);
        // Arms one blow for this swing.
        hasHit = false;
        TrackEntry* entry = PlayAnimation(animation, false, attackSpeedModifier, 0, false, true);
        if (unitStatus) {
            const std::int64_t end = entry ? FixedPoint::FloatToQ12(entry->duration()) : LengthOf(*this, animation);
            // The blow falls at half the animation and the state ends at 80 %. Both are lengths at
            // normal speed; the speed is handed over separately, as it is to the animation.
            unitStatus->SetState(UnitStatus::ATTACK, animation, static_cast<std::int32_t>(end * 8 / 10), 0, false,
                                 static_cast<std::int32_t>(end / 2), [this] { Hit(); }, attackSpeedModifier);
        }
    } else {
        TrackEntry* entry = PlayAnimation(zombieThrowAnimation, false, 1.0f, 0, false, true);
        if (unitStatus) {
            const std::int64_t end =
                entry ? FixedPoint::FloatToQ12(entry->duration()) : LengthOf(*this, zombieThrowAnimation);
            unitStatus->SetState(UnitStatus::ZOMBIE_THROWER, zombieThrowAnimation,
                                 static_cast<std::int32_t>(end * 98 / 100), 0, false, static_cast<std::int32_t>(end / 2),
                                 [this] { Hit(); }, 1.0f);
        }
        // Arms one throw. Hit raises the flag again before it converts, summons or throws.
        hasShot = false;
    }
    if (ai && ai->target && !steered) directionFacing = facing;
}

void Zombie::PounceAttack() {
    // The cooldown holds for a steered zombie too.
    if (!CanAttack() || !Passed(lastPounceAttack, POUNCE_ATTACK_COOLDOWN)) return;
    // While this flag is down, PounceFixedUpdate pushes the zombie forward on each step.
    hasPounceHit = false;
    hasHit = false;
    const std::string& animation = Draw(pounceAttackAnimations);
    TrackEntry* entry = PlayAnimation(animation, false, 1.0f, 0, false, true);
    const std::string& timed = Draw(pounceAttackAnimations);
    if (unitStatus) {
        const std::int64_t end = entry ? FixedPoint::FloatToQ12(entry->duration()) : LengthOf(*this, timed);
        // The blow has to fall before the state ends, because Hit asks IsInPounceAttack to tell a
        // pounce from a plain swing. For 1 s the blow comes at 4096 / 12 * 7 = 2387 and the end at
        // 2457.
        unitStatus->SetState(UnitStatus::POUNCE_ATTACK, timed, static_cast<std::int32_t>(end * 6 / 10), 0, false,
                             static_cast<std::int32_t>(end / 12 * 7), [this] { Hit(); }, 1.0f);
    }
    lastPounceAttack = MatchHandle::time();
}

// The callback shared by all moves. The giants' moves are tested first and return before the
// one-blow flag is read, so a hasHit left raised by an earlier swing does not block them.
void Zombie::Hit() {
    if (IsInGiantSummonAnimation()) {
        RiserWave();
        return;
    }
    if (IsEarthQuakeAttack()) {
        CastEarthQuake(attackDamage, VInt3(Position()));
        return;
    }
    if (IsKnockUpAttack()) {
        // Damage times multiplier on the 1/4096 grid, brought back from 2^24: 20 with a multiplier
        // of 1.5 gives 30.
        GiantHitWithDamage(FromQ24(Q12(attackDamage) * Q12(damageMultiplier)));
        return;
    }
    if (!isRangedZombie || isInCrawlMode) {
        // Ends the forward push of a pounce at the hit moment, whether or not the blow finds
        // somebody.
        hasPounceHit = true;
        // One blow per swing, however many hit moments the animation has.
        if (hasHit) return;
        hasHit = true;
        if (IsInPounceAttack()) {
            // The stun goes to the unit that was struck; a miss returns null and stuns nobody.
            if (Unit* struck = HitWithDamage(pounceAttackDamage, DamageType::NORMAL)) struck->Stun(1.5f, true);
        } else {
            HitWithDamage(attackDamage, DamageType::NORMAL);
        }
        return;
    }
    // The shot counterpart of hasHit. It is raised before the action starts because Convert calls
    // Hit again when it cannot open a channel, and that second call has to stop here.
    if (hasShot) return;
    hasShot = true;
    // A converter that is ready converts; failing that, a summoner calls a riser, and the rest
    // throw guts.
    if (CanConvert() && HasConversionTarget()) {
        Convert();
    } else if (isSummoner) {
        SpawnRiser();
    } else {
        SpawnArrow();
    }
}

// ---------------------------------------------------------------- ranged attacks

Unit* Zombie::SpawnRiser() {
    BattleLevel* level = Battle::CurrentLevel();
    Unit* riser = level ? level->RiserSpawn(team, false, this, true, 1) : nullptr;
    // For a summoner the count and the time advance even when no riser came, so a failed call also
    // costs the cooldown.
    if (isSummoner) {
        numberOfSummons += 1;
        lastSummonTime = MatchHandle::time();
    }
    return riser;
}

namespace {
// The hand's offset from the figure: the bone offline, the fixed point in a match, scaled by the
// figure and mirrored with the unit.
VInt2 HandOffset(const Zombie& z, float matchX, float matchY) {
    VInt2 h(matchX, matchY);
    // The bone moves with the animation a device has drawn, so a match uses the fixed point
    // instead and the throw starts at the same place everywhere.
    if (!OnMatch() && z.skeletonAnimation && z.skeletonAnimation->hasSkeleton()) {
        if (const platform::Bone* bone = z.skeletonAnimation->skeleton().findBone("minerarm4")) {
            h = VInt2(bone->worldX, bone->worldY);
        }
    }
    if (z.skeletonAnimation) h = h * z.skeletonAnimation->transform().localScale().x;
    // Mirrored after scaling, for a unit that is turned by a negative x scale.
    if (z.transform().localScale().x < 0.0f) h.x = -h.x;
    return h;
}
}  // namespace

void Zombie::SpawnArrow() {
    engine::Object* object = Pools::GetEffect("Guts");
    Arrow* guts = object ? object->getComponent<Arrow>() : nullptr;
    if (!guts) return;
    // The damage, side and place are set before Init launches the guts. Without a pooled object
    // the throw is dropped.
    object->setActive(true);
    guts->damage = attackDamage;
    guts->launchY = Position().y;
    guts->team = team;
    const VInt2 h = HandOffset(*this, kMatchHandX, kMatchHandY);
    const VInt3 at = VInt3(Position()) + VInt3(h.x, h.y, 0);
    object->transform().setPosition(at.vec3());

    // Used when the zombie has no target: a throw at 45 degrees with normal power, sent the way
    // the zombie faces.
    float angle = -45.0f;
    float drawPower = 1.0f;
    // The cast gives null for a missing AI too, so ai->target is read only when there is an AI.
    if (dynamic_cast<ZombieAi*>(ai.get()) && ai->target) {
        const Unit* target = ai->target;
        const float d = std::fabs(target->Position().x - Position().x);
        bool able = false;
        if (target->isFlyer) {
            // A flyer is aimed at with the target itself and 15 as the speed, thrown with a draw
            // power of 1.5. For a unit on foot the distance alone is used.
            angle = -ArcherAi::AimAngle(d, able, 15.0f, target, this, 0.5f);
            drawPower = 1.5f;
        } else {
            angle = -ArcherAi::AimAngle(d, able, 12.0f, nullptr, nullptr, 0.5f);
        }
    }
    const std::int64_t r = Q12(MatchHandle::Range(0.0f, 0.05f));
    // The aimed angle times 0.9 to 0.95, then degrees to radians (71/4096 for pi/180) on the
    // 2^16 grid of the fixed-point sine.
    const std::int64_t scaled = Q12(angle) * (r + 3686) / 4096;
    // The step from 1/4096 degrees to 2^16 radians is 71 / 4096 * 16 = 71 / 256. For -45 degrees
    // and r = 0 the scaled angle is -165870 and the result -46003, about -0.70 radians.
    const FixedPoint::FPoint theta = FixedPoint::FPoint::FromBits(scaled * 71 / 256);
    // The facing mirrors x alone, so the height of the arc is the same to both sides.
    const engine::Vec3 direction{FixedPoint::FPoint::Cos(theta) * directionFacing, FixedPoint::FPoint::Sin(theta), 0.0f};
    guts->Init(direction, drawPower, this, ArrowType::NONE, false);

    if (selectedGutsLaunched && IsControlledByItsPlayer()) selectedGutsLaunched(*this, *object);
    if (team) team->lastProjectileLaunchTime = MatchHandle::time();
}

engine::Vec3 Zombie::ArrowSpawnPosition() const {
    const VInt2 h = HandOffset(*this, kMatchAimHandX, kMatchAimHandY);
    const VInt3 figure = skeletonAnimation ? VInt3(skeletonAnimation->transform().localPosition()) : VInt3();
    // A twentieth of the unit's height scale: at scale 1 this is 4096 / 20 = 204, about 0.05
    // units.
    const std::int32_t lift = FixedPoint::FloatToQ12(transform().localScale().y) / 20;
    const VInt3 at = VInt3(Position()) + figure + VInt3(h.x, h.y + lift, 0);
    return at.vec3();
}

// The target must not be a statue and must stand at its own wall or on the side of it that its
// team's direction points to. Multiplying both places by the direction lets one comparison serve
// both teams: with direction -1 and a wall at 40, a target at 35 passes, because -35 >= -40.
bool Zombie::HasConversionTarget() const {
    const Unit* target = ai ? ai->target : nullptr;
    if (!target || target->type == Type::STATUE || !target->team || !target->team->wall) return false;
    const std::int64_t dir = target->team->direction;
    return Q12(target->Position().x) * dir >= Q12(target->team->wall->transform().position().x) * dir;
}

bool Zombie::CanConvert() const {
    return isAbleToConvert && MatchHandle::time() - lastConvertEndTime > FromQ12(Q12(convertCooldown));
}

void Zombie::Convert() {
    if (!HasConversionTarget()) return;
    engine::Object* object = Pools::GetEffect("ConversionChannel");
    ConversionChannel* channel = object ? object->getComponent<ConversionChannel>() : nullptr;
    if (!channel || !ai) {
        Hit();  // the shot is spent: nothing more happens
        return;
    }
    object->setActive(true);
    channel->ChannelStart(this, ai->target);
    // Holds further attacks back through CanAttack until UpdateLogic or Kill clears it.
    currentConversionChannel = channel;
    // A first stamp; the end of the channel sets it anew, so the cooldown really runs from there.
    lastConvertEndTime = MatchHandle::time();
}

// ---------------------------------------------------------------- damage and death

void Zombie::Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                    DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                    bool canApplyDamageToback) {
    if (Now() - Q12(timeStartedCrawling) < CRAWL_IMMUNITY) return;
    // A rising zombie cannot be killed; smaller blows land.
    if (IsRising() && amount > health) return;
    // This also reaches Kill: with the head shot flag removed, an immune kind that is able to
    // crawl gets its second chance on the ground.
    if (isInCrawlMode || isImmuneToHeadShots) isHeadShot = false;
    // Compared after the base call, so that the achievement comes from the blow that really
    // killed, not from one that knocked the zombie down or struck a corpse.
    const bool diedBefore = killedThisLife;
    Unit::Damage(amount, direction, inflictor, isHeadShot, isBlockable, damageType, isCrit, arrowHitLocation,
                 canApplyDamageToback);
    if (OnMatch() || diedBefore || !killedThisLife || type != Type::ZOMBIE_TUL) return;
    const Battle* gc = Battle::Controlled();
    if (!gc || team != gc->EnemyTeam || !inflictor || !inflictor->team) return;
    const Unit* selected =
        inflictor->teamPlayerId == 2 ? inflictor->team->unitSelected2 : inflictor->team->unitSelected;
    // Only while its player steers it, not while the side's AI has it.
    if (selected == inflictor && !inflictor->shouldTeamController()) Hooks().UnlockAchievement(kKillTulWithUser);
}

void Zombie::Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) {
    if (killedThisLife) return;
    // Comes before the crawl branch, so a converter that is knocked down loses its channel as well
    // as one that dies.
    if (currentConversionChannel) {
        currentConversionChannel->ChannelFinish();
        currentConversionChannel = nullptr;
        lastConvertEndTime = MatchHandle::time();
    }
    // A body blow only knocks an upright zombie down to crawl on, at full health.
    if (!isInCrawlMode && isAbleToCrawl && !isHeadShot && !isSpearHeadShot) {
        health = MaxHealth();
        SwitchToCrawl();
        // Leaves before Unit::Kill. The next deadly blow finds isInCrawlMode set and goes through
        // to the real death.
        return;
    }
    BattleLevel* level = Battle::CurrentLevel();
    // The tower's giant Tul never falls: it only stops.
    if (InTowerMode() && level && level->zombieTulGiant == this) {
        // Also ends before Unit::Kill, so the giant is not counted or removed as dead.
        IsAiDisabled(true);
        return;
    }
    const Battle* gc = Battle::Controlled();
    // Only the endless nights count their undead kills; other modes leave that run alone.
    if (!OnMatch() && gc && team && team == gc->EnemyTeam && level &&
        Modes().Rules(level->GetGameType()).undeadNights) {
        Modes().CountEndlessZombieKill();
    }
    // Taken before the base kill, because the fog below has to lie by the place of death.
    const float x = Position().x;
    Unit::Kill(isHeadShot, dir, isSpearHeadShot, inflictor);
    if ((type == Type::ZOMBIE_RUNNER || type == Type::ZOMBIE_RISER) && gc && team == gc->FriendlyTeam &&
        InTowerMode() && level && level->fogs) {
        // In tower mode a friendly runner or riser leaves dense fog centred on a point 5 units
        // further along x than where it died.
        level->fogs->DenseFog(x + 5.0f, 8.0f);
    }
}

// ---------------------------------------------------------------- frame steps

void Zombie::PounceFixedUpdate() {
    // Pushes from the start of the pounce until its hit moment, after which the body is left to
    // the usual drag.
    if (!IsInPounceAttack() || hasPounceHit) return;
    const std::int32_t s = directionFacing >= 0.0f ? 1 : -1;
    if (OnMatch()) {
        if (!analogPhysics) return;
        // The match body takes a whole number: a running drag of 7.5 acts as 7.
        analogPhysics->linearDrag = FixedPoint::TruncToInt32(static_cast<double>(runningDrag));
        analogPhysics->AddForce(VInt2::right * s * pouncePower);
    } else if (rigidbody2d) {
        rigidbody2d->setDrag(runningDrag);
        rigidbody2d->addForce({pouncePower * static_cast<float>(s), 0.0f});
    }
}

void Zombie::GroanUpdate() {
    float& next = GroanTimer();
    const std::int64_t now = Now();
    // A timer further ahead than any wait belongs to an earlier battle's clock.
    if (Q12(next) - now > kLongestGroanWait) next = 0.0f;
    // The wait is 20 times a draw from 0 to 1 s, so at most 20 s: a draw of 2048 gives 10 s. The
    // first pass, with the timer at 0, just draws a wait and stays silent. A zombie hidden in fog
    // uses up the turn without a sound.
    if (now <= Q12(next)) return;
    if (next != 0.0f && !FogHides(*this)) {
        SoundManager::PlayRandomSound("GhoulsWalking", Position(), 1.0f, false, 60, SoundManager::MIXER_GROUP::DUCK2);
    }
    // Only a sound waits on this: the engine's generator, never the match's lockstep draws.
    next = FromQ12(now + 20 * std::int64_t{engine_clock::RandomRange(0, 4096)});
}

void Zombie::FixedUpdateLogic() {
    const Battle* gc = Battle::Controlled();
    // Before the battle is set up, pounce and groan wait, but the base step below still runs.
    // UpdateLogic differs: there the base waits too.
    if (gc && gc->inited()) {
        PounceFixedUpdate();
        GroanUpdate();
    }
    Unit::FixedUpdateLogic();
}

void Zombie::UpdateLogic() {
    const Battle* gc = Battle::Controlled();
    if (!gc || !gc->inited()) return;
    // The reaping has ended: the cooldown counts from now.
    if (currentConversionChannel && !currentConversionChannel->IsChanneling()) {
        currentConversionChannel = nullptr;
        lastConvertEndTime = MatchHandle::time();
    }
    // Offline the giant summoner's critical spot is open to blows just while it performs the
    // summon.
    if (!OnMatch() && isGiantTulSummoner && critCollider2d) critCollider2d->setEnabled(IsInGiantSummonAnimation());
    Unit::UpdateLogic();
}

}  // namespace ardenfall
