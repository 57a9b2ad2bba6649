#include "battle/kinds/archer/archer.h"

#include "battle/kinds/archer/archer_registration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "battle/kinds/archer/archer_ai.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/fpoint.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/frame_command.h"
#include "battle/core/match/frame_command_effects.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/structures/fog.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/selected_unit.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/projectiles/arrow_rules.h"
#include "battle/kinds/units/body_drag.h"
#include "battle/kinds/units/special_moves.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

std::function<void(Archer&, engine::Object&)> Archer::selectedArrowLaunched;

using FixedPoint::FloatToFix64;
using FixedPoint::FloatToQ12;
using FixedPoint::IntMath;
using FixedPoint::VInt2;
using FixedPoint::VInt3;
namespace wrap = FixedPoint::wrap;

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }
std::int64_t Now() { return FloatToFix64(MatchHandle::time()); }
std::int64_t Since(float t) { return Now() - FloatToFix64(t); }
float FromQ12(std::int64_t q) { return static_cast<float>(static_cast<double>(q) / 4096.0); }

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The release plays the attack animation from here on (0.575 s).
constexpr std::int32_t kReleaseTime = 2355;
// Lowering the bow plays it from 0.98 s.
constexpr std::int32_t kLowerTime = 4014;
// The draw pose of a full draw sits this far into the attack animation (0.46 s).
constexpr std::int32_t kFullDrawTime = 1884;

}  // namespace

// ---------------------------------------------------------------- registration

void Archer::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Archer>("Archer")
        .base<Unit>()
        .field("walkPower", &Archer::walkPower)
        .field("castleArcherAttackDamage", &Archer::castleArcherAttackDamage)
        .field("castleArcherUpgradePercentagePerLevel", &Archer::castleArcherUpgradePercentagePerLevel)
        .field("archerDamageUpgradePercentagePerLevel", &Archer::archerDamageUpgradePercentagePerLevel)
        .field("range", &Archer::range)
        .field("castleArcherRange", &Archer::castleArcherRange)
        .field("castleArcherQuiverUpgrades", &Archer::castleArcherQuiverUpgrades)
        .field("castleArcherHelmentUpgrades", &Archer::castleArcherHelmentUpgrades)
        .field("quiverUpgrades", &Archer::quiverUpgrades)
        .field("holdAnimation", &Archer::holdAnimation)
        .field("walkAnimations", &Archer::walkAnimations)
        .field("rollAnimation", &Archer::rollAnimation)
        .field("markEffect", &Archer::markEffect)
        .field("arrowFlameEffect", &Archer::arrowFlameEffect)
        .field("pushAwayFactor", &Archer::pushAwayFactor);
}

// ---------------------------------------------------------------- life

void Archer::Init(Team* team_) {
    Unit::Init(team_);
    ai = std::unique_ptr<Ai>(ai ? std::make_unique<ArcherAi>(*ai) : std::make_unique<ArcherAi>(this));
    isCastleArcher = false;
    isCastleArcherActivated = false;
    hasReleased = true;
    hasShot = true;
    drawPower = 0.0f;
    numArrowsLaunchedWithoutDamagingATarget = 0;
    shouldSpawnArrowWithLeader = false;
    commandShot = 0;
    markTarget = nullptr;
    if (type == Type::ZOZODO && team) {
        team->enableZozodoTrainArcher = true;
        generalLeadNums = 4 + MatchManager::instance().GetUpgradeLevel("zozodo_leader_nums", team->direction, teamPlayerId);
    }
}

void Archer::Remove() {
    Unit::Remove();
    if (type == Type::ZOZODO && team) team->enableZozodoTrainArcher = false;
}

bool Archer::IsSelectedByItsPlayer() const {
    if (!team) return false;
    return (teamPlayerId == 2 ? team->unitSelected2 : team->unitSelected) == this;
}

bool Archer::HiddenByFog() const {
    const BattleLevel* level = Battle::CurrentLevel();
    if (!level || !level->fogs) return false;
    const engine::Vec3 p = Position();
    return level->fogs->CanHide(p.x, p.y);
}

std::int32_t Archer::BodyEnd() const { return unit_tracks::FullLength(*this, 0); }

void Archer::ClearBowLayer() {
    if (platform::AnimationState* state = unit_tracks::AnimState(*this)) state->clearTrack(1);
    if (unitStatus) unitStatus->SetState(UnitStatus::NONE, "", 0, 1);
}

// ---------------------------------------------------------------- the bow cycle

