/*
 * Keeps a king at a fixed place behind its side's tower and manages the guards around it. Each
 * update refreshes the king's waypoint, then compares the guard count with the number the battle
 * calls for, and recruits or releases to match. A guard leaves its player's formation while it
 * serves and returns on release, so the guard list, guardPoint and formation membership must
 * change together. When the king no longer captures, all guards go back and the side moves in
 * formation.
 */
#include "battle/kinds/king/king_ai.h"

#include <cstdint>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/formation.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

namespace {

std::int64_t Fix64(float v) { return FixedPoint::FloatToFix64(v); }
float FromQ12(std::int64_t v) { return static_cast<float>(static_cast<double>(v) / 4096.0); }

// Player 1 uses formations1 and any other id formations2. The lookup uses find so that a missing
// group gives null instead of adding an empty entry.
Formation* PlayerFormation(const Unit& u) {
    if (!u.team) return nullptr;
    auto& formations = u.teamPlayerId == 1 ? u.team->formations1 : u.team->formations2;
    const auto it = formations.find(u.formationGroup);
    return it != formations.end() ? it->second.get() : nullptr;
}

struct GuardPlace {
    std::int64_t dx, dy;  // world units
};
// Places 1..4: in front of, below, above and behind the king.
constexpr GuardPlace kPlaces[] = {{1, 0}, {0, -1}, {0, 1}, {-1, 0}};

}  // namespace

// The tower is read once, here; isCapture is raised when there is one and otherwise left as it
// was.
KingAi::KingAi(Unit* unit_) : MeleeAi(unit_) {
    tower = unit && unit->team ? unit->team->tower : nullptr;
    if (tower) unit->isCapture = true;
}

KingAi::KingAi(const Ai& plain) : MeleeAi(plain) {
    tower = unit && unit->team ? unit->team->tower : nullptr;
    if (tower) unit->isCapture = true;
}

AiPoint KingAi::KingWaypoint() const {
    if (!tower || !unit || !unit->team) return {};
    const engine::Vec3 t = tower->Position();
    const std::int64_t dir = unit->team->direction;
    // Three units behind the tower as the side faces, and a quarter unit lower in y. For a tower
    // at (10, 2) that is (7, 1.75) with direction 1 and (13, 1.75) with direction -1.
    return {FromQ12(Fix64(t.x) - 3 * 4096 * dir), FromQ12(Fix64(t.y) - 1024)};
}

std::int32_t KingAi::WantedGuards() const {
    const Team* side = unit ? unit->team : nullptr;
    const Team* enemy = side ? side->enemyTeam : nullptr;
    if (!side || !tower || !enemy) return kMostGuards;
    const std::int64_t d = side->direction;
    const bool lineBeyondTower = Fix64(side->lastPosition) * d > Fix64(tower->Position().x) * d;
    // The guard shrinks only while player 1's line is past the tower; the population check also
    // keeps the division below from dividing by zero.
    if (!lineBeyondTower || enemy->militaryPopulation <= 0) return kMostGuards;
    // Own strength per thousand of the enemy's, rounded down: 30 against 20 gives 1500 and two
    // guards, 21 against 15 gives exactly 1400 and one.
    const std::int64_t r = std::int64_t{side->militaryPopulation} * 1000 / enemy->militaryPopulation;
    if (r <= 1400) return 1;
    if (r <= 1700) return 2;
    if (r <= 2000) return 3;
    return 4;
}

void KingAi::Update() {
    if (!BattleIsSetUp() || !unit || unit->IsFrozen() || unit->IsAiDisabled()) return;
    if (!tower) {
        UnitAi::Update();
        return;
    }
    if (unit->IsInStone()) return;
    // The king keeps to its place behind the tower and never attacks.
    const AiPoint place = KingWaypoint();
    waypointX = place.x;
    waypointY = place.y;
    if (!AtWaypoint(unit, place)) RunToPosition(place, false, true, true);

    const std::int32_t wanted = WantedGuards();
    if (unit->isCapture && !unit->IsDead()) {
        if (static_cast<std::int32_t>(guards.size()) < wanted) {
            Recruit();
        } else {
            // Releasing from the back keeps the remaining guards on places 1 to n without gaps,
            // which Recruit relies on when it numbers new ones by list size.
            while (static_cast<std::int32_t>(guards.size()) > wanted) {
                ReleaseGuard(guards.back());
                guards.pop_back();
            }
        }
        return;
    }
    for (Unit* guard : guards) ReleaseGuard(guard);
    guards.clear();
    MoveInFormation();
}

