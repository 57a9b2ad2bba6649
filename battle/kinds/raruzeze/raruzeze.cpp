#include "battle/kinds/raruzeze/raruzeze.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/frame_command.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/spells/spell.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/raruzeze/raruzeze_ai.h"
#include "battle/kinds/units/special_moves.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/renderer.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::VInt3;
namespace wrap = FixedPoint::wrap;

namespace {

constexpr auto kThrowASpear = BattleAchievement::THROW_A_SPEAR;

// In a match the spear leaves the hand here, relative to the unit (offline: the throwing arm).
constexpr float kMatchLaunchX = 1.5f;
constexpr float kMatchLaunchY = 2.8f;
// Offline the spear leaves a little upward.
constexpr float kOfflineLaunchTiltDegrees = 5.0f;

// Asked on nearly every rule: true selects the match's status-driven, fixed-point path, false the
// offline one that reads the playing animation.
bool OnMatch() { return MatchManager::instance().isOnMatch; }

std::int32_t Q12(float v) { return FixedPoint::FloatToQ12(v); }
// The 2^24 scale is that of two 1/4096 factors multiplied, so these values add to and compare with
// Q12 products without any shift. The 64-bit result leaves room that 32 bits would not.
std::int64_t Q24(float v) { return FixedPoint::TruncToInt64(static_cast<double>(v) * 16777216.0); }
std::int64_t Now64() { return FixedPoint::FloatToFix64(MatchHandle::time()); }

bool InList(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// (Q24(v) + sum of Q12(v) x Q12(pct) x level) / 2^24, kept exact in 64 bits.
std::int64_t UpgradedQ24(float v, std::initializer_list<std::pair<float, std::int32_t>> steps) {
    // With v = 10, a step of 0.25 and level 2, the sum is 167772160 + 40960 x 1024 x 2 =
    // 251658240, which is 15 once divided by 2^24. Each step scales the base value, so several
    // steps add up and do not compound.
    std::int64_t sum = Q24(v);
    for (const auto& [pct, level] : steps) sum += std::int64_t{Q12(v)} * Q12(pct) * level;
    return sum;
}

float WholeOf(std::int64_t q24) { return static_cast<float>(q24 / 16777216); }  // toward zero
float FloatOf(std::int64_t q24) { return static_cast<float>(static_cast<double>(q24) / 16777216.0); }

// Null when the unit has no figure, its skeleton is not loaded or the slot is not found, so a
// caller must test the result before touching the attachment.
platform::Slot* WeaponSlot(Unit& u) {
    if (!u.skeletonAnimation || !u.skeletonAnimation->hasSkeleton()) return nullptr;
    return u.skeletonAnimation->skeleton().findSlot(Unit::SLOT_WEAPON);
}

}  // namespace

// ---------------------------------------------------------------- set-up

void Raruzeze::Init(Team* team_) {
    // The first life keeps the template's numbers; later lives of the same body start from them
    // again. Without the restore, an offline enemy, for whom ApplyUpgrades returns early, would
    // keep whatever its last life left in these fields.
    if (!hasKeptOriginals) {
        originalAttackDamage = attackDamage;
        originalMaxHealth = maxHealth;
        originalAttackRage = attackRange;
        originalRaruzezeBlockChance = raruzezeBlockChance;
        hasKeptOriginals = true;
    } else {
        attackDamage = originalAttackDamage;
        maxHealth = originalMaxHealth;
        attackRange = originalAttackRage;
        raruzezeBlockChance = originalRaruzezeBlockChance;
    }
    // Health is filled twice: here so that the base set-up sees a full unit, and again after
    // ApplyUpgrades, because a raised maximum would otherwise leave the unit spawning wounded.
    health = MaxHealth();
    Unit::Init(team_);
    ApplyUpgrades();
    health = MaxHealth();

    // Looked up once per life and kept for PullOutSword. It stays null when the skeleton has no
    // such slot, and the hand then simply remains empty after a throw.
    swordToAttach = nullptr;
    if (skeletonAnimation && skeletonAnimation->hasSkeleton()) {
        platform::Skeleton& skeleton = skeletonAnimation->skeleton();
        const auto& slots = skeleton.data().slots;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].name == SLOT_WEAPON) swordToAttach = skeleton.getAttachment(static_cast<int>(i), sword);
        }
    }
    if (!slot_shield.empty() && skeletonAnimation && skeletonAnimation->hasSkeleton())
        skeletonAnimation->skeleton().setAttachment(SLOT_SHIELD, slot_shield);
    // A new life holds the spear its set-up gave it (the set-up pose and slots above).
    const platform::Slot* weapon = WeaponSlot(*this);
    // Must be read after the base set-up and before any throw, since SpawnSpear prefers this
    // attachment when it decides what ReattachSpear puts back.
    spearAtSpawn = weapon ? weapon->attachment : nullptr;
    hasThrownSpear = false;
    hasDrawnSword = false;
    spearToReattach = nullptr;
    attackRangeMultiplier = 1.0f;

    // The AI its kind describes (the spear AI); without one it keeps the unit base's.
    if (const auto make = Kinds::Of(type).makeAi) ai = make(*this);

    // Far enough in the past that no rally from an earlier life still counts as running.
    lastStandInTime = -524288.0f;
    standinCol = 0;
    indexInCol = 0;
    // Patches of an earlier life melt with it.
    icePathTime.clear();
    icePathPoint.clear();
    if (type == Type::SPEAROS) {
        // Recharged asks for strictly more than the cooldown, so a stamp of minus the cooldown
        // makes both ice abilities ready as soon as the match time has passed zero.
        lastIcePathTime = -ICE_PATH_COOLDOWN;
        lastDeepFreezingTime = -DEEP_FREEZING_COOLDOWN;
    }
    // Raised by the general's arrival and lowered again in Remove.
    if (type == Type::DERAROV && team) team->enableDerarovTrainRaruzeze = true;
    if (madnessEffect) madnessEffect->setActive(false);
}

