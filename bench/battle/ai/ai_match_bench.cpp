// A whole match the computer plays on both sides, 2 x 100 units, from the first miner to the
// fall of a statue, with no rendering: with the state hash after every logic frame (as the
// tests check it) and without (as a second device or a replay runs it).
#include <algorithm>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "battle/control/battle_simulation.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/team/team.h"
#include "bench/support/match_report.h"

using namespace ardenfall;

namespace {

constexpr int kMaxLogicFrames = 20 * 60 * 20;

std::unique_ptr<BattleSimulation> AiMatch(bool hashFrames) {
    BattleSimulation::Options options;
    options.match = true;
    options.physicsScene = true;
    options.seed = 1;
    options.unitsPerSide = 100;
    options.hashFrames = hashFrames;
    options.castleArchers = true;
    auto battle = std::make_unique<BattleSimulation>(options);
    BattleSimulation::Scope running(*battle);
    battle->script = {};
    for (TeamVariables* vars : {&battle->friendlyVars, &battle->enemyVars}) {
        vars->unitTypes = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::RARUZEZE, UnitType::ARCHER};
        vars->buildTargets = {{UnitType::MINER, 10}, {UnitType::ZAZEVOVARO, 40}, {UnitType::RARUZEZE, 25},
                              {UnitType::ARCHER, 25}};
        // The sides go out once their armies stand nearly whole.
        vars->aiAttackMilitaryPopulationTarget = 110;
    }
    // Units come out of the queue at once, so the armies stand within minutes.
    battle->level->hasReallyImmediateNoWaitBuildTime = true;
    battle->level->CreateTeamAi(battle->friendly.get());
    battle->level->CreateTeamAi(battle->enemy.get());
    battle->controller->isGameStarted = true;
    return battle;
}

void BM_AiMatch(benchmark::State& state) {
    const bool hashFrames = state.range(0) != 0;
    double simulated = 0.0, wall = 0.0, decided = 0.0;
    bench_support::UnitsAlive units;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = AiMatch(hashFrames);
        battle->onFrame = [&](int) { units.Sample(battle->friendly->units.size() + battle->enemy->units.size()); };
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const BattleOutcome o = battle->Run(kMaxLogicFrames);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        simulated += o.seconds;
        wall += std::chrono::duration<double>(t1 - t0).count();
        decided += o.loserDirection != 0 ? 1.0 : 0.0;
        battle.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["battle_s"] = simulated / n;
    state.counters["statue_fell"] = decided / n;
    bench_support::ReportUnitsAndLoad(state, units);
}
BENCHMARK(BM_AiMatch)
    ->ArgName("hash")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench_support::RepeatedMatch<5>);

}  // namespace
