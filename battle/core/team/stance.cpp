// Stance orders: to the whole army of a team player or to that player's units of chosen
// kinds. Each unit keeps its own stance and goal line; the side lays them out afterwards.
#include <algorithm>
#include <optional>

#include "battle/core/battle_hooks.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/team/stance_memory.h"
#include "battle/core/team/team_detail.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

using namespace team_detail;

namespace {

// Turns a world x into Q12 measured along the side's direction, so a larger result is farther
// forward for either side. With direction -1, x = 1 gives -4096 and x = 2 gives -8192, so x = 1
// counts as farther forward. The product is 64-bit, so it cannot overflow.
std::int64_t AlongX(float x, std::int32_t direction) { return static_cast<std::int64_t>(Q12(x)) * direction; }

}  // namespace

bool Team::Defend(std::int32_t id, const std::vector<UnitType>& types, bool teamController) {
    return StanceOrder(Stance::DEFEND, id, types, teamController);
}

bool Team::Attack(std::int32_t id, const std::vector<UnitType>& types, bool teamController) {
    // A match's time controller closes attacking for its first seconds: to a player's command
    // and to a computer side alike, on every device.
    if (Battle::Current().match().AttackWithheld()) return false;
    return StanceOrder(Stance::ATTACK, id, types, teamController);
}

bool Team::Garrison(std::int32_t id, const std::vector<UnitType>& types, bool teamController) {
    return StanceOrder(Stance::GARRISON, id, types, teamController);
}

// The three public orders meet here. An army order ignores the kinds list, and a refused player id
// returns false before a unit, goal line or formation has changed.
bool Team::StanceOrder(Stance order, std::int32_t id, const std::vector<UnitType>& types, bool teamController) {
    if (!AcceptPlayer(id, "stance order")) return false;
    if (teamController) {
        ArmyStance(order, id);
    } else if (!types.empty()) {
        KindsStance(order, id, types);
    } else {
        UpdateFormation(false, id);
    }
    return true;
}

// An army order takes the steered unit out of the player's hands. The local player's unit is
// released through the hook, anybody else's through the selection setter for the id; without a
// unit controller nothing happens.
void Team::LetGoOfSteeredUnit(std::int32_t id) {
    BattleHooks& hooks = Hooks();
    if (!hooks.ShowsUnitController()) return;
    if (OwnSide() && MatchManager::instance().playerId == id) {
        hooks.SteerUnit(nullptr);
    } else if (id == 1) {
        UnitSelected(nullptr);
    } else {
        UnitSelected2(nullptr);
    }
}

void Team::ArmyStance(Stance order, std::int32_t id) {
    StanceMemory* memory = Hooks().Stances();
    if (memory && OwnSide() && MatchManager::instance().playerId == id) memory->lastUnitStanceType = UnitType::NONE;

    float& playerLastPosition = id == 1 ? lastPosition : lastPosition2;
    float& playerLastAttackX = id == 1 ? lastAttackX : lastAttackX2;
    const float towerX = tower ? tower->Position().x : 0.0f;

    // The tower rule is decided once for the whole army.
    float goal = 0.0f;
    bool toTower = false;
    switch (order) {
        case Stance::DEFEND:
            goal = GetDefendPositionX();
            // A retreat halts at the tower only when it starts from ATTACK with a goal beyond it.
            // With direction 1, the tower at 40 and the last goal at 100, the first defend order
            // goes to 40; the stance is then DEFEND, so the next one goes on to the defend line.
            toTower = tower && AlongX(playerLastPosition, direction) > AlongX(towerX, direction) &&
                      stance == Stance::ATTACK;
            break;
        case Stance::ATTACK:
            goal = enemyTeam ? X(enemyTeam->castle) : 0.0f;
            // The advance mirrors this: from a goal of 26.5 the first attack order stops at the
            // tower at 40, and the second finds the stance already ATTACK and takes the enemy
            // castle as its goal.
            toTower = tower && AlongX(playerLastPosition, direction) < AlongX(towerX, direction) &&
                      stance != Stance::ATTACK;
            break;
        case Stance::GARRISON: goal = X(castle); break;
    }
    // toTower implies a tower, so the fallback x of 0 is not used as a goal here.
    if (toTower) goal = towerX;

    playerLastAttackX = goal;
    playerLastPosition = goal;
    for (Unit* u : PlayerUnits(*this, id)) {
        if (!u) continue;
        u->stance = order;
        u->isCenter = toTower;
        u->isAlone = false;
        u->lastPosition(goal);
    }

    // The two branches differ in order: code run by the release sees the new stance and time when
    // garrisoning, but the former ones for the other orders.
    if (order == Stance::GARRISON) {
        timeOfStanceChange = MatchHandle::time();
        stance = Stance::GARRISON;
        LetGoOfSteeredUnit(id);
    } else {
        LetGoOfSteeredUnit(id);
        timeOfStanceChange = MatchHandle::time();
        stance = order;
    }
    // Handlers run once goals, units and stance are all set, but before the new layout.
    OnStanceChanged();
    UpdateFormation(false, id);
}

