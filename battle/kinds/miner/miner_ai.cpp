/*
 * Runs a miner's step with gold work first: the code for fighting and waypoints is reached only
 * when it has no mine, its side is garrisoned or it is being reaped. Update settles the mine
 * through UpdateMineTarget, which also reserves a spot there, and then sends the miner home, lets
 * it mine or runs it to its spot. currentMine and _isReturningToBaseWithGold carry the decision
 * from one step to the next. Distances are compared as integers in 1/4096 units and become floats
 * only for the run command.
 */
#include "battle/kinds/miner/miner_ai.h"

#include <cstdint>
#include <cstdlib>
#include <typeinfo>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_place.h"
#include "battle/kinds/miner/miner.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {

using FixedPoint::FloatToQ12;
using FixedPoint::IntMath;

namespace {

constexpr std::int64_t kMiningReach = 408;       // 0.0996 units from the spot
constexpr std::int64_t kNoMineDistance = 524287;

using FixedPoint::Q32;

// Height in z is left out. The result is in squared 1/4096 units, so points one unit apart give
// 4096 * 4096 = 16777216.
std::int64_t SquaredDistance(const engine::Vec3& a, const engine::Vec3& b) {
    const std::int64_t dx = Q32(a.x) - Q32(b.x);
    const std::int64_t dy = Q32(a.y) - Q32(b.y);
    return dx * dx + dy * dy;
}

std::int64_t Distance(const engine::Vec3& a, const engine::Vec3& b) { return IntMath::Sqrt(SquaredDistance(a, b)); }

// Below this the root is the plain floor of the square root (no 32-bit wrap), so
// "root < limit" is "square < limit²" and needs no root.
constexpr std::int64_t kPlainRootBelow = std::int64_t{1} << 62;

engine::Vec3 MinePosition(const Mine* m) { return m->transform().position(); }

}  // namespace

MinerAi::MinerAi(Unit* unit_) : UnitAi(unit_) {}

std::unique_ptr<Ai> MinerAi::Make(Unit& unit) {
    auto* miner = dynamic_cast<Miner*>(&unit);
    return miner ? std::make_unique<MinerAi>(miner) : nullptr;
}

Miner* MinerAi::AsMiner() const {
    // Asked several times a step: the exact kind needs no search of the class tree.
    if (unit && typeid(*unit) == typeid(Miner)) return static_cast<Miner*>(unit);
    // A class derived from Miner fails the exact test and is found here; a null unit gives null.
    return dynamic_cast<Miner*>(unit);
}

void MinerAi::Update() {
    Miner* miner = AsMiner();
    if (!miner || miner->IsInStone() || !isAbleToMine) return;
    UpdateMineTarget();

    // A full bag starts the trip, and the flag keeps it going once the bag is no longer full but
    // still holds gold.
    if (miner->IsBagFull() || _isReturningToBaseWithGold) {
        const std::int32_t dir = miner->team ? miner->team->direction : 1;
        // Home lies against the team's direction: a run power of 2048 with direction 1 gives -0.5.
        const float vx = -static_cast<float>(static_cast<std::int64_t>(miner->RunPower()) * dir) / 4096.0f;
        miner->Run(vx, 0.0f, true);
        // Keeps going home until the kind has dropped everything off.
        _isReturningToBaseWithGold = miner->goldInBag > 0;
        return;
    }

    const bool garrisoned = miner->team && miner->team->stance == Team::Stance::GARRISON;
    if (!miner->IsBeingReaped() && currentMine && !garrisoned) {
        UpdateMineTarget();
        // A mine the second look dropped ends the step too: the miner does not turn to
        // fighting until its next step.
        if (!currentMine) return;
        const engine::Vec3 spot = currentMine->GetMiningSpotForMiner(miner);
        if (Distance(spot, PlaceOf(miner)) <= kMiningReach) {
            miner->MineGold(currentMine);
        } else {
            RunToPosition({spot.x, spot.y}, false, true, true);
        }
        // Leaves in both cases, so a miner with a mine to work does not pick a fight in the same
        // step.
        return;
    }

    UpdateTarget();
    if (CanAttack(target, unit)) {
        unit->Attack();
        return;
    }
    if (InAgroRange(target, unit)) {
        RunToPosition(GetTargetAttackSpot(), false, true, true);
        return;
    }
    if (!hasReachedWaypoint) {
        // The run order comes before the arrival test, so the step that finds the waypoint reached
        // still gives one last order.
        RunToPosition({waypointX, waypointY}, false, true, true);
        if (AtWaypoint()) hasReachedWaypoint = true;
    }
}