void KingAi::Recruit() {
    Team* side = unit->team;
    if (!side) return;
    // Fewer than wanted: every free place is filled, and the next step lets the extra go.
    for (auto place = static_cast<std::int32_t>(guards.size()); place < kMostGuards; ++place) {
        for (Unit* u : side->units) {
            // A non-zero guardPoint marks a unit already serving, so no unit fills two places,
            // even within one call.
            if (!u || u->type != UnitType::RARUZEZE || u->IsDead() || u->guardPoint != 0) continue;
            if (u->doesAlwaysAttack() || u->doesAlwaysAttackStatue) continue;
            guards.push_back(u);
            if (Formation* f = PlayerFormation(*u)) f->Remove(u);
            // Taken after the push, so the first guard gets place 1 and 0 stays free to mean no
            // guard.
            u->guardPoint = static_cast<std::int32_t>(guards.size());
            setGuardsWayPoint(u, u->guardPoint);
            SetSkin(u, true);
            break;
        }
    }
}

void KingAi::setGuardsWayPoint(Unit* guard, std::int32_t guardPoint) {
    if (!guard || !guard->ai) return;
    guard->ai->colInFormation = 10;
    const AiPoint king = KingWaypoint();
    const std::int64_t dir = guard->team ? guard->team->direction : 1;
    GuardPlace off{0, 0};
    if (guardPoint >= 1 && guardPoint <= kMostGuards) off = kPlaces[guardPoint - 1];
    // The x offset is mirrored by the direction, the y offset is not. With direction -1 and the
    // king's place at (13, 1.75), guard 1 goes to (12, 1.75). A place number out of range gives
    // the king's own spot.
    guard->ai->SetWaypoint(FromQ12(Fix64(king.x) + off.dx * 4096 * dir), FromQ12(Fix64(king.y) + off.dy * 4096));
}

void KingAi::SetSkin(Unit* u, bool becomeGuards) {
    if (!u) return;
    if (!becomeGuards) {
        // Rebuilding the slots from campaign data replaces the guard's gear on release.
        u->SetSlotsFromCampaignData(u->skeletonAnimation, true);
        return;
    }
    if (u->type != UnitType::RARUZEZE || !u->skeletonAnimation) return;
    u->SetSlot(u->skeletonAnimation, Unit::SLOT_WEAPON, "upgrades/pikemarspear3");
    u->SetSlot(u->skeletonAnimation, Unit::SLOT_HELMET, "upgrades/pikemarhelm3");
    u->SetSlot(u->skeletonAnimation, Unit::SLOT_ARROW, "upgrades/pikemargoldshield");
}

// Does not touch the guards list: the caller must drop the pointer itself, as Update and
// King::Kill do.
void KingAi::ReleaseGuard(Unit* guard) {
    if (!guard) return;
    if (Formation* f = PlayerFormation(*guard)) f->Add(guard);
    guard->guardPoint = 0;
    SetSkin(guard, false);
}

void KingAi::MoveInFormation() {
    Team* side = unit ? unit->team : nullptr;
    if (!side || !tower) return;
    float goal = side->lastPosition;
    // A line exactly on the tower is moved 1.5 units ahead (6144 / 4096), so 10 becomes 11.5 with
    // direction 1; any other line is passed on unchanged.
    if (Fix64(goal) == Fix64(tower->Position().x)) goal = FromQ12(Fix64(goal) + 6144 * std::int64_t{side->direction});
    side->MoveInFormation(goal, false, false, 1, nullptr);
}

}  // namespace ardenfall