// Works from the kept originals and never from the current fields, so running it again gives the
// same result. Without a team nothing changes.
void Raruzeze::ApplyUpgrades() {
    if (!team) return;
    const MatchManager& match = MatchManager::instance();
    const bool onMatch = match.isOnMatch;
    const Battle* gc = Battle::Controlled();
    const bool friendly = gc && team == gc->FriendlyTeam;
    if (!onMatch && !friendly) return;  // offline the enemy keeps the template's values
    auto level = [&](const char* key) -> std::int32_t {
        // In a match the level belongs to one player of one side, found by direction and
        // teamPlayerId; offline the hooks know only the key.
        return onMatch ? match.GetUpgradeLevel(key, team->direction, teamPlayerId) : Hooks().UpgradeLevel(key);
    };
    const float a = originalAttackDamage, h = originalMaxHealth, b = originalRaruzezeBlockChance;

    if (type == Type::DERAROV) {
        // Damage is cut to whole points, toward zero, so 15.9 becomes 15, while health on the next
        // line keeps its fraction.
        attackDamage = WholeOf(UpgradedQ24(a, {{spearDamageUpgradePercentagePerLevel, level("derarov_spear")}}));
        maxHealth = FloatOf(UpgradedQ24(h, {{helmetUpgradePercentagePerLevel, level("derarov_helmet")}}));
        // The number of followers StandIn may gather: level 0 allows four, level 3 allows seven.
        // The general's block chance is not upgraded, as the branch returns here.
        generalLeadNums = level("derarov_command") + 4;
        return;
    }
    const std::int32_t spear = level("raruzeze_spear");
    const std::int32_t shield = level("raruzeze_shield");
    const std::int32_t helmet = level("raruzeze_helmet");
    if (onMatch) {
        attackDamage = WholeOf(UpgradedQ24(a, {{spearDamageUpgradePercentagePerLevel, spear}}));
        maxHealth = FloatOf(
            UpgradedQ24(h, {{shieldUpgradePercentagePerLevel, shield}, {helmetUpgradePercentagePerLevel, helmet}}));
        // The level adds a flat share to the chance: a base of 0.25 and two levels of 0.125 give
        // 1024 + 2 x 512 = 2048, which is 0.5 after the division. It is summed in integers to keep
        // the match exact.
        const std::int64_t chance = std::int64_t{Q12(b)} + std::int64_t{shield} * Q12(blockChanceUpgradePercentargePerLevel);
        raruzezeBlockChance = static_cast<float>(static_cast<double>(chance) / 4096.0);
        return;
    }
    const auto fs = static_cast<float>(spear), fsh = static_cast<float>(shield), fh = static_cast<float>(helmet);
    // The offline twin of the match formulas in plain floats: same additive steps, with floor to
    // bring the damage to whole points.
    attackDamage = std::floor(a + a * spearDamageUpgradePercentagePerLevel * fs);
    maxHealth = h + h * shieldUpgradePercentagePerLevel * fsh + h * helmetUpgradePercentagePerLevel * fh;
    raruzezeBlockChance = b + blockChanceUpgradePercentargePerLevel * fsh;
}

// ---------------------------------------------------------------- queries

const RaruzezeMadnessBoost* Raruzeze::Madness() const {
    // Null means the madness is not active for this team or is not the expected spell type;
    // callers then leave damage and speed unscaled.
    if (!team || !team->IsSpellActive(Item::RARUZEZE_MADNESS)) return nullptr;
    return dynamic_cast<const RaruzezeMadnessBoost*>(team->GetSpell(Item::RARUZEZE_MADNESS));
}

// True while track 0 plays one of the names and has not reached share/4096 of its length. For a
// one-second animation and a share of 3891 the limit is 3891, about 0.95 s, so the last twentieth
// already counts as finished. No animation at all gives false.
bool Raruzeze::BodyPlaysBefore(const std::vector<std::string>& names, std::int32_t share) const {
    const TrackEntry* e = unit_tracks::Current(*this, 0);
    if (!e || !InList(names, e->name())) return false;
    return Q12(e->animationTime()) < wrap::Mul(Q12(e->duration()), share) / 4096;
}

// Hit depends on this to choose between a spear and a blow, and FixedUpdateLogic to keep the hand
// empty until the throw is over. In a match only the status counts, whatever the figure shows.
bool Raruzeze::IsThrowingSpear() const {
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::THROW_SPEAR;
    return BodyPlaysBefore({spearThrowAnimation}, 3891);
}

bool Raruzeze::IsInHeadButtAnimation() const {
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::HEAD_BUTT;
    return BodyPlaysBefore(headButtAnimations, 3891);
}

// In a match the flag has no effect, because the status ends by its own duration. Offline it moves
// the cut-off from about 95% of the animation to about 85%, which lets a caller treat the move as
// over sooner.
bool Raruzeze::IsAttacking(bool checkIfCloseToFinishing) const {
    if (OnMatch()) {
        if (!unitStatus) return false;
        switch (unitStatus->GetState(0)) {
            case UnitStatus::ATTACK:
            case UnitStatus::ATTACK_SECEND:
            case UnitStatus::ATTACK_WHILEBLOCK:
            case UnitStatus::THROW_SPEAR:
            case UnitStatus::HEAD_BUTT:
                return true;
            default:
                return false;
        }
    }
    const TrackEntry* e = unit_tracks::Current(*this, 0);
    if (!e) return false;
    const std::string& n = e->name();
    if (n != spearThrowAnimation && !InList(attackAnimations, n) && !InList(headButtAnimations, n) &&
        !InList(attackAnimationsSecondLine, n) && !InList(attackWhileBlockingAnimations, n))
        return false;
    const std::int64_t factor = checkIfCloseToFinishing ? 3481 : 3891;
    // Both sides are in 2^24 units, so no division is needed. For a one-second animation at 0.875
    // s the left side is 14680064: below 4096 x 3891 = 15937536, but not below 4096 x 3481 =
    // 14258176.
    return Q24(e->animationTime()) < std::int64_t{Q12(e->duration())} * factor;
}

