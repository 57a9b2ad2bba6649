// The side's per-step update, the units its players steer, and its end-of-battle queries.
#include <cstdlib>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/structures/castle_archers.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/team/team_detail.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

using namespace team_detail;

// The order matters: the units' AIs run after the average position is worked out and find
// mostForwardUnit being rebuilt from null, while the formation goals come last, when the units
// have had their step.
void Team::Update() {
    for (auto* dictionary : {&formations, &formations1, &formations2}) {
        for (auto& [group, formation] : *dictionary) {
            if (formation) formation->Update();
        }
    }
    UpdateAverageMilitaryUnitPosition();
    UpdateBuildQueues(1, nullptr);
    UpdateBuildQueues(2, nullptr);
    if (castleArchers) {
        castleArchers->Update(1);
        if (MatchManager::instance().isMultip()) castleArchers->Update(2);
    }

    mostForwardUnit = nullptr;
    const Battle* gc = Battle::Controlled();
    // Once the controlled battle has a winner the AIs stop and mostForwardUnit stays null; with no
    // controlled battle the loop still runs.
    if (!gc || !gc->WinningTeam) {
        const BattleLevel* level = Battle::CurrentLevel();
        // A unit's AI may change the list: its length is read afresh at every step.
        for (std::size_t i = 0; i < units.size(); ++i) {
            Unit* u = units[i];
            if (!u) continue;
            // A unit a player steers skips its AI unless shouldTeamController() hands it back to
            // the side. It still counts for mostForwardUnit below.
            const bool steered = u == unitSelected || u == unitSelected2;
            const bool heldByLevel = level && (level->ShouldUnitCheer(u) || level->ShouldUnitStandStill(u));
            if ((!steered || u->shouldTeamController()) && !heldByLevel && u->ai) u->ai->Update();
            // Multiplying by direction lets one comparison serve both sides: for direction -1, x
            // values 3 and 5 compare as -3 and -5, so 3 is further forward. On a tie the earlier
            // unit stays.
            if (!mostForwardUnit || static_cast<std::int64_t>(Q12(mostForwardUnit->Position().x)) * direction <
                                        static_cast<std::int64_t>(Q12(u->Position().x)) * direction) {
                mostForwardUnit = u;
            }
        }
    }

    // The search starts at the castle, or at the origin without one, so arrows behind it are
    // passed over and the position falls back to it when no flying arrow is ahead.
    const engine::Vec3 c = castle ? castle->transform().position() : engine::Vec3{};
    mostArrowPosX = c.x;
    mostArrowPosY = c.y;
    for (Arrow* a : arrows) {
        if (!a || a->isDestroyed() || a->hasStopped) continue;
        const engine::Vec3 p = a->transform().position();
        if (static_cast<std::int64_t>(Q12(mostArrowPosX)) * direction < static_cast<std::int64_t>(Q12(p.x)) * direction) {
            mostArrowPosX = p.x;
            mostArrowPosY = p.y;
            mostArrow = a;
        }
    }

    if (stance == Stance::DEFEND || stance == Stance::ATTACK) RefreshFormationGoal(1);
    if (stance2 == Stance::DEFEND || stance2 == Stance::ATTACK) RefreshFormationGoal(2);
}

// Re-forms one player's units when either the random delay has run out or the goal has shifted far
// enough. The references write straight back to that player's own fields.
void Team::RefreshFormationGoal(std::int32_t id) {
    const float x = GetFormationPositionX(id, nullptr);
    float& last = id == 1 ? lastFormationUpdate : lastFormationUpdate2;
    float& delay = id == 1 ? nextFormationUpdateDelay : nextFormationUpdateDelay2;
    const float attackX = id == 1 ? lastAttackX : lastAttackX2;
    const bool due = Fix64(delay) < Fix64(MatchHandle::time()) - Fix64(last);
    // 8192 is 2 units in Q12. A last attack x of 10 and a goal of 12.5 differ by 10240 and count
    // as moved; a gap of exactly 2 does not.
    const bool moved = std::llabs(static_cast<std::int64_t>(Q12(attackX)) - Q12(x)) > 8192;
    if (!due && !moved) return;
    UpdateFormation(false, id);
    // Drawn from the match's random source only after a refresh, so devices must agree on the test
    // above to keep their draws in step.
    delay = MatchHandle::Range(1.0f, 6.0f);
}

// Averages in Q12 integers, not floats: x values 3.0 and 4.5 give (12288 + 18432) / 2 = 15360,
// which is 3.75. The division drops any remainder.
void Team::UpdateAverageMilitaryUnitPosition() {
    std::int32_t sum = 0;
    std::int32_t count = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit* u = units[i];
        if (!u || !u->IsMilitaryUnit() || u->IsDead() || u->isFlyer || u->isInStealth) continue;
        sum = FixedPoint::wrap::Add(sum, Q12(u->Position().x));
        ++count;
    }
    if (count > 0) {
        averageMilitaryPositionX = FromQ12(sum / count);
    } else {
        // Nobody on the field: 2 units behind the wall.
        averageMilitaryPositionX = FromQ12(static_cast<std::int64_t>(Q12(X(wall))) - direction * 8192);
    }
}

// Null deselects. The old unit's stars go off before the new unit's go on, so selecting the same
// unit again leaves it starred.
void Team::UnitSelected(Unit* value) {
    controllerUnitKillRepat = 0;
    if (unitSelected) {
        unitSelected->SetStar(false);
        if (unitSelected->isGeneral) {
            for (Unit* follower : unitSelected->generalLeadList) {
                if (follower) follower->SetStar(false);
            }
        }
    }
    unitSelected = value;
    if (value) {
        value->SetStar(true);
        if (value->isGeneral) {
            for (Unit* follower : value->generalLeadList) {
                if (follower) follower->SetStar(true);
            }
        }
        value->shouldTeamController(false);  // the player steers it now
    }
    // Movement and held buttons belong to the previous selection and must not carry over to the
    // new unit.
    unitSelectedShouldMove = {};
    _primaryButtonIsDown = false;
    _secondaryButtonIsDown = false;
}

// Unlike player 1's selection, this touches the star of the unit alone, not those of a general's
// followers.
void Team::UnitSelected2(Unit* value) {
    if (unitSelected2) unitSelected2->SetStar(false);
    unitSelected2 = value;
    if (value) value->SetStar(true);
    unitSelectedShouldMove2 = {};
    _primaryButtonIsDown2 = false;
    _secondaryButtonIsDown2 = false;
}

// A dead VIP loses the battle even while the statue stands; a side with neither a dead VIP nor a
// statue has not lost.
bool Team::HasLost() const {
    if (vipUnitHasDied) return true;
    return statue && statue->IsDead();
}

// Checks in the same order as HasLost, so the camera goes to what decided the loss. The VIP's
// place is the one stored at its death.
engine::Vec3 Team::GameEndCameraFocus3DPosition() const {
    if (vipUnitHasDied) return vipPositionAtDeath;
    if (statue) return statue->Position();
    return {};
}

}  // namespace ardenfall
