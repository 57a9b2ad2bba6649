// The cost of one headless logic frame (hash off) as the battle grows: 2 x 25, 50, 100, 200 and
// 400 units fielded at once (a tenth miners, the rest sword fighters, spear bearers and
// archers) under the computer's AIs, marching out and meeting. Reported per frame and per unit
// alive: a flat per-unit figure means no cost grows faster than the field.
#include <chrono>
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "battle/control/battle_simulation.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/team/team.h"
#include "bench/support/match_report.h"

using namespace ardenfall;

namespace {

constexpr int kWarmUpFrames = 200;  // ten seconds: the armies stand and start out
constexpr int kMeasuredFrames = 300;

std::unique_ptr<BattleSimulation> Fielded(int unitsPerSide) {
    BattleSimulation::Options options;
    options.match = true;
    options.physicsScene = true;
    options.seed = 11;
    options.unitsPerSide = unitsPerSide;
    options.hashFrames = false;
    options.castleArchers = true;
    auto battle = std::make_unique<BattleSimulation>(options);
    battle->script = {};
    BattleSimulation::Scope running(*battle);
    static constexpr UnitType kinds[] = {UnitType::ZAZEVOVARO, UnitType::RARUZEZE, UnitType::ZAZEVOVARO,
                                         UnitType::ARCHER};
    for (Team* side : {battle->friendly.get(), battle->enemy.get()}) {
        TeamVariables& vars = side == battle->friendly.get() ? battle->friendlyVars : battle->enemyVars;
        vars.unitTypes = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::RARUZEZE, UnitType::ARCHER};
        // Targets never met and an empty purse: the side saves what its miners bring, and
        // the field keeps about the size it was given, less the fallen.
        vars.buildTargets = {{UnitType::MINER, 10000},
                             {UnitType::ZAZEVOVARO, 10000},
                             {UnitType::RARUZEZE, 10000},
                             {UnitType::ARCHER, 10000}};
        vars.aiAttackMilitaryPopulationTarget = 1;
        for (int i = 0; i < unitsPerSide; ++i)
            side->BuildUnit(i < unitsPerSide / 10 ? UnitType::MINER : kinds[i % 4], true, nullptr, nullptr, 1);
        side->Gold(0);
    }
    battle->level->CreateTeamAi(battle->friendly.get());
    battle->level->CreateTeamAi(battle->enemy.get());
    battle->controller->isGameStarted = true;
    return battle;
}

void BM_LogicFrameAtFieldSize(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    double wall = 0.0, frames = 0.0, unitFrames = 0.0;
    bench_support::UnitsAlive units;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = Fielded(perSide);
        BattleOutcome out;
        for (int f = 0; f < kWarmUpFrames && battle->Step(out); ++f) {}
        std::size_t alive = 0;
        battle->onFrame = [&](int) {
            alive = battle->friendly->units.size() + battle->enemy->units.size();
            units.Sample(alive);
        };
        state.ResumeTiming();
        for (int f = 0; f < kMeasuredFrames; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            const bool going = battle->Step(out);
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            frames += 1.0;
            unitFrames += static_cast<double>(alive);
            if (!going) break;
        }
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["frame_us"] = frames > 0 ? wall * 1e6 / frames : 0.0;
    state.counters["us_per_unit_frame"] = unitFrames > 0 ? wall * 1e6 / unitFrames : 0.0;
    state.counters["frames"] = frames;
    bench_support::ReportUnitsAndLoad(state, units);
}
BENCHMARK(BM_LogicFrameAtFieldSize)
    ->ArgName("units_per_side")
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench_support::RepeatedMatch<3>);

}  // namespace