bool Raruzeze::IsInStandIn() const {
    // A follower is measured by its own stamp and not by its leader's, which is why StandIn has to
    // write the time into every unit it places. The limit itself still counts as inside.
    const bool rallying = isGeneral ? type == Type::DERAROV : (leader && leader->type == Type::DERAROV);
    if (!rallying) return false;
    return FixedPoint::FloatToFix64(MatchHandle::time()) - FixedPoint::FloatToFix64(lastStandInTime) <=
           FixedPoint::FloatToFix64(STAND_IN_TIME);
}

// Narrower than IsInStandIn: true for the general alone and only while its opening or closing
// gesture plays. CanRun uses it so that the general stands still for the gesture but may move
// during the rest of the rally.
bool Raruzeze::IsInDerarovStandIn() const {
    if (type != Type::DERAROV || !IsInStandIn()) return false;
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::DERAROV_STAND_IN;
    return BodyPlaysBefore({unitSelectedAnimation, cancelStandinAnimation}, 3891);
}

namespace {

// More than `cooldown` whole seconds since `last`, on the 1/4096 grid in 64 bits.
bool Recharged(float last, float cooldown) {
    // Strictly more: at exactly the cooldown the ability is not ready yet.
    return Now64() - FixedPoint::FloatToFix64(last) > FixedPoint::FloatToFix64(cooldown);
}

float Progress(float last, float cooldown) {
    // The elapsed time is already in 1/4096 seconds, so dividing by whole seconds gives the share
    // directly: 15 s of a 30 s cooldown is 61440 / 30 = 2048, or 0.5. The cooldown loses its
    // fraction here and therefore has to be at least one second. The clamp keeps very old stamps
    // at 1.
    const std::int64_t share = (Now64() - FixedPoint::FloatToFix64(last)) / static_cast<std::int64_t>(cooldown);
    return FixedPoint::Q12ToFloat(std::clamp<std::int64_t>(share, 0, 4096));
}

}  // namespace

bool Raruzeze::CanStandIn() const { return type == Type::DERAROV && Recharged(lastStandInTime, STAND_IN_COOLDOWN); }
bool Raruzeze::CanIcePath() const { return type == Type::SPEAROS && Recharged(lastIcePathTime, ICE_PATH_COOLDOWN); }
bool Raruzeze::CanDeepFreezing() const {
    return type == Type::SPEAROS && Recharged(lastDeepFreezingTime, DEEP_FREEZING_COOLDOWN);
}
float Raruzeze::StandInCoolDown() const { return Progress(lastStandInTime, STAND_IN_COOLDOWN); }
float Raruzeze::IcePathCoolDown() const { return Progress(lastIcePathTime, ICE_PATH_COOLDOWN); }
float Raruzeze::DeepFreezingCoolDown() const { return Progress(lastDeepFreezingTime, DEEP_FREEZING_COOLDOWN); }

bool Raruzeze::CanRun() const { return !IsInDerarovStandIn() && Unit::CanRun(); }

void Raruzeze::Stun(float t, bool shouldFall) {
    // Holds for the followers as well as the general, so a head butt still deals its damage to
    // them but does not stun.
    if (IsInStandIn()) return;  // the block holds
    Unit::Stun(t, shouldFall);
}

void Raruzeze::GeneralUpdateFormation() {
    // During the rally the base formation is skipped and StandInPoint, standinCol and indexInCol
    // describe the places instead.
    if (type == Type::DERAROV && IsInStandIn()) return;
    Unit::GeneralUpdateFormation();
}

bool Raruzeze::IsBehindOwnWall() const {
    if (!team || !team->wall) return false;
    const std::int32_t dir = team->direction;
    // Multiplying both sides by the direction lets one comparison serve both teams. With direction
    // -1 and the wall at 10, a unit at 12 gives -12 < -10, so it is behind. Standing exactly at
    // the wall is not.
    return wrap::Mul(dir, Q12(Position().x)) < wrap::Mul(dir, Q12(team->wall->transform().position().x));
}

// The units that get their spear back by time alone. Others must walk behind their own wall, as
// FixedUpdateLogic checks.
bool Raruzeze::RearmsInTheField() const {
    if (prefabType == Type::RARUZEZE_GOLD) return true;
    const Battle* gc = Battle::Controlled();
    return gc && team == gc->FriendlyTeam && Hooks().IsInTournamentMode() &&
           Hooks().TournamentAvatar() == AvatarType::RARUZEZE;
}

// ---------------------------------------------------------------- moves

bool Raruzeze::ThrowSpear() {
    // Only starts the throw: the spear leaves when Hit runs, and hasThrownSpear is not set until
    // then. False means nothing was started.
    if (!CanAttack() || hasThrownSpear || isGeneral) return false;
    hasHit = false;
    if (const Battle* gc = Battle::Controlled(); gc && team) {
        // The achievement is for the local player's own hand: the unit must be on the local team,
        // be the one this player has selected, and not be driven by the team's controller.
        Team* local = MatchManager::instance().teamId == 1 ? gc->FriendlyTeam : gc->EnemyTeam;
        const Unit* selected = local ? (teamPlayerId == 1 ? local->unitSelected : local->unitSelected2) : nullptr;
        if (team == local && selected == this && !shouldTeamController()) Hooks().UnlockAchievement(kThrowASpear);
    }
    PlayAnimation(spearThrowAnimation, false, 1.0f, 0, false, false);
    if (unitStatus) {
        // Measured after PlayAnimation, since the length is that of the animation now on track 0.
        // The state lasts nine tenths of it; multiplying before dividing keeps the precision, so a
        // length of 4000 gives 3600.
        const std::int32_t duration = wrap::Mul(unit_tracks::FullLength(*this, 0), 9) / 10;
        unitStatus->SetState(UnitStatus::THROW_SPEAR, spearThrowAnimation, duration, 0, false,
                             UnitStatus::AnimationEventTime(spearThrowAnimation, type), [this] { Hit(); }, 1.0f, 0);
    }
    return true;
}