void Team::KindsStance(Stance order, std::int32_t id, const std::vector<UnitType>& types) {
    const auto chosen = [&types](const Unit* u) {
        return u && std::find(types.begin(), types.end(), u->type) != types.end();
    };
    std::vector<Unit*>& list = PlayerUnits(*this, id);
    Unit* lastChanged = nullptr;

    if (order == Stance::GARRISON) {
        for (Unit* u : list) {
            if (!chosen(u)) continue;
            u->stance = Stance::GARRISON;
            u->isCenter = false;
            u->lastPosition(X(castle));
            u->isAlone = false;
            lastChanged = u;
        }
    } else {
        const float towerX = tower ? tower->Position().x : 0.0f;
        // Unlike the army's rule, this one reads the unit's own stance and goal line, so it must
        // run before either is overwritten.
        const auto towerRule = [&](const Unit* u) {
            if (!tower) return false;
            const std::int64_t at = AlongX(u->lastPosition(), direction);
            const std::int64_t t = AlongX(towerX, direction);
            if (order == Stance::DEFEND) return at > t && u->stance == Stance::ATTACK;
            return at <= t && u->stance != Stance::ATTACK;
        };
        // The first chosen unit that does not stand alone decides for all of them.
        std::optional<bool> toTower;
        for (const Unit* u : list) {
            if (chosen(u) && !u->isAlone) {
                toTower = towerRule(u);
                break;
            }
        }
        const float goal = order == Stance::DEFEND ? GetDefendPositionX() : (enemyTeam ? X(enemyTeam->castle) : 0.0f);
        for (Unit* u : list) {
            if (!chosen(u)) continue;
            // Reached without a decision only when every chosen unit stands alone; the first of
            // them then decides for the rest. Testing after the stance is written would make the
            // rule false each time.
            if (!toTower) toTower = towerRule(u);
            u->stance = order;
            u->isCenter = *toTower;
            u->lastPosition(*toTower ? towerX : goal);
            u->isAlone = false;
            lastChanged = u;
        }
    }

    StanceMemory* memory = OwnSide() ? Hooks().Stances() : nullptr;
    // Reads the unit when called, not when created, and leaves the memory as it was if the order
    // changed no unit.
    const auto remember = [memory, lastChanged] {
        if (!memory || !lastChanged) return;
        memory->lastIsCenter = lastChanged->isCenter;
        memory->lastUnitStance = lastChanged->stance;
        memory->lastUnitStanceType = lastChanged->type;
    };
    // An attack is remembered as ordered, before the layout runs; the other orders record the
    // unit's state after it.
    if (order == Stance::ATTACK) remember();
    UpdateFormation(false, id);
    if (order != Stance::ATTACK) remember();
}

}  // namespace ardenfall
