// The computer side's strategic AI, one think per side per frame, on a match with 2 x 100
// units on the field: the plain frame (the stance rule with its garrison, defend and attack
// tests over the side's units) and the frame that also makes a build decision (the walk of
// the side's kinds with their counts and targets).
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "battle/ai/team_ai.h"
#include "battle/control/battle_simulation.h"
#include "battle/core/battle.h"
#include "battle/core/team/team.h"

using namespace ardenfall;

namespace {

struct FieldedSides {
    std::unique_ptr<BattleSimulation> battle;
    std::unique_ptr<ComputerTeamAi> left, right;

    FieldedSides() {
        BattleSimulation::Options options;
        options.match = true;
        options.physicsScene = true;
        options.seed = 5;
        options.unitsPerSide = 100;
        options.hashFrames = false;
        battle = std::make_unique<BattleSimulation>(options);
        battle->script = {};
        {
            // 100 units a side at once (no build queue): miners and the three fighter kinds.
            BattleSimulation::Scope running(*battle);
            static constexpr UnitType kinds[] = {UnitType::ZAZEVOVARO, UnitType::RARUZEZE, UnitType::ARCHER};
            for (Team* side : {battle->friendly.get(), battle->enemy.get()}) {
                for (int i = 0; i < 100; ++i)
                    side->BuildUnit(i < 10 ? UnitType::MINER : kinds[i % 3], true, nullptr, nullptr, 1);
            }
        }
        BattleOutcome out;
        for (int frame = 0; frame < 20 && battle->Step(out); ++frame) {
        }
        BattleSimulation::Scope running(*battle);
        for (TeamVariables* vars : {&battle->friendlyVars, &battle->enemyVars}) {
            vars->unitTypes = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::RARUZEZE, UnitType::ARCHER};
            vars->aiAttackMilitaryPopulationTarget = 150;
        }
        left = std::make_unique<ComputerTeamAi>(battle->friendly.get());
        right = std::make_unique<ComputerTeamAi>(battle->enemy.get());
    }
};

FieldedSides& Sides() {
    static FieldedSides sides;
    return sides;
}

void BM_TeamAiFrame(benchmark::State& state) {
    FieldedSides& s = Sides();
    BattleSimulation::Scope running(*s.battle);
    const bool build = state.range(0) != 0;
    Team* teams[2] = {s.battle->friendly.get(), s.battle->enemy.get()};
    ComputerTeamAi* ais[2] = {s.left.get(), s.right.get()};
    const std::int32_t gold[2] = {teams[0]->gold, teams[1]->gold};
    std::int64_t thinks = 0;
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            if (build) {
                // Due for a decision, with an empty queue and the purse it had.
                ais[i]->_lastBuildUpdate = -1000.0f;
                teams[i]->buildQueue.clear();
                teams[i]->gold = gold[i];
            }
            ais[i]->Update();
        }
        thinks += 2;
    }
    for (int i = 0; i < 2; ++i) {
        teams[i]->buildQueue.clear();
        teams[i]->gold = gold[i];
    }
    state.SetItemsProcessed(thinks);
    // One side's think of one frame: the figure the per-side budget speaks of.
    state.counters["ns_per_side_think"] =
        benchmark::Counter(static_cast<double>(thinks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["units"] = static_cast<double>(teams[0]->units.size() + teams[1]->units.size());
}
BENCHMARK(BM_TeamAiFrame)->ArgName("build_decision")->Arg(0)->Arg(1);

}  // namespace