void Raruzeze::HeadButt() {
    // The empty list is refused before the draw, because the index below needs at least one entry.
    if (!CanAttack() || headButtAnimations.empty()) return;
    // Opens the move for one hit; Hit closes it again.
    hasHit = false;
    const std::string anim = headButtAnimations[static_cast<std::size_t>(
        MatchHandle::Range(0, static_cast<std::int32_t>(headButtAnimations.size())))];
    PlayAnimation(anim, false, DetermineAttackSpeed(), 0, false, true);
    if (unitStatus) {
        const std::int32_t duration = wrap::Mul(unit_tracks::FullLength(*this, 0), 9) / 10;
        unitStatus->SetState(UnitStatus::HEAD_BUTT, anim, duration, 0, false, UnitStatus::AnimationEventTime(anim, type),
                             [this] { Hit(); }, 1.0f, 0);
    }
}

void Raruzeze::Attack() {
    if (!CanAttack()) return;
    // The base call comes first, so that the speed-up below lands on the entry the attack has put
    // on track 0.
    Unit::Attack();
    // Only the drawn animation speeds up: in a match the hit and the state end keep their timing.
    if (const RaruzezeMadnessBoost* m = Madness()) {
        if (TrackEntry* e = unit_tracks::Current(*this, 0)) e->timeScale = m->raruzezeAttackSpeedIncrease;
    }
}

void Raruzeze::Hit() {
    // One move lands once, however often it is reported.
    if (hasHit) return;
    if (IsInHeadButtAnimation()) {
        // The stun needs a struck unit, and ApplyDamage gives none when the blow meets nobody.
        if (Unit* hit = ApplyDamage()) hit->Stun(HEAD_BUTT_STUN, false);
    } else if (IsThrowingSpear()) {
        SpawnSpear();
    } else {
        ApplyDamage();
    }
    hasHit = true;
}

// A factor of 4096 is 1.0 and leaves the damage as it is. With the madness at 4915 a damage of 10
// becomes 40960 x 4915 / 2^24, about 11.9995.
Unit* Raruzeze::ApplyDamage() {
    std::int64_t factor = 4096;
    if (const RaruzezeMadnessBoost* m = Madness()) factor = Q12(m->raruzezeDamageIncrease);
    // The scaled damage keeps its fraction, as the sword's does: the madness's 4915/4096 must
    // not lose a whole point to the truncation of 1.2. 64 bits: a large damage or factor must
    // not wrap into a healing blow.
    const std::int64_t amount = std::int64_t{Q12(attackDamage)} * factor;
    return HitWithDamage(static_cast<float>(static_cast<double>(amount) / 16777216.0), DamageType::NORMAL);
}

// Launches the projectile and then does the bookkeeping of the empty hand. The second half runs
// even if the pool gives no object, so the throw counts as spent either way.
void Raruzeze::SpawnSpear() {
    const bool steered = IsUserControlled();
    if (engine::Object* object = Pools::GetEffect("Spear")) {
        if (Arrow* spear = object->getComponent<Arrow>()) {
            spear->damage = steered ? static_cast<float>(static_cast<double>(std::int64_t{Q12(spearDamage)} *
                                                                             Q12(userControlledDamageMultiplier)) /
                                                         16777216.0)
                                    : spearDamage;
            spear->team = team;
            // Cut to whole units toward zero, so a height of 2.75 is passed on as 2.
            spear->launchY = static_cast<float>(VInt3(Position()).y / 4096);

            VInt3 offset(kMatchLaunchX, kMatchLaunchY, 0.0f);
            engine::Transform* figure = skeletonAnimation ? &skeletonAnimation->transform() : nullptr;
            if (!OnMatch() && skeletonAnimation && skeletonAnimation->hasSkeleton()) {
                if (const platform::Bone* arm = skeletonAnimation->skeleton().findBone("minerarm4"))
                    offset = VInt3(arm->worldX, arm->worldY, 0.0f);
            }
            // The figure's horizontal scale is applied to both axes: an offset of 1.5 at scale 0.5
            // is 6144 x 2048 / 4096 = 3072, or 0.75. Without a figure the scale is 1.
            const std::int32_t scaleX = figure ? Q12(figure->localScale().x) : 4096;
            offset = VInt3(wrap::Mul(offset.x, scaleX) / 4096, wrap::Mul(offset.y, scaleX) / 4096,
                           wrap::Mul(offset.z, scaleX) / 4096);
            // The offset is measured for a figure facing right, so a mirrored unit needs its
            // horizontal part turned round. The flight direction is taken separately from
            // directionFacing, where zero counts as right.
            if (transform().localScale().x < 0.0f) offset.x = -offset.x;
            const VInt3 at = VInt3(Position()) + VInt3(offset.x, offset.y, 0);
            object->transform().setPosition(at.vec3());

            // Level in a match; offline a few degrees upward.
            const float facing = directionFacing >= 0.0f ? 1.0f : -1.0f;
            engine::Vec3 direction{facing, 0.0f, 0.0f};
            if (!OnMatch()) {
                const float rad = kOfflineLaunchTiltDegrees * 3.14159265f / 180.0f;
                direction = {facing * std::cos(rad), std::sin(rad), 0.0f};
            }
            spear->Init(direction, 1.0f, this, ArrowType::NONE, false);
        }
    }
    if (team) team->lastProjectileLaunchTime = MatchHandle::time();

    if (platform::Slot* slot = WeaponSlot(*this)) {
        // The spawn's own spear: the throw's animation may have shown another one, or none.
        spearToReattach = spearAtSpawn ? spearAtSpawn : slot->attachment;
        // The hand has to be emptied before PullOutSword runs, because that fills only an empty
        // slot. What was in it is remembered first.
        slot->attachment = nullptr;
    }
    hasThrownSpear = true;
    timeSpearThrown = MatchHandle::time();
    // The shorter reach lasts until ReattachSpear sets the multiplier back to 1.
    attackRangeMultiplier = 0.85f;
    if (OnMatch()) {
        PullOutSword();
    } else {
        // The body may have begun another life when the delay ends; the life number taken here
        // keeps the old call from drawing a sword for the new one.
        const std::uint32_t thisLife = life;
        invoke([this, thisLife] { if (life == thisLife) PullOutSword(); }, SWORD_DRAW_DELAY, "PullOutSword");
    }
}

// The flag is set even when nothing can be shown, since rearming at the wall waits for it.
void Raruzeze::PullOutSword() {
    hasDrawnSword = true;
    platform::Slot* slot = WeaponSlot(*this);
    if (slot && !slot->attachment) slot->attachment = swordToAttach;
}