void MinerAi::UpdateMineTarget() {
    Miner* miner = AsMiner();
    if (!miner) return;
    if (currentMine && !currentMine->HasGold()) currentMine = nullptr;

    Mine* chosen = currentMine;
    // If the search finds nothing, currentMine stays as it was.
    if (!currentMine || !miner->CanMine(currentMine)) {
        chosen = nullptr;
        std::int64_t bestDistance = kNoMineDistance;
        const engine::Vec3 at = PlaceOf(miner);
        for (Mine* m : BattleMines()) {
            if (!m || !m->HasGold()) continue;
            // Most mines are turned down on distance: the root is taken only for the one kept.
            const std::int64_t v = SquaredDistance(MinePosition(m), at);
            const bool plain = v >= 0 && v < kPlainRootBelow;
            bool nearEnough = !chosen;
            if (chosen) {
                // With 1000 kept, the limit is 1200: a later mine at 1199 replaces it, one at 1200
                // does not. The next limit then grows from 1199 to 1438, so the distance can creep
                // up along the list.
                const std::int64_t limit = bestDistance * 12 / 10;
                nearEnough = plain ? limit > 0 && v < limit * limit : IntMath::Sqrt(v) < limit;
            }
            if (nearEnough && m->HasSpaceForMiner(miner) && !IsBarricadeBlocking(m)) {
                chosen = m;
                bestDistance = IntMath::Sqrt(v);
            }
        }
    }
    if (chosen && !chosen->MinerAlreadyHasSpot(miner)) {
        chosen->ReserveSpotForMiner(miner);
        currentMine = chosen;
    }
}

bool MinerAi::IsBarricadeBlocking(const Mine* mine) const {
    if (!unit || !mine) return false;
    const Barricades* holder = Battle::Current().barricades;
    const Team* own = unit->team;
    // Without a team the crossing right is not asked, and barricades that have a team count as
    // foreign.
    if (!holder || (own && own->CanCrossBarricades())) return false;
    const std::int64_t xu = Q32(PlaceOf(unit).x);
    const std::int64_t xm = Q32(MinePosition(mine).x);
    const std::int64_t lo = xu < xm ? xu : xm;
    const std::int64_t hi = xu < xm ? xm : xu;
    for (const Barricade* b : holder->barricades) {
        if (!b || b->team == own) continue;
        const std::int64_t xb = Q32(PlaceOf(b).x);
        if (xb > lo && xb < hi) return true;
    }
    return false;
}

bool MinerAi::NeedsToRunAway() {
    const Unit* attacker = unit ? unit->LastAttacker() : nullptr;
    // No known attacker falls through to the base rule.
    if (attacker && attacker->type == UnitType::MINER) return false;
    return UnitAi::NeedsToRunAway();
}

void MinerAi::RunToPosition(AiPoint p, bool adjustYEarly, bool avoidStatue, bool) {
    if (!unit) return;
    const float vy = DetermineYComponentWhenRunningToTarget(unit, p, adjustYEarly, avoidStatue);
    const std::int64_t dx = Q32(p.x) - Q32(PlaceOf(unit).x);
    const std::int64_t power = unit->RunPower();
    float vx;
    // Within half a unit the speed shrinks with the distance, so the miner eases onto the spot.
    // With power 4096, dx 1024 gives 1024 * 4096 / 16777216 = 0.25; beyond 2048 it is the full
    // 1.0.
    if (std::llabs(dx) <= 2048) {
        vx = static_cast<float>(static_cast<double>(dx * power) / 16777216.0);
    } else {
        vx = static_cast<float>(static_cast<double>((dx > 0 ? 1 : -1) * power) / 4096.0);
    }
    unit->Run(vx, vy, true);
}

}  // namespace ardenfall