void Archer::Attack() {
    if (IsAttacking() || IsStunned() || IsDead()) return;
    if (!HiddenByFog()) {
        SoundManager::PlayRandomSound("DrawBow", Position(), 1.0f, true, 200, SoundManager::MIXER_GROUP::DUCK2);
    }
    hasReleased = false;
    hasShot = false;
    const std::string& animation = RandomAnimation(attackAnimations);
    if (TrackEntry* e = PlayAnimation(animation, false, 0.0f, 1, false, true)) e->timeScale = 0.0f;
    if (!(IsSelectedByItsPlayer() && userControllerAim)) drawPower = 0.0f;
    // The held draw does not advance (time scale 0); a body without an animation of its own
    // yet (length 0) would still end it at the next advance, so it lasts at least a tick.
    if (unitStatus) unitStatus->SetState(UnitStatus::ATTACK, animation, std::max(BodyEnd(), 1), 1, false, 0, {}, 0.0f);
}

void Archer::DrawBow(float power) {
    if (!IsAttacking()) return Attack();
    if (hasReleased) return;
    if (OnMatch()) {
        drawPower = FromQ12(IntMath::Lerp(FloatToFix64(drawPower), FloatToFix64(power), std::int64_t{5}, std::int64_t{100}));
    } else {
        drawPower += (power - drawPower) * 0.2f;
    }
}

void Archer::DrawBowGradually(float power) {
    if (!IsAttacking()) return Attack();
    if (hasReleased) return;
    const bool low = drawPower < 0.5f;
    if (OnMatch()) {
        const std::int64_t nom = low ? 6 : 1;
        const std::int64_t den = low ? 100 : 5;
        drawPower = FromQ12(IntMath::Lerp(FloatToFix64(drawPower), FloatToFix64(power), nom, den));
    } else {
        drawPower += (power - drawPower) * (low ? 0.06f : 0.2f);
    }
}

bool Archer::ReleaseAttack() {
    if (hasReleased) return false;
    if (drawPower < MIN_RELEASE_POWER) {
        UnDrawBow();
        return false;
    }
    if (!HiddenByFog()) {
        SoundManager::PlayRandomSound("ShootBow", Position(), 1.0f, true, 200, SoundManager::MIXER_GROUP::DUCK2);
    }
    const std::string& animation = RandomAnimation(attackAnimations);
    float s = 1.0f;
    if (IsSelectedByItsPlayer() && team && MatchManager::instance().CanUseSkin(team->direction, teamPlayerId)) {
        const Skin* skin = GetCurrentSkin();
        if (skin && skin->hasUserControlledSpeedAndAttackSpeed) s = USER_CONTROLLED_ATTACK_SPEED;
    }
    if (platform::AnimationState* state = unit_tracks::AnimState(*this)) {
        state->clearTrack(1);
        if (TrackEntry* e = PlayAnimation(animation, false, s, 1, false, true)) e->setTrackTime(FromQ12(kReleaseTime));
        PlayAnimation(holdAnimation, true, 1.0f, 1, true, true);
    }
    timeReleased = MatchHandle::time();
    hasReleased = true;
    directionToShootArrow = directionFacing;
    if (unitStatus) {
        unitStatus->SetState(UnitStatus::ATTACK, animation, BodyEnd() - kReleaseTime, 1, false, 0, {}, s);
        unitStatus->AddState(UnitStatus::HOLD, 0, BodyEnd(), 1, true, 0, {}, 1.0f, holdAnimation);
    }
    // Offline the animation's hit moment shoots; one that lies before the release point
    // would be skipped by the jump, so that shot goes at once as in a match.
    if (OnMatch() || UnitStatus::AnimationEventTime(animation, type) <= kReleaseTime) Hit();
    if (type == Type::ZOZODO && commandShot > 0) {
        for (Unit* led : generalLeadList) {
            if (auto* archer = dynamic_cast<Archer*>(led)) archer->shouldSpawnArrowWithLeader = true;
        }
        --commandShot;
    }
    return true;
}

void Archer::UnDrawBow() {
    if (!IsAttacking() || (hasReleased && hasShot)) return;
    const std::string& animation = RandomAnimation(attackAnimations);
    if (TrackEntry* e = PlayAnimation(animation, false, 1.0f, 1, false, true)) e->setTrackTime(FromQ12(kLowerTime));
    PlayAnimation(holdAnimation, true, 1.0f, 1, true, true);
    if (unitStatus) {
        unitStatus->SetState(UnitStatus::ATTACK, animation, BodyEnd() - kLowerTime, 1, false, 0, {}, 1.0f);
        unitStatus->SetState(UnitStatus::HOLD, holdAnimation, 0, 1, true, 0, {}, 1.0f);
    }
    hasReleased = true;
    hasShot = true;
    drawPower = 0.0f;
}