// Ends the whole thrown state at once. The flags and the range are reset even without a remembered
// spear, so the unit can throw again in any case.
void Raruzeze::ReattachSpear() {
    if (platform::Slot* slot = WeaponSlot(*this); slot && spearToReattach) slot->attachment = spearToReattach;
    attackRangeMultiplier = 1.0f;
    hasThrownSpear = false;
    hasDrawnSword = false;
}

// ---------------------------------------------------------------- the generals

void Raruzeze::PlayAbility(const std::string& animation, std::int32_t state) {
    // Played before the status is set, because the state's duration is read from track 0. The
    // callback stays empty: an ability's gesture never leads to Hit.
    PlayAnimation(animation, false, 1.0f, 0, false, true);
    if (unitStatus)
        unitStatus->SetState(static_cast<UnitStatus::UnitState>(state), animation, unit_tracks::FullLength(*this, 0), 0,
                             false, 0, {}, 1.0f, 0);
}

// Gathers followers up to the limit, then gives every spear bearer among them a place and the same
// time stamp, so the rally ends for all of them together. It does nothing during the cooldown or
// without a team.
void Raruzeze::StandIn() {
    if (!CanStandIn() || !team) return;
    PlayAbility(unitSelectedAnimation, UnitStatus::DERAROV_STAND_IN);
    for (Unit* u : team->units) {
        // Units already led count toward the limit, so a second rally only fills the gaps.
        if (static_cast<std::int32_t>(generalLeadList.size()) >= generalLeadNums) break;
        // Plain spear fighters only: a golden one counts as RARUZEZE but comes from its own template.
        if (!u || u->type != Type::RARUZEZE || u->prefabType != Type::RARUZEZE || u->isGeneral) continue;
        if (std::find(generalLeadList.begin(), generalLeadList.end(), u) != generalLeadList.end()) continue;
        generalLeadList.push_back(u);
        u->SelectedUnit();
        u->leader = this;
        u->SetStar(true);
    }
    // Spears still in hand stand in front; those who threw theirs fill the back.
    const VInt3 point(Position());
    const float now = MatchHandle::time();
    std::int32_t n = 0;
    // Two walks over the same list with one running number: first those with a spear, then those
    // without.
    for (const bool thrown : {false, true}) {
        for (Unit* u : generalLeadList) {
            auto* led = dynamic_cast<Raruzeze*>(u);
            if (!led || led == this || led->hasThrownSpear != thrown) continue;
            led->StandInPoint = point;
            led->lastStandInTime = now;
            // Four units to a column: the sixth one placed has n = 5 and gets column 1, index 1.
            // The column also stretches the attack range in FixedUpdateLogic.
            led->standinCol = n / 4;
            led->indexInCol = n % 4;
            ++n;
        }
    }
    lastStandInTime = now;
    StandInPoint = point;
}

// Called on each step of the general's rally, so everything here must bear repeating.
void Raruzeze::HoldStandIn() {
    const std::int64_t since = Now64() - FixedPoint::FloatToFix64(lastStandInTime);
    // 6144 is 1.5 on the 1/4096 grid: the closing gesture belongs to the last second and a half.
    if (since >= FixedPoint::FloatToFix64(STAND_IN_TIME) - 6144) {
        bool close;
        if (OnMatch()) {
            close = !unitStatus || unitStatus->GetState(0) != UnitStatus::DERAROV_STAND_IN;
        } else {
            const TrackEntry* e = unit_tracks::Current(*this, 0);
            close = !e || e->name() != cancelStandinAnimation ||
                    Q12(e->animationTime()) >= wrap::Mul(Q12(e->duration()), 3891) / 4096;
        }
        if (close) PlayAbility(cancelStandinAnimation, UnitStatus::DERAROV_STAND_IN);
    }
    if (!team) return;
    // The general stays within 1.5 units ahead of where it called the rally.
    const std::int32_t dir = team->direction;
    // For direction 1 and a rally at 20 the line is 21.5, for direction -1 it is 18.5. A general
    // at or beyond it in its own direction is put back on the line; one behind it is left alone.
    const std::int32_t line = wrap::Add(StandInPoint.x, wrap::Mul(dir, 6144));
    if (std::int64_t{dir} * Q12(Position().x) < std::int64_t{dir} * line) return;
    const engine::Vec3 at = Position();
    const engine::Vec3 placed{FixedPoint::Q12ToFloat(line), at.y, at.z};
    Position(placed);
    if (OnMatch()) {
        if (analogPhysics) {
            // The physics must be stopped and moved together with the transform, or its leftover
            // speed would carry the general over the line again.
            analogPhysics->velocity.x = 0;
            analogPhysics->goPosition = VInt3(placed);
        }
    } else if (rigidbody2d) {
        rigidbody2d->setVelocity({0.0f, 0.0f});
    }
}

void Raruzeze::IcePath() {
    if (!CanIcePath()) return;
    // Eleven patches, the first due at once and the last after 5 seconds. The two delays agree:
    // 2048 x 10 = 20480 on the 1/4096 grid is 5.0.
    for (std::int32_t i = 0; i <= 10; ++i) {
        if (OnMatch()) {
            CreateIcePathDelayOnMatch(2048 * i);
        } else {
            CreateIcePathDelay(0.5f * static_cast<float>(i));
        }
    }
    PlayAbility(unitSelectedAnimation, UnitStatus::IDLE);
    lastIcePathTime = MatchHandle::time();
}

void Raruzeze::CreateIcePathDelayOnMatch(std::int32_t delay) {
    // A patch due after the general's death or a new life of its body is not laid.
    const std::uint32_t thisLife = life;
    MatchManager::instance().invokMatches.emplace_back(delay, [this, thisLife] {
        if (life == thisLife && !IsDead()) CreateIce();
    });
}

void Raruzeze::CreateIcePathDelay(float delay) {
    const std::uint32_t thisLife = life;
    invoke([this, thisLife] { if (life == thisLife && !IsDead()) CreateIce(); }, delay, "CreateIcePathDelay");
}

