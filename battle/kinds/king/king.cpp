/*
 * Runs a king that holds its side's tower: pose, damage reaction and the handover of the tower at
 * death. Init swaps in a KingAi, and the later methods reach the guard list through that AI. Each
 * logic step turns the tower's x and the four battle lines into at most two poses, which TakePose
 * plays and records in the unit status. Without a tower the logic step goes to Unit, and Damage
 * and Kill add nothing to the base behaviour.
 */
#include "battle/kinds/king/king.h"

#include <cstdint>
#include <memory>
#include <string>

#include "battle/kinds/king/king_ai.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/formation.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace ardenfall {

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }
// Converts world units to the 1/4096 grid, so 2.5 becomes 10240 and positions compare as exact
// integers.
std::int64_t Q12(float v) { return FixedPoint::FloatToFix64(v); }

// With no current world the answer is false, so the step goes on as if unpaused.
bool EnginePaused() {
    const engine::World* w = engine::World::currentOrNull();
    return w && w->time().timeScale() == 0.0f;
}

// The offline pose of a king holding the line right at its tower.
constexpr const char* kLeaderPose = "Zazevovaro-Leader";

}  // namespace

void King::registerComponents() { engine::ComponentRegistry::instance().add<King>("King").base<Unit>(); }

void King::Init(Team* team_) {
    Unit::Init(team_);
    // A pooled king captures only when its new side has a tower (its AI says so).
    isCapture = false;
    // Must follow the isCapture reset, because the KingAi constructor sets the flag again when the
    // side has a tower. An existing AI is copied while still alive and destroyed once the new one
    // takes its place.
    ai = ai ? std::unique_ptr<Ai>(std::make_unique<KingAi>(*ai)) : std::unique_ptr<Ai>(std::make_unique<KingAi>(this));
    entry1 = nullptr;
}

// The team must have a tower at all; then the one the AI stored at construction wins over the
// team's current one.
Tower* King::SideTower() const {
    if (!team || !team->tower) return nullptr;
    const auto* kingAi = dynamic_cast<const KingAi*>(ai.get());
    return kingAi && kingAi->tower ? kingAi->tower : team->tower;
}

// ---------------------------------------------------------------- poses

King::Poses King::PosesFor(std::int64_t towerX, std::int32_t d, std::int64_t own1, std::int64_t own2,
                           std::int64_t enemy1, std::int64_t enemy2) {
    // Multiplying every x by the direction makes larger mean further ahead for both sides. With d
    // = -1, a tower at 40960 and an own line at 45056 compare as -40960 > -45056, so that line is
    // still behind the tower.
    const std::int64_t t = towerX * d;
    const bool ownBehind = t > own1 * d || t > own2 * d;
    const bool ownAt = own1 == towerX || own2 == towerX;
    const bool ownBeyond = own1 * d > t || own2 * d > t;
    const bool enemyAtOrBehind = enemy1 * d <= t || enemy2 * d <= t;
    const bool enemyBeyond = enemy1 * d > t || enemy2 * d > t;
    Poses p;
    if (ownBehind && enemyAtOrBehind) {
        p.first = Pose::Block;
    } else if (ownAt) {
        if (enemyAtOrBehind) p.first = Pose::Defend;
        // DefendStanding takes the first slot when Defend left it free. With d = 1, tower and own
        // lines at 40960 and enemy lines at 36864 and 49152, both apply: Defend first,
        // DefendStanding second.
        if (enemyBeyond) (p.first == Pose::None ? p.first : p.second) = Pose::DefendStanding;
    } else if (ownBeyond) {
        p.first = Pose::Attack;
    }
    return p;
}