void Archer::Hit() {
    if (!hasReleased || hasShot) return;
    hasShot = true;
    SpawnArrow();
}

void Archer::UpdateAiArrowLaunchCount() {
    if (IsUserControlled()) {
        numArrowsLaunchedWithoutDamagingATarget = 0;
    } else {
        ++numArrowsLaunchedWithoutDamagingATarget;
    }
}

void Archer::DamagedATarget() {
    numArrowsLaunchedWithoutDamagingATarget = 0;
    Unit::DamagedATarget();
}

void Archer::SpawnArrow() {
    if (ai && ai->target) ai->target->ProjectileJustShotAtMe();
    engine::Object* object = Pools::GetEffect("Arrow");
    Arrow* arrow = object ? object->getComponent<Arrow>() : nullptr;
    if (team) team->lastProjectileLaunchTime = MatchHandle::time();
    if (!arrow) return;
    object->setActive(true);
    arrow->damage = static_cast<float>(GetAttackDamage());
    arrow->team = team;
    arrow->launchY = Position().y;
    UpdateAiArrowLaunchCount();

    // Castle archers shoot burning arrows.
    if (isCastleArcher && MatchManager::instance().shouldUseEffect && !arrowFlameEffect.empty()) {
        if (engine::Object* flame = Pools::GetEffect(arrowFlameEffect)) {
            flame->setActive(true);
            flame->transform().setParent(&object->transform(), false);
            flame->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
            flame->transform().setLocalScale({1.0f, 1.0f, 1.0f});
            flame->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
            if (auto* fire = flame->getComponent<engine::ParticleSystem>()) fire->play();
            if (flame->transform().childCount() > 0) {
                engine::Object& smoke = flame->transform().child(0)->gameObject();
                if (auto* ps = smoke.getComponent<engine::ParticleSystem>()) ps->play();
            }
            arrow->hasEffect = true;
            arrow->ArrowEffect = flame;
        }
    }

    object->transform().setPosition(ArrowSpawnPosition(false));
    const engine::Vec2 d = ArrowLaunchDirection(true);
    const VInt2 unit = VInt2(d.x, d.y).normalized();
    arrow->Init({FromQ12(unit.x), FromQ12(unit.y), 0.0f}, drawPower, this, ArrowType::NONE, false);
    if (selectedArrowLaunched && IsSelectedByItsPlayer()) selectedArrowLaunched(*this, *object);
}

engine::Vec2 Archer::ArrowLaunchDirection(bool isForShot) const {
    const std::int64_t aim = FloatToFix64(currentAim);
    const FixedPoint::FPoint theta = FixedPoint::FPoint::FromBits(aim * 71 / 256);
    const float f = isForShot ? directionToShootArrow : directionFacing;
    const std::int32_t c = FloatToQ12(FixedPoint::FPoint::Cos(theta));
    const std::int32_t x = wrap::Mul(FloatToQ12(f), c);
    return {static_cast<float>(static_cast<double>(x) / 16777216.0), FixedPoint::FPoint::Sin(theta)};
}

engine::Vec3 Archer::ArrowLaunchVector() const {
    const engine::Vec2 d = ArrowLaunchDirection(false);
    const VInt2 unit = VInt2(d.x, d.y).normalized();
    return {FromQ12(unit.x) * drawPower * 15.0f, FromQ12(unit.y) * drawPower * 15.0f, 0.0f};
}

engine::Vec3 Archer::ArrowSpawnPosition(bool isDebug) const {
    VInt3 hand = handOffset;
    const engine::Transform* figure = skeletonAnimation ? &skeletonAnimation->transform() : nullptr;
    if (!OnMatch() && skeletonAnimation && skeletonAnimation->hasSkeleton()) {
        if (const platform::Bone* bone = skeletonAnimation->skeleton().findBone("minerarm4")) {
            hand = VInt3(engine::Vec3{bone->worldX, bone->worldY, 0.0f});
        }
    }
    if (figure) {
        const std::int64_t sx = FloatToFix64(figure->localScale().x);
        hand.x = static_cast<std::int32_t>(std::int64_t{hand.x} * sx / 4096);
        hand.y = static_cast<std::int32_t>(std::int64_t{hand.y} * sx / 4096);
    }
    if (transform().localScale().x < 0.0f) hand.x = -hand.x;
    const VInt3 base = VInt3(Position()) + (figure ? VInt3(figure->localPosition()) : VInt3());
    const std::int32_t lift = FloatToQ12(transform().localScale().y) / 20;
    const VInt3 at(base.x + hand.x, base.y + hand.y + lift, base.z);
    if (isDebug) {
        MatchHandle::DebugInfo("archer hand " + std::to_string(hand.x) + "," + std::to_string(hand.y) + " at " +
                               std::to_string(at.x) + "," + std::to_string(at.y));
    }
    return {FromQ12(at.x), FromQ12(at.y), FromQ12(at.z)};
}