// Reads the position when the delay ends, not when the ability was used, so a walking general
// leaves a trail.
void Raruzeze::CreateIce() {
    if (engine::Object* ice = Pools::GetEffect("SpearosFreeze")) ice->transform().setPosition(Position());
    // The two lists run in parallel: a patch has the same index in both, so they must grow and
    // shrink together.
    icePathTime.push_back(ICE_PATCH_TIME);
    icePathPoint.push_back(VInt3(Position()));
}

void Raruzeze::UpdateIcePatches() {
    const std::int32_t step = Q12(MatchHandle::fixedDeltaTime());
    const std::vector<Unit*>* enemies = team && team->enemyTeam ? &team->enemyTeam->units : nullptr;
    // Index by index: a melted patch leaves without its neighbour missing a step.
    for (std::size_t i = 0; i < icePathTime.size();) {
        // Tested before the countdown, so a patch whose time reaches zero in this step still slows
        // once and is removed on the next.
        if (Q12(icePathTime[i]) <= 0) {
            icePathTime.erase(icePathTime.begin() + static_cast<std::ptrdiff_t>(i));
            icePathPoint.erase(icePathPoint.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        icePathTime[i] = FixedPoint::Q12ToFloat(wrap::Sub(Q12(icePathTime[i]), step));
        if (enemies) {
            for (Unit* u : *enemies) {
                // Renewed on each step while the enemy stands within reach, measured as the full
                // distance from the patch.
                if (u && (VInt3(u->Position()) - icePathPoint[i]).magnitude() <= ICE_PATCH_REACH) u->Slow(true, 1.0f);
            }
        }
        ++i;
    }
}

// Lets the team's controller use the ice in place of a player. A reach or crowd setting of zero
// switches that ability off, and the early return spares the walk over the enemies while neither
// is ready.
void Raruzeze::UseIceWhenAiDriven() {
    if (type != Type::SPEAROS || !shouldTeamController() || IsAiDisabled() || IsDead() || !team || !team->enemyTeam)
        return;
    const bool path = aiIcePathReach > 0.0f && CanIcePath();
    const bool freeze = aiDeepFreezeCrowd > 0 && CanDeepFreezing();
    if (!path && !freeze) return;
    const std::int64_t reach = Q12(aiIcePathReach);
    const VInt3 own(Position());
    bool near = false;
    std::int32_t crowd = 0;
    for (const Unit* u : team->enemyTeam->units) {
        if (!u || u->IsDead()) continue;
        const VInt3 at(u->Position());
        // The difference is taken in 64 bits, so distant positions cannot wrap into a small
        // distance.
        const std::int64_t dx = std::llabs(std::int64_t{at.x} - own.x);
        if (dx <= DEEP_FREEZE_REACH) ++crowd;
        // The path needs one living enemy that is near on both axes, with less than 12288 / 4096 =
        // 3 units of height between them. The freeze counts by horizontal distance alone, just as
        // DeepFreezing strikes.
        if (dx <= reach && std::llabs(std::int64_t{at.y} - own.y) < 12288) near = true;
    }
    if (path && near) IcePath();
    // Both conditions were settled before either ability ran, so the path and the freeze can
    // follow each other in the same step.
    if (freeze && crowd >= aiDeepFreezeCrowd) DeepFreezing();
}

void Raruzeze::DeepFreezing() {
    if (!CanDeepFreezing()) return;
    if (engine::Object* vfx = Pools::GetEffect("SpearosDeepFreezeVFX")) vfx->transform().setPosition(Position());
    if (team && team->enemyTeam) {
        const std::int64_t ox = Q12(Position().x);
        // A copy: a frozen unit's own rules must not change the list being walked.
        for (Unit* u : std::vector<Unit*>(team->enemyTeam->units)) {
            if (u && std::llabs(std::int64_t{Q12(u->Position().x)} - ox) <= DEEP_FREEZE_REACH) u->Freeze();
        }
    }
    PlayAbility(unitSelectedAnimation, UnitStatus::IDLE);
    // The cooldown starts even if no enemy was within reach.
    lastDeepFreezingTime = MatchHandle::time();
}

void Raruzeze::Remove() {
    Unit::Remove();
    // The team is read after the base call, so the base must leave the pointer in place for the
    // flag to be lowered.
    if (type == Type::DERAROV && team) team->enableDerarovTrainRaruzeze = false;
}

// ---------------------------------------------------------------- the shield

void Raruzeze::Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                      DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                      bool canApplyDamageToback) {
    // The draw comes first for every blow: the lockstep's draw order must not depend on the blow.
    const float r = MatchHandle::Range(0.0f, 1.0f);
    // A chance of 0.25 blocks draws below 0.25. A blocked blow stops here and never reaches the
    // base, while an unblockable one passes whatever the draw.
    if (r < raruzezeBlockChance && isBlockable) {
        ShowBlock();
        return;
    }
    Unit::Damage(amount, direction, inflictor, isHeadShot, isBlockable, damageType, false, std::nullopt, true);
}

// With effects switched off the sound is left out too.
void Raruzeze::ShowBlock() {
    if (!MatchManager::instance().shouldUseEffect) return;
    if (engine::Object* tick = Pools::GetEffect("BlockTick")) {
        const Battle* gc = Battle::Controlled();
        // Parented before it is placed, so the position set further down is the final one.
        if (gc && gc->screenSpaceCanvas) tick->transform().setParent(&gc->screenSpaceCanvas->transform(), false);
        engine::Vec3 at = Position();
        if (engine::Renderer* body = gameObject().getComponentInChildren<engine::Renderer>()) {
            const engine::Bounds b = body->worldBounds();
            // The middle of the drawn body is preferred to the unit's own position, which remains
            // the fallback for a missing renderer or empty bounds. The depth always comes from the
            // unit.
            if (!b.empty()) at = {b.center().x, b.center().y, Position().z};
        }
        at.z += 0.2f;  // just behind the figure
        tick->transform().setPosition(at);
        tick->setActive(true);
    }
    SoundManager::PlayRandomSound("ImpactShield", Position(), 0.4f, true, 253, SoundManager::MIXER_GROUP::DUCK3);
}

const std::string& Raruzeze::SelectHitAnimation(float damagePercentOfHealth, bool isFront, bool isHead) {
    // A raised shield takes precedence over how hard or where the blow landed.
    if (IsBlocking() || IsInBlockAnimation()) return PickAnimationFromArray(hitAnimationsBlock);
    return Unit::SelectHitAnimation(damagePercentOfHealth, isFront, isHead);
}

// ---------------------------------------------------------------- steps and death

void Raruzeze::UpdateMadnessEffect() {
    if (!madnessEffect) return;
    const bool active = team && team->IsSpellActive(Item::RARUZEZE_MADNESS);
    // Switched only on a change, but the layer below is set on every active step.
    if (madnessEffect->activeSelf() != active) madnessEffect->setActive(active);
    if (active) RenderLayer::SetRenderLayer(madnessEffect, &gameObject(), 0.0f);
}

// The order matters: rearming and the range are settled first, so that the base step works with
// this step's values.
void Raruzeze::FixedUpdateLogic() {
    UpdateMadnessEffect();
    if (hasThrownSpear && hasDrawnSword) {
        // The throw's own animation empties the hand as the spear leaves it; once it is over
        // the drawn sword shows again. Only the picture: the rules read hasDrawnSword.
        platform::Slot* slot = WeaponSlot(*this);
        if (slot && !slot->attachment && !IsThrowingSpear()) slot->attachment = swordToAttach;
        if (IsBehindOwnWall()) ReattachSpear();
    }
    // The second way to rearm, by time alone. It does not wait for the sword, and a spear just
    // returned at the wall has already cleared the flag, so it is not returned twice.
    if (hasThrownSpear && Now64() - FixedPoint::FloatToFix64(timeSpearThrown) > FixedPoint::FloatToFix64(REARM_AFTER) &&
        RearmsInTheField())
        ReattachSpear();
    if (!icePathTime.empty()) UpdateIcePatches();
    UseIceWhenAiDriven();
    if (IsInStandIn()) {
        // Rear columns reach over those in front: with a range of 2, column 0 keeps 2 and column 1
        // gets 4. It is worked out from the original, as multiplying the current value would grow
        // it on each step.
        attackRange = FixedPoint::Q12ToFloat(wrap::Mul(Q12(originalAttackRage), standinCol + 1));
        if (type == Type::DERAROV) HoldStandIn();
    } else {
        attackRange = originalAttackRage;
    }
    Unit::FixedUpdateLogic();
}

void Raruzeze::Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) {
    Unit::Kill(isHeadShot, dir, isSpearHeadShot, inflictor);
    // The effect follows the team's spell and not the unit, so a death has to switch it off
    // explicitly.
    if (madnessEffect) madnessEffect->setActive(false);
}

