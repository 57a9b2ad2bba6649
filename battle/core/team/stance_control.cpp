/*
 * Moves units one step along a ladder of stances: garrison, defend, the tower as a centre stop if
 * there is one, then attack. A single unit is changed directly and marked as standing alone. A
 * kind is moved by reading the stance of one representative unit and passing a matching order to
 * the team, whose own tower rule then decides about the centre stop. Generals take the single-unit
 * path and hand their result to their followers.
 */
#include "battle/core/team/stance_control.h"

#include <vector>

#include "battle/core/structures/tower.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {
namespace {

float CastleX(const Team& team) { return team.castle ? team.castle->transform().position().x : 0.0f; }

}  // namespace

void StepUnitStance(std::int32_t step, Unit& unit, bool isCenter) {
    Team* team = unit.team;
    if (!team) return;
    const bool forward = step == 1;
    const bool hasTower = team->tower != nullptr;
    const auto place = [&unit](Team::Stance stance, bool center, float x) {
        unit.stance = stance;
        unit.isCenter = center;
        unit.lastPosition(x);
    };
    const auto defendPosition = [&] { place(Team::Stance::DEFEND, false, team->GetDefendPositionX()); };
    const auto towerX = [&] { return team->tower->transform().position().x; };
    // Where a tower stands, the centre is a step between defending and attacking the enemy.
    const bool pastCentre = (isCenter && hasTower) || !hasTower;
    switch (unit.stance) {
        case Team::Stance::GARRISON:
            if (forward) defendPosition();
            break;
        case Team::Stance::DEFEND:
            if (forward) {
                if (pastCentre) {
                    place(Team::Stance::ATTACK, false, CastleX(*team));
                } else {
                    place(Team::Stance::ATTACK, true, towerX());
                }
            } else if (isCenter && hasTower) {
                defendPosition();
            } else {
                place(Team::Stance::GARRISON, false, CastleX(*team));
            }
            break;
        case Team::Stance::ATTACK:
            if (forward) {
                // An attacking unit already past the centre has no further step, just as a
                // garrisoned one has none backward; both are still marked alone and laid out again
                // below.
                if (isCenter) place(Team::Stance::ATTACK, false, CastleX(*team));
            } else if (pastCentre) {
                defendPosition();
            } else {
                place(Team::Stance::DEFEND, true, towerX());
            }
            break;
    }
    unit.isAlone = true;
    team->UpdateFormation(false, 1);
}

void StepKindStance(std::int32_t step, UnitType kind, Team::Stance stance, bool isCenter, Team& team,
                    std::int32_t playerId) {
    const bool forward = step == 1;
    const std::vector<Unit*>& list = playerId == 1 ? team.unitsTeam1 : team.unitsTeam2;
    if (kind == UnitType::ZOZODO || kind == UnitType::KORUVES || kind == UnitType::DERAROV) {
        // Only the first general of the kind steps. If the list holds none, control falls through
        // to the group orders, which then find no unit to change and only lay out the formation.
        for (Unit* general : list) {
            if (!general || general->type != kind) continue;
            StepUnitStance(step, *general, general->isCenter);
            for (Unit* follower : general->generalLeadList) {
                if (!follower) continue;
                follower->stance = general->stance;
                follower->lastPosition(general->lastPosition());
                follower->isCenter = general->isCenter;
                follower->isAlone = true;
            }
            // The single step marked the general as alone; clearing that lets later kind orders
            // take it as their deciding unit, while its followers stay marked.
            general->isAlone = false;
            return;
        }
    }
    // KindsStance picks its deciding unit by the same test, so the order chosen here and the tower
    // rule applied there rest on the same unit.
    for (Unit* u : list) {
        if (u && !u->isAlone && u->type == kind) {
            stance = u->stance;
            isCenter = u->isCenter;
            break;
        }
    }
    const std::vector<UnitType> kinds{kind};
    switch (stance) {
        case Team::Stance::GARRISON:
            if (forward) team.Defend(playerId, kinds, false);
            break;
        case Team::Stance::DEFEND:
            if (forward) {
                team.Attack(playerId, kinds, false);
            } else if (isCenter) {
                // Repeating the defend order is what leaves the centre: the unit's stance is no
                // longer ATTACK, so the tower rule fails and the goal becomes the defend line.
                team.Defend(playerId, kinds, false);
            } else {
                team.Garrison(playerId, kinds, false);
            }
            break;
        case Team::Stance::ATTACK:
            if (forward) {
                // Likewise, a repeated attack order carries a group waiting at the tower on to the
                // enemy castle, since its stance is already ATTACK.
                team.Attack(playerId, kinds, false);
            } else {
                team.Defend(playerId, kinds, false);
            }
            break;
    }
}

}  // namespace ardenfall