std::int32_t Archer::GetAttackDamage() const {
    const MatchManager& match = MatchManager::instance();
    const std::int32_t side = team ? team->direction : 1;
    if (match.isOnMatch && type == Type::ARCHER) {
        const std::int64_t L = match.GetUpgradeLevel(isCastleArcher ? "castle_archer" : "rodurivu_arrow", side, teamPlayerId);
        const std::int64_t b = isCastleArcher ? static_cast<std::int64_t>(castleArcherAttackDamage) * 4096
                                              : FloatToFix64(attackDamage);
        const std::int64_t p = FloatToFix64(isCastleArcher ? castleArcherUpgradePercentagePerLevel
                                                            : archerDamageUpgradePercentagePerLevel);
        return static_cast<std::int32_t>((b + L * (b * p / 4096)) / 4096);
    }
    const Battle* gc = Battle::Controlled();
    if (!gc || !team || team != gc->FriendlyTeam || type != Type::ARCHER) {
        if (type == Type::ZOZODO) {
            const std::int64_t b = FloatToFix64(attackDamage);
            std::int64_t L = 0;
            if (match.isOnMatch) {
                L = match.GetUpgradeLevel("zozodo_attack", side, teamPlayerId);
            } else if (gc && team && team == gc->FriendlyTeam) {
                L = Hooks().UpgradeLevel("zozodo_attack");
            }
            return static_cast<std::int32_t>((b + L * (b * 1638 / 4096)) / 4096);
        }
        if (isCastleArcher) return static_cast<std::int32_t>(castleArcherAttackDamage);
        return static_cast<std::int32_t>(std::floor(attackDamage));
    }
    const float base = isCastleArcher ? castleArcherAttackDamage : attackDamage;
    const float pct = isCastleArcher ? castleArcherUpgradePercentagePerLevel : archerDamageUpgradePercentagePerLevel;
    const auto level = static_cast<float>(Hooks().UpgradeLevel(isCastleArcher ? "castle_archer" : "rodurivu_arrow"));
    float d = std::floor(base * (1.0f + pct * level));
    if (IsSelectedByItsPlayer() && Hooks().IsInTournamentMode() && Hooks().TournamentAvatar() == AvatarType::RODURIVU) {
        d *= 1.4f;
    }
    return static_cast<std::int32_t>(std::nearbyint(d));
}

float Archer::GetDrawAnimationSpeed(const std::string& animation) const {
    if (animation == holdAnimation) return 1.0f;
    return static_cast<float>(static_cast<double>(wrap::Mul(FloatToQ12(customAttackSpeedModifier),
                                                            FloatToQ12(attackSpeedModifier))) /
                              16777216.0);
}

float Archer::GetDrawAnimationSpeed(UnitStatus::UnitState state) const {
    if (state == UnitStatus::HOLD) return 1.0f;
    return GetDrawAnimationSpeed(std::string());
}

void Archer::UpdateDrawBack() {
    if (OnMatch()) {
        if (TrackEntry* e = unit_tracks::Current(*this, 1)) e->setTrackTime(drawPower * 0.46f);
        return;
    }
    if (!IsAttacking() || hasReleased) return;
    // The draw pose: the attack animation held at the draw's point of its pull.
    if (TrackEntry* e = unit_tracks::Current(*this, 1)) {
        const std::int32_t t = wrap::Mul(FloatToQ12(drawPower), kFullDrawTime);
        e->setTrackTime(static_cast<float>(static_cast<double>(t) / 16777216.0));
    }
}

