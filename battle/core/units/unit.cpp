#include "battle/core/units/unit.h"

#include "battle/ai/ai.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/control/selected_unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {

namespace {
// Battle times are floats in seconds compared as 64-bit fixed point.
std::int64_t Fix(float seconds) { return FixedPoint::TruncToInt64(static_cast<double>(seconds * 4096.0f)); }
}  // namespace

float Unit::BLOCK_COOLDOWN = 0.5f;
std::string Unit::SLOT_ARROW = "Arrow1";
std::string Unit::SLOT_QUIVER = "Quiver1";
std::string Unit::SLOT_BAG = "bag";
std::string Unit::SLOT_WEAPON = "weapon";
std::string Unit::SLOT_HELMET = "helm";
std::string Unit::SLOT_GIANT_HELMET = "giant-helm";
float Unit::healthRegenPerSecondWhenUserControlled = 2.0f;
float Unit::healthRegenTimePeriod = 5.0f;
float Unit::lastHealthRegenTime = 0.0f;

const std::vector<Unit::Type> Unit::formationOrder = {
    Type::ZAZEVOVARO_GENERAL, Type::GIANT, Type::MINION, Type::DERAROV, Type::RARUZEZE_DERAROV, Type::RARUZEZE,
    Type::KORUVES, Type::ZAZEVOVARO, Type::ZAZEVOVARO_ENDLESS_GHOULS, Type::ASHEN_GIANT, Type::ZOZODO,
    Type::ARCHER, Type::DORURURU, Type::LUSEMI, Type::MINER, Type::STATUE, Type::GIANT_BOSS, Type::GIANT_LEADER,
    Type::RARUZEZE_GOLD, Type::ZOMBIE, Type::ZOMBIE_RISER, Type::ZOMBIE_TANK, Type::ZOMBIE_THROWER,
    Type::ZOMBIE_RUNNER, Type::ZOMBIE_RISER_CRAWLER, Type::ZOMBIE_TUL, Type::ZOMBIE_LEADER,
    Type::ZOMBIE_TANK_LEADER,
};

const std::vector<Unit::Type> Unit::buyOrder = {
    Type::GIANT, Type::DORURURU, Type::RARUZEZE, Type::ZAZEVOVARO, Type::ARCHER, Type::MINER,
};

Unit::Unit() = default;
Unit::~Unit() = default;
Unit::Unit(const Unit& other) = default;

// ---------------------------------------------------------------- properties

std::int32_t Unit::RunPower() const {
    return FixedPoint::TruncToInt32(static_cast<double>(runPower * 4096.0f)) + extraRunPower * 4096;
}

engine::Vec3 Unit::Position() const { return transform().position(); }
void Unit::Position(engine::Vec3 p) { transform().setPosition(p); }

bool Unit::IsDead() const { return Fix(health) <= 0; }

bool Unit::IsFalling() const {
    if (MatchManager::instance().isOnMatch) return unitStatus && unitStatus->GetState(0) == UnitStatus::FALL;
    return false;  // offline the animation track decides; the skeleton rules fill it in
}

// ---------------------------------------------------------------- entry points

bool Unit::IsMatchController() const {
    if (stance != Team::Stance::GARRISON) return true;
    if (!team || !team->wall) return true;
    const std::int32_t dir = team->direction;
    const std::int64_t x = FixedPoint::TruncToInt32(static_cast<double>(Position().x * 4096.0f));
    const std::int64_t w =
        static_cast<std::int64_t>(FixedPoint::TruncToInt32(team->wall->transform().position().x)) * 4096;
    return dir * x > dir * (w - dir * 10240);
}

void Unit::update() {
    const auto& mm = MatchManager::instance();
    if (mm.isOnMatch && mm.isUnifiedCall) return;
    UpdateLogic();
}

void Unit::lateUpdate() {
    const auto& mm = MatchManager::instance();
    if (mm.isOnMatch && mm.isUnifiedCall) return;
    LateUpdateLogic();
}

void Unit::fixedUpdate() {
    const auto& mm = MatchManager::instance();
    if (mm.isOnMatch && mm.isUnifiedCall) return;
    FixedUpdateLogic();
}

bool Unit::MustRunAtFullTimeScale() const { return IsDead() || IsFalling(); }

