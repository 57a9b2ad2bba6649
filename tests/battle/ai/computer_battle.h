#pragma once
// A headless battle without a script, with castle archers on the walls: both sides may
// build miners, sword, spear and archer units, have gold to start with, and are the
// computer's from the first frame (the team AI on both, or the scripted plan on the left).
#include <memory>

#include "battle/ai/scripted_side_plan.h"
#include "battle/ai/team_ai.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "tests/battle/core/battle_harness.h"

namespace ardenfall::testing_support {

enum class Pairing {
    TEAM_AI_BOTH,     // the team AI plays both sides
    PLAN_AGAINST_AI,  // the scripted plan on the left, the team AI on the right
};

class ComputerPlayedBattle : private EmptyProcessCaches, public BattleSimulation {
public:
    ComputerPlayedBattle(BattleMode mode, Pairing pairing)
        : BattleSimulation(Options(mode)), running_(*this) {
        script = {};
        for (TeamVariables* vars : {&friendlyVars, &enemyVars}) {
            vars->unitTypes = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::RARUZEZE, UnitType::ARCHER};
            vars->aiAttackMilitaryPopulationTarget = 8;
        }
        for (Team* side : {friendly.get(), enemy.get()}) side->Gold(2000);
        if (pairing == Pairing::PLAN_AGAINST_AI) {
            level->SetTeamAi(friendly.get(),
                             std::make_unique<ScriptedSidePlan>(friendly.get(), ScriptedSidePlan::StandardPlan()));
        } else {
            level->CreateTeamAi(friendly.get());
        }
        level->CreateTeamAi(enemy.get());
        controller->isGameStarted = true;
    }

private:
    static BattleSimulation::Options Options(BattleMode mode) {
        BattleSimulation::Options o = HeadlessOptions(mode, 1, 12);
        o.castleArchers = true;
        return o;
    }
    Scope running_;
};

}  // namespace ardenfall::testing_support