void Archer::UpdateAim() {
    if (IsStunned()) {
        ClearBowLayer();
        return;
    }
    const bool match = OnMatch();
    if (match) {
        const bool holding = unitStatus && unitStatus->GetState(1) == UnitStatus::HOLD;
        if (!hasReleased || holding) {
            const std::int32_t k = isCastleArcher ? 1 : 11;
            currentAim = FromQ12(IntMath::Lerp(FloatToFix64(currentAim), FloatToFix64(targetAim), std::int64_t{k},
                                               std::int64_t{10}));
        }
        if (unitStatus && unitStatus->GetState(1) != UnitStatus::ATTACK) {
            if (UnitStateList* layer = unitStatus->GetUnitState(1)) {
                if (TrackEntry* e = unit_tracks::Current(*this, 1)) {
                    e->timeScale = layer->timeScale;
                    layer->timeScale = GetDrawAnimationSpeed(static_cast<UnitStatus::UnitState>(layer->unitState));
                }
            }
        }
    } else {
        TrackEntry* e = unit_tracks::Current(*this, 1);
        const bool holding = e && e->name() == holdAnimation;
        if (!hasReleased || holding) currentAim += (targetAim - currentAim) * (isCastleArcher ? 0.1f : 1.0f);
        if (e) e->timeScale = GetDrawAnimationSpeed(e->name());
    }
    if (Since(timeReleased) > 2048) {
        if (match) {
            currentAim = FromQ12(IntMath::Lerp(FloatToFix64(currentAim), FloatToFix64(targetAim), std::int64_t{5},
                                               std::int64_t{100}));
        } else {
            currentAim += (targetAim - currentAim) * 0.05f;
        }
    }
    if (!match) PoseBowBone(currentAim);
}

// ---------------------------------------------------------------- tests of the bow

bool Archer::IsAimed() const {
    return std::llabs(FloatToFix64(targetAim) - FloatToFix64(currentAim)) < 12288;
}

bool Archer::IsAttacking(bool /*checkIfCloseToFinishing*/) const {
    if (OnMatch()) return unitStatus && unitStatus->GetState(1) == UnitStatus::ATTACK;
    const TrackEntry* e = unit_tracks::Current(*this, 1);
    return e && Contains(attackAnimations, e->name());
}

bool Archer::IsAiming() const { return (IsSelectedByItsPlayer() && userControllerAim) || IsDrawingBowBack(); }

bool Archer::IsBeingPushedApart() const { return Since(lastPushAwayTime) < 4096; }

// ---------------------------------------------------------------- roll and volley

bool Archer::CanRoll() const { return Since(lastRollTime) >= FloatToFix64(ROLL_COOLDOWN); }

void Archer::Roll() {
    if (!CanRoll()) return;
    lastRollTime = MatchHandle::time();
    PlayAnimation(rollAnimation, false, 1.0f, 0, false, true);
    if (unitStatus) unitStatus->SetState(UnitStatus::ROLL, rollAnimation, 3481, 0);
}

bool Archer::IsInRoll() const {
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::ROLL;
    const TrackEntry* e = unit_tracks::Current(*this, 0);
    if (!e || e->name() != rollAnimation) return false;
    return FloatToFix64(e->animationTime()) < FloatToFix64(e->duration()) * 3686 / 4096;
}

float Archer::RollCooldown() const {
    const std::int64_t share = Since(lastRollTime) * 4096 / FloatToFix64(ROLL_COOLDOWN);
    return FromQ12(std::clamp<std::int64_t>(share, 0, 4096));
}

bool Archer::CanTarget() const {
    // Within 20 s of the last volley, the 20th second included, a new one is refused.
    return type == Type::ZOZODO && Since(lastTargetTime) > std::int64_t{TARGET_COOLDOWN} * 4096;
}

void Archer::ZozodoTarget() {
    if (!CanTarget()) return;
    const std::int64_t L = team ? MatchManager::instance().GetUpgradeLevel("zozodo_leader_time", team->direction, teamPlayerId) : 0;
    const float end = FromQ12(Now() + L * 8192 + 32768);
    const auto shots = static_cast<std::int32_t>(L + 2);
    for (Unit* led : generalLeadList) {
        if (auto* archer = dynamic_cast<Archer*>(led)) {
            archer->commandShot = shots;
            archer->generalCommandSelectTagetEndTime = end;
        }
    }
    commandShot = shots;
    generalCommandSelectTagetEndTime = end;
    lastTargetTime = MatchHandle::time();
}

float Archer::TargetCooldown() const {
    const std::int64_t share = Since(lastTargetTime) * 4096 / (std::int64_t{TARGET_COOLDOWN} * 4096);
    return FromQ12(std::clamp<std::int64_t>(share, 0, 4096));
}

// ---------------------------------------------------------------- the unit's rules