bool Unit::IsStunned() const { return Fix(MatchHandle::time()) < Fix(timeStunnedTill); }

void Unit::DamagedATarget() { _lastTimeDamagedATarget = MatchHandle::time(); }

engine::Transform* Unit::ScaleTarget() const { return nullptr; }

// ---------------------------------------------------------------- behaviour of the unit rules
// The base behaviour of these operations belongs to the unit's creation, movement,
// animation, combat, damage, status and targeting rules; until those land here they
// leave the unit as it is.

bool Unit::CanHide() const { return false; }
bool Unit::ShouldUseSimpleColliderMode() const { return isInSimpleColliderMode; }
void Unit::awake() {}
void Unit::UpdateBattleFieldScale() {}
void Unit::Init(Team* team_) { team = team_; }
void Unit::UnitAnimationEvent(TrackEntry*, const AnimationEvent*) {}
void Unit::SetToSetupPose() {}
void Unit::CreateHealthBar() {}
void Unit::SetHealthBarPositionBox2D(bool) {}
void Unit::SetHealthBarPosition(bool) {}
void Unit::SetSlots(SkeletonRenderer*) {}
void Unit::SetSlot(SkeletonRenderer*, const std::string&, const std::string&) {}
void Unit::SetSlot(SkeletonGraphic*, const std::string&, const std::string&) {}
void Unit::FixedUpdateLogic() {}
void Unit::GeneralUpdateFormation() {}
void Unit::PreventFromGoingPastTie() {}
void Unit::PreventFromGoingPastBarricades() {}
void Unit::PreventFromGoingPastDerarov() {}
void Unit::Poison(std::int32_t amount) { poisonPerPeriod = amount; }
void Unit::FaceDirection(float direction) { directionFacing = direction; }
void Unit::UpdateHealthBar() {}
float Unit::GetRunModifier() const { return runModifier; }
void Unit::UpdateLogic() {}
void Unit::SetRenderLayer() {}
void Unit::UpdateRunStandIdleAnimations() {}
void Unit::RunUpdate() {}
void Unit::RunUpdateWhenPreviouslyWasStanding() {}
void Unit::DirectionFacingUpdate() {}
void Unit::UpdateDrag() {}
void Unit::Run(float, float, bool) {}
bool Unit::CanAttack() const { return !IsDead(); }
bool Unit::StanceAllowsAttacking() const { return true; }
void Unit::Attack() {}
float Unit::DetermineAttackSpeed() const { return attackSpeedModifier * customAttackSpeedModifier; }
bool Unit::CanBlockAttack() const { return false; }
void Unit::Hit() {}
void Unit::HitWithDamage(float, DamageType) {}
void Unit::SplashDamage(engine::Vec3, float, Unit*) {}
void Unit::SplashDamageUnit(Unit*, float) {}
Unit* Unit::FindTargetHit(float, float) { return nullptr; }
void Unit::Damage(float, float, Unit*, bool, bool, DamageType, bool, engine::Vec3, bool) {}
void Unit::ApplyHitAnimation(float, bool, bool) {}
std::string Unit::SelectHitAnimation(float, bool, bool) { return {}; }
void Unit::Freeze() {}
void Unit::Slow(bool, float) {}
void Unit::UpdateSlow() {}
void Unit::Burn(float) {}
void Unit::Kill(bool, float, bool, Unit*) {}
void Unit::Remove() {}
bool Unit::IsAtEndOfAttackAnimationAndSoCanNotChangeDirections() const { return false; }
bool Unit::IsAttacking(bool) const { return false; }
bool Unit::IsAttackingWhileBlocking() const { return false; }
bool Unit::CanRun() const { return !IsDead(); }
bool Unit::IsInGeneralLeader() const { return false; }
void Unit::Stun(float, bool) {}
bool Unit::CanCheer() const { return true; }
void Unit::Stone(float) {}
std::vector<Unit*> Unit::FindTargets(engine::Vec3, float, std::int32_t, Team*, bool, bool) { return {}; }
bool Unit::IsInElectric() const { return false; }
void Unit::Block() {}
void Unit::HealWhenGarrisonedFixedUpdate() {}
void Unit::PoisonFixedUpdate() {}
void Unit::AnimationStep(float) {}

}  // namespace ardenfall