void King::TakePose(Pose pose, const std::string& currentBefore) {
    if (pose == Pose::None) return;
    const std::string stand = standAnimations.empty() ? std::string() : standAnimations.front();
    std::string animation;
    UnitStatus::UnitState state = UnitStatus::NONE;
    switch (pose) {
        case Pose::Block:
            animation = stand;
            state = UnitStatus::KING_BLOCK;
            break;
        case Pose::Defend:
            animation = OnMatch() ? unitSelectedAnimation : kLeaderPose;
            state = UnitStatus::KING_DEFEND;
            break;
        case Pose::DefendStanding:
            animation = stand;
            state = UnitStatus::KING_DEFEND;
            break;
        case Pose::Attack:
            animation = unitSelectedAnimation;
            state = UnitStatus::KING_ATTACK;
            break;
        case Pose::None: return;
    }
    // A unit without the needed animation name changes neither its animation nor its status.
    if (animation.empty()) return;
    // Restarting a loop that already plays would snap it back to its first frame on every step.
    if (animation != currentBefore) {
        if (TrackEntry* entry = PlayAnimation(animation, true, 1.0f, 0, false, true)) entry1 = entry;
    }
    // The pose's state holds even when its animation was already playing.
    if (unitStatus) {
        unitStatus->SetState(state, animation, unit_tracks::FullLength(*this, 0), 0, true, 0, nullptr, 1.0f, 0);
    }
}

// With a tower this replaces the base frame logic instead of extending it, so whatever a tower
// king needs per frame has to be called here.
void King::UpdateLogic() {
    Tower* tower = SideTower();
    if (!tower) {
        Unit::UpdateLogic();
        return;
    }
    if (!Hooks().HasInterface() || EndOfGameAnimationUpdate() || IsDead() || IsInStone()) return;
    // An offline pause still runs the physics and bounds step but leaves health bar, facing and
    // poses alone.
    if (!OnMatch() && EnginePaused()) {
        PhysicsDragAndBounds();
        return;
    }
    UpdateHealthBar();
    if (hasBeenFrozen) {
        UpdateDrag();
    } else {
        DirectionFacingUpdate();
        UpdateBattleFieldScale();
        if (CanRun()) UpdateRunStandIdleAnimations();
    }
    if (!IsRunning() && team && team->enemyTeam) {
        const TrackEntry* current = unit_tracks::Current(*this, 0);
        // Read after the run and stand update, so the pose is compared with what that update left
        // playing. The name is copied because starting a pose can replace the entry.
        const std::string before = current ? current->name() : std::string();
        const Team& enemy = *team->enemyTeam;
        const Poses p = PosesFor(Q12(tower->Position().x), team->direction, Q12(team->lastPosition),
                                 Q12(team->lastPosition2), Q12(enemy.lastPosition), Q12(enemy.lastPosition2));
        TakePose(p.first, before);
        TakePose(p.second, before);
    }
    PhysicsDragAndBounds();
    if (team) _lastPosition = team->lastPosition;
}

// ---------------------------------------------------------------- damage and death

void King::Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                  DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                  bool canApplyDamageToback) {
    Unit::Damage(amount, direction, inflictor, isHeadShot, isBlockable, damageType, isCrit, arrowHitLocation,
                 canApplyDamageToback);
    // The base damage comes first, so a deadly blow may already have gone through Kill and emptied
    // the guard list; the loop below then has nothing to do.
    if (!team || !team->tower || !inflictor) return;
    // The whole guard turns on whoever hurt the king.
    if (auto* kingAi = dynamic_cast<KingAi*>(ai.get())) {
        for (Unit* guard : kingAi->guards) {
            if (guard && guard->ai) guard->ai->target = inflictor;
        }
    }
}

void King::Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) {
    // Kept before the base call so the handover does not depend on what the base death leaves in
    // team.
    Team* side = team;
    Unit::Kill(isHeadShot, dir, isSpearHeadShot, inflictor);
    Tower* tower = side ? side->tower : nullptr;
    // A king that does not hold the tower leaves it untouched. Clearing captrue below also makes a
    // repeated Kill stop here, so the handover happens once.
    if (!tower || tower->captrue != this) return;
    tower->captrue = nullptr;
    tower->captrueTeam = nullptr;
    tower->bar = Tower::kNeutral;
    tower->kingDieTeam = side;
    tower->kingDieTime = MatchHandle::time();
    side->king = nullptr;
    if (auto* kingAi = dynamic_cast<KingAi*>(ai.get())) {
        // Guards rejoin their formations before the side is told to move below, so that order can
        // include them.
        for (Unit* guard : kingAi->guards) KingAi::ReleaseGuard(guard);
        kingAi->guards.clear();
    }
    side->MoveInFormation(side->lastPosition, false, false, 1, nullptr);
}

}  // namespace ardenfall