bool Archer::IsMatchController() const {
    if (isCastleArcher) return isCastleArcherActivated;
    if (!team) return true;
    const Team::Stance sideStance = teamPlayerId == 2 ? team->stance2 : team->stance;
    if (sideStance != Team::Stance::GARRISON) return true;
    if (!team->wall) return true;
    const std::int64_t d = team->direction;
    const std::int64_t x = FloatToFix64(Position().x);
    const std::int64_t W = FixedPoint::TruncToInt32(team->wall->transform().position().x);
    return d * x > (W * 4096 - d * 10240) * d;
}

bool Archer::CanAttack() const {
    if (IsInRoll()) return false;
    return Unit::CanAttack();
}

void Archer::Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                    DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                    bool canApplyDamageToback) {
    if (type == Type::ZOZODO && IsInRoll()) return;
    Unit::Damage(amount, direction, inflictor, isHeadShot, isBlockable, damageType, isCrit, arrowHitLocation,
                 canApplyDamageToback);
}

void Archer::Run(float x, float y, bool shouldFaceDirection) {
    if (IsDrawingBowBack()) {
        x = std::clamp(x, -walkPower, walkPower);
        y = std::clamp(y, -walkPower, walkPower);
    }
    Unit::Run(x, y, shouldFaceDirection);
}

void Archer::PushApart() {
    if (!team || team->units.empty()) return;
    const auto n = static_cast<std::int32_t>(team->units.size());
    Unit* other = team->units[static_cast<std::size_t>(std::clamp(MatchHandle::Range(0, n), 0, n - 1))];
    auto* archer = dynamic_cast<Archer*>(other);
    if (!archer || archer == this || archer->type != Type::ARCHER || archer->IsDead() || archer->IsGarrisoned()) return;
    if (!IsDrawingBowBack() || !archer->IsDrawingBowBack()) return;
    const VInt3 diff = VInt3(Position()) - VInt3(archer->Position());
    if (diff.magnitude() >= 1024) return;
    // The push is the factor times a step of 1/4096 away from the other archer: a nudge
    // that parts two drawing archers over a few frames, not a shove.
    VInt3 dir = diff;
    dir.NormalizeTo(1);
    const VInt2 force = VInt2(dir.x, dir.y) * pushAwayFactor;
    if (OnMatch()) {
        if (analogPhysics) analogPhysics->AddForce(force);
    } else if (rigidbody2d) {
        rigidbody2d->addForce({FromQ12(force.x), FromQ12(force.y)});
    }
    lastPushAwayTime = MatchHandle::time();
}

