/*
 * Steers one undead unit per AI step by choosing a single move from its target, its range and the
 * level. Update refreshes the target, lets the pounce and the summon fire on the side, then takes
 * the first branch that applies: attack, close in, stand mid-map, hold the line, march on the
 * wall, or go to the waypoint. The range tests and the weighted target distance override the base
 * AI's rules. They work in integers of 1/4096 unit, so a match and an offline battle share nearly
 * all of the arithmetic.
 */
#include "battle/kinds/zombie/zombie_ai.h"

#include <cstdint>
#include <cstdlib>

#include "battle/core/battle.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/zombie/zombie.h"
#include "battle/ports/modes_port.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"

namespace ardenfall {

using FixedPoint::IntMath;
using Type = UnitType;

namespace {

// 4096 squared: the scale of a product of two 1/4096 values, divided out once at the end to keep
// precision.
constexpr std::int64_t kQ24 = 16777216;

bool OnMatch() { return MatchManager::instance().isOnMatch; }
using FixedPoint::Q64;
int Sign3(std::int64_t v) { return (v > 0) - (v < 0); }
std::int64_t Direction(const Unit* u) { return u && u->team ? u->team->direction : 1; }

}  // namespace

// Null for a missing unit or one of another class, so callers test the result before using it.
Zombie* ZombieAi::AsZombie() const { return dynamic_cast<Zombie*>(unit); }

// ---------------------------------------------------------------- the step

void ZombieAi::Update() {
    // The side's formation step reads the plain flag: keep it what this AI answers.
    if (unit) alwaysAttacks = AlwaysAttacks();
    if (!GuardPasses() || unit->IsAiDisabled()) return;
    // The target comes first because the pounce and every range test below read it. Neither the
    // pounce nor the summon ends the step, so an attack or a run can still follow.
    UpdateTarget();
    UpdatePounce();
    UpdateTulSummon();

    if (CanAttack(target, unit)) {
        unit->Attack();
        unit->ReleaseAttack();
        return;
    }
    if (InAgroRange(target, unit)) {
        RunToTarget();
        return;
    }
    if (ShouldStandAsCasterInMiddleOfTheMap()) {
        MoveToMiddleOfTheMap();
        return;
    }
    const BattleLevel* level = Battle::CurrentLevel();
    // A unit flagged to always attack skips the hold and falls through to the march.
    if (level && level->levelType == LevelType::DEFENCE && unit->team &&
        unit->team->stance == Team::Stance::DEFEND && !unit->doesAlwaysAttack() && !unit->doesAlwaysAttackStatue) {
        DefendModeForZombies();
        return;
    }
    const Zombie* zombie = AsZombie();
    const Team* enemy = EnemySide();
    if (enemy && enemy->wall && !(zombie && zombie->isController)) {
        // Undead the level does not steer walk straight at the enemy wall at their own height.
        RunToPosition({enemy->wall->transform().position().x, unit->Position().y}, false, true, true);
        return;
    }
    RunToPosition({waypointX, waypointY}, false, true, true);
}

// ---------------------------------------------------------------- the kind's moves

void ZombieAi::SetPouncePowerFromDistance(float distance) {
    // For 1.5 units: 6144 * 40 = 245760, which is 60.0 as a float.
    if (Zombie* zombie = AsZombie()) zombie->pouncePower = FixedPoint::Q12ToFloat(Q64(distance) * 40);
}

void ZombieAi::UpdatePounce() {
    Zombie* zombie = AsZombie();
    if (!zombie || !target || zombie->isInCrawlMode || !zombie->canPounce) return;
    // Where the target will be 1.2 s from now.
    std::int64_t lead = 0;
    const float spotX = GetTargetAttackSpot().x;
    if (OnMatch()) {
        lead = Q64(spotX);
        // The match velocity is already in 1/4096 units; multiplying by 12 before dividing by 10
        // keeps the lead in integers.
        if (target->analogPhysics) lead += std::int64_t{target->analogPhysics->Velocity().x} * 12 / 10;
    } else {
        lead = Q64(target->rigidbody2d ? spotX + 1.2f * target->rigidbody2d->velocity().x : spotX);
    }
    const engine::Vec3 pu = unit->Position();
    const std::int64_t b = lead - Q64(pu.x);
    // Subtracting three units along the facing makes a point behind the zombie fail. Facing right
    // with the lead point 3.4 units ahead, d is 13926 - 12288 = 1638, inside the slack of 2048,
    // and the power becomes about 136.
    const std::int64_t d = b - 3 * Q64(unit->directionFacing);
    if (std::llabs(d) < kPounceSlack && std::llabs(Q64(pu.y) - Q64(target->Position().y)) <= kPounceMaxDy) {
        SetPouncePowerFromDistance(FixedPoint::Q12ToFloat(std::llabs(b)));
        zombie->PounceAttack();
    }
}

void ZombieAi::UpdateTulSummon() {
    Zombie* zombie = AsZombie();
    if (zombie && zombie->CanGiantTulSummon()) zombie->GiantTulSummon();
}

void ZombieAi::DefendModeForZombies() {
    if (AtWaypoint()) return;
    const Barricades* holder = Battle::Current().barricades;
    const bool noBarricades = !holder || holder->barricades.empty();
    if (IsBeingUserControlledByPro() && noBarricades) {
        const float now = MatchHandle::time();
        if (now > personalityNextYControlShift) {
            constexpr std::int64_t top = BattlefieldPresenter::top;
            constexpr std::int64_t bot = BattlefieldPresenter::bot;
            const std::int64_t draw = MatchHandle::Range(0, 4096);
            // The draw slides the row from top (0) towards bot; 2048 gives the midpoint. Both
            // draws come from the match's random source, so their number and order must stay the
            // same.
            personalityControlledY = static_cast<float>(static_cast<double>(draw * (bot - top) + top * 4096) /
                                                        static_cast<double>(kQ24));
            // The row is held for up to 7 seconds (28672 / 4096).
            personalityNextYControlShift = now + static_cast<float>(MatchHandle::Range(0, 28672)) / 4096.0f;
        }
        const Team* enemy = EnemySide();
        if (enemy && enemy->statue) {
            RunToPosition({enemy->statue->Position().x, personalityControlledY}, true, false, true);
        }
        return;
    }
    RunToPosition({waypointX, waypointY}, true, false, true);
}

// ---------------------------------------------------------------- replaced rules

bool ZombieAi::ShouldStandAsCasterInMiddleOfTheMap() {
    if (!unit) return false;
    const BattleLevel* level = Battle::CurrentLevel();
    // On tower capture levels the enemy side's giant Tul is exempt, so it goes on to the marching
    // branches.
    if (level && Modes().Rules(level->GetGameType()).towerCapture && unit->team &&
        unit->team == Battle::Current().EnemyTeam)
        return false;
    return unit->type == Type::ZOMBIE_TUL_GIANT;
}

bool ZombieAi::AlwaysAttacks() {
    if (unit && !OnMatch() && unit->team && unit->team == Battle::Current().FriendlyTeam) return true;
    return UnitAi::AlwaysAttacks();
}

bool ZombieAi::NeedsToRunAway() {
    const Zombie* zombie = AsZombie();
    return zombie && zombie->isController && UnitAi::NeedsToRunAway();
}

float ZombieAi::AttackFromRange() {
    const Zombie* zombie = AsZombie();
    if (!unit) return 0.0f;
    if (zombie && zombie->isInCrawlMode) {
        // A crawler's distance ignores attackRange: a multiplier of 1 gives about 1.05 units.
        return static_cast<float>(static_cast<double>(Q64(unit->attackRangeMultiplier) * 105 / 100) / 4096.0);
    }
    // Range 2 with multiplier 1 gives about 1.4 units, inside the 0.8 share of the reach that
    // CanAttack accepts for a target that isn't fleeing.
    const std::int64_t product = Q64(unit->attackRange) * 7 / 10 * Q64(unit->attackRangeMultiplier);
    return static_cast<float>(static_cast<double>(product) / static_cast<double>(kQ24));
}

bool ZombieAi::InAgroRange(const Unit* t, const Unit* u) {
    if (!t || !u) return false;
    if (u->type == Type::ZOMBIE_TUL && t->type == Type::BARRICADE) return false;
    if (NeedsToRunAway()) return false;
    const auto* zombie = dynamic_cast<const Zombie*>(u);
    const std::int64_t range =
        zombie && zombie->isRangedZombie ? Q64(u->attackRange) * 7 / 10 : Q64(AGRO_RANGE);
    const std::int64_t dir = Direction(u);
    // Multiplying by the direction serves both sides with one comparison. It has no lower bound,
    // so a target behind the unit counts as in range however far away it is.
    return dir * Q64(t->Position().x) < dir * (Q64(u->Position().x) + dir * range);
}

bool ZombieAi::CanAttack(const Unit* t, const Unit* u) {
    if (!t || !u || NeedsToRunAway()) return false;
    const auto* zombie = dynamic_cast<const Zombie*>(u);
    const bool crawling = zombie && zombie->isInCrawlMode;
    const std::int64_t a = crawling ? kCrawlReach : Q64(u->attackRange) * Q64(u->attackRangeMultiplier) / 4096;
    const std::int64_t dir = Direction(u);
    const engine::Vec3 pu = u->Position();
    const std::int64_t xu = Q64(pu.x);
    // No attack while the unit is still behind its own wall.
    if (u->team && u->team->wall && Q64(u->team->wall->transform().position().x) * dir > xu * dir) return false;

    const bool barricade = t->type == Type::BARRICADE;
    if (barricade && u->type == Type::ZOMBIE_TUL) return false;
    const engine::Vec3 pt = t->Position();
    const std::int64_t qxt = Q64(pt.x);
    // A barricade is measured from a point 0.8 units nearer the side that marches at it.
    const std::int64_t xt = qxt - (barricade ? dir * 3276 : 0);
    const std::int64_t dx = std::llabs(xt - xu);

    std::int32_t vx = 0;
    // Fleeing means moving away from the zombie faster than 4096. TargetVelocityX has to run
    // first, since it fills vx.
    const bool fleeing = TargetVelocityX(t, vx) && std::abs(vx) > 4096 && Sign3(vx) == Sign3(qxt - xu);
    // With a reach of 2 units, a fleeing target must be within 0.5 units, any other within about
    // 1.6.
    if (fleeing ? dx >= a / 4 : dx >= a * 8 / 10) return false;
    return std::llabs(Q64(pt.y) - Q64(pu.y)) < kAttackMaxDy || (zombie && zombie->isSummoner) || barricade;
}

float ZombieAi::AiDistance(const Unit* t, const Unit* u) {
    if (!t || !u || !u->ai) return 0.0f;
    const engine::Vec3 pt = t->Position();
    // The undead always measure from their formation row.
    const std::int64_t dx = Q64(pt.x) - Q64(u->Position().x);
    const std::int64_t dy = Q64(pt.y) - Q64(u->ai->formationY);
    std::int64_t wx = 1;
    const bool hunter = u->prefabType == Type::ZOMBIE_RUNNER || u->prefabType == Type::ZOMBIE_TUL;
    if (t->type == Type::STATUE) {
        wx = 15;
    } else if (hunter && t->type != Type::ARCHER && t->type != Type::MINER) {
        // At 20 these hunters rate such targets even farther than the statue's 15.
        wx = 20;
    } else {
        wx = t->IsMilitaryUnit() ? 1 : 3;
    }
    // Height weighs 10, so leaving the row is costly: with wx 1, a target 3 units ahead and 0.4
    // off the row scores sqrt(9 + 16) = 5.
    std::int64_t v = (wx * dx) * (wx * dx) + (10 * dy) * (10 * dy);
    if (!OnMatch() && u->team && u->team->unitSelected == u && !u->shouldTeamController() &&
        u->team == Battle::Current().EnemyTeam) {
        if (u->type == Type::ARCHER) v /= 2;
        else if (u->type == Type::DORURURU) v = v * 4 / 10;
    }
    return static_cast<float>(IntMath::Sqrt(v)) / 4096.0f;
}

}  // namespace ardenfall