// ---------------------------------------------------------------- looks

const std::vector<std::string>& Raruzeze::SpearLooks() {
    // The index is the upgrade level, so the order is part of the rule and a new look belongs at
    // the end. The helmet and shield lists work the same way.
    static const std::vector<std::string> looks{"spear", "upgrades/pikemarspear1", "upgrades/pikemarspear2",
                                                "upgrades/pikemarspear3"};
    return looks;
}

const std::vector<std::string>& Raruzeze::HelmetLooks() {
    static const std::vector<std::string> looks{"helm", "upgrades/pikemarhelm1", "upgrades/pikemarhelm2",
                                                "upgrades/pikemarhelm3"};
    return looks;
}

const std::vector<std::string>& Raruzeze::ShieldLooks() {
    static const std::vector<std::string> looks{"shield", "upgrades/pikemarshield1", "upgrades/pikemarshield2",
                                                "upgrades/pikemarshield3"};
    return looks;
}

const std::string& Raruzeze::LookOfLevel(const std::vector<std::string>& looks, std::int32_t level) {
    static const std::string none;
    if (looks.empty()) return none;
    // A loadout's level is outside input: never past either end of the list.
    const std::int32_t last = static_cast<std::int32_t>(looks.size()) - 1;
    // With four looks, level 7 gives the last and level -2 the first. The result refers into the
    // list, which must therefore outlive it; the static empty string serves the same purpose for
    // an empty list.
    return looks[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

namespace {

// A skin's own looks win over the upgrades'; a raruzeze carries no bag, so a skin's bag
// list dresses its shield.
const std::vector<std::string>& SkinOrUpgradeLooks(const Skin* skin, std::vector<std::string> Skin::*looks,
                                                   const std::vector<std::string>& upgrades) {
    return skin && !(skin->*looks).empty() ? skin->*looks : upgrades;
}

}  // namespace

// Dresses plain spear fighters only; the prefab check leaves out units that count as RARUZEZE but
// come from another template.
void Raruzeze::SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool shouldUseCampaignUpgradeLevel) {
    if (type != Type::RARUZEZE || prefabType != Type::RARUZEZE || !skeleton) return;
    auto level = [&](const char* key) {
        // Without the campaign levels the key is ignored, and all three pieces take the enemy
        // team's single level.
        if (!shouldUseCampaignUpgradeLevel) return GetEnemyTeamUpgradeLevel();
        return MatchManager::instance().GetUpgradeLevel(key, team ? team->direction : 0, teamPlayerId);
    };
    const Skin* skin = GetCurrentSkin();
    const auto& spears = SkinOrUpgradeLooks(skin, &Skin::slot_weapon, SpearLooks());
    const auto& helmets = SkinOrUpgradeLooks(skin, &Skin::slot_helm, HelmetLooks());
    const auto& shields = SkinOrUpgradeLooks(skin, &Skin::slot_bag, ShieldLooks());
    SetSlot(skeleton, SLOT_WEAPON, LookOfLevel(spears, level("raruzeze_spear")));
    SetSlot(skeleton, SLOT_HELMET, LookOfLevel(helmets, level("raruzeze_helmet")));
    SetSlot(skeleton, SLOT_SHIELD, LookOfLevel(shields, level("raruzeze_shield")));
}

// Here one level dresses all three pieces, and a skin is required, though its empty lists still
// fall back to the upgrade looks.
void Raruzeze::SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) {
    if (type != Type::RARUZEZE || !skin || !s) return;
    SetSlot(s, SLOT_WEAPON, LookOfLevel(SkinOrUpgradeLooks(skin, &Skin::slot_weapon, SpearLooks()), level));
    SetSlot(s, SLOT_HELMET, LookOfLevel(SkinOrUpgradeLooks(skin, &Skin::slot_helm, HelmetLooks()), level));
    SetSlot(s, SLOT_SHIELD, LookOfLevel(SkinOrUpgradeLooks(skin, &Skin::slot_bag, ShieldLooks()), level));
}