void Archer::DirectionFacingUpdate() {
    // A drawing or aiming archer keeps facing its shot.
    if (IsDrawingBowBack() || IsAiming()) {
        if (skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->setFacing(directionFacing);
        return;
    }
    Unit::DirectionFacingUpdate();
}

const std::string& Archer::WalkAnimation() const {
    static const std::string none;
    if (walkAnimations.size() < 2) return walkAnimations.empty() ? none : walkAnimations[0];
    std::int64_t vx = 0;
    if (OnMatch()) {
        if (analogPhysics) vx = analogPhysics->Velocity().x;
    } else if (rigidbody2d) {
        vx = FloatToFix64(rigidbody2d->velocity().x);
    }
    // Walking backward while facing the shot.
    const bool backward = vx != 0 && (vx > 0) != (directionFacing > 0.0f);
    return walkAnimations[backward ? 1 : 0];
}

void Archer::RunUpdate() {
    if (!IsDrawingBowBack() || walkAnimations.empty()) return Unit::RunUpdate();
    PlayDrawingWalk();
}

void Archer::RunUpdateWhenPreviouslyWasStanding() {
    if (!IsDrawingBowBack() || walkAnimations.empty()) return Unit::RunUpdateWhenPreviouslyWasStanding();
    PlayDrawingWalk();
}

void Archer::PlayDrawingWalk() {
    const std::string& walk = WalkAnimation();
    PlayAnimation(walk, true, runModifier, 0, false, false);
    if (unitStatus) unitStatus->SetState(UnitStatus::RUN, walk, BodyEnd(), 0, true, 0, {}, runModifier);
}

void Archer::UpdateLogic() {
    // Track 1 is the bow here, not a block overlay: the base's blocking step stays out.
    if (IsInStone()) {
        ClearBowLayer();
        UpdateHealthBar();
        return;
    }
    UpdateHitAnimation();
    if (!Hooks().HasInterface()) return;
    if (EndOfGameAnimationUpdate()) {
        ClearBowLayer();
        return;
    }
    if (IsDead() || IsStunned()) ClearBowLayer();
    if (IsDead() && !isGeneral) return;
    UpdateHealthBar();
    if (IsInRoll()) {
        const float dir = directionFacing < 0.0f ? -1.0f : 1.0f;
        if (OnMatch()) {
            if (analogPhysics) {
                analogPhysics->AddForce(VInt2(std::int64_t{RunPower()} * static_cast<std::int64_t>(dir), std::int64_t{0}));
                analogPhysics->linearDrag = FixedPoint::TruncToInt32(runningDrag);
            }
        } else if (rigidbody2d) {
            rigidbody2d->setDrag(runningDrag);
            rigidbody2d->addForce({dir * FromQ12(RunPower()), 0.0f});
        }
        return;
    }
    if (hasBeenFrozen) {
        UpdateDrag();
    } else {
        DirectionFacingUpdate();
        UpdateBattleFieldScale();
        SetRenderLayer();
        if (CanRun() && !IsDead()) UpdateRunStandIdleAnimations();
        SetAnAnimationIfNoneSet();
        PhysicsDragAndBounds();
        // The bow kinds' own drag over the base's: no block, no slow.
        const std::int64_t sinceRun = Since(lastRunCommand);
        SetBodyDrag(*this, sinceRun < 410 ? runningDrag : sinceRun > 4096 ? staticDrag : stoppingDrag);
        ApplyLifeSteal();
    }
    if (isGeneral && selectedUnit) selectedUnit->Update();
}

void Archer::LateUpdateLogic() {
    if (!IsAttacking()) {
        if (!IsDead() && !isInStone) {
            PlayAnimation(holdAnimation, true, 1.0f, 1, false, false);
            if (unitStatus && unitStatus->GetState(1) != UnitStatus::HOLD) {
                unitStatus->SetState(UnitStatus::HOLD, holdAnimation, BodyEnd(), 1, true);
            }
        }
    } else if (!OnMatch() && !hasReleased) {
        UpdateDrawBack();
    }
    UpdateAim();
    if (commandShot > 0 && Now() > FloatToFix64(generalCommandSelectTagetEndTime)) commandShot = 0;
    if (type == Type::ZOZODO && markEffect) markEffect->setActive(commandShot > 0);
}

void Archer::PoseDrawAndAim(std::int32_t drawLayer) {
    if (!hasReleased && unitStatus && unitStatus->GetState(drawLayer) == UnitStatus::ATTACK) UpdateDrawBack();
    PoseBowBone(currentAim);
}

// ---------------------------------------------------------------- attachments

const std::string* Archer::AttachmentAt(const std::vector<std::string>& list, std::int32_t level) {
    if (list.empty()) return nullptr;
    const auto last = static_cast<std::int32_t>(list.size()) - 1;
    return &list[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

void Archer::SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool useCampaignLevel) {
    if (!skeleton || type != Type::ARCHER) return;
    const MatchManager& match = MatchManager::instance();
    const std::int32_t side = team ? team->direction : 1;
    if (isCastleArcher) {
        if (!useCampaignLevel) return;
        const std::int32_t L = match.isOnMatch ? match.GetUpgradeLevel("castle_archer", side, teamPlayerId)
                                               : Hooks().UpgradeLevel("castle_archer");
        // Each list is read within its own length.
        if (const std::string* helm = AttachmentAt(castleArcherHelmentUpgrades, L)) SetSlot(skeleton, SLOT_HELMET, *helm);
        if (const std::string* quiver = AttachmentAt(castleArcherQuiverUpgrades, L)) SetSlot(skeleton, SLOT_QUIVER, *quiver);
        return;
    }
    const Skin* skin = GetCurrentSkin();
    if (!skin || skin == Hooks().EmptySkin()) return;
    std::int32_t level = 0;
    if (useCampaignLevel) {
        level = match.isOnMatch ? match.GetUpgradeLevel("rodurivu_arrow", side, teamPlayerId)
                                : Hooks().UpgradeLevel("rodurivu_arrow");
    } else {
        level = GetEnemyTeamUpgradeLevel();
    }
    if (const std::string* quiver = AttachmentAt(skin->slot_quiver, level)) SetSlot(skeleton, SLOT_QUIVER, *quiver);
}

void Archer::SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) {
    if (!s || !skin || skin == Hooks().EmptySkin()) return;
    if (const std::string* quiver = AttachmentAt(skin->slot_quiver, level)) SetSlot(s, SLOT_QUIVER, *quiver);
}

// ---------------------------------------------------------------- registration with the kinds

void RegisterArcherKind() {
    Archer::registerComponents();
    // The volley general's roll and volley command reach every device as special moves.
    special_moves::Register(SpecialMove::Roll, [](Unit& u) {
        auto* archer = dynamic_cast<Archer*>(&u);
        if (archer && archer->type == Unit::Type::ZOZODO) archer->Roll();
    });
    special_moves::Register(SpecialMove::ZozodoTarget, [](Unit& u) {
        if (auto* archer = dynamic_cast<Archer*>(&u)) archer->ZozodoTarget();
    });
    // What a flying arrow asks of the bow kinds: a rolling archer lets it pass, an AI archer's
    // misses widen its lane, and a volley general's mark shot goes to the archers it leads.
    ArrowKindQueries& arrows = ArrowQueries();
    arrows.isRolling = [](const Unit& u) {
        const auto* archer = dynamic_cast<const Archer*>(&u);
        return archer && archer->IsInRoll();
    };
    arrows.missesWithoutDamage = [](const Unit& u) -> std::int32_t {
        // Only the plain bowman (no flyer, no catapult) and only in a battle with an interface.
        if (typeid(u) != typeid(Archer) || !Hooks().HasInterface()) return -1;
        return static_cast<const Archer&>(u).numArrowsLaunchedWithoutDamagingATarget;
    };
    arrows.markLedUnits = [](Unit& shooter, Arrow& arrow) {
        for (Unit* led : shooter.generalLeadList)
            if (auto* archer = dynamic_cast<Archer*>(led)) archer->markTarget = &arrow;
    };
    FrameCommandEffects& fx = FrameCommandEffects::Installed();
    fx.drawBow = [](Unit& unit, float power) {
        if (auto* archer = dynamic_cast<Archer*>(&unit)) archer->DrawBow(power);
    };
    // The interface's controls keep their own copy of the draw; what the archer keeps of the
    // panel's last aim and power is read by nothing of the battle, so it may go here.
    if (!fx.forgetBowDraw) {
        fx.forgetBowDraw = [] {
            auto* archer = dynamic_cast<Archer*>(Hooks().SteeredUnit());
            if (!archer) return;
            archer->matchAim = 0.0f;
            archer->matchPower = 0.0f;
        };
    }
    // The bowmen, the wall archer on the plain bowman's figure, and the two bow generals.
    using T = UnitType;
    Kinds::Describe(T::ARCHER).templateName = "Archer";
    Kinds::Describe(T::CASTLE_ARCHER).templateName = "Archer";
    for (T kind : {T::ARCHER_ELITE, T::ARCHER_GOLDEN, T::ARCHIS, T::ZOZODO})
        Kinds::Describe(kind).templateName = std::string(to_string(kind));
    Kinds::Describe(T::ARCHER).roleName = "弓箭手";
    Kinds::Describe(T::ARCHER).castleRoleName = "城堡弓箭手";
    Kinds::Describe(T::ARCHER_ELITE).roleName = "精英弓箭手";
    Kinds::Describe(T::ARCHER_GOLDEN).roleName = "黄金弓箭手";
    Kinds::Describe(T::ARCHIS).roleName = "阿奇斯";
    Kinds::Describe(T::ZOZODO).roleName = "佐佐多";
    for (T kind : {T::ARCHER, T::ARCHER_ELITE, T::ARCHER_GOLDEN, T::ARCHIS, T::ZOZODO}) {
        KindDescriptor& d = Kinds::Describe(kind);
        d.With(KindTrait::Aims).With(KindTrait::LeadsVolley);
        d.panel = ControlPanel::Bow;
    }
    // The plain bowmen make the crowd by which stuck arrows fade sooner; the generals do not.
    for (T kind : {T::ARCHER, T::ARCHER_ELITE, T::ARCHER_GOLDEN}) Kinds::Describe(kind).With(KindTrait::ArrowCrowd);
    for (T kind : {T::ARCHIS, T::ZOZODO}) Kinds::Describe(kind).With(KindTrait::BowGeneral);
    Kinds::Describe(T::ZOZODO).specialMoves = {SpecialMove::Roll, SpecialMove::ZozodoTarget};
    Kinds::Describe(T::ARCHIS).skillButtons.label = "ROLL";
    Kinds::Describe(T::ZOZODO).skillButtons = {"翻滚", "集火"};
    Kinds::Describe(T::ARCHER).hitTimes = {{"attack1", 0.459f}, {"attack2", 0.444f}};
}

}  // namespace ardenfall