// ---------------------------------------------------------------- registration

void Raruzeze::registerComponents() {
    // Only settings are registered. Running state such as the thrown-spear flags stays out,
    // because Init sets it for each life.
    engine::ComponentRegistry::instance()
        .add<Raruzeze>("Raruzeze")
        .base<Unit>()
        .field("shieldUpgradePercentagePerLevel", &Raruzeze::shieldUpgradePercentagePerLevel)
        .field("helmetUpgradePercentagePerLevel", &Raruzeze::helmetUpgradePercentagePerLevel)
        .field("spearDamageUpgradePercentagePerLevel", &Raruzeze::spearDamageUpgradePercentagePerLevel)
        .field("blockChanceUpgradePercentargePerLevel", &Raruzeze::blockChanceUpgradePercentargePerLevel)
        .field("sword", &Raruzeze::sword)
        .field("spearThrowAnimation", &Raruzeze::spearThrowAnimation)
        .field("raruzezeBlockChance", &Raruzeze::raruzezeBlockChance)
        .field("madnessEffect", &Raruzeze::madnessEffect)
        .field("spearDamage", &Raruzeze::spearDamage)
        .field("hitAnimationsBlock", &Raruzeze::hitAnimationsBlock)
        .field("headButtAnimations", &Raruzeze::headButtAnimations)
        .field("cancelStandinAnimation", &Raruzeze::cancelStandinAnimation)
        .field("aiIcePathReach", &Raruzeze::aiIcePathReach)
        .field("aiDeepFreezeCrowd", &Raruzeze::aiDeepFreezeCrowd)
        .field("slot_shield", &Raruzeze::slot_shield);
}

// Has to run before the first Init of these kinds, which reads makeAi from the descriptors filled
// here.
void RegisterSpearMoves() {
    // The cast makes the move a no-op for a unit of another class. Conditions such as cooldowns
    // are left to the called methods, so a press at the wrong time does nothing.
    special_moves::Register(SpecialMove::HeadButt, [](Unit& u) {
        if (auto* r = dynamic_cast<Raruzeze*>(&u)) r->HeadButt();
    });
    special_moves::Register(SpecialMove::ThrowSpear, [](Unit& u) {
        if (auto* r = dynamic_cast<Raruzeze*>(&u)) r->ThrowSpear();
    });
    // The generals' abilities on the steered unit's skill buttons: the DERAROV rallies on the
    // first; the SPEAROS lays its ice path on the first and freezes on the second.
    Kinds::Describe(UnitType::DERAROV).actions.firstSkill = [](Unit& u) {
        if (auto* r = dynamic_cast<Raruzeze*>(&u)) r->StandIn();
    };
    Kinds::Describe(UnitType::SPEAROS).actions.firstSkill = [](Unit& u) {
        if (auto* r = dynamic_cast<Raruzeze*>(&u)) r->IcePath();
    };
    Kinds::Describe(UnitType::SPEAROS).actions.secondSkill = [](Unit& u) {
        if (auto* r = dynamic_cast<Raruzeze*>(&u)) r->DeepFreezing();
    };
    using T = UnitType;
    // The plain kind has its template name written out, while the others take the spelling of
    // their enum value.
    Kinds::Describe(T::RARUZEZE).templateName = "Raruzeze";
    for (T kind : {T::RARUZEZE_GOLD, T::RARUZEZE_ELITE, T::RARUZEZE_DERAROV, T::DERAROV, T::SPEAROS})
        Kinds::Describe(kind).templateName = std::string(to_string(kind));
    Kinds::Describe(T::RARUZEZE).roleName = "矛士";
    Kinds::Describe(T::RARUZEZE_GOLD).roleName = "黄金矛士";
    Kinds::Describe(T::RARUZEZE_ELITE).roleName = "精英矛士";
    Kinds::Describe(T::RARUZEZE_DERAROV).roleName = "矛士德拉罗夫";
    Kinds::Describe(T::DERAROV).roleName = "德拉罗夫";
    Kinds::Describe(T::SPEAROS).roleName = "斯皮尔斯";
    for (T kind : {T::RARUZEZE, T::RARUZEZE_GOLD, T::RARUZEZE_ELITE, T::RARUZEZE_DERAROV, T::DERAROV, T::SPEAROS}) {
        Kinds::Describe(kind).panel = ControlPanel::Spear;
        Kinds::Describe(kind).makeAi = &RaruzezeAi::Make;
    }
    Kinds::Describe(T::DERAROV).skillButtons.label = "方阵";
    Kinds::Describe(T::SPEAROS).skillButtons = {"ICE PATH", "DEEP FREEZING"};
    // The elite spear holds its line: no head butt, no throw.
    for (T kind : {T::RARUZEZE, T::RARUZEZE_GOLD, T::RARUZEZE_DERAROV, T::DERAROV, T::SPEAROS})
        Kinds::Describe(kind).specialMoves = {SpecialMove::HeadButt, SpecialMove::ThrowSpear};
    // Keyed by animation name, and of the six kinds only RARUZEZE is given such a table here.
    Kinds::Describe(T::RARUZEZE).hitTimes = {
        {"Raruzeze-Attack1", 0.88f},       {"Raruzeze-Attack2", 0.95f},       {"Raruzeze-Attack3", 0.95f},
        {"Raruzeze-Block-Attack1", 0.87f}, {"Raruzeze-Block-Attack2", 0.87f}, {"Raruzeze-Overhead", 0.81f},
        {"Raruzeze-Throw", 0.84f},
    };
}

}  // namespace ardenfall
